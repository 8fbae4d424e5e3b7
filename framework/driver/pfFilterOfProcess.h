// pfFilterOf's Process, for the plug-in's own source file alone: there the
// run function's header has defined Plugin::RunEffect for every format, and
// the explicit instantiation of the base that follows this include makes the
// one Process that every other file links to.
#ifndef FRAMEWORK_PFFILTEROFPROCESS_H
#define FRAMEWORK_PFFILTEROFPROCESS_H

#include "DispatchProcessing.h"
#include "pfFilterOf.h"

template <class Plugin, const pfPluginResourceInfo& kResources>
int16_t pfFilterOf<Plugin, kResources>::Process(FilterRecord* pFilterRecord)
{
    return DispatchProcessing(static_cast<Plugin*>(this), pFilterRecord);
}

#endif
