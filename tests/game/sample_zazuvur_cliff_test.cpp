// The viewer engine on the sample installation: Zazuvur's cliff nodes loaded
// by the node loader. The linking book stand shows the book, keeps the fly-by
// hidden and shuts the link towards Vudurir; the cabin stands at the top
// stop; the power station, rows 3 and 4 off, loops both jets and keeps the
// lightning dark.
#include <gtest/gtest.h>

#include <string>

#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/joyride_elevators.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/panorama/lightset.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_cliff.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

// Loads three cliff nodes of world 1, zone 1 and checks the objects each one leaves in the scene.
// The tests edit no state, so they see what the nodes show at the fixture's starting state.
// Objects are looked up by node and name and cast to the wanted type, and a pointer is asserted
// before it is used.
class SampleBookStandTest : public gametest::SampleEngineFixture {
protected:
    // Hides the base fixture's Find(), which takes the node first. Here the name comes first and
    // the node defaults to the book stand, so tests of another node must pass theirs. Both
    // arguments are string views, so the compiler will not notice a swap.
    template <typename T>
    T* Find(std::string_view name, std::string_view node = testkit::kSampleBookStandNode) const
    {
        return dynamic_cast<T*>(services.scene->ResolvePath(std::string(node) + "." + std::string(name)));
    }
    void Load(std::uint16_t node, std::string_view name)
    {
        engine->NodeLoader().SetNode(1, 1, node);
        engine->NodeLoader().LoadNode();
        // A failed ASSERT in a helper leaves only the helper, and the calling test runs on. That
        // is why the callers still check each pointer they look up.
        ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), name);
    }
};

TEST_F(SampleBookStandTest, TheStandShowsTheBookWithTheFlyByHiddenAndTheLinkShut)
{
    engine->NodeLoader().SetNode(1, 1, 270);
    engine->NodeLoader().LoadNode();
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleBookStandNode);
    const auto* book = Find<TVVideoSurface>("book_panel");
    const auto* flyby = Find<TVVideoSurface>("flyby_panel");
    const auto* link = Find<TVLinkNode>("link_to_vudurir");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(flyby, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(book->CurrentSource(), Find<TVBase>("book_state"));
    EXPECT_EQ(flyby->CurrentSource(), Find<TVBase>("flyby_state"));
    // The fly-by already has its source, as checked above, so it is hidden by its visibility and
    // not for want of a video.
    EXPECT_FALSE(flyby->IsVisible());
    EXPECT_FALSE(link->Shown());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleBookStandTest, TheCabinStandsAtTheTopStop)
{
    Load(290, testkit::kSampleCabinNode);
    const auto* cabin = Find<w1_z01_n290>(w1_z01_n290::kKey, testkit::kSampleCabinNode);
    ASSERT_NE(cabin, nullptr);
    EXPECT_EQ(cabin->StandingStop(), 0u);
    for (int stop = 0; stop < 3; ++stop) {
        const auto* glow = Find<TVLinkNode>("stop_glow_" + std::to_string(stop), testkit::kSampleCabinNode);
        ASSERT_NE(glow, nullptr);
        // Exactly one of the three glows may be lit, the one whose number equals the standing
        // stop: 0 is lit, 1 and 2 are dark.
        EXPECT_EQ(glow->IsVisible(), stop == 0) << stop;
    }
    const auto* joyride = Find<TVVideoSurface>("joyride_panel_0", testkit::kSampleCabinNode);
    ASSERT_NE(joyride, nullptr);
    EXPECT_EQ(joyride->CurrentSource(), Find<TVBase>("joyride_state_0_0", testkit::kSampleCabinNode));
    const auto* glow = Find<TVInterpolatorObject>("glow_packs", testkit::kSampleCabinNode);
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleBookStandTest, ThePowerStationLoopsBothJetsWithTheLightningDark)
{
    Load(140, testkit::kSamplePowerStationNode);
    for (std::string_view jet : {"eaud_video_0", "eaug_video_1"}) {
        const auto* video = Find<TVVideo>(jet, testkit::kSamplePowerStationNode);
        ASSERT_NE(video, nullptr) << jet;
        EXPECT_TRUE(video->Looping()) << jet;
        EXPECT_TRUE(video->IsPlaying()) << jet;
    }
    const auto* lightning = Find<TVLightset>("lightning_lights", testkit::kSamplePowerStationNode);
    ASSERT_NE(lightning, nullptr);
    // The lightset is present in the node; it is dark because its colour factor is 0 in all four
    // channels.
    EXPECT_EQ(lightning->ColorFactor(), (gfx::ColorValue{0, 0, 0, 0}));
    const auto* wheel = Find<TVVideo>("roue_video_0", testkit::kSamplePowerStationNode);
    ASSERT_NE(wheel, nullptr);
    // The wheel stands still even though both jets are running, so the water alone does not start
    // it.
    EXPECT_FALSE(wheel->IsPlaying());
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
