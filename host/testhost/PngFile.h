// Reading and writing PNG files of 8 or 16 bits per sample. Reading goes
// through stb_image; writing is our own small encoder over stb's deflate,
// because stb's writer knows only 8-bit samples.
#ifndef HOST_TESTHOST_PNGFILE_H
#define HOST_TESTHOST_PNGFILE_H

#include <cstdint>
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
    // nChannels 0 keeps the file's channels; 1 to 4 converts to that many.
    static bool Read(const std::string& strPath, PngPixels& pixels, std::string& strError, int32_t nChannels = 0);
    static bool Write(const std::string& strPath, const PngPixels& pixels, std::string& strError);
    // The encoded file, for tests and for Write.
    static std::vector<uint8_t> Encode(const PngPixels& pixels);
    // Whether the file's signature is PNG's and every chunk up to IEND lies
    // within it; else strError says which chunk, at which byte, reaches past
    // the end.
    static bool CheckChunks(const std::vector<uint8_t>& lstFile, std::string& strError);
};

#endif
