// The merge's across-pixel blend as the Windows build compiles it must
// write the scalar blend's bytes too: the native build's tests, run here.
#include "MergeBlendCheck.h"
