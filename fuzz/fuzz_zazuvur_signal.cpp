// Binds and starts the Zazuvur tuning node and signal device from arbitrary
// member lines, game state and clock steps. The input: four bytes of the
// enable flag, the status and the device's power and flat-line flags, a byte
// whose bits give those cells another type, three clock steps (0.4 ms a
// count, so some are below a millisecond), four bytes of the saved selector
// position's f32; the rest are the member lines both behaviours read. The
// node holds panels, videos and rails (one without points) the lines may
// name. Two node-loaded events fire, frames run at the three steps, the
// device's switches are thrown, and the behaviours die before a last frame.
#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "core/object/invalid_cast.h"
#include "fuzz/behaviour_node.h"
#include "fuzz/fuzz_target.h"
#include "game/ages/zazuvur/signal_device.h"
#include "game/kit/behaviour_context.h"
#include "testkit/object_stream_writer.h"

namespace {

using namespace vt;

constexpr std::size_t kHeader = 12;
constexpr std::size_t kSteps = 3;
constexpr std::size_t kStepsAt = 5;
constexpr std::size_t kPositionAt = 8;
constexpr std::size_t kPanels = 4;
constexpr std::size_t kVideos = 3;
constexpr std::size_t kRails = 2;

constexpr std::array<fuzz::StateSpec, 5> kState = {{{"enable", TVValueKind::Bool},
                                                     {"status", TVValueKind::S32},
                                                     {"power", TVValueKind::Bool},
                                                     {"flat", TVValueKind::Bool},
                                                     {"position", TVValueKind::F32}}};

// The frames of one clock step each, the device's own update after the
// scene's, as the scene's update of its node objects would run it.
void Frames(fuzz::BehaviourNode& node, sounddevice* device, const std::uint8_t* steps)
{
    for (std::size_t i = 0; i < kSteps; ++i) {
        node.now += std::chrono::microseconds(400 * steps[i]);
        node.clock.Tick();
        node.scene.Update();
        if (device != nullptr)
            CallStoppingAtInvalidCast(device->Name(), [&] { device->Update(); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    fuzz::BehaviourNode node;
    TVScene& scene = node.scene;
    float position = 0;
    std::memcpy(&position, data + kPositionAt, sizeof position);
    const std::array<std::uint8_t, 5> bytes = {data[0], data[1], data[2], data[3], 0};
    fuzz::AddStateGroup(scene, "g", kState, bytes.data(), data[4], position);
    node.AddObjects(kPanels, kVideos, 0, 0, [](std::size_t) { return 0; });
    fuzz::AddRailsFirstStraight(node, kRails);

    const TVBehaviourContext context{.scene = scene, .clock = node.clock, .random = node.random,
                                     .cameras = &node.cameras};
    auto behaviour = std::make_unique<w5_z02_n031>(context);
    auto device = std::make_unique<sounddevice>(context);
    const std::span<const std::uint8_t> lines{data + kHeader, size - kHeader};
    if (!fuzz::BehaviourNode::LoadLines(*behaviour, lines) || !fuzz::BehaviourNode::LoadLines(*device, lines))
        return 0;
    for (TVAIObject* each : {static_cast<TVAIObject*>(behaviour.get()), static_cast<TVAIObject*>(device.get())}) {
        each->BindMembersAndRelease();
        CallStoppingAtInvalidCast(each->Name(), [&] { each->Activate(); });
    }
    scene.NodeLoadedEvent().Fire();
    Frames(node, device.get(), data + kStepsAt);
    scene.NodeLoadedEvent().Fire();
    CallStoppingAtInvalidCast(device->Name(), [&] {
        device->SetRemovePower((data[2] & 2) != 0);
        device->SetForceFlatLines((data[3] & 2) != 0);
    });
    Frames(node, device.get(), data + kStepsAt);
    behaviour.reset();
    device.reset();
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
    lines.String("m_removePowerVariable", state + "power")
        .String("m_forceFlatLinesVariable", state + "flat")
        .F32("m_signalDisplayTimeSlice", 0.5f)
        .F32("m_effectsPeriodVariation", 3.0f)
        .Integer("m_scrollingPeriod", "s32", 1000)
        .F32("m_scrollingRange", 2.0f)
        .Integer("m_fadingPeriod", "s32", 0)
        .Integer("m_fadingDuration", "s32", 40)
        .F32("m_fadingNbCycle", 4.0f)
        .Integer("m_shakingPeriod[0]", "s32", 3)
        .F32("m_shakingNbCycle[1]", 3e38f)
        .F32("m_movingDotSpeed[1]", 2.0f)
        .F32("m_movingDotPeriod[0]", -5.0f)
        .F32("m_movingDotPeriod[1]", 3e38f);
    const std::string text = lines.Text();
    std::vector<std::vector<std::byte>> seeds;
    for (const float position : {1.0f, 0.49995f, 7.0f}) {
        std::array<std::uint8_t, kHeader> header = {1, 2, 0, 3, 0, 1, 60, 255, 0, 0, 0, 0};
        std::memcpy(header.data() + kPositionAt, &position, sizeof position);
        seeds.push_back(fuzz::SeedOf(header, text));
    }
    return seeds;
}
