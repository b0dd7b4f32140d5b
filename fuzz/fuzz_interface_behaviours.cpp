// Binds and activates every interface behaviour (the menus, options pages,
// journal and help maps among them) from the input as its member property
// lines, over a node of the objects such lines name (widgets, state
// panels, a hand with a clip, an interpolator, an object of no expected
// class), then runs its node's life: loaded, a few frames with the cursor's
// calls, left, deactivated and freed.
#include <array>
#include <memory>
#include <string>

#include "core/animation/animation_pack.h"
#include "core/animation/interpolator_object.h"
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/invalid_cast.h"
#include "core/object/resource.h"
#include "core/object/scene.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/stepped_clock.h"
#include "game/interface/cursor_seam.h"
#include "game/interface/interface_behaviours.h"
#include "game/interface/node_transitions.h"
#include "game/interface/world_route_handlers.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/engine_store.h"
#include "render/frame/render_layers.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget_quad.h"
#include "testkit/object_stream_writer.h"
#include "testkit/widget_writer.h"

namespace {

using namespace vt;

// Each key here names a behaviour that the registry creates and that then runs through one node
// visit with the same input bytes as its members. One Engine serves all the keys of an input, so
// what one behaviour does to the scene is still there for the next. AddObjects fills the scene
// first, because the member lines refer to objects by path. After the loop a TransitionBehaviour
// is built directly and driven with the same bytes, as its setters are called from outside.
constexpr std::array<std::string_view, 21> kKeys = {
    "aiusercontrols",   "aigameinterfacebar", "aimainmenu",       "aiframegrab",        "aiorbitalboundingvolumes",
    "ailoading",        "aidemodownload",     "aidemolong",       "aiglobal",           "aioptionsmanager",
    "aiaudiomenu",      "aicursormenu",       "aigamemenu",       "aigraphicmenu",      "aijournal",
    "aijournalinterface", "aihelpmapmanager", "aihelpmaphaven",   "aihelpmapspire",     "aihelpmapvudurir",
    "aihelpmapzazuvur",
};

// The clock, events, random source and cameras come from the base, so they exist before the
// members below and outlive them. The constructor body runs after all members are built, which
// lets it hand out context although that is declared last.
struct Engine : fuzz::SteppedClock {
    Engine()
    {
        TVClassCatalog catalog;
        OfferInterfaceBehaviours(catalog, context);
        FillClassRegistry(registry, catalog, /*threeD=*/true);
    }

    void AddObjects()
    {
        // Once the current node is named "n", these are reached as "n.w", "n.frame" and "n.icon".
        for (const char* name : {"w", "frame", "icon"}) {
            auto widget = std::make_unique<TVQuadWidget>(events, widgets, nullptr, &scene);
            widget->SetName(name);
            scene.AddObject(std::move(widget), TVSceneList::Node);
        }
        auto panel = std::make_unique<TVStatePanel>(events, widgets, nullptr, scene);
        // Only "n.w" is added here; no object named "x" is, so the panel holds one state that can
        // be found and one that cannot.
        const std::string states[] = {"n.w", "n.x"};
        TVStream record = TVStream::FromBytes(testkit::StatePanelRecord({"button", 0, 0, 1, 1}, states), "panel");
        panel->LoadFromStream(record);
        panel->SetName("button");
        scene.AddObject(std::move(panel), TVSceneList::Node);
        auto hand = std::make_unique<TVRootNode>(events, &clock);
        hand->SetName("hand");
        scene.AddObject(std::move(hand), TVSceneList::Node);
        auto clip = std::make_unique<TVAnimClip>(events);
        clip->SetName("clip");
        auto pack = MakeResource<TAnimationPack>();
        // At 0.02 a frame, a clip of this length passes its end in the third frame after it starts
        // (0.06), within the four that each behaviour runs.
        pack->SetLength(0.05f);
        clip->SetPack(std::move(pack));
        scene.AddObject(std::move(clip), TVSceneList::Node);
        // A bare base object resolves by path but fails a cast to any more specific class, which
        // tests the handling of a wrong class apart from that of a missing object.
        auto stranger = std::make_unique<TVBase>(events);
        stranger->SetName("stranger");
        scene.AddObject(std::move(stranger), TVSceneList::Node);
    }

    TVEngineStore store;
    TVScene scene{events};
    TVWidgetContext widgets;
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVRenderLayers layers{nullptr, nullptr};
    // Holds references and pointers to the scene, clock, random source, cameras and store, so
    // those have to be in place before it and live as long as it is used.
    TVBehaviourContext context{.scene = scene, .clock = clock, .random = random, .cameras = &cameras, .store = &store};
};

void Frame(Engine& engine)
{
    // Time moves on before the tick, so that the tick, the scene update and the frame event all
    // work on the new moment.
    engine.now += 0.02;
    engine.clock.Tick();
    engine.scene.Update();
    engine.scene.FrameEvent().Fire();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes{reinterpret_cast<const std::byte*>(data), size};
    Engine engine;
    // Set before anything is added or resolved, since the paths in the states and member lines
    // begin with "n.".
    engine.scene.SetCurrentNodeName("n");
    engine.AddObjects();
    TVWorldHandlerHolder routes({engine.context, engine.files, nullptr, {}});
    TVInterfaceCursorSeam cursor(engine.context, routes);
    for (std::string_view key : kKeys) {
        // The key serves both as the class to create and as the object's name; a key that yields
        // no behaviour is passed over.
        std::unique_ptr<TVAIObject> behaviour = engine.registry.CreateBehaviour(key, key);
        if (!behaviour)
            continue;
        fuzz::LoadAndActivate(*behaviour, key, bytes);
        // Fired after activation, so that handlers a behaviour adds while activating can hear it.
        engine.scene.NodeLoadedEvent().Fire();
        for (std::size_t i = 0; i < 4; ++i) {
            // The frame number doubles as the action index, so actions 0 to 3 are asked for
            // however many the input defines.
            cursor.PlayCursorAction(i);
            Frame(engine);
        }
        cursor.EndCursorAction();
        // The node is left while the behaviour is still active; deactivation follows, and the
        // behaviour is freed at the end of the round, with the engine still alive.
        engine.scene.NodeLeavingEvent().Fire();
        CallStoppingAtInvalidCast(key, [&] { behaviour->Deactivate(); });
    }
    // Declared after the engine, so it is destroyed before the scene and layers it was given.
    TransitionBehaviour transition(engine.scene, &engine.layers);
    transition.Create("fuzz_transition");
    CallStoppingAtInvalidCast("fuzz_transition", [&] {
        TVStream stream(bytes, "fuzz.ai");
        transition.LoadMembers(stream, static_cast<std::uint32_t>(size));
        transition.Activate();
        transition.SetPanelVisible(3);
        transition.ClearSwitches();
        // "n.w" is a widget, so the setter is given an object of the wrong class.
        transition.SetInterpolator(engine.scene.ResolvePath("n.w"));
    });
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // Two transitions lead from state 1 to 2 and back; the second names the stranger in place of a
    // clip.
    testkit::MemberLines cursor;
    cursor.String("m_resCursorActor", "n.hand")
        .Integer("m_cursorTransitionAnim.size", "u32", 2)
        .Integer("m_cursorTransitionAnim.item[0].m_startState", "s32", 1)
        .Integer("m_cursorTransitionAnim.item[0].m_endState", "s32", 2)
        .String("m_cursorTransitionAnim.item[0].m_handAnim", "n.clip")
        .Integer("m_cursorTransitionAnim.item[1].m_startState", "s32", 2)
        .Integer("m_cursorTransitionAnim.item[1].m_endState", "s32", 1)
        .String("m_cursorTransitionAnim.item[1].m_handAnim", "n.stranger")
        .Integer("m_cursorActionAnim.size", "u32", 1)
        .String("m_cursorActionAnim.item[0].m_handAnim", "n.clip")
        .F32("m_freeLookInertiaLevel", 2);
    // The counts are out of range on purpose: -3 is negative, and 4000000000 fits 32 unsigned bits
    // but exceeds the signed limit of 2147483647.
    testkit::MemberLines menu;
    menu.String("m_frame", "n.frame")
        .String("m_resumeGameButton", "n.button")
        .String("m_saveGameButton", "n.stranger")
        .String("m_black_canvas", "n.w")
        .String("m_loadingIcon", "n.icon")
        .Integer("m_forceFixedNode.size", "s32", -3)
        .Integer("bounding_volumes.size", "u32", 4000000000)
        .String("m_panel", "n.w")
        .String("m_interpolator", "n.stranger")
        .String("m_endScreen_panel", "n.button")
        .Integer("m_frameCount", "s32", 5);
    // Equal minimum and maximum speeds give a range of zero width, a divisor to watch where a
    // slider position is worked out from it.
    testkit::MemberLines pages;
    pages.String("m_cursorButton", "n.button")
        .String("m_cursorColorButtons[3]", "n.button")
        .String("m_speed_slider.m_sliderWidget", "n.stranger")
        .String("m_widgetTransitionFade.m_interpolator", "n.stranger")
        .String("m_widgetTransitionFade.m_topWidget", "n.w")
        .F32("m_minCursorSpeed", 1)
        .F32("m_maxCursorSpeed", 1)
        .String("m_fullPanelState", "n.w")
        .String("m_slider.m_rail", "n.stranger")
        .String("m_puzzleVisitedRes[24]", "n.button")
        .String("m_buildings_button[0]", "n.w");
    return {cursor.Bytes(), menu.Bytes(), pages.Bytes()};
}
