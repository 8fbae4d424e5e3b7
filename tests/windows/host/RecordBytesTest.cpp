// The record and suites as bytes: read back at the offsets real hosts use,
// not through our header's field names, so that a header that agreed with
// itself but not with the hosts fails here too. Offsets are those of a
// 32-bit host, then a 64-bit one.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

constexpr bool k64 = sizeof(void*) == 8;

template <typename T>
T At(const void* pBlock, size_t nX86, size_t nX64)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(pBlock) + (k64 ? nX64 : nX86), sizeof value);
    return value;
}

void* PointerAt(const void* pBlock, size_t nX86, size_t nX64)
{
    return At<void*>(pBlock, nX86, nX64);
}

template <typename F>
void* Address(F pFunction)
{
    return reinterpret_cast<void*>(pFunction);
}

TestImage Rgb160x120()
{
    TestImage image(160, 120, 3, false, 8);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            for (int32_t p = 0; p < 3; ++p)
                image.Set(x, y, p, uint16_t((x + y + 40 * p) & 255));
    return image;
}

TEST(RecordBytes, StandWhereHostsPutThem)
{
    TestHost host;
    host.SetImage(Rgb160x120());
    host.PrepareRecord();
    const FilterRecord& r = host.Record();
    const void* p = &r;

    EXPECT_EQ(PointerAt(p, 4, 4), Address(r.abortProc));
    EXPECT_EQ(PointerAt(p, 8, 12), Address(r.progressProc));
    EXPECT_EQ(At<int16_t>(p, 16, 28), 120);  // imageSize.v
    EXPECT_EQ(At<int16_t>(p, 18, 30), 160);  // imageSize.h
    EXPECT_EQ(At<int16_t>(p, 20, 32), 3);    // planes
    EXPECT_EQ(At<int16_t>(p, 26, 38), 120);  // filterRect.bottom
    EXPECT_EQ(At<int16_t>(p, 28, 40), 160);  // filterRect.right
    EXPECT_EQ(At<int32_t>(p, 44, 56), r.maxSpace);
    EXPECT_GT(At<int32_t>(p, 44, 56), 0);
    EXPECT_EQ(At<uint8_t>(p, 93, 113), 0);  // haveMask
    EXPECT_EQ(At<uint32_t>(p, 120, 144), FourCC('V', 'T', 'H', 'O'));  // hostSig
    EXPECT_EQ(At<int16_t>(p, 128, 156), plugInModeRGBColor);
    EXPECT_EQ(At<int32_t>(p, 132, 160), 96 << 16);  // imageHRes
    EXPECT_EQ(At<int16_t>(p, 144, 172), 120);       // wholeSize.v
    EXPECT_EQ(PointerAt(p, 188, 216), static_cast<void*>(r.platformData));
    EXPECT_EQ(PointerAt(p, 192, 224), static_cast<void*>(r.bufferProcs));
    EXPECT_EQ(PointerAt(p, 208, 256), static_cast<void*>(r.handleProcs));
    EXPECT_EQ(At<int16_t>(p, 216, 268), 1);   // filterCase
    EXPECT_EQ(At<int16_t>(p, 218, 270), -1);  // dummyPlaneValue
    EXPECT_EQ(PointerAt(p, 224, 280), Address(r.advanceState));
    EXPECT_NE(PointerAt(p, 224, 280), nullptr);
    EXPECT_EQ(At<int32_t>(p, 248, 312), 0x10000);  // inputRate
    EXPECT_EQ(PointerAt(p, 256, 320), Address(r.colorServices));
    EXPECT_EQ(At<int16_t>(p, 260, 328), 3);  // inLayerPlanes
    EXPECT_EQ(At<int16_t>(p, 268, 336), 0);  // inNonLayerPlanes
    EXPECT_EQ(PointerAt(p, 356, 432), static_cast<void*>(r.descriptorParameters));
    EXPECT_EQ(At<int32_t>(p, 380, 480), 8);  // depth, 32 bits wide
    EXPECT_EQ(At<int32_t>(p, 380, 480), r.depth);

    // The suites, with natural alignment: the first procedure after the two
    // 16-bit header fields at 4 or 8.
    const void* b = r.bufferProcs;
    EXPECT_EQ(At<int16_t>(b, 2, 2), 8);
    EXPECT_EQ(PointerAt(b, 4, 8), Address(r.bufferProcs->allocateProc));
    EXPECT_EQ(PointerAt(b, 20, 40), Address(r.bufferProcs->spaceProc));
    EXPECT_EQ(PointerAt(b, 32, 64), Address(r.bufferProcs->spaceProc64));
    const void* h = r.handleProcs;
    EXPECT_EQ(At<int16_t>(h, 2, 2), 8);
    EXPECT_EQ(PointerAt(h, 4, 8), Address(r.handleProcs->newProc));
    EXPECT_EQ(PointerAt(h, 32, 64), Address(r.handleProcs->disposeRegularHandleProc));
    const void* d = r.descriptorParameters;
    EXPECT_EQ(At<int16_t>(d, 2, 2), plugInDialogDisplay);  // playInfo
    EXPECT_EQ(PointerAt(d, 12, 16), static_cast<void*>(r.descriptorParameters->writeDescriptorProcs));
    EXPECT_EQ(PointerAt(d, 16, 24), static_cast<void*>(r.descriptorParameters->readDescriptorProcs));
    const void* rd = r.descriptorParameters->readDescriptorProcs;
    EXPECT_EQ(At<int16_t>(rd, 2, 2), 18);
    EXPECT_EQ(PointerAt(rd, 72, 144), Address(r.descriptorParameters->readDescriptorProcs->getPinnedUnitFloatProc));
    const void* wd = r.descriptorParameters->writeDescriptorProcs;
    EXPECT_EQ(At<int16_t>(wd, 2, 2), 16);
    EXPECT_EQ(PointerAt(wd, 64, 128), Address(r.descriptorParameters->writeDescriptorProcs->putScopedObjectProc));
    EXPECT_EQ(At<intptr_t>(r.platformData, 0, 0), host.WindowHandle());
}

// The plug-in's own writes land where the host reads them: the probe asks
// for its image and the host sees the request at the hosts' offsets.
TEST(RecordBytes, APlugInsRequestArrivesWhereHostsReadIt)
{
    const char* szProbe = PF_TEST_BIN_DIR "/Probe.8bf";
    if (GetFileAttributesA(szProbe) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no probe plug-in at " << szProbe;
    TestHost host;
    host.SetImage(Rgb160x120());
    host.Options().nPlayInfo = plugInDialogSilent;
    int nRequests = 0;
    host.Options().onAdvanceState = [&](const FilterRecord& r) {
        const void* p = &r;
        if (At<int16_t>(p, 56, 68) == 0)  // inRect.bottom: an empty request ends the run
            return;
        ++nRequests;
        EXPECT_EQ(At<int16_t>(p, 52, 64), 0);     // inRect.top
        EXPECT_EQ(At<int16_t>(p, 56, 68), 120);   // inRect.bottom
        EXPECT_EQ(At<int16_t>(p, 58, 70), 160);   // inRect.right
        EXPECT_EQ(At<int16_t>(p, 62, 74), 2);     // inHiPlane
        EXPECT_EQ(At<int16_t>(p, 68, 80), 120);   // outRect.bottom
        EXPECT_EQ(At<int16_t>(p, 74, 86), 2);     // outHiPlane
        EXPECT_EQ(At<int32_t>(p, 248, 312), 0x10000);  // inputRate
    };
    ASSERT_TRUE(host.Load(szProbe)) << host.Error();
    EXPECT_EQ(host.RunFilter(), noErr);
    EXPECT_GE(nRequests, 1);
    EXPECT_EQ(host.GetCounters().nTailWrites, 0);
}

}  // namespace
