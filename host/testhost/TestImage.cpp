/*
 * Builds test images, loads and saves them as PNG, and converts between shapes and depths. Every
 * shape change goes through Reshape, which copies the old image and refills the samples plane by
 * plane. ToGrey, ToRgb, AddAlpha, DropAlpha and SetExtraPlanes call it only when the shape would
 * change. Samples stay on the host's scale throughout: LoadPng and SavePng move 16-bit values to
 * and from the file's 0..65535 scale, and 8-bit values pass through with a clamp at 255.
 */
#include "TestImage.h"

#include "PngFile.h"

// m_nExtraPlanes starts at 0 so that the SetExtraPlanes call at the end sees a change and has
// Reshape fill the extra planes with their pattern.
TestImage::TestImage(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha, int32_t nDepth,
                     int32_t nExtraPlanes)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nColourPlanes(nColourPlanes),
      m_fAlpha(fAlpha),
      m_nExtraPlanes(0),
      m_nDepth(nDepth == 16 ? 16 : 8)
{
    m_lstSamples.assign(size_t(nWidth) * size_t(nHeight) * size_t(Planes()), 0);
    // Transparency is the plane right after the colour planes; it is set to MaxValue, 255 or 32768
    // by depth, for every pixel.
    if (fAlpha)
        for (int32_t y = 0; y < nHeight; ++y)
            for (int32_t x = 0; x < nWidth; ++x)
                Set(x, y, nColourPlanes, uint16_t(MaxValue()));
    SetExtraPlanes(nExtraPlanes);
}

bool TestImage::LoadPng(const std::string& strPath, std::string& strError)
{
    PngPixels pixels;
    if (!PngFile::Read(strPath, pixels, strError))
        return false;
    m_nWidth = pixels.nWidth;
    m_nHeight = pixels.nHeight;
    // One or two channels mean grey and three or four mean RGB; the even counts carry
    // transparency.
    m_nColourPlanes = pixels.nChannels >= 3 ? 3 : 1;
    m_fAlpha = pixels.nChannels == 2 || pixels.nChannels == 4;
    m_nExtraPlanes = 0;
    m_nDepth = pixels.nBits;
    m_lstSamples = std::move(pixels.lstSamples);
    // 16-bit samples move to the host's 0..32768 scale; 8-bit samples are already on it.
    if (m_nDepth == 16)
        for (uint16_t& v : m_lstSamples)
            v = FileToHost16(v);
    return true;
}

bool TestImage::SavePng(const std::string& strPath, std::string& strError) const
{
    PngPixels shape;
    shape.nWidth = m_nWidth;
    shape.nHeight = m_nHeight;
    // Extra planes are not written, so each pixel gives only its colour and transparency channels.
    shape.nChannels = m_nColourPlanes + (m_fAlpha ? 1 : 0);
    shape.nBits = m_nDepth;
    const size_t nChannels = size_t(shape.nChannels);
    const size_t nPlanes = size_t(Planes());
    const size_t nWidth = size_t(m_nWidth);
    const bool f16 = m_nDepth == 16;
    // Rows go to the file as the encoder asks for them: no copy of the image.
    return PngFile::Write(
        strPath, shape,
        [this, nChannels, nPlanes, nWidth, f16](int32_t y, uint16_t* pRow) {
            const uint16_t* pIn = Row(y);
            // With no extra planes and 8-bit samples, the file's channels match the stored planes,
            // so the row is copied straight across with a clamp at 255.
            if (nChannels == nPlanes && !f16) {
                for (size_t i = 0; i < nWidth * nPlanes; ++i)
                    pRow[i] = pIn[i] > 255 ? uint16_t(255) : pIn[i];
                return;
            }
            for (size_t x = 0; x < nWidth; ++x, pIn += nPlanes)
                for (size_t p = 0; p < nChannels; ++p) {
                    const uint16_t v = pIn[p];
                    *pRow++ = f16 ? HostToFile16(v) : uint16_t(v > 255 ? 255 : v);
                }
        },
        strError);
}

void TestImage::Reshape(int32_t nColourPlanes, bool fAlpha, int32_t nExtraPlanes)
{
    // Copies colour planes by position (a missing one repeats plane 0),
    // keeps transparency and extra planes where both shapes have them.
    TestImage old = *this;
    m_nColourPlanes = nColourPlanes;
    m_fAlpha = fAlpha;
    m_nExtraPlanes = nExtraPlanes;
    m_lstSamples.assign(size_t(m_nWidth) * size_t(m_nHeight) * size_t(Planes()), 0);
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x) {
            for (int32_t c = 0; c < nColourPlanes; ++c)
                Set(x, y, c, old.Get(x, y, c < old.m_nColourPlanes ? c : 0));
            if (fAlpha)
                Set(x, y, nColourPlanes,
                    old.m_fAlpha ? old.Get(x, y, old.m_nColourPlanes) : uint16_t(MaxValue()));
            for (int32_t e = 0; e < nExtraPlanes; ++e)
                Set(x, y, nColourPlanes + (fAlpha ? 1 : 0) + e,
                    e < old.m_nExtraPlanes ? old.Get(x, y, old.m_nColourPlanes + (old.m_fAlpha ? 1 : 0) + e)
                                           : ExtraPlaneValue(x, y, e, m_nDepth));
        }
}

void TestImage::ConvertDepth(int32_t nDepth)
{
    nDepth = nDepth == 16 ? 16 : 8;
    if (nDepth == m_nDepth)
        return;
    for (uint16_t& v : m_lstSamples)
        v = nDepth == 16 ? uint16_t((uint32_t(v) * 32768u + 127u) / 255u) : uint16_t((uint32_t(v) * 255u + 16384u) / 32768u);
    m_nDepth = nDepth;
}

void TestImage::ToGrey()
{
    if (m_nColourPlanes == 1)
        return;
    TestImage old = *this;
    // Reshaping to one plane keeps transparency and extra planes, while old still holds R, G and B
    // for the luma.
    Reshape(1, m_fAlpha, m_nExtraPlanes);
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x) {
            // The weights sum to 1000, so adding 500 rounds the result; pure red at 255 gives (299
            // * 255 + 500) / 1000 = 76.
            uint32_t n = (299u * old.Get(x, y, 0) + 587u * old.Get(x, y, 1) + 114u * old.Get(x, y, 2) + 500u) / 1000u;
            Set(x, y, 0, uint16_t(n));
        }
}

void TestImage::ToRgb()
{
    if (m_nColourPlanes != 3)
        Reshape(3, m_fAlpha, m_nExtraPlanes);
}

void TestImage::AddAlpha()
{
    if (!m_fAlpha)
        Reshape(m_nColourPlanes, true, m_nExtraPlanes);
}

void TestImage::DropAlpha()
{
    if (m_fAlpha)
        Reshape(m_nColourPlanes, false, m_nExtraPlanes);
}

void TestImage::SetExtraPlanes(int32_t nCount)
{
    if (nCount < 0)
        nCount = 0;
    if (nCount != m_nExtraPlanes)
        Reshape(m_nColourPlanes, m_fAlpha, nCount);
}

uint16_t TestImage::ExtraPlaneValue(int32_t x, int32_t y, int32_t nExtra, int32_t nDepth)
{
    // Values repeat every 256. For example, plane 0 at (0, 0) is 17 and plane 1 there is 78. At 16
    // bits they are scaled by 128, which keeps them within 0..32640.
    uint32_t n = (uint32_t(x) * 7u + uint32_t(y) * 13u + uint32_t(nExtra) * 61u + 17u) % 256u;
    return nDepth == 16 ? uint16_t(n * 128u) : uint16_t(n);
}

bool TestImage::operator==(const TestImage& other) const
{
    // Shape, depth and every sample must match exactly, so two images that look alike but differ
    // in depth are unequal.
    return m_nWidth == other.m_nWidth && m_nHeight == other.m_nHeight && m_nColourPlanes == other.m_nColourPlanes &&
           m_fAlpha == other.m_fAlpha && m_nExtraPlanes == other.m_nExtraPlanes && m_nDepth == other.m_nDepth &&
           m_lstSamples == other.m_lstSamples;
}
