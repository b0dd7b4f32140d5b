// The harness's node loads: the loader's order step by step, with the node
// globals each step leaves, and a load stopped after a step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/loading/node_loader.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

constexpr std::string_view kProbeKey = "test_order_probe";
constexpr TVNodeLocation kFirst{2, 3, 40};
constexpr TVNodeLocation kSecond{2, 3, 50};

// Notes each call of its life in a list the test owns.
class OrderProbe final : public TVAIObject {
public:
    OrderProbe(const TVBehaviourContext& context, std::vector<std::string>& calls, std::function<void()> onActivate)
        : TVAIObject(context.scene), m_context(context), m_calls(calls), m_onActivate(std::move(onActivate))
    {
        SubscribeStart();
        SubscribeStop();
    }
    ~OrderProbe() override { Note("freed"); }

    void BindReferences() override { Note("BindReferences"); }
    void BindMembers() override { Note("BindMembers"); }
    void Activate() override
    {
        Note("Activate");
        m_context.clock.AddDelayedCall(60.0, this, [this] { Note("delayed call"); });
        if (m_onActivate)
            m_onActivate();
    }
    void Deactivate() override { Note("Deactivate"); }
    void Start() override { Note("Start"); }
    // The node being left is still the one paths name.
    void Stop() override { Note("Stop in " + Scene().CurrentNodeName()); }

private:
    void Note(const std::string& what) { m_calls.push_back(Name() + " " + what); }

    const TVBehaviourContext& m_context;
    std::vector<std::string>& m_calls;
    std::function<void()> m_onActivate;
};

class NodeLoadTest : public ::testing::Test {
protected:
    NodeLoadTest()
    {
        bed.Offer(std::string(kProbeKey), [this](const TVBehaviourContext& context) -> std::unique_ptr<TVAIObject> {
            return std::make_unique<OrderProbe>(context, calls, [this] {
                jumpDuringActivate = bed.NodeJumpLoad();
                previousDuringActivate = bed.context.nodes->PreviousNodeName();
            });
        });
    }
    static NodeRecipe Probe(std::string name)
    {
        return NodeRecipe().Behaviour(std::string(kProbeKey), {}, std::move(name));
    }

    // What the probes note into outlives the bed, whose end frees them.
    std::vector<std::string> calls;
    bool jumpDuringActivate = false;
    std::string previousDuringActivate;
    BehaviourTestBed bed;
};

TEST_F(NodeLoadTest, EachStepLeavesWhatTheLoaderLeavesAtThatPoint)
{
    struct Row {
        LoadStep step;
        std::vector<std::string> newCalls;  // since the step before
        const char* current;
        bool jump;
        bool cameraReset;
    };
    const Row rows[] = {
        {LoadStep::ClearDelayedCalls, {}, "w2_z03_n040", false, false},
        {LoadStep::EnterNode, {}, "w2_z03_n050", true, false},
        {LoadStep::NodeLeaving, {"first Stop in w2_z03_n040"}, "w2_z03_n050", true, false},
        {LoadStep::Deactivate, {"first Deactivate"}, "w2_z03_n050", true, false},
        {LoadStep::Unload, {"first freed"}, "w2_z03_n050", true, false},
        {LoadStep::Create, {"second BindReferences"}, "w2_z03_n050", true, false},
        {LoadStep::BindMembers, {"second BindMembers"}, "w2_z03_n050", true, false},
        {LoadStep::Activate, {"second Activate"}, "w2_z03_n050", true, false},
        {LoadStep::CameraReset, {}, "w2_z03_n050", false, true},
        {LoadStep::NodeLoaded, {"second Start"}, "w2_z03_n050", false, true},
    };
    bed.Load(kFirst, Probe("first"));
    bed.cameras.SetYaw(45);
    // The mouse held for looking around, through the bed's one device.
    bed.input.Capture(0, false);
    calls.clear();

    NodeLoad load = bed.BeginLoad(kSecond, Probe("second"), {.jump = true});
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.step));
        load.Through(row.step);
        EXPECT_EQ(calls, row.newCalls);
        calls.clear();
        EXPECT_EQ(bed.nodeLoader.CurrentNodeName(), row.current);
        EXPECT_EQ(bed.NodeJumpLoad(), row.jump);
        EXPECT_EQ(bed.cameras.Yaw(), row.cameraReset ? 0.0f : 45.0f);
        EXPECT_EQ(bed.input.HasCapture(), row.step < LoadStep::Create);
        // The first node's delayed call went with the load's first step.
        EXPECT_EQ(bed.clock.DelayedCallCount(), row.step >= LoadStep::Activate ? 1u : 0u);
    }
    EXPECT_TRUE(load.Done());
    EXPECT_TRUE(jumpDuringActivate);
    EXPECT_EQ(previousDuringActivate, "w2_z03_n040");
    EXPECT_EQ(bed.PreviousNode(), kFirst);
    EXPECT_EQ(bed.CurrentNode(), kSecond);
    EXPECT_EQ(bed.scene.CurrentNodeName(), "w2_z03_n050");
    // The walk into the first node chose its music; the jump left it to the
    // interface.
    EXPECT_EQ(bed.sound.musicSelections, 1u);
}

TEST_F(NodeLoadTest, AReloadMakesTheNodeAfreshFromTheSameNode)
{
    bed.Load(kFirst, Probe("probe"));
    calls.clear();
    bed.Reload();
    EXPECT_EQ(calls, (std::vector<std::string>{"probe Stop in w2_z03_n040", "probe Deactivate", "probe freed", "probe BindReferences",
                                               "probe BindMembers", "probe Activate", "probe Start"}));
    EXPECT_EQ(bed.PreviousNode(), kFirst);
    EXPECT_EQ(bed.CurrentNode(), kFirst);
}

TEST_F(NodeLoadTest, ABehaviourFreedMidLoadTakesWhatItSubscribed)
{
    NodeLoad load = bed.BeginLoad(kFirst, Probe("probe"));
    load.Through(LoadStep::Activate);
    bed.scene.RemoveObject(bed.Find("probe"), TVSceneList::Node);
    calls.clear();
    load.Finish();
    bed.Frames(3, 30.0);
    bed.Load(kSecond);
    EXPECT_TRUE(calls.empty()) << calls.front();
}

}  // namespace
}  // namespace vt::gametest
