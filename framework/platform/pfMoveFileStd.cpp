#include "pfMoveFile.h"

#include <cstdio>

// On the native platforms rename replaces an existing target atomically.
bool pfMoveFileOver(const std::string& strFrom, const std::string& strTo)
{
    return std::rename(strFrom.c_str(), strTo.c_str()) == 0;
}
