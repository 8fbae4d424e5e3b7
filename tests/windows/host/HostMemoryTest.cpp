// The test host when memory runs short: what it cannot serve reaches the
// plug-in as the out-of-memory status, an image it cannot hold is refused in
// one line, and with its default space it renders what a real host renders.
#include "TestHost.h"
#include "TestHostCommandLine.h"
#include "TestHostProgram.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using testhostprogram::RunTestHost;
using testhostprogram::TempPath;
using testhostprogram::WriteFile;

bool Built(const std::string& strPath) { return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A PNG file of this header and, where given, these bytes as its image data
// (no real image): the host judges the file by its header first.
void WritePngHeader(const std::string& strPath, uint32_t nWidth, uint32_t nHeight, uint8_t nBits, uint8_t nColourType,
                    const std::string& strData = std::string())
{
    auto big32 = [](uint32_t n) {
        return std::string{char(uint8_t(n >> 24)), char(uint8_t(n >> 16)), char(uint8_t(n >> 8)), char(uint8_t(n))};
    };
    // The reader checks no checksum: each is left 0.
    auto chunk = [&big32](const char* szType, const std::string& strBody) {
        return big32(uint32_t(strBody.size())) + szType + strBody + big32(0);
    };
    std::string str("\x89PNG\r\n\x1A\n", 8);
    str += chunk("IHDR", big32(nWidth) + big32(nHeight) + std::string{char(nBits), char(nColourType), 0, 0, 0});
    if (!strData.empty())
        str += chunk("IDAT", strData);
    str += chunk("IEND", "");
    WriteFile(strPath, str);
}

}  // namespace

// The plug-in's buffers and the image data it requested come out of one
// space: the host's requests are refused as soon as they do not fit, and the
// buffers as soon as they do not fit beside them.
TEST(HostMemory, WhatTheSpaceCannotServeReachesThePlugInAsOutOfMemory)
{
    const std::string strProbe = PF_TEST_BIN_DIR "/Probe.8bf";
    if (!Built(strProbe))
        GTEST_SKIP() << "no probe plug-in at " << strProbe;
    TestHost host;
    ASSERT_TRUE(host.Load(strProbe)) << host.Error();
    host.Options().fDescriptor = true;
    host.Options().nPlayInfo = plugInDialogSilent;
    TestImage image(23, 17, 3, false, 8);
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 23; ++x)
            image.Set(x, y, 1, uint16_t(x * 10 + y));
    // The probe asks for the whole image in and out, three planes of a byte.
    const int64_t nRequests = 2 * (23 * 17 * 3);

    struct Case {
        const char* szWhat;
        int64_t nSpace;
        OSErr nStart;
        bool fRefusedBuffers;
    };
    const Case kCases[] = {
        {"the requests do not fit", nRequests - 1, memFullErr, false},
        {"the requests fit, the probe's buffers not beside them", nRequests, memFullErr, true},
        {"room for both", nRequests + (int64_t(1) << 20), noErr, false},
    };
    for (const Case& c : kCases) {
        host.SetImage(image);
        host.Options().bufferLimits.nSpace = c.nSpace;
        EXPECT_EQ(host.RunFilter(), c.nStart) << c.szWhat;
        ASSERT_FALSE(host.Calls().empty());
        EXPECT_EQ(host.Calls().back().nSelector, c.nStart ? filterSelectorStart : filterSelectorFinish) << c.szWhat;
        EXPECT_EQ(host.GetCounters().nAdvanceStateCalls, 1) << c.szWhat;
        EXPECT_EQ(host.Buffers().Refusals() > 0, c.fRefusedBuffers) << c.szWhat;
        EXPECT_EQ(host.Result() == image, c.nStart != noErr) << c.szWhat;
        EXPECT_EQ(host.Leaks(), 0) << c.szWhat;
    }
}

// What the program says when it cannot run: one line with the reason, and
// exit code 3; a plug-in's refusal is printed with its meaning.
TEST(HostMemory, TheProgramRefusesWhatItCannotHoldInOneLine)
{
    const std::string strProbe = PF_TEST_BIN_DIR "/Probe.8bf";
    if (!Built(strProbe))
        GTEST_SKIP() << "no probe plug-in at " << strProbe;
    const std::string strIn = TempPath("memory-in.png");
    const std::string strOut = TempPath("memory-out.png");
    // The largest image the record can describe, with the most planes the
    // command line adds: twice (the image and its result) 32767 x 32767
    // pixels of 20 planes of 2 bytes, in MB rounded up.
    const uint64_t nHuge = 2ull * 32767 * 32767 * 20 * 2;
    const std::string strHugeMB = std::to_string((nHuge + (1u << 20) - 1) >> 20);
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    if (status.ullAvailPhys >= nHuge && status.ullAvailVirtual >= nHuge)
        GTEST_SKIP() << "this machine could hold " << strHugeMB << " MB";

    struct Case {
        const char* szWhat;
        uint32_t nWidth, nHeight;
        uint8_t nBits, nColourType;
        std::string strData;
        const char* szOptions;
        DWORD nExit;
        std::string strExpected;
        bool fOneLine;
    };
    const Case kCases[] = {
        {"an image too large to hold", 32767, 32767, 16, 6, "", " --extra-planes 16", DWORD(kExitUsage),
         "TestHost: image too large: 32767 x 32767 16-bit RGB with transparency and 16 extra planes needs " +
             strHugeMB + " MB (the image and its result), more than this process can hold",
         true},
        {"an image wider than the record", 40000, 1, 8, 0, "", "", DWORD(kExitUsage),
         "TestHost: " + strIn + " is larger than 32767 pixels", true},
        {"damaged image data", 100, 100, 8, 0, std::string(16, 'x'), "", DWORD(kExitUsage),
         "damaged image data", true},
        {"buffer space too small for the requests", 23, 17, 8, 2, "", " --buffer-space 1000",
         DWORD(kExitSelectorFailed), "Start: -108 (out of memory)", false},
    };
    for (const Case& c : kCases) {
        if (c.nExit == DWORD(kExitSelectorFailed)) {
            std::string strError;
            ASSERT_TRUE(TestImage(int32_t(c.nWidth), int32_t(c.nHeight), 3, false, 8).SavePng(strIn, strError))
                << strError;
        } else {
            WritePngHeader(strIn, c.nWidth, c.nHeight, c.nBits, c.nColourType, c.strData);
        }
        std::string strOutput;
        const DWORD nExit = RunTestHost("\"" + strProbe + "\" \"" + strIn + "\" \"" + strOut + "\" --silent" +
                                            c.szOptions,
                                        strOutput);
        EXPECT_EQ(nExit, c.nExit) << c.szWhat << "\n" << strOutput;
        EXPECT_NE(strOutput.find(c.strExpected), std::string::npos) << c.szWhat << "\n" << strOutput;
        if (c.fOneLine) {
            EXPECT_EQ(std::count(strOutput.begin(), strOutput.end(), '\n'), 1) << c.szWhat << "\n" << strOutput;
        }
    }
    DeleteFileA(strIn.c_str());
    DeleteFileA(strOut.c_str());
}

// A real 32-bit host gives its plug-ins 4 GB of addresses rather than 2.
TEST(HostMemory, TheProgramIsLargeAddressAware)
{
    const std::string strExe = PF_BIN_DIR "/TestHost.exe";
    FILE* f = std::fopen(strExe.c_str(), "rb");
    ASSERT_NE(f, nullptr) << strExe;
    uint8_t aHead[4096] = {};
    const size_t nRead = std::fread(aHead, 1, sizeof aHead, f);
    std::fclose(f);
    ASSERT_GE(nRead, 0x40u);
    uint32_t nPe = 0;
    std::memcpy(&nPe, aHead + 0x3C, 4);
    ASSERT_LE(size_t(nPe) + 24, nRead);
    ASSERT_EQ(std::memcmp(aHead + nPe, "PE\0\0", 4), 0);
    uint16_t nCharacteristics = 0;
    std::memcpy(&nCharacteristics, aHead + nPe + 4 + 18, 2);
    EXPECT_NE(nCharacteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE, 0) << std::hex << nCharacteristics;
}

// 4000 x 3000 pixels of 16-bit RGB with transparency, which a real host
// renders with every plug-in: the default space must allow it.
TEST(HostMemory, TheDefaultSpaceRendersALargeImage)
{
    if (sizeof(void*) != 8)
        GTEST_SKIP() << "run in the 64-bit build only: 32-bit programs here are emulated, and slow";
    TestImage image(4000, 3000, 3, true, 16);
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint16_t* p = image.Row16(y);
        for (int32_t x = 0; x < image.Width(); ++x, p += 4) {
            p[0] = uint16_t(x * 8);
            p[1] = uint16_t(y * 10);
            p[2] = uint16_t((x + y) * 4);
            p[3] = uint16_t(32768 - y * 5);
        }
    }
    for (const char* szName : {"Vortane", "Tilmera"}) {
        const std::string strPlugin = std::string(PF_BIN_DIR "/") + szName + ".8bf";
        if (!Built(strPlugin)) {
            ADD_FAILURE() << strPlugin << " is not built";
            continue;
        }
        TestHost host;
        ASSERT_TRUE(host.Load(strPlugin)) << host.Error();
        host.Options().fDescriptor = true;
        host.Options().nPlayInfo = plugInDialogSilent;
        host.SetImage(image);
        EXPECT_EQ(host.RunFilter(), noErr) << szName << ": " << host.Error();
        EXPECT_EQ(host.Buffers().Refusals(), 0) << szName;
        EXPECT_FALSE(host.Result() == image) << szName;
        EXPECT_EQ(host.Leaks(), 0) << szName;
    }
}
