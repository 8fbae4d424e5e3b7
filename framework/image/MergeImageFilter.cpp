#include "MergeImageFilter.h"

#include "DispatchProcessing.h"

#define PF_DEFINE_MERGE_IMAGE_FILTER(n, T, A, C, MAX) \
    template class MergeImageFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_MERGE_IMAGE_FILTER)
#undef PF_DEFINE_MERGE_IMAGE_FILTER

namespace {

// Stands in for a plug-in in the dispatch, so that the rectangle is applied
// to the very views, in the very format, that the effect rendered.
struct RectangleSelection {
    VelmoraHost* pHost;
    Rect rc;

    template <class Image, class Mask>
    static int16_t RunEffect(RectangleSelection* pSelection, Image source, Image destination, Mask,
                             FilterRecord*)
    {
        // No mask view: the rectangle is the whole selection.
        MergeImageFilter<Image, Mask> merge(pSelection->pHost, source, destination, Mask());
        merge.SelectRectangle(pSelection->rc.left, pSelection->rc.top, pSelection->rc.right, pSelection->rc.bottom);
        const int32_t status = merge.Run(0, 1);
        return status == pSelection->pHost->NoError() ? int16_t(0) : static_cast<int16_t>(status);
    }
};

}  // namespace

int16_t pfConfineToRectangle(VelmoraHost* pHost, FilterRecord* pFilterRecord, const Rect& rcSelection)
{
    pfRenderLayout layout;
    if (pfDescribeRenderLayout(pFilterRecord, &layout) != noErr || layout.nFormat == 0)
        return noErr;
    RectangleSelection selection{pHost, rcSelection};
    return DispatchProcessing(&selection, pFilterRecord);
}
