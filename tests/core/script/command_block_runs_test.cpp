/*
 * Checks which command blocks the init, deinit, loaded and leaving runs start, and in which order.
 * Each block's first line is Lua that appends the block's name to a global string, so after a run
 * that string is the list of turns. The runs pick blocks by the ending of their names and take
 * them from the scene's lists before the first one starts. Two script commands let a block free or
 * start others in the middle of a run.
 */
#include "core/script/command_block_runs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"

namespace vt {
namespace {

// A class derived from the block class has runs of its own.
class DerivedBlock final : public TVCommandBlock {
public:
    using TVCommandBlock::TVCommandBlock;
};

class CommandBlockRunsTest : public ::testing::Test {
protected:
    CommandBlockRunsTest()
    {
        // Called from a script line, so it frees node blocks while a run is still under way.
        engine.RegisterCommand("FreeNode", [this](TVScriptCall&) { scene.ClearLists(kSceneNodeListsBit); });
        engine.RegisterCommand("Start", [this](TVScriptCall& call) {
            // The cast also covers a path that finds nothing or an object that is no command
            // block; the command then does nothing.
            if (auto* block = dynamic_cast<TVCommandBlock*>(scene.ResolvePath(call.String(1))))
                block->Run();
        });
        // Gives the node list the path word that the script lines pass to Start.
        scene.SetCurrentNodeName("w1_z01_n010");
    }
    // The runner and engine are declared after the scene and so are destroyed before it. The
    // blocks are built with the runner, so they are freed here while it still exists.
    ~CommandBlockRunsTest() override { scene.ClearAll(); }

    template <typename T = TVCommandBlock>
    void Block(TVSceneList list, std::string name, std::vector<std::string> extra = {})
    {
        auto block = std::make_unique<T>(events, runner);
        // The global is nil before the first block runs, so it falls back to an empty string. The
        // name is used here before it is moved into the block further down.
        std::vector<std::string> lines = {"runs = (runs or '') .. ' " + name + "'"};
        // Extra lines come after the one that records the turn, so a block is listed before it
        // starts or frees others.
        lines.insert(lines.end(), extra.begin(), extra.end());
        block->SetLines(std::move(lines));
        block->SetName(std::move(name));
        scene.AddObject(std::move(block), list);
    }
    // Reads and then clears the global, so each call reports only the runs since the last one.
    std::string Runs()
    {
        std::string runs = engine.GlobalString("runs").value_or("");
        engine.RunScriptChunk("runs = nil");
        return runs;
    }

    TVEventRegistry events;
    TVScene scene{events};
    TVScriptEngine engine;
    TVCommandBlockRunner runner{engine};
};

TEST_F(CommandBlockRunsTest, SharedBlocksRunBeforeTheNodesEachListInOrderAndOnlyExactBlocksByTheirSuffix)
{
    // Node and shared blocks are added in mixed order, so the result can only come out right if
    // the runs go list by list.
    Block(TVSceneList::Node, "n_b_init");
    Block(TVSceneList::Shared, "s_a_init");
    Block(TVSceneList::Node, "n_a_deinit");
    Block(TVSceneList::Node, "n_c_init");
    Block(TVSceneList::Shared, "s_b_init");
    Block(TVSceneList::Global, "g_init");
    Block(TVSceneList::Node, "init");                // no "_init" ending
    Block(TVSceneList::Node, "n_x_INIT");            // the ending is compared exactly
    // Has the right ending and list but is of a derived class, so it must appear in none of the
    // results.
    Block<DerivedBlock>(TVSceneList::Node, "n_derived_init");

    struct Case {
        // Lambdas without captures convert to this pointer type, which lets a case fix the bool
        // argument.
        void (*run)(TVScene&);
        const char* runs;
    };
    // The global list has its own runs and is left out of the others. With true the loaded run
    // skips the shared blocks; with false it matches RunInitBlocks.
    const Case cases[] = {
        {RunInitBlocks, " s_a_init s_b_init n_b_init n_c_init"},
        {RunNodeInitBlocks, " n_b_init n_c_init"},
        {RunDeinitBlocks, " n_a_deinit"},
        {RunNodeDeinitBlocks, " n_a_deinit"},
        {RunGlobalInitBlocks, " g_init"},
        {RunGlobalDeinitBlocks, ""},
        {[](TVScene& s) { RunNodeLoadedBlocks(s, true); }, " n_b_init n_c_init"},
        {[](TVScene& s) { RunNodeLoadedBlocks(s, false); }, " s_a_init s_b_init n_b_init n_c_init"},
        {[](TVScene& s) { RunNodeLeavingBlocks(s, true); }, " n_a_deinit"},
    };
    for (const Case& c : cases) {
        c.run(scene);
        EXPECT_EQ(Runs(), c.runs);
    }
}

TEST_F(CommandBlockRunsTest, TheBlocksAreTakenBeforeTheFirstRunsSoStartingOrFreeingOthersChangesNoTurn)
{
    // The first starts the second, which would then run again in its turn
    // if the run walked the live list; the third frees the node's objects.
    Block(TVSceneList::Shared, "a_init", {"Start('w1_z01_n010.b_init')"});
    Block(TVSceneList::Node, "b_init");
    Block(TVSceneList::Node, "c_init", {"FreeNode()"});
    Block(TVSceneList::Node, "d_init");
    // The shared block goes first and starts b, then b has its own turn, then c runs and frees the
    // node list, itself included. Only d, freed before its turn, is skipped.
    RunInitBlocks(scene);
    // b runs when started and in its one turn; d was freed before its turn.
    EXPECT_EQ(Runs(), " a_init b_init b_init c_init");
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
}

}  // namespace
}  // namespace vt
