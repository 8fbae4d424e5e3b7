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

#include "HostInterface.h"
#include "RenderGolden.h"
#include "pfFilterQuadrill.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quadrillgolden {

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
    {1, kPlain, 0x53198536e1d33668ull}, {1, kSelection, 0x94b10d209f4823a7ull},
    {1, kAberration, 0x843004805f27cf93ull},
    {2, kPlain, 0xc7b7afd132b9dd4bull}, {2, kSelection, 0x3fa0a04ae4507321ull},
    {2, kAberration, 0xac3947bb3c0e2f96ull},
    {3, kPlain, 0x983cee50b96d3d96ull}, {3, kSelection, 0xc7b796593d228075ull},
    {3, kAberration, 0xc4d4bc0d53bb8414ull},
    {4, kPlain, 0xe54e180bab5330ffull}, {4, kSelection, 0xe3ab2e13e5dc8630ull},
    {4, kAberration, 0xe0490ad637990964ull},
    {5, kPlain, 0xa8fc52cef0a0d8baull}, {5, kSelection, 0x9ae8ab96a3b7635cull},
    {5, kAberration, 0x63a466b303aeed0bull},
    {6, kPlain, 0x52ddd5e3a1e446ccull}, {6, kSelection, 0x4f001c2c2ce811a9ull},
    {6, kAberration, 0xb6c44d458ee18199ull},
    {7, kPlain, 0x997188c3460d46d8ull}, {7, kSelection, 0x00d84ccfcf1fd5fbull},
    {7, kAberration, 0x8e8d755ad168030dull},
    {8, kPlain, 0x82d6539f710248feull}, {8, kSelection, 0xe70da03177a9072eull},
    {8, kAberration, 0xa683f7277fd9e88aull},
    {9, kPlain, 0xe7ee15975969d234ull}, {9, kSelection, 0x41d169b692bcf926ull},
    {9, kAberration, 0xf66cbb37d953ade1ull},
    {10, kPlain, 0x4adf5fa4b9f02f7full}, {10, kSelection, 0x810768fd63e1eafdull},
    {10, kAberration, 0xd89d1aa0ac9ead3aull},
    {11, kPlain, 0x7a58121dde619badull}, {11, kSelection, 0xd4445ca9a600e444ull},
    {11, kAberration, 0xc31e427cd7163e90ull},
    {12, kPlain, 0x21a1f7681ee3ab33ull}, {12, kSelection, 0xce2de8eaa483e44bull},
    {12, kAberration, 0x742e69a56a65fdd1ull},
};

// What a format number stands for.
inline int32_t Depth(int32_t nFormat) { return nFormat <= 6 ? 16 : 8; }
inline bool HasAlpha(int32_t nFormat) { return (nFormat - 1) % 6 < 3; }
inline int32_t Colours(int32_t nFormat) { return (nFormat - 1) % 3 + 1; }
inline int32_t Planes(int32_t nFormat) { return Colours(nFormat) + (HasAlpha(nFormat) ? 1 : 0); }
inline uint32_t MaxValue(int32_t nFormat) { return Depth(nFormat) == 16 ? 32768u : 255u; }
// The aberration blur and the selection both need a mask in the host.
inline bool HasMask(const QuadrillGoldenCase& c) { return c.nBlur != kPlain; }

// The image mode a host reports for the format's planes.
inline int16_t ImageMode(int32_t nFormat)
{
    const bool b16 = Depth(nFormat) == 16;
    switch (Colours(nFormat)) {
    case 1:
        return b16 ? plugInModeGray16 : plugInModeGrayScale;
    case 2:
        return b16 ? plugInModeDeepMultichannel : plugInModeMultichannel;
    default:
        return b16 ? plugInModeRGB48 : plugInModeRGBColor;
    }
}

// Sample nPlane of pixel (x, y) (colour planes, then transparency): blocks of
// flat colour with sharp edges, where the blurs differ most, over noise;
// transparency from clear to opaque.
inline uint16_t SourceSample(int32_t nFormat, int32_t x, int32_t y, int32_t nPlane)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                 static_cast<uint32_t>(nPlane + 8 * nFormat) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const uint32_t nMax = MaxValue(nFormat);
    const bool bBlock = ((x / 9 + y / 7 + nPlane) % 3) == 0;
    const uint32_t nBase = bBlock ? nMax - nMax / 8 : nMax / 10;
    return static_cast<uint16_t>((nBase + h % (nMax / 8 + 1)) % (nMax + 1));
}

// The selection: a diagonal ramp from unselected to fully selected.
inline uint16_t MaskSample(int32_t nFormat, int32_t x, int32_t y)
{
    return static_cast<uint16_t>(MaxValue(nFormat) * static_cast<uint32_t>(x + 2 * y) /
                                 static_cast<uint32_t>(kWidth - 1 + 2 * (kHeight - 1)));
}

// The hash of a result given as its samples in the test host's order.
inline uint64_t HashSamples(const std::vector<uint16_t>& lstSamples)
{
    uint64_t nHash = 0xcbf29ce484222325ull;
    for (uint16_t v : lstSamples) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        nHash = golden::Fnv1a64(bytes, 2, nHash);
    }
    return nHash;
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

struct InProcessResult {
    int16_t nStatus = -1;
    uint64_t nHash = 0;
    int32_t nChangedSamples = 0;  // of the image's samples, those the render changed
};

// A final render of the case by the plug-in object itself, from a record
// laid out as the test host lays out a layer: colour planes, transparency,
// the mask at the image's depth.
inline InProcessResult RenderInProcess(const QuadrillGoldenCase& c)
{
    const int32_t f = c.nFormat;
    const int32_t nPlanes = Planes(f);
    const size_t nSamples = static_cast<size_t>(kWidth) * kHeight * nPlanes;
    std::vector<uint16_t> lstWide(nSamples);
    std::vector<uint16_t> lstMaskWide(static_cast<size_t>(kWidth) * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            for (int32_t p = 0; p < nPlanes; ++p)
                lstWide[(static_cast<size_t>(y) * kWidth + x) * nPlanes + p] = SourceSample(f, x, y, p);
            lstMaskWide[static_cast<size_t>(y) * kWidth + x] = MaskSample(f, x, y);
        }
    const int32_t nComponentSize = Depth(f) == 16 ? 2 : 1;
    std::vector<unsigned char> lstIn(nSamples * nComponentSize);
    std::vector<unsigned char> lstMask(lstMaskWide.size() * nComponentSize);
    auto pack = [nComponentSize](const std::vector<uint16_t>& lstFrom, std::vector<unsigned char>& lstTo) {
        for (size_t i = 0; i < lstFrom.size(); ++i) {
            if (nComponentSize == 2)
                std::memcpy(&lstTo[2 * i], &lstFrom[i], 2);
            else
                lstTo[i] = static_cast<unsigned char>(lstFrom[i]);
        }
    };
    pack(lstWide, lstIn);
    pack(lstMaskWide, lstMask);
    std::vector<unsigned char> lstOut = lstIn;

    FilterRecord record;
    std::memset(&record, 0, sizeof(record));
    record.imageMode = ImageMode(f);
    record.depth = static_cast<int16_t>(Depth(f));
    record.planes = static_cast<int16_t>(nPlanes);
    record.inLayerPlanes = static_cast<int16_t>(Colours(f));
    record.inTransparencyMask = HasAlpha(f) ? 1 : 0;
    record.imageSize = Point{static_cast<int16_t>(kHeight), static_cast<int16_t>(kWidth)};
    record.wholeSize = record.imageSize;
    record.filterRect = Rect{0, 0, static_cast<int16_t>(kHeight), static_cast<int16_t>(kWidth)};
    record.inRect = record.filterRect;
    record.outRect = record.filterRect;
    record.inData = lstIn.data();
    record.inRowBytes = kWidth * nPlanes * nComponentSize;
    record.outData = lstOut.data();
    record.outRowBytes = record.inRowBytes;
    if (HasMask(c)) {
        record.haveMask = true;
        record.maskRect = record.filterRect;
        record.maskData = lstMask.data();
        record.maskRowBytes = kWidth * nComponentSize;
    }

    pfFilterQuadrill plugin("Auravel \xBBQuadrill\xAB", 1, 1, 0, "A blur.\nNotice.\n");
    ApplySettings(plugin, c);
    // Continue does nothing but let the object know the record, from which
    // it takes the scales.
    intptr_t nData = 0;
    int16_t nResult = 0;
    plugin.HandleSelector(filterSelectorContinue, &record, &nData, &nResult);
    InProcessResult result;
    result.nStatus = plugin.Process(&record);

    std::vector<uint16_t> lstResult(nSamples);
    for (size_t i = 0; i < nSamples; ++i) {
        if (nComponentSize == 2)
            std::memcpy(&lstResult[i], &lstOut[2 * i], 2);
        else
            lstResult[i] = lstOut[i];
        result.nChangedSamples += lstResult[i] != lstWide[i] ? 1 : 0;
    }
    result.nHash = HashSamples(lstResult);
    return result;
}

}  // namespace quadrillgolden

#endif
