// The front end of native builds: no windows. What the dialog would do is
// what the headless platform's hooks say, so the driver and the plug-ins can
// be tested without a display.
#include "pfFilter.h"
#include "pfPlatformStd.h"
#include "pfPreview.h"

namespace {

class pfPreviewStd : public pfPreview {
public:
    int16_t Show(pfFilter* pFilter, FilterRecord* pFilterRecord, std::list<pfParameterUI*>*) override
    {
        pfHeadlessPlatform& p = HeadlessPlatform();
        if (p.dialogStatus)
            return p.dialogStatus(pFilter, pFilterRecord);
        if (p.showDialog && !p.showDialog(pFilter, pFilterRecord))
            return userCanceledErr;
        return noErr;
    }

    void ParametersChanged() override
    {
        g_bPreviewChanged = 1;
        ++HeadlessPlatform().parametersChanged;
    }

    bool AlternativeColorSelection(FilterRecord*, double* fRed, double* fGreen, double* fBlue) override
    {
        pfHeadlessPlatform& p = HeadlessPlatform();
        return p.chooseColor ? p.chooseColor(fRed, fGreen, fBlue) : false;
    }
};

}  // namespace

std::unique_ptr<pfPreview> pfCreatePreview()
{
    return std::make_unique<pfPreviewStd>();
}
