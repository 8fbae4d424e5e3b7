/*
 * Checks the Rec. 709 curves and the float tables built from them: the curves' end values and each
 * branch near its join, tables that hold the identity with gamma correction off and the curve's
 * two segments with it on, and table lookups that scale a sample by 32767 over full scale and
 * clamp it into the table.
 */
#include "QuadrillTransfer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(QuadrillTransferTest, TheCurvesMeetTheirEndsAndKeepTheirUnsmoothedJoins)
{
    EXPECT_DOUBLE_EQ(Rec709ToLinear(1.0), 1.0);
    EXPECT_DOUBLE_EQ(LinearToRec709(1.0), 1.0);
    EXPECT_EQ(Rec709ToLinear(0.0), 0.0);
    EXPECT_EQ(LinearToRec709(0.0), 0.0);
    EXPECT_NEAR(LinearToRec709(0.018), 0.081248, 5e-7);  // the power branch
    EXPECT_NEAR(Rec709ToLinear(0.081), 0.018, 5e-7);      // the linear branch
}

TEST(QuadrillTransferTest, TablesHoldTheCurveOrTheIdentity)
{
    std::vector<float> decode(kQuadrillTableSize);
    std::vector<float> encode(kQuadrillTableSize);

    BuildLinearDecodeTable(decode.data(), false, 32768.0, 32768.0);
    BuildRec709EncodeTable(encode.data(), false, 32768.0);
    for (int i = 0; i < kQuadrillTableSize; ++i) {
        ASSERT_EQ(decode[i], static_cast<float>(i)) << i;
        ASSERT_EQ(encode[i], static_cast<float>(i)) << i;
    }
    // With an output scale of 255, entry i holds i x 255 / 32768, so 32767 gives 254.9922.
    BuildLinearDecodeTable(decode.data(), false, 32768.0, 255.0);
    EXPECT_EQ(decode[32767], 254.99221801757812f);

    BuildLinearDecodeTable(decode.data(), true, 32768.0, 32768.0);
    BuildRec709EncodeTable(encode.data(), true, 32768.0);
    EXPECT_EQ(decode[0], 0.0f);
    EXPECT_EQ(encode[0], 0.0f);
    // 589 / 32768 is still below 0.018, so entry 589 is 4.5 x 589.
    EXPECT_EQ(encode[1], 4.5f);
    EXPECT_EQ(encode[589], 2650.5f);
    EXPECT_NE(encode[590], 4.5f * 590);  // the first entry on the power segment
    // 2654 / 32768 is at most 0.081 and 2655 / 32768 beyond it, so the linear branch ends between
    // them.
    EXPECT_EQ(decode[2654], static_cast<float>(2654 / 4.5));
    EXPECT_NE(decode[2655], static_cast<float>(2655 / 4.5));
}

TEST(QuadrillTransferTest, LookupsScaleBy32767AndStayInsideTheTable)
{
    struct Case {
        double v;
        int32_t n16;
        int32_t n8;
    };
    // The index is v x 32767 / full scale, truncated: 2 at full scale 255 gives 256.99, so 256.
    const Case cases[] = {{0.0, 0, 0}, {1.0, 0, 128}, {2.0, 1, 256}, {255.0, 254, 32767}, {32768.0, 32767, 32767},
                          // Beyond full scale (16-bit hosts deliver up to 65535), a hair below 0, not a number.
                          {65535.0, 32767, 32767}, {-0.0001, 0, 0}, {-1e9, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuadrillTableIndex<32768>(c.v), c.n16) << c.v;
        EXPECT_EQ(QuadrillTableIndex<255>(c.v), c.n8) << c.v;
    }
    EXPECT_EQ(QuadrillTableIndex<255>(std::nan("")), 0);
    // Samples above 32768 count as 32768.
    EXPECT_EQ(QuadrillSample<32768>(static_cast<unsigned short>(65535)), 32768);
    EXPECT_EQ(QuadrillSample<32768>(static_cast<unsigned short>(32767)), 32767);
}

}  // namespace
