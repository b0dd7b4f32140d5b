// The forest lock by its saved puzzle (lock conditions, positions and states
// without an entry, slider videos too short to measure with, saved rail
// places outside the rail), its videos following drags, the gate by its two
// flags, bad data, and the Vorer tab's edits reaching both after a reload.
#include "game/ages/vorer/forest_gate_lock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/forest_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using L = w2_z12_n151;

// Gives 0 for a missing video, a value no expected frame here has, as they start at 1.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr ? video->CurrentFrame() : 0;
}

// The rail dragged to t, as the player's drag tells its handlers.
void DragTo(BehaviourTestBed& bed, std::string_view member, float t)
{
    // The function returns void because the ASSERT macros need that. A failed one leaves only this
    // function, and the calling test goes on.
    auto* rail = bed.Find<TVRail>(ObjectOf(member));
    ASSERT_NE(rail, nullptr) << member;
    // Starts from the end farther from t, so the drag covers at least half the rail and is never a
    // move of zero. For t = 0.5 the rail starts at 1 and is dragged by -0.5; for t = 1 it starts
    // at 0 and is dragged by 1.
    rail->SetPosition(t > 0.5f ? 0.0f : 1.0f);
    ASSERT_TRUE(rail->Drag(t - rail->Position()));
}

// The first fields are the saved puzzle to load, the later ones what the lock must show for it.
// Index 0 is the first slider or hammer, whose saved path ends in 1.
struct LockRow {
    std::string_view name;
    std::array<std::int64_t, 3> sliders;
    std::array<std::int64_t, 2> states;
    std::array<double, 2> pins;
    std::array<bool, 2> keys;
    // Length of slider 0's video. Any value other than kSliderFrames swaps in a video of that
    // length; the other two sliders keep theirs.
    std::uint32_t firstSliderFrames;
    // Expected: each slider's rail (kForestRailStart: left as loaded) and frame.
    std::array<float, 3> sliderRails;
    // Frames count from 1. The first entry is not compared when slider 0 has the swapped video.
    std::array<std::uint32_t, 3> sliderFrames;
    // Each hammer's shown video, its frame, the rail of its state and its place.
    std::array<std::string, 2> hammerVideos;
    std::array<std::uint32_t, 2> hammerFrames;
    // Only the rail that belongs to the saved state is expected here; the hammer's other rails
    // must stay where they were loaded.
    std::array<float, 2> hammerRails;
    // What HammerRailPosition returns. It can differ from the rail: for a state without an entry
    // no rail is moved, but the saved place is still taken over.
    std::array<float, 2> hammerPlaces;
    std::size_t warnings;
};

// Turns a row into a case by editing the sample game's state, so whatever a row does not name
// keeps the sample's value.
BehaviourCase LockCaseOf(const LockRow& row)
{
    BehaviourCase c = ForestCase(L::kKey);
    for (std::size_t i = 0; i < 3; ++i)
        StateOf(c, Numbered1(kSliderPathPrefix, i)).value = row.sliders[i];
    for (std::size_t h = 0; h < 2; ++h) {
        StateOf(c, Numbered1(kHammerPathPrefix, h)).value = row.states[h];
        StateOf(c, Numbered1(kPinPathPrefix, h)).value = row.pins[h];
        StateOf(c, Numbered1(kKeyPathPrefix, h)).value = row.keys[h];
    }
    // Points the member at an extra video in the node. The former builder is copied into the new
    // function and runs first, so the usual slider video still exists but the lock no longer uses
    // it.
    if (row.firstSliderFrames != kSliderFrames) {
        MemberOf(c, "m_sliderVideo[0]").value = InNode(c, "short_slider");
        c.objects = [objects = c.objects, frames = row.firstSliderFrames](NodeBuilder& b) {
            objects(b);
            b.Video("short_slider", frames);
        };
    }
    return c;
}

TEST(ForestLock, ShowsTheSavedPuzzleWithTheLockVideoOnlyUnderItsCondition)
{
    constexpr float kThird = 1.0f / 3.0f;
    // Slider positions land on thirds of the rail, never on 0.5, so a slider rail still at this
    // value was not moved.
    constexpr float kStays = kForestRailStart;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A slider's rail is its position divided by 3, and a frame is (frames - 2) * t + 0.5,
    // truncated, plus 1. Position 1 gives t = 1/3 and 72 / 3 + 0.5, so 24 + 1 = 25; a hammer at
    // 0.5 gives 29 + 1 = 30. With two frames or fewer in slider 0's video nothing can be measured,
    // and all three sliders stay as loaded. Two bad values in a row still give a single warning.
    const LockRow rows[] = {
        {"the sample game: hammer 0 locked",
         {3, 1, 2}, {2, 3}, {1.0, 0.0}, {true, false}, kSliderFrames,
         {1.0f, kThird, 2 * kThird}, {73, 25, 49},
         {"m_hammerSerrureVideo[0]", "m_hammerVideo[1][3]"}, {59, 1}, {1.0f, 0.0f}, {1.0f, 0.0f}, 0},
        {"hammer 1 locked by slider 2 alone",
         {0, 3, 0}, {0, 3}, {0.5, 0.5}, {false, true}, kSliderFrames,
         {0.0f, 1.0f, 0.0f}, {1, 73, 1},
         {"m_hammerVideo[0][0]", "m_hammerSerrureVideo[1]"}, {30, 30}, {0.5f, 0.5f}, {0.5f, 0.5f}, 0},
        {"hammer 0 in its lock state, slider 0 one short",
         {2, 0, 1}, {2, 0}, {0.0, 1.0}, {false, false}, kSliderFrames,
         {2 * kThird, 0.0f, kThird}, {49, 1, 25},
         {"m_hammerVideo[0][2]", "m_hammerVideo[1][0]"}, {1, 59}, {0.0f, 1.0f}, {0.0f, 1.0f}, 0},
        {"slider positions 4 and 255",
         {4, 255, 1}, {5, 1}, {1.0, 1.0}, {false, false}, kSliderFrames,
         {kStays, kStays, kThird}, {1, 1, 25},
         {"m_hammerVideo[0][5]", "m_hammerVideo[1][1]"}, {59, 59}, {1.0f, 1.0f}, {1.0f, 1.0f}, 1},
        {"hammer states 6 and 255 keep the last state video and their rails",
         {3, 1, 0}, {6, 255}, {1.0, 1.0}, {false, false}, kSliderFrames,
         {1.0f, kThird, 0.0f}, {73, 25, 1},
         {"m_hammerVideo[0][5]", "m_hammerVideo[1][5]"}, {1, 1}, {kStays, kStays}, {1.0f, 1.0f}, 1},
        {"saved rail places NaN and -1", {3, 1, 2}, {1, 1}, {nan, -1.0}, {false, false}, kSliderFrames,
         {1.0f, kThird, 2 * kThird}, {73, 25, 49},
         {"m_hammerVideo[0][1]", "m_hammerVideo[1][1]"}, {1, 1}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
        {"saved rail place 2", {3, 1, 2}, {1, 4}, {2.0, 0.5}, {false, false}, kSliderFrames,
         {1.0f, kThird, 2 * kThird}, {73, 25, 49},
         {"m_hammerVideo[0][1]", "m_hammerVideo[1][4]"}, {59, 30}, {1.0f, 0.5f}, {1.0f, 0.5f}, 1},
        {"a slider video without frames", {3, 1, 2}, {1, 1}, {0.0, 0.0}, {false, false}, 0,
         {kStays, kStays, kStays}, {1, 1, 1},
         {"m_hammerVideo[0][1]", "m_hammerVideo[1][1]"}, {1, 1}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
        {"a slider video of one frame", {3, 1, 2}, {1, 1}, {0.0, 0.0}, {false, false}, 1,
         {kStays, kStays, kStays}, {1, 1, 1},
         {"m_hammerVideo[0][1]", "m_hammerVideo[1][1]"}, {1, 1}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
        {"a slider video of two frames", {3, 1, 2}, {1, 1}, {0.0, 0.0}, {false, false}, 2,
         {kStays, kStays, kStays}, {1, 1, 1},
         {"m_hammerVideo[0][1]", "m_hammerVideo[1][1]"}, {1, 1}, {0.0f, 0.0f}, {0.0f, 0.0f}, 1},
    };
    for (const LockRow& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = LockCaseOf(row);
        // Only the first hammer's place is looked at and written raw, so a row that wants a NaN
        // must put it there.
        auto bed = std::isnan(row.pins[0]) ? LoadedWithNaN(c, Numbered1(kPinPathPrefix, 0)) : LoadedCase(c);
        auto* lock = bed->Find<L>(L::kKey);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_couverclePanel"), ObjectNamed(*bed, "m_couvercleVideo"));
        EXPECT_EQ(ShownOn(*bed, "m_barreGauchePanel"), ObjectNamed(*bed, "m_barreGaucheVideo"));
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Only slider 0 can have the swapped video, so its panel is the only one expected to
            // show "short_slider".
            const bool shortVideo = i == 0 && row.firstSliderFrames != kSliderFrames;
            EXPECT_EQ(ShownOn(*bed, At("m_sliderPanel", i)),
                      ObjectNamed(*bed, shortVideo ? "short_slider" : At("m_sliderVideo", i)));
            EXPECT_FLOAT_EQ(RailAt(*bed, At("m_sliderRail", i)), row.sliderRails[i]);
            // When the video is swapped, m_sliderVideo[0] names an object the lock does not drive,
            // so its frame says nothing about the slider.
            if (i > 0 || row.firstSliderFrames == kSliderFrames) {
                EXPECT_EQ(FrameOf(*bed, At("m_sliderVideo", i)), row.sliderFrames[i]);
            }
            EXPECT_EQ(ShownOn(*bed, At("m_barrePanel", i)), ObjectNamed(*bed, At("m_barreVideo", i)));
            // Only the hammers' two bars stand at their end for an entered key.
            const bool atEnd = i < 2 && row.keys[i];
            // An entered key puts the bar on frame 60, the very last, while a scrub to the end of
            // a 60-frame video stops at 59. The third bar belongs to no hammer, and the test of i
            // comes first because there are only two keys.
            EXPECT_EQ(FrameOf(*bed, At("m_barreVideo", i)), atEnd ? kForestFrames : 1u);
        }
        for (std::size_t h = 0; h < 2; ++h) {
            SCOPED_TRACE(h);
            EXPECT_EQ(ShownOn(*bed, At("m_hammerPanel", h)), ObjectNamed(*bed, row.hammerVideos[h]));
            EXPECT_EQ(FrameOf(*bed, row.hammerVideos[h]), row.hammerFrames[h]);
            EXPECT_FLOAT_EQ(lock->HammerRailPosition(h), row.hammerPlaces[h]);
            // For the saved states 6 and 255 no s matches, so all of the hammer's rails are
            // expected to be untouched.
            for (std::size_t s = 0; s < L::kHammerStates; ++s) {
                const bool ofState = static_cast<std::int64_t>(s) == row.states[h];
                EXPECT_FLOAT_EQ(RailAt(*bed, At("m_hammerRail", h, s)), ofState ? row.hammerRails[h] : kStays) << s;
            }
        }
        EXPECT_EQ(bed->Warnings(), row.warnings) << bed->LogSinceStart();
        // Nothing is written back.
        EXPECT_EQ(bed->State(Numbered1(kSliderPathPrefix, 0))->Value()->GetU8(), row.sliders[0] & 0xFF);
    }
}

// A drag must reach the video through exactly one handler, and hammer 0 shows its lock video while
// hammer 1 shows the video of state 3, so both ways of picking the scrubbed video are covered.
TEST(ForestLock, DragsScrubTheSlidersAndTheHammersCurrentVideoOnceEach)
{
    auto bed = LoadedCase(ForestCase(L::kKey));
    auto* lock = bed->Find<L>(L::kKey);
    ASSERT_NE(lock, nullptr);
    // A second activation subscribes nothing twice.
    lock->Activate();
    // Loading the node has already activated the lock once. A second subscription would raise the
    // count to 2 and handle every drag twice.
    for (std::size_t i = 0; i < L::kSliders; ++i)
        EXPECT_EQ(bed->Find<TVRail>(ObjectOf(At("m_sliderRail", i)))->NotifyEvent().Count(), 1u);
    for (std::size_t s = 0; s < L::kHammerStates; ++s)
        EXPECT_EQ(bed->Find<TVRail>(ObjectOf(At("m_hammerRail", 1, s)))->NotifyEvent().Count(), 1u);

    struct Row {
        float t;
        std::uint32_t sliderFrame;  // of a 74-frame slider video
        std::uint32_t hammerFrame;  // of a 60-frame hammer video
    };
    // At t = 0.5 the slider's frame is 72 * 0.5 + 0.5 = 36.5, truncated to 36, plus 1: 37. The
    // hammer's is 58 * 0.5 + 0.5 = 29.5, so 30.
    for (const Row& row : {Row{0.0f, 1, 1}, Row{0.5f, 37, 30}, Row{1.0f, 73, 59}}) {
        SCOPED_TRACE(row.t);
        DragTo(*bed, "m_sliderRail[1]", row.t);
        EXPECT_EQ(FrameOf(*bed, "m_sliderVideo[1]"), row.sliderFrame);
        // Any rail of hammer 0 scrubs its lock video, the one it shows.
        DragTo(*bed, "m_hammerRail[0][4]", row.t);
        EXPECT_EQ(FrameOf(*bed, "m_hammerSerrureVideo[0]"), row.hammerFrame);
        EXPECT_FLOAT_EQ(lock->HammerRailPosition(0), row.t);
        // State 3 is hammer 1's saved state and it is not locked, so the video of that state
        // follows the rail.
        DragTo(*bed, "m_hammerRail[1][3]", row.t);
        EXPECT_EQ(FrameOf(*bed, "m_hammerVideo[1][3]"), row.hammerFrame);
    }
    // The saved place stays as it was.
    EXPECT_FLOAT_EQ(bed->State(Numbered1(kPinPathPrefix, 1))->Value()->GetF32(), 0.0f);
    // Slider 0 was not dragged and must still show the frame of its saved position 3, which proves
    // that the drags of slider 1 stay with slider 1.
    EXPECT_EQ(FrameOf(*bed, "m_sliderVideo[0]"), 73u);
}

// Two lifetimes are tested: videos that go while the lock still listens to the rails, and a
// behaviour that goes while the rails live on.
TEST(ForestLock, AFreedVideoOrBehaviourLeavesTheDragsHarmless)
{
    auto bed = LoadedCase(ForestCase(L::kKey));
    // This is the video hammer 0 shows in the sample game, so the following drag has nothing left
    // to scrub. The hammer's place must follow the rail all the same.
    bed->scene.RemoveObject(ObjectNamed(*bed, "m_hammerSerrureVideo[0]"), TVSceneList::Node);
    bed->scene.RemoveObject(ObjectNamed(*bed, "m_sliderVideo[2]"), TVSceneList::Node);
    DragTo(*bed, "m_hammerRail[0][2]", 0.25f);
    DragTo(*bed, "m_sliderRail[2]", 0.25f);
    EXPECT_FLOAT_EQ(bed->Find<L>(L::kKey)->HammerRailPosition(0), 0.25f);

    // A behaviour made beside the node's and freed before the rails.
    const BehaviourCase c = ForestCase(L::kKey);
    // Made from the same member lines, so it binds to the same rails as the node's own behaviour.
    std::unique_ptr<TVAIObject> loose = bed->Make(L::kKey, LinesOf(c.members));
    ASSERT_NE(loose, nullptr);
    loose->Activate();
    auto* rail = bed->Find<TVRail>(ObjectOf("m_sliderRail[0]"));
    // One handler from the node's behaviour and one from the loose one.
    EXPECT_EQ(rail->NotifyEvent().Count(), 2u);
    // Destroying the behaviour must take its handler off the rail; otherwise the next drag would
    // call into freed memory.
    loose.reset();
    EXPECT_EQ(rail->NotifyEvent().Count(), 1u);
    DragTo(*bed, "m_sliderRail[0]", 0.5f);
    // The node's own behaviour still answers: the middle of a 74-frame video is frame 37.
    EXPECT_EQ(FrameOf(*bed, "m_sliderVideo[0]"), 37u);
}

// The first-time flag counts only once the puzzle is solved. Solved and first time, the gate shows
// its opening video and no stills; solved and already seen, it shows the open stills.
TEST(ForestGate, ShowsClosedOpenOrTheRewoundOpeningVideo)
{
    struct Row {
        std::string_view name;
        bool solved;
        bool firstTime;
        // Also the second index of m_gateStaticFrame for the values 0 and 1; 2 is no index and
        // stands for empty panels.
        std::size_t stills;  // 0 closed, 1 open, 2 none
        bool video;
    };
    const Row rows[] = {
        {"unsolved", false, false, 0, false},
        {"unsolved, first time", false, true, 0, false},
        {"solved, seen open", true, false, 1, false},
        {"solved, first time", true, true, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = ForestCase(w2_z12_n150::kKey);
        StateOf(c, kGateSolvedPath).value = row.solved;
        StateOf(c, kGateFirstTimePath).value = row.firstTime;
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < w2_z12_n150::kStillPanels; ++i)
            EXPECT_EQ(ShownOn(*bed, At("m_gateStaticPanel", i)),
                      row.stills < 2 ? ObjectNamed(*bed, At("m_gateStaticFrame", i, row.stills)) : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_gatePanel"), row.video ? ObjectNamed(*bed, "m_gateVideo") : nullptr);
        const TVVideo* video = VideoNamed(*bed, "m_gateVideo");
        // Holds in every row, also where the video is shown: loading leaves it waiting at the
        // start of its range and does not start it.
        EXPECT_FALSE(video->IsPlaying());
        EXPECT_EQ(video->CurrentFrame(), video->RangeStart());
    }
}

// One edit in the tab has to reach two nodes through the saved state: the lock on a reload, the
// gate when its node is loaded afterwards.
TEST(ForestLockAndGate, FollowTheVorerTabAfterAReload)
{
    BehaviourCase lock = ForestCase(L::kKey);
    const BehaviourCase gate = ForestCase(w2_z12_n150::kKey);
    auto bed = std::make_unique<BehaviourTestBed>();
    // The state of both cases goes in before the first load, so the variables the gate reads
    // already exist when the tab makes its edit.
    bed->SetState(lock.state);
    bed->SetState(gate.state);
    bed->Load(lock.node, RecipeOf(lock));
    // Hammer 1 starts unlocked with its state video, because slider 2 stands at 2.
    ASSERT_EQ(ShownOn(*bed, "m_hammerPanel[1]"), ObjectNamed(*bed, "m_hammerVideo[1][3]"));
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    // Sets the third slider, index 2, to 0, which locks hammer 1 in its state 3. Hammer 0's key is
    // already entered in the sample game, so the checks below expect both the second bar at its
    // end and a solved gate.
    VorerSetSlider3(v, 0);
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_hammerPanel[1]"), ObjectNamed(*bed, "m_hammerSerrureVideo[1]"));
    EXPECT_EQ(FrameOf(*bed, "m_barreVideo[1]"), kForestFrames);
    // The gate's state is not set again here, as that would put the solved flag back to false and
    // undo the edit.
    bed->Load(gate.node, RecipeOf(gate));
    for (std::size_t i = 0; i < w2_z12_n150::kStillPanels; ++i)
        EXPECT_EQ(ShownOn(*bed, At("m_gateStaticPanel", i)), ObjectNamed(*bed, At("m_gateStaticFrame", i, 1)));
    // Still false, which is why the gate stands open in its stills and does not show the opening
    // video.
    EXPECT_FALSE(bed->State(kGateFirstTimePath)->Value()->GetBool());
}

TEST(ForestLockAndGate, BadDataEndsInTheDefinedFallback)
{
    // Each class gets its own unchanged case, so a failure traced to a key concerns that class
    // alone.
    for (std::string_view key : {L::kKey, w2_z12_n150::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ForestCase(key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
