#pragma once
// The iris holder ("w1_z01_n021") and the linking book stand ("w1_z01_n270")
// of Zazuvur by night. The holder only carries the iris members for the
// node's data; the stand keeps the fly-by hidden and the linking book in its
// first state until the player has seen the linking chamber, and never lets
// the link towards Vudurir open. Neither writes a variable.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/script/command_block.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class w1_z01_n021 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z01_n021";

    explicit w1_z01_n021(const TVBehaviourContext& context);
    void BindReferences() override;

private:
    std::unique_ptr<TVVariableRef> m_irisOpenVariable;
    std::unique_ptr<TVVariableRef> m_timer_valueVariable;
    std::uint32_t m_timer_length = 0;
    std::unique_ptr<TVCommandBlockRef> m_cmd_sound_iris;
};

class w1_z01_n270 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z01_n270";

    explicit w1_z01_n270(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_beento_w1_z06_n010Variable;
    std::unique_ptr<TVVideoSurfaceRef> m_linking_book_panel;
    std::unique_ptr<TVBaseRef> m_linking_book_panel_state;
    std::unique_ptr<TVVideoSurfaceRef> m_flybyFS_panel;
    std::unique_ptr<TVBaseRef> m_flybyFS_panel_state;
    std::unique_ptr<TVLinkNodeRef> m_h_to_w4_z01_n010;
    NightRefList m_unused;
};

}  // namespace vt
