// The families' timer thread: it only posts to the main-thread queue, is
// overtaken by a later arming, and quits while armed without firing.
#include "sound/playback/scheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/sound/sound_test_fixture.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

class Scheduler : public ::testing::Test {
protected:
    Scheduler()
        : manager({{events, queue, clock, &output, &random, &random, {}}, nullptr}),
          sequence(manager.Context()),
          family(manager.Context(), sequence)
    {
    }
    // Waits (up to a generous bound: the result, not the time, is tested)
    // until something is posted.
    bool WaitForPost()
    {
        for (int i = 0; i < 2000 && queue.PendingCount() == 0; ++i)
            std::this_thread::sleep_for(1ms);
        return queue.PendingCount() > 0;
    }

    TVEventRegistry events;
    TVMainThreadQueue queue{events};
    soundtest::FakeSoundClock clock;
    soundtest::RecordingOutput output;
    soundtest::ScriptedRandom random;
    TVSoundManager manager;
    snd::Sequence sequence;
    snd::Familly family;
};

TEST_F(Scheduler, ADelayOfZeroFiresAtOnce)
{
    TVSoundSchedulerThread timer(queue, family);
    timer.Arm(0);
    EXPECT_EQ(queue.PendingCount(), 1u);
    EXPECT_TRUE(timer.TakeFired());
    EXPECT_FALSE(timer.TakeFired());
}

TEST_F(Scheduler, ADelayFiresOnItsThreadThroughTheQueue)
{
    TVSoundSchedulerThread timer(queue, family);
    timer.Arm(5);
    ASSERT_TRUE(WaitForPost());
    EXPECT_TRUE(timer.TakeFired());
}

TEST_F(Scheduler, ALaterArmingOvertakesAnEarlierOne)
{
    TVSoundSchedulerThread timer(queue, family);
    timer.Arm(0);
    timer.Arm(60000);
    // The first firing's post is there, but it no longer counts.
    EXPECT_FALSE(timer.TakeFired());
}

TEST_F(Scheduler, QuittingWhileArmedEndsWithoutFiring)
{
    {
        TVSoundSchedulerThread timer(queue, family);
        timer.Arm(60000);
    }
    EXPECT_EQ(queue.PendingCount(), 0u);
}

// The real timer behind a family: the first sound of a start delay of 0
// plays on the main thread as soon as the queue runs.
TEST_F(Scheduler, AFamilyPlaysThroughItsThread)
{
    manager.SetMusicSetting(true);
    testkit::SndSequence made;
    made.name = "threaded";
    testkit::SndSound sound = soundtest::PlainSound("tone", 1, 0);
    made.sounds = {sound};
    testkit::SndFamily f;
    f.name = "f";
    f.sounds = {"tone"};
    f.repeat = testkit::SndValue::S32(-1);
    f.startDelay = testkit::SndValue::F32(0);
    f.withinPass = testkit::SndValue::F32(0.005f);
    f.betweenPasses = testkit::SndValue::F32(0.005f);
    made.families = {f};
    TVStream stream = TVStream::FromBytes(testkit::WriteSoundSequence(made), "t.seq");
    auto loaded = std::make_unique<snd::Sequence>(manager.Context());
    snd::SoundValueReader values(random);
    ASSERT_TRUE(loaded->Load(stream, values));
    snd::Sequence& seq = manager.AddSequence(std::move(loaded));
    testkit::Sb0Writer bank;
    bank.AddEntry(1, 1, bank.AddSample(soundtest::LevelSample(8000, 0.01)));
    TVStream bankStream = TVStream::FromBytes(bank.Build(), "t.sb0");
    manager.AddBank(LoadSoundBank(bankStream));

    seq.Start();
    queue.RunAll();
    snd::Sound& tone = *seq.FindSound("tone");
    EXPECT_TRUE(tone.IsPlaying());
    // Several rounds: end, timer thread, post, play.
    int plays = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<float> block(2 * 882);
        output.mixer.Render(block);
        queue.RunAll();
        ASSERT_FALSE(tone.IsPlaying());
        ASSERT_TRUE(WaitForPost());
        queue.RunAll();
        plays += tone.IsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(plays, 3);
    seq.Stop();
    queue.RunAll();
}

// A family whose delays are all zero plays its sounds back to back: the next
// one starts at the tick where the last one's end is heard, not a tick later.
TEST_F(Scheduler, AZeroDelayFamilyLeavesNoTickBetweenItsSounds)
{
    manager.SetMusicSetting(true);
    testkit::SndSequence made;
    made.name = "seamless";
    made.sounds = {soundtest::PlainSound("first", 1, 0), soundtest::PlainSound("second", 2, 0)};
    testkit::SndFamily f;
    f.name = "f";
    f.sounds = {"first", "second"};
    f.repeat = testkit::SndValue::S32(-1);
    f.startDelay = testkit::SndValue::F32(0);
    f.withinPass = testkit::SndValue::F32(0);
    f.betweenPasses = testkit::SndValue::F32(0);
    made.families = {f};
    TVStream stream = TVStream::FromBytes(testkit::WriteSoundSequence(made), "t.seq");
    auto loaded = std::make_unique<snd::Sequence>(manager.Context());
    snd::SoundValueReader values(random);
    ASSERT_TRUE(loaded->Load(stream, values));
    snd::Sequence& seq = manager.AddSequence(std::move(loaded));
    // 0.1 s each: ten ticks of 441 frames, so each ends on a tick's last frame.
    testkit::Sb0Writer bank;
    bank.AddEntry(1, 1, bank.AddSample(soundtest::LevelSample(8192, 0.1)));
    bank.AddEntry(2, 1, bank.AddSample(soundtest::LevelSample(16384, 0.1)));
    TVStream bankStream = TVStream::FromBytes(bank.Build(), "t.sb0");
    manager.AddBank(LoadSoundBank(bankStream));

    seq.Start();
    queue.RunAll();
    constexpr std::size_t kTick = 441;
    std::vector<float> left;
    for (int tick = 0; tick < 30; ++tick) {
        std::vector<float> block(2 * kTick);
        output.mixer.Render(block);
        for (std::size_t i = 0; i < kTick; ++i)
            left.push_back(block[2 * i]);
        queue.RunAll();
    }
    // first, second, first again: each 4410 frames, none between them.
    for (std::size_t i = 0; i < left.size(); ++i) {
        const float expected = (i / 4410) % 2 == 0 ? 0.25f : 0.5f;
        ASSERT_EQ(left[i], expected) << "frame " << i;
    }
    seq.Stop();
    queue.RunAll();
}

}  // namespace
}  // namespace vt
