// "aioptionsmanager" as the class registry makes it: defaults from its
// members, current values from the edition's options file, the camera speed
// handed to the settings, and the live manager found while it exists.

#include "game/interface/options_manager.h"

#include <gtest/gtest.h>

#include "app/model/config.h"
#include "app/model/game_installation.h"
#include "platform/win/wine_prefix.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/savegame_writer.h"
#include "testkit/support/temp_dir.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

class OptionsManagerBehaviourTest : public ::testing::Test {
protected:
    OptionsManagerBehaviourTest()
    {
        // The sample gives the installation a prefix to open and the tests a savegame directory in
        // which to put an options file. Everything lies under the temporary directory.
        const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "sample");
        savegames = sample.savegames;
        TVInstallationSources sources;
        std::vector<std::string> problems;
        sources.prefix = win::TVWinePrefix::Open(sample.prefix, problems);
        installation = std::make_unique<TGameInstallation>(sources);
        installation->SetCurrent(TVEdition::Full);
        // The context gets plain pointers; the fixture keeps ownership of the installation and the
        // settings.
        bed.context.installation = installation.get();
        bed.context.settings = &config;
    }

    // The manager belongs to the caller and stays outside the scene until a test adds it.
    std::unique_ptr<TVAIObject> Make(const testkit::MemberLines& lines) { return bed.Make(kOptionsManagerKey, lines); }

    // The order of the members matters. The directory comes first because the config's path is
    // built from it, and it is removed last. The bed comes last, so it is destroyed before the
    // installation and the settings that its context points to.
    testkit::TempDir dir;
    std::filesystem::path savegames;
    std::unique_ptr<TGameInstallation> installation;
    TVConfig config{dir / "config.ini"};
    gametest::BehaviourTestBed bed;
};

TEST_F(OptionsManagerBehaviourTest, DefaultsComeFromTheMembersAndTheFileOverridesThem)
{
    testkit::MemberLines lines;
    lines.F32("m_def_cameraSpeed", 0.5f).Integer("m_def_cursorColor", "u32", 2).F32("m_def_musicVolume", -30);
    {
        // The block ends the first manager before the options file is written. The second one is
        // made afterwards, so that it can read the file.
        std::unique_ptr<TVAIObject> behaviour = Make(lines);
        auto* manager = dynamic_cast<TVAIOptionsManager*>(behaviour.get());
        ASSERT_NE(manager, nullptr);
        // No options file yet: the defaults are the current values.
        EXPECT_FLOAT_EQ(manager->Options().Current().cameraSpeed, 0.5f);
        EXPECT_EQ(manager->Options().Current().cursorColor, 2u);
        EXPECT_FLOAT_EQ(manager->Options().Current().musicVolume, -30);
        // Making the manager is enough to pass the camera speed on to the settings.
        EXPECT_FLOAT_EQ(config.GetCameraSpeed(), 0.5f);
        // Nine textures, 0 to 8: the last index still gives a reference though no member names it,
        // and 9 gives null.
        EXPECT_EQ(manager->CursorColorTexture(8)->Name(), "");
        EXPECT_EQ(manager->CursorColorTexture(9), nullptr);
    }

    // Only two values are set; the others, such as the cursor colour compared below, keep what the
    // struct starts with.
    testkit::OptionsFileContents file;
    file.cameraSpeed = 0.25f;
    file.musicVolume = -12;
    std::filesystem::create_directories(savegames);
    // WriteFile is given a path relative to the temporary directory, hence the conversion. The
    // directory has to exist first.
    dir.WriteFile(std::filesystem::relative(savegames / "Options.M4O", dir.Path()).string(),
                  testkit::WriteOptionsFile(file, false));
    // Added to the lines from above, so the defaults are still among the members when the file is
    // read.
    lines.String("m_cursorMaterial", "cursor_material").String("m_cursorColorTextures[3]", "blue");
    std::unique_ptr<TVAIObject> behaviour = Make(lines);
    const auto& manager = dynamic_cast<const TVAIOptionsManager&>(*behaviour);
    // The file changes only the current values: the default camera speed stays 0.5 while the
    // current one is 0.25.
    EXPECT_FLOAT_EQ(manager.Options().Defaults().cameraSpeed, 0.5f);
    EXPECT_FLOAT_EQ(manager.Options().Current().cameraSpeed, 0.25f);
    EXPECT_FLOAT_EQ(manager.Options().Current().musicVolume, -12);
    EXPECT_EQ(manager.Options().Current().cursorColor, file.cursorColor);
    EXPECT_EQ(manager.CursorMaterial()->Name(), "cursor_material");
    EXPECT_EQ(manager.CursorColorTexture(3)->Name(), "blue");
}

TEST_F(OptionsManagerBehaviourTest, TheLiveManagerIsTheOneInTheScene)
{
    TVScene& scene = bed.scene;
    EXPECT_EQ(FindLiveOptionsManager(scene), nullptr);
    std::unique_ptr<TVAIObject> made = Make(testkit::MemberLines{});
    // Taken before the manager is moved into the scene. The move hands over the owning pointer,
    // not the object, so the address stays valid for the comparison below.
    const TVOptionsManager* options = &dynamic_cast<TVAIOptionsManager&>(*made).Options();
    TVBase* object = scene.AddObject(std::move(made), TVSceneList::Global);
    EXPECT_EQ(FindLiveOptionsManager(scene), options);
    // After removal the lookup must give null again and not a pointer to the manager that has
    // gone.
    scene.RemoveObject(object, TVSceneList::Global);
    EXPECT_EQ(FindLiveOptionsManager(scene), nullptr);
}

}  // namespace
}  // namespace vt
