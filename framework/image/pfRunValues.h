// Conversions that every run function makes on the way from a plug-in's
// parameters to its effect object.
#ifndef FRAMEWORK_PFRUNVALUES_H
#define FRAMEWORK_PFRUNVALUES_H

#include <cmath>
#include <cstdint>

// An angle parameter's degrees folded into one turn, as the run functions
// store it back. Keeps the sign: 400 gives 40, -30 stays -30, -400 gives
// -40, 720 gives 0. The arithmetic stays in double precision, so no angle
// wraps through an integer; an angle too large for the quotient to be exact
// is folded exactly, and one that is not finite folds to 0.
inline double pfFoldDegrees(double v)
{
    if (!std::isfinite(v))
        return 0.0;
    const double fFolded = v - 360.0 * std::trunc(v * 0.002777777777777778);
    if (!(fFolded > -360.0 && fFolded < 360.0))
        return std::fmod(v, 360.0);
    return fFolded;
}

// Sub-samples per axis for an Antialias level: the level plus one, counted
// in 64 bits so that the largest level does not wrap, within 1 to nMax.
inline int32_t pfSubSamplesPerAxis(int32_t nAntialias, int32_t nMax)
{
    const int64_t n = static_cast<int64_t>(nAntialias) + 1;
    return static_cast<int32_t>(n < 1 ? 1 : n > nMax ? nMax : n);
}

#endif
