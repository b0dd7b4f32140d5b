// The Vizev's zone 06 instrument loaded in its nodes: the lever and dial,
// each roulette's frames, strings and rail by its position (one string on
// roulette 1, positions without frames), the camera limits until the node is
// left, each ball's frame by its value; and bad data.
#include "game/ages/vizev/zone06_dial_roulettes_balls.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/model/state_rules/vizev_rules.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/video/video.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/node_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Kind = NodeCaseWriter::Kind;
using Roulettes = w3_z06_n080;
using Balls = w3_z06_n091;

// The index counts from 0 while the state's names count from 1, so index 0 gives roulette1State.
std::string RouletteStatePath(std::size_t i)
{
    return "global.state.tuning_puzzle.roulette" + std::to_string(i + 1) + "State";
}
// The names lie four apart from 3 on: ball 0 ends in 3, ball 1 in 7 and ball 5 in 23.
std::string BallPath(std::size_t b)
{
    return "global.state.revavokey_puzzle.good_sol_ball_color_at_" + std::to_string(4 * b + 3);
}
std::string At(std::string_view member, std::initializer_list<std::size_t> indices)
{
    return TVAIObject::ElementName(member, indices);
}
// Frames by table: roulette part p of roulette i at position s, string c.
std::int32_t RouletteFrame(std::size_t p, std::size_t i, std::size_t s)
{
    // Within one video each position has its own frame, so a wrong position shows up as a wrong
    // frame. Part 0 of roulette 0 at position 6 is frame 1 + 0 + 0 + 6 = 7. Different videos share
    // numbers, so a frame alone does not tell which video was set.
    return static_cast<std::int32_t>(1 + p + 2 * i + s);
}
std::int32_t StringFrame(std::size_t i, std::size_t c, std::size_t s)
{
    // String 1 of roulette 0 at position 3 is frame 10 + 0 + 1 + 3 = 14.
    return static_cast<std::int32_t>(10 + 3 * i + c + s);
}
// The second index is the place in the key frame table, not the ball's value: ball 1 at index 4 is
// frame 2 + 1 + 12 = 15.
std::int32_t BallFrame(std::size_t b, std::size_t k) { return static_cast<std::int32_t>(2 + b + 3 * k); }

BehaviourCase DialCase()
{
    NodeCaseWriter w(w3_z06_n071::kKey, {3, 6, 71});
    w.Of(Kind::Panel, {"m_lever_panel", "m_cadran_panel"}).Of(Kind::Video, {"m_lever_panel_state", "m_cadran_panel_state"});
    w.Of(Kind::Rail, "m_rail").Float("m_railSensitivity", 1.0f).Number("m_last_frame_before_auto", 9);
    w.Unused({"m_cadran_decrinque_snd"});
    return w.Done();
}

// The positions are the raw values put in the state, one for each roulette. They may lie at or
// past kPositions, which is how a test asks for a position that has no key frames.
BehaviourCase RoulettesCase(std::array<std::int64_t, 3> positions)
{
    NodeCaseWriter w(Roulettes::kKey, {3, 6, 80});
    for (std::size_t i = 0; i < Roulettes::kRoulettes; ++i) {
        w.Variable(At("m_rouletteState_variable", {i}), RouletteStatePath(i), TVValueKind::U8, positions[i]);
        w.Of(Kind::Rail, At("m_rouletteRail", {i}));
        for (std::string_view part : {"m_manette_panel", "m_roulette_panel", "m_roulette_panel_part2"})
            w.Of(Kind::Panel, At(part, {i}));
        for (std::string_view video : {"m_manette_panel_video", "m_roulette_panel_video", "m_roulette_panel_video_part2"})
            w.Of(Kind::Video, At(video, {i}));
        for (std::size_t s = 0; s < Roulettes::kPositions; ++s) {
            w.KeyFrame(At("m_roulette_panel_video_kf", {i, s}), RouletteFrame(0, i, s));
            w.KeyFrame(At("m_roulette_panel_video_kf_part2", {i, s}), RouletteFrame(1, i, s));
        }
        // Each roulette is given all kStrings strings, also those past StringsOf(i). The surplus
        // ones have a panel, a video and frames like the others, so a test that finds their panels
        // empty knows the node left them out although their data was there.
        for (std::size_t c = 0; c < Roulettes::kStrings; ++c) {
            w.Of(Kind::Panel, At("m_corde_panel", {i, c})).Of(Kind::Video, At("m_corde_panel_video", {i, c}));
            for (std::size_t s = 0; s < Roulettes::kPositions; ++s)
                w.KeyFrame(At("m_corde_panel_video_kf", {i, c, s}), StringFrame(i, c, s));
        }
    }
    w.Of(Kind::Panel, "m_bouton_ascenseur_panel").Of(Kind::Video, "m_bouton_ascenseur_panel_state");
    w.Float("m_MinPitch", -30.0f).Float("m_MaxPitch", 10.0f).Float("m_MinYaw", 100.0f).Float("m_MaxYaw", 170.0f);
    for (std::size_t i = 0; i < Roulettes::kRoulettes; ++i)
        w.Number(At("m_goodCombo", {i}), 4);
    w.Float("m_reverseMultiplier", -1.0f);
    w.Unused({"m_isInstrumentTuned_variable", "m_ascenseur_panel", "m_ascenseur_panel_video"});
    BehaviourCase c = w.Done();
    // The limits are set on the finished case because StateOf looks the entries up in it; the
    // entries come from the Variable calls above.
    for (std::size_t i = 0; i < Roulettes::kRoulettes; ++i)
        StateOf(c, RouletteStatePath(i)).indexLimit = Roulettes::kPositions;
    return c;
}

// The values are raw state values such as 20 or 200. Balls::ValueIndex turns them into the index k
// of the key frames written here.
BehaviourCase BallsCase(std::array<std::int64_t, 6> values)
{
    NodeCaseWriter w(Balls::kKey, {3, 6, 91});
    for (std::size_t b = 0; b < Balls::kBalls; ++b) {
        w.Of(Kind::Panel, At("m_ball_panel", {b})).Of(Kind::Video, At("m_ball_panel_state", {b}));
        w.Variable(At("m_goodSolution_variable", {b}), BallPath(b), TVValueKind::U8, values[b]);
        for (std::size_t k = 0; k < Balls::kValues; ++k)
            w.KeyFrame(At("m_ball_panel_state_kf", {b, k}), BallFrame(b, k));
    }
    for (std::size_t i = 0; i < Balls::kSolutions; ++i)
        for (std::size_t b = 0; b < Balls::kBalls; ++b)
            w.Unused({At("m_possibleSolutions_variable", {i, b})});
    w.Unused({"m_isRevavoKeyVisited_variable", "m_numGoodSolutionsByPlayer_variable"});
    return w.Done();
}

TEST(ZoneSixInstrument, TheDialAndLeverShowTheirStatesAndTheRailStartsAtItsFirstPoint)
{
    BehaviourCase c = DialCase();
    BehaviourTestBed bed;
    bed.Load(c.node, RecipeOf(c));
    // The rail is moved away from its first point before the reload. Without this the checks for
    // point 0 below would also pass on a node that never touches its rail.
    bed.Find<TVRail>("m_rail")->GotoPoint(2);
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_cadran_panel"), ObjectNamed(bed, "m_cadran_panel_state"));
    EXPECT_EQ(ShownOn(bed, "m_lever_panel"), ObjectNamed(bed, "m_lever_panel_state"));
    // The rail is looked up after the reload, so no pointer from the earlier load is used.
    auto* rail = bed.Find<TVRail>("m_rail");
    EXPECT_EQ(rail->CurrentPoint(), 0u);
    EXPECT_FLOAT_EQ(rail->Position(), 0.0f);
}

TEST(ZoneSixInstrument, EachRouletteShowsItsPositionsFramesStringsAndRail)
{
    // These are the rail points of a default layout. They give the expected rail positions below,
    // so they have to match the layout the case is loaded with.
    const std::vector<float> points = NodeCaseLayout().railPoints;
    for (const std::array<std::int64_t, 3> positions :
         {std::array<std::int64_t, 3>{6, 2, 3}, {0, 16, 1}, {17, 255, 3}}) {
        SCOPED_TRACE(std::to_string(positions[0]) + " " + std::to_string(positions[1]) + " " +
                     std::to_string(positions[2]));
        auto bed = LoadedCase(RoulettesCase(positions));
        EXPECT_EQ(ShownOn(*bed, "m_bouton_ascenseur_panel"), ObjectNamed(*bed, "m_bouton_ascenseur_panel_state"));
        // Counts the roulettes whose position has no frames. Each is expected to give one warning
        // in all, not one for each of its videos.
        std::size_t beyond = 0;
        for (std::size_t i = 0; i < Roulettes::kRoulettes; ++i) {
            SCOPED_TRACE("roulette " + std::to_string(i));
            const auto s = static_cast<std::size_t>(positions[i]);
            const bool framed = s < Roulettes::kPositions;
            beyond += framed ? 0 : 1;
            EXPECT_EQ(ShownOn(*bed, At("m_manette_panel", {i})), ObjectNamed(*bed, At("m_manette_panel_video", {i})));
            for (std::size_t p = 0; p < 2; ++p) {
                const std::string video = p == 0 ? At("m_roulette_panel_video", {i}) : At("m_roulette_panel_video_part2", {i});
                const std::string panel = p == 0 ? At("m_roulette_panel", {i}) : At("m_roulette_panel_part2", {i});
                EXPECT_EQ(ShownOn(*bed, panel), ObjectNamed(*bed, video));
                // A video whose position has no frames must stay where loading put it. The video
                // named spare, which none of these members use, supplies that untouched frame for
                // comparison.
                EXPECT_EQ(FrameOf(*bed, video),
                          framed ? static_cast<std::uint32_t>(RouletteFrame(p, i, s)) : FrameOf(*bed, "spare"));
            }
            for (std::size_t c = 0; c < Roulettes::kStrings; ++c) {
                // Two conditions are kept apart: a string the roulette does not have shows nothing
                // on its panel, while one it has still shows its video when the position lacks
                // frames, just without a new frame.
                const bool strung = c < Roulettes::StringsOf(i);
                const std::string video = At("m_corde_panel_video", {i, c});
                EXPECT_EQ(ShownOn(*bed, At("m_corde_panel", {i, c})), strung ? ObjectNamed(*bed, video) : nullptr);
                EXPECT_EQ(FrameOf(*bed, video), strung && framed ? static_cast<std::uint32_t>(StringFrame(i, c, s))
                                                                 : FrameOf(*bed, "spare"));
            }
            // The rail takes the position whether or not it has frames; a
            // point past the last leaves it at its first.
            auto* rail = bed->Find<TVRail>(ObjectOf(At("m_rouletteRail", {i})));
            // The rail's limit is its own number of points, not kPositions. Position 255, for
            // example, falls back to point 0 when the layout has fewer points than that.
            const std::size_t point = s < points.size() ? s : 0;
            EXPECT_EQ(rail->CurrentPoint(), point);
            EXPECT_FLOAT_EQ(rail->Position(), points[point]);
            // The upper end of the range follows the point the rail was put on, while the lower
            // end stays at 1 for all positions.
            EXPECT_FLOAT_EQ(rail->RangeUpper(), points[point]);
            EXPECT_FLOAT_EQ(rail->RangeLower(), 1.0f);
        }
        // The count is exact, so a framed position that warned, or a roulette that warned twice,
        // would fail here. For 17, 255, 3 it is the number of those at or past kPositions.
        EXPECT_EQ(bed->Warnings(), beyond) << bed->LogSinceStart();
    }
}

TEST(ZoneSixInstrument, TheRoulettesHoldTheCameraUntilTheirNodeIsLeft)
{
    auto bed = LoadedCase(RoulettesCase({6, 2, 3}));
    // The four limits are the pitch and yaw members written by RoulettesCase.
    EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -30.0f);
    EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 10.0f);
    EXPECT_FLOAT_EQ(bed->cameras.YawMin(), 100.0f);
    EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 170.0f);
    // The load of the next node is taken just as far as the leaving step, so the limits checked
    // below were released by leaving and not by anything the next node sets later.
    NodeLoad leaving = bed->BeginLoad({3, 6, 70}, {});
    leaving.Through(LoadStep::NodeLeaving);
    EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -90.0f);
    EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 360.0f);
}

TEST(ZoneSixInstrument, ARouletteWithoutARailStillShowsItsFrames)
{
    BehaviourCase c = RoulettesCase({6, 2, 3});
    // The rail's member now names an object the case does not create. This has to happen before
    // LoadedCase, which builds the node from these values.
    MemberOf(c, At("m_rouletteRail", {0})).value = "w3_z06_n080.nothing";
    auto bed = LoadedCase(c);
    EXPECT_EQ(FrameOf(*bed, At("m_roulette_panel_video", {0})), static_cast<std::uint32_t>(RouletteFrame(0, 0, 6)));
    // Roulette 1 still reaches its point 2, so a missing rail on roulette 0 must not end the loop
    // over the others.
    EXPECT_EQ(bed->Find<TVRail>(ObjectOf(At("m_rouletteRail", {1})))->CurrentPoint(), 2u);
}

TEST(ZoneSixInstrument, EachBallShowsTheFrameOfItsValue)
{
    // The index runs through 1, 10, 100 and then 2, 20, 200. Other values, such as 0, 3 and 255,
    // give index 0, the same as the value 1.
    EXPECT_EQ(Balls::ValueIndex(1), 0u);
    EXPECT_EQ(Balls::ValueIndex(10), 1u);
    EXPECT_EQ(Balls::ValueIndex(100), 2u);
    EXPECT_EQ(Balls::ValueIndex(2), 3u);
    EXPECT_EQ(Balls::ValueIndex(20), 4u);
    EXPECT_EQ(Balls::ValueIndex(200), 5u);
    for (int other : {0, 3, 255, -1})
        EXPECT_EQ(Balls::ValueIndex(other), 0u) << other;

    const std::array<std::int64_t, 6> values = {1, 20, 100, 0, 255, 200};
    // These are the expected indices of the values above. Ball 1 with 20 has index 4 and shows
    // frame 15; ball 3 with 0 falls back to index 0 and frame 2 + 3 + 0 = 5.
    const std::array<std::size_t, 6> indices = {0, 4, 2, 0, 0, 5};
    auto bed = LoadedCase(BallsCase(values));
    for (std::size_t b = 0; b < Balls::kBalls; ++b) {
        SCOPED_TRACE("ball " + std::to_string(b));
        EXPECT_EQ(ShownOn(*bed, At("m_ball_panel", {b})), ObjectNamed(*bed, At("m_ball_panel_state", {b})));
        EXPECT_EQ(FrameOf(*bed, At("m_ball_panel_state", {b})), static_cast<std::uint32_t>(BallFrame(b, indices[b])));
    }
}

TEST(ZoneSixInstrument, ARouletteSetOnTheVizevTabShowsAfterAReload)
{
    const BehaviourCase c = RoulettesCase({6, 2, 3});
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));

    // The tab counts positions from 1.
    TVVizevContext tab{binding.Slots()};
    // Both arguments count from 1: roulette 1 is index 0 and position 4 is index 3. The roulette
    // starts at 6, frame 7, and must show frame 1 + 0 + 0 + 3 = 4 after the reload.
    VizevSetRoulette(tab, 1, 4);
    bed.Reload();

    EXPECT_EQ(FrameOf(bed, At("m_roulette_panel_video", {0})), static_cast<std::uint32_t>(RouletteFrame(0, 0, 3)));
    EXPECT_EQ(FrameOf(bed, At("m_corde_panel_video", {0, 1})), static_cast<std::uint32_t>(StringFrame(0, 1, 3)));
    EXPECT_EQ(bed.Find<TVRail>(ObjectOf(At("m_rouletteRail", {0})))->CurrentPoint(), 3u);
}

TEST(ZoneSixInstrument, ABallSetOnTheVudurirTabShowsAfterAReload)
{
    const BehaviourCase c = BallsCase({1, 20, 100, 2, 10, 200});
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));

    TVVudurirContext tab{binding.Slots()};
    // Here both arguments count from 0, unlike the roulettes' tab. Ball 0 goes from value 1, frame
    // 2, to index 4, frame 14.
    VudurirSetBall(tab, 0, 4);  // the fifth colour: the value 20
    bed.Reload();

    EXPECT_EQ(FrameOf(bed, At("m_ball_panel_state", {0})), static_cast<std::uint32_t>(BallFrame(0, 4)));
    // Ball 1 held 20 from the start, so its frame 15 shows that setting ball 0 left its neighbour
    // alone.
    EXPECT_EQ(FrameOf(bed, At("m_ball_panel_state", {1})), static_cast<std::uint32_t>(BallFrame(1, 4)));
}

TEST(ZoneSixInstrument, TheFullManifestsBindQuietly)
{
    ExpectManifestBindsQuietly(DialCase());
    ExpectManifestBindsQuietly(RoulettesCase({6, 2, 3}));
    ExpectManifestBindsQuietly(BallsCase({1, 20, 100, 2, 10, 200}));
}

TEST(ZoneSixInstrument, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& base : {DialCase(), RoulettesCase({6, 2, 3}), BallsCase({1, 20, 100, 2, 10, 200})}) {
        SCOPED_TRACE(base.key);
        // The callback is empty, so these nodes add no checks of their own to those of the shared
        // table run.
        RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed&, const RobustnessCase&) {});
    }
}

}  // namespace
}  // namespace vt::gametest
