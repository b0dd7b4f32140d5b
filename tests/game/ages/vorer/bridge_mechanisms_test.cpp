// Every Vorer bridge node runs the enter-node block of the bridge's state
// when its node has loaded: which block runs for each state of the variable
// and of the blocks, w2_z04_n080 only in its own node, once per node-loaded
// event, and the node loading on past a block of another class.
#include "game/ages/vorer/bridge_mechanisms.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/state_variable.h"
#include "tests/game/ages/vorer/bridge_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// The bridge variable a case's behaviour reads.
std::string_view BridgePathOf(std::string_view key) { return key == w2_z04_n080::kKey ? kOwnBridgePath : kHandDownPath; }

enum class Variable { True, False, NamesNothing, OtherType };
enum class Blocks { Both, UpMissing, DownMissing, DownOfAnotherClass };

TEST(BridgeMechanisms, RunTheBlockOfTheBridgesStateAndNoOther)
{
    struct Row {
        std::string_view name;
        Variable variable;
        Blocks blocks;
        std::string runs;
        bool incorrectTypeBox = false;
        bool errorLogged = false;
    };
    const Row rows[] = {
        {"down", Variable::True, Blocks::Both, " down"},
        {"up", Variable::False, Blocks::Both, " up"},
        {"no variable", Variable::NamesNothing, Blocks::Both, " up"},
        {"a variable of another type", Variable::OtherType, Blocks::Both, " up", true},
        {"down, its block missing", Variable::True, Blocks::DownMissing, ""},
        {"up, its block missing", Variable::False, Blocks::UpMissing, ""},
        {"down, the other block missing", Variable::True, Blocks::UpMissing, " down"},
        {"down, its block of another class", Variable::True, Blocks::DownOfAnotherClass, "", false, true},
        {"up, the down block of another class", Variable::False, Blocks::DownOfAnotherClass, " up"},
    };
    for (std::string_view key : BridgeKeys())
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(key) + ", " + std::string(row.name));
            BehaviourCase c = BridgeCase(key);
            StateRow& bridge = StateOf(c, BridgePathOf(key));
            switch (row.variable) {
            case Variable::True: bridge.value = true; break;
            case Variable::False: bridge.value = false; break;
            case Variable::NamesNothing: MemberOf(c, "m_BridgeIsDown").value = "global.state.nowhere.nothing"; break;
            case Variable::OtherType:
                bridge.kind = TVValueKind::U32;
                bridge.value = std::int64_t{1};
                break;
            }
            if (row.blocks == Blocks::UpMissing)
                DropMembers(c, "m_EnterNode[0]");
            if (row.blocks == Blocks::DownMissing)
                DropMembers(c, "m_EnterNode[1]");
            if (row.blocks == Blocks::DownOfAnotherClass)
                MemberOf(c, "m_EnterNode[1]").value = InNode(c, "spare_video");
            auto bed = LoadedCase(c);
            EXPECT_EQ(BlockRuns(*bed), row.runs);
            EXPECT_EQ(bed->LogSinceStart().find("ERROR: ") != std::string::npos, row.errorLogged)
                << bed->LogSinceStart();
            // The node loads on and its frames run; the first shows the box.
            EXPECT_EQ(bed->CurrentNode(), c.node);
            bed->Frames(3);
            EXPECT_EQ(bed->Boxes().size(), row.incorrectTypeBox ? 1u : 0u);
            if (row.incorrectTypeBox && !bed->Boxes().empty()) {
                EXPECT_EQ(bed->Boxes().front().text, "Incorrect type");
            }
        }
}

TEST(BridgeMechanisms, RunOncePerNodeLoadedEvent)
{
    for (std::string_view key : BridgeKeys()) {
        SCOPED_TRACE(key);
        BehaviourCase c = BridgeCase(key);
        auto bed = LoadedCase(c);
        ASSERT_EQ(BlockRuns(*bed), " up");
        // Activated again, the object is still joined once.
        auto* behaviour = bed->Find<TVAIObject>(key);
        ASSERT_NE(behaviour, nullptr);
        behaviour->Activate();
        bed->scene.NodeLoadedEvent().Fire();
        EXPECT_EQ(BlockRuns(*bed), " up up");
        bed->State(BridgePathOf(key))->Value()->SetBool(true);
        bed->scene.NodeLoadedEvent().Fire();
        EXPECT_EQ(BlockRuns(*bed), " up up down");
        // A change while the node is shown waits for the next event.
        bed->State(BridgePathOf(key))->Value()->SetBool(false);
        bed->Frames(3);
        EXPECT_EQ(BlockRuns(*bed), " up up down");
    }
}

TEST(BridgeMechanisms, TheZone04NodeRunsItsBlockOnlyInItsOwnNode)
{
    struct Row {
        TVNodeLocation node;
        std::string runs;
    };
    for (const Row& row : {Row{{2, 4, 80}, " up"}, Row{{2, 4, 81}, ""}, Row{{2, 14, 80}, ""}}) {
        SCOPED_TRACE(std::to_string(row.node.zone) + "/" + std::to_string(row.node.node));
        BehaviourCase c = BridgeCase(w2_z04_n080::kKey);
        // The same lines and objects, loaded in another node.
        BehaviourCase moved = c;
        moved.node = row.node;
        for (ManifestMember& m : moved.members)
            if (m.value.starts_with(InNode(c, "")))
                m.value = InNode(moved, m.value.substr(InNode(c, "").size()));
        BehaviourTestBed bed;
        bed.SetState(moved.state);
        NodeRecipe recipe = RecipeOf(moved);
        bed.Load(row.node, recipe);
        EXPECT_EQ(BlockRuns(bed), row.runs);
    }
}

TEST(BridgeMechanisms, TheFullManifestsBindQuietly)
{
    for (std::string_view key : BridgeKeys()) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(BridgeCase(key));
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
