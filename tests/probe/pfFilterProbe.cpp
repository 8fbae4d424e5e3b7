// A plug-in that exercises the framework end to end: it inverts the colour
// planes one row per task on all processors, through a host buffer per task,
// and reports progress from the calling thread. One task per row keeps the
// calling thread busy too, so a cancel in the host is seen promptly.
#include "pfEntry.h"

#include <cstring>

namespace {

struct Band {
    pfFilter* pHost;
    FilterRecord* pRecord;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nPlanes;
    int32_t nColourPlanes;
    int32_t nComponentSize;
};

int32_t InvertBand(void* context, int32_t index, int32_t count, int32_t isCallingThread)
{
    const Band& b = *static_cast<Band*>(context);
    int32_t top = int32_t(int64_t(b.nHeight) * index / count);
    int32_t bottom = int32_t(int64_t(b.nHeight) * (index + 1) / count);
    uint64_t rowBytes = uint64_t(b.nWidth) * b.nPlanes * b.nComponentSize;
    auto* scratch = static_cast<uint8_t*>(b.pHost->Allocate(rowBytes));
    if (scratch == nullptr)
        return b.pHost->OutOfMemoryError();
    int32_t status = b.pHost->NoError();
    for (int32_t y = top; y < bottom && status == b.pHost->NoError(); ++y) {
        const auto* in = static_cast<const uint8_t*>(b.pRecord->inData) + int64_t(y) * b.pRecord->inRowBytes;
        auto* out = static_cast<uint8_t*>(b.pRecord->outData) + int64_t(y) * b.pRecord->outRowBytes;
        std::memcpy(scratch, in, rowBytes);
        for (int32_t x = 0; x < b.nWidth; ++x) {
            for (int32_t c = 0; c < b.nColourPlanes; ++c) {
                int64_t i = int64_t(x) * b.nPlanes + c;
                if (b.nComponentSize == 2) {
                    uint16_t v;
                    std::memcpy(&v, scratch + 2 * i, 2);
                    v = static_cast<uint16_t>(v > 32768 ? 0 : 32768 - v);
                    std::memcpy(scratch + 2 * i, &v, 2);
                } else {
                    scratch[i] = static_cast<uint8_t>(255 - scratch[i]);
                }
            }
        }
        std::memcpy(out, scratch, rowBytes);
        if (isCallingThread)
            status = b.pHost->Progress(index + 1, count);
    }
    b.pHost->Free(scratch);
    return status;
}

}  // namespace

class pfFilterProbe : public pfFilter {
public:
    pfFilterProbe(std::string name, int32_t major, int32_t minor, int32_t revision, std::string description)
        : pfFilter(std::move(name), major, minor, revision, std::move(description))
    {
    }

    int16_t Process(FilterRecord* r) override
    {
        Band band{this, r, r->outRect.right - r->outRect.left, r->outRect.bottom - r->outRect.top,
                  r->inHiPlane - r->inLoPlane + 1, r->inLayerPlanes > 0 ? r->inLayerPlanes : r->planes,
                  r->depth == 16 ? 2 : 1};
        if (band.nColourPlanes > band.nPlanes)
            band.nColourPlanes = band.nPlanes;
        if (band.nWidth <= 0 || band.nHeight <= 0 || r->inData == nullptr || r->outData == nullptr)
            return noErr;
        return static_cast<int16_t>(RunParallel(band.nHeight, &band, InvertBand));
    }
    void SetDefaults(bool) override {}
    const char* GetTitle() const override { return "Probe"; }
};

PF_DEFINE_ENTRYPOINT(pfFilterProbe, "Velmora \xBBProbe\xAB", "Inverts the image to test the framework.\n"
                                                               "Built for the test suite only.\n")
