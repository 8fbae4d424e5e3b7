// The library's export: the plug-in object is built on the first call.
#include "pfEntry.h"
#include "pfFilterTessaro.h"

PF_DEFINE_ENTRYPOINT(pfFilterTessaro, "Auravel \xBBTessaro\xAB",
                     "Lays the image out as a mosaic of cells on a virtual plane tilted in space.\n"
                     "One of the Velmora filter plug-ins.\n")
