// The library's export: the plug-in object is built on the first call.
#include "pfEntry.h"
#include "pfFilterOrbelle.h"

PF_DEFINE_ENTRYPOINT(pfFilterOrbelle, "Auravel \xBBOrbelle\xAB",
                     "Generates a Orbelle with lighting.\nOne of the Velmora filter plug-ins.\n")
