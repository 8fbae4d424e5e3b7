#include "ReferenceProgram.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// -1 when the command fails, so a failed render cannot pass for a fast one.
double SecondsOf(const std::string& strCommand)
{
    const auto start = std::chrono::steady_clock::now();
    const int nStatus = std::system(strCommand.c_str());
    return nStatus == 0 ? Seconds(start) : -1.0;
}

}  // namespace

bool ReferenceProgramInstalled(benchmark::State& state, const std::string& strProgram)
{
    if (std::system(("command -v " + strProgram + " >/dev/null 2>&1").c_str()) == 0)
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
    if (!m_strFolder.empty())
        std::system(("rm -rf " + m_strFolder).c_str());
}

bool ReferenceProgram::WriteInput(benchmark::State& state, const void* pPixels, int32_t nWidth, int32_t nHeight)
{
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
        std::fprintf(pFile, "P6\n%d %d\n255\n", nWidth, nHeight);
        std::fwrite(pPixels, 1, static_cast<size_t>(nWidth) * nHeight * 3, pFile);
        std::fclose(pFile);
    }
    return true;
}

void ReferenceProgram::TimeAgainst(benchmark::State& state, const std::function<bool()>& render,
                                   const std::string& strLoadSave, const std::string& strRender, int32_t nThreads)
{
    double fOurs = 0, fProgram = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool bRendered = render();
        const double fRender = Seconds(start);
        const double fLoadSave = SecondsOf(strLoadSave);
        const double fProgramRender = SecondsOf(strRender);
        if (!bRendered || fLoadSave < 0 || fProgramRender < 0) {
            state.SkipWithError("a render failed");
            break;
        }
        state.SetIterationTime(fRender);
        fOurs += fRender;
        fProgram += fProgramRender - fLoadSave;
    }
    if (state.iterations() > 0 && fProgram > 0) {
        state.counters[m_strOurs + "_ms"] = 1000 * fOurs / state.iterations();
        state.counters[m_strProgram + "_ms"] = 1000 * fProgram / state.iterations();
        state.counters["ratio"] = fOurs / fProgram;
    }
    state.counters["threads"] = nThreads;
}

void TimeAgainstLibrary(benchmark::State& state, const std::function<bool()>& render,
                        const std::function<void()>& library, const std::string& strOurs,
                        const std::string& strLibrary)
{
    double fOurs = 0, fLibrary = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool bOurs = render();
        const double fOursRun = Seconds(start);
        start = std::chrono::steady_clock::now();
        library();
        const double fLibraryRun = Seconds(start);
        if (!bOurs) {
            state.SkipWithError("render failed");
            break;
        }
        state.SetIterationTime(fOursRun);
        fOurs += fOursRun;
        fLibrary += fLibraryRun;
    }
    if (state.iterations() > 0 && fLibrary > 0) {
        state.counters[strOurs + "_ms"] = 1000 * fOurs / state.iterations();
        state.counters[strLibrary + "_ms"] = 1000 * fLibrary / state.iterations();
        state.counters["ratio"] = fOurs / fLibrary;
    }
}
