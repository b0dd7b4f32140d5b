// The sound manager and its sounds: lookups, the gates of Play, node
// settings, the stray fade, the Sounds and Music toggles, banks bound and
// detached.
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include "sound/playback/emitter.h"
#include "sound_test_fixture.h"

namespace vt {
namespace {

using soundtest::LevelSample;
using soundtest::PlainSound;
using testkit::SndNodeSettings;
using testkit::SndSound;
using testkit::SndValue;

// Half of the 16-bit full scale of 32768, so a sample at this level peaks at 0.5 when played at 0
// dB.
constexpr std::int16_t kLevel = 16384;

class SoundManager : public soundtest::SoundFixture {
protected:
    // Binds the sound to the bank's entry directly. Adding a bank binds only sounds that have
    // settings for the current node, and sounds made here need none.
    snd::Sound& Bound(const SndSound& sound)
    {
        snd::Sound& s = AddSound(sound);
        Bind(s, AddSampleBank(sound.soundId, LevelSample(kLevel, 1.0)));
        return s;
    }
    // The sound is passed by value and returned, so calls can be chained to give one sound several
    // nodes. The node's volume is written even when it is left at 0, and it then takes the place
    // of the sound's default volume.
    static SndSound WithNode(SndSound sound, TVNodeLocation at, std::uint32_t mode, float volume = 0)
    {
        SndNodeSettings settings{at.world, at.zone, at.node, {}};
        settings.settings.playMode = mode;
        settings.settings.volume = SndValue::F32(volume);
        sound.nodes.push_back(settings);
        return sound;
    }
};

struct GateCase {
    const char* name;
    std::uint32_t line;
    std::uint32_t mode;
    bool sounds;
    bool music;
    // 0 nothing, 1 a channel, 2 a silent voice.
    int plays;
};

class SoundPlayGates : public SoundManager, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SoundPlayGates, TheLinesSettingDecides)
{
    const GateCase& c = GetParam();
    manager.SetSoundsSetting(c.sounds);
    manager.SetMusicSetting(c.music);
    snd::Sound& s = Bound(PlainSound("gate", 1, c.line, c.mode));
    s.Play();
    ASSERT_EQ(s.IsPlaying(), c.plays != 0);
    if (c.plays != 0) {
        EXPECT_EQ(s.Emitters().front()->Voice().IsSilent(), c.plays == 2);
    }
}

// The last argument makes each case's name part of the test name, so the names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, SoundPlayGates,
                         ::testing::Values(GateCase{"effect_on", 1, 1, true, false, 1},
                                           GateCase{"effect_off", 1, 1, false, true, 0},
                                           GateCase{"effect_off_keep_mode", 8, 0, false, true, 2},
                                           GateCase{"music_off", 0, 1, true, false, 0},
                                           GateCase{"music_line_9_on", 9, 1, false, true, 1},
                                           GateCase{"other_line_ignores_both", 12, 1, false, false, 1}),
                         [](const auto& param) { return param.param.name; });

TEST_F(SoundManager, SoundsThatCannotPlay)
{
    // Three separate reasons are covered: this sound never had a bank entry, the next one lost its
    // entry through Detach, and the last is fully bound but its manager is disabled.
    snd::Sound& unbound = AddSound(PlainSound("unbound", 5));
    unbound.Play();
    EXPECT_FALSE(unbound.IsPlaying());
    snd::Sound& detached = Bound(PlainSound("detached", 6));
    detached.Detach();
    detached.Play();
    EXPECT_FALSE(detached.IsPlaying());
    snd::Sound& off = Bound(PlainSound("off", 7));
    manager.SetEnabled(false);
    off.Play();
    EXPECT_FALSE(off.IsPlaying());
}

TEST_F(SoundManager, LookupsFoldCaseForSoundsOnly)
{
    manager.SetCurrentNode({1, 1, 10});
    AddSound(WithNode(PlainSound("Rain_Loop", 1), {1, 1, 10}, 1));
    AddSampleBank(1, LevelSample(kLevel, 1.0));
    testkit::SndSequence sequence;
    sequence.name = "Night";
    AddSequence(sequence);

    // A sound is found in whatever case, but only by its whole name, so "rain" fails. A sequence
    // needs its exact case and the full "shared.sound.sequence." prefix.
    ASSERT_NE(manager.FindSound("rain_loop"), nullptr);
    EXPECT_EQ(manager.FindSound("RAIN_LOOP"), manager.FindSound("Rain_Loop"));
    EXPECT_EQ(manager.FindSound("rain"), nullptr);
    EXPECT_NE(manager.FindSequence("shared.sound.sequence.Night"), nullptr);
    EXPECT_EQ(manager.FindSequence("shared.sound.sequence.night"), nullptr);
    EXPECT_EQ(manager.FindSequence("Night"), nullptr);

    // Both objects still exist; disabling only hides them from lookups.
    manager.SetEnabled(false);
    EXPECT_EQ(manager.FindSound("rain_loop"), nullptr);
    EXPECT_EQ(manager.FindSequence("shared.sound.sequence.Night"), nullptr);
}

TEST_F(SoundManager, BanksBindSoundsAndActivateOnlyThoseWithSettingsHere)
{
    manager.SetCurrentNode({1, 1, 10});
    snd::Sound& here = AddSound(WithNode(PlainSound("here", 1), {1, 1, 10}, 1));
    snd::Sound& elsewhere = AddSound(WithNode(PlainSound("elsewhere", 1), {1, 1, 20}, 1));
    // Both sounds carry id 1, yet the bank binds only the one with settings for the current node.
    // The other stays without an entry and out of the active list.
    SoundBank& bank = AddSampleBank(1, LevelSample(kLevel, 1.0));
    EXPECT_EQ(here.Entry(), bank.entries.front().get());
    EXPECT_EQ(elsewhere.Entry(), nullptr);
    EXPECT_EQ(manager.ActiveSounds(), std::vector<snd::Sound*>{&here});

    // Unloading detaches what plays from the bank; its emitters go at once.
    here.Play();
    ASSERT_TRUE(here.IsPlaying());
    manager.RemoveBank(0);
    EXPECT_FALSE(here.IsPlaying());
    EXPECT_EQ(here.Entry(), nullptr);
    EXPECT_FALSE(here.Enabled());
    EXPECT_TRUE(manager.ActiveSounds().empty());
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    // The stream was already gone before the queue ran. Running it now lets work posted by the
    // removed emitter come through, which must do no harm.
    queue.RunAll();
}

// Two banks hold the same pair. The sound plays from the first, then the
// second binds it; when the first goes while its sample plays, the emitter
// on its entry goes with it, and so does every sound of the pair, as the
// bank's entries take their sounds with them. Bound again, it plays from
// the second bank.
TEST_F(SoundManager, ABankTakesEveryEmitterOnItsEntriesWithIt)
{
    manager.SetCurrentNode({1, 1, 10});
    snd::Sound& s = AddSound(WithNode(PlainSound("shared", 1), {1, 1, 10}, 1));
    // The first sample lasts 0.2 seconds at a peak of 0.5, and the second bank's has half that
    // level. The measured peak thus tells which bank is heard: 0.5 for the first, 0.25 for the
    // second.
    AddSampleBank(1, LevelSample(kLevel, 0.2));
    s.Play();
    EXPECT_NEAR(soundtest::Peak(Play(0.05)), 0.5f, 1e-3);
    SoundBank& second = AddSampleBank(1, LevelSample(kLevel / 2, 1.0));
    ASSERT_EQ(s.Entry(), second.entries.front().get());
    ASSERT_EQ(s.Emitters().size(), 1u);
    // Binding moves the sound to the new entry, but the running emitter stays on the entry it
    // started from. Sound and emitter can therefore point into different banks, and removing a
    // bank has to look at the emitters too.
    ASSERT_EQ(s.Emitters().front()->Entry(), manager.Banks().front()->entries.front().get());

    manager.RemoveBank(0);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(manager.Context().Emitters().empty());
    // The sound loses its entry although that entry belongs to the second bank, which is still
    // there. It stays silent until that bank is bound again.
    EXPECT_EQ(s.Entry(), nullptr);
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    // Past the end of the first bank's sample: nothing of it is heard and no
    // end walks its entry.
    EXPECT_LT(soundtest::Peak(Play(0.3)), 1e-6);

    // Index 0 now means the second bank, because removing the first moved it up.
    manager.RebindBank(0);
    ASSERT_EQ(s.Entry(), second.entries.front().get());
    s.Play();
    EXPECT_NEAR(soundtest::Peak(Play(0.05)), 0.25f, 1e-3);
}

TEST_F(SoundManager, NodeSettingsPlayStopOrLeaveEmitters)
{
    manager.SetCurrentNode({1, 1, 10});
    SndSound sound = WithNode(PlainSound("ambient", 1, 1, 0), {1, 1, 10}, 1);
    sound = WithNode(std::move(sound), {1, 1, 20}, 2);
    snd::Sound& s = AddSound(sound);
    AddSampleBank(1, LevelSample(kLevel, 1.0));

    manager.ApplyNodeSettings();
    ASSERT_TRUE(s.IsPlaying());
    // A node without settings of its own leaves the emitters alone.
    manager.SetCurrentNode({3, 3, 3});
    manager.ApplyNodeSettings();
    // A stop may only finish once the queue has run, so the queue is emptied before the check;
    // otherwise a wrongly issued stop could go unseen.
    queue.RunAll();
    EXPECT_TRUE(s.IsPlaying());
    manager.SetCurrentNode({1, 1, 20});
    manager.ApplyNodeSettings();
    queue.RunAll();
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SoundManager, StraysWithoutSettingsFadeOut)
{
    manager.SetCurrentNode({1, 1, 10});
    SndSound typed = WithNode(PlainSound("fades", 1), {1, 1, 10}, 1);
    typed.type = 2;
    typed.defaults.fadeOut = SndValue::F32(0.2f);
    SndSound kept = WithNode(PlainSound("stays", 2, 3), {1, 1, 10}, 1);
    kept.type = 1;
    snd::Sound& fades = AddSound(typed);
    snd::Sound& stays = AddSound(kept);
    AddSampleBank(1, LevelSample(kLevel, 2.0));
    AddSampleBank(2, LevelSample(kLevel, 2.0));
    manager.ApplyNodeSettings();
    ASSERT_TRUE(fades.IsPlaying() && stays.IsPlaying());

    manager.SetCurrentNode({1, 1, 11});
    manager.FadeOutStrays();
    // 0.6 seconds is well past the 0.2 second fade and well short of the 2 second samples, so the
    // sound that ended did so through the fade and not by reaching the end of its sample.
    Play(0.6);
    EXPECT_FALSE(fades.IsPlaying());
    EXPECT_TRUE(stays.IsPlaying());
}

TEST_F(SoundManager, SoundsOffSilencesKeepModeAndStopsTheOthers)
{
    manager.SetCurrentNode({1, 1, 10});
    snd::Sound& keep = AddSound(WithNode(PlainSound("keep", 1, 1, 0), {1, 1, 10}, 0));
    snd::Sound& play = AddSound(WithNode(PlainSound("play", 2), {1, 1, 10}, 1));
    snd::Sound& music = AddSound(WithNode(PlainSound("music", 3, 0), {1, 1, 10}, 1));
    AddSampleBank(1, LevelSample(kLevel, 2.0));
    AddSampleBank(2, LevelSample(kLevel, 2.0));
    AddSampleBank(3, LevelSample(kLevel, 2.0));
    // This one has play mode 0 and is started by hand; the other two start through their mode 1
    // settings below.
    keep.Play();
    manager.ApplyNodeSettings();
    ASSERT_TRUE(keep.IsPlaying() && play.IsPlaying() && music.IsPlaying());

    // Changing the setting and acting on it are two steps, and the setting comes first. That
    // matters most on the way back: with Sounds still off, the gate in Play would refuse to start
    // the mode 1 sound again.
    manager.SetSoundsSetting(false);
    manager.MuteEffects();
    queue.RunAll();
    EXPECT_TRUE(keep.IsPlaying());
    // The muted emitter lives on, so resuming only has to unmute it, while the stopped sound needs
    // a new start.
    EXPECT_TRUE(keep.Emitters().front()->Voice().Muted());
    EXPECT_FALSE(play.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());

    manager.SetSoundsSetting(true);
    manager.ResumeEffects();
    EXPECT_TRUE(play.IsPlaying());
    EXPECT_FALSE(keep.Emitters().front()->Voice().Muted());

    manager.SetMusicSetting(false);
    manager.StopMusicLines();
    queue.RunAll();
    EXPECT_FALSE(music.IsPlaying());
    manager.SetMusicSetting(true);
    manager.ResumeMusicLines();
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SoundManager, KeptLevelIsWhereTheNextPlayStarts)
{
    SndSound sound = PlainSound("kept", 1);
    sound.defaults.volume = SndValue::F32(-6);
    snd::Sound& s = Bound(sound);
    // Nothing is playing yet, so the target level is kept in the sound. The next start adds it to
    // the default volume: -6 and -10 give -16. The mixer receives that level as a linear factor.
    s.FadeVolume(true, 1.0f, -10);
    s.Play();
    EXPECT_FLOAT_EQ(s.Emitters().front()->ClampedLevel(), -16);
    EXPECT_FLOAT_EQ(static_cast<float>(output.LastVolume()), DecibelsToVolume(-16));
}

TEST_F(SoundManager, ARangeGivesANewVolumeAtEveryStartAndReapply)
{
    SndSound sound = PlainSound("range", 1);
    sound.defaults.volume = SndValue::Range(-20, -10);
    snd::Sound& s = Bound(sound);
    // The two draws stand for 0 and one half of the range from -20 to -10. The start uses the
    // first and gets -20; Reapply draws again and gets -20 + 10 * 0.5 = -15.
    random.Script({0, 1u << 23});
    s.Play();
    EXPECT_FLOAT_EQ(s.Emitters().front()->Volume(), -20);
    s.Emitters().front()->Reapply();
    EXPECT_FLOAT_EQ(s.Emitters().front()->Volume(), -15);
}

TEST_F(SoundManager, PlayRightAfterACuttingStopStartsAgain)
{
    snd::Sound& s = Bound(PlainSound("again", 1, 2));
    s.Play();
    s.Stop();
    s.Play();
    // Work left over from the stop runs only here, after the second start. It must clear away the
    // first emitter and leave the new one alone.
    queue.RunAll();
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Emitters().size(), 1u);
    EXPECT_FALSE(s.Emitters().front()->IsFinished());
}

TEST_F(SoundManager, RestartStopsAndStartsOneVoice)
{
    snd::Sound& s = Bound(PlainSound("video", 1, 0));
    manager.SetMusicSetting(false);
    // Without the line checks.
    s.Restart();
    ASSERT_TRUE(s.IsPlaying());
    s.Restart();
    // Once the queue has run, the voice replaced by the second Restart is gone and only the new
    // one is left.
    queue.RunAll();
    EXPECT_EQ(s.Emitters().size(), 1u);
}

TEST_F(SoundManager, EveryStreamIsFreedOnceWhateverHappens)
{
    manager.SetCurrentNode({1, 1, 10});
    snd::Sound& a = AddSound(WithNode(PlainSound("a", 1), {1, 1, 10}, 1));
    snd::Sound& b = AddSound(WithNode(PlainSound("b", 2, 2, 0), {1, 1, 10}, 1));
    AddSampleBank(1, LevelSample(kLevel, 0.05, true));
    AddSampleBank(2, LevelSample(kLevel, 0.05));
    manager.ApplyNodeSettings();
    // 0.12 seconds is longer than the 0.05 second samples, so voices reach the end of their data
    // here, and the calls below add stops, restarts and muting on top.
    Play(0.12);
    a.Stop();
    b.Restart();
    manager.SetSoundsSetting(false);
    manager.MuteEffects();
    Play(0.12);
    manager.SetSoundsSetting(true);
    manager.ResumeEffects();
    Play(0.12);
    manager.StopAll();
    Play(0.05);
    // Every voice gave its walk back to its bank entry.
    for (const auto& bank : manager.Banks())
        for (const auto& entry : bank->entries)
            EXPECT_EQ(entry->CursorCount(), 0u);
    // The cursor counts above are read first because they belong to the banks' entries; only then
    // is everything cleared.
    manager.Clear();
    queue.RunAll();
    // The two checks complete each other: no stream is left over, and none was freed twice, so
    // each was freed exactly once.
    EXPECT_EQ(output.mixer.StreamCount(), 0u);
    EXPECT_TRUE(output.NoStreamFreedTwice());
}

}  // namespace
}  // namespace vt
