// The video state machines in their node: which entry a draw picks, pauses
// counted on the frame clock (and chained), the wait for the first view, the
// enabled flag, the saved start, the interpolated rate, and what the game's
// lines may get wrong (a node out of range, no nodes, one video on two
// entries, videos without frames).

#include "game/interface/video_state_machines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/state_variable.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using gametest::BehaviourTestBed;
using gametest::NodeBuilder;
using gametest::NodeRecipe;

// Builds small video state machines from member lines, steps the test bed's frame clock and checks
// which video plays, which panel shows and which node is current. Nodes holds, per node, the
// entries a machine may choose from; MachineLines turns it into the lines that describe a machine,
// and Objects supplies the panels, videos and interpolator those lines name. Load joins the two in
// one node and returns the machine, which may have picked an entry before any frame runs. Tests
// looping over cases make a new bed for each, so draws and warnings do not carry over.
constexpr TVNodeLocation kNode{1, 1, 10};
// Must spell the same node as kNode, because names in the machine's lines are found under the node
// they were loaded into.
const std::string kPrefix = "w1_z01_n010.";

// An entry: a panel and a video of the node (or "NULL" and a pause text).
struct Entry {
    std::string panel;
    std::string video;
    // Index of the node entered once this entry ends; an entry that names its own node repeats.
    std::uint32_t next = 0;
    float probability = 1;
};
using Nodes = std::vector<std::vector<Entry>>;

// The position in the nested lists is the index in the member arrays: entry e of node n fills
// element {n, e} of each one. An empty list gives only the count of zero, the type and the start.
testkit::MemberLines MachineLines(std::uint32_t type, std::uint32_t start, const Nodes& nodes)
{
    testkit::MemberLines lines;
    lines.Integer("m_CCNodeVectorSize", "u32", static_cast<std::int64_t>(nodes.size()))
        .Integer("m_CC_type", "u32", type)
        .Integer("m_starting_node", "u32", start);
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        lines.Integer(TVAIObject::ElementName("NbrVideosInNode", {n}), "u32", static_cast<std::int64_t>(nodes[n].size()));
        for (std::size_t e = 0; e < nodes[n].size(); ++e) {
            const Entry& entry = nodes[n][e];
            // A pause names no object, so neither the word "NULL" nor its text in milliseconds may
            // get the node prefix.
            const bool pause = entry.panel == "NULL";
            lines.String(TVAIObject::ElementName("panneau", {n, e}), pause ? entry.panel : kPrefix + entry.panel)
                .String(TVAIObject::ElementName("video", {n, e}), pause ? entry.video : kPrefix + entry.video)
                .Integer(TVAIObject::ElementName("next_state", {n, e}), "u32", entry.next)
                .F32(TVAIObject::ElementName("probability", {n, e}), entry.probability);
        }
    }
    return lines;
}

// Panels "pa" .. "pc" each showing its video "a" .. "c" (3 frames at 15
// fps), an empty video "none" on panel "pn", the fps interpolator held at
// 0.5.
void Objects(NodeBuilder& b)
{
    for (const char* name : {"a", "b", "c"})
        b.Panel(std::string("p") + name, &b.Video(name, 3));
    b.Panel("pn", &b.Video("none", 0));
    b.Interpolator("half", 0.5f, 0.5f, 1000);
}

class StateMachineTest : public ::testing::Test {
protected:
    // The machine starts during the load, so draws and state variables it depends on have to be
    // set before this call.
    TCCStateMachine& Load(std::string_view key, const testkit::MemberLines& lines)
    {
        bed.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(std::string(key), lines, "machine"));
        auto* machine = bed.Find<TCCStateMachine>("machine");
        EXPECT_NE(machine, nullptr);
        return *machine;
    }
    TCCStateMachine& Load(const testkit::MemberLines& lines) { return Load(kStateMachineKey, lines); }

    TVVideo& Video(std::string_view name) { return *bed.Find<TVVideo>(name); }
    bool Shown(std::string_view panel) { return bed.Find<TVVideoSurface>(panel)->IsVisible(); }
    // The entry of node n the machine plays now.
    std::size_t EntryIndex(const TCCStateMachine& machine, std::uint32_t node)
    {
        const auto& entries = machine.Node(node)->entries;
        // Entries are matched by address. The count of entries comes back when the current entry
        // is null or belongs to another node, so a test expecting index 0 fails in both cases.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].get() == machine.CurrentEntry())
                return i;
        return entries.size();
    }

    BehaviourTestBed bed;
};

TEST_F(StateMachineTest, TheDrawPicksTheFirstEntryWhoseRunningSumExceedsIt)
{
    struct Case {
        const char* name;
        std::uint32_t type;
        std::vector<std::pair<std::uint32_t, float>> entries;  // next state, weight
        double draw;
        std::size_t expected;
    };
    // The sums run over the weights in order: with 0.2 and 0.3 a draw of 0.4 passes 0.2 but not
    // 0.5 and gives entry 1, while 0.9 exceeds the whole sum and falls back to entry 0. Type 3
    // ignores the draw here: it looks for the entry whose next state is node 0 itself.
    const Case cases[] = {
        {"even, low draw", 2, {{1, 0.5f}, {1, 0.5f}}, 0.25, 0},
        {"even, high draw", 2, {{1, 0.5f}, {1, 0.5f}}, 0.75, 1},
        {"short sum, inside", 2, {{1, 0.2f}, {1, 0.3f}}, 0.4, 1},
        {"short sum, past it", 2, {{1, 0.2f}, {1, 0.3f}}, 0.9, 0},
        {"type 3 takes the entry that stays", 3, {{1, 0.9f}, {0, 0.1f}}, 0.1, 1},
        {"type 3 without one takes entry 0", 3, {{1, 0.1f}, {1, 0.9f}}, 0.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourTestBed fresh;
        // Scripted before the load, since the pick is checked with no frame run in between.
        fresh.ScriptNextFloat(c.draw);
        // Node 1 exists only to be a valid next state; node 0 is filled below, its first entry
        // with video a and its second with b.
        Nodes nodes{{}, {{"pc", "c", 1}}};
        for (const auto& [next, weight] : c.entries)
            nodes[0].push_back({nodes[0].empty() ? "pa" : "pb", nodes[0].empty() ? "a" : "b", next, weight});
        fresh.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(std::string(kStateMachineKey),
                                                                  MachineLines(c.type, 0, nodes), "machine"));
        auto* machine = fresh.Find<TCCStateMachine>("machine");
        ASSERT_NE(machine, nullptr);
        const auto& entries = machine->Node(0)->entries;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(machine->CurrentEntry(), entries[c.expected].get());
        EXPECT_TRUE(fresh.Find<TVVideo>(c.expected == 0 ? "a" : "b")->IsPlaying());
    }
}

TEST_F(StateMachineTest, APauseOfTwoAndAHalfSecondsIsCountedOnTheFrameClock)
{
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"NULL", "2500", 1}}, {{"pa", "a", 0}}}));
    EXPECT_TRUE(machine.Pausing());
    // The pause ends around frame 125, which fits frames of 20 ms (2500 / 20). Checking at 124 and
    // 126 leaves one frame of room on either side.
    bed.Frames(124);
    EXPECT_FALSE(Video("a").IsPlaying());
    bed.Frames(2);
    EXPECT_TRUE(Video("a").IsPlaying());
    EXPECT_TRUE(Shown("pa"));
}

TEST_F(StateMachineTest, TwoPausesInARowChain)
{
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"NULL", "100", 1}}, {{"NULL", "100", 2}}, {{"pa", "a", 0}}}));
    // 100 ms is about five frames, so after six the first pause is over and Pausing speaks of the
    // second one; six more end that too.
    bed.Frames(6);
    EXPECT_TRUE(machine.Pausing());
    EXPECT_FALSE(Video("a").IsPlaying());
    bed.Frames(6);
    EXPECT_TRUE(Video("a").IsPlaying());
}

TEST_F(StateMachineTest, APauseTextThatIsNoNumberPausesNotAtAllAndIsLogged)
{
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"NULL", "soon", 1}}, {{"pa", "a", 0}}}));
    // The warning is already there before the first frame, so the text is read while the machine
    // loads or starts.
    EXPECT_EQ(bed.Warnings(), 1u);
    bed.Frame();
    EXPECT_FALSE(machine.Pausing());
    EXPECT_TRUE(Video("a").IsPlaying());
}

TEST_F(StateMachineTest, TypeOneWaitsUntilItsFirstPanelIsSeen)
{
    TCCStateMachine& machine = Load(MachineLines(1, 0, {{{"pa", "a", 0}}}));
    auto* panel = bed.Find<TVVideoSurface>("pa");
    EXPECT_FALSE(panel->IsVisible());
    // Frames alone must not start it: until the panel's view event fires there is no current entry
    // at all.
    bed.Frames(3);
    EXPECT_FALSE(Video("a").IsPlaying());
    EXPECT_EQ(machine.CurrentEntry(), nullptr);
    panel->InViewEvent().Fire(panel);
    EXPECT_TRUE(Video("a").IsPlaying());
    EXPECT_TRUE(panel->IsVisible());
    // Seen once, the machine hears no more of the view.
    EXPECT_TRUE(panel->EnterViewEvent().Empty());
    EXPECT_TRUE(panel->InViewEvent().Empty());
}

TEST_F(StateMachineTest, DisabledInAPauseItWaitsUntilEnabledAndStartsAgain)
{
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"NULL", "100", 1}}, {{"pa", "a", 0}}}));
    machine.SetFlag(false);
    // Twice the length of the pause, to show that its clock does not run on while the machine is
    // disabled.
    bed.Frames(10);
    EXPECT_FALSE(machine.Pausing());
    EXPECT_FALSE(Video("a").IsPlaying());
    machine.SetFlag(true);
    // Enabling begins the pause anew, so the video needs the full 100 ms again.
    EXPECT_TRUE(machine.Pausing());
    bed.Frames(6);
    EXPECT_TRUE(Video("a").IsPlaying());
    // Off while playing: the video stops and its panel hides.
    machine.SetFlag(false);
    EXPECT_FALSE(Video("a").IsPlaying());
    EXPECT_FALSE(Shown("pa"));
}

TEST_F(StateMachineTest, TheSaveVariantStartsAtTheSavedNodeOrAtRandomPastTheCount)
{
    struct Case {
        std::uint32_t saved;
        std::uint32_t randomDraw;
        const char* playing;
    };
    // With two nodes, a saved 1 is a valid index and plays b. A saved 2 equals the count and is
    // already past the end, so the scripted draw decides: 0 plays a, 1 plays b.
    const Case cases[] = {{1, 0, "b"}, {2, 0, "a"}, {2, 1, "b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        BehaviourTestBed fresh;
        fresh.SetState({{"global.state.test.machine_node", TVValueKind::U32, std::int64_t{c.saved}}});
        fresh.ScriptNextDraw(2, c.randomDraw);
        // Each node leads back to itself, so the video playing tells which node the machine
        // started in.
        testkit::MemberLines lines = MachineLines(2, 0, {{{"pa", "a", 0}}, {{"pb", "b", 1}}});
        lines.String("m_currentState", "global.state.test.machine_node");
        fresh.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(std::string(kStateMachineSaveKey), lines, "machine"));
        EXPECT_TRUE(fresh.Find<TVVideo>(c.playing)->IsPlaying());
        // Going to another node takes the machine's node away, the last moment at which it could
        // have saved its position.
        fresh.Load({1, 1, 20});
        // The node is never written back.
        EXPECT_EQ(fresh.State("global.state.test.machine_node")->Value()->GetU32(), c.saved);
    }
}

TEST_F(StateMachineTest, HalfTheRateOfAFifteenFrameVideoIsEightFrames)
{
    testkit::MemberLines lines = MachineLines(5, 0, {{{"pa", "a", 0}}});
    lines.String("m_fps_interpolator", kPrefix + "half");
    Load(lines);
    bed.Frame();
    // 15 fps times 0.5 is 7.5, and the rate is rounded to a whole number.
    EXPECT_EQ(Video("a").Fps(), 8.0);
}

TEST_F(StateMachineTest, ANodeOutOfRangeStandsStillWithOneWarning)
{
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"pa", "a", 5}}, {{"pb", "b", 0}}}));
    EXPECT_TRUE(Video("a").IsPlaying());
    // Video a lasts 200 ms, about ten frames, so the machine spends some twenty more in the
    // missing node 5. The single warning shows that it does not complain on each frame.
    bed.Frames(30);
    EXPECT_EQ(machine.CurrentNodeIndex(), 5u);
    EXPECT_FALSE(Video("b").IsPlaying());
    EXPECT_EQ(bed.Warnings(), 1u);
}

TEST_F(StateMachineTest, AMachineWithoutNodesDoesNothing)
{
    for (std::uint32_t type : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(type);
        BehaviourTestBed fresh;
        fresh.Load(kNode, NodeRecipe().Objects(Objects).Behaviour(std::string(kStateMachineKey),
                                                                  MachineLines(type, 0, {}), "machine"));
        fresh.Frames(10);
        auto* machine = fresh.Find<TCCStateMachine>("machine");
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->CurrentEntry(), nullptr);
        EXPECT_LE(fresh.Warnings(), 1u);
        // A start asked for before any node exists is the same node.
        machine->SetFlag(true);
        EXPECT_LE(fresh.Warnings(), 1u);
    }
}

TEST_F(StateMachineTest, AStopHidesThePanelOfThePlayingEntryWhenTwoEntriesShareAVideo)
{
    // Entries on panels pa and pb both play video a; the stop subscription
    // is entry (0, 0)'s. Node 2 has no entries.
    TCCStateMachine& machine = Load(MachineLines(2, 0, {{{"pa", "a", 1}}, {{"pb", "a", 2}}, {}}));
    EXPECT_TRUE(Shown("pa"));
    // Three frames at 15 fps last 200 ms, about ten ticks. Fifteen ticks therefore end the first
    // run and stop midway through the second, which is over by tick 30.
    bed.Frames(15);  // the first run's stop
    EXPECT_EQ(EntryIndex(machine, 1), 0u);
    EXPECT_FALSE(Shown("pa"));
    EXPECT_TRUE(Shown("pb"));
    bed.Frames(15);  // the second
    EXPECT_FALSE(Shown("pb"));
    EXPECT_EQ(machine.CurrentNodeIndex(), 2u);
}

TEST_F(StateMachineTest, VideosWithoutFramesStepOnceATick)
{
    struct Counter : TVEventTarget {
        explicit Counter(TVEventRegistry& events) : TVEventTarget(&events) {}
        // The counter is a local and goes before the bed with its video, so it has to leave the
        // event while that event still exists.
        ~Counter() { UnhookEvents(); }
        void OnStop(TVBase*) { ++stops; }
        int stops = 0;
    };
    // The entry leads back to its own node, so each stop starts the same empty video again. Ten
    // stops in ten ticks show that this happens once a tick instead of looping without end inside
    // one.
    Load(MachineLines(2, 0, {{{"pn", "none", 0}}}));
    Counter counter(bed.events);
    Video("none").Stopped().Add<&Counter::OnStop>(&counter);
    bed.Frames(10);
    EXPECT_EQ(counter.stops, 10);
    EXPECT_TRUE(Video("none").IsPlaying());
}

TEST_F(StateMachineTest, TheKeyFrameVariantPlaysBetweenItsVariables)
{
    bed.SetState({{"global.state.test.first", TVValueKind::U32, std::int64_t{2}},
                  {"global.state.test.last", TVValueKind::U32, std::int64_t{3}}});
    testkit::MemberLines lines = MachineLines(2, 0, {{{"pa", "a", 0}}});
    // The members hold the names of state variables, not frame numbers; the indices are node and
    // entry. Playback begins at the start variable's frame, 2, and not at the video's first.
    lines.String("start_kf[0][0]", "global.state.test.first").String("stop_kf[0][0]", "global.state.test.last");
    Load(kStateMachineKeyFrameKey, lines);
    EXPECT_TRUE(Video("a").IsPlaying());
    EXPECT_EQ(Video("a").RangeStart(), 2u);
    EXPECT_EQ(Video("a").RangeEnd(), 3u);
    EXPECT_EQ(Video("a").CurrentFrame(), 2u);
}

TEST_F(StateMachineTest, AFreedMachineStopsTheVideosItsEntriesPlayed)
{
    bed.Load(kNode, NodeRecipe().Objects(Objects));
    // Made apart from the node, the machine belongs to the test and can be freed while the node's
    // video lives on. It also has to be activated by hand.
    auto machine = bed.Make(kStateMachineKey, MachineLines(2, 0, {{{"pa", "a", 0}}}));
    ASSERT_NE(machine, nullptr);
    machine->Activate();
    EXPECT_TRUE(Video("a").IsPlaying());
    machine.reset();
    EXPECT_FALSE(Video("a").IsPlaying());
}

}  // namespace
}  // namespace vt
