// Binds and activates a behaviour of Zazuvur's garden by night (the
// microscope, the two doors with the fireflies, the projector lamp and the
// node beside it) from arbitrary member lines and game state. The input: a
// byte choosing the class, one whose low bit gives the device projected
// textures, seven bytes of state (the lens, the door, the butterflies, the
// lamp's switch, and its position, pitch and yaw, which all take the f32 of
// four bytes further on), a byte whose bits give those cells of another type,
// the four bytes of the f32, the carrier and glow counts of the two clip
// groups, a byte whose low bit puts "firefly_box01" in the carriers' model;
// the rest are the behaviour's member lines. The node holds panels, videos,
// key frames, hotspots, link nodes, rails, clips, the two clip groups, a cone
// whose material has two stages and an object of no class a behaviour
// expects, all of which the lines may name. The behaviour is activated as
// the engine does it (an invalid cast ends only that call), twice, with
// frames after each, and dies.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/animation/animation_pack.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/loading/class_registry.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/zazuvur/garden_microscope_fireflies.h"
#include "game/ages/zazuvur/garden_projector_lamp.h"
#include "game/kit/behaviour_context.h"
#include "platform/gfx/caps.h"
#include "render/effects/projector_effect.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_graph_resources.h"
#include "core/script/engine_procedures.h"
#include "testkit/mesh_writer.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 17;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kKeyFrames = 3;
constexpr std::size_t kHotspotsAndLinks = 3;
constexpr std::size_t kRails = 2;
constexpr std::size_t kClips = 3;
constexpr std::array<fuzz::StateSpec, 7> kState = {{{"lens", TVValueKind::U8},
                                                     {"door", TVValueKind::Bool},
                                                     {"out", TVValueKind::Bool},
                                                     {"on", TVValueKind::Bool},
                                                     {"pos", TVValueKind::F32},
                                                     {"pitch", TVValueKind::F32},
                                                     {"yaw", TVValueKind::F32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w1_z04_n110a, w1_z04_n120, w1_z04_n122, w1_z04_n130, w1_z04_n131>();
}

// The cone's one task draws with an effect of two stages.
struct Cone {
    TVPrimitiveContext primitives;
    TVRenderStateCache cache;
    TVTransformState transforms;
    TVMaterialContext materials{cache, transforms};
    TVResourceRef<TVEffect> effect = MakeResource<TVEffect>(materials);

    TVResourceRef<TVSceneNode> Node()
    {
        effect->SetMaterialClass<TVMultiStageMaterial>(2u);
        auto task = MakeResource<TVRenderTask>(primitives);
        task->SetEffect(effect.Get());
        auto level = MakeResource<TVGeometricInstanceLOD>();
        level->AddTask(task);
        auto instance = MakeResource<TVGeometricInstance>();
        instance->AddLevel(level);
        auto node = MakeResource<TVSceneNode>();
        node->SetGeometry(instance);
        return node;
    }
};

void AddModel(fuzz::BehaviourNode& node, TVClassRegistry& registry, std::string name, bool box)
{
    auto top = std::make_unique<TVHierarchyNode>(node.events, &node.hierarchies, &registry);
    auto scene = MakeResource<TVSceneNode>();
    if (box) {
        auto boxNode = MakeResource<TVSceneNode>();
        boxNode->SetName(std::string(w1_z04_n122::kBoxNode));
        scene->AddChild(boxNode);
    }
    top->AttachNode(scene);
    auto root = std::make_unique<TVRootNode>(node.events, node.hierarchies, &registry);
    root->Attach(std::move(top));
    node.Add(std::move(root), std::move(name));
}

void AddCopies(fuzz::BehaviourNode& node, TVClassRegistry& registry, std::string_view name, std::uint8_t count,
               std::string_view model)
{
    auto group = std::make_unique<TVInstancedClipGroup>(node.events, &node.scene, &node.clock, &node.hierarchies,
                                                        &registry);
    TVStream stream = TVStream::FromBytes(testkit::ClipGroupRecord(name, count % 16, model), std::string(name));
    group->LoadFromStream(stream);
    node.Add(std::move(group), std::string(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    // Before the node: the cone's task keeps its effect, which needs the
    // material context, until the node's objects are gone.
    Cone cone;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    float real = 0;
    std::memcpy(&real, data + 10, sizeof real);
    fuzz::AddStateGroup(scene, "g", kState, data + 2, data[9], real);

    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    node.AddObjects(kPanels, kVideos, 0, kKeyFrames, [](std::size_t i) { return static_cast<std::int32_t>(i * 7); });
    fuzz::AddHotspotsAndLinks(node, registry, kHotspotsAndLinks);
    fuzz::AddRailsFirstStraight(node, kRails);
    for (std::size_t i = 0; i < kClips; ++i) {
        auto clip = std::make_unique<TVAnimClip>(node.events);
        auto pack = MakeResource<TAnimationPack>();
        pack->SetLength(static_cast<float>(i) * 1.5f);
        clip->SetPack(std::move(pack));
        node.Add(std::move(clip), fuzz::Numbered("clip", i));
    }
    const std::string prefix = std::string(fuzz::BehaviourNode::kName) + ".";
    AddModel(node, registry, "carrier", (data[16] & 1) != 0);
    AddModel(node, registry, "glow", false);
    AddCopies(node, registry, "carriers", data[14], prefix + "carrier");
    AddCopies(node, registry, "glows", data[15], prefix + "glow");
    node.Add(std::make_unique<TVNodeDrawable>(node.events, &node.hierarchies), "cone").AttachNode(cone.Node());

    TVProjectorEffect projector{TVScreenEffectDeps{.events = &node.events}};
    TVScriptWarnings warnings{node.events};
    const TVBehaviourContext context{.scene = scene,
                                     .clock = node.clock,
                                     .random = node.random,
                                     .cameras = &node.cameras,
                                     .deviceCaps = {.textureCaps = (data[1] & 1) != 0 ? gfx::TextureCaps::Projected : 0u},
                                     .warnings = &warnings,
                                     .projector = &projector};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    for (int run = 0; run < 2; ++run) {
        fuzz::Activate(*behaviour);
        scene.NodeLoadedEvent().Fire();
        node.Frames(3);
    }
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](const std::string& member, std::string_view kind, std::size_t i) {
        lines.String(member, node + fuzz::Numbered(kind, i));
    };
    object("m_microscope_panel", "panel", 0);
    object("m_microscope_panel_state", "video", 1);
    object("m_lever_panel", "panel", 1);
    object("m_lever_panel_state", "video", 2);
    object("m_lever_panel_state_kf", "kf", 0);
    object("m_hotspotTo112", "hotspot", 0);
    object("m_hotspotTo113", "hotspot", 1);
    object("m_hotspotTo114", "hotspot", 2);
    object("m_hotspotTo130", "hotspot", 0);
    object("m_door_panel", "panel", 2);
    object("m_door_panel_state", "video", 3);
    object("m_door_panel_state_kf_open", "kf", 1);
    object("m_rail", "rail", 0);
    object("m_railHotspot", "link", 0);
    object("m_clip", "clip", 1);
    object("m_lamp_panel", "panel", 3);
    object("m_button_panel", "panel", 0);
    object("m_lamp_panel_state", "video", 3);
    object("m_button_panel_state", "video", 0);
    object("m_lampRail", "rail", 0);
    object("m_lampRail2", "rail", 1);
    object("m_lampHotspot2", "link", 1);
    object("m_volumetricLight", "link", 2);
    object("m_glowAi", "stranger", 0);
    lines.String("m_multiActor", node + "carriers")
        .String("m_multiActorLuci", node + "glows")
        .String("m_volumetricLightEffect", node + "cone")
        .String("m_soundLight", node + "nothing");
    for (std::size_t i = 0; i < 3; ++i)
        object(fuzz::Indexed("m_microscope_panel_state_kf", i), "kf", i);
    for (std::size_t i = 0; i < 2; ++i) {
        object(fuzz::Indexed("m_door_panel", i), "panel", i);
        object(fuzz::Indexed("m_door_panel_state", i), "video", i);
    }
    for (std::size_t i = 0; i < w1_z04_n122::kMaxFireflies; ++i) {
        object(fuzz::Indexed("m_clip_fly_in", i), "clip", i % kClips);
        object(fuzz::Indexed("m_clip_fly_out", i), "clip", (i + 1) % kClips);
    }
    lines.String("m_lensState_variable", "global.state.g.lens")
        .String("m_doorOpen_variable", "global.state.g.door")
        .String("m_butterflysOut_variable", "global.state.g.out")
        .String("m_lampIsOn_variable", "global.state.g.on")
        .String("m_lampPosition_variable", "global.state.g.pos")
        .String("m_lampPitch_variable", "global.state.g.pitch")
        .String("m_lampYaw_variable", "global.state.g.yaw")
        .F32("m_luci_scaling_factor", 0.5f)
        .F32("m_stage0Scale", 0)
        .F32("m_stage0Rotation", 30)
        .Vec2("m_stage0Speed", {0.4f, -0.2f})
        .Vec2("m_stage1Speed", {-0.3f, 0.6f})
        .F32("m_projectionPitch", 10)
        .F32("m_projectionYaw", 20)
        .F32("m_scale", 2);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // Every other seed: lens 1, the door open, the butterflies in, the
        // lamp on half-way with projected textures, three carriers with
        // boxes; the rest: lens 255, the butterflies out, a NaN's bytes,
        // eleven carriers and fewer glows, no box, every cell of another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0
                ? std::array<std::uint8_t, kHeader>{which, 1, 1, 1, 0, 1, 0, 0, 0, 0,
                                                    0x00, 0x00, 0x00, 0x3F, 3, 3, 1}
                : std::array<std::uint8_t, kHeader>{which, 1, 255, 0, 1, 1, 0, 0, 0, 0x60,
                                                    0x00, 0x00, 0xC0, 0x7F, 11, 4, 0};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
