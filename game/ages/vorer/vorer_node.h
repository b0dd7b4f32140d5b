#pragma once
// What the Vorer's nodes that hold typed references share: the context,
// typed reads of what a reference names, the game-state getters over
// references, showing a video on a panel, and a warning that a node logs
// once per kind of bad state value.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/ages/vorer/ref_targets.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

class VorerNode : public TVAIObject {
protected:
    explicit VorerNode(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

    // What a reference names now, as its class (vorer::Target).
    template <typename Ref>
    static auto Target(const std::unique_ptr<Ref>& reference)
    {
        return vorer::Target(reference);
    }

    // A variable naming nothing reads 0 or false; a cell of another type
    // warns "Incorrect type" and reads the same.
    bool Bool(const std::unique_ptr<TVVariableRef>& variable) const
    {
        return GetVariableBool(Target(variable), m_context.warnings);
    }
    std::uint8_t U8(const std::unique_ptr<TVVariableRef>& variable) const
    {
        return GetVariableU8(Target(variable), m_context.warnings);
    }
    std::uint32_t U32(const std::unique_ptr<TVVariableRef>& variable) const
    {
        return GetVariableU32(Target(variable), m_context.warnings);
    }
    std::int32_t S32(const std::unique_ptr<TVVariableRef>& variable) const
    {
        return GetVariableS32(Target(variable), m_context.warnings);
    }
    float F32(const std::unique_ptr<TVVariableRef>& variable) const
    {
        return GetVariableF32(Target(variable), m_context.warnings);
    }

    // The panel (when it names one) shows the video at the video's frame.
    static void Show(const std::unique_ptr<TVVideoSurfaceRef>& panel, TVBase* video)
    {
        PanelSetStateVideo(Target(panel), video);
    }
    // The panel shows the video, which plays from where it is.
    static void ShowAndPlay(TVVideoSurface* panel, TVBase* video)
    {
        PanelSetStateVideo(panel, video);
        VideoPlay(video);
    }

    // Logs `text` the first time `kind` goes wrong in this object.
    void ReportOnce(std::string_view kind, const std::string& text)
    {
        if (m_reported.emplace(kind).second)
            TVLog::WarningLine(Name() + ": " + text);
    }

    const TVBehaviourContext& m_context;

private:
    std::set<std::string, std::less<>> m_reported;
};

}  // namespace vt
