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

// The record of a parameter with one value, read by GetValue and written by
// SetValue. nUnset is what the record holds without a parameter: 1 for a list,
// whose values start at 1, and 0 for the others.
template <class P, class V, int nUnset = 0>
class pfUndoParameterValue : public pfUndo {
public:
    explicit pfUndoParameterValue(P* pParameter);
    void Swap() override;

private:
    P* m_pParameter;
    V m_value = static_cast<V>(nUnset);
};

// The parameter classes are only declared here: pfUndo.cpp instantiates the
// records for them.
extern template class pfUndoParameterValue<pfParameterBool, bool>;
extern template class pfUndoParameterValue<pfParameterInt, int32_t>;
extern template class pfUndoParameterValue<pfParameterFloat, double>;
extern template class pfUndoParameterValue<pfParameterList, int32_t, 1>;

using pfUndoParameterBool = pfUndoParameterValue<pfParameterBool, bool>;
using pfUndoParameterInt = pfUndoParameterValue<pfParameterInt, int32_t>;
using pfUndoParameterFloat = pfUndoParameterValue<pfParameterFloat, double>;
using pfUndoParameterList = pfUndoParameterValue<pfParameterList, int32_t, 1>;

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
