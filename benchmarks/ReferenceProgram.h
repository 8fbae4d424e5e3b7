// Our render timed against another program's render of the same 8-bit RGB
// image, that program run through the shell on a PPM file. Starting it and
// reading and writing the files would swamp any render, so its time is taken
// less the time of the same program only loading and saving the image.
//
// Every figure is the median of the rounds. The other programs and libraries
// run only natively: the Windows build of a comparison times our render
// alone, under the same name, and scripts/bench.sh sets it against the
// native run's figure of the other program.
#ifndef BENCHMARKS_REFERENCEPROGRAM_H
#define BENCHMARKS_REFERENCEPROGRAM_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

double Seconds(std::chrono::steady_clock::time_point start);

// Checked before the render is set up, which takes a while: without the
// program the benchmark is skipped, naming the Debian package to install.
// Always true in the Windows build, which runs no other program.
bool ReferenceProgramInstalled(benchmark::State& state, const std::string& strProgram);

// Two renders timed side by side in every round: ours and a library's
// nearest operation, or two of our own (a selection-driven render and the
// plain one); manual time is the first's. The counters report both median
// times as "<ours>_ms" and "<theirs>_ms" and their ratio. Without the second
// (a library the Windows build lacks) only the first is timed.
void TimeSideBySide(benchmark::State& state, const std::function<bool()>& ours, const std::function<bool()>& theirs,
                    const std::string& strOurs, const std::string& strTheirs);

class ReferenceProgram {
public:
    // The names make the counters "<ours>_ms" and "<program>_ms" and the
    // temporary folder's name.
    ReferenceProgram(const std::string& strOurs, const std::string& strProgram);
    ~ReferenceProgram();
    ReferenceProgram(const ReferenceProgram&) = delete;
    ReferenceProgram& operator=(const ReferenceProgram&) = delete;

    // Makes the temporary folder and writes the image into it as Input();
    // false, with the benchmark skipped, when there is no folder. Nothing to
    // write in the Windows build.
    bool WriteInput(benchmark::State& state, const void* pPixels, int32_t nWidth, int32_t nHeight);
    const std::string& Folder() const { return m_strFolder; }
    const std::string& Input() const { return m_strInput; }

    // Every round times our render and both commands; manual time is our
    // render's. The counters report both renders' median times and their
    // ratio.
    void TimeAgainst(benchmark::State& state, const std::function<bool()>& render, const std::string& strLoadSave,
                     const std::string& strRender, int32_t nThreads);

private:
    std::string m_strOurs;
    std::string m_strProgram;
    std::string m_strFolder;
    std::string m_strInput;
};

#endif
