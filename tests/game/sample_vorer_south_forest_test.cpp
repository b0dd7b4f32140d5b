// The viewer engine on the sample installation: the Vorer south forest's
// clearing, age key and joyride nodes, loaded by the node loader, show the
// sample game (nests 0, 1, 2 and 4 open, 3 closed, the predator idling at 1;
// the creatures out; the plant's ordinary look and the omni idling), and
// after the Vorer tab's edits and a reload the new nests, the predator with
// omni C, the fallen predator and the won plant.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/loading/node_loader.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_vorer_south_forest.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SampleSouthForestTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint16_t node)
    {
        engine->NodeLoader().SetNode(2, 5, node);
        engine->NodeLoader().LoadNode();
    }
    // "o" open, "c" closed, "?" neither, per nest.
    std::string Nests() const
    {
        const std::string_view clearing = testkit::kSampleClearingNode;
        std::string nests;
        for (int n = 0; n < 5; ++n) {
            const std::string panel = "nest_panel_" + std::to_string(n);
            nests += Shows(clearing, panel, "nest_open_" + std::to_string(n))     ? 'o'
                     : Shows(clearing, panel, "nest_closed_" + std::to_string(n)) ? 'c'
                                                                                   : '?';
        }
        return nests;
    }
};

TEST_F(SampleSouthForestTest, TheNodesShowTheSampleGameAndTheTabsEditsAfterAReload)
{
    const std::string_view clearing = testkit::kSampleClearingNode;
    const std::string_view ageKey = testkit::kSampleAgeKeyNode;
    const std::string_view joyride = testkit::kSampleJoyrideNode;

    // The sample game's hunt as its savegame holds it: nests 0 to 4 hold
    // A, D, C, <empty>, B, the predator with omni D.
    gametest::StateTabBinding binding(*services.scene);
    TVVorerContext tab{binding.Slots()};
    VorerSetIntroPlayed(tab, true);
    VorerSetNestOrder(tab, 020413);
    VorerSetCamoudilePosition(tab, 3);

    Load(80);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), clearing);
    EXPECT_EQ(Nests(), "oooco");
    EXPECT_TRUE(Shows(clearing, "predator_panel", "predator_wait_1"));
    EXPECT_TRUE(Plays(clearing, "predator_wait_1"));
    EXPECT_TRUE(Shows(clearing, "plant_panel", "plant_grow"));

    Load(90);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), ageKey);
    for (int i = 0; i < 2; ++i) {
        const std::string creature = "creature_" + std::to_string(i);
        EXPECT_TRUE(Shows(ageKey, "creature_panel_" + std::to_string(i), creature));
        EXPECT_TRUE(Plays(ageKey, creature));
    }

    Load(170);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), joyride);
    EXPECT_TRUE(Shows(joyride, "plant_panel", "plant_look"));
    EXPECT_TRUE(Shows(joyride, "omni_panel", "omni_idle_0"));

    VorerSetNestOrder(tab, kVorerDefaultNestOrder);
    VorerSetCamoudilePosition(tab, 2);
    VorerSetCreatureSolved(tab, true);
    VorerSetFinalJoyrideDone(tab, true);
    Load(80);
    EXPECT_EQ(Nests(), "oocoo");
    EXPECT_TRUE(Shows(clearing, "predator_panel", "predator_wait_3"));
    Load(170);
    // Won and the key taken away: the plant as the node left it.
    EXPECT_FALSE(Shows(joyride, "plant_panel", "plant_won"));
    EXPECT_TRUE(Shows(joyride, "omni_panel", "omni_idle_0"));

    VorerSetCamoudilePosition(tab, 4);
    Load(80);
    EXPECT_EQ(Nests(), "ooooo");
    EXPECT_TRUE(Shows(clearing, "predator_panel", "predator_fall"));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
