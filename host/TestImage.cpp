/*
 * Holds a test image as interleaved samples, pixel by pixel: the colour planes, then transparency
 * if present, then extra planes. The samples are stored in an 8-bit or a 16-bit vector, and the
 * vector not in use is kept empty. Shape changes go through Reshape, which rebuilds the storage
 * from a snapshot of the old image, and ConvertDepth rescales between the two depths. Samples
 * offers a 16-bit view of either depth and widens 8-bit data into a cached copy, whose ready flag
 * is reset by Clear, LoadPng and ConvertDepth. The PNG routines convert 16-bit samples between
 * file and host order.
 */
#include "TestImage.h"

#include "PngFile.h"

// m_nExtraPlanes starts at 0, so Clear sizes the storage without extra planes. SetExtraPlanes then
// adds them through Reshape and fills them with the ExtraPlaneValue pattern. Any depth other than
// 16 is treated as 8, and transparency starts at MaxValue in every pixel.
TestImage::TestImage(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha, int32_t nDepth,
                     int32_t nExtraPlanes)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nColourPlanes(nColourPlanes),
      m_fAlpha(fAlpha),
      m_nExtraPlanes(0),
      m_nDepth(nDepth == 16 ? 16 : 8)
{
    Clear();
    if (fAlpha)
        for (int32_t y = 0; y < nHeight; ++y)
            for (int32_t x = 0; x < nWidth; ++x)
                Set(x, y, nColourPlanes, uint16_t(MaxValue()));
    SetExtraPlanes(nExtraPlanes);
}

void TestImage::Clear()
{
    // The product is computed in size_t so that large images do not overflow 32-bit arithmetic.
    const size_t nCount = size_t(m_nWidth) * size_t(m_nHeight) * size_t(Planes());
    m_lst8.assign(m_nDepth == 16 ? 0 : nCount, 0);
    m_lst16.assign(m_nDepth == 16 ? nCount : 0, 0);
    m_fWideReady = false;
}

std::string TestImage::ShapeText(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha,
                                 int32_t nExtraPlanes, int32_t nDepth)
{
    std::string str = std::to_string(nWidth) + " x " + std::to_string(nHeight) + " " + std::to_string(nDepth) +
                      "-bit " + (nColourPlanes == 1 ? "grey" : "RGB");
    if (fAlpha)
        str += " with transparency";
    if (nExtraPlanes > 0)
        str += std::string(fAlpha ? " and " : " with ") + std::to_string(nExtraPlanes) + " extra plane" +
               (nExtraPlanes == 1 ? "" : "s");
    return str;
}

// For 8-bit images this returns the cached widened copy. The copy is rebuilt only after something
// has reset m_fWideReady, and the values keep their 8-bit range.
const std::vector<uint16_t>& TestImage::Samples() const
{
    if (m_nDepth == 16)
        return m_lst16;
    if (!m_fWideReady) {
        m_lstWide.assign(m_lst8.begin(), m_lst8.end());
        m_fWideReady = true;
    }
    return m_lstWide;
}

bool TestImage::LoadPng(const std::string& strPath, std::string& strError)
{
    PngPixels pixels;
    m_fWideReady = false;
    // Read fills the sample vectors directly, so the cache flag is reset before it runs.
    if (!PngFile::Read(strPath, pixels, m_lst8, m_lst16, strError))
        return false;
    m_nWidth = pixels.nWidth;
    m_nHeight = pixels.nHeight;
    // One or two channels give grey, three or four give RGB; two and four also carry transparency.
    m_nColourPlanes = pixels.nChannels >= 3 ? 3 : 1;
    m_fAlpha = pixels.nChannels == 2 || pixels.nChannels == 4;
    m_nExtraPlanes = 0;
    m_nDepth = pixels.nBits;
    for (uint16_t& v : m_lst16)
        v = FileToHost16(v);
    return true;
}

bool TestImage::SavePng(const std::string& strPath, std::string& strError) const
{
    PngPixels shape;
    shape.nWidth = m_nWidth;
    shape.nHeight = m_nHeight;
    // Extra planes are not written: nChannels counts only colour and transparency, while pIn still
    // steps over all nPlanes of each pixel.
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
            if (f16) {
                const uint16_t* pIn = Row16(y);
                for (size_t x = 0; x < nWidth; ++x, pIn += nPlanes)
                    for (size_t p = 0; p < nChannels; ++p)
                        *pRow++ = HostToFile16(pIn[p]);
                return;
            }
            const uint8_t* pIn = Row8(y);
            // With no extra planes an 8-bit row is already laid out as the file's row and is
            // copied straight across, widened into the 16-bit row buffer.
            if (nChannels == nPlanes) {
                for (size_t i = 0; i < nWidth * nPlanes; ++i)
                    pRow[i] = pIn[i];
                return;
            }
            for (size_t x = 0; x < nWidth; ++x, pIn += nPlanes)
                for (size_t p = 0; p < nChannels; ++p)
                    *pRow++ = pIn[p];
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
    Clear();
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
    if (nDepth == 16) {
        m_lst16.resize(m_lst8.size());
        for (size_t i = 0; i < m_lst8.size(); ++i)
            m_lst16[i] = uint16_t((uint32_t(m_lst8[i]) * 32768u + 127u) / 255u);
        // Assigning a fresh buffer releases the old memory, which clear() would keep.
        m_lst8 = ByteBuffer();
    } else {
        m_lst8.resize(m_lst16.size());
        for (size_t i = 0; i < m_lst16.size(); ++i)
            m_lst8[i] = uint8_t((uint32_t(m_lst16[i]) * 255u + 16384u) / 32768u);
        m_lst16 = std::vector<uint16_t>();
    }
    m_nDepth = nDepth;
    m_fWideReady = false;
}

void TestImage::ToGrey()
{
    if (m_nColourPlanes == 1)
        return;
    // The copy keeps the green and blue planes, which Reshape to one plane discards.
    TestImage old = *this;
    Reshape(1, m_fAlpha, m_nExtraPlanes);
    for (int32_t y = 0; y < m_nHeight; ++y)
        for (int32_t x = 0; x < m_nWidth; ++x) {
            // Weights of 0.299, 0.587 and 0.114 with rounding: pure 8-bit red (255,0,0) gives
            // (76245+500)/1000 = 76. Even 16-bit samples stay well inside uint32_t.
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
    // A fixed pattern from 0 to 255 that varies with position and plane; x=1, y=0, plane 0 gives
    // 24. For 16 bits it is scaled by 128, so 255 becomes 32640.
    uint32_t n = (uint32_t(x) * 7u + uint32_t(y) * 13u + uint32_t(nExtra) * 61u + 17u) % 256u;
    return nDepth == 16 ? uint16_t(n * 128u) : uint16_t(n);
}

void TestImage::CopyFrom(const TestImage& other, ByteBuffer&& lstSpare)
{
    // If the spare buffer can hold other's 8-bit samples and the current buffer cannot, the
    // spare's storage is taken before copying. The old, smaller buffer is then dropped.
    if (other.m_nDepth == 8 && m_lst8.capacity() < other.m_lst8.size() && lstSpare.capacity() >= other.m_lst8.size()) {
        m_lst8.swap(lstSpare);
        lstSpare = ByteBuffer();
    }
    *this = other;
}

bool TestImage::operator==(const TestImage& other) const
{
    // Compares the shape and both sample vectors; the cached wide copy does not take part.
    return m_nWidth == other.m_nWidth && m_nHeight == other.m_nHeight && m_nColourPlanes == other.m_nColourPlanes &&
           m_fAlpha == other.m_fAlpha && m_nExtraPlanes == other.m_nExtraPlanes && m_nDepth == other.m_nDepth &&
           m_lst8 == other.m_lst8 && m_lst16 == other.m_lst16;
}
