// Vortane rendered whole in each of the twelve pixel formats with each blur
// ("normal" and "abberative"), every blend mode among the cases, the host's
// selection masking the effect or scaling the blur's length, reduced to a
// 64-bit hash of the result. The native tests and the Windows tests
// (in-process, and through Vortane.8bf in the test host) check the same
// table, which proves that every build and every thread count computes the
// same bytes.
#ifndef TESTS_VORTANEGOLDEN_H
#define TESTS_VORTANEGOLDEN_H

#include "PluginGolden.h"
#include "pfFilterVortane.h"

#include <cstdint>

namespace vortanegolden {

using namespace plugingolden;

constexpr int32_t kWidth = 61;
constexpr int32_t kHeight = 43;

// What the host's selection does in a case.
enum Selection : int32_t { kNoSelection = 0, kMasks = 1, kScalesLength = 2 };

// The panel's values for every case: every colour step away from neutral,
// a softened lightness range that drops the darkest and lightest pixels,
// rays from an origin off the centre with a hold-out.
struct Settings {
    double fOriginX = 0.4;
    double fOriginY = 0.55;
    double fIntensity = 1.1;
    double fStrength = 0.3;
    double fZoomStart = 0.2;
    double fHoldoutRadius = 0.05;
    bool bGammaCorrection = true;
    double fContrast = 0.15;
    double fGammaCorrective = 1.2;
    double fHue = 0.1;
    double fSaturation = 0.25;
    double fLightness = -0.05;
    double fSelectionLow = 10.0;
    double fSelectionHigh = 240.0;
    double fSelectionSoften = 0.7;
    double fSelectionClimax = 0.4;
};

struct VortaneGoldenCase {
    int32_t nFormat;  // 1 to 12, in the framework's order
    int32_t nMode;    // 1 "normal", 2 "abberative"
    int32_t nBlendMode;
    int32_t nSelection;
    bool bInvertGradient;
    uint64_t nExpectedHash;
};

// Each format in both modes, the 23 blend modes among them: the HSL modes
// on RGB images, the alpha modes on images with transparency, where they do
// something; the selection's roles in turn.
static const VortaneGoldenCase kVortaneGoldenCases[24] = {
    {1, 1, 1, kNoSelection, false, 0xea10d5f3399633bcull}, {2, 1, 2, kMasks, false, 0x51347c8abc8b9c25ull},
    {3, 1, 15, kScalesLength, false, 0xd5606d0cbfa0a2ceull}, {4, 1, 4, kNoSelection, false, 0x88ad2ee3d8315ad3ull},
    {5, 1, 5, kMasks, false, 0x30ae1abf28a058acull}, {6, 1, 16, kScalesLength, false, 0x25107953b83224d4ull},
    {7, 1, 7, kNoSelection, false, 0xb2235c54e3c0d258ull}, {8, 1, 8, kMasks, false, 0x676160c9ea361928ull},
    {9, 1, 17, kScalesLength, false, 0xd895047711079652ull}, {10, 1, 10, kNoSelection, false, 0x381b2a6608a142ceull},
    {11, 1, 11, kMasks, false, 0x3af35dca7a9bb207ull}, {12, 1, 18, kScalesLength, false, 0x7bf96d66a68df40full},
    {1, 2, 19, kNoSelection, true, 0xf796625562d91157ull}, {2, 2, 20, kMasks, false, 0xf8ffd27dda4f35aaull},
    {3, 2, 13, kScalesLength, true, 0x710cebe54a9df2e4ull}, {4, 2, 3, kNoSelection, false, 0x21015cbb5bde70f2ull},
    {5, 2, 6, kMasks, true, 0xcbf88d1c205bb15aull}, {6, 2, 14, kScalesLength, false, 0xe1b4ab85eadc02fcull},
    {7, 2, 21, kNoSelection, true, 0x7c33c6da256add90ull}, {8, 2, 22, kMasks, false, 0xc07d014e1a43f161ull},
    {9, 2, 12, kScalesLength, true, 0x998cda856284596dull}, {10, 2, 9, kNoSelection, false, 0xe50291da0350ab5cull},
    {11, 2, 23, kMasks, true, 0xdbe420c5576f4d10ull}, {12, 2, 4, kScalesLength, false, 0x4f65b23d4fca0396ull},
};

// Sample nPlane of pixel (x, y) (colour planes, then transparency): soft
// diagonal bands per plane with a fine ripple, so the rays have structure to
// smear; the transparency runs through every level from clear to opaque.
inline uint16_t SourceSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    const uint32_t nMax = MaxValue(nFormat);
    if (nPlane == Colours(nFormat))
        return static_cast<uint16_t>(nMax * static_cast<uint32_t>((x + 2 * y) % 9) / 8u);
    const uint32_t nBand = static_cast<uint32_t>(x * (nPlane + 2) + y * (3 - nPlane) + 11 * nFormat) % 48u;
    const uint32_t nRipple = static_cast<uint32_t>(x * x + 7 * y * nPlane) % 17u;
    return static_cast<uint16_t>(nMax * (3u * nBand + nRipple) / 160u);
}

// The selection: strongest around a point left of the origin, fading out.
inline uint16_t MaskSample(int32_t nFormat, int32_t x, int32_t y)
{
    const int32_t dx = x - 18, dy = y - 20;
    const int32_t nDistance = dx * dx + dy * dy;
    const uint32_t nMax = MaxValue(nFormat);
    return static_cast<uint16_t>(nDistance >= 900 ? 0u : nMax * static_cast<uint32_t>(900 - nDistance) / 900u);
}

inline Scene SceneOf(const VortaneGoldenCase& c)
{
    return FormatScene(kWidth, kHeight, c.nFormat, c.nSelection != kNoSelection, SourceSample, MaskSample);
}

// The plug-in's values for a case, as a replayed descriptor would set them.
inline void ApplySettings(pfFilterVortane& plugin, const VortaneGoldenCase& c)
{
    const Settings s;
    plugin.m_paramOrigin.SetValue(s.fOriginX, s.fOriginY);
    plugin.m_paramIntensity.SetValue(s.fIntensity);
    plugin.m_paramStrength.SetValue(s.fStrength);
    plugin.m_paramZoomStart.SetValue(s.fZoomStart);
    plugin.m_paramHoldoutRadius.SetValue(s.fHoldoutRadius);
    plugin.m_paramMode.SetValue(c.nMode);
    plugin.m_paramInvertGradient.SetValue(c.bInvertGradient);
    plugin.m_paramGammaCorrection.SetValue(s.bGammaCorrection);
    plugin.m_paramContrast.SetValue(s.fContrast);
    plugin.m_paramGammaCorrectionCorrective.SetValue(s.fGammaCorrective);
    plugin.m_paramHue.SetValue(s.fHue);
    plugin.m_paramSaturation.SetValue(s.fSaturation);
    plugin.m_paramLightness.SetValue(s.fLightness);
    plugin.m_paramSelectionLow.SetValue(s.fSelectionLow);
    plugin.m_paramSelectionHigh.SetValue(s.fSelectionHigh);
    plugin.m_paramSelectionSoften.SetValue(s.fSelectionSoften);
    plugin.m_paramSelectionClimax.SetValue(s.fSelectionClimax);
    plugin.m_paramUseSizeSelection.SetValue(c.nSelection == kScalesLength);
    plugin.m_paramBlendMode.SetValue(c.nBlendMode);
    plugin.m_paramSelectionShow.SetValue(1);
}

inline InProcessResult RenderInProcess(const VortaneGoldenCase& c, int32_t nThreads)
{
    AtThreads<pfFilterVortane> plugin(nThreads, "Auravel \xBBVortane\xAB", "Rays.\nNotice.\n");
    ApplySettings(plugin, c);
    return plugingolden::RenderInProcess(plugin, SceneOf(c));
}

}  // namespace vortanegolden

#endif
