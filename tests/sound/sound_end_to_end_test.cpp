// A small installation's sound archives, mounted as the edition switch
// mounts them: a node is loaded with sound on, its ambient loop and the music
// are found in the mixer's output; the next node changes the loop.
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>

#include "core/file/archive_fs.h"
#include "core/math/program_random.h"
#include "sound/playback/decibel_ramp.h"
#include "sound_test_fixture.h"
#include "testkit/m4b_writer.h"
#include "testkit/sample/sample_sound.h"

namespace vt {
namespace {

using testkit::SampleSoundNode;

// The amplitude of `frequency` in the samples (a single-bin Fourier sum).
double AmplitudeAt(const std::vector<float>& samples, double frequency, double rate)
{
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < samples.size(); ++n)
        sum += static_cast<double>(samples[n]) *
               std::polar(1.0, -2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
    // A real tone splits evenly between the positive and the negative frequency, so the sum
    // reaches only half of amplitude times length; the factor 2 makes up for it. The samples must
    // not be empty, or this divides zero by zero.
    return 2.0 * std::abs(sum) / static_cast<double>(samples.size());
}

class SoundEndToEnd : public ::testing::Test {
protected:
    // Both archives are mounted before the sound system is created over the file system. The
    // checks are EXPECT because ASSERT returns from the function, which a constructor doesn't
    // allow.
    SoundEndToEnd()
    {
        testkit::M4BFolder sound;
        testkit::M4BFolder common;
        testkit::AddSampleSound(sound, common, kNodes);
        EXPECT_TRUE(files.MountExternal(dir.WriteFile("sound.m4b", testkit::WriteFolderTableArchive(sound)), "/sound"));
        EXPECT_TRUE(
            files.MountExternal(dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(common)), "/common"));
        system = std::make_unique<TVSoundSystem>(TVSoundSystemDeps{events, queue, files, clock, {}, nullptr, random});
    }
    // The system is built from the other members, so it has to go before them.
    ~SoundEndToEnd() override { system.reset(); }

    // Frame ticks of 20 ms, with the mixer rendering what each frame plays.
    std::vector<float> Run(double seconds)
    {
        std::vector<float> left;
        // One tick is a fiftieth of a second. The block is interleaved stereo, so at 48000 Hz it
        // holds 960 frames in 1920 floats, and the even indices are the left channel.
        const std::size_t frames = system->Mixer().OutputRate() / 50;
        std::vector<float> block(2 * frames);
        // Adding 0.02 over and over gathers rounding error, so a run may come out one tick longer
        // than expected. The tests therefore cut their windows from the end of the result.
        for (double t = 0; t < seconds; t += 0.02) {
            // The clock moves by exactly the time just rendered, so fades that follow the clock
            // stay in step with the audio. The queue runs after the updates, so that work they
            // posted is done within the same tick.
            system->Mixer().Render(block);
            for (std::size_t i = 0; i < frames; ++i)
                left.push_back(block[2 * i]);
            clock.Advance(0.02);
            system->UpdateEmitters();
            system->UpdateMusic();
            queue.RunAll();
            // The music family's timer thread posts; give it its moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return left;
    }

    // The nodes differ only in their last number, so the change between them stays within one
    // world and zone.
    static constexpr SampleSoundNode kNodes[] = {{1, 1, 10}, {1, 1, 20}};
    testkit::TempDir dir;
    TM4BFileSystem files;
    TVEventRegistry events;
    TVProgramRandom random;
    TVMainThreadQueue queue{events};
    soundtest::FakeSoundClock clock;
    std::unique_ptr<TVSoundSystem> system;
};

TEST_F(SoundEndToEnd, ANodeWithSoundOnPlaysItsAmbientLoopAndMusic)
{
    ASSERT_TRUE(system->InitDevice(audio::OutputMode::NoDevice));
    // Without this request and the one for music, the ambient loop is found but doesn't play, as
    // the test with sound off shows.
    system->SoundsRequested(true, true);
    system->MusicRequested(true, true);
    system->RegisterSoundFiles("english", false);
    auto table = files.OpenItem("/common/music.bin");
    ASSERT_TRUE(table);
    ASSERT_TRUE(system->MusicPlayer().Load(*table));

    TVSoundServices& services = *system;
    // Loading makes the node's sounds available, and applying the settings then starts them; the
    // other way round there would be nothing to start.
    services.LoadSoundFile({1, 1, 10});
    services.ApplyNodeSettings();
    services.SelectMusic();
    TVSoundObject* ambient = services.FindSound(testkit::SampleAmbientName(kNodes[0]));
    ASSERT_NE(ambient, nullptr);
    EXPECT_TRUE(ambient->IsPlaying());
    ASSERT_NE(services.FindSequence("shared.sound.sequence.sample_music"), nullptr);

    const double rate = system->Mixer().OutputRate();
    const float first = testkit::kSampleAmbientFrequency;
    // The second node's loop lies 110 Hz above the first, far enough apart for a window of half a
    // second or more to separate them.
    const float second = first + 110.0f;
    const std::vector<float> here = Run(1.5);
    // After the half-second fade-in: the loop at -6 dB of its 0.25, and the
    // music's tone.
    const std::vector<float> settled(here.end() - static_cast<std::ptrdiff_t>(rate), here.end());
    // -6 dB is about half the amplitude, so roughly 0.125 is expected. The other node's loop must
    // be absent, while the music only has to be clearly there.
    EXPECT_NEAR(AmplitudeAt(settled, first, rate), 0.25 * DecibelsToVolume(-6), 0.01);
    EXPECT_LT(AmplitudeAt(settled, second, rate), 0.005);
    EXPECT_GT(AmplitudeAt(settled, testkit::kSampleMusicFrequency, rate), 0.02);

    services.LoadSoundFile({1, 1, 20});
    services.ApplyNodeSettings();
    services.SelectMusic();
    // The old loop can't be found as soon as the new node is loaded, even before a tick has run.
    EXPECT_EQ(services.FindSound(testkit::SampleAmbientName(kNodes[0])), nullptr);
    const std::vector<float> there = Run(1.0);
    // Only the last half second is measured, which leaves the first half for the change from one
    // loop to the other.
    const std::vector<float> later(there.end() - static_cast<std::ptrdiff_t>(rate / 2), there.end());
    EXPECT_LT(AmplitudeAt(later, first, rate), 0.005);
    EXPECT_NEAR(AmplitudeAt(later, second, rate), 0.25 * DecibelsToVolume(-6), 0.01);
}

TEST_F(SoundEndToEnd, SoundOffFindsNothingAndPlaysNothing)
{
    ASSERT_TRUE(system->InitDevice(audio::OutputMode::NoDevice));
    system->RegisterSoundFiles("english", false);
    TVSoundServices& services = *system;
    services.LoadSoundFile({1, 1, 10});
    services.ApplyNodeSettings();
    TVSoundObject* ambient = services.FindSound(testkit::SampleAmbientName(kNodes[0]));
    ASSERT_NE(ambient, nullptr);
    EXPECT_FALSE(ambient->IsPlaying());
    EXPECT_LT(soundtest::Peak(Run(0.2)), 1e-6);

    // A system whose device never started is off for the run.
    system->Manager().SetEnabled(false);
    EXPECT_EQ(services.FindSound(testkit::SampleAmbientName(kNodes[0])), nullptr);
    TVNullSoundServices none;
    EXPECT_EQ(none.FindSound("x"), nullptr);
    EXPECT_EQ(none.FindSequence("shared.sound.sequence.x"), nullptr);
}

}  // namespace
}  // namespace vt
