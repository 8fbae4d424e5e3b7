// Tessaro rendered whole in each of the twelve pixel formats, plain and with
// a selection, reduced to a 64-bit hash of the result. The native tests and
// the Windows tests (in-process, and through Tessaro.8bf in the test host)
// check the same table, which proves that every build and every thread count
// computes the same bytes.
//
// The image (spread over the whole scale) and the selection (a diagonal
// ramp) are the shared generator's (PluginGolden.h), made sample by sample
// so that each side can put them into its own kind of buffer.
#ifndef TESTS_TESSAROGOLDEN_H
#define TESTS_TESSAROGOLDEN_H

#include "PluginGolden.h"
#include "pfFilterTessaro.h"

#include <cstdint>

namespace tessarogolden {

using namespace plugingolden;

constexpr int32_t kWidth = 67;
constexpr int32_t kHeight = 45;

// The panel's values for every case: a tilted, turned, stretched plane with
// 2 x 2 sub-samples, cells of about six pixels.
struct Settings {
    double fOriginX = 0.4;
    double fOriginY = 0.55;
    double fResolution = 30.0;
    double fAspect = 0.3;
    double fOrientation = 25.0;
    double fPlaneOrientation = 35.0;
    double fPlaneAxis = 70.0;
    int32_t nAntialias = 1;
    double fSelectionScale = 0.8;
};

struct TessaroGoldenCase {
    int32_t nFormat;          // 1 to 12, in the framework's order
    int32_t nSelectionAlter;  // 0: no selection; 1 to 4: what the selection alters
    uint64_t nExpectedHash;
};

// In format order, plain and then with a selection; each alteration comes up
// three times among the selection cases.
static const TessaroGoldenCase kTessaroGoldenCases[24] = {
    {1, 0, 0x3c9921ae1d7fe36aull}, {2, 0, 0xddb2882a150a1c35ull}, {3, 0, 0xcdc2c4e219a167a5ull},
    {4, 0, 0x040ca87bcb50694aull}, {5, 0, 0x930d499d1fdeb980ull}, {6, 0, 0xa721774071dee749ull},
    {7, 0, 0x843136bea2a57dd7ull}, {8, 0, 0xe626cd5f37475304ull}, {9, 0, 0x31c98749c001ea0eull},
    {10, 0, 0x04116659ee88f248ull}, {11, 0, 0x6c7f804509f8ec91ull}, {12, 0, 0x526da0cdb5d67925ull},
    {1, 1, 0x4ce559893569bb52ull}, {2, 2, 0x0509fe50b16239bfull}, {3, 3, 0xa0f60720ba06e783ull},
    {4, 4, 0x38ff5a6978702511ull}, {5, 1, 0x84cf5956321b45acull}, {6, 2, 0xf04a6efaa02e4364ull},
    {7, 3, 0xaf5875c3cb7907edull}, {8, 4, 0xff95467e2a980145ull}, {9, 1, 0x1ea2794ce6f5c04full},
    {10, 2, 0xb9af49f7518f87f0ull}, {11, 3, 0xc88fc17611951a9cull}, {12, 4, 0xc36d77477ccd52a5ull},
};

inline uint16_t SourceSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    return SpreadSample(nFormat, x, y, nPlane);
}

inline uint16_t MaskSample(int32_t nFormat, int32_t x, int32_t y)
{
    return DiagonalRamp(nFormat, x, y, kWidth, kHeight);
}

inline Scene SceneOf(const TessaroGoldenCase& c)
{
    return FormatScene(kWidth, kHeight, c.nFormat, c.nSelectionAlter != 0, SourceSample, MaskSample);
}

// The plug-in's values for a case, as a replayed descriptor would set them.
inline void ApplySettings(pfFilterTessaro& plugin, const TessaroGoldenCase& c)
{
    const Settings s;
    plugin.m_paramOrigin.SetValue(s.fOriginX, s.fOriginY);
    plugin.m_paramResolution.SetValue(s.fResolution);
    plugin.m_paramAspect.SetValue(s.fAspect);
    plugin.m_paramOrientation.SetValue(s.fOrientation);
    plugin.m_paramPlaneOrientation.SetValue(s.fPlaneOrientation);
    plugin.m_paramPlaneAxis.SetValue(s.fPlaneAxis);
    plugin.m_paramAntialias.SetValue(s.nAntialias);
    plugin.m_paramSelectionAlter.SetValue(c.nSelectionAlter == 0 ? 1 : c.nSelectionAlter);
    plugin.m_paramSelectionScale.SetValue(s.fSelectionScale);
}

inline InProcessResult RenderInProcess(const TessaroGoldenCase& c, int32_t nThreads)
{
    AtThreads<pfFilterTessaro> plugin(nThreads, "Auravel \xBBTessaro\xAB", "A mosaic.\nNotice.\n");
    ApplySettings(plugin, c);
    return plugingolden::RenderInProcess(plugin, SceneOf(c));
}

}  // namespace tessarogolden

#endif
