// The tuning node of Zazuvur by day at each load: the selector at one of its
// three stops from the saved position, the tuning sliders centred and
// flagged, the targets normalised, the done flag from the status.
#include "game/ages/zazuvur/signal_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

constexpr TVNodeLocation kTuningNode{5, 2, 31};
const std::string kPosition = "global.state.sound_puzzle.slider_position";
const std::string kEnable = "global.state.sound_puzzle.is_enable";
const std::string kStatus = "global.state.sound_puzzle.puzzle_status";

NodeRecipe TuningNode(float span)
{
    // The members name objects with this node prefix, while the builder below makes the same
    // objects under their short names.
    const std::string n = "w5_z02_n031.";
    testkit::MemberLines lines;
    lines.String("m_sliderPositionVariable", kPosition)
        .String("m_enableVariable", kEnable)
        .String("m_statusVariable", kStatus);
    // The four controls have a panel and a rail each but share one video, so a panel's source can
    // be compared with a single object.
    for (int k = 0; k < 4; ++k) {
        const std::string prefix = "m_controls[" + std::to_string(k) + "].";
        lines.String(prefix + "m_pannel", n + "slider" + std::to_string(k))
            .String(prefix + "m_video", n + "slider_video")
            .String(prefix + "m_rail", n + "rail" + std::to_string(k));
    }
    lines.String("m_signalFrontPannels[0]", n + "front").String("m_signalFrontPannelsState[0]", n + "state");
    lines.String("m_button_signal", n + "button").String("m_button_signal_state", n + "state");
    // The second element acts as a width, not as an upper end: the target amplitude of 3 is
    // expected to normalise to (3 - 1) / 4 = 0.5 for a span of 4.
    lines.F32("m_signalAmplitudeRange[0]", 1.0f).F32("m_signalAmplitudeRange[1]", span);
    lines.F32("m_targetSignalSettings[1][0].m_amplitude", 3.0f);
    return NodeRecipe()
        .Objects([](NodeBuilder& b) {
            for (int k = 0; k < 4; ++k) {
                b.Panel("slider" + std::to_string(k));
                b.Rail("rail" + std::to_string(k), {0, 1});
            }
            b.Video("slider_video", 9);
            b.Video("state", 2);
            b.Panel("front");
            b.Panel("button");
        })
        .Behaviour(std::string(w5_z02_n031::kKey), std::move(lines));
}

// Position, status and enable are saved state and span goes into the recipe; index, selector, done
// and normalised are what the load must give. The index does not follow the position: stop 0 is at
// 0, stop 1 at 1 and stop 2 at 0.5.
struct StartCase {
    const char* what;
    double position;
    std::int64_t status;
    bool enable;
    float span;
    std::uint32_t index;
    float selector;
    std::uint32_t done;
    float normalised;
};

TEST(TuningNode, EveryLoadPlacesTheSelectorAtAStopAndCentresTheTuningSliders)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.49995 is 0.00005 from the centre and is taken as 0.5, while 0.4 is too far off and goes to
    // 0, as 0.7 goes to 1. Done is 1 for status 2 alone among these rows; status 5 is kept as it
    // is and leaves done at 0.
    const StartCase cases[] = {
        {"centre within tolerance", 0.49995, 0, true, 4.0f, 2, 0.5f, 0, 0.5f},
        {"low rounds to 0", 0.4, 1, false, 4.0f, 0, 0.0f, 0, 0.5f},
        {"high rounds to 1", 0.7, 2, true, 4.0f, 1, 1.0f, 1, 0.5f},
        {"unknown status keeps done", 1.0, 5, true, 4.0f, 1, 1.0f, 0, 0.5f},
        {"no number", nan, 0, true, 4.0f, 0, 0.0f, 0, 0.5f},
        {"below the travel", -3.0, 0, true, 4.0f, 0, 0.0f, 0, 0.5f},
        {"past the travel", 7.0, 0, true, 0.0f, 1, 1.0f, 0, 0.0f},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        BehaviourTestBed bed;
        // The state is set once, outside the load loop, so the second load starts from the cells
        // as the first left them and must come to the same result.
        bed.SetState({{kPosition, TVValueKind::F32, c.position},
                      {kEnable, TVValueKind::Bool, c.enable},
                      {kStatus, TVValueKind::U32, c.status}});
        for (int load = 0; load < 2; ++load) {
            bed.Load(kTuningNode, TuningNode(c.span));
            // The behaviour is looked up again after each load, so no pointer is carried from one
            // load to the next.
            auto* node = bed.Find<w5_z02_n031>(w5_z02_n031::kKey);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->SelectorIndex(), c.index);
            // Exact comparison of floats works here because the stops 0, 0.5 and 1 have exact
            // binary forms.
            EXPECT_EQ(node->SelectorPosition(), c.selector);
            // Slider 3 is the selector, so its own position, its rail and the node's selector
            // position have to agree.
            EXPECT_EQ(node->Slider(3).Position(), c.selector);
            EXPECT_EQ(bed.Find<TVRail>("rail3")->Position(), c.selector);
            // The first three sliders do the tuning: they start at 0.5 whatever was saved, with
            // both flags set, unlike the selector, whose first flag stays 0.
            for (std::uint32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(node->Slider(k).Position(), 0.5f);
                EXPECT_EQ(node->Slider(k).ControlIndex(), k);
                EXPECT_EQ(node->Slider(k).FirstFlag(), 1);
                EXPECT_EQ(node->Slider(k).SecondFlag(), 1);
            }
            EXPECT_EQ(node->Slider(3).FirstFlag(), 0);
            EXPECT_EQ(node->Enabled(), c.enable ? 1 : 0);
            EXPECT_EQ(node->Status(), c.status);
            EXPECT_EQ(node->Done(), c.done);
            EXPECT_EQ(node->Activity(), 0);
            // With a span of 0 the expected value is 0 and not the result of a division by zero.
            // The amplitude read from the members keeps its 3 beside the normalised one.
            EXPECT_EQ(node->Target(1, 0).normalisedAmplitude, c.normalised);
            EXPECT_EQ(node->Target(1, 0).m_amplitude, 3.0f);
            // The front panel and the button name the same video, so both have to show one object.
            EXPECT_EQ(bed.Find<TVVideoSurface>("front")->CurrentSource(), bed.Find<TVBase>("state"));
            EXPECT_EQ(bed.Find<TVVideoSurface>("button")->CurrentSource(), bed.Find<TVBase>("state"));
            EXPECT_EQ(bed.Find<TVVideoSurface>("slider0")->CurrentSource(), bed.Find<TVBase>("slider_video"));
        }
    }
}

TEST(TuningNode, WithoutLinesOrStateItStartsAtTheFirstStop)
{
    BehaviourTestBed bed;
    // The recipe has neither objects nor member lines and no state is set, so the values below are
    // the start's own defaults: the tuning sliders still centre, but the selector stays at 0.
    bed.Load(kTuningNode, NodeRecipe().Behaviour(std::string(w5_z02_n031::kKey), testkit::MemberLines()));
    auto* node = bed.Find<w5_z02_n031>(w5_z02_n031::kKey);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->SelectorIndex(), 0u);
    EXPECT_EQ(node->Slider(3).Position(), 0.0f);
    EXPECT_EQ(node->Slider(0).Position(), 0.5f);
    EXPECT_EQ(node->Enabled(), 0);
}

// Every member the tuning node reads, each naming an object of its node or
// a variable of the game state: the selector saved at 1.0, enabled, begun.
BehaviourCase TuningCase()
{
    NightCaseWriter w(w5_z02_n031::kKey, kTuningNode);
    w.Variable("m_sliderPositionVariable", kPosition, TVValueKind::F32, 1.0);
    w.Variable("m_enableVariable", kEnable, TVValueKind::Bool, true);
    // The status cell is S32 here and U32 in the load test above, so the node meets both kinds.
    w.Variable("m_statusVariable", kStatus, TVValueKind::S32, std::int64_t{1});
    // Builds the name of one array element, such as m_controls[3]; names with two indices call
    // ElementName directly.
    const auto e = [](std::string_view m, std::size_t i) { return TVAIObject::ElementName(m, {i}); };
    for (std::size_t i = 0; i < 2; ++i) {
        w.Object(e("m_signalFrontPannels", i), NightObject::Panel)
            .Object(e("m_signalFrontPannelsState", i), NightObject::Video)
            .Object(e("m_signalBackPannels", i), NightObject::Panel)
            .Object(e("m_signalBackPannelsState", i), NightObject::Video);
        // Offset 1 and width 2 keep each range usable: a target of 3 normalises to (3 - 1) / 2 =
        // 1.
        for (std::string_view range : {"m_signalAmplitudeRange", "m_signalFrequencyRange", "m_signalPhaseRange"})
            w.Number(e(range, i), "f32", i == 0 ? "1" : "2");
        for (std::size_t j = 0; j < 2; ++j)
            for (std::string_view quantity : {"m_amplitude", "m_frequency", "m_phase"})
                w.Number(TVAIObject::ElementName("m_targetSignalSettings", {i, j}) + "." + std::string(quantity), "f32",
                         "3");
        // Unused takes names alone: these members are part of the manifest but get no value in
        // this case.
        w.Unused({e("m_helpIntroductionVoice", i), e("m_helpReIntroductionVoices", i), e("m_helpCompletionVoices", i)});
        for (std::size_t k = 0; k < 4; ++k)
            for (std::string_view voice : ControlVoiceSet::kMembers)
                w.Unused({TVAIObject::ElementName("m_helpControlVoices", {i, k}) + "." + std::string(voice)});
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string prefix = e("m_controls", k) + ".";
        w.Object(prefix + "m_pannel", NightObject::Panel)
            .Object(prefix + "m_video", NightObject::Video)
            .Object(prefix + "m_rail", NightObject::Rail);
        w.Number(prefix + "m_initialPosition", "f32", "0.5").Number(prefix + "m_nbControlPoints", "s32", "3");
        w.Number(prefix + "m_repositionningSpeed", "f32", "1").Number(prefix + "contextualState", "s32", "4");
        w.Number(prefix + "grabState", "s32", "5");
    }
    w.Object("m_button_signal", NightObject::Panel).Object("m_button_signal_state", NightObject::Video);
    w.Unused({"m_soundDeviceRes", "m_completionVariable", "m_helpRegressionVoice"});
    // The current settings form a 2 by 3 table listed by whole element, unlike the 2 by 2 targets
    // above, which are given quantity by quantity.
    for (std::size_t a = 0; a < 2; ++a)
        for (std::size_t b = 0; b < 3; ++b)
            w.Unused({TVAIObject::ElementName("m_signalSettings", {a, b})});
    for (std::size_t i = 0; i < 3; ++i)
        w.Unused({e("m_helpFirstSelectionOfControl_Variables", i), e("m_helpFirstSelectionOfControl_Voices", i)});
    return w.Done();
}

TEST(TuningNode, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(TuningCase());
}

TEST(TuningNode, BadDataLeavesTheSelectorAtAStop)
{
    const BehaviourCase c = TuningCase();
    // The check runs once for each damaged copy of the case, so it asks only for bounds that hold
    // whatever the row has spoiled. A return, or a failed ASSERT, leaves the check of that row and
    // not the whole test.
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& bed, const RobustnessCase& row) {
        SCOPED_TRACE(row.name);
        auto* node = bed.Find<w5_z02_n031>(w5_z02_n031::kKey);
        ASSERT_NE(node, nullptr);
        EXPECT_LE(node->SelectorIndex(), 2u);
        EXPECT_GE(node->SelectorPosition(), 0.0f);
        EXPECT_LE(node->SelectorPosition(), 1.0f);
        // A member of another class stops the start where it is read (the
        // engine reports it); otherwise every slider is placed.
        if (row.name == "members of another class")
            return;
        // The two positions are compared with each other and not with 1.0, since a row may have
        // spoiled the saved position.
        EXPECT_EQ(node->Slider(3).Position(), node->SelectorPosition());
        EXPECT_EQ(node->Slider(0).Position(), 0.5f);
    });
}

}  // namespace
}  // namespace vt::gametest
