#pragma once
// What the sound tests share: a clock the test moves, an output that records
// every channel call on its way to a mixer without a device, a family timer
// the test fires, and a manager wired to them with banks, projects and
// sequences made by the testkit writers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/clock/main_thread_queue.h"
#include "core/log.h"
#include "core/object/event.h"
#include "platform/audio/mixer.h"
#include "sound/bank/sb0_bank.h"
#include "sound/playback/sequence.h"
#include "sound/playback/sound_output.h"
#include "sound/project/sound_project.h"
#include "sound/sound_manager.h"
#include "testkit/sb0_writer.h"
#include "testkit/sound_project_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/wav_writer.h"

namespace vt::soundtest {

class FakeSoundClock final : public SoundClock {
public:
    double TotalTime() const override { return total; }
    double FrameStep() const override { return step; }
    double RealTime() const override { return real; }
    void Advance(double seconds)
    {
        step = seconds;
        total += seconds;
        real += seconds;
    }
    double total = 0;
    double step = 0;
    double real = 0;
};

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> draws = {0}) : m_draws(std::move(draws)) {}
    std::uint32_t Below(std::uint32_t bound) override { return m_draws[m_next++ % m_draws.size()] % bound; }
    void Script(std::vector<std::uint32_t> draws)
    {
        m_draws = std::move(draws);
        m_next = 0;
    }

private:
    std::vector<std::uint32_t> m_draws;
    std::size_t m_next = 0;
};

// Forwards to a mixer without a device and keeps a log of the calls.
class RecordingOutput final : public SoundOutput {
public:
    struct Call {
        std::string op;
        audio::Handle handle;
        double value;
    };

    RecordingOutput() : m_inner(mixer) { mixer.Init(audio::OutputMode::NoDevice); }
    ~RecordingOutput() override { mixer.Free(); }

    audio::Mixer* StreamMaker() override { return &mixer; }
    bool StreamFree(audio::Handle h) override
    {
        ++freed[h];
        return Record("free", h, 0, m_inner.StreamFree(h));
    }
    bool Play(audio::Handle h, bool restart) override { return Record("play", h, restart, m_inner.Play(h, restart)); }
    bool Stop(audio::Handle h) override { return Record("stop", h, 0, m_inner.Stop(h)); }
    bool Pause(audio::Handle h) override { return Record("pause", h, 0, m_inner.Pause(h)); }
    audio::ChannelState IsActive(audio::Handle h) override { return m_inner.IsActive(h); }
    bool SetVolume(audio::Handle h, float v) override { return Record("volume", h, v, m_inner.SetVolume(h, v)); }
    bool SetLooping(audio::Handle h, bool loop) override { return Record("loop", h, loop, m_inner.SetLooping(h, loop)); }
    audio::SyncHandle SetEndSync(audio::Handle h, audio::SyncProc proc) override
    {
        calls.push_back({"sync", h, 0});
        return m_inner.SetEndSync(h, [this, proc = std::move(proc)](audio::SyncHandle sync, audio::Handle handle,
                                                                    audio::SyncEvent event) {
            if (beforeSync)
                beforeSync(handle, event);
            ++syncDepth;
            proc(sync, handle, event);
            --syncDepth;
        });
    }
    bool RemoveSync(audio::Handle h, audio::SyncHandle sync) override { return m_inner.RemoveSync(h, sync); }

    std::vector<Call> CallsOf(const std::string& op) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }
    std::size_t Count(const std::string& op) const { return CallsOf(op).size(); }
    double LastVolume() const
    {
        auto v = CallsOf("volume");
        return v.empty() ? -1.0 : v.back().value;
    }
    // Every stream given to the mixer freed at most once.
    bool NoStreamFreedTwice() const
    {
        return std::all_of(freed.begin(), freed.end(), [](const auto& f) { return f.second <= 1; });
    }

    // Mixes `seconds` of output; returns the left channel.
    std::vector<float> Render(double seconds)
    {
        std::vector<float> out(2 * static_cast<std::size_t>(std::lround(seconds * mixer.OutputRate())));
        mixer.Render(out);
        std::vector<float> left(out.size() / 2);
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = out[2 * i];
        return left;
    }

    audio::Mixer mixer;
    std::vector<Call> calls;
    std::map<audio::Handle, int> freed;
    // Runs between the mixer's event and the sound code's sync, where the
    // main thread may act on the stream at any moment.
    std::function<void(audio::Handle, audio::SyncEvent)> beforeSync;
    // Above 0 while the sound code's sync runs.
    int syncDepth = 0;

private:
    bool Record(const char* op, audio::Handle h, double value, bool result)
    {
        calls.push_back({op, h, value});
        return result;
    }
    MixerSoundOutput m_inner;
};

// A family timer that fires when the test says so.
class FakeTimer final : public TVSoundTimer {
public:
    FakeTimer(TVMainThreadQueue& queue, snd::Familly& family, std::vector<FakeTimer*>& live)
        : m_queue(queue), m_family(family), m_live(live)
    {
        m_live.push_back(this);
    }
    ~FakeTimer() override { std::erase(m_live, this); }
    void Arm(std::int64_t delay) override
    {
        arms.push_back(delay);
        m_fired = false;
        armed = true;
    }
    void Disarm() override
    {
        m_fired = false;
        armed = false;
    }
    bool TakeFired() override
    {
        const bool fired = m_fired;
        m_fired = false;
        return fired;
    }
    // As the thread would: the firing goes to the main-thread queue.
    void Fire()
    {
        armed = false;
        m_fired = true;
        m_queue.PostFirst<&snd::Familly::OnTimer>(&m_family);
    }
    snd::Familly& Family() const { return m_family; }

    std::vector<std::int64_t> arms;
    bool armed = false;

private:
    TVMainThreadQueue& m_queue;
    snd::Familly& m_family;
    std::vector<FakeTimer*>& m_live;
    bool m_fired = false;
};

// A sample whose length says which it is: every frame holds `level`.
inline std::vector<std::byte> LevelSamples(std::int16_t level, std::uint32_t frames)
{
    std::vector<std::int16_t> samples(frames, level);
    return testkit::Pcm16Bytes(samples);
}

// A bank sample of `seconds` at 1000 frames per second, every frame `level`.
inline testkit::Sb0Sample LevelSample(std::int16_t level, double seconds, bool loop = false)
{
    return testkit::InlineSample(1, 1, 1000, 16,
                                 LevelSamples(level, static_cast<std::uint32_t>(std::lround(seconds * 1000))), loop);
}

inline testkit::SndSound PlainSound(std::string name, std::uint16_t soundId, std::uint32_t line = 1,
                                    std::uint32_t mode = 1)
{
    testkit::SndSound s;
    s.name = std::move(name);
    s.soundId = soundId;
    s.projectId = 1;
    s.line = line;
    s.defaults.playMode = mode;
    s.defaults.repeatLimit = testkit::SndValue::S32(0);
    return s;
}

using testkit::LogCapture;

class SoundFixture : public ::testing::Test {
protected:
    SoundFixture()
        : manager({{events, queue, clock, &output, &random, &walkRandom,
                    [this](snd::Familly& family) {
                        return std::make_unique<FakeTimer>(queue, family, timers);
                    }},
                   nullptr})
    {
        manager.SetSoundsSetting(true);
        manager.SetMusicSetting(true);
    }

    // A project of these sounds, appended to the manager.
    snd::Project& AddProject(const std::vector<testkit::SndSound>& sounds)
    {
        TVStream stream = TVStream::FromBytes(testkit::WriteSoundProject(sounds), "test.snd");
        auto project = std::make_unique<snd::Project>();
        snd::SoundValueReader values(random);
        EXPECT_TRUE(project->Load(stream, manager.Context(), values));
        return manager.AddProject(std::move(project));
    }
    snd::Sound& AddSound(const testkit::SndSound& sound) { return *AddProject({sound}).Sounds().front(); }

    snd::Sequence& AddSequence(const testkit::SndSequence& sequence)
    {
        TVStream stream = TVStream::FromBytes(testkit::WriteSoundSequence(sequence), "test.seq");
        auto loaded = std::make_unique<snd::Sequence>(manager.Context());
        snd::SoundValueReader values(random);
        EXPECT_TRUE(loaded->Load(stream, values));
        return manager.AddSequence(std::move(loaded));
    }

    SoundBank& AddBank(const testkit::Sb0Writer& writer)
    {
        TVStream stream = TVStream::FromBytes(writer.Build(), "test.sb0");
        auto bank = LoadSoundBank(stream);
        EXPECT_NE(bank, nullptr);
        return manager.AddBank(std::move(bank));
    }
    // One entry (project 1) whose tree is the one sample.
    SoundBank& AddSampleBank(std::uint16_t soundId, const testkit::Sb0Sample& sample, std::uint16_t projectId = 1)
    {
        testkit::Sb0Writer w;
        w.AddEntry(soundId, projectId, w.AddSample(sample));
        return AddBank(w);
    }

    // A sound that plays on every node (its defaults) is active only with
    // node settings; tests that play sounds directly bind them here.
    void Bind(snd::Sound& sound, SoundBank& bank) { sound.SetSample(bank.entries.front().get()); }

    // One frame tick: clock, emitters, the queue.
    void Frame(double step = 0.01)
    {
        clock.Advance(step);
        manager.UpdateEmitters();
        queue.RunAll();
    }
    // Mixes `seconds` of sound (the ends' syncs run in it), then a frame.
    std::vector<float> Play(double seconds, double step = 0.01)
    {
        std::vector<float> all;
        for (double t = 0; t < seconds - 1e-9; t += step) {
            auto block = output.Render(step);
            all.insert(all.end(), block.begin(), block.end());
            Frame(step);
        }
        return all;
    }

    TVEventRegistry events;
    TVMainThreadQueue queue{events};
    FakeSoundClock clock;
    RecordingOutput output;
    ScriptedRandom random;
    ScriptedRandom walkRandom;
    std::vector<FakeTimer*> timers;
    TVSoundManager manager;
};

// The largest absolute sample.
inline float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

}  // namespace vt::soundtest
