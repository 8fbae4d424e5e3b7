/*
 * Runs the test host program as a child process, sending its standard output and error to a
 * temporary file, then reads that file back and deletes it.
 */
#include "TestHostProgram.h"

namespace testhostprogram {

std::string TempPath(const char* szName)
{
    char ach[MAX_PATH];
    GetTempPathA(MAX_PATH, ach);
    // The process id in the name keeps test processes running at the same time from sharing files.
    return std::string(ach) + "velmora-program-" + std::to_string(GetCurrentProcessId()) + "-" + szName;
}

void WriteFile(const std::string& strPath, const std::string& strContent)
{
    FILE* f = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(strContent.data(), 1, strContent.size(), f);
    std::fclose(f);
}

DWORD RunTestHost(const std::string& strArgs, std::string& strOutput)
{
    const std::string strOutPath = TempPath("output.txt");
    // The handle is made inheritable, and CreateProcessA is called with inheritance on, so the
    // child can write to it.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE hOut = CreateFileA(strOutPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
        return DWORD(-1);
    std::string strCommand = "\"" PF_BIN_DIR "/TestHost.exe\" " + strArgs;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = hOut;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into its command line, so it gets a writable copy.
    std::vector<char> achCommand(strCommand.begin(), strCommand.end());
    achCommand.push_back(0);
    // Stays -1 when the child cannot be started.
    DWORD nExit = DWORD(-1);
    if (CreateProcessA(nullptr, achCommand.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &nExit);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // Our handle is closed only after the child has exited, so the file holds everything it
    // printed.
    CloseHandle(hOut);
    strOutput.clear();
    if (FILE* f = std::fopen(strOutPath.c_str(), "rb")) {
        char ach[4096];
        size_t n;
        while ((n = std::fread(ach, 1, sizeof(ach), f)) > 0)
            strOutput.append(ach, n);
        std::fclose(f);
    }
    DeleteFileA(strOutPath.c_str());
    return nExit;
}

}  // namespace testhostprogram
