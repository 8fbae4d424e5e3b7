// Writes a plug-in's property list and scripting dictionary bytes, and the
// resource script that takes them in, from the plug-in's parameter table.
//
// Built for the build machine by cmake/PluginResources.cmake, once per
// plug-in: the table header comes in with -include and the name of its
// pfPluginResourceInfo object with -DPF_RESOURCE_INFO=<name>.
//
//   resgen <property-list.bin> <dictionary.bin> <resources.rc>
#include "ResourceBytes.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#ifndef PF_RESOURCE_INFO
#error "PF_RESOURCE_INFO must name the plug-in's pfPluginResourceInfo"
#endif

namespace {

bool WriteFile(const std::string& strPath, const char* pData, size_t nSize)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(pData, static_cast<std::streamsize>(nSize));
    file.close();
    return !file.fail();
}

bool WriteBytes(const std::string& strPath, const std::vector<uint8_t>& lstBytes)
{
    return WriteFile(strPath, reinterpret_cast<const char*>(lstBytes.data()), lstBytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <property-list.bin> <dictionary.bin> <resources.rc>\n", argv[0]);
        return 2;
    }
    try {
        const std::string strScript = pfBuildResourceScript(argv[1], argv[2]);
        if (!WriteBytes(argv[1], pfBuildPropertyList(PF_RESOURCE_INFO, PF_CODE_PROPERTY)) ||
            !WriteBytes(argv[2], pfBuildScriptDictionary(PF_RESOURCE_INFO)) ||
            !WriteFile(argv[3], strScript.data(), strScript.size())) {
            std::fprintf(stderr, "resgen: cannot write the output files\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
