// The harness's small behaviour through each family of services it stands
// on: game state and its change events, panels and videos, rails, hotspots,
// sound, command blocks, delayed calls and frames, the generator, the log's
// boxes, and the mouse's path for drags.
#include <gtest/gtest.h>

#include <memory>

#include "core/script/engine_procedures.h"
#include "tests/game/harness/small_gate.h"

namespace vt::gametest {
namespace {

class SmallGateTest : public ::testing::Test {
protected:
    // A fresh bed with the gate's node loaded at `state`.
    static std::unique_ptr<BehaviourTestBed> GateAt(std::uint32_t state,
                                                    std::optional<std::uint32_t> glowDraw = std::nullopt)
    {
        auto bed = std::make_unique<BehaviourTestBed>();
        BehaviourCase gate = SmallGateCase();
        gate.prepare(*bed);
        gate.state.front().value = std::int64_t{state};
        bed->SetState(gate.state);
        if (glowDraw)
            bed->ScriptNextDraw(kGlowOdds, *glowDraw);
        bed->Load(kGateNode, SmallGateNode(gate));
        return bed;
    }
    static SmallGate& Gate(BehaviourTestBed& bed) { return *bed.Find<SmallGate>(kSmallGateKey); }
};

TEST_F(SmallGateTest, TheStateChoosesWhatTheNodeShows)
{
    struct Row {
        std::uint32_t state;
        const char* video;
        float rail;
        bool hotspotEnabled;
        std::size_t soundStarts;
    };
    const Row rows[] = {
        {0, "gate_shut", 0.0f, true, 0},
        {1, "gate_ajar", 0.0f, true, 0},
        {2, "gate_open", 1.0f, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        std::unique_ptr<BehaviourTestBed> bed = GateAt(row.state);
        EXPECT_EQ(bed->Find<TVVideoSurface>("gate_panel")->CurrentSource(), bed->Find(row.video));
        EXPECT_EQ(bed->Find<TVRail>("gate_rail")->Position(), row.rail);
        EXPECT_EQ(bed->Find<TVHotspotNode>("gate_hotspot")->IsEnabled(), row.hotspotEnabled);
        const RecordingSound& sound = *bed->sound.Sound("gate");
        EXPECT_EQ(sound.Starts(), row.soundStarts);
        EXPECT_EQ(sound.IsPlaying(), row.soundStarts > 0);
        EXPECT_FLOAT_EQ(sound.Level(), row.soundStarts > 0 ? -12.5f : 0.0f);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST_F(SmallGateTest, TimersAndBlocksRunOnTheFramesTheTestGives)
{
    std::unique_ptr<BehaviourTestBed> bed = GateAt(1);
    // The node's block ran once the node had loaded.
    EXPECT_TRUE(bed->Find<TVVideo>("gate_bell")->IsPlaying());

    auto& ajar = *bed->Find<TVVideo>("gate_ajar");
    bed->Frames(24);  // 0.48 s of the delay's 0.5 s
    EXPECT_FALSE(ajar.IsPlaying());
    bed->Frames(2);
    EXPECT_TRUE(ajar.IsPlaying());
    EXPECT_NEAR(Gate(*bed).ShownFor(), 26 * BehaviourTestBed::kFrameStep, 1e-9);
    // A long frame is capped as the program's clock caps it.
    bed->Frame(5.0);
    EXPECT_NEAR(Gate(*bed).ShownFor(), 26 * BehaviourTestBed::kFrameStep + TVClock::kMaxStep, 1e-9);
}

TEST_F(SmallGateTest, AScriptedDrawDecidesAndASeedRepeats)
{
    for (const std::uint32_t draw : {0u, 1u, kGlowOdds - 1}) {
        SCOPED_TRACE(draw);
        std::unique_ptr<BehaviourTestBed> bed = GateAt(0, draw);
        EXPECT_EQ(bed->Find<TVInterpolatorObject>("gate_glow")->IsPlaying(), draw == 0);
    }
    for (const std::uint32_t range : {2u, 7u, 1000u, 0xFFFFFFFFu}) {
        BehaviourTestBed bed;
        bed.ScriptNextDraw(range, range - 1);
        EXPECT_EQ(bed.random.Next(range), range - 1);
        bed.ScriptNextDraw(range, 0);
        EXPECT_EQ(bed.random.Next(range), 0u);
    }
    {
        BehaviourTestBed bed;
        bed.ScriptNextFloat(0.75);
        EXPECT_DOUBLE_EQ(bed.random.NextFloat(), 0.75);
    }
    const std::uint32_t firstDraw = BehaviourTestBed().random.Next(1000);
    EXPECT_EQ(BehaviourTestBed().random.Next(1000), firstDraw);
}

TEST_F(SmallGateTest, AChangeOfTheVariableReachesTheShownNodeUntilTheGateIsFreed)
{
    std::unique_ptr<BehaviourTestBed> bed = GateAt(0);
    TVValue& state = *bed->State(kGateState)->Value();
    state.SetU32(kGateOpen);
    EXPECT_EQ(bed->Find<TVVideoSurface>("gate_panel")->CurrentSource(), bed->Find("gate_open"));
    EXPECT_FALSE(bed->Find<TVHotspotNode>("gate_hotspot")->IsEnabled());

    // Freed without being deactivated, as an edition switch frees it: its
    // watcher, delayed call and frame hook go with it.
    bed->scene.RemoveObject(&Gate(*bed), TVSceneList::Node);
    state.SetU32(0);
    bed->Frames(30);
    EXPECT_FALSE(bed->Find<TVHotspotNode>("gate_hotspot")->IsEnabled());
    EXPECT_FALSE(bed->Find<TVVideo>("gate_open")->IsPlaying());
}

TEST_F(SmallGateTest, BoxesAndSoundCallsAreRecordedInOrder)
{
    std::unique_ptr<BehaviourTestBed> bed = GateAt(2);
    // The getters' "Incorrect type" box waits for the end of the frame.
    bed->warnings.IncorrectType(*bed->State(kGateState));
    EXPECT_TRUE(bed->Boxes().empty());
    bed->Frame();
    ASSERT_EQ(bed->Boxes().size(), 1u);
    EXPECT_EQ(bed->Boxes()[0].text, "Incorrect type");
    EXPECT_EQ(bed->Boxes()[0].caption, "Error");

    // Leaving the node stops the open gate's sound after it was played and faded.
    bed->Load({1, 1, 20});
    const std::vector<SoundCall>& calls = bed->sound.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, SoundCallKind::Play);
    EXPECT_EQ(calls[1].kind, SoundCallKind::Fade);
    EXPECT_FLOAT_EQ(calls[1].seconds, 0.5f);
    EXPECT_EQ(calls[2].kind, SoundCallKind::Stop);
}

TEST_F(SmallGateTest, ADragTakesTheMousesPath)
{
    std::unique_ptr<BehaviourTestBed> bed = GateAt(0);
    const float yaw = bed->cameras.Yaw();
    bed->Drag({{40, 0}, {40, 0}});
    EXPECT_NE(bed->cameras.Yaw(), yaw);
    // Letting go of the button ended the capture: motion no longer turns.
    const float after = bed->cameras.Yaw();
    bed->mouse.PushMotion(40, 0);
    bed->Frame();
    EXPECT_EQ(bed->cameras.Yaw(), after);
}

}  // namespace
}  // namespace vt::gametest

namespace vt::gametest {
namespace {

// A close-up's click, as the interface's close-ups take it: the handler is
// installed on Activate and counts what reaches it.
class ClickCounter final : public TVAIObject {
public:
    explicit ClickCounter(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}
    void Activate() override
    {
        if (m_context.clicks != nullptr)
            m_context.clicks->SetClickHandler<&ClickCounter::OnClick>(this);
    }
    static inline int clicks = 0;

private:
    void OnClick() { ++clicks; }
    const TVBehaviourContext& m_context;
};

TEST(BehaviourTestBedClicks, AClickReachesTheLiveHandlerAndNothingOnceItsObjectDied)
{
    BehaviourTestBed bed;
    bed.Offer<ClickCounter>("test_click_counter");
    ClickCounter::clicks = 0;
    bed.Load(kGateNode, NodeRecipe{}.Behaviour("test_click_counter"));
    EXPECT_TRUE(bed.Click());
    EXPECT_EQ(ClickCounter::clicks, 1);

    bed.clicks.Block();
    EXPECT_FALSE(bed.Click());
    bed.clicks.Unblock();

    // Freed without being deactivated, as an edition switch frees a node.
    bed.scene.RemoveObject(bed.Find("test_click_counter"), TVSceneList::Node);
    EXPECT_FALSE(bed.Click());
    EXPECT_EQ(ClickCounter::clicks, 1);
}

}  // namespace
}  // namespace vt::gametest
