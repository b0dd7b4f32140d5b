// The music of a jump load: the route the player would have walked, world by
// world over the sample's maps, the lake sounds rotated on the way, and the
// nearest node of the route with music chosen; the game state written the
// saved game's way.

#include "game/interface/world_route_handlers.h"

#include <gtest/gtest.h>

#include <map>

#include "core/object/state_variable.h"
#include "core/services/shell_services.h"
#include "testkit/node_map_writer.h"
#include "testkit/sample/sample_route_maps.h"
#include "testkit/support/temp_dir.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using Route = std::vector<std::string>;

// A saved game of bool variables; applying one copies it into the live
// variable of the scene.
class SavedGameShell final : public TVShellServices {
public:
    explicit SavedGameShell(TVScene& scene) : m_scene(scene) {}

    void Save(const std::string& name, bool value)
    {
        auto& cell = m_cells[name];
        if (!cell)
            cell = std::make_unique<TVValue>(TVValueKind::Bool);
        cell->SetBool(value);
    }
    std::optional<bool> Saved(const std::string& name) const
    {
        auto found = m_cells.find(name);
        return found != m_cells.end() ? std::optional<bool>(found->second->GetBool()) : std::nullopt;
    }

    TVEdition edition = TVEdition::Full;
    void SelectWorldZoneNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void SetSaveAsEnabled(bool) override {}
    TVEdition Edition() const override { return edition; }
    bool IsGameLoaded() const override { return !m_cells.empty(); }
    TVValue* NodeRuleVariable(TVNodeRuleVariable) override { return nullptr; }
    void ApplyNodeRuleVariable(TVNodeRuleVariable) override {}
    TVValue* SavedVariable(std::string_view group, std::string_view name) override
    {
        auto found = m_cells.find(std::string(group) + "." + std::string(name));
        return found != m_cells.end() ? found->second.get() : nullptr;
    }
    void ApplySavedVariable(std::string_view group, std::string_view name) override
    {
        auto* live = dynamic_cast<TVStateVariable*>(
            m_scene.ResolvePath("global.state." + std::string(group) + "." + std::string(name)));
        if (TVValue* saved = SavedVariable(group, name); saved != nullptr && live != nullptr && live->Value())
            live->Value()->SetFrom(*saved);
    }

private:
    TVScene& m_scene;
    std::map<std::string, std::unique_ptr<TVValue>> m_cells;
};

constexpr const char* kLakes[] = {"lake1", "lake2", "lake3", "lake_all_play"};

class WorldRouteTest : public ::testing::Test {
protected:
    WorldRouteTest()
    {
        testkit::M4BFolder common;
        testkit::AddSampleRouteMaps(common);
        EXPECT_TRUE(bed.files.MountExternal(dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(common)),
                                            "/common"));
        std::vector<gametest::StateRow> rows;
        for (const char* lake : kLakes)
            rows.push_back({"global.state.sound." + std::string(lake), TVValueKind::Bool, 0});
        for (const char* path :
             {"global.state.sound.update_music", "global.state.sound.seen_dozivaz",
              "global.state.bathysphere_puzzle.bathysphere", "global.state.live_action_zazuvur.Davur_AsLeaveLab",
              "global.state.zazuvur_general.electricity_on"})
            rows.push_back({path, TVValueKind::Bool, 0});
        bed.SetState(rows);
    }

    // The loader goes to the node; the names are read from the numbers.
    void Enter(TVNodeLocation node)
    {
        bed.nodeLoader.SetNode(node.world, node.zone, node.node);
        bed.nodeLoader.EnterRequestedNode();
    }
    // A jump to the node and the route the holder built for it.
    Route RouteTo(TVNodeLocation node)
    {
        const std::string previous = bed.nodeLoader.CurrentNodeName();
        Enter(node);
        Route route;
        holder.OnWorldChanged(previous, bed.nodeLoader.CurrentNodeName(), route);
        return route;
    }
    void Jump(TVNodeLocation node)
    {
        Enter(node);
        holder.UpdateMusicState();
    }
    void SetLive(std::string_view path, bool value) { bed.State(path)->Value()->SetBool(value); }
    bool Live(std::string_view path) { return bed.State(path)->Value()->GetBool(); }
    std::array<bool, 4> Lakes()
    {
        std::array<bool, 4> lakes{};
        for (std::size_t i = 0; i < 4; ++i)
            lakes[i] = Live("global.state.sound." + std::string(kLakes[i]));
        return lakes;
    }
    void SetLakes(std::array<bool, 4> lakes)
    {
        for (std::size_t i = 0; i < 4; ++i) {
            SetLive("global.state.sound." + std::string(kLakes[i]), lakes[i]);
            shell.Save("sound." + std::string(kLakes[i]), lakes[i]);
        }
    }
    void StartGame() { shell.Save("sound.update_music", false); }

    testkit::TempDir dir;
    gametest::BehaviourTestBed bed;
    SavedGameShell shell{bed.scene};
    std::uint32_t quietLake = 0;
    TVWorldHandlerHolder holder{{bed.context, bed.files, &shell, [this](std::uint32_t) { return quietLake; }}};
};

struct RouteCase {
    const char* what;
    TVNodeLocation from;
    TVNodeLocation to;
    Route route;
};

TEST_F(WorldRouteTest, RoutesFollowTheMapsWithinAndAcrossWorlds)
{
    const RouteCase cases[] = {
        // The tower's entry is the fallback of its section.
        // No handler yet: the first jump within the world shown makes one.
        {"first jump within the world", {1, 1, 10}, {1, 1, 30},
         {"w1_z01_n090", "w1_z01_n010", "w1_z01_n020", "w1_z02_n010", "w1_z01_n030"}},
        {"from Vudurir into Zazuvur's gate", {4, 1, 10}, {1, 6, 10},
         {"w1_z03_n060", "w1_z06_n001", "w1_z06_n002", "w1_z06_n010"}},
        {"from Vorer: at the gate already", {2, 1, 10}, {1, 6, 10}, {"w1_z06_n010", "w1_z06_n010"}},
        {"into Vorer", {1, 1, 10}, {2, 1, 10}, {"w2_z02_n010", "w2_z04_n080", "w2_z06_n070", "w2_z01_n010"}},
        {"into Vorer's tower", {1, 1, 10}, {2, 12, 100}, {"w2_z02_n010", "w2_z12_n010", "w2_z12_n070", "w2_z12_n100"}},
        {"a world without maps", {1, 1, 10}, {3, 1, 80}, {"w3_z01_n010", "w3_z01_n080"}},
        {"a world without a handler", {1, 1, 10}, {7, 1, 10}, {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorldRouteTest::Enter(c.from);
        TVWorldHandlerHolder fresh({bed.context, bed.files, &shell, {}});
        const std::string previous = bed.nodeLoader.CurrentNodeName();
        Enter(c.to);
        Route route;
        fresh.OnWorldChanged(previous, bed.nodeLoader.CurrentNodeName(), route);
        EXPECT_EQ(route, c.route);
    }
}

TEST_F(WorldRouteTest, TwoJumpsInOneWorldContinueWhereTheFirstEnded)
{
    Enter({6, 1, 21});
    EXPECT_EQ(RouteTo({1, 1, 20}), (Route{"w1_z01_n090", "w1_z01_n010", "w1_z01_n020"}));
    EXPECT_EQ(RouteTo({1, 2, 10}), (Route{"w1_z01_n020", "w1_z02_n010"}));
    // Into the gate from the main map, and back by the main map's entry.
    EXPECT_EQ(RouteTo({1, 6, 10}), (Route{"w1_z02_n010", "w1_z06_n001", "w1_z06_n002", "w1_z06_n010"}));
    EXPECT_EQ(RouteTo({1, 1, 10}), (Route{"w1_z06_n010", "w1_z01_n090", "w1_z01_n010"}));
}

TEST_F(WorldRouteTest, ZazuvurByDayStartsAgainFromItsEntryAndPassesTheLab)
{
    Enter({1, 1, 10});
    // From another world: the lab's passage, and with Davur gone the lab.
    SetLive("global.state.live_action_zazuvur.Davur_AsLeaveLab", true);
    EXPECT_EQ(RouteTo({5, 2, 40}), (Route{"w5_z01_n010", "w6_z06_n011", "w5_z02_n030", "w5_z02_n040"}));
    // Within the world the lab is appended; with electricity the passage comes first.
    SetLive("global.state.zazuvur_general.electricity_on", true);
    EXPECT_EQ(RouteTo({5, 2, 50}), (Route{"w5_z02_n040", "w6_z06_n011", "w5_z02_n030", "w5_z02_n050"}));
    // Leaving the entry node makes the handler anew.
    Enter({5, 1, 10});
    SetLive("global.state.live_action_zazuvur.Davur_AsLeaveLab", false);
    SetLive("global.state.zazuvur_general.electricity_on", false);
    EXPECT_EQ(RouteTo({5, 1, 20}), (Route{"w5_z01_n010", "w5_z01_n020"}));
}

TEST_F(WorldRouteTest, VudurirsWorkshopIsReachedByTheBathysphere)
{
    testkit::M4BFolder common;
    common.AddFile("map/w4.ini", "[nodes]\r\nw4_z00_n000=main\r\nw4_z06_n000=workshop\r\n[workshop]\r\n*=w4_z06_n001\r\n");
    ASSERT_TRUE(bed.files.MountExternal(dir.WriteFile("w4.m4b", testkit::WriteFolderTableArchive(common)), "/common"));
    Enter({1, 1, 10});
    EXPECT_EQ(RouteTo({4, 6, 10}), (Route{"w4_z01_n010", "w4_z06_n300", "w4_z06_n010"}));
    SetLive("global.state.bathysphere_puzzle.bathysphere", true);
    EXPECT_EQ(RouteTo({4, 1, 20}), (Route{"w4_z06_n010", "w4_z06_n070", "w4_z01_n020"}));
    EXPECT_EQ(RouteTo({4, 6, 20}), (Route{"w4_z01_n020", "w4_z06_n290", "w4_z06_n020"}));
}

TEST_F(WorldRouteTest, ZazuvursStartFollowsTheGateVariableAndItsChanges)
{
    StartGame();
    SetLive("global.state.sound.seen_dozivaz", true);
    Enter({6, 1, 21});
    // Not from a neighbouring world: the gate once the player has seen Dozivaz.
    EXPECT_EQ(RouteTo({1, 6, 10}), (Route{"w1_z06_n010", "w1_z06_n010"}));
    // A change makes the next route enter again.
    SetLive("global.state.sound.seen_dozivaz", false);
    EXPECT_EQ(RouteTo({1, 1, 10}), (Route{"w1_z01_n090", "w1_z06_n010", "w1_z01_n090", "w1_z01_n010"}));

    // The handler freed (another world), then the variable changes: nothing hears it.
    RouteTo({2, 1, 10});
    SetLive("global.state.sound.seen_dozivaz", true);
    // An edition switch frees the live variables: the new handler reads false.
    RouteTo({1, 1, 10});
    bed.scene.ClearAll();
    EXPECT_EQ(RouteTo({2, 1, 20}).back(), "w2_z01_n020");
    Enter({6, 1, 21});
    EXPECT_EQ(RouteTo({1, 1, 20}).front(), "w1_z01_n090");
}

TEST_F(WorldRouteTest, TheMusicIsTheNearestNodeOfTheRouteWithMusic)
{
    bed.sound.musicNodes = {{2, 4, 80}, {1, 1, 10}};
    Enter({1, 1, 10});
    Jump({2, 1, 10});
    EXPECT_EQ(bed.sound.musicSelectedFor, (std::vector<TVNodeLocation>{{2, 4, 80}}));
    // Nothing of the route has music: the music stays.
    bed.sound.musicNodes.clear();
    Jump({2, 1, 20});
    EXPECT_EQ(bed.sound.musicSelectedFor.size(), 1u);
    // World 6 and Zazuvur by day's entry choose directly.
    Jump({6, 1, 21});
    EXPECT_EQ(bed.sound.musicSelections, 1u);
    Jump({5, 1, 10});
    EXPECT_EQ(bed.sound.musicSelectedFor.back(), (TVNodeLocation{6, 6, 0}));
}

TEST_F(WorldRouteTest, VorersTowerSetsTheUpdateFlagAndTakesItsFirstEntryWithMusic)
{
    StartGame();
    bed.sound.musicNodes = {{2, 12, 10}, {2, 12, 100}};
    Enter({1, 1, 10});
    Jump({2, 12, 100});
    EXPECT_EQ(shell.Saved("sound.update_music"), true);
    EXPECT_TRUE(Live("global.state.sound.update_music"));
    EXPECT_EQ(bed.sound.musicSelectedFor, (std::vector<TVNodeLocation>{{2, 12, 10}}));
}

struct LakeCase {
    const char* what;
    std::array<bool, 4> before;
    std::uint32_t draw;
    std::array<bool, 4> after;
};

TEST_F(WorldRouteTest, EnteringVorerByTheLakeTurnsOneLakeQuiet)
{
    const LakeCase cases[] = {
        {"all three play", {true, true, true, false}, 0, {false, true, true, false}},
        {"the second", {false, true, true, false}, 0, {false, false, true, false}},
        {"the third, then all play", {false, false, true, false}, 0, {false, false, false, true}},
        {"all play: the draw picks the first", {true, true, true, true}, 0, {false, true, true, true}},
        {"all play: the second", {false, false, false, true}, 1, {true, false, true, true}},
        {"all play: the third", {false, false, false, true}, 2, {true, true, false, true}},
        {"none", {false, false, false, false}, 0, {false, false, false, false}},
    };
    bed.sound.musicNodes = {{2, 4, 80}};
    for (const LakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetLakes(c.before);
        quietLake = c.draw;
        Enter({1, 1, 10});
        Jump({2, 1, 10});
        EXPECT_EQ(Lakes(), c.after);
        EXPECT_EQ(shell.Saved("sound.lake1"), c.after[0]);
        EXPECT_EQ(shell.Saved("sound.lake_all_play"), c.after[3]);
    }
}

TEST_F(WorldRouteTest, ThreeEntriesInARowQuietEveryLakeAndALakeVisitKeepsTheSavedValues)
{
    bed.sound.musicNodes = {{2, 4, 80}};
    SetLakes({true, true, true, false});
    const std::array<bool, 4> expected[] = {
        {false, true, true, false}, {false, false, true, false}, {false, false, false, true}};
    for (const auto& after : expected) {
        Enter({1, 1, 10});
        Jump({2, 1, 10});
        EXPECT_EQ(Lakes(), after);
    }

    // Leaving Vorer's zone 6 marks the lake visit: the rotation then only
    // chooses the music, and the live state is the saved game's.
    SetLakes({true, true, true, false});
    Enter({2, 6, 10});
    Jump({1, 1, 10});
    EXPECT_TRUE(holder.LakeVisit());
    SetLive("global.state.sound.lake1", false);  // played since the save
    Jump({2, 1, 10});
    EXPECT_EQ(Lakes(), (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(bed.sound.musicSelectedFor.back(), (TVNodeLocation{2, 4, 80}));

    // A new game clears the mark.
    holder.ResetFlag();
    Enter({1, 1, 10});
    Jump({2, 1, 10});
    EXPECT_EQ(Lakes(), (std::array<bool, 4>{false, true, true, false}));
}

TEST_F(WorldRouteTest, WithoutASavedGameNothingIsWrittenAndTheMusicIsStillChosen)
{
    SetLive("global.state.sound.lake1", true);
    bed.sound.musicNodes = {{2, 4, 80}};
    Enter({1, 1, 10});
    Jump({2, 1, 10});
    EXPECT_TRUE(Live("global.state.sound.lake1"));
    EXPECT_EQ(bed.sound.musicSelectedFor, (std::vector<TVNodeLocation>{{2, 4, 80}}));
}

TEST_F(WorldRouteTest, MalformedMapsAndNamesAreSkipped)
{
    testkit::M4BFolder common;
    common.AddFile("map/w3.ini", "[nodes]\r\nw3_z01_n010=start\r\nw3_z00_n000=broken\r\n[broken]\r\n*=not a node\r\n");
    std::vector<std::byte> cut = testkit::WriteNodeMap({{"w3_z01_n010", 0}, {"w3_z01_n020", 0}}, {{{0, 1, 1}}, {}, {}});
    cut.resize(cut.size() - 2);
    common.AddFile("map/w3_broken.cmp", cut);
    ASSERT_TRUE(bed.files.MountExternal(dir.WriteFile("w3.m4b", testkit::WriteFolderTableArchive(common)), "/common"));
    bed.sound.musicNodes = {{3, 1, 10}};
    Enter({1, 1, 10});
    // The entry of the map change is no node name: the search passes it by.
    Jump({3, 1, 20});
    EXPECT_EQ(bed.sound.musicSelectedFor, (std::vector<TVNodeLocation>{{3, 1, 10}}));
    EXPECT_NE(bed.LogSinceStart().find("Cannot read node map"), std::string::npos);

    TVRouteNode node;
    for (const char* name : {"w3_z01_n01", "w3-z01_n010", "wx_z01_n010", "w3_z01_n0a0", "", "w3_z01_n010x"})
        EXPECT_FALSE(ReadRouteNode(name, node)) << name;
    ASSERT_TRUE(ReadRouteNode("w2_z12_n170", node));
    EXPECT_EQ(node.world, 2);
    EXPECT_EQ(node.zone, 12);
    EXPECT_EQ(node.node, 170);
}

}  // namespace
}  // namespace vt
