// Reads a host image between pixels: the four nearest pixels weighted by
// distance, on the image's own scale (0 to MAX, no rounding). out receives
// the transparency value first (formats with transparency), then the colour
// values in plane order.
#ifndef FRAMEWORK_SAMPLEBILINEAR_H
#define FRAMEWORK_SAMPLEBILINEAR_H

#include "DynamicRgbA.h"

#include <cmath>
#include <cstdint>

// Callers pass -1 < x < width and -1 < y < height, which every coordinate
// mapped by MapOutsideCoordinate in modes 1 to 3 satisfies. Anything else
// (a coordinate further out, infinite or undefined) is drawn onto the nearest
// edge first, so that no read ever leaves the image; an empty image yields
// zeros.
template <class Image>
inline void SampleBilinear(Image image, double x, double y, double* out)
{
    typedef typename Image::Component T;
    const int32_t nWidth = image.m_nWidth;
    const int32_t nHeight = image.m_nHeight;
    if (nWidth <= 0 || nHeight <= 0) {
        for (int i = 0; i < Image::kValues; ++i)
            out[i] = 0.0;
        return;
    }
    if (!(x > -1.0 && x < nWidth))
        x = x >= nWidth ? nWidth - 1 : 0;
    if (!(y > -1.0 && y < nHeight))
        y = y >= nHeight ? nHeight - 1 : 0;

    const int32_t ix = static_cast<int32_t>(x);
    const int32_t iy = static_cast<int32_t>(y);
    double fx = x - ix;
    double fy = y - iy;

    int32_t sx = 1;
    if (!(fx > 0.0)) {
        sx = -1;
        fx = -fx;
    }
    int32_t sy = 1;
    if (!(fy > 0.0)) {
        sy = -1;
        fy = -fy;
    }
    const double wx = 1.0 - fx;
    const double wy = 1.0 - fy;
    const double w00 = wx * wy;
    const double w10 = (1.0 - wx) * wy;
    const double w01 = wx * (1.0 - wy);
    const double w11 = (1.0 - wx) * (1.0 - wy);

    // A neighbour beyond the edge is the pixel itself; the weights still sum to 1.
    if ((ix == 0 && sx < 0) || (ix == nWidth - 1 && sx > 0))
        sx = 0;
    if ((iy == 0 && sy < 0) || (iy == nHeight - 1 && sy > 0))
        sy = 0;

    const T* p00 = image.Pixel(ix, iy);
    const T* p10 = image.Pixel(ix + sx, iy);
    const T* p01 = image.Pixel(ix, iy + sy);
    const T* p11 = image.Pixel(ix + sx, iy + sy);

    int i = 0;
    if (Image::kAlpha) {
        const int32_t a = image.m_nAlphaOffset;
        out[i++] = w00 * p00[a] + w10 * p10[a] + w01 * p01[a] + w11 * p11[a];
    }
    for (int k = 0; k < Image::kColours; ++k)
        out[i++] = w00 * p00[k] + w10 * p10[k] + w01 * p01[k] + w11 * p11[k];
}

#endif
