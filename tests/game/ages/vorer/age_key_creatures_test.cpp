// The pauses' draws and countdowns, frame by frame at two steps; the
// creatures' cycle out, back and out again; the omni's first visit, also
// after an editor jump; videos without frames.
#include "game/ages/vorer/age_key_creatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/object/event.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vorer/forest_case.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/ages/vorer/south_forest_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using K = w2_z05_n090;

// A member without a video counts as not playing, so a false result does not by itself prove that
// the video exists.
bool Playing(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr && video->IsPlaying();
}

// Both bounds can be drawn, so the range is maximum - minimum + 1: 2000 to 4000 has 2001 values,
// and a draw of 1234 gives 3234 ms, or 3.234 s. With equal or reversed bounds the minimum is used
// as it is.
TEST(KeyCreaturePauses, DrawWholeMillisecondsWithinTheirBounds)
{
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    struct Row {
        std::string_view name;
        std::uint32_t minimum, maximum;
        std::uint32_t range, draw;  // the scripted draw; range 0: none
        double seconds;
    };
    const Row rows[] = {
        {"the lowest", 2000, 4000, 2001, 0, 2.0},
        {"the highest", 2000, 4000, 2001, 2000, 4.0},
        {"between", 2000, 4000, 2001, 1234, 3.234},
        {"equal bounds", 3000, 3000, 0, 0, 3.0},
        {"the maximum below the minimum", 4000, 2000, 0, 0, 4.0},
        {"from zero", 0, 10, 11, 10, 0.010},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourTestBed bed;
        if (row.range != 0)
            bed.ScriptNextDraw(row.range, row.draw);
        // The seed is taken after the scripting and just before the draw, so an unchanged seed
        // shows that a fixed pause leaves the random sequence where it was.
        const std::uint32_t seed = bed.random.SeedValue();
        EXPECT_DOUBLE_EQ(DrawPause(bed.random, row.minimum, row.maximum), row.seconds);
        if (row.range == 0) {
            EXPECT_EQ(bed.random.SeedValue(), seed) << "a fixed pause draws nothing";
        }
    }
    // The whole 32-bit range: up to 2^32 - 1 milliseconds, no wrap.
    BehaviourTestBed bed;
    // From 0 to kMax there are 2^32 values, one more than 32 bits can count, so a range computed
    // in 32 bits would wrap to 0. The largest draw must give 4294967295 ms, or 4294967.295 s, and
    // 0.5 gives 2147483.648 s.
    for (const double draw : {0.0, 0.5, 1.0 - 1.0 / 4294967296.0}) {
        bed.ScriptNextFloat(draw);
        const double seconds = DrawPause(bed.random, 0, kMax);
        EXPECT_DOUBLE_EQ(seconds, std::floor(draw * 4294967296.0) / 1000.0) << draw;
        EXPECT_LE(seconds, kMax / 1000.0);
    }
}

// Handler for the timer's event that notes how often it fired, with which tag, and in what
// condition it found the timer.
struct Counter {
    void OnFired(std::uint32_t tag)
    {
        ++fired;
        lastTag = tag;
        // Read before the restart below, which would set the timer running again. The timer must
        // already be stopped and back at 0 when it fires, or a start made by the handler would be
        // undone.
        stoppedBefore = !timer->running && timer->elapsed == 0;
        if (restart)
            timer->Start(timer->duration);
    }
    // Has to stay the first member, since the test fills it by position with Counter
    // counter{&timer}.
    BehaviourTimer* timer = nullptr;
    int fired = 0;
    std::uint32_t lastTag = 0;
    bool stoppedBefore = false;
    bool restart = false;
};

TEST(KeyCreaturePauses, FireOnTheFirstFrameAtOrAfterTheirEndOncePerStart)
{
    for (const double step : {1.0 / 60.0, 0.1}) {
        for (const double duration : {0.0, 0.05, 1.0, 2.345, 4.0}) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", duration " << duration);
            TVEventRegistry events;
            BehaviourTimer timer;
            timer.event = std::make_unique<TVTagEvent>(&events);
            Counter counter{&timer};
            timer.event->Add<&Counter::OnFired>(&counter, 7);
            timer.Start(duration);
            int frames = 0;
            // The cap keeps a timer that never fires from hanging the test. The longest wait, 4 s
            // at 1/60 s, takes 240 frames. A duration of 0 still needs one frame, and 2.345 s at
            // 0.1 s takes 24.
            while (counter.fired == 0 && frames < 1000) {
                timer.Advance(step);
                ++frames;
            }
            EXPECT_EQ(counter.lastTag, 7u);
            EXPECT_TRUE(counter.stoppedBefore);
            // The frame whose end reaches the duration, a microsecond's
            // rounding allowed; never the frame before.
            EXPECT_EQ(frames, std::max(1.0, std::ceil(duration / step - 1e-6)));
            // Advancing a stopped timer must do nothing, so the count stays at 1.
            for (int i = 0; i < 100; ++i)
                timer.Advance(step);
            EXPECT_EQ(counter.fired, 1);
            // A handler that starts it again gets it again.
            counter.restart = true;
            // The count goes from 1 to 3, so the event has to fire once for this start and once
            // more for the handler's own. The handler starts the timer on the last firing too,
            // which is why it is still running at the end.
            timer.Start(duration);
            for (int i = 0; i < 1000 && counter.fired < 3; ++i)
                timer.Advance(step);
            EXPECT_EQ(counter.fired, 3);
            EXPECT_TRUE(timer.running);
        }
    }
}

// Follows creature 0 through a whole cycle: out, pause, back, comeback pause and out again. Each
// stage is started by the end of the one before, so a missed event stops the test at that stage.
TEST(KeyCreatures, ComeOutPauseHideAndComeBackFrameByFrame)
{
    for (const double step : {1.0 / 60.0, 0.1}) {
        SCOPED_TRACE(step);
        auto bed = LoadedCase(SouthForestCase(K::kKey));
        auto* creatures = bed->Find<K>(K::kKey);
        ASSERT_NE(creatures, nullptr);
        for (std::size_t i = 0; i < K::kCreatures; ++i) {
            EXPECT_EQ(ShownOn(*bed, At("m_mainagekey_panel", i)), ObjectNamed(*bed, At("m_mainagekey_panel_state", i)));
            EXPECT_TRUE(Playing(*bed, At("m_mainagekey_panel_state", i)));
        }
        // Out to the key frame, then the pause.
        TVVideo* creature = VideoNamed(*bed, "m_mainagekey_panel_state[0]");
        // About one second at either step, 60 frames or 10, meant to be long enough for the video
        // to reach its key frame but shorter than the 2 s minimum pause.
        bed->Frames(static_cast<int>(1.0 / step), step);
        EXPECT_FALSE(creature->IsPlaying());
        EXPECT_EQ(creature->CurrentFrame(), kCreatureKeyFrames[0]);
        EXPECT_TRUE(creatures->Out(0));
        const BehaviourTimer& pause = creatures->Timer(K::kPauseTimer);
        // Asserted, not just expected, because the loop below would end at once on a timer that
        // never started.
        ASSERT_TRUE(pause.running);
        EXPECT_GE(pause.duration, 2.0);
        EXPECT_LE(pause.duration, 4.0);
        // The duration is a whole number of milliseconds, as DrawPause draws it.
        EXPECT_DOUBLE_EQ(pause.duration * 1000.0, std::round(pause.duration * 1000.0));
        // Back from the key frame to frame 1, then the comeback pause.
        int frames = 0;
        // The pause is held by reference, so the loop sees the timer stop as the frames advance
        // it. At most 4 s at 1/60 s is 240 frames, well below the cap.
        while (pause.running && frames++ < 1000)
            bed->Frame(step);
        EXPECT_TRUE(creature->IsPlaying());
        bed->Frames(static_cast<int>(1.0 / step), step);
        // Frame 1 and Out being false belong together: the creature counts as hidden once the
        // backward play has ended, and then the comeback pause begins.
        EXPECT_EQ(creature->CurrentFrame(), 1u);
        EXPECT_FALSE(creatures->Out(0));
        const BehaviourTimer& comeback = creatures->Timer(K::kComebackTimer);
        ASSERT_TRUE(comeback.running);
        EXPECT_GE(comeback.duration, 0.5);
        EXPECT_LE(comeback.duration, 1.5);
        frames = 0;
        while (comeback.running && frames++ < 1000)
            bed->Frame(step);
        EXPECT_TRUE(creature->IsPlaying());
        bed->Frames(static_cast<int>(1.0 / step), step);
        EXPECT_EQ(creature->CurrentFrame(), kCreatureKeyFrames[0]);
        EXPECT_TRUE(creatures->Out(0));
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(KeyCreatures, TheOmniIntroducesItselfTheFirstTimeAndThenOpensTheWay)
{
    struct Row {
        std::string_view name;
        bool firstTime, jump;
        bool inView, hotspotEnabled;
    };
    // The hotspot starts closed on a first visit, with or without a jump. A jump differs in that
    // no in-view handler is attached, so the omni does not start by itself.
    const Row rows[] = {
        {"the first time", true, false, true, false},
        {"the first time by an editor jump", true, true, false, false},
        {"not the first time", false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(K::kKey);
        // The state is changed before it is handed to the bed, because the node reads it while
        // loading.
        StateOf(c, kFirstTime090Path).value = row.firstTime;
        auto bed = std::make_unique<BehaviourTestBed>();
        bed->SetState(c.state);
        bed->Load(c.node, RecipeOf(c), {.jump = row.jump});
        auto* panel = bed->Find<TVVideoSurface>(ObjectOf("m_omni02_panel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(!panel->InViewEvent().Empty(), row.inView);
        EXPECT_EQ(EnabledOn(*bed, "m_hs_to_w2_z05_n100"), row.hotspotEnabled);
        EXPECT_EQ(ShownOn(*bed, "m_omni02_panel"), row.firstTime ? ObjectNamed(*bed, "m_omni02_panel_state[0]") : nullptr);
        EXPECT_FALSE(Playing(*bed, "m_omni02_panel_state[0]"));
        // On later visits the omni's panel is empty and the way is already open, so there is no
        // sequence left to follow.
        if (!row.firstTime)
            continue;
        if (row.inView) {
            // Coming into view starts the first video and removes the handler, so a second look
            // cannot start it again.
            panel->InViewEvent().Fire(panel);
            EXPECT_TRUE(panel->InViewEvent().Empty());
        } else {
            // After a jump the test plays the video itself. Its end must still lead on to the
            // second video and the hotspot.
            VideoPlay(ObjectNamed(*bed, "m_omni02_panel_state[0]"));
        }
        EXPECT_TRUE(Playing(*bed, "m_omni02_panel_state[0]"));
        bed->Frames(40);
        // The end of the first video puts the second on the panel. The hotspot waits for the
        // second one to end as well.
        EXPECT_EQ(ShownOn(*bed, "m_omni02_panel"), ObjectNamed(*bed, "m_omni02_panel_state[1]"));
        EXPECT_FALSE(EnabledOn(*bed, "m_hs_to_w2_z05_n100"));
        bed->Frames(40);
        EXPECT_TRUE(EnabledOn(*bed, "m_hs_to_w2_z05_n100"));
    }
}

TEST(KeyCreaturesElsewhere, ReplayAfterTheirPauseBesideTheOmni)
{
    using E = w2_z05_n110;
    auto bed = LoadedCase(SouthForestCase(E::kKey));
    auto* creatures = bed->Find<E>(E::kKey);
    ASSERT_NE(creatures, nullptr);
    EXPECT_EQ(ShownOn(*bed, "m_omni00_panel"), ObjectNamed(*bed, "m_omni00_panel_state"));
    auto* panel = bed->Find<TVVideoSurface>(ObjectOf("m_omni00_panel"));
    panel->InViewEvent().Fire(panel);
    EXPECT_TRUE(Playing(*bed, "m_omni00_panel_state"));
    EXPECT_TRUE(panel->InViewEvent().Empty());
    // 10 frames at 15 a second end within 0.7 s; the pause is 1 s.
    bed->Frames(35);
    for (std::size_t i = 0; i < E::kCreatures; ++i) {
        // The videos have ended and the timers run, so the pause is counted from a video's end,
        // not from its start.
        EXPECT_FALSE(Playing(*bed, At("m_mainagekey_panel_state", i)));
        EXPECT_TRUE(creatures->Timer(i).running);
        EXPECT_DOUBLE_EQ(creatures->Timer(i).duration, 1.0);
    }
    bed->Frames(50);
    for (std::size_t i = 0; i < E::kCreatures; ++i)
        EXPECT_TRUE(Playing(*bed, At("m_mainagekey_panel_state", i)) || creatures->Timer(i).running);
}

// Bad data for every south forest node: predator_hunt_test.cpp.
TEST(KeyCreatures, VideosWithoutFramesKeepCyclingQuietly)
{
    for (std::string_view key : {K::kKey, w2_z05_n110::kKey}) {
        SCOPED_TRACE(key);
        BehaviourCase c = SouthForestCase(key);
        MakeFrameless(c, {"m_mainagekey_panel_state[0]", "m_mainagekey_panel_state[1]"});
        // With both bounds at 0 the comeback pause is 0 s and ends on the next frame, so the cycle
        // turns over as fast as it can and a warning given on each turn would show up in the
        // count.
        MemberOf(c, "m_timeComebackMin").value = "0";
        MemberOf(c, "m_timeComebackMax").value = "0";
        auto bed = LoadedCase(c);
        bed->Frames(100);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
