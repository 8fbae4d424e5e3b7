// Helpers shared by the parameter tests: a binding that counts refreshes, a
// callback that counts calls, and the generator's known draws.
#ifndef TESTS_PARAMETERS_PARAMETERTESTSUPPORT_H
#define TESTS_PARAMETERS_PARAMETERTESTSUPPORT_H

#include "pfParameterUI.h"
#include "pfParameters.h"

#include <string>
#include <vector>

// The first draws after seeding with 1, as the generator's formula gives them.
inline constexpr int32_t kDrawsOfSeed1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

inline double Draw(int32_t g)
{
    return g * 3.051850947599719e-05;
}

class CountingBinding : public pfParameterUI {
public:
    void Init() override { ++m_nInits; }
    void Update() override { ++m_nUpdates; }
    bool Read() override { return m_bReadResult; }

    int m_nInits = 0;
    int m_nUpdates = 0;
    bool m_bReadResult = false;
};

// Counts calls per parameter and keeps their order.
struct CallbackLog {
    std::vector<pfParameter*> lstCalls;
    int CountFor(const pfParameter* p) const
    {
        int n = 0;
        for (pfParameter* q : lstCalls)
            n += q == p ? 1 : 0;
        return n;
    }
    static void Record(pfParameter* p, void* pContext) { static_cast<CallbackLog*>(pContext)->lstCalls.push_back(p); }
    void Watch(pfParameter& p) { p.SetChangeCallback(&CallbackLog::Record, this); }
};

#endif
