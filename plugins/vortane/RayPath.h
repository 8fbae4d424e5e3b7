// The straight path from the blur origin to one border pixel, as the blur
// along rays walks it: one position per row (a ray steeper than 45 degrees)
// or per column, from where the ray enters the image to the border pixel.
// An origin outside the image is allowed; the path then starts where the ray
// crosses the image edge nearest the origin, and its entry distance keeps
// the windows as long as if the ray had been walked from the origin.
#ifndef VORTANE_RAYPATH_H
#define VORTANE_RAYPATH_H

#include <algorithm>
#include <cmath>
#include <cstdint>

// The two pixels that straddle a ray across its minor axis at minor
// coordinate u, with their weights; at the image edge both are the edge
// pixel, with total weight 1.
struct RayPair {
    bool bPresent = false;  // false when u lies off the image
    int32_t nMinor0 = 0;
    int32_t nMinor1 = 0;
    double fWeight0 = 1.0;
    double fWeight1 = 0.0;

    static RayPair At(double u, int32_t nExtent)
    {
        RayPair pair;
        if (!(u > -1.0 && u < nExtent))
            return pair;
        pair.bPresent = true;
        pair.nMinor0 = static_cast<int32_t>(u);  // toward zero: (-1, 0) is pixel 0
        const double f = u - pair.nMinor0;
        int32_t nSide = f > 0 ? 1 : -1;
        if ((pair.nMinor0 <= 0 && nSide < 0) || (pair.nMinor0 >= nExtent - 1 && nSide > 0))
            nSide = 0;
        pair.nMinor1 = pair.nMinor0 + nSide;
        pair.fWeight0 = 1 - std::fabs(f);
        pair.fWeight1 = 1 - pair.fWeight0;
        return pair;
    }

    // A position off the image still samples the edge pixel nearest it, so
    // that no entry of a ray's samples is left undefined.
    static RayPair Clamped(double u, int32_t nExtent)
    {
        RayPair pair = At(u, nExtent);
        if (!pair.bPresent) {
            pair.nMinor0 = pair.nMinor1 = u > 0 ? nExtent - 1 : 0;
            pair.fWeight0 = 1.0;
            pair.fWeight1 = 0.0;
        }
        return pair;
    }
};

struct RayPath {
    bool bYMajor = true;        // one position per row
    int32_t nMajorStart = 0;    // row (or column) of position 0
    int32_t nMajorStep = 1;     // +1 or -1
    int32_t nPositions = 0;     // 0: the ray adds nothing
    double fMinorStart = 0.0;   // column (or row) of position 0
    double fMinorStep = 0.0;    // change of the minor coordinate per step
    double fStepLength = 1.0;   // distance covered by one step
    double fEntryDistance = 0;  // from the origin to the entry point; 0 inside

    // The path to border pixel (nBorderX, nBorderY) of a W x H image.
    static RayPath ToBorder(int32_t nWidth, int32_t nHeight, int32_t nOriginX, int32_t nOriginY, int32_t nBorderX,
                            int32_t nBorderY)
    {
        RayPath ray;
        // Differences of 32-bit coordinates are exact in double, and so is
        // everything an origin far outside the image needs below.
        const double ox = nOriginX, oy = nOriginY;
        const double dx = static_cast<double>(nBorderX) - ox;
        const double dy = static_cast<double>(nBorderY) - oy;
        const double mx = dy != 0 ? dx / std::fabs(dy) : dx;
        const double my = dx != 0 ? dy / std::fabs(dx) : dy;
        ray.bYMajor = std::fabs(dy) >= std::fabs(dx);
        const double m = ray.bYMajor ? mx : my;
        ray.fStepLength = std::sqrt(m * m + 1);
        ray.fMinorStep = m;

        // The entry point: the ray's point on the image row, or column,
        // nearest an origin that lies outside.
        const double cx = nOriginX < 0 ? -ox : (nOriginX >= nWidth ? (nWidth - 1) - ox : 0.0);
        const double cy = nOriginY < 0 ? -oy : (nOriginY >= nHeight ? (nHeight - 1) - oy : 0.0);
        double ex = ox, ey = oy;
        if (cx != 0 || cy != 0) {
            const double rx = ox + mx * std::fabs(cy), ry = oy + cy;
            const double kx = ox + cx, ky = oy + my * std::fabs(cx);
            const double rxInt = std::trunc(rx);
            const bool bRowFits = rxInt >= 0 && rxInt < nWidth;
            const bool bColumnFits = kx >= 0 && kx < nWidth && ky >= 0 && ky < nHeight;
            bool bColumn = !bRowFits;
            if (bRowFits && bColumnFits) {
                const double aR = std::min(std::fabs(ox - rx), std::fabs(oy - ry));
                const double aK = std::min(std::fabs(ox - kx), std::fabs(oy - ky));
                bColumn = aK < aR;
            }
            ex = bColumn ? kx : rx;
            ey = bColumn ? ky : ry;
            ray.fEntryDistance = std::sqrt((ex - ox) * (ex - ox) + (ey - oy) * (ey - oy));
        }

        // Rounding can put an entry a hair outside the image, or a column
        // candidate taken untested anywhere; the walk starts inside all the
        // same and never passes the border pixel.
        const int32_t nExtent = ray.bYMajor ? nHeight : nWidth;
        const int32_t nEnd = ray.bYMajor ? nBorderY : nBorderX;
        const double fStart = std::trunc(ray.bYMajor ? ey : ex);
        ray.nMajorStep = (ray.bYMajor ? dy : dx) >= 0 ? 1 : -1;
        ray.nMajorStart = fStart <= 0 ? 0 : (fStart >= nExtent - 1 ? nExtent - 1 : static_cast<int32_t>(fStart));
        ray.fMinorStart = ray.bYMajor ? ex : ey;
        const int64_t nCount = (static_cast<int64_t>(nEnd) - ray.nMajorStart) * ray.nMajorStep + 1;
        ray.nPositions = nCount > 0 ? static_cast<int32_t>(nCount) : 0;
        return ray;
    }

    // How far from the origin the ray of job jobIndex (0 top, 1 right, 2
    // bottom, 3 left) to border pixel (bx, by) may add to pixels that
    // another job's rays add to as well. Each job's rays lie in the sector
    // between the lines from the origin to the two corners of its border,
    // and every pixel they add to lies within a pixel of a ray (two where
    // the walk's start is truncated). So a point of the ray more than
    // kSharedMargin from both of its sector's lines adds only to pixels that
    // no other job reaches; that holds beyond a distance that grows as the
    // ray turns towards the lines. A sector is never wider than a half turn:
    // a job whose border the origin lies beyond casts no ray.
    static double SharedDistance(int32_t nWidth, int32_t nHeight, int32_t nOriginX, int32_t nOriginY,
                                 int32_t jobIndex, int32_t bx, int32_t by)
    {
        static constexpr double kSharedMargin = 5.0;
        static constexpr double kEverywhere = 1e300;
        const double fRight = nWidth - 1, fBottom = nHeight - 1;
        const double fCornersX[4] = {0.0, fRight, fRight, 0.0};
        const double fCornersY[4] = {0.0, 0.0, fBottom, fBottom};
        const double ox = nOriginX, oy = nOriginY;
        const double dx = bx - ox, dy = by - oy;
        const double fLength = std::sqrt(dx * dx + dy * dy);
        if (!(fLength > 0))
            return kEverywhere;
        // The sine of the angle to the nearer line (1 past a right angle,
        // where the nearest point of the half-line is the origin).
        double fSine = 1.0;
        for (int i = 0; i < 2; ++i) {
            const int nCorner = (jobIndex + i) & 3;
            const double cx = fCornersX[nCorner] - ox, cy = fCornersY[nCorner] - oy;
            const double fCornerLength = std::sqrt(cx * cx + cy * cy);
            if (!(fCornerLength > 0))
                continue;  // the origin on the corner: the sector's other line bounds it
            const double fDot = (dx * cx + dy * cy) / (fLength * fCornerLength);
            const double fCross = std::fabs(dx * cy - dy * cx) / (fLength * fCornerLength);
            fSine = std::min(fSine, fDot >= 0 ? fCross : 1.0);
        }
        return fSine > 1e-12 ? kSharedMargin / fSine : kEverywhere;
    }
};

#endif
