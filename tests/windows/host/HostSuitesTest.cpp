// The test host's suites on their own: buffers counted and refused on
// request, handles in the host's Windows form, descriptors recorded to a file
// and replayed from it.
#include "DescriptorFile.h"
#include "HostBufferSuite.h"
#include "HostDescriptorSuite.h"
#include "HostHandleSuite.h"
#include "HostSuites.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Builds a name in the system's temporary directory. The process id in the name keeps two runs of
// this program at once from sharing a file, and strName at the end lets each test pick its own.
std::string TempPath(const char* strName)
{
    char ach[MAX_PATH];
    GetTempPathA(MAX_PATH, ach);
    return std::string(ach) + "velmora-testhost-" + std::to_string(GetCurrentProcessId()) + "-" + strName;
}

}  // namespace

// Three live buffers of 100, 0 and 50 bytes make Outstanding 3 and OutstandingBytes 150. After a
// and c are freed only b is left, so the count is 1 while the bytes are 0: Outstanding counts
// buffers, not bytes.
TEST(HostBufferSuite, CountsWhatIsStillAllocated)
{
    HostBufferSuite suite;
    suite.MakeCurrent();
    // Every test here calls MakeCurrent before taking the table, which comes back by value.
    BufferProcs procs = suite.Table();
    EXPECT_EQ(procs.bufferProcsVersion, 2);
    EXPECT_EQ(procs.numBufferProcs, 8);
    BufferID a = nullptr, b = nullptr, c = nullptr;
    ASSERT_EQ(procs.allocateProc(100, &a), noErr);
    // A request of 0 bytes still succeeds and must give an identifier of its own, distinct from
    // its neighbours.
    ASSERT_EQ(procs.allocateProc(0, &b), noErr);
    ASSERT_EQ(procs.allocateProc(50, &c), noErr);
    EXPECT_TRUE(a != nullptr && b != nullptr && c != nullptr && a != b && b != c);
    // Identifiers use the whole pointer: a plug-in that kept 32 bits of one
    // on a 64-bit host would lose it.
    if (sizeof(void*) == 8) {
        // Only the first buffer is checked: its identifier must have a bit set above the low 32.
        EXPECT_NE(uint64_t(reinterpret_cast<uintptr_t>(a)) >> 32, 0u);
    }
    EXPECT_EQ(suite.Outstanding(), 3);
    EXPECT_EQ(suite.OutstandingBytes(), 150);
    char* p = static_cast<char*>(procs.lockProc(a, false));
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 100);
    EXPECT_NE(procs.lockProc(b, false), nullptr);  // even 0 bytes have an address
    // LockedNow counts buffers locked at this moment: a and the zero-byte b.
    EXPECT_EQ(suite.LockedNow(), 2);
    procs.unlockProc(a);
    procs.unlockProc(b);
    procs.freeProc(a);
    procs.freeProc(c);
    EXPECT_EQ(suite.Outstanding(), 1);
    EXPECT_EQ(suite.OutstandingBytes(), 0);
    // Every unlock so far matched a lock and every free a live buffer, so nothing counts as misuse
    // yet.
    EXPECT_EQ(suite.Misuses(), 0);
    procs.freeProc(b);
    EXPECT_EQ(suite.Outstanding(), 0);
}

// Five misuses, one per call: an unlock with no lock, a second free, a lock after the free, a free
// of an identifier never handed out, and a negative size. Each is counted. The lock returns null,
// and the negative size returns -50 instead of allocating.
TEST(HostBufferSuite, MisusesAreCountedNotObeyed)
{
    HostBufferSuite suite;
    suite.MakeCurrent();
    BufferProcs procs = suite.Table();
    BufferID a = nullptr;
    ASSERT_EQ(procs.allocateProc(8, &a), noErr);
    procs.unlockProc(a);  // never locked
    procs.freeProc(a);
    procs.freeProc(a);  // twice
    EXPECT_EQ(procs.lockProc(a, false), nullptr);  // after its free
    // 12345 was never returned by allocateProc, so this free names no buffer.
    procs.freeProc(reinterpret_cast<BufferID>(uintptr_t(12345)));
    EXPECT_EQ(procs.allocateProc(-1, &a), -50);
    EXPECT_EQ(suite.Misuses(), 5);
}

// nSpace caps the bytes outstanding at once, nRefuseAfter the number of allocations granted, and
// nFailLocksAfter the number of locks granted. spaceProc and spaceProc64 report what remains of
// nSpace.
TEST(HostBufferSuite, RefusesAndFailsLocksOnRequest)
{
    HostBufferSuite suite;
    suite.MakeCurrent();
    HostBufferSuite::Limits limits;
    limits.nRefuseAfter = 2;
    limits.nFailLocksAfter = 1;
    limits.nSpace = 1000;
    suite.SetLimits(limits);
    BufferProcs procs = suite.Table();
    EXPECT_EQ(procs.spaceProc(), 1000);
    // c starts non-null so the test can see a refused allocation write null over it.
    BufferID a = nullptr, b = nullptr, c = reinterpret_cast<BufferID>(uintptr_t(7));
    ASSERT_EQ(procs.allocateProc(600, &a), noErr);
    // 1000 - 600 = 400 left, and both space procedures agree.
    EXPECT_EQ(procs.spaceProc(), 400);
    EXPECT_EQ(procs.spaceProc64(), 400);
    EXPECT_EQ(procs.allocateProc(401, &b), memFullErr);  // beyond the space
    EXPECT_EQ(b, nullptr);
    // This grant uses the last 400 bytes and is the second of the two allowed.
    ASSERT_EQ(procs.allocateProc(400, &b), noErr);
    EXPECT_EQ(procs.allocateProc(1, &c), memFullErr);  // beyond the count
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(procs.lockProc(a, false), nullptr);
    EXPECT_EQ(procs.lockProc(b, false), nullptr);
    // Refusals counts the 401-byte and 1-byte requests; Allocations counts only the two that were
    // granted.
    EXPECT_EQ(suite.Refusals(), 2);
    // The first lock is granted and the second fails, as nFailLocksAfter is 1.
    EXPECT_EQ(suite.LockFailures(), 1);
    EXPECT_EQ(suite.Allocations(), 2);
    procs.unlockProc(a);
    procs.freeProc(a);
    procs.freeProc(b);
    EXPECT_EQ(suite.Outstanding(), 0);
}

// A handle points to its block pointer, so lockProc must hand back *h itself. Growing from 4 to
// 4000 bytes keeps the first bytes, read again through *h after setSizeProc.
TEST(HostHandleSuite, HandlesGrowKeepTheirContentsAndAreCounted)
{
    HostHandleSuite suite;
    suite.MakeCurrent();
    HandleProcs procs = suite.Table();
    EXPECT_EQ(procs.handleProcsVersion, 1);
    EXPECT_EQ(procs.numHandleProcs, 8);
    Handle h = procs.newProc(4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(procs.getSizeProc(h), 4);
    char* p = procs.lockProc(h, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, reinterpret_cast<char*>(*h));
    std::memcpy(p, "abcd", 4);
    procs.unlockProc(h);
    ASSERT_EQ(procs.setSizeProc(h, 4000), noErr);
    EXPECT_EQ(procs.getSizeProc(h), 4000);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    EXPECT_EQ(suite.Outstanding(), 1);
    procs.disposeProc(h);
    EXPECT_EQ(suite.Outstanding(), 0);
    procs.disposeProc(h);  // again
    // The second dispose counts as one misuse.
    EXPECT_EQ(suite.Misuses(), 1);
}

TEST(HostHandleSuite, APlugInWithoutTheSuiteCanDisposeTheHostsHandles)
{
    // The framework's fall-back frees a handle through the global memory
    // functions; the host's handles must be made so that this works.
    HostHandleSuite suite;
    suite.MakeCurrent();
    const char ach[] = "descriptor";
    // Create copies sizeof(ach) bytes, the terminating zero included, into a new handle, and Read
    // copies them back out.
    Handle h = suite.Create(ach, sizeof(ach));
    ASSERT_NE(h, nullptr);
    std::vector<uint8_t> lst;
    ASSERT_TRUE(suite.Read(h, lst));
    EXPECT_EQ(std::memcmp(lst.data(), ach, sizeof(ach)), 0);
    // The handle is freed outside the suite, and Forget then drops it from the suite's records
    // before Outstanding is checked.
    DisposeHandleFallback(h);
    suite.Forget(h);
    EXPECT_EQ(suite.Outstanding(), 0);
}

namespace {

// Items that test exactness at the edges: 0.1, which has no exact binary form; the smallest
// subnormal double; negative zero; the most negative finite double; the lowest 32-bit integer,
// written as a subtraction because 2147483648 does not fit an int literal; a key of non-printing
// bytes; and one unit float, enumerated and type item each. Braced items give key, type, unit or
// enumeration type, whole value and float value, in that order. The list is built once and the
// same object returned on every call.
const std::vector<DescriptorItem>& SampleItems()
{
    static const std::vector<DescriptorItem> s_lst = {
        DescriptorItem::Float(FourCC('R', 'A', 'D', 'X'), 0.1),
        DescriptorItem::Float(FourCC('T', 'I', 'N', 'Y'), 4.9406564584124654e-324),
        DescriptorItem::Float(FourCC('N', 'E', 'G', 'Z'), -0.0),
        DescriptorItem::Float(FourCC('B', 'I', 'G', ' '), -1.7976931348623157e308),
        DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), -2147483647 - 1),
        DescriptorItem::Bool(FourCC('S', 'P', 'O', 'N'), true),
        DescriptorItem::Bool(0x00010203, false),  // a key that is no text
        DescriptorItem{FourCC('A', 'N', 'G', 'L'), typeUnitFloat, FourCC('#', 'A', 'n', 'g'), 0, 45.5},
        DescriptorItem{FourCC('M', 'O', 'D', 'E'), typeEnumerated, FourCC('M', 'o', 'd', 'e'),
                       int32_t(FourCC('F', 'a', 's', 't')), 0},
        DescriptorItem{FourCC('C', 'L', 'S', 'S'), typeType, 0, int32_t(FourCC('C', 'l', 's', 's')), 0},
    };
    return s_lst;
}

}  // namespace

// Save writes the text form and Load parses it back, and the loaded list must equal the source
// item for item.
TEST(DescriptorFile, TextRoundTripIsExact)
{
    std::string strPath = TempPath("params.txt");
    std::string strError;
    ASSERT_TRUE(DescriptorFile::Save(strPath, SampleItems(), strError)) << strError;
    std::vector<DescriptorItem> lst;
    ASSERT_TRUE(DescriptorFile::Load(strPath, lst, strError)) << strError;
    DeleteFileA(strPath.c_str());
    EXPECT_EQ(lst, SampleItems());
    EXPECT_NE(DescriptorFile::Format(SampleItems()).find("RADX doub 0.1"), std::string::npos);
    // A key that is not printable text is written as 0x and eight hex digits, and its flag as the
    // word false.
    EXPECT_NE(DescriptorFile::Format(SampleItems()).find("0x00010203 bool false"), std::string::npos);
}

// For example, "RADX doub" is 9 bytes, so its missing value is reported at 11 + 9 = 20, the end of
// the line. The bad second byte of the key starting R 0xC4 is reported at 11 + 1 = 12.
TEST(DescriptorFile, BadLinesAreRefusedWithTheByteAndWhatIsWrong)
{
    // Each case follows "# comment\n\n" (11 bytes), so line 3 starts at byte 11.
    const struct {
        std::string strLine;
        // The offset counts from the first byte of the whole text given to Parse, not from the
        // start of the line.
        size_t nByte;
        const char* szWhat;
    } kCases[] = {
        {"RADX doub", 20, "the value after the type is missing"},
        {"RADX doub 1.5x", 21, "the value \"1.5x\" is not a number"},
        {"ANTI long 2147483648", 21, "is not a whole number of 32 bits"},
        {"SPON bool maybe", 21, "the value \"maybe\" is not true, false, 1 or 0"},
        {"TOOLONG long 1", 11, "the key \"TOOLONG\" is not four characters"},
        {"RADX", 15, "the type after the key is missing"},
        {"RADX TEXT hello", 16, "the type \"TEXT\" is none the host records"},
        {"RADX doub 1 2", 23, "a word too many: \"2\""},
        {"ANGL UntF #Ang", 25, "the number after the unit is missing"},
        {"MODE enum Mode Fast x", 31, "a word too many"},
        {"RADX doub \x01", 21, "byte 0x01 is not text"},
        {"R\xC4" "DX doub 1", 12, "byte 0xC4 is not text"},
        {"RADX doub 1\r\r", 22, "byte 0x0D is not text"},
    };
    for (const auto& c : kCases) {
        std::vector<DescriptorItem> lst;
        std::string strError;
        // Each case is the only item line, ended by a newline. In the carriage-return case the
        // first 0x0D, at 11 + 11 = 22, is refused, so a carriage return is a line end only when a
        // newline follows it.
        EXPECT_FALSE(DescriptorFile::Parse("# comment\n\n" + c.strLine + "\n", lst, strError)) << c.strLine;
        // The message must start with the byte and the line, then name what is wrong, and lst must
        // stay empty after the refusal.
        EXPECT_EQ(strError.find("byte " + std::to_string(c.nByte) + " (line 3): "), 0u) << c.strLine << ": " << strError;
        EXPECT_NE(strError.find(c.szWhat), std::string::npos) << c.strLine << ": " << strError;
        EXPECT_TRUE(lst.empty());
    }
    std::vector<DescriptorItem> lst;
    std::string strError;
    // Line ends of both kinds, blanks and tabs, a comment of any bytes.
    EXPECT_TRUE(DescriptorFile::Parse("RADX doub 1\r\n\tANTI  long 0x10\n# \xC4\xD6\n", lst, strError)) << strError;
    ASSERT_EQ(lst.size(), 2u);
    // 0x10 gives 16, so whole numbers may be written in hex.
    EXPECT_EQ(lst[1].nValue, 16);

    // Loading names the file, and a file that is no descriptor file says
    // where, without its bytes.
    const std::string strPath = TempPath("binary.txt");
    // Only the eight bytes of a PNG signature are written; its first byte, 0x89, is what the
    // parser refuses.
    FILE* f = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("\x89PNG\r\n\x1A\n", 1, 8, f);
    std::fclose(f);
    EXPECT_FALSE(DescriptorFile::Load(strPath, lst, strError));
    // Load puts the path and a colon before Parse's message.
    EXPECT_EQ(strError, strPath + ": byte 0 (line 1): byte 0x89 is not text");
    DeleteFileA(strPath.c_str());
    // The file is gone now, so Load fails before any parsing.
    EXPECT_FALSE(DescriptorFile::Load(strPath, lst, strError));
    EXPECT_EQ(strError, strPath + ": cannot open it");
}

// Break takes KEY:WHAT. The word bool retypes the item as boolean, truncated marks its value as
// cut short, and a 0x code sets its type to that code. Items not named keep every field.
TEST(DescriptorFile, ABrokenReplayChangesOnlyTheNamedItems)
{
    std::vector<DescriptorItem> lst = SampleItems();
    std::string strError;
    ASSERT_TRUE(DescriptorFile::Break(lst, "RADX:bool", strError)) << strError;
    ASSERT_TRUE(DescriptorFile::Break(lst, "ANTI:truncated", strError)) << strError;
    ASSERT_TRUE(DescriptorFile::Break(lst, "SPON:0x00000000", strError)) << strError;
    for (size_t i = 0; i < lst.size(); ++i) {
        DescriptorItem expected = SampleItems()[i];
        if (expected.nKey == FourCC('R', 'A', 'D', 'X'))
            expected.nType = typeBoolean;
        if (expected.nKey == FourCC('A', 'N', 'T', 'I'))
            expected.fTruncated = true;
        if (expected.nKey == FourCC('S', 'P', 'O', 'N'))
            expected.nType = 0;
        // CodeText turns the key into text for the failure message.
        EXPECT_EQ(lst[i], expected) << DescriptorFile::CodeText(expected.nKey);
    }
    // The handle's bytes carry the break.
    std::vector<DescriptorItem> lstBack;
    // Pack turns the items into a handle's bytes and Unpack turns them back. Equality shows that
    // both the type changes and the truncated mark live in those bytes.
    ASSERT_TRUE(DescriptorFile::Unpack(DescriptorFile::Pack(lst), lstBack));
    EXPECT_EQ(lstBack, lst);

    // A well-formed break of a key the list lacks is refused by Break, which names the key.
    EXPECT_FALSE(DescriptorFile::Break(lst, "NONE:bool", strError));
    EXPECT_NE(strError.find("no item NONE"), std::string::npos) << strError;
    // Each of these fails on its form alone: no colon, nothing after it, an unknown word, a
    // six-character key, an empty key. CheckBreak, which takes no list, refuses the same ones.
    for (const char* szBad : {"RADX", "RADX:", "RADX:longer", "RADIUS:bool", ":bool"}) {
        EXPECT_FALSE(DescriptorFile::Break(lst, szBad, strError)) << szBad;
        EXPECT_FALSE(DescriptorFile::CheckBreak(szBad, strError)) << szBad;
    }
}

// A truncated item keeps its key and type, but each float getter returns -39 on it, leaves f at 99
// and adds one to nTruncatedValues. Three refused gets give 3, and none of them counts as a type
// mismatch.
TEST(HostDescriptorSuite, AValueCutShortFailsEveryGetterAndIsCounted)
{
    HostHandleSuite handles;
    handles.MakeCurrent();
    // The suite is given the handle suite, and the descriptors it makes are freed through that
    // suite's Dispose.
    HostDescriptorSuite suite(handles);
    suite.MakeCurrent();
    const ReadDescriptorProcs read = suite.ReadTable();
    DescriptorItem cut = DescriptorItem::Float(FourCC('R', 'A', 'D', 'X'), 2.5);
    cut.fTruncated = true;
    Handle h = suite.MakeDescriptor({cut, DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), 7)});
    PIReadDescriptor reader = read.openReadDescriptorProc(h, nullptr);
    ASSERT_NE(reader, nullptr);
    DescriptorKeyID nKey = 0;
    DescType nType = 0;
    ASSERT_TRUE(read.getKeyProc(reader, &nKey, &nType, nullptr));
    EXPECT_EQ(nType, typeFloat);  // the key and type are whole
    double f = 99;
    DescType nUnit = 0;
    const double fMin = 0, fMax = 1;
    EXPECT_EQ(read.getFloatProc(reader, &f), -39);
    EXPECT_EQ(read.getPinnedFloatProc(reader, &fMin, &fMax, &f), -39);
    EXPECT_EQ(read.getUnitFloatProc(reader, &nUnit, &f), -39);
    // 99 survives all three refusals, so a refused get writes nothing.
    EXPECT_EQ(f, 99);
    // The next item reads as ever.
    int32_t n = 0;
    // The truncated item does not block the reader: the next getKeyProc moves on to ANTI.
    ASSERT_TRUE(read.getKeyProc(reader, &nKey, &nType, nullptr));
    EXPECT_EQ(read.getIntegerProc(reader, &n), noErr);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(read.closeReadDescriptorProc(reader), noErr);
    EXPECT_EQ(suite.GetCounters().nTruncatedValues, 3);
    EXPECT_EQ(suite.GetCounters().nTypeMismatches, 0);
    EXPECT_EQ(suite.GetCounters().nMisuses, 0);
    handles.Dispose(h);
}

// Items put by a writer come back from ReadDescriptor unchanged, and the read procedures then hand
// each one back in order.
TEST(HostDescriptorSuite, WhatAPlugInWritesIsWhatTheNextRunReads)
{
    HostHandleSuite handles;
    handles.MakeCurrent();
    HostDescriptorSuite suite(handles);
    suite.MakeCurrent();
    WriteDescriptorProcs write = suite.WriteTable();
    ReadDescriptorProcs read = suite.ReadTable();
    EXPECT_EQ(write.numWriteDescriptorProcs, 16);
    EXPECT_EQ(read.numReadDescriptorProcs, 18);

    PIWriteDescriptor writer = write.openWriteDescriptorProc();
    ASSERT_NE(writer, nullptr);
    for (const DescriptorItem& item : SampleItems()) {
        // Each item goes to the put procedure of its type. The only other type in the sample is
        // typeType, written as a class.
        if (item.nType == typeFloat)
            EXPECT_EQ(write.putFloatProc(writer, item.nKey, &item.fValue), noErr);
        else if (item.nType == typeInteger)
            EXPECT_EQ(write.putIntegerProc(writer, item.nKey, item.nValue), noErr);
        else if (item.nType == typeBoolean)
            EXPECT_EQ(write.putBooleanProc(writer, item.nKey, Boolean(item.nValue)), noErr);
        else if (item.nType == typeUnitFloat)
            EXPECT_EQ(write.putUnitFloatProc(writer, item.nKey, item.nUnit, &item.fValue), noErr);
        else if (item.nType == typeEnumerated)
            EXPECT_EQ(write.putEnumeratedProc(writer, item.nKey, item.nUnit, DescType(item.nValue)), noErr);
        else
            EXPECT_EQ(write.putClassProc(writer, item.nKey, DescType(item.nValue)), noErr);
    }
    PIDescriptorHandle hRecorded = nullptr;
    // Closing the writer hands back the recorded descriptor as a new handle, which the test
    // disposes at the end.
    ASSERT_EQ(write.closeWriteDescriptorProc(writer, &hRecorded), noErr);
    ASSERT_NE(hRecorded, nullptr);
    std::vector<DescriptorItem> lstRecorded;
    ASSERT_TRUE(suite.ReadDescriptor(hRecorded, lstRecorded));
    EXPECT_EQ(lstRecorded, SampleItems());

    // Replayed through the read procedures.
    DescriptorKeyID aKeys[] = {FourCC('R', 'A', 'D', 'X'), FourCC('A', 'N', 'T', 'I'), 0};
    // The key array ends at 0, and RequestedKeys must hold just the two keys before it.
    PIReadDescriptor reader = read.openReadDescriptorProc(hRecorded, aKeys);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(suite.RequestedKeys(), std::vector<DescriptorKeyID>(aKeys, aKeys + 2));
    std::vector<DescriptorItem> lstRead;
    DescriptorKeyID nKey = 0;
    DescType nType = 0;
    // nFlags starts at -1, so the check after the loop shows that getKeyProc wrote it.
    int32_t nFlags = -1;
    while (read.getKeyProc(reader, &nKey, &nType, &nFlags)) {
        // Fields not read back stay 0, matching sample items that leave them 0.
        DescriptorItem item{nKey, nType, 0, 0, 0};
        Boolean f = 0;
        DescType nCode = 0;
        if (nType == typeFloat)
            EXPECT_EQ(read.getFloatProc(reader, &item.fValue), noErr);
        else if (nType == typeInteger)
            EXPECT_EQ(read.getIntegerProc(reader, &item.nValue), noErr);
        else if (nType == typeBoolean) {
            EXPECT_EQ(read.getBooleanProc(reader, &f), noErr);
            // The flag is stored back as 0 or 1, the same whole value the sample holds.
            item.nValue = f;
        } else if (nType == typeUnitFloat)
            EXPECT_EQ(read.getUnitFloatProc(reader, &item.nUnit, &item.fValue), noErr);
        else if (nType == typeEnumerated) {
            EXPECT_EQ(read.getEnumeratedProc(reader, &nCode), noErr);
            item.nValue = int32_t(nCode);
            item.nUnit = FourCC('M', 'o', 'd', 'e');  // the enumeration type is not handed out
        } else {
            EXPECT_EQ(read.getClassProc(reader, &nCode), noErr);
            item.nValue = int32_t(nCode);
        }
        lstRead.push_back(item);
    }
    EXPECT_EQ(nFlags, 0);
    EXPECT_EQ(lstRead, SampleItems());
    // The reader counts as one open token until it is closed.
    EXPECT_EQ(suite.OpenTokens(), 1);
    EXPECT_EQ(read.closeReadDescriptorProc(reader), noErr);
    EXPECT_EQ(suite.OpenTokens(), 0);
    EXPECT_EQ(suite.GetCounters().nMisuses, 0);
    // One value is read per item, ten in all.
    EXPECT_EQ(suite.GetCounters().nValuesRead, int32_t(SampleItems().size()));
    handles.Dispose(hRecorded);
    // No handle is left once the recorded descriptor is freed, so opening and reading made none
    // that outlived the reader.
    EXPECT_EQ(handles.Outstanding(), 0);
}

// Misuses and type mismatches are counted apart. A get before any key is a misuse returning -50, a
// get of the wrong type is a mismatch, and a successful get may follow a refused one on the same
// item.
TEST(HostDescriptorSuite, GettersCheckTheItemsType)
{
    HostHandleSuite handles;
    handles.MakeCurrent();
    HostDescriptorSuite suite(handles);
    suite.MakeCurrent();
    ReadDescriptorProcs read = suite.ReadTable();
    Handle h = suite.MakeDescriptor({DescriptorItem::Float(FourCC('R', 'A', 'D', 'X'), 2.5),
                                     DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), 7)});
    PIReadDescriptor reader = read.openReadDescriptorProc(h, nullptr);
    ASSERT_NE(reader, nullptr);
    int32_t n = 0;
    EXPECT_EQ(read.getIntegerProc(reader, &n), -50);  // before any key
    DescriptorKeyID nKey;
    DescType nType;
    ASSERT_TRUE(read.getKeyProc(reader, &nKey, &nType, nullptr));
    EXPECT_NE(read.getIntegerProc(reader, &n), noErr);  // a float is no integer
    double f = 0, fMin = 0, fMax = 1;
    // Pinned to 0..1, the float 2.5 comes back as the upper bound, 1.
    EXPECT_EQ(read.getPinnedFloatProc(reader, &fMin, &fMax, &f), noErr);
    EXPECT_EQ(f, 1.0);
    ASSERT_TRUE(read.getKeyProc(reader, &nKey, &nType, nullptr));
    EXPECT_EQ(read.getFloatProc(reader, &f), noErr);  // an integer reads as a float
    EXPECT_EQ(f, 7.0);
    // Pinned to 0..5, the integer 7 comes back as 5; a second get of the same item is allowed.
    EXPECT_EQ(read.getPinnedIntegerProc(reader, 0, 5, &n), noErr);
    EXPECT_EQ(n, 5);
    // Past the last item, getKeyProc returns false.
    EXPECT_FALSE(read.getKeyProc(reader, &nKey, &nType, nullptr));
    EXPECT_EQ(read.closeReadDescriptorProc(reader), noErr);
    EXPECT_NE(read.closeReadDescriptorProc(reader), noErr);  // closed twice
    // The one mismatch is the integer get of 2.5; reading the integer 7 as a float does not count.
    EXPECT_EQ(suite.GetCounters().nTypeMismatches, 1);
    // The two misuses are the get before any key and the second close.
    EXPECT_EQ(suite.GetCounters().nMisuses, 2);
    // A null descriptor opens no reader. This comes after the counters are checked, so it does not
    // affect them.
    EXPECT_EQ(read.openReadDescriptorProc(nullptr, nullptr), nullptr);
    handles.Dispose(h);
}

namespace {

// What a get procedure handed back; kNoUnit where it has no unit to give.
struct GetResult {
    OSErr nErr;
    double fValue;
    DescType nUnit;
};
constexpr DescType kNoUnit = FourCC('n', 'o', 'n', 'e');
// What a refused get leaves in its variables: they start out as this.
constexpr double kUntouched = 99;
// A refusal returns -1703 and leaves the value at 99 and the unit at kNoUnit, so the table checks
// that refused gets write nothing.
constexpr GetResult kRefused{-1703, kUntouched, kNoUnit};

using GetFn = GetResult (*)(const ReadDescriptorProcs& read, PIReadDescriptor reader);

// By reference: the value is read once the get procedure has run.
template <typename T>
GetResult Whole(OSErr nErr, const T& n)
{
    // Converting to double lets integers, Booleans and four-character codes share the value
    // column; every 32-bit value converts exactly.
    return {nErr, double(n), kNoUnit};
}

}  // namespace

// A table of 13 getters by 6 item types. Each of the 78 gets runs on a fresh reader over a
// one-item descriptor, after getKeyProc, and must give the expected status, value and unit. Of
// them, 23 deliver a value and 55 are refused, and the suite's counters must match these two
// tallies.
TEST(HostDescriptorSuite, EachGetterReadsItsOwnTypesAndRefusesTheOthers)
{
    HostHandleSuite handles;
    handles.MakeCurrent();
    HostDescriptorSuite suite(handles);
    suite.MakeCurrent();
    const ReadDescriptorProcs read = suite.ReadTable();

    const DescriptorKeyID nKey = FourCC('K', 'E', 'Y', ' ');
    const DescType nAngle = FourCC('#', 'A', 'n', 'g');
    const DescType nFast = FourCC('F', 'a', 's', 't');
    const DescType nClass = FourCC('C', 'l', 's', 's');
    // The columns of the table below, in this order.
    const std::vector<DescriptorItem> lstItems = {
        DescriptorItem::Integer(nKey, -7),
        DescriptorItem::Float(nKey, 2.5),
        DescriptorItem{nKey, typeUnitFloat, nAngle, 0, 45.5},
        DescriptorItem{nKey, typeBoolean, 0, 2, 0},  // a recorded file may hold any number for a flag
        DescriptorItem{nKey, typeEnumerated, FourCC('M', 'o', 'd', 'e'), int32_t(nFast), 0},
        DescriptorItem{nKey, typeType, 0, int32_t(nClass), 0},
    };

    struct Case {
        const char* strGetter;
        GetFn fnGet;
        // aExpected[i] is the result expected for lstItems[i].
        GetResult aExpected[6];
    };
    const Case aCases[] = {
        {"integer",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             int32_t n = int32_t(kUntouched);
             // n starts at 99 so a refused get is seen to leave it alone.
             return Whole(r.getIntegerProc(t, &n), n);
         },
         {{noErr, -7, kNoUnit}, kRefused, kRefused, kRefused, kRefused, kRefused}},
        {"float",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched;
             // Inside braces the get runs before f is read, because braced initializers are
             // evaluated left to right. Whole needs its reference because function arguments have
             // no such order.
             return GetResult{r.getFloatProc(t, &f), f, kNoUnit};
         },
         {{noErr, -7, kNoUnit}, {noErr, 2.5, kNoUnit}, {noErr, 45.5, kNoUnit}, kRefused, kRefused, kRefused}},
        {"unit float",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched;
             DescType nUnit = kNoUnit;
             // A plain float comes back with unit 0, and a unit float with its own unit, #Ang.
             return GetResult{r.getUnitFloatProc(t, &nUnit, &f), f, nUnit};
         },
         {kRefused, {noErr, 2.5, 0}, {noErr, 45.5, nAngle}, kRefused, kRefused, kRefused}},
        {"unit float without its unit",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched;
             // A null unit pointer is accepted, and the value still comes back.
             return GetResult{r.getUnitFloatProc(t, nullptr, &f), f, kNoUnit};
         },
         {kRefused, {noErr, 2.5, kNoUnit}, {noErr, 45.5, kNoUnit}, kRefused, kRefused, kRefused}},
        {"boolean",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             Boolean f = Boolean(kUntouched);
             // The flag starts as Boolean(99), and the recorded 2 must come back as 1.
             return Whole(r.getBooleanProc(t, &f), f);
         },
         {kRefused, kRefused, kRefused, {noErr, 1, kNoUnit}, kRefused, kRefused}},
        {"enumerated",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             DescType n = DescType(kUntouched);
             // The enumerated item yields its code, Fast, as the value.
             return Whole(r.getEnumeratedProc(t, &n), n);
         },
         {kRefused, kRefused, kRefused, kRefused, {noErr, double(nFast), kNoUnit}, kRefused}},
        {"class",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             DescType n = DescType(kUntouched);
             return Whole(r.getClassProc(t, &n), n);
         },
         {kRefused, kRefused, kRefused, kRefused, kRefused, {noErr, double(nClass), kNoUnit}}},
        {"pinned integer 0 to 5",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             int32_t n = int32_t(kUntouched);
             // The integer -7 is raised to the lower bound, 0.
             return Whole(r.getPinnedIntegerProc(t, 0, 5, &n), n);
         },
         {{noErr, 0, kNoUnit}, kRefused, kRefused, kRefused, kRefused, kRefused}},
        {"pinned integer with its bounds the wrong way round",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             int32_t n = int32_t(kUntouched);
             // With min 5 above max 0, the expected result is -7 unchanged, so no bound is
             // applied.
             return Whole(r.getPinnedIntegerProc(t, 5, 0, &n), n);
         },
         {{noErr, -7, kNoUnit}, kRefused, kRefused, kRefused, kRefused, kRefused}},
        {"pinned float 0 to 3",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched, fMin = 0, fMax = 3;
             // -7 rises to 0, 2.5 stays, and 45.5 falls to 3; the integer is pinned as a float
             // too.
             return GetResult{r.getPinnedFloatProc(t, &fMin, &fMax, &f), f, kNoUnit};
         },
         {{noErr, 0, kNoUnit}, {noErr, 2.5, kNoUnit}, {noErr, 3, kNoUnit}, kRefused, kRefused, kRefused}},
        {"pinned float from -1 up",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched, fMin = -1;
             // A null max leaves the top open: -7 rises to -1 and 45.5 stays.
             return GetResult{r.getPinnedFloatProc(t, &fMin, nullptr, &f), f, kNoUnit};
         },
         {{noErr, -1, kNoUnit}, {noErr, 2.5, kNoUnit}, {noErr, 45.5, kNoUnit}, kRefused, kRefused, kRefused}},
        {"pinned unit float up to 10",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched, fMax = 10;
             DescType nUnit = kNoUnit;
             // With a null min, only 45.5 is cut, to 10, and the plain float keeps unit 0.
             return GetResult{r.getPinnedUnitFloatProc(t, nullptr, &fMax, &nUnit, &f), f, nUnit};
         },
         {kRefused, {noErr, 2.5, 0}, {noErr, 10, nAngle}, kRefused, kRefused, kRefused}},
        {"pinned unit float from 3 to 40",
         [](const ReadDescriptorProcs& r, PIReadDescriptor t) {
             double f = kUntouched, fMin = 3, fMax = 40;
             DescType nUnit = kNoUnit;
             // 2.5 rises to 3 and 45.5 falls to 40. The integer is refused, as by every unit float
             // getter here.
             return GetResult{r.getPinnedUnitFloatProc(t, &fMin, &fMax, &nUnit, &f), f, nUnit};
         },
         {kRefused, {noErr, 3, 0}, {noErr, 40, nAngle}, kRefused, kRefused, kRefused}},
    };

    // One descriptor per item, made once and read by every getter.
    std::vector<Handle> lstDescriptors;
    for (const DescriptorItem& item : lstItems)
        lstDescriptors.push_back(suite.MakeDescriptor({item}));
    int32_t nDelivered = 0, nRefused = 0;
    for (const Case& c : aCases) {
        for (size_t i = 0; i < lstItems.size(); ++i) {
            SCOPED_TRACE(std::string(c.strGetter) + " of a " + DescriptorFile::CodeText(lstItems[i].nType));
            // A fresh reader per get, so what one getter does to a reader cannot reach the next.
            PIReadDescriptor reader = read.openReadDescriptorProc(lstDescriptors[i], nullptr);
            ASSERT_NE(reader, nullptr);
            DescriptorKeyID nReadKey;
            DescType nType;
            // getKeyProc comes first, since a get before any key is a misuse and nMisuses must
            // stay 0.
            ASSERT_TRUE(read.getKeyProc(reader, &nReadKey, &nType, nullptr));
            const GetResult got = c.fnGet(read, reader);
            const GetResult& want = c.aExpected[i];
            EXPECT_EQ(got.nErr, want.nErr);
            EXPECT_EQ(got.fValue, want.fValue);
            // Units are compared as text so that a failure shows the four characters.
            EXPECT_EQ(DescriptorFile::CodeText(got.nUnit), DescriptorFile::CodeText(want.nUnit));
            EXPECT_EQ(read.closeReadDescriptorProc(reader), noErr);
            // The tally follows what was expected and is checked against the counters after the
            // loop.
            if (want.nErr == noErr)
                ++nDelivered;
            else
                ++nRefused;
        }
    }
    // The counters must equal the tallies: 23 values read and 55 mismatches.
    EXPECT_EQ(suite.GetCounters().nValuesRead, nDelivered);
    EXPECT_EQ(suite.GetCounters().nTypeMismatches, nRefused);
    EXPECT_EQ(suite.GetCounters().nMisuses, 0);
    for (Handle h : lstDescriptors)
        handles.Dispose(h);
    // Every descriptor handle is freed, and the readers left none behind.
    EXPECT_EQ(handles.Outstanding(), 0);
}
