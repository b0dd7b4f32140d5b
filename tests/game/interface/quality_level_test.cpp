// QualityLevel, which the ages read to leave costly animations out: 3 minus
// the animation level of "options.m4o" (0 the highest level), 0 while no
// options file was read, whatever the defaults say, and 0 without a live
// options manager.
#include <gtest/gtest.h>

#include "app/model/savegame/options_file.h"
#include "core/object/scene.h"
#include "game/interface/options_manager.h"
#include "testkit/savegame_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

std::vector<std::byte> OptionsWithAnimationLevel(std::int32_t level)
{
    testkit::OptionsFileContents file;
    file.animationLevel = level;
    return testkit::WriteOptionsFile(file, false);
}

TEST(QualityLevel, ThreeMinusTheFilesAnimationLevelAndZeroWithoutAFile)
{
    TVOptionsManager options(TVOptionsLayout::Standard);
    options.ReadDefaults([](std::string_view) -> const TVValue* { return nullptr; });
    options.LoadOptionsFile({});
    EXPECT_EQ(options.InverseAnimationLevel(), 3);  // the defaults' level 0...
    EXPECT_EQ(options.QualityLevel(), 0u);          // ...but no file was read

    struct Case {
        std::int32_t level;
        std::uint32_t quality;
    };
    const Case cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {7, 3}, {-1, 3}};  // out of range: the default, 0
    for (const Case& c : cases) {
        options.LoadOptionsBytes(OptionsWithAnimationLevel(c.level));
        EXPECT_EQ(options.QualityLevel(), c.quality) << c.level;
    }
    options.LoadOptionsFile({});
    EXPECT_EQ(options.QualityLevel(), 0u);
}

TEST(QualityLevel, IsTheLiveOptionsManagersAndZeroWithoutOne)
{
    gametest::BehaviourTestBed bed;
    EXPECT_EQ(QualityLevel(bed.scene), 0u);
    std::unique_ptr<TVAIObject> made = bed.Make(kOptionsManagerKey);
    ASSERT_NE(made, nullptr);
    auto* manager = static_cast<TVAIOptionsManager*>(
        bed.scene.AddObject(std::move(made), TVSceneList::Global));
    EXPECT_EQ(QualityLevel(bed.scene), 0u);
    manager->Options().LoadOptionsBytes(OptionsWithAnimationLevel(1));
    EXPECT_EQ(QualityLevel(bed.scene), 2u);
}

}  // namespace
}  // namespace vt
