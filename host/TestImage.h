// An image as the test host keeps it: planes interleaved per pixel, every
// sample on the host's own scale (0..255 at depth 8, 0..32768 at depth 16),
// in a byte at depth 8 and in 16 bits at depth 16.
// The plane order is the one a host hands a layer to a filter: the colour
// planes, then the transparency plane, then any extra planes.
#ifndef HOST_TESTHOST_TESTIMAGE_H
#define HOST_TESTHOST_TESTIMAGE_H

#include "UninitializedAllocator.h"

#include <cstdint>
#include <string>
#include <vector>

class TestImage {
public:
    TestImage() = default;
    // A black image (transparency, when present, fully opaque; extra planes 0).
    TestImage(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha, int32_t nDepth,
              int32_t nExtraPlanes = 0);

    // PNG files: 8- or 16-bit, grey or RGB, with or without transparency.
    // 16-bit samples are moved from the file's 0..65535 to 0..32768.
    bool LoadPng(const std::string& strPath, std::string& strError);
    // Colour and transparency planes; extra planes are not written.
    bool SavePng(const std::string& strPath, std::string& strError) const;

    bool IsEmpty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t ColourPlanes() const { return m_nColourPlanes; }
    bool HasAlpha() const { return m_fAlpha; }
    int32_t ExtraPlanes() const { return m_nExtraPlanes; }
    int32_t Planes() const { return m_nColourPlanes + (m_fAlpha ? 1 : 0) + m_nExtraPlanes; }
    int32_t Depth() const { return m_nDepth; }
    uint32_t MaxValue() const { return m_nDepth == 16 ? 32768u : 255u; }
    // The bytes its samples take, of this image or of one of that shape.
    int64_t Bytes() const { return Bytes(m_nWidth, m_nHeight, Planes(), m_nDepth); }
    static int64_t Bytes(int32_t nWidth, int32_t nHeight, int32_t nPlanes, int32_t nDepth)
    {
        return int64_t(nWidth) * nHeight * nPlanes * (nDepth == 16 ? 2 : 1);
    }
    // The shape in words: "4000 x 3000 16-bit RGB with transparency".
    static std::string ShapeText(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha,
                                 int32_t nExtraPlanes, int32_t nDepth);

    uint16_t Get(int32_t x, int32_t y, int32_t nPlane) const
    {
        const size_t i = Index(x, y, nPlane);
        return m_nDepth == 16 ? m_lst16[i] : m_lst8[i];
    }
    // At depth 8 a value above 255 is stored as 255.
    void Set(int32_t x, int32_t y, int32_t nPlane, uint16_t nValue)
    {
        const size_t i = Index(x, y, nPlane);
        if (m_nDepth == 16)
            m_lst16[i] = nValue;
        else
            m_lst8[i] = uint8_t(nValue > 255 ? 255 : nValue);
        m_fWideReady = false;
    }
    // Every sample in 16 bits, whatever the depth: for comparisons and hashes.
    const std::vector<uint16_t>& Samples() const;
    // Row y's samples, Planes() per pixel, of the image's depth.
    const uint8_t* Row8(int32_t y) const { return m_lst8.data() + Index(0, y, 0); }
    uint8_t* Row8(int32_t y)
    {
        m_fWideReady = false;
        return m_lst8.data() + Index(0, y, 0);
    }
    const uint16_t* Row16(int32_t y) const { return m_lst16.data() + Index(0, y, 0); }
    uint16_t* Row16(int32_t y)
    {
        m_fWideReady = false;
        return m_lst16.data() + Index(0, y, 0);
    }

    // Conversions a host offers before running a filter.
    void ConvertDepth(int32_t nDepth);
    void ToGrey();  // Rec. 601 luma, rounded
    void ToRgb();
    void AddAlpha();  // fully opaque
    void DropAlpha();
    // Extra planes get a fixed pattern that differs per plane, so a test can
    // see whether a filter left them alone.
    void SetExtraPlanes(int32_t nCount);
    static uint16_t ExtraPlaneValue(int32_t x, int32_t y, int32_t nExtra, int32_t nDepth);

    // Sample conversions between the file's and the host's 16-bit scales;
    // host -> file -> host is exact.
    static uint16_t FileToHost16(uint16_t nValue) { return uint16_t((uint32_t(nValue) * 32768u + 32767u) / 65535u); }
    static uint16_t HostToFile16(uint16_t nValue)
    {
        uint32_t n = nValue > 32768u ? 32768u : nValue;
        return uint16_t((n * 65535u + 16384u) / 32768u);
    }

    // Becomes a copy of other; at depth 8 in lstSpare's memory when that
    // holds enough, since fresh memory costs more than the copy.
    void CopyFrom(const TestImage& other, ByteBuffer&& lstSpare);

    bool operator==(const TestImage& other) const;
    bool operator!=(const TestImage& other) const { return !(*this == other); }

private:
    size_t Index(int32_t x, int32_t y, int32_t nPlane) const
    {
        return (size_t(y) * size_t(m_nWidth) + size_t(x)) * size_t(Planes()) + size_t(nPlane);
    }
    // Every sample of the shape set to 0.
    void Clear();
    void Reshape(int32_t nColourPlanes, bool fAlpha, int32_t nExtraPlanes);

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nColourPlanes = 0;
    bool m_fAlpha = false;
    int32_t m_nExtraPlanes = 0;
    int32_t m_nDepth = 8;
    ByteBuffer m_lst8;              // at depth 8
    std::vector<uint16_t> m_lst16;  // at depth 16
    // Samples() at depth 8, made when asked for.
    mutable std::vector<uint16_t> m_lstWide;
    mutable bool m_fWideReady = false;
};

#endif
