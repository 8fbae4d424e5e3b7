// Shifts a float image in place by a fraction of a pixel: afterwards pixel
// (x, y) holds the bilinear interpolation of the former image at
// (x + dx, y + dy), the last row and column repeated beyond the edge. The
// pixels are visited from the side away from the neighbours they read, so
// every neighbour still holds its former value and no second image is
// needed; hence one job, on the calling thread.
#ifndef PLUGINS_VORTANE_MOVESUBPIXELIMAGEFILTER_H
#define PLUGINS_VORTANE_MOVESUBPIXELIMAGEFILTER_H

#include "VelmoraFilter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Image is a float StaticArgb; offsets within -1 to 1.
template <class Image>
class MoveSubPixelImageFilter : public VelmoraFilter {
public:
    Image m_imgImage;
    double m_fOffsetX = 0.0;
    double m_fOffsetY = 0.0;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        const int32_t noError = host->NoError();
        const int32_t W = m_imgImage.m_nWidth;
        const int32_t H = m_imgImage.m_nHeight;
        if (H <= 0)
            return noError;
        const int32_t sx = m_fOffsetX > 0.0 ? 1 : -1;
        const int32_t sy = m_fOffsetY > 0.0 ? 1 : -1;
        const double wx = 1.0 - std::fabs(m_fOffsetX);
        const double wy = 1.0 - std::fabs(m_fOffsetY);
        const double fOwn = wy * wx;
        const double fHorizontal = (1.0 - wx) * wy;
        const double fVertical = wx * (1.0 - wy);
        const double fDiagonal = (1.0 - wx) * (1.0 - wy);

        for (int32_t k = 0; k < H; ++k) {
            const int32_t y = sy < 0 ? H - 1 - k : k;
            const int32_t ny = (y == 0 && sy < 0) || (y == H - 1 && sy > 0) ? y : y + sy;
            float* pRow = m_imgImage.Row(y);
            const float* pNextRow = m_imgImage.Row(ny);
            for (int32_t i = 0; i < W; ++i) {
                const int32_t x = sx < 0 ? W - 1 - i : i;
                const int32_t nx = (x == 0 && sx < 0) || (x == W - 1 && sx > 0) ? x : x + sx;
                float* p = pRow + static_cast<ptrdiff_t>(x) * N;
                const float* pH = pRow + static_cast<ptrdiff_t>(nx) * N;
                const float* pV = pNextRow + static_cast<ptrdiff_t>(x) * N;
                const float* pD = pNextRow + static_cast<ptrdiff_t>(nx) * N;
                for (int c = 0; c < N; ++c)
                    p[c] = static_cast<float>(((pH[c] * fHorizontal + pV[c] * fVertical) + pD[c] * fDiagonal) +
                                              p[c] * fOwn);
            }
            const int32_t status = host->Progress(nProgressPart * H + k, nProgressParts * H);
            if (status != noError)
                return status;
        }
        return noError;
    }

private:
    static constexpr int N = Image::kValuesPerElement;
};

#endif
