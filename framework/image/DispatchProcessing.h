// Turns one render request of the host into a call of the plug-in's effect
// for one of the twelve pixel formats, with views of the source, the
// destination and the selection mask.
//
// What a plug-in provides: a static member function (in practice a template)
// named RunEffect, callable for every format as
//
//     template <class Image, class Mask>
//     static int16_t RunEffect(pfFilterX* pPlugin, Image source, Image destination, Mask mask,
//                              FilterRecord* pFilterRecord);
//
// Image and Mask are deduced from the views, so a plug-in writes its effect
// once as that template (PF_DEFINE_RUN_EFFECT forwards it to its RunXEffect) and
// DispatchProcessing instantiates it for the twelve formats in format order.
// Its status is returned to the host unchanged.
//
// Every RunXEffect has one form: ReadXValues reads the parameters once into
// XValues, the part of the effect that is the same in every format (angles
// folded and stored back, scales by the rules of pfRunValues.h); the
// format's effect is built from them, given the views, and run, confined to
// the selection by pfRunConfinedToSelection where the effect itself
// ignores the mask.
#ifndef FRAMEWORK_DISPATCHPROCESSING_H
#define FRAMEWORK_DISPATCHPROCESSING_H

#include "HostInterface.h"
#include "pfPixelFormats.h"

#include <cstdint>

// What a filter record asks to be rendered.
struct pfRenderLayout {
    int32_t nFormat = 0;  // 1 to 12 in format order; 0 when there is nothing to render
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nPlanes = 0;  // planes interleaved per pixel, all of them
    int32_t nColours = 0;  // colour planes that the format uses
    bool bTransparency = false;
    int32_t nComponentSize = 0;  // bytes
    int32_t nAlphaOffset = 0;  // components from the pixel's start to its transparency
};

// Reads the record once. Results:
// - noErr with nFormat 1 to 12: render in that format;
// - noErr with nFormat 0: nothing to do (an empty rectangle; the host keeps
//   its output);
// - filterBadMode: an image mode, depth or plane layout that no format
//   covers (Lab, CMYK, indexed, bitmap, duotone, 32-bit, ...);
// - filterBadParameters: a record whose data pointers or row bytes cannot
//   hold the requested rectangle.
int16_t pfDescribeRenderLayout(const FilterRecord* pFilterRecord, pfRenderLayout* pLayout);

// Defines Plugin::RunEffect as a forward to the plug-in's run function
// template, in the header that defines that template.
#define PF_DEFINE_RUN_EFFECT(Plugin, RunFunction)                                                          \
    template <class Image, class Mask>                                                                     \
    int16_t Plugin::RunEffect(Plugin* pPlugin, Image source, Image destination, Mask mask,                 \
                              FilterRecord* pFilterRecord)                                                 \
    {                                                                                                      \
        return RunFunction(pPlugin, source, destination, mask, pFilterRecord);                             \
    }

template <class Plugin, class Format>
int16_t pfRunPixelFormat(Plugin* pPlugin, FilterRecord* pFilterRecord, const pfRenderLayout& layout)
{
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    const int32_t nPixelStep = layout.nPlanes * layout.nComponentSize;
    const Image source = Image::FromData(pFilterRecord->inData, layout.nWidth, layout.nHeight,
                                         pFilterRecord->inRowBytes, nPixelStep, layout.nAlphaOffset);
    const Image destination = Image::FromData(pFilterRecord->outData, layout.nWidth, layout.nHeight,
                                              pFilterRecord->outRowBytes, nPixelStep, layout.nAlphaOffset);
    const Mask mask = Mask::FromData(pFilterRecord->maskData, layout.nWidth, layout.nHeight,
                                     pFilterRecord->maskRowBytes, layout.nComponentSize, 0);
    return Plugin::RunEffect(pPlugin, source, destination, mask, pFilterRecord);
}

template <class Plugin>
int16_t DispatchProcessing(Plugin* pPlugin, FilterRecord* pFilterRecord)
{
    typedef int16_t (*Runner)(Plugin*, FilterRecord*, const pfRenderLayout&);
    static constexpr Runner kRunners[12] = {
        &pfRunPixelFormat<Plugin, pfPixelFormat1>,  &pfRunPixelFormat<Plugin, pfPixelFormat2>,
        &pfRunPixelFormat<Plugin, pfPixelFormat3>,  &pfRunPixelFormat<Plugin, pfPixelFormat4>,
        &pfRunPixelFormat<Plugin, pfPixelFormat5>,  &pfRunPixelFormat<Plugin, pfPixelFormat6>,
        &pfRunPixelFormat<Plugin, pfPixelFormat7>,  &pfRunPixelFormat<Plugin, pfPixelFormat8>,
        &pfRunPixelFormat<Plugin, pfPixelFormat9>,  &pfRunPixelFormat<Plugin, pfPixelFormat10>,
        &pfRunPixelFormat<Plugin, pfPixelFormat11>, &pfRunPixelFormat<Plugin, pfPixelFormat12>,
    };
    pfRenderLayout layout;
    const int16_t status = pfDescribeRenderLayout(pFilterRecord, &layout);
    if (status != noErr || layout.nFormat < 1 || layout.nFormat > 12)
        return status;
    return kRunners[layout.nFormat - 1](pPlugin, pFilterRecord, layout);
}

#endif
