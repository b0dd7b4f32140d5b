// Emitters and their voices against a recording output over a mixer without
// a device: fades, stops, repeat limits, muting, the kind switch between a
// channel and a silent voice, and the gapless chain of samples.
#include "sound/playback/emitter.h"

#include <gtest/gtest.h>

#include "sound/playback/voice.h"
#include "testkit/wav_writer.h"
#include "tests/sound/sound_test_fixture.h"

namespace vt {
namespace {

using soundtest::LevelSample;
using soundtest::Peak;
using soundtest::PlainSound;
using testkit::SndSound;
using testkit::SndValue;

constexpr std::int16_t kLevel = 16384;  // 0.5 of full scale
constexpr float kFull = 0.5f;

class EndRecorder : public TVEventTarget {
public:
    explicit EndRecorder(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnEnded(TVBase* sender)
    {
        auto* sound = static_cast<snd::Sound*>(sender);
        ends.push_back(sound);
        playingAtEnd.push_back(sound->IsPlaying());
    }
    std::vector<snd::Sound*> ends;
    std::vector<bool> playingAtEnd;
};

class Emitters : public soundtest::SoundFixture {
protected:
    snd::Sound& Bound(SndSound sound, const testkit::Sb0Sample& sample)
    {
        snd::Sound& s = AddSound(sound);
        Bind(s, AddSampleBank(sound.soundId, sample));
        s.AddListener<&EndRecorder::OnEnded>(&ends);
        return s;
    }
    // Plays until the sound ends (or `limit` seconds); the time it took.
    double SecondsUntilEnd(snd::Sound& sound, double limit)
    {
        double t = 0;
        while (sound.IsPlaying() && t < limit) {
            Play(0.01);
            t += 0.01;
        }
        return t;
    }
    TVSoundEmitter& Emitter(const snd::Sound& sound) { return *sound.Emitters().front(); }

    EndRecorder ends{events};
};

TEST_F(Emitters, FadeInOfAHundredthOrLessStartsAtFullLevel)
{
    SndSound quick = PlainSound("quick", 1);
    quick.defaults.volume = SndValue::F32(-6);
    quick.defaults.fadeIn = SndValue::F32(0.01f);
    snd::Sound& s = Bound(quick, LevelSample(kLevel, 1.0));
    s.Play();
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(static_cast<float>(output.LastVolume()), DecibelsToVolume(-6));
    EXPECT_FALSE(Emitter(s).Ramp().Active());
    EXPECT_NEAR(Peak(Play(0.05)), kFull * DecibelsToVolume(-6), 1e-3);
}

TEST_F(Emitters, LongerFadeInRisesFromSilence)
{
    SndSound slow = PlainSound("slow", 1);
    slow.defaults.fadeIn = SndValue::F32(0.02f);
    snd::Sound& s = Bound(slow, LevelSample(kLevel, 1.0));
    s.Play();
    EXPECT_FLOAT_EQ(static_cast<float>(output.LastVolume()), DecibelsToVolume(-96));
    EXPECT_TRUE(Emitter(s).Ramp().Active());
    EXPECT_FLOAT_EQ(Emitter(s).Voice().Level(), -96);
    Play(0.03);
    EXPECT_FALSE(Emitter(s).Ramp().Active());
    EXPECT_FLOAT_EQ(Emitter(s).Voice().Level(), 0);
    EXPECT_NEAR(Peak(Play(0.02)), kFull, 1e-3);
}

struct StopCase {
    float fadeOut;
    bool cutAtOnce;
};

class EmitterStop : public Emitters, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EmitterStop, ShortFadeOutsCutAtOnceLongerOnesFadeFirst)
{
    SndSound sound = PlainSound("stop", 1);
    sound.defaults.fadeOut = SndValue::F32(GetParam().fadeOut);
    snd::Sound& s = Bound(sound, LevelSample(kLevel, 2.0));
    s.Play();
    Play(0.02);
    s.Stop();
    EXPECT_EQ(output.Count("free"), GetParam().cutAtOnce ? 1u : 0u);
    // The removal runs with the queue; a fade-out ends it later.
    queue.RunAll();
    EXPECT_EQ(s.IsPlaying(), !GetParam().cutAtOnce);
    if (!GetParam().cutAtOnce) {
        Play(GetParam().fadeOut + 0.02);
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(output.Count("free"), 1u);
    }
    // A stop reports no end.
    EXPECT_TRUE(ends.ends.empty());
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FadeOuts, EmitterStop, ::testing::Values(StopCase{0.04f, true}, StopCase{0.05f, false}));

struct RepeatCase {
    const char* name;
    bool loopingSample;
    std::uint32_t mode;
    std::int32_t limit;
    // Seconds of play before the end; 0: never within the test.
    double seconds;
};

class EmitterRepeat : public Emitters, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(EmitterRepeat, PlaysTheTreeRepeatLimitPlusOneTimes)
{
    const RepeatCase& c = GetParam();
    SndSound sound = PlainSound("repeat", 1, 1, c.mode);
    sound.defaults.repeatLimit = SndValue::S32(c.limit);
    snd::Sound& s = Bound(sound, LevelSample(kLevel, 0.1, c.loopingSample));
    s.Play();
    const double took = SecondsUntilEnd(s, 1.0);
    if (c.seconds == 0) {
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_NEAR(Peak(Play(0.05)), kFull, 1e-3);
        s.Stop();
        queue.RunAll();
        EXPECT_FALSE(s.IsPlaying());
    } else {
        EXPECT_GE(took, c.seconds - 0.011);
        EXPECT_LE(took, c.seconds + 0.031);
        ASSERT_EQ(ends.ends.size(), 1u);
        EXPECT_EQ(ends.ends[0], &s);
        // The end is told while the emitter still exists: its removal comes after.
        EXPECT_TRUE(ends.playingAtEnd[0]);
    }
    EXPECT_TRUE(output.NoStreamFreedTwice());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, EmitterRepeat,
    ::testing::Values(RepeatCase{"loop_limit_0_once", true, 1, 0, 0.1},
                      RepeatCase{"loop_limit_2_thrice", true, 1, 2, 0.3},
                      RepeatCase{"loop_endless", true, 1, -1, 0},
                      RepeatCase{"tree_limit_2_thrice", false, 1, 2, 0.3},
                      RepeatCase{"tree_endless", false, 2, -1, 0},
                      // In keep mode the tree's end ends the sound, whatever the limit.
                      RepeatCase{"keep_mode_one_pass", false, 0, 5, 0.1}),
    [](const auto& param) { return param.param.name; });

TEST_F(Emitters, MutingSetsTheMutedLevelAndLetsTheLoopEnd)
{
    SndSound sound = PlainSound("mute", 1, 1, 0);
    sound.defaults.repeatLimit = SndValue::S32(-1);
    snd::Sound& s = Bound(sound, LevelSample(kLevel, 0.1, true));
    s.Play();
    Play(0.02);
    output.calls.clear();
    Emitter(s).SetMute(true);
    EXPECT_FLOAT_EQ(static_cast<float>(output.LastVolume()), DecibelsToVolume(kMutedDb));
    EXPECT_NE(DecibelsToVolume(kMutedDb), DecibelsToVolume(kSilenceDb));
    ASSERT_EQ(output.Count("loop"), 1u);
    EXPECT_EQ(output.CallsOf("loop")[0].value, 0.0);
}

TEST_F(Emitters, EffectInKeepModeStartsSilentWhileSoundsIsOff)
{
    manager.SetSoundsSetting(false);
    SndSound sound = PlainSound("silent", 1, 3, 0);
    sound.defaults.repeatLimit = SndValue::S32(1);
    snd::Sound& s = Bound(sound, LevelSample(kLevel, 0.1));
    s.Play();
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_TRUE(Emitter(s).Voice().IsSilent());
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    // The silent voice keeps the sample's timing; in keep mode the tree's
    // end is the sound's end.
    const double took = SecondsUntilEnd(s, 1.0);
    EXPECT_NEAR(took, 0.1, 0.031);
    EXPECT_EQ(ends.ends.size(), 1u);
}

// A looping effect in keep mode, muted when Sounds goes off, continues on a
// silent voice at its next loop end and comes back audible once Sounds is on
// again; it never sits "playing" without a walk.
TEST_F(Emitters, MutedLoopSwitchesToSilentAndBack)
{
    SndSound sound = PlainSound("ambient", 1, 2, 0);
    sound.defaults.repeatLimit = SndValue::S32(-1);
    testkit::SndNodeSettings here{1, 1, 10, {}};
    here.settings.playMode = 0;
    here.settings.repeatLimit = SndValue::S32(-1);
    sound.nodes.push_back(here);
    manager.SetCurrentNode({1, 1, 10});
    snd::Sound& s = AddSound(sound);
    AddSampleBank(1, LevelSample(kLevel, 0.1, true));
    ASSERT_EQ(manager.ActiveSounds().size(), 1u);
    s.Play();
    EXPECT_NEAR(Peak(Play(0.05)), kFull, 1e-3);

    manager.SetSoundsSetting(false);
    manager.MuteEffects();
    EXPECT_TRUE(s.IsPlaying());
    Play(0.15);
    ASSERT_TRUE(s.IsPlaying());
    ASSERT_TRUE(Emitter(s).Voice().IsSilent());
    EXPECT_TRUE(static_cast<TVVirtualVoice&>(Emitter(s).Voice()).Running());
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    EXPECT_LT(Peak(Play(0.3)), 1e-3);
    EXPECT_TRUE(static_cast<TVVirtualVoice&>(Emitter(s).Voice()).Running());

    manager.SetSoundsSetting(true);
    manager.ResumeEffects();
    Play(0.15);
    ASSERT_FALSE(Emitter(s).Voice().IsSilent());
    EXPECT_NEAR(Peak(Play(0.25)), kFull, 1e-3);
    EXPECT_TRUE(ends.ends.empty());

    s.Stop();
    queue.RunAll();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    EXPECT_TRUE(output.NoStreamFreedTwice());
}

// An effect started while Sounds is off walks its tree on a silent voice as a
// channel would: a looping sample that is not the last of its tree loops on,
// here for ever, and once Sounds is on again the loop is heard, never the
// sample after it.
TEST_F(Emitters, ASilentVoiceLoopsASampleThatIsNotTheLastOfItsTree)
{
    manager.SetSoundsSetting(false);
    testkit::Sb0Writer w;
    const std::uint32_t loop = w.AddSample(LevelSample(kLevel, 0.1, true));
    const std::uint32_t after = w.AddSample(LevelSample(8192, 0.05));
    w.AddEntry(1, 1, w.AddSequence({loop, after}));
    SndSound sound = PlainSound("drone", 1, 1, 0);
    sound.defaults.repeatLimit = SndValue::S32(-1);
    snd::Sound& s = AddSound(sound);
    Bind(s, AddBank(w));
    s.AddListener<&EndRecorder::OnEnded>(&ends);
    s.Play();
    ASSERT_TRUE(s.IsPlaying());
    ASSERT_TRUE(Emitter(s).Voice().IsSilent());
    EXPECT_LT(Peak(Play(0.55)), 1e-6);
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_TRUE(ends.ends.empty());

    manager.SetSoundsSetting(true);
    manager.ResumeEffects();
    // The switch waits for the loop's next wrap.
    Play(0.15);
    ASSERT_FALSE(Emitter(s).Voice().IsSilent());
    const std::vector<float> heard = Play(0.35);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_NEAR(heard[i], kFull, 1e-3) << "frame " << i;
    EXPECT_TRUE(ends.ends.empty());
}

// A looping sample with a repeat limit plays limit + 1 passes on a silent
// voice too, then the walk goes on to the next sample.
TEST_F(Emitters, ASilentVoiceCountsTheWrapsOfALoopingSample)
{
    manager.SetSoundsSetting(false);
    testkit::Sb0Writer w;
    const std::uint32_t loop = w.AddSample(LevelSample(kLevel, 0.1, true));
    const std::uint32_t after = w.AddSample(LevelSample(8192, 0.05));
    w.AddEntry(1, 1, w.AddSequence({loop, after}));
    SndSound sound = PlainSound("thrice", 1, 1, 0);
    sound.defaults.repeatLimit = SndValue::S32(2);
    snd::Sound& s = AddSound(sound);
    Bind(s, AddBank(w));
    s.AddListener<&EndRecorder::OnEnded>(&ends);
    s.Play();
    EXPECT_NEAR(SecondsUntilEnd(s, 2.0), 0.35, 0.031);
    EXPECT_EQ(ends.ends.size(), 1u);
}

TEST_F(Emitters, SamplesOfATreeFollowWithoutAGap)
{
    testkit::Sb0Writer w;
    const std::uint32_t a = w.AddSample(LevelSample(8192, 0.05));
    const std::uint32_t b = w.AddSample(LevelSample(24576, 0.05));
    w.AddEntry(1, 1, w.AddSequence({a, b}));
    SndSound sound = PlainSound("pair", 1, 1, 0);
    snd::Sound& s = AddSound(sound);
    Bind(s, AddBank(w));
    s.Play();
    const std::vector<float> out = output.Render(0.12);
    const std::size_t rate = output.mixer.OutputRate();
    // First sample, then the second from the very frame the first ended.
    EXPECT_NEAR(out[rate * 2 / 100], 0.25f, 1e-3);
    EXPECT_NEAR(out[rate * 8 / 100], 0.75f, 1e-3);
    for (std::size_t i = rate / 100; i < rate * 9 / 100; ++i)
        ASSERT_GT(out[i], 0.2f) << i;
    EXPECT_LT(Peak(out, rate * 11 / 100), 1e-6);
}

// The main thread may pause a looping channel between the mixer's wrap and
// the channel's sync: the wrap is still a wrap. The sound stays paused at the
// start of its loop, counts the pass, and plays on when resumed.
TEST_F(Emitters, APauseBetweenAWrapAndItsSyncIsNoEnd)
{
    SndSound sound = PlainSound("loop", 1, 1, 1);
    sound.defaults.repeatLimit = SndValue::S32(5);
    snd::Sound& s = Bound(sound, LevelSample(kLevel, 0.1, true));
    s.Play();
    bool paused = false;
    output.beforeSync = [&](audio::Handle, audio::SyncEvent) {
        if (!paused)
            s.Pause();
        paused = true;
    };
    EXPECT_NEAR(Peak(Play(0.1)), kFull, 1e-3);
    ASSERT_TRUE(paused);
    EXPECT_LT(Peak(Play(0.05)), 1e-6);
    EXPECT_EQ(Emitter(s).Repetitions(), 1u);
    s.Resume();
    EXPECT_NEAR(Peak(Play(0.05)), kFull, 1e-3);
    EXPECT_EQ(Emitter(s).Repetitions(), 1u);
    EXPECT_TRUE(ends.ends.empty());
}

// The bank's bytes, counting the reads made inside the sound code's end
// sync: the mixer's period, where a read from slow media is a drop-out.
class SyncWatchedReader final : public SampleReader {
public:
    SyncWatchedReader(std::vector<std::byte> bytes, const soundtest::RecordingOutput& output)
        : m_inner(MakeSampleReader(TVStream::FromBytes(std::move(bytes), "watched.sb0"))), m_output(output)
    {
    }
    std::uint64_t Size() const override { return m_inner->Size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override
    {
        if (m_output.syncDepth > 0)
            ++readsInSync;
        return m_inner->ReadAt(offset, out);
    }
    mutable int readsInSync = 0;

private:
    std::shared_ptr<SampleReader> m_inner;
    const soundtest::RecordingOutput& m_output;
};

// Each next sample of a tree, PCM or ADPCM, is opened and its first frames
// decoded ahead on the main thread; the end sync only switches to it.
TEST_F(Emitters, TheNextSampleIsOpenedAheadNotInTheEndSync)
{
    std::vector<std::int16_t> steady(1103, 8000);
    testkit::Sb0Writer w;
    const std::uint32_t a = w.AddSample(LevelSample(8192, 0.05));
    const std::uint32_t b = w.AddSample(testkit::InlineSample(3, 1, 22050, 16, testkit::EncodeAdpcm(1, steady).stored));
    const std::uint32_t c = w.AddSample(LevelSample(24576, 0.05));
    w.AddEntry(1, 1, w.AddSequence({a, b, c, a}));
    const std::vector<std::byte> bytes = w.Build();
    auto reader = std::make_shared<SyncWatchedReader>(bytes, output);
    TVStream stream = TVStream::FromBytes(bytes, "watched.sb0");
    SoundBank& bank = manager.AddBank(LoadSoundBank(stream, {reader, nullptr, {}}));
    snd::Sound& s = AddSound(PlainSound("tree", 1, 1, 0));
    Bind(s, bank);
    s.AddListener<&EndRecorder::OnEnded>(&ends);
    s.Play();
    const std::vector<float> heard = Play(0.25);
    const std::size_t rate = output.mixer.OutputRate();
    EXPECT_NEAR(heard[rate * 2 / 100], 0.25f, 1e-3);
    EXPECT_NEAR(heard[rate * 8 / 100], 8000 / 32768.0f, 2e-3);
    EXPECT_NEAR(heard[rate * 12 / 100], 0.75f, 1e-3);
    EXPECT_NEAR(heard[rate * 17 / 100], 0.25f, 1e-3);
    EXPECT_LT(Peak(heard, rate * 21 / 100), 1e-6);
    EXPECT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(reader->readsInSync, 0);
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    EXPECT_TRUE(output.NoStreamFreedTwice());
}

TEST_F(Emitters, AVolumeChangeWithoutTimeIsAtOnce)
{
    snd::Sound& s = Bound(PlainSound("now", 1), LevelSample(kLevel, 1.0));
    s.Play();
    Play(0.02);
    s.FadeVolume(false, 0, -12);
    EXPECT_FLOAT_EQ(Emitter(s).Voice().Level(), -12);
    EXPECT_NEAR(Peak(Play(0.02)), kFull * DecibelsToVolume(-12), 1e-3);
    s.FadeVolume(false, 0.1f, 0);
    EXPECT_TRUE(Emitter(s).Ramp().Active());
    Play(0.12);
    EXPECT_FLOAT_EQ(Emitter(s).Voice().Level(), 0);
}

TEST_F(Emitters, PauseHoldsTheFirstEmitter)
{
    snd::Sound& s = Bound(PlainSound("pause", 1), LevelSample(kLevel, 1.0));
    s.Play();
    Play(0.02);
    s.Pause();
    EXPECT_LT(Peak(Play(0.05)), 1e-6);
    s.Resume();
    EXPECT_NEAR(Peak(Play(0.05)), kFull, 1e-3);
}

TEST_F(Emitters, ATreeThatGivesNothingCannotRepeat)
{
    // A random group whose reserve takes every draw.
    testkit::Sb0Writer w;
    const std::uint32_t a = w.AddSample(LevelSample(kLevel, 0.05));
    w.AddEntry(1, 1, w.AddRandom({{a, 1000}}, 0));
    SndSound sound = PlainSound("sometimes", 1, 1, 1);
    sound.defaults.repeatLimit = SndValue::S32(-1);
    snd::Sound& s = AddSound(sound);
    Bind(s, AddBank(w));
    walkRandom.Script({0});
    s.Play();
    EXPECT_NEAR(Peak(Play(0.03)), kFull, 1e-3);
    // From now on every draw falls into the reserve: the endless sound ends
    // instead of staying silent for ever.
    walkRandom.Script({5000});
    EXPECT_LT(SecondsUntilEnd(s, 0.5), 0.1);
    EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
}  // namespace vt
