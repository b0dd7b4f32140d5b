// The program's sound as the shell wires it: the services record's sound
// system behind the node loader, the settings' switches and the edition
// switch, over the sample installation.
#include "app/model/sound_setup.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <thread>

#include "app/model/edition_mounts.h"
#include "app/model/services.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/object/ai_object.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "sound/playback/decibel_ramp.h"
#include "sound/playback/sequence.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/sample/sample_sound.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;
using testkit::SampleEdition;

// The amplitude of `frequency` in the samples (a single-bin Fourier sum).
double AmplitudeAt(const std::vector<float>& samples, double frequency, double rate)
{
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < samples.size(); ++n)
        sum += static_cast<double>(samples[n]) *
               std::polar(1.0, -2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
    return 2.0 * std::abs(sum) / static_cast<double>(samples.size());
}

// The sample's behaviours do nothing here; they only need a class.
class QuietBehaviour final : public TVAIObject {
public:
    using TVAIObject::TVAIObject;
};

// What the edition switch asks of the shell that matters to a node load.
class LoaderHost final : public TVEditionHost {
public:
    explicit LoaderHost(TVLoaderRegistry& loaders) : m_loaders(loaders) {}
    void ResetNodeLoader() override
    {
        if (loader != nullptr)
            loader->Reset();
    }
    void LoadSpecialList(TVEdition edition) override { m_loaders.LoadSpecialList(edition); }

    TVNodeLoader* loader = nullptr;

private:
    TVLoaderRegistry& m_loaders;
};

// A services record over a sample installation, as the program makes it,
// with a node loader whose sound is the record's and a frame clock the test
// moves.
class ProgramSoundTest : public ::testing::Test {
protected:
    ProgramSoundTest()
    {
        // The test environment's driver, where the test is run on its own.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir.WriteFile("program/extras.m4b", testkit::WriteExtrasArchive());
    }
    ~ProgramSoundTest() override
    {
        editions.reset();
        loader.reset();
        loaders.reset();
        registry.reset();
        services.FreeAll();
    }

    // `copied`: a second edition, installed by hand.
    void Start(SampleEdition edition = SampleEdition::Full, std::optional<SampleEdition> copied = std::nullopt)
    {
        auto write = [this](SampleEdition e) {
            testkit::SampleInstallationOptions options;
            options.edition = e;
            return testkit::WriteSampleInstallation(dir / ("sample" + std::to_string(int(e))), options);
        };
        sample = write(edition);
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(sample.prefix, problems);
        if (copied) {
            const auto other = write(*copied);
            const TVEdition mode = *copied == SampleEdition::ShortDemo ? TVEdition::ShortDemo : TVEdition::LongDemo;
            sources.manual = TVManualInstallation{other.product, mode, "test"};
        }
        services.CreateEventRegistry();
        services.CreateInstallation(sources);
        TVEngineHosts hosts;
        hosts.timeSource = [this] { return now; };
        services.CreateEngine(dir / "config.ini", hosts);

        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        RegisterCommandBlockClass(catalog, runner);
        catalog.AddBehaviour(std::string(testkit::kSampleBehaviourKey),
                             [](TVClassRegistry& r) -> std::unique_ptr<TVAIObject> {
                                 return std::make_unique<QuietBehaviour>(r.Scene());
                             });
        registry = std::make_unique<TVClassRegistry>(*services.scene, *services.fileSystem);
        FillClassRegistry(*registry, catalog, true);
        loaders = std::make_unique<TVLoaderRegistry>(*registry);
        host.emplace(*loaders);

        TVNodeLoaderDeps deps;
        deps.scene = services.scene.get();
        deps.files = services.fileSystem.get();
        deps.registry = registry.get();
        deps.loaders = loaders.get();
        deps.clock = services.clock.get();
        deps.sound = services.sound.get();
        deps.camera = services.cameraController.get();
        deps.input = services.inputManager.get();
        loader = std::make_unique<TVNodeLoader>(std::move(deps));
        host->loader = loader.get();
        editions.emplace(*services.installation, *services.fileSystem, *services.scene, *services.cameraController,
                         boxes, *host, dir / "program/extras.m4b", services.sound.get());
    }

    void Load(const testkit::SampleNode& node)
    {
        loader->SetNode(node.world, node.zone, node.node);
        loader->LoadNode();
    }

    // Frame ticks of 20 ms as the program runs them; without a device the
    // mixer renders what each frame plays, and the left channel is returned.
    std::vector<float> Run(std::chrono::milliseconds length)
    {
        std::vector<float> left;
        audio::Mixer& mixer = services.sound->Mixer();
        const std::size_t frames = mixer.OutputRate() / 50;
        std::vector<float> block(2 * frames);
        for (auto t = 0ms; t < length; t += 20ms) {
            if (mixer.Mode() == audio::OutputMode::NoDevice) {
                mixer.Render(block);
                for (std::size_t i = 0; i < frames; ++i)
                    left.push_back(block[2 * i]);
            }
            now += 20ms;
            services.clock->Tick();
            UpdateSoundEmitters(services);
            services.scene->Update();
            services.mainThreadQueue->RunAll();
            // A music family's timer thread posts; give it its moment.
            std::this_thread::sleep_for(1ms);
        }
        return left;
    }

    // The amplitudes of the node's loop and of the music over the last half
    // second of `length`.
    std::pair<double, double> Heard(std::size_t nodeIndex, std::chrono::milliseconds length)
    {
        const std::vector<float> all = Run(length);
        const double rate = services.sound->Mixer().OutputRate();
        const std::vector<float> last(all.end() - static_cast<std::ptrdiff_t>(rate / 2), all.end());
        return {AmplitudeAt(last, testkit::kSampleAmbientFrequency + 110.0 * static_cast<double>(nodeIndex), rate),
                AmplitudeAt(last, testkit::kSampleMusicFrequency, rate)};
    }

    TVSoundObject* Ambient(const testkit::SampleNode& node)
    {
        return services.sound->FindSound(testkit::SampleAmbientName({node.world, node.zone, node.node}));
    }

    testkit::LogCapture log;
    testkit::TempDir dir;
    testkit::SampleInstallation sample;
    win::TVMessageBoxRecorder boxes;
    TVClock::TimePoint now{};
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
    Services services;
    std::unique_ptr<TVClassRegistry> registry;
    std::unique_ptr<TVLoaderRegistry> loaders;
    std::optional<LoaderHost> host;
    std::unique_ptr<TVNodeLoader> loader;
    std::optional<TVEditionSwitch> editions;
};

TEST_F(ProgramSoundTest, ANodesLoopPlaysThroughTheDeviceUntilTheNextNodeIsLoaded)
{
    Start();
    ASSERT_TRUE(StartSoundOutput(services));
    EXPECT_TRUE(services.config->SoundAvailable());
    services.config->SetSounds(true);
    editions->SelectEdition(TVEdition::Full);

    const testkit::SampleNode& first = sample.nodes[0];
    const testkit::SampleNode& second = sample.nodes[1];
    Load(first);
    Run(200ms);
    TVSoundObject* loop = Ambient(first);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsPlaying());
    // The scene finds it where the game's objects look for it.
    EXPECT_EQ(services.scene->ResolvePath("shared.sound." + loop->Name()), loop);
    EXPECT_GE(services.sound->Mixer().StreamCount(), 1u);

    Load(second);
    Run(1000ms);
    EXPECT_EQ(Ambient(first), nullptr);
    EXPECT_FALSE(loop->IsPlaying());
    ASSERT_NE(Ambient(second), nullptr);
    EXPECT_TRUE(Ambient(second)->IsPlaying());
    // The renderer's classes are not here, which only warns.
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Text();
}

TEST_F(ProgramSoundTest, TheSettingsSwitchesTurnSoundsAndMusicOffAndOn)
{
    Start();
    ASSERT_TRUE(StartSoundOutput(services, audio::OutputMode::NoDevice));
    services.config->SetSounds(true);
    editions->SelectEdition(TVEdition::Full);
    Load(sample.nodes[0]);

    // Each step is heard over the last half second of its frames; the music's
    // tone lasts two seconds from its start, before its first pause.
    const double loopLevel = 0.25 * DecibelsToVolume(-6);
    const struct {
        const char* what;
        std::optional<bool> sounds, music;
        bool loopHeard, musicHeard;
    } steps[] = {
        {"sounds on", std::nullopt, std::nullopt, true, false},
        {"sounds off", false, std::nullopt, false, false},
        {"sounds on again", true, std::nullopt, true, false},
        {"music on", std::nullopt, true, true, true},
        {"music off", std::nullopt, false, true, false},
        {"music on again", std::nullopt, true, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.sounds)
            services.config->SetSounds(*step.sounds);
        if (step.music)
            services.config->SetMusic(*step.music);
        const auto [loop, music] = Heard(0, 1000ms);
        if (step.loopHeard)
            EXPECT_NEAR(loop, loopLevel, 0.01);
        else
            EXPECT_LT(loop, 0.005);
        if (step.musicHeard)
            EXPECT_GT(music, 0.02);
        else
            EXPECT_LT(music, 0.005);
    }
}

TEST_F(ProgramSoundTest, ADeviceThatCannotStartLeavesTheProgramSilent)
{
    dir.WriteFile("config.ini", "[Audio]\r\nSounds=1\r\nMusic=1\r\n");
    Start();
    services.config->Load();
    ASSERT_TRUE(services.config->Sounds());
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = driver != nullptr ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const bool started = StartSoundOutput(services);
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_FALSE(started);
    EXPECT_EQ(log.Count("WARNING: No sound output: the program runs without sounds and music"), 1u);
    EXPECT_FALSE(services.config->SoundAvailable());
    EXPECT_FALSE(services.config->Sounds());
    EXPECT_FALSE(services.config->Music());
    editions->SelectEdition(TVEdition::Full);
    Load(sample.nodes[0]);
    Run(100ms);
    EXPECT_EQ(Ambient(sample.nodes[0]), nullptr);
    EXPECT_EQ(services.scene->ResolvePath("shared.sound.sequence.sample_music"), nullptr);
}

TEST_F(ProgramSoundTest, TheEditionSwitchRegistersEachEditionsSoundFiles)
{
    Start(SampleEdition::Full, SampleEdition::ShortDemo);
    ASSERT_TRUE(StartSoundOutput(services, audio::OutputMode::NoDevice));
    TVSoundSystem& sound = *services.sound;
    const std::string sequence = "shared.sound.sequence.sample_music";
    auto registered = [&] {
        return std::tuple{sound.Manager().Projects().size(), sound.Manager().Sequences().size(),
                          sound.BankLoader().PackEntries().size(), sound.MusicPlayer().EntryCount()};
    };

    editions->SelectEdition(TVEdition::Full);
    EXPECT_EQ(sound.Manager().Language(), "english");
    const auto full = registered();
    EXPECT_GT(std::get<0>(full), 0u);
    EXPECT_GT(std::get<1>(full), 0u);
    EXPECT_GT(std::get<2>(full), 0u);
    EXPECT_GT(std::get<3>(full), 0u);
    EXPECT_NE(services.scene->ResolvePath(sequence), nullptr);
    services.config->SetMusic(true);
    Load(sample.nodes[0]);
    Run(100ms);
    EXPECT_TRUE(sound.MusicPlayer().Playing());

    // The short demo: what the full edition registered is gone, the music
    // with it; it has no sequences and no music table.
    editions->SelectEdition(TVEdition::ShortDemo);
    EXPECT_EQ(sound.Manager().Sequences().size(), 0u);
    EXPECT_EQ(sound.MusicPlayer().EntryCount(), 0u);
    EXPECT_EQ(sound.Manager().ActiveSounds().size(), 0u);
    EXPECT_EQ(services.scene->ResolvePath(sequence), nullptr);
    EXPECT_FALSE(sound.MusicPlayer().Playing());
    EXPECT_FALSE(RunsMusicPlayer(services.installation.get()));

    // Back again: registered once, not on top of the first time.
    editions->SelectEdition(TVEdition::Full);
    EXPECT_EQ(registered(), full);
}

}  // namespace
}  // namespace vt
