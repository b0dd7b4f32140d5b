// The viewer engine on the sample installation: the palm node, loaded by the
// node loader, shows no line while the test is not done, and after the
// Vudurir tab's personality dialog assigns the fire guide and a tiny head
// line, loading the node again shows that line alone. The guide node then
// enables the fire guide's hotspot only and shows every guide, the adjacent
// node shows their twins, and once the offering is given no guide shows.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "game/ages/vudurir/hand_lines.h"
#include "game/interface/geometry_fader.h"
#include "game/ages/vudurir/three_guides.h"
#include "render/frame/drawable.h"
#include "testkit/sample/sample_vudurir_personality.h"
#include "testkit/support/log_capture.h"
#include "tests/game/sample_vudurir_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SamplePersonalityNodesTest : public gametest::SampleVudurirFixture {
protected:
    int ShownLines() const
    {
        int shown = 0;
        for (std::size_t row = 0; row < TVAIHandLines::kRows; ++row)
            for (std::size_t column = 0; column < TVAIHandLines::kLengths; ++column)
                shown += Visible("hand_line_" + std::to_string(row) + "_" + std::to_string(column)) ? 1 : 0;
        return shown;
    }
};

TEST_F(SamplePersonalityNodesTest, ThePalmShowsTheLinesTheDialogGivesAfterAReload)
{
    testkit::LogCapture log;
    Load(4, 3, 60);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleHandLinesNode);
    ASSERT_NE(dynamic_cast<TVAIHandLines*>(Find(TVAIHandLines::kKey)), nullptr);
    EXPECT_TRUE(Visible("hand_background"));
    EXPECT_TRUE(Visible("hand_glow"));
    EXPECT_EQ(ShownLines(), 0);

    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    PersonalitySetGuide(tab, 3);                          // "Fire"
    PersonalitySetLine(tab, TVPersonalityLine::Head, 1);  // "Tiny"
    Load(4, 3, 60);
    auto* hand = dynamic_cast<TVAIHandLines*>(Find(TVAIHandLines::kKey));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->PickedColumn(4), 3u);
    EXPECT_TRUE(Visible("hand_line_4_3"));
    EXPECT_EQ(ShownLines(), 1);
    EXPECT_EQ(log.Count("aihandlines"), 0u) << log.Text().substr(0, 4000);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SamplePersonalityNodesTest, TheGuideNodesFollowTheDialogAndTheOfferingAfterAReload)
{
    testkit::LogCapture log;
    gametest::StateTabBinding binding(*services.scene);
    TVVudurirContext tab{binding.Slots()};
    PersonalitySetGuide(tab, 3);  // "Fire"
    VudurirSetOfferingGiven(tab, false);
    Load(4, 3, 70);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), testkit::kSampleGuideNode);
    auto* manager = dynamic_cast<TVAIGuidesManager*>(Find(TVAIGuidesManager::kKey));
    ASSERT_NE(manager, nullptr);
    for (TGuide::Kind kind : {TGuide::Kind::Fire, TGuide::Kind::Water, TGuide::Kind::Wind})
        EXPECT_NE(manager->Current(kind), nullptr);
    // Each guide hangs its flare handlers on the shared interpolators.
    auto* fadeIn = dynamic_cast<TVInterpolatorObject*>(services.scene->ResolvePath("shared.i_guide_flare_fade_in"));
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->FinishedEvent().Count(), 3u);
    auto* cue = dynamic_cast<TVAIGeometryFader*>(Find("aigeometryfader"));
    ASSERT_NE(cue, nullptr);
    fadeIn->Start();
    for (int i = 0; i < 5; ++i) {
        now += std::chrono::milliseconds(40);
        services.clock->Tick();
        services.scene->Update();
    }
    EXPECT_GT(cue->AlphaMax(), 0.0f);
    services.scene->Update();
    EXPECT_TRUE(Enabled("fire_hotspot"));
    EXPECT_FALSE(Enabled("water_hotspot"));
    EXPECT_FALSE(Enabled("wind_hotspot"));
    for (std::string_view body : {"fire_body", "water_body", "wind_body"})
        EXPECT_TRUE(Visible(body)) << body;

    Load(4, 3, 80);
    services.scene->Update();
    for (std::string_view body : {"fire_body", "water_body", "wind_body"})
        EXPECT_TRUE(Visible(body)) << body;

    VudurirSetOfferingGiven(tab, true);
    Load(4, 3, 70);
    services.scene->Update();
    for (std::string_view kind : {"fire", "water", "wind"}) {
        EXPECT_FALSE(Enabled(std::string(kind) + "_hotspot")) << kind;
        EXPECT_FALSE(Visible(std::string(kind) + "_body")) << kind;
    }
    EXPECT_EQ(log.Count("aiguidesmanager"), 0u) << log.Text().substr(0, 4000);

    // A place the savegame gives that the fire list lacks: drawn, with a warning.
    auto* place = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state.3guides_puzzle.FireGuidePosition"));
    ASSERT_NE(place, nullptr);
    gametest::SetCell(*place->Value(), std::int64_t{5});
    Load(4, 3, 70);
    EXPECT_EQ(log.Count("aiguidesmanager: the fire guide's place 5"), 1u) << log.Text().substr(0, 4000);
    manager = dynamic_cast<TVAIGuidesManager*>(Find(TVAIGuidesManager::kKey));
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->Current(TGuide::Kind::Fire), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
