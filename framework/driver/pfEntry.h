// The library's one export. Each plug-in writes
//     PF_DEFINE_ENTRYPOINT(pfFilterOrbelle, "Auravel \xBBOrbelle\xAB", "...")
// in one source file. The plug-in object is built on the first call and
// lives until the library is unloaded.
#ifndef FRAMEWORK_PFENTRY_H
#define FRAMEWORK_PFENTRY_H

#include "pfFilter.h"

#include <new>

#if defined(_WIN32)
#define PF_ENTRY_EXPORT extern "C"
#else
// Default visibility keeps the entry point exported even when the library is built with hidden
// symbols.
#define PF_ENTRY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The plug-in object is a function-local static, so it is built on the first call to the entry
// point. If its constructor throws, the static stays unbuilt and the next call tries again. The
// try block catches such a failure as well as any that escapes pfDispatchEntry. No exception
// crosses into the host: allocation failure reports memFullErr, any other
// pfFilter::kInternalError. Every plug-in built this way gets version 1.1.0.
#define PF_DEFINE_ENTRYPOINT(ClassName, strTitle, strAbout)                                              \
    static pfFilter* pfStaticFilter()                                                                    \
    {                                                                                                    \
        static ClassName s_filter(strTitle, 1, 1, 0, strAbout);                                          \
        return &s_filter;                                                                                \
    }                                                                                                    \
    PF_ENTRY_EXPORT void HOSTAPI ENTRYPOINT(int16_t selector, void* paramBlock, intptr_t* data, int16_t* result) \
    {                                                                                                    \
        try {                                                                                            \
            pfDispatchEntry(pfStaticFilter(), selector, paramBlock, data, result);                            \
        } catch (const std::bad_alloc&) {                                                                \
            *result = memFullErr;                                                                        \
        } catch (...) {                                                                                  \
            *result = pfFilter::kInternalError;                                                          \
        }                                                                                                \
    }

#endif
