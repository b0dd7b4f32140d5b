// Binds and starts the Zazuvur tuning node from arbitrary member lines and
// game state. The input: three bytes of the enable flag, the status and a
// spare, a byte whose bits give those cells another type, four bytes of the
// saved selector position's f32; the rest are the behaviour's member lines.
// The node holds panels, videos and rails (one without points) the lines may
// name. Two node-loaded events fire, a frame runs and the behaviour dies.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/invalid_cast.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/zazuvur/signal_device.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 8;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 3;
constexpr std::size_t kRails = 2;

constexpr std::array<fuzz::StateSpec, 4> kState = {{{"enable", TVValueKind::Bool},
                                                     {"status", TVValueKind::S32},
                                                     {"spare", TVValueKind::U32},
                                                     {"position", TVValueKind::F32}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    float position = 0;
    std::memcpy(&position, data + 4, sizeof position);
    const std::array<std::uint8_t, 4> bytes = {data[0], data[1], data[2], 0};
    fuzz::AddStateGroup(scene, "g", kState, bytes.data(), data[3], position);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    for (std::size_t i = 0; i < kRails; ++i) {
        auto rail = std::make_unique<TVRail>(node.events);
        if (i == 0)
            rail->SetPoints({{.position = {0, 0, 0}, .parameter = 0}, {.position = {1, 0, 0}, .parameter = 1}});
        node.Add(std::move(rail), fuzz::Numbered("rail", i));
    }

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = std::make_unique<w5_z02_n031>(context);
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, {data + kHeader, size - kHeader}))
        return 0;
    behaviour->BindMembersAndRelease();
    CallStoppingAtInvalidCast(behaviour->Name(), [&] { behaviour->Activate(); });
    scene.NodeLoadedEvent().Fire();
    scene.NodeLoadedEvent().Fire();
    node.Frames(1);
    behaviour.reset();
    node.Frames(1);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string node = std::string(fuzz::BehaviourNode::kName) + ".";
    const std::string state = "global.state.g.";
    testkit::MemberLines lines;
    lines.String("m_sliderPositionVariable", state + "position")
        .String("m_enableVariable", state + "enable")
        .String("m_statusVariable", state + "status");
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string prefix = "m_controls[" + std::to_string(k) + "].";
        lines.String(prefix + "m_pannel", node + fuzz::Numbered("panel", k))
            .String(prefix + "m_video", node + fuzz::Numbered("video", k % kVideos))
            .String(prefix + "m_rail", node + fuzz::Numbered("rail", k % kRails));
    }
    lines.String("m_signalFrontPannels[0]", node + fuzz::Numbered("panel", 0))
        .String("m_signalBackPannelsState[1]", node + fuzz::Numbered("video", 1))
        .String("m_button_signal", node + fuzz::Numbered("rail", 0))
        .F32("m_signalPhaseRange[1]", 0.0f)
        .F32("m_targetSignalSettings[1][1].m_phase", 2.0f);
    const std::string text = lines.Text();
    std::vector<std::vector<std::byte>> seeds;
    for (const float position : {1.0f, 0.49995f, 7.0f}) {
        std::array<std::uint8_t, kHeader> header = {1, 2, 0, 0, 0, 0, 0, 0};
        std::memcpy(header.data() + 4, &position, sizeof position);
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
