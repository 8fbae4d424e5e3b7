// The parameter block of the range selection: three ranges of hue,
// saturation and lightness, each with its two ends, its softening exponent,
// the place of its peak and an offset added to both ends.
#ifndef PLUGINS_VORTANE_HSLRANGEPARAMETERS_H
#define PLUGINS_VORTANE_HSLRANGEPARAMETERS_H

struct HslRangeParameters {
    // Display mode: the weight in place of the colours.
    bool bShowSelection = false;
    // Weight the pixels by the ranges; off copies the source unweighted.
    bool bUseSelection = true;
    // Hue in turns (1 = 360 degrees); the ends may come in either order.
    double fHueLow = 0.0;
    double fHueHigh = 1.0;
    // -1 peaks at the low end, 0 in the middle, 1 at the high end.
    double fHueClimax = 1.0;
    // 0 or less: weight 1 everywhere inside the range.
    double fHueSoften = 0.0;
    double fSaturationLow = 0.0;
    double fSaturationHigh = 1.0;
    double fSaturationClimax = 1.0;
    double fSaturationSoften = 0.0;
    double fLightnessLow = 0.0;
    double fLightnessHigh = 1.0;
    double fLightnessClimax = 1.0;
    double fLightnessSoften = 0.0;
    double fHueOffset = 0.0;
    double fSaturationOffset = 0.0;
    double fLightnessOffset = 0.0;
};

#endif
