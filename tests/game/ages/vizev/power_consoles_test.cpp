// The Vizev power consoles loaded in their nodes: what each shows of the game
// state once its node has loaded, what bad data leaves behind, and a Vizev
// tab edit reaching the garden console.
#include "game/ages/vizev/power_consoles.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/state_rules/vizev_rules.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "render/hierarchy/node_drawable.h"
#include "render/video/video.h"
#include "tests/game/ages/vizev/power_console_case.h"
#include "tests/game/support/behaviour_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// How many of a row's geometries are lit, when they are the first ones;
// nothing when the lit ones are not the start of the row.
std::optional<std::size_t> Lit(BehaviourTestBed& bed, std::string_view row, std::size_t length)
{
    // Counts the visible geometries from index 0 up to the first dark one, then searches the rest
    // for a visible one. With 0, 1 and 3 visible in a row of 4, the count stops at 2 and index 3
    // gives nullopt. As nullopt equals no number, a row with a gap fails whatever count a test
    // expects.
    std::size_t lit = 0;
    while (lit < length && bed.Find<TVNodeDrawable>(GeometryName(row, lit))->IsVisible())
        ++lit;
    for (std::size_t i = lit; i < length; ++i)
        if (bed.Find<TVNodeDrawable>(GeometryName(row, i))->IsVisible())
            return std::nullopt;
    return lit;
}

// Returns the panel's current source as a pointer, so the tests compare identity with the object
// Find gives for a video's name. A panel that shows nothing gives nullptr. The panel itself must
// exist, since the result of Find is used at once.
TVBase* Shown(BehaviourTestBed& bed, std::string_view panel)
{
    return bed.Find<TVVideoSurface>(panel)->CurrentSource();
}

struct Expected {
    std::size_t elmos;
    std::size_t top;
    std::size_t bottom;
    std::size_t connection;
    // Counts against the lever: the point is the number of lever states minus 1 minus the lever
    // state. The garden's lever 0 of three states sits at point 2, the island's lever 0 of four at
    // point 3, and the highest state at point 0.
    std::size_t railPoint;
};

struct ConsoleRow {
    std::string name;
    ConsoleSpec console;
    ConsoleState state;
    Expected expected;
};

TEST(PowerConsoles, ShowTheGameStateOnceTheirNodeHasLoaded)
{
    // The state columns are power, instant power, switch, shift counter, lever and rock ship
    // level. The top row shows the power, the elmos the row length minus the power, the bottom row
    // the instant power and the connections the shift counter, all held to their row. The docking
    // row has 7 lights, so power 9 gives 7 top lights and no elmo; the island's 34 with power 20
    // leave 14 elmos.
    const ConsoleRow rows[] = {
        {"garden, as the sample game", kGardenConsole, {2, 0, true, 0, 1, 9}, {2, 2, 0, 0, 1}},
        {"garden at no power, lever 0", kGardenConsole, {0, 1, false, 1, 0, 1}, {4, 0, 1, 1, 2}},
        {"garden at full power: the elmos dark", kGardenConsole, {4, 4, true, 2, 2, 5}, {0, 4, 4, 2, 0}},
        {"garden never lights a fourth connection", kGardenConsole, {1, 2, true, 9, 1, 3}, {3, 1, 2, 3, 1}},
        {"docking", kDockingConsole, {3, 2, true, 4, 0, 2}, {4, 3, 2, 4, 2}},
        {"docking above its row", kDockingConsole, {9, 8, false, 6, 2, 7}, {0, 7, 7, 5, 0}},
        {"island, lever 0 at its last point", kIslandConsole, {20, 5, true, 3, 0, 0}, {14, 20, 5, 3, 3}},
        {"island, lever 3", kIslandConsole, {0, 0, false, 0, 3, 0}, {34, 0, 0, 0, 0}},
    };
    for (const ConsoleRow& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = ConsoleCase(row.console, row.state);
        std::unique_ptr<BehaviourTestBed> bed = LoadedCase(c);
        BehaviourTestBed& b = *bed;
        const TPowerConsoleShape shape = row.console.shape;
        EXPECT_EQ(Lit(b, "elmo", shape.rowLength), row.expected.elmos);
        EXPECT_EQ(Lit(b, "top", shape.rowLength), row.expected.top);
        EXPECT_EQ(Lit(b, "bottom", shape.rowLength), row.expected.bottom);
        // The connection row has a length of its own, which may be shorter than the entries the
        // manifest names. A shift counter of 9 at the garden therefore stops at 3.
        EXPECT_EQ(Lit(b, "connection", shape.connectionRow), row.expected.connection);
        // An entry the lines name beyond the row stays as loaded.
        for (std::size_t i = shape.connectionRow; i < shape.connectionEntries; ++i)
            EXPECT_TRUE(b.Find<TVNodeDrawable>(GeometryName("connection", i))->IsVisible());

        EXPECT_EQ(Shown(b, "switch_panel"), b.Find(row.state.on ? "switch_on" : "switch_off"));
        // Cover and button do not depend on anything the table varies, so their expectation is the
        // same in each row.
        EXPECT_EQ(Shown(b, "cover_panel"), b.Find("cover_open"));
        EXPECT_EQ(Shown(b, "button_panel"), b.Find("button_push"));
        // The lever's video is picked by the lever state itself, while the rail point below runs
        // the other way round. Mixing up the two directions shows at lever 0 and at the highest
        // state, but not at the garden's middle state 1.
        EXPECT_EQ(Shown(b, "lever_panel"), b.Find("lever_state_" + std::to_string(row.state.leverState)));
        auto* rail = b.Find<TVRail>("lever_rail");
        EXPECT_EQ(rail->CurrentPoint(), row.expected.railPoint);
        EXPECT_FLOAT_EQ(rail->Position(), 0.25f * static_cast<float>(row.expected.railPoint));

        // The island console has no rock ship and its rows carry level 0. The guard matters for
        // the arithmetic too: level is unsigned, so level - 1 would wrap round at 0.
        if (row.console.rockship) {
            const auto level = static_cast<std::size_t>(row.state.rockshipLevel);
            auto* rockship = b.Find<TVVideo>("rockship");
            EXPECT_EQ(Shown(b, "rockship_panel"), rockship);
            // Level 9 plays from frame 90 to frame 95: the range begins at the level's cycle key
            // frame and ends at its position key frame.
            EXPECT_EQ(rockship->RangeStart(), CycleKeyFrame(level));
            EXPECT_EQ(rockship->RangeEnd(), PositionKeyFrame(level));
            EXPECT_TRUE(rockship->IsPlaying());
            EXPECT_TRUE(rockship->Looping());
            EXPECT_EQ(Shown(b, "meter_panel"), b.Find("meter"));
            // Levels count from 1 and the meter's key frames from 0, so level 9 reads index 8,
            // which is frame 10.
            EXPECT_EQ(b.Find<TVVideo>("meter")->CurrentFrame(), MeterKeyFrame(level - 1));
        }
        // The two docking rows have levels 2 and 7, so the bridges are checked both retracting and
        // with empty panels.
        if (row.console.key == w3_z02_n230::kKey)
            for (std::size_t i = 0; i < w3_z02_n230::kBridges; ++i) {
                const std::string n = std::to_string(i);
                EXPECT_EQ(Shown(b, "bridge_panel_" + n),
                          row.state.rockshipLevel == 2 ? b.Find("bridge_retract_" + n) : nullptr);
            }
        if (row.console.key == w3_z04_n130::kKey) {
            EXPECT_EQ(Shown(b, "cover2_panel"), b.Find("cover2_open"));
        }
        EXPECT_EQ(b.Warnings(), 0u) << b.LogSinceStart();
    }
}

TEST(PowerConsoles, RowsTakeTheConsolesSpeedsAndSounds)
{
    std::unique_ptr<BehaviourTestBed> bed = LoadedCase(ConsoleCase(kGardenConsole));
    auto* console = bed->Find<PowerConsoleBase>(w3_z02_n070::kKey);
    ASSERT_NE(console, nullptr);
    // The one fade speed of the case ends up as both the delay and the duration of all four rows.
    for (TElmosFade* row : {&console->Elmos(), &console->TopLights(), &console->BottomLights(),
                            &console->ConnectionLights()}) {
        EXPECT_EQ(row->Delay(), static_cast<std::uint32_t>(kFadeSpeed));
        EXPECT_EQ(row->Duration(), static_cast<std::uint32_t>(kFadeSpeed));
    }
    EXPECT_EQ(console->Elmos().Sound(), nullptr);
    EXPECT_EQ(console->TopLights().Sound(), bed->sound.Sound("glow"));
    EXPECT_EQ(console->BottomLights().Sound(), bed->sound.Sound("glow"));
    EXPECT_EQ(console->ConnectionLights().Sound(), bed->sound.Sound("switch_glow"));
    // The row is three lights long, which is what holds a larger shift counter to three lit
    // connections.
    EXPECT_EQ(console->ConnectionLights().Count(), 3);
}

TEST(PowerConsoles, NegativeFadeSpeedsAreNone)
{
    BehaviourCase c = ConsoleCase(kIslandConsole);
    // Manifest values are text, so the negative number is written as a string into all the fade
    // speed members. The delay must come out as 0; taken over unchanged into 32 unsigned bits, -40
    // would be a wait of 4294967256.
    for (ManifestMember& member : c.members)
        if (member.name.ends_with("_fade_speed"))
            member.value = "-40";
    std::unique_ptr<BehaviourTestBed> bed = LoadedCase(c);
    EXPECT_EQ(bed->Find<PowerConsoleBase>(w3_z04_n130::kKey)->TopLights().Delay(), 0u);
}

TEST(PowerConsoles, TheFullManifestBindsQuietly)
{
    for (const ConsoleSpec& console : {kGardenConsole, kDockingConsole, kIslandConsole}) {
        SCOPED_TRACE(console.key);
        ExpectManifestBindsQuietly(ConsoleCase(console));
    }
}

// The node's name and a dot, the form in which a manifest member names an object of that node.
std::string NodePrefix(const ConsoleSpec& console)
{
    return TVNodeLoader::NodeName(console.node.world, console.node.zone, console.node.node) + ".";
}

TEST(PowerConsoles, BadDataLeavesDefinedFallbacks)
{
    for (const ConsoleSpec& console : {kGardenConsole, kDockingConsole, kIslandConsole}) {
        SCOPED_TRACE(console.key);
        const BehaviourCase base = ConsoleCase(console);
        std::vector<RobustnessCase> cases = RobustnessTable(base);
        const std::string lever = ConsoleVariable(console, "lever_state");
        const std::string power = ConsoleVariable(console, "power");
        // State 3 is valid for the island's four-state lever and out of range for the other two
        // consoles, so the check further down compares with the console's own number of states.
        // The closures run after this loop has ended, hence the captures by value.
        for (std::int64_t state : {3, 4, 255})
            cases.push_back({"lever " + std::to_string(state),
                             [lever, state](BehaviourCase& c) { StateOf(c, lever).value = state; }});
        for (std::int64_t p : {-128, 127})
            cases.push_back(
                {"power " + std::to_string(p), [power, p](BehaviourCase& c) { StateOf(c, power).value = p; }});
        if (console.rockship)
            for (std::int64_t level : {-128, -1, 0, 10, 18, 127})
                cases.push_back({"level " + std::to_string(level), [level](BehaviourCase& c) {
                                     StateOf(c, std::string(kRockshipLevelPath)).value = level;
                                 }});
        cases.push_back({"a lever rail without points", [node = NodePrefix(console)](BehaviourCase& c) {
                             // The init capture copies the old builder before c.objects is
                             // overwritten. The new builder first makes the usual objects and then
                             // adds the empty rail, to which the lever rail member is redirected.
                             c.objects = [objects = c.objects](NodeBuilder& b) {
                                 objects(b);
                                 b.Rail("empty_rail", {});
                             };
                             for (ManifestMember& member : c.members)
                                 if (member.name == "m_leverRail")
                                     member.value = node + "empty_rail";
                         }});
        const std::size_t states = console.shape.leverStates;
        const int rowLength = static_cast<int>(console.shape.rowLength);
        RunRobustnessTable(base, cases, [&](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            auto* behaviour = bed.Find<PowerConsoleBase>(console.key);
            ASSERT_NE(behaviour, nullptr);
            const std::string& name = robustness.name;
            // The shared robustness cases may drop the variable or change its type, so the pointer
            // and the kind are checked before the value is read as U8.
            const TVValue* saved = bed.State(lever) != nullptr ? bed.State(lever)->Value() : nullptr;
            if (saved != nullptr && saved->Kind() == TVValueKind::U8 && saved->GetU8() >= states) {
                // Lever panel and rail as loaded.
                EXPECT_EQ(Shown(bed, "lever_panel"), nullptr);
                EXPECT_EQ(bed.Find<TVRail>("lever_rail")->CurrentPoint(), 0u);
                EXPECT_GT(bed.Warnings(), 0u);
            }
            // A power below 0 counts as 0 and one above the row as the full row. At the garden
            // -128 gives four elmos and no top light, and 127 the reverse.
            if (name == "power -128") {
                EXPECT_EQ(behaviour->Elmos().Level(), rowLength);
                EXPECT_EQ(Lit(bed, "top", console.shape.rowLength), 0u);
            }
            if (name == "power 127") {
                EXPECT_EQ(behaviour->Elmos().Level(), 0);
                EXPECT_EQ(Lit(bed, "top", console.shape.rowLength), console.shape.rowLength);
            }
            if (name.starts_with("level ") || name.starts_with(std::string(kRockshipLevelPath) + " = ")) {
                const int level = bed.State(kRockshipLevelPath)->Value()->GetS8();
                // The checks below hold just for levels outside 1 to 9. A shared case that set a
                // valid level would stop here instead of failing with misleading messages.
                ASSERT_TRUE(level < 1 || level > 9);
                EXPECT_EQ(Shown(bed, "rockship_panel"), nullptr);
                EXPECT_EQ(Shown(bed, "meter_panel"), bed.Find("meter"));
                // The meter goes on showing a frame when the rock ship shows none. Its index is
                // the level minus 1, held to 0 to 16: level 10 gives index 9 and frame 11, level
                // 18 gives index 16 and frame 18, and -128 gives index 0 and frame 2.
                const std::size_t index = static_cast<std::size_t>(std::clamp(level - 1, 0, 16));
                EXPECT_EQ(bed.Find<TVVideo>("meter")->CurrentFrame(), MeterKeyFrame(index));
            }
            // The lever panel does not need the rail, so it still shows the case's lever state 1.
            if (name == "a lever rail without points") {
                EXPECT_EQ(Shown(bed, "lever_panel"), bed.Find("lever_state_1"));
                EXPECT_GT(bed.Warnings(), 0u);
            }
            // Variables of the wrong type read as 0: lever 0 puts the rail on its last point, and
            // power 0 lights the whole elmo row.
            if (name == "variables of another type") {
                EXPECT_EQ(Shown(bed, "lever_panel"), bed.Find("lever_state_0"));
                EXPECT_EQ(bed.Find<TVRail>("lever_rail")->CurrentPoint(), states - 1);
                EXPECT_EQ(behaviour->Elmos().Level(), rowLength);
                EXPECT_GT(bed.Warnings(), 0u);
            }
            // The row length does not come from the manifest members, so it stays even when none
            // of them binds.
            if (name == "members of another class" || name == "members naming nothing" || name == "no lines") {
                EXPECT_EQ(behaviour->TopLights().Count(), rowLength);
            }
        });
    }
}

TEST(PowerConsoles, AGardenChoiceOnTheVizevTabShowsAfterAReload)
{
    BehaviourCase c = ConsoleCase(kGardenConsole, {2, 0, true, 0, 1, 9});
    // The bed is set up by hand here because the tab binding has to be attached to its scene
    // between setting the state and loading the node.
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    // The docking power the rock ship's level is computed from.
    bed.SetState({{ConsoleVariable(kDockingConsole, "power"), TVValueKind::S8, std::int64_t{0}}});
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Two top lights before the edit make sure that the 0 expected after the reload comes from the
    // tab.
    ASSERT_EQ(Lit(bed, "top", 4), 2u);

    TVVizevContext tab{binding.Slots()};
    // The second shift, its second choice: instant power 3, lever 1.
    VizevConsoleStepChanged(tab, TVVizevConsole::Garden, 2);
    VizevSetConsoleChoice(tab, TVVizevConsole::Garden, 2, 1);
    bed.Reload();

    // The choice leaves power 0, so no top light and all four elmos are lit. The three bottom
    // lights are the instant power and the two connections the second shift.
    EXPECT_EQ(Lit(bed, "top", 4), 0u);
    EXPECT_EQ(Lit(bed, "elmo", 4), 4u);
    EXPECT_EQ(Lit(bed, "bottom", 4), 3u);
    EXPECT_EQ(Lit(bed, "connection", 3), 2u);
    EXPECT_EQ(Shown(bed, "lever_panel"), bed.Find("lever_state_1"));
    EXPECT_EQ(bed.Find<TVRail>("lever_rail")->CurrentPoint(), 1u);
    const int level = bed.State(kRockshipLevelPath)->Value()->GetS8();
    // The level is computed by the tab's rules, so the test does not fix its value. It has to be
    // at least 1 before the cast to an unsigned index.
    ASSERT_GE(level, 1);
    EXPECT_EQ(bed.Find<TVVideo>("rockship")->RangeStart(), CycleKeyFrame(static_cast<std::size_t>(level)));
}

}  // namespace
}  // namespace vt::gametest
