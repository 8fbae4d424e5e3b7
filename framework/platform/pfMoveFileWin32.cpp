#include "pfMoveFile.h"

#include <windows.h>

// The runtime's rename refuses an existing target on Windows; the write
// through makes the move itself reach the disk before we report success.
bool pfMoveFileOver(const std::string& strFrom, const std::string& strTo)
{
    return MoveFileExA(strFrom.c_str(), strTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
