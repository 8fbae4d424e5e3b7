// A resource of a built library, read without running any of its code
// (Windows tests only).
#ifndef TESTS_WINDOWS_SUPPORT_MODULERESOURCE_H
#define TESTS_WINDOWS_SUPPORT_MODULERESOURCE_H

#include <windows.h>

#include <cstdint>
#include <vector>

// The resource's bytes; empty when the library or the resource is missing.
std::vector<uint8_t> ModuleResourceBytes(const char* szPath, const char* szType, const char* szName);

#endif
