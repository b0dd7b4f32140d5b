// The menu node's behaviours ("aimainmenu", "ailoading") and the demo
// screens ("aidemodownload", "aidemolong") as the node loader runs them.

#include "game/interface/demo_screens.h"
#include "game/interface/interface_bar.h"
#include "game/interface/main_menu.h"

#include <gtest/gtest.h>

#include "core/camera/camera_controller.h"
#include "core/services/shell_services.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget_quad.h"
#include "testkit/widget_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

// Written out again as "w6_z01_n021." in the member paths of MenuNode; change both together.
constexpr TVNodeLocation kMenuNode{6, 1, 21};

// A shell whose single moving part is `loaded`, set by a test before it loads the menu node. The
// other calls do nothing or give a fixed answer, and there are no node rule variables, hence the
// null.
class GameShell final : public TVShellServices {
public:
    void SelectWorldZoneNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void SetSaveAsEnabled(bool) override {}
    TVEdition Edition() const override { return TVEdition::Full; }
    TVValue* NodeRuleVariable(TVNodeRuleVariable) override { return nullptr; }
    void ApplyNodeRuleVariable(TVNodeRuleVariable) override {}
    bool IsGameLoaded() const override { return loaded; }
    bool loaded = false;
};

// The scene owns the widget; the reference returned is good only while it stays in its list. For
// the node list that ends when the node is left.
TVQuadWidget& AddWidget(gametest::BehaviourTestBed& bed, std::string_view name, TVSceneList list)
{
    auto widget = std::make_unique<TVQuadWidget>(bed.events, bed.contexts.widgets, nullptr, &bed.scene);
    widget->SetName(std::string(name));
    // Shown from the start, so a widget found hidden later was hidden by a behaviour.
    widget->SetVisible(true);
    return dynamic_cast<TVQuadWidget&>(*bed.scene.AddObject(std::move(widget), list));
}

// The menu node: its buttons (three states each), the black canvas and the
// loading icon; the bar's frame lies in the global list.
gametest::NodeRecipe MenuNode(gametest::BehaviourTestBed& bed)
{
    gametest::NodeRecipe recipe;
    recipe
        .Objects([&bed](gametest::NodeBuilder&) {
            // The panels go straight into the scene's node list, so the builder is not used. The
            // callback holds the bed by reference, so the recipe has to be loaded while that bed
            // lives.
            const std::string states[] = {"a", "b", "c"};
            for (const char* name : {"resume", "save", "quit"}) {
                auto panel = std::make_unique<TVStatePanel>(bed.events, bed.contexts.widgets, nullptr, bed.scene);
                TVStream record = TVStream::FromBytes(testkit::StatePanelRecord({name, 0, 0, 1, 1}, states), name);
                panel->LoadFromStream(record);
                panel->SetName(name);
                bed.scene.AddObject(std::move(panel), TVSceneList::Node);
            }
            // Starts fully opaque, so an opacity of 0 after the load is the menu's doing.
            AddWidget(bed, "canvas", TVSceneList::Node).SetAlpha(1);
            AddWidget(bed, "icon", TVSceneList::Node);
        })
        .Behaviour(std::string(kMainMenuKey), testkit::MemberLines()
                                                  .String("m_resumeGameButton", "w6_z01_n021.resume")
                                                  .String("m_saveGameButton", "w6_z01_n021.save")
                                                  .String("m_quitButton", "w6_z01_n021.quit")
                                                  .String("m_black_canvas", "w6_z01_n021.canvas"))
        .Behaviour(std::string(kLoadingKey), testkit::MemberLines().String("m_loadingIcon", "w6_z01_n021.icon"));
    return recipe;
}

class MenuTest : public ::testing::Test {
protected:
    MenuTest()
    {
        // The shell is set before the bar is made and before any node loads, so every behaviour of
        // these tests finds it.
        bed.context.shell = &shell;
        AddWidget(bed, "frame", TVSceneList::Global);
        // The bar names the frame added just above. The scene takes the bar over, and the pointer
        // is kept only so that a test can remove it again.
        m_bar = bed.scene.AddObject(bed.Make(kGameInterfaceBarKey, testkit::MemberLines().String("m_frame", "global.frame")),
                                    TVSceneList::Global);
    }

    std::uint32_t StateOf(std::string_view name) { return bed.Find<TVStatePanel>(name)->State(); }
    bool FrameShown() { return dynamic_cast<TVDrawable*>(bed.scene.ResolvePath("global.frame"))->IsVisible(); }

    // Declared before the bed and so destroyed after it: the bed's context points to this shell
    // until the bed is gone.
    GameShell shell;
    gametest::BehaviourTestBed bed;
    TVBase* m_bar = nullptr;
};

TEST_F(MenuTest, WithoutAGameResumeAndSaveShowStateOneAndLeavingShowsTheBarAgain)
{
    // Both rounds use the same bed, so the second also shows that the menu takes the shell's
    // answer afresh at each load: resume and save go from state 1 back to 0, while quit is 0 in
    // both.
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "game loaded" : "no game");
        shell.loaded = loaded;
        bed.Load(kMenuNode, MenuNode(bed));
        EXPECT_FALSE(FrameShown());
        EXPECT_EQ(StateOf("resume"), loaded ? 0u : 1u);
        EXPECT_EQ(StateOf("save"), loaded ? 0u : 1u);
        EXPECT_EQ(StateOf("quit"), 0u);
        EXPECT_FLOAT_EQ(bed.Find<TVQuadWidget>("canvas")->Opacity(), 0.0f);
        // Leaving for a node without behaviours is enough to bring the frame back; otherwise the
        // bar would stay hidden for the rest of the game.
        bed.Load({1, 1, 10});
        EXPECT_TRUE(FrameShown());
    }
}

// Pins the moment of hiding from both sides: the icon is still visible after the camera reset step
// and hidden once the load has finished.
TEST_F(MenuTest, TheLoadingIconIsHiddenOncePerLoadAfterTheObjectsAreActive)
{
    auto load = bed.BeginLoad(kMenuNode, MenuNode(bed));
    load.Through(gametest::LoadStep::CameraReset);
    EXPECT_TRUE(bed.Find<TVDrawable>("icon")->IsVisible());
    load.Finish();
    EXPECT_FALSE(bed.Find<TVDrawable>("icon")->IsVisible());
    // Shown again by hand, the icon has to survive three frames, which rules out hiding on every
    // tick; the reload then has to hide it once more.
    bed.Find<TVDrawable>("icon")->SetVisible(true);
    bed.Frames(3);
    EXPECT_TRUE(bed.Find<TVDrawable>("icon")->IsVisible());
    bed.Reload();
    EXPECT_FALSE(bed.Find<TVDrawable>("icon")->IsVisible());
}

// Removing the bar leaves its frame in the global list with nothing to hide it, so it stays
// visible, while the menu still sets its own buttons.
TEST_F(MenuTest, WithoutABarTheMenuShowsItsNodeAlone)
{
    bed.scene.RemoveObject(m_bar, TVSceneList::Global);
    bed.Load(kMenuNode, MenuNode(bed));
    EXPECT_EQ(StateOf("resume"), 1u);
    EXPECT_TRUE(FrameShown());
}

// --- the demo's screens -------------------------------------------------------------

gametest::NodeRecipe DemoNode()
{
    // Names the speech and no panels. In a test that adds no sound called "davur" the path leads
    // to nothing, and the behaviour has to work all the same.
    return gametest::NodeRecipe().Behaviour(std::string(kDemoDownloadKey),
                                            testkit::MemberLines().String("m_davur_speech", "shared.sound.davur"));
}

TEST(DemoScreens, TheViewIsSavedOnceOverBothStillScreensAndLevelledAtEach)
{
    gametest::BehaviourTestBed bed;
    std::vector<std::pair<float, float>> views;
    for (const std::uint16_t node : {73, 74}) {
        SCOPED_TRACE(node);
        auto load = bed.BeginLoad({6, 1, node}, DemoNode());
        // Stops after the camera reset, because that step would wipe out the angles set below; the
        // rest of the load then meets a turned camera.
        load.Through(gametest::LoadStep::CameraReset);
        // The view the player turned to while the node loaded.
        bed.cameras.SetPitch(node == 73 ? 20.0f : 5.0f);
        bed.cameras.SetYaw(node == 73 ? 70.0f : 15.0f);
        // Reads the angles back instead of repeating the numbers, so the comparison holds even if
        // the controller adjusts what it is given.
        views.emplace_back(bed.cameras.Pitch(), bed.cameras.Yaw());
        load.Finish();
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), 0);
        EXPECT_FLOAT_EQ(bed.cameras.Yaw(), 0);
    }
    // The first screen's view, set as 20 and 70, has to outlast the second screen. Saving again at
    // node 74 would leave the 5 and 15 set there.
    const TVDemoIntroState& saved = bed.store.Get<TVDemoIntroState>();
    EXPECT_TRUE(saved.viewSaved);
    EXPECT_FLOAT_EQ(saved.savedPitch, views.front().first);
    EXPECT_FLOAT_EQ(saved.savedYaw, views.front().second);
}

TEST(DemoScreens, TheIntroEndsWithTheSpeechPlayedOnceAtItsNode)
{
    gametest::BehaviourTestBed bed;
    gametest::RecordingSound& speech = bed.sound.AddSound("davur");
    // Only this node has the two intro panels; the speech is named in both recipes, so its silence
    // here is not for want of a member.
    auto intro = [] {
        return gametest::NodeRecipe()
            .Objects([](gametest::NodeBuilder& b) {
                b.Panel("first");
                b.Panel("second");
                b.AnimatedTexture("state0", {2});
                b.AnimatedTexture("state1", {2});
            })
            .Behaviour(std::string(kDemoDownloadKey), testkit::MemberLines()
                                                          .String("m_panel_intro[0]", "w6_z01_n012.first")
                                                          .String("m_panel_intro[1]", "w6_z01_n012.second")
                                                          .String("m_panel_intro_state[0]", "w6_z01_n012.state0")
                                                          .String("m_panel_intro_state[1]", "w6_z01_n012.state1")
                                                          .String("m_davur_speech", "shared.sound.davur"));
    };
    bed.Load({6, 1, 12}, intro());
    auto& step = dynamic_cast<TVAIDemoDownload&>(*bed.Find<TVAIObject>(kDemoDownloadKey));
    // The steps are called directly instead of waiting for the videos. Step 0 hides the first
    // panel and gives the second its video; step 1 ends the intro, and a number beyond the two
    // steps must change nothing.
    step.OnIntroStep(nullptr, 0);
    EXPECT_FALSE(bed.Find<TVDrawable>("first")->IsVisible());
    EXPECT_EQ(bed.Find<TVVideoSurface>("second")->CurrentSource(), bed.Find("state1"));
    step.OnIntroStep(nullptr, 1);
    step.OnIntroStep(nullptr, 7);  // no such step
    EXPECT_EQ(speech.Starts(), 0u);
    // The intro behaviour goes away with its node, so `step` may not be used from here on. This is
    // the node where the speech starts.
    bed.Load({1, 3, 94}, DemoNode());
    bed.Frames(3);
    EXPECT_EQ(speech.Starts(), 1u);
    // The speech stays at one start after a reload, so the fact that it was played has to outlive
    // the behaviour, which is made anew.
    bed.Reload();
    bed.Frames(3);
    EXPECT_EQ(speech.Starts(), 1u);
    // Freed before its sound ends: the sound's end reaches no one.
    bed.Load({1, 1, 10});
    speech.PlayToEnd();
}

TEST(DemoScreens, TheGateOfTheSecondIntroNodeIsSwitchedOffAndOtherNodesAreLeftAlone)
{
    // A bed of its own for each node keeps the first result out of the second. The gate's path is
    // built from the location, for example "w1_z01_n240.gate", and the same member is bound at
    // both nodes, so only the node's number can make the difference.
    for (const TVNodeLocation node : {TVNodeLocation{1, 1, 240}, TVNodeLocation{1, 1, 241}}) {
        SCOPED_TRACE(node.node);
        gametest::BehaviourTestBed bed;
        const std::string gate = TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".gate";
        bed.Load(node, gametest::NodeRecipe()
                           .Objects([](gametest::NodeBuilder& b) { b.Stranger("gate"); })
                           .Behaviour(std::string(kDemoDownloadKey), testkit::MemberLines().String("m_h_to_1_1_190", gate)));
        // False is expected at node 240 alone; at 241 the gate stays shown although the behaviour
        // knows it.
        EXPECT_EQ(bed.Find("gate")->Shown(), node.node != 240);
    }
}

TEST(DemoScreens, TheEndScreensPanelShowsItsVideo)
{
    gametest::BehaviourTestBed bed;
    bed.Load({6, 2, 10}, gametest::NodeRecipe()
                             .Objects([](gametest::NodeBuilder& b) {
                                 b.Panel("end");
                                 b.AnimatedTexture("end_state", {4});
                             })
                             .Behaviour(std::string(kDemoLongKey),
                                        testkit::MemberLines()
                                            .String("m_endScreen_panel", "w6_z02_n010.end")
                                            .String("m_endScreen_panel_state", "w6_z02_n010.end_state")));
    // Compares object identity: the panel has to show the very texture its member names.
    EXPECT_EQ(bed.Find<TVVideoSurface>("end")->CurrentSource(), bed.Find("end_state"));
}

}  // namespace
}  // namespace vt
