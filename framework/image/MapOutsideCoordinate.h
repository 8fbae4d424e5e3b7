// Folds a coordinate beyond the image edge back into the image according to
// the outside mode of the plug-ins' "outside" lists. Both forms require an
// extent of at least 1 and return true when the coordinate was inside.
#ifndef FRAMEWORK_MAPOUTSIDECOORDINATE_H
#define FRAMEWORK_MAPOUTSIDECOORDINATE_H

#include <cmath>
#include <cstdint>

enum pfOutsideMode : int32_t {
    kOutsideColor = 0,  // leave the coordinate; the caller paints its outside colour
    kOutsideBorder = 1,  // clamp to the edge
    kOutsideMirror = 2,  // reflect at the edges
    kOutsideRepeat = 3   // repeat the image
};

namespace pfOutsideDetail {

// std::fmod(v, fExtent) for a finite v and a whole fExtent of at least 1,
// without the library's slow exact loop: v less a quotient that division may
// have rounded one off, put right. Below 2^52 every step is exact, as fmod
// is, and a zero keeps the sign of v as fmod's does.
inline double Remainder(double v, double fExtent)
{
    if (!(std::fabs(v) < 4503599627370496.0))
        return std::fmod(v, fExtent);
    double r = v - std::trunc(v / fExtent) * fExtent;
    if (v < 0.0) {
        if (r > 0.0)
            r -= fExtent;
        else if (r <= -fExtent)
            r += fExtent;
    } else {
        if (r < 0.0)
            r += fExtent;
        else if (r >= fExtent)
            r -= fExtent;
    }
    return r == 0.0 ? std::copysign(0.0, v) : r;
}

// std::fmod(q, 2.0) == 0.0 for a whole q: every double from 2^53 on is even.
inline bool IsEven(double q)
{
    if (!(std::fabs(q) < 9007199254740992.0))
        return true;
    return (static_cast<int64_t>(q) & 1) == 0;
}

}  // namespace pfOutsideDetail

// Floating-point form: mirror reflects about 0 and about n (period 2n);
// repeat takes the remainder, shifted into the image below it, so a negative
// whole multiple of n lands on the last position, as a mirrored one does. A
// result that would round onto n itself is pulled in to n - 0.0001. Any other mode
// leaves the coordinate as it is.
inline bool MapOutsideCoordinate(double& v, int32_t n, int32_t mode)
{
    if (v >= 0.0 && v < n)
        return true;
    if (mode < kOutsideBorder || mode > kOutsideRepeat)
        return false;
    const double fExtent = n;
    if (!std::isfinite(v)) {
        // Nothing sensible lies behind an infinite or undefined position;
        // 0 at least keeps every later read inside the image.
        v = 0.0;
        return false;
    }
    if (v < 0.0) {
        if (mode == kOutsideBorder) {
            v = 0.0;
        } else if (mode == kOutsideMirror) {
            const double q = std::trunc(v / fExtent);
            const double r = pfOutsideDetail::Remainder(v, fExtent);
            v = pfOutsideDetail::IsEven(q) ? -r : r + fExtent;
            if (v == fExtent)
                v = fExtent - 0.0001;
        } else {
            v = pfOutsideDetail::Remainder(v, fExtent) + fExtent;
            if (v == fExtent)
                v = fExtent - 0.0001;
        }
    } else {
        if (mode == kOutsideBorder) {
            v = fExtent - 1.0;
        } else if (mode == kOutsideMirror) {
            const double q = std::trunc(v / fExtent);
            const double r = pfOutsideDetail::Remainder(v, fExtent);
            if (!pfOutsideDetail::IsEven(q)) {
                v = fExtent - r;
                if (v == fExtent)
                    v = fExtent - 0.0001;
            } else {
                v = r;
            }
        } else {
            v = pfOutsideDetail::Remainder(v, fExtent);
        }
    }
    return false;
}

// Integer form: mirror reflects about 0 below the image (-1 becomes 1) and
// about n - 1/2 above it (n becomes n - 1); repeat is a true modulo.
inline bool MapOutsideCoordinate(int32_t& v, int32_t n, int32_t mode)
{
    if (v >= 0 && v < n)
        return true;
    if (v < 0) {
        if (mode == kOutsideBorder) {
            v = 0;
        } else if (mode == kOutsideMirror) {
            const int32_t q = v / n;
            const int32_t r = v - q * n;
            v = q % 2 == 0 ? -r : r + n;
            if (v == n)
                v = n - 1;
        } else if (mode == kOutsideRepeat) {
            const int32_t r = v % n;
            v = r < 0 ? r + n : r;
        }
    } else {
        if (mode == kOutsideBorder) {
            v = n - 1;
        } else if (mode == kOutsideMirror) {
            const int32_t q = v / n;
            const int32_t r = v - q * n;
            v = q % 2 != 0 ? n - r - 1 : r;
        } else if (mode == kOutsideRepeat) {
            v = v % n;
        }
    }
    return false;
}

#endif
