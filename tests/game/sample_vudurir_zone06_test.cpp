// The viewer engine on the sample installation: Vudurir's workshop board,
// winch and Viduzi, loaded by the node loader, show the sample's saved game
// (the bridge up, Viduzi met for the first time): all 18 balls at their rest
// frames with a new deal at each load and the board's centre marker at the
// view's centre, the winch wound up with the way over the bridge shut, and
// Viduzi's first video with the globe turning; the bridge lowered on the
// Vudurir tab shows once the winch is loaded again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/ages/vudurir/ball_network.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/sample/sample_vudurir_zone06.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vudurir_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::Numbered;

class SampleVudurirZone06Test : public gametest::SampleVudurirFixture {
protected:
    template <typename T>
    T* FindAs(std::string_view name) const
    {
        return dynamic_cast<T*>(Find(name));
    }
    // The ball each node holds, checked as shown.
    std::vector<std::uint8_t> ShownDeal() const
    {
        using Board = w4_z06_n061;
        auto* board = FindAs<Board>(Board::kKey);
        EXPECT_NE(board, nullptr);
        if (board == nullptr)
            return {};
        std::set<std::uint8_t> balls;
        std::vector<std::uint8_t> deal;
        for (std::size_t k = 0; k < Board::kNodes; ++k) {
            const Board::Node& node = board->Nodes()[k];
            deal.push_back(node.ball);
            EXPECT_FALSE(FindAs<TVDrawable>(Numbered("node_marker", k))->IsVisible());
            if (node.holdsBall == 0)
                continue;
            balls.insert(node.ball);
            const std::string video = Numbered("ball", node.ball);
            EXPECT_TRUE(Shows(Numbered("ball_panel", node.ball), video));
            const std::uint32_t rest = k == 0 ? 1u : Board::kRestKeyFrames[k] + 2u;
            EXPECT_EQ(FindAs<TVVideo>(video)->CurrentFrame(), rest) << "node " << k;
        }
        EXPECT_EQ(balls.size(), Board::kBalls);
        for (std::size_t j = 0; j < Board::kLinks; ++j)
            EXPECT_FALSE(FindAs<TVDrawable>(Numbered("link_marker", j))->IsVisible());
        EXPECT_TRUE(Shows("door_panel", "door_closed"));
        EXPECT_TRUE(Shows("reset_panel", "reset"));
        return deal;
    }
};

TEST_F(SampleVudurirZone06Test, TheZoneNodesShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    OpenSampleSavedGame();
    testkit::LogCapture log;
    TVCameraController& camera = *services.cameraController;

    Load(4, 6, 61);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleWorkshopNode);
    const std::vector<std::uint8_t> first = ShownDeal();
    camera.Refresh();
    auto* board = FindAs<w4_z06_n061>(w4_z06_n061::kKey);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->ScreenPositions()[0],
              (w4_z06_n061::ScreenPosition{static_cast<std::int32_t>(camera.ViewportWidth() / 2),
                                           static_cast<std::int32_t>(camera.ViewportHeight() / 2)}));
    // The ring's first node lies to the right of the centre, level with it.
    EXPECT_GT(board->ScreenPositions()[1].x, board->ScreenPositions()[0].x);
    Load(4, 6, 61);
    EXPECT_NE(ShownDeal(), first);

    Load(4, 6, 20);
    auto* winch = FindAs<TVRail>("bobine_rail");
    ASSERT_NE(winch, nullptr);
    EXPECT_EQ(winch->CurrentPoint(), 0u);
    EXPECT_FALSE(FindAs<TVHotspotNode>(testkit::kSampleHotspotNames[1])->IsEnabled());
    EXPECT_TRUE(Shows("pont_panel", "pont_descend"));
    EXPECT_EQ(FindAs<TVVideo>("bobine")->CurrentFrame(), 1u);

    Load(4, 6, 200);
    EXPECT_TRUE(Shows("yee_panel", "yee_first"));
    EXPECT_TRUE(FindAs<TVVideo>("yee_loop")->Looping());
    EXPECT_TRUE(FindAs<TVDrawable>("memory_globe")->IsVisible());
    EXPECT_TRUE(FindAs<TVInterpolatorObject>("memory_globe_turn")->IsPlaying());

    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    VudurirSetBridgeUp(tab, false);
    VudurirSetStairsClimbed(tab, 0);
    Load(4, 6, 20);
    winch = FindAs<TVRail>("bobine_rail");
    EXPECT_EQ(winch->CurrentPoint(), 2u);
    EXPECT_FLOAT_EQ(winch->Position(), 1.0f);
    EXPECT_TRUE(FindAs<TVHotspotNode>(testkit::kSampleHotspotNames[1])->IsEnabled());
    EXPECT_EQ(FindAs<TVVideo>("bobine")->CurrentFrame(), GetVideoFrameAtFraction(FindAs<TVVideo>("bobine"), 1.0f));
    Load(4, 6, 200);
    EXPECT_TRUE(Shows("yee_panel", "yee_later"));

    for (std::string_view key : {"w4_z06_n061:", "w4_z06_n020:", "w4_z06_n200:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text().substr(0, 6000);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
