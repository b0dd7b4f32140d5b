// TransitionBehaviour and NodeTransitioner as the age behaviours drive them
// in code: the groups switched off, the panel's group before and after
// activation, the watched texture, the transitioner's own references.

#include "game/interface/node_transitions.h"

#include <gtest/gtest.h>

#include "render/frame/render_layers.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

// The behaviours made here hold a pointer to the fixture's layers. Each test keeps its behaviour
// in a local, so it is gone before the fixture's members are destroyed.
class TransitionTest : public ::testing::Test {
protected:
    TransitionTest()
    {
        // Node {4, 1, 10} is the "w4_z01_n010" of the paths used in the tests below.
        bed.Load({4, 1, 10}, gametest::NodeRecipe().Objects([](gametest::NodeBuilder& b) {
            b.Panel("drawn_panel");
            b.Panel("member_panel");
            // Set looping so that the activation test can see the looping being switched off.
            b.Interpolator("fade", 0, 1, 500).SetLooping(true);
            b.AnimatedTexture("panel_state", {6, 6});
        }));
    }

    // The behaviour belongs to the caller and is not added to the scene, so a test decides when it
    // dies. Without lines it keeps its default members.
    std::unique_ptr<TransitionBehaviour> Make(const testkit::MemberLines& lines = {})
    {
        auto behaviour = std::make_unique<TransitionBehaviour>(bed.scene, &layers);
        behaviour->Create("vudurir_to_zazuvur");
        behaviour->LoadMemberText(lines.Text());
        return behaviour;
    }

    std::vector<bool> Groups() const
    {
        // Returns all groups at once, so that a failed comparison prints the whole pattern. The
        // expected lists hold six entries and have to follow kGroupCount.
        std::vector<bool> enabled;
        for (std::int32_t g = 0; g < TVRenderLayers::kGroupCount; ++g)
            enabled.push_back(layers.Group(g)->IsEnabled());
        return enabled;
    }

    gametest::BehaviourTestBed bed;
    TVRenderLayers layers{nullptr, nullptr};
};

struct SwitchCase {
    const char* name;
    // Empty means that SetMode is not called and the behaviour's own range applies.
    std::optional<TVTransitionGroups> mode;
    std::vector<bool> enabled;
};

TEST_F(TransitionTest, ClearSwitchesTurnsOffItsRangeAndTheGroupsStayOff)
{
    // Both ends of a range are included: {2, 3} turns off groups 2 and 3 and leaves the rest on.
    // The default acts as 1 to 4, a reversed range turns off nothing, and {4, 200} stops at the
    // last group, turning off 4 and 5.
    const SwitchCase cases[] = {
        {"default", std::nullopt, {true, false, false, false, false, true}},
        {"2 to 3", TVTransitionGroups{2, 3}, {true, true, false, false, true, true}},
        {"reversed", TVTransitionGroups{3, 2}, {true, true, true, true, true, true}},
        {"all", TVTransitionGroups{0, 5}, {false, false, false, false, false, false}},
        {"beyond the groups", TVTransitionGroups{4, 200}, {true, true, true, true, false, false}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The layers are shared by all cases, so the groups that the previous case left off must
        // come on again first.
        for (std::int32_t g = 0; g < TVRenderLayers::kGroupCount; ++g)
            layers.SetGroupFlag(g, true);
        auto transition = Make();
        if (c.mode)
            transition->SetMode(*c.mode);
        transition->ClearSwitches();
        EXPECT_EQ(Groups(), c.enabled);
        // Neither destroying the behaviour nor running frames may bring the groups back.
        transition.reset();
        bed.Frames(2);
        EXPECT_EQ(Groups(), c.enabled);
    }
}

TEST_F(TransitionTest, SetPanelVisibleMovesTheSetPanelBeforeActivationAndTheMemberPanelAfter)
{
    // The members name world 1, zone 6, node 10. SetDestination replaces them before activation,
    // so the transitioner starts with world 2.
    auto transition = Make(testkit::MemberLines()
                               .String("m_panel", "w4_z01_n010.member_panel")
                               .String("m_interpolator", "w4_z01_n010.fade")
                               .Integer("m_dest_world", "u32", 1)
                               .Integer("m_dest_zone", "u32", 6)
                               .Integer("m_dest_node", "u32", 10));
    auto* drawn = bed.Find<TVVideoSurface>("drawn_panel");
    auto* member = bed.Find<TVVideoSurface>("member_panel");
    transition->SetPanel(drawn);
    transition->SetDestination({2, 3, 4});  // into the members, which the transitioner takes
    // There is no transitioner yet, so the call reaches the panel given to SetPanel.
    transition->SetPanelVisible(3);
    EXPECT_EQ(drawn->GetLayerGroup(), 3);
    EXPECT_EQ(transition->Transitioner(), nullptr);

    transition->Activate();
    NodeTransitioner* transitioner = transition->Transitioner();
    ASSERT_NE(transitioner, nullptr);
    // Activation puts the member panel in group 0 and stops the interpolator from looping.
    EXPECT_EQ(member->GetLayerGroup(), 0);
    EXPECT_FALSE(bed.Find<TVInterpolatorObject>("fade")->Interpolator()->IsLooping());
    EXPECT_EQ(transitioner->EndInterpolator(), nullptr);
    EXPECT_EQ(transitioner->Destination().world, 2u);
    EXPECT_EQ(transitioner->OptionFlag(), 1);
    // The same call now moves the member panel to 2, while the drawn one stays in the 3 it was
    // given earlier.
    transition->SetPanelVisible(2);
    EXPECT_EQ(member->GetLayerGroup(), 2);
    EXPECT_EQ(drawn->GetLayerGroup(), 3);
    // Once a transitioner exists, a new destination has to reach it directly, as it took the
    // members' values at activation.
    transition->SetDestination({5, 1, 20});
    EXPECT_EQ(transitioner->Destination().node, 20u);
    // Unlike SetPanelVisible after activation, this still acts on the panel from SetPanel and
    // returns it to group 0.
    transition->HidePanel();
    EXPECT_EQ(drawn->GetLayerGroup(), 0);
}

TEST_F(TransitionTest, ATransitionerWithoutAnInterpolatorHoldsAnEmptyReference)
{
    TVVideoSurfaceRef panel(bed.scene, "w4_z01_n010.member_panel");
    TVBaseRef video(bed.scene, "");
    NodeTransitioner transitioner(panel, video, nullptr, nullptr, {}, 0.5f, 0);
    EXPECT_TRUE(transitioner.Interpolator().Name().empty());
    EXPECT_EQ(transitioner.Interpolator().Get(), nullptr);
    EXPECT_EQ(transitioner.EndInterpolator(), nullptr);
    // The same range, 1 to 4, that the default case of ClearSwitches turns off.
    EXPECT_EQ(transitioner.Groups().first, 1);
    EXPECT_EQ(transitioner.Groups().last, 4);
}

TEST_F(TransitionTest, SetInterpolatorRewatchesTheTextureAndForgetsItWhenItDies)
{
    auto transition = Make();
    auto* texture = bed.Find<TVAnimatedTexture>("panel_state");
    // Played for some frames first, so that the check for frame 1 shows what SetInterpolator does
    // and not just a texture at rest.
    texture->Play();
    bed.Frames(3);
    transition->SetInterpolator(texture);
    EXPECT_EQ(texture->Stopped().Count(), 1u);
    EXPECT_EQ(GetVideoCurrentFrame(texture), 1u);
    bed.Frames(3);
    transition->SetInterpolator(texture);  // the handler again, once; frame 1 again
    EXPECT_EQ(texture->Stopped().Count(), 1u);
    EXPECT_EQ(GetVideoCurrentFrame(texture), 1u);
    // Null takes the handler off the texture and ends the watch.
    transition->SetInterpolator(nullptr);
    EXPECT_EQ(texture->Stopped().Count(), 0u);
    EXPECT_EQ(transition->WatchedTexture(), nullptr);

    transition->SetInterpolator(texture);
    // Leaving the node destroys the texture while it is watched. The behaviour must drop its
    // pointer by itself, and the last SetInterpolator(nullptr) must then have no dead texture to
    // unhook from.
    bed.Load({4, 1, 20});  // the texture dies first
    EXPECT_EQ(transition->WatchedTexture(), nullptr);
    transition->SetInterpolator(nullptr);
}

}  // namespace
}  // namespace vt
