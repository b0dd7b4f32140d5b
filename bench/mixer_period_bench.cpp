// One period of the mixer's output with 32 voices of the sound code playing,
// half of them ADPCM, each walking a tree of two samples so that samples end
// and the next ones start from the end syncs within the periods measured;
// against the period's own length (the budget) and against adding up 32
// voices decoded and resampled beforehand. Only the mixer's part is timed:
// the main thread's frame tick (emitters, the queue, the next samples opened
// ahead) runs between the periods, untimed. Without a device the decoding
// runs inside the period as well, so the figure is an upper bound of what
// the mixing thread does. "budget_share" is the part of the period that
// mixing it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "core/clock/main_thread_queue.h"
#include "core/object/event.h"
#include "platform/audio/mixer.h"
#include "sound/playback/sound_output.h"
#include "sound/sound_manager.h"
#include "testkit/sb0_writer.h"
#include "testkit/sound_project_writer.h"
#include "testkit/wav_writer.h"

namespace {

using namespace vt;

constexpr int kVoices = 32;
constexpr std::uint32_t kOutputRate = 44100;
constexpr std::size_t kPeriodFrames = 512;
constexpr double kPeriodSeconds = static_cast<double>(kPeriodFrames) / kOutputRate;
constexpr std::uint32_t kSampleRate = 22050;

class BenchClock final : public SoundClock {
public:
    double TotalTime() const override { return total; }
    double FrameStep() const override { return kPeriodSeconds; }
    double RealTime() const override { return total; }
    double total = 0;
};

std::vector<std::int16_t> Tone(double seconds, std::uint32_t channels, double frequency)
{
    const auto frames = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<std::int16_t> v(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
        for (std::uint32_t c = 0; c < channels; ++c)
            v[f * channels + c] = static_cast<std::int16_t>(6000 * std::sin(6.283185 * frequency * f / kSampleRate + c));
    return v;
}

testkit::Sb0Sample VoiceSample(int voice, double seconds, double frequency)
{
    const std::uint32_t channels = voice % 4 == 3 ? 2 : 1;
    const auto tone = Tone(seconds, channels, frequency);
    if (voice % 2 == 1)
        return testkit::InlineSample(3, channels, kSampleRate, 16, testkit::EncodeAdpcm(channels, tone).stored);
    return testkit::InlineSample(1, channels, kSampleRate, 16, testkit::Pcm16Bytes(tone));
}

void BudgetCounters(benchmark::State& state, double timedSeconds)
{
    const double perPeriod = state.iterations() == 0 ? 0 : timedSeconds / static_cast<double>(state.iterations());
    state.counters["period_ms"] = kPeriodSeconds * 1000;
    state.counters["budget_share"] = perPeriod / kPeriodSeconds;
    state.counters["voices"] = kVoices;
}

struct Engine {
    Engine() : output(mixer), manager({{events, queue, clock, &output, nullptr, nullptr, {}}, nullptr})
    {
        mixer.Init(audio::OutputMode::NoDevice, kOutputRate);
        manager.SetSoundsSetting(true);
        testkit::Sb0Writer bank;
        std::vector<testkit::SndSound> sounds;
        for (int i = 0; i < kVoices; ++i) {
            const auto id = static_cast<std::uint16_t>(i + 1);
            // Lengths differ per voice, so that the ends spread over the periods.
            const double seconds = 0.2 + 0.011 * i;
            const std::uint32_t a = bank.AddSample(VoiceSample(i, seconds, 220.0 + 7 * i));
            const std::uint32_t b = bank.AddSample(VoiceSample(i, seconds * 0.7, 330.0 + 5 * i));
            bank.AddEntry(id, 1, bank.AddSequence({a, b}, {.loop = true, .first = 0, .last = 1, .count = 0}));
            testkit::SndSound s;
            s.name = "v" + std::to_string(id);
            s.soundId = id;
            s.projectId = 1;
            s.line = 1;
            s.defaults.volume = testkit::SndValue::F32(-30);
            s.defaults.repeatLimit = testkit::SndValue::S32(-1);
            s.defaults.playMode = 1;
            sounds.push_back(std::move(s));
        }
        TVStream projectStream = TVStream::FromBytes(testkit::WriteSoundProject(sounds), "bench.snd");
        auto project = std::make_unique<snd::Project>();
        DefaultRandomSource random(1);
        snd::SoundValueReader values(random);
        project->Load(projectStream, manager.Context(), values);
        snd::Project& loaded = manager.AddProject(std::move(project));
        bankBytes = bank.Build();
        TVStream bankStream = TVStream::FromBytes(bankBytes, "bench.sb0");
        SoundBank& bound = manager.AddBank(LoadSoundBank(bankStream));
        for (int i = 0; i < kVoices; ++i) {
            snd::Sound& s = *loaded.Sounds()[static_cast<std::size_t>(i)];
            s.SetSample(bound.entries[static_cast<std::size_t>(i)].get());
            s.Play();
        }
    }
    ~Engine() { manager.StopAll(); }

    // The main thread's frame tick between two periods.
    void Tick()
    {
        clock.total += kPeriodSeconds;
        manager.UpdateEmitters();
        queue.RunAll();
    }

    audio::Mixer mixer;
    MixerSoundOutput output;
    TVEventRegistry events;
    TVMainThreadQueue queue{events};
    BenchClock clock;
    std::vector<std::byte> bankBytes;
    TVSoundManager manager;
};

void BM_MixerPeriod32VoicesHalfAdpcm(benchmark::State& state)
{
    Engine engine;
    std::vector<float> period(2 * kPeriodFrames);
    double timed = 0;
    for (auto _ : state) {
        engine.Tick();
        const auto start = std::chrono::steady_clock::now();
        engine.mixer.Render(period);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(period.data());
        state.SetIterationTime(took.count());
        timed += took.count();
    }
    BudgetCounters(state, timed);
}
BENCHMARK(BM_MixerPeriod32VoicesHalfAdpcm)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MixerPeriod32VoicesBaseline_SumPreDecoded(benchmark::State& state)
{
    // A second of each voice, already at the output rate and in stereo.
    std::vector<std::vector<float>> voices(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        auto& v = voices[static_cast<std::size_t>(i)];
        v.resize(2 * kOutputRate);
        for (std::size_t f = 0; f < kOutputRate; ++f)
            v[2 * f] = v[2 * f + 1] = 0.03f * static_cast<float>(std::sin(6.283185 * (220.0 + 7 * i) * f / kOutputRate));
    }
    std::vector<float> period(2 * kPeriodFrames);
    std::size_t at = 0;
    double timed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::fill(period.begin(), period.end(), 0.0f);
        for (const auto& voice : voices)
            for (std::size_t s = 0; s < period.size(); ++s)
                period[s] += voice[at + s];
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(period.data());
        at = (at + period.size()) % (2 * kOutputRate - period.size());
        state.SetIterationTime(took.count());
        timed += took.count();
    }
    BudgetCounters(state, timed);
}
BENCHMARK(BM_MixerPeriod32VoicesBaseline_SumPreDecoded)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
