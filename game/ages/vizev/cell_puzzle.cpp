// Serves the keys "w3_sc_music_instrument", "w3_sc_utils" and "w3_sc_manager".
#include "game/ages/vizev/cell_puzzle.h"

#include <algorithm>
#include <string>

#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "core/services/sound_services.h"
#include "game/ages/vizev/cell_locks_figurines.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_node.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// The rock ship's consoles whose powers the notes share out.
constexpr std::string_view kPowerPaths[] = {
    "global.state.rockship_puzzle.n070_power",
    "global.state.rockship_puzzle.n230_power",
    "global.state.rockship_puzzle.z04n130_power",
};

}  // namespace

// --- w3_sc_music_instrument ---

w3_sc_music_instrument::w3_sc_music_instrument(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_sc_music_instrument::BindMembers()
{
    m_currentNoteVariable = BindArray("m_current_note_variable", kSelectors);
    m_selectPanel = BindArray("m_select_panel", kSelectors);
    m_selectPanelState = BindArray("m_select_panel_state", kSelectors);
    m_selectPanelStateKeyframe = BindArray2D("m_select_panel_state_keyframe", kSelectors, kKeyFrames);
    m_rail = BindArray("m_rail", kSelectors);
    // Sized before binding, which fills the list in place. Note 0 is silence and has no entry, so
    // a selector has kHighestNote sounds in a set.
    m_sound = RefList(kSoundSets * kSelectors * kHighestNote);
    BindRefArray3D<TVBaseRef>(m_sound, kSoundSets, kSelectors, kHighestNote, "m_sound");
    m_instrumentWellTunedVariable = Bind("m_instrument_well_tuned_variable");
    m_selecteurOnStatueVariable = Bind("m_selecteur_on_statue_variable");
    m_bavettePositionVariable = Bind("m_bavette_position_variable");
    m_glare = BindArray("m_glare", kGlares);
    m_figurinesGlow = BindArray("m_figurines_glow", kFigurineGlows);
    ReadUnusedNumbers({"m_nb_frames_between_keyframes"});
    ReadUnusedFloats({"m_rail_sensitivity"});
}

void w3_sc_music_instrument::Start()
{
    // Comes first because it fills m_notes, which the sums, PlayNote and UpdateGlows read.
    for (std::size_t i = 0; i < kSelectors; ++i)
        ShowSelector(i);
    if (ReadState(*m_bavettePositionVariable, TVValueKind::Bool) == 0)
        for (const std::unique_ptr<TVBaseRef>& rail : m_rail)
            Enable(*rail, false);

    // Three s8 powers and three u8 notes always fit the s16 the game sums in.
    int total = 0;
    for (std::string_view path : kPowerPaths) {
        TVBaseRef power(Scene(), std::string(path));
        total += ReadState(power, TVValueKind::S8);
    }
    int notes = 0;
    for (std::uint8_t note : m_notes)
        notes += note;
    // The powers sum to between -384 and 381, and less three notes of up to 255 the rest is no
    // lower than -1149, well inside s16.
    m_totalPower = static_cast<std::int16_t>(total);
    // Below 0 when the notes exceed the power: power 10 and notes 3, 4 and 5 leave -2. The manager
    // takes that as no power.
    m_remainingPower = static_cast<std::int16_t>(total - notes);

    if (ReadState(*m_selecteurOnStatueVariable, TVValueKind::Bool) == 0)
        for (std::size_t i = 0; i < kSelectors; ++i) {
            // Reset so that PlayNote does not take the note of an earlier Start for one still
            // playing and return at once. A selector on note 0 then stays silent.
            m_playingNotes[i] = 0;
            PlayNote(i, m_notes[i]);
        }
    UpdateGlows();
}

void w3_sc_music_instrument::ShowSelector(std::size_t selector)
{
    const auto note = static_cast<std::uint8_t>(ReadState(*m_currentNoteVariable[selector], TVValueKind::U8));
    // Stored before the range check, so a note above kHighestNote still counts in the sums and the
    // glows although its video and rail do not move.
    m_notes[selector] = note;
    Show(*m_selectPanel[selector], *m_selectPanelState[selector]);
    if (note > kHighestNote) {
        TVLog::WarningLine(Name() + ": selector " + std::to_string(selector) + " holds note " + std::to_string(note) +
                           ", above " + std::to_string(kHighestNote) + "; its video and rail stay where they are");
        return;
    }
    // Note 0 takes entry 1 of the selector's row, so note 3 of selector 1 is at kKeyFrames + 4. A
    // row must have at least kHighestNote + 2 entries, or a high note would read the next
    // selector's.
    const std::size_t keyFrame = selector * kKeyFrames + note + 1u;
    BaseVideoGotoFrame(m_selectPanelState[selector]->Resolve(), KeyFrame(*m_selectPanelStateKeyframe[keyFrame]));
    // The position is the note in twelfths, so note 6 gives 0.5. Dividing by 12.0 matters: with
    // integers, notes below 12 would give 0.
    if (auto* rail = As<TVRail>(*m_rail[selector]))
        rail->SetPosition(static_cast<float>(note / 12.0));
}

void w3_sc_music_instrument::SetFlag(bool enabled)
{
    for (const std::unique_ptr<TVBaseRef>& rail : m_rail)
        Enable(*rail, enabled);
    m_enabled = enabled;
}

void w3_sc_music_instrument::ShowSelectors(bool visible) const
{
    for (const std::unique_ptr<TVBaseRef>& panel : m_selectPanel)
        GeometrySetVisibility(As<TVDrawable>(*panel), visible);
}

TVSoundObject* w3_sc_music_instrument::SoundOf(std::size_t set, std::size_t selector, std::uint8_t note) const
{
    // Both ends matter for the index below: note 0 would land one entry before the selector's row,
    // and a note above the highest in the row after it.
    if (note == 0 || note > kHighestNote)
        return nullptr;
    // Laid out as set, selector, note: set 1, selector 2, note 3 is at (kSelectors + 2) *
    // kHighestNote + 2.
    TVBaseRef& sound = *m_sound[(set * kSelectors + selector) * kHighestNote + note - 1u];
    auto* object = As<TVSoundObject>(sound);
    if (object == nullptr && sound.Resolve() == nullptr)
        TVLog::WarningLine(Name() + ": \"" + sound.Name() + "\" names no sound; note " + std::to_string(note) +
                           " of selector " + std::to_string(selector) + " stays silent");
    return object;
}

void w3_sc_music_instrument::PlayNote(std::size_t selector, std::uint8_t note)
{
    // A note already sounding is left to go on rather than started again.
    if (note == m_playingNotes[selector])
        return;
    const std::size_t set = ReadState(*m_instrumentWellTunedVariable, TVValueKind::Bool) != 0 ? 1 : 0;
    if (TVSoundObject* playing = SoundOf(set, selector, m_playingNotes[selector]))
        playing->Stop();
    if (TVSoundObject* sound = SoundOf(set, selector, note))
        sound->Play();
    // Recorded even if no sound was found, so a repeat of the same note returns above and gives no
    // second warning.
    m_playingNotes[selector] = note;
}

void w3_sc_music_instrument::UpdateGlows() const
{
    // Without power the share has no meaning: no glow. Notes above the power
    // give a share above 1, and an alpha goes no higher than 1.
    float ratio = 0.0f;
    // Also keeps the division from a zero total; the powers are signed, so the total can be
    // negative too.
    if (m_totalPower > 0) {
        int notes = 0;
        for (std::uint8_t note : m_notes)
            notes += note;
        // Notes 3, 4 and 2 against power 12 give 0.75; notes adding up to 15 give 1.25, which the
        // figurine glows cut to an alpha of 1.
        ratio = static_cast<float>(notes) / static_cast<float>(m_totalPower);
    }
    const bool lit = ratio >= kGlowThreshold;
    for (const std::unique_ptr<TVBaseRef>& glare : m_glare)
        if (auto* drawable = As<TVDrawable>(*glare)) {
            // The flag itself, past whatever a class does on showing.
            drawable->TVDrawable::SetVisible(lit);
            if (lit)
                drawable->SetAlpha(std::min(kGlareAlphaScale * ratio, 1.0f));
        }
    // These differ from the glares in two ways: SetVisible is called normally, so a derived
    // class's own version runs, and the share is the alpha unscaled.
    for (const std::unique_ptr<TVBaseRef>& glow : m_figurinesGlow)
        if (auto* drawable = As<TVDrawable>(*glow)) {
            drawable->SetVisible(lit);
            if (lit)
                drawable->SetAlpha(std::min(ratio, 1.0f));
        }
}

// --- w3_sc_utils ---

w3_sc_utils::w3_sc_utils(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w3_sc_utils::BindMembers()
{
    m_minPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_maxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_minYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_maxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    m_hToSubnodes = BindArray("m_h_to_subnodes", kSubnodes);
    m_hToW3Z05N100 = Bind("m_h_to_w3_z05_n100");
}

void w3_sc_utils::Start()
{
    if (TVCameraController* cameras = m_context.cameras) {
        cameras->SetPitchMin(m_minPitch);
        cameras->SetPitchMax(m_maxPitch);
        cameras->SetYawLimits(m_minYaw, m_maxYaw);
    }
}

// Undoes what Start set, so that the limits of this node do not stay on in the next one.
void w3_sc_utils::Stop()
{
    if (TVCameraController* cameras = m_context.cameras)
        cameras->ResetAngleLimits();
}

void w3_sc_utils::EnableSubnodeHotspots(bool enabled) const
{
    for (const std::unique_ptr<TVBaseRef>& hotspot : m_hToSubnodes)
        Enable(*hotspot, enabled);
}

void w3_sc_utils::EnableReturnHotspot(bool enabled) const
{
    Enable(*m_hToW3Z05N100, enabled);
}

// --- w3_sc_manager ---

w3_sc_manager::w3_sc_manager(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    // A tick and not Start, because the set-up uses results of the siblings' own Start, such as
    // the remaining power the instrument works out there.
    SubscribeTick();
}

void w3_sc_manager::BindMembers()
{
    m_lightsString = Bind("m_lights_string");
    m_musicInstrumentString = Bind("m_music_instrument_string");
    m_utilsString = Bind("m_utils_string");
    m_locksString = Bind("m_locks_string");
    m_figurinesString = Bind("m_figurines_string");
    m_puzzleOverVariable = Bind("m_puzzle_over_variable");
    m_bavettePositionVariable = Bind("m_bavette_position_variable");
    m_layerDefault = Bind("m_layer_default");
    for (std::size_t i = 0; i < m_layerStates.size(); ++i)
        m_layerStates[i] = MemberOr<std::string>(ElementName("m_layer_states", {i}), std::string());
    m_mask = BindArray("m_mask", kMasks);
    m_sliderPanel = Bind("m_slider_panel");
    m_rail = Bind("m_rail");
    m_bridgePanel = Bind("m_bridge_panel");
    m_bridgePanelState = BindArray("m_bridge_panel_state", 2);
    m_trapPanel = Bind("m_trap_panel");
    m_trapPanelState = BindArray("m_trap_panel_state", 2);
    m_trapButtonPanel = Bind("m_trap_button_panel");
    m_trapButtonPanelState = Bind("m_trap_button_panel_state");
    m_gearsPanel = Bind("m_gears_panel");
    m_gearsPanelState = Bind("m_gears_panel_state");
    m_sideButtonPanel = Bind("m_side_button_panel");
    m_sideButtonPanelState = Bind("m_side_button_panel_state");
}

// Null for a missing object and for one of another class, but the warning is for the missing one.
// The callers test for null and leave out the steps concerned. T must have a kKey.
template <typename T>
T* w3_sc_manager::Sibling(TVBaseRef& path) const
{
    auto* sibling = As<T>(path);
    if (sibling == nullptr && path.Resolve() == nullptr)
        TVLog::WarningLine(Name() + ": \"" + path.Name() + "\" names no " + std::string(T::kKey) +
                           "; its steps are left out");
    return sibling;
}

void w3_sc_manager::Tick()
{
    // Done first, so that the set-up below runs once and not on each tick.
    UnsubscribeTick();
    m_siblings.lights = Sibling<w3_splinter_cell_lights>(*m_lightsString);
    m_siblings.instrument = Sibling<w3_sc_music_instrument>(*m_musicInstrumentString);
    m_siblings.utils = Sibling<w3_sc_utils>(*m_utilsString);
    m_siblings.locks = Sibling<w3_sc_locks>(*m_locksString);
    m_siblings.figurines = Sibling<w3_sc_figurines>(*m_figurinesString);

    // Off in one case of four: the puzzle is over and the flap is not in place. Puzzle over with
    // the flap in place still counts as on.
    const bool on = !(PuzzleOver() && !FlapInPlace());
    SetCellActive(on);
    Show(*m_bridgePanel, *m_bridgePanelState[PuzzleOver() ? 1 : 0]);
    // Must follow SetCellActive, which hides the gears panel; SetupTrap then sets it to `on`. The
    // other way round the gears would stay hidden.
    SetupTrap(on);
    Show(*m_sideButtonPanel, *m_sideButtonPanelState);
}

bool w3_sc_manager::PuzzleOver() const
{
    return ReadState(*m_puzzleOverVariable, TVValueKind::Bool) != 0;
}

bool w3_sc_manager::FlapInPlace() const
{
    return ReadState(*m_bavettePositionVariable, TVValueKind::Bool) != 0;
}

void w3_sc_manager::SetCellActive(bool on) const
{
    if (auto* layer = As<TVCubeNode>(*m_layerDefault))
        layer->SetLayerState(m_layerStates[on ? 1 : 0]);
    for (const std::unique_ptr<TVBaseRef>& mask : m_mask)
        SetVisible(*mask, on);
    if (m_siblings.instrument != nullptr)
        m_siblings.instrument->ShowSelectors(on);

    // No instrument leaves no power for the lights.
    const int remaining = m_siblings.instrument != nullptr ? m_siblings.instrument->GetRemainingPower() : 0;
    if (m_siblings.lights != nullptr) {
        // The test for above 0 comes before the cast: -2 would turn into 4294967294. When Tick
        // finds the cell off, the flap is not in place, so the lights go off as well.
        if (remaining > 0 && FlapInPlace())
            m_siblings.lights->LightsOn(static_cast<std::uint32_t>(remaining));
        else
            m_siblings.lights->LightsOff();
    }

    Enable(*m_rail, on);
    SetVisible(*m_sliderPanel, on);
    SetVisible(*m_trapPanel, on);
    SetVisible(*m_trapButtonPanel, on);
    SetVisible(*m_gearsPanel, false);
    if (m_siblings.utils != nullptr) {
        // The two kinds of hotspot are not plain opposites. Puzzle not over: sub-nodes on, return
        // off. Over with the flap away: return on, sub-nodes off. Over with the flap in place:
        // both off.
        m_siblings.utils->EnableReturnHotspot(!on);
        m_siblings.utils->EnableSubnodeHotspots(on && !PuzzleOver());
    }
    if (m_siblings.locks != nullptr)
        m_siblings.locks->ShowLockPanels(on);
    if (m_siblings.figurines != nullptr)
        m_siblings.figurines->ShowLights(on);
}

void w3_sc_manager::SetupTrap(bool on) const
{
    // No lights read as no power.
    const int power = m_siblings.lights != nullptr ? m_siblings.lights->TotalPower() : 0;
    // With enough power the trap takes state 0 and its video is set to frame 1; otherwise it takes
    // state 1 and no frame is set.
    if (power >= kTrapPower) {
        Show(*m_trapPanel, *m_trapPanelState[0]);
        BaseVideoGotoFrame(m_trapPanelState[0]->Resolve(), 1);
    } else {
        Show(*m_trapPanel, *m_trapPanelState[1]);
    }
    Show(*m_trapButtonPanel, *m_trapButtonPanelState);
    Show(*m_gearsPanel, *m_gearsPanelState);
    AtlasNodeSetLayerIndex(As<TVDrawable>(*m_trapPanel), 1);
    AtlasNodeSetLayerIndex(As<TVDrawable>(*m_trapButtonPanel), 2);
    Enable(*m_trapPanel, on);
    // The button is shown along with the cell but disabled whether `on` is true or false, so it
    // can be seen without being usable yet.
    Enable(*m_trapButtonPanel, false);
    SetVisible(*m_trapButtonPanel, on);
    SetVisible(*m_gearsPanel, on);
}

}  // namespace vt
