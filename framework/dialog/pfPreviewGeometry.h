// The geometry of the preview window without the window: zoom factors and
// their text, the host factor a zoom needs, fitting the image to the frame,
// the size of the preview bitmap, keeping the view centred across a zoom,
// mapping the pointer to image fractions, the painted layout and the
// position handles.
//
// Sizes are in pixels: W and H are the host's current image (the output
// rectangle), s the display scale in bitmap pixels per screen pixel.
#ifndef FRAMEWORK_PFPREVIEWGEOMETRY_H
#define FRAMEWORK_PFPREVIEWGEOMETRY_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a zoom factor means at a preview level. A factor n >= 1 shows 1/n of
// the image; a factor below 1 enlarges (0 is 133.3 %, -1 200 %).
struct pfZoom {
    double fPercent;       // the value of the zoom text
    double fScale;         // bitmap pixels per screen pixel
    int32_t nHostFactor;   // the reduction the host is asked for, before the level
    int32_t nTotalFactor;  // host factor plus level
};
pfZoom pfComputeZoom(int32_t nFactor, int32_t nLevel);

// "100%", "33.33%", "133.3%": 4 significant digits.
std::string pfFormatZoomText(double fPercent);

// The largest total factor at which both sides of an image keep at least one
// pixel.
int32_t pfLargestFactor(int32_t nImageWidth, int32_t nImageHeight);
// Whether the "-" button may go from nFactor to nFactor + 1.
bool pfCanZoomOut(int32_t nFactor, int32_t nImageWidth, int32_t nImageHeight);
// The factor at which the whole image fits the frame: the larger of
// width / frame width + 1 and height / frame height + 1, never beyond
// pfLargestFactor.
int32_t pfFitToFrameFactor(int32_t nImageWidth, int32_t nImageHeight, int32_t nFrameWidth, int32_t nFrameHeight);

// The preview bitmap for a host rectangle: the width the next multiple of 32
// above the rectangle's, 3 bytes a pixel, no row padding. Computed in 64
// bits; a negative side counts as 0.
struct pfPreviewBuffer {
    int32_t nWidth;
    int32_t nHeight;
    uint64_t nBytes;
};
pfPreviewBuffer pfComputePreviewBuffer(int32_t nRectWidth, int32_t nRectHeight);

// The image point (in old bitmap pixels) at the frame's centre along one
// axis, before a zoom changes the view.
int32_t pfViewCentre(int32_t nOldSize, double fOldScale, int32_t nFrameSize, int32_t nView);
// The view offset that keeps that point at the frame's centre, when the
// bitmap stays and when the host delivers a new image of nNewSize.
int32_t pfViewOffsetSameImage(int32_t nCentre, int32_t nFrameSize, double fScale);
int32_t pfViewOffsetNewImage(int32_t nOldSize, int32_t nNewSize, int32_t nCentre, int32_t nFrameSize,
                             double fScale);

struct pfFrameRect {
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    int32_t Width() const { return nRight - nLeft; }
    int32_t Height() const { return nBottom - nTop; }
    // Edges included.
    bool Contains(int32_t x, int32_t y) const { return x >= nLeft && x <= nRight && y >= nTop && y <= nBottom; }
};

// A point of the preview window's client area as fractions of the image
// (0 at the left and top edge, 1 at the right and bottom edge); outside the
// image below 0 or above 1.
void pfMapPreviewPoint(const pfFrameRect& frame, double fScale, int32_t nWidth, int32_t nHeight, int32_t nViewX,
                       int32_t nViewY, int32_t x, int32_t y, double* pfX, double* pfY);

// What painting draws where: the view brought inside the image, the
// destination rectangle in the frame and the bitmap part stretched into it.
struct pfPreviewLayout {
    int32_t nViewX;
    int32_t nViewY;
    int32_t nDisplayWidth;  // the whole image on screen
    int32_t nDisplayHeight;
    int32_t nDestLeft;
    int32_t nDestTop;
    int32_t nDestWidth;
    int32_t nDestHeight;
    int32_t nSourceWidth;  // bitmap pixels
    int32_t nSourceHeight;
};
pfPreviewLayout pfLayoutPreview(const pfFrameRect& frame, int32_t nWidth, int32_t nHeight, double fScale,
                                int32_t nViewX, int32_t nViewY);

// The screen centre of a position handle at image fractions (fX, fY).
void pfHandleCentre(const pfPreviewLayout& layout, double fScale, double fX, double fY, int32_t* pX, int32_t* pY);

// The index of the point nearest to (fX, fY), the first among equals; -1
// when there is none.
int32_t pfNearestPoint(const std::vector<std::pair<double, double>>& lstPoints, double fX, double fY);

// The preview's title for a pointer at image fractions: the position in
// full-resolution pixels, cut to one decimal. nFactor is the total factor of
// the current host image of nWidth x nHeight.
std::string pfPointerTitle(double fX, double fY, int32_t nWidth, int32_t nHeight, int32_t nFactor);

#endif
