// Tilmera rendered whole in each of the twelve pixel formats, every other
// format with a selection, reduced to a 64-bit hash of the result. The
// native tests and the Windows tests (in-process, and through Tilmera.8bf in
// the test host) check the same table, which proves that every build and
// every thread count computes the same bytes.
#ifndef TESTS_TILMERAGOLDEN_H
#define TESTS_TILMERAGOLDEN_H

#include "PluginGolden.h"
#include "pfFilterTilmera.h"

#include <cstdint>

namespace tilmeragolden {

using namespace plugingolden;

constexpr int32_t kWidth = 67;
constexpr int32_t kHeight = 45;

// The panel's values for every case: a tilted, turned, sheared plane of
// stretched tiles, two by two sub-samples, a falloff behind the picture,
// the tiled area clamped across and repeated down, a coloured outside.
struct Settings {
    double fOriginX = 0.45;
    double fOriginY = 0.55;
    double fSize = 0.6;
    double fRepeatX = 1.0;
    double fRepeatY = 2.0;
    double fAspect = 0.2;
    double fOrientation = 25.0;
    double fPlaneOrientation = 35.0;
    double fPlaneAxis = 70.0;
    double fShearOrientation = 60.0;
    double fShear = 0.4;
    double fFalloff = 0.8;
    double fFalloffCurve = 1.5;
    int32_t nOutsideX = 1;
    int32_t nOutsideY = 3;
    double fRed = 0.2;
    double fGreen = 0.4;
    double fBlue = 0.6;
    int32_t nAntialias = 1;
};

struct TilmeraGoldenCase {
    int32_t nFormat;  // 1 to 12, in the framework's order
    bool bMask;
    uint64_t nExpectedHash;
};

static const TilmeraGoldenCase kTilmeraGoldenCases[12] = {
    {1, false, 0x3e9c1be721af1f54ull}, {2, true, 0xad0f38ed46760766ull}, {3, false, 0xd04a5a89cf465c49ull},
    {4, true, 0xf9874eb487788b02ull}, {5, false, 0xcbefbaf47438be8bull}, {6, true, 0xc3202bd18dd6da3eull},
    {7, false, 0x32e341e560144808ull}, {8, true, 0xb4448551cefe7697ull}, {9, false, 0x1055464fb7ae5067ull},
    {10, true, 0xb767316f51c4bda4ull}, {11, false, 0x464258349a80410full}, {12, true, 0xbd0c3b83b8b652d1ull},
};

// The image and the selection of the shared generator, as Tessaro's.
inline uint16_t SourceSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    return SpreadSample(nFormat, x, y, nPlane);
}

inline uint16_t MaskSample(int32_t nFormat, int32_t x, int32_t y)
{
    return DiagonalRamp(nFormat, x, y, kWidth, kHeight);
}

inline Scene SceneOf(const TilmeraGoldenCase& c)
{
    return FormatScene(kWidth, kHeight, c.nFormat, c.bMask, SourceSample, MaskSample);
}

// The plug-in's values, as a replayed descriptor would set them.
inline void ApplySettings(pfFilterTilmera& plugin)
{
    const Settings s;
    plugin.m_paramOrigin.SetValue(s.fOriginX, s.fOriginY);
    plugin.m_paramSize.SetValue(s.fSize);
    plugin.m_paramRepeatX.SetValue(s.fRepeatX);
    plugin.m_paramRepeatY.SetValue(s.fRepeatY);
    plugin.m_paramAspect.SetValue(s.fAspect);
    plugin.m_paramOrientation.SetValue(s.fOrientation);
    plugin.m_paramPlaneOrientation.SetValue(s.fPlaneOrientation);
    plugin.m_paramPlaneAxis.SetValue(s.fPlaneAxis);
    plugin.m_paramShearOrientation.SetValue(s.fShearOrientation);
    plugin.m_paramShear.SetValue(s.fShear);
    plugin.m_paramFalloff.SetValue(s.fFalloff);
    plugin.m_paramFalloffCurve.SetValue(s.fFalloffCurve);
    plugin.m_paramOutsideX.SetValue(s.nOutsideX);
    plugin.m_paramOutsideY.SetValue(s.nOutsideY);
    plugin.m_paramOutsideColor.SetValue(s.fRed, s.fGreen, s.fBlue);
    plugin.m_paramAntialias.SetValue(s.nAntialias);
}

inline InProcessResult RenderInProcess(const TilmeraGoldenCase& c, int32_t nThreads)
{
    AtThreads<pfFilterTilmera> plugin(nThreads, "Auravel \xBBTilmera\xAB", "A tiled plane.\nNotice.\n");
    ApplySettings(plugin);
    return plugingolden::RenderInProcess(plugin, SceneOf(c));
}

}  // namespace tilmeragolden

#endif
