/*
 * Reads a resource's bytes out of a built library by mapping it as data, copying the resource out,
 * and releasing the library again.
 */
#include "ModuleResource.h"

std::vector<uint8_t> ModuleResourceBytes(const char* szPath, const char* szType, const char* szName)
{
    std::vector<uint8_t> lstBytes;
    HMODULE hModule = LoadLibraryExA(szPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!hModule)
        return lstBytes;
    if (HRSRC hResource = FindResourceA(hModule, szName, szType))
        if (HGLOBAL hData = LoadResource(hModule, hResource)) {
            const uint8_t* p = static_cast<const uint8_t*>(LockResource(hData));
            if (p)
                lstBytes.assign(p, p + SizeofResource(hModule, hResource));
        }
    // The pointer from LockResource points into the mapped library, so the bytes are copied into
    // lstBytes before it is freed.
    FreeLibrary(hModule);
    return lstBytes;
}
