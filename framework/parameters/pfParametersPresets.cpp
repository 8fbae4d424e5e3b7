// The presets operations of pfParameters. A preset runs from its name token
// to the next "name" keyword or the end of the file; within it, entries are
// a parameter name followed by its values.
#include "pfParameters.h"

#include "pfPresetsFile.h"
#include "pfUndo.h"
#include "pfUndoBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// How many value tokens the parameter's entry carries.
size_t ValueCount(const pfParameter& parameter)
{
    if (dynamic_cast<const pfParameterPosition*>(&parameter) != nullptr)
        return 2;
    if (dynamic_cast<const pfParameterRGB*>(&parameter) != nullptr)
        return 3;
    return 1;
}

// Sets the parameter from the value tokens starting at nFirst. False when
// nothing was set (a refused number) or the setter reported no change that
// affects the image.
bool ApplyEntry(pfParameter& parameter, const pfPresetTokens& tokens, size_t nFirst)
{
    if (!tokens.At(nFirst).bUsable)
        return false;
    const std::string_view strValue = tokens.Text(nFirst);
    if (auto* p = dynamic_cast<pfParameterBool*>(&parameter))
        return p->SetValue(pfParsePresetInt(strValue) != 0);
    if (auto* p = dynamic_cast<pfParameterInt*>(&parameter))
        return p->SetValue(pfParsePresetInt(strValue));
    if (auto* p = dynamic_cast<pfParameterList*>(&parameter))
        return p->SetValue(pfParsePresetInt(strValue));

    double f[3] = {0.0, 0.0, 0.0};
    const size_t nCount = ValueCount(parameter);
    for (size_t i = 0; i < nCount; ++i) {
        if (!tokens.At(nFirst + i).bUsable || !pfParsePresetFloat(tokens.Text(nFirst + i), &f[i]))
            return false;
    }
    if (auto* p = dynamic_cast<pfParameterFloat*>(&parameter))
        return p->SetValue(f[0]);
    if (auto* p = dynamic_cast<pfParameterPosition*>(&parameter))
        return p->SetValue(f[0], f[1]);
    if (auto* p = dynamic_cast<pfParameterRGB*>(&parameter))
        return p->SetValue(f[0], f[1], f[2]);
    return false;
}

// Writes strNew over the presets file only when the preset named strName is
// found again in it where it was put (its name token at nNameBegin), then
// reads the file back. Without this check a damaged file (a bare "name" as
// its last token) would pair that keyword with the new preset's, and the
// save would report a preset that can never be loaded or deleted.
bool WriteConfirmedPreset(const std::string& strPath, const std::string& strNew, const std::string& strName,
                          size_t nNameBegin)
{
    const pfPresetTokens check(strNew);
    const size_t nFound = check.FindPreset(strName);
    if (nFound == pfPresetTokens::npos || check.At(nFound).nBegin != nNameBegin)
        return false;
    if (!pfReplacePresetsFile(strPath, strNew))
        return false;
    std::string strWritten;
    return pfReadPresetsFile(strPath, &strWritten) == pfFileReadResult::Read && strWritten == strNew;
}

} // namespace

bool pfParameters::LoadSettings(std::string strName, std::string strPath, pfUndoBuffer* pUndoBuffer)
{
    if (strName.empty() || strPath.empty())
        return false;
    std::string strContent;
    if (pfReadPresetsFile(strPath, &strContent) != pfFileReadResult::Read)
        return false;
    const pfPresetTokens tokens(std::move(strContent));
    const size_t nMatch = tokens.FindPreset(strName);
    if (nMatch == pfPresetTokens::npos)
        return false;

    // A truncated entry thus ends at the next preset's keyword instead of
    // taking it as a value.
    const size_t nStop = tokens.NextPresetKeyword(nMatch + 1);
    size_t i = nMatch + 1;
    while (i + 1 < nStop) {
        // An unknown entry is passed over with exactly one value: the file
        // does not say how many it has.
        size_t nConsumed = 2;
        for (pfParameter* p : m_lstParameters) {
            if (!tokens.Equals(i, p->GetName()))
                continue;
            const size_t nValues = ValueCount(*p);
            nConsumed = std::max(nConsumed, 1 + nValues);
            if (i + nValues >= nStop)
                continue;
            std::unique_ptr<pfUndo> pUndo = pUndoBuffer != nullptr ? p->CreateUndo() : nullptr;
            if (ApplyEntry(*p, tokens, i + 1) && pUndo != nullptr)
                pUndoBuffer->Push(std::move(pUndo));
        }
        i += nConsumed;
    }
    if (pUndoBuffer != nullptr)
        pUndoBuffer->NextGroup();
    ValidateAll();
    return true;
}

bool pfParameters::SaveSettings(std::string strName, std::string strPath, std::string strFilterName)
{
    if (strName.empty() || strPath.empty())
        return false;
    strName = pfPresetNameFromText(std::move(strName));
    // A longer name could not be read back as one token.
    if (strName.size() > kPresetMaxToken)
        return false;
    std::string strOwner = strFilterName;
    if (!IsSettingFileValid(strPath, strOwner))
        return false;

    std::string strEntries;
    for (pfParameter* p : m_lstParameters) {
        if (p->IsPersistent())
            strEntries += pfFormatPresetEntry(*p);
    }
    const std::string strNameLine = std::string(kPresetKeyword) + " " + strName + kPresetLineEnd;

    // Where the name token of an appended preset begins in the new content.
    const auto AppendedNameBegin = [](const std::string& strBefore) {
        return strBefore.size() + std::strlen(kPresetLineEnd) + std::strlen(kPresetKeyword) + 1;
    };
    std::string strContent;
    const pfFileReadResult result = pfReadPresetsFile(strPath, &strContent);
    if (result == pfFileReadResult::Unreadable)
        return false;
    if (result == pfFileReadResult::Missing) {
        const std::string strOwnerLine = std::string(kPresetOwnerKeyword) + " " + strFilterName + kPresetLineEnd;
        return WriteConfirmedPreset(strPath, strOwnerLine + kPresetLineEnd + strNameLine + strEntries, strName,
                                    AppendedNameBegin(strOwnerLine));
    }

    const pfPresetTokens tokens(std::move(strContent));
    const std::string& strFile = tokens.GetContent();
    const size_t nMatch = tokens.FindPreset(strName);
    if (nMatch == pfPresetTokens::npos)
        return WriteConfirmedPreset(strPath, strFile + kPresetLineEnd + strNameLine + strEntries, strName,
                                    AppendedNameBegin(strFile));

    // The old name keeps its stored letter case; what follows the old
    // entries is kept byte for byte.
    std::string strNew = strFile.substr(0, tokens.At(nMatch).nEnd) + kPresetLineEnd + strEntries;
    const size_t nNext = tokens.NextPresetKeyword(nMatch + 1);
    if (nNext < tokens.GetCount())
        strNew += kPresetKeyword + strFile.substr(tokens.At(nNext).nEnd);
    return WriteConfirmedPreset(strPath, strNew, strName, tokens.At(nMatch).nBegin);
}

bool pfParameters::DeleteSettings(std::string strName, std::string strPath)
{
    if (strName.empty() || strPath.empty())
        return false;
    std::string strContent;
    if (pfReadPresetsFile(strPath, &strContent) != pfFileReadResult::Read)
        return false;
    const pfPresetTokens tokens(std::move(strContent));
    const std::string& strFile = tokens.GetContent();
    const size_t nMatch = tokens.FindPreset(strName);
    if (nMatch == pfPresetTokens::npos)
        return false;

    // Everything up to the end of the token before the preset's keyword
    // stays: the previous preset's last value, or the owner line.
    const size_t nKeyword = nMatch - 1;
    const size_t nKeep = nKeyword > 0 ? tokens.At(nKeyword - 1).nEnd : 0;
    std::string strNew;
    if (nKeep > 0)
        strNew = strFile.substr(0, nKeep) + kPresetLineEnd;
    const size_t nNext = tokens.NextPresetKeyword(nMatch + 1);
    if (nNext < tokens.GetCount())
        strNew += kPresetLineEnd + std::string(kPresetKeyword) + strFile.substr(tokens.At(nNext).nEnd);
    return pfReplacePresetsFile(strPath, strNew);
}

bool pfParameters::IsSettingFileValid(std::string strPath, std::string& strFilterName)
{
    if (strPath.empty())
        return false;
    std::string strContent;
    if (pfReadPresetsFile(strPath, &strContent) != pfFileReadResult::Read)
        return true;
    // The owner line is the file's first: only its keyword counts. A preset
    // that a user named "FileOwner" further down is a name like any other,
    // and can never stand in for an owner that is missing or damaged.
    const pfPresetTokens tokens(std::move(strContent));
    if (tokens.GetCount() < 2 || !tokens.Equals(0, kPresetOwnerKeyword) || !tokens.At(1).bUsable)
        return false;
    if (tokens.Equals(1, strFilterName))
        return true;
    strFilterName = std::string(tokens.Text(1));
    return false;
}

bool pfParameters::GetSettingNames(std::string strPath, std::vector<std::string>* lstNames, std::string strFilterName)
{
    if (!IsSettingFileValid(strPath, strFilterName))
        return false;
    std::string strContent;
    if (pfReadPresetsFile(strPath, &strContent) != pfFileReadResult::Read)
        return true;
    const pfPresetTokens tokens(std::move(strContent));
    size_t i = 0;
    while (i < tokens.GetCount()) {
        if (!tokens.Equals(i, kPresetKeyword)) {
            ++i;
            continue;
        }
        // A name too long to be one token could be neither loaded nor
        // replaced: it is not offered.
        if (i + 1 < tokens.GetCount() && tokens.At(i + 1).bUsable)
            lstNames->push_back(std::string(tokens.Text(i + 1)));
        i += 2;
    }
    return true;
}
