// The sound manager's main-thread work. Loading the banks of a node with 20
// banks (parsing, binding the sounds, opening the sample readers) against
// reading the same banks' bytes out of the archive; and one frame tick of
// 100 emitters whose ramps are moving, against the ramp arithmetic alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/clock/main_thread_queue.h"
#include "core/file/archive_fs.h"
#include "platform/audio/mixer.h"
#include "sound/bank/node_sound_files.h"
#include "sound/playback/decibel_ramp.h"
#include "sound/playback/sound_output.h"
#include "sound/sound_manager.h"
#include "testkit/m4b_writer.h"
#include "testkit/sb0_writer.h"
#include "testkit/sound_project_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

// Both loading benchmarks walk this many banks, so their times compare directly.
constexpr int kBanks = 20;
constexpr int kEntriesPerBank = 12;
constexpr int kVoices = 100;

// Time stands still unless a benchmark adds to total. FrameStep gives 0.001, the same step
// BM_SoundEmitterFrame100 adds before each tick, so the two have to change together.
class BenchClock final : public SoundClock {
public:
    double TotalTime() const override { return total; }
    double FrameStep() const override { return 0.001; }
    double RealTime() const override { return total; }
    double total = 0;
};

std::string BankName(int i) { return "bank" + std::to_string(i); }

// The archive of a node whose pack entry lists 20 banks of 12 entries, each
// entry a small tree over a few samples, and a project naming them all.
struct NodeArchive {
    NodeArchive()
    {
        testkit::M4BFolder sound;
        std::vector<testkit::SndSound> sounds;
        std::vector<std::string> banks;
        const auto pcm = testkit::ToneSamples(440, 0.2f, 22050);
        for (int b = 0; b < kBanks; ++b) {
            testkit::Sb0Writer bank;
            for (int e = 0; e < kEntriesPerBank; ++e) {
                // Ids start at 1 and run on across the banks without a repeat: bank 0 holds 1 to
                // 12, and the last entry of bank 19 gets 19 * 12 + 11 + 1 = 240. The project sound
                // made below takes the same id as its entry.
                const auto id = static_cast<std::uint16_t>(b * kEntriesPerBank + e + 1);
                const std::uint32_t a = bank.AddSample(testkit::InlineSample(1, 1, 22050, 16, pcm));
                const std::uint32_t gap = bank.AddSilence(0.1f);
                const std::uint32_t c = bank.AddSample(testkit::InlineSample(1, 1, 22050, 16, pcm, true));
                bank.AddEntry(id, 1, bank.AddSequence({a, gap, c}));
                testkit::SndSound s;
                s.name = "sound" + std::to_string(id);
                s.soundId = id;
                s.projectId = 1;
                // The triple 1, 1, 10 is the one BM_SoundLoadNode20Banks passes to LoadSoundFile,
                // so a change here needs the same change there.
                testkit::SndNodeSettings here{1, 1, 10, {}};
                here.settings.volume = testkit::SndValue::F32(-6);
                here.settings.playMode = 1;
                s.nodes.push_back(here);
                sounds.push_back(std::move(s));
            }
            sound.AddFile("data/" + BankName(b) + ".sb0", bank.Build());
            banks.push_back(BankName(b));
        }
        sound.AddFile("node.snd", testkit::WriteSoundProject(sounds));
        sound.AddFile("data/gamesnd_vidi4.sp0", testkit::WriteSoundPack({{"w1_z01_n010", banks}}));
        // The mount point goes in front of the names used above: the bank added as data/bank0.sb0
        // is opened as /sound/data/bank0.sb0, the path the baseline builds.
        files.MountExternal(dir.WriteFile("sound.m4b", testkit::WriteFolderTableArchive(sound)), "/sound");
    }
    // Declared before the file system, so it is destroyed after it: the folder holding the archive
    // outlives the mount.
    testkit::TempDir dir;
    TM4BFileSystem files;
};

// Builds the archive on the first call and hands the same one to both loading benchmarks. They
// call it ahead of their loops, so the building is not timed.
NodeArchive& Archive()
{
    static NodeArchive archive;
    return archive;
}

// Members are built in declaration order, whatever the initializer list says, and destroyed in
// reverse. The output takes the mixer, the queue takes the events and the manager takes nearly all
// of them, so it stands last and goes first. Moving it up would hand it parts that do not exist
// yet.
struct Engine {
    explicit Engine(const TM4BFileSystem* files)
        : output(mixer), manager({{events, queue, clock, &output, nullptr, nullptr, {}}, files})
    {
        // Runs in the body, so the output and the manager already exist when the mixer starts.
        // NoDevice keeps the run independent of the machine's sound hardware.
        mixer.Init(audio::OutputMode::NoDevice);
        manager.SetSoundsSetting(true);
    }
    audio::Mixer mixer;
    MixerSoundOutput output;
    TVEventRegistry events;
    TVMainThreadQueue queue{events};
    BenchClock clock;
    TVSoundManager manager;
};

void BM_SoundLoadNode20Banks(benchmark::State& state)
{
    NodeArchive& archive = Archive();
    Engine engine(&archive.files);
    TVSoundBankLoader loader(engine.manager, archive.files);
    loader.RegisterSoundBanks(false);
    for (auto _ : state) {
        loader.LoadSoundFile({1, 1, 10});
        benchmark::DoNotOptimize(engine.manager.Banks().data());
        state.PauseTiming();
        // The pack has no entry for this node, so the next timed load comes from a different node
        // and is not a repeat of itself. The queued main-thread work runs here too, with the timer
        // paused, so it does not pile up from round to round.
        loader.LoadSoundFile({9, 9, 9});
        engine.queue.RunAll();
        state.ResumeTiming();
    }
    state.counters["banks"] = kBanks;
}
BENCHMARK(BM_SoundLoadNode20Banks)->Unit(benchmark::kMicrosecond);

void BM_SoundLoadNode20BanksBaseline_ReadBytes(benchmark::State& state)
{
    NodeArchive& archive = Archive();
    std::vector<std::byte> copy;
    for (auto _ : state) {
        for (int b = 0; b < kBanks; ++b) {
            auto stream = archive.files.OpenItem("/sound/data/" + BankName(b) + ".sb0");
            // One buffer serves all the banks. It keeps its capacity when resized, so allocation
            // stops once the largest bank has been held.
            copy.resize(stream->Size());
            std::memcpy(copy.data(), stream->Bytes().data(), copy.size());
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_SoundLoadNode20BanksBaseline_ReadBytes)->Unit(benchmark::kMicrosecond);

void BM_SoundEmitterFrame100(benchmark::State& state)
{
    // No file system is needed here: the project and the bank are built in memory and added to the
    // manager directly.
    Engine engine(nullptr);
    testkit::Sb0Writer bank;
    std::vector<testkit::SndSound> sounds;
    for (int i = 0; i < kVoices; ++i) {
        const auto id = static_cast<std::uint16_t>(i + 1);
        bank.AddEntry(id, 1,
                      bank.AddSample(testkit::InlineSample(1, 1, 22050, 16,
                                                           testkit::ToneSamples(440, 0.5f, 22050), true)));
        testkit::SndSound s;
        s.name = "v" + std::to_string(id);
        s.soundId = id;
        s.projectId = 1;
        s.defaults.repeatLimit = testkit::SndValue::S32(-1);
        s.defaults.playMode = 1;
        sounds.push_back(std::move(s));
    }
    TVStream projectStream = TVStream::FromBytes(testkit::WriteSoundProject(sounds), "bench.snd");
    auto project = std::make_unique<snd::Project>();
    DefaultRandomSource random(1);
    snd::SoundValueReader values(random);
    project->Load(projectStream, engine.manager.Context(), values);
    // The manager takes the project over at this point, so the code below goes through the
    // returned reference.
    snd::Project& loaded = engine.manager.AddProject(std::move(project));
    TVStream bankStream = TVStream::FromBytes(bank.Build(), "bench.sb0");
    SoundBank& bound = engine.manager.AddBank(LoadSoundBank(bankStream));
    for (int i = 0; i < kVoices; ++i) {
        snd::Sound& s = *loaded.Sounds()[static_cast<std::size_t>(i)];
        // Sound i is paired with entry i by position. One loop wrote both with id i + 1, so this
        // holds as long as the loaded project and bank keep the order of writing.
        s.SetSample(bound.entries[static_cast<std::size_t>(i)].get());
        s.Play();
        // A ramp that moves for the whole run.
        s.FadeVolume(false, 1.0e6f, -60);
    }
    for (auto _ : state) {
        // The clock has to move before the tick, or the ramps would be worked out for the same
        // moment again.
        engine.clock.total += 0.001;
        engine.manager.UpdateEmitters();
    }
    state.counters["voices"] = kVoices;
}
BENCHMARK(BM_SoundEmitterFrame100)->Unit(benchmark::kMicrosecond);

// Keeps one ramp per voice, with the same length and target as the fades above, and does just the
// update and the decibel conversion for each.
void BM_SoundEmitterFrame100Baseline_RampArithmetic(benchmark::State& state)
{
    std::vector<TVDecibelRamp> ramps(kVoices);
    std::vector<float> volumes(kVoices);
    for (auto& ramp : ramps)
        ramp.Start(TVDecibelRamp::Kind::External, 1.0e6, -60, 0);
    // Starts at 0, the time the ramps were started with. At 0.001 a round it takes a billion
    // rounds to cover the length of 1.0e6, so no ramp settles during a run.
    double now = 0;
    for (auto _ : state) {
        now += 0.001;
        for (std::size_t i = 0; i < ramps.size(); ++i) {
            ramps[i].Update(now);
            volumes[i] = DecibelsToVolume(ramps[i].Current());
        }
        benchmark::DoNotOptimize(volumes.data());
    }
}
BENCHMARK(BM_SoundEmitterFrame100Baseline_RampArithmetic)->Unit(benchmark::kMicrosecond);

}  // namespace
