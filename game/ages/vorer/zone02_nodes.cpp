// Serves the keys "w2_z02_n010", "w2_z02_n012", "w2_z02_n020",
// "w2_z02_n070", "w2_z02_n190", "w2_z02_n230", "w2_z02_breaking_wall" and
// "w2_z02_electricsnd".
#include "game/ages/vorer/zone02_nodes.h"

#include "app/model/config.h"
#include "core/clock/clock.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// A closed mailbox: its video at the closed frame, its rail at its last
// point. A rail without points is refused by the rail (logged), not moved.
void CloseMailbox(TVBase* video, TVStateVariable* lastFrame, TVRail* rail)
{
    // Points count from zero, so a rail with 5 points goes to point 4. With 0 points the
    // subtraction and the cast give 4294967295, an index far outside the rail, which is how the
    // refusal described above comes about. A missing rail is skipped, while the video is still
    // moved.
    VideoGotoFrameOfVariable(video, lastFrame);
    if (rail != nullptr)
        RailGotoPoint(rail, static_cast<std::uint32_t>(GetRailPointCount(rail) - 1));
}

}  // namespace

// --- w2_z02_n010: fog horn, linking book, mailbox ------------------------------------------

w2_z02_n010::w2_z02_n010(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n010::BindReferences()
{
    // Each string repeats the member's name and is the key looked up in the node data, so renaming
    // a member must not change its string.
    BindRef(m_foghorn_panel, "m_foghorn_panel");
    BindRef(m_linkingbook_panel, "m_linkingbook_panel");
    BindRef(m_mailbox_panel, "m_mailbox_panel");
    BindRef(m_foghorn_panel_video, "m_foghorn_panel_video");
    BindRef(m_linkingbook_panel_video, "m_linkingbook_panel_video");
    BindRef(m_linkingbook_panel_texture, "m_linkingbook_panel_texture");
    BindRef(m_mailbox_panel_video, "m_mailbox_panel_video");
    BindRef(m_mailbox_last_frame, "m_mailbox_last_frame");
    BindRef(m_fogHornHotspot, "m_fogHornHotspot");
    BindRef(m_mailboxHotspot, "m_mailboxHotspot");
    BindRef(m_fogHornRail, "m_fogHornRail");
    BindRef(m_mailboxRail, "m_mailboxRail");
    BindRef(m_h_to_w2_z02_n011, "m_h_to_w2_z02_n011");
    BindRef(m_h_to_w2_z02_n012, "m_h_to_w2_z02_n012");
    BindRef(m_podiumup_variable, "m_podiumup_variable");
    BindRef(m_mailBox_open_variable, "m_mailBox_open_variable");
    BindRef(m_last_node_variable, "m_last_node_variable");
}

void w2_z02_n010::Activate()
{
    // This subscription lasts for one call: OnFirstFrame takes itself off the event again.
    Scene().FrameEvent().Add<&w2_z02_n010::OnFirstFrame>(this);
    Show(m_foghorn_panel, Target(m_foghorn_panel_video));
    TVRail* rail = Target(m_fogHornRail);
    // The segment index -1 addresses the whole rail, so one call for each word covers all its
    // segments.
    RailSetSegmentValue2(rail, -1, kFogHornWord2);
    RailSetSegmentValue(rail, -1, kFogHornSensitivity);
}

bool w2_z02_n010::BookPictureShown() const
{
    // Without a node loader there is no previous node to ask about, and the test on the left keeps
    // the pointer from being used. A podium variable that names nothing reads false, so the
    // picture is not shown then either.
    if (m_context.nodes == nullptr || !Bool(m_podiumup_variable))
        return false;
    const TVNodeLocation from = m_context.nodes->Previous();
    // World, zone and node must all match, and both node bounds are included. Coming from world 2,
    // zone 2, node 12 gives true; node 10 or 14 gives false, and so does node 12 of another zone.
    return from.world == 2 && from.zone == 2 && from.node >= kBookFromFirst && from.node <= kBookFromLast;
}

void w2_z02_n010::OnFirstFrame()
{
    // Removing the handler first makes this a single run. If it stayed, every frame would set the
    // panels and hotspots again and put a closed mailbox back to its closed frame.
    Scene().FrameEvent().Remove<&w2_z02_n010::OnFirstFrame>(this);
    Show(m_mailbox_panel, Target(m_mailbox_panel_video));
    // An open mailbox keeps its video and rail where they are and loses the hotspot to n011; a
    // closed one is moved to its closed pose and gets the hotspot.
    if (Bool(m_mailBox_open_variable)) {
        GeometryEnable(Target(m_h_to_w2_z02_n011), false);
    } else {
        CloseMailbox(Target(m_mailbox_panel_video), Target(m_mailbox_last_frame), Target(m_mailboxRail));
        GeometryEnable(Target(m_h_to_w2_z02_n011), true);
    }
    // The panel's content and the hotspot to n012 are decided together: the still texture comes
    // with the hotspot enabled, the video with it disabled. Both branches set the hotspot, so
    // nothing carries over from an earlier visit.
    if (BookPictureShown()) {
        Show(m_linkingbook_panel, Target(m_linkingbook_panel_texture));
        EnableObject(Target(m_linkingbook_panel), false);
        GeometryEnable(Target(m_h_to_w2_z02_n012), true);
    } else {
        Show(m_linkingbook_panel, Target(m_linkingbook_panel_video));
        GeometryEnable(Target(m_h_to_w2_z02_n012), false);
    }
}

// --- w2_z02_n012: the linking book close-up -------------------------------------------------

w2_z02_n012::w2_z02_n012(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n012::BindReferences()
{
    BindRef(m_rail_book, "m_rail_book");
    BindRef(m_hotspotRailBook, "m_hotspotRailBook");
    BindRef(m_linking_book_panel, "m_linking_book_panel");
    BindRef(m_flyby_panel, "m_flyby_panel");
    BindRef(m_flyby_fullscreen_panel, "m_flyby_fullscreen_panel");
    BindRef(m_linking_book_panel_state, "m_linking_book_panel_state");
    BindRefArray<TVBaseRef>(m_flyby_panel_state, "m_flyby_panel_state");
    BindRef(m_flyby_fullscreen_panel_state, "m_flyby_fullscreen_panel_state");
    BindRef(m_linking_book_panel_state_kf, "m_linking_book_panel_state_kf");
    BindRef(m_h_to_w4_z01_n010, "m_h_to_w4_z01_n010");
}

void w2_z02_n012::Activate()
{
    Show(m_linking_book_panel, Target(m_linking_book_panel_state));
    GeometryEnable(Target(m_h_to_w4_z01_n010), false);
    // The full-screen panel receives its state first and is then made invisible, so it holds its
    // content without covering the view.
    Show(m_flyby_fullscreen_panel, Target(m_flyby_fullscreen_panel_state));
    GeometrySetVisibility(Target(m_flyby_fullscreen_panel), false);
}

// --- w2_z02_n020: the mailbox ------------------------------------------------------------------

w2_z02_n020::w2_z02_n020(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n020::BindReferences()
{
    BindRef(m_mailbox_panel, "m_mailbox_panel");
    BindRef(m_mailbox_panel_video, "m_mailbox_panel_video");
    BindRef(m_mailbox_last_frame, "m_mailbox_last_frame");
    BindRef(m_mailboxHotspot, "m_mailboxHotspot");
    BindRef(m_mailboxRail, "m_mailboxRail");
    BindRef(m_h_to_w2_z02_n021, "m_h_to_w2_z02_n021");
    BindRef(m_mailBox_open_variable, "m_mailBox_open_variable");
}

void w2_z02_n020::Activate()
{
    Scene().FrameEvent().Add<&w2_z02_n020::OnFirstFrame>(this);
}

void w2_z02_n020::OnFirstFrame()
{
    // As in n010, the handler leaves the event on its first call, so the mailbox is set up once
    // for each activation.
    Scene().FrameEvent().Remove<&w2_z02_n020::OnFirstFrame>(this);
    Show(m_mailbox_panel, Target(m_mailbox_panel_video));
    // The way on is open with the mailbox, unlike n010's.
    if (Bool(m_mailBox_open_variable)) {
        GeometryEnable(Target(m_h_to_w2_z02_n021), true);
    } else {
        // The panel already has the video from the Show above; CloseMailbox then moves that same
        // video to the frame held in m_mailbox_last_frame.
        CloseMailbox(Target(m_mailbox_panel_video), Target(m_mailbox_last_frame), Target(m_mailboxRail));
        GeometryEnable(Target(m_h_to_w2_z02_n021), false);
    }
}

// --- w2_z02_n070: the rock and the crab -------------------------------------------------------

w2_z02_n070::w2_z02_n070(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n070::BindReferences()
{
    BindRef(m_h_to_w2_z02_n071, "m_h_to_w2_z02_n071");
    BindRef(m_rock_panel, "m_rock_panel");
    BindRefArray<TVBaseRef>(m_rock_panel_state, "m_rock_panel_state");
    BindRef(m_rock_panel_state_kf, "m_rock_panel_state_kf");
    BindRef(m_crab_panel_state, "m_crab_panel_state");
    BindRef(m_crab_panel, "m_crab_panel");
    BindRef(m_rock_rail, "m_rock_rail");
    BindRef(m_rock_hotspot, "m_rock_hotspot");
    BindRef(m_rock_pulledVariable, "m_rock_pulledVariable");
    BindRef(m_crab_stateVariable, "m_crab_stateVariable");
}

void w2_z02_n070::Activate()
{
    // The one flag drives both the hotspot to n071 and the picture. Pulled gives an enabled
    // hotspot and rock state 1; not pulled, or a variable that names nothing, gives a disabled
    // hotspot and rock state 0.
    const bool pulled = Bool(m_rock_pulledVariable);
    GeometryEnable(Target(m_h_to_w2_z02_n071), pulled);
    Show(m_rock_panel, Target(m_rock_panel_state[pulled ? 1 : 0]));
    // Only the value 3 frees the rock. With 0, 2 or 4 the rock's hotspot is off, and a variable
    // that names nothing reads 0 and so blocks the rock too.
    if (U32(m_crab_stateVariable) == kCrabGone) {
        EnableObject(Target(m_rock_hotspot), true);
        EnableObject(Target(m_crab_panel), false);
    } else {
        EnableObject(Target(m_rock_hotspot), false);
    }
}

// --- w2_z02_n190: parasail, plant and layers ---------------------------------------------------

w2_z02_n190::w2_z02_n190(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n190::BindReferences()
{
    BindRef(m_h_to_w2_z12_n010, "m_h_to_w2_z12_n010");
    BindRef(m_h_to_w2_z02_n230, "m_h_to_w2_z02_n230");
    BindRef(m_parasail_panel, "m_parasail_panel");
    BindRef(m_plante_panel, "m_plante_panel");
    BindRef(m_parasail_shaking_panel, "m_parasail_shaking_panel");
    BindRef(m_parasail_panel_video, "m_parasail_panel_video");
    BindRefArray<TVBaseRef>(m_plante_panel_video, "m_plante_panel_video");
    BindRef(m_parasail_shaking_panel_video, "m_parasail_shaking_panel_video");
    BindRef(m_layer_default, "m_layer_default");
    BindRef(m_joyrideDoneVariable, "m_joyrideDoneVariable");
    // Element 0 is the layer state before the joyride and element 1 the one after. Both are kept
    // as strings of this object because Activate needs them after binding is over.
    m_layerBefore = GetMemberString(ElementName("m_layer", {0}));
    m_layerAfter = GetMemberString(ElementName("m_layer", {1}));
}

void w2_z02_n190::SetLayer(const std::string& state) const
{
    // Only the cube the data names; without one nothing changes.
    LayerSetState(m_context.scene, m_context.render, Target(m_layer_default), true, state);
}

void w2_z02_n190::Activate()
{
    // After the joyride only the layer changes: the early return leaves the hotspot to
    // w2_z12_n010, the panels and the videos untouched. A variable that names nothing reads false
    // and takes the longer path below.
    if (Bool(m_joyrideDoneVariable)) {
        SetLayer(m_layerAfter);
        return;
    }
    GeometryEnable(Target(m_h_to_w2_z12_n010), false);
    SetLayer(m_layerBefore);
    Show(m_plante_panel, Target(m_plante_panel_video[0]));
    Show(m_parasail_shaking_panel, Target(m_parasail_shaking_panel_video));
    // The list resolves the two references once, and each video then gets the same treatment.
    // Looping and the optimisation type are set before VideoPlay, so they already hold when
    // playback starts.
    for (TVBase* video : {Target(m_plante_panel_video[0]), Target(m_parasail_shaking_panel_video)}) {
        VideoSetLooping(video, true);
        VideoSetOptimizationType(video, kMovingType);
        VideoPlay(video);
    }
}

// --- w2_z02_n230: the plan ------------------------------------------------------------------------

w2_z02_n230::w2_z02_n230(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_n230::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_plan_panel, "m_plan_panel");
    BindRefArray<TVBaseRef>(m_plan_panel_state, "m_plan_panel_state");
    BindRef(m_plan_rail, "m_plan_rail");
    BindRef(m_plan_hotspot, "m_plan_hotspot");
    ReadMember(m_plan_fps, "m_plan_fps", 0u);
}

void w2_z02_n230::Activate()
{
    // The first panel is the visible one and its state starts to play at once.
    Show(m_plan_panel[0], Target(m_plan_panel_state[0]));
    VideoPlay(Target(m_plan_panel_state[0]));
    // The second panel is given its state but is disabled and hidden, so on arrival only the first
    // can be seen.
    Show(m_plan_panel[1], Target(m_plan_panel_state[1]));
    EnableObject(Target(m_plan_panel[1]), false);
    GeometrySetVisibility(Target(m_plan_panel[0]), true);
    GeometrySetVisibility(Target(m_plan_panel[1]), false);
}

// --- w2_z02_breaking_wall -------------------------------------------------------------------------

w2_z02_breaking_wall::w2_z02_breaking_wall(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_breaking_wall::BindReferences()
{
    BindRef(m_wall_panel, "m_wall_panel");
    BindRef(m_wall_panel_video, "m_wall_panel_video");
    BindRef(m_wall_panel_video_kf, "m_wall_panel_video_kf");
    BindRef(m_wall_broken_variable, "m_wall_broken_variable");
    BindRef(m_h_to_w2_z02_n013, "m_h_to_w2_z02_n013");
}

void w2_z02_breaking_wall::Activate()
{
    // A broken wall takes its frame from m_wall_panel_video_kf, so the panel shows the outcome
    // stored in the game state. An intact wall, or a variable that names nothing, shows the video
    // at the frame it is at.
    if (Bool(m_wall_broken_variable))
        PanelSetStateVideoFromVariable(Target(m_wall_panel), Target(m_wall_panel_video), Target(m_wall_panel_video_kf));
    else
        Show(m_wall_panel, Target(m_wall_panel_video));
}

// --- w2_z02_electricsnd ---------------------------------------------------------------------------

w2_z02_electricsnd::w2_z02_electricsnd(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z02_electricsnd::BindReferences()
{
    BindRef(m_electric_sound, "m_electric_sound");
    // Both bounds are still in milliseconds here and stay so until Activate converts them, so
    // MinSeconds and MaxSeconds return seconds only after that.
    ReadMember(m_min_timer_length, "m_min_timer_length", 0.0f);
    ReadMember(m_max_timer_length, "m_max_timer_length", 0.0f);
}

void w2_z02_electricsnd::Activate()
{
    SubscribeTick();
    // The division overwrites the members, so it must happen exactly once: 5000 becomes 5, and a
    // second pass would make it 0.005. That is why the single activation promised in the header
    // matters.
    m_min_timer_length /= kMillisecondsPerSecond;
    m_max_timer_length /= kMillisecondsPerSecond;
}

void w2_z02_electricsnd::Tick()
{
    // The countdown runs in seconds and starts at 0, so the first tick with a step above 0 already
    // plays the sound.
    m_countdown -= static_cast<float>(m_context.clock.Step());
    if (m_countdown > 0.0f)
        return;
    const auto x = static_cast<float>(m_context.random.NextFloat());
    // The random factor picks a point between the bounds. With bounds of 2 and 6 seconds and x =
    // 0.25 the result is 2 + 0.25 * 4 = 3 seconds. The countdown is assigned, not added to, so
    // time overrun in a long frame is dropped and does not cause extra plays.
    m_countdown = m_min_timer_length + x * (m_max_timer_length - m_min_timer_length);
    // Without settings, sounds count as switched on. The new countdown is set before this call and
    // whatever the setting says, so the intervals keep running while sounds are off.
    SoundPlay(Target(m_electric_sound), m_context.settings == nullptr || m_context.settings->Sounds());
}

}  // namespace vt
