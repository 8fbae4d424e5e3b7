// Reads a plug-in's property list: the resource that tells a host, before it
// calls anything, what kind of plug-in a library is and which exported
// function to call. Parsing works on plain bytes so it can be tested
// without a library.
#ifndef HOST_TESTHOST_PIPLREADER_H
#define HOST_TESTHOST_PIPLREADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PiplProperty {
    uint32_t nVendor = 0;  // codes as the host reads them: 'kind' is FourCC('k','i','n','d')
    uint32_t nKey = 0;
    uint32_t nId = 0;
    std::vector<uint8_t> lstData;  // as many bytes as the length field gives
};

class PiplReader {
public:
    // Resource type and identifier under which a host looks for the list.
    static constexpr const char* kResourceType = "PIPL";
    static constexpr int kResourceId = 16000;

    // Whole list: a 16-bit version word, a 32-bit list version, a 32-bit
    // property count, then the properties, each padded to 4 bytes. False, with
    // a reason, when the bytes do not hold what the counts promise.
    static bool Parse(const uint8_t* pBytes, size_t nSize, std::vector<PiplProperty>& lstProperties,
                      std::string& strError);

    static const PiplProperty* Find(const std::vector<PiplProperty>& lstProperties, uint32_t nKey);

    // The entry point for this process's code: the x64 property in a 64-bit
    // process, the x86 one in a 32-bit process. False when that one is
    // missing or the name is not zero-terminated.
    static bool EntryName(const std::vector<PiplProperty>& lstProperties, std::string& strName, std::string& strError);

    // A length-prefixed text property ('name', 'catg').
    static bool PascalText(const PiplProperty& property, std::string& strText);
    // A 32-bit property ('kind', 'vers').
    static bool Value32(const PiplProperty& property, uint32_t& nValue);
};

#endif
