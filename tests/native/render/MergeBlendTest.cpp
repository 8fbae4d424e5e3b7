// The merge's across-pixel blend against the scalar blend: every 8-bit
// triple, every 16-bit sample, and the merge of every format over widths
// that leave every tail, in place and through layouts the kernel leaves to
// the scalar blend. The Windows build runs the same tests.
#include "MergeBlendCheck.h"
