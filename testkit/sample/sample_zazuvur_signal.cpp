#include "testkit/sample/sample_zazuvur_signal.h"

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_node_content.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kRailTypeId = 31;
constexpr std::string_view kVideoFile = "zazuvur_signal.bik";
constexpr std::string_view kTuningKey = "w5_z02_n031";
constexpr std::string_view kDeviceKey = "sounddevice";
constexpr std::size_t kSliders = 4;
constexpr std::size_t kSignals = 2;

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

std::string BehaviourItem(std::string_view key)
{
    return "ai/" + std::string(key) + "/" + std::string(key) + ".ai";
}

struct NodeContent {
    std::vector<std::string> videos;
    std::vector<std::string> panels;
    std::vector<std::string> rails;
    MemberLines tuning;
    MemberLines device;
};

NodeContent Content()
{
    NodeContent c;
    const std::string node = std::string(kSampleSignalNode) + ".";
    const auto object = [&](std::vector<std::string>& into, std::string_view member, std::string name) {
        c.tuning.String(member, node + name);
        into.push_back(std::move(name));
    };
    c.tuning.String("m_sliderPositionVariable", "global.state.sound_puzzle.slider_position")
        .String("m_enableVariable", "global.state.sound_puzzle.is_enable")
        .String("m_statusVariable", "global.state.sound_puzzle.puzzle_status");
    for (std::size_t k = 0; k < kSliders; ++k) {
        const std::string prefix = Indexed("m_controls", k) + ".";
        object(c.panels, prefix + "m_pannel", Numbered("signal_slider_panel", k));
        object(c.videos, prefix + "m_video", Numbered("signal_slider", k));
        object(c.rails, prefix + "m_rail", Numbered("signal_rail", k));
        c.tuning.Integer(prefix + "m_nbControlPoints", "s32", k == kSliders - 1 ? 3 : 11);
    }
    for (std::size_t i = 0; i < kSignals; ++i) {
        object(c.panels, Indexed("m_signalFrontPannels", i), Numbered("signal_front_panel", i));
        object(c.videos, Indexed("m_signalFrontPannelsState", i), Numbered("signal_front_state", i));
        object(c.panels, Indexed("m_signalBackPannels", i), Numbered("signal_back_panel", i));
        object(c.videos, Indexed("m_signalBackPannelsState", i), Numbered("signal_back_state", i));
    }
    object(c.panels, "m_button_signal", "signal_button_panel");
    object(c.videos, "m_button_signal_state", "signal_button_state");
    // Each quantity from an offset over a span; the targets inside them.
    for (std::string_view range : {"m_signalAmplitudeRange", "m_signalFrequencyRange", "m_signalPhaseRange"})
        c.tuning.F32(Indexed(range, 0), 1.0f).F32(Indexed(range, 1), 4.0f);
    for (std::size_t i = 0; i < kSignals; ++i)
        for (std::size_t j = 0; j < 2; ++j) {
            const std::string prefix = Indexed(Indexed("m_targetSignalSettings", i), j) + ".";
            const float step = static_cast<float>(i * 2 + j);
            c.tuning.F32(prefix + "m_amplitude", 2.0f + step)
                .F32(prefix + "m_frequency", 1.5f + step)
                .F32(prefix + "m_phase", 3.0f);
        }

    c.device.String("m_removePowerVariable", "global.state.sound_puzzle.sound_device_remove_power")
        .String("m_forceFlatLinesVariable", "global.state.sound_puzzle.sound_device_force_flatlines")
        .F32("m_signalDisplayTimeSlice", 0.5f)
        .F32("m_effectsPeriodVariation", 0.5f)
        .Integer("m_scrollingPeriod", "s32", 2000)
        .F32("m_scrollingRange", 1.0f)
        .Integer("m_fadingPeriod", "s32", 3000)
        .Integer("m_fadingDuration", "s32", 400)
        .F32("m_fadingMinValue", 0.2f)
        .F32("m_fadingNbCycle", 3.0f);
    for (std::size_t i = 0; i < 2; ++i)
        c.device.Integer(Indexed("m_shakingPeriod", i), "s32", 1500 + 1000 * static_cast<std::int64_t>(i))
            .Integer(Indexed("m_shakingDuration", i), "s32", 300)
            .F32(Indexed("m_shakingRange", i), 0.1f)
            .F32(Indexed("m_shakingNbCycle", i), 4.0f)
            .F32(Indexed("m_movingDotSpeed", i), 2.0f)
            .F32(Indexed("m_movingDotRadius", i), 0.05f)
            .F32(Indexed("m_movingDotPeriod", i), 1200.0f);
    return c;
}

std::vector<std::byte> SliderRail(const std::string& name, std::size_t k)
{
    RailData rail;
    rail.name = name;
    const float x = -1.5f + static_cast<float>(k);
    rail.points = {{{x, 5, 0}, {}, {0, 0, 0.5f}, 0}, {{x, 5, 1}, {0, 0, -0.5f}, {}, 1}};
    return ObjectRecord(kRailTypeId, RailRecord(rail));
}

}  // namespace

std::vector<std::string> SampleZazuvurSignalItems()
{
    const NodeContent content = Content();
    std::vector<std::string> items;
    for (const std::string& video : content.videos)
        items.push_back(ItemOf(video));
    for (const std::string& panel : content.panels)
        items.push_back(ItemOf(panel));
    for (const std::string& rail : content.rails)
        items.push_back(ItemOf(rail));
    items.push_back(BehaviourItem(kTuningKey));
    items.push_back(BehaviourItem(kDeviceKey));
    return items;
}

void AddSampleZazuvurSignal(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    if (nodeName != kSampleSignalNode)
        return;
    const NodeContent content = Content();
    nodeFiles.push_back({"video/" + std::string(kVideoFile) + ".alt",
                         WriteAltFile({kSampleSignalVideoFrames, kVideoFps, 1, {1}, {}}),
                         {},
                         {}});
    for (const std::string& video : content.videos)
        nodeFiles.push_back({ItemOf(video),
                             ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                                          VideoRecord({video, "/node/video/" + std::string(kVideoFile), 0, 0, 0, {}})),
                             {},
                             {}});
    for (std::size_t i = 0; i < content.panels.size(); ++i) {
        VideoSurfaceFields fields;
        fields.name = content.panels[i];
        // Rows in front of the start view, which looks along +Y with +Z up.
        fields.position = {-2.0f + static_cast<float>(i % 5), 5, 1.5f - 0.7f * static_cast<float>(i / 5)};
        fields.width = 0.8f;
        fields.height = 0.6f;
        nodeFiles.push_back({ItemOf(content.panels[i]),
                             ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)),
                             {},
                             {}});
    }
    for (std::size_t k = 0; k < content.rails.size(); ++k)
        nodeFiles.push_back({ItemOf(content.rails[k]), SliderRail(content.rails[k], k), {}, {}});
    nodeFiles.push_back({BehaviourItem(kTuningKey), content.tuning.Bytes(), {}, {}});
    nodeFiles.push_back({BehaviourItem(kDeviceKey), content.device.Bytes(), {}, {}});
}

}  // namespace vt::testkit
