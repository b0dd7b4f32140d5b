// Binds, activates and runs a Vorer scavenger or forest animal behaviour
// (the zone 07 sequence in its three nodes, the resting predator, the
// herbivores, the eating scavenger under the fruit tree, the perch) from
// arbitrary member lines and game state. The input: a byte choosing the
// class, ten bytes of its state (the predator's state, the first visit,
// leaving the zone, the two saved steps, the predator's first visit and
// departure, the herbivores, the eating scavenger, the fallen fruit), a byte
// whose bits give the first eight variables cells of another type, a byte
// seeding the generator, the rest the behaviour's member lines. The node
// holds panels, videos (the first without frames), hotspots, link nodes
// for the geometry set and an object of no class a behaviour expects, all of which
// the lines may name. Once activated (twice), the node-loaded event and
// frames run (videos end and start the next, delayed calls fall due), the
// behaviour deactivates and dies, and the frames after must not reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/object/state_variable.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/forest_animals.h"
#include "game/ages/vorer/scavenger_animations.h"
#include "game/kit/behaviour_context.h"
#include "render/effects/geometry_set_effect.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kStates = 10;
constexpr std::size_t kHeader = 1 + kStates + 1 + 1;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kLinks = 2;
// Long enough for the perch's first arrivals, at 50 ms a frame.
constexpr int kFrames = 110;

constexpr std::array<fuzz::StateSpec, kStates> kState = {{{"predator", TVValueKind::U32},
                                                          {"first", TVValueKind::Bool},
                                                          {"leave", TVValueKind::Bool},
                                                          {"step_0", TVValueKind::U32},
                                                          {"step_1", TVValueKind::U32},
                                                          {"first60", TVValueKind::Bool},
                                                          {"gone", TVValueKind::Bool},
                                                          {"herbs", TVValueKind::Bool},
                                                          {"eating", TVValueKind::Bool},
                                                          {"fruit", TVValueKind::Bool}}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z07_n010, w2_z07_n020, w2_z07_n021, w2_z07_n060, w2_z12_n100, w2_z12_n130, w2_z12_n190>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[1 + kStates]);
    node.random.Seed(data[kHeader - 1]);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddHotspotsAndLinks(node, registry, kLinks);
    TVGeometrySetEffect geometrySet{TVScreenEffectDeps{.events = &node.events}};

    const TVBehaviourContext context{
        .scene = scene, .clock = node.clock, .random = node.random, .geometrySet = &geometrySet};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0], context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    node.Frames(kFrames);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(10);
    scene.ClearLists(kSceneNodeListsBit);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    // One text per family of classes, each naming what its classes read:
    // shorter texts keep the replay's truncations and flips few.
    testkit::MemberLines lines;
    std::size_t next = 0;
    const auto panel = [&](const std::string& member) { lines.String(member, node + fuzz::Numbered("panel", next++ % kPanels)); };
    const auto video = [&](const std::string& member) { lines.String(member, node + fuzz::Numbered("video", next++ % kVideos)); };
    const auto done = [&lines] { return std::exchange(lines, testkit::MemberLines()).Text(); };

    for (std::string_view pair : {"Running", "Eating"}) {
        panel("m_" + std::string(pair) + "Panel");
        video("m_" + std::string(pair) + "Video");
    }
    for (std::string_view step : {"Flying", "Landing", "Waiting", "GoEating", "StartEating", "StopEating",
                                  "DechiqStart", "DechiqStop", "StartLook", "StopLook", "Leave"}) {
        panel("m_Scavenger" + std::string(step) + "Panel");
        video("m_Scavenger" + std::string(step) + "Video");
    }
    for (std::string_view suffix : {"2", "3"}) {
        panel("m_ScavengerLeavePanel" + std::string(suffix));
        video("m_ScavengerLeaveVideo" + std::string(suffix));
    }
    panel("m_ScavengerLandingPanel2");
    video("m_ScavengerLandingVideo2");
    panel("m_OmniDeadPanel");
    video("m_OmniDeadStatic");
    lines.String("m_PredatorStates", state + "predator")
        .String("m_FirstTimeIn", state + "first")
        .String("m_LeaveZone", state + "leave")
        .String(fuzz::Indexed("m_ScavengerStates", 0), state + "step_0")
        .String(fuzz::Indexed("m_ScavengerStates", 1), state + "step_1");
    const std::string sequence = done();

    lines.Integer("m_geo.size", "u32", kLinks);
    for (std::size_t i = 0; i < kLinks; ++i)
        lines.String("m_geo.item[" + std::to_string(i) + "].m_geometry", node + fuzz::Numbered("link", i));
    for (std::string_view member : {"m_PredatorStartingPanel", "m_PredatorEndPanel"})
        panel(std::string(member));
    for (std::string_view member : {"m_PredatorStartingVideo", "m_PredatorEndVideo", "m_PredatorBreathingVideo"})
        video(std::string(member));
    lines.String("m_FirstTimeInNode", state + "first60")
        .String("m_LeaveToZone12", state + "gone")
        .String(fuzz::Indexed("m_interpolator", 0), node + "stranger");
    const std::string predator = done();

    lines.String("m_firstTimeN100", state + "herbs");
    for (std::string_view herb : {"m_herb1", "m_herb2"}) {
        panel(std::string(herb) + "Panel");
        for (std::size_t i = 0; i < 5; ++i)
            video(fuzz::Indexed(std::string(herb) + "Video", i));
    }
    const std::string herbivores = done();

    lines.String("m_scavEatingFishName", state + "eating").String("m_fruitOnFloorName", state + "fruit");
    panel("m_treePanel");
    video(fuzz::Indexed("m_treeVideo", 0));
    panel("m_scavPanel");
    for (std::size_t i = 0; i < 3; ++i)
        video(fuzz::Indexed("m_scavVideo", i));
    panel("m_omniPanel");
    video("m_omniVideo");
    lines.Integer("m_minCycleEat", "u32", 2).Integer("m_maxCycleEat", "u32", 1);
    const std::string tree = done();

    for (std::string_view scavenger : {"2", "3"}) {
        panel("m_panelScav" + std::string(scavenger));
        for (std::size_t i = 0; i < 7; ++i)
            video(fuzz::Indexed("m_videoScav" + std::string(scavenger), i));
    }
    panel("m_panelScav4");
    video("m_videoScav4");
    const std::string perch = done();

    // In the order of Makers().
    const std::array<const std::string*, 7> texts = {&sequence,   &sequence, &sequence, &predator,
                                                     &herbivores, &tree,     &perch};
    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which)
        for (const bool wild : {false, true}) {
            // Plain flags and small states; or every state at its largest,
            // steps beyond the thirteen and variables of another type.
            const std::array<std::uint8_t, kStates> tame = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0};
            const std::array<std::uint8_t, kStates> odd = {255, 0, 1, 255, 14, 0, 0, 1, 1, 1};
            const auto header = fuzz::StateHeader<kHeader>(which, wild ? odd : tame, wild ? 0x85 : 0, wild ? 7 : 1);
            seeds.push_back(fuzz::SeedOf(header, *texts[which]));
        }
    return seeds;
}
