// The Zazuvur bridge levers loaded in their nodes: the lever's travel by the
// bridge's side and margin, the one crossing open, the bridge panels; the
// same behaviour elsewhere; node-loaded events; the tab's bridge edit
// reaching the node; and bad data.
#include "game/ages/zazuvur/bridge_levers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Loads each bridge lever behaviour from a prepared case, with the bridge's side and the blocked
// margin written into it, and checks what the load left on the rail, the panels and the two
// crossing hotspots. ExpectLever holds the checks common to the lever nodes, and the tests vary
// the circumstances around it: margin and side, a foreign node, a repeated node-loaded event, a
// tab edit, damaged data. Side and margin have to be in the case before the load, because the
// checks read what the load derived from them. An edit made later is looked for after a reload.
struct Travel {
    float lower;
    float upper;
};

// The caller passes the range it expects; the start in the middle and the crossing's side are
// derived here. A case with its margin untouched behaves like the "0.1" rows, which is why the tab
// and bad-data tests ask for 0 to 0.6 or 0.4 to 1.
void ExpectLever(BehaviourTestBed& bed, Travel travel, bool bridgeAtRight)
{
    const TVRail* rail = bed.Find<TVRail>("m_LeverGrabGeometry");
    EXPECT_FLOAT_EQ(rail->Position(), 0.5f);
    // The margin 0.1 has no exact float form, so a bound computed from it may differ from the
    // literal in its last bits.
    EXPECT_NEAR(rail->RangeLower(), travel.lower, 1e-6f);
    EXPECT_NEAR(rail->RangeUpper(), travel.upper, 1e-6f);
    EXPECT_EQ(ShownOn(bed, "m_LeverPanel"), ObjectNamed(bed, "m_LeverVideo"));
    // The crossing towards the side the bridge is not at is the one open.
    EXPECT_EQ(HotspotOn(bed, "m_hotspotToRight"), !bridgeAtRight);
    EXPECT_EQ(HotspotOn(bed, "m_hotspotToLeft"), bridgeAtRight);
}

TEST(BridgeLevers, TheLeverTravelsTowardsTheBridgesOtherSideOnly)
{
    struct Row {
        const char* delta;
        bool atRight;
        Travel travel;
    };
    // With margin d a left bridge gives 0 to 0.5 + d and a right one 0.5 - d to 1: for 0.1 that is
    // 0.6 as upper and 0.4 as lower bound. The zero rows show that the halves then meet exactly at
    // the middle.
    const Row rows[] = {
        {"0.0", false, {0.0f, 0.5f}},
        {"0.0", true, {0.5f, 1.0f}},
        {"0.1", false, {0.0f, 0.6f}},
        {"0.1", true, {0.4f, 1.0f}},
    };
    for (std::string_view key : BridgeLeverKeys())
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(key) + " delta " + row.delta + (row.atRight ? " right" : " left"));
            BehaviourCase c = NightLeverCase(key);
            MemberOf(c, "m_LeverBlockedDelta").value = row.delta;
            StateOf(c, kBridgeAtRightPath).value = row.atRight;
            auto bed = LoadedCase(c);
            ExpectLever(*bed, row.travel, row.atRight);
            // This node has a panel for each part of the bridge and lights one end of it; the
            // other lever nodes have a single panel that switches between two videos.
            if (key == w1_z01_n200::kKey) {
                EXPECT_EQ(ShownOn(*bed, "m_BridgePanel[0]"), row.atRight ? ObjectNamed(*bed, "m_BridgeVideo[0][0]") : nullptr);
                EXPECT_EQ(ShownOn(*bed, "m_BridgePanel[1]"), nullptr);
                EXPECT_EQ(ShownOn(*bed, "m_BridgePanel[2]"), row.atRight ? nullptr : ObjectNamed(*bed, "m_BridgeVideo[2][1]"));
            } else {
                EXPECT_EQ(ShownOn(*bed, "m_bridge_panel"),
                          ObjectNamed(*bed, row.atRight ? "m_bridge_panel_state[0]" : "m_bridge_panel_state[1]"));
            }
        }
}

TEST(BridgeLevers, TheBridgesOtherEndKeepsWhatItShowed)
{
    for (bool atRight : {false, true}) {
        BehaviourCase c = NightLeverCase(w1_z01_n200::kKey);
        StateOf(c, kBridgeAtRightPath).value = atRight;
        BehaviourTestBed bed;
        bed.SetState(c.state);
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        // The load stops after activation so that a picture can be planted on the far panel before
        // the remaining steps light the near one. Planted after Finish, it would survive whatever
        // the lever did.
        load.Through(LoadStep::Activate);
        TVBase* before = ObjectNamed(bed, "m_BridgeVideo[1][0]");
        const std::string otherEnd = atRight ? "m_BridgePanel_2" : "m_BridgePanel_0";
        bed.Find<TVVideoSurface>(otherEnd)->SetSource(before);
        load.Finish();
        EXPECT_EQ(bed.Find<TVVideoSurface>(otherEnd)->CurrentSource(), before);
    }
}

TEST(BridgeLevers, OnAnotherNodeTheLeverIsLeftAsLoaded)
{
    for (std::string_view key : BridgeLeverKeys()) {
        SCOPED_TRACE(key);
        BehaviourCase c = NightLeverCase(key);
        c.node = {1, 1, 220};
        // The references move to the new node with the case, for example "w1_z01_n200.x" to
        // "w1_z01_n220.x", so the node number is what keeps the lever from acting and not
        // unresolved members. Each rewritten value needs a dot, since substr throws when find
        // returns npos.
        for (ManifestMember& member : c.members)
            if (member.value.starts_with("w1_z01_n"))
                member.value = "w1_z01_n220" + member.value.substr(member.value.find('.'));
        auto bed = LoadedCase(c);
        const TVRail* rail = bed->Find<TVRail>("m_LeverGrabGeometry");
        EXPECT_FLOAT_EQ(rail->Position(), 1.0f);
        EXPECT_FLOAT_EQ(rail->RangeLower(), 0.0f);
        EXPECT_FLOAT_EQ(rail->RangeUpper(), 1.0f);
        EXPECT_EQ(ShownOn(*bed, "m_LeverPanel"), nullptr);
        EXPECT_TRUE(HotspotOn(*bed, "m_hotspotToRight"));
        EXPECT_TRUE(HotspotOn(*bed, "m_hotspotToLeft"));
    }
}

TEST(BridgeLevers, EveryNodeLoadedEventResetsTheLeverAndASecondActivationSubscribesNothingMore)
{
    BehaviourCase c = NightLeverCase(w1_z01_n210::kKey);
    auto bed = LoadedCase(c);
    TVRail* rail = bed->Find<TVRail>("m_LeverGrabGeometry");
    ASSERT_FLOAT_EQ(rail->Position(), 0.5f);
    auto* lever = bed->Find<w1_z01_n210>(w1_z01_n210::kKey);
    ASSERT_NE(lever, nullptr);
    // Counted after the load, when the first activation has already subscribed, so a second
    // subscription would raise the number.
    const std::size_t handlers = bed->scene.NodeLoadedEvent().Records().size();
    lever->Activate();
    EXPECT_EQ(bed->scene.NodeLoadedEvent().Records().size(), handlers);
    // Two rounds, because a handler that dropped out after its first event would still pass one.
    for (int i = 0; i < 2; ++i) {
        rail->SetPosition(0.1f);
        bed->scene.NodeLoadedEvent().Fire();
        EXPECT_FLOAT_EQ(rail->Position(), 0.5f);
    }
}

TEST(BridgeLevers, TheBridgeFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = NightLeverCase(w1_z01_n200::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    ExpectLever(bed, {0.0f, 0.6f}, false);

    TVZazuvurContext tab{binding.Slots()};
    // Passing 0 puts the bridge at the right, so the expected range flips from the left one to the
    // right one.
    ZazuvurSetBridge(tab, 0);
    bed.Reload();
    ExpectLever(bed, {0.4f, 1.0f}, true);
    EXPECT_EQ(ShownOn(bed, "m_BridgePanel[0]"), ObjectNamed(bed, "m_BridgeVideo[0][0]"));
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(BridgeLevers, TheFullManifestsBindQuietly)
{
    for (std::string_view key : BridgeLeverKeys()) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(NightLeverCase(key));
    }
}

TEST(BridgeLevers, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : BridgeLeverKeys()) {
        SCOPED_TRACE(key);
        const BehaviourCase base = NightLeverCase(key);
        RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& row) {
            // An unreadable side counts as the bridge at the left.
            if (row.name == "variables of another type")
                ExpectLever(bed, {0.0f, 0.6f}, false);
        });
    }
}

}  // namespace
}  // namespace vt::gametest
