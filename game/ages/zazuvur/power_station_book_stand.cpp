// Serves the keys "w1_z01_n021" and "w1_z01_n270".
#include "game/ages/zazuvur/power_station_book_stand.h"

#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

w1_z01_n021::w1_z01_n021(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void w1_z01_n021::BindReferences()
{
    BindRef(m_irisOpenVariable, "m_irisOpenVariable");
    BindRef(m_timer_valueVariable, "m_timer_valueVariable");
    m_timer_length = MemberOr<std::uint32_t>("m_timer_length", 0);
    BindRef(m_cmd_sound_iris, "m_cmd_sound_iris");
}

w1_z01_n270::w1_z01_n270(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z01_n270::BindReferences()
{
    BindRef(m_beento_w1_z06_n010Variable, "m_beento_w1_z06_n010Variable");
    BindRef(m_linking_book_panel, "m_linking_book_panel");
    BindRef(m_linking_book_panel_state, "m_linking_book_panel_state");
    BindRef(m_flybyFS_panel, "m_flybyFS_panel");
    BindRef(m_flybyFS_panel_state, "m_flybyFS_panel_state");
    BindRef(m_h_to_w4_z01_n010, "m_h_to_w4_z01_n010");
    BindUnusedRefs(*this, m_unused,
                   {"m_z01n190Elevator_variable", "m_linking_book_panel_state_kf", "m_rail_book", "m_hotspotRailBook",
                    "m_flyby_panel", "m_flyby_panel_state"});
}

// Showing the fly-by's state makes its panel visible, so it is hidden right
// after: the stand waits with the fly-by ready but unseen.
void w1_z01_n270::Activate()
{
    if (!GetVariableBool(Typed(m_beento_w1_z06_n010Variable), m_context.warnings)) {
        TVVideoSurface* flyby = Typed(m_flybyFS_panel);
        PanelSetStateVideo(flyby, Resolved(m_flybyFS_panel_state));
        GeometrySetVisibility(flyby, false);
        PanelSetStateVideo(Typed(m_linking_book_panel), Resolved(m_linking_book_panel_state));
    }
    EnableObject(Typed(m_h_to_w4_z01_n010), false);
}

}  // namespace vt
