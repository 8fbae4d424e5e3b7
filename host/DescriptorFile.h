// Recorded scripting parameters as the test host keeps them between runs: a
// text file of one item per line, so a run can record what a plug-in wrote
// and a later run replay it, and a person can read or edit it.
//
//   # comment
//   RADX doub 0.25
//   ANTI long 2
//   SPON bool true
//   ANGL UntF #Ang 45
//   MODE enum Mode Fast
//   OBJC type Clss
//
// Keys and codes are four characters, or 0x followed by eight hex digits when
// a code holds a character that would not survive a text file.
#ifndef HOST_TESTHOST_DESCRIPTORFILE_H
#define HOST_TESTHOST_DESCRIPTORFILE_H

#include "HostInterface.h"

#include <string>
#include <vector>

constexpr DescType typeUnitFloat = FourCC('U', 'n', 't', 'F');
constexpr DescType typeEnumerated = FourCC('e', 'n', 'u', 'm');
constexpr DescType typeType = FourCC('t', 'y', 'p', 'e');

struct DescriptorItem {
    DescriptorKeyID nKey = 0;
    DescType nType = 0;  // typeFloat, typeInteger, typeBoolean, typeUnitFloat, typeEnumerated, typeType
    DescType nUnit = 0;  // the unit of a unit float, the enumeration type of an enumerated value
    int32_t nValue = 0;  // integer, boolean (0 or 1), enumerated value, class
    double fValue = 0;   // float, unit float
    // A broken replay: the value's bytes end early, so every get procedure
    // on the item fails. Only --break-item (or a test) makes such an item.
    bool fTruncated = false;

    static DescriptorItem Float(DescriptorKeyID nKey, double f) { return {nKey, typeFloat, 0, 0, f}; }
    static DescriptorItem Integer(DescriptorKeyID nKey, int32_t n) { return {nKey, typeInteger, 0, n, 0}; }
    static DescriptorItem Bool(DescriptorKeyID nKey, bool f) { return {nKey, typeBoolean, 0, f ? 1 : 0, 0}; }

    bool operator==(const DescriptorItem& other) const;
    bool operator!=(const DescriptorItem& other) const { return !(*this == other); }
};

class DescriptorFile {
public:
    static std::string Format(const std::vector<DescriptorItem>& lstItems);
    static bool Parse(const std::string& strText, std::vector<DescriptorItem>& lstItems, std::string& strError);
    static bool Load(const std::string& strPath, std::vector<DescriptorItem>& lstItems, std::string& strError);
    static bool Save(const std::string& strPath, const std::vector<DescriptorItem>& lstItems, std::string& strError);

    // Breaks the items of one key as a damaged replay would hand them, so
    // that a plug-in's own handling of it can be tried: "KEY:TYPE" hands
    // them with the type TYPE (any code) and their value as it is,
    // "KEY:truncated" with their value cut short. False, with the reason,
    // for a malformed KEY:HOW or a key that no item has.
    static bool Break(std::vector<DescriptorItem>& lstItems, const std::string& strBreak, std::string& strError);
    // Whether strBreak is a well-formed KEY:HOW, before any items exist.
    static bool CheckBreak(const std::string& strBreak, std::string& strError);

    static std::string CodeText(uint32_t nCode);
    static bool ParseCode(const std::string& strText, uint32_t& nCode);

    // The bytes that a descriptor handle holds: the items one after another
    // in a fixed 28-byte form.
    static std::vector<uint8_t> Pack(const std::vector<DescriptorItem>& lstItems);
    static bool Unpack(const std::vector<uint8_t>& lstBytes, std::vector<DescriptorItem>& lstItems);
};

#endif
