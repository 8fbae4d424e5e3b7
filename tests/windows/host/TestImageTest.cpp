// The test host's images: PNG files in and out, and the move between the
// file's 16-bit scale and the host's.
#include "PngFile.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TempPath(const char* strName)
{
    char ach[MAX_PATH];
    GetTempPathA(MAX_PATH, ach);
    return std::string(ach) + "velmora-testhost-" + std::to_string(GetCurrentProcessId()) + "-" + strName;
}

TestImage Pattern(int32_t nColourPlanes, bool fAlpha, int32_t nDepth)
{
    TestImage image(7, 5, nColourPlanes, fAlpha, nDepth);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            for (int32_t p = 0; p < image.Planes(); ++p)
                image.Set(x, y, p, uint16_t((x * 37 + y * 11 + p * 101) * 97 % (image.MaxValue() + 1)));
    // The extremes must survive as well.
    image.Set(0, 0, 0, 0);
    image.Set(1, 0, 0, uint16_t(image.MaxValue()));
    return image;
}

}  // namespace

TEST(HostSampleScale, EveryHostValueSurvivesTheFileScale)
{
    for (uint32_t v = 0; v <= 32768; ++v)
        ASSERT_EQ(TestImage::FileToHost16(TestImage::HostToFile16(uint16_t(v))), v) << v;
    EXPECT_EQ(TestImage::FileToHost16(65535), 32768);
    EXPECT_EQ(TestImage::FileToHost16(0), 0);
    EXPECT_EQ(TestImage::HostToFile16(32768), 65535);
    EXPECT_EQ(TestImage::FileToHost16(32768), 16384);  // half of the file's scale is half of the host's
}

struct PngCase {
    int32_t nColourPlanes;
    bool fAlpha;
    int32_t nDepth;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, WrittenImageReadsBackUnchanged)
{
    const PngCase& c = GetParam();
    TestImage image = Pattern(c.nColourPlanes, c.fAlpha, c.nDepth);
    std::string strPath = TempPath("roundtrip.png");
    std::string strError;
    ASSERT_TRUE(image.SavePng(strPath, strError)) << strError;
    TestImage back;
    ASSERT_TRUE(back.LoadPng(strPath, strError)) << strError;
    DeleteFileA(strPath.c_str());
    EXPECT_EQ(back.Depth(), c.nDepth);
    EXPECT_EQ(back.ColourPlanes(), c.nColourPlanes);
    EXPECT_EQ(back.HasAlpha(), c.fAlpha);
    EXPECT_TRUE(back == image);
}

INSTANTIATE_TEST_SUITE_P(Formats, PngRoundTrip,
                         ::testing::Values(PngCase{1, false, 8}, PngCase{1, true, 8}, PngCase{3, false, 8},
                                           PngCase{3, true, 8}, PngCase{1, false, 16}, PngCase{1, true, 16},
                                           PngCase{3, false, 16}, PngCase{3, true, 16}));

TEST(PngFileWrite, SixteenBitSamplesAreStoredBigEndian)
{
    PngPixels pixels;
    pixels.nWidth = 1;
    pixels.nHeight = 1;
    pixels.nChannels = 1;
    pixels.nBits = 16;
    pixels.lstSamples = {0x1234};
    std::vector<uint8_t> lstFile = PngFile::Encode(pixels);
    ASSERT_GT(lstFile.size(), 33u);
    EXPECT_EQ(lstFile[24], 16);  // bit depth in the header
    EXPECT_EQ(lstFile[25], 0);   // grey
    std::string strPath = TempPath("be.png");
    std::string strError;
    ASSERT_TRUE(PngFile::Write(strPath, pixels, strError)) << strError;
    PngPixels back;
    ASSERT_TRUE(PngFile::Read(strPath, back, strError)) << strError;
    DeleteFileA(strPath.c_str());
    ASSERT_EQ(back.lstSamples.size(), 1u);
    EXPECT_EQ(back.lstSamples[0], 0x1234);
}

TEST(PngFileRead, MissingFileIsAnErrorWithItsName)
{
    PngPixels pixels;
    std::string strError;
    EXPECT_FALSE(PngFile::Read(TempPath("missing.png"), pixels, strError));
    EXPECT_NE(strError.find("missing.png"), std::string::npos);
}

TEST(PngFileRead, ChunksReachingPastTheFileAreRefusedBeforeDecoding)
{
    PngPixels pixels;
    pixels.nWidth = 3;
    pixels.nHeight = 2;
    pixels.nChannels = 1;
    pixels.lstSamples = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> lstGood = PngFile::Encode(pixels);
    ASSERT_GT(lstGood.size(), 45u);
    std::string strError;
    EXPECT_TRUE(PngFile::CheckChunks(lstGood, strError)) << strError;

    // The IDAT chunk follows the signature (8 bytes) and IHDR (25 bytes).
    std::vector<uint8_t> lstHuge(lstGood.begin(), lstGood.begin() + 42);
    lstHuge[33] = 0x7F;
    lstHuge[34] = lstHuge[35] = lstHuge[36] = 0xFF;
    // IDAT's data and checksum reaching one byte past the end of the file.
    std::vector<uint8_t> lstLong = lstGood;
    const uint32_t nLong = uint32_t(lstLong.size() - 33 - 12 + 1);
    for (int i = 0; i < 4; ++i)
        lstLong[33 + i] = uint8_t(nLong >> (24 - 8 * i));
    // A header that claims 30000 x 30000 pixels for the few bytes of data.
    std::vector<uint8_t> lstWide = lstGood;
    const uint8_t aSize[4] = {0, 0, 0x75, 0x30};  // 30000, big-endian
    for (int i = 0; i < 8; ++i)
        lstWide[16 + i] = aSize[i % 4];
    const struct {
        const char* szWhat;
        std::vector<uint8_t> lstFile;
        const char* szExpected;
    } kCases[] = {
        {"a header far larger than its data", lstWide, "declares 30000 x 30000 pixels, more than its"},
        {"a 42-byte file whose IDAT claims 2 GiB", lstHuge, "IDAT chunk at byte 33 declares 2147483647 bytes"},
        {"a chunk one byte longer than the file", lstLong, "IDAT chunk at byte 33"},
        {"a file cut inside a chunk header", std::vector<uint8_t>(lstGood.begin(), lstGood.begin() + 38),
         "the chunk at byte 33 is cut off"},
        {"a file without IEND", std::vector<uint8_t>(lstGood.begin(), lstGood.end() - 12), "without an IEND chunk"},
        {"no PNG at all", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0}, "no PNG signature"},
    };
    for (const auto& c : kCases) {
        strError.clear();
        EXPECT_FALSE(PngFile::CheckChunks(c.lstFile, strError)) << c.szWhat;
        EXPECT_NE(strError.find(c.szExpected), std::string::npos) << c.szWhat << ": " << strError;

        const std::string strPath = TempPath("damaged.png");
        FILE* f = std::fopen(strPath.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.lstFile.data(), 1, c.lstFile.size(), f);
        std::fclose(f);
        PngPixels read;
        strError.clear();
        EXPECT_FALSE(PngFile::Read(strPath, read, strError)) << c.szWhat;
        EXPECT_NE(strError.find("damaged.png"), std::string::npos) << strError;
        EXPECT_NE(strError.find(c.szExpected), std::string::npos) << c.szWhat << ": " << strError;
        DeleteFileA(strPath.c_str());
    }
}

TEST(TestImageConversions, ShapeChangesKeepWhatBothShapesHave)
{
    TestImage image = Pattern(3, false, 8);
    TestImage withAlpha = image;
    withAlpha.AddAlpha();
    withAlpha.SetExtraPlanes(2);
    EXPECT_EQ(withAlpha.Planes(), 6);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            for (int32_t c = 0; c < 3; ++c)
                ASSERT_EQ(withAlpha.Get(x, y, c), image.Get(x, y, c));
            ASSERT_EQ(withAlpha.Get(x, y, 3), 255);
            ASSERT_EQ(withAlpha.Get(x, y, 4), TestImage::ExtraPlaneValue(x, y, 0, 8));
            ASSERT_EQ(withAlpha.Get(x, y, 5), TestImage::ExtraPlaneValue(x, y, 1, 8));
        }
    withAlpha.SetExtraPlanes(0);
    withAlpha.DropAlpha();
    EXPECT_TRUE(withAlpha == image);

    TestImage deep = image;
    deep.ConvertDepth(16);
    EXPECT_EQ(deep.Get(1, 0, 0), 32768);
    deep.ConvertDepth(8);
    EXPECT_TRUE(deep == image);

    TestImage grey(1, 1, 3, false, 8);
    grey.Set(0, 0, 0, 255);
    grey.ToGrey();
    EXPECT_EQ(grey.ColourPlanes(), 1);
    EXPECT_EQ(grey.Get(0, 0, 0), 76);  // 0.299 of full red
}
