// Reading and writing PNG files of 8 or 16 bits per sample, through zlib.
// Reading unfilters the rows itself for the plain kinds (grey or RGB, with or
// without alpha, 8 or 16 bits, not interlaced) and leaves every other kind
// (palettes, fewer bits, interlacing, a transparent colour) to stb_image.
// Writing streams the rows through zlib's deflate, in bands on several
// threads, so no copy of the whole image is made on the way to the file.
#ifndef HOST_TESTHOST_PNGFILE_H
#define HOST_TESTHOST_PNGFILE_H

#include "UninitializedAllocator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PngPixels {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nChannels = 0;  // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA
    int32_t nBits = 8;      // 8 or 16
    std::vector<uint16_t> lstSamples;  // interleaved, on the file's scale
};

class PngFile {
public:
    // Fills row y's nWidth * nChannels samples, interleaved, on the file's
    // scale. Called from several threads at once, for different rows.
    using RowSource = std::function<void(int32_t y, uint16_t* pRow)>;

    // nChannels 0 keeps the file's channels; 1 to 4 converts to that many.
    static bool Read(const std::string& strPath, PngPixels& pixels, std::string& strError, int32_t nChannels = 0);
    // The file's own channels, its samples into lst8 or lst16 by its depth
    // (the other left empty); shape says which, its lstSamples stays empty.
    static bool Read(const std::string& strPath, PngPixels& shape, ByteBuffer& lst8,
                     std::vector<uint16_t>& lst16, std::string& strError);
    // The shape that the file's header declares, as it will be read (a
    // palette gives RGB, fewer bits than 8 give 8), from its first bytes
    // alone: what reading it would take is known before it is read. False
    // when the file does not begin as a PNG with its header.
    static bool ReadHeader(const std::string& strPath, PngPixels& shape);
    static bool Write(const std::string& strPath, const PngPixels& pixels, std::string& strError);
    // pixels gives the shape only; its samples come from source, row by row.
    static bool Write(const std::string& strPath, const PngPixels& shape, const RowSource& source,
                      std::string& strError);
    // The encoded file, for tests.
    static std::vector<uint8_t> Encode(const PngPixels& pixels);
    // Whether the file's signature is PNG's and every chunk up to IEND lies
    // within it; else strError says which chunk, at which byte, reaches past
    // the end.
    static bool CheckChunks(const std::vector<uint8_t>& lstFile, std::string& strError);
};

#endif
