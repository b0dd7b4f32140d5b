// The sample's node of driven effects through the real loader on a headless
// device: the machines play their videos on their panels, the colours follow
// the ramp, the fader hides its leading panels, the markers run their blocks,
// the drowsy set fills the geometry-set effect, and the loaded path, built
// and run as the ages run it, moves its panel.

#include <gtest/gtest.h>

#include <string>

#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "game/interface/spline_paths.h"
#include "game/viewer_engine.h"
#include "render/effects/screen_effects.h"
#include "render/particles/particle_renderers.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_driven_effects.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_particles.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

class SampleDrivenEffectsTest : public gametest::SampleEngineFixture {
protected:
    void SetUp() override
    {
        SampleEngineFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        engine->NodeLoader().SetNode(1, 1, 310);
        engine->NodeLoader().LoadNode();
        ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleDrivenNode);
    }

    template <typename T = TVBase>
    T* Find(std::string_view name)
    {
        return dynamic_cast<T*>(
            services.scene->ResolvePath(std::string(testkit::kSampleDrivenNode) + "." + std::string(name)));
    }

};

TEST_F(SampleDrivenEffectsTest, TheMachinesPlayTheirVideosOnTheirPanels)
{
    Ticks(1);
    // "machine" starts at node 0, "machine_save" at the pause of node 1.
    auto* panel = Find<TVVideoSurface>("m1_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    auto* shown = dynamic_cast<TVVideo*>(panel->CurrentSource());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsPlaying());
    EXPECT_FALSE(Find<TVVideo>("m2_idle")->IsPlaying());
    EXPECT_FALSE(Find<TVVideo>("m2_turn")->IsPlaying());
    Ticks(static_cast<int>(testkit::kSampleMachinePause / 50) + 2);
    EXPECT_TRUE(Find<TVVideo>("m2_idle")->IsPlaying() || Find<TVVideo>("m2_turn")->IsPlaying());
    // The key-frame machine plays between its variables' frames.
    auto* keyed = dynamic_cast<TVVideo*>(Find<TVVideoSurface>("m3_panel")->CurrentSource());
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->RangeStart(), 2u);
    EXPECT_EQ(keyed->RangeEnd(), testkit::kSampleDrivenFrames - 2);
}

TEST_F(SampleDrivenEffectsTest, TheSpritesFollowTheRampAndTheFaderHidesItsLeadingPanels)
{
    Ticks(10);
    auto* glow = Find<TVInterpolatorObject>("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->IsPlaying());
    auto* sprites = Find<TVTilingRenderer>(std::string(testkit::kSampleSmokeSystem) + ".renderer");
    ASSERT_NE(sprites, nullptr);
    EXPECT_GT(sprites->Opacity(), 0.1f);
    EXPECT_LT(sprites->Opacity(), 0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Find<TVDrawable>("fader_panel_" + std::to_string(i))->IsVisible(), i >= testkit::kSampleFaderCount)
            << i;
}

TEST_F(SampleDrivenEffectsTest, TheMarkersRunTheirBlocksAsTheirVideoPlays)
{
    Find<TVVideo>("marked_clip")->Play();
    Ticks(12);
    const std::string marks = engine->Scripts().GlobalString("sample_marks").value_or("");
    EXPECT_NE(marks.find(" marker_2 marker_5"), std::string::npos) << marks;
}

TEST_F(SampleDrivenEffectsTest, TheDrowsySetFillsTheEffectWithTheZoneLink)
{
    TVGeometrySetEffect& set = render->Effects().GeometrySet();
    EXPECT_EQ(set.Geometries(), std::vector<TVDrawable*>{Find<TVDrawable>(testkit::kSampleZoneLink)});
    EXPECT_TRUE(set.IsEnabled());
    Ticks(70);
    EXPECT_FALSE(set.IsEnabled());
    // Leaving the node empties it.
    engine->NodeLoader().SetNode(1, 1, 10);
    engine->NodeLoader().LoadNode();
    EXPECT_TRUE(set.Geometries().empty());
}

TEST_F(SampleDrivenEffectsTest, TheLoadedPathBuiltAndRunMovesItsPanel)
{
    auto* path = Find<aisplinepath>(testkit::kSampleDriftPath);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Waypoints().size(), 3u);
    path->ResetSegments();
    path->BuildPath();
    ASSERT_TRUE(path->Run());
    auto* panel = Find<TVVideoSurface>("drift_panel");
    ASSERT_NE(panel, nullptr);
    std::vector<Vector3> seen;
    for (int i = 0; i < 5; ++i) {
        Ticks(2);
        seen.push_back(panel->Position());
    }
    EXPECT_EQ(seen.front(), seen.front());  // a number, not NaN
    EXPECT_NE(seen.front(), seen.back());
}

}  // namespace
}  // namespace vt
