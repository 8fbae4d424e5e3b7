/*
 * Computes the preview window's numbers from plain sizes and scales. pfComputeZoom turns a zoom
 * factor and preview level into the display scale s that every other function takes.
 * pfLayoutPreview clamps the view and yields the rectangles painting uses, and pfHandleCentre
 * places handles from that same layout. pfMapPreviewPoint runs the other way, from a pointer back
 * to image fractions, with the same centring rule. Across a zoom, pfViewCentre must be taken with
 * the old scale before either pfViewOffset function gives the new offset.
 */
#include "pfPreviewGeometry.h"

#include "pfEditNumber.h"
#include "pfParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

pfZoom pfComputeZoom(int32_t nFactor, int32_t nLevel)
{
    pfZoom zoom{};
    if (nFactor >= 1) {
        // Factor 2 at level 2 gives 50 % and s = 2 / 4 = 0.5, since the host image is already
        // reduced by the level.
        zoom.fPercent = 100.0 / nFactor;
        zoom.fScale = nLevel <= 0 ? 1.0 : double(nFactor) / (double(nFactor) + nLevel);
        zoom.nHostFactor = nFactor;
    } else {
        // Factor 0 gives 2 x 66.67 = 133.3 % and s = 0.75; -1 gives 200 % and s = 0.5. The host is
        // asked for no reduction.
        zoom.fPercent = (2.0 - nFactor) * 66.66666666666666;
        zoom.fScale = 1.5 / (2.0 - nFactor);
        if (nLevel > 0)
            zoom.fScale /= nLevel + 1;
        zoom.nHostFactor = 1;
    }
    zoom.nTotalFactor = zoom.nHostFactor + nLevel;
    return zoom;
}

std::string pfFormatZoomText(double fPercent)
{
    char buffer[64];
    // %.4g drops trailing zeros, so 100.0 prints as "100%".
    std::snprintf(buffer, sizeof buffer, "%.4g%%", fPercent);
    return buffer;
}

int32_t pfLargestFactor(int32_t nImageWidth, int32_t nImageHeight)
{
    // The smaller side bounds the factor; zero or negative sizes still give 1.
    return std::max(1, std::min(nImageWidth, nImageHeight));
}

bool pfCanZoomOut(int32_t nFactor, int32_t nImageWidth, int32_t nImageHeight)
{
    return nFactor < pfLargestFactor(nImageWidth, nImageHeight);
}

int32_t pfFitToFrameFactor(int32_t nImageWidth, int32_t nImageHeight, int32_t nFrameWidth, int32_t nFrameHeight)
{
    const int32_t fw = std::max(1, nFrameWidth);
    const int32_t fh = std::max(1, nFrameHeight);
    // The + 1 makes an exact multiple step up: 800 over a 400 frame gives 3, and 1000 x 600 over
    // 400 x 300 also gives 3.
    const int32_t nFactor = std::max(nImageWidth / fw + 1, nImageHeight / fh + 1);
    return std::min(nFactor, pfLargestFactor(nImageWidth, nImageHeight));
}

pfPreviewBuffer pfComputePreviewBuffer(int32_t nRectWidth, int32_t nRectHeight)
{
    const int64_t w = std::max<int64_t>(nRectWidth, 0);
    const int64_t h = std::max<int64_t>(nRectHeight, 0);
    // Always strictly above: 63 gives 64, 64 gives 96. The byte count is taken in 64 bits, so
    // large rectangles cannot wrap it.
    const int64_t nWidth = (w / 32 + 1) * 32;
    return pfPreviewBuffer{static_cast<int32_t>(nWidth), static_cast<int32_t>(h), uint64_t(nWidth) * uint64_t(h) * 3u};
}

int32_t pfViewCentre(int32_t nOldSize, double fOldScale, int32_t nFrameSize, int32_t nView)
{
    // A whole image that fits the frame is centred on its middle; otherwise the centre is the view
    // offset plus half the frame in bitmap pixels.
    if (nOldSize / fOldScale <= nFrameSize)
        return nOldSize / 2;
    return pfSaturateToInt32(nView + nFrameSize * fOldScale * 0.5);
}

int32_t pfViewOffsetSameImage(int32_t nCentre, int32_t nFrameSize, double fScale)
{
    return pfSaturateToInt32(nCentre - nFrameSize * fScale / 2.0);
}

int32_t pfViewOffsetNewImage(int32_t nOldSize, int32_t nNewSize, int32_t nCentre, int32_t nFrameSize, double fScale)
{
    if (nOldSize == 0)
        return 0;
    // The centre is scaled by the size ratio: old 500, new 1000, centre 250 becomes 500.
    return pfSaturateToInt32(double(nNewSize) / nOldSize * nCentre - nFrameSize * fScale / 2.0);
}

void pfMapPreviewPoint(const pfFrameRect& frame, double fScale, int32_t nWidth, int32_t nHeight, int32_t nViewX,
                       int32_t nViewY, int32_t x, int32_t y, double* pfX, double* pfY)
{
    const int32_t fw = frame.Width();
    const int32_t fh = frame.Height();
    // An image shown smaller than a pixel still maps to finite fractions.
    const int32_t dw = std::max(1, pfSaturateToInt32(nWidth / fScale + 0.5));
    const int32_t dh = std::max(1, pfSaturateToInt32(nHeight / fScale + 0.5));
    int32_t px = x - frame.nLeft;
    // An image narrower than the frame is centred, so the margin is taken off; a wider one adds
    // the view offset in screen pixels.
    if (dw < fw)
        px -= (fw - dw) / 2;
    else
        px = pfSaturateToInt32(nViewX / fScale + px);
    int32_t py = y - frame.nTop;
    if (dh < fh)
        py -= (fh - dh) / 2;
    else
        py = pfSaturateToInt32(double(dh - fh) - nViewY / fScale + py);
    *pfX = double(px) / dw;
    *pfY = double(py) / dh;
}

pfPreviewLayout pfLayoutPreview(const pfFrameRect& frame, int32_t nWidth, int32_t nHeight, double fScale,
                                int32_t nViewX, int32_t nViewY)
{
    pfPreviewLayout l{};
    const int32_t fw = frame.Width();
    const int32_t fh = frame.Height();
    l.nDisplayWidth = pfSaturateToInt32(nWidth / fScale);
    l.nDisplayHeight = pfSaturateToInt32(nHeight / fScale);

    l.nViewX = nViewX;
    // The upper bound is applied first, so for an image smaller than the frame the negative bound
    // is then raised to 0.
    if (l.nViewX > nWidth - fw * fScale)
        l.nViewX = pfSaturateToInt32(nWidth - fw * fScale);
    if (l.nViewX < 0)
        l.nViewX = 0;
    l.nViewY = nViewY;
    if (l.nViewY > nHeight - fh * fScale)
        l.nViewY = pfSaturateToInt32(nHeight - fh * fScale);
    if (l.nViewY < 0)
        l.nViewY = 0;

    // Centred in the frame, unless the image is larger, when it starts at the frame edge and is
    // cut to the frame size.
    l.nDestLeft = frame.nLeft + (fw - l.nDisplayWidth) / 2;
    l.nDestTop = frame.nTop + (fh - l.nDisplayHeight) / 2;
    l.nDestWidth = l.nDisplayWidth;
    l.nDestHeight = l.nDisplayHeight;
    if (l.nDisplayWidth > fw) {
        l.nDestLeft = frame.nLeft;
        l.nDestWidth = fw;
    }
    if (l.nDisplayHeight > fh) {
        l.nDestTop = frame.nTop;
        l.nDestHeight = fh;
    }
    // Multiplying by s turns screen pixels back into the bitmap pixels to stretch.
    l.nSourceWidth = pfSaturateToInt32(l.nDestWidth * fScale);
    l.nSourceHeight = pfSaturateToInt32(l.nDestHeight * fScale);
    return l;
}

// X subtracts the view in screen pixels. Y takes off the hidden display height and adds nViewY /
// s, because the view counts from the bottom.
void pfHandleCentre(const pfPreviewLayout& layout, double fScale, double fX, double fY, int32_t* pX, int32_t* pY)
{
    *pX = pfSaturateToInt32(layout.nDestLeft - layout.nViewX / fScale + fX * layout.nDisplayWidth);
    *pY = pfSaturateToInt32(layout.nDestTop + fY * layout.nDisplayHeight -
                            (layout.nDisplayHeight - layout.nDestHeight) + layout.nViewY / fScale);
}

int32_t pfNearestPoint(const std::vector<std::pair<double, double>>& lstPoints, double fX, double fY)
{
    int32_t nBest = -1;
    // A point no nearer than this start value is never picked, so -1 comes back then too.
    double fBest = 999999999.0;
    for (size_t i = 0; i < lstPoints.size(); ++i) {
        const double dx = lstPoints[i].first - fX;
        const double dy = lstPoints[i].second - fY;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < fBest) {
            fBest = d;
            nBest = static_cast<int32_t>(i);
        }
    }
    return nBest;
}

std::string pfPointerTitle(double fX, double fY, int32_t nWidth, int32_t nHeight, int32_t nFactor)
{
    // fX 0.5 over 200 pixels at factor 2 gives 200.0; truncation keeps one decimal without
    // rounding up.
    const double x = std::trunc(10.0 * (fX * nWidth * nFactor)) * 0.1;
    const double y = std::trunc(10.0 * (fY * nHeight * nFactor)) * 0.1;
    return "Preview:  x: " + pfFormatGeneral(x) + " y: " + pfFormatGeneral(y);
}
