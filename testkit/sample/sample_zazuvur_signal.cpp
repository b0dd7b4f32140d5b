/*
 * Builds the content of the one signal machine node, which carries two behaviours: the tuning
 * puzzle and its sound device. Content describes both in one pass, the puzzle's lines first and
 * the device's after the second Behaviour call. The item list and the file writer each build that
 * content afresh, so they agree without sharing state.
 */
#include "testkit/sample/sample_zazuvur_signal.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

// Sizes the m_controls array; the last slider, index kSliders - 1, is treated differently below.
constexpr std::size_t kSliders = 4;
constexpr std::size_t kSignals = 2;

using NodeContent = SampleNodeContent;

// Takes no node name, since there is a single node; the name check is left to
// AddSampleZazuvurSignal.
NodeContent Content()
{
    NodeContent c(std::string(kSampleSignalNode),
                  {"zazuvur_", "zazuvur_signal", kSampleSignalVideoFrames, {-2.0f, 1.0f, 1.5f, 0.7f, 5}});
    c.Behaviour("w5_z02_n031");
    c.Lines()
        .String("m_sliderPositionVariable", "global.state.sound_puzzle.slider_position")
        .String("m_enableVariable", "global.state.sound_puzzle.is_enable")
        .String("m_statusVariable", "global.state.sound_puzzle.puzzle_status");
    for (std::size_t k = 0; k < kSliders; ++k) {
        // Slider k's members sit inside an array element, so the prefix ends in a dot:
        // "m_controls[0].m_rail" and so on.
        const std::string prefix = Indexed("m_controls", k) + ".";
        // The rails stand one unit apart and centred on 0: x is -1.5, -0.5, 0.5 and 1.5.
        const float x = -1.5f + static_cast<float>(k);
        c.Panel(prefix + "m_pannel", Numbered("signal_slider_panel", k));
        c.Video(prefix + "m_video", Numbered("signal_slider", k));
        c.Rail(prefix + "m_rail", Numbered("signal_rail", k), SmoothRailPoints({x, 5, 0}, {x, 5, 1}, {0, 0, 0.5f}));
        // Sliders 0 to 2 get 11 control points and the last one 3.
        c.Lines().Integer(prefix + "m_nbControlPoints", "s32", k == kSliders - 1 ? 3 : 11);
    }
    for (std::size_t i = 0; i < kSignals; ++i) {
        c.Panel(Indexed("m_signalFrontPannels", i), Numbered("signal_front_panel", i));
        c.Video(Indexed("m_signalFrontPannelsState", i), Numbered("signal_front_state", i));
        c.Panel(Indexed("m_signalBackPannels", i), Numbered("signal_back_panel", i));
        c.Video(Indexed("m_signalBackPannelsState", i), Numbered("signal_back_state", i));
    }
    c.Panel("m_button_signal", "signal_button_panel");
    c.Video("m_button_signal_state", "signal_button_state");
    // Each quantity from an offset over a span; the targets inside them.
    for (std::string_view range : {"m_signalAmplitudeRange", "m_signalFrequencyRange", "m_signalPhaseRange"})
        c.Lines().F32(Indexed(range, 0), 1.0f).F32(Indexed(range, 1), 4.0f);
    // The step runs 0, 1, 2, 3 over the four targets, so no two are alike: amplitudes are 2 to 5
    // and frequencies 1.5 to 4.5, while the phase stays 3. An offset of 1 and a span of 4 reach
    // from 1 to 5, so the last amplitude lies right on the edge and a larger step would leave the
    // range.
    for (std::size_t i = 0; i < kSignals; ++i)
        for (std::size_t j = 0; j < 2; ++j) {
            const std::string prefix = Indexed(Indexed("m_targetSignalSettings", i), j) + ".";
            const float step = static_cast<float>(i * 2 + j);
            c.Lines().F32(prefix + "m_amplitude", 2.0f + step)
                .F32(prefix + "m_frequency", 1.5f + step)
                .F32(prefix + "m_phase", 3.0f);
        }

    // Starts the second behaviour; the lines from here on are the device's, so puzzle lines belong
    // above this call.
    c.Behaviour("sounddevice");
    c.Lines()
        .String("m_removePowerVariable", "global.state.sound_puzzle.sound_device_remove_power")
        .String("m_forceFlatLinesVariable", "global.state.sound_puzzle.sound_device_force_flatlines")
        .F32("m_signalDisplayTimeSlice", 0.5f)
        .F32("m_effectsPeriodVariation", 0.5f)
        .Integer("m_scrollingPeriod", "s32", 2000)
        .F32("m_scrollingRange", 1.0f)
        .Integer("m_fadingPeriod", "s32", 3000)
        .Integer("m_fadingDuration", "s32", 400)
        .F32("m_fadingMinValue", 0.2f)
        .F32("m_fadingNbCycle", 3.0f);
    // The two entries differ in the shaking period alone: 1500 for index 0 and 2500 for index 1.
    // The cast keeps that sum in signed 64-bit arithmetic instead of size_t.
    for (std::size_t i = 0; i < 2; ++i)
        c.Lines()
            .Integer(Indexed("m_shakingPeriod", i), "s32", 1500 + 1000 * static_cast<std::int64_t>(i))
            .Integer(Indexed("m_shakingDuration", i), "s32", 300)
            .F32(Indexed("m_shakingRange", i), 0.1f)
            .F32(Indexed("m_shakingNbCycle", i), 4.0f)
            .F32(Indexed("m_movingDotSpeed", i), 2.0f)
            .F32(Indexed("m_movingDotRadius", i), 0.05f)
            .F32(Indexed("m_movingDotPeriod", i), 1200.0f);
    return c;
}

}  // namespace

std::vector<std::string> SampleZazuvurSignalItems()
{
    return Content().Items();
}

// For any other node nodeFiles is left as it was, so it can be called for each node in turn.
void AddSampleZazuvurSignal(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    if (nodeName == kSampleSignalNode)
        Content().AddTo(nodeFiles);
}

}  // namespace vt::testkit
