/*
 * Drives a loaded plug-in through its selector calls against a test image: Parameters (optional),
 * Prepare, Start, then Continue for as long as a request stands, then Finish. Each data request is
 * served from buffers built out of the image, the result and the mask, with guard bytes behind
 * them. After the call, the output is copied into the result image, and misuse is counted: writes
 * past the record or a buffer, results never stored, calls from other threads. PrepareRecord fills
 * the FilterRecord and the suite tables from the options, Deliver builds buffers for the
 * rectangles the plug-in asks for, and CommitOutput checks the guards and writes the output back.
 * The static host procedures reach the host through s_pActive, which MakeCurrent sets.
 */
#include "TestHost.h"

#include "HostMemory.h"
#include "ParallelBands.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

// The host that every static procedure forwards to; MakeCurrent sets it, and only the destructor
// of the host it points at clears it.
TestHost* TestHost::s_pActive = nullptr;

namespace {

constexpr OSErr paramErr = -50;
// Values of inputPadding, outputPadding and maskPadding below 0.
constexpr int16_t plugInWantsEdgeReplication = -1;
constexpr int16_t plugInDoesNotWantPadding = -2;
constexpr int16_t plugInWantsErrorOnBoundsException = -3;

// What the host puts into a result before the call, to see whether the
// plug-in stored one.
constexpr int16_t kUnsetResult = 0x2A5B;
// What stands past the end of the record, and in every field the host does
// not fill when it is asked to leave junk there.
constexpr uint8_t kTailByte = 0x5A;
constexpr uint8_t kJunkByte = 0xA5;
// Bytes behind every row and every buffer, to see writes past their end.
constexpr uint8_t kSentinel = 0xA5;
// Each request buffer is allocated this many bytes longer than its rows need; BuildRequest fills
// the surplus with kSentinel and CheckGuards reads it back after the plug-in ran.
constexpr size_t kGuardBytes = 64;
// One request may not ask for more than this; a host would refuse too.
constexpr int64_t kMaxRequestBytes = int64_t(1) << 30;
// What the host keeps out of the plug-in's space for its own work besides
// the result: the encoder's bands, threads, the plug-in's own heap.
constexpr int64_t kHostWorkBytes = int64_t(64) << 20;
// A plug-in that keeps requesting data through Continue would never end.
constexpr int32_t kMaxContinueCalls = 1 << 20;

// A rectangle with zero or negative height or width is empty; such a request gets no buffer and
// does not keep the Continue loop going.
bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Divides by 65536 rounding toward minus infinity, so a negative coordinate lands left of zero
// rather than on it: -65536 gives -1, and -32768 also gives -1, not 0.
int64_t FloorShift16(int64_t n) { return n >= 0 ? n >> 16 : -((-n + 0xFFFF) >> 16); }

// The image pixels that one pixel of a reduced request covers along one axis.
struct Span {
    int32_t n0 = 0;
    int32_t n1 = 0;
    bool fInside = false;
};

// Maps request pixel v to image pixels [n0, n1) at a Fixed rate: at 0x20000, v 3 gives a = 6, b =
// 8, so it covers 6 and 7; at 0x10000 each v covers itself. Inside spans are clipped to nSize.
// Outside the image, edge replication clamps to the first or last pixel; any other padding leaves
// fInside false, and the caller writes the pad value instead.
Span MapSpan(int32_t v, Fixed nRate, int32_t nSize, int16_t nPadding)
{
    int64_t a = FloorShift16(int64_t(v) * nRate);
    int64_t b = FloorShift16(int64_t(v + 1) * nRate);
    // Below rate 1.0 neighbours can share one floor: at 0x8000, v 0 gives a = b = 0, so b becomes
    // 1 and every span covers at least one pixel.
    if (b <= a)
        b = a + 1;
    Span span;
    if (a >= 0 && a < nSize) {
        span.n0 = int32_t(a);
        span.n1 = int32_t(std::min<int64_t>(b, nSize));
        span.fInside = true;
    } else if (nPadding == plugInWantsEdgeReplication && nSize > 0) {
        span.n0 = a < 0 ? 0 : nSize - 1;
        span.n1 = span.n0 + 1;
        span.fInside = true;
    }
    return span;
}

// Whether a request reaches beyond the image; the mapping is monotonic, so
// the first and last row and column tell.
bool Outside(const Rect& r, Fixed nRate, const TestImage& image)
{
    // Padding 0 is passed so that edge replication does not count as inside; only the four extreme
    // rows and columns are mapped.
    return !MapSpan(r.left, nRate, image.Width(), 0).fInside || !MapSpan(r.right - 1, nRate, image.Width(), 0).fInside ||
           !MapSpan(r.top, nRate, image.Height(), 0).fInside || !MapSpan(r.bottom - 1, nRate, image.Height(), 0).fInside;
}

// Copies the first nBytes of nCount pixels between layouts of nFromPixel and
// nToPixel bytes per pixel.
void CopyPixels(const uint8_t* pFrom, size_t nFromPixel, uint8_t* pTo, size_t nToPixel, size_t nCount, size_t nBytes)
{
    // When both strides equal the bytes copied, the pixels are packed on both sides and one memcpy
    // moves the whole run.
    if (nFromPixel == nBytes && nToPixel == nBytes) {
        std::memcpy(pTo, pFrom, nCount * nBytes);
        return;
    }
    for (size_t x = 0; x < nCount; ++x, pFrom += nFromPixel, pTo += nToPixel)
        for (size_t i = 0; i < nBytes; ++i)
            pTo[i] = pFrom[i];
}

// Fills a request at full resolution whose columns all lie in the image: the
// rows are copied, the rows beyond the image are padded as asked.
void FillRows(const TestImage& image, const Rect& r, int32_t nLo, int32_t nHi, int16_t nPadding, uint16_t nPadValue,
              int32_t nRowBytes, uint8_t* pBuffer)
{
    // Used only at rate 1.0, so each buffer row is one image row, or padding when it lies above or
    // below the image.
    const size_t nBytes = image.Depth() == 16 ? 2 : 1;
    const size_t nImagePlanes = size_t(image.Planes());
    const size_t nPlanes = size_t(nHi - nLo + 1);
    const size_t nCount = size_t(r.right - r.left);
    // The buffer is fresh: its first touch goes faster from several threads.
    ParallelBands(r.bottom - r.top, 64, [&](int32_t nFirstRow, int32_t nEndRow) {
        for (int32_t y = r.top + nFirstRow; y < r.top + nEndRow; ++y) {
            uint8_t* p = pBuffer + size_t(y - r.top) * size_t(nRowBytes);
            // Mapping at 0x10000 returns the row itself when inside; with edge replication, rows
            // beyond the image become the nearest edge row.
            const Span row = MapSpan(y, 0x10000, image.Height(), nPadding);
            if (!row.fInside) {
                // Every sample of every pixel in the row gets the pad value, written at the
                // buffer's own byte width.
                for (size_t i = 0; i < nCount * nPlanes; ++i) {
                    if (nBytes == 2)
                        std::memcpy(p + 2 * i, &nPadValue, 2);
                    else
                        p[i] = uint8_t(nPadValue);
                }
                continue;
            }
            // Offset in samples from the row's start: r.left pixels of nImagePlanes samples each,
            // then nLo planes in. With 4 planes, left 10 and nLo 1, that is 41.
            const size_t nFirst = size_t(r.left) * nImagePlanes + size_t(nLo);
            const uint8_t* pIn = nBytes == 2 ? reinterpret_cast<const uint8_t*>(image.Row16(row.n0) + nFirst)
                                             : image.Row8(row.n0) + nFirst;
            // Reads whole image pixels but copies only the requested planes, packed nPlanes to a
            // pixel in the buffer.
            CopyPixels(pIn, nImagePlanes * nBytes, p, nPlanes * nBytes, nCount, nPlanes * nBytes);
        }
    });
}

// Fills a request: planes nLo..nHi of the image over rectangle r at the given
// rate (each pixel the average of the image pixels it covers), values beyond
// the image as the padding asks. The buffer must hold r's rows at nRowBytes.
void FillRequest(const TestImage& image, const Rect& r, int32_t nLo, int32_t nHi, Fixed nRate, int16_t nPadding,
                 int32_t nRowBytes, uint8_t* pBuffer)
{
    const int32_t nBytes = image.Depth() == 16 ? 2 : 1;
    uint16_t nPadValue = 0;
    // A padding of 0 or more is a level in 0..255, with higher values clamped to 255. At 16 bits
    // it is scaled to 0..32768 with rounding: 255 gives 32768, and 128 gives (128 * 32768 + 127) /
    // 255 = 16448. Negative paddings leave 0.
    if (nPadding >= 0)
        nPadValue = image.Depth() == 16 ? uint16_t((uint32_t(std::min<int16_t>(nPadding, 255)) * 32768u + 127u) / 255u)
                                        : uint16_t(std::min<int16_t>(nPadding, 255));
    // Full resolution with every column inside takes the row copier; reduced rates and columns
    // beyond the image take the averaging path below.
    if (nRate == 0x10000 && r.left >= 0 && r.right <= image.Width()) {
        FillRows(image, r, nLo, nHi, nPadding, nPadValue, nRowBytes, pBuffer);
        return;
    }
    // Column spans are computed once and reused for every row.
    std::vector<Span> lstColumns;
    for (int32_t x = r.left; x < r.right; ++x)
        lstColumns.push_back(MapSpan(x, nRate, image.Width(), nPadding));
    for (int32_t y = r.top; y < r.bottom; ++y) {
        Span row = MapSpan(y, nRate, image.Height(), nPadding);
        uint8_t* p = pBuffer + size_t(y - r.top) * size_t(nRowBytes);
        for (const Span& column : lstColumns) {
            for (int32_t nPlane = nLo; nPlane <= nHi; ++nPlane) {
                uint16_t v = nPadValue;
                if (row.fInside && column.fInside) {
                    uint64_t nSum = 0;
                    uint32_t nCount = 0;
                    for (int32_t sy = row.n0; sy < row.n1; ++sy)
                        for (int32_t sx = column.n0; sx < column.n1; ++sx, ++nCount)
                            nSum += image.Get(sx, sy, nPlane);
                    // Rounded mean: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. nCount is at
                    // least 1, because every inside span holds at least one pixel.
                    v = uint16_t((nSum + nCount / 2) / nCount);
                }
                if (nBytes == 2)
                    std::memcpy(p, &v, 2);
                else
                    *p = uint8_t(v);
                // p only steps sample by sample; gaps at the row's end are skipped because each
                // row restarts from pBuffer plus y times nRowBytes.
                p += nBytes;
            }
        }
    }
}

// A request for one buffer: sizes it, fills it and guards it. Its bytes
// come out of nSpaceLeft; a request that does not fit there, or that this
// process cannot hold, is refused as the host's out-of-memory.
OSErr BuildRequest(const TestImage& image, const Rect& r, int32_t nLo, int32_t nHi, Fixed nRate, int16_t nPadding,
                   int32_t nRowPadding, int64_t& nSpaceLeft, ByteBuffer& lstBuffer, int32_t& nRowBytes,
                   size_t& nUsed)
{
    // Outputs are cleared first, so an empty or refused request leaves an empty buffer and zero
    // sizes behind.
    lstBuffer.clear();
    nRowBytes = 0;
    nUsed = 0;
    if (IsEmpty(r))
        return noErr;
    // A plug-in asking for an error at the bounds is refused before anything is allocated.
    if (nPadding == plugInWantsErrorOnBoundsException && Outside(r, nRate, image))
        return filterBadParameters;
    const int64_t nBytes = image.Depth() == 16 ? 2 : 1;
    // Row bytes are width times planes times sample bytes, plus the row padding. For example, 100
    // pixels wide, planes 0..2, 16 bits, padding 4 gives 100 * 3 * 2 + 4 = 604; at 50 rows the
    // total is 30200.
    const int64_t nRow = int64_t(r.right - r.left) * (nHi - nLo + 1) * nBytes + nRowPadding;
    const int64_t nTotal = nRow * (r.bottom - r.top);
    // Row bytes must fit the record's 32-bit field, and the whole buffer must fit under 1 GiB and
    // within the space still left to this delivery.
    if (nRow > INT32_MAX || nTotal > kMaxRequestBytes || nTotal > nSpaceLeft)
        return memFullErr;
    const bool fMade = OrWhenMemoryFull(false, [&] {
        // Every sample is written below; only what guards the rows and the
        // buffer gets the sentinel now.
        lstBuffer.resize(size_t(nTotal) + kGuardBytes);
        std::memset(lstBuffer.data() + nTotal, kSentinel, kGuardBytes);
        for (int64_t y = 0; nRowPadding > 0 && y < r.bottom - r.top; ++y)
            std::memset(lstBuffer.data() + (y + 1) * nRow - nRowPadding, kSentinel, size_t(nRowPadding));
        // A plug-in that wants no padding gets level 0 in every sample beyond the image.
        FillRequest(image, r, nLo, nHi, nRate, nPadding == plugInDoesNotWantPadding ? 0 : nPadding, int32_t(nRow),
                    lstBuffer.data());
        return true;
    });
    if (!fMade) {
        // On failure the buffer is replaced by an empty one, so none of a partial allocation stays
        // held.
        lstBuffer = ByteBuffer();
        return memFullErr;
    }
    // Only a built request is charged, so the next buffer of the same delivery sees what this one
    // took.
    nSpaceLeft -= nTotal;
    nRowBytes = int32_t(nRow);
    nUsed = size_t(nTotal);
    return noErr;
}

// Alters a host's copy of a suite table as the options ask. A version or count of 0 or more
// replaces the table's own, and nNullProc n from 1 to nProcs zeroes the n-th procedure counted
// from offset nFirstProc. nNullProc 2 clears the pointer at nFirstProc plus one pointer's size;
// any other value clears nothing.
template <typename Procs>
void ApplyVariant(Procs& procs, int16_t& nVersion, int16_t& nCount, size_t nFirstProc, int32_t nProcs,
                  const SuiteVariant& variant)
{
    if (variant.nVersion >= 0)
        nVersion = int16_t(variant.nVersion);
    if (variant.nCount >= 0)
        nCount = int16_t(variant.nCount);
    // The procedures stand one after another, each a function pointer.
    if (variant.nNullProc >= 1 && variant.nNullProc <= nProcs)
        std::memset(reinterpret_cast<char*>(&procs) + nFirstProc + size_t(variant.nNullProc - 1) * sizeof(void (*)()),
                    0, sizeof(void (*)()));
}

// ApplyVariant treats each table, from its first procedure to its end, as an array of function
// pointers. These checks hold that layout: the current counts for buffers and handles, 18 read and
// 16 write descriptor procedures.
static_assert(sizeof(BufferProcs) == offsetof(BufferProcs, allocateProc) + kCurrentBufferProcsCount * sizeof(void (*)()),
              "layout");
static_assert(sizeof(HandleProcs) == offsetof(HandleProcs, newProc) + kCurrentHandleProcsCount * sizeof(void (*)()),
              "layout");
static_assert(sizeof(ReadDescriptorProcs) ==
                  offsetof(ReadDescriptorProcs, openReadDescriptorProc) + 18 * sizeof(void (*)()),
              "layout");
static_assert(sizeof(WriteDescriptorProcs) ==
                  offsetof(WriteDescriptorProcs, openWriteDescriptorProc) + 16 * sizeof(void (*)()),
              "layout");

LRESULT CALLBACK HostWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

}  // namespace

// The creating thread counts as the host thread until CallSelector records the caller's; a new
// host becomes the active one at once.
TestHost::TestHost()
{
    m_nHostThread = GetCurrentThreadId();
    MakeCurrent();
}

TestHost::~TestHost()
{
    // Unload runs before the window is destroyed; it makes this host current again before the
    // module and its handles are released.
    Unload();
    if (m_nWindow)
        DestroyWindow(reinterpret_cast<HWND>(m_nWindow));
    // A host made current since then keeps its place.
    if (s_pActive == this)
        s_pActive = nullptr;
}

void TestHost::MakeCurrent()
{
    s_pActive = this;
    m_Buffers.MakeCurrent();
    m_Handles.MakeCurrent();
    m_Descriptors.MakeCurrent();
}

void TestHost::SetImage(const TestImage& image)
{
    SetImage(TestImage(image));
}

// Any result from an earlier run is dropped, so Result reads as the image again; the record is
// rebuilt on the next call.
void TestHost::SetImage(TestImage&& image)
{
    m_Image = std::move(image);
    m_Result = TestImage();
    m_fResultIsImage = true;
    if (m_fHaveMask)
        m_Mask.ConvertDepth(image.Depth());
    m_fRecordReady = false;
}

// The selection must match the image's size. It is kept as one grey plane at the image's depth, so
// Get(x, y, 0) reads its level.
bool TestHost::SetMask(const TestImage& mask, std::string& strError)
{
    if (mask.Width() != m_Image.Width() || mask.Height() != m_Image.Height()) {
        strError = "the selection is " + std::to_string(mask.Width()) + "x" + std::to_string(mask.Height()) +
                   ", the image " + std::to_string(m_Image.Width()) + "x" + std::to_string(m_Image.Height());
        return false;
    }
    m_Mask = mask;
    m_Mask.ToGrey();
    m_Mask.DropAlpha();
    m_Mask.SetExtraPlanes(0);
    m_Mask.ConvertDepth(m_Image.Depth());
    m_fHaveMask = true;
    m_fRecordReady = false;
    return true;
}

void TestHost::ClearMask()
{
    m_fHaveMask = false;
    m_Mask = TestImage();
    m_fRecordReady = false;
}

// Common controls are set up once per process, the class is registered once, and the window is
// made once per host. A failed set-up or registration is tried again on the next call, because its
// flag stays false.
void TestHost::EnsureWindow()
{
    static bool s_fCommonControls = false;
    if (!s_fCommonControls) {
        // Hosts initialise the common controls before they load plug-ins;
        // plug-in dialogs rely on their classes being registered.
        INITCOMMONCONTROLSEX icc{};
        icc.dwSize = sizeof(icc);
        icc.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES;
        s_fCommonControls = InitCommonControlsEx(&icc) != FALSE;
    }
    if (m_nWindow)
        return;
    static const char* s_strClass = "VelmoraTestHostWindow";
    static bool s_fRegistered = false;
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    if (!s_fRegistered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &HostWindowProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = s_strClass;
        s_fRegistered = RegisterClassExA(&wc) != 0;
    }
    // A real, but hidden, main window: the parent of the plug-in's dialogs.
    HWND hWnd = CreateWindowExA(0, s_strClass, "Velmora Test Host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                480, 360, nullptr, nullptr, hInstance, nullptr);
    m_nWindow = reinterpret_cast<intptr_t>(hWnd);
    // The platform data carries this window to the plug-in; PrepareRecord blanks it when the
    // option asks for no window.
    m_Platform.hwnd = m_nWindow;
}

// Any earlier plug-in is unloaded first. A PiPL resource, when present, must parse and name an
// entry point, or the module is released and Load fails; without one, the export ENTRYPOINT is
// used.
bool TestHost::Load(const std::string& strPath)
{
    Unload();
    m_strError.clear();
    HMODULE hModule = LoadLibraryA(strPath.c_str());
    if (!hModule) {
        m_strError = "cannot load " + strPath + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    m_fHasPipl = false;
    m_lstProperties.clear();
    m_strEntryName = "ENTRYPOINT";
    // A US-English resource is looked up first, then whichever one FindResourceA finds.
    HRSRC hResource = FindResourceExA(hModule, PiplReader::kResourceType, MAKEINTRESOURCEA(PiplReader::kResourceId),
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!hResource)
        hResource = FindResourceA(hModule, MAKEINTRESOURCEA(PiplReader::kResourceId), PiplReader::kResourceType);
    if (hResource) {
        HGLOBAL hData = LoadResource(hModule, hResource);
        const uint8_t* pBytes = hData ? static_cast<const uint8_t*>(LockResource(hData)) : nullptr;
        std::string strError;
        if (!PiplReader::Parse(pBytes, SizeofResource(hModule, hResource), m_lstProperties, strError) ||
            !PiplReader::EntryName(m_lstProperties, m_strEntryName, strError)) {
            m_strError = strPath + ": " + strError;
            FreeLibrary(hModule);
            return false;
        }
        m_fHasPipl = true;
    }
    m_pEntry = reinterpret_cast<PluginEntryProc>(
        reinterpret_cast<void*>(GetProcAddress(hModule, m_strEntryName.c_str())));
    if (!m_pEntry) {
        m_strError = strPath + " exports no " + m_strEntryName;
        FreeLibrary(hModule);
        return false;
    }
    m_hModule = hModule;
    // Private data starts at zero for each module loaded.
    m_nPrivateData = 0;
    EnsureWindow();
    MakeCurrent();
    return true;
}

void TestHost::Unload()
{
    if (m_hModule) {
        // The host is made current before the module is freed, so any host procedure called during
        // unloading reaches it.
        MakeCurrent();
        FreeLibrary(static_cast<HMODULE>(m_hModule));
    }
    m_hModule = nullptr;
    m_pEntry = nullptr;
    // The plug-in is gone: whatever it still held is returned now.
    if (m_Record.parameters)
        m_Handles.Dispose(m_Record.parameters);
    m_Record.parameters = nullptr;
    DropDelivery();
    m_Buffers.FreeAll();
    m_Descriptors.CloseAll();
    m_Handles.DisposeAll();
    m_fRecordReady = false;
}

void TestHost::PrepareRecord()
{
    MakeCurrent();
    // The memset below overwrites the whole record, so the parameters handle is saved here and put
    // back.
    Handle hParameters = m_Record.parameters;
    std::memset(&m_RecordBlock.record, m_Options.fJunkInUnusedFields ? kJunkByte : 0, sizeof(FilterRecord));
    // The bytes past the record are set to kTailByte; CallSelector compares them afterwards to
    // count writes beyond the record.
    std::memset(m_RecordBlock.aTail, kTailByte, sizeof m_RecordBlock.aTail);
    // A request still held is dropped, because the record's buffer pointers are reset below.
    DropDelivery();
    FilterRecord& r = m_Record;
    const TestImage& image = m_Image;
    const bool f16 = image.Depth() == 16;

    r.serialNumber = 0;
    r.abortProc = m_Options.fAbort ? &AbortProc : nullptr;
    r.progressProc = m_Options.fProgress ? &ProgressProc : nullptr;
    r.parameters = hParameters;
    r.imageSize.h = int16_t(image.Width());
    r.imageSize.v = int16_t(image.Height());
    r.wholeSize = r.imageSize;
    r.planes = int16_t(image.Planes());
    r.filterRect = Rect{0, 0, r.imageSize.v, r.imageSize.h};
    // The filter rectangle becomes the bounding box of the mask's nonzero pixels: a mask lit only
    // at (x 3, y 5) and (x 7, y 2) gives top 2, left 3, bottom 6, right 8. An all-zero mask leaves
    // the whole image.
    if (m_fHaveMask) {
        // Hosts bound the filter rectangle by the selection.
        Rect bounds{INT16_MAX, INT16_MAX, 0, 0};
        for (int32_t y = 0; y < m_Mask.Height(); ++y)
            for (int32_t x = 0; x < m_Mask.Width(); ++x)
                if (m_Mask.Get(x, y, 0)) {
                    bounds.top = std::min<int16_t>(bounds.top, int16_t(y));
                    bounds.left = std::min<int16_t>(bounds.left, int16_t(x));
                    bounds.bottom = std::max<int16_t>(bounds.bottom, int16_t(y + 1));
                    bounds.right = std::max<int16_t>(bounds.right, int16_t(x + 1));
                }
        if (!IsEmpty(bounds))
            r.filterRect = bounds;
    } else if (!IsEmpty(m_Options.rcSelection)) {
        // Without a mask, a non-empty selection rectangle is clamped to the image and used
        // instead.
        const Rect& rc = m_Options.rcSelection;
        r.filterRect = Rect{std::max<int16_t>(rc.top, 0), std::max<int16_t>(rc.left, 0),
                            std::min<int16_t>(rc.bottom, r.imageSize.v), std::min<int16_t>(rc.right, r.imageSize.h)};
    }
    // A set nImageMode wins; otherwise the mode follows the number of colour planes and the depth.
    if (m_Options.nImageMode >= 0)
        r.imageMode = int16_t(m_Options.nImageMode);
    else if (image.ColourPlanes() == 1)
        r.imageMode = f16 ? plugInModeGray16 : plugInModeGrayScale;
    else
        r.imageMode = f16 ? plugInModeRGB48 : plugInModeRGBColor;
    r.depth = m_Options.nDepthField >= 0 ? m_Options.nDepthField : image.Depth();
    r.isFloating = false;
    r.haveMask = m_fHaveMask;
    r.autoMask = true;
    r.maskRect = r.inRect = r.outRect = Rect{0, 0, 0, 0};
    r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = 0;
    r.inData = r.outData = r.maskData = nullptr;
    r.inRowBytes = r.outRowBytes = r.maskRowBytes = 0;
    r.supportsAbsolute = true;
    r.wantsAbsolute = false;
    r.supportsPadding = false;
    r.inputPadding = r.outputPadding = r.maskPadding = 0;
    r.samplingSupport = 1;  // integral sampling rates only
    r.bufferSpace = 0;
    r.inputRate = 0x10000;
    r.maskRate = 0x10000;
    r.advanceState = m_Options.fAdvanceState ? &AdvanceStateProc : nullptr;
    r.supportsDummyChannels = false;
    r.supportsAlternateLayouts = false;
    r.wantLayout = 0;
    r.filterCase = 1;
    r.dummyPlaneValue = -1;

    // What a host tells of itself and of the document, though our plug-ins
    // read none of it.
    r.hostSig = FourCC('V', 'T', 'H', 'O');
    r.imageHRes = r.imageVRes = 96 << 16;
    r.foreground = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    r.background = RGBColor{0, 0, 0};
    const uint8_t aFore[4] = {0xFF, 0xFF, 0xFF, 0xFF}, aBack[4] = {0, 0, 0, 0xFF};
    std::memcpy(r.foreColor, aFore, 4);
    std::memcpy(r.backColor, aBack, 4);
    // The whole image is offered as one tile of every kind.
    r.inTileHeight = r.absTileHeight = r.outTileHeight = r.maskTileHeight = r.imageSize.v;
    r.inTileWidth = r.absTileWidth = r.outTileWidth = r.maskTileWidth = r.imageSize.h;
    r.inPlaneBytes = r.outPlaneBytes = 1;
    r.errorString = m_aErrorString;

    int16_t* const aPlaneCounts[] = {
        &r.inLayerPlanes,      &r.inTransparencyMask,  &r.inLayerMasks,       &r.inInvertedLayerMasks,
        &r.inNonLayerPlanes,   &r.outLayerPlanes,      &r.outTransparencyMask, &r.outLayerMasks,
        &r.outInvertedLayerMasks, &r.outNonLayerPlanes, &r.absLayerPlanes,     &r.absTransparencyMask,
        &r.absLayerMasks,      &r.absInvertedLayerMasks, &r.absNonLayerPlanes, &r.inPreDummyPlanes,
        &r.inPostDummyPlanes,  &r.outPreDummyPlanes,   &r.outPostDummyPlanes};
    // Every plane count is zeroed first; each layout then sets only the counts it uses, and Legacy
    // leaves them all at 0.
    for (int16_t* p : aPlaneCounts)
        *p = 0;
    switch (m_Options.eLayout) {
    case PlaneLayout::Layer:
        r.inLayerPlanes = r.outLayerPlanes = r.absLayerPlanes = int16_t(image.ColourPlanes());
        r.inTransparencyMask = r.outTransparencyMask = r.absTransparencyMask = image.HasAlpha() ? 1 : 0;
        r.inNonLayerPlanes = r.outNonLayerPlanes = r.absNonLayerPlanes = int16_t(image.ExtraPlanes());
        break;
    case PlaneLayout::Flat:
        r.inNonLayerPlanes = r.outNonLayerPlanes = r.absNonLayerPlanes = int16_t(image.Planes());
        break;
    case PlaneLayout::Legacy:
        break;
    }

    // The space left for the plug-in is what the process holds less the
    // result, which the host makes when the output comes back.
    const int64_t nResultBytes = m_Result.Bytes() >= image.Bytes() ? 0 : image.Bytes();
    m_Buffers.SetLimits(m_Options.bufferLimits, nResultBytes + kHostWorkBytes);
    // The record's field is 32-bit, so a larger limit is clamped to INT32_MAX.
    r.maxSpace = int32_t(std::min<int64_t>(m_Buffers.GetLimits().nSpace, INT32_MAX));
    // Each suite is copied from its manager into a member and then altered by ApplyVariant, so
    // variants never touch the manager's table; the record points at the copy, or at null when the
    // suite is not offered.
    m_BufferProcs = m_Buffers.Table();
    ApplyVariant(m_BufferProcs, m_BufferProcs.bufferProcsVersion, m_BufferProcs.numBufferProcs,
                 offsetof(BufferProcs, allocateProc), kCurrentBufferProcsCount, m_Options.buffer);
    r.bufferProcs = m_Options.buffer.fOffered ? &m_BufferProcs : nullptr;

    m_Handles.SetSizesKnown(m_Options.fHandleSizesKnown);
    m_HandleProcs = m_Handles.Table();
    ApplyVariant(m_HandleProcs, m_HandleProcs.handleProcsVersion, m_HandleProcs.numHandleProcs,
                 offsetof(HandleProcs, newProc), kCurrentHandleProcsCount, m_Options.handle);
    r.handleProcs = m_Options.handle.fOffered ? &m_HandleProcs : nullptr;
    // Remembered for HandlesLeft and HarvestDescriptor, which judge handles by whether this suite
    // was offered.
    m_fHandleSuiteOffered = m_Options.handle.fOffered;

    m_ReadProcs = m_Descriptors.ReadTable();
    ApplyVariant(m_ReadProcs, m_ReadProcs.readDescriptorProcsVersion, m_ReadProcs.numReadDescriptorProcs,
                 offsetof(ReadDescriptorProcs, openReadDescriptorProc), 18, m_Options.readDescriptor);
    m_WriteProcs = m_Descriptors.WriteTable();
    ApplyVariant(m_WriteProcs, m_WriteProcs.writeDescriptorProcsVersion, m_WriteProcs.numWriteDescriptorProcs,
                 offsetof(WriteDescriptorProcs, openWriteDescriptorProc), 16, m_Options.writeDescriptor);
    m_DescriptorParameters = PIDescriptorParameters{};
    m_DescriptorParameters.descriptorParametersVersion =
        int16_t(m_Options.descriptorParameters.nVersion >= 0 ? m_Options.descriptorParameters.nVersion
                                                             : kCurrentDescriptorParametersVersion);
    m_DescriptorParameters.playInfo = m_Options.nPlayInfo;
    m_DescriptorParameters.recordInfo = 0;
    m_DescriptorParameters.descriptor = nullptr;
    m_DescriptorParameters.readDescriptorProcs = m_Options.readDescriptor.fOffered ? &m_ReadProcs : nullptr;
    m_DescriptorParameters.writeDescriptorProcs = m_Options.writeDescriptor.fOffered ? &m_WriteProcs : nullptr;
    r.descriptorParameters = m_Options.descriptorParameters.fOffered ? &m_DescriptorParameters : nullptr;

    r.colorServices = m_Options.fColorServices ? &ColorServicesProc : nullptr;
    r.platformData = m_Options.fPlatformData ? &m_Platform : nullptr;
    // Without the window option the plug-in sees 0, whatever EnsureWindow stored.
    m_Platform.hwnd = m_Options.fPlatformWindow ? m_nWindow : 0;
    // CallSelector rebuilds the record only while this is false; the setters and Unload clear it.
    m_fRecordReady = true;
}

void TestHost::ResetCounters()
{
    {
        // The progress and abort procedures update these counters under the same mutex, possibly
        // from other threads.
        std::lock_guard<std::mutex> lock(m_mutexCounters);
        m_Counters = Counters();
    }
    m_Buffers.ResetCounters();
    m_Handles.ResetCounters();
    m_Descriptors.ResetCounters();
}

// Handles the plug-in still holds: the outstanding handles, less the parameters handle when this
// suite made it, since the record keeps that one. Without the suite, no handle came from it, so 0.
int32_t TestHost::HandlesLeft() const
{
    if (!m_fHandleSuiteOffered)
        return 0;
    int32_t n = m_Handles.Outstanding();
    if (m_Record.parameters && m_Handles.Owns(m_Record.parameters))
        --n;
    return n;
}

// Counts calls made from any thread other than the one that made the latest selector call.
void TestHost::NoteThread()
{
    if (GetCurrentThreadId() != m_nHostThread)
        ++m_Counters.nOffThreadCalls;
}

OSErr TestHost::CallSelector(int16_t nSelector)
{
    if (!m_pEntry) {
        m_strError = "no plug-in loaded";
        return paramErr;
    }
    if (!m_fRecordReady)
        PrepareRecord();
    MakeCurrent();
    // The caller's thread becomes the host thread that NoteThread compares against.
    m_nHostThread = GetCurrentThreadId();
    // The result starts at kUnsetResult; if the plug-in leaves it there, the call counts as
    // success with fStored false.
    int16_t nResult = kUnsetResult;
    const double fAdvanceBefore = m_fAdvanceSeconds;
    const auto start = std::chrono::steady_clock::now();
    // About gets a fresh AboutRecord each time, holding only the platform data.
    if (nSelector == filterSelectorAbout) {
        m_AboutRecord = AboutRecord{};
        m_AboutRecord.platformData = m_Options.fPlatformData ? &m_Platform : nullptr;
        m_pEntry(nSelector, &m_AboutRecord, &m_nPrivateData, &nResult);
    } else {
        m_pEntry(nSelector, &m_Record, &m_nPrivateData, &nResult);
    }
    // Time spent inside advanceState during the call is taken out: 2.0 s in the call with 0.5 s in
    // advanceState adds 1.5 s.
    m_fPluginSeconds += SecondsSince(start) - (m_fAdvanceSeconds - fAdvanceBefore);
    // The tail is refilled after a write, so the next call is judged only on its own writes.
    if (std::any_of(std::begin(m_RecordBlock.aTail), std::end(m_RecordBlock.aTail),
                    [](uint8_t b) { return b != kTailByte; })) {
        ++m_Counters.nTailWrites;
        std::fill(std::begin(m_RecordBlock.aTail), std::end(m_RecordBlock.aTail), kTailByte);
    }
    SelectorCall call;
    call.nSelector = nSelector;
    call.nStatus = nResult;
    if (nResult == kUnsetResult) {
        // A host that sets the result to 0 first would read success.
        call.fStored = false;
        call.nStatus = noErr;
        ++m_Counters.nUnstoredResults;
    }
    if (nSelector == filterSelectorContinue)
        ++m_Counters.nContinueCalls;
    m_lstCalls.push_back(call);
    return call.nStatus;
}

OSErr TestHost::About()
{
    return CallSelector(filterSelectorAbout);
}

bool TestHost::RequestPending() const
{
    // A mask rectangle keeps a request standing only when a mask is present.
    return !IsEmpty(m_Record.inRect) || !IsEmpty(m_Record.outRect) || (m_fHaveMask && !IsEmpty(m_Record.maskRect));
}

OSErr TestHost::RunFilter()
{
    if (!m_pEntry) {
        m_strError = "no plug-in loaded";
        return paramErr;
    }
    const auto start = std::chrono::steady_clock::now();
    m_fPluginSeconds = 0;
    // The record is rebuilt for every run, so options set since the last run take effect, and
    // counters and call lists start empty.
    PrepareRecord();
    ResetCounters();
    m_lstCalls.clear();
    m_fRecorded = false;
    m_lstRecorded.clear();
    m_fResultIsImage = true;
    m_strError.clear();
    Handle hReplay = nullptr;
    // A descriptor to replay is handed over only when the descriptor parameters are offered.
    if (m_Options.fDescriptor && m_Record.descriptorParameters) {
        hReplay = m_Descriptors.MakeDescriptor(m_Options.lstDescriptor);
        m_DescriptorParameters.descriptor = hReplay;
    }

    OSErr nStatus = noErr;
    if (m_Options.fCallParameters)
        nStatus = CallSelector(filterSelectorParameters);
    if (nStatus == noErr)
        nStatus = CallSelector(filterSelectorPrepare);
    if (nStatus == noErr) {
        nStatus = CallSelector(filterSelectorStart);
        // CommitOutput checks guards and writes back any pending output whatever the status; it
        // turns only a noErr into memFullErr.
        nStatus = CommitOutput(nStatus);
        // A plug-in that leaves a request standing gets its data with the
        // next Continue call, until it requests nothing.
        while (nStatus == noErr && RequestPending()) {
            // The cap counts Continue calls, which ResetCounters set back to 0 at the start of
            // this run.
            if (m_Counters.nContinueCalls >= kMaxContinueCalls) {
                m_strError = "the plug-in never stopped requesting data";
                nStatus = filterBadParameters;
                break;
            }
            // Each round serves the standing request, calls Continue, then commits what the
            // plug-in wrote before the next request is built.
            nStatus = Deliver();
            if (nStatus == noErr)
                nStatus = CallSelector(filterSelectorContinue);
            nStatus = CommitOutput(nStatus);
        }
    }
    if (nStatus == noErr)
        nStatus = CallSelector(filterSelectorFinish);
    // The descriptor is harvested even after a failure, so its handles are disposed or counted
    // either way.
    HarvestDescriptor(hReplay);
    DropDelivery();
    // The delivery buffers are gone, so the record must not keep pointing at them.
    m_Record.inData = m_Record.outData = m_Record.maskData = nullptr;
    if (nStatus != noErr)
        m_fResultIsImage = true;  // a failed filter leaves the image as it was
    m_fRunSeconds = SecondsSince(start);
    return nStatus;
}

void TestHost::HarvestDescriptor(Handle hReplay)
{
    if (!m_Record.descriptorParameters)
        return;
    Handle hNow = m_DescriptorParameters.descriptor;
    Handle hWritten = m_Descriptors.LastWritten();
    // A final descriptor that the write suite wrote last is read into the recording and then
    // disposed.
    if (hNow && hNow == hWritten) {
        m_fRecorded = m_Descriptors.ReadDescriptor(hNow, m_lstRecorded);
        m_Handles.Dispose(hNow);
    } else if (hNow && hNow != hReplay) {
        m_Handles.Dispose(hNow);  // not a descriptor of ours; the host owns it now all the same
    }
    // When the recording took the replay's address, the replay was disposed
    // before it; otherwise the replay is either untouched, or gone through
    // the plug-in's global-memory fall-back, or dropped (then it is counted
    // as left behind).
    if (hReplay && hReplay != hWritten) {
        if (hReplay == hNow)
            m_Handles.Dispose(hReplay);
        else if (!m_fHandleSuiteOffered)
            m_Handles.Forget(hReplay);
    }
    // Cleared so the next run does not see this run's handle.
    m_DescriptorParameters.descriptor = nullptr;
}

OSErr TestHost::AdvanceState()
{
    NoteThread();
    ++m_Counters.nAdvanceStateCalls;
    const auto start = std::chrono::steady_clock::now();
    // Output of the standing request is written back before the next buffers replace it; the hook
    // then sees the record between the two steps.
    OSErr nStatus = CommitOutput(noErr);
    if (m_Options.onAdvanceState)
        m_Options.onAdvanceState(m_Record);
    if (nStatus == noErr)
        nStatus = Deliver();
    // Added up so that CallSelector can take this time out of the plug-in's.
    m_fAdvanceSeconds += SecondsSince(start);
    return nStatus;
}

void TestHost::DropDelivery()
{
    m_Delivery = Delivery();
    // Freeing the buffers also tells the buffer suite that nothing is held for requests any more.
    m_Buffers.SetRequestBytes(0);
}

OSErr TestHost::Deliver()
{
    FilterRecord& r = m_Record;
    DropDelivery();
    r.inData = r.outData = r.maskData = nullptr;
    r.inRowBytes = r.outRowBytes = r.maskRowBytes = 0;
    // Negative rates are refused; planes are checked only for non-empty rectangles, and the mask's
    // planes are fixed at 0.
    if (r.inputRate < 0 || r.maskRate < 0)
        return filterBadParameters;
    // A rate of 0 comes from plug-ins written for hosts that did not reduce.
    const Fixed nInputRate = r.inputRate ? r.inputRate : 0x10000;
    const Fixed nMaskRate = r.maskRate ? r.maskRate : 0x10000;
    const int32_t nPlanes = m_Image.Planes();
    auto badPlanes = [nPlanes](const Rect& rc, int16_t nLo, int16_t nHi) {
        return !IsEmpty(rc) && (nLo < 0 || nHi < nLo || nHi >= nPlanes);
    };
    if (badPlanes(r.inRect, r.inLoPlane, r.inHiPlane) || badPlanes(r.outRect, r.outLoPlane, r.outHiPlane))
        return filterBadParameters;

    Delivery d;
    d.inRect = r.inRect;
    d.outRect = r.outRect;
    d.maskRect = r.maskRect;
    d.nInLo = r.inLoPlane;
    d.nInHi = r.inHiPlane;
    d.nOutLo = r.outLoPlane;
    d.nOutHi = r.outHiPlane;
    d.nInputRate = nInputRate;
    // Input, output and mask are built in that order from one shared budget. If any fails, d is
    // dropped with the earlier buffers, and the record's pointers stay null.
    int64_t nSpaceLeft = m_Buffers.SpaceLeft();
    OSErr nErr = BuildRequest(m_Image, r.inRect, r.inLoPlane, r.inHiPlane, nInputRate, r.inputPadding,
                              m_Options.nRowPadding, nSpaceLeft, d.lstIn, d.nInRowBytes, d.nInUsed);
    // The output starts as the image so far, in the input's coordinates.
    if (nErr == noErr)
        nErr = BuildRequest(Result(), r.outRect, r.outLoPlane, r.outHiPlane, nInputRate, r.outputPadding,
                            m_Options.nRowPadding, nSpaceLeft, d.lstOut, d.nOutRowBytes, d.nOutUsed);
    if (nErr == noErr && m_fHaveMask)
        nErr = BuildRequest(m_Mask, r.maskRect, 0, 0, nMaskRate, r.maskPadding, m_Options.nRowPadding, nSpaceLeft,
                            d.lstMask, d.nMaskRowBytes, d.nMaskUsed);
    if (nErr != noErr)
        return nErr;
    m_Delivery = std::move(d);
    m_Delivery.fPending = true;
    // The buffer suite counts the bytes of the standing request against the plug-in's own
    // allocations.
    m_Buffers.SetRequestBytes(int64_t(m_Delivery.nInUsed + m_Delivery.nOutUsed + m_Delivery.nMaskUsed));
    // Empty requests get a null pointer, not a pointer into an empty buffer.
    r.inData = m_Delivery.lstIn.empty() ? nullptr : m_Delivery.lstIn.data();
    r.inRowBytes = m_Delivery.nInRowBytes;
    r.outData = m_Delivery.lstOut.empty() ? nullptr : m_Delivery.lstOut.data();
    r.outRowBytes = m_Delivery.nOutRowBytes;
    r.maskData = m_Delivery.lstMask.empty() ? nullptr : m_Delivery.lstMask.data();
    r.maskRowBytes = m_Delivery.nMaskRowBytes;
    return noErr;
}

// Adds at most one overrun per buffer: the scan stops at the first changed byte, first in the tail
// from nUsed on, then in each row's padding from nUsedRowBytes to nRowBytes. With no row padding,
// the row loop checks nothing.
void TestHost::CheckGuards(const ByteBuffer& lstBuffer, size_t nUsed, int32_t nRowBytes,
                           int32_t nUsedRowBytes, int32_t nRows)
{
    if (lstBuffer.empty())
        return;
    bool fDamaged = false;
    for (size_t i = nUsed; i < lstBuffer.size() && !fDamaged; ++i)
        fDamaged = lstBuffer[i] != kSentinel;
    for (int32_t y = 0; y < nRows && !fDamaged; ++y)
        for (int32_t i = nUsedRowBytes; i < nRowBytes && !fDamaged; ++i)
            fDamaged = lstBuffer[size_t(y) * size_t(nRowBytes) + size_t(i)] != kSentinel;
    if (fDamaged)
        ++m_Counters.nOverruns;
}

OSErr TestHost::CommitOutput(OSErr nStatus)
{
    Delivery& d = m_Delivery;
    if (!d.fPending)
        return nStatus;
    // Cleared first, so each delivery is committed once, whether from AdvanceState or from the
    // Continue loop.
    d.fPending = false;
    const int32_t nBytes = m_Image.Depth() == 16 ? 2 : 1;
    const int32_t nPad = m_Options.nRowPadding;
    CheckGuards(d.lstIn, d.nInUsed, d.nInRowBytes, d.nInRowBytes - nPad, d.inRect.bottom - d.inRect.top);
    CheckGuards(d.lstOut, d.nOutUsed, d.nOutRowBytes, d.nOutRowBytes - nPad, d.outRect.bottom - d.outRect.top);
    CheckGuards(d.lstMask, d.nMaskUsed, d.nMaskRowBytes, d.nMaskRowBytes - nPad, d.maskRect.bottom - d.maskRect.top);
    // Only a request at full resolution is the result; reduced ones are
    // previews that the plug-in shows itself.
    if (d.lstOut.empty() || d.nInputRate != 0x10000)
        return nStatus;
    // On the first full-resolution output, the result becomes a separate image, made by CopyFrom
    // from the image with the input buffer handed over; later outputs write into it.
    if (m_fResultIsImage) {
        // The input buffer has had its use.
        const bool fCopied = OrWhenMemoryFull(false, [this, &d] {
            m_Result.CopyFrom(m_Image, std::move(d.lstIn));
            return true;
        });
        if (!fCopied) {
            m_Result = TestImage();
            m_strError = "the host cannot hold the result beside the image";
            // A memory failure replaces success only; an error the plug-in already returned is
            // kept.
            return nStatus == noErr ? OSErr(memFullErr) : nStatus;
        }
        m_fResultIsImage = false;
    }
    const size_t nPlanes = size_t(d.nOutHi - d.nOutLo + 1);
    const size_t nImagePlanes = size_t(m_Result.Planes());
    // Only the part of outRect inside the result is copied: with left -4 and right 10 on an 8-wide
    // image, columns 0 to 7 are copied, starting 4 pixels into each buffer row.
    const int32_t x0 = std::max<int32_t>(d.outRect.left, 0);
    const int32_t x1 = std::min<int32_t>(d.outRect.right, m_Result.Width());
    if (x1 <= x0)
        return nStatus;
    const size_t nCount = size_t(x1 - x0);
    for (int32_t y = std::max<int32_t>(d.outRect.top, 0); y < std::min<int32_t>(d.outRect.bottom, m_Result.Height());
         ++y) {
        const uint8_t* p = d.lstOut.data() + size_t(y - d.outRect.top) * size_t(d.nOutRowBytes) +
                           size_t(x0 - d.outRect.left) * nPlanes * size_t(nBytes);
        // The destination skips to plane nOutLo of column x0; the packed source planes are spread
        // into the result's full pixels.
        const size_t nFirst = size_t(x0) * nImagePlanes + size_t(d.nOutLo);
        uint8_t* pOut = nBytes == 2 ? reinterpret_cast<uint8_t*>(m_Result.Row16(y) + nFirst) : m_Result.Row8(y) + nFirst;
        CopyPixels(p, nPlanes * size_t(nBytes), pOut, nImagePlanes * size_t(nBytes), nCount, nPlanes * size_t(nBytes));
    }
    return nStatus;
}

// ---- Host procedures -------------------------------------------------------

OSErr HOSTAPI TestHost::AdvanceStateProc(void)
{
    TestHost* pSelf = s_pActive;
    // With no active host the call gets paramErr; memFullErr is the value given to
    // OrWhenMemoryFull for AdvanceState.
    return pSelf ? OrWhenMemoryFull(OSErr(memFullErr), [pSelf] { return pSelf->AdvanceState(); }) : paramErr;
}

void HOSTAPI TestHost::ProgressProc(int32_t nDone, int32_t nTotal)
{
    TestHost* pSelf = s_pActive;
    if (!pSelf)
        return;
    {
        // The count and the last done and total values change together under the lock, so a reader
        // never sees half an update.
        std::lock_guard<std::mutex> lock(pSelf->m_mutexCounters);
        pSelf->NoteThread();
        ++pSelf->m_Counters.nProgressCalls;
        pSelf->m_Counters.nLastDone = nDone;
        pSelf->m_Counters.nLastTotal = nTotal;
    }
    // Outside the lock: the hook may drive the plug-in's dialog, which may
    // report progress again.
    if (pSelf->m_Options.onProgress)
        pSelf->m_Options.onProgress(nDone, nTotal);
}

Boolean HOSTAPI TestHost::AbortProc(void)
{
    TestHost* pSelf = s_pActive;
    if (!pSelf)
        return false;
    std::lock_guard<std::mutex> lock(pSelf->m_mutexCounters);
    pSelf->NoteThread();
    ++pSelf->m_Counters.nAbortCalls;
    // True from call nAbortAfter + 1 on: with nAbortAfter 2, calls 1 and 2 return false and call 3
    // onward returns true. A negative nAbortAfter never aborts.
    return pSelf->m_Options.nAbortAfter >= 0 && pSelf->m_Counters.nAbortCalls > pSelf->m_Options.nAbortAfter;
}

OSErr HOSTAPI TestHost::ColorServicesProc(ColorServicesInfo* pInfo)
{
    TestHost* pSelf = s_pActive;
    if (!pSelf || !pInfo)
        return paramErr;
    // Every call is counted and its request kept, even the refused ones; only the choose-colour
    // selector is served.
    ++pSelf->m_Counters.nColorServicesCalls;
    pSelf->m_LastColorRequest = *pInfo;
    if (pInfo->selector != plugIncolorServicesChooseColor)
        return paramErr;
    if (pSelf->m_Options.fColorCancel)
        return userCanceledErr;
    const int16_t* a = pSelf->m_Options.aColor;
    if (pInfo->resultSpace == plugIncolorServicesGraySpace) {
        // Grey is the rounded sum of the configured colour weighted by the Rec. 601 luma weights:
        // (255, 0, 0) gives (299 * 255 + 500) / 1000 = 76.
        pInfo->colorComponents[0] = int16_t((299 * a[0] + 587 * a[1] + 114 * a[2] + 500) / 1000);
        pInfo->colorComponents[1] = pInfo->colorComponents[2] = 0;
    } else {
        pInfo->colorComponents[0] = a[0];
        pInfo->colorComponents[1] = a[1];
        pInfo->colorComponents[2] = a[2];
    }
    pInfo->colorComponents[3] = 0;
    return noErr;
}
