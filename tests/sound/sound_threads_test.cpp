// The end syncs on the mixer's own thread against the main thread's play,
// stop, mute and unbind, with the real device thread (SDL's dummy driver in
// CI). Nothing here measures time: the checks are that nothing breaks and
// that every stream is gone at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sound/playback/emitter.h"
#include "sound_test_fixture.h"

namespace vt {
namespace {

using soundtest::LevelSample;

// Counts the end syncs that ran, on whatever thread.
class CountingOutput final : public SoundOutput {
public:
    explicit CountingOutput(audio::Mixer& mixer) : m_inner(mixer) {}
    audio::Mixer* StreamMaker() override { return m_inner.StreamMaker(); }
    bool StreamFree(audio::Handle h) override { return m_inner.StreamFree(h); }
    bool Play(audio::Handle h, bool restart) override { return m_inner.Play(h, restart); }
    bool Stop(audio::Handle h) override { return m_inner.Stop(h); }
    bool Pause(audio::Handle h) override { return m_inner.Pause(h); }
    audio::ChannelState IsActive(audio::Handle h) override { return m_inner.IsActive(h); }
    bool SetVolume(audio::Handle h, float v) override { return m_inner.SetVolume(h, v); }
    bool SetLooping(audio::Handle h, bool loop) override { return m_inner.SetLooping(h, loop); }
    audio::SyncHandle SetEndSync(audio::Handle h, audio::SyncProc proc) override
    {
        // The wrapper owns the moved proc but holds a plain pointer to this output, which must
        // therefore outlive the syncs set through it. The count rises before the proc runs.
        return m_inner.SetEndSync(h, [this, proc = std::move(proc)](audio::SyncHandle sync, audio::Handle handle,
                                                            audio::SyncEvent event) {
            ++syncs;
            proc(sync, handle, event);
        });
    }
    bool RemoveSync(audio::Handle h, audio::SyncHandle sync) override { return m_inner.RemoveSync(h, sync); }
    // Raised on whatever thread runs the sync and read by the test on the main thread, hence
    // atomic.
    std::atomic<int> syncs{0};

private:
    MixerSoundOutput m_inner;
};

// Eight sounds play short looping sections while the main thread works through a fixed cycle of
// calls on them and twice swaps the bank under them.
TEST(SoundThreads, EndSyncsRaceNothingOnTheMainThread)
{
    audio::Mixer mixer;
    if (!mixer.Init(audio::OutputMode::Device))
        GTEST_SKIP() << "no audio device, not even a dummy one";
    {
        // The order of declaration matters: the manager uses the output and the output uses the
        // mixer, so they are destroyed in that order, the mixer last.
        CountingOutput output(mixer);
        TVEventRegistry events;
        TVMainThreadQueue queue(events);
        soundtest::FakeSoundClock clock;
        DefaultRandomSource random(7);
        TVSoundManager manager({{events, queue, clock, &output, &random, nullptr, {}}, nullptr});
        manager.SetSoundsSetting(true);
        manager.SetCurrentNode({1, 1, 10});

        constexpr int kSounds = 8;
        testkit::Sb0Writer bank;
        std::vector<testkit::SndSound> sounds;
        for (int i = 0; i < kSounds; ++i) {
            const auto id = static_cast<std::uint16_t>(i + 1);
            // Very short samples in a looping section: an end every few
            // milliseconds, each starting the next sample from the sync.
            const std::uint32_t a = bank.AddSample(LevelSample(2000, 0.004));
            const std::uint32_t b = bank.AddSample(LevelSample(3000, 0.003, i % 2 == 0));
            const std::uint32_t gap = bank.AddSilence(0.002f);
            // One pass of a sound whose b doesn't loop is 4 + 3 + 2 = 9 ms.
            bank.AddEntry(id, 1, bank.AddSequence({a, b, gap}, {.loop = true, .first = 0, .last = 2, .count = 0}));
            testkit::SndSound s = soundtest::PlainSound("s" + std::to_string(id), id, 1, i % 3 == 0 ? 0 : 1);
            s.defaults.repeatLimit = testkit::SndValue::S32(i % 2 == 0 ? -1 : 3);
            s.defaults.fadeOut = testkit::SndValue::F32(i % 2 == 0 ? 0.06f : 0);
            // Copied from the defaults after the fade-out is set, so the fade carries over. Only
            // the repeat limit and play mode are replaced for this node, whose numbers match
            // SetCurrentNode above.
            testkit::SndNodeSettings here{1, 1, 10, s.defaults};
            here.settings.repeatLimit = testkit::SndValue::S32(-1);
            here.settings.playMode = 1;
            s.nodes.push_back(here);
            sounds.push_back(s);
        }
        TVStream projectStream = TVStream::FromBytes(testkit::WriteSoundProject(sounds), "t.snd");
        auto project = std::make_unique<snd::Project>();
        snd::SoundValueReader values(random);
        project->Load(projectStream, manager.Context(), values);
        manager.AddProject(std::move(project));
        const std::vector<std::byte> bankBytes = bank.Build();
        auto addBank = [&] {
            TVStream stream = TVStream::FromBytes(bankBytes, "t.sb0");
            manager.AddBank(LoadSoundBank(stream));
        };
        addBank();
        // The loop below takes a remainder by the number of active sounds, so at least one must be
        // active from here on.
        manager.ApplyNodeSettings();

        for (int round = 0; round < 200; ++round) {
            clock.Advance(0.002);
            manager.UpdateEmitters();
            queue.RunAll();
            // While all eight sounds are active, 56 rounds pair each of them with each of the
            // seven cases, since 8 and 7 share no factor; 200 rounds go through that more than
            // three times.
            snd::Sound& s = *manager.ActiveSounds()[static_cast<std::size_t>(round) % manager.ActiveSounds().size()];
            switch (round % 7) {
            case 0: s.Stop(); break;
            case 1: s.Play(); break;
            // Seven is odd, so visits to a case alternate between even and odd rounds: 2 mutes, 9
            // unmutes, 16 mutes. An empty list has no front to mute, so the sound is played
            // instead.
            case 2: s.Emitters().empty() ? s.Play() : s.Emitters().front()->SetMute(round % 2 == 0); break;
            case 3: s.FadeVolume(true, 0.01f, -3); break;
            case 4:
                // Round 4 sets sounds on and resumes, round 11 sets them off and mutes, round 18
                // sets them on again, so the other calls meet both states.
                manager.SetSoundsSetting(round % 2 == 0);
                round % 2 == 0 ? manager.ResumeEffects() : manager.MuteEffects();
                break;
            case 5: s.Restart(); break;
            default: break;
            }
            // True in rounds 96 and 193. The only bank goes while its samples may still be
            // playing, and the node settings are applied again once its replacement is in.
            if (round % 97 == 96) {
                manager.RemoveBank(0);
                addBank();
                manager.ApplyNodeSettings();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        manager.StopAll();
        manager.Clear();
        // Runs what is still queued before the streams are counted.
        queue.RunAll();
        EXPECT_EQ(mixer.StreamCount(), 0u);
        // Without this check the test would pass even if no sample ever reached its end.
        EXPECT_GT(output.syncs.load(), 0);
        // The mixer's syncs reach the manager's context: it stops first.
        mixer.Free();
    }
}

// Two banks share a pair: the sound plays from the first on the device's
// thread, the second binds it, and the first goes while its samples end and
// chain on the mixer's thread. Again and again; every emitter of the first
// bank goes with it and nothing reaches it after.
TEST(SoundThreads, ABankGoesWhileItsSamplesChainOnTheMixersThread)
{
    audio::Mixer mixer;
    if (!mixer.Init(audio::OutputMode::Device))
        GTEST_SKIP() << "no audio device, not even a dummy one";
    {
        CountingOutput output(mixer);
        TVEventRegistry events;
        TVMainThreadQueue queue(events);
        soundtest::FakeSoundClock clock;
        DefaultRandomSource random(3);
        TVSoundManager manager({{events, queue, clock, &output, &random, nullptr, {}}, nullptr});
        manager.SetSoundsSetting(true);
        manager.SetCurrentNode({1, 1, 10});
        testkit::SndSound sound = soundtest::PlainSound("shared", 1, 1, 1);
        sound.defaults.repeatLimit = testkit::SndValue::S32(-1);
        testkit::SndNodeSettings here{1, 1, 10, sound.defaults};
        sound.nodes.push_back(here);
        TVStream projectStream = TVStream::FromBytes(testkit::WriteSoundProject({sound}), "t.snd");
        auto project = std::make_unique<snd::Project>();
        snd::SoundValueReader values(random);
        project->Load(projectStream, manager.Context(), values);
        snd::Sound& s = *manager.AddProject(std::move(project)).Sounds().front();

        testkit::Sb0Writer writer;
        const std::uint32_t a = writer.AddSample(LevelSample(2000, 0.003));
        const std::uint32_t b = writer.AddSample(LevelSample(3000, 0.004));
        // A pass is 3 + 4 = 7 ms with no gap, so 5 ms of sound, the length of the wait after Play,
        // ends inside the second sample, past one chaining.
        writer.AddEntry(1, 1, writer.AddSequence({a, b}, {.loop = true, .first = 0, .last = 1, .count = 0}));
        const std::vector<std::byte> bankBytes = writer.Build();
        auto addBank = [&] {
            TVStream stream = TVStream::FromBytes(bankBytes, "t.sb0");
            manager.AddBank(LoadSoundBank(stream));
        };

        for (int round = 0; round < 20; ++round) {
            addBank();
            s.Play();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            addBank();
            // Both banks hold the same pair, so adding the second must bind the sound to its entry
            // although Play began with the first.
            ASSERT_EQ(s.Entry(), manager.Banks().back()->entries.front().get());
            manager.RemoveBank(0);
            // Checked before the queue runs: the emitters must be gone when RemoveBank returns,
            // not at the next tick.
            ASSERT_TRUE(manager.Context().Emitters().empty());
            clock.Advance(0.002);
            manager.UpdateEmitters();
            queue.RunAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The second bank is now at index 0. Removing it leaves none, so the next round starts
            // from a single bank again.
            manager.RemoveBank(0);
            queue.RunAll();
        }
        EXPECT_EQ(mixer.StreamCount(), 0u);
        EXPECT_GT(output.syncs.load(), 0);
        mixer.Free();
    }
}

}  // namespace
}  // namespace vt
