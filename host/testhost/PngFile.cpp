/*
 * Compiles the stb PNG decoder and deflate here and builds checking, reading and encoding of PNG
 * files around them. Read loads the whole file and has CheckChunks test the chunk layout and the
 * header's size claim before stb decodes anything. It keeps 8-bit samples as they are and 16-bit
 * samples on the file's 0..65535 scale. Write checks the shape, then has Encode build the
 * signature, an IHDR chunk, one IDAT chunk and an IEND chunk, each framed by a length and a CRC,
 * and writes the bytes out.
 */
#include "PngFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The one place where stb's implementation is compiled. Its code is not
// ours to fix, so its warnings are silenced here alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Table-driven reflected CRC-32, the checksum PNG chunks carry; the table is built on the first
// call. The value is inverted on entry and exit, so passing a previous result as nCrc continues it
// over another piece.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t nCrc = 0)
{
    static uint32_t s_aTable[256];
    static bool s_fReady = false;
    if (!s_fReady) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_aTable[i] = c;
        }
        s_fReady = true;
    }
    nCrc = ~nCrc;
    for (size_t i = 0; i < n; ++i)
        nCrc = s_aTable[(nCrc ^ p[i]) & 0xFF] ^ (nCrc >> 8);
    return ~nCrc;
}

uint32_t Get32(const uint8_t* p)
{
    // PNG stores its integers big-endian, unlike the little-endian words of the descriptor
    // packing.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void PutBE32(std::vector<uint8_t>& lst, uint32_t n)
{
    lst.push_back(uint8_t(n >> 24));
    lst.push_back(uint8_t(n >> 16));
    lst.push_back(uint8_t(n >> 8));
    lst.push_back(uint8_t(n));
}

// Writes the length, type and data, then a CRC over the type and data only; nStart marks where the
// type begins, because the CRC leaves out the length.
void PutChunk(std::vector<uint8_t>& lst, const char* strType, const uint8_t* pData, size_t nSize)
{
    PutBE32(lst, uint32_t(nSize));
    size_t nStart = lst.size();
    lst.insert(lst.end(), strType, strType + 4);
    if (nSize)
        lst.insert(lst.end(), pData, pData + nSize);
    PutBE32(lst, Crc32(lst.data() + nStart, nSize + 4));
}

}  // namespace

bool PngFile::CheckChunks(const std::vector<uint8_t>& lstFile, std::string& strError)
{
    static const uint8_t s_aSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (lstFile.size() < 8 || std::memcmp(lstFile.data(), s_aSignature, 8) != 0) {
        strError = "not a PNG file (no PNG signature at byte 0)";
        return false;
    }
    size_t nAt = 8;
    uint64_t nRawBytes = 0;  // the image's filtered rows, as its header declares them
    uint64_t nDataBytes = 0;  // of all IDAT chunks
    // Walks the chunks in order. Each takes 12 bytes beyond its data (length, type and CRC), and
    // nAt skips them without checking the CRC.
    while (nAt < lstFile.size()) {
        const size_t nLeft = lstFile.size() - nAt;
        if (nLeft < 8) {
            strError = "the chunk at byte " + std::to_string(nAt) + " is cut off: " + std::to_string(nLeft) +
                       " bytes left, its length and type take 8";
            return false;
        }
        const uint8_t* p = lstFile.data() + nAt;
        const uint32_t nLength = Get32(p);
        std::string strType;
        for (int i = 4; i < 8; ++i)
            strType += p[i] > ' ' && p[i] < 0x7F ? char(p[i]) : '?';
        // Computed in 64 bits so that a length near 4 GiB cannot make the sum wrap.
        if (uint64_t(nLength) + 12 > nLeft) {
            strError = "the " + strType + " chunk at byte " + std::to_string(nAt) + " declares " +
                       std::to_string(nLength) + " bytes of data, but the file ends at byte " +
                       std::to_string(lstFile.size());
            return false;
        }
        if (strType == "IHDR" && nLength >= 13) {
            const uint8_t* pHeader = p + 8;
            const uint64_t nWidth = Get32(pHeader);
            const uint64_t nHeight = Get32(pHeader + 4);
            static const uint8_t s_aSamples[7] = {1, 0, 3, 1, 2, 0, 4};  // per colour type
            // Samples per pixel by PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2,
            // RGBA 4. An unknown type counts 0 and so claims no bytes.
            const uint64_t nSamples = pHeader[9] < 7 ? s_aSamples[pHeader[9]] : 0;
            // Each row holds width times samples times bit depth bits, rounded up to bytes, plus
            // one filter byte. For example, 100 pixels of 8-bit RGB give (2400 + 7) / 8 + 1 = 301
            // bytes per row.
            nRawBytes = ((nWidth * nSamples * pHeader[8] + 7) / 8 + 1) * nHeight;
        }
        if (strType == "IDAT")
            nDataBytes += nLength;
        nAt += size_t(nLength) + 12;
        // Bytes after IEND are never examined.
        if (strType == "IEND") {
            // Deflate packs at most 1032 bytes into one: a header that claims
            // more rows than the data can hold would have the decoder
            // allocate them all before finding out.
            if (nRawBytes > (nDataBytes + 1) * 1032) {
                // Width and height are read from bytes 16 and 20, where they sit when IHDR
                // directly follows the signature.
                strError = "the IHDR chunk at byte 8 declares " + std::to_string(Get32(lstFile.data() + 16)) +
                           " x " + std::to_string(Get32(lstFile.data() + 20)) +
                           " pixels, more than its " + std::to_string(nDataBytes) + " bytes of image data can hold";
                return false;
            }
            return true;
        }
    }
    // Reached when the chunks end exactly at the end of the file and none of them is IEND.
    strError = "the file ends at byte " + std::to_string(lstFile.size()) + " without an IEND chunk";
    return false;
}

bool PngFile::Read(const std::string& strPath, PngPixels& pixels, std::string& strError, int32_t nChannels)
{
    // The whole file first: every chunk it declares must lie within it
    // before the decoder sees it, which would otherwise allocate what a
    // chunk's length claims (a 42-byte file could ask for 2 GiB).
    std::vector<uint8_t> lstFile;
    FILE* f = std::fopen(strPath.c_str(), "rb");
    if (!f) {
        strError = "cannot open PNG " + strPath;
        return false;
    }
    uint8_t ach[65536];
    size_t n = 0;
    // Stops collecting once the data passes INT_MAX bytes, because stb takes the size as an int;
    // the check below turns that into an error.
    while ((n = std::fread(ach, 1, sizeof(ach), f)) > 0 && lstFile.size() <= size_t(INT_MAX))
        lstFile.insert(lstFile.end(), ach, ach + n);
    // Both the end of the file and a failed read end the loop, so ferror tells them apart.
    const bool fReadError = std::ferror(f) != 0;
    std::fclose(f);
    if (fReadError || lstFile.size() > size_t(INT_MAX)) {
        strError = "cannot read PNG " + strPath + (fReadError ? "" : ": larger than 2 GiB");
        return false;
    }
    if (!CheckChunks(lstFile, strError)) {
        strError = "cannot read PNG " + strPath + ": " + strError;
        return false;
    }

    const stbi_uc* pFile = lstFile.data();
    const int nFile = int(lstFile.size());
    int w = 0, h = 0, nFileChannels = 0;
    // Gives the file's channel count, which is used when the caller asks for 0 channels.
    if (!stbi_info_from_memory(pFile, nFile, &w, &h, &nFileChannels)) {
        strError = "cannot read PNG " + strPath + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    int nWanted = nChannels > 0 ? nChannels : nFileChannels;
    bool f16 = stbi_is_16_bit_from_memory(pFile, nFile) != 0;
    // Cleared first so that a failed decode leaves pixels empty.
    pixels = PngPixels();
    size_t nCount = 0;
    if (f16) {
        stbi_us* p = stbi_load_16_from_memory(pFile, nFile, &w, &h, &nFileChannels, nWanted);
        if (!p) {
            strError = "cannot decode PNG " + strPath;
            return false;
        }
        // stb returns nWanted channels per pixel and converts when that differs from the file's
        // count.
        nCount = size_t(w) * size_t(h) * size_t(nWanted);
        // Samples are widened to uint16_t without rescaling: 8-bit samples stay 0..255 and 16-bit
        // samples stay 0..65535.
        pixels.lstSamples.assign(p, p + nCount);
        stbi_image_free(p);
    } else {
        stbi_uc* p = stbi_load_from_memory(pFile, nFile, &w, &h, &nFileChannels, nWanted);
        if (!p) {
            strError = "cannot decode PNG " + strPath;
            return false;
        }
        nCount = size_t(w) * size_t(h) * size_t(nWanted);
        pixels.lstSamples.assign(p, p + nCount);
        stbi_image_free(p);
    }
    pixels.nWidth = w;
    pixels.nHeight = h;
    pixels.nChannels = nWanted;
    pixels.nBits = f16 ? 16 : 8;
    return true;
}

std::vector<uint8_t> PngFile::Encode(const PngPixels& pixels)
{
    // Indexed by channel count: 1 grey (0), 2 grey with alpha (4), 3 RGB (2), 4 RGBA (6). Index 0
    // is never used because Write rejects 0 channels.
    static const uint8_t s_aColourType[5] = {0, 0, 4, 2, 6};
    const size_t nBytes = pixels.nBits == 16 ? 2 : 1;
    const size_t nRow = size_t(pixels.nWidth) * size_t(pixels.nChannels) * nBytes;
    std::vector<uint8_t> lstRaw;
    lstRaw.reserve((nRow + 1) * size_t(pixels.nHeight));
    size_t i = 0;
    for (int32_t y = 0; y < pixels.nHeight; ++y) {
        // Filter type 0 stores the row's bytes as they are.
        lstRaw.push_back(0);  // no row filter
        for (size_t k = 0; k < size_t(pixels.nWidth) * size_t(pixels.nChannels); ++k, ++i) {
            uint16_t v = pixels.lstSamples[i];
            // A 16-bit sample goes high byte first, as PNG requires.
            if (nBytes == 2)
                lstRaw.push_back(uint8_t(v >> 8));
            lstRaw.push_back(uint8_t(v));
        }
    }
    std::vector<uint8_t> lstFile = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> lstHeader;
    PutBE32(lstHeader, uint32_t(pixels.nWidth));
    PutBE32(lstHeader, uint32_t(pixels.nHeight));
    lstHeader.push_back(uint8_t(pixels.nBits));
    lstHeader.push_back(s_aColourType[pixels.nChannels]);
    // Compression, filter and interlace methods are all 0: deflate, the standard filter set, no
    // interlacing.
    lstHeader.push_back(0);
    lstHeader.push_back(0);
    lstHeader.push_back(0);
    PutChunk(lstFile, "IHDR", lstHeader.data(), lstHeader.size());
    int nPacked = 0;
    // stb's zlib stream at quality 8. If it returns null, Encode returns an empty vector, which
    // Write reports as a compression failure.
    unsigned char* pPacked = stbi_zlib_compress(lstRaw.data(), int(lstRaw.size()), &nPacked, 8);
    if (!pPacked)
        return {};
    // All the image data goes into a single IDAT chunk.
    PutChunk(lstFile, "IDAT", pPacked, size_t(nPacked));
    STBIW_FREE(pPacked);
    PutChunk(lstFile, "IEND", nullptr, 0);
    return lstFile;
}

bool PngFile::Write(const std::string& strPath, const PngPixels& pixels, std::string& strError)
{
    // Rejects shapes that Encode could not index s_aColourType or lstSamples with, including a
    // sample count that does not match the size.
    if (pixels.nChannels < 1 || pixels.nChannels > 4 || (pixels.nBits != 8 && pixels.nBits != 16) ||
        pixels.nWidth <= 0 || pixels.nHeight <= 0 ||
        pixels.lstSamples.size() != size_t(pixels.nWidth) * size_t(pixels.nHeight) * size_t(pixels.nChannels)) {
        strError = "cannot write PNG " + strPath + ": bad image";
        return false;
    }
    // Counts 2 bytes per sample plus a filter byte per row at either depth, which keeps the raw
    // size within the int that stb_zlib_compress takes.
    if ((size_t(pixels.nWidth) * size_t(pixels.nChannels) * 2 + 1) * size_t(pixels.nHeight) > size_t(INT_MAX)) {
        strError = "cannot write PNG " + strPath + ": image too large";
        return false;
    }
    std::vector<uint8_t> lstFile = Encode(pixels);
    if (lstFile.empty()) {
        strError = "cannot compress PNG " + strPath;
        return false;
    }
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) {
        strError = "cannot create " + strPath;
        return false;
    }
    bool fOk = std::fwrite(lstFile.data(), 1, lstFile.size(), f) == lstFile.size();
    fOk = std::fclose(f) == 0 && fOk;
    if (!fOk)
        strError = "cannot write " + strPath;
    return fOk;
}
