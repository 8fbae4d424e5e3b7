/*
 * Converts between dial angles in degrees and screen geometry, where angle zero points up and
 * angles grow clockwise with y downward. pfSplitTurns splits an angle into whole turns and a
 * remainder, pfAngleFromOffset turns a pointer offset into an angle on the turn nearest the
 * current one, and pfDialTip places the needle's end.
 */
#include "pfAngleDial.h"

#include "pfParameter.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kFullTurn = 6.283185307;
constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr double kDegreesPerRadian = 57.29577951471995;
constexpr double kTurnsPerRadian = 0.15915494309644432;
constexpr double kTurnsPerDegree = 0.002777777777777778;

}  // namespace

void pfSplitTurns(double fValue, int32_t* pTurns, double* pDegrees)
{
    // Truncation rounds negative values toward zero, so the step below corrects them: -30 gives t
    // = 0 and d = -30, then d = 330 and t = -1.
    int32_t t = pfSaturateToInt32(fValue * kTurnsPerDegree);
    double d = fValue - 360.0 * t;
    if (d < 0.0) {
        d += 360.0;
        t -= 1;
    }
    *pTurns = t;
    *pDegrees = d;
}

bool pfAngleFromOffset(double fCurrent, int32_t dx, int32_t dy, double* pNew)
{
    const double fx = dx;
    const double fy = dy;
    const double len = std::sqrt(fx * fx + fy * fy);
    // A zero offset has no direction, so this returns false and leaves *pNew unchanged.
    if (!(len > 0.0))
        return false;
    const double ux = fx / len;
    const double uy = fy / len;
    // The direction in (0, 2π]: right gives π/2, down gives π, left gives 3π/2, and straight up
    // gives 2π rather than 0.
    const double a = ux > 0.0 ? std::acos(-uy) : std::acos(uy) + kPi;

    const double current = fCurrent * kRadiansPerDegree;
    double k = std::trunc(current * kTurnsPerRadian);
    double f = current - kFullTurn * k;
    if (f < 0.0) {
        f += kFullTurn;
        k -= 1.0;
    }
    double angle = kFullTurn * k + a;
    // Keep the turn that brings the new direction nearest to the old one.
    if (a < kPi && f > a + kPi)
        angle += kFullTurn;
    else if (a > kPi && f < a - kPi)
        angle -= kFullTurn;
    *pNew = angle * kDegreesPerRadian;
    return true;
}

void pfDialTip(int32_t nCentreX, int32_t nCentreY, int32_t nRadius, double fDegrees, int32_t* pX, int32_t* pY)
{
    const double a = fDegrees * kRadiansPerDegree;
    *pX = pfSaturateToInt32(nCentreX + nRadius * std::sin(a));
    *pY = pfSaturateToInt32(nCentreY - nRadius * std::cos(a));
}
