// The ordered collection of a plug-in's parameters. Registration order is
// the order of every pass: validation, randomizing and its undo records,
// presets lines, registry values and the scripting keys offered to the host.
// The collection points at the parameters; the plug-in object owns them.
#ifndef FRAMEWORK_PFPARAMETERS_H
#define FRAMEWORK_PFPARAMETERS_H

#include "HostInterface.h"
#include "pfParameter.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"

#include <cstdint>
#include <string>
#include <vector>

class pfUndoBuffer;

class pfParameters {
public:
    pfParameters() = default;
    virtual ~pfParameters();
    pfParameters(const pfParameters&) = delete;
    pfParameters& operator=(const pfParameters&) = delete;

    // Appends; a parameter is registered once (not checked).
    void Add(pfParameter* pParameter);
    int32_t GetCount() const { return static_cast<int32_t>(m_lstParameters.size()); }
    // Null when the index is negative or not below the count.
    pfParameter* GetAt(int32_t nIndex) const;

    void ValidateAll();
    // Update of every attached binding, in registration order.
    void UpdateAllUI();
    // Seeds the generator from the tick count, then for every randomizable
    // parameter pushes its undo record onto pUndo (when not null) and
    // randomizes it; closes the undo group. The caller asks for a new preview.
    void RandomizeAll(double fAmount, pfUndoBuffer* pUndo);
    // The same with a given seed.
    void RandomizeAll(double fAmount, pfUndoBuffer* pUndo, uint32_t nSeed);

    // The non-zero scripting keys of all parameters in registration order
    // (within a parameter, as its GetKeys gives them): the keys offered to
    // the host and listed in the scripting dictionary.
    std::vector<DescriptorKeyID> GetScriptKeys() const;
    // Reads the recorded values from the host's descriptor into the
    // parameters (through their setters; nothing is validated). True when
    // the dialog is to be shown: always without usable descriptor suites,
    // otherwise when the host's play information asks for it.
    bool ReadScriptParams(FilterRecord* pFilterRecord);
    // Writes every parameter's keyed values for the host to record. The
    // status of closing the write token; 0 when nothing was written.
    int16_t WriteScriptParams(FilterRecord* pFilterRecord);

    // Presets files (pfParametersPresets.cpp). None of them shows a message;
    // each opens, works on and closes the file within the call.
    //
    // Sets the parameters named in the preset strName (letter case ignored)
    // and validates them all; with pUndoBuffer, one undo group there of what
    // changed.
    // True when the preset was found.
    bool LoadSettings(std::string strName, std::string strPath, pfUndoBuffer* pUndoBuffer);
    // Writes the persistent parameters as the preset strName (white space
    // becomes '_'): replaces a preset of that name in place, else appends,
    // creating the file with strFilterName as its owner when there is none.
    // False, with the file untouched, when the file belongs to another
    // plug-in or anything could not be written.
    bool SaveSettings(std::string strName, std::string strPath, std::string strFilterName);
    // Removes the preset strName. True when it was found and the file
    // without it replaced the old one.
    bool DeleteSettings(std::string strName, std::string strPath);
    // True when this plug-in may use the file: it belongs to strFilterName or
    // cannot be read (a new file may be made there). When it names another
    // owner, strFilterName becomes that owner and the result is false.
    bool IsSettingFileValid(std::string strPath, std::string& strFilterName);
    // Appends the names of the file's presets in file order, duplicates
    // included; the result is IsSettingFileValid's.
    bool GetSettingNames(std::string strPath, std::vector<std::string>* lstNames, std::string strFilterName);

private:
    std::vector<pfParameter*> m_lstParameters;
};

#endif
