// Serves the key "w1_z02_n041".
#include "game/ages/zazuvur/crystal_viewer.h"

#include <string>

#include "core/log.h"
#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Rebuilds a machine of doors, buttons, a screen and two rails each time its node is activated.
// Activate takes one snapshot with ReadState, which is either the stored variables or all zeros
// depending on the previous node, and passes it to ShowDoor and ShowScreen. These look up frame
// variables in flat tables indexed by shape and colour, with InTable guarding the index. The
// antenna variable is read apart from the snapshot and decides on the doors and the static loop.
// BindReferences must have run first, as it fills the references and sizes the largest table.
constexpr std::string_view kPlayWhiteNoise = "w1_z02_n041.snd_play_white_noise";
constexpr std::string_view kStopWhiteNoise = "w1_z02_n041.snd_stop_white_noise";
constexpr std::string_view kSeenCrystalViewer =
    "global.state.personality_test.player_personality_w1_z02_n041_SeeDavurCrystalViewer";

// This helper and the two after it turn a list index into the object itself, or into null when the
// list gives no reference there.
TVVideoSurface* PanelAt(const std::vector<std::unique_ptr<TVVideoSurfaceRef>>& panels, std::size_t i)
{
    TVVideoSurfaceRef* panel = Element(panels, i);
    return panel != nullptr ? panel->Get() : nullptr;
}

TVBase* VideoAt(const std::vector<std::unique_ptr<TVBaseRef>>& videos, std::size_t i)
{
    TVBaseRef* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

TVStateVariable* VariableAt(const std::vector<std::unique_ptr<TVVariableRef>>& variables, std::size_t i)
{
    TVVariableRef* variable = Element(variables, i);
    return variable != nullptr ? variable->Get() : nullptr;
}

}  // namespace

w1_z02_n041::w1_z02_n041(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z02_n041::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // Its start does nothing; it is only there, as in the game.
    SubscribeStart();
}

void w1_z02_n041::BindReferences()
{
    m_Activated = MemberOr<bool>("m_Activated", false);
    m_bt_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_bt_panel", kButtons);
    m_bt_panel_state = BindArrayOf<TVBaseRef>(*this, "m_bt_panel_state", kButtons);
    m_crystal_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_crystal_panel", kDoors);
    m_crystal_panel_state = BindArrayOf<TVBaseRef>(*this, "m_crystal_panel_state", kDoors);
    m_door_panel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_door_panel", kDoors);
    m_door_panel_state = BindArrayOf<TVBaseRef>(*this, "m_door_panel_state", kDoors);
    m_door_panel_state_kf_open = BindArrayOf<TVVariableRef>(*this, "m_door_panel_state_kf_open", kDoors);
    // BindRefArray3D is given the table together with its extents, so the slots are made first: 5
    // doors x 8 shapes x 6 colours = 240.
    m_crystal_panel_state_kf = std::vector<std::unique_ptr<TVVariableRef>>(kDoors * kShapes * kColours);
    BindRefArray3D<TVVariableRef>(m_crystal_panel_state_kf, kDoors, kShapes, kColours, "m_crystal_panel_state_kf");
    BindRef(m_screen_panel, "m_screen_panel");
    BindRef(m_screen_panel_state, "m_screen_panel_state");
    m_screen_panel_state_kf = BindArray2DOf<TVVariableRef>(*this, "m_screen_panel_state_kf", kShapes, kColours);
    BindRef(m_slider_panel, "m_slider_panel");
    BindRef(m_slider_panel_state, "m_slider_panel_state");
    BindRef(m_reostat_panel, "m_reostat_panel");
    BindRef(m_reostat_panel_state, "m_reostat_panel_state");
    BindRef(m_sliderRail, "m_sliderRail");
    BindRef(m_reostatRail, "m_reostatRail");
    BindRef(m_antennaActivated_variable, "m_antennaActivated_variable");
    BindRef(m_currentCrystalColor_variable, "m_currentCrystalColor_variable");
    BindRef(m_currentCrystalShape_variable, "m_currentCrystalShape_variable");
    m_doorOpen_variable = BindArrayOf<TVVariableRef>(*this, "m_doorOpen_variable", kDoors);
    m_doorColor_variable = BindArrayOf<TVVariableRef>(*this, "m_doorColor_variable", kDoors);
    m_doorShape_variable = BindArrayOf<TVVariableRef>(*this, "m_doorShape_variable", kDoors);
    BindRef(m_static_panel, "m_static_panel");
    BindRef(m_static_panel_loop_state, "m_static_panel_loop_state");
    BindRef(m_lightsetGlitch, "m_lightsetGlitch");

    m_playWhiteNoise = std::make_unique<TVCommandBlockRef>(Scene(), std::string(kPlayWhiteNoise));
    m_stopWhiteNoise = std::make_unique<TVCommandBlockRef>(Scene(), std::string(kStopWhiteNoise));
    m_seenCrystalViewer = std::make_unique<TVVariableRef>(Scene(), std::string(kSeenCrystalViewer));
    BindUnusedRefs(*this, m_unused,
                   {"m_mainScreen_panel", "m_sliderHotspot", "m_reostatHotspot", "m_static_panel_atr_state",
                    "m_soundWrongSequence", "m_soundRightScreenTurnsOn", "m_soundCrystalComing",
                    "m_soundCrystalGoing"});
    for (const auto& [member, count] : {std::pair<std::string_view, std::size_t>{"m_mainScreen_panel_state", 5},
                                        {"m_reostat_panel_state_kf", 6},
                                        {"m_slider_panel_state_kf", 9}})
        for (auto& reference : BindArrayOf<TVBaseRef>(*this, member, count))
            m_unused.push_back(std::move(reference));
    for (std::string_view member : {"m_timeToWaitForCrystal", "m_timeToGoback", "m_railContextualState",
                                    "m_railGrabState", "m_TimeOfShortGlitch", "m_timeToWaitCrystalComing"})
        m_unusedNumbers.push_back(MemberOr<std::uint32_t>(member, 0));
    ReadArray3D<std::uint8_t>(m_CrystalPerSolutionForDoor, 5, 5, 2, "CrystalPerSolutionForDoor");
}

// A game just opened was walked into from nowhere: its previous node is
// empty, or the reset node's name that the loader gives then.
bool w1_z02_n041::CameFromNowhere() const
{
    // Without a loader there is no previous node to judge by, and the stored state is used.
    if (m_context.nodes == nullptr)
        return true;
    const std::string& previous = m_context.nodes->PreviousNodeName();
    if (previous.empty() || previous == TVNodeLoader::kResetNodeName)
        return true;
    // This case is a real walk from another node. The node number is not compared, so the whole of
    // that zone counts.
    return m_context.nodes->Previous().world == 6 && m_context.nodes->Previous().zone == 6;
}

// The early return leaves the variables unread and gives the zeroed state: no crystal anywhere,
// doors closed and colour 0. ShowScreen then hides the screen, and both rails go to point 0.
w1_z02_n041::MachineState w1_z02_n041::ReadState() const
{
    MachineState state;
    if (!CameFromNowhere())
        return state;
    TVScriptWarnings* warnings = m_context.warnings;
    state.current.colour = GetVariableU32(Typed(m_currentCrystalColor_variable), warnings);
    state.current.shape = GetVariableU32(Typed(m_currentCrystalShape_variable), warnings);
    for (std::size_t d = 0; d < kDoors; ++d) {
        state.open[d] = GetVariableBool(VariableAt(m_doorOpen_variable, d), warnings);
        state.doors[d].colour = GetVariableU32(VariableAt(m_doorColor_variable, d), warnings);
        state.doors[d].shape = GetVariableU32(VariableAt(m_doorShape_variable, d), warnings);
    }
    return state;
}

// Callers test for shape 0 first, since an empty place would otherwise be reported as a bad
// crystal. Shape 8 with colour 5 is the last pair accepted; shape 9 or colour 6 is refused. The
// warning flag is shared by the doors and the screen and is not cleared again, so later bad
// crystals stay silent.
bool w1_z02_n041::InTable(Crystal crystal)
{
    if (crystal.shape >= 1 && crystal.shape <= kShapes && crystal.colour < kColours)
        return true;
    if (!m_reportedCrystal) {
        m_reportedCrystal = true;
        TVLog::WarningLine(Name() + ": no crystal of shape " + std::to_string(crystal.shape) + " and colour " +
                           std::to_string(crystal.colour) + "; its panel stays at its video's start");
    }
    return false;
}

void w1_z02_n041::ShowDoor(std::size_t d, const MachineState& state)
{
    TVBase* door = VideoAt(m_door_panel_state, d);
    PanelSetStateVideo(PanelAt(m_door_panel, d), door);
    // The panel has its video by now, and only an open door moves it on to the open frame; a
    // closed one stays as PanelSetStateVideo left it.
    if (state.open[d])
        VideoGotoFrameOfVariable(door, VariableAt(m_door_panel_state_kf_open, d));
    TVVideoSurface* crystalPanel = PanelAt(m_crystal_panel, d);
    TVBase* crystal = VideoAt(m_crystal_panel_state, d);
    PanelSetStateVideo(crystalPanel, crystal);
    const Crystal held = state.doors[d];
    // Shapes count from 1 but the table from 0, hence the - 1. Door 2 with shape 3 and colour 4
    // gives (2 * 8 + 3 - 1) * 6 + 4 = 112; the last entry, door 4 with shape 8 and colour 5, is
    // 239.
    if (held.shape != 0 && InTable(held))
        VideoGotoFrameOfVariable(
            crystal, VariableAt(m_crystal_panel_state_kf, (d * kShapes + held.shape - 1) * kColours + held.colour));
    // Visibility follows the door and not the crystal: a crystal behind a closed door has its
    // frame set but stays hidden.
    GeometrySetVisibility(crystalPanel, state.open[d]);
}

void w1_z02_n041::ShowScreen(Crystal current)
{
    TVVideoSurface* screen = Typed(m_screen_panel);
    TVBase* video = Resolved(m_screen_panel_state);
    PanelSetStateVideo(screen, video);
    // Shape 0 must be caught before the index is formed, because the shape is unsigned and 0 - 1
    // would wrap to a huge number. Shape 1 with colour 0 reads entry 0, and shape 8 with colour 5
    // reads entry 47.
    if (current.shape == 0)
        GeometrySetVisibility(screen, false);
    else if (InTable(current))
        VideoGotoFrameOfVariable(video,
                                 VariableAt(m_screen_panel_state_kf, (current.shape - 1) * kColours + current.colour));
}

void w1_z02_n041::Activate()
{
    // One snapshot serves the doors, the screen and the rails, so they agree with each other.
    const MachineState state = ReadState();
    const bool antenna = GetVariableBool(Typed(m_antennaActivated_variable), m_context.warnings);
    // Switched off for good: the doors go back to their start once, and are
    // left as the node's data has them from then on.
    if (m_Activated && !antenna) {
        m_Activated = false;
        for (std::size_t d = 0; d < kDoors; ++d)
            PanelSetStateVideo(PanelAt(m_door_panel, d), VideoAt(m_door_panel_state, d));
    }
    // One loop serves the doors and the buttons of the same index, which relies on there being at
    // least as many buttons as doors.
    for (std::size_t d = 0; d < kDoors; ++d) {
        // The block above clears the flag when the antenna is off, so doors are shown from the
        // state only while the antenna is on too.
        if (m_Activated)
            ShowDoor(d, state);
        PanelSetStateVideo(PanelAt(m_bt_panel, d), VideoAt(m_bt_panel_state, d));
    }
    // The sixth button has no door beside it, so the loop over five doors does not reach it. The
    // two counts must stay one apart for this line to complete the row.
    PanelSetStateVideo(PanelAt(m_bt_panel, kButtons - 1), VideoAt(m_bt_panel_state, kButtons - 1));
    ShowScreen(state.current);
    PanelSetStateVideo(Typed(m_slider_panel), Resolved(m_slider_panel_state));
    PanelSetStateVideo(Typed(m_reostat_panel), Resolved(m_reostat_panel_state));
    // The rail points use the numbers as stored: shape 0 is the slider's point for no crystal, so
    // nothing is subtracted here as it is for the frame tables.
    RailGotoPoint(Typed(m_sliderRail), state.current.shape);
    RailGotoPoint(Typed(m_reostatRail), state.current.colour);
    // The static loop is set up and started only with the antenna on; otherwise its panel is left
    // alone.
    if (antenna) {
        TVBase* loop = Resolved(m_static_panel_loop_state);
        PanelSetStateVideo(Typed(m_static_panel), loop);
        VideoSetLooping(loop, true);
        VideoPlay(loop);
        // Played and stopped at once: the glitch lightset ends stopped.
        TVLightset* glitch = Typed(m_lightsetGlitch);
        LightsetPlay(glitch);
        LightsetStop(glitch);
    }
}

// Activate already leaves the lightset stopped, so this ends a glitch that was started while the
// node was active.
void w1_z02_n041::Deactivate()
{
    LightsetStop(Typed(m_lightsetGlitch));
}

}  // namespace vt
