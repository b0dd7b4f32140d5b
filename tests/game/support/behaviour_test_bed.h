#pragma once
// The test bed every behaviour test stands on: a fresh engine per test, as
// the viewer engine would hand it to a behaviour, without a device and
// without an archive.
//
// What it holds: the scene and its event registry; a frame clock that moves
// only by the steps the test gives; the program's generator, seeded, whose
// next draw a test may script; the log recorded, and the message boxes the
// log shows; a sound seam that records plays, stops and levels; the camera
// controller and the mouse's input path; a script engine with the engine's
// command table and a command-block runner; the class registry with every
// folder's behaviours offered; a node loader for the current and previous
// node; the renderer's contexts without a device (NodeBuilder); and the
// behaviour context over all of it.
//
// A test offers its own behaviours (Offer), sets game state from a table,
// builds a node in code and loads it in the loader's order (Load, or
// BeginLoad to stop after any step), then runs frames and drags and asserts
// on the state the behaviour left:
//
//   gametest::BehaviourTestBed bed;
//   bed.SetState({{"global.state.zazuvur.door", TVValueKind::U32, 2}});
//   NodeRecipe node;
//   node.Objects([](NodeBuilder& b) { b.Panel("door_panel", &b.Video("door", 12)); })
//       .Behaviour("w1_z01_n010", testkit::MemberLines().String("m_panel", "w1_z01_n010.door_panel"));
//   bed.Load({1, 1, 10}, node);
//   bed.Frames(10);
//   EXPECT_EQ(...);
//
// One bed lives at a time: the log it records is the process's one log.
//
// Beside it: node_builder.h (the objects built in code), node_load.h (the
// load's steps and recipes), state_table.h (state rows, the tab binding),
// recording_sound.h (the sound seam), robustness.h (the robustness table).
//
// For a state tab's change reaching the node: bind a StateTabBinding after
// SetState, let the age's rule write through a context over its Slots(),
// then Reload() (or leave the node and load it again).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_mouse_look.h"
#include "core/camera/mouse_input.h"
#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_globals.h"
#include "core/loading/node_loader.h"
#include "core/log.h"
#include "core/math/program_random.h"
#include "core/object/ai_object.h"
#include "core/object/event.h"
#include "core/object/scene.h"
#include "core/script/command_block.h"
#include "core/script/engine_procedures.h"
#include "core/script/script_engine.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "platform/input/mouse_queue.h"
#include "render/frame/click_dispatcher.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "tests/game/support/node_builder.h"
#include "tests/game/support/node_load.h"
#include "tests/game/support/recording_sound.h"
#include "tests/game/support/state_table.h"

namespace vt::gametest {

// A message box the log showed.
struct ShownBox {
    std::string text;
    std::string caption;
    TVMessageIcon icon = TVMessageIcon::Information;
};

// One mouse motion of a drag, in device counts.
struct Motion {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

class BehaviourTestBed {
public:
    static constexpr std::uint32_t kSeed = 1;
    // The step of a frame unless a test gives another: 50 frames a second.
    static constexpr double kFrameStep = 0.02;
    // The view's size, so the camera has a projection.
    static constexpr std::uint32_t kViewWidth = 800;
    static constexpr std::uint32_t kViewHeight = 600;

    BehaviourTestBed();
    ~BehaviourTestBed();
    BehaviourTestBed(const BehaviourTestBed&) = delete;
    BehaviourTestBed& operator=(const BehaviourTestBed&) = delete;

    // --- behaviours ---
    // Offers `Behaviour`, made with the bed's context, under `key`; for
    // behaviours a test defines itself.
    template <typename Behaviour>
    void Offer(std::string key)
    {
        registry.RegisterBehaviourClass(std::move(key), [this](TVClassRegistry&) -> std::unique_ptr<TVAIObject> {
            return std::make_unique<Behaviour>(context);
        });
    }
    // The same with a factory of the test's, for behaviours that take more
    // than the context.
    using Factory = std::function<std::unique_ptr<TVAIObject>(const TVBehaviourContext&)>;
    void Offer(std::string key, Factory make)
    {
        registry.RegisterBehaviourClass(std::move(key), [this, make = std::move(make)](TVClassRegistry&) {
            return make(context);
        });
    }
    // The behaviour offered under `key`, named after it, its member lines
    // bound, owned by the caller and in no node; null, and a test failure,
    // when nothing is offered under the key.
    std::unique_ptr<TVAIObject> Make(std::string_view key, const testkit::MemberLines& lines = {});

    // --- game state ---
    void SetState(std::initializer_list<StateRow> rows) { AddStateVariables(scene, rows); }
    void SetState(std::span<const StateRow> rows) { AddStateVariables(scene, rows); }
    // The live variable at "global.state.<group>.<name>"; null when none.
    TVStateVariable* State(std::string_view path) const;

    // --- node loads ---
    // Starts a load of `node` holding what `recipe` builds; the steps run
    // as the returned load is driven.
    NodeLoad BeginLoad(TVNodeLocation node, NodeRecipe recipe, LoadOptions options = {});
    // The whole load.
    void Load(TVNodeLocation node, NodeRecipe recipe = {}, LoadOptions options = {});
    // The current node loaded again with the recipe of its last load: the
    // node reached anew, its objects made afresh from the game state.
    void Reload(LoadOptions options = {});
    TVNodeLocation CurrentNode() const { return nodeLoader.Current(); }
    TVNodeLocation PreviousNode() const { return nodeLoader.Previous(); }
    // NodeJumpLoad: set by a load that asks for it, until its music step.
    bool NodeJumpLoad() const { return NodeJumpLoadOf(nodeLoader); }
    // The object of that name in the current node, when it is a T.
    template <typename T = TVBase>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(scene.ResolvePath(nodeLoader.CurrentNodeName() + "." + std::string(name)));
    }

    // --- frames and input ---
    // One frame as the program's tick runs it: the clock (delayed calls),
    // the scene's update (per-frame hooks, interpolators), the input poll,
    // the camera, the panels' visibility, the videos' advance, then the
    // "Incorrect type" boxes the frame asked for.
    void Frame(double seconds = kFrameStep);
    void Frames(int count, double seconds = kFrameStep);
    // A drag on the view: the button pressed where the shell captures the
    // mouse, one frame per motion, the button let go. It takes the path a
    // real drag takes, so whatever listens to the mouse hears it.
    void Drag(std::initializer_list<Motion> motions, std::uint32_t button = 0);
    // A click on the view as the viewer passes it on: the installed click
    // handler runs unless a load blocks clicks. True when a handler ran.
    bool Click() { return clicks.Dispatch(); }

    // --- the generator ---
    // The generator's next Next(range) draws `value` (below `range`); the
    // draws after it follow on from there.
    void ScriptNextDraw(std::uint32_t range, std::uint32_t value);
    // The generator's next NextFloat draws `value`, in [0, 1).
    void ScriptNextFloat(double value);

    // --- what was said ---
    // The log's text since the bed was made (or since ForgetLog).
    std::string LogSinceStart() const;
    void ForgetLog();
    // "WARNING: " and "ERROR: " lines since then.
    std::size_t Warnings() const;
    const std::vector<ShownBox>& Boxes() const { return m_boxes.shown; }

private:
    // Routes the log's message boxes into the bed while it lives.
    struct BoxRecorder final : TVMessageSink {
        void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon icon) override
        {
            shown.push_back({std::string(text), std::string(caption), icon});
        }
        std::vector<ShownBox> shown;
    };

    NodeLoadDeps LoadDeps();
    TVNodeLoaderDeps NodeLoaderDeps();

    std::size_t m_logStart = 0;
    BoxRecorder m_boxes;
    // Declared before the clock, which reads it when it is made.
    TVClock::TimePoint m_now{};
    NodeRecipe m_lastRecipe;

public:
    // Declared in the order the program makes them; freed in reverse, the
    // scene (and every object in it) before what its objects use.
    testkit::LogCapture log;
    TVEventRegistry events;
    TVClock clock{&events, [this] { return m_now; }};
    TVProgramRandom random;
    TVTransformState transforms;
    TVCameraController cameras{&events, transforms, &clock, &random};
    TVInputManager input;
    input::MouseQueue mouse;
    TVCameraMouseLook mouseLook{cameras, input};
    RecordingSoundServices sound{events};
    TVScriptEngine scripts;
    TVCommandBlockRunner blocks{scripts};
    TVScriptWarnings warnings{events};
    NodeObjectContexts contexts{{events, clock, cameras, sound, random}};
    TM4BFileSystem files;
    TVNodeGlobals globals;
    // Before the scene: what behaviours keep there, and the click handler's
    // watch, outlive the objects that use them.
    TVEngineStore store;
    TVClickDispatcher clicks{events};
    TVScene scene{events};
    TVClassCatalog catalog;
    TVClassRegistry registry{scene, files};
    TVLoaderRegistry loaders{registry};
    TVNodeLoader nodeLoader{NodeLoaderDeps()};
    NodeBuilder builder{contexts, scene, registry, files, blocks};
    // Every field the engine fills, filled here in one place.
    TVBehaviourContext context{.scene = scene,
                               .nodes = &nodeLoader,
                               .loader = &nodeLoader,
                               .clock = clock,
                               .sound = &sound,
                               .random = random,
                               .cameras = &cameras,
                               .input = &input,
                               .globals = &globals,
                               .store = &store,
                               .clicks = &clicks,
                               .warnings = &warnings};

private:
    int m_mouseDevice = -1;
    // The behaviours active now, which the next load deactivates.
    TVObjectList m_active{events, TVObjectList::Ownership::Referring};
};

}  // namespace vt::gametest
