/*
 * Holds non-owning pointers to the parameters in a vector and runs each bulk pass over them in
 * registration order: validation, UI refresh, randomizing with undo records, and scripted values.
 * Both scripting passes gather tokens through the host's descriptor suites, hand every parameter
 * the same token, then close it through helper functions.
 */
#include "pfParameters.h"

#include "HostSuites.h"
#include "pfParameterUI.h"
#include "pfPlatform.h"
#include "pfUndoBuffer.h"

pfParameters::~pfParameters() = default;

void pfParameters::Add(pfParameter* pParameter)
{
    m_lstParameters.push_back(pParameter);
}

pfParameter* pfParameters::GetAt(int32_t nIndex) const
{
    // Example: with 3 parameters, indexes 0 to 2 are valid; -1 and 3 give null.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_lstParameters[static_cast<size_t>(nIndex)];
}

void pfParameters::ValidateAll()
{
    for (pfParameter* p : m_lstParameters)
        p->Validate();
}

void pfParameters::UpdateAllUI()
{
    for (pfParameter* p : m_lstParameters) {
        if (p->GetBinding() != nullptr)
            p->GetBinding()->Update();
    }
}

void pfParameters::RandomizeAll(double fAmount, pfUndoBuffer* pUndo)
{
    // The tick count makes each call's sequence differ; the seeded overload repeats one.
    RandomizeAll(fAmount, pUndo, GetTickCountMs());
}

void pfParameters::RandomizeAll(double fAmount, pfUndoBuffer* pUndo, uint32_t nSeed)
{
    pfRandomSeed(nSeed);
    for (pfParameter* p : m_lstParameters) {
        if (!p->IsRandomizable())
            continue;
        // The undo record is taken before Randomize, so it holds the value to go back to.
        if (pUndo != nullptr)
            pUndo->Push(p->CreateUndo());
        p->Randomize(fAmount);
    }
    // The group is closed even when no parameter was randomizable.
    if (pUndo != nullptr)
        pUndo->NextGroup();
}

std::vector<DescriptorKeyID> pfParameters::GetScriptKeys() const
{
    std::vector<DescriptorKeyID> lstKeys;
    for (pfParameter* p : m_lstParameters) {
        const int32_t n = p->GetKeyCount();
        if (n <= 0)
            continue;
        const size_t nStart = lstKeys.size();
        // Each parameter writes its keys straight into the grown tail; counts 2 and then 1 fill
        // slots 0–1, then slot 2.
        lstKeys.resize(nStart + static_cast<size_t>(n));
        p->GetKeys(lstKeys.data() + nStart);
    }
    return lstKeys;
}

bool pfParameters::ReadScriptParams(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return true;
    PIDescriptorParameters* pDescriptor = pFilterRecord->descriptorParameters;
    if (!DescriptorSuiteAvailable(pDescriptor))
        return true;

    // The host wants the key list terminated by 0.
    std::vector<DescriptorKeyID> lstKeys = GetScriptKeys();
    lstKeys.push_back(0);

    ReadDescriptorProcs* pProcs = pDescriptor->readDescriptorProcs;
    PIReadDescriptor token = pProcs->openReadDescriptorProc(pDescriptor->descriptor, lstKeys.data());
    if (token != nullptr) {
        DescriptorKeyID key = 0;
        DescType type = 0;
        int32_t flags = 0;
        // Every key the host returns is offered to every parameter in turn.
        while (pProcs->getKeyProc(token, &key, &type, &flags)) {
            for (pfParameter* p : m_lstParameters)
                p->ReadScript(pFilterRecord, key, token);
        }
        CloseScriptReader(pDescriptor, pFilterRecord->handleProcs, &token);
    }
    // This is also reached when the read token could not be opened.
    return ScriptDialogRequested(pDescriptor);
}

int16_t pfParameters::WriteScriptParams(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return noErr;
    PIDescriptorParameters* pDescriptor = pFilterRecord->descriptorParameters;
    if (!DescriptorSuiteAvailable(pDescriptor))
        return noErr;
    PIWriteDescriptor token = pDescriptor->writeDescriptorProcs->openWriteDescriptorProc();
    if (token == nullptr)
        return noErr;
    for (pfParameter* p : m_lstParameters)
        p->WriteScript(pFilterRecord, token);
    return CloseScriptWriter(pDescriptor, pFilterRecord->handleProcs, &token);
}
