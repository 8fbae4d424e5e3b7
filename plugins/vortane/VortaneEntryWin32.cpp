// The library's export: the plug-in object is built on the first call.
#include "pfEntry.h"
#include "pfFilterVortane.h"

PF_DEFINE_ENTRYPOINT(pfFilterVortane, "Auravel \xBBVortane\xAB",
                     "Gererates a Vortane using selected footage.\n"
                     "Blurs along rays from a movable origin, then alters and blends the colours.\n")
