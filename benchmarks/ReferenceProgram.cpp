/*
 * Times our renders against shell commands or a second callable and reports medians as benchmark
 * counters. TimeAgainst and TimeSideBySide each collect one time per round for each side and set
 * the round's manual time to ours alone; ReportMedians then turns the lists into "_ms" counters
 * and a ratio. A ReferenceProgram owns a temporary folder that WriteInput creates and the
 * destructor removes, so Folder() and Input() are empty until WriteInput has run. In the Windows
 * build kOtherPrograms is false, and no command is run or checked.
 */
#include "ReferenceProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

// Wall time since start, in seconds, as a double.
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

#ifdef _WIN32
constexpr bool kOtherPrograms = false;
#else
constexpr bool kOtherPrograms = true;
#endif

// -1 when the command fails, so a failed render cannot pass for a fast one.
double SecondsOf(const std::string& strCommand)
{
    const auto start = std::chrono::steady_clock::now();
    const int nStatus = std::system(strCommand.c_str());
    return nStatus == 0 ? Seconds(start) : -1.0;
}

// A round of a loaded machine can take many times the others; the median
// keeps one such round from moving the figure.
double Median(std::vector<double> lstSeconds)
{
    std::sort(lstSeconds.begin(), lstSeconds.end());
    const size_t n = lstSeconds.size();
    // Callers pass a non-empty list. For example, {3, 1, 2} sorts to 1, 2, 3 and gives the middle
    // value 2, while {4, 1, 3, 2} gives 0.5 * (2 + 3) = 2.5.
    return n % 2 ? lstSeconds[n / 2] : 0.5 * (lstSeconds[n / 2 - 1] + lstSeconds[n / 2]);
}

// Both medians and their ratio; only ours when the other side was not timed.
void ReportMedians(benchmark::State& state, const std::vector<double>& lstOurs, const std::vector<double>& lstTheirs,
                   const std::string& strOurs, const std::string& strTheirs)
{
    if (lstOurs.empty())
        return;
    const double fOurs = Median(lstOurs);
    state.counters[strOurs + "_ms"] = 1000 * fOurs;
    // The sizes differ when the other side was never timed, or when TimeSideBySide recorded their
    // time in a round that then failed; either way only our counter is set.
    if (lstTheirs.size() != lstOurs.size())
        return;
    const double fTheirs = Median(lstTheirs);
    // A subtracted time can come out at zero or below when loading and saving took longer than the
    // render; then neither their counter nor the ratio is set.
    if (fTheirs > 0) {
        state.counters[strTheirs + "_ms"] = 1000 * fTheirs;
        state.counters["ratio"] = fOurs / fTheirs;
    }
}

}  // namespace

bool ReferenceProgramInstalled(benchmark::State& state, const std::string& strProgram)
{
    // The shell's command -v exits with 0 only when it finds the program.
    if (!kOtherPrograms || std::system(("command -v " + strProgram + " >/dev/null 2>&1").c_str()) == 0)
        return true;
    const std::string strMessage = strProgram + " is not installed (Debian package " + strProgram + ")";
    state.SkipWithError(strMessage.c_str());
    return false;
}

ReferenceProgram::ReferenceProgram(const std::string& strOurs, const std::string& strProgram)
    : m_strOurs(strOurs), m_strProgram(strProgram)
{
}

ReferenceProgram::~ReferenceProgram()
{
    // The folder name is set only after mkdtemp succeeded, so nothing is removed when no folder
    // was made.
    if (!m_strFolder.empty())
        std::system(("rm -rf " + m_strFolder).c_str());
}

bool ReferenceProgram::WriteInput(benchmark::State& state, const void* pPixels, int32_t nWidth, int32_t nHeight)
{
#ifdef _WIN32
    (void)state, (void)pPixels, (void)nWidth, (void)nHeight;
    return true;
#else
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable, null-terminated
    // buffer rather than the string itself.
    const std::string strTemplate = "/tmp/" + m_strOurs + "-" + m_strProgram + "-XXXXXX";
    std::vector<char> lstFolder(strTemplate.begin(), strTemplate.end());
    lstFolder.push_back('\0');
    if (mkdtemp(lstFolder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    m_strFolder = lstFolder.data();
    m_strInput = m_strFolder + "/in.ppm";
    // A file that cannot be written is left to the program to fail on.
    if (FILE* pFile = std::fopen(m_strInput.c_str(), "wb")) {
        // A binary PPM header followed by width * height * 3 bytes, so the pixels must be packed
        // 8-bit RGB; 4000 x 3000 gives 36,000,000 bytes.
        std::fprintf(pFile, "P6\n%d %d\n255\n", nWidth, nHeight);
        std::fwrite(pPixels, 1, static_cast<size_t>(nWidth) * nHeight * 3, pFile);
        std::fclose(pFile);
    }
    return true;
#endif
}

void ReferenceProgram::TimeAgainst(benchmark::State& state, const std::function<bool()>& render,
                                   const std::string& strLoadSave, const std::string& strRender, int32_t nThreads)
{
    std::vector<double> lstOurs, lstProgram;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool bRendered = render();
        const double fRender = Seconds(start);
        if (!bRendered) {
            state.SkipWithError("a render failed");
            break;
        }
        state.SetIterationTime(fRender);
        lstOurs.push_back(fRender);
        if (!kOtherPrograms)
            continue;
        const double fLoadSave = SecondsOf(strLoadSave);
        const double fProgramRender = SecondsOf(strRender);
        if (fLoadSave < 0 || fProgramRender < 0) {
            state.SkipWithError("a render failed");
            break;
        }
        // The program's render time is the full command's time less the time of only loading and
        // saving the image.
        lstProgram.push_back(fProgramRender - fLoadSave);
    }
    ReportMedians(state, lstOurs, lstProgram, m_strOurs, m_strProgram);
    state.counters["threads"] = nThreads;
}

void TimeSideBySide(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& theirs,
                    const std::string& strOurs, const std::string& strTheirs)
{
    std::vector<double> lstOurs, lstTheirs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool bOurs = ours();
        const double fOurs = Seconds(start);
        bool bTheirs = true;
        // An empty std::function means there is no second side, and bTheirs stays true.
        if (theirs) {
            start = std::chrono::steady_clock::now();
            bTheirs = theirs();
            lstTheirs.push_back(Seconds(start));
        }
        if (!bOurs || !bTheirs) {
            state.SkipWithError("a render failed");
            break;
        }
        state.SetIterationTime(fOurs);
        lstOurs.push_back(fOurs);
    }
    ReportMedians(state, lstOurs, lstTheirs, strOurs, strTheirs);
}
