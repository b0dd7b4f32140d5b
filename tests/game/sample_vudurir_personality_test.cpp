// The viewer engine on the sample installation: the palm node, loaded by the
// node loader, shows no line while the test is not done, and after the
// Vudurir tab's personality dialog assigns the fire guide and a tiny head
// line, loading the node again shows that line alone.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/loading/node_loader.h"
#include "game/ages/vudurir/hand_lines.h"
#include "render/frame/drawable.h"
#include "testkit/sample/sample_vudurir_personality.h"
#include "testkit/support/log_capture.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

class SamplePersonalityNodesTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    TVBase* Find(std::string_view name) const
    {
        return services.scene->ResolvePath(engine->NodeLoader().CurrentNodeName() + "." + std::string(name));
    }
    bool Visible(std::string_view drawable) const
    {
        auto* d = dynamic_cast<TVDrawable*>(Find(drawable));
        return d != nullptr && d->IsVisible();
    }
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

}  // namespace
}  // namespace vt
