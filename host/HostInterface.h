// The host's filter plug-in interface as our framework and our test host use it.
//
// Written for this project from what the framework needs: the names of the
// record's fields, its procedures and suites follow the host's published
// plug-in interface so that the code reads the same as it would against the
// host's own headers, but the layout is ours. Both the plug-ins and the test
// host are compiled against this one header, so they always agree.
#ifndef HOST_HOSTINTERFACE_H
#define HOST_HOSTINTERFACE_H

#include <cstdint>

#if defined(_WIN32)
// Fixes one calling convention on Windows, so function pointers in the tables match on both sides.
// Elsewhere it is empty and the default convention applies.
#define HOSTAPI __cdecl
#else
#define HOSTAPI
#endif

typedef int16_t OSErr;
// One byte rather than bool, so every record and table that holds it has a fixed layout.
typedef unsigned char Boolean;
// With 16 fraction bits, 1.0 is 65536 and 0.5 is 32768.
typedef int32_t Fixed;  // 16.16 fixed point
typedef uint32_t DescriptorKeyID;
typedef uint32_t DescType;
typedef uint32_t ResType;
typedef int32_t BufferID;
// A pointer to the master pointer. HandleBlock is never defined, so the data is reached by casting
// *h, as HostHandleSuite does.
typedef struct HandleBlock** Handle;
// Has the same type as Handle, so the handle suite can make and free descriptor handles.
typedef Handle PIDescriptorHandle;
// Pointers to structs that are never defined, so tokens are opaque to a plug-in. Read and write
// tokens are distinct types and cannot be swapped without a cast.
typedef struct ReadDescriptorToken* PIReadDescriptor;
typedef struct WriteDescriptorToken* PIWriteDescriptor;

// Four-character codes stored as the host stores them: first character in
// the most significant byte.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // Each char goes through uint8_t first, so a negative char cannot sign-extend over the higher
    // bytes. FourCC('l','o','n','g') is 0x6C6F6E67.
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

// Selectors.
enum : int16_t {
    // Explicit values keep the plug-ins and the host on one numbering, since both compile this
    // header.
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

// Status codes.
enum : int16_t {
    noErr = 0,
    // HostHandleSuite::SetSizeProc returns this when it cannot allocate the new data block.
    memFullErr = -108,
    userCanceledErr = -128,
    filterBadParameters = -30100,
    filterBadMode = -30101,  // the plug-in cannot process images of this kind
    errPlugInAlreadyReported = 1,
    errSelectorNotHandled = -1
};

// Image modes.
enum : int16_t {
    // Values run without gaps from 0 to 15. FilterRecord::imageMode holds one of them.
    plugInModeBitmap = 0,
    plugInModeGrayScale = 1,
    plugInModeIndexedColor = 2,
    plugInModeRGBColor = 3,
    plugInModeCMYKColor = 4,
    plugInModeHSLColor = 5,
    plugInModeHSBColor = 6,
    plugInModeMultichannel = 7,
    plugInModeDuotone = 8,
    plugInModeLabColor = 9,
    plugInModeGray16 = 10,
    plugInModeRGB48 = 11,
    plugInModeLab48 = 12,
    plugInModeCMYK64 = 13,
    plugInModeDeepMultichannel = 14,
    plugInModeDuotone16 = 15
};

// Play information of the descriptor parameters.
enum : int16_t { plugInDialogDontDisplay = 0, plugInDialogDisplay = 1, plugInDialogSilent = 2 };

// Descriptor item types.
constexpr DescType typeFloat = FourCC('d', 'o', 'u', 'b');
// Item types compare as whole 32-bit values, so two codes match only when all four characters
// match.
constexpr DescType typeInteger = FourCC('l', 'o', 'n', 'g');
constexpr DescType typeBoolean = FourCC('b', 'o', 'o', 'l');

// Vertical comes first, matching Rect's order of top, left, bottom, right. The int16_t fields
// limit coordinates to 32767.
struct Point {
    int16_t v;
    int16_t h;
};

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// ---- Host procedures -------------------------------------------------------

typedef Boolean(HOSTAPI* TestAbortProc)(void);
// Progress is given as a count done out of a total, not as a percentage.
typedef void(HOSTAPI* ProgressProc)(int32_t done, int32_t total);
typedef OSErr(HOSTAPI* AdvanceStateProc)(void);

// ---- Buffer suite ----------------------------------------------------------

typedef OSErr(HOSTAPI* AllocateBufferProc)(int32_t size, BufferID* bufferID);
// Buffers are named by an integer ID, not a pointer. A pointer to a buffer's memory comes only
// from the lock procedure.
typedef void*(HOSTAPI* LockBufferProc)(BufferID bufferID, Boolean moveHigh);
typedef void(HOSTAPI* UnlockBufferProc)(BufferID bufferID);
typedef void(HOSTAPI* FreeBufferProc)(BufferID bufferID);
typedef int32_t(HOSTAPI* BufferSpaceProc)(void);

enum : int16_t { kCurrentBufferProcsVersion = 2 };
// The count equals the five procedure fields of BufferProcs.
enum : int16_t { kCurrentBufferProcsCount = 5 };

struct BufferProcs {
    int16_t bufferProcsVersion;
    int16_t numBufferProcs;
    AllocateBufferProc allocateProc;
    LockBufferProc lockProc;
    UnlockBufferProc unlockProc;
    FreeBufferProc freeProc;
    BufferSpaceProc spaceProc;
};

// ---- Handle suite ----------------------------------------------------------

typedef Handle(HOSTAPI* NewPIHandleProc)(int32_t size);
typedef void(HOSTAPI* DisposePIHandleProc)(Handle h);
typedef int32_t(HOSTAPI* GetPIHandleSizeProc)(Handle h);
typedef OSErr(HOSTAPI* SetPIHandleSizeProc)(Handle h, int32_t newSize);
typedef char*(HOSTAPI* LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void(HOSTAPI* UnlockPIHandleProc)(Handle h);
typedef void(HOSTAPI* RecoverSpaceProc)(int32_t size);

enum : int16_t { kCurrentHandleProcsVersion = 1 };
// The count equals the seven procedure fields of HandleProcs.
enum : int16_t { kCurrentHandleProcsCount = 7 };

// HostHandleSuite::Table fills one of these by value, so the host must keep the copy somewhere the
// plug-in can reach for as long as it is used.
struct HandleProcs {
    int16_t handleProcsVersion;
    int16_t numHandleProcs;
    NewPIHandleProc newProc;
    DisposePIHandleProc disposeProc;
    GetPIHandleSizeProc getSizeProc;
    SetPIHandleSizeProc setSizeProc;
    LockPIHandleProc lockProc;
    UnlockPIHandleProc unlockProc;
    RecoverSpaceProc recoverSpaceProc;
};

// ---- Scripting descriptor suites -------------------------------------------

typedef PIReadDescriptor(HOSTAPI* OpenReadDescriptorProc)(PIDescriptorHandle descriptor, DescriptorKeyID* keyArray);
typedef OSErr(HOSTAPI* CloseReadDescriptorProc)(PIReadDescriptor token);
// Unlike the other read procedures, it returns a Boolean rather than an OSErr. It hands back the
// next key, its type and its flags through the three out parameters.
typedef Boolean(HOSTAPI* GetKeyProc)(PIReadDescriptor token, DescriptorKeyID* key, DescType* type, int32_t* flags);
typedef OSErr(HOSTAPI* GetIntegerProc)(PIReadDescriptor token, int32_t* value);
typedef OSErr(HOSTAPI* GetFloatProc)(PIReadDescriptor token, double* value);
typedef OSErr(HOSTAPI* GetUnitFloatProc)(PIReadDescriptor token, DescType* unit, double* value);
typedef OSErr(HOSTAPI* GetBooleanProc)(PIReadDescriptor token, Boolean* value);
typedef OSErr(HOSTAPI* GetTextProc)(PIReadDescriptor token, Handle* value);
typedef OSErr(HOSTAPI* GetAliasProc)(PIReadDescriptor token, Handle* value);
typedef OSErr(HOSTAPI* GetEnumeratedProc)(PIReadDescriptor token, DescType* value);
typedef OSErr(HOSTAPI* GetClassProc)(PIReadDescriptor token, DescType* value);
typedef OSErr(HOSTAPI* GetSimpleReferenceProc)(PIReadDescriptor token, void* value);
typedef OSErr(HOSTAPI* GetObjectProc)(PIReadDescriptor token, DescType* type, PIDescriptorHandle* value);
typedef OSErr(HOSTAPI* GetCountProc)(PIReadDescriptor token, uint32_t* value);
typedef OSErr(HOSTAPI* GetStringProc)(PIReadDescriptor token, unsigned char* value);
// Integer bounds come by value and float bounds by const pointer, matching how the float put
// procedures take their values.
typedef OSErr(HOSTAPI* GetPinnedIntegerProc)(PIReadDescriptor token, int32_t min, int32_t max, int32_t* value);
typedef OSErr(HOSTAPI* GetPinnedFloatProc)(PIReadDescriptor token, const double* min, const double* max, double* value);
typedef OSErr(HOSTAPI* GetPinnedUnitFloatProc)(PIReadDescriptor token, const double* min, const double* max,
                                               DescType* unit, double* value);

enum : int16_t { kCurrentReadDescriptorProcsVersion = 0 };
// The count equals the eighteen procedure fields of ReadDescriptorProcs.
enum : int16_t { kCurrentReadDescriptorProcsCount = 18 };

struct ReadDescriptorProcs {
    int16_t readDescriptorProcsVersion;
    int16_t numReadDescriptorProcs;
    OpenReadDescriptorProc openReadDescriptorProc;
    CloseReadDescriptorProc closeReadDescriptorProc;
    GetKeyProc getKeyProc;
    GetIntegerProc getIntegerProc;
    GetFloatProc getFloatProc;
    GetUnitFloatProc getUnitFloatProc;
    GetBooleanProc getBooleanProc;
    GetTextProc getTextProc;
    GetAliasProc getAliasProc;
    GetEnumeratedProc getEnumeratedProc;
    GetClassProc getClassProc;
    GetSimpleReferenceProc getSimpleReferenceProc;
    GetObjectProc getObjectProc;
    GetCountProc getCountProc;
    GetStringProc getStringProc;
    GetPinnedIntegerProc getPinnedIntegerProc;
    GetPinnedFloatProc getPinnedFloatProc;
    GetPinnedUnitFloatProc getPinnedUnitFloatProc;
};

// Opening a write takes no descriptor. The new descriptor handle comes back only through the close
// procedure's out parameter.
typedef PIWriteDescriptor(HOSTAPI* OpenWriteDescriptorProc)(void);
typedef OSErr(HOSTAPI* CloseWriteDescriptorProc)(PIWriteDescriptor token, PIDescriptorHandle* newDescriptor);
typedef OSErr(HOSTAPI* PutIntegerProc)(PIWriteDescriptor token, DescriptorKeyID key, int32_t value);
typedef OSErr(HOSTAPI* PutFloatProc)(PIWriteDescriptor token, DescriptorKeyID key, const double* value);
typedef OSErr(HOSTAPI* PutUnitFloatProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType unit,
                                         const double* value);
typedef OSErr(HOSTAPI* PutBooleanProc)(PIWriteDescriptor token, DescriptorKeyID key, Boolean value);
typedef OSErr(HOSTAPI* PutTextProc)(PIWriteDescriptor token, DescriptorKeyID key, Handle value);
typedef OSErr(HOSTAPI* PutAliasProc)(PIWriteDescriptor token, DescriptorKeyID key, Handle value);
typedef OSErr(HOSTAPI* PutEnumeratedProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType type,
                                          DescType value);
typedef OSErr(HOSTAPI* PutClassProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType value);
typedef OSErr(HOSTAPI* PutSimpleReferenceProc)(PIWriteDescriptor token, DescriptorKeyID key, const void* value);
typedef OSErr(HOSTAPI* PutObjectProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType type,
                                      PIDescriptorHandle value);
typedef OSErr(HOSTAPI* PutCountProc)(PIWriteDescriptor token, DescriptorKeyID key, uint32_t count);
typedef OSErr(HOSTAPI* PutStringProc)(PIWriteDescriptor token, DescriptorKeyID key, const unsigned char* value);
typedef OSErr(HOSTAPI* PutScopedClassProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType value);
typedef OSErr(HOSTAPI* PutScopedObjectProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType type,
                                            PIDescriptorHandle* value);

enum : int16_t { kCurrentWriteDescriptorProcsVersion = 0 };
// The count equals the sixteen procedure fields of WriteDescriptorProcs.
enum : int16_t { kCurrentWriteDescriptorProcsCount = 16 };

struct WriteDescriptorProcs {
    int16_t writeDescriptorProcsVersion;
    int16_t numWriteDescriptorProcs;
    OpenWriteDescriptorProc openWriteDescriptorProc;
    CloseWriteDescriptorProc closeWriteDescriptorProc;
    PutIntegerProc putIntegerProc;
    PutFloatProc putFloatProc;
    PutUnitFloatProc putUnitFloatProc;
    PutBooleanProc putBooleanProc;
    PutTextProc putTextProc;
    PutAliasProc putAliasProc;
    PutEnumeratedProc putEnumeratedProc;
    PutClassProc putClassProc;
    PutSimpleReferenceProc putSimpleReferenceProc;
    PutObjectProc putObjectProc;
    PutCountProc putCountProc;
    PutStringProc putStringProc;
    PutScopedClassProc putScopedClassProc;
    PutScopedObjectProc putScopedObjectProc;
};

enum : int16_t { kCurrentDescriptorParametersVersion = 0 };

// descriptor is the handle a plug-in opens for reading, and playInfo holds one of the plugInDialog
// values. The two table pointers give the procedures for reading and writing.
struct PIDescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;
    PIDescriptorHandle descriptor;
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
};

// ---- Colour services -------------------------------------------------------

enum : int16_t { plugIncolorServicesChooseColor = 0 };
// The spaces are numbered 0 and 4 and are used for ColorServicesInfo's sourceSpace and
// resultSpace.
enum : int16_t { plugIncolorServicesRGBSpace = 0, plugIncolorServicesGraySpace = 4 };

// selector decides which member of selectorParameter is meant, and infoSize carries the record's
// size alongside it.
struct ColorServicesInfo {
    int32_t infoSize;
    int16_t selector;
    int16_t sourceSpace;
    int16_t resultSpace;
    Boolean resultGamutInfoValid;
    Boolean resultInGamut;
    void* reservedSourceSpaceInfo;
    void* reservedResultSpaceInfo;
    // Four components fit the largest space used, and colour spaces with fewer components leave
    // the rest unused.
    int16_t colorComponents[4];
    void* reserved;
    union {
        unsigned char* pickerPrompt;
        Point* globalSamplePoint;
        int32_t specialColorID;
    } selectorParameter;
};

typedef OSErr(HOSTAPI* ColorServicesProc)(ColorServicesInfo* info);

// ---- Platform data ---------------------------------------------------------

struct PlatformData {
    intptr_t hwnd;  // the host's main window, the parent of the plug-in's dialogs
};

// ---- The filter record -----------------------------------------------------

struct FilterRecord {
    int32_t serialNumber;
    TestAbortProc abortProc;
    ProgressProc progressProc;
    // A Handle, so the handle suite can make, size and free it like any other handle.
    Handle parameters;

    Point imageSize;
    int16_t planes;
    Rect filterRect;

    int16_t imageMode;
    int16_t depth;  // bits per component: 8, 16 (0 from old hosts means 8)
    Boolean isFloating;
    Boolean haveMask;
    Boolean autoMask;
    Boolean wantsAbsolute;

    // These limits are byte counts, in the same int32_t range as the handle and buffer sizes.
    int32_t bufferSpace;
    int32_t maxSpace;

    // The input, output and mask each pair a rectangle with a data pointer and a row stride
    // further down.
    Rect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    Rect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    Rect maskRect;

    void* inData;
    // The distance in bytes from one row of inData to the next.
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    void* maskData;
    int32_t maskRowBytes;

    // Fixed 16.16 values, so 65536 here means a rate of 1.0.
    Fixed inputRate;
    Fixed maskRate;
    int16_t inputPadding;
    int16_t outputPadding;
    int16_t maskPadding;

    AdvanceStateProc advanceState;

    // The plane counts describe the layers the image has, apart from the planes chosen by
    // inLoPlane and inHiPlane.
    int16_t inLayerPlanes;
    int16_t inTransparencyMask;
    int16_t inLayerMasks;
    int16_t inInvertedLayerMasks;
    int16_t inNonLayerPlanes;

    // Gives the whole image's size in the same vertical-then-horizontal order as Point.
    Point wholeSize;

    BufferProcs* bufferProcs;
    // The handle suite's header allows for a host that offers no suite. A plug-in then frees
    // handles with the global memory functions, which is why HostHandleSuite builds its handles
    // from global blocks.
    HandleProcs* handleProcs;
    ColorServicesProc colorServices;
    // Carries the descriptor and both descriptor tables, so scripting data reaches a plug-in only
    // through this one pointer.
    PIDescriptorParameters* descriptorParameters;
    PlatformData* platformData;

    void* reserved[8];
};

// A plain pointer alias for the record.
typedef FilterRecord* FilterRecordPtr;

#endif
