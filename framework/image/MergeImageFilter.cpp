#include "MergeImageFilter.h"

#define PF_DEFINE_MERGE_IMAGE_FILTER(n, T, A, C, MAX) \
    template class MergeImageFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_MERGE_IMAGE_FILTER)
#undef PF_DEFINE_MERGE_IMAGE_FILTER
