// Zone 03's wheels at their saved positions (rails clamped, videos by the
// fraction rule), the plan unrolled or rolled up with its frame rate, the
// plants, the puzzle's sounds repeating 5 to 12 seconds apart unless the
// puzzle was over, bad data, and the Vorer tab's wheels reaching the node
// after a reload.
#include "game/ages/vorer/zone03_wheels_plan_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/model/state_rules/vorer_rules.h"
#include "core/math/frame_fraction.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vorer/zone_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

constexpr std::string_view kPlanPath = "global.state.comm1_puzzle.isPlanDeroule";
constexpr std::string_view kPlanKeyFramePath = "global.state.vorer_keys.plan_kf";
constexpr std::string_view kOverPath = "global.state.vorer_puzzle_state.m_com1_done";
// Differs from frame 1, which the rolled-up plan shows, so the two states cannot be mistaken for
// each other.
constexpr std::uint32_t kPlanKeyFrame = 17;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gives the name by which an array's element is bound and looked up, so At("m_sounds", 0) is
// m_sounds[0].
std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }
// The tests count wheels from 0 and the variables from 1: index 0 is posWheel1 and index 2 is
// posWheel3.
std::string WheelPath(std::size_t i) { return "global.state.comm1_puzzle.posWheel" + std::to_string(i + 1); }

// Shared by the instrument and node 070, so both read the same three saved positions; one shows
// them as rails and the other as video frames.
void Wheels(ZoneCaseWriter& w, const std::array<float, 3>& positions)
{
    for (std::size_t i = 0; i < 3; ++i)
        w.Variable(At("m_posWheelName", i), {WheelPath(i), TVValueKind::F32, positions[i]});
    w.Objects("m_panelWheel", 3, ZoneKind::Panel).Objects("m_videoWheel", 3, ZoneKind::Video);
}

BehaviourCase Instrument(const std::array<float, 3>& positions = {0.25f, 0.5f, 0.75f})
{
    ZoneCaseWriter w(w2_instrument_music::kKey, {2, 3, 60});
    // These members are the behaviour's own positions, apart from the saved variables. The rail
    // test expects no rail at 0.5, so a node that used them in place of the saved values would
    // fail it.
    for (std::size_t i = 0; i < 3; ++i)
        w.Number(At("m_posWheel", i), "f32", "0.5");
    w.Objects("m_rail", 3, ZoneKind::Rail).UnusedArray("m_hotspotRail", 3, ZoneKind::LinkNode);
    w.UnusedArray("m_soundWheel", 3, ZoneKind::Sound);
    for (std::size_t i = 0; i < w2_instrument_music::kOmniResults; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            w.Number(TVAIObject::ElementName("m_resultatOmni", {i, j}), "u16", std::to_string(i + j));
    Wheels(w, positions);
    for (std::string_view member : {"m_shortNoteMin", "m_shortNoteMax", "m_longNoteMin", "m_longNoteMax",
                                    "m_timeCursorStop", "m_timeBeforeReset"})
        w.Number(member, "u16", "3");
    w.Number("m_deplacementTolerence", "f32", "0.1").Number("m_isDebug", "bool", "0");
    w.Objects("m_widgetText", 3, ZoneKind::Widget);
    return w.Done();
}

BehaviourCase Node070(bool unrolled, std::uint32_t fps, const std::array<float, 3>& positions = {0.25f, 0.5f, 0.75f})
{
    ZoneCaseWriter w(w2_z03_n070::kKey, {2, 3, 70});
    w.Variable("m_plan_derouleVariable", {std::string(kPlanPath), TVValueKind::Bool, unrolled});
    Wheels(w, positions);
    w.Object("m_h_to_w2_z03_n100", ZoneKind::Hotspot).Object("m_plan_panel", ZoneKind::Panel);
    w.Object("m_plan_panel_state", ZoneKind::Video);
    w.Variable("m_plan_panel_state_kf", {std::string(kPlanKeyFramePath), TVValueKind::U32, std::int64_t{kPlanKeyFrame}});
    w.Unused("m_plan_rail", ZoneKind::Rail).Object("m_plan_hotspot", ZoneKind::LinkNode);
    w.Number("m_plan_fps", "u32", std::to_string(fps));
    return w.Done();
}

BehaviourCase Plants()
{
    ZoneCaseWriter w(w2_z03_n050::kKey, {2, 3, 50});
    w.Objects("m_plante_panel", 2, ZoneKind::Panel).Objects("m_plante_panel_state", 2, ZoneKind::Video);
    // Both plants take their key frame from one variable, so the same row is given twice with the
    // same value.
    for (std::size_t i = 0; i < 2; ++i)
        w.Variable(At("m_plante_panel_state_kf", i), {"global.state.vorer_keys.plant_kf", TVValueKind::U32, std::int64_t{1}});
    w.UnusedArray("m_plante_rail", 2, ZoneKind::Rail).Objects("m_plante_hotspot", 2, ZoneKind::LinkNode);
    w.Object("m_h_to_w2_z03_n100", ZoneKind::Hotspot);
    return w.Done();
}

BehaviourCase PuzzleSounds(bool over)
{
    ZoneCaseWriter w(w2_z03_n073::kKey, {2, 3, 73});
    w.Objects("m_sounds", w2_z03_n073::kSounds, ZoneKind::Sound);
    w.Variable("m_puzzle_over_variable", {std::string(kOverPath), TVValueKind::Bool, over});
    return w.Done();
}

TEST(Zone03Wheels, PutTheRailsAtTheSavedPositionsClampedAndHideTheTexts)
{
    struct Row {
        std::string_view name;
        std::array<float, 3> saved;
        std::array<float, 3> rails;
        bool logged;
    };
    // Out of range values go to the nearer end, -1 to 0 and 2 to 1. NaN compares false with both
    // ends, so it needs a rule of its own, and it ends at 0.
    const Row rows[] = {
        {"within 0..1", {0.0f, 0.4f, 1.0f}, {0.0f, 0.4f, 1.0f}, false},
        {"NaN, -1 and 2", {kNaN, -1.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = Instrument(row.saved);
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(RailAt(*bed, At("m_rail", i)), row.rails[i]);
            EXPECT_EQ(ShownOn(*bed, At("m_panelWheel", i)), ObjectNamed(*bed, At("m_videoWheel", i)));
            EXPECT_FALSE(DrawableVisible(*bed, At("m_widgetText", i)));
        }
        const std::string log = bed->LogSinceStart();
        EXPECT_EQ(log.find("outside 0..1") != std::string::npos, row.logged) << log;
        // Logged once per object, however many wheels and activations.
        if (row.logged) {
            // The first and the last match lie at the same place, so the text occurs once although
            // all three wheels of this row are out of range.
            EXPECT_EQ(log.find("outside 0..1"), log.rfind("outside 0..1"));
        }
    }
}

TEST(Zone03Wheels, Node070ShowsTheWheelVideosAtTheirFractionsAndThePlanByItsState)
{
    struct Row {
        std::string_view name;
        std::array<float, 3> saved;
        bool unrolled;
        std::uint32_t fps;
        std::uint32_t planFrame;
        bool planPanelEnabled, planLinkShown, wayShown;
    };
    // Rolled up, the plan's panel is disabled and both its link and the way to n100 are shown;
    // unrolled, all three are reversed. The third row adds unusable wheel positions, which must
    // not disturb the plan.
    const Row rows[] = {
        {"rolled up, 12 fps", {0.25f, 0.5f, 0.75f}, false, 12, 1, false, true, true},
        {"unrolled at its key frame, 12 fps", {0.25f, 0.5f, 0.75f}, true, 12, kPlanKeyFrame, true, false, false},
        {"unrolled, fps 0 holds the frame", {kNaN, -1.0f, 2.0f}, true, 0, kPlanKeyFrame, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = Node070(row.unrolled, row.fps, row.saved);
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ShownOn(*bed, At("m_panelWheel", i)), ObjectNamed(*bed, At("m_videoWheel", i)));
            // The expected frame comes from the shared fraction rule, so this checks that the node
            // applies it to the saved value as it stands, NaN, -1 and 2 included; it does not
            // check the rule's own numbers.
            EXPECT_EQ(VideoNamed(*bed, At("m_videoWheel", i))->CurrentFrame(),
                      FrameOfVideoFraction(kZoneVideoFrames, row.saved[i]));
        }
        TVVideo* plan = VideoNamed(*bed, "m_plan_panel_state");
        EXPECT_EQ(ShownOn(*bed, "m_plan_panel"), plan);
        EXPECT_EQ(plan->CurrentFrame(), row.planFrame);
        EXPECT_DOUBLE_EQ(plan->Fps(), row.fps);
        EXPECT_EQ(ObjectShown(*bed, "m_plan_panel"), row.planPanelEnabled);
        EXPECT_EQ(ObjectShown(*bed, "m_plan_hotspot"), row.planLinkShown);
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z03_n100"), row.wayShown);
        // A playing plan at fps 0 stays on its frame.
        VideoPlay(plan);
        const std::uint32_t playedFrom = plan->CurrentFrame();
        // 10 frames are 0.2 s, which at 12 fps is 2.4 video frames, enough to leave the starting
        // one. The comparison works both ways: a plan at 12 fps must move and one at 0 must not.
        bed->Frames(10);
        EXPECT_EQ(plan->CurrentFrame() == playedFrom, row.fps == 0);
    }
}

TEST(Zone03Wheels, ThePlantsShowTheirStatesAndShutTheWayToN100)
{
    auto bed = LoadedCase(Plants());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(ShownOn(*bed, At("m_plante_panel", i)), ObjectNamed(*bed, At("m_plante_panel_state", i)));
    EXPECT_TRUE(ObjectShown(*bed, "m_plante_hotspot[0]"));
    // The two plants do not start alike: the first can be used and the second cannot, and the way
    // to n100 is shut with them.
    EXPECT_FALSE(ObjectShown(*bed, "m_plante_hotspot[1]"));
    EXPECT_FALSE(ObjectShown(*bed, "m_h_to_w2_z03_n100"));
}

TEST(Zone03Sounds, EachSoundRepeatsFiveToTwelveSecondsApartUnlessThePuzzleWasOver)
{
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "not over");
        const BehaviourCase c = PuzzleSounds(over);
        auto bed = LoadedCase(c);
        // Starting from 0 makes the first play obey the same bounds, measured from the load: no
        // sound may be heard in the first 5 seconds.
        std::array<double, w2_z03_n073::kSounds> last{};
        std::array<std::size_t, w2_z03_n073::kSounds> plays{};
        constexpr int kFrames = 3000;  // 60 s
        for (int frame = 1; frame <= kFrames; ++frame) {
            bed->Frame();
            const double now = frame * BehaviourTestBed::kFrameStep;
            for (std::size_t i = 0; i < w2_z03_n073::kSounds; ++i) {
                const std::size_t starts = bed->sound.Sound(ObjectOf(At("m_sounds", i)))->Starts();
                if (starts == plays[i])
                    continue;
                ASSERT_EQ(starts, plays[i] + 1);
                EXPECT_GE(now - last[i], 5.0 - 1e-3) << "sound " << i;
                // The upper bound allows one extra frame, because a countdown that runs out
                // between frames is noticed at the next one.
                EXPECT_LE(now - last[i], 12.0 + BehaviourTestBed::kFrameStep + 1e-3) << "sound " << i;
                plays[i] = starts;
                last[i] = now;
            }
        }
        for (std::size_t i = 0; i < w2_z03_n073::kSounds; ++i) {
            // The longest gap is 12.02 s, so the plays come at 12.02, 24.04, 36.06 and 48.08 s at
            // the latest and a fifth could fall at 60.10, past the end. Four is therefore the most
            // that can be demanded of 60 s.
            if (over)
                EXPECT_EQ(plays[i], 0u);
            else
                EXPECT_GE(plays[i], 4u);
        }
        // The variable is read at activation only.
        if (!over) {
            bed->State(kOverPath)->Value()->SetBool(true);
            const std::size_t before = bed->sound.Sound(ObjectOf("m_sounds[0]"))->Starts();
            // 700 frames are 14 s, longer than the longest gap, so a sound still repeating must
            // start at least once more.
            bed->Frames(700);
            EXPECT_GT(bed->sound.Sound(ObjectOf("m_sounds[0]"))->Starts(), before);
        }
    }
}

TEST(Zone03Wheels, BadDataEndsInItsFallbackWithoutACrash)
{
    // Node 070 is taken in both plan states and with a running and a zero frame rate. The sounds
    // are taken with the puzzle not over, the state in which they play.
    const BehaviourCase cases[] = {Instrument(), Node070(true, 12), Node070(false, 0), Plants(), PuzzleSounds(false)};
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

TEST(Zone03Wheels, TheTabsWheelsReachTheRailsAndVideosAfterAReload)
{
    for (std::string_view key : {w2_instrument_music::kKey, w2_z03_n070::kKey}) {
        SCOPED_TRACE(key);
        // Both cases start with wheels at 0.25, 0.5 and 0.75. None of the edited values below
        // equals its wheel's old one, so a node that kept its old positions would fail.
        const BehaviourCase c = key == w2_instrument_music::kKey ? Instrument() : Node070(false, 12);
        auto bed = LoadedCase(c);
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        VorerSetWheel1(v, 0.1f);
        VorerSetWheel2(v, 0.9f);
        VorerSetWheel3(v, 0.0f);
        // The nodes place their wheels on activation, so the edits show after the reload.
        bed->Reload();
        const std::array<float, 3> now = {0.1f, 0.9f, 0.0f};
        for (std::size_t i = 0; i < 3; ++i) {
            // The variable is read back first, which separates an edit that never reached the
            // state from a node that did not follow it.
            const float saved = GetVariableF32(bed->State(WheelPath(i)), nullptr);
            EXPECT_FLOAT_EQ(saved, now[i]);
            // Node 070 has no wheel rails, so its wheels are checked by the frames of their
            // videos.
            if (key == w2_instrument_music::kKey)
                EXPECT_FLOAT_EQ(RailAt(*bed, At("m_rail", i)), saved);
            else
                EXPECT_EQ(VideoNamed(*bed, At("m_videoWheel", i))->CurrentFrame(), FrameOfVideoFraction(kZoneVideoFrames, saved));
        }
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
