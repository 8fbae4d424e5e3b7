// A plug-in that exercises the framework end to end: it inverts the colour
// planes one row per task on all processors, through a host buffer per task,
// and reports progress from the calling thread. One task per row keeps the
// calling thread busy too, so a cancel in the host is seen promptly.
//
// Its panel (Probe.rc) has one control of each binding type, so that the
// framework's dialog can be driven before the real plug-ins have panels.
// The parameters are scripted and shown but leave the effect alone.
#include "ProbePanel.h"
#include "pfEntry.h"
#include "pfParameterTable.h"
#include "pfParameterUIWin32.h"

#include <cstring>

namespace {

// Inverts the colour planes of the host's output rectangle while exposing one parameter of each
// binding type to the framework's dialog. Process fills a Band from the filter record and hands it
// to RunParallel with one task per row; each InvertBand call copies its rows through a
// host-allocated scratch buffer, inverts the colour components, and writes them to the output. The
// parameters, their spec rows and their Win32 bindings are tied together by index through the
// ProbeParameter enum, so the three lists must stay in the same order. The Randomize button's
// callback randomizes, refreshes the controls and tells the preview.
struct Band {
    pfFilter* pHost;
    FilterRecord* pRecord;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nPlanes;
    int32_t nColourPlanes;
    int32_t nComponentSize;
};

// Splits the rows evenly with 64-bit products so no row is lost or repeated. For height 7 and
// count 3, index 0 covers rows 0 to 2, index 1 covers rows 2 to 4, and index 2 covers rows 4 to 7.
int32_t InvertBand(void* context, int32_t index, int32_t count, int32_t isCallingThread)
{
    const Band& b = *static_cast<Band*>(context);
    int32_t top = int32_t(int64_t(b.nHeight) * index / count);
    int32_t bottom = int32_t(int64_t(b.nHeight) * (index + 1) / count);
    // Counts every plane, not just the colour planes, so non-colour planes such as alpha are
    // copied through unchanged.
    uint64_t rowBytes = uint64_t(b.nWidth) * b.nPlanes * b.nComponentSize;
    auto* scratch = static_cast<uint8_t*>(b.pHost->Allocate(rowBytes));
    if (scratch == nullptr)
        return b.pHost->OutOfMemoryError();
    int32_t status = b.pHost->NoError();
    // The loop stops at the first status other than NoError, such as a cancel reported by
    // Progress.
    for (int32_t y = top; y < bottom && status == b.pHost->NoError(); ++y) {
        const auto* in = static_cast<const uint8_t*>(b.pRecord->inData) + int64_t(y) * b.pRecord->inRowBytes;
        auto* out = static_cast<uint8_t*>(b.pRecord->outData) + int64_t(y) * b.pRecord->outRowBytes;
        std::memcpy(scratch, in, rowBytes);
        for (int32_t x = 0; x < b.nWidth; ++x) {
            for (int32_t c = 0; c < b.nColourPlanes; ++c) {
                // Rows are interleaved, so component c of pixel x sits at x * nPlanes + c.
                int64_t i = int64_t(x) * b.nPlanes + c;
                if (b.nComponentSize == 2) {
                    uint16_t v;
                    std::memcpy(&v, scratch + 2 * i, 2);
                    // Treats 16-bit data as ranging from 0 to 32768. For example, 8192 becomes
                    // 24576, 0 becomes 32768, and anything above 32768 becomes 0.
                    v = static_cast<uint16_t>(v > 32768 ? 0 : 32768 - v);
                    std::memcpy(scratch + 2 * i, &v, 2);
                } else {
                    scratch[i] = static_cast<uint8_t>(255 - scratch[i]);
                }
            }
        }
        std::memcpy(out, scratch, rowBytes);
        // Only the calling thread reports progress, counting tasks (index + 1 of count) rather
        // than rows.
        if (isCallingThread)
            status = b.pHost->Progress(index + 1, count);
    }
    // Reached on every path after a successful allocation, including a cancel part-way through.
    b.pHost->Free(scratch);
    return status;
}

// Mode is a list over these four names, defaulting to index 2.
const char* const kProbeModes[] = {"first", "second", "third", "fourth"};

// The order here is the index into kProbeParameters, m_apParameters and the binding array, which
// holds ProbeCount (nine) entries.
enum ProbeParameter { Center, Invert, Steps, Strength, Mode, Tint, Turn, RandomAmount, RandomButton, ProbeCount };

const pfParameterRow kProbeParameters[] = {
    pfPositionSpec("Center", 0.5, 0.5).Key("PCNX", "center x", "1.0 is rightmost pixel")
        .Key("PCNY", "center y", "1.0 is lowest pixel"),
    pfBoolSpec("Invert", true).Key("PINV", "invert", "invert the colours"),
    pfIntSpec("Steps", 2).Min(0, true).Max(10, false).Key("PSTP", "steps", "steps"),
    pfFloatSpec("Strength", 0.5).Min(-25, false).Max(25, true).Key("PSTR", "strength", "strength"),
    pfListSpec("Mode", kProbeModes, 2).Key("PMOD", "mode", "mode"),
    pfRGBSpec("Tint", 1.0, 0.5, 0.0).Key("PTNR", "tint red", "tint").Key("PTNG", "tint green", "tint")
        .Key("PTNB", "tint blue", "tint"),
    pfFloatSpec("Turn", 45).Min(0, false).Max(360, false).Key("PTRN", "turn", "turn in degrees"),
    pfFloatSpec("Randomize", 0.5).Min(0, true).Max(1, false).Transient().NotReset(),
    pfBoolSpec("Randomize Button", false).Transient().NoValue(),
};

}  // namespace

class pfFilterProbe : public pfFilter {
public:
    pfFilterProbe(std::string name, int32_t major, int32_t minor, int32_t revision, std::string description)
        : pfFilter(std::move(name), major, minor, revision, std::move(description)),
          m_apParameters{&m_Center, &m_Invert, &m_Steps,        &m_Strength,    &m_Mode,
                         &m_Tint,   &m_Turn,   &m_RandomAmount, &m_RandomButton}
    {
        // The callback is registered before the specs are applied.
        m_RandomButton.SetChangeCallback(&pfFilterProbe::OnRandomizeButton, this);
        for (int k = 0; k < ProbeCount; ++k) {
            pfApplyParameterSpec(*m_apParameters[k], kProbeParameters[k]);
            // Parameters are added in enum order, which becomes their registration order.
            m_Parameters.Add(m_apParameters[k]);
        }
        // Randomizing the button would press it again.
        m_RandomButton.SetRandomizable(false);
        // The amount is also kept out of randomizing, so a press leaves it as it was.
        m_RandomAmount.SetRandomizable(false);
        m_uiCenter.SetControlId(IDC_PROBE_X);
        m_uiCenter.SetSecondControlId(IDC_PROBE_Y);
        m_uiInvert.SetControlId(IDC_PROBE_INVERT);
        m_uiSteps.SetControlId(IDC_PROBE_STEPS_EDIT);
        m_uiSteps.SetSecondControlId(IDC_PROBE_STEPS_TRACK);
        m_uiSteps.SetLabelId(IDC_PROBE_STEPS_LABEL);
        m_uiStrength.SetControlId(IDC_PROBE_STRENGTH_EDIT);
        m_uiStrength.SetSecondControlId(IDC_PROBE_STRENGTH_TRACK);
        m_uiMode.SetControlId(IDC_PROBE_MODE);
        m_uiTint.SetControlId(IDC_PROBE_TINT);
        m_uiTurn.SetControlId(IDC_PROBE_TURN_DIAL);
        m_uiTurn.SetSecondControlId(IDC_PROBE_TURN_TURNS);
        m_uiTurn.SetThirdControlId(IDC_PROBE_TURN_DEGREES);
        m_uiRandomAmount.SetControlId(IDC_PROBE_RANDOM_EDIT);
        m_uiRandomAmount.SetSecondControlId(IDC_PROBE_RANDOM_TRACK);
        m_uiRandomButton.SetControlId(IDC_PROBE_RANDOMIZE);
        // Each binding is paired with m_apParameters[k], so this order must match the enum.
        pfParameterUIWin32* apBindings[ProbeCount] = {&m_uiCenter, &m_uiInvert, &m_uiSteps,
                                                      &m_uiStrength, &m_uiMode, &m_uiTint,
                                                      &m_uiTurn, &m_uiRandomAmount, &m_uiRandomButton};
        for (int k = 0; k < ProbeCount; ++k) {
            apBindings[k]->SetParameter(m_apParameters[k]);
            m_lstUI.push_back(apBindings[k]);
        }
        m_InterfaceIds.nFixedPreview = IDC_PROBE_FIXED_PREVIEW;
        m_InterfaceIds.nHideHandle = IDC_PROBE_HIDE_HANDLE;
        m_InterfaceIds.nReset = IDC_PROBE_RESET;
        // Defaults are set without an undo entry, then every value is validated against its
        // limits.
        SetDefaults(false);
        m_Parameters.ValidateAll();
    }

    int16_t Process(FilterRecord* r) override
    {
        // Planes are counted from inLoPlane to inHiPlane; colour planes come from inLayerPlanes
        // when positive, else from planes; depth 16 means two-byte components, and any other depth
        // means one.
        Band band{this, r, r->outRect.right - r->outRect.left, r->outRect.bottom - r->outRect.top,
                  r->inHiPlane - r->inLoPlane + 1, r->inLayerPlanes > 0 ? r->inLayerPlanes : r->planes,
                  r->depth == 16 ? 2 : 1};
        // Ensures the inner loop never reads past a pixel's planes.
        if (band.nColourPlanes > band.nPlanes)
            band.nColourPlanes = band.nPlanes;
        // An empty rectangle or a missing buffer returns success without touching any data.
        if (band.nWidth <= 0 || band.nHeight <= 0 || r->inData == nullptr || r->outData == nullptr)
            return noErr;
        // The start is reported from this thread whatever the workers take,
        // so a render can be cancelled or abandoned before its first row.
        int32_t status = Progress(0, band.nHeight);
        if (status != NoError())
            return static_cast<int16_t>(status);
        // A count equal to the height gives one row per task.
        return static_cast<int16_t>(RunParallel(band.nHeight, &band, InvertBand));
    }
    void SetDefaults(bool recordUndo) override
    {
        // An undo entry is recorded only when recordUndo is set; the constructor passes false.
        pfApplyDefaults(m_apParameters, kProbeParameters, ProbeCount, recordUndo ? &m_UndoBuffer : nullptr);
    }
    const char* GetTitle() const override { return "Probe"; }

    static void OnRandomizeButton(pfParameter*, void* pContext)
    {
        auto* pProbe = static_cast<pfFilterProbe*>(pContext);
        // All randomizable values change as one undo group, then the controls and the preview are
        // refreshed.
        pProbe->m_Parameters.RandomizeAll(pProbe->m_RandomAmount.GetValue(), &pProbe->m_UndoBuffer);
        pProbe->m_Parameters.UpdateAllUI();
        pProbe->m_Preview->ParametersChanged();
    }

private:
    pfParameterPosition m_Center;
    pfParameterBool m_Invert;
    pfParameterInt m_Steps;
    pfParameterFloat m_Strength;
    pfParameterList m_Mode;
    pfParameterRGB m_Tint;
    pfParameterFloat m_Turn;
    pfParameterFloat m_RandomAmount;
    pfParameterBool m_RandomButton;
    pfParameter* m_apParameters[ProbeCount];

    pfParameterUIPositionWin32 m_uiCenter;
    pfParameterUIBoolWin32 m_uiInvert;
    pfParameterUIIntWin32 m_uiSteps;
    pfParameterUIFloatWin32 m_uiStrength;
    pfParameterUIListWin32 m_uiMode;
    pfParameterUIRGBWin32 m_uiTint;
    pfParameterUIAngleWin32 m_uiTurn;
    pfParameterUIFloatWin32 m_uiRandomAmount;
    pfParameterUIBoolWin32 m_uiRandomButton;
};

// Registers pfFilterProbe as the module's plug-in with its display name and two-line description.
PF_DEFINE_ENTRYPOINT(pfFilterProbe, "Velmora \xBBProbe\xAB", "Inverts the image to test the framework.\n"
                                                               "Built for the test suite only.\n")
