/*
 * Builds the test data for the cell puzzle's behaviours: a manifest, the node objects it names and
 * the state rows it reads, with the state values taken from one CellState. CellCase picks the
 * builder for a class key, and each builder fills a NodeCaseWriter and returns its finished case.
 * CellNodeRecipe and CellStateRows merge the single cases into the full cell node, and LoadedCell
 * puts sounds, state and recipe into a fresh bed in that order. The path and key frame functions
 * serve builders and tests alike, so both sides agree on names and numbers.
 */
#include "tests/game/ages/vizev/cell_puzzle_case.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/loading/node_loader.h"
#include "game/ages/vizev/cell_locks_figurines.h"
#include "game/ages/vizev/cell_puzzle.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/node_case_writer.h"

namespace vt::gametest {

namespace {

constexpr std::string_view kKeyGroup = "global.state.cell_keys.";
constexpr std::string_view kOwnGroup = "global.state.cell_test.";
constexpr std::string_view kGroup = "global.state.splinter_cell_puzzle.";
// The position is the lock index used for the state arrays and key frames as well: 2 is roc, the
// default material of CellCase.
constexpr std::string_view kMaterials[4] = {"quartz", "ruby", "roc", "nara"};

using Kind = NodeCaseWriter::Kind;
using Writer = NodeCaseWriter;

std::string Indexed(std::string_view member, std::initializer_list<std::size_t> indices)
{
    return TVAIObject::ElementName(member, indices);
}

// The cell's objects: selector videos, lock textures and rails of three
// points; each class its own spare, as the family shares the node.
Writer CellWriter(std::string_view key, TVNodeLocation node)
{
    Writer::Layout layout;
    layout.spare = "spare_" + std::string(key);
    layout.videoFrames = kSelectorFrames;
    layout.textureFrames = kLockFrames;
    layout.railPoints = {0.0f, 0.5f, 1.0f};
    layout.keyGroup = std::string(kKeyGroup);
    return Writer(key, node, std::move(layout));
}

// The instrument's note sounds, named by its lines and added to the bed.
void NoteSounds(Writer& w)
{
    // The last index is the note minus one, since note 0 is silent: note 12 on selector 1 plays
    // element [set][1][11].
    for (std::size_t t = 0; t < w3_sc_music_instrument::kSoundSets; ++t)
        for (std::size_t i = 0; i < w3_sc_music_instrument::kSelectors; ++i)
            for (std::size_t k = 0; k < w3_sc_music_instrument::kHighestNote; ++k)
                w.String(Indexed("m_sound", {t, i, k}), "shared.sound." + NoteSound(t, i, k));
    // The sounds are added only when a loader calls the case's prepare step. CellNodeRecipe does
    // not carry that step over, so whoever loads the whole node has to call AddNoteSounds first.
    w.Prepare([](BehaviourTestBed& bed) { AddNoteSounds(bed); });
}

StateRow Flag(std::string_view path, bool value) { return {std::string(path), TVValueKind::Bool, value}; }

// Used by the locks and the sub-nodes, which therefore read the same state and frame variables for
// the four locks.
void LockVariables(Writer& w, const CellState& s)
{
    for (std::size_t i = 0; i < kCellLocks; ++i) {
        w.Variable(Indexed("m_lock_state_variable", {i}), {LockStatePath(i), TVValueKind::U8, s.lockStates[i]});
        w.Variable(Indexed("m_lock_current_frame_variable", {i}), {LockFramePath(i), TVValueKind::U32, s.lockFrames[i]});
    }
    w.Unused({"m_last_affected_material_variable"});
}

BehaviourCase Instrument(const CellState& s)
{
    Writer w = CellWriter(w3_sc_music_instrument::kKey, kCellNode);
    for (std::size_t i = 0; i < w3_sc_music_instrument::kSelectors; ++i) {
        StateRow note{NotePath(i), TVValueKind::U8, s.notes[i]};
        // Note 0 is legal beside the notes 1 to kHighestNote, so the limit is one more than the
        // highest note.
        note.indexLimit = w3_sc_music_instrument::kHighestNote + 1;
        w.Variable(Indexed("m_current_note_variable", {i}), note);
        w.Of(Kind::Panel, Indexed("m_select_panel", {i}));
        w.Of(Kind::Video, Indexed("m_select_panel_state", {i}));
        for (std::size_t k = 0; k < w3_sc_music_instrument::kKeyFrames; ++k)
            w.KeyFrame(Indexed("m_select_panel_state_keyframe", {i, k}), SelectorKeyFrame(k));
        w.Of(Kind::Rail, Indexed("m_rail", {i}));
    }
    NoteSounds(w);
    w.Variable("m_instrument_well_tuned_variable", Flag(std::string(kOwnGroup) + "tuned", s.tuned));
    w.Variable("m_selecteur_on_statue_variable", Flag(std::string(kOwnGroup) + "on_statue", s.onStatue));
    w.Variable("m_bavette_position_variable", Flag(kFlapPath, s.flap));
    w.Array(Kind::Alpha, "m_glare", w3_sc_music_instrument::kGlares);
    w.Array(Kind::Alpha, "m_figurines_glow", w3_sc_music_instrument::kFigurineGlows);
    w.Member({"m_nb_frames_between_keyframes", "s32", "4"}).Member({"m_rail_sensitivity", "f32", "1.5"});
    // The order is that of CellState::powers. No member names these variables, so they go in as
    // bare state rows.
    const std::string_view powers[] = {kGardenPowerPath, kDockingPowerPath, kNearestPowerPath};
    for (std::size_t p = 0; p < 3; ++p)
        w.Row({std::string(powers[p]), TVValueKind::S8, s.powers[p]});
    return w.Done();
}

BehaviourCase Utils()
{
    Writer w = CellWriter(w3_sc_utils::kKey, kCellNode);
    w.Member({"m_MinPitch", "f32", "-20"}).Member({"m_MaxPitch", "f32", "15"});
    w.Member({"m_MinYaw", "f32", "100"}).Member({"m_MaxYaw", "f32", "200"});
    w.Array(Kind::Hotspot, "m_h_to_subnodes", w3_sc_utils::kSubnodes).Of(Kind::Hotspot, "m_h_to_w3_z05_n100");
    return w.Done();
}

BehaviourCase Manager(const CellState& s)
{
    Writer w = CellWriter(w3_sc_manager::kKey, kCellNode);
    // These names must equal the ones CellNodeRecipe gives the behaviours, or the manager finds no
    // sibling in the full node.
    w.Sibling("m_lights_string", kCellLightsName).Sibling("m_music_instrument_string", "instrument");
    w.Sibling("m_utils_string", "utils").Sibling("m_locks_string", "locks").Sibling("m_figurines_string", "figurines");
    w.Variable("m_puzzle_over_variable", Flag(kPuzzleOverPath, s.over));
    w.Variable("m_bavette_position_variable", Flag(kFlapPath, s.flap));
    w.Of(Kind::Cube, "m_layer_default");
    w.String("m_layer_states[0]", "cell_inactive").String("m_layer_states[1]", "cell_active");
    w.Array(Kind::Alpha, "m_mask", w3_sc_manager::kMasks);
    w.Of(Kind::Panel, "m_slider_panel").Of(Kind::Rail, "m_rail");
    // Two-state panels: the tests expect the bridge to show state 1 once the puzzle is over, but
    // the trap to show state 0 when the power is enough, so the index does not mean the same for
    // both.
    for (std::string_view panel : {"m_bridge_panel", "m_trap_panel"}) {
        w.Of(Kind::Panel, panel);
        w.Array(Kind::Video, std::string(panel) + "_state", 2);
    }
    for (std::string_view panel : {"m_trap_button_panel", "m_gears_panel", "m_side_button_panel"})
        w.Of(Kind::Panel, panel).Of(Kind::Video, std::string(panel) + "_state");
    return w.Done();
}

BehaviourCase Locks(const CellState& s)
{
    Writer w = CellWriter(w3_sc_locks::kKey, kCellNode);
    LockVariables(w, s);
    w.Array(Kind::Panel, "m_lock_panel", kCellLocks).Array(Kind::AnimatedTexture, "m_lock_panel_state", kCellLocks);
    for (std::size_t i = 0; i < kCellLocks; ++i)
        for (std::size_t j = 0; j < w3_sc_locks::kKeyFrames; ++j)
            w.KeyFrame(Indexed("m_lock_panel_state_kf", {i, j}), LockKeyFrame(i, j), TVValueKind::U32);
    w.Member({"m_rocShake1[0][0]", "f32", "0.5"}).Member({"m_naraUnlock[2]", "f32", "1"});
    return w.Done();
}

// The class has its own lock panel, chosen by `material`, and in addition a shared panel for each
// of the four locks, so its key frames are written twice under different member names.
BehaviourCase Subnodes(const CellState& s, std::uint8_t material)
{
    Writer w = CellWriter(w3_sc_subnodes::kKey, kRocSubNode);
    // to_string promotes the byte to int, so material 2 is written as the digit 2 and not as a
    // character code.
    ManifestMember own{"m_this_material", "u8", std::to_string(material)};
    own.indexLimit = kCellLocks;
    w.Member(own);
    w.Of(Kind::Panel, "m_lock_panel").Of(Kind::AnimatedTexture, "m_lock_panel_state");
    // A material out of range takes the key frames of lock 0. LockKeyFrame is plain arithmetic, so
    // material 255 would otherwise start at frame 265, past the 120 frames of the lock textures.
    for (std::size_t j = 0; j < w3_sc_subnodes::kKeyFrames; ++j)
        w.KeyFrame(Indexed("m_lock_panel_state_kf", {j}), LockKeyFrame(material < kCellLocks ? material : 0, j),
                   TVValueKind::U32);
    LockVariables(w, s);
    w.Array(Kind::Panel, "m_shared_lock_panel", kCellLocks);
    w.Array(Kind::AnimatedTexture, "m_shared_lock_panel_state", kCellLocks);
    for (std::size_t i = 0; i < kCellLocks; ++i)
        for (std::size_t j = 0; j < w3_sc_subnodes::kKeyFrames; ++j)
            w.KeyFrame(Indexed("m_shared_lock_panel_state_kf", {i, j}), LockKeyFrame(i, j), TVValueKind::U32);
    w.Member({"m_lock_last_frame[0]", "s32", "7"}).Member({"m_lock_tourne_frame[3]", "s32", "9"});
    return w.Done();
}

BehaviourCase Figurines(const CellState& s)
{
    Writer w = CellWriter(w3_sc_figurines::kKey, kCellNode);
    w.Variable("m_is_bac_at_nara_variable", Flag(std::string(kGroup) + "bac_statuette_position", s.bacAtNara));
    w.Variable("m_statue_in_container_variable[0]",
               Flag(std::string(kGroup) + "statue_in_roc_container", s.statueInRoc));
    w.Variable("m_statue_in_container_variable[1]",
               Flag(std::string(kGroup) + "statue_in_nara_container", s.statueInNara));
    w.Variable("m_nara_roc_is_broken_variable", Flag(std::string(kGroup) + "nara_state", s.naraBroken));
    // The upper panels' four videos are one flat array while the lower ones are two by two; the
    // element names in the manifest differ accordingly.
    w.Array(Kind::Panel, "m_figurines_haut_panel", 2).Array(Kind::Video, "m_figurines_haut_panel_state", 4);
    w.Array(Kind::Panel, "m_figurines_bas_panel", 2).Array2D(Kind::Video, "m_figurines_bas_panel_state", 2, 2);
    w.Array(Kind::Alpha, "m_bac_light", w3_sc_figurines::kLights);
    w.Array(Kind::Alpha, "m_statue_in_bac_light", w3_sc_figurines::kLights);
    for (std::string_view flash : {"m_flash_d_roche_explosion_panel", "m_flash_d_sans_roche_panel",
                                   "m_flash_g_avec_roche_panel", "m_flash_g_sans_roche_panel"})
        w.Of(Kind::Panel, flash).Of(Kind::Video, std::string(flash) + "_state");
    w.Of(Kind::Panel, "m_nara_panel").Of(Kind::Video, "m_nara_panel_state");
    w.Member({"m_delay_before_flash", "s32", "500"});
    return w.Done();
}

BehaviourCase Lights(const CellState& s)
{
    Writer w = CellWriter(w3_splinter_cell_lights::kKey, kCellNode);
    w.Array(Kind::Alpha, "m_lights", w3_splinter_cell_lights::kLights);
    w.Array2D(Kind::Alpha, "m_side_glows", w3_splinter_cell_lights::kSidePairs, 2);
    w.Of(Kind::Alpha, "m_tuning_glow").Of(Kind::Reference, "m_reference_interpolator");
    // The same three rows as in the instrument's case; CellStateRows keeps one copy when both are
    // in the node.
    const std::string_view powers[] = {kGardenPowerPath, kDockingPowerPath, kNearestPowerPath};
    for (std::size_t p = 0; p < 3; ++p)
        w.Row({std::string(powers[p]), TVValueKind::S8, s.powers[p]});
    return w.Done();
}

}  // namespace

// Note n rests on key frame n + 1, so note 0 gives frame 5 and note 12 frame 41, within the 60
// frames of a selector video. Key frame 0 is already frame 2, so a video still on frame 1 is one
// that was not moved.
std::int32_t SelectorKeyFrame(std::size_t k) { return static_cast<std::int32_t>(2 + 3 * k); }
// The steps of 20 keep the four locks apart: lock 2 has 12, 32, 52 and no other lock shares a
// frame with it.
std::int32_t LockKeyFrame(std::size_t lock, std::size_t j) { return static_cast<std::int32_t>(10 + 20 * j + lock); }
// `lock` indexes kMaterials directly and must be below 4. Lock 2 gives
// global.state.splinter_cell_puzzle.lock_roc_state.
std::string LockStatePath(std::size_t lock) { return std::string(kGroup) + "lock_" + std::string(kMaterials[lock]) + "_state"; }
std::string LockFramePath(std::size_t lock) { return std::string(kGroup) + "current_frame_" + std::string(kMaterials[lock]); }
std::string NotePath(std::size_t selector) { return std::string(kOwnGroup) + "note_" + std::to_string(selector); }

std::string NoteSound(std::size_t set, std::size_t selector, std::size_t noteIndex)
{
    return "note_" + std::to_string(set) + "_" + std::to_string(selector) + "_" + std::to_string(noteIndex);
}

// Runs over the same ranges as NoteSounds, so every name in the instrument's manifest has a sound
// in the bed. Both loops have to change together.
void AddNoteSounds(BehaviourTestBed& bed)
{
    for (std::size_t t = 0; t < w3_sc_music_instrument::kSoundSets; ++t)
        for (std::size_t i = 0; i < w3_sc_music_instrument::kSelectors; ++i)
            for (std::size_t k = 0; k < w3_sc_music_instrument::kHighestNote; ++k)
                bed.sound.AddSound(NoteSound(t, i, k));
}

BehaviourCase CellCase(std::string_view key, const CellState& state, std::uint8_t material)
{
    if (key == w3_sc_music_instrument::kKey)
        return Instrument(state);
    if (key == w3_sc_utils::kKey)
        return Utils();
    if (key == w3_sc_manager::kKey)
        return Manager(state);
    if (key == w3_sc_locks::kKey)
        return Locks(state);
    if (key == w3_sc_subnodes::kKey)
        return Subnodes(state, material);
    if (key == w3_sc_figurines::kKey)
        return Figurines(state);
    if (key == w3_splinter_cell_lights::kKey)
        return Lights(state);
    // The failure is not fatal: the test is marked as failed and goes on with an empty case.
    ADD_FAILURE() << "no cell case " << key;
    return {};
}

// Collects the variables of the whole family for one bed. The utilities are left out because their
// case declares no variables, and the sub-nodes because they live in another node.
std::vector<StateRow> CellStateRows(const CellState& state)
{
    std::vector<StateRow> rows;
    // The loop runs over a member of the returned temporary, which keeps the whole case alive
    // until the loop ends, so its rows can be moved out.
    for (std::string_view key : {w3_sc_music_instrument::kKey, w3_sc_manager::kKey, w3_sc_locks::kKey,
                                 w3_sc_figurines::kKey, w3_splinter_cell_lights::kKey})
        for (StateRow& row : CellCase(key, state).state) {
            // Classes share variables, such as the flap in the instrument and the manager. The
            // first row of a path wins, and since all cases come from the same state the dropped
            // ones hold the same value.
            bool present = false;
            for (const StateRow& r : rows)
                present = present || r.path == row.path;
            if (!present)
                rows.push_back(std::move(row));
        }
    return rows;
}

NodeRecipe CellNodeRecipe()
{
    // Only objects and manifest lines are taken from the cases, so the values in this state do not
    // reach the recipe; they come from CellStateRows.
    const CellState state;
    NodeRecipe recipe;
    std::vector<std::function<void(NodeBuilder&)>> builds;
    // The manager has to stay last: the sibling test replaces the lines of the recipe's last
    // behaviour, expecting it to be the manager.
    const std::pair<std::string_view, std::string_view> family[] = {
        {w3_splinter_cell_lights::kKey, kCellLightsName}, {w3_sc_music_instrument::kKey, "instrument"},
        {w3_sc_utils::kKey, "utils"},           {w3_sc_locks::kKey, "locks"},
        {w3_sc_figurines::kKey, "figurines"},   {w3_sc_manager::kKey, "manager"}};
    for (const auto& [key, name] : family) {
        BehaviourCase c = CellCase(key, state);
        builds.push_back(c.objects);
        recipe.Behaviour(c.key, LinesOf(c.members), std::string(name));
    }
    // The list is captured by value because the recipe outlives this function and builds the
    // objects only when a bed loads it.
    recipe.Objects([builds](NodeBuilder& b) {
        for (const auto& build : builds)
            build(b);
    });
    return recipe;
}

std::unique_ptr<BehaviourTestBed> LoadedCell(const CellState& state)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    // Sounds and state precede the load because behaviours already read them while loading.
    AddNoteSounds(*bed);
    bed->SetState(CellStateRows(state));
    bed->Load(kCellNode, CellNodeRecipe());
    return bed;
}

}  // namespace vt::gametest
