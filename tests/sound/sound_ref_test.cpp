// A behaviour's sound reference: "shared.sound.<name>" finds the active sound
// of that name; a name that finds another class is an invalid cast.
#include "sound/playback/sound.h"

#include <gtest/gtest.h>

#include "core/object/scene.h"
#include "sound_test_fixture.h"

namespace vt {
namespace {

class SoundRefTest : public soundtest::SoundFixture {};

TEST_F(SoundRefTest, FindsTheSoundOfTheNameAndRefusesAnotherClass)
{
    snd::Sound& rain = AddSound(testkit::SndSound{.name = "rain"});
    TVBase other(events);
    TVScene scene(events);
    scene.SetServices({.findSound = [&](std::string_view name) -> TVBase* {
        if (name == "rain")
            return &rain;
        return name == "other" ? &other : nullptr;
    }});

    TVSoundRef found(scene, "shared.sound.rain");
    EXPECT_EQ(found.Get(), &rain);
    TVSoundRef none(scene, "shared.sound.wind");
    EXPECT_EQ(none.Get(), nullptr);
    TVSoundRef wrong(scene, "shared.sound.other");
    EXPECT_THROW(wrong.Get(), TVInvalidCastError);
}

}  // namespace
}  // namespace vt
