// What every plug-in class has in common, written once: the constructor
// that the entry point calls, the hand-over of every render to the
// processing dispatch, the short title from the plug-in's resources, its
// members and bindings declared from the table with their address lists,
// and the shape of a callback that enables bindings by a list's entry. A
// plug-in derives from pfFilterOf<itself, its resources> and keeps only what
// is its own:
//
//     class pfFilterX : public pfFilterOf<pfFilterX, kXResources> {
//     public:
//         PF_PLUGIN_CLASS(pfFilterX)
//         PF_TABLE_MEMBERS(X_PARAMETERS, m_param)
//     };
//
//     PF_PLUGIN_CONSTRUCTOR(pfFilterX)
//     {
//         RegisterParameters(kXParameters, m_apParameters, m_apBindings);
//     }
//
// The dispatch reaches pfFilterX::RunEffect, which PF_DEFINE_RUN_EFFECT
// defines in the header of the run function. Only the plug-in's own source
// file sees that header, so only it defines Process: it includes
// pfFilterOfProcess.h after the run function and instantiates the base there
// (template class pfFilterOf<pfFilterX, kXResources>;).
#ifndef FRAMEWORK_PFFILTEROF_H
#define FRAMEWORK_PFFILTEROF_H

#include "ResourceBytes.h"
#include "pfFilter.h"
#include "pfParameterWiring.h"

#include <cstdint>
#include <string>
#include <utility>

template <class Plugin, const pfPluginResourceInfo& kResources>
class pfFilterOf : public pfFilter {
public:
    pfFilterOf(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText)
        : pfFilter(std::move(title), major, minor, revision, std::move(aboutText))
    {
    }

    // DispatchProcessing for the plug-in (pfFilterOfProcess.h).
    int16_t Process(FilterRecord* pFilterRecord) override;
    // The short title is the one that the resources give the host.
    const char* GetTitle() const override { return kResources.strTitle; }

protected:
    // The body of a list's change callback (context: the plug-in object, or
    // null before there is one): the bindings are enabled exactly while the
    // list shows nEntry.
    template <class List, class... Bindings>
    static void EnableWhileEntry(void* pContext, List Plugin::*pList, int32_t nEntry,
                                 Bindings Plugin::*... apBindings)
    {
        auto* pPlugin = static_cast<Plugin*>(pContext);
        if (pPlugin == nullptr)
            return;
        const bool bEnabled = (pPlugin->*pList).GetValue() == nEntry;
        ((pPlugin->*apBindings).SetEnabled(bEnabled), ...);
    }
};

// In the plug-in class: the constructor that the entry point calls (title,
// version, About text), defined with PF_PLUGIN_CONSTRUCTOR, and the
// template that the dispatch calls for each pixel format.
#define PF_PLUGIN_CLASS(Plugin)                                                                            \
    Plugin(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);      \
    template <class Image, class Mask>                                                                     \
    static int16_t RunEffect(Plugin* pPlugin, Image source, Image destination, Mask mask,                  \
                             FilterRecord* pFilterRecord);

// Begins the constructor's definition; the plug-in's own wiring follows as
// its body.
#define PF_PLUGIN_CONSTRUCTOR(Plugin)                                                                      \
    Plugin::Plugin(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText) \
        : pfFilterOf(std::move(title), major, minor, revision, std::move(aboutText))

// Last in the plug-in class, from the table's list: the members P<id> of the
// rows' kinds and the panel's bindings m_ui<id> (PF_BINDING_MEMBER: the
// plug-in header includes pfParameterUIWin32.h), public, in table order; then
// their address lists, which the constructor hands to RegisterParameters.
#define PF_COUNT_ROW(P, id, row) +1
#define PF_TABLE_MEMBERS(LIST, P)                                                                          \
    LIST(PF_PARAMETER_MEMBER, P)                                                                           \
    LIST(PF_BINDING_MEMBER, m_ui)                                                                          \
                                                                                                           \
private:                                                                                                   \
    pfParameter* const m_apParameters[0 LIST(PF_COUNT_ROW, P)]{LIST(PF_MEMBER_ADDRESS, P)};                \
    pfParameterUI* const m_apBindings[0 LIST(PF_COUNT_ROW, P)]{LIST(PF_MEMBER_ADDRESS, m_ui)};

#endif
