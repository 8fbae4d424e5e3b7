#include "QuadrillTestSupport.h"
#include "SummedAreaTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using quadrilltest::Picture;

// How often each column of an axis of n is counted in lo < c <= hi.
std::map<int32_t, double> Columns(int32_t lo, int32_t hi, int32_t n, int32_t nMode)
{
    QuadrillSpan spans[kQuadrillMaxSpans];
    const int nSpans = QuadrillAxisSpans(lo, hi, n, nMode, spans);
    std::map<int32_t, double> counts;
    for (int i = 0; i < nSpans; ++i) {
        EXPECT_GE(spans[i].nFirst, 0);
        EXPECT_LT(spans[i].nLast, n);
        for (int32_t c = spans[i].nFirst; c <= spans[i].nLast; ++c)
            counts[c] += spans[i].fCount;
    }
    return counts;
}

std::map<int32_t, double> Expect(std::initializer_list<int32_t> columns)
{
    std::map<int32_t, double> counts;
    for (int32_t c : columns)
        counts[c] += 1.0;
    return counts;
}

TEST(SummedAreaTableTest, ColumnsBeyondTheEdgeFollowTheOutsideMode)
{
    struct Case {
        int32_t lo, hi, n, nMode;
        std::map<int32_t, double> expected;
    };
    const Case cases[] = {
        {-3, 1, 4, 1, Expect({0, 0, 0, 1})},
        {-3, 1, 4, 3, Expect({2, 3, 0, 1})},
        {-3, 1, 4, 2, Expect({2, 1, 0, 1})},
        {-3, -1, 4, 2, Expect({2, 1})},
        {-3, -1, 4, 3, Expect({2, 3})},
        {-3, -1, 4, 1, Expect({0, 0})},
        {-2, 5, 4, 1, Expect({0, 0, 1, 2, 3, 3, 3})},
        // Mirror on the left reaches column W through the reflection and goes
        // on by the right-hand rule (W + k takes W - 1 - k).
        {-6, -1, 4, 2, Expect({2, 3, 3, 2, 1})},
        {3, 6, 4, 2, Expect({3, 2, 1})},
        // Repeat: -W and W take 0, -1 takes W - 1, 2W + 1 takes 1.
        {-5, -4, 4, 3, Expect({0})},
        {3, 4, 4, 3, Expect({0})},
        {-2, -1, 4, 3, Expect({3})},
        {8, 9, 4, 3, Expect({1})},
        {-4, 3, 1, 1, Expect({0, 0, 0, 0, 0, 0, 0})},
        {-4, 3, 1, 2, Expect({0, 0, 0, 0, 0, 0, 0})},
        // Any other mode: the columns beyond the edges add nothing.
        {-3, 5, 4, 0, Expect({0, 1, 2, 3})},
        {2, 2, 4, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Columns(c.lo, c.hi, c.n, c.nMode), c.expected) << c.lo << " < x <= " << c.hi << ", n " << c.n
                                                                 << ", mode " << c.nMode;
}

// The reflection and repeat of one column, as the box sum must count it.
int32_t Reference(int64_t c, int32_t n, int32_t nMode)
{
    if (nMode == 1)
        return c < 0 ? 0 : c >= n ? n - 1 : static_cast<int32_t>(c);
    if (nMode == 3)
        return static_cast<int32_t>(((c % n) + n) % n);
    while (c < 0 || c >= n)
        c = c < 0 ? -c : 2 * static_cast<int64_t>(n) - 1 - c;
    return static_cast<int32_t>(c);
}

TEST(SummedAreaTableTest, EveryColumnOfAnyRangeIsCountedOnceWhereverItLies)
{
    std::mt19937 random(7);
    for (int32_t n : {1, 2, 3, 4, 7})
        for (int32_t nMode : {1, 2, 3})
            for (int i = 0; i < 300; ++i) {
                const int32_t lo = static_cast<int32_t>(random() % 80) - 40;
                const int32_t hi = lo + static_cast<int32_t>(random() % 50);
                std::map<int32_t, double> expected;
                for (int64_t c = lo + 1; c <= hi; ++c)
                    expected[Reference(c, n, nMode)] += 1.0;
                ASSERT_EQ(Columns(lo, hi, n, nMode), expected) << lo << " < x <= " << hi << ", n " << n << ", mode "
                                                               << nMode;
            }
    // Far from the image, in one step: no nesting per image width.
    const std::map<int32_t, double> far = Columns(-1000000001, -1000000001 + 13, 4, 3);
    double fTotal = 0;
    for (const auto& kv : far)
        fTotal += kv.second;
    EXPECT_EQ(fTotal, 13.0);
}

// A table of a 4 x 4 image of one value per pixel: pixel (x, y) holds
// 2^(x + 4y), so a sum tells which pixels it took how often.
struct PowerTable {
    std::vector<double> lstEntries = std::vector<double>(16);
    QuadrillSummedArea<0, 1> table;
    PowerTable()
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                double v = std::ldexp(1.0, x + 4 * y);
                if (x > 0)
                    v += lstEntries[y * 4 + x - 1];
                if (y > 0)
                    v += lstEntries[(y - 1) * 4 + x];
                if (x > 0 && y > 0)
                    v -= lstEntries[(y - 1) * 4 + x - 1];
                lstEntries[y * 4 + x] = v;
            }
        table = QuadrillSummedArea<0, 1>::Packed(lstEntries.data(), 4, 4);
    }
    double Sum(int32_t nMode, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int64_t* pCount = nullptr) const
    {
        double s = 0;
        const int64_t n = SummedAreaBoxSum(&table, &s, nMode, nMode, x0, x1, y0, y1, 4, 4);
        if (pCount != nullptr)
            *pCount = n;
        return s;
    }
};

double Pixels(std::initializer_list<std::pair<int, int>> pixels)
{
    double s = 0;
    for (const auto& p : pixels)
        s += std::ldexp(1.0, p.first + 4 * p.second);
    return s;
}

TEST(SummedAreaTableTest, RectanglesBeyondCornersAndEdgesSumEveryPixelOnce)
{
    const PowerTable t;
    int64_t nCount = 0;
    EXPECT_EQ(t.Sum(1, -1, 1, -1, 0, &nCount), Pixels({{0, 0}, {1, 0}}));
    EXPECT_EQ(nCount, 2);
    EXPECT_EQ(t.Sum(1, 0, 2, 1, 3), Pixels({{1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(t.Sum(1, 2, 2, -1, 3, &nCount), 0.0);
    EXPECT_EQ(nCount, 0);
    // Border beyond a corner: pixel (0, 0) four times; repeat: the far corner.
    EXPECT_EQ(t.Sum(1, -3, -1, -3, -1), 4 * Pixels({{0, 0}}));
    EXPECT_EQ(t.Sum(3, -3, -1, -3, -1), Pixels({{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    // Straddling the left edge and beyond the bottom one.
    double fRepeat = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            fRepeat += (y == 0 ? 2 : 1) * Pixels({{x, y}});
    EXPECT_EQ(t.Sum(3, -3, 1, -1, 4, &nCount), fRepeat);
    EXPECT_EQ(nCount, 20);
    EXPECT_EQ(t.Sum(1, -3, 1, 2, 5), 9 * Pixels({{0, 3}}) + 3 * Pixels({{1, 3}}));
}

// The builder's rows of an image, each built from the row above.
template <class Format>
std::vector<double> BuiltRows(Picture<Format>& picture, bool bGammaCorrection)
{
    typedef QuadrillSummedAreaBuilder<typename Format::Image> Builder;
    const typename Format::Image image = picture.View();
    const int64_t nRow = static_cast<int64_t>(image.m_nWidth) * (Format::Image::kAlpha + Format::Image::kColours);
    std::vector<float> decode(Builder::kDecodeBytes / sizeof(float));
    const Builder builder(image, bGammaCorrection, decode.data());
    std::vector<double> entries(static_cast<size_t>(nRow * image.m_nHeight), -1.0);
    for (int32_t y = 0; y < image.m_nHeight; ++y)
        builder.BuildRow(y, entries.data() + y * nRow, y > 0 ? entries.data() + (y - 1) * nRow : nullptr);
    return entries;
}

TEST(SummedAreaTableTest, TheBuilderPremultipliesThenDecodes)
{
    Picture<pfPixelFormat4> wide(3, 1);
    wide.At(0, 0, 0) = 32768;
    wide.At(1, 0, 0) = 1;
    wide.At(2, 0, 0) = 2;
    const std::vector<double> entries = BuiltRows(wide, false);
    EXPECT_EQ(entries[0], 1.0);
    EXPECT_EQ(entries[1], 1.0);
    EXPECT_EQ(entries[2], 1.0 + static_cast<float>(1.0 / 32767));

    Picture<pfPixelFormat7> narrow(3, 1);
    narrow.At(0, 0, 0) = 255;
    narrow.Alpha(0, 0) = 255;
    narrow.At(1, 0, 0) = 200;
    narrow.Alpha(1, 0) = 0;
    narrow.At(2, 0, 0) = 1;
    narrow.Alpha(2, 0) = 255;
    const std::vector<double> pairs = BuiltRows(narrow, false);
    EXPECT_EQ(pairs[0], 255.0);
    EXPECT_EQ(pairs[1], 1.0);
    EXPECT_EQ(pairs[2], 255.0);  // transparent: nothing added
    EXPECT_EQ(pairs[3], 1.0);
    EXPECT_EQ(pairs[5], 1.0 + static_cast<float>(128.0 / 32767));
}

TEST(SummedAreaTableTest, EachRowIsItsRunningSumsPlusTheRowAbove)
{
    // White decodes to 1 and black to 0, with gamma correction too.
    Picture<pfPixelFormat10> image(2, 3);
    const int kWhite[3][2] = {{255, 0}, {0, 255}, {255, 255}};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            image.At(x, y, 0) = static_cast<unsigned char>(kWhite[y][x]);
    const std::vector<double> expected = {1, 1, 1, 2, 2, 4};
    EXPECT_EQ(BuiltRows(image, true), expected);
}

}  // namespace
