// The front end of native builds: no windows. What the dialog would do is
// what the headless platform's hooks say, so the driver and the plug-ins can
// be tested without a display.
#include "pfPlatformStd.h"
#include "pfPreview.h"

namespace {

class pfPreviewStd : public pfPreview {
public:
    explicit pfPreviewStd(pfPreviewLoop& loop) : m_Loop(loop) {}

    int16_t Open(pfDialogPlugIn* pPlugIn, FilterRecord* pFilterRecord, std::list<pfParameterUI*>*) override
    {
        m_pPlugIn = pPlugIn;
        m_pFilterRecord = pFilterRecord;
        return noErr;
    }

    // Native builds have no registry: the parameters keep their values.
    void ReadLastUsedSettings() override {}

    int16_t Show() override
    {
        pfHeadlessPlatform& p = HeadlessPlatform();
        if (p.dialogStatus)
            return p.dialogStatus(m_pPlugIn, m_pFilterRecord);
        if (p.showDialog && !p.showDialog(m_pPlugIn, m_pFilterRecord))
            return userCanceledErr;
        return noErr;
    }

    void ParametersChanged() override
    {
        m_Loop.MarkChanged();
        ++HeadlessPlatform().parametersChanged;
    }

    bool AlternativeColorSelection(FilterRecord*, double* fRed, double* fGreen, double* fBlue) override
    {
        pfHeadlessPlatform& p = HeadlessPlatform();
        return p.chooseColor ? p.chooseColor(fRed, fGreen, fBlue) : false;
    }

private:
    pfPreviewLoop& m_Loop;
    pfDialogPlugIn* m_pPlugIn = nullptr;
    FilterRecord* m_pFilterRecord = nullptr;
};

}  // namespace

std::unique_ptr<pfPreview> pfCreatePreview(pfPreviewLoop& loop)
{
    return std::make_unique<pfPreviewStd>(loop);
}
