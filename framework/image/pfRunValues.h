// Conversions that every run function makes on the way from a plug-in's
// parameters to its effect object, and the rules by which a render's scale
// reaches the effect.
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

// Folds an angle parameter (any type with GetValue and SetValue in degrees)
// into one turn, stores the folded angle back, so that the dialog, presets
// and scripting see what was rendered, and returns it in radians.
template <class AngleParameter>
double pfFoldAngleToRadians(AngleParameter& angle)
{
    const double fFolded = pfFoldDegrees(angle.GetValue());
    angle.SetValue(fFolded);
    return fFolded * 0.017453292519943295;
}

// Sub-samples per axis that an effect renders: n within 1 to nMax, so that
// no typed value leaves a pixel unsampled or hangs a render for hours.
inline int32_t pfSubSamplesWithin(int32_t n, int32_t nMax)
{
    return n < 1 ? 1 : n > nMax ? nMax : n;
}

// Sub-samples per axis for an Antialias level: the level plus one, counted
// in 64 bits so that the largest level does not wrap, within 1 to nMax.
inline int32_t pfSubSamplesPerAxis(int32_t nAntialias, int32_t nMax)
{
    const int64_t n = static_cast<int64_t>(nAntialias) + 1;
    return static_cast<int32_t>(n < 1 ? 1 : n > nMax ? nMax : n);
}

// The preview-scale rules. A preview arrives reduced: the framework asks the
// host for the image at the zoom's reduction plus the preview level, and
// the scale queries give the integer quotient of the whole image's sides by
// the delivered ones (1 in the final render). Each effect takes the scale
// in the one form that suits the sizes it works in.

// For sizes in pixels of the whole image that the effect multiplies by the
// scale (Orbelle's radii): the reduction plus the preview level once more,
// so a higher level coarsens further. Summed in 64 bits, so it cannot wrap.
inline double pfScaleWithPreviewLevel(int32_t nScale, int32_t nPreviewLevel)
{
    return static_cast<double>(static_cast<int64_t>(nScale) + nPreviewLevel);
}

// For sizes that the effect divides by the scale (Quadrill's radii): the same
// sum, where a record whose output is wider than its image gives 0 or less,
// which counts as no reduction rather than a division by zero.
inline double pfDivisorScaleWithPreviewLevel(int32_t nScale, int32_t nPreviewLevel)
{
    const int64_t n = static_cast<int64_t>(nScale) + nPreviewLevel;
    return n < 1 ? 1.0 : static_cast<double>(n);
}

// For effects that map rendered pixels to pixels of the whole image
// (Tessaro, Tilmera): the reduction alone, since the quotient already holds
// the preview level that the host was asked for.
inline double pfRequestScale(int32_t nScale)
{
    return static_cast<double>(nScale);
}

// A position parameter's fraction as pixels of this render (the origins of
// Tessaro, Tilmera and Vortane): no scale enters, since the preview arrives
// at its reduced size and the same fraction lands on the same image point
// at every zoom. Neither rounded nor clamped.
inline double pfPositionInRender(double fFraction, int32_t nExtent)
{
    return fFraction * static_cast<double>(nExtent);
}

// A position parameter (any type with GetX and GetY, fractions of the image)
// as pixels of a render of W x H, by the rule above.
template <class PositionParameter>
void pfReadPositionInRender(const PositionParameter& position, int32_t W, int32_t H, double* pX, double* pY)
{
    *pX = pfPositionInRender(position.GetX(), W);
    *pY = pfPositionInRender(position.GetY(), H);
}

// The whole image's side as a render sees it: its own side times the scale.
// About the same in a preview and in the final render, so a size relative to
// the image (Tessaro's cells, Orbelle's refraction) keeps at every zoom.
inline double pfWholeImageExtent(int32_t nExtent, double fScale)
{
    return static_cast<double>(nExtent) * fScale;
}

#endif
