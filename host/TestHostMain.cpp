// The test host program: runs one filter plug-in on one PNG image.
#include "HostMemory.h"
#include "HostStatus.h"
#include "PngFile.h"
#include "ReportedMessage.h"
#include "TestHost.h"
#include "TestHostCommandLine.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Gives the name printed for a selector code; any code not listed prints as "Selector".
const char* SelectorName(int16_t nSelector)
{
    switch (nSelector) {
    case filterSelectorAbout: return "About";
    case filterSelectorParameters: return "Parameters";
    case filterSelectorPrepare: return "Prepare";
    case filterSelectorStart: return "Start";
    case filterSelectorContinue: return "Continue";
    case filterSelectorFinish: return "Finish";
    default: return "Selector";
    }
}

// strReason: what the plug-in told its user, for a status 1.
void PrintCalls(const TestHost& host, const std::string& strReason)
{
    // Continue calls are summed up; there may be many.
    for (const SelectorCall& call : host.Calls())
        if (call.nSelector != filterSelectorContinue || call.nStatus != noErr)
            std::printf("%s: %s%s\n", SelectorName(call.nSelector), HostStatusText(call.nStatus, strReason).c_str(),
                        call.fStored ? "" : " (no status stored)");
}

// Why a plug-in gave up with status 1: the message it showed, or what it
// must have missed in the host.
std::string ReasonOf(const ReportedMessage& message, const TestHostOptions& options)
{
    if (!message.Last().empty())
        return message.Last();
    // Used only when the plug-in showed no message: a missing progress or advance-state procedure
    // is given as the likely cause.
    if (!options.fProgress || !options.fAdvanceState)
        return "the host offers no progress or advance-state procedure";
    // An empty reason means there is nothing to add to the status text.
    return std::string();
}

// The input as the run gets it, converted as the command line asks; false
// with the reason when it is damaged, too large for the record, or too large
// for this process to hold beside its result. The size is known from the
// file's header, so an image that cannot be held is refused before it is
// read.
bool LoadImage(const TestHostCommandLine& cmd, TestImage& image, std::string& strError)
{
    PngPixels header;
    std::string strTooLarge = "image too large: more than this process can hold";
    // If the header cannot be read, the size checks are skipped and LoadPng below reports the
    // file's error.
    if (PngFile::ReadHeader(cmd.strInput, header)) {
        if (header.nWidth > 32767 || header.nHeight > 32767) {
            // The record's sizes are 16-bit.
            strError = cmd.strInput + " is larger than 32767 pixels";
            return false;
        }
        // Predicts the shape that the conversions below will produce. --grey forces one colour
        // plane and --rgb three; otherwise a 2-channel PNG gives one colour plane with
        // transparency, and a 4-channel PNG gives three with transparency.
        const int32_t nColourPlanes = cmd.fGrey ? 1 : cmd.fRgb ? 3 : header.nChannels >= 3 ? 3 : 1;
        const bool fAlpha = cmd.fAlpha || (!cmd.fNoAlpha && (header.nChannels == 2 || header.nChannels == 4));
        const int32_t nDepth = cmd.nDepth ? cmd.nDepth : header.nBits;
        // Twice the image's bytes: the input and the result are held at the same time.
        const int64_t nNeeded = 2 * TestImage::Bytes(header.nWidth, header.nHeight,
                                                     nColourPlanes + (fAlpha ? 1 : 0) + cmd.nExtraPlanes, nDepth);
        // The megabyte figure is rounded up, so a single byte over a whole megabyte counts as one
        // more.
        strTooLarge = "image too large: " +
                      TestImage::ShapeText(header.nWidth, header.nHeight, nColourPlanes, fAlpha, cmd.nExtraPlanes,
                                           nDepth) +
                      " needs " + std::to_string((nNeeded + (1 << 20) - 1) >> 20) +
                      " MB (the image and its result), more than this process can hold";
        if (nNeeded > ProcessMemoryAvailable()) {
            strError = strTooLarge;
            return false;
        }
    }
    bool fLoaded = false;
    // The load and the conversions run under OrWhenMemoryFull, and a false result here means
    // memory ran out. A file error instead returns true with fLoaded false, so that error keeps
    // its own message.
    const bool fHeld = OrWhenMemoryFull(false, [&] {
        fLoaded = image.LoadPng(cmd.strInput, strError);
        if (!fLoaded)
            return true;
        if (cmd.fGrey)
            image.ToGrey();
        if (cmd.fRgb)
            image.ToRgb();
        if (cmd.fAlpha)
            image.AddAlpha();
        if (cmd.fNoAlpha)
            image.DropAlpha();
        // The depth is converted after the colour and transparency changes, and the extra planes
        // are added last. This way their pattern is generated directly at the final depth and is
        // not rescaled from 8 bits.
        if (cmd.nDepth)
            image.ConvertDepth(cmd.nDepth);
        image.SetExtraPlanes(cmd.nExtraPlanes);
        return true;
    });
    if (!fHeld) {
        // Replacing the image frees whatever was allocated before memory ran out.
        image = TestImage();
        strError = strTooLarge;
        return false;
    }
    return fLoaded;
}

// Steps run in this order: parse, help, copy the options into the host, load the replay file and
// apply the breaks in order, load the image and mask, load the plug-in, then About or the repeated
// runs, then record, output and unload. Errors before the plug-in runs exit with kExitUsage.
int Run(int argc, char** argv)
{
    std::vector<std::string> lstArgs(argv + 1, argv + argc);
    TestHostCommandLine cmd;
    std::string strError;
    if (!cmd.Parse(lstArgs, strError)) {
        std::fprintf(stderr, "TestHost: %s\n\n%s", strError.c_str(), TestHostCommandLine::Usage().c_str());
        return kExitUsage;
    }
    if (cmd.fHelp) {
        std::printf("%s", TestHostCommandLine::Usage().c_str());
        return kExitOk;
    }

    TestHost host;
    // The options are copied first, so the replayed descriptor list is loaded into the host's own
    // copy.
    host.Options() = cmd.options;
    if (!cmd.strReplay.empty() &&
        !DescriptorFile::Load(cmd.strReplay, host.Options().lstDescriptor, strError)) {
        std::fprintf(stderr, "TestHost: %s\n", strError.c_str());
        return kExitUsage;
    }
    for (const std::string& strBreak : cmd.lstBreaks) {
        if (!DescriptorFile::Break(host.Options().lstDescriptor, strBreak, strError)) {
            std::fprintf(stderr, "TestHost: %s: %s\n", cmd.strReplay.c_str(), strError.c_str());
            return kExitUsage;
        }
    }
    // The input path is empty only with --about given a single positional.
    if (!cmd.strInput.empty()) {
        TestImage image;
        if (!LoadImage(cmd, image, strError)) {
            std::fprintf(stderr, "TestHost: %s\n", strError.c_str());
            return kExitUsage;
        }
        std::printf("image: %dx%d, %d colour plane%s%s%s, %d-bit\n", image.Width(), image.Height(),
                    image.ColourPlanes(), image.ColourPlanes() == 1 ? "" : "s",
                    image.HasAlpha() ? " and transparency" : "",
                    image.ExtraPlanes() ? (", " + std::to_string(image.ExtraPlanes()) + " extra").c_str() : "",
                    image.Depth());
        host.SetImage(std::move(image));
    }
    if (!cmd.strMask.empty()) {
        TestImage mask;
        if (!mask.LoadPng(cmd.strMask, strError) || !host.SetMask(mask, strError)) {
            std::fprintf(stderr, "TestHost: %s\n", strError.c_str());
            return kExitUsage;
        }
    }
    if (!host.Load(cmd.strPlugin)) {
        std::fprintf(stderr, "TestHost: %s\n", host.Error().c_str());
        return kExitUsage;
    }
    std::printf("plug-in: %s, entry %s%s\n", cmd.strPlugin.c_str(), host.EntryName().c_str(),
                host.HasPropertyList() ? " (from its property list)" : " (no property list)");

    int nExit = kExitOk;
    // The message object is created before the selector call and read after it to find the reason
    // for a failure.
    if (cmd.fAbout) {
        host.PrepareRecord();
        ReportedMessage message;
        OSErr nStatus = host.About();
        PrintCalls(host, ReasonOf(message, host.Options()));
        host.Unload();
        return nStatus == noErr ? kExitOk : kExitSelectorFailed;
    }

    // nExit only moves upward across runs. A failed selector sets 1 only while the code is still
    // 0, and a leak or misuse in any run sets 2, which later runs do not lower.
    for (int32_t nRun = 0; nRun < cmd.nRepeat; ++nRun) {
        if (cmd.nRepeat > 1)
            std::printf("run %d\n", nRun + 1);
        ReportedMessage message;
        OSErr nStatus = host.RunFilter();
        PrintCalls(host, ReasonOf(message, host.Options()));
        // The host's own error is printed only for a failed run that has one.
        if (nStatus != noErr && !host.Error().empty())
            std::printf("host: %s\n", host.Error().c_str());
        const TestHost::Counters& counters = host.GetCounters();
        const HostDescriptorSuite::Counters& descriptors = host.Descriptors().GetCounters();
        std::printf("progress calls: %d, abort tests: %d, advance-state calls: %d, continue calls: %d, "
                    "colour requests: %d\n",
                    counters.nProgressCalls, counters.nAbortCalls, counters.nAdvanceStateCalls,
                    counters.nContinueCalls, counters.nColorServicesCalls);
        std::printf("buffers left: %d (granted %d, refused %d, failed locks %d, misuses %d)\n", host.BuffersLeft(),
                    host.Buffers().Allocations(), host.Buffers().Refusals(), host.Buffers().LockFailures(),
                    host.Buffers().Misuses());
        std::printf("handles left: %d (misuses %d), descriptor tokens left: %d (misuses %d, type mismatches %d, "
                    "values cut short %d)\n",
                    host.HandlesLeft(), host.Handles().Misuses(), host.TokensLeft(), descriptors.nMisuses,
                    descriptors.nTypeMismatches, descriptors.nTruncatedValues);
        std::printf("buffer overruns: %d, calls from other threads: %d\n", counters.nOverruns,
                    counters.nOffThreadCalls);
        std::printf("render: %.1f ms in the plug-in, %.1f ms with the host's deliveries\n",
                    host.PluginSeconds() * 1000, host.RunSeconds() * 1000);
        if (nStatus != noErr && nExit == kExitOk)
            nExit = kExitSelectorFailed;
        // Any one of these counters flags the run, even when every selector succeeded.
        if (host.Leaks() || counters.nOverruns || counters.nOffThreadCalls || counters.nUnstoredResults ||
            host.Buffers().Misuses() || host.Handles().Misuses() || descriptors.nMisuses)
            nExit = kExitLeak;
    }

    // The record is saved once, after all runs. A save failure gives exit code 3, which replaces
    // any earlier code.
    if (!cmd.strRecord.empty()) {
        if (!host.HasRecorded()) {
            std::printf("nothing recorded\n");
        } else if (!DescriptorFile::Save(cmd.strRecord, host.Recorded(), strError)) {
            std::fprintf(stderr, "TestHost: %s\n", strError.c_str());
            nExit = kExitUsage;
        } else {
            std::printf("recorded %d items to %s\n", int(host.Recorded().size()), cmd.strRecord.c_str());
        }
    }
    // The output is skipped only when the code is 1 at this point, so a run that leaked or misused
    // services still writes its result.
    if (nExit != kExitSelectorFailed && !cmd.strOutput.empty()) {
        if (!host.Result().SavePng(cmd.strOutput, strError)) {
            std::fprintf(stderr, "TestHost: %s\n", strError.c_str());
            nExit = kExitUsage;
        } else {
            std::printf("wrote %s\n", cmd.strOutput.c_str());
        }
    }
    host.Unload();
    return nExit;
}

}  // namespace

int main(int argc, char** argv)
{
    // What the host could not hold beyond what it checks before: one line,
    // not an abort.
    const int nExit = OrWhenMemoryFull(-1, [argc, argv] { return Run(argc, argv); });
    // Run only returns codes 0 to 3, so -1 can only come from OrWhenMemoryFull when memory ran
    // out.
    if (nExit >= 0)
        return nExit;
    std::fprintf(stderr, "TestHost: out of memory\n");
    return kExitUsage;
}
