// The test host's images: PNG files in and out, and the move between the
// file's 16-bit scale and the host's.
#include "PngFile.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// stb's writer, as an encoder other than ours: it can be made to use each of
// the five row filters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Builds a path in the system's temporary directory. The process id is added so that test
// processes running at the same time do not write over each other's files.
std::string TempPath(const char* strName)
{
    char ach[MAX_PATH];
    GetTempPathA(MAX_PATH, ach);
    return std::string(ach) + "velmora-testhost-" + std::to_string(GetCurrentProcessId()) + "-" + strName;
}

// Fills a 7 x 5 image with a value taken modulo MaxValue()+1, so every sample fits the depth. The
// formula alone need not reach 0 or the maximum, so both are set explicitly below.
TestImage Pattern(int32_t nColourPlanes, bool fAlpha, int32_t nDepth)
{
    TestImage image(7, 5, nColourPlanes, fAlpha, nDepth);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            for (int32_t p = 0; p < image.Planes(); ++p)
                image.Set(x, y, p, uint16_t((x * 37 + y * 11 + p * 101) * 97 % (image.MaxValue() + 1)));
    // The extremes must survive as well.
    image.Set(0, 0, 0, 0);
    // The maximum sits at (1,0) in plane 0. The conversion test further down reads exactly this
    // sample after converting to 16 bits.
    image.Set(1, 0, 0, uint16_t(image.MaxValue()));
    return image;
}

// Appends n most significant byte first, as PNG stores its integers. For example, 0x12345678
// becomes 12 34 56 78.
void Put32(std::vector<uint8_t>& lst, uint32_t n)
{
    for (int i = 24; i >= 0; i -= 8)
        lst.push_back(uint8_t(n >> i));
}

// Writes one chunk: the length of the data only, then type and data, then a CRC-32 over type and
// data but not the length. Each chunk therefore takes 12 bytes more than its data.
void AddChunk(std::vector<uint8_t>& lstFile, const char* szType, const std::vector<uint8_t>& lstData)
{
    Put32(lstFile, uint32_t(lstData.size()));
    std::vector<uint8_t> lstTyped(szType, szType + 4);
    lstTyped.insert(lstTyped.end(), lstData.begin(), lstData.end());
    lstFile.insert(lstFile.end(), lstTyped.begin(), lstTyped.end());
    Put32(lstFile, uint32_t(crc32(0, lstTyped.data(), uInt(lstTyped.size()))));
}

// A PNG made by hand: the header, the extra chunks before the data, and
// the data as given (already compressed).
std::vector<uint8_t> HandMadePng(uint32_t nWidth, uint32_t nHeight, uint8_t nBits, uint8_t nColourType,
                                 const std::vector<std::pair<const char*, std::vector<uint8_t>>>& lstExtra,
                                 const std::vector<uint8_t>& lstData)
{
    // The eight-byte PNG signature, which every PNG file begins with.
    std::vector<uint8_t> lstFile = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> lstHeader;
    Put32(lstHeader, nWidth);
    Put32(lstHeader, nHeight);
    // The 13 header bytes: width, height, bit depth and colour type, then compression, filter and
    // interlace all set to 0.
    lstHeader.insert(lstHeader.end(), {nBits, nColourType, 0, 0, 0});
    AddChunk(lstFile, "IHDR", lstHeader);
    // The extra chunks are placed between IHDR and IDAT, where PLTE and tRNS have to come.
    for (const auto& extra : lstExtra)
        AddChunk(lstFile, extra.first, extra.second);
    AddChunk(lstFile, "IDAT", lstData);
    AddChunk(lstFile, "IEND", {});
    return lstFile;
}

// zlib's compress writes a stream with zlib's header and checksum, which is the form IDAT holds.
// The buffer is sized by compressBound, then shrunk to the length compress reports.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& lstRaw)
{
    std::vector<uint8_t> lstPacked(compressBound(uLong(lstRaw.size())));
    uLongf nPacked = uLongf(lstPacked.size());
    compress(lstPacked.data(), &nPacked, lstRaw.data(), uLong(lstRaw.size()));
    lstPacked.resize(nPacked);
    return lstPacked;
}

// PngFile::Read takes a path, so the bytes go through a temporary file. If that file cannot be
// opened, the result is false with strError left untouched.
bool ReadBytes(const std::vector<uint8_t>& lstFile, PngPixels& pixels, std::string& strError)
{
    const std::string strPath = TempPath("bytes.png");
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(lstFile.data(), 1, lstFile.size(), f);
    std::fclose(f);
    const bool fRead = PngFile::Read(strPath, pixels, strError);
    // The file is deleted whether or not the read succeeded.
    DeleteFileA(strPath.c_str());
    return fRead;
}

}  // namespace

// The host's 16-bit samples run from 0 to 32768, and the file's from 0 to 65535. Every host value
// must come back unchanged after a trip through the file scale, and the two ends must map onto
// each other.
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

// Depth, colour planes and alpha must be recovered as well as the samples, because equal samples
// alone would not show a shape that changed.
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

// Eight cases: one or three colour planes, with or without alpha, at 8 or 16 bits.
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
    // The signature takes 8 bytes, and IHDR's length and type take 8 more. Width and height then
    // fill bytes 16 to 23, so bit depth is byte 24 and colour type byte 25. IHDR ends at byte 33.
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
    // The error has to name the file, so the user can tell which path was missing.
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
    // The file is kept up to IDAT's type and one data byte, which is 42 bytes. IDAT's length at
    // bytes 33 to 36 is set to 0x7FFFFFFF.
    lstHuge[33] = 0x7F;
    lstHuge[34] = lstHuge[35] = lstHuge[36] = 0xFF;
    // IDAT's data and checksum reaching one byte past the end of the file.
    std::vector<uint8_t> lstLong = lstGood;
    // The file holds 33 bytes before IDAT, then IDAT, then 12 bytes of IEND. So size - 33 - 12 is
    // IDAT's full 12 + D bytes. A length of D + 13 makes IDAT's data and CRC swallow IEND and end
    // one byte past the file.
    const uint32_t nLong = uint32_t(lstLong.size() - 33 - 12 + 1);
    for (int i = 0; i < 4; ++i)
        lstLong[33 + i] = uint8_t(nLong >> (24 - 8 * i));
    // A header that claims 30000 x 30000 pixels for the few bytes of data.
    std::vector<uint8_t> lstWide = lstGood;
    const uint8_t aSize[4] = {0, 0, 0x75, 0x30};  // 30000, big-endian
    // Width (bytes 16 to 19) and height (bytes 20 to 23) are both overwritten with 30000.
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
    // Each damaged file is checked twice: directly with CheckChunks, then through Read from disk.
    // Through Read, the error must also name the file.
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

TEST(PngFileRead, EveryRowFilterOfAnotherEncoderDecodes)
{
    // Content on which the filters differ: gradients, a ramp across the
    // row and steps, in every channel count.
    for (int nChannels = 1; nChannels <= 4; ++nChannels) {
        const int nWidth = 37, nHeight = 9;
        std::vector<uint8_t> lstPixels(size_t(nWidth * nHeight * nChannels));
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                for (int c = 0; c < nChannels; ++c)
                    lstPixels[size_t((y * nWidth + x) * nChannels + c)] =
                        uint8_t(x * (c + 3) + y * y * 5 + ((x / 4 + y) % 3) * 70 + c * 40);
        // The filter choice is a global setting in stb. It is put back to -1 straight after
        // encoding so that nothing else inherits the forced filter.
        for (int nFilter = 0; nFilter <= 4; ++nFilter) {
            stbi_write_force_png_filter = nFilter;
            int nSize = 0;
            unsigned char* pFile =
                stbi_write_png_to_mem(lstPixels.data(), nWidth * nChannels, nWidth, nHeight, nChannels, &nSize);
            stbi_write_force_png_filter = -1;
            ASSERT_NE(pFile, nullptr);
            const std::vector<uint8_t> lstFile(pFile, pFile + nSize);
            // The buffer was allocated by stb, so it is released with stb's own free.
            STBIW_FREE(pFile);
            PngPixels pixels;
            std::string strError;
            ASSERT_TRUE(ReadBytes(lstFile, pixels, strError)) << strError;
            EXPECT_EQ(pixels.nChannels, nChannels);
            EXPECT_EQ(pixels.nBits, 8);
            // This form of std::equal also compares the lengths, so a short or long decode fails
            // the test.
            EXPECT_TRUE(std::equal(lstPixels.begin(), lstPixels.end(), pixels.lstSamples.begin(),
                                   pixels.lstSamples.end()))
                << nChannels << " channels, filter " << nFilter;
        }
    }
}

TEST(PngFileRead, PaletteAndTransparentColourStillDecode)
{
    // Two rows of two pixels; each row: filter 0, then its indices or greys.
    const std::vector<uint8_t> lstIndices = {0, 0, 1, 0, 2, 1};
    // The row bytes are filter 0, indices 0 and 1, then filter 0, indices 2 and 1. With this
    // palette, that expands to the twelve samples expected below, three per pixel.
    const std::vector<uint8_t> lstPalette = {10, 20, 30, 200, 150, 100, 7, 8, 9};
    PngPixels pixels;
    std::string strError;
    ASSERT_TRUE(ReadBytes(HandMadePng(2, 2, 8, 3, {{"PLTE", lstPalette}}, Deflated(lstIndices)), pixels, strError))
        << strError;
    EXPECT_EQ(pixels.nChannels, 3);
    EXPECT_EQ(pixels.lstSamples, (std::vector<uint16_t>{10, 20, 30, 200, 150, 100, 7, 8, 9, 200, 150, 100}));

    // A grey image with a transparent grey reads with the channels its
    // header declares, as it always has.
    ASSERT_TRUE(ReadBytes(HandMadePng(2, 2, 8, 0, {{"tRNS", {0, 1}}}, Deflated(lstIndices)), pixels, strError))
        << strError;
    // The same bytes read as greys 0, 1, 2 and 1. The tRNS chunk does not add an alpha channel.
    EXPECT_EQ(pixels.nChannels, 1);
    EXPECT_EQ(pixels.lstSamples, (std::vector<uint16_t>{0, 1, 2, 1}));
}

TEST(PngFileRead, DamagedImageDataIsRefused)
{
    // 3 x 2 grey: two rows of a filter byte and three samples.
    const std::vector<uint8_t> lstRaw = {0, 1, 2, 3, 2, 4, 5, 6};
    std::vector<uint8_t> lstBroken = Deflated(lstRaw);
    lstBroken[0] = 0x87;  // zlib's header: compression method 7, which does not exist
    std::vector<uint8_t> lstBadFilter = lstRaw;
    // A row filter of 9 lies outside PNG's five filters, 0 to 4.
    lstBadFilter[4] = 9;
    const struct {
        const char* szWhat;
        std::vector<uint8_t> lstData;
    } kCases[] = {
        {"one row short", Deflated(std::vector<uint8_t>(lstRaw.begin(), lstRaw.begin() + 4))},
        {"a row cut short", Deflated(std::vector<uint8_t>(lstRaw.begin(), lstRaw.end() - 1))},
        {"damaged compressed data", lstBroken},
        {"an unknown row filter", Deflated(lstBadFilter)},
        {"no compressed data at all", {}},
    };
    PngPixels good;
    std::string strError;
    ASSERT_TRUE(ReadBytes(HandMadePng(3, 2, 8, 0, {}, Deflated(lstRaw)), good, strError)) << strError;
    EXPECT_EQ(good.lstSamples, (std::vector<uint16_t>{1, 2, 3, 5, 7, 9}));
    for (const auto& c : kCases) {
        PngPixels pixels;
        strError.clear();
        EXPECT_FALSE(ReadBytes(HandMadePng(3, 2, 8, 0, {}, c.lstData), pixels, strError)) << c.szWhat;
        // Every refusal must use the same wording and must leave no partial samples behind.
        EXPECT_NE(strError.find("cannot decode PNG"), std::string::npos) << c.szWhat << ": " << strError;
        EXPECT_TRUE(pixels.lstSamples.empty()) << c.szWhat;
    }
}

TEST(TestImageConversions, ShapeChangesKeepWhatBothShapesHave)
{
    TestImage image = Pattern(3, false, 8);
    TestImage withAlpha = image;
    // The alpha plane is added at full value, 255 at 8 bits. The two extra planes then follow at
    // planes 4 and 5, filled by ExtraPlaneValue. Removing both returns the original image exactly.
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
    // The maximum at (1,0) maps to 32768, the top of the host's 16-bit scale. Converting back to 8
    // bits restores every sample.
    deep.ConvertDepth(16);
    EXPECT_EQ(deep.Get(1, 0, 0), 32768);
    deep.ConvertDepth(8);
    EXPECT_TRUE(deep == image);

    TestImage grey(1, 1, 3, false, 8);
    grey.Set(0, 0, 0, 255);
    // A single pixel of full red reduces to one grey plane.
    grey.ToGrey();
    EXPECT_EQ(grey.ColourPlanes(), 1);
    EXPECT_EQ(grey.Get(0, 0, 0), 76);  // 0.299 of full red
}
