// The viewer engine on the sample installation as the program makes it, with
// the renderer's classes on a headless device: the behaviour context it fills
// for every behaviour, the clicks its dispatcher takes, and the sample's
// live game state, which the common objects load, so that opening the
// sample's saved game finds a live variable of the same type for every saved
// one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/model/savegame/savegame.h"
#include "app/model/savegame/savegame_codec.h"
#include "app/model/savegame/state_slot_table.h"
#include "app/model/services.h"
#include "core/file/stream.h"
#include "core/loading/node_globals.h"
#include "core/object/state_variable.h"
#include "game/interface/current_instance.h"
#include "game/interface/interface_bar.h"
#include "game/interface/options_menus.h"
#include "game/viewer_engine.h"
#include "render/effects/screen_effects.h"
#include "render/video/video_surface.h"
#include "render/widget/rail_slider_widget.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget_text_area.h"
#include "sound/music/music_player.h"
#include "sound/sound_system.h"
#include "testkit/sample/live_states.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_interface_nodes.h"
#include "testkit/sample/sample_interface_pages.h"
#include "testkit/sample/sample_nodes.h"
#include "testkit/support/log_capture.h"
#include "tests/game/support/sample_engine_fixture.h"

namespace vt {
namespace {

using SampleGameStateTest = gametest::SampleEngineFixture;

TEST_F(SampleGameStateTest, TheEngineFillsTheBehaviourContext)
{
    const TVBehaviourContext& c = engine->BehaviourContext();
    EXPECT_EQ(&c.scene, services.scene.get());
    EXPECT_EQ(&c.clock, services.clock.get());
    EXPECT_EQ(c.nodes, &engine->NodeLoader());
    EXPECT_EQ(c.cameras, services.cameraController.get());
    EXPECT_EQ(c.input, services.inputManager.get());
    EXPECT_EQ(c.render, render.get());
    EXPECT_NE(c.deviceCaps.textureCaps & gfx::TextureCaps::Projected, 0u);
    EXPECT_EQ(c.projector, &render->Effects().Projector());
    ASSERT_EQ(c.globals, &services.nodeGlobals);
    EXPECT_TRUE(c.globals->direct3DMode);
    EXPECT_EQ(c.store, &engine->Store());
    EXPECT_EQ(c.clicks, &engine->Clicks());
}

TEST_F(SampleGameStateTest, EveryStateSlotHasALiveVariableOfItsType)
{
    std::size_t count = 0;
    for (const testkit::SampleLiveGroup& group : testkit::SampleLiveStateGroups())
        for (const testkit::SampleLiveVariable& variable : group.variables) {
            const std::string path = "global.state." + group.name + "." + variable.name;
            auto* live = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath(path));
            ASSERT_NE(live, nullptr) << path;
            ASSERT_NE(live->Value(), nullptr) << path;
            EXPECT_EQ(live->Value()->Kind(), ValueKindOfTypeCode(variable.typeCode)) << path;
            ++count;
        }
    EXPECT_EQ(count, kStateSlotCount);
}

TEST_F(SampleGameStateTest, TheSampleGamesOpenWithEverySavedVariableBound)
{
    // The saved game in the savegame folder, and the new game's start template.
    const std::string saved = testkit::ReadFileText(sample.savegames / std::string(testkit::kSampleSavedGameFile));
    std::optional<TVStream> start =
        services.fileSystem->OpenItem("/common/" + std::string(testkit::SampleStartTemplateName(testkit::SampleEdition::Full)));
    ASSERT_TRUE(start);
    struct Case {
        const char* name;
        TVStream stream;
    };
    Case cases[] = {
        {"the saved game", TVStream(std::as_bytes(std::span(saved.data(), saved.size())), "saved.m4s")},
        {"a new game", std::move(*start)},
    };
    for (Case& c : cases) {
        testkit::LogCapture log;
        // The live game keeps the slots until it is cleared: they outlive it.
        StateSlotTable slots;
        TVSavegame savegame;
        std::string error;
        ASSERT_TRUE(savegame.Load(c.stream, 3, error)) << c.name << ": " << error;
        gametest::SceneLiveGame live(*services.scene);
        const TVActivationReport report = savegame.Activate(live, slots, dir / "journal");
        EXPECT_TRUE(report.withoutLiveVariable.empty()) << c.name << ": " << report.withoutLiveVariable.front();
        EXPECT_TRUE(report.typeMismatches.empty()) << c.name << ": " << report.typeMismatches.front();
        EXPECT_EQ(log.Count("no live game-state variable"), 0u) << c.name;
        // The saved values reached the live variables: the bridge is at 200 only in the saved game.
        const auto* bridge = dynamic_cast<TVStateVariable*>(
            services.scene->ResolvePath("global.state.zazuvur_general.bridge_at200"));
        ASSERT_TRUE(bridge && bridge->Value());
        EXPECT_EQ(bridge->Value()->GetBool(), &c == &cases[0]) << c.name;
    }
}

// A handler that records its clicks.
class CloseUp : public TVBase {
public:
    explicit CloseUp(TVEventRegistry& events) : TVBase(events) {}
    void OnClick() { ++clicks; }
    int clicks = 0;
};

TEST_F(SampleGameStateTest, AClickReachesTheHandlerABehaviourInstalledAndNotAfterTheEditionSwitch)
{
    auto closeUp = std::make_unique<CloseUp>(*services.eventRegistry);
    closeUp->SetName("close_up");
    CloseUp* handler = static_cast<CloseUp*>(services.scene->AddObject(std::move(closeUp), TVSceneList::Global));
    engine->BehaviourContext().clicks->SetClickHandler<&CloseUp::OnClick>(handler);
    EXPECT_TRUE(engine->Clicks().Dispatch());
    EXPECT_EQ(handler->clicks, 1);

    // The switch frees every object without deactivating it: the handler goes too.
    services.scene->ClearAll();
    EXPECT_FALSE(engine->Clicks().Dispatch());
}


// --- the sample's interface behaviours, as the real loader runs them ---------

class SampleInterfaceTest : public SampleGameStateTest {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    std::string Marks() { return engine->Scripts().GlobalString("sample_marks").value_or(""); }
    TVStatePanel* Button(std::string_view name)
    {
        return dynamic_cast<TVStatePanel*>(
            services.scene->ResolvePath(std::string(testkit::kSampleMenuNode) + "." + std::string(name)));
    }
    bool FrameShown()
    {
        auto* frame = dynamic_cast<TVDrawable*>(services.scene->ResolvePath("global." + std::string(testkit::kSampleBarFrame)));
        return frame != nullptr && frame->IsVisible();
    }
};

struct SampleVisit {
    TVNodeLocation node;
    std::string marks;  // of leaving the node before and loading this one
};

// Through the sample's nodes, the reset node and back: entering the reset
// node runs the node list's blocks alone, leaving it the shared list's too.
const SampleVisit kSampleWalk[] = {
    {{1, 2, 10}, " shared_init"},
    {{1, 1, 10}, " shared_deinit w1_z02_n010_deinit shared_init"},
    {{1, 2, 10}, " shared_deinit shared_init"},
    {{0, 0, 0}, " w1_z02_n010_deinit w0_z00_n000_marks_init"},
    {{1, 1, 10}, " shared_deinit w0_z00_n000_deinit shared_init"},
};

TEST_F(SampleInterfaceTest, TheGlobalHookRunsTheBlocksOnceEachAsNodesAreLoadedAndLeft)
{
    EXPECT_TRUE(engine->NodeLoader().CommandBlockRunsClaimed());
    for (const SampleVisit& visit : kSampleWalk) {
        SCOPED_TRACE(TVNodeLoader::NodeName(visit.node.world, visit.node.zone, visit.node.node));
        engine->Scripts().RunScriptChunk("sample_marks = ''");
        Load(visit.node.world, visit.node.zone, visit.node.node);
        EXPECT_EQ(Marks(), visit.marks);
    }
    // The reset node's own init block ran as it loaded.
    EXPECT_NE(engine->Scripts().GlobalString("sample_trace").value_or("").find(" w0_z00_n000:begin"), std::string::npos);
}

TEST_F(SampleInterfaceTest, TheCursorIsReachedThroughTheLoadersSeam)
{
    auto* controls = CurrentInstanceOf<TVAIUserControls>(engine->BehaviourContext());
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->TransitionCount(), 2u);
    controls->PlayCursorAction(0);
    EXPECT_TRUE(controls->Busy());
    Load(1, 1, 10);  // every load in 3-D mode ends the cursor's action
    EXPECT_FALSE(controls->Busy());
    EXPECT_NE(CurrentInstanceOf<TVAIGameInterfaceBar>(engine->BehaviourContext()), nullptr);
    EXPECT_NE(CurrentInstanceOf<TVAIOrbitalBoundingVolumes>(engine->BehaviourContext()), nullptr);
}

TEST_F(SampleInterfaceTest, TheMenuNodeShowsResumeAndSaveInStateOneWithoutAGame)
{
    Load(6, 1, 21);
    ASSERT_NE(Button(testkit::kSampleMenuButtons[0]), nullptr);
    EXPECT_EQ(Button(testkit::kSampleMenuButtons[0])->State(), 1u);
    EXPECT_EQ(Button(testkit::kSampleMenuButtons[1])->State(), 1u);
    EXPECT_EQ(Button(testkit::kSampleMenuButtons[2])->State(), 0u);
    EXPECT_FALSE(FrameShown());
    auto* icon = dynamic_cast<TVDrawable*>(
        services.scene->ResolvePath(std::string(testkit::kSampleMenuNode) + "." + std::string(testkit::kSampleLoadingIcon)));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsVisible());
    Load(1, 1, 10);
    EXPECT_TRUE(FrameShown());
}

// --- the pages, the journal, the help map and the music of a jump ----------

class SamplePagesTest : public SampleInterfaceTest {
protected:
    template <typename T = TVBase>
    T* InNode(std::uint16_t node, std::string_view name)
    {
        return dynamic_cast<T*>(services.scene->ResolvePath(TVNodeLoader::NodeName(6, 1, node) + "." + std::string(name)));
    }
    std::string TextOf(std::uint16_t node, std::string_view area)
    {
        auto* text = InNode<TVTextArea>(node, area);
        if (text == nullptr)
            return "(none)";
        return {text->Text().begin(), text->Text().end()};
    }
    void Tick(double seconds)
    {
        now += std::chrono::duration_cast<TVClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
        services.clock->Tick();
        services.scene->Update();
        render->AdvanceVideos(*services.scene, services.clock->Step());
    }
};

TEST_F(SamplePagesTest, TheOptionsPagesShowTheOptionsManagersValues)
{
    Load(6, 1, 40);
    EXPECT_EQ(InNode<TVStatePanel>(40, "tab_sound")->State(), kMarkedState);
    EXPECT_EQ(InNode<TVStatePanel>(40, "tab_cursor")->State(), kUnmarkedState);
    EXPECT_EQ(TextOf(40, "slider_0_text"), "100");
    EXPECT_EQ(TextOf(40, "slider_2_text"), "50");
    EXPECT_FLOAT_EQ(InNode<TVRailSlider>(40, "slider_0")->KnobPosition(), 1.0f);
    EXPECT_FALSE(FrameShown());
    Load(6, 1, 43);
    EXPECT_FALSE(FrameShown());
    EXPECT_EQ(TextOf(43, "slider_0_text"), "45");
    EXPECT_EQ(TextOf(43, "slider_2_text"), "1.25");
    EXPECT_EQ(TextOf(43, "slider_3_text"), "800 x 600");
    EXPECT_EQ(InNode<TVStatePanel>(43, "tab_graphic")->State(), kMarkedState);
    Load(1, 1, 10);
    EXPECT_TRUE(FrameShown());
}

TEST_F(SamplePagesTest, TheJournalsSliderIsAtItsStartOnceItsIntroHasPlayed)
{
    Load(6, 1, 60);
    auto* rail = InNode<TVRail>(60, testkit::kSamplePageRail);
    ASSERT_NE(rail, nullptr);
    rail->SetPosition(0.5f);
    for (int i = 0; i < 40; ++i)
        Tick(0.05);
    EXPECT_EQ(rail->Position(), 0.0f);
    EXPECT_EQ(InNode<TVVideoSurface>(60, "handle")->CurrentSource(), InNode(60, "handle_normal"));
    EXPECT_EQ(InNode<TVVideoSurface>(60, "slider")->CurrentSource(), InNode(60, "slider_video"));
}

TEST_F(SamplePagesTest, TheHelpMapMarksTheSampleGamesVisitedPuzzles)
{
    OpenSampleSavedGame();
    Load(6, 1, 70);
    std::vector<int> marked;
    for (std::size_t i = 0; i < testkit::kSampleHavenPuzzles; ++i)
        if (InNode<TVVideoSurface>(70, "building_" + std::to_string(i))->CurrentSource() == InNode(70, "visited_look"))
            marked.push_back(static_cast<int>(i));
    // com1, com2, the scavenger and the shipwreck; not the key nor the totem.
    EXPECT_EQ(marked, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SamplePagesTest, AJumpBetweenTwoSampleWorldsLeavesTheRoutesChoiceInTheMusicVariables)
{
    const auto sequenceNode = [this] {
        auto* variable = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state.game.sequenceNode"));
        return variable != nullptr ? GetU32Value(variable->Value()) : 999u;
    };
    TVMusicPlayer& music = services.sound->MusicPlayer();
    Load(1, 1, 10);
    engine->NodeLoader().SetNodeJumpLoad(true);
    Load(2, 1, 20);
    // Every node of Vorer has the world's music: the route's nearest, the new node, is chosen.
    const std::uint32_t vorer = music.CurrentEntry();
    EXPECT_EQ(sequenceNode(), vorer);
    engine->NodeLoader().SetNodeJumpLoad(true);
    Load(1, 1, 10);
    EXPECT_NE(music.CurrentEntry(), vorer);
    EXPECT_EQ(sequenceNode(), music.CurrentEntry());
    EXPECT_FALSE(engine->NodeLoader().NodeJumpLoad());
}

}  // namespace
}  // namespace vt
