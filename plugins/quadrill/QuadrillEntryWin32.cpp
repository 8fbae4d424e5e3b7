// The library's export: the plug-in object is built on the first call.
#include "pfEntry.h"
#include "pfFilterQuadrill.h"

PF_DEFINE_ENTRYPOINT(pfFilterQuadrill, "Auravel \xBBQuadrill\xAB",
                     "Creates a simple or abberated Quadrill.\n"
                     "One of the Velmora filter plug-ins.\n")
