// A point given as fractions of the image width and height. It has no
// bounds: a typed or scripted position may lie outside 0..1 and stays so;
// randomizing keeps it inside.
#ifndef FRAMEWORK_PFPARAMETERPOSITION_H
#define FRAMEWORK_PFPARAMETERPOSITION_H

#include "pfParameter.h"

class pfParameterPosition : public pfParameter {
public:
    double GetX() const { return m_fX; }
    double GetY() const { return m_fY; }
    // Stores when either coordinate differs; no callback. A non-finite
    // coordinate is refused: nothing changes and the result is false.
    bool SetValue(double fX, double fY);
    void SetKeys(DescriptorKeyID keyX, DescriptorKeyID keyY)
    {
        m_nKeyX = keyX;
        m_nKeyY = keyY;
    }

    void Validate() override;
    void WriteScript(FilterRecord* pFilterRecord, PIWriteDescriptor token) override;
    void ReadScript(FilterRecord* pFilterRecord, DescriptorKeyID key, PIReadDescriptor token) override;
    int32_t GetKeyCount() override;
    void GetKeys(DescriptorKeyID* pKeys) override;
    std::unique_ptr<pfUndo> CreateUndo() override;
    void Randomize(double fAmount) override;

private:
    double m_fX = 0.0;
    double m_fY = 0.0;
    DescriptorKeyID m_nKeyX = 0;
    DescriptorKeyID m_nKeyY = 0;
};

#endif
