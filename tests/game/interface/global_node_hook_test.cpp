// "aiglobal": the node's and the shared list's "_init" and "_deinit" blocks
// run once each, in the loader's order, as nodes are loaded and left, the
// reset node running its own list's alone; while no hook is active the
// loader runs them itself.

#include "game/interface/global_node_hook.h"

#include <gtest/gtest.h>

#include "core/script/command_block.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

constexpr TVNodeLocation kResetNode{0, 0, 0};
constexpr TVNodeLocation kFirst{1, 1, 10};
constexpr TVNodeLocation kSecond{1, 1, 20};

std::vector<std::string> Append(std::string_view mark)
{
    return {"trace = (trace or '') .. ' " + std::string(mark) + "'"};
}

class GlobalNodeHookTest : public ::testing::Test {
protected:
    GlobalNodeHookTest()
    {
        // The shared list's blocks stay over every load.
        for (const char* name : {"shared_init", "shared_deinit", "shared_other"}) {
            auto block = std::make_unique<TVCommandBlock>(bed.scene.Events(), bed.blocks);
            block->SetName(name);
            block->SetLines(Append(name));
            bed.scene.AddObject(std::move(block), TVSceneList::Shared);
        }
    }

    // A node whose blocks mark their node's short name.
    static gametest::NodeRecipe Node(std::string_view tag)
    {
        gametest::NodeRecipe recipe;
        const std::string name(tag);
        recipe.Objects([name](gametest::NodeBuilder& b) {
            b.CommandBlock(name + "_init", Append(name + "_init"));
            b.CommandBlock(name + "_deinit", Append(name + "_deinit"));
        });
        return recipe;
    }

    std::string TakeTrace()
    {
        std::string trace = bed.scripts.GlobalString("trace").value_or("");
        bed.scripts.RunScriptChunk("trace = ''");
        return trace;
    }

    void ActivateHook()
    {
        m_hook = bed.Make(kGlobalNodeHookKey);
        ASSERT_NE(m_hook, nullptr);
        m_hook->Activate();
    }

    gametest::BehaviourTestBed bed;
    std::unique_ptr<TVAIObject> m_hook;
};

struct Visit {
    TVNodeLocation node;
    std::string tag;
    std::string trace;  // of leaving the node before and loading this one
};

// A walk from the start (the reset node's numbers) through two nodes, the
// reset node and back: leaving for the reset node cleans up the node's own
// blocks, loading it runs its own; every other move runs the shared list's
// blocks first.
const Visit kWalk[] = {
    {kFirst, "a", " shared_deinit shared_init a_init"},
    {kSecond, "b", " shared_deinit a_deinit shared_init b_init"},
    {kResetNode, "r", " b_deinit r_init"},
    {kFirst, "a", " shared_deinit r_deinit shared_init a_init"},
};

TEST_F(GlobalNodeHookTest, WithTheHookEveryBlockRunsOnceInTheLoadersOrder)
{
    ActivateHook();
    EXPECT_TRUE(bed.nodeLoader.CommandBlockRunsClaimed());
    for (const Visit& visit : kWalk) {
        SCOPED_TRACE(visit.tag);
        bed.Load(visit.node, Node(visit.tag));
        EXPECT_EQ(TakeTrace(), visit.trace);
    }
}

TEST_F(GlobalNodeHookTest, WithoutTheHookTheLoaderRunsTheSameBlocks)
{
    for (const Visit& visit : kWalk) {
        SCOPED_TRACE(visit.tag);
        bed.Load(visit.node, Node(visit.tag));
        EXPECT_EQ(TakeTrace(), visit.trace);
    }
}

TEST_F(GlobalNodeHookTest, TheLoaderRunsTheBlocksAgainOnceTheLastHookIsGone)
{
    ActivateHook();
    std::unique_ptr<TVAIObject> second = bed.Make(kGlobalNodeHookKey);
    second->Activate();
    second->Activate();  // a second activation subscribes nothing more
    second.reset();
    EXPECT_TRUE(bed.nodeLoader.CommandBlockRunsClaimed());
    bed.Load(kFirst, Node("a"));
    EXPECT_EQ(TakeTrace(), " shared_deinit shared_init a_init");

    m_hook.reset();
    EXPECT_FALSE(bed.nodeLoader.CommandBlockRunsClaimed());
    bed.Load(kSecond, Node("b"));
    EXPECT_EQ(TakeTrace(), " shared_deinit a_deinit shared_init b_init");
}

TEST_F(GlobalNodeHookTest, AnInactiveHookLeavesTheRunsToTheLoader)
{
    std::unique_ptr<TVAIObject> idle = bed.Make(kGlobalNodeHookKey);
    EXPECT_FALSE(bed.nodeLoader.CommandBlockRunsClaimed());
    bed.Load(kFirst, Node("a"));
    EXPECT_EQ(TakeTrace(), " shared_deinit shared_init a_init");
    idle.reset();
    EXPECT_FALSE(bed.nodeLoader.CommandBlockRunsClaimed());
}

}  // namespace
}  // namespace vt
