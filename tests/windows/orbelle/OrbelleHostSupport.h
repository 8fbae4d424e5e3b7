// The real Orbelle.8bf driven by the test host: where the build puts it and
// the descriptor that sets every scripted parameter to its table default;
// the scripting helpers of HostScripting.h with it.
#ifndef TESTS_ORBELLEHOSTSUPPORT_H
#define TESTS_ORBELLEHOSTSUPPORT_H

#include "HostScripting.h"
#include "TestHost.h"

// The plug-in's own table: the defaults the tests replay are the ones the
// plug-in is built from, not a copy that could drift.
#include "../../../plugins/orbelle/OrbelleParameters.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace orbellehost {

inline const char* OrbellePath() { return PF_BIN_DIR "/Orbelle.8bf"; }

inline bool OrbelleBuilt() { return GetFileAttributesA(OrbellePath()) != INVALID_FILE_ATTRIBUTES; }

// One item per scripting key, in table order, as the plug-in writes them.
inline std::vector<DescriptorItem> DefaultDescriptor()
{
    return ::DefaultDescriptor(kOrbelleParameters);
}

}  // namespace orbellehost

#endif
