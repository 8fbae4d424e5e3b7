// The building blocks of a presets file: its tokens, its numbers, its entry
// lines, and the whole-file read and replace through which every change to
// it goes. The five presets operations of pfParameters put them together.
//
// A file is read whole into memory and split into tokens with their byte
// offsets, so positions are exact whatever line ends it holds. A change is
// built in memory, written to the file's temporary copy and moved over the
// original only once the copy is complete: a failure at any step leaves the
// user's presets as they were.
#ifndef FRAMEWORK_PFPRESETSFILE_H
#define FRAMEWORK_PFPRESETSFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class pfParameter;

// Files are written with explicit CR LF line ends on every platform, the
// form the Windows plug-ins have always written; readers accept any.
inline constexpr const char* kPresetLineEnd = "\r\n";
inline constexpr const char* kPresetKeyword = "name";
inline constexpr const char* kPresetOwnerKeyword = "FileOwner";
// The temporary copy is the file's name followed by this.
inline constexpr const char* kPresetTempSuffix = "tmp";
// A token holds at most this many characters; a longer one is unusable.
inline constexpr size_t kPresetMaxToken = 255;
// Presets files are small; a larger file is refused rather than read.
inline constexpr size_t kPresetMaxFileBytes = 16u * 1024u * 1024u;

// Blank, tab, line feed, carriage return, vertical tab, form feed.
bool pfIsPresetSpace(char c);
// Compares ignoring the case of A to Z only; all other bytes exactly.
bool pfPresetWordsEqual(std::string_view a, std::string_view b);
// Every white-space character of a preset name becomes '_', so that the
// name stays one token.
std::string pfPresetNameFromText(std::string strText);

// The token's longest leading signed decimal integer, saturated to the
// int32 range; 0 when there is none.
int32_t pfParsePresetInt(std::string_view strToken);
// The token's longest leading decimal number (exponent allowed; 0.0 when
// there is none). False for infinity, NaN and numbers beyond the range of a
// double: such a value is refused, never applied.
bool pfParsePresetFloat(std::string_view strToken, double* pValue);
// A double in fixed notation with six decimals and a full stop, whatever the
// process locale: 0.5 -> "0.500000".
std::string pfFormatPresetFloat(double fValue);
// The parameter's line (with line end) in a preset, by its class; empty for
// a class the file does not know.
std::string pfFormatPresetEntry(const pfParameter& parameter);

struct pfPresetToken {
    size_t nBegin = 0;
    size_t nEnd = 0;
    // False for a token longer than kPresetMaxToken: it keeps its place in
    // the sequence (so the pairing of what follows is unchanged) but equals
    // no word and carries no value.
    bool bUsable = true;
};

// A file's content and its tokens, in order, with their byte offsets.
class pfPresetTokens {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    explicit pfPresetTokens(std::string strContent);

    const std::string& GetContent() const { return m_strContent; }
    size_t GetCount() const { return m_lstTokens.size(); }
    const pfPresetToken& At(size_t nIndex) const { return m_lstTokens[nIndex]; }
    // The token's text; empty for an unusable token.
    std::string_view Text(size_t nIndex) const;
    bool Equals(size_t nIndex, std::string_view strWord) const;

    // The index of the name token of the first preset called strName: the
    // token after a "name" keyword (the token after every keyword is taken
    // as a name, also when it is the keyword itself). npos when none.
    size_t FindPreset(std::string_view strName) const;
    // The first "name" keyword at or after nFrom: where the preset that
    // runs there ends. GetCount() when none.
    size_t NextPresetKeyword(size_t nFrom) const;

private:
    std::string m_strContent;
    std::vector<pfPresetToken> m_lstTokens;
};

enum class pfFileReadResult {
    Read,
    Missing,   // the file does not exist: it may be created
    Unreadable // exists but cannot be read, or is larger than the bound
};

// Reads the whole file in binary mode.
pfFileReadResult pfReadPresetsFile(const std::string& strPath, std::string* pContent);
// Writes strContent to strPath + kPresetTempSuffix, checking every write and
// the close, then moves the copy over strPath. On any failure the copy that
// this call opened is removed, strPath is left untouched and the result is
// false.
bool pfReplacePresetsFile(const std::string& strPath, const std::string& strContent);

#endif
