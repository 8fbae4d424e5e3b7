// What Tilmera's Windows tests share: where the deliverable lies, its
// registry key, and the descriptor of the golden settings.
#ifndef TESTS_WINDOWS_TILMERA_TILMERAHOSTSUPPORT_H
#define TESTS_WINDOWS_TILMERA_TILMERAHOSTSUPPORT_H

#include "HostScripting.h"
#include "TilmeraGolden.h"
#include "TilmeraParameters.h"

#include <vector>

namespace tilmerahost {

inline const char* TilmeraPath() { return PF_BIN_DIR "/Tilmera.8bf"; }
constexpr const char* kRegistryKey = "SOFTWARE\\Velmora\\Photoshop\\Tilmera";

// The golden settings as a recorded action holds them, the outside lists as
// integers (as the plug-in writes them) or as the doubles that the
// dictionary declares.
inline std::vector<DescriptorItem> GoldenDescriptor(bool bListsAsDoubles)
{
    const tilmeragolden::Settings s;
    const auto list = [bListsAsDoubles](const char(&strKey)[5], int32_t n) {
        return bListsAsDoubles ? DescriptorItem::Float(pfFourCC(strKey), n) : DescriptorItem::Integer(pfFourCC(strKey), n);
    };
    return {
        DescriptorItem::Float(pfFourCC("ORIX"), s.fOriginX),
        DescriptorItem::Float(pfFourCC("ORIY"), s.fOriginY),
        DescriptorItem::Float(pfFourCC("SIZE"), s.fSize),
        DescriptorItem::Float(pfFourCC("REPX"), s.fRepeatX),
        DescriptorItem::Float(pfFourCC("REPY"), s.fRepeatY),
        DescriptorItem::Float(pfFourCC("ASPE"), s.fAspect),
        DescriptorItem::Float(pfFourCC("ORIN"), s.fOrientation),
        DescriptorItem::Float(pfFourCC("PLOR"), s.fPlaneOrientation),
        DescriptorItem::Float(pfFourCC("PLAX"), s.fPlaneAxis),
        DescriptorItem::Float(pfFourCC("SHOR"), s.fShearOrientation),
        DescriptorItem::Float(pfFourCC("SHER"), s.fShear),
        DescriptorItem::Float(pfFourCC("FALL"), s.fFalloff),
        DescriptorItem::Float(pfFourCC("FACU"), s.fFalloffCurve),
        list("OUTX", s.nOutsideX),
        list("OUTY", s.nOutsideY),
        DescriptorItem::Float(pfFourCC("OUCR"), s.fRed),
        DescriptorItem::Float(pfFourCC("OUCG"), s.fGreen),
        DescriptorItem::Float(pfFourCC("OUCB"), s.fBlue),
        DescriptorItem::Integer(pfFourCC("ANTI"), s.nAntialias),
    };
}

}  // namespace tilmerahost

#endif
