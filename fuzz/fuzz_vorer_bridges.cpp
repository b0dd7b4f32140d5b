// Binds and activates a Vorer bridge node behaviour (w2_z04_n080 and the
// lakehouse's five) from arbitrary member lines and game state. The input: a
// byte choosing the class, nine bytes of its state (the bridge, the five
// bones' places and the counterweight's three key frames; a u32 byte is
// repeated in its four bytes, so 255 gives the largest place), a byte whose
// bits give the first eight variables cells of another type; the rest are
// the behaviour's member lines. The node holds panels, videos (the first
// without frames), rails, hotspots, link nodes, two command blocks and an
// object of no class a behaviour expects, all of which the lines may name.
// Once activated, the node-loaded event fires twice, a few frames run, the
// node is left and the behaviour dies; once the node's objects are freed,
// the swinging counterweight must have left the video manager.
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/bridge_mechanisms.h"
#include "game/ages/vorer/lakehouse_bridges.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_manager.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 11;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 4;
constexpr std::size_t kRails = 3;
constexpr std::size_t kHotspots = 2;
constexpr std::size_t kBlocks = 2;

constexpr std::array<fuzz::StateSpec, 9> kState = {{{"down", TVValueKind::Bool},
                                                     {"bone_0", TVValueKind::U32},
                                                     {"bone_1", TVValueKind::U32},
                                                     {"bone_2", TVValueKind::U32},
                                                     {"bone_3", TVValueKind::U32},
                                                     {"bone_4", TVValueKind::U32},
                                                     {"kf_0", TVValueKind::U32},
                                                     {"kf_1", TVValueKind::U32},
                                                     {"kf_2", TVValueKind::U32}}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z04_n080, w2_z06_n010, w2_z06_n020, w2_z06_n040, w2_z06_n050, w2_z06_n060>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    TVVideoManager manager;
    TVScriptEngine scripts;
    TVCommandBlockRunner blocks{scripts};
    fuzz::BehaviourNode node;
    node.videos.manager = &manager;
    TVScene& scene = node.scene;
    fuzz::NodeHistory history{node};
    // The node w2_z04_n080 waits for, or its neighbour, where it does nothing.
    history.Enter(2, 4, (data[0] & 0x80) != 0 ? 81 : 80);
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[10]);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    for (std::size_t i = 0; i < kRails; ++i)
        node.Add(std::make_unique<TVRail>(node.events), fuzz::Numbered("rail", i));
    fuzz::AddHotspotsAndLinks(node, history.registry, kHotspots);
    for (std::size_t i = 0; i < kBlocks; ++i)
        node.Add(std::make_unique<TVCommandBlock>(node.events, blocks), fuzz::Numbered("block", i))
            .SetLines({"runs = (runs or 0) + 1"});

    const TVBehaviourContext context{
        .scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x7F, context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    fuzz::Activate(*behaviour);
    scene.NodeLoadedEvent().Fire();
    scene.NodeLoadedEvent().Fire();
    node.Frames(2);
    node.LeaveAndFree(behaviour);
    scene.ClearLists(kSceneNodeListsBit);
    if (manager.Count() != 0)
        std::abort();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(w2_z04_n080::kKey) + ".";
    const std::string state = "global.state.g.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    const auto object = [&](std::string_view member, std::string_view kind, std::size_t i, std::size_t count) {
        lines.String(member, node + fuzz::Numbered(kind, i % count));
    };
    lines.String("m_BridgeIsDown", state + "down");
    for (std::size_t i = 0; i < 2; ++i)
        object(fuzz::Indexed("m_EnterNode", i), "block", i, kBlocks);
    // Some bones and lids; the rest stay nil, which every step skips.
    for (std::size_t i = 0; i < 5; i += 2) {
        object(fuzz::Indexed("m_BonesPanel", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_BonesVideo", i), "video", i, kVideos);
        object(fuzz::Indexed("m_BonesGrabGeometry", i), "rail", i, kRails);
        lines.String(fuzz::Indexed("m_BonesGlobalState", i), state + fuzz::Numbered("bone", i));
    }
    for (std::size_t i = 0; i < 14; i += 6) {
        object(fuzz::Indexed("m_BoiteAPainPanels", i), "panel", i, kPanels);
        object(fuzz::Indexed("m_BoiteAPainLeve", i), "video", i, kVideos);
    }
    for (std::size_t i = 0; i < 3; ++i)
        lines.String(fuzz::Indexed("m_contrepoid_panel_state_kf", i), state + fuzz::Numbered("kf", i));
    object("m_HandlePanel", "panel", 1, kPanels);
    object("m_HandleVideoWin", "video", 2, kVideos);
    object("m_contrepoid_panel", "panel", 3, kPanels);
    object("m_contrepoid_panel_state", "video", 3, kVideos);
    object("m_MovingFromZ6N20ToZ6N30", "hotspot", 0, kHotspots);
    object("m_MovingFromZ6N30ToZ6N20", "hotspot", 1, kHotspots);
    object("m_ManettePanel", "panel", 2, kPanels);
    object("m_ManetteVideo", "video", 1, kVideos);
    object("m_BonesGrabHotspot[1]", "link", 1, kHotspots);
    lines.String("m_h_to_w2_z06_n011", node + "stranger")
        .F32("m_BonesBlockingRailMax", 0.9f)
        .Integer("m_WinningDelta", "u32", 3)
        .Integer(fuzz::Indexed("m_SymbolStop", 7), "u32", 2);
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        // In range for every other seed; for the rest the bridge down, places
        // past every video, key frames past the end, and variables of
        // another type.
        const std::array<std::uint8_t, kHeader> header =
            which % 2 == 0 ? std::array<std::uint8_t, kHeader>{which, 0, 1, 20, 40, 60, 0, 1, 5, 9, 0}
                           : std::array<std::uint8_t, kHeader>{which, 1, 255, 0, 81, 1, 140, 0, 255, 200, 0x21};
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
