// One undoable parameter change: the record keeps its parameter and the
// value it replaced. Swap exchanges the two, so the same record serves undo
// and, afterwards, redo.
#ifndef FRAMEWORK_PFUNDO_H
#define FRAMEWORK_PFUNDO_H

#include <cstdint>

class pfParameterBool;
class pfParameterInt;
class pfParameterFloat;
class pfParameterList;
class pfParameterRGB;
class pfParameterPosition;

class pfUndo {
public:
    pfUndo() = default;
    virtual ~pfUndo();
    pfUndo(const pfUndo&) = delete;
    pfUndo& operator=(const pfUndo&) = delete;

    // Sets the saved value through the parameter's own setter (refresh and
    // callback as the setter does) and keeps the value it replaced. Records
    // other than the position record refresh the control once more.
    virtual void Swap() = 0;
};

class pfUndoParameterBool : public pfUndo {
public:
    explicit pfUndoParameterBool(pfParameterBool* pParameter);
    void Swap() override;

private:
    pfParameterBool* m_pParameter;
    bool m_bValue = false;
};

class pfUndoParameterInt : public pfUndo {
public:
    explicit pfUndoParameterInt(pfParameterInt* pParameter);
    void Swap() override;

private:
    pfParameterInt* m_pParameter;
    int32_t m_nValue = 0;
};

class pfUndoParameterFloat : public pfUndo {
public:
    explicit pfUndoParameterFloat(pfParameterFloat* pParameter);
    void Swap() override;

private:
    pfParameterFloat* m_pParameter;
    double m_fValue = 0.0;
};

class pfUndoParameterList : public pfUndo {
public:
    explicit pfUndoParameterList(pfParameterList* pParameter);
    void Swap() override;

private:
    pfParameterList* m_pParameter;
    int32_t m_nValue = 1;
};

class pfUndoParameterRGB : public pfUndo {
public:
    explicit pfUndoParameterRGB(pfParameterRGB* pParameter);
    void Swap() override;

private:
    pfParameterRGB* m_pParameter;
    double m_fRed = 0.0;
    double m_fGreen = 0.0;
    double m_fBlue = 0.0;
};

class pfUndoParameterPosition : public pfUndo {
public:
    explicit pfUndoParameterPosition(pfParameterPosition* pParameter);
    void Swap() override;

private:
    pfParameterPosition* m_pParameter;
    double m_fX = 0.0;
    double m_fY = 0.0;
};

#endif
