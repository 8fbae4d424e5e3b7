// Shared by the presets tests of both trees: a plug-in with one persistent
// parameter of every class and one dialog-state parameter, and a temporary
// directory for real files.
#ifndef TESTS_COMMON_PRESETSTESTSUPPORT_H
#define TESTS_COMMON_PRESETSTESTSUPPORT_H

#include "pfFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A filter whose Process leaves the record untouched and returns noErr, so only parameter handling
// is exercised. The persistent parameters are registered in the same order as the lines of
// kDefaultEntries.
class PresetsTestFilter : public pfFilter {
public:
    PresetsTestFilter() : pfFilter("Auravel \xBBOrbelle\xAB", 1, 1, 0, "Test.\n")
    {
        position.SetName("Position");
        radius.SetName("RadiusX");
        radius.SetMin(0.0, true);
        radius.SetMax(100.0, true);
        antialias.SetName("Antialias");
        color.SetName("ColorOutside");
        mode.SetName("OutsideMode");
        for (const char* strEntry : {"outside color", "border color", "mirror image", "repeat image"})
            mode.AddEntry(strEntry);
        count.SetName("Count");
        count.SetMin(-5, true);
        count.SetMax(5, true);
        panel.SetName("Panel");
        // Not persistent, so presets leave it out: it has no line in kDefaultEntries, and
        // SetNonDefaults does not change it.
        panel.SetPersistent(false);
        for (pfParameter* p :
             std::initializer_list<pfParameter*>{&position, &radius, &antialias, &color, &mode, &count, &panel})
            m_Parameters.Add(p);
        // Runs after registration so that every parameter holds the values that kDefaultEntries
        // spells out.
        SetDefaults(false);
        m_UndoBuffer.SetEnabled(true);
    }

    int16_t Process(FilterRecord*) override { return noErr; }
    void SetDefaults(bool) override
    {
        position.SetValue(0.5, 0.5);
        radius.SetValue(35.0);
        antialias.SetValue(true);
        color.SetValue(0.0, 0.0, 0.0);
        // Of the four entries, the defaults pick 2 and SetNonDefaults picks 4, so a preset round
        // trip can tell them apart.
        mode.SetValue(2);
        count.SetValue(0);
        panel.SetValue(false);
    }
    const char* GetTitle() const override { return "Orbelle"; }

    pfParameterPosition position;
    pfParameterFloat radius;
    pfParameterBool antialias;
    pfParameterRGB color;
    pfParameterList mode;
    pfParameterInt count;
    pfParameterBool panel;
};

// Every value that presets keep set off its default; the panel switch, which
// they do not keep, stays.
inline void SetNonDefaults(PresetsTestFilter& f)
{
    f.position.SetValue(0.25, -0.75);
    f.radius.SetValue(12.5);
    f.antialias.SetValue(false);
    f.color.SetValue(0.1, 0.2, 0.3);
    f.mode.SetValue(4);
    f.count.SetValue(-2);
}

// The entry lines of PresetsTestFilter's defaults.
inline const std::string kDefaultEntries = "Position 0.500000 0.500000\r\n"
                                           "RadiusX 35.000000\r\n"
                                           "Antialias 1\r\n"
                                           "ColorOutside 0.000000 0.000000 0.000000\r\n"
                                           "OutsideMode 2\r\n"
                                           "Count 0\r\n";

// A fresh directory per test, removed with everything in it afterwards.
class PresetsFileTest : public ::testing::Test {
protected:
    PresetsFileTest()
    {
        // The atomic counter keeps directories apart within one process, even when fixtures are
        // built concurrently. The random number keeps them apart across processes that share the
        // temporary directory.
        static std::atomic<int> s_nCounter{0};
        std::random_device random;
        m_dir = std::filesystem::temp_directory_path() /
                ("pf-presets-" + std::to_string(random()) + "-" + std::to_string(++s_nCounter));
        // Without an error_code argument this throws on failure, so a test never runs without its
        // directory.
        std::filesystem::create_directories(m_dir);
        // Only the path is set here; the file itself does not exist until a test writes it.
        strPath = (m_dir / "presets.cfg").string();
    }
    ~PresetsFileTest() override
    {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }

    std::string PathOf(const std::string& strFile) const { return (m_dir / strFile).string(); }
    static void WriteBytes(const std::string& strFile, const std::string& strContent)
    {
        // Binary mode keeps the CRLF line ends byte for byte, and trunc replaces any earlier
        // content.
        std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
        out << strContent;
    }
    static std::string ReadBytes(const std::string& strFile)
    {
        std::ifstream in(strFile, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& strFile) { return std::filesystem::exists(strFile); }
    // The suffix is appended without a separator, for example presets.cfg becomes presets.cfgtmp
    // in the same directory.
    std::string TempPath() const { return strPath + "tmp"; }
    pfParameters& Params() { return filter.GetParameters(); }

    PresetsTestFilter filter;
    std::string strPath;

private:
    std::filesystem::path m_dir;
};

#endif
