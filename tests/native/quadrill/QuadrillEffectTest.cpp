#include "QuadrillEffect.h"
#include "QuadrillTestSupport.h"
#include "RunQuadrillEffect.h"

#include <gtest/gtest.h>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;
using quadrilltest::Selection;

TEST(QuadrillEffectTest, RadiiGrowWithTheImageAgainst640By480)
{
    struct Case {
        int32_t W, H;
        double fRadius, fAspect, fScale;
        double fX, fY;
    };
    const Case cases[] = {
        {640, 480, 5, 0, 1, 10, 10},    {640, 480, 5, 1, 1, 20, 0},     {640, 480, 5, -0.5, 1, 5, 15},
        {1280, 480, 10, 0, 1, 30, 30},  {320, 240, 50, 0, 1, 50, 50},
        // A preview at half size: the same radii, which the blur halves.
        {320, 240, 5, 0, 2, 10, 10},
    };
    for (const Case& c : cases) {
        const QuadrillRadii r = QuadrillEffectRadii(c.fRadius, c.fAspect, c.W, c.H, c.fScale, c.fScale);
        EXPECT_DOUBLE_EQ(r.fX, c.fX) << c.W << " x " << c.H << ", radius " << c.fRadius << ", aspect " << c.fAspect;
        EXPECT_DOUBLE_EQ(r.fY, c.fY) << c.W << " x " << c.H << ", radius " << c.fRadius << ", aspect " << c.fAspect;
    }
    // Height weighs 1/480, width 1/640.
    EXPECT_NEAR(QuadrillEffectRadii(1, 0, 480, 640, 1, 1).fX, 2.0833, 5e-5);
    // A record whose output is wider than its image counts as no reduction.
    EXPECT_EQ(pfDivisorScaleWithPreviewLevel(0, 0), 1.0);
    EXPECT_EQ(pfDivisorScaleWithPreviewLevel(2, 1), 3.0);
}

typedef pfPixelFormat9 Format;

struct Scene {
    Picture<Format> source{31, 23};
    Selection<Format> mask{31, 23, 0};
    Scene()
    {
        for (int32_t y = 0; y < 23; ++y)
            for (int32_t x = 0; x < 31; ++x) {
                for (int p = 0; p < 4; ++p)
                    source.At(x, y, p) = static_cast<unsigned char>((x * 37 + y * 11 + p * 80) % 256);
                mask.At(x, y) = static_cast<unsigned char>(x * 8);
            }
    }
};

// The effect picks the blur by the mode and by whether there is a
// selection, never by Focus, and gives it the radii, scales and flags.
TEST(QuadrillEffectTest, TheModeAndTheSelectionChooseTheBlur)
{
    Scene scene;
    // Aspect 0.5 splits Radius 40 into 60 across and 20 down; the image
    // weighs 23 / 480 + 31 / 640 of a 640 x 480 one.
    const double s = 23.0 / 480.0 + 31.0 / 640.0;
    const double fRadiusX = s * 60.0;
    const double fRadiusY = s * 20.0;
    for (int32_t nMode : {1, 2})
        for (bool bMask : {false, true}) {
            Picture<Format> viaEffect(31, 23), direct(31, 23);
            CountingHost host;
            QuadrillEffect<Format::Image, Format::Mask> effect(&host);
            effect.m_source = scene.source.View();
            effect.m_destination = viaEffect.View();
            if (bMask)
                effect.m_mask = scene.mask.View();
            effect.m_fRadius = 40;
            effect.m_fAspect = 0.5;
            effect.m_fFocus = 0.0;
            effect.m_nMode = nMode;
            effect.m_nOutsideX = 3;
            effect.m_nOutsideY = 1;
            effect.m_bInvertX = true;
            ASSERT_EQ(effect.Run(1, 3), 0);
            // Whatever pair the effect gets, the blur reports over the whole bar.
            ASSERT_FALSE(host.m_lstProgress.empty());
            EXPECT_EQ(host.m_lstProgress.back().first + 1, host.m_lstProgress.back().second);

            auto fill = [&](auto& blur) {
                blur.m_source = scene.source.View();
                blur.m_destination = direct.View();
                blur.m_fRadiusX = fRadiusX;
                blur.m_fRadiusY = fRadiusY;
                blur.m_nOutsideX = 3;
                blur.m_nOutsideY = 1;
            };
            if (nMode == 2) {
                AbberationBlurFilter<Format::Image, Format::Mask> blur(&host);
                fill(blur);
                if (bMask)
                    blur.m_mask = scene.mask.View();
                blur.m_bInvertX = true;
                ASSERT_EQ(blur.Run(0, 1), 0);
            } else if (bMask) {
                MaskedQuadrillFilter<Format::Image, Format::Mask> blur(&host);
                fill(blur);
                blur.m_mask = scene.mask.View();
                ASSERT_EQ(blur.Run(0, 1), 0);
            } else {
                QuadrillFilter<Format::Image> blur(&host);
                fill(blur);
                ASSERT_EQ(blur.Run(0, 1), 0);
            }
            EXPECT_EQ(viaEffect.Samples(), direct.Samples()) << "mode " << nMode << (bMask ? " with" : " without")
                                                             << " a selection";
            EXPECT_TRUE(host.m_setOutstanding.empty());
        }
}

TEST(QuadrillEffectTest, AnAspectAtAnEndKeepsTheOtherAxisSharp)
{
    // Stripes across the blur's axis stay apart: Aspect 1 blurs along rows
    // only, -1 along columns only.
    for (double fAspect : {1.0, -1.0}) {
        Picture<Format> stripes(31, 23), out(31, 23);
        for (int32_t y = 0; y < 23; ++y)
            for (int32_t x = 0; x < 31; ++x) {
                const bool bOn = fAspect > 0 ? y % 2 == 0 : x % 2 == 0;
                stripes.At(x, y, 0) = bOn ? 200 : 20;
                stripes.Alpha(x, y) = 255;
            }
        CountingHost host;
        QuadrillEffect<Format::Image, Format::Mask> effect(&host);
        effect.m_source = stripes.View();
        effect.m_destination = out.View();
        effect.m_fRadius = 50;
        effect.m_fAspect = fAspect;
        effect.m_bGammaCorrection = false;
        ASSERT_EQ(effect.Run(0, 1), 0);
        EXPECT_EQ(out.At(4, 4, 0), 199) << fAspect;
        EXPECT_EQ(out.At(fAspect > 0 ? 4 : 5, fAspect > 0 ? 5 : 4, 0), 19) << fAspect;
    }
}

// The plug-in whose render is driven here, on a record of our own.
class RecordedQuadrill : public pfFilterQuadrill {
public:
    RecordedQuadrill() : pfFilterQuadrill("Auravel \xBBQuadrill\xAB", 1, 1, 0, "A blur.\n") {}
    void UseRecord(FilterRecord* pRecord) { m_pFilterRecord = pRecord; }
};

// The preview level is added to each reduction. With equal reductions it
// cancels out of the radius in delivered pixels, so the image here is
// reduced down but not across: 64 x 48 delivered of a 64 x 96 image, at
// preview level 1, gives the scales 2 across and 3 down. Radius 5 at Aspect
// 1 is 10 across; s = 48 x 3 / 480 + 64 x 2 / 640 = 0.5, so the radius is 5
// in pixels of the full image and 2.5 delivered: R = 3.5, three taps of
// weight 1 on each side of the centre's and a fourth of 0.5, total 6.
TEST(QuadrillEffectTest, ThePreviewLevelIsAddedToBothScales)
{
    Picture<pfPixelFormat4> source(64, 48), destination(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        source.At(32, y, 0) = 30000;
    FilterRecord record{};
    record.imageSize.h = 64;
    record.imageSize.v = 96;
    record.outRect.right = 64;
    record.outRect.bottom = 48;
    RecordedQuadrill plugin;
    plugin.UseRecord(&record);
    plugin.SetPreviewLevel(1);
    plugin.m_paramRadius.SetValue(5);
    plugin.m_paramAspect.SetValue(1);
    plugin.m_paramGammaCorrection.SetValue(false);
    ASSERT_EQ(RunQuadrillEffect(&plugin, source.View(), destination.View(), pfPixelFormat4::Mask(), &record), 0);
    // The column's 30000 reads 29999 from the identity decode table; a mean
    // m comes back as m x 32767 / 32768, truncated.
    const int32_t nFull = static_cast<int32_t>(29999.0 / 6 * 32767 / 32768);
    const int32_t nHalf = static_cast<int32_t>(0.5 * 29999.0 / 6 * 32767 / 32768);
    for (int32_t y : {0, 23, 47})
        for (int32_t d = -5; d <= 5; ++d) {
            const int32_t a = d < 0 ? -d : d;
            EXPECT_EQ(destination.At(32 + d, y, 0), a <= 2 ? nFull : a == 3 ? nHalf : 0)
                << "d = " << d << ", row " << y;
        }
    EXPECT_EQ(plugin.OutstandingHostBuffers(), 0u);
}

}  // namespace
