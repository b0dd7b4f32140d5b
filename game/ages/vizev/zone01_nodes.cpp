// Serves the keys "w3_z01_n110", "w3_z01_n251", "w3_z01_n252" and
// "w3_z01_n271".
#include "game/ages/vizev/zone01_nodes.h"

#include <string>

#include "core/log.h"
#include "render/video/video_procedures.h"

namespace vt {

w3_z01_n110::w3_z01_n110(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n110::BindMembers()
{
    m_tensiometreSlide = Bind("m_tensiometre_slide");
    m_tensiometreSlideVideo = Bind("m_tensiometre_slide_video");
    m_tensiometreSlideVideoKF = BindArray("m_tensiometre_slide_video_KF", kTensions);
    m_tension = Bind("m_tension");
}

// The video goes on the panel before the tension is checked, so a bad tension still leaves the
// slider visible.
void w3_z01_n110::Start()
{
    Show(*m_tensiometreSlide, *m_tensiometreSlideVideo);
    // A U8 cannot be negative, so only the upper bound needs a test. With nine entries, tension 8
    // takes the last one and 9 is warned about. A missing variable reads as 0 and uses the first
    // entry.
    const int tension = ReadState(*m_tension, TVValueKind::U8);
    if (static_cast<std::size_t>(tension) >= kTensions) {
        TVLog::WarningLine(Name() + ": the gauge has no frame for the tension " + std::to_string(tension) +
                           "; the slider keeps its frame");
        return;
    }
    // The tension does not give the frame itself: it picks a variable, and that variable holds the
    // frame number. An entry that names no variable, or holds a negative number, sends the video
    // to frame 0.
    BaseVideoGotoFrame(m_tensiometreSlideVideo->Resolve(),
                       KeyFrame(*m_tensiometreSlideVideoKF[static_cast<std::size_t>(tension)]));
}

w3_z01_n251::w3_z01_n251(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n251::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_cadranPanel = Bind("m_cadran_panel");
    m_cadranPanelState = Bind("m_cadran_panel_state");
    ReadUnusedNumbers({"m_last_frame_before_auto"});
}

// Reads no game state: the lever and the dial get the states their members name, the same on each
// start.
void w3_z01_n251::Start()
{
    Show(*m_leverPanel, *m_leverPanelState);
    Show(*m_cadranPanel, *m_cadranPanelState);
}

w3_z01_n252::w3_z01_n252(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n252::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
}

void w3_z01_n252::Start()
{
    Show(*m_leverPanel, *m_leverPanelState);
}

w3_z01_n271::w3_z01_n271(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z01_n271::BindMembers()
{
    m_linkingBookPanel = Bind("m_linking_book_panel");
    m_linkingBookPanelState = Bind("m_linking_book_panel_state");
    m_hToW1Z06N010 = Bind("m_h_to_w1_z06_n010");
    BindUnused({"m_rail_book", "m_flyby_panel", "m_flyby_fullscreen_panel", "m_flyby_panel_state",
                "m_flyby_fullscreen_panel_state", "m_linking_book_panel_state_kf"});
}

// Shows the book and switches off m_h_to_w1_z06_n010; nothing in this class switches it on again.
void w3_z01_n271::Start()
{
    Show(*m_linkingBookPanel, *m_linkingBookPanelState);
    Enable(*m_hToW1Z06N010, false);
}

}  // namespace vt
