// The engine core's view of sound: the scene's "shared.sound." paths reach
// the sound services through the hooks, and the null services answer nothing.
#include "core/services/sound_services.h"

#include <gtest/gtest.h>

#include "core/object/scene.h"

namespace vt {
namespace {

// The tests compare only its address. IsPlaying is derived from the play count, so one Play makes
// it true and Stop doesn't undo that.
class FakeSound final : public TVSoundObject {
public:
    explicit FakeSound(TVEventRegistry& events) : TVSoundObject(events) {}
    void Play() override { ++plays; }
    void Stop() override {}
    void Restart() override {}
    void FadeVolume(bool, float, float) override {}
    bool IsPlaying() const override { return plays > 0; }
    int plays = 0;
};

class FakeServices final : public TVSoundServices {
public:
    explicit FakeServices(TVEventRegistry& events) : sound(events), sequence(events) {}
    TVSoundObject* FindSound(std::string_view name) override
    {
        // Logged before the lookup, so a name that finds nothing is recorded as well.
        sounds.emplace_back(name);
        return name == "rain" ? &sound : nullptr;
    }
    TVBase* FindSequence(std::string_view path) override
    {
        // Every path gets the same object, so the result alone can't show what was asked; the log
        // keeps the path for the test to compare.
        sequences.emplace_back(path);
        return &sequence;
    }
    void LoadSoundFile(const TVNodeLocation&) override {}
    void ApplyNodeSettings() override {}
    void SelectMusic() override {}
    void FadeOutMusic(std::uint32_t) override {}
    void UpdateMusic() override { ++musicUpdates; }
    void UpdateListener(const TVCamera&) override {}

    FakeSound sound;
    TVBase sequence;
    std::vector<std::string> sounds;
    std::vector<std::string> sequences;
    int musicUpdates = 0;
};

TEST(SoundServices, TheScenesSoundPathsGoThroughTheHooks)
{
    TVEventRegistry events;
    TVScene scene(events);
    FakeServices services(events);
    TVSceneServices hooks;
    // The hooks are filled first and then given to the scene. With true here, one scene update
    // steps the music once.
    InstallSoundServices(hooks, services, true);
    scene.SetServices(hooks);

    EXPECT_EQ(scene.ResolvePath("shared.sound.rain"), &services.sound);
    EXPECT_EQ(scene.ResolvePath("shared.sound.snow"), nullptr);
    EXPECT_EQ(scene.ResolvePath("shared.sound.sequence.night"), &services.sequence);
    // The sequence lookup receives the whole path, prefix included, and the two plain sound paths
    // above never reach it: the log holds this one entry.
    EXPECT_EQ(services.sequences, std::vector<std::string>{"shared.sound.sequence.night"});
    scene.Update();
    EXPECT_EQ(services.musicUpdates, 1);

    // The short demo's scene never steps the music.
    InstallSoundServices(hooks, services, false);
    scene.SetServices(hooks);
    scene.Update();
    // Still 1 from the update before the hooks changed, so this second update added nothing.
    EXPECT_EQ(services.musicUpdates, 1);
}

TEST(SoundServices, NullServicesAnswerNothing)
{
    TVEventRegistry events;
    TVScene scene(events);
    TVNullSoundServices none;
    TVSceneServices hooks;
    InstallSoundServices(hooks, none, true);
    scene.SetServices(hooks);
    EXPECT_EQ(scene.ResolvePath("shared.sound.rain"), nullptr);
    EXPECT_EQ(scene.ResolvePath("shared.sound.sequence.night"), nullptr);
    // These calls return nothing to check; the test asks only that they, and the scene update
    // after them, run through.
    none.LoadSoundFile({1, 1, 10});
    none.ApplyNodeSettings();
    none.SelectMusic();
    none.FadeOutMusic(500);
    scene.Update();
}

}  // namespace
}  // namespace vt
