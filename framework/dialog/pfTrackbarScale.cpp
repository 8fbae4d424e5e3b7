/*
 * Maps parameter values onto trackbar positions and back: integers one to one, reals in
 * hundredths. All arithmetic that could leave the int32 range is done wider and saturated, so even
 * the extreme bounds give valid positions.
 */
#include "pfTrackbarScale.h"

#include "pfParameter.h"

#include <cstdlib>
#include <limits>

namespace {

int32_t Saturate(int64_t n)
{
    if (n > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (n < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(n);
}

}  // namespace

pfTrackbarRange pfIntTrackbarRange(int32_t nMin, int32_t nMax)
{
    // Done in 64 bits: for nMin INT32_MIN and nMax INT32_MAX the difference would overflow int32.
    // A range below 10, such as 0..5, gives page 0, raised to 1.
    int64_t page = std::llabs((int64_t(nMax) - nMin) / 10);
    return pfTrackbarRange{nMin, nMax, page < 1 ? 1 : Saturate(page)};
}

pfTrackbarRange pfFloatTrackbarRange(double fMin, double fMax)
{
    double fRange = fMax - fMin;
    // A tenth of the range in hundredths is the range times 10, e.g. 0.0..2.5 gives page 25.
    int32_t nPage = pfSaturateToInt32((fRange < 0.0 ? -fRange : fRange) * 10.0);
    return pfTrackbarRange{pfFloatTrackbarPosition(fMin), pfFloatTrackbarPosition(fMax), nPage < 1 ? 1 : nPage};
}

pfTrackbarSteps pfIntTrackbarSteps(int32_t nValue)
{
    return pfTrackbarSteps{{Saturate(int64_t(nValue) - 1), nValue, Saturate(int64_t(nValue) + 1), nValue}};
}

pfTrackbarSteps pfFloatTrackbarSteps(double fValue)
{
    const int32_t n = pfFloatTrackbarPosition(fValue);
    // The neighbours lie one whole unit away, 100 positions. E.g. 0.5 gives 150, 50, -50, 50.
    return pfTrackbarSteps{
        {pfSaturateToInt32((fValue + 1.0) * 100.0), n, pfSaturateToInt32((fValue - 1.0) * 100.0), n}};
}

int32_t pfFloatTrackbarPosition(double fValue)
{
    return pfSaturateToInt32(fValue * 100.0);
}

double pfFloatFromTrackbar(int32_t nPosition)
{
    // E.g. position 37 gives 0.37.
    return nPosition * 0.01;
}
