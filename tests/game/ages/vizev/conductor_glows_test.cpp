// The conductor glows of the Vizev's middle level in their node, on frames of
// a sixteenth of a second so that the start delay and the fade periods fall
// on frames: what lights after the delay for each state of the three lines,
// how the rows climb and the glows fade, the pending light-up going with the
// behaviour, bad data, and a Vizev tab edit reaching the node.
#include "game/ages/vizev/conductor_glows.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/model/state_rules/vizev_rules.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Glow = w3_z02_n202::Glow;

// A sixteenth has an exact binary value, so adding up frames brings in no rounding and a delay
// that is a multiple of 62.5 ms ends on a known frame.
constexpr double kFrame = 0.0625;

// Counts the frames in a span of milliseconds at 16 to the second. The product comes before the
// division, as 16 / 1000 would be 0 in integers; 500 gives 8000 / 1000 = 8. A span that is no
// whole number of frames is cut toward zero.
int FramesOf(int milliseconds)
{
    return milliseconds * 16 / 1000;
}

// Indexed by the value of Glow, so the names must stand in the order of the enumerators; AlphaOf
// and the loops over kGlows rely on it.
constexpr std::string_view kGlowMembers[w3_z02_n202::kGlows] = {
    "m_glowGardenCables", "m_glowDockingCables",   "m_glowNearestCables", "m_glowFuse",
    "m_glowMusicalInstrument", "m_glowElevator", "m_glowFigurines"};

// Builds the name of one element as the manifest writes it: "m_cable_panel" and 0 give
// "m_cable_panel[0]".
std::string Element(std::string_view member, std::size_t i)
{
    return std::string(member) + "[" + std::to_string(i) + "]";
}

// The conductors of a row shown (lit or fading in).
std::set<std::size_t> Shown(BehaviourTestBed& bed, std::string_view row, std::size_t count)
{
    // Indices are kept instead of a count, so a test can see that a row fills from its first
    // conductor. Visibility alone decides, so a conductor at a small alpha is in the set too.
    std::set<std::size_t> shown;
    for (std::size_t i = 0; i < count; ++i)
        if (GlowOf(bed, Element(row, i)).IsVisible())
            shown.insert(i);
    return shown;
}

// How many of a row's conductors are fully lit.
std::size_t Lit(BehaviourTestBed& bed, std::string_view row, std::size_t count)
{
    std::size_t lit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        RecordingGlow& glow = GlowOf(bed, Element(row, i));
        // The exact comparison with 1.0f leaves out a conductor that is still fading. Where this
        // count equals the size of Shown, no visible conductor of the row is left halfway.
        lit += glow.IsVisible() && glow.alpha == 1.0f ? 1 : 0;
    }
    return lit;
}

// Reads the alpha without asking whether the glow is visible, so a dark glow passes the tests here
// by having an alpha of 0, not by being hidden.
float AlphaOf(BehaviourTestBed& bed, Glow glow)
{
    return GlowOf(bed, kGlowMembers[static_cast<std::size_t>(glow)]).alpha;
}

// The state that decides the glows: a switch and a power for each of the three lines, then the
// fuse and the selector. The defaults are off and 0, so a test names just the values it is about.
struct Lines {
    bool gardenOn = false;
    int garden = 0;
    bool dockingOn = false;
    int docking = 0;
    bool nearestOn = false;
    int nearest = 0;
    bool fuse = false;
    bool selector = false;
};

// Starts from the node's own case and overwrites all eight values, so that nothing of the case's
// own lines, such as its lit garden, leaks into a test that did not ask for it.
BehaviourCase CaseWith(const Lines& lines)
{
    BehaviourCase c = VizevNodeCase(w3_z02_n202::kKey);
    StateOf(c, kGardenOnPath).value = lines.gardenOn;
    StateOf(c, kGardenPowerPath).value = std::int64_t{lines.garden};
    StateOf(c, kDockingOnPath).value = lines.dockingOn;
    StateOf(c, kDockingPowerPath).value = std::int64_t{lines.docking};
    StateOf(c, kNearestOnPath).value = lines.nearestOn;
    StateOf(c, kNearestPowerPath).value = std::int64_t{lines.nearest};
    StateOf(c, kBreakerPath).value = lines.fuse;
    StateOf(c, kSelectorPath).value = lines.selector;
    return c;
}

// Long enough for the longest row and every fade to end.
constexpr int kAllDone = kGlowStartDelay + 8 * kConductorSpeed;

TEST(ConductorGlows, AfterTheStartDelayEachLineLightsToItsPower)
{
    struct Row {
        const char* name;
        Lines lines;
        // Conductors expected to be lit. The count need not be the power: a garden at 9 lights the
        // 4 its row has, a garden at -1 none, and a nearest at 34 lights 7.
        std::size_t garden, docking, nearest;
        // Glows expected at full alpha; the others must stay at 0. In the table a line's cables
        // glow when it is on with a power above 0, even at a nearest power of 20 that lights no
        // conductor. The fuse and the instrument need the fuse in and a line on, though its power
        // may be 0; the elevator and the figurines need the selector off as well.
        std::set<Glow> faded;
    };
    const Row rows[] = {
        {"the sample game", {true, 2, true, 0, false, 0, true, true}, 2, 0, 0,
         {Glow::GardenCables, Glow::Fuse, Glow::MusicalInstrument}},
        {"no console on", {false, 2, false, 3, false, 21, true, false}, 0, 0, 0, {}},
        {"the garden on at 0", {true, 0, false, 0, false, 0, true, true}, 0, 0, 0, {Glow::Fuse, Glow::MusicalInstrument}},
        {"the nearest at 20", {false, 0, false, 0, true, 20, false, false}, 0, 0, 0, {Glow::NearestCables}},
        {"the fuse out", {true, 3, true, 5, true, 34, false, false}, 3, 5, 7,
         {Glow::GardenCables, Glow::DockingCables, Glow::NearestCables}},
        {"the garden above its row, the selector off", {true, 9, false, 0, false, 0, true, false}, 4, 0, 0,
         {Glow::GardenCables, Glow::Fuse, Glow::MusicalInstrument, Glow::Elevator, Glow::Figurines}},
        {"the garden at -1", {true, -1, false, 0, false, 0, false, false}, 0, 0, 0, {}},
        {"the docking full", {false, 0, true, 7, false, 0, true, false}, 0, 7, 0,
         {Glow::DockingCables, Glow::Fuse, Glow::MusicalInstrument, Glow::Elevator, Glow::Figurines}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(CaseWith(row.lines));
        // Stops one frame short of the delay, where panels, glows and garden conductors must still
        // be dark. The single frame further down then crosses it, which pins the light-up to one
        // frame.
        bed->Frames(FramesOf(kGlowStartDelay) - 1, kFrame);
        EXPECT_EQ(ShownOn(*bed, "m_cable_panel[0]"), nullptr);
        for (std::size_t g = 0; g < w3_z02_n202::kGlows; ++g)
            EXPECT_EQ(AlphaOf(*bed, static_cast<Glow>(g)), 0.0f) << kGlowMembers[g];
        EXPECT_TRUE(Shown(*bed, "m_glowGardenConductor", 4).empty());

        bed->Frame(kFrame);
        // The panels come on with the light-up whatever the lines hold, the row with no console on
        // included.
        for (std::size_t i = 0; i < w3_z02_n202::kCablePanels; ++i) {
            EXPECT_EQ(ShownOn(*bed, Element("m_cable_panel", i)), ObjectNamed(*bed, Element("m_cable_panel_state", i)));
            EXPECT_TRUE(bed->Find<TVVideo>(ObjectOf(Element("m_cable_panel_state", i)))->IsPlaying());
        }

        // The start delay has already run, so it is taken off. What remains is eight conductor
        // periods, one more than the seven conductors of the longest rows need.
        bed->Frames(FramesOf(kAllDone - kGlowStartDelay), kFrame);
        EXPECT_EQ(Lit(*bed, "m_glowGardenConductor", 4), row.garden);
        // Equal to the lit count too, so no conductor beyond the power has begun to fade in.
        EXPECT_EQ(Shown(*bed, "m_glowGardenConductor", 4).size(), row.garden);
        EXPECT_EQ(Lit(*bed, "m_glowDockingConductor", 7), row.docking);
        EXPECT_EQ(Lit(*bed, "m_glowNearestConductor", 7), row.nearest);
        for (std::size_t g = 0; g < w3_z02_n202::kGlows; ++g)
            EXPECT_EQ(AlphaOf(*bed, static_cast<Glow>(g)), row.faded.contains(static_cast<Glow>(g)) ? 1.0f : 0.0f)
                << kGlowMembers[g];
    }
}

TEST(ConductorGlows, ConductorsClimbOnePerPeriodAndGlowsFadeOverTheirSpeeds)
{
    auto bed = LoadedCase(VizevNodeCase(w3_z02_n202::kKey));
    bed->Frames(FramesOf(kGlowStartDelay), kFrame);
    // The light-up's frame has run one frame of each fade.
    EXPECT_EQ(Shown(*bed, "m_glowGardenConductor", 4), (std::set<std::size_t>{0}));
    bed->Frames(3, kFrame);
    // Three frames and the one run by the light-up make four, or 250 ms, so each glow is expected
    // at 250 divided by its own period.
    EXPECT_NEAR(AlphaOf(*bed, Glow::GardenCables), 4 * kFrame * 1000 / kConductorSpeed, 0.01);
    EXPECT_NEAR(AlphaOf(*bed, Glow::Fuse), 4 * kFrame * 1000 / kConsumerSpeed, 0.01);

    // Brings the count to one conductor period after the light-up. The first conductor is then
    // full and the second has just begun, hence two shown but one lit.
    bed->Frames(FramesOf(kConductorSpeed) - 3, kFrame);
    EXPECT_EQ(Shown(*bed, "m_glowGardenConductor", 4), (std::set<std::size_t>{0, 1}));
    EXPECT_EQ(Lit(*bed, "m_glowGardenConductor", 4), 1u);
    EXPECT_EQ(AlphaOf(*bed, Glow::GardenCables), 1.0f);

    // After the second period the garden has reached its power of 2. The shown count stays at 2 as
    // well, so the row stops there and does not start a third.
    bed->Frames(FramesOf(kConductorSpeed), kFrame);
    EXPECT_EQ(Lit(*bed, "m_glowGardenConductor", 4), 2u);
    EXPECT_EQ(Shown(*bed, "m_glowGardenConductor", 4).size(), 2u);
    EXPECT_EQ(AlphaOf(*bed, Glow::Fuse), 1.0f);
    EXPECT_EQ(AlphaOf(*bed, Glow::Elevator), 0.0f);
}

TEST(ConductorGlows, TheNearestRowLightsOnlyAtThePowersItsConsoleGives)
{
    // Pairs of a power and the conductors it lights. The powers are matched, not rounded down: 20
    // lies between 18 and 21 yet lights none instead of two.
    const std::pair<int, std::size_t> columns[] = {{0, 0},  {15, 1}, {18, 2}, {21, 3}, {24, 4},
                                                   {26, 5}, {29, 6}, {34, 7}, {20, 0}};
    for (const auto& [power, lit] : columns) {
        SCOPED_TRACE("nearest power " + std::to_string(power));
        auto bed = LoadedCase(CaseWith({.nearestOn = true, .nearest = power}));
        bed->Frames(FramesOf(kAllDone), kFrame);
        EXPECT_EQ(Lit(*bed, "m_glowNearestConductor", 7), lit);
        // The cables follow the sign of the power and not the columns, so at 20 they glow beside a
        // dark row.
        EXPECT_EQ(AlphaOf(*bed, Glow::NearestCables), power > 0 ? 1.0f : 0.0f);
    }
}

TEST(ConductorGlows, APendingLightUpGoesWithTheBehaviour)
{
    BehaviourTestBed bed;
    bed.SetState(VizevNodeCase(w3_z02_n202::kKey).state);
    // Made by hand instead of through LoadedCase, so that the test owns the behaviour and can
    // destroy it while the bed and its clock live on. The loaded event is then fired by hand too,
    // as it is what schedules the light-up.
    std::unique_ptr<TVAIObject> glows = bed.Make(w3_z02_n202::kKey, LinesOf(VizevNodeCase(w3_z02_n202::kKey).members));
    ASSERT_NE(glows, nullptr);
    bed.scene.NodeLoadedEvent().Fire();
    ASSERT_EQ(bed.clock.DelayedCallCount(), 1u);
    glows.reset();
    EXPECT_EQ(bed.clock.DelayedCallCount(), 0u);
    // Runs past the moment the light-up was due; a call left on the clock would here reach a
    // destroyed object.
    bed.Frames(FramesOf(kGlowStartDelay) + 1, kFrame);
}

TEST(ConductorGlows, TheNodeLeftBeforeTheDelayLightsNothing)
{
    auto bed = LoadedCase(VizevNodeCase(w3_z02_n202::kKey));
    bed->Frames(FramesOf(kGlowStartDelay) / 2, kFrame);
    // Loading another node halfway through the delay must take the pending call along. The frames
    // that follow pass the old due time, and the warning count shows that nothing stray was
    // reported.
    bed->Load({3, 2, 10});
    EXPECT_EQ(bed->clock.DelayedCallCount(), 0u);
    bed->Frames(FramesOf(kGlowStartDelay), kFrame);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(ConductorGlows, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(VizevNodeCase(w3_z02_n202::kKey));
}

TEST(ConductorGlows, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = VizevNodeCase(w3_z02_n202::kKey);
    std::vector<RobustnessCase> cases = RobustnessTable(base);
    // The light-up within the table's frames, rows and fades of no length.
    cases.push_back({"no delay, negative speeds", [](BehaviourCase& c) {
                         // Goes by the type word, so it reaches all s32 members of the manifest:
                         // the start delay becomes 0 and the others -1.
                         for (ManifestMember& member : c.members)
                             if (member.typeWord == "s32")
                                 member.value = member.name == "m_timeToStart" ? "0" : "-1";
                     }});
    cases.push_back({"powers at the ends of an s8", [](BehaviourCase& c) {
                         MemberOf(c, "m_timeToStart").value = "0";
                         // 127 is far above the four garden conductors and -128 is below zero, so
                         // neither may be used directly as a number of elements. The nearest line
                         // is switched on because a line that is off stays dark whatever its
                         // power.
                         StateOf(c, kGardenPowerPath).value = std::int64_t{127};
                         StateOf(c, kDockingPowerPath).value = std::int64_t{-128};
                         StateOf(c, kNearestOnPath).value = true;
                         StateOf(c, kNearestPowerPath).value = std::int64_t{-128};
                     }});
    RunRobustnessTable(base, cases, [](BehaviourTestBed& bed, const RobustnessCase&) {
        bed.Frames(FramesOf(kAllDone), kFrame);
        // Every row ended within itself, each conductor lit or dark.
        for (const auto& [row, count] : {std::pair{"m_glowGardenConductor", 4}, {"m_glowDockingConductor", 7},
                                         {"m_glowNearestConductor", 7}}) {
            const std::size_t shown = Shown(bed, row, static_cast<std::size_t>(count)).size();
            EXPECT_EQ(Lit(bed, row, static_cast<std::size_t>(count)), shown) << row;
        }
    });
}

TEST(ConductorGlows, TheNearestConsoleOnAt21OnTheVizevTabLightsThreeConductorsAfterAReload)
{
    BehaviourCase c = VizevNodeCase(w3_z02_n202::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    bed.Frames(FramesOf(kAllDone), kFrame);
    // The row must be dark before the edit, or the three conductors at the end would prove
    // nothing.
    ASSERT_EQ(Lit(bed, "m_glowNearestConductor", 7), 0u);

    TVVizevContext tab{binding.Slots()};
    VizevSetConsoleOn(tab, TVVizevConsole::Island, true);
    // The last step, at which the power is set; its third choice is 21.
    const int last = VizevConsoleLastStep(TVVizevConsole::Island);
    VizevConsoleStepChanged(tab, TVVizevConsole::Island, last);
    VizevSetConsoleChoice(tab, TVVizevConsole::Island, last, 2);
    // Looks at the variable itself, so that a failure in the tab's edit can be told from a failure
    // in the glows.
    ASSERT_EQ(bed.State(kNearestPowerPath)->Value()->GetS8(), 21);
    bed.Reload();
    bed.Frames(FramesOf(kAllDone), kFrame);

    EXPECT_EQ(Lit(bed, "m_glowNearestConductor", 7), 3u);
    EXPECT_EQ(AlphaOf(bed, Glow::NearestCables), 1.0f);
    // The garden still lights its two conductors, so the edit of one console left this line alone.
    EXPECT_EQ(Lit(bed, "m_glowGardenConductor", 4), 2u);
}

}  // namespace
}  // namespace vt::gametest
