// The viewer engine on the sample installation: the shamans' village, loaded
// by the node loader, shows the sample game (the shaman at the rope, the
// protectors asleep at the hotel, the test begun, the water guide chosen):
// the bell rings within its 4 to 8 s and plays itself, the guides stand in
// their test-time poses on the raised podium, and the water guide's temple
// lets the player in; the fire guide set on the Vudurir tab closes it after
// a reload.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vudurir/bell_shaman_nodes.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_vudurir_village.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vudurir_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleVillageNodesTest : public gametest::SampleVudurirFixture {
protected:
    // The sample game's village, over the new game's.
    void SetSampleGame() const
    {
        const std::pair<std::string_view, std::int64_t> values[] = {
            {"mainage_general.is_shaman_n20", 1},
            {"mainage_general.is_shaman_hotel_n50", 1},
            {"mainage_general.is_test_personality_begin_n50", 1},
            {"personality_test.player_personality_var", 1},
            {"personality_test.player_personality_testDone", 1}};
        SetStates(values);
    }
};

TEST_F(SampleVillageNodesTest, TheVillageShowsTheSampleGameAndTheTabsGuideAfterAReload)
{
    SetSampleGame();
    testkit::LogCapture log;
    Load(4, 3, 20);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleBellNode);
    auto* ringBell = dynamic_cast<w4_ring_bell*>(Find(w4_ring_bell::kKey));
    ASSERT_NE(ringBell, nullptr);
    EXPECT_TRUE(ringBell->BellAttached);
    EXPECT_TRUE(Shows("bell_panel", "bell"));
    EXPECT_TRUE(Shows("shaman_panel_0", "shaman_0"));
    EXPECT_TRUE(Shows("small_bell_panel_1", "small_bell_1"));
    EXPECT_FALSE(Shows("rope_panel", "rope_static"));
    auto* bell = dynamic_cast<TVVideo*>(Find("bell"));
    ASSERT_NE(bell, nullptr);
    EXPECT_FALSE(bell->IsPlaying());
    Ticks(85, 0.1);
    EXPECT_TRUE(bell->IsPlaying());

    Load(4, 3, 50);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleGuidesNode);
    EXPECT_EQ(Layer(), testkit::kSampleNightState);
    EXPECT_TRUE(Visible("insense_fire"));
    ASSERT_NE(Find("dream_sphere"), nullptr);
    EXPECT_FALSE(Visible("dream_sphere"));
    EXPECT_FALSE(Enabled("way_to_n060"));
    EXPECT_TRUE(Enabled("way_to_n040"));
    EXPECT_TRUE(Shows("wind_guide_panel", "wind_guide_test"));
    EXPECT_TRUE(Shows("fire_explanation_panel", "fire_explanation"));
    EXPECT_TRUE(Shows("water_cine_panel", "water_cine"));
    EXPECT_FALSE(Visible("firefx_blow_panel"));

    Load(4, 3, 100);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleTempleNode);
    EXPECT_TRUE(Enabled("temple_way_in"));
    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    PersonalitySetGuide(tab, 3);  // "Fire"
    Load(4, 3, 100);
    EXPECT_FALSE(Enabled("temple_way_in"));

    for (std::string_view key : {"w4_ring_bell:", "w4_z03_bell:", "w4_z03_n020:", "w4_z03_n050:", "w4_z03_temple:"})
        EXPECT_EQ(log.Count(key), 0u) << key << "\n" << log.Text().substr(0, 6000);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
