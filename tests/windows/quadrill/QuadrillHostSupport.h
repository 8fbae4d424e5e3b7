// What Quadrill's Windows tests share: where the deliverable lies, its
// registry key and the descriptor of a golden case; the scripting helpers
// of HostScripting.h with it.
#ifndef TESTS_WINDOWS_QUADRILL_QUADRILLHOSTSUPPORT_H
#define TESTS_WINDOWS_QUADRILL_QUADRILLHOSTSUPPORT_H

#include "HostScripting.h"
#include "QuadrillGolden.h"

#include <vector>

namespace quadrillhost {

inline const char* QuadrillPath() { return PF_BIN_DIR "/Quadrill.8bf"; }
constexpr const char* kRegistryKey = "SOFTWARE\\Velmora\\Photoshop\\Quadrill";

// The scripted values of a case, one item per key in table order, as a
// recorded action holds them.
inline std::vector<DescriptorItem> Descriptor(const quadrillgolden::QuadrillGoldenCase& c)
{
    const quadrillgolden::Settings s = quadrillgolden::SettingsOf(c);
    return {
        DescriptorItem::Float(pfFourCC("RADI"), s.fRadius),   DescriptorItem::Float(pfFourCC("ASPE"), s.fAspect),
        DescriptorItem::Integer(pfFourCC("OUTX"), s.nOutsideX), DescriptorItem::Integer(pfFourCC("OUTY"), s.nOutsideY),
        DescriptorItem::Integer(pfFourCC("MODE"), s.nMode),   DescriptorItem::Bool(pfFourCC("GAMA"), s.bGamma),
        DescriptorItem::Bool(pfFourCC("INVX"), s.bInvertX),   DescriptorItem::Bool(pfFourCC("INVY"), s.bInvertY),
        DescriptorItem::Float(pfFourCC("FOCU"), s.fFocus),
    };
}

}  // namespace quadrillhost

#endif
