// What keeps the blurs' reads inside their images. Radii: in pixels of the
// delivered image, never negative, never so large that a kernel's reach
// overflows an int; a radius from a script or a preset is not bounded above,
// and a NaN passes every bound check. Coordinates: brought inside by the
// outside mode of their axis, and onto the edge when the mode is none of
// the three (the outside mapping leaves such a coordinate where it is).
#ifndef PLUGINS_QUADRILL_QUADRILLBOUNDS_H
#define PLUGINS_QUADRILL_QUADRILLBOUNDS_H

#include "MapOutsideCoordinate.h"

#include <cstdint>

// Far beyond any image a host hands over (its sides fit 16 bits), and small
// enough that every position a kernel reaches fits an int.
constexpr double kQuadrillMaxRadius = 1048576.0;

inline double QuadrillClampRadius(double fRadius)
{
    if (!(fRadius > 0.0))
        return 0.0;
    return fRadius < kQuadrillMaxRadius ? fRadius : kQuadrillMaxRadius;
}

// k brought into 0..n - 1 (n >= 1).
inline int32_t QuadrillMapOutside(int32_t k, int32_t n, int32_t nMode)
{
    if (static_cast<uint32_t>(k) < static_cast<uint32_t>(n))
        return k;
    MapOutsideCoordinate(k, n, nMode);
    if (k < 0)
        return 0;
    return k < n ? k : n - 1;
}

#endif
