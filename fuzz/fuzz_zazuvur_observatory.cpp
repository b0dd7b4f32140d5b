// Binds and activates a behaviour of the Zazuvur observatory (the crystal
// viewer, the entrance, the slider, the telescope view, the two telescope
// chairs) from arbitrary member lines and game state. The input: a byte
// choosing the class, a byte choosing the node the player came from and one
// the node that is current, six bytes of state (antenna, dome, a door's
// flag, the shape and colour, the slider), a byte whose bits give those
// cells of another type, four bytes of the slider's f32, four of the key
// frames' u32, a byte whose bits say which frames take time, and four bytes
// of the camera's turns between frames; the rest are the behaviour's member
// lines. The node holds panels, videos, rails (one without points), link
// nodes, a hotspot, a lightset with its interpolator, sounds, a transition
// behaviour, key frames and an object of no class a behaviour expects, all
// of which the lines may name. The behaviour is activated as the engine
// does it (an invalid cast ends only that call) with the lens and the mouse
// input in its context, frames run with the camera turning, some taking no
// time, it is deactivated and dies.
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/camera/mouse_input.h"
#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/zazuvur/crystal_viewer.h"
#include "game/ages/zazuvur/observatory_telescope.h"
#include "game/ages/zazuvur/telescope_chairs.h"
#include "game/interface/node_transitions.h"
#include "game/kit/behaviour_context.h"
#include "render/effects/lens_effect.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/lightset.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 23;
constexpr std::size_t kFrames = 4;
constexpr std::size_t kPanels = 6;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 2;
constexpr std::size_t kLinks = 4;
constexpr std::size_t kSounds = 2;
constexpr std::size_t kKeyFrames = 3;

constexpr std::array<fuzz::StateSpec, 6> kState = {{{"antenna", TVValueKind::Bool},
                                                     {"dome", TVValueKind::Bool},
                                                     {"door", TVValueKind::Bool},
                                                     {"shape", TVValueKind::U32},
                                                     {"colour", TVValueKind::U32},
                                                     {"slider", TVValueKind::F32}}};

// The nodes the behaviours tell apart, and one they do not.
constexpr std::array<TVNodeLocation, 6> kNodes = {
    {{0, 0, 0}, {6, 6, 10}, {1, 2, 90}, {5, 2, 90}, {1, 2, 160}, {1, 2, 40}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z02_n041, w1_z02_n010, w1_z02_n030, w1_z02_n150, w1_z02_n160, w1_z02_n170>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    float slider = 0;
    std::memcpy(&slider, data + 10, sizeof slider);
    fuzz::AddStateGroup(scene, "g", kState, data + 3, data[9], slider);
    std::uint32_t frame = 0;
    std::memcpy(&frame, data + 14, sizeof frame);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddFrameVariables(node, kKeyFrames, frame);
    fuzz::AddRailsFirstStraight(node, kRails);
    fuzz::NodeHistory history{node};
    std::array<TVLinkNode*, kLinks> links{};
    for (std::size_t i = 0; i < kLinks; ++i)
        links[i] = &node.Add(std::make_unique<TVLinkNode>(node.events, &node.hierarchies, &history.registry),
                             fuzz::Numbered("link", i));
    node.Add(std::make_unique<TVHotspotNode>(node.events, &node.hierarchies, history.registry), "hotspot");
    auto source = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    source->SetKinds(0, 0);
    TVInterpolatorObject& light = node.Add(std::move(source), "light");
    auto lightset = std::make_unique<TVLightset>(node.events, &scene);
    lightset->SetSource(&light);
    node.Add(std::move(lightset), "lightset");
    for (std::size_t i = 0; i < kSounds; ++i)
        node.Add(std::make_unique<fuzz::PlayingSound>(node.events), fuzz::Numbered("sound", i));
    auto transition = std::make_unique<TransitionBehaviour>(scene, nullptr);
    transition->SetPanel(links[0]);
    node.Add(std::move(transition), "transition");

    history.CameThrough(kNodes, data[1], data[2]);

    TVScriptWarnings warnings{node.events};
    TVInputManager input;
    TVLensEffect lens{TVScreenEffectDeps{.events = &node.events}};
    const TVBehaviourContext context{.scene = scene, .nodes = &history.loader, .clock = node.clock,
                                     .random = node.random, .cameras = &node.cameras, .input = &input,
                                     .warnings = &warnings, .lens = &lens};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    for (std::size_t i = 0; i < kFrames; ++i) {
        node.cameras.SetPitch(node.cameras.Pitch() + static_cast<std::int8_t>(data[19 + i]));
        node.cameras.SetYaw(node.cameras.Yaw() + static_cast<float>(data[19 + i]) * 1.5f);
        if (((data[18] >> i) & 1) != 0)
            node.now += std::chrono::milliseconds(50);
        node.clock.Tick();
        CallStoppingAtInvalidCast(behaviour->Name(), [&] { scene.Update(); });
    }
    fuzz::Activate(*behaviour);
    node.Frames(1);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    const auto element = [](std::string_view member, std::initializer_list<std::size_t> indices) {
        return TVAIObject::ElementName(member, indices);
    };
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](std::string_view member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    std::size_t n = 0;
    for (std::string_view member :
         {"m_screen_panel", "m_slider_panel", "m_reostat_panel", "m_static_panel", "m_lever_panel", "m_main_panel",
          "m_vert_panel", "m_horiz_panel", "m_needle_vert_panel", "m_needle_horiz_panel", "m_crystal_button"})
        object(member, "panel", n++, kPanels);
    for (std::string_view member :
         {"m_screen_panel_state", "m_slider_panel_state", "m_reostat_panel_state", "m_static_panel_loop_state",
          "m_lever_panel_video", "m_slider_panel_video", "m_main_panel_video", "m_crystal_button_state"})
        object(member, "video", n++, kVideos);
    for (std::size_t i = 0; i < 6; ++i) {
        object(element("m_bt_panel", {i}), "panel", i, kPanels);
        object(element("m_bt_panel_state", {i}), "video", i, kVideos);
    }
    for (std::size_t d = 0; d < 5; ++d) {
        object(element("m_door_panel", {d}), "panel", d, kPanels);
        object(element("m_crystal_panel", {d}), "panel", d + 1, kPanels);
        object(element("m_door_panel_state", {d}), "video", d, kVideos);
        object(element("m_crystal_panel_state", {d}), "video", d + 1, kVideos);
        object(element("m_door_panel_state_kf_open", {d}), "kf", d, kKeyFrames);
        lines.String(element("m_doorOpen_variable", {d}), state + "door")
            .String(element("m_doorShape_variable", {d}), state + "shape")
            .String(element("m_doorColor_variable", {d}), state + "colour");
        // The first shapes' frames only: the rest read as the others do.
        for (std::size_t c = 0; c < 6; c += 5)
            object(element("m_crystal_panel_state_kf", {d, 0, c}), "kf", c, kKeyFrames);
    }
    for (std::size_t s = 0; s < 8; s += 7)
        object(element("m_screen_panel_state_kf", {s, 5}), "kf", s, kKeyFrames);
    for (std::size_t i = 0; i < 2; ++i) {
        object(element("m_iris_panel", {i}), "panel", i, kPanels);
        object(element("m_iris_panel_video", {i}), "video", i, kVideos);
    }
    for (std::size_t i = 0; i < 4; ++i)
        object(element("m_button_Geo", {i}), "link", i, kLinks);
    object("m_sliderRail", "rail", 0, kRails);
    object("m_reostatRail", "rail", 1, kRails);
    object("m_crystal_button_state_pressedIn", "kf", 2, kKeyFrames);
    object("m_buttonGlow", "link", 1, kLinks);
    object("m_hotspotRight", "link", 2, kLinks);
    object("m_lensGeometry", "link", 3, kLinks);
    object("m_lensGeometryHighLight", "link", 0, kLinks);
    object("m_telChair_Actor", "link", 0, kLinks);
    object("m_soundLeftRight", "sound", 0, kSounds);
    object("m_soundUpDown", "sound", 1, kSounds);
    lines.String("m_antennaActivated_variable", state + "antenna")
        .String("m_currentCrystalShape_variable", state + "shape")
        .String("m_currentCrystalColor_variable", state + "colour")
        .String("m_sliderPosition_variable", state + "slider")
        .String("m_lightsetGlitch", node + "lightset")
        .String("m_irisHotspot", node + "hotspot")
        .String("m_hotspotLeft", node + "hotspot")
        .String("m_lensGeometryMoonHighLight", node + "stranger")
        .String("m_transitionTo_w1_z02_n170_res", node + "transition")
        .String("m_transitionTo_w1_z02_n160_res", node + "video_0")
        .Bool("m_Activated", true)
        .F32("m_minPitch", 40)
        .F32("m_maxPitch", 20)
        .F32("m_chairMinPitch", -20)
        .F32("m_chairMaxPitch", 50)
        .F32("m_initPitch", 10)
        .F32("m_initYaw", 350);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Flags set, a crystal in the tables and a slider within 0..1 for
        // every other seed; for the rest no antenna, the largest shape, a NaN
        // slider, the last frame there is and frames that take no time.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0
                ? std::array<std::uint8_t, kHeader>{which, 0, static_cast<std::uint8_t>(which % 4), 1, 1, 1, 0, 0,
                                                    0, 0, 0, 0, 0, 0x3F, 5, 0, 0, 0, 0x0F, 2, 0xFE, 30, 0x80}
                : std::array<std::uint8_t, kHeader>{which, 3, 1, 0, 0, 1, 0xFF, 6, 0, 0x20, 0, 0, 0xC0, 0x7F,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0x05, 100, 0, 0x7F, 1};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
