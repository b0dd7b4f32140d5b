// A state tab's edit reaching the node: the Zazuvur tab's rule writes the
// live variable the harness's gate reads, while the node is shown and while
// it is not, and the node shows the edit once it is loaded again.
#include <gtest/gtest.h>

#include "app/model/state_rules/zazuvur_rules.h"
#include "tests/game/harness/small_gate.h"

namespace vt::gametest {
namespace {

constexpr std::string_view kPuzzleStatus = "global.state.sound_puzzle.puzzle_status";

class TabToNodeTest : public ::testing::Test {
protected:
    TabToNodeTest()
    {
        gate.prepare(bed);
        gate.state.front().path = std::string(kPuzzleStatus);
        for (ManifestMember& member : gate.members)
            if (member.name == "m_stateVariable")
                member.value = std::string(kPuzzleStatus);
        bed.SetState(gate.state);
        binding = std::make_unique<StateTabBinding>(bed.scene);
        bed.Load(kGateNode, SmallGateNode(gate));
    }
    std::uint32_t Shown() { return bed.Find<SmallGate>(kSmallGateKey)->ShownState(); }

    BehaviourTestBed bed;
    BehaviourCase gate = SmallGateCase();
    std::unique_ptr<StateTabBinding> binding;
};

TEST_F(TabToNodeTest, AnEditWhileAwayShowsWhenTheNodeIsLoadedAgain)
{
    ASSERT_EQ(Shown(), 1u);
    bed.Load({1, 1, 20});
    TVZazuvurContext tab{binding->Slots()};
    ZazuvurSetDavurPuzzleStatus(tab, 2);
    EXPECT_EQ(bed.State(kPuzzleStatus)->Value()->GetU32(), 2u);

    bed.Load(kGateNode, SmallGateNode(gate));
    EXPECT_EQ(Shown(), 2u);
    EXPECT_EQ(bed.Find<TVVideoSurface>("gate_panel")->CurrentSource(), bed.Find("gate_open"));
}

TEST_F(TabToNodeTest, AnEditWhileShownReachesTheWatcherAndLastsAReload)
{
    TVZazuvurContext tab{binding->Slots()};
    ZazuvurSetDavurPuzzleStatus(tab, 0);
    EXPECT_EQ(Shown(), 0u);
    bed.Reload();
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(binding->Saved("sound_puzzle", "puzzle_status")->Value().GetU32(), 0u);
}

}  // namespace
}  // namespace vt::gametest
