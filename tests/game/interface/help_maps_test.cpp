// The help maps: each page marks the visited puzzles of its age through the
// current manager, Vizev's spire opens at level 1, the long demo's Zazuvur
// page has one puzzle, and without a manager nothing is marked.

#include "game/interface/help_maps.h"

#include <gtest/gtest.h>

#include "core/services/shell_services.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

constexpr TVNodeLocation kMapNode{6, 1, 70};

class HelpMapTest : public ::testing::Test {
protected:
    // Puzzle p is visited when `visited(p)`; puzzle 3's variable holds no bool.
    void AddManager(const std::function<bool(int)>& visited)
    {
        testkit::MemberLines lines;
        for (int p = 0; p < 25; ++p) {
            const std::string path = "global.state.help.puzzle" + std::to_string(p);
            bed.SetState({{path, p == 3 ? TVValueKind::U32 : TVValueKind::Bool, visited(p) ? 1 : 0}});
            lines.String("m_puzzleVisitedRes[" + std::to_string(p) + "]", path);
        }
        m_manager = bed.Make(kHelpMapManagerKey, lines);
    }
    // A page of n puzzles: icons, buildings and the buildings' visited looks.
    void LoadPage(std::string_view key, int n)
    {
        testkit::MemberLines lines;
        const std::string node = "w6_z01_n070.";
        lines.String("m_icons_texture[0]", node + "icon_texture");
        for (int i = 0; i < n; ++i) {
            const std::string at = "[" + std::to_string(i) + "]";
            lines.String("m_buildings_button" + at, node + "building" + std::to_string(i));
            lines.String("m_buildings_button_states" + at, node + "visited_look");
        }
        lines.String("m_level1Button", node + "icon_texture");
        bed.Load(kMapNode, gametest::NodeRecipe()
                               .Objects([n](gametest::NodeBuilder& b) {
                                   b.Video("visited_look", 2);
                                   b.Video("icon_texture", 2);
                                   for (int i = 0; i < n; ++i)
                                       b.Panel("building" + std::to_string(i));
                               })
                               .Behaviour(std::string(key), lines));
    }
    // The buildings shown in their visited look.
    std::vector<int> Marked(int n)
    {
        std::vector<int> marked;
        for (int i = 0; i < n; ++i)
            if (bed.Find<TVVideoSurface>("building" + std::to_string(i))->CurrentSource() == bed.Find<TVBase>("visited_look"))
                marked.push_back(i);
        return marked;
    }

    gametest::BehaviourTestBed bed;
    std::unique_ptr<TVAIObject> m_manager;
};

TEST_F(HelpMapTest, EachPageMarksTheVisitedPuzzlesOfItsAge)
{
    // Every other puzzle visited: 0, 2, 4 ... 24; 3 holds no bool.
    AddManager([](int p) { return p % 2 == 0 || p == 3; });
    struct Page {
        std::string_view key;
        int count;
        std::vector<int> marked;  // entries, not puzzles
    };
    const Page pages[] = {
        {kHelpMapHavenKey, 6, {0, 2, 4}},             // puzzles 0 to 5
        {kHelpMapVudurirKey, 9, {0, 2, 4, 6, 8}},     // puzzles 10 to 18
        {kHelpMapZazuvurKey, 6, {1, 3, 5}},           // puzzles 19 to 24
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.key);
        LoadPage(page.key, page.count);
        EXPECT_EQ(Marked(page.count), page.marked);
    }
    auto* manager = dynamic_cast<TVAIHelpMapManager*>(m_manager.get());
    ASSERT_NE(manager, nullptr);
    for (const std::int64_t outside : {-1, 25, 1000})
        EXPECT_FALSE(manager->IsPuzzleVisited(outside)) << outside;
    EXPECT_FALSE(manager->IsPuzzleVisited(3));
    EXPECT_TRUE(manager->IsPuzzleVisited(24));
}

TEST_F(HelpMapTest, TheLongDemosZazuvurPageHasPuzzleTwentyAlone)
{
    TVNullShellServices longDemo(TVEdition::LongDemo);
    bed.context.shell = &longDemo;
    AddManager([](int p) { return p == 20; });
    LoadPage(kHelpMapZazuvurKey, 6);
    EXPECT_EQ(Marked(6), (std::vector<int>{0}));
    bed.context.shell = nullptr;
}

TEST_F(HelpMapTest, WithoutAManagerNothingIsMarkedAndTheSpireOpensAtLevelOne)
{
    LoadPage(kHelpMapSpireKey, 4);
    EXPECT_TRUE(Marked(4).empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(bed.Find<TVVideoSurface>("building" + std::to_string(i))->IsVisible()) << i;

    // A freed manager is current no more.
    AddManager([](int) { return true; });
    m_manager.reset();
    LoadPage(kHelpMapHavenKey, 6);
    EXPECT_TRUE(Marked(6).empty());
}

}  // namespace
}  // namespace vt
