// The viewer engine on the sample installation: Vorer's zone 07 scavengers
// and resting predator and the zone 12 fruit tree and perch, loaded by the
// node loader. With the sample's saved game open the predator eats beside
// the dead omni while one scavenger waits and one flies, the predator rests
// without breathing with its rocks in the geometry set, the scavenger eats
// the fish and the perch's scavengers come; after the Vorer tab's edit and
// a reload the omni waits by the fallen fruit instead.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/loading/node_loader.h"
#include "render/effects/geometry_set_effect.h"
#include "render/effects/screen_effects.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_vorer_scavengers.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleFruitScavengerNode;
using testkit::kSamplePerchNode;
using testkit::kSampleRestingPredatorNode;
using testkit::kSampleScavengerSequenceNode;

class SampleScavengersTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(2, zone, node);
        engine->NodeLoader().LoadNode();
    }
};

TEST_F(SampleScavengersTest, TheNodesShowTheSavedGamesAnimalsAndTheTabsFruitAfterAReload)
{
    OpenSampleSavedGame();
    Load(7, 10);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleScavengerSequenceNode);
    Ticks(1);
    const std::string_view sequence = kSampleScavengerSequenceNode;
    EXPECT_TRUE(Shows(sequence, "eating_panel", "predator_eating"));
    EXPECT_TRUE(Plays(sequence, "predator_eating"));
    EXPECT_TRUE(Shows(sequence, "dead_omni_panel", "dead_omni"));
    EXPECT_FALSE(Find<TVVideoSurface>(sequence, "dead_omni_panel")->IsVisible());
    EXPECT_TRUE(Plays(sequence, "scavenger_waiting"));
    EXPECT_TRUE(Plays(sequence, "scavenger_flying"));
    EXPECT_FALSE(Plays(sequence, "scavenger_go_eating"));

    Load(7, 60);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleRestingPredatorNode);
    const std::string_view predator = kSampleRestingPredatorNode;
    EXPECT_TRUE(Shows(predator, "predator_arriving_panel", "predator_arriving"));
    EXPECT_TRUE(Shows(predator, "predator_resting_panel", "predator_resting"));
    EXPECT_FALSE(Plays(predator, "predator_breathing"));
    EXPECT_EQ(render->Effects().GeometrySet().Geometries(),
              (std::vector<TVDrawable*>{Find<TVDrawable>(predator, "predator_rock_0"),
                                        Find<TVDrawable>(predator, "predator_rock_1")}));

    Load(12, 190);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSamplePerchNode);
    EXPECT_TRUE(render->Effects().GeometrySet().Geometries().empty());
    // The perch's first arrival within five seconds.
    Ticks(110);
    EXPECT_TRUE(Shows(kSamplePerchNode, "perch_scavenger3_panel", "perch_scavenger3_0") ||
                Shows(kSamplePerchNode, "perch_scavenger3_panel", "perch_scavenger3_1"));

    Load(12, 130);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleFruitScavengerNode);
    const std::string_view tree = kSampleFruitScavengerNode;
    EXPECT_TRUE(Shows(tree, "fruit_tree_panel", "fruit_tree_0"));
    EXPECT_TRUE(Shows(tree, "fish_scavenger_panel", "fish_scavenger_0"));
    EXPECT_TRUE(Plays(tree, "fish_scavenger_0"));
    EXPECT_TRUE(Shows(tree, "fruit_omni_panel", "fruit_omni_away"));

    gametest::StateTabBinding binding(*services.scene);
    TVVorerContext tab{binding.Slots()};
    VorerSetForestFruitOnGround(tab, true);
    Load(12, 190);
    Load(12, 130);
    EXPECT_FALSE(Plays(tree, "fish_scavenger_0"));
    EXPECT_TRUE(Shows(tree, "fruit_omni_panel", "fruit_omni"));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
