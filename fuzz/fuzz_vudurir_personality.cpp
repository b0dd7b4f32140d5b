// Binds and starts a behaviour of Vudurir's personality test (the hand
// lines) from arbitrary member lines and game state. The input: a byte
// choosing the class, eight bytes of its state (the test done, the guide,
// the six lines), a byte whose bits give those variables cells of another
// type; the rest are the behaviour's member lines. The node holds drawables,
// panels, videos and an object of no class a behaviour expects. Once
// started, frames run past the fade, the node is loaded again, left, and the
// behaviour dies; then the frames run on, and nothing may hear a freed
// behaviour's fade.
#include <array>
#include <memory>
#include <string>

#include "core/object/scene.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/vudurir/hand_lines.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 10;
constexpr std::size_t kPanels = 2;
constexpr std::size_t kVideos = 2;
constexpr std::size_t kDrawables = 8;

constexpr std::array<fuzz::StateSpec, 8> kState = {{{"done", TVValueKind::Bool},
                                                     {"guide", TVValueKind::S8},
                                                     {"line_0", TVValueKind::U8},
                                                     {"line_1", TVValueKind::U8},
                                                     {"line_2", TVValueKind::U8},
                                                     {"line_3", TVValueKind::U8},
                                                     {"line_4", TVValueKind::U8},
                                                     {"line_5", TVValueKind::U8}}};

using fuzz::Make;
using fuzz::Maker;

const std::array<Maker, 1>& Makers()
{
    static const std::array<Maker, 1> makers = {Make<TVAIHandLines>()};
    return makers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    fuzz::AddStateGroup(scene, "g", kState, data + 1, data[9]);
    node.AddObjects(kPanels, kVideos, kDrawables, 0, [](std::size_t) { return 0; });

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    std::unique_ptr<TVAIObject> behaviour = Makers()[data[0] % Makers().size()](context);
    if (fuzz::BehaviourNode::LoadLines(*behaviour, {data + kHeader, size - kHeader})) {
        behaviour->BindMembersAndRelease();
        behaviour->Activate();
        scene.NodeLoadedEvent().Fire();
        node.Frames(24);
        scene.NodeLoadedEvent().Fire();
        node.Frames(4);
        scene.NodeLeavingEvent().Fire();
        behaviour->Deactivate();
        behaviour.reset();
        node.Frames(4);
    }
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    testkit::MemberLines lines;
    lines.String("m_player_personality_testDone_variable", state + "done")
        .String("m_player_personality_type", state + "guide")
        .String("m_handline_background", node + "geo_0")
        .String("m_handline_glow", node + "stranger");
    for (std::size_t row = 0; row < TVAIHandLines::kRows; ++row) {
        lines.String(TVAIHandLines::kRowVariables[row], state + fuzz::Numbered("line", row));
        for (std::size_t column = 0; column < TVAIHandLines::kLengths; ++column)
            lines.String(TVAIObject::ElementName("m_handline", {row, column}),
                         node + fuzz::Numbered("geo", (row + column) % kDrawables));
    }
    const std::string text = lines.Text();

    std::vector<std::vector<std::byte>> seeds;
    for (const std::array<std::uint8_t, kHeader>& header :
         {std::array<std::uint8_t, kHeader>{0, 1, 2, 2, 3, 4, 5, 0, 1, 0},
          std::array<std::uint8_t, kHeader>{0, 1, 255, 5, 6, 255, 2, 3, 4, 0x06},
          std::array<std::uint8_t, kHeader>{0, 0, 1, 2, 2, 2, 2, 2, 2, 0}})
        seeds.push_back(fuzz::SeedOf(header, text));
    return seeds;
}
