// Makes the bundled sample image and its selection mask: gradients and plain
// shapes, so that every effect has colour, edges and smooth areas to work on.
// Build and run natively from this folder:
//   g++ -O2 -I/usr/include/stb MakeSamples.cpp -o /tmp/make-samples && /tmp/make-samples
#include <cmath>
#include <cstdint>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

uint8_t Clamp(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

}  // namespace

int main()
{
    std::vector<uint8_t> lstRgb(size_t(kWidth) * kHeight * 3);
    std::vector<uint8_t> lstMask(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double u = x / double(kWidth - 1), v = y / double(kHeight - 1);
            // Background: red across, green down, blue along the diagonal.
            double r = 40 + 200 * u, g = 30 + 180 * v, b = 220 - 160 * (u + v) / 2;
            // A yellow disc with a darker rim.
            double dx = x - 52.0, dy = y - 50.0, d = std::sqrt(dx * dx + dy * dy);
            if (d < 30) {
                double k = d > 26 ? 0.6 : 1.0;
                r = 250 * k, g = 215 * k, b = 40 * k;
            }
            // A blue square, partly over the disc.
            if (x >= 70 && x < 120 && y >= 60 && y < 105)
                r = 30, g = 70, b = 200;
            // Thin black and white stripes at the bottom for sharp edges.
            if (y >= 108)
                r = g = b = (x / 4) % 2 ? 250 : 10;
            // A magenta bar on the right.
            if (x >= 132 && x < 146 && y >= 10 && y < 100)
                r = 210, g = 40, b = 170;
            uint8_t* p = &lstRgb[(size_t(y) * kWidth + x) * 3];
            p[0] = Clamp(r), p[1] = Clamp(g), p[2] = Clamp(b);

            // Selection: a soft ellipse, fully selected at its centre, fading
            // out over its outer third, nothing outside.
            double ex = (x - 88.0) / 60.0, ey = (y - 58.0) / 44.0, e = std::sqrt(ex * ex + ey * ey);
            lstMask[size_t(y) * kWidth + x] = Clamp(e < 0.66 ? 255 : e > 1 ? 0 : 255 * (1 - e) / 0.34);
        }
    }
    bool fOk = stbi_write_png("sample.png", kWidth, kHeight, 3, lstRgb.data(), kWidth * 3) &&
               stbi_write_png("mask.png", kWidth, kHeight, 1, lstMask.data(), kWidth);
    return fOk ? 0 : 1;
}
