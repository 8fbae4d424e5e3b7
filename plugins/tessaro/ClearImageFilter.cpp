/*
 * Compiles the six accumulation-image instances that the header declares extern, so each user
 * links to these rather than building its own.
 */
#include "ClearImageFilter.h"

template class ClearImageFilter<StaticArgb<char, float, 1, 1, 1, 1>>;
template class ClearImageFilter<StaticArgb<char, float, 1, 2, 1, 1>>;
template class ClearImageFilter<StaticArgb<char, float, 1, 3, 1, 1>>;
template class ClearImageFilter<StaticArgb<char, float, 0, 1, 1, 1>>;
template class ClearImageFilter<StaticArgb<char, float, 0, 2, 1, 1>>;
template class ClearImageFilter<StaticArgb<char, float, 0, 3, 1, 1>>;
