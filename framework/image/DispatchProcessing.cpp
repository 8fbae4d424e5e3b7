#include "DispatchProcessing.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Row pitch that can hold a row of the rectangle: rows may be padded but
// never overlap, whichever way the host orders them.
bool RowsFit(int32_t nRowBytes, int32_t nWidth, int32_t nPixelStep)
{
    return std::llabs(static_cast<long long>(nRowBytes)) >= static_cast<long long>(nWidth) * nPixelStep;
}

}  // namespace

int16_t pfDescribeRenderLayout(const FilterRecord* pFilterRecord, pfRenderLayout* pLayout)
{
    pfRenderLayout layout;
    const FilterRecord& record = *pFilterRecord;
    layout.nWidth = static_cast<int32_t>(record.outRect.right) - record.outRect.left;
    layout.nHeight = static_cast<int32_t>(record.outRect.bottom) - record.outRect.top;
    *pLayout = layout;
    if (layout.nWidth <= 0 || layout.nHeight <= 0)
        return noErr;

    if (record.planes < 0 || record.inLayerPlanes < 0 || record.inTransparencyMask < 0 || record.inLayerMasks < 0 ||
        record.inInvertedLayerMasks < 0 || record.inNonLayerPlanes < 0)
        return filterBadParameters;

    int32_t nPlanes = static_cast<int32_t>(record.inLayerPlanes) + record.inTransparencyMask + record.inLayerMasks +
                      record.inInvertedLayerMasks + record.inNonLayerPlanes;
    nPlanes = std::max<int32_t>(nPlanes, record.planes);

    int32_t nColours = record.inLayerPlanes;
    bool bTransparency = record.inTransparencyMask != 0;
    if (bTransparency) {
        if (nPlanes < record.inLayerPlanes + 1)
            bTransparency = false;
        if (nColours == 0)
            nColours = record.planes;
    } else if (record.inLayerPlanes == 0) {
        nColours = record.inNonLayerPlanes != 0 ? record.inNonLayerPlanes : record.planes;
    }

    switch (record.imageMode) {
    case plugInModeGrayScale:
    case plugInModeGray16:
        nColours = std::min<int32_t>(nColours, 1);
        break;
    case plugInModeRGBColor:
    case plugInModeMultichannel:
    case plugInModeRGB48:
    case plugInModeDeepMultichannel:
        nColours = std::min<int32_t>(nColours, 3);
        break;
    default:
        // Modes the plug-ins never declare. A host that calls anyway is told
        // so, as for a depth that no format covers, rather than being told
        // that its unchanged image was rendered.
        return filterBadMode;
    }

    int32_t nComponentSize;
    if (record.depth == 16)
        nComponentSize = 2;
    else if (record.depth == 8 || record.depth == 0)
        nComponentSize = 1;
    else
        return filterBadMode;

    // The transparency sits after all layer planes. Where the counts put it
    // on a colour plane (no layer planes counted) or past the pixel, it
    // cannot be told apart from colour: take the image as without
    // transparency and keep the plane the host counted for it (the last one)
    // out of the colours, so that no sample is read as both.
    const int32_t nAlphaOffset = record.inLayerPlanes;
    if (bTransparency && (nAlphaOffset < nColours || nAlphaOffset >= nPlanes)) {
        bTransparency = false;
        nColours = std::min(nColours, nPlanes - 1);
    }
    if (nColours < 1 || nColours > 3)
        return filterBadMode;

    layout.nPlanes = nPlanes;
    layout.nColours = nColours;
    layout.bTransparency = bTransparency;
    layout.nComponentSize = nComponentSize;
    layout.nAlphaOffset = bTransparency ? nAlphaOffset : 0;

    const int32_t nPixelStep = nPlanes * nComponentSize;
    if (record.inData == nullptr || record.outData == nullptr || !RowsFit(record.inRowBytes, layout.nWidth, nPixelStep) ||
        !RowsFit(record.outRowBytes, layout.nWidth, nPixelStep) ||
        (record.maskData != nullptr && !RowsFit(record.maskRowBytes, layout.nWidth, nComponentSize)))
        return filterBadParameters;

    layout.nFormat = (nComponentSize == 2 ? 0 : 6) + (bTransparency ? 0 : 3) + nColours;
    *pLayout = layout;
    return noErr;
}
