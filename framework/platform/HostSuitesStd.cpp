#include "HostSuites.h"

// Natively there is no host whose handles are Windows global memory: a handle
// without a handle suite is left to whoever made it.
void DisposeHandleFallback(Handle)
{
}
