// What Vortane's Windows tests share: where the deliverable lies, its
// registry key and the descriptor of a golden case.
#ifndef TESTS_WINDOWS_VORTANE_VORTANEHOSTSUPPORT_H
#define TESTS_WINDOWS_VORTANE_VORTANEHOSTSUPPORT_H

#include "HostScripting.h"
#include "VortaneGolden.h"
#include "VortaneParameters.h"

#include <vector>

namespace vortanehost {

inline const char* VortanePath() { return PF_BIN_DIR "/Vortane.8bf"; }
constexpr const char* kRegistryKey = "SOFTWARE\\Velmora\\Photoshop\\Vortane";

// The 21 scripted values after a reset, in registration order.
inline std::vector<DescriptorItem> VortaneDefaults() { return DefaultDescriptor(kVortaneParameters); }

// The scripted values of a case, one item per key in registration order, as
// a recorded action holds them.
inline std::vector<DescriptorItem> Descriptor(const vortanegolden::VortaneGoldenCase& c)
{
    const vortanegolden::Settings s;
    return {
        DescriptorItem::Float(pfFourCC("ORIX"), s.fOriginX),
        DescriptorItem::Float(pfFourCC("ORIY"), s.fOriginY),
        DescriptorItem::Float(pfFourCC("INTE"), s.fIntensity),
        DescriptorItem::Float(pfFourCC("STRE"), s.fStrength),
        DescriptorItem::Float(pfFourCC("ZOST"), s.fZoomStart),
        DescriptorItem::Float(pfFourCC("HORA"), s.fHoldoutRadius),
        DescriptorItem::Integer(pfFourCC("MODE"), c.nMode),
        DescriptorItem::Bool(pfFourCC("INGR"), c.bInvertGradient),
        DescriptorItem::Bool(pfFourCC("GAMA"), s.bGammaCorrection),
        DescriptorItem::Float(pfFourCC("CONT"), s.fContrast),
        DescriptorItem::Float(pfFourCC("GAMC"), s.fGammaCorrective),
        DescriptorItem::Float(pfFourCC("HSLH"), s.fHue),
        DescriptorItem::Float(pfFourCC("HSLS"), s.fSaturation),
        DescriptorItem::Float(pfFourCC("HSLL"), s.fLightness),
        DescriptorItem::Float(pfFourCC("SELL"), s.fSelectionLow),
        DescriptorItem::Float(pfFourCC("SELH"), s.fSelectionHigh),
        DescriptorItem::Float(pfFourCC("SELS"), s.fSelectionSoften),
        DescriptorItem::Float(pfFourCC("SELC"), s.fSelectionClimax),
        DescriptorItem::Bool(pfFourCC("USES"), c.nSelection == vortanegolden::kScalesLength),
        DescriptorItem::Integer(pfFourCC("BLND"), c.nBlendMode),
        DescriptorItem::Integer(pfFourCC("SHOW"), 1),
    };
}

}  // namespace vortanehost

#endif
