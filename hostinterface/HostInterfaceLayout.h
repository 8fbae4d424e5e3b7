// Compile-time proof that HostInterface.h lays the structures out as real
// hosts do. The numbers are the hosts' offsets and sizes, written down from
// the hosts' layout facts for both widths, not computed from our header: a
// field moved, resized or repacked stops every build.
#ifndef HOST_HOSTINTERFACELAYOUT_H
#define HOST_HOSTINTERFACELAYOUT_H

#include <cstddef>

// Expands to two static_asserts, one for the offset and one for the width, and picks the x86 or
// x64 column by pointer size at compile time. The null pointer sits inside sizeof, an unevaluated
// operand, so nothing is dereferenced. The second assert has no semicolon, so each use supplies
// its own.
#define PF_HOST_LAYOUT(Struct, field, nSizeX86, nOffsetX86, nSizeX64, nOffsetX64)                              \
    static_assert(offsetof(Struct, field) == (sizeof(void*) == 4 ? (nOffsetX86) : (nOffsetX64)),               \
                  #Struct "." #field " is not where hosts put it");                                              \
    static_assert(sizeof(((Struct*)nullptr)->field) == (sizeof(void*) == 4 ? (nSizeX86) : (nSizeX64)),          \
                  #Struct "." #field " is not as wide as hosts make it")

// Checks a whole type's size by the same width switch. It is also applied to the pointer typedefs
// below, to prove that identifiers and handles are exactly pointer-sized.
#define PF_HOST_SIZE(Struct, nSizeX86, nSizeX64)                                                                \
    static_assert(sizeof(Struct) == (sizeof(void*) == 4 ? (nSizeX86) : (nSizeX64)),                             \
                  #Struct " is not as large as hosts make it")

// Every ternary in these checks has only two branches, so any other pointer width would silently
// be measured against the x64 column without this guard.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "hosts exist for 32-bit and 64-bit code only");
// The offsets below rest on these scalar widths. For example, a one-byte Boolean is what puts
// isFloating, haveMask and autoMask at three consecutive offsets.
static_assert(sizeof(OSErr) == 2 && sizeof(Boolean) == 1 && sizeof(Fixed) == 4 && sizeof(OSType) == 4, "types");
// Two-byte alignment lets these structures start at any even offset inside the packed record, as
// filterRect does at 22 on x86, right after planes.
static_assert(sizeof(Point) == 4 && alignof(Point) == 2 && sizeof(Rect) == 8 && alignof(Rect) == 2, "Point, Rect");
// Six bytes with no tail padding: background at 30 and foreground at 36 end at 42 on x86, and the
// int32 maxSpace then rounds up to 44.
static_assert(sizeof(RGBColor) == 6 && alignof(RGBColor) == 2, "RGBColor");
// A 64-bit host writes eight bytes through a BufferID pointer, so the variable it writes to must
// hold all of them.
PF_HOST_SIZE(BufferID, 4, 8);
PF_HOST_SIZE(Handle, 4, 8);
PF_HOST_SIZE(PIReadDescriptor, 4, 8);
PF_HOST_SIZE(PIWriteDescriptor, 4, 8);
// Ten four-byte Fixed fields, hence 40 bytes in both widths.
PF_HOST_SIZE(PlugInMonitor, 40, 40);

// The filter record, field by field.
PF_HOST_LAYOUT(FilterRecord, serialNumber, 4, 0, 4, 0);
// With pack(4) the eight-byte pointer follows serialNumber at 4. Natural alignment would put it at
// 8 and move every later x64 offset by four.
PF_HOST_LAYOUT(FilterRecord, abortProc, 4, 4, 8, 4);
// 4 + 8 = 12 on x64; the next pointer, parameters, follows at 20.
PF_HOST_LAYOUT(FilterRecord, progressProc, 4, 8, 8, 12);
PF_HOST_LAYOUT(FilterRecord, parameters, 4, 12, 8, 20);
// imageSize follows parameters, which ends at 20 + 8 = 28 on x64.
PF_HOST_LAYOUT(FilterRecord, imageSize, 4, 16, 4, 28);
PF_HOST_LAYOUT(FilterRecord, planes, 2, 20, 2, 32);
PF_HOST_LAYOUT(FilterRecord, filterRect, 8, 22, 8, 34);
PF_HOST_LAYOUT(FilterRecord, background, 6, 30, 6, 42);
PF_HOST_LAYOUT(FilterRecord, foreground, 6, 36, 6, 48);
// On x64, foreground ends at 54, so maxSpace rounds up to 56.
PF_HOST_LAYOUT(FilterRecord, maxSpace, 4, 44, 4, 56);
PF_HOST_LAYOUT(FilterRecord, bufferSpace, 4, 48, 4, 60);
PF_HOST_LAYOUT(FilterRecord, inRect, 8, 52, 8, 64);
PF_HOST_LAYOUT(FilterRecord, inLoPlane, 2, 60, 2, 72);
PF_HOST_LAYOUT(FilterRecord, inHiPlane, 2, 62, 2, 74);
PF_HOST_LAYOUT(FilterRecord, outRect, 8, 64, 8, 76);
PF_HOST_LAYOUT(FilterRecord, outLoPlane, 2, 72, 2, 84);
PF_HOST_LAYOUT(FilterRecord, outHiPlane, 2, 74, 2, 86);
PF_HOST_LAYOUT(FilterRecord, inData, 4, 76, 8, 88);
PF_HOST_LAYOUT(FilterRecord, inRowBytes, 4, 80, 4, 96);
// 100 is not a multiple of 8: the packed record leaves x64 pointers only 4-byte aligned.
PF_HOST_LAYOUT(FilterRecord, outData, 4, 84, 8, 100);
PF_HOST_LAYOUT(FilterRecord, outRowBytes, 4, 88, 4, 108);
PF_HOST_LAYOUT(FilterRecord, isFloating, 1, 92, 1, 112);
PF_HOST_LAYOUT(FilterRecord, haveMask, 1, 93, 1, 113);
PF_HOST_LAYOUT(FilterRecord, autoMask, 1, 94, 1, 114);
// autoMask ends at 95 (x86) or 115 (x64), and Rect needs an even offset, so one padding byte comes
// first.
PF_HOST_LAYOUT(FilterRecord, maskRect, 8, 96, 8, 116);
PF_HOST_LAYOUT(FilterRecord, maskData, 4, 104, 8, 124);
PF_HOST_LAYOUT(FilterRecord, maskRowBytes, 4, 108, 4, 132);
PF_HOST_LAYOUT(FilterRecord, backColor, 4, 112, 4, 136);
PF_HOST_LAYOUT(FilterRecord, foreColor, 4, 116, 4, 140);
PF_HOST_LAYOUT(FilterRecord, hostSig, 4, 120, 4, 144);
PF_HOST_LAYOUT(FilterRecord, hostProc, 4, 124, 8, 148);
// imageMode ends at 130, so the Fixed imageHRes rounds up to 132; x64 pads the same way, from 158
// to 160.
PF_HOST_LAYOUT(FilterRecord, imageMode, 2, 128, 2, 156);
PF_HOST_LAYOUT(FilterRecord, imageHRes, 4, 132, 4, 160);
PF_HOST_LAYOUT(FilterRecord, imageVRes, 4, 136, 4, 164);
PF_HOST_LAYOUT(FilterRecord, floatCoord, 4, 140, 4, 168);
PF_HOST_LAYOUT(FilterRecord, wholeSize, 4, 144, 4, 172);
// 148 + 40 = 188 on x86 and 176 + 40 = 216 on x64, where platformData begins.
PF_HOST_LAYOUT(FilterRecord, monitor, 40, 148, 40, 176);
PF_HOST_LAYOUT(FilterRecord, platformData, 4, 188, 8, 216);
PF_HOST_LAYOUT(FilterRecord, bufferProcs, 4, 192, 8, 224);
PF_HOST_LAYOUT(FilterRecord, resourceProcs, 4, 196, 8, 232);
PF_HOST_LAYOUT(FilterRecord, processEvent, 4, 200, 8, 240);
PF_HOST_LAYOUT(FilterRecord, displayPixels, 4, 204, 8, 248);
PF_HOST_LAYOUT(FilterRecord, handleProcs, 4, 208, 8, 256);
PF_HOST_LAYOUT(FilterRecord, supportsDummyChannels, 1, 212, 1, 264);
PF_HOST_LAYOUT(FilterRecord, supportsAlternateLayouts, 1, 213, 1, 265);
PF_HOST_LAYOUT(FilterRecord, wantLayout, 2, 214, 2, 266);
PF_HOST_LAYOUT(FilterRecord, filterCase, 2, 216, 2, 268);
PF_HOST_LAYOUT(FilterRecord, dummyPlaneValue, 2, 218, 2, 270);
// dummyPlaneValue ends exactly at 220 (x86) or 272 (x64), so no padding precedes this pointer.
PF_HOST_LAYOUT(FilterRecord, premiereHook, 4, 220, 8, 272);
PF_HOST_LAYOUT(FilterRecord, advanceState, 4, 224, 8, 280);
PF_HOST_LAYOUT(FilterRecord, supportsAbsolute, 1, 228, 1, 288);
PF_HOST_LAYOUT(FilterRecord, wantsAbsolute, 1, 229, 1, 289);
// wantsAbsolute ends at 230 (x86) or 290 (x64), and the pointer rounds up to the next multiple of
// 4.
PF_HOST_LAYOUT(FilterRecord, getPropertyObsolete, 4, 232, 8, 292);
PF_HOST_LAYOUT(FilterRecord, cannotUndo, 1, 236, 1, 300);
PF_HOST_LAYOUT(FilterRecord, supportsPadding, 1, 237, 1, 301);
PF_HOST_LAYOUT(FilterRecord, inputPadding, 2, 238, 2, 302);
PF_HOST_LAYOUT(FilterRecord, outputPadding, 2, 240, 2, 304);
PF_HOST_LAYOUT(FilterRecord, maskPadding, 2, 242, 2, 306);
PF_HOST_LAYOUT(FilterRecord, samplingSupport, 1, 244, 1, 308);
PF_HOST_LAYOUT(FilterRecord, reservedByte, 1, 245, 1, 309);
// reservedByte ends at 246, so inputRate rounds up to 248; on x64, from 310 to 312.
PF_HOST_LAYOUT(FilterRecord, inputRate, 4, 248, 4, 312);
PF_HOST_LAYOUT(FilterRecord, maskRate, 4, 252, 4, 316);
PF_HOST_LAYOUT(FilterRecord, colorServices, 4, 256, 8, 320);
// Nineteen consecutive int16 counts run from here. On x86 they end at 298, and inColumnBytes
// rounds up to 300; on x64 they end at 366 and it starts at 368.
PF_HOST_LAYOUT(FilterRecord, inLayerPlanes, 2, 260, 2, 328);
PF_HOST_LAYOUT(FilterRecord, inTransparencyMask, 2, 262, 2, 330);
PF_HOST_LAYOUT(FilterRecord, inLayerMasks, 2, 264, 2, 332);
PF_HOST_LAYOUT(FilterRecord, inInvertedLayerMasks, 2, 266, 2, 334);
PF_HOST_LAYOUT(FilterRecord, inNonLayerPlanes, 2, 268, 2, 336);
PF_HOST_LAYOUT(FilterRecord, outLayerPlanes, 2, 270, 2, 338);
PF_HOST_LAYOUT(FilterRecord, outTransparencyMask, 2, 272, 2, 340);
PF_HOST_LAYOUT(FilterRecord, outLayerMasks, 2, 274, 2, 342);
PF_HOST_LAYOUT(FilterRecord, outInvertedLayerMasks, 2, 276, 2, 344);
PF_HOST_LAYOUT(FilterRecord, outNonLayerPlanes, 2, 278, 2, 346);
PF_HOST_LAYOUT(FilterRecord, absLayerPlanes, 2, 280, 2, 348);
PF_HOST_LAYOUT(FilterRecord, absTransparencyMask, 2, 282, 2, 350);
PF_HOST_LAYOUT(FilterRecord, absLayerMasks, 2, 284, 2, 352);
PF_HOST_LAYOUT(FilterRecord, absInvertedLayerMasks, 2, 286, 2, 354);
PF_HOST_LAYOUT(FilterRecord, absNonLayerPlanes, 2, 288, 2, 356);
PF_HOST_LAYOUT(FilterRecord, inPreDummyPlanes, 2, 290, 2, 358);
PF_HOST_LAYOUT(FilterRecord, inPostDummyPlanes, 2, 292, 2, 360);
PF_HOST_LAYOUT(FilterRecord, outPreDummyPlanes, 2, 294, 2, 362);
PF_HOST_LAYOUT(FilterRecord, outPostDummyPlanes, 2, 296, 2, 364);
PF_HOST_LAYOUT(FilterRecord, inColumnBytes, 4, 300, 4, 368);
PF_HOST_LAYOUT(FilterRecord, inPlaneBytes, 4, 304, 4, 372);
PF_HOST_LAYOUT(FilterRecord, outColumnBytes, 4, 308, 4, 376);
PF_HOST_LAYOUT(FilterRecord, outPlaneBytes, 4, 312, 4, 380);
// The plane-step block ends at 316 (x86) or 384 (x64), so this pointer follows without padding.
PF_HOST_LAYOUT(FilterRecord, imageServicesProcs, 4, 316, 8, 384);
PF_HOST_LAYOUT(FilterRecord, propertyProcs, 4, 320, 8, 392);
PF_HOST_LAYOUT(FilterRecord, inTileHeight, 2, 324, 2, 400);
PF_HOST_LAYOUT(FilterRecord, inTileWidth, 2, 326, 2, 402);
PF_HOST_LAYOUT(FilterRecord, inTileOrigin, 4, 328, 4, 404);
PF_HOST_LAYOUT(FilterRecord, absTileHeight, 2, 332, 2, 408);
PF_HOST_LAYOUT(FilterRecord, absTileWidth, 2, 334, 2, 410);
PF_HOST_LAYOUT(FilterRecord, absTileOrigin, 4, 336, 4, 412);
PF_HOST_LAYOUT(FilterRecord, outTileHeight, 2, 340, 2, 416);
PF_HOST_LAYOUT(FilterRecord, outTileWidth, 2, 342, 2, 418);
PF_HOST_LAYOUT(FilterRecord, outTileOrigin, 4, 344, 4, 420);
PF_HOST_LAYOUT(FilterRecord, maskTileHeight, 2, 348, 2, 424);
PF_HOST_LAYOUT(FilterRecord, maskTileWidth, 2, 350, 2, 426);
PF_HOST_LAYOUT(FilterRecord, maskTileOrigin, 4, 352, 4, 428);
// The four tile groups of eight bytes each end at 356 (x86) or 432 (x64), where this pointer
// begins.
PF_HOST_LAYOUT(FilterRecord, descriptorParameters, 4, 356, 8, 432);
PF_HOST_LAYOUT(FilterRecord, errorString, 4, 360, 8, 440);
PF_HOST_LAYOUT(FilterRecord, channelPortProcs, 4, 364, 8, 448);
PF_HOST_LAYOUT(FilterRecord, documentInfo, 4, 368, 8, 456);
PF_HOST_LAYOUT(FilterRecord, sSPBasic, 4, 372, 8, 464);
PF_HOST_LAYOUT(FilterRecord, plugInRef, 4, 376, 8, 472);
// On x64, depth follows plugInRef at 472 + 8 = 480.
PF_HOST_LAYOUT(FilterRecord, depth, 4, 380, 4, 480);
// 484 on x64 is again only 4-byte aligned, because of the record's packing.
PF_HOST_LAYOUT(FilterRecord, iCCprofileData, 4, 384, 8, 484);
PF_HOST_LAYOUT(FilterRecord, iCCprofileSize, 4, 388, 4, 492);
PF_HOST_LAYOUT(FilterRecord, canUseICCProfiles, 4, 392, 4, 496);
PF_HOST_LAYOUT(FilterRecord, hasImageScrap, 4, 396, 4, 500);
PF_HOST_LAYOUT(FilterRecord, bigDocumentData, 4, 400, 8, 504);
PF_HOST_LAYOUT(FilterRecord, input3DScene, 4, 404, 8, 512);
PF_HOST_LAYOUT(FilterRecord, output3DScene, 4, 408, 8, 520);
// A single byte; three padding bytes follow before iCCWorkingProfileData at 416 (x86) or 532
// (x64).
PF_HOST_LAYOUT(FilterRecord, createNewLayer, 1, 412, 1, 528);
PF_HOST_LAYOUT(FilterRecord, iCCWorkingProfileData, 4, 416, 8, 532);
PF_HOST_LAYOUT(FilterRecord, iCCWorkingProfileSize, 4, 420, 4, 540);
// Under pack(4) an int64 needs only 4-byte alignment. iCCWorkingProfileSize ends at 424 (x86) or
// 544 (x64), so no padding precedes it.
PF_HOST_LAYOUT(FilterRecord, bufferSpace64, 8, 424, 8, 544);
PF_HOST_LAYOUT(FilterRecord, maxSpace64, 8, 432, 8, 552);
// Where the last listed field ends; hosts may append more.
static_assert(offsetof(FilterRecord, maxSpace64) + 8 == (sizeof(void*) == 4 ? 440 : 560), "FilterRecord's end");


// The suites keep their natural alignment: after the two 16-bit header
// fields the first procedure sits at 4 on x86 and at 8 on x64.

PF_HOST_LAYOUT(BufferProcs, bufferProcsVersion, 2, 0, 2, 0);
PF_HOST_LAYOUT(BufferProcs, numBufferProcs, 2, 2, 2, 2);
// The first procedure lands at 8 on x64, so four padding bytes follow numBufferProcs there.
PF_HOST_LAYOUT(BufferProcs, allocateProc, 4, 4, 8, 8);
PF_HOST_LAYOUT(BufferProcs, lockProc, 4, 8, 8, 16);
PF_HOST_LAYOUT(BufferProcs, unlockProc, 4, 12, 8, 24);
PF_HOST_LAYOUT(BufferProcs, freeProc, 4, 16, 8, 32);
PF_HOST_LAYOUT(BufferProcs, spaceProc, 4, 20, 8, 40);
PF_HOST_LAYOUT(BufferProcs, reserveProc, 4, 24, 8, 48);
PF_HOST_LAYOUT(BufferProcs, allocateProc64, 4, 28, 8, 56);
PF_HOST_LAYOUT(BufferProcs, spaceProc64, 4, 32, 8, 64);
// The version and count fields plus eight procedures: 4 + 8 × 4 = 36 on x86 and 8 + 8 × 8 = 72 on
// x64.
PF_HOST_SIZE(BufferProcs, 36, 72);

PF_HOST_LAYOUT(HandleProcs, handleProcsVersion, 2, 0, 2, 0);
PF_HOST_LAYOUT(HandleProcs, numHandleProcs, 2, 2, 2, 2);
PF_HOST_LAYOUT(HandleProcs, newProc, 4, 4, 8, 8);
PF_HOST_LAYOUT(HandleProcs, disposeProc, 4, 8, 8, 16);
PF_HOST_LAYOUT(HandleProcs, getSizeProc, 4, 12, 8, 24);
PF_HOST_LAYOUT(HandleProcs, setSizeProc, 4, 16, 8, 32);
PF_HOST_LAYOUT(HandleProcs, lockProc, 4, 20, 8, 40);
PF_HOST_LAYOUT(HandleProcs, unlockProc, 4, 24, 8, 48);
PF_HOST_LAYOUT(HandleProcs, recoverSpaceProc, 4, 28, 8, 56);
PF_HOST_LAYOUT(HandleProcs, disposeRegularHandleProc, 4, 32, 8, 64);
// The same arithmetic as the buffer suite, since the handle suite also lists eight procedures.
PF_HOST_SIZE(HandleProcs, 36, 72);

PF_HOST_LAYOUT(ReadDescriptorProcs, readDescriptorProcsVersion, 2, 0, 2, 0);
PF_HOST_LAYOUT(ReadDescriptorProcs, numReadDescriptorProcs, 2, 2, 2, 2);
PF_HOST_LAYOUT(ReadDescriptorProcs, openReadDescriptorProc, 4, 4, 8, 8);
PF_HOST_LAYOUT(ReadDescriptorProcs, closeReadDescriptorProc, 4, 8, 8, 16);
PF_HOST_LAYOUT(ReadDescriptorProcs, getKeyProc, 4, 12, 8, 24);
PF_HOST_LAYOUT(ReadDescriptorProcs, getIntegerProc, 4, 16, 8, 32);
PF_HOST_LAYOUT(ReadDescriptorProcs, getFloatProc, 4, 20, 8, 40);
PF_HOST_LAYOUT(ReadDescriptorProcs, getUnitFloatProc, 4, 24, 8, 48);
PF_HOST_LAYOUT(ReadDescriptorProcs, getBooleanProc, 4, 28, 8, 56);
PF_HOST_LAYOUT(ReadDescriptorProcs, getTextProc, 4, 32, 8, 64);
PF_HOST_LAYOUT(ReadDescriptorProcs, getAliasProc, 4, 36, 8, 72);
PF_HOST_LAYOUT(ReadDescriptorProcs, getEnumeratedProc, 4, 40, 8, 80);
PF_HOST_LAYOUT(ReadDescriptorProcs, getClassProc, 4, 44, 8, 88);
PF_HOST_LAYOUT(ReadDescriptorProcs, getSimpleReferenceProc, 4, 48, 8, 96);
PF_HOST_LAYOUT(ReadDescriptorProcs, getObjectProc, 4, 52, 8, 104);
PF_HOST_LAYOUT(ReadDescriptorProcs, getCountProc, 4, 56, 8, 112);
PF_HOST_LAYOUT(ReadDescriptorProcs, getStringProc, 4, 60, 8, 120);
PF_HOST_LAYOUT(ReadDescriptorProcs, getPinnedIntegerProc, 4, 64, 8, 128);
PF_HOST_LAYOUT(ReadDescriptorProcs, getPinnedFloatProc, 4, 68, 8, 136);
PF_HOST_LAYOUT(ReadDescriptorProcs, getPinnedUnitFloatProc, 4, 72, 8, 144);
// With eighteen procedures: 4 + 18 × 4 = 76 and 8 + 18 × 8 = 152.
PF_HOST_SIZE(ReadDescriptorProcs, 76, 152);

PF_HOST_LAYOUT(WriteDescriptorProcs, writeDescriptorProcsVersion, 2, 0, 2, 0);
PF_HOST_LAYOUT(WriteDescriptorProcs, numWriteDescriptorProcs, 2, 2, 2, 2);
PF_HOST_LAYOUT(WriteDescriptorProcs, openWriteDescriptorProc, 4, 4, 8, 8);
PF_HOST_LAYOUT(WriteDescriptorProcs, closeWriteDescriptorProc, 4, 8, 8, 16);
PF_HOST_LAYOUT(WriteDescriptorProcs, putIntegerProc, 4, 12, 8, 24);
PF_HOST_LAYOUT(WriteDescriptorProcs, putFloatProc, 4, 16, 8, 32);
PF_HOST_LAYOUT(WriteDescriptorProcs, putUnitFloatProc, 4, 20, 8, 40);
PF_HOST_LAYOUT(WriteDescriptorProcs, putBooleanProc, 4, 24, 8, 48);
PF_HOST_LAYOUT(WriteDescriptorProcs, putTextProc, 4, 28, 8, 56);
PF_HOST_LAYOUT(WriteDescriptorProcs, putAliasProc, 4, 32, 8, 64);
PF_HOST_LAYOUT(WriteDescriptorProcs, putEnumeratedProc, 4, 36, 8, 72);
PF_HOST_LAYOUT(WriteDescriptorProcs, putClassProc, 4, 40, 8, 80);
PF_HOST_LAYOUT(WriteDescriptorProcs, putSimpleReferenceProc, 4, 44, 8, 88);
PF_HOST_LAYOUT(WriteDescriptorProcs, putObjectProc, 4, 48, 8, 96);
PF_HOST_LAYOUT(WriteDescriptorProcs, putCountProc, 4, 52, 8, 104);
PF_HOST_LAYOUT(WriteDescriptorProcs, putStringProc, 4, 56, 8, 112);
PF_HOST_LAYOUT(WriteDescriptorProcs, putScopedClassProc, 4, 60, 8, 120);
PF_HOST_LAYOUT(WriteDescriptorProcs, putScopedObjectProc, 4, 64, 8, 128);
// With sixteen procedures: 4 + 16 × 4 = 68 and 8 + 16 × 8 = 136.
PF_HOST_SIZE(WriteDescriptorProcs, 68, 136);

PF_HOST_LAYOUT(PIDescriptorParameters, descriptorParametersVersion, 2, 0, 2, 0);
PF_HOST_LAYOUT(PIDescriptorParameters, playInfo, 2, 2, 2, 2);
PF_HOST_LAYOUT(PIDescriptorParameters, recordInfo, 2, 4, 2, 4);
// recordInfo ends at 6, and the handle aligns to its own size, which gives 8 in both widths.
PF_HOST_LAYOUT(PIDescriptorParameters, descriptor, 4, 8, 8, 8);
PF_HOST_LAYOUT(PIDescriptorParameters, writeDescriptorProcs, 4, 12, 8, 16);
PF_HOST_LAYOUT(PIDescriptorParameters, readDescriptorProcs, 4, 16, 8, 24);
// The three pointers start at 8: 8 + 3 × 4 = 20 on x86 and 8 + 3 × 8 = 32 on x64.
PF_HOST_SIZE(PIDescriptorParameters, 20, 32);

PF_HOST_LAYOUT(ColorServicesInfo, infoSize, 4, 0, 4, 0);
PF_HOST_LAYOUT(ColorServicesInfo, selector, 2, 4, 2, 4);
PF_HOST_LAYOUT(ColorServicesInfo, sourceSpace, 2, 6, 2, 6);
PF_HOST_LAYOUT(ColorServicesInfo, resultSpace, 2, 8, 2, 8);
// The two Booleans fill bytes 10 and 11, so the first pointer needs no padding on x86.
PF_HOST_LAYOUT(ColorServicesInfo, resultGamutInfoValid, 1, 10, 1, 10);
PF_HOST_LAYOUT(ColorServicesInfo, resultInGamut, 1, 11, 1, 11);
// Natural alignment puts this pointer at 16 on x64, after four padding bytes.
PF_HOST_LAYOUT(ColorServicesInfo, reservedSourceSpaceInfo, 4, 12, 8, 16);
PF_HOST_LAYOUT(ColorServicesInfo, reservedResultSpaceInfo, 4, 16, 8, 24);
// Four int16 components, 8 bytes in both widths.
PF_HOST_LAYOUT(ColorServicesInfo, colorComponents, 8, 20, 8, 32);
PF_HOST_LAYOUT(ColorServicesInfo, reserved, 4, 28, 8, 40);
// The union is as wide as its pointer members: 32 + 4 = 36 on x86 and 48 + 8 = 56 on x64, which
// are exactly the sizes checked next.
PF_HOST_LAYOUT(ColorServicesInfo, selectorParameter, 4, 32, 8, 48);
// A host refuses an infoSize below this with -30900.
PF_HOST_SIZE(ColorServicesInfo, 36, 56);

// intptr_t follows pointer width, so the window handle is 4 or 8 bytes.
PF_HOST_LAYOUT(PlatformData, hwnd, 4, 0, 8, 0);
PF_HOST_SIZE(PlatformData, 4, 8);

PF_HOST_LAYOUT(AboutRecord, platformData, 4, 0, 8, 0);
PF_HOST_LAYOUT(AboutRecord, sSPBasic, 4, 4, 8, 8);
PF_HOST_LAYOUT(AboutRecord, plugInRef, 4, 8, 8, 16);
// The reserved bytes follow three pointers and end at 256 on x86 and at 268 on x64.
PF_HOST_LAYOUT(AboutRecord, reserved, 244, 12, 244, 24);

#undef PF_HOST_LAYOUT
#undef PF_HOST_SIZE

#endif
