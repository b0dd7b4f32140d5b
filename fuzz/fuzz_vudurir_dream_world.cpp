// Binds and starts a behaviour of Vudurir's dream world (the memories, the
// two staged scenes, the final puzzle's layout) from arbitrary member lines
// and game state. The input: a byte choosing the class, a byte giving the
// memories' group its copy count (0 to 47) and, in its top bit, a copy of
// no drawable class, a byte of end orders, a byte whose bits give the state
// variables cells of another type, ten bytes of state (the first visit, the
// end, four icons' object ids and positions); the rest are the behaviour's
// member lines. The node holds drawables, particle systems (one with the
// orbital's forces, one whose record did not load), interpolators (one
// without an interpolator), root nodes with clips, paths, the memories'
// group and an object of no class a behaviour expects. Once started the
// node runs, is loaded again and left; then, by the end order, the group
// or the behaviour dies first, while the rest of the node lives.
#include <array>
#include <memory>
#include <string>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_particles.h"
#include "game/ages/vudurir/dream_world_memories.h"
#include "game/ages/vudurir/dream_world_scenes.h"
#include "game/ages/vudurir/final_puzzle_layout.h"
#include "game/interface/spline_paths.h"
#include "game/kit/behaviour_context.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/mesh/scene_graph_resources.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kState = 10;
constexpr std::size_t kHeader = 4 + kState;
constexpr std::size_t kDrawables = 6;
constexpr std::size_t kPaths = 4;
constexpr std::size_t kRoots = 2;

constexpr std::array<fuzz::StateSpec, kState> kStateSpecs = {{{"first", TVValueKind::Bool},
                                                              {"finish", TVValueKind::Bool},
                                                              {"object_0", TVValueKind::S32},
                                                              {"object_1", TVValueKind::S32},
                                                              {"object_2", TVValueKind::S32},
                                                              {"object_3", TVValueKind::S32},
                                                              {"position_0", TVValueKind::S32},
                                                              {"position_1", TVValueKind::S32},
                                                              {"position_2", TVValueKind::S32},
                                                              {"position_3", TVValueKind::S32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w4_dreamworld_puzzle, w4_dreamworld, w4_dreamworld_final_part_a, w4_final_puzzle>();
}

// "ps_0" with the orbital's forces, "ps_1" whose record did not load.
void AddSystems(fuzz::BehaviourNode& node, fuzz::NodeParticles& particles)
{
    for (std::size_t i = 0; i < 2; ++i) {
        testkit::ParticleSystemData data;
        data.name = fuzz::Numbered("ps", i);
        data.orbital.enabled = true;
        data.forces = {{.code = 3, .name = "orbital_0", .strength = 1, .radius = 1},
                       {.code = 3, .name = "hand_repulsor", .strength = 1, .radius = 1}};
        if (i == 1)
            data.kind = 9;
        particles.Add(node, data);
    }
}

// "ip_0" a ramp, "ip_1" without an interpolator.
void AddInterpolators(fuzz::BehaviourNode& node)
{
    auto ramp = std::make_unique<TVInterpolatorObject>(node.events, &node.clock);
    ramp->SetKinds(0, 0);
    ramp->Interpolator()->SetRange(0.0, 1.0);
    ramp->Interpolator()->SetDuration(100);
    ramp->Start();
    node.Add(std::move(ramp), "ip_0");
    node.Add(std::make_unique<TVInterpolatorObject>(node.events, &node.clock), "ip_1");
}

// "root_<i>" holding the clip "c", and the loose clip "clip".
void AddAnimations(fuzz::BehaviourNode& node)
{
    for (std::size_t i = 0; i < kRoots; ++i) {
        auto root = std::make_unique<TVRootNode>(node.events, &node.clock);
        auto clip = std::make_unique<TVAnimClip>(node.events);
        clip->SetName("c");
        root->AddClip(std::move(clip));
        root->SetPathContainer(true);
        node.Add(std::move(root), fuzz::Numbered("root", i));
    }
    node.Add(std::make_unique<TVAnimClip>(node.events), "clip");
}

// The memories' group: `copies` node drawables with scene nodes, the last
// one an object of no drawable class when asked.
TVClipGroup& AddGroup(fuzz::BehaviourNode& node, std::uint8_t shape)
{
    auto group = std::make_unique<TVClipGroup>(node.events, &node.scene);
    const std::size_t copies = (shape & 0x7F) % 48;
    for (std::size_t i = 0; i < copies; ++i) {
        std::unique_ptr<TVBase> copy;
        if ((shape & 0x80) != 0 && i + 1 == copies) {
            copy = std::make_unique<TVBase>(node.events);
        } else {
            auto drawable = std::make_unique<TVNodeDrawable>(node.events, &node.hierarchies);
            drawable->AttachNode(MakeResource<TVSceneNode>());
            copy = std::move(drawable);
        }
        copy->SetName(std::to_string(i));
        group->AddChild(std::move(copy));
    }
    return node.Add(std::move(group), "group");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::NodeParticles particles(node);
    fuzz::AddStateGroup(scene, "g", kStateSpecs, data + 4, data[3]);
    node.AddObjects(0, 2, kDrawables, 0, [](std::size_t) { return 0; });
    AddSystems(node, particles);
    AddInterpolators(node);
    AddAnimations(node);
    TVClipGroup& group = AddGroup(node, data[1]);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    for (std::size_t i = 0; i < kPaths; ++i)
        node.Add(std::make_unique<aisplinepath>(context), fuzz::Numbered("path", i));
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (behaviour) {
        scene.NodeLoadedEvent().Fire();
        node.Frames(4);
        scene.NodeLoadedEvent().Fire();
        node.Frames(2);
        scene.NodeLeavingEvent().Fire();
        if ((data[2] & 1) != 0) {
            scene.RemoveObject(&group, TVSceneList::Node);
            node.Frames(2);
        }
        behaviour.reset();
        node.Frames(1);
    }
    // The node's objects go while the contexts they were made with exist.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    std::size_t n = 0;
    const auto geo = [&] { return node + fuzz::Numbered("geo", n++ % kDrawables); };

    testkit::MemberLines memories;
    memories.String("m_isDreamworldPuzzleFirstTime", state + "first")
        .String("m_multiGeoMemories", node + "group")
        .String("m_psMemoryOrbitalSource", node + "ps_0")
        .String("m_interpolatorFadeInOutSource", node + "ip_0")
        .F32("m_distanceMemoriesFar", 30)
        .F32("m_distanceMemoriesNear", 8)
        .F32("m_memoriesDistToCamAtVantorhune", 2)
        .F32("m_memoriesDistOnSide", 5);
    // A few memories and memory 16 (whose direction the detours take); the
    // rest lie at the origin with no path.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, w4_dreamworld_puzzle::kSideMemory}) {
        memories.F32(TVAIObject::ElementName("memories_position", {i, 0}), static_cast<float>(i % 5) - 2)
            .F32(TVAIObject::ElementName("memories_position", {i, 1}), static_cast<float>(i % 3) - 1)
            .String(TVAIObject::ElementName("m_aiSplinePathMemoriesResPtr", {i}), node + fuzz::Numbered("path", i % kPaths))
            .String(TVAIObject::ElementName("m_hotspotMemories", {i}), geo());
    }

    testkit::MemberLines scenes;
    for (std::string_view drawable : {"m_lightGuide", "m_lightGuideMask", "m_background", "m_memoriesAnimMac",
                                      "m_traveller_qtips", "m_traveller_blue_geo", "m_traveller_qtips_emit_dummy",
                                      "m_lightGuideOrbitalPosition01", "m_hotspot_teleport", "m_revavo_body",
                                      "m_blackHoleBad", "m_swoosh01", "m_whiteFlashOverlay"})
        scenes.String(drawable, geo());
    for (std::string_view system : {"m_lightGuideSparks01", "m_lightGuideSparksOrbital02", "m_traveller_qtips_ps01",
                                    "m_revavo_viduzi_core"})
        scenes.String(system, node + "ps_0");
    scenes.String("m_viduzi_core", node + "ps_1")
        .String("m_lightGuideInterpolator", node + "ip_0")
        .String("m_interpolatorBackgroundFade", node + "ip_1")
        .String("m_revavoInterpolator", node + "stranger")
        .String("m_revavo_anim", node + "root_0")
        .String("m_revavo_clip_appear", node + "root_0.c")
        .String("m_revavo_clip_loiter", node + "clip")
        .String("m_viduzi_anim", node + "root_1")
        .String("m_viduzi_clip_die", node + "root_0.c")
        .String("m_blackHoleGood", node + "geo_1")
        .String("m_blackHoleGood_clip", node + "ps_0");

    testkit::MemberLines puzzle;
    puzzle.F32("m_pitch_offset", 10).F32("m_depth_distance", 6).Integer("m_puzzle_object_vector.size", "s32", 3);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string object = "m_puzzle_object_vector.item[" + std::to_string(k) + "].";
        puzzle.String(object + "m_halo", geo()).F32(object + "m_yaw", 15.0f * static_cast<float>(k));
        puzzle.Integer(object + "m_shape_vector.size", "s32", k == 2 ? 9 : 2);
        for (std::size_t j = 0; j < 2; ++j) {
            const std::string shape = object + "m_shape_vector.item[" + std::to_string(j) + "].";
            const std::size_t icon = (2 * k + j) % 4;
            puzzle.String(shape + "m_shape_dummy", geo())
                .String(shape + "m_icon_object_id_variable", state + fuzz::Numbered("object", icon))
                .String(shape + "m_icon_position_on_object_variable", state + fuzz::Numbered("position", icon));
        }
    }

    std::vector<std::vector<std::byte>> seeds;
    const std::pair<std::uint8_t, std::string> classes[] = {
        {0, memories.Text()}, {1, scenes.Text()}, {2, scenes.Text()}, {3, puzzle.Text()}};
    // A full group for the memories, which goes first; the other classes
    // meet one copy short, the last of no drawable class. The flips of the
    // header's bytes and the fuzzer vary the rest.
    for (const auto& [which, text] : classes) {
        std::array<std::uint8_t, kHeader> header{};
        header[0] = which;
        header[1] = which == 0 ? 42 : 41 | 0x80;
        header[2] = which == 0 ? 1 : 0;
        header[3] = which == 3 ? 0x04 : 0;
        const std::uint8_t values[kState] = {1, 0, 0, 1, 2, 0xFF, 1, 0, 1, 0x80};
        for (std::size_t i = 0; i < kState; ++i)
            header[4 + i] = static_cast<std::uint8_t>(values[i] ^ (which & 1));
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
