// The fixed image of the benchmarks: 4000 x 3000 pixels of smooth ramps with
// fine detail in every format, the same for every effect measured on it.
#ifndef BENCHMARKS_SYNTHETICIMAGE_H
#define BENCHMARKS_SYNTHETICIMAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Interleaved planes of smooth ramps with fine detail, transparency opaque.
template <class Format>
std::vector<typename Format::Component> SyntheticImage()
{
    constexpr int32_t P = Format::kColours + Format::kAlpha;
    std::vector<typename Format::Component> data(static_cast<size_t>(kWidth) * kHeight * P);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t p = 0; p < P; ++p) {
                const uint32_t v = (p == Format::kColours)
                                       ? Format::kMax
                                       : (x * (p + 1) + y * (3 - p) + ((x ^ y) & 15)) % Format::kMax;
                data[(static_cast<size_t>(y) * kWidth + x) * P + p] = static_cast<typename Format::Component>(v);
            }
    return data;
}

#endif
