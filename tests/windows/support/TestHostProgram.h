// Runs the test host program as a user does, for the tests of what it prints
// and how it exits.
#ifndef TESTS_WINDOWS_SUPPORT_TESTHOSTPROGRAM_H
#define TESTS_WINDOWS_SUPPORT_TESTHOSTPROGRAM_H

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testhostprogram {

// A file of this test program's own in the temporary folder.
std::string TempPath(const char* szName);

// A file for the program to read.
void WriteFile(const std::string& strPath, const std::string& strContent);

// Runs the test host program; its exit code and everything it printed.
DWORD RunTestHost(const std::string& strArgs, std::string& strOutput);

}  // namespace testhostprogram

#endif
