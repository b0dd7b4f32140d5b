// Serves the keys "w5_z02_n020", "w5_z02_n030", "w5_z02_n060",
// "w5_z02_n070", "w5_z02_n130" and "w5_z02_n140".
#include "game/ages/zazuvur/day_zone02.h"

#include <string>

#include "core/camera/camera_controller.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "game/ages/zazuvur/signal_device.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The node the player came from; "none" when the game started or was
// loaded in the node itself.
constexpr std::string_view kLastNodePath = "global.state.game.last_node";
constexpr std::string_view kNoNode = "none";

}  // namespace

// --- the planetarium lever -----------------------------------------------------------

w5_z02_n020::w5_z02_n020(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

// Start dereferences these handles without testing them, so binding has to come first.
void w5_z02_n020::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_planetariumPanel = Bind("m_planetarium_panel");
    m_planetariumPanelState = Bind("m_planetarium_panel_state");
    m_leverRail = Bind("m_leverRail");
}

// The lever goes back to point 0, time 0 at each start, and no variable is read for it. The rail
// is not blocked here, in contrast to w5_z02_n060.
void w5_z02_n020::Start()
{
    SetRailPoint(*m_leverRail, 0);
    SetRailTime(*m_leverRail, 0.0f);
    Show(*m_leverPanel, *m_leverPanelState);
    Show(*m_planetariumPanel, *m_planetariumPanelState);
}

// --- the sound-puzzle room ---------------------------------------------------------------

w5_z02_n030::w5_z02_n030(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z02_n030::BindMembers()
{
    m_statusVariable = Bind("m_statusVariable");
    m_soundPuzzleCompleted = Bind("m_soundPuzzleCompleted");
    // The order matters: ShowDavur picks panels by index, so index 2 has to stay m_davurPanel3 and
    // index 3 m_davurPanel4.
    m_davurPanels = {Bind("m_davurPanel"), Bind("m_davurPanel2"), Bind("m_davurPanel3"), Bind("m_davurPanel4")};
    // ShowDavur indexes this array with its video number and makes no range check; Tick passes 0
    // to 3.
    m_davurVideos = BindArray("m_davurVideos", kDavurVideos);
    m_hotspots = BindArray("m_hotspots", kHotspots);
    m_soundDeviceRes = Bind("m_soundDeviceRes");
    // The four signal arrays share one index: entry i of a panel array is shown with entry i of
    // its state array, so all four need kSignals entries.
    m_signalFrontPannels = BindArray("m_signalFrontPannels", kSignals);
    m_signalFrontPannelsState = BindArray("m_signalFrontPannelsState", kSignals);
    m_signalBackPannels = BindArray("m_signalBackPannels", kSignals);
    m_signalBackPannelsState = BindArray("m_signalBackPannelsState", kSignals);
    m_sliderPannel = Bind("m_sliderPannel");
    m_sliderVideo = Bind("m_sliderVideo");
    m_sliderRail = Bind("m_sliderRail");
    m_sliderPositionVariable = Bind("m_sliderPositionVariable");
    BindUnused({"m_firstTimeInNode", "m_soundPuzzleEnable", "m_davurVideoIntro", "m_explosion", "m_disableSFX",
                "m_offSFX"});
    ReadUnusedNumbers({"m_soundDevice_volumeMultiplier", "m_soundDevice_panDelta", "m_soundDevice_panNoAngle",
                       "m_soundDevice_volNoAttenuationAngle", "m_soundDevice_volFadeAngle",
                       "m_soundDevice_volAttenuationMax", "m_sliderShutdownPosition", "m_sliderShutdownSpeed",
                       "m_lookAtSpeedFactor", "m_liveActionMinPitch", "m_lookAtTiroirPitch", "m_lookAtTiroirYaw",
                       "m_lookAtTiroirspeed", "m_inactivityReactionTime", "m_explosionMarker",
                       "m_explosionCompletedMarker", "m_lookAtTiroirMarker", "m_introLookAtMarker",
                       "m_promptLookAtMarker", "m_introWaitTime"});
    // Read once at binding and kept for Tick. The value "none" gives true and "w5_z02_n020" gives
    // false. A path that resolves to nothing, or to an object that is no state variable, also
    // gives false, as if the player had walked in.
    auto* lastNode = dynamic_cast<TVStateVariable*>(Scene().ResolvePath(kLastNodePath));
    m_fromNowhere = lastNode != nullptr && GetStringValue(lastNode->Value()) == kNoNode;
}

void w5_z02_n030::Start()
{
    for (std::size_t i = 0; i < kSignals; ++i) {
        Show(*m_signalFrontPannels[i], *m_signalFrontPannelsState[i]);
        Show(*m_signalBackPannels[i], *m_signalBackPannelsState[i]);
    }
    // One fraction drives both the rail and the video, so the handle and the picture agree: 0.25
    // puts the rail at time 0.25 and the video a quarter of the way through its range.
    const float p = ReadFraction(*m_sliderPositionVariable);
    SetRailTime(*m_sliderRail, p);
    Show(*m_sliderPannel, *m_sliderVideo);
    BaseVideoGotoFractionOfRange(m_sliderVideo->Resolve(), p);
    SubscribeStop();
    // Davur shows on the frame after the load, when every object of the
    // node stands as loaded.
    SubscribeTick();
}

// Chooses what Davur does from the status, the completed flag and whether the player came from
// another node. It runs once per Start.
void w5_z02_n030::Tick()
{
    // Unsubscribing before the branches keeps this a single run whichever return is taken;
    // otherwise Davur's video would be chosen anew on every tick.
    UnsubscribeTick();
    const std::int32_t status = ReadS32(*m_statusVariable);
    // Completion outranks the status: a completed puzzle with status 0 shows video 3, not video 0.
    if (ReadBool(*m_soundPuzzleCompleted)) {
        // Here Davur is not shown and the hotspots are enabled. Status 4 with the puzzle not
        // completed also switches the device off, but leaves the hotspots as they are.
        if (status == 8) {
            SwitchDeviceOff();
            for (const Ref& hotspot : m_hotspots)
                Enable(*hotspot, true);
        } else {
            ShowDavur(3);
        }
        return;
    }
    // Statuses 2 and 3 show videos 1 and 2 only when m_fromNowhere is set. Arriving from another
    // node with status 2 calls nothing, so the panels stay as they were.
    switch (status) {
    case 0: ShowDavur(0); break;
    case 2:
        if (m_fromNowhere)
            ShowDavur(1);
        break;
    case 3:
        if (m_fromNowhere)
            ShowDavur(2);
        break;
    case 4: SwitchDeviceOff(); break;
    default: break;
    }
}

// The limits are reset whichever branch Tick took; with no camera controller in the context
// nothing happens.
void w5_z02_n030::Stop()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

// Expects k from 0 to 5. All four panels are set on each call, so the one used before is hidden:
// for k = 2 only index 1 stays visible, and it gets video 2.
void w5_z02_n030::ShowDavur(std::uint32_t k)
{
    // Panels in the order m_davurPanel, 2, 4, 3; video k's panel.
    SetVisible(*m_davurPanels[0], k == 0);
    SetVisible(*m_davurPanels[1], k >= 1 && k <= 3);
    SetVisible(*m_davurPanels[3], k == 4);
    SetVisible(*m_davurPanels[2], k == 5);
    // Repeats the mapping of the four visibility tests above, so the two must change together, or
    // the video would go to a hidden panel.
    const std::size_t panel = k == 0 ? 0 : k <= 3 ? 1 : k == 4 ? 3 : 2;
    Show(*m_davurPanels[panel], *m_davurVideos[k]);
    m_davurState = k;
}

// Flat lines first, then the power: the trace goes flat before it dies.
void w5_z02_n030::SwitchDeviceOff()
{
    // If the member is not a sounddevice the cast gives null and both settings are skipped.
    if (auto* device = As<sounddevice>(*m_soundDeviceRes)) {
        device->SetForceFlatLines(true);
        device->SetRemovePower(true);
    }
}

// --- the lever that never moves ------------------------------------------------------------

w5_z02_n060::w5_z02_n060(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z02_n060::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_leverRail = Bind("m_leverRail");
}

// The rail is put at its start and then blocked on every start; no variable is consulted, so the
// lever is locked in every state of the game.
void w5_z02_n060::Start()
{
    Show(*m_leverPanel, *m_leverPanelState);
    SetRailTime(*m_leverRail, 0.0f);
    SetRailPoint(*m_leverRail, 0);
    BlockRail(*m_leverRail);
}

// --- the map ---------------------------------------------------------------------------------

w5_z02_n070::w5_z02_n070(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z02_n070::BindMembers()
{
    m_mapPanel = BindArray("m_map_panel", kMapPanels);
    m_mapPanelVideo = BindArray("m_map_panel_video", kMapPanels);
    m_mapRail = Bind("m_mapRail");
}

// Panel i takes video i. The map's rail starts at 0 on each visit, whereas the slider in
// w5_z02_n030 resumes from a variable.
void w5_z02_n070::Start()
{
    for (std::size_t i = 0; i < kMapPanels; ++i)
        Show(*m_mapPanel[i], *m_mapPanelVideo[i]);
    SetRailTime(*m_mapRail, 0.0f);
}

// --- the elevator stop -------------------------------------------------------------------------

w5_z02_n130::w5_z02_n130(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z02_n130::BindMembers()
{
    m_leverPanel = Bind("m_lever_panel");
    m_leverPanelState = Bind("m_lever_panel_state");
    m_rail = Bind("m_rail");
    m_elevatorPanel = Bind("m_elevator_panel");
    m_elevatorPanelState = Bind("m_elevator_panel_state");
    m_elevatorPanelStateKf = Bind("m_elevator_panel_state_kf");
    m_doorOpenedVariable = Bind("m_door_openedVariable");
    m_timerValueVariable = Bind("m_timer_valueVariable");
    m_hToW5Z01N290 = Bind("m_h_to_w5_z01_n290");
    BindUnused({"m_last_node_variable"});
    ReadUnusedNumbers({"m_timer_length"});
}

// Sets up the closed door first, then changes only what an open door needs.
void w5_z02_n130::Start()
{
    SetRailTime(*m_rail, 0.0f);
    SetRailPoint(*m_rail, 0);
    Show(*m_leverPanel, *m_leverPanelState);
    Show(*m_elevatorPanel, *m_elevatorPanelState);
    // Disabled before the door is tested, so the early return leaves the way into the cabin shut.
    Enable(*m_hToW5Z01N290, false);
    if (!ReadBool(*m_doorOpenedVariable))
        return;
    // Comes after Show, so an open door replaces the state the panel was first shown in.
    GotoFrameOf(*m_elevatorPanelState, *m_elevatorPanelStateKf);
    Enable(*m_hToW5Z01N290, true);
    // Reached only with the door open. A stored value of 7 gives m_timerValue 7 and a count of 0;
    // with the door closed both members keep what they held.
    m_timerValue = ReadS32(*m_timerValueVariable);
    m_timerCount = 0;
}

// --- the drawers -----------------------------------------------------------------------------

w5_z02_n140::w5_z02_n140(const TVBehaviourContext& context) : ZazuvurDayNode(context) {}

void w5_z02_n140::BindMembers()
{
    static constexpr std::array<std::string_view, kDrawers> kVideos = {"m_video141", "m_video142", "m_video143"};
    static constexpr std::array<std::string_view, kDrawers> kOpen = {"m_tiroir141_open", "m_tiroir142_open",
                                                                     "m_tiroir143_open"};
    // Index i ties a video, its variable and the handler's tag together: 1 means m_video142,
    // m_tiroir142_open and m_open[1]. Both name tables must keep the same order.
    for (std::size_t i = 0; i < kDrawers; ++i) {
        m_videos[i] = Bind(kVideos[i]);
        m_openVariables[i] = Bind(kOpen[i]);
        // A drawer's stop is its animated texture's: another class has no
        // stop to follow, so its flag stays as the variable set it.
        if (auto* texture = As<TVAnimatedTexture>(*m_videos[i]))
            texture->AddStopHandler<&w5_z02_n140::OnDrawerStopped>(this, static_cast<std::uint32_t>(i));
    }
}

// Copies the variables into m_open, replacing any flips made since the handlers were added.
void w5_z02_n140::Start()
{
    for (std::size_t i = 0; i < kDrawers; ++i)
        m_open[i] = ReadBool(*m_openVariables[i]);
}

// Flips the flag at each stop without asking which way the drawer moved: false becomes true at the
// first stop and false again at the second. Only m_open changes, not the bound variable.
void w5_z02_n140::OnDrawerStopped(TVBase* /*sender*/, std::uint32_t drawer)
{
    // A tag outside the array is ignored instead of being used as an index.
    if (drawer < kDrawers)
        m_open[drawer] = !m_open[drawer];
}

}  // namespace vt
