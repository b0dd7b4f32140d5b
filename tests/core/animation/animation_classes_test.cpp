/*
 * Loads animation objects through the class registry and runs one of them in a scene. Records are
 * built in memory, packed into an archive and mounted at /node, from where the registry creates
 * objects by path. Time comes from a variable the test sets, so progress can be checked exactly.
 */
#include "core/animation/animation_classes.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/animation/interpolator_object.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_post_load.h"
#include "render/hierarchy/hierarchy_root.h"
#include "testkit/animation_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

class AnimationClassesTest : public ::testing::Test {
protected:
    // The catalog only carries the classes into the registry and is gone after this. The registry
    // must be filled before the first LoadObject, which looks up the type ids there.
    void SetUp() override
    {
        TVClassCatalog catalog;
        RegisterAnimationClasses(catalog, clock);
        FillClassRegistry(registry, catalog, /*threeD=*/true);
    }

    void Mount(const testkit::M4BFolder& archive)
    {
        const auto path = dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(archive));
        ASSERT_TRUE(files.MountExternal(path, "/node"));
    }

    static std::vector<std::byte> Record(std::int32_t typeId, const std::vector<std::byte>& record)
    {
        return testkit::ObjectRecord(typeId, record);
    }

    // The order of these members matters. The clock and the scene are given events, and the
    // registry is given scene and files, so each stands after what it refers to and is destroyed
    // before it.
    testkit::LogCapture log{3};
    testkit::TempDir dir;
    TVClock::TimePoint now{};
    TVEventRegistry events;
    // Reads now on each request, so a test moves time by changing that member and then calling
    // Tick.
    TVClock clock{&events, [this] { return now; }};
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
};

TEST_F(AnimationClassesTest, TheTypeIdsCreateTheClassesThatReadTheRecords)
{
    testkit::InterpolatorData fade;
    fade.duration = 200;
    fade.ownNumbers = {"0", "1"};
    testkit::RailData rail;
    rail.name = "rail_lever";
    rail.points = {{{0, 0, 0}, {}, {}, 0}, {{1, 0, 0}, {}, {}, 1}};

    testkit::M4BFolder archive;
    // Type id 14 has to create the interpolator object and 31 the rail; the casts below check
    // this. Objects are loaded by path without the .bin ending.
    archive.AddFile("i_fade.bin", Record(14, testkit::InterpolatorObjectRecord("i_fade", 0, 0, fade)));
    archive.AddFile("rail.bin", Record(31, testkit::RailRecord(rail)));
    Mount(archive);

    auto* interpolator = dynamic_cast<TVInterpolatorObject*>(registry.LoadObject("/node/i_fade", TVLoadScope::Node));
    ASSERT_NE(interpolator, nullptr);
    auto* loadedRail = dynamic_cast<TVRail*>(registry.LoadObject("/node/rail", TVLoadScope::Node));
    ASSERT_NE(loadedRail, nullptr);
    EXPECT_EQ(loadedRail->PointCount(), 2u);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 2u);

    // The interpolator object runs on the clock it was registered with.
    float value = 0;
    interpolator->Interpolator()->AddTarget(&value);
    interpolator->Start();
    // Half of the duration of 200 passes, so the value is halfway from 0 to 1. The order counts:
    // the clock takes up the new time in Tick before the scene updates the interpolator from it.
    now += 100ms;
    clock.Tick();
    scene.Update();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(AnimationClassesTest, ARecordThatFailsLeavesNothingInTheScene)
{
    testkit::InterpolatorData bad;
    // The numbers are stored as text, so a bad one is only noticed while the record is being read.
    bad.ownNumbers = {"one", "two"};
    testkit::M4BFolder archive;
    archive.AddFile("i_bad.bin", Record(14, testkit::InterpolatorObjectRecord("i_bad", 0, 0, bad)));
    Mount(archive);
    EXPECT_EQ(registry.LoadObject("/node/i_bad", TVLoadScope::Node), nullptr);
    // A failed load must also leave no half-read object in the list that Node loads go to.
    EXPECT_TRUE(scene.List(TVSceneList::Node).Empty());
    EXPECT_NE(log.Text().find("\"one\" is not a valid floating point value"), std::string::npos);
}

}  // namespace
}  // namespace vt
