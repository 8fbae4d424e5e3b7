#include "PngFile.h"

#include "HostMemory.h"
#include "ParallelBands.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

// The one place where stb's decoder is compiled, for the kinds of PNG that
// ours leaves to it. Its code is not ours to fix, so its warnings are
// silenced here alone.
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
#pragma GCC diagnostic pop

namespace {

// Deflate's fastest useful setting for images: run-length matches only, on
// rows filtered against the row above ("Up"). On photographs it compresses
// about as well as the default strategy at level 1, at a third of the time;
// the per-row search among all five filters would double the encoding time
// for a few per cent.
constexpr int kLevel = 1;
constexpr int kStrategy = Z_RLE;
constexpr uint8_t kFilterUp = 2;

const uint8_t s_aSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Get32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Put32(uint8_t* p, uint32_t n)
{
    p[0] = uint8_t(n >> 24);
    p[1] = uint8_t(n >> 16);
    p[2] = uint8_t(n >> 8);
    p[3] = uint8_t(n);
}

using ByteSink = std::function<bool(const uint8_t* p, size_t n)>;

bool PutChunk(const ByteSink& sink, const char* strType, const uint8_t* pData, size_t nSize)
{
    uint8_t aHead[8];
    Put32(aHead, uint32_t(nSize));
    std::memcpy(aHead + 4, strType, 4);
    uLong nCrc = crc32(0, aHead + 4, 4);
    if (nSize)
        nCrc = crc32(nCrc, pData, uInt(nSize));
    uint8_t aCrc[4];
    Put32(aCrc, uint32_t(nCrc));
    return sink(aHead, 8) && (nSize == 0 || sink(pData, nSize)) && sink(aCrc, 4);
}

// Frees a z_stream however the coding ends. The deflater makes bare deflate
// data, for one band of the stream.
struct Deflater {
    z_stream z{};
    bool fReady = deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, kStrategy) == Z_OK;
    ~Deflater()
    {
        if (fReady)
            deflateEnd(&z);
    }
};

struct Inflater {
    z_stream z{};
    bool fReady = inflateInit(&z) == Z_OK;
    ~Inflater()
    {
        if (fReady)
            inflateEnd(&z);
    }
};

// Rows are compressed in bands on several threads, each band a piece of the
// one deflate stream: a band ends on a byte boundary (a sync flush), starts
// with the row before it as its dictionary, and the stream's checksum is
// combined from the bands'. The bands do not depend on the number of
// threads, so neither do the file's bytes.
constexpr size_t kBandBytes = size_t(1) << 20;  // filtered bytes per band, at least one row
constexpr unsigned kMaxThreads = 8;

struct Band {
    std::vector<uint8_t> lstPacked;  // reused from band to band
    size_t nPacked = 0;
    uLong nAdler = 0;
    uLong nRawBytes = 0;
    bool fOk = false;
};

// Filters rows y0..y1-1 and deflates them into band.lstPacked after
// nReserve bytes; the last band finishes the stream.
void CompressBand(const PngPixels& shape, const PngFile::RowSource& source, int32_t y0, int32_t y1, size_t nReserve,
                  Band& band)
{
    band.fOk = false;
    const size_t nSamples = size_t(shape.nWidth) * size_t(shape.nChannels);
    const size_t nRowBytes = nSamples * (shape.nBits == 16 ? 2 : 1);
    std::vector<uint16_t> lstRow(nSamples);
    std::vector<uint8_t> lstBytes(nRowBytes), lstAbove(nRowBytes, 0), lstFiltered(nRowBytes + 1);
    auto pack = [&](int32_t y, uint8_t* p) {
        source(y, lstRow.data());
        if (shape.nBits == 16)
            for (size_t i = 0; i < nSamples; ++i) {
                p[2 * i] = uint8_t(lstRow[i] >> 8);
                p[2 * i + 1] = uint8_t(lstRow[i]);
            }
        else
            for (size_t i = 0; i < nSamples; ++i)
                p[i] = uint8_t(lstRow[i]);
    };
    // The next row, filtered against the one above; it then becomes the one above.
    auto filter = [&](int32_t y) {
        pack(y, lstBytes.data());
        lstFiltered[0] = kFilterUp;
        for (size_t i = 0; i < nRowBytes; ++i)
            lstFiltered[i + 1] = uint8_t(lstBytes[i] - lstAbove[i]);
        lstAbove.swap(lstBytes);
    };
    Deflater deflater;
    if (!deflater.fReady)
        return;
    z_stream& z = deflater.z;
    if (y0 >= 2)
        pack(y0 - 2, lstAbove.data());
    if (y0 >= 1) {
        filter(y0 - 1);
        if (deflateSetDictionary(&z, lstFiltered.data(), uInt(lstFiltered.size())) != Z_OK)
            return;
    }
    const bool fLast = y1 == shape.nHeight;
    const uLong nRaw = uLong(y1 - y0) * uLong(nRowBytes + 1);
    const size_t nBound = nReserve + deflateBound(&z, nRaw) + 64;
    if (band.lstPacked.size() < nBound)
        band.lstPacked.resize(nBound);
    z.next_out = band.lstPacked.data() + nReserve;
    z.avail_out = uInt(band.lstPacked.size() - nReserve);
    band.nAdler = adler32(0, nullptr, 0);
    for (int32_t y = y0; y < y1; ++y) {
        filter(y);
        band.nAdler = adler32(band.nAdler, lstFiltered.data(), uInt(lstFiltered.size()));
        z.next_in = lstFiltered.data();
        z.avail_in = uInt(lstFiltered.size());
        const int nFlush = y + 1 < y1 ? Z_NO_FLUSH : fLast ? Z_FINISH : Z_SYNC_FLUSH;
        const int nStatus = deflate(&z, nFlush);
        if ((nStatus != Z_OK && nStatus != Z_STREAM_END) || z.avail_in != 0 ||
            (nFlush == Z_FINISH && nStatus != Z_STREAM_END) || (nFlush == Z_SYNC_FLUSH && z.avail_out == 0))
            return;
    }
    band.nPacked = band.lstPacked.size() - z.avail_out;
    band.nRawBytes = nRaw;
    band.fOk = true;
}

bool EncodeRows(const PngPixels& shape, const PngFile::RowSource& source, const ByteSink& sink)
{
    static const uint8_t s_aColourType[5] = {0, 0, 4, 2, 6};
    const size_t nRowBytes = size_t(shape.nWidth) * size_t(shape.nChannels) * (shape.nBits == 16 ? 2 : 1);
    uint8_t aHeader[13];
    Put32(aHeader, uint32_t(shape.nWidth));
    Put32(aHeader + 4, uint32_t(shape.nHeight));
    aHeader[8] = uint8_t(shape.nBits);
    aHeader[9] = s_aColourType[shape.nChannels];
    aHeader[10] = aHeader[11] = aHeader[12] = 0;
    if (!sink(s_aSignature, 8) || !PutChunk(sink, "IHDR", aHeader, sizeof aHeader))
        return false;

    const int32_t nBandRows = int32_t(std::max<size_t>(1, std::min<size_t>(kBandBytes / (nRowBytes + 1), INT32_MAX)));
    const int32_t nBands = (shape.nHeight - 1) / nBandRows + 1;
    const unsigned nThreads = std::min<unsigned>({unsigned(nBands), kMaxThreads, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<Band> lstBands(nThreads);
    uLong nAdler = adler32(0, nullptr, 0);
    for (int32_t nFirst = 0; nFirst < nBands; nFirst += int32_t(nThreads)) {
        const int32_t nCount = std::min<int32_t>(int32_t(nThreads), nBands - nFirst);
        auto compress = [&](int32_t i) {
            const int32_t nBand = nFirst + i;
            // The stream's own two-byte header (deflate, 32 KiB window,
            // fastest) goes before the first band. A band that cannot get
            // its memory fails the file (an exception would end the process
            // from this thread).
            OrWhenMemoryFull(false, [&] {
                CompressBand(shape, source, nBand * nBandRows, std::min(shape.nHeight, (nBand + 1) * nBandRows),
                             nBand == 0 ? 2 : 0, lstBands[size_t(i)]);
                return true;
            });
        };
        OnThreads(nCount, compress);
        for (int32_t i = 0; i < nCount; ++i) {
            Band& band = lstBands[size_t(i)];
            if (!band.fOk)
                return false;
            if (nFirst + i == 0) {
                band.lstPacked[0] = 0x78;
                band.lstPacked[1] = 0x01;
            }
            nAdler = adler32_combine(nAdler, band.nAdler, z_off_t(band.nRawBytes));
            if (nFirst + i == nBands - 1) {
                if (band.lstPacked.size() < band.nPacked + 4)
                    band.lstPacked.resize(band.nPacked + 4);
                Put32(band.lstPacked.data() + band.nPacked, uint32_t(nAdler));
                band.nPacked += 4;
            }
            if (!PutChunk(sink, "IDAT", band.lstPacked.data(), band.nPacked))
                return false;
        }
    }
    return PutChunk(sink, "IEND", nullptr, 0);
}

bool ShapeIsValid(const PngPixels& shape)
{
    return shape.nChannels >= 1 && shape.nChannels <= 4 && (shape.nBits == 8 || shape.nBits == 16) &&
           shape.nWidth > 0 && shape.nHeight > 0 &&
           // A row and its filter byte go to zlib in one piece.
           uint64_t(shape.nWidth) * uint64_t(shape.nChannels) * 2 + 1 <= uint64_t(INT_MAX);
}

PngFile::RowSource SourceOf(const PngPixels& pixels)
{
    const size_t nSamples = size_t(pixels.nWidth) * size_t(pixels.nChannels);
    return [&pixels, nSamples](int32_t y, uint16_t* pRow) {
        std::memcpy(pRow, pixels.lstSamples.data() + size_t(y) * nSamples, nSamples * sizeof(uint16_t));
    };
}

bool WriteFile(const std::string& strPath, const PngPixels& shape, const PngFile::RowSource& source,
               std::string& strError)
{
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) {
        strError = "cannot create " + strPath;
        return false;
    }
    bool fWritten = true;
    const bool fEncoded = EncodeRows(shape, source, [f, &fWritten](const uint8_t* p, size_t n) {
        fWritten = std::fwrite(p, 1, n, f) == n;
        return fWritten;
    });
    const bool fClosed = std::fclose(f) == 0;
    if (!fEncoded || !fClosed) {
        strError = fEncoded || !fWritten ? "cannot write " + strPath : "cannot compress PNG " + strPath;
        return false;
    }
    return true;
}

// Reverses a row's filter in place; pAbove is the unfiltered row before
// (zeros above the first row). Returns false for an unknown filter.
bool Unfilter(uint8_t nFilter, uint8_t* p, const uint8_t* pAbove, size_t nBytes, size_t nPixelBytes)
{
    switch (nFilter) {
    case 0:
        return true;
    case 1:
        for (size_t i = nPixelBytes; i < nBytes; ++i)
            p[i] = uint8_t(p[i] + p[i - nPixelBytes]);
        return true;
    case 2:
        for (size_t i = 0; i < nBytes; ++i)
            p[i] = uint8_t(p[i] + pAbove[i]);
        return true;
    case 3:
        for (size_t i = 0; i < nBytes; ++i) {
            const int nLeft = i >= nPixelBytes ? p[i - nPixelBytes] : 0;
            p[i] = uint8_t(p[i] + ((nLeft + pAbove[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < nBytes; ++i) {
            const int a = i >= nPixelBytes ? p[i - nPixelBytes] : 0;
            const int b = pAbove[i];
            const int c = i >= nPixelBytes ? pAbove[i - nPixelBytes] : 0;
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            p[i] = uint8_t(p[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    default:
        return false;
    }
}

enum class Decoded { Done, Failed, NotOurs };

// Decodes the plain kinds of PNG; anything else is NotOurs, for stb_image.
// The chunks have been checked to lie within the file.
// The decoded samples, in one of two widths.
struct Samples {
    ByteBuffer& lst8;
    std::vector<uint16_t>& lst16;
};

Decoded DecodePlain(const ByteBuffer& lstFile, int32_t nChannels, PngPixels& pixels, Samples samples,
                    std::string& strReason)
{
    const uint8_t* pFile = lstFile.data();
    if (lstFile.size() < 8 + 25 || Get32(pFile + 8) != 13 || std::memcmp(pFile + 12, "IHDR", 4) != 0)
        return Decoded::NotOurs;
    const uint8_t* pHeader = pFile + 16;
    const uint32_t nWidth = Get32(pHeader), nHeight = Get32(pHeader + 4);
    const uint8_t nBits = pHeader[8], nType = pHeader[9];
    static const int32_t s_aChannels[7] = {1, 0, 3, 0, 2, 0, 4};
    const int32_t nFileChannels = nType < 7 ? s_aChannels[nType] : 0;
    if ((nBits != 8 && nBits != 16) || nFileChannels == 0 || pHeader[10] || pHeader[11] || pHeader[12] ||
        (nChannels != 0 && nChannels != nFileChannels) || nWidth == 0 || nHeight == 0 || nWidth > (1u << 24) ||
        nHeight > (1u << 24) || uint64_t(nWidth) * nHeight * uint64_t(nFileChannels) * 2 > uint64_t(INT_MAX))
        return Decoded::NotOurs;
    // Chunks that change the pixels (a palette, a transparent colour) or
    // that we do not know and must not skip.
    std::vector<std::pair<const uint8_t*, uint32_t>> lstData;
    for (size_t nAt = 8; nAt + 12 <= lstFile.size();) {
        const uint8_t* p = pFile + nAt;
        const uint32_t nLength = Get32(p);
        if (std::memcmp(p + 4, "IDAT", 4) == 0)
            lstData.emplace_back(p + 8, nLength);
        else if (std::memcmp(p + 4, "IEND", 4) == 0)
            break;
        else if (std::memcmp(p + 4, "tRNS", 4) == 0 || std::memcmp(p + 4, "CgBI", 4) == 0 ||
                 (nAt > 8 && !(p[4] & 0x20)))
            return Decoded::NotOurs;
        nAt += size_t(nLength) + 12;
    }

    const size_t nSamples = size_t(nWidth) * size_t(nFileChannels);
    const size_t nBytesPerSample = nBits / 8;
    const size_t nRowBytes = nSamples * nBytesPerSample;
    const size_t nPixelBytes = size_t(nFileChannels) * nBytesPerSample;
    Inflater inflater;
    if (!inflater.fReady) {
        strReason = "out of memory";
        return Decoded::Failed;
    }
    z_stream& z = inflater.z;
    size_t nNextData = 0;
    // Each row with its filter byte in front.
    std::vector<uint8_t> lstRow(nRowBytes + 1), lstAbove(nRowBytes + 1, 0);
    pixels = PngPixels();
    if (nBits == 16)
        samples.lst16.resize(nSamples * nHeight);
    else {
        // Fresh memory: its first touch goes faster from several threads
        // than row by row behind the decoder.
        samples.lst8.resize(nSamples * nHeight);
        ParallelBands(int32_t(nHeight), 64, [&samples, nSamples](int32_t nFirst, int32_t nEnd) {
            std::memset(samples.lst8.data() + size_t(nFirst) * nSamples, 0, size_t(nEnd - nFirst) * nSamples);
        });
    }
    for (uint32_t y = 0; y < nHeight; ++y) {
        z.next_out = lstRow.data();
        z.avail_out = uInt(lstRow.size());
        while (z.avail_out) {
            if (z.avail_in == 0) {
                if (nNextData == lstData.size()) {
                    strReason = "not enough image data for its size";
                    return Decoded::Failed;
                }
                z.next_in = const_cast<Bytef*>(lstData[nNextData].first);
                z.avail_in = lstData[nNextData].second;
                ++nNextData;
                continue;
            }
            const int nStatus = inflate(&z, Z_NO_FLUSH);
            if (nStatus == Z_STREAM_END && z.avail_out) {
                strReason = "not enough image data for its size";
                return Decoded::Failed;
            }
            if (nStatus != Z_OK && nStatus != Z_STREAM_END) {
                strReason = std::string("damaged image data (") + (z.msg ? z.msg : "zlib error") + ")";
                return Decoded::Failed;
            }
        }
        uint8_t* p = lstRow.data() + 1;
        if (!Unfilter(lstRow[0], p, lstAbove.data() + 1, nRowBytes, nPixelBytes)) {
            strReason = "row " + std::to_string(y) + " has the unknown filter " + std::to_string(lstRow[0]);
            return Decoded::Failed;
        }
        if (nBits == 16) {
            uint16_t* pOut = samples.lst16.data() + size_t(y) * nSamples;
            for (size_t i = 0; i < nSamples; ++i)
                pOut[i] = uint16_t((p[2 * i] << 8) | p[2 * i + 1]);
        } else {
            std::memcpy(samples.lst8.data() + size_t(y) * nSamples, p, nSamples);
        }
        lstRow.swap(lstAbove);
    }
    pixels.nWidth = int32_t(nWidth);
    pixels.nHeight = int32_t(nHeight);
    pixels.nChannels = nFileChannels;
    pixels.nBits = nBits;
    return Decoded::Done;
}

bool DecodeWithStb(const ByteBuffer& lstFile, int32_t nChannels, PngPixels& pixels, Samples samples,
                   std::string& strReason)
{
    const stbi_uc* pFile = lstFile.data();
    const int nFile = int(lstFile.size());
    int w = 0, h = 0, nFileChannels = 0;
    if (!stbi_info_from_memory(pFile, nFile, &w, &h, &nFileChannels)) {
        strReason = stbi_failure_reason() ? stbi_failure_reason() : "?";
        return false;
    }
    const int nWanted = nChannels > 0 ? nChannels : nFileChannels;
    const bool f16 = stbi_is_16_bit_from_memory(pFile, nFile) != 0;
    pixels = PngPixels();
    const size_t nCount = size_t(w) * size_t(h) * size_t(nWanted);
    // Freed however the copy below ends.
    const std::unique_ptr<void, void (*)(void*)> decoded(
        f16 ? static_cast<void*>(stbi_load_16_from_memory(pFile, nFile, &w, &h, &nFileChannels, nWanted))
            : static_cast<void*>(stbi_load_from_memory(pFile, nFile, &w, &h, &nFileChannels, nWanted)),
        &stbi_image_free);
    const void* p = decoded.get();
    if (!p) {
        strReason = stbi_failure_reason() ? stbi_failure_reason() : "?";
        // The decoder could not get its memory: as when ours cannot.
        if (strReason == "outofmem")
            throw std::bad_alloc();
        return false;
    }
    if (f16)
        samples.lst16.assign(static_cast<const stbi_us*>(p), static_cast<const stbi_us*>(p) + nCount);
    else
        samples.lst8.assign(static_cast<const stbi_uc*>(p), static_cast<const stbi_uc*>(p) + nCount);
    pixels.nWidth = w;
    pixels.nHeight = h;
    pixels.nChannels = nWanted;
    pixels.nBits = f16 ? 16 : 8;
    return true;
}

}  // namespace

namespace {

template <typename Bytes>
bool CheckChunkList(const Bytes& lstFile, std::string& strError)
{
    if (lstFile.size() < 8 || std::memcmp(lstFile.data(), s_aSignature, 8) != 0) {
        strError = "not a PNG file (no PNG signature at byte 0)";
        return false;
    }
    size_t nAt = 8;
    uint64_t nRawBytes = 0;  // the image's filtered rows, as its header declares them
    uint64_t nDataBytes = 0;  // of all IDAT chunks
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
            const uint64_t nSamples = pHeader[9] < 7 ? s_aSamples[pHeader[9]] : 0;
            nRawBytes = ((nWidth * nSamples * pHeader[8] + 7) / 8 + 1) * nHeight;
        }
        if (strType == "IDAT")
            nDataBytes += nLength;
        nAt += size_t(nLength) + 12;
        if (strType == "IEND") {
            // Deflate packs at most 1032 bytes into one: a header that claims
            // more rows than the data can hold would have the decoder
            // allocate them all before finding out.
            if (nRawBytes > (nDataBytes + 1) * 1032) {
                strError = "the IHDR chunk at byte 8 declares " + std::to_string(Get32(lstFile.data() + 16)) +
                           " x " + std::to_string(Get32(lstFile.data() + 20)) +
                           " pixels, more than its " + std::to_string(nDataBytes) + " bytes of image data can hold";
                return false;
            }
            return true;
        }
    }
    strError = "the file ends at byte " + std::to_string(lstFile.size()) + " without an IEND chunk";
    return false;
}

}  // namespace

bool PngFile::CheckChunks(const std::vector<uint8_t>& lstFile, std::string& strError)
{
    return CheckChunkList(lstFile, strError);
}

namespace {

bool ReadSamples(const std::string& strPath, int32_t nChannels, PngPixels& pixels, Samples samples,
                 std::string& strError)
{
    // The whole file first: every chunk it declares must lie within it
    // before the decoder sees it, which would otherwise allocate what a
    // chunk's length claims (a 42-byte file could ask for 2 GiB).
    FILE* f = std::fopen(strPath.c_str(), "rb");
    if (!f) {
        strError = "cannot open PNG " + strPath;
        return false;
    }
    ByteBuffer lstFile;
    bool fReadError = _fseeki64(f, 0, SEEK_END) != 0;
    const int64_t nSize = fReadError ? -1 : _ftelli64(f);
    fReadError = fReadError || nSize < 0 || _fseeki64(f, 0, SEEK_SET) != 0;
    const bool fTooLarge = !fReadError && uint64_t(nSize) > uint64_t(INT_MAX);
    if (!fReadError && !fTooLarge) {
        lstFile.resize(size_t(nSize));
        // Fresh memory: touched first from several threads, then read into.
        const int32_t nBlocks = int32_t((lstFile.size() >> 16) + 1);
        ParallelBands(nBlocks, 16, [&lstFile](int32_t nFirst, int32_t nEnd) {
            const size_t nAt = std::min(lstFile.size(), size_t(nFirst) << 16);
            std::memset(lstFile.data() + nAt, 0, std::min(lstFile.size(), size_t(nEnd) << 16) - nAt);
        });
        fReadError = std::fread(lstFile.data(), 1, lstFile.size(), f) != lstFile.size() || std::ferror(f) != 0;
    }
    std::fclose(f);
    if (fReadError || fTooLarge) {
        strError = "cannot read PNG " + strPath + (fReadError ? "" : ": larger than 2 GiB");
        return false;
    }
    if (!CheckChunkList(lstFile, strError)) {
        strError = "cannot read PNG " + strPath + ": " + strError;
        return false;
    }
    std::string strReason;
    const Decoded eDecoded = DecodePlain(lstFile, nChannels, pixels, samples, strReason);
    if (eDecoded == Decoded::Done ||
        (eDecoded == Decoded::NotOurs && DecodeWithStb(lstFile, nChannels, pixels, samples, strReason)))
        return true;
    pixels = PngPixels();
    samples.lst8.clear();
    samples.lst16.clear();
    strError = "cannot decode PNG " + strPath + (strReason.empty() ? "" : ": " + strReason);
    return false;
}

}  // namespace

bool PngFile::Read(const std::string& strPath, PngPixels& pixels, std::string& strError, int32_t nChannels)
{
    ByteBuffer lst8;
    std::vector<uint16_t> lst16;
    if (!ReadSamples(strPath, nChannels, pixels, Samples{lst8, lst16}, strError))
        return false;
    if (pixels.nBits == 16)
        pixels.lstSamples = std::move(lst16);
    else
        pixels.lstSamples.assign(lst8.begin(), lst8.end());
    return true;
}

bool PngFile::Read(const std::string& strPath, PngPixels& shape, ByteBuffer& lst8,
                   std::vector<uint16_t>& lst16, std::string& strError)
{
    lst8.clear();
    lst16.clear();
    return ReadSamples(strPath, 0, shape, Samples{lst8, lst16}, strError);
}

bool PngFile::ReadHeader(const std::string& strPath, PngPixels& shape)
{
    uint8_t aStart[33];
    FILE* f = std::fopen(strPath.c_str(), "rb");
    if (!f)
        return false;
    const bool fRead = std::fread(aStart, 1, sizeof aStart, f) == sizeof aStart;
    std::fclose(f);
    if (!fRead || std::memcmp(aStart, s_aSignature, 8) != 0 || Get32(aStart + 8) != 13 ||
        std::memcmp(aStart + 12, "IHDR", 4) != 0)
        return false;
    const uint8_t* pHeader = aStart + 16;
    static const int32_t s_aChannels[7] = {1, 0, 3, 3, 2, 0, 4};  // per colour type; a palette decodes to RGB
    const uint32_t nWidth = Get32(pHeader), nHeight = Get32(pHeader + 4);
    const uint8_t nType = pHeader[9];
    if (nType >= 7 || s_aChannels[nType] == 0 || nWidth == 0 || nHeight == 0 || nWidth > INT32_MAX ||
        nHeight > INT32_MAX)
        return false;
    shape = PngPixels();
    shape.nWidth = int32_t(nWidth);
    shape.nHeight = int32_t(nHeight);
    shape.nChannels = s_aChannels[nType];
    shape.nBits = pHeader[8] == 16 ? 16 : 8;
    return true;
}

std::vector<uint8_t> PngFile::Encode(const PngPixels& pixels)
{
    std::vector<uint8_t> lstFile;
    if (!ShapeIsValid(pixels) ||
        pixels.lstSamples.size() != size_t(pixels.nWidth) * size_t(pixels.nHeight) * size_t(pixels.nChannels))
        return lstFile;
    const bool fEncoded = EncodeRows(pixels, SourceOf(pixels), [&lstFile](const uint8_t* p, size_t n) {
        lstFile.insert(lstFile.end(), p, p + n);
        return true;
    });
    if (!fEncoded)
        lstFile.clear();
    return lstFile;
}

bool PngFile::Write(const std::string& strPath, const PngPixels& pixels, std::string& strError)
{
    if (!ShapeIsValid(pixels) ||
        pixels.lstSamples.size() != size_t(pixels.nWidth) * size_t(pixels.nHeight) * size_t(pixels.nChannels)) {
        strError = "cannot write PNG " + strPath + ": bad image";
        return false;
    }
    return WriteFile(strPath, pixels, SourceOf(pixels), strError);
}

bool PngFile::Write(const std::string& strPath, const PngPixels& shape, const RowSource& source,
                    std::string& strError)
{
    if (!ShapeIsValid(shape)) {
        strError = "cannot write PNG " + strPath + ": bad image";
        return false;
    }
    return WriteFile(strPath, shape, source, strError);
}
