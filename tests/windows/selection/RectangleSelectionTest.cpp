// Every deliverable, loaded by the test host with a rectangle selected and no
// mask (filterRect smaller than the image, haveMask false), rendering its
// defaults without a dialog: the pixels outside the rectangle come out
// exactly as they went in, and the effect changed some inside it.
#include "HostScripting.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const char* const kPlugins[] = {"Orbelle", "Tessaro", "Tilmera", "Quadrill", "Vortane"};

struct ImageCase {
    const char* szWhat;
    int32_t nColours;
    bool fAlpha;
    int32_t nDepth;
};

const ImageCase kImages[] = {
    {"8-bit RGB", 3, false, 8},
    {"16-bit RGB with transparency", 3, true, 16},
    {"8-bit grey", 1, false, 8},
};

// Columns 34 to 45 of rows 24 to 35 of an 80 x 60 image: small enough that
// Orbelle's sphere, centred by default, reaches past it.
constexpr int32_t kWidth = 80;
constexpr int32_t kHeight = 60;
const Rect kSelection{24, 34, 36, 46};

// Detail everywhere, so that a blur or a mosaic changes it, and a partly
// transparent layer.
TestImage Textured(const ImageCase& c)
{
    TestImage image(kWidth, kHeight, c.nColours, c.fAlpha, c.nDepth);
    const uint32_t nMax = image.MaxValue();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t p = 0; p < image.Planes(); ++p) {
                const uint32_t v = (p == c.nColours) ? 200 + (x + y) % 56
                                                     : ((x * 37 + y * 91 + p * 53) ^ ((x * y) & 0x3F)) % 256;
                image.Set(x, y, p, static_cast<uint16_t>(v * nMax / 255));
            }
    return image;
}

bool Inside(int32_t x, int32_t y)
{
    return x >= kSelection.left && x < kSelection.right && y >= kSelection.top && y < kSelection.bottom;
}

TEST(RectangleSelection, EveryPlugInLeavesThePixelsOutsideTheRectangleAsTheyWere)
{
    for (const char* szPlugin : kPlugins) {
        const std::string strPath = std::string(PF_BIN_DIR "/") + szPlugin + ".8bf";
        ASSERT_NE(GetFileAttributesA(strPath.c_str()), INVALID_FILE_ATTRIBUTES) << strPath;
        TestHost host;
        ASSERT_TRUE(host.Load(strPath)) << host.Error();
        host.Options().nPlayInfo = plugInDialogSilent;
        host.Options().rcSelection = kSelection;
        for (const ImageCase& c : kImages) {
            const std::string strCase = std::string(szPlugin) + ", " + c.szWhat;
            const TestImage image = Textured(c);
            host.SetImage(image);
            ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
            const TestImage& result = host.Result();
            int32_t nOutsideChanged = 0;
            int32_t nInsideChanged = 0;
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    for (int32_t p = 0; p < image.Planes(); ++p)
                        if (result.Get(x, y, p) != image.Get(x, y, p))
                            ++(Inside(x, y) ? nInsideChanged : nOutsideChanged);
            EXPECT_EQ(nOutsideChanged, 0) << strCase;
            EXPECT_GT(nInsideChanged, 0) << strCase;
            ExpectNothingLeftBehind(host, strCase);
        }
    }
}

}  // namespace
