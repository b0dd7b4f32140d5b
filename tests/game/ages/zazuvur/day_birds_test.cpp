// The birds of Zazuvur's garden by day: who arrives, who stays and who
// leaves for each draw and clap setting, when a bird comes back, and the
// ends that must come to nothing: a foreign sender, a plain video, a video
// of one frame, a return still pending when the behaviour goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ages/zazuvur/day_zone01.h"
#include "render/video/animated_texture.h"
#include "tests/game/ages/zazuvur/day_zone01_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Tests that follow a single bird use this one. The case has four birds, so kBird + 1 is still a
// real bird, whose video can serve as a wrong sender.
constexpr std::size_t kBird = 2;

// Phase 0 is the arrival, 1 the stay and 2 the departure, and each has a panel of its own for
// every bird.
std::string Panel(std::size_t bird, std::size_t phase)
{
    return TVAIObject::ElementName("m_piaf_panel", {bird, phase});
}

// Names the data member, which tests also overwrite through MemberOf. ObjectOf turns it into the
// name of the object the case builds for it.
std::string Video(std::size_t bird, std::size_t phase)
{
    return TVAIObject::ElementName("m_piaf_panel_state", {bird, phase});
}

// The result of Find is dereferenced unchecked, so the case must have built a TVAnimatedTexture
// under this name.
TVAnimatedTexture& TextureOf(BehaviourTestBed& bed, std::size_t bird, std::size_t phase)
{
    return *bed.Find<TVAnimatedTexture>(ObjectOf(Video(bird, phase)));
}

bool PanelVisible(BehaviourTestBed& bed, std::size_t bird, std::size_t phase)
{
    return bed.Find<TVDrawable>(ObjectOf(Panel(bird, phase)))->IsVisible();
}

bool Plays(BehaviourTestBed& bed, std::size_t bird, std::size_t phase)
{
    // All three conditions matter: a panel can hold the right video while hidden, or show one that
    // has stopped.
    return ShownOn(bed, Panel(bird, phase)) == ObjectNamed(bed, Video(bird, phase)) &&
           PanelVisible(bed, bird, phase) && TextureOf(bed, bird, phase).FirstVideo()->IsPlaying();
}

w5_z01_n140_piaf& BirdsOf(BehaviourTestBed& bed)
{
    return *bed.Find<w5_z01_n140_piaf>(w5_z01_n140_piaf::kKey);
}

// True means open. The values go into the case before it is loaded, so the behaviour finds them in
// place when it starts.
BehaviourCase BirdsWithClaps(bool clap1, bool clap2)
{
    BehaviourCase c = DayZoneCase(w5_z01_n140_piaf::kKey);
    StateOf(c, kValve1OpenPath).value = clap1;
    StateOf(c, kValve2OpenPath).value = clap2;
    return c;
}

void SetClaps(BehaviourTestBed& bed, bool open)
{
    // Only the first valve is written. Passing false therefore shuts both claps only where the
    // second was loaded shut, as in the cases made with (true, false).
    bed.State(kValve1OpenPath)->Value()->SetBool(open);
}

TEST(DayBirds, AllArriveWithBothClapsShutAndNoneWithAClapOpen)
{
    for (auto [clap1, clap2] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << clap1 << clap2);
        auto bed = LoadedCase(BirdsWithClaps(clap1, clap2));
        for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b) {
            EXPECT_EQ(Plays(*bed, b, 0), !clap1 && !clap2);
            // Even when the birds do arrive, the stay must not begin before the arrival video has
            // ended.
            EXPECT_EQ(ShownOn(*bed, Panel(b, 1)), nullptr);
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DayBirds, WithTheClapsShutABirdLeavesRightAfterArrivingThroughItsVideosEnd)
{
    auto bed = LoadedCase(BirdsWithClaps(false, false));
    // Fifteen frames are enough for the arrival to end and the departure to begin, but not for the
    // departure to end as well.
    bed->Frames(15);
    for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b) {
        SCOPED_TRACE(b);
        EXPECT_FALSE(PanelVisible(*bed, b, 0));
        EXPECT_TRUE(Plays(*bed, b, 2));
    }
    bed->Frames(15);
    for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b)
        EXPECT_FALSE(PanelVisible(*bed, b, 2));
}

TEST(DayBirds, AnArrivalOrStayEndsInAStayOrADepartureByTheDrawAndTheClaps)
{
    // The draw decides around 0.3: 0.29 sends the bird away and 0.31 lets it stay. Shut claps
    // overrule it, so even 0.99 ends in phase 2.
    struct Row {
        std::size_t phase;
        double draw;
        bool clapsShutAtTheEnd;
        std::size_t next;
    } rows[] = {
        {0, 0.29, false, 2}, {0, 0.31, false, 1}, {1, 0.29, false, 2},
        {1, 0.31, false, 1}, {0, 0.31, true, 2},  {1, 0.99, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "phase " << row.phase << " draw " << row.draw << " shut "
                                        << row.clapsShutAtTheEnd);
        // Loaded with a clap open, so no bird has started on its own.
        auto bed = LoadedCase(BirdsWithClaps(true, false));
        // Changed after loading, so the row tests the clap state at the moment the video ends and
        // not the one at the start.
        SetClaps(*bed, !row.clapsShutAtTheEnd);
        // Scripted before the call, because the draw is taken while the ending is handled.
        bed->ScriptNextFloat(row.draw);
        BirdsOf(*bed).BirdVideoEnded(&TextureOf(*bed, kBird, row.phase), kBird);
        // A stay may follow a stay, and then the same panel must remain visible. The old panel has
        // to be hidden only when the phase changes.
        EXPECT_FALSE(PanelVisible(*bed, kBird, row.phase) && row.next != row.phase);
        EXPECT_TRUE(Plays(*bed, kBird, row.next));
        for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b)
            if (b != kBird) {
                // The ending concerns one bird, so the others, idle since loading, must not be
                // moved along with it.
                EXPECT_EQ(ShownOn(*bed, Panel(b, row.next)), nullptr);
            }
    }
}

TEST(DayBirds, ALeftBirdComesBackBetweenTheMinimumAndTheMaximumTime)
{
    // The expected time is min + draw * (max - min): with 5 and 15 seconds, a draw of 0.5 gives 10
    // and 0.99 gives 14.9. Equal limits give 7 whatever the draw.
    struct Row {
        std::int32_t min, max;
        double draw;
        double back;  // seconds
    } rows[] = {
        {kBirdMinSeconds, kBirdMaxSeconds, 0.0, 5}, {kBirdMinSeconds, kBirdMaxSeconds, 0.5, 10},
        {kBirdMinSeconds, kBirdMaxSeconds, 0.99, 14.9}, {7, 7, 0.0, 7}, {7, 7, 0.99, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.min << ".." << row.max << " draw " << row.draw);
        BehaviourCase c = BirdsWithClaps(true, false);
        MemberOf(c, "m_min_time").value = std::to_string(row.min);
        MemberOf(c, "m_max_time").value = std::to_string(row.max);
        auto bed = LoadedCase(c);
        bed->ScriptNextFloat(row.draw);
        BirdsOf(*bed).BirdVideoEnded(&TextureOf(*bed, kBird, 2), kBird);
        EXPECT_FALSE(PanelVisible(*bed, kBird, 2));
        // Stops about 0.1 second short of the expected return, then runs about 0.2 second more, so
        // the return is caught from both sides. For 5 seconds the panel is empty near 4.9 and
        // playing near 5.1.
        const int before = static_cast<int>(std::floor((row.back - 0.1) / BehaviourTestBed::kFrameStep));
        bed->Frames(before);
        EXPECT_EQ(ShownOn(*bed, Panel(kBird, 0)), nullptr);
        bed->Frames(static_cast<int>(0.2 / BehaviourTestBed::kFrameStep));
        EXPECT_TRUE(Plays(*bed, kBird, 0));
    }
}

TEST(DayBirds, EndsThatNameNoPhaseOfTheBirdDoNothing)
{
    auto bed = LoadedCase(BirdsWithClaps(true, false));
    auto& birds = BirdsOf(*bed);
    // The rows share one bed, so a change left behind by an earlier row would also fail the later
    // ones. The last row pairs a genuine video with index kBirds, one more than the highest valid
    // index.
    struct Row {
        const char* name;
        TVBase* sender;
        std::uint32_t bird;
    } rows[] = {
        {"another bird's video", &TextureOf(*bed, kBird + 1, 0), kBird},
        {"a video of no bird", ObjectNamed(*bed, "spare"), kBird},
        {"no sender", nullptr, kBird},
        {"a bird past the last", &TextureOf(*bed, kBird, 0), w5_z01_n140_piaf::kBirds},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        birds.BirdVideoEnded(row.sender, row.bird);
        // Gives work put off to the next frame time to show before the panels are checked.
        bed->Frames(2);
        for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b)
            for (std::size_t k = 0; k < w5_z01_n140_piaf::kPhases; ++k)
                EXPECT_EQ(ShownOn(*bed, Panel(b, k)), nullptr);
        // No return may be waiting either, as it would show a bird only seconds later.
        EXPECT_EQ(bed->clock.DelayedCallCount(), 0u);
    }
}

TEST(DayBirds, APlainVideoPlaysButItsBirdGoesNoFurther)
{
    BehaviourCase c = BirdsWithClaps(false, false);
    MemberOf(c, Video(kBird, 0)).value = "w5_z01_n140.spare";
    auto bed = LoadedCase(c);
    EXPECT_NE(bed->LogSinceStart().find(Video(kBird, 0)), std::string::npos) << bed->LogSinceStart();
    EXPECT_EQ(ShownOn(*bed, Panel(kBird, 0)), ObjectNamed(*bed, "spare"));
    // Far beyond the 15 frames in which an ordinary arrival ends. With the claps shut, a reported
    // end would have brought up the departure panel.
    bed->Frames(100);
    EXPECT_EQ(ShownOn(*bed, Panel(kBird, 2)), nullptr);
    EXPECT_TRUE(PanelVisible(*bed, kBird, 0));
}

// Without delay a bird's return waits for the next frame; every phase of a
// one-frame video ends at its first advance, so the birds go round once a
// few frames, and nothing piles up.
TEST(DayBirds, OneFrameVideosAndNoDelayCycleFrameByFrameWithoutPilingUp)
{
    // A negative delay must behave just like zero.
    for (std::int32_t delay : {0, -3}) {
        SCOPED_TRACE(delay);
        BehaviourCase c = BirdsWithClaps(false, false);
        MemberOf(c, "m_min_time").value = std::to_string(delay);
        MemberOf(c, "m_max_time").value = std::to_string(delay);
        // The earlier builder is copied out first. A lambda that called c.objects itself would end
        // up calling itself without end.
        auto objects = c.objects;
        c.objects = [objects](NodeBuilder& b) {
            objects(b);
            for (std::size_t k = 0; k < w5_z01_n140_piaf::kPhases; ++k)
                b.AnimatedTexture("short_" + std::to_string(k), {1});
        };
        for (std::size_t k = 0; k < w5_z01_n140_piaf::kPhases; ++k)
            MemberOf(c, Video(kBird, k)).value = "w5_z01_n140.short_" + std::to_string(k);
        // With a clap open no bird starts at load, so the single delayed call counted below can
        // only come from the explicit ending.
        StateOf(c, kValve1OpenPath).value = true;
        auto bed = LoadedCase(c);
        BirdsOf(*bed).BirdVideoEnded(bed->Find<TVBase>("short_2"), kBird);
        // Added during the call, run by the next frame.
        EXPECT_EQ(ShownOn(*bed, Panel(kBird, 0)), nullptr);
        EXPECT_EQ(bed->clock.DelayedCallCount(), 1u);
        bed->Frame();
        EXPECT_EQ(ShownOn(*bed, Panel(kBird, 0)), bed->Find<TVBase>("short_0"));
        SetClaps(*bed, false);
        for (int frame = 0; frame < 200; ++frame) {
            bed->Frame();
            // Each bird may have one return pending at most. A cycle that added calls faster than
            // it ran them would pass this bound within the 200 frames.
            ASSERT_LE(bed->clock.DelayedCallCount(), w5_z01_n140_piaf::kBirds);
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DayBirds, AReturnStillPendingWhenTheBirdsGoNeverRuns)
{
    // Left by a node load, which clears the clock's calls.
    {
        auto bed = LoadedCase(BirdsWithClaps(true, false));
        BirdsOf(*bed).BirdVideoEnded(&TextureOf(*bed, kBird, 2), kBird);
        ASSERT_EQ(bed->clock.DelayedCallCount(), 1u);
        bed->Load({5, 1, 10});
        EXPECT_EQ(bed->clock.DelayedCallCount(), 0u);
        // Twenty seconds is longer than the longest possible return, so a call that had survived
        // the load would have run by now.
        bed->Frames(static_cast<int>(20 / BehaviourTestBed::kFrameStep));
    }
    // Freed by whoever owns it, with the node still there: its calls go with it.
    BehaviourCase c = BirdsWithClaps(true, false);
    auto bed = LoadedCase(c);
    // A second behaviour beside the loaded one, owned by the test so that it can be destroyed
    // while the node stays. The loaded one is idle with a clap open, so the one pending call
    // belongs to this instance.
    std::unique_ptr<TVAIObject> made = bed->Make(w5_z01_n140_piaf::kKey, LinesOf(c.members));
    ASSERT_NE(made, nullptr);
    auto& birds = dynamic_cast<w5_z01_n140_piaf&>(*made);
    birds.BirdVideoEnded(&TextureOf(*bed, kBird, 2), kBird);
    ASSERT_EQ(bed->clock.DelayedCallCount(), 1u);
    made.reset();
    EXPECT_EQ(bed->clock.DelayedCallCount(), 0u);
    // The node and its panels still exist here, so a late return would be visible on the arrival
    // panel.
    bed->Frames(static_cast<int>(20 / BehaviourTestBed::kFrameStep));
    EXPECT_EQ(ShownOn(*bed, Panel(kBird, 0)), nullptr);
}

}  // namespace
}  // namespace vt::gametest
