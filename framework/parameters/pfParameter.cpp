/*
 * Holds the helpers that all parameter types share: a mirror fold for randomizing, a saturating
 * double-to-integer conversion, one process-wide random state, the base class's binding refresh
 * and guarded integer reads and writes through the record's descriptor procedures. The script
 * helpers look up the procedures again on every call. They return quietly when the record, its
 * descriptor parameters or the needed procedure is null.
 */
#include "pfParameter.h"

#include "pfParameterUI.h"
#include "pfUndo.h"

#include <cmath>
#include <limits>

namespace {

// Every parameter's Randomize advances this one state. It starts at 1, so draws made before
// pfRandomSeed repeat from run to run.
uint32_t g_nRandomState = 1;

}  // namespace

void MirrorIntoRange(double& v, int32_t n)
{
    if (!std::isfinite(v))
        return;
    if (n <= 0) {
        // An empty range: fold onto the non-negative side only.
        if (v < 0.0)
            v = -v;
        return;
    }
    const double fN = n;
    if (v >= 0.0 && v < fN)
        return;

    // Worked example with n = 10: v = 25 gives k = 2, even, so 5; v = 35 gives k = 3, odd, so 10 -
    // 5 = 5; v = -13 gives k = -1 by truncation toward zero, so -13 + 10 + 10 = 7.
    const double q = v / fN;
    // Below 2^31 the truncated quotient fits in an int32, so the cast is defined.
    if (std::fabs(q) < 2147483648.0) {
        const int32_t k = static_cast<int32_t>(q);
        const double kn = static_cast<double>(k) * fN;
        if (v >= fN)
            v = (k % 2 != 0) ? fN - (v - kn) : v - kn;
        else
            v = (k % 2 == 0) ? kn - v : v - kn + fN;
        // Rounding of v / n can leave a hair outside the range.
        if (v < 0.0)
            v = 0.0;
        else if (v > fN)
            v = fN;
    } else {
        // Too many periods for an integer count: the wave is even and
        // periodic, and fmod is exact at any magnitude.
        const double m = std::fmod(std::fabs(v), 2.0 * fN);
        v = (m < fN) ? m : 2.0 * fN - m;
    }
    // The fold can land exactly on n, which is moved just inside so the result stays below n.
    if (v == fN)
        v = fN - 0.0001;
}

int32_t pfSaturateToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    // Out-of-range values are caught before the cast, because casting them to int32 would be
    // undefined.
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void pfRandomSeed(uint32_t nSeed)
{
    g_nRandomState = nSeed;
}

int32_t pfRandomNext()
{
    // Unsigned arithmetic wraps modulo 2^32, so the state can be advanced forever.
    g_nRandomState = g_nRandomState * 214013u + 2531011u;
    // The result is always in 0 to 32767.
    return static_cast<int32_t>((g_nRandomState >> 16) & 0x7FFFu);
}

double pfRandomDraw()
{
    return pfRandomNext() * 3.051850947599719e-05;
}

pfParameter::~pfParameter() = default;

void pfParameter::UpdateUI()
{
    if (m_pBinding != nullptr)
        m_pBinding->Update();
}

ReadDescriptorProcs* pfScriptReadProcs(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr || pFilterRecord->descriptorParameters == nullptr)
        return nullptr;
    return pFilterRecord->descriptorParameters->readDescriptorProcs;
}

WriteDescriptorProcs* pfScriptWriteProcs(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr || pFilterRecord->descriptorParameters == nullptr)
        return nullptr;
    return pFilterRecord->descriptorParameters->writeDescriptorProcs;
}

void pfScriptWriteInteger(FilterRecord* pFilterRecord, PIWriteDescriptor token, DescriptorKeyID nOwnKey,
                          int32_t nValue)
{
    WriteDescriptorProcs* pProcs = pfScriptWriteProcs(pFilterRecord);
    // A key of 0 means the parameter has no scripting key, so nothing is written.
    if (nOwnKey == 0 || pProcs == nullptr || pProcs->putIntegerProc == nullptr)
        return;
    pProcs->putIntegerProc(token, nOwnKey, nValue);
}

bool pfScriptReadInteger(FilterRecord* pFilterRecord, PIReadDescriptor token, DescriptorKeyID nOwnKey,
                         DescriptorKeyID key, int32_t* pValue)
{
    ReadDescriptorProcs* pProcs = pfScriptReadProcs(pFilterRecord);
    if (nOwnKey == 0 || nOwnKey != key || pProcs == nullptr || pProcs->getIntegerProc == nullptr)
        return false;
    int32_t value = 0;
    // The value is copied out only on noErr, so a failed read leaves *pValue untouched.
    if (pProcs->getIntegerProc(token, &value) != noErr)
        return false;
    *pValue = value;
    return true;
}
