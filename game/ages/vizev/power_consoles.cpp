// Serves the keys "w3_z02_n070", "w3_z02_n230" and "w3_z04_n130".
#include "game/ages/vizev/power_consoles.h"

#include <algorithm>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/services/sound_services.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "render/frame/drawable.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- PowerConsoleBase ----------------------------------------------------------

PowerConsoleBase::PowerConsoleBase(const TVBehaviourContext& context, const TPowerConsoleShape& shape)
    : VizevNodeBehaviour(context),
      m_shape(shape),
      m_topLights(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_bottomLights(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_elmos(std::make_unique<TElmosFade>(context.scene, context.clock)),
      m_connectionLights(std::make_unique<TElmosFade>(context.scene, context.clock))
{
}

// Destroys the rows first, in the order they are declared. Left to the members' own destruction,
// the bound references would go before them and the rows would follow in reverse order.
PowerConsoleBase::~PowerConsoleBase()
{
    m_topLights.reset();
    m_bottomLights.reset();
    m_elmos.reset();
    m_connectionLights.reset();
}

// Must have run before Start, whose Show methods dereference the references bound here without a
// test. The lever and own steps are virtual, which works because this is called on the finished
// object and not from the base constructor.
void PowerConsoleBase::BindMembers()
{
    BindBaseMembers();
    BindLeverMembers();
    BindConsoleMembers();
    BindOwnMembers();
    ConfigureRows();
}

void PowerConsoleBase::BindBaseMembers()
{
    m_powerLevelVariable = Bind("m_powerLevel_variable");
    m_instantPowerLevelVariable = Bind("m_instantPowerLevel_variable");
    m_consoleIsOnVariable = Bind("m_consoleIsOn_variable");
    m_shiftCounterVariable = Bind("m_shiftCounter_variable");
    m_leverStateVariable = Bind("m_leverState_variable");
    m_switchPanel = Bind("m_switch_panel");
    // Entry 0 is the video for a console that is off and entry 1 for one that is on; ShowSwitch
    // picks by that order.
    m_switchPanelVideo = BindArray("m_switch_panel_video", 2);
    m_coverPanel = Bind("m_cover_panel");
    m_coverPanelVideo = Bind("m_cover_panel_video");
    m_leverPanel = Bind("m_lever_panel");
    m_leverRail = Bind("m_leverRail");
    // These names are bound as unused: no method of the consoles works with them.
    BindUnused({"m_connection_panel", "m_cover_panel_video_close", "m_lever_panel_video", "m_lights_panel",
                "m_lights_panel_video", "m_instantLights_panel", "m_instantLights_panel_video"});
    BindUnusedArray("m_connection_panel_video", 2);
}

void PowerConsoleBase::BindConsoleMembers()
{
    // One video for each lever state, indexed by the state itself in ShowLever, so the array's
    // size and the range check there both come from leverStates.
    m_leverPanelVideoStartStop = BindArray("m_lever_panel_video_StartStop", m_shape.leverStates);
    m_buttonPanel = Bind("m_button_panel");
    m_buttonPanelStatePush = Bind("m_button_panel_state_push");
    BindUnusedArray("m_lever_panel_video_StartStop_kf_squished", m_shape.leverStates);
    BindUnusedArray("m_lever_panel_video_kf", m_shape.leverStates);
    ReadUnusedNumberArray("m_powerAtState", m_shape.leverStates);
    ReadUnusedNumbers({"m_delayBtwElmos", "m_powerTransferDelay", "m_elmo_fade_method", "m_top_lights_fade_method",
                       "m_bottom_lights_fade_method", "m_connection_lights_fade_method"});
    BindUnused({"m_cover_subnode_hotspot", "m_hotspots", "m_soundSwitchGlowDown", "m_soundElmos1", "m_soundElmos2",
                "m_soundElmos3", "m_soundGageElectricity"});
}

void PowerConsoleBase::ConfigureRows()
{
    // One glow sound serves both the top and the bottom lights; the elmos get none and step in
    // silence.
    auto* glow = CheckedCast<TVSoundObject>(GetMemberObject("m_soundGlow"), Name() + ".m_soundGlow");
    auto* switchGlow = CheckedCast<TVSoundObject>(GetMemberObject("m_soundSwitchGlow"), Name() + ".m_soundSwitchGlow");
    const std::size_t e = m_shape.rowLength;
    ConfigureRow(*m_elmos, "m_elmos_geometries", e, e, "m_elmo_fade_speed", nullptr);
    ConfigureRow(*m_topLights, "m_top_lights_geometries", e, e, "m_top_lights_fade_speed", glow);
    ConfigureRow(*m_bottomLights, "m_bottom_lights_geometries", e, e, "m_bottom_lights_fade_speed", glow);
    // This row alone may bind more entries than it shows: the shape {3, 4, 3, 4} binds four
    // connection lights and puts the first three in the row.
    ConfigureRow(*m_connectionLights, "m_connection_lights_geometries", m_shape.connectionEntries,
                 m_shape.connectionRow, "m_connection_lights_fade_speed", switchGlow);
}

// Needs length to be no more than bound, since the loop reads objects[i] for every i below length.
// Each kShape keeps to this.
void PowerConsoleBase::ConfigureRow(TElmosFade& row, std::string_view geometries, std::size_t bound,
                                    std::size_t length, std::string_view speed, TVSoundObject* sound) const
{
    std::vector<TVBase*> objects(bound);
    BindObjectArrays(objects, geometries);
    std::vector<TVDrawable*> drawables(length);
    for (std::size_t i = 0; i < length; ++i)
        drawables[i] = CheckedCast<TVDrawable>(objects[i], Name() + "." + ElementName(geometries, {i}));
    row.SetGeometries(drawables);
    // One number serves as both delay and duration, so each cross-fade lasts just as long as the
    // gap to the next step. Without the member the speed is 0.
    const std::uint32_t milliseconds = MillisecondsOf(MemberOr<std::int32_t>(speed, 0));
    row.SetDelay(milliseconds);
    row.SetDuration(milliseconds);
    row.SetSound(sound);
}

void PowerConsoleBase::ShowCover()
{
    Show(*m_coverPanel, *m_coverPanelVideo);
}

// Sets all four rows at once, without a fade, so none of them plays its step sound or fires its
// end of fade.
void PowerConsoleBase::ShowGauges()
{
    // The byte is read as signed, so a stored 255 arrives here as -1. The top row then stays dark
    // and the elmos, held to their length, are all lit.
    const int power = ReadState(*m_powerLevelVariable, TVValueKind::S8);
    const int rowLength = static_cast<int>(m_shape.rowLength);
    // The elmos show what the top lights do not.
    m_elmos->SetLevel(std::clamp(rowLength - power, 0, rowLength));
    m_topLights->SetLevel(power);
    // The bottom lights follow a variable of their own and may differ from the top ones. The shift
    // counter below is read unsigned, so a stored 255 lights the whole connection row.
    m_bottomLights->SetLevel(ReadState(*m_instantPowerLevelVariable, TVValueKind::S8));
    m_connectionLights->SetLevel(ReadState(*m_shiftCounterVariable, TVValueKind::U8));
}

void PowerConsoleBase::ShowButton()
{
    Show(*m_buttonPanel, *m_buttonPanelStatePush);
}

// The bool picks the panel's video: false takes entry 0, true entry 1.
void PowerConsoleBase::ShowSwitch()
{
    const bool on = ReadState(*m_consoleIsOnVariable, TVValueKind::Bool) != 0;
    Show(*m_switchPanel, *m_switchPanelVideo[on ? 1 : 0]);
}

void PowerConsoleBase::ShowLever()
{
    const int state = ReadState(*m_leverStateVariable, TVValueKind::U8);
    const std::size_t states = m_shape.leverStates;
    // This test must come before the subtraction below, which is unsigned and would wrap for a
    // state past the last one.
    if (state < 0 || static_cast<std::size_t>(state) >= states) {
        TVLog::WarningLine(Name() + ": the lever has no state " + std::to_string(state) + "; it stays as loaded");
        return;
    }
    // The rail's points run opposite to the lever's states.
    const std::size_t point = states - 1 - static_cast<std::size_t>(state);
    // With three states, state 0 stands at point 2, state 1 at point 1 and state 2 at point 0.
    if (auto* rail = As<TVRail>(*m_leverRail)) {
        // The point's time is dereferenced only after SetCurrentPoint has accepted the point.
        if (rail->SetCurrentPoint(point))
            rail->SetPosition(*rail->PointTime(point));
        else
            TVLog::WarningLine(Name() + ": the lever's rail \"" + m_leverRail->Name() + "\" has no point " +
                               std::to_string(point));
    }
    // Reached even when the rail is absent or lacks the point, so the panel still shows the right
    // state. The video is indexed by the state, not by the reversed point.
    Show(*m_leverPanel, *m_leverPanelVideoStartStop[static_cast<std::size_t>(state)]);
}

// --- PowerConsoleLeverBase -------------------------------------------------------

void PowerConsoleLeverBase::BindLeverMembers()
{
    m_rockshipLevelVariable = Bind("m_rockshipLevel_variable");
    m_rockshipPanel = Bind("m_rockship_panel");
    m_rockshipPanelVideo = Bind("m_rockship_panel_video");
    // Both tables start at level 1: entry 0 belongs to level 1 and entry 8 to level 9.
    m_cycleKeyFramesUp = BindArray("m_rockship_panel_video_cyclekf_up", kRockshipLevels);
    m_positionKeyFramesUp = BindArray("m_rockship_panel_video_poskf_up", kRockshipLevels);
    m_rockshipMeterPanel = Bind("m_rockshipMeter_panel");
    m_rockshipMeterPanelVideo = Bind("m_rockshipMeter_panel_video");
    m_meterKeyFrames = BindArray("m_rockshipMeter_panel_video_kf", kMeterFrames);
    BindUnusedArray("m_rockship_panel_video_poskf_down", kRockshipLevels);
    BindUnusedArray("m_rockship_panel_video_cyclekf_down", kRockshipLevels);
    BindUnused({"m_powerLevelTop_variable", "m_powerLevelBottom_variable", "m_rockship_panel_video_dock_kf_up",
                "m_rockship_panel_video_dock_cycle_up", "m_rockship_panel_video_dock_kf_down",
                "m_rockship_panel_video_dock_cycle_down", "m_rockship_panel_video_spin_in_begin_up",
                "m_rockship_panel_video_spin_in_begin_down", "m_rockship_panel_video_spin_in_end_up",
                "m_rockship_panel_video_spin_in_end_down", "m_rockship_panel_video_spin_out_begin_up",
                "m_rockship_panel_video_spin_out_begin_down", "m_rockship_panel_video_spin_out_end_up",
                "m_rockship_panel_video_spin_out_end_down", "m_soundMagnet", "m_soundMagnetPlus"});
}

// The ship and its meter are handled apart: a level outside 1 to 9 leaves the ship's panel alone,
// but the meter is still shown.
int PowerConsoleLeverBase::ShowRockship()
{
    const int level = ReadState(*m_rockshipLevelVariable, TVValueKind::S8);
    if (level >= 1 && level <= static_cast<int>(kRockshipLevels)) {
        const auto i = static_cast<std::size_t>(level - 1);
        Show(*m_rockshipPanel, *m_rockshipPanelVideo);
        TVBase* video = m_rockshipPanelVideo->Resolve();
        // The order counts: the video first jumps to the cycle key frame, so that the play towards
        // the position key frame starts from there with looping already on.
        BaseVideoGotoFrame(video, KeyFrame(*m_cycleKeyFramesUp[i]));
        BaseVideoSetLooping(video, true);
        VideoPlayToFrame(video, KeyFrame(*m_positionKeyFramesUp[i]));
    } else {
        TVLog::WarningLine(Name() + ": the rock ship has no level " + std::to_string(level) +
                           "; its panel stays as loaded");
    }
    Show(*m_rockshipMeterPanel, *m_rockshipMeterPanelVideo);
    // Level 1 gives frame 0 and level 10 frame 9, although the ship has no level 10. Levels of 0
    // and below are held at frame 0, and those above 17 at frame 16.
    const int meter = std::clamp(level - 1, 0, static_cast<int>(kMeterFrames) - 1);
    BaseVideoGotoFrame(m_rockshipMeterPanelVideo->Resolve(), KeyFrame(*m_meterKeyFrames[static_cast<std::size_t>(meter)]));
    // The level goes back unclamped, so a caller compares the saved number itself.
    return level;
}

// --- the consoles -------------------------------------------------------------------

w3_z02_n070::w3_z02_n070(const TVBehaviourContext& context) : PowerConsoleLeverBase(context, kShape)
{
    // Only the subscription is made here; the panels wait for Start because their references are
    // not bound until BindMembers.
    SubscribeStart();
}

void w3_z02_n070::Start()
{
    ShowRockship();
    ShowCover();
    ShowGauges();
    ShowButton();
    ShowSwitch();
    ShowLever();
}

w3_z02_n230::w3_z02_n230(const TVBehaviourContext& context) : PowerConsoleLeverBase(context, kShape)
{
    SubscribeStart();
}

// The two arrays run in parallel: entry i of the videos belongs to the panel at entry i, as Start
// pairs them.
void w3_z02_n230::BindOwnMembers()
{
    m_bridgePanel = BindArray("m_bridge_panel", kBridges);
    m_bridgePanelVideoRetract = BindArray("m_bridge_panel_video_retract", kBridges);
    BindUnusedArray("m_bridge_panel_video_deploy", kBridges);
}

void w3_z02_n230::Start()
{
    const int level = ShowRockship();
    ShowCover();
    ShowGauges();
    ShowButton();
    ShowSwitch();
    ShowLever();
    // At any other level the bridge panels are not touched and stay as the node loaded them.
    if (level == kBridgesRetractedLevel)
        for (std::size_t i = 0; i < kBridges; ++i)
            Show(*m_bridgePanel[i], *m_bridgePanelVideoRetract[i]);
}

w3_z04_n130::w3_z04_n130(const TVBehaviourContext& context) : PowerConsoleBase(context, kShape)
{
    SubscribeStart();
}

// BindLeverMembers is not overridden, so the base's empty one runs and no rock-ship members are
// bound for this console.
void w3_z04_n130::BindOwnMembers()
{
    m_cover2Panel = Bind("m_cover2_panel");
    m_cover2PanelVideoOpen = Bind("m_cover2_panel_video_open");
    BindUnused({"m_cover2_panel_video_close", "m_cover_panel_video_close"});
}

void w3_z04_n130::Start()
{
    ShowCover();
    // The second cover is shown from references of this class, since ShowCover handles only the
    // base's cover.
    Show(*m_cover2Panel, *m_cover2PanelVideoOpen);
    ShowGauges();
    ShowButton();
    ShowSwitch();
    ShowLever();
}

}  // namespace vt
