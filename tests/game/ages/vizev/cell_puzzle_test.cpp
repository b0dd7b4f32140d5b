// The cell puzzle's instrument, manager and utilities: the selectors' frames,
// rails and notes by the variables, the glows by the share of power the notes
// take, the cell's panels, hotspots, locks and lights by the puzzle's state
// (its one run after every Start), and the camera limits while in the cell.
#include "game/ages/vizev/cell_puzzle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/model/state_rules/vizev_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "game/ages/vizev/cell_locks_figurines.h"
#include "game/ages/vizev/statuette_nodes_cell_lights.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "tests/game/ages/vizev/cell_puzzle_case.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Instrument = w3_sc_music_instrument;

// Loads one class without its family, named by its own key so that tests can find it by that key.
// No frame is run here, so whatever a test sees straight afterwards was done by the load itself.
std::unique_ptr<BehaviourTestBed> LoadedAlone(const BehaviourCase& c)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    // A case without extra needs has an empty prepare function, and calling that would throw.
    if (c.prepare)
        c.prepare(*bed);
    bed->SetState(c.state);
    NodeRecipe recipe;
    recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members), c.key);
    bed->Load(c.node, recipe);
    return bed;
}

// A missing object is reported here and then counts as hidden, so a check that expects false
// cannot pass unnoticed on a misspelt member.
bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    auto* drawable = bed.Find<TVDrawable>(ObjectOf(member));
    EXPECT_NE(drawable, nullptr) << member;
    return drawable != nullptr && drawable->IsVisible();
}

float AlphaOf(BehaviourTestBed& bed, std::string_view member)
{
    // The member must name an existing AlphaDrawable, as the result of Find is used without a
    // check.
    return bed.Find<AlphaDrawable>(ObjectOf(member))->alpha;
}

// The sounds that play, as "note_<set>_<selector>_<index>".
std::vector<std::string> Playing(BehaviourTestBed& bed)
{
    // The result is ordered by set, selector and index. Expected lists must use the same order,
    // because the vectors are compared element by element.
    std::vector<std::string> playing;
    for (std::size_t t = 0; t < Instrument::kSoundSets; ++t)
        for (std::size_t i = 0; i < Instrument::kSelectors; ++i)
            for (std::size_t k = 0; k < Instrument::kHighestNote; ++k)
                if (bed.sound.Sound(NoteSound(t, i, k))->IsPlaying())
                    playing.push_back(NoteSound(t, i, k));
    return playing;
}

// Each row loads the instrument alone and checks it without running a frame, so the load by itself
// must bring videos, rails, sounds and glows in line with the variables.
TEST(CellInstrument, SelectorsNotesAndGlowsFollowTheVariables)
{
    constexpr std::uint32_t kStill = 1;  // a video no step moved
    struct Row {
        const char* what;
        std::array<std::int64_t, 3> notes;
        bool tuned;
        bool onStatue;
        std::array<std::int64_t, 3> powers;
        // A note n from 0 to 12 gives frame 5 + 3 n: note 1 is 8, note 4 is 17 and note 12 is 41.
        std::array<std::uint32_t, 3> frames;
        // The rail position is the note divided by 12; a note above 12 leaves the rail at 0.
        std::array<float, 3> railTimes;
        std::vector<std::string> playing;
        // The sum of the three consoles. It needs more than the eight bits of one console: 127
        // three times is 381.
        std::int16_t total;
        // The total minus the sum of the notes. It is not held at zero: a total of 2 with note 4
        // leaves -2.
        std::int16_t remaining;
        bool lit;
        // The expected alphas follow from the share, the sum of the notes over the total power.
        // The figurine glow is the share itself and the glare is 0.85 of it, each limited to 1.
        // Rows that light nothing expect -1.
        float glareAlpha;
        float glowAlpha;
    };
    // In the second row the notes 1, 12 and 3 add up to 16 of 20, a share of 0.8, so the glow is
    // 0.8, the glare 0.68 and 4 power remains. The limit applies after the factor: note 4 on a
    // power of 2 is a share of 2, the glare would be 1.7 and becomes 1, whereas limiting the share
    // first would give 0.85. The bound for lighting is inclusive, as 1 of 20 lights and 1 of 21
    // does not.
    const Row rows[] = {
        {"notes 0 rest at key frame 1", {0, 0, 0}, false, false, {10, 5, 5}, {5, 5, 5}, {0, 0, 0}, {}, 20, 20, false, -1, -1},
        {"one note each, badly tuned", {1, 12, 3}, false, false, {10, 5, 5}, {8, 41, 14}, {1 / 12.0f, 1.0f, 0.25f},
         {"note_0_0_0", "note_0_1_11", "note_0_2_2"}, 20, 4, true, 0.85f * 0.8f, 0.8f},
        {"well tuned plays set 1", {2, 0, 0}, true, false, {20, 0, 0}, {11, 5, 5}, {2 / 12.0f, 0, 0}, {"note_1_0_1"}, 20, 18,
         true, 0.085f, 0.1f},
        {"on the statue nothing sounds", {2, 0, 0}, true, true, {20, 0, 0}, {11, 5, 5}, {2 / 12.0f, 0, 0}, {}, 20, 18, true,
         0.085f, 0.1f},
        {"a share of 0.05 lights", {1, 0, 0}, false, false, {20, 0, 0}, {8, 5, 5}, {1 / 12.0f, 0, 0}, {"note_0_0_0"}, 20, 19,
         true, 0.85f * 0.05f, 0.05f},
        {"a share under 0.05 lights nothing", {1, 0, 0}, false, false, {21, 0, 0}, {8, 5, 5}, {1 / 12.0f, 0, 0},
         {"note_0_0_0"}, 21, 20, false, -1, -1},
        {"notes twice the power clamp at 1", {4, 0, 0}, false, false, {2, 0, 0}, {17, 5, 5}, {4 / 12.0f, 0, 0},
         {"note_0_0_3"}, 2, -2, true, 1.0f, 1.0f},
        {"no power lights nothing", {3, 0, 0}, false, false, {0, 0, 0}, {14, 5, 5}, {0.25f, 0, 0}, {"note_0_0_2"}, 0, -3,
         false, -1, -1},
        {"a negative total lights nothing", {3, 0, 0}, false, false, {-3, 0, 0}, {14, 5, 5}, {0.25f, 0, 0},
         {"note_0_0_2"}, -3, -6, false, -1, -1},
        {"note 13 moves nothing and sounds nothing", {13, 0, 0}, false, false, {20, 0, 0}, {kStill, 5, 5}, {0, 0, 0}, {},
         20, 7, true, 0.85f * 0.65f, 0.65f},
        {"note 255 is read as it is", {255, 0, 0}, false, false, {127, 127, 127}, {kStill, 5, 5}, {0, 0, 0}, {}, 381, 126,
         true, 0.85f * 255 / 381.0f, 255 / 381.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CellState state;
        state.notes = row.notes;
        state.tuned = row.tuned;
        state.onStatue = row.onStatue;
        state.powers = row.powers;
        // A fresh bed for each row, so no sound, alpha or warning carries over from the row
        // before.
        auto bed = LoadedAlone(CellCase(Instrument::kKey, state));
        auto* instrument = bed->Find<Instrument>(Instrument::kKey);
        ASSERT_NE(instrument, nullptr) << bed->LogSinceStart();
        for (std::size_t i = 0; i < Instrument::kSelectors; ++i) {
            const std::string video = "m_select_panel_state[" + std::to_string(i) + "]";
            // The panel shows its video in every row, also when the note is out of range and the
            // video stays on its first frame.
            EXPECT_EQ(ShownOn(*bed, "m_select_panel[" + std::to_string(i) + "]"), ObjectNamed(*bed, video));
            EXPECT_EQ(FrameOf(*bed, video), row.frames[i]) << "selector " << i;
            EXPECT_FLOAT_EQ(bed->Find<TVRail>(ObjectOf("m_rail[" + std::to_string(i) + "]"))->Position(),
                            row.railTimes[i]);
        }
        EXPECT_EQ(Playing(*bed), row.playing);
        EXPECT_EQ(instrument->TotalPower(), row.total);
        EXPECT_EQ(instrument->GetRemainingPower(), row.remaining);
        for (std::size_t g = 0; g < Instrument::kGlares; ++g) {
            const std::string glare = "m_glare[" + std::to_string(g) + "]";
            EXPECT_EQ(Visible(*bed, glare), row.lit);
            EXPECT_FLOAT_EQ(AlphaOf(*bed, glare), row.glareAlpha);
        }
        for (std::size_t g = 0; g < Instrument::kFigurineGlows; ++g) {
            const std::string glow = "m_figurines_glow[" + std::to_string(g) + "]";
            EXPECT_EQ(Visible(*bed, glow), row.lit);
            EXPECT_FLOAT_EQ(AlphaOf(*bed, glow), row.glowAlpha);
        }
        // Only the first selector has notes above 12 in the table, so its note alone decides
        // whether the one warning is due. Such a note still counts in the power sums, as the
        // remaining 7 of 20 for note 13 shows.
        EXPECT_EQ(bed->Warnings(), row.notes[0] > Instrument::kHighestNote ? 1u : 0u) << bed->LogSinceStart();
    }
}

TEST(CellInstrument, TheEnableFlagAndTheSelectorsVisibility)
{
    auto bed = LoadedAlone(CellCase(Instrument::kKey));
    auto* instrument = bed->Find<Instrument>(Instrument::kKey);
    ASSERT_NE(instrument, nullptr);
    EXPECT_TRUE(instrument->Enabled());
    instrument->SetFlag(false);
    EXPECT_FALSE(instrument->Enabled());
    // Both values are tried in turn, so a call without effect fails in one of the two passes
    // whatever visibility the load left behind.
    for (bool visible : {true, false}) {
        instrument->ShowSelectors(visible);
        for (std::size_t i = 0; i < Instrument::kSelectors; ++i)
            EXPECT_EQ(Visible(*bed, "m_select_panel[" + std::to_string(i) + "]"), visible);
    }
}

// The four limits are the values Utils() writes into the manifest, and they are in force straight
// after the load.
TEST(CellUtils, LimitsTheCameraInTheCellAndResetsThemOnLeaving)
{
    auto bed = LoadedAlone(CellCase(w3_sc_utils::kKey));
    EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -20);
    EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 15);
    EXPECT_FLOAT_EQ(bed->cameras.YawMin(), 100);
    EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 200);
    // Loading another node takes the cell's behaviours away, which must give the camera its full
    // range back instead of leaving the cell's limits in place.
    bed->Load({3, 5, 100});
    EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -90);
    EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 90);
    EXPECT_FLOAT_EQ(bed->cameras.YawMin(), 0);
    EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 360);
}

// --- the manager, in the cell node with its whole family ---

struct CellView {
    bool masks;
    bool selectors;
    bool slider;
    bool lockPanels;
    bool returnHotspot;
    bool subnodeHotspots;
    bool trapEnabled;
    std::size_t litLights;
    bool bridgeOver;
    bool trapEnough;
};

// Reads the whole cell into plain flags so that a table row can be compared field by field. Of the
// lock panels and the sub-node hotspots only the elements 0 and 3 are looked at.
CellView ViewOf(BehaviourTestBed& bed)
{
    CellView v{};
    v.masks = Visible(bed, "m_mask[0]") && Visible(bed, "m_mask[1]") && Visible(bed, "m_mask[2]");
    v.selectors = Visible(bed, "m_select_panel[0]");
    v.slider = Visible(bed, "m_slider_panel");
    v.lockPanels = Visible(bed, "m_lock_panel[0]") && Visible(bed, "m_lock_panel[3]");
    v.returnHotspot = HotspotOn(bed, "m_h_to_w3_z05_n100");
    v.subnodeHotspots = HotspotOn(bed, "m_h_to_subnodes[0]") && HotspotOn(bed, "m_h_to_subnodes[3]");
    // This asks the video surface and not the drawable's visibility; for the trap button the two
    // differ.
    v.trapEnabled = bed.Find<TVVideoSurface>(ObjectOf("m_trap_panel"))->Shown();
    auto* lights = bed.Find<w3_splinter_cell_lights>(kCellLightsName);
    // If the lights behaviour is missing the count stays 0 instead of the helper crashing.
    for (std::size_t i = 0; lights != nullptr && i < w3_splinter_cell_lights::kLights; ++i)
        v.litLights += lights->LightAnimation(i) == w3_splinter_cell_lights::kLit ? 1 : 0;
    // The panels are told apart by the video they show: the second for the bridge when the puzzle
    // is over, the first for the trap when the power is enough.
    v.bridgeOver = ShownOn(bed, "m_bridge_panel") == ObjectNamed(bed, "m_bridge_panel_state[1]");
    v.trapEnough = ShownOn(bed, "m_trap_panel") == ObjectNamed(bed, "m_trap_panel_state[0]");
    return v;
}

// The cell is active unless the puzzle is over and the flap is out of place. The sub-node hotspots
// depend only on the puzzle not being over, and the return hotspot is the opposite of active.
TEST(CellManager, TheCellFollowsThePuzzleAndThePowerOnceAfterEveryStart)
{
    struct Row {
        const char* what;
        bool over;
        bool flap;
        std::array<std::int64_t, 3> notes;
        std::array<std::int64_t, 3> powers;
        bool active;
        bool subnodes;
        std::size_t lit;
        bool trapEnough;
    };
    // Lit lights equal the remaining power while the flap is up: notes 1 and 1 against powers 2
    // and 3 leave 5 - 2 = 3. With the flap down none are lit. The last two rows set all notes to 0
    // and put 23 and 24 on either side of the trap's threshold.
    const Row rows[] = {
        {"the puzzle on, flap up", false, true, {1, 1, 0}, {2, 3, 0}, true, true, 3, false},
        {"the puzzle on, flap down: no lights", false, false, {1, 1, 0}, {2, 3, 0}, true, true, 0, false},
        {"over, flap in place: active, no sub-nodes", true, true, {1, 1, 0}, {2, 3, 0}, true, false, 3, false},
        {"over, flap out of place: inactive", true, false, {1, 1, 0}, {2, 3, 0}, false, false, 0, false},
        {"no remaining power: no lights", false, true, {3, 2, 0}, {2, 3, 0}, true, true, 0, false},
        {"power 23 leaves the trap shut", false, true, {0, 0, 0}, {20, 3, 0}, true, true, 23, false},
        {"power 24 opens the trap", false, true, {0, 0, 0}, {20, 4, 0}, true, true, 24, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CellState state;
        state.over = row.over;
        state.flap = row.flap;
        state.notes = row.notes;
        state.powers = row.powers;
        auto bed = LoadedCell(state);
        // The manager does its work in the frames after the load, so the view must not be read
        // before at least one has run.
        bed->Frames(5);
        const CellView v = ViewOf(*bed);
        EXPECT_EQ(v.masks, row.active);
        EXPECT_EQ(v.selectors, row.active);
        EXPECT_EQ(v.slider, row.active);
        EXPECT_EQ(v.lockPanels, row.active);
        EXPECT_EQ(v.returnHotspot, !row.active);
        EXPECT_EQ(v.subnodeHotspots, row.subnodes);
        EXPECT_EQ(v.trapEnabled, row.active);
        EXPECT_EQ(v.litLights, row.lit);
        EXPECT_EQ(v.bridgeOver, row.over);
        EXPECT_EQ(v.trapEnough, row.trapEnough);
        EXPECT_EQ(Visible(*bed, "m_trap_button_panel"), row.active);
        EXPECT_EQ(Visible(*bed, "m_gears_panel"), row.active);
        // The trap button's surface is not shown in any row, even where its drawable is visible,
        // while the trap panel's surface follows the active flag.
        EXPECT_FALSE(bed->Find<TVVideoSurface>(ObjectOf("m_trap_button_panel"))->Shown());
        // The layer groups do not depend on the state: they are the same in the inactive row.
        EXPECT_EQ(bed->Find<TVDrawable>(ObjectOf("m_trap_panel"))->GetLayerGroup(), 1);
        EXPECT_EQ(bed->Find<TVDrawable>(ObjectOf("m_trap_button_panel"))->GetLayerGroup(), 2);
        EXPECT_EQ(ShownOn(*bed, "m_side_button_panel"), ObjectNamed(*bed, "m_side_button_panel_state"));
        // With the whole family present the manager finds every sibling, so nothing may be logged.
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

// The slider panel serves as the probe: hidden by hand, it can only come back if the manager runs
// again.
TEST(CellManager, RunsOnceAPerLoadWhateverTheFramesDoBetween)
{
    auto bed = LoadedCell({});
    bed->Frame();
    ASSERT_TRUE(Visible(*bed, "m_slider_panel"));
    // A change after the first frame stays: the manager does not run again.
    bed->Find<TVDrawable>(ObjectOf("m_slider_panel"))->SetVisible(false);
    bed->Frames(20);
    EXPECT_FALSE(Visible(*bed, "m_slider_panel"));
    bed->Reload();
    bed->Frame();
    EXPECT_TRUE(Visible(*bed, "m_slider_panel")) << "a reload runs it once more";
}

// Each row points one sibling member at something unusable, either an object of another class or a
// name that does not exist, and leaves the rest of the family intact.
TEST(CellManager, SiblingsOfAnotherClassOrMissingAreLeftOutWithAWarning)
{
    struct Row {
        const char* member;
        const char* names;
    };
    const Row rows[] = {
        {"m_lights_string", "m_slider_panel"},
        {"m_music_instrument_string", "m_slider_panel"},
        {"m_utils_string", "nothing"},
        {"m_locks_string", "utils"},
        {"m_figurines_string", "m_mask_0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        BehaviourCase c = CellCase(w3_sc_manager::kKey);
        // Sibling values carry the node's name as a prefix, so the replacement is written in the
        // same form.
        MemberOf(c, row.member).value = "w3_z05_n090." + std::string(row.names);
        auto bed = std::make_unique<BehaviourTestBed>();
        AddNoteSounds(*bed);
        bed->SetState(CellStateRows({}));
        NodeRecipe recipe = CellNodeRecipe();
        // The manager is the last behaviour in CellNodeRecipe, so back() is its entry. Only its
        // lines change; the objects stay those of the full node.
        recipe.behaviours.back().lines = LinesOf(c.members);
        bed->Load(kCellNode, recipe);
        bed->Frames(3);
        EXPECT_GE(bed->Warnings(), 1u);
        // A missing object is logged with the words "names no", and one of the wrong class by its
        // name. The std::string makes this a comparison of text and not of pointers.
        EXPECT_NE(bed->LogSinceStart().find(row.member == std::string("m_utils_string") ? "names no" : row.names),
                  std::string::npos)
            << bed->LogSinceStart();
        EXPECT_TRUE(Visible(*bed, "m_slider_panel")) << "the other steps run";
    }
}

// Follows a change from the Vizev tab to the cell: the tab's setters write the variables and the
// manager reads them at the next load.
TEST(CellManager, APuzzleSolvedWithTheControlPanelUpOnTheVizevTabShowsAfterAReload)
{
    BehaviourTestBed bed;
    AddNoteSounds(bed);
    bed.SetState(CellStateRows({}));
    StateTabBinding binding(bed.scene);
    bed.Load(kCellNode, CellNodeRecipe());
    bed.Frame();
    // The default state has the puzzle running, so the cell starts active and the later checks
    // prove a change.
    ASSERT_TRUE(Visible(bed, "m_slider_panel"));
    ASSERT_FALSE(HotspotOn(bed, "m_h_to_w3_z05_n100"));

    TVVizevContext tab{binding.Slots()};
    VizevSetPuzzleSolved(tab, true);
    // A control panel that is not down is a flap of false. Together with the solved puzzle this is
    // the inactive row of the manager's table.
    VizevSetControlPanelDown(tab, false);
    // The reload is needed because the manager runs once per load and would not notice the new
    // values in later frames.
    bed.Reload();
    bed.Frame();
    EXPECT_FALSE(Visible(bed, "m_slider_panel"));
    EXPECT_FALSE(Visible(bed, "m_mask[0]"));
    EXPECT_TRUE(HotspotOn(bed, "m_h_to_w3_z05_n100"));
    EXPECT_FALSE(HotspotOn(bed, "m_h_to_subnodes[2]"));
    EXPECT_EQ(ShownOn(bed, "m_bridge_panel"), ObjectNamed(bed, "m_bridge_panel_state[1]"));
}

TEST(CellPuzzle, Robustness)
{
    for (std::string_view key : {Instrument::kKey, w3_sc_utils::kKey, w3_sc_manager::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = CellCase(key);
        // The manager alone misses its siblings, which its first frame
        // reports; in its family it runs quietly (the manager's table above).
        if (key != w3_sc_manager::kKey)
            ExpectManifestBindsQuietly(c);
        // The callback is empty because no check beyond those of the robustness run itself is made
        // after a case.
        RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed&, const RobustnessCase&) {});
    }
}

}  // namespace
}  // namespace vt::gametest
