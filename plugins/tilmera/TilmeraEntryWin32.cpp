// The library's export: the plug-in object is built on the first call.
#include "pfEntry.h"
#include "pfFilterTilmera.h"

PF_DEFINE_ENTRYPOINT(pfFilterTilmera, "Auravel \xBBTilmera\xAB",
                     "Auravel \xBBTilmera\xAB - the tiled plane: copies of the image on a plane tilted in space.\n"
                     "One of the Velmora filter plug-ins.\n")
