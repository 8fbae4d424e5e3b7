// The Rec. 709 transfer curve and the two 32768-entry lookup tables through
// which every Quadrill blur averages in linear light: the decode table turns
// a stored component into linear light, the encode table turns a linear mean
// back. With gamma correction off the same tables hold the identity, so the
// blurs run one code path for both settings.
//
// The lookups scale by 32767 while the tables are built over 32768 steps, so
// a component passed through both tables comes back a little darker (one
// level in 8-bit); the blurs' results depend on that and keep it.
#ifndef PLUGINS_QUADRILL_QUADRILLTRANSFER_H
#define PLUGINS_QUADRILL_QUADRILLTRANSFER_H

#include <cmath>
#include <cstdint>

constexpr int32_t kQuadrillTableSize = 32768;
constexpr int32_t kQuadrillLastEntry = kQuadrillTableSize - 1;

inline double Rec709ToLinear(double x)
{
    if (x <= 0.081)
        return x / 4.5;
    return std::pow((x + 0.099) / 1.099, 1.0 / 0.45);
}

inline double LinearToRec709(double x)
{
    if (x < 0.018)
        return 4.5 * x;
    return 1.099 * std::pow(x, 0.45) - 0.099;
}

// Entry i = S x T(i / D), T the decode curve or the identity.
inline void BuildLinearDecodeTable(float* pTable, bool bGammaCorrection, double fSteps, double fScale)
{
    for (int32_t i = 0; i < kQuadrillTableSize; ++i) {
        const double x = i / fSteps;
        pTable[i] = static_cast<float>(bGammaCorrection ? fScale * Rec709ToLinear(x) : x * fScale);
    }
}

// Entry i = S x E(i / 32768), E the encode curve or the identity.
inline void BuildRec709EncodeTable(float* pTable, bool bGammaCorrection, double fScale)
{
    for (int32_t i = 0; i < kQuadrillTableSize; ++i) {
        const double x = i / 32768.0;
        pTable[i] = static_cast<float>(bGammaCorrection ? fScale * LinearToRec709(x) : x * fScale);
    }
}

// The table index of a value v on the scale 0..MAX: trunc(v x 32767 / MAX),
// held inside the table. Hosts may deliver 16-bit samples above 32768 and
// means may round a hair below 0; neither may read outside the table (a NaN
// reads entry 0).
template <int MAX>
inline int32_t QuadrillTableIndex(double v)
{
    const double t = v * 32767.0 * (1.0 / MAX);
    if (!(t > 0.0))
        return 0;
    if (t >= static_cast<double>(kQuadrillLastEntry))
        return kQuadrillLastEntry;
    return static_cast<int32_t>(t);
}

// A stored component as the blurs read it: never above full scale.
template <int MAX, class T>
inline int32_t QuadrillSample(T v)
{
    if constexpr (MAX == 32768)
        return v > MAX ? MAX : static_cast<int32_t>(v);
    else
        return static_cast<int32_t>(v);
}

#endif
