// Binds and activates a Vorer omni panel behaviour (the two triplet chains
// and node n030's panels) from arbitrary member lines and game state. The
// input: a byte choosing the class (its top bits: the node the player came
// from, n040, n020 or another), two bytes of state (the warning sent, the
// puzzle solved), a byte whose bits give those variables cells of another
// type, a byte seeding the generator, the rest the behaviour's member
// lines. The node holds panels, videos (the first without frames, so its
// stop comes every frame) and an object of no class a behaviour expects.
// Once activated (twice) and the node-loaded event fired, frames run, the
// behaviour deactivates and dies, and the frames after must not reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "fuzz/activated_behaviour.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/node_history.h"
#include "game/ages/vorer/omni_video_panels.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 5;
constexpr std::size_t kPanels = 3;
constexpr std::size_t kVideos = 4;
constexpr std::uint16_t kFrom[] = {40, 20, 72, 40};
constexpr fuzz::StateSpec kState[] = {{"isPlayerSendWarning", TVValueKind::Bool}, {"solved", TVValueKind::Bool}};

const auto& Makers()
{
    return fuzz::MakersOf<w2_z03_n020_070_072, w2_z03_n071, w2_z03_n030>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::NodeHistory history{node};
    // The last from-node is of another zone: the exact name must not match.
    const std::size_t from = (data[0] >> 6) & 3;
    history.Enter(2, from == 3 ? 4 : 3, kFrom[from]);
    history.Enter(2, 3, 30);
    node.random.Seed(data[4]);
    fuzz::AddStateGroup(scene, "comm1_puzzle", kState, data + 1, data[3]);

    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });

    const TVBehaviourContext context{
        .scene = scene, .nodes = &history.loader, .clock = node.clock, .random = node.random};
    auto behaviour = fuzz::BoundBehaviour(Makers(), data[0] & 0x3F, context, {data + kHeader, size - kHeader});
    if (!behaviour)
        return 0;
    // As the loader activates: an invalid cast stops the call alone.
    for (int i = 0; i < 2; ++i)
        fuzz::Activate(*behaviour);
    CallStoppingAtInvalidCast(behaviour->Name(), [&scene] { scene.NodeLoadedEvent().Fire(); });
    node.Frames(20);
    fuzz::DeactivateAndFree(behaviour);
    node.Frames(2);
    scene.ClearLists(kSceneNodeListsBit);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = "n.";
    // One text for every class: each binds what it reads and leaves the rest.
    testkit::MemberLines lines;
    lines.String("m_isPlayerSendWarningVariable", "global.state.comm1_puzzle.isPlayerSendWarning")
        .String("m_comm1_puzzle_resolved_variable", "global.state.comm1_puzzle.solved")
        .String("m_plante_panel", node + "stranger");
    for (std::size_t i = 0; i < kPanels; ++i)
        lines.String(fuzz::Indexed("m_panelOmni", i), node + fuzz::Numbered("panel", i));
    for (std::size_t i = 0; i < 2; ++i) {
        lines.String(fuzz::Indexed("m_omni_panel", i), node + fuzz::Numbered("panel", i));
        lines.String(fuzz::Indexed("m_omni_panel_state", i), node + fuzz::Numbered("video", i + 1));
    }
    for (std::size_t i = 0; i < OmniVideoBase::kPanel0Clips; ++i)
        lines.String(fuzz::Indexed("m_videoOmni1", i), node + fuzz::Numbered("video", i % kVideos));
    for (std::size_t i = 0; i < OmniVideoBase::kPanel1Clips; ++i) {
        lines.String(fuzz::Indexed("m_videoOmni2", i), node + fuzz::Numbered("video", (i + 1) % kVideos));
        lines.String(fuzz::Indexed("m_videoOmni3", i), node + (i == 2 ? std::string("stranger") : fuzz::Numbered("video", i % kVideos)));
    }
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (std::uint8_t which = 0; which < Makers().size(); ++which) {
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{which, 0, 0, 0, 3}, text));
        seeds.push_back(fuzz::SeedOf(std::array<std::uint8_t, kHeader>{static_cast<std::uint8_t>(which | 0x40), 1, 0, 0x02, 7}, text));
    }
    return seeds;
}
