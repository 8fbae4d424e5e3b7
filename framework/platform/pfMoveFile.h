// Moves a finished file over another in one step, so that a reader sees
// either the old file or the new one and never a part of either.
#ifndef FRAMEWORK_PFMOVEFILE_H
#define FRAMEWORK_PFMOVEFILE_H

#include <string>

// Renames strFrom to strTo, replacing strTo when it exists. False when the
// move failed; strTo is then as it was.
bool pfMoveFileOver(const std::string& strFrom, const std::string& strTo);

#endif
