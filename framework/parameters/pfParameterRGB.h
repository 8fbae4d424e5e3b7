// A colour: red, green and blue from 0 to 1. Validate clamps into that range;
// there are no enforce flags and no callback.
#ifndef FRAMEWORK_PFPARAMETERRGB_H
#define FRAMEWORK_PFPARAMETERRGB_H

#include "pfParameter.h"

class pfParameterRGB : public pfParameter {
public:
    void GetValue(double* pRed, double* pGreen, double* pBlue) const;
    double GetRed() const { return m_fRed; }
    double GetGreen() const { return m_fGreen; }
    double GetBlue() const { return m_fBlue; }
    // Stores when any component differs; no callback. A non-finite
    // component is refused: nothing changes and the result is false.
    bool SetValue(double fRed, double fGreen, double fBlue);
    void SetKeys(DescriptorKeyID keyRed, DescriptorKeyID keyGreen, DescriptorKeyID keyBlue)
    {
        m_nKeyRed = keyRed;
        m_nKeyGreen = keyGreen;
        m_nKeyBlue = keyBlue;
    }

    void Validate() override;
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override;
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    // An amount above 2 counts as 2.
    void Randomize(double fAmount) override;

private:
    double m_fRed = 1.0;
    double m_fGreen = 1.0;
    double m_fBlue = 1.0;
    DescriptorKeyID m_nKeyRed = 0;
    DescriptorKeyID m_nKeyGreen = 0;
    DescriptorKeyID m_nKeyBlue = 0;
};

#endif
