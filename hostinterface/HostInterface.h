// The host's filter plug-in interface, as real hosts lay it out in memory.
//
// Written for this project from the layout facts of the hosts our plug-ins
// run in: the names follow the host's published plug-in interface so that
// the code reads as it would against the host's own headers, and every
// structure, field width, offset, procedure order and calling convention
// matches what a 32-bit (x86) or 64-bit (x64) Windows host hands a filter.
// HostInterfaceLayout.h checks each offset at compile time, in both widths.
//
// The filter record (and the small types in it) is packed to 4 bytes: on
// x64 its pointers sit on 4-byte boundaries. The suites and blocks it points
// to keep their natural alignment, so that, for example, a 64-bit colour
// services block is 56 bytes, the least a host accepts.
#ifndef HOST_HOSTINTERFACE_H
#define HOST_HOSTINTERFACE_H

#include <cstdint>

#if defined(_WIN32)
#define HOSTAPI __cdecl
#else
#define HOSTAPI
#endif

typedef int16_t OSErr;
typedef unsigned char Boolean;
typedef int32_t Fixed;  // 16.16 fixed point
typedef uint32_t OSType;
typedef uint32_t DescriptorKeyID;
typedef uint32_t DescType;
typedef uint32_t ResType;
// Pointer-sized: a 64-bit host writes all eight bytes of an identifier.
typedef struct BufferBlock* BufferID;
typedef struct HandleBlock** Handle;
typedef Handle PIDescriptorHandle;
typedef struct ReadDescriptorToken* PIReadDescriptor;
typedef struct WriteDescriptorToken* PIWriteDescriptor;

// Four-character codes stored as the host stores them: first character in
// the most significant byte.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

// Selectors.
enum : int16_t {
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
    memFullErr = -108,
    userCanceledErr = -128,
    filterBadParameters = -30100,
    filterBadMode = -30101,  // the plug-in cannot process images of this kind
    errPlugInAlreadyReported = 1,
    errSelectorNotHandled = -1
};

// Image modes.
enum : int16_t {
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
constexpr DescType typeInteger = FourCC('l', 'o', 'n', 'g');
constexpr DescType typeBoolean = FourCC('b', 'o', 'o', 'l');

// Code properties of the property list: which entry point a host of each
// width calls.
constexpr uint32_t kCodeX86Property = FourCC('w', 'x', '8', '6');
constexpr uint32_t kCodeX64Property = FourCC('8', '6', '6', '4');

#pragma pack(push, 4)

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

// Components on 0..65535; some hosts store 0..255.
struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct PlugInMonitor {
    Fixed gamma;
    Fixed redX, redY;
    Fixed greenX, greenY;
    Fixed blueX, blueY;
    Fixed whiteX, whiteY;
    Fixed ambient;
};

#pragma pack(pop)

// ---- Host procedures -------------------------------------------------------

// Every callback a host hands over is cdecl on x86 (the caller cleans the
// stack); x64 has one convention. Boolean and OSErr come back in AL / AX.
typedef Boolean(HOSTAPI* TestAbortProc)(void);
typedef void(HOSTAPI* ProgressProc)(int32_t done, int32_t total);
typedef OSErr(HOSTAPI* AdvanceStateProc)(void);
typedef OSErr(HOSTAPI* HostProcPtr)(int16_t selector, intptr_t* data);
typedef void(HOSTAPI* ProcessEventProc)(void* event);
typedef OSErr(HOSTAPI* DisplayPixelsProc)(const void* source, const void* srcRect, int32_t dstRow, int32_t dstCol,
                                          void* platformContext);
typedef OSErr(HOSTAPI* GetPropertyProc)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simpleProperty,
                                        Handle* complexProperty);

// ---- Buffer suite ----------------------------------------------------------

typedef OSErr(HOSTAPI* AllocateBufferProc)(int32_t size, BufferID* bufferID);
typedef void*(HOSTAPI* LockBufferProc)(BufferID bufferID, Boolean moveHigh);
typedef void(HOSTAPI* UnlockBufferProc)(BufferID bufferID);
typedef void(HOSTAPI* FreeBufferProc)(BufferID bufferID);
typedef int32_t(HOSTAPI* BufferSpaceProc)(void);
typedef OSErr(HOSTAPI* ReserveBufferSpaceProc)(int32_t size);
typedef OSErr(HOSTAPI* AllocateBuffer64Proc)(int64_t size, BufferID* bufferID);
typedef int64_t(HOSTAPI* BufferSpace64Proc)(void);

enum : int16_t { kCurrentBufferProcsVersion = 2 };
// Hosts offer eight procedures or only the first five; we call only those.
enum : int16_t { kCurrentBufferProcsCount = 8, kBufferProcsCountWeUse = 5 };

struct BufferProcs {
    int16_t bufferProcsVersion;
    int16_t numBufferProcs;
    AllocateBufferProc allocateProc;
    LockBufferProc lockProc;
    UnlockBufferProc unlockProc;
    FreeBufferProc freeProc;
    BufferSpaceProc spaceProc;
    ReserveBufferSpaceProc reserveProc;
    AllocateBuffer64Proc allocateProc64;
    BufferSpace64Proc spaceProc64;
};

// ---- Handle suite ----------------------------------------------------------

typedef Handle(HOSTAPI* NewPIHandleProc)(int32_t size);
typedef void(HOSTAPI* DisposePIHandleProc)(Handle h);
typedef int32_t(HOSTAPI* GetPIHandleSizeProc)(Handle h);
typedef OSErr(HOSTAPI* SetPIHandleSizeProc)(Handle h, int32_t newSize);
typedef char*(HOSTAPI* LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void(HOSTAPI* UnlockPIHandleProc)(Handle h);
typedef void(HOSTAPI* RecoverSpaceProc)(int32_t size);
typedef void(HOSTAPI* DisposeRegularHandleProc)(Handle h);

enum : int16_t { kCurrentHandleProcsVersion = 1 };
enum : int16_t { kCurrentHandleProcsCount = 8, kHandleProcsCountWeUse = 7 };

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
    DisposeRegularHandleProc disposeRegularHandleProc;
};

// ---- Scripting descriptor suites -------------------------------------------

typedef PIReadDescriptor(HOSTAPI* OpenReadDescriptorProc)(PIDescriptorHandle descriptor, DescriptorKeyID* keyArray);
typedef OSErr(HOSTAPI* CloseReadDescriptorProc)(PIReadDescriptor token);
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
typedef OSErr(HOSTAPI* GetPinnedIntegerProc)(PIReadDescriptor token, int32_t min, int32_t max, int32_t* value);
typedef OSErr(HOSTAPI* GetPinnedFloatProc)(PIReadDescriptor token, const double* min, const double* max, double* value);
typedef OSErr(HOSTAPI* GetPinnedUnitFloatProc)(PIReadDescriptor token, const double* min, const double* max,
                                               DescType* unit, double* value);

enum : int16_t { kCurrentReadDescriptorProcsVersion = 0 };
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
// Hosts differ on whether the last argument is the handle or its address;
// we never call it.
typedef OSErr(HOSTAPI* PutScopedObjectProc)(PIWriteDescriptor token, DescriptorKeyID key, DescType type,
                                            PIDescriptorHandle value);

enum : int16_t { kCurrentWriteDescriptorProcsVersion = 0 };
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

struct PIDescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;
    int16_t recordInfo;  // two bytes of padding follow
    PIDescriptorHandle descriptor;
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
};

// ---- Colour services -------------------------------------------------------

enum : int16_t { plugIncolorServicesChooseColor = 0 };
enum : int16_t { plugIncolorServicesRGBSpace = 0, plugIncolorServicesGraySpace = 4 };

struct ColorServicesInfo {
    int32_t infoSize;
    int16_t selector;
    int16_t sourceSpace;
    int16_t resultSpace;
    Boolean resultGamutInfoValid;
    Boolean resultInGamut;
    void* reservedSourceSpaceInfo;
    void* reservedResultSpaceInfo;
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

// What the About selector hands over in place of the filter record.
struct AboutRecord {
    PlatformData* platformData;
    void* sSPBasic;
    void* plugInRef;
    char reserved[244];
};

// The library's one export. The parameter block is the filter record, or the
// About record for selector 0.
typedef void(HOSTAPI* PluginEntryProc)(int16_t selector, void* paramBlock, intptr_t* data, int16_t* result);


// ---- The filter record -----------------------------------------------------

// Blocks of the record that our plug-ins never look into.
struct ResourceProcs;
struct ImageServicesProcs;
struct PropertyProcs;
struct ChannelPortProcs;
struct ReadImageDocumentDesc;
struct SPBasicSuite;

#pragma pack(push, 4)

// Real hosts append fields after the last one listed here, and older hosts
// stop earlier: a filter relies on nothing past `depth` and never on the
// record's total size.
struct FilterRecord {
    int32_t serialNumber;
    TestAbortProc abortProc;
    ProgressProc progressProc;
    Handle parameters;

    Point imageSize;
    int16_t planes;
    Rect filterRect;

    RGBColor background;
    RGBColor foreground;

    int32_t maxSpace;
    int32_t bufferSpace;

    Rect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    Rect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;

    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;

    Boolean isFloating;
    Boolean haveMask;
    Boolean autoMask;
    Rect maskRect;
    void* maskData;
    int32_t maskRowBytes;

    uint8_t backColor[4];
    uint8_t foreColor[4];
    OSType hostSig;
    HostProcPtr hostProc;

    int16_t imageMode;
    Fixed imageHRes;
    Fixed imageVRes;
    Point floatCoord;
    Point wholeSize;
    PlugInMonitor monitor;

    PlatformData* platformData;
    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;

    Boolean supportsDummyChannels;
    Boolean supportsAlternateLayouts;
    int16_t wantLayout;
    int16_t filterCase;
    int16_t dummyPlaneValue;
    void* premiereHook;
    AdvanceStateProc advanceState;
    Boolean supportsAbsolute;
    Boolean wantsAbsolute;
    GetPropertyProc getPropertyObsolete;
    Boolean cannotUndo;
    Boolean supportsPadding;
    int16_t inputPadding;
    int16_t outputPadding;
    int16_t maskPadding;
    char samplingSupport;
    char reservedByte;
    Fixed inputRate;
    Fixed maskRate;
    ColorServicesProc colorServices;

    int16_t inLayerPlanes;
    int16_t inTransparencyMask;
    int16_t inLayerMasks;
    int16_t inInvertedLayerMasks;
    int16_t inNonLayerPlanes;
    int16_t outLayerPlanes;
    int16_t outTransparencyMask;
    int16_t outLayerMasks;
    int16_t outInvertedLayerMasks;
    int16_t outNonLayerPlanes;
    int16_t absLayerPlanes;
    int16_t absTransparencyMask;
    int16_t absLayerMasks;
    int16_t absInvertedLayerMasks;
    int16_t absNonLayerPlanes;
    int16_t inPreDummyPlanes;
    int16_t inPostDummyPlanes;
    int16_t outPreDummyPlanes;
    int16_t outPostDummyPlanes;
    // Some hosts leave the column and plane steps at 0 even for interleaved
    // data: the plug-ins take the layout from the plane counts instead.
    int32_t inColumnBytes;
    int32_t inPlaneBytes;
    int32_t outColumnBytes;
    int32_t outPlaneBytes;

    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
    int16_t inTileHeight;
    int16_t inTileWidth;
    Point inTileOrigin;
    int16_t absTileHeight;
    int16_t absTileWidth;
    Point absTileOrigin;
    int16_t outTileHeight;
    int16_t outTileWidth;
    Point outTileOrigin;
    int16_t maskTileHeight;
    int16_t maskTileWidth;
    Point maskTileOrigin;

    PIDescriptorParameters* descriptorParameters;
    unsigned char* errorString;  // a 256-byte Pascal string
    ChannelPortProcs* channelPortProcs;
    ReadImageDocumentDesc* documentInfo;
    SPBasicSuite* sSPBasic;
    void* plugInRef;
    int32_t depth;  // bits per component: 8, 16 (0 from old hosts means 8)

    // Only hosts of newer interface versions fill these in.
    Handle iCCprofileData;
    int32_t iCCprofileSize;
    int32_t canUseICCProfiles;
    int32_t hasImageScrap;
    void* bigDocumentData;
    void* input3DScene;
    void* output3DScene;
    Boolean createNewLayer;
    Handle iCCWorkingProfileData;
    int32_t iCCWorkingProfileSize;
    int64_t bufferSpace64;
    int64_t maxSpace64;
};

#pragma pack(pop)

typedef FilterRecord* FilterRecordPtr;

#include "HostInterfaceLayout.h"

#endif
