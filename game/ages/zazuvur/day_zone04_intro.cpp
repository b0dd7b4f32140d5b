// Serves the keys "w5_z04_incub", "w5_z04_n040", "w5_z04_n050",
// "w5_z04_n090", "w5_z04_n110", "w5_z04_n130", "w5_z04_n140", "w5_z09_n030"
// and "w6_z01_n021".
#include "game/ages/zazuvur/day_zone04_intro.h"

#include <algorithm>
#include <string>

#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"

namespace vt {

namespace {

// The view held on Viduzi: a yaw range this wide.
constexpr float kHeldYawSpan = 0.001f;

// Gives the path of item i's members up to and including the dot: for i = 2 it is
// "m_incubator.item[2].", to which BindMembers adds the member's name.
std::string ItemPrefix(std::size_t i)
{
    return "m_incubator.item[" + std::to_string(i) + "].";
}

}  // namespace

// --- the incubator ---------------------------------------------------------------------

w5_z04_incub::w5_z04_incub(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

// Sizes m_items from the count in the node's data, so ItemCount and the loop in Start follow it.
// Each pause handler carries its item's index; the index stays good because the list is resized
// here, before a handler is added, and nowhere else.
void w5_z04_incub::BindMembers()
{
    m_isRow6Activated = Bind("m_isRow6Activated");
    m_timeMin = MemberOr<std::int32_t>("m_timeMin", 0);
    m_timeMax = MemberOr<std::int32_t>("m_timeMax", 0);
    ReadUnusedStrings({"m_subnodeName"});
    const std::uint32_t count = ReadListSize(*this, "m_incubator.size");
    m_items.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        IncubatorItem& item = m_items[i];
        item.panel = Bind(ItemPrefix(i) + "m_panel");
        item.video = Bind(ItemPrefix(i) + "m_video");
        // The toggling follows the texture's pause event: an item of another
        // class is never paused, so it cannot stand still for good.
        if (auto* texture = As<TVAnimatedTexture>(*item.video))
            texture->AddPauseHandler<&w5_z04_incub::ItemPaused>(this, static_cast<std::uint32_t>(i));
    }
}

// Sets each item running and starts the cycle: a toggle raises the texture's pause event,
// ItemPaused answers it with a delayed call, and that call toggles again. While row 6 is not
// activated it returns first, so no panel is set and no toggle is made from here.
void w5_z04_incub::Start()
{
    if (!ReadBool(*m_isRow6Activated))
        return;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        IncubatorItem& item = m_items[i];
        auto* panel = As<TVVideoSurface>(*item.panel);
        TVBase* video = item.video->Resolve();
        PanelSetStateVideo(panel, video);
        Loop(*item.video);
        PlayWhole(*item.video);
        // The cast picks the same class that got a pause handler in BindMembers. The first toggle
        // comes after PlayWhole, so it falls on a video already told to play; an item of another
        // class is left looping.
        if (dynamic_cast<TVAnimatedTexture*>(video) != nullptr)
            TogglePause(i);
    }
}

// Books the next toggle whichever way the last one went, which is why the paused flag is ignored.
// The wait is drawn afresh on each event, so the items do not keep step with each other.
void w5_z04_incub::ItemPaused(TVBase* /*sender*/, bool /*paused*/, std::uint32_t item)
{
    if (item >= m_items.size())
        return;
    const double r = m_context.random.NextFloat();
    // Widening before the subtraction keeps the span from overflowing 32 bits. With m_timeMin
    // 2000, m_timeMax 5000 and r = 0.5 the delay below is (0.5 * 3000 + 2000) / 1000 = 3.5. A
    // maximum below the minimum gives a negative span, and the draw then runs down from the
    // minimum.
    const double span = static_cast<double>(m_timeMax) - static_cast<double>(m_timeMin);
    // Times below zero wait no time: the toggle comes on the next frame.
    const double delay = std::max(0.0, (r * span + m_timeMin) / 1000.0);
    m_context.clock.AddDelayedCall(delay, this, [this, item] { TogglePause(item); });
}

// Called by Start for the first toggle and by the clock for the later ones. The index is not
// checked here: Start's loop bound and the test in ItemPaused keep it in range.
void w5_z04_incub::TogglePause(std::size_t item)
{
    VideoPause(m_items[item].video->Resolve());
}

// --- Viduzi at node 040 --------------------------------------------------------------------

w5_z04_n040::w5_z04_n040(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n040::BindMembers()
{
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = Bind("m_yee_panel_state");
    m_firstTimeInNode = Bind("m_firstTimeInNode_variable");
    BindUnused({"m_viduziHappy_variable"});
    BindUnusedArray("m_hotspots", 2);
}

// With the first-time variable false the panel stays as the node loaded it. The variable is read
// and not cleared here.
void w5_z04_n040::Start()
{
    if (ReadBool(*m_firstTimeInNode))
        Show(*m_yeePanel, *m_yeePanelState);
}

// --- Viduzi and the gecko at node 050 ------------------------------------------------------------

w5_z04_n050::w5_z04_n050(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n050::BindMembers()
{
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = BindArray("m_yee_panel_state", 4);
    m_gekoPanel = Bind("m_geko_panel");
    m_gekoPanelState = Bind("m_geko_panel_state");
    m_firstTimeInNode = Bind("m_firstTimeInNode_variable");
    m_viduziHappy = Bind("m_viduziHappy_variable");
    m_viduziInGarden = Bind("m_viduziInGarden_variable");
    m_hotspots = BindArray("m_hotspots", 3);
    ReadUnusedNumbers({"m_geko_start_frame", "m_liveActionMinPitch"});
}

// Chooses among four videos: 0 and 2 belong to the first visit, 1 and 3 to later ones, and the
// lower number of each pair is for a happy Viduzi. An unhappy Viduzi on a later visit therefore
// gets video 3.
void w5_z04_n050::Start()
{
    Loop(*m_yeePanelState[1]);
    Loop(*m_yeePanelState[3]);
    const bool happy = ReadBool(*m_viduziHappy);
    if (!ReadBool(*m_firstTimeInNode)) {
        // On a later visit without Viduzi in the garden, the hotspots and panels keep their loaded
        // state.
        if (!ReadBool(*m_viduziInGarden))
            return;
        Enable(*m_hotspots[2], false);
        Show(*m_yeePanel, *m_yeePanelState[happy ? 1 : 3]);
        // The source is read back from the panel, so this has to follow the Show that sets it.
        if (auto* panel = As<TVVideoSurface>(*m_yeePanel))
            VideoPlayRangeOrWhole(panel->CurrentSource(), true);
        return;
    }
    // The first visit shuts all three hotspots and does not ask whether Viduzi is in the garden.
    // The gecko joins only in the happy case.
    for (const Ref& hotspot : m_hotspots)
        Enable(*hotspot, false);
    if (happy) {
        Show(*m_yeePanel, *m_yeePanelState[0]);
        Show(*m_gekoPanel, *m_gekoPanelState);
    } else {
        Show(*m_yeePanel, *m_yeePanelState[2]);
    }
    // Both returns above belong to later visits, so FirstVisit turns true on this path alone.
    m_firstVisit = true;
}

// --- the door of the power-puzzle room ---------------------------------------------------------

w5_z04_n090::w5_z04_n090(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n090::BindMembers()
{
    m_doorPanel = Bind("m_porte_power_puzzle_panel");
    m_doorOpenNotHappy = Bind("m_porte_pp_panel_open_not_happy");
    m_doorOpenHappy = Bind("m_porte_pp_panel_open_happy");
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = BindArray("m_yee_panel_state", 4);
    m_yee2Panel = Bind("m_yee2_panel");
    m_yee2PanelState = Bind("m_yee2_panel_state");
    m_butterflysOut = Bind("m_butterflysOut_variable");
    m_viduziInStudy = Bind("m_viduziInStudy_variable");
    m_firstTimeInNode = Bind("m_firstTimeInNode_variable");
    m_viduziAtVivarium = Bind("m_viduziAtVivarium_variable");
    m_liveActionMinPitch = MemberOr<float>("m_liveActionMinPitch", 0.0f);
    ReadUnusedNumbers({"m_powerPuzzleYaw", "m_powerPuzzlePitch", "m_lookAtViduziSpeedFactor",
                       "m_lookAtPowerPuzzleSpeedFactor", "m_frameFreeModePlayer",
                       "m_frame_porte_pp_panel_open_not_happy", "m_frame_porte_pp_panel_close_not_happy",
                       "m_frame_porte_pp_panel_open_happy", "m_frame_porte_pp_panel_close_happy"});
    BindUnused({"m_porte_pp_panel_close_not_happy", "m_porte_pp_panel_close_happy", "m_firstTimeInNode50_variable",
                "m_viduziInGarden_variable"});
    BindUnusedArray("m_hotspots", 3);
}

// m_happy serves as an index as well as a flag, so it must stay 0 or 1: butterflies out gives 0,
// the "not happy" door and Viduzi's video 2; otherwise it is 1, with the "happy" door and video 3.
void w5_z04_n090::Start()
{
    m_happy = ReadBool(*m_butterflysOut) ? 0 : 1;
    Show(*m_doorPanel, m_happy == 0 ? *m_doorOpenNotHappy : *m_doorOpenHappy);
    TVBaseRef& yee = *m_yeePanelState[2 + m_happy];
    Loop(yee);
    // Both variables must hold for the live action, which swaps Viduzi's usual panel for the
    // second one. m_liveAction is set even when there is no camera controller; just the pitch
    // limit is then left out.
    if (ReadBool(*m_viduziInStudy) && ReadBool(*m_firstTimeInNode)) {
        Show(*m_yee2Panel, *m_yee2PanelState);
        SetVisible(*m_yeePanel, false);
        m_liveAction = true;
        if (m_context.cameras != nullptr)
            m_context.cameras->SetPitchMin(m_liveActionMinPitch);
    }
    // A separate test, not an else: if the live action was also chosen, this Show acts on
    // m_yeePanel after it was hidden, so the order of the two blocks matters.
    if (ReadBool(*m_viduziAtVivarium)) {
        Show(*m_yeePanel, yee);
        PlayWhole(yee);
    }
}

// --- the microscope ------------------------------------------------------------------------------

w5_z04_n110::w5_z04_n110(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n110::BindMembers()
{
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = BindArray("m_yee_panel_state", 3);
    m_viduziAtVivarium = Bind("m_viduziAtVivarium_variable");
    m_butterflysOut = Bind("m_butterflysOut_variable");
    m_hotspots = BindArray("m_hotspots", 3);
    m_microscopePanel = Bind("m_microscope_panel");
    m_microscopePanelState = Bind("m_microscope_panel_state");
    m_microscopePanelStateKf = BindArray("m_microscope_panel_state_kf", kLenses);
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_microscopeRail = Bind("m_microscopeRail");
    m_lensState = Bind("m_lensState_variable");
    m_hotspotTo112 = Bind("m_hotspotTo112");
    m_hotspotTo113 = Bind("m_hotspotTo113");
    m_hotspotTo114 = Bind("m_hotspotTo114");
    BindUnused({"m_viduziInGarden2_variable", "m_lever_panel_state_kf"});
    ReadUnusedStrings({"m_microscopeSubnode"});
    ReadUnusedNumbers({"m_vertexForLensState[0]", "m_vertexForLensState[1]", "m_vertexForLensState[2]",
                       "cursorStateMicroscopeGrab", "m_liveActionFrameReturnOnYee"});
}

// Opens the one way that fits the lens, then lets Viduzi's presence at the vivarium override it,
// and last puts lever, rail and microscope in place.
void w5_z04_n110::Start()
{
    m_atVivarium = ReadBool(*m_viduziAtVivarium);
    const std::uint8_t lens = ReadU8(*m_lensState);
    // The numbers do not run in step: lens 0 opens 113, lens 1 opens 112 and lens 2 opens 114. A
    // value of 3 or more matches none, so all three are shut.
    Enable(*m_hotspotTo112, lens == 1);
    Enable(*m_hotspotTo113, lens == 0);
    Enable(*m_hotspotTo114, lens == 2);
    // Has to come after the lens choice above, which would otherwise open one of the ways again.
    if (m_atVivarium) {
        Enable(*m_hotspotTo112, false);
        Enable(*m_hotspotTo113, false);
        Enable(*m_hotspotTo114, false);
        for (const Ref& hotspot : m_hotspots)
            Enable(*hotspot, false);
        Show(*m_yeePanel, *m_yeePanelState[ReadBool(*m_butterflysOut) ? 0 : 1]);
    }
    Show(*m_leverPanel, *m_leverPanelState);
    SetRailPoint(*m_microscopeRail, 0);
    SetRailTime(*m_microscopeRail, 0.0f);
    Show(*m_microscopePanel, *m_microscopePanelState);
    // Only three lenses have a frame: another lens keeps the frame shown.
    if (lens < kLenses) {
        // The key frame is indexed by the lens itself, unlike the hotspots: lens 1 takes entry 1.
        // The video is put on its panel first and then moved to that frame.
        GotoFrameOf(*m_microscopePanelState, *m_microscopePanelStateKf[lens]);
    } else if (!m_lensLogged) {
        // The flag keeps the warning to one for the life of this object, even if Start runs again.
        m_lensLogged = true;
        TVLog::WarningLine(Name() + ": lens state " + std::to_string(lens) +
                           " names no lens; no way is open and the microscope keeps its frame");
    }
}

// --- the lamp ---------------------------------------------------------------------------------------

w5_z04_n130::w5_z04_n130(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n130::BindMembers()
{
    m_yeePanel = Bind("m_yee_panel");
    m_yeePanelState = BindArray("m_yee_panel_state", 2);
    m_viduziInGarden2 = Bind("m_viduziInGarden2_variable");
    m_firstTimeInNode = Bind("m_firstTimeInNode_variable");
    m_hotspots = BindArray("m_hotspots", 2);
    m_lampPanel = Bind("m_lamp_panel");
    m_lampPanelState = Bind("m_lamp_panel_state");
    m_buttonPanel = Bind("m_button_panel");
    m_buttonPanelState = Bind("m_button_panel_state");
    m_lampRail = Bind("m_lampRail");
    m_lampRail2 = Bind("m_lampRail2");
    m_lampPositionVariable = Bind("m_lampPosition_variable");
    m_lampIsOnVariable = Bind("m_lampIsOn_variable");
    m_liveActionMinPitch = MemberOr<float>("m_liveActionMinPitch", 0.0f);
    m_liveActionFixYaw = MemberOr<float>("m_liveActionFixYaw", 0.0f);
    BindUnused({"m_lampPitch_variable", "m_lampYaw_variable"});
    ReadUnusedNumbers({"m_YAW_AT_1", "m_PITCH_AT_1", "m_YAW_AT_050_from_1", "m_YAW_AT_050_from_0", "m_PITCH_AT_050",
                       "m_YAW_AT_0", "m_PITCH_AT_0", "m_yee_frame_can_change_yaw", "m_yee_frame_can_unfix_pitch"});
}

// Restores lamp and button whatever Viduzi is doing, then places Viduzi only when the garden
// variable holds. Lamp position and lamp state are copied into members, which LampPosition and
// LampOn hand out.
void w5_z04_n130::Start()
{
    m_lampPosition = ReadFraction(*m_lampPositionVariable);
    m_lampOn = ReadBool(*m_lampIsOnVariable);
    Show(*m_buttonPanel, *m_buttonPanelState);
    Show(*m_lampPanel, *m_lampPanelState);
    TVBase* lamp = m_lampPanelState->Resolve();
    BaseVideoGotoFractionOfRange(lamp, m_lampPosition);
    SetRailTime(*m_lampRail, m_lampPosition);
    // The frame is read back from the video, so the lamp must already have been moved to its
    // fraction. The first rail takes that fraction, the second takes frame / 60: frame 30 gives
    // 0.5, frame 60 gives 1.0, and from frame 61 on the rail is disabled.
    const std::uint32_t frame = BaseGetVideoCurrentFrame(lamp);
    // Disabling a rail leaves its time as it is.
    if (frame <= kSecondRailFrames)
        SetRailTime(*m_lampRail2, static_cast<float>(frame) / static_cast<float>(kSecondRailFrames));
    else
        Enable(*m_lampRail2, false);
    Loop(*m_yeePanelState[1]);
    if (!ReadBool(*m_viduziInGarden2))
        return;
    // Hotspot 1 is shut whenever Viduzi is here, hotspot 0 only during the first-time scene.
    Enable(*m_hotspots[1], false);
    if (ReadBool(*m_firstTimeInNode)) {
        Enable(*m_hotspots[0], false);
        if (TVCameraController* cameras = m_context.cameras) {
            // Pitch and yaw are set before their limits, so the view already stands on the bound
            // when it closes in. The yaw is left a range of kHeldYawSpan, which holds it all but
            // still.
            cameras->SetPitch(m_liveActionMinPitch);
            cameras->SetPitchMin(m_liveActionMinPitch);
            cameras->SetYaw(m_liveActionFixYaw);
            cameras->SetYawLimits(m_liveActionFixYaw, m_liveActionFixYaw + kHeldYawSpan);
        }
        m_liveAction = true;
        Show(*m_yeePanel, *m_yeePanelState[0]);
    } else {
        Show(*m_yeePanel, *m_yeePanelState[1]);
        PlayWhole(*m_yeePanelState[1]);
    }
}

// --- Viduzi at node 140 -------------------------------------------------------------------------------

w5_z04_n140::w5_z04_n140(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z04_n140::BindMembers()
{
    m_firstTimeInNode = Bind("m_firstTimeInNode_variable");
    m_viduziHappy = Bind("m_viduziHappy_variable");
    BindUnusedArray("m_hotspots", 3);
}

// Shows nothing: it takes both variables once, and FirstTime and ViduziHappy go on returning those
// values even if the variables change later.
void w5_z04_n140::Start()
{
    m_firstTime = ReadBool(*m_firstTimeInNode);
    m_happy = ReadBool(*m_viduziHappy);
}

// --- the fireplace button by day -------------------------------------------------------------------------

w5_z09_n030::w5_z09_n030(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z09_n030::BindMembers()
{
    m_buttonPanel = Bind("m_fplacebutton_panel");
    m_buttonVideo = Bind("m_fplacebutton_panel_video");
}

void w5_z09_n030::Start()
{
    Show(*m_buttonPanel, *m_buttonVideo);
}

// --- the intro panel ---------------------------------------------------------------------------------------

w6_z01_n021::w6_z01_n021(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w6_z01_n021::BindMembers()
{
    m_introPanel = Bind("m_introPanel");
    m_introState = BindArray("m_introState", 2);
    BindUnusedArray("m_soundState", 2);
}

// Of the two bound states the first is the one shown at the start.
void w6_z01_n021::Start()
{
    Show(*m_introPanel, *m_introState[0]);
}

}  // namespace vt
