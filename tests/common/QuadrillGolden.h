// Quadrill rendered whole in each of the twelve pixel formats with each of
// its three blurs (plain, driven by a selection, aberration), reduced to a
// 64-bit hash of the result. The native tests and the Windows tests
// (in-process, and through Quadrill.8bf in the test host) check the same
// table, which proves that every build computes the same bytes.
//
// The image and the mask are made here sample by sample, so that each side
// can put them into its own kind of buffer; the hash is taken over the
// result's samples in the test host's order (per pixel the colour planes,
// then transparency), each as a 16-bit little-endian number.
#ifndef TESTS_QUADRILLGOLDEN_H
#define TESTS_QUADRILLGOLDEN_H

#include "PluginGolden.h"
#include "pfFilterQuadrill.h"

#include <cstdint>

namespace quadrillgolden {

using namespace plugingolden;

constexpr int32_t kWidth = 53;
constexpr int32_t kHeight = 37;

enum Blur : int32_t { kPlain = 0, kSelection = 1, kAberration = 2 };

// The values of a case, as a replayed descriptor sets them: every blur sees
// fractional radii of a few pixels, each outside mode, both gamma settings
// and, in the aberration blur, each invert flag.
struct Settings {
    double fRadius;
    double fAspect;
    int32_t nOutsideX;
    int32_t nOutsideY;
    int32_t nMode;
    bool bGamma;
    bool bInvertX;
    bool bInvertY;
    double fFocus;
};

struct QuadrillGoldenCase {
    int32_t nFormat;  // 1 to 12, in the framework's order
    int32_t nBlur;
    uint64_t nExpectedHash;
};

inline Settings SettingsOf(const QuadrillGoldenCase& c)
{
    const int32_t k = c.nFormat + c.nBlur;
    Settings s;
    s.fRadius = 37.5 + 3.0 * c.nBlur;
    s.fAspect = c.nBlur == kAberration ? -0.2 : 0.25;
    s.nOutsideX = 1 + k % 3;
    s.nOutsideY = 1 + (k + 1) % 3;
    s.nMode = c.nBlur == kAberration ? 2 : 1;
    s.bGamma = c.nFormat % 4 != 0;
    s.bInvertX = c.nFormat % 2 == 0;
    s.bInvertY = c.nFormat % 3 == 0;
    s.fFocus = 60.0;
    return s;
}

// In format order, each format with the plain blur, the selection-driven blur
// and the aberration blur.
static const QuadrillGoldenCase kQuadrillGoldenCases[36] = {
    {1, kPlain, 0x53198536e1d33668ull}, {1, kSelection, 0xc8e058b4a95e9d9eull},
    {1, kAberration, 0x843004805f27cf93ull},
    {2, kPlain, 0xc7b7afd132b9dd4bull}, {2, kSelection, 0x60c51b6181e5ab89ull},
    {2, kAberration, 0xac3947bb3c0e2f96ull},
    {3, kPlain, 0x983cee50b96d3d96ull}, {3, kSelection, 0x551f7c3c6a01f43bull},
    {3, kAberration, 0xc4d4bc0d53bb8414ull},
    {4, kPlain, 0xe54e180bab5330ffull}, {4, kSelection, 0xe3ab2e13e5dc8630ull},
    {4, kAberration, 0xe0490ad637990964ull},
    {5, kPlain, 0xa8fc52cef0a0d8baull}, {5, kSelection, 0x9ae8ab96a3b7635cull},
    {5, kAberration, 0x63a466b303aeed0bull},
    {6, kPlain, 0x52ddd5e3a1e446ccull}, {6, kSelection, 0x4f001c2c2ce811a9ull},
    {6, kAberration, 0xb6c44d458ee18199ull},
    {7, kPlain, 0x997188c3460d46d8ull}, {7, kSelection, 0xeb2bdda562d4a6adull},
    {7, kAberration, 0x8e8d755ad168030dull},
    {8, kPlain, 0x82d6539f710248feull}, {8, kSelection, 0x3b0868fbb84b2410ull},
    {8, kAberration, 0xa683f7277fd9e88aull},
    {9, kPlain, 0xe7ee15975969d234ull}, {9, kSelection, 0x0727f6e85ccd9ba0ull},
    {9, kAberration, 0xf66cbb37d953ade1ull},
    {10, kPlain, 0x4adf5fa4b9f02f7full}, {10, kSelection, 0x810768fd63e1eafdull},
    {10, kAberration, 0xd89d1aa0ac9ead3aull},
    {11, kPlain, 0x7a58121dde619badull}, {11, kSelection, 0xd4445ca9a600e444ull},
    {11, kAberration, 0xc31e427cd7163e90ull},
    {12, kPlain, 0x21a1f7681ee3ab33ull}, {12, kSelection, 0xce2de8eaa483e44bull},
    {12, kAberration, 0x742e69a56a65fdd1ull},
};

// The aberration blur and the selection both need a mask in the host.
inline bool HasMask(const QuadrillGoldenCase& c) { return c.nBlur != kPlain; }

// Sample nPlane of pixel (x, y) (colour planes, then transparency): blocks of
// flat colour with sharp edges, where the blurs differ most, over noise;
// transparency from clear to opaque.
inline uint16_t SourceSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    const uint32_t h = PlaceBits(nFormat, x, y, nPlane);
    const uint32_t nMax = MaxValue(nFormat);
    const bool bBlock = ((x / 9 + y / 7 + nPlane) % 3) == 0;
    const uint32_t nBase = bBlock ? nMax - nMax / 8 : nMax / 10;
    return static_cast<uint16_t>((nBase + h % (nMax / 8 + 1)) % (nMax + 1));
}

// The selection: a diagonal ramp from unselected to fully selected.
inline uint16_t MaskSample(int32_t nFormat, int32_t x, int32_t y)
{
    return DiagonalRamp(nFormat, x, y, kWidth, kHeight);
}

inline Scene SceneOf(const QuadrillGoldenCase& c)
{
    return FormatScene(kWidth, kHeight, c.nFormat, HasMask(c), SourceSample, MaskSample);
}

inline void ApplySettings(pfFilterQuadrill& plugin, const QuadrillGoldenCase& c)
{
    const Settings s = SettingsOf(c);
    plugin.m_paramRadius.SetValue(s.fRadius);
    plugin.m_paramAspect.SetValue(s.fAspect);
    plugin.m_paramOutsideX.SetValue(s.nOutsideX);
    plugin.m_paramOutsideY.SetValue(s.nOutsideY);
    plugin.m_paramMode.SetValue(s.nMode);
    plugin.m_paramGammaCorrection.SetValue(s.bGamma);
    plugin.m_paramInvertX.SetValue(s.bInvertX);
    plugin.m_paramInvertY.SetValue(s.bInvertY);
    plugin.m_paramFocus.SetValue(s.fFocus);
}

// A final render of the case by the plug-in object itself, on the
// machine's processors or on nThreads.
inline InProcessResult RenderInProcess(const QuadrillGoldenCase& c)
{
    pfFilterQuadrill plugin("Auravel \xBBQuadrill\xAB", 1, 1, 0, "A blur.\nNotice.\n");
    ApplySettings(plugin, c);
    return plugingolden::RenderInProcess(plugin, SceneOf(c));
}

inline InProcessResult RenderInProcess(const QuadrillGoldenCase& c, int32_t nThreads)
{
    AtThreads<pfFilterQuadrill> plugin(nThreads, "Auravel \xBBQuadrill\xAB", "A blur.\nNotice.\n");
    ApplySettings(plugin, c);
    return plugingolden::RenderInProcess(plugin, SceneOf(c));
}

}  // namespace quadrillgolden

#endif
