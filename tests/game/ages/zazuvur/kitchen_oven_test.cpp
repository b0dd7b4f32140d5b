// The kitchen of Zazuvur loaded in its nodes: the hearth's fire or embers by
// the saved fire, the sink and cans at their start, the oven's gas levels,
// flames, burners, smoke counts and speeds by the saved dials and delays;
// the tab's fire and dial edits reaching the nodes; and bad data.
#include "game/ages/zazuvur/kitchen_oven.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "render/particles/emitter_shape.h"
#include "render/particles/particle_system.h"
#include "render/video/video.h"
#include "testkit/particle_writer.h"
#include "tests/game/ages/zazuvur/room_case.h"

namespace vt::gametest {
namespace {

// Each case builder writes a kitchen node's saved state and manifest members by hand, and the
// tests load that case in a bed and compare the resulting videos, sounds, flames and smoke with
// expected values. Small readers find the objects by the names the builders gave them, so a
// renamed object has to change in both places. Saved values go into a case before it is loaded;
// later changes go through the bed's state variables or the tab. The last tests run the same
// builders through the shared quiet-binding and bad-data checks, so an edit to a builder reaches
// those as well.
constexpr std::string_view kFirePath = "global.state.zazuvur_general.z05_n020_fire_started";
constexpr std::string_view kFireFramePrefix = "global.state.zazuvur_keys.fire_kf";
constexpr std::string_view kDialPrefix = "global.state.zazuvur_general.z05_n051_dial";
// The burner's index from 0 is appended to this and to the stop prefix, so burner 0 reads
// oven_time_to_start0, while the dial paths count from 1.
constexpr std::string_view kStartDelayPrefix = "global.state.zazuvur_general.oven_time_to_start";
constexpr std::string_view kStopDelayPrefix = "global.state.zazuvur_general.oven_time_to_stop";
constexpr TVNodeLocation kHearth{1, 5, 20};
constexpr TVNodeLocation kOvenNode{1, 5, 51};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kFireVideoFps = 30;

// The tests index dials from 0 but the saved names start at 1, so d = 0 gives a path ending in
// dial1_pos.
std::string DialPath(std::size_t d)
{
    return std::string(kDialPrefix) + std::to_string(d + 1) + "_pos";
}

// The second and third key frames are the start and end of the fire's loop. The first is bound
// too, but the ranges expected in the hearth test do not follow it.
BehaviourCase HearthCase(bool burning, std::array<std::uint32_t, 3> keyFrames)
{
    NightCaseWriter w(w1_z05_n020::kKey, kHearth);
    w.Variable("m_fireStarted_variable", kFirePath, TVValueKind::Bool, burning);
    for (std::string_view part : {"braise", "soufflet", "fire"})
        w.Object("m_" + std::string(part) + "_panel", NightObject::Panel);
    w.Object("m_braise_panel_video", NightObject::Video).Object("m_soufflet_panel_video", NightObject::Video);
    // The fire's video is built under a plain name with a chosen length and rate, so the test can
    // find it as fire_video and check its loop range against a known frame count.
    w.Refer("m_fire_panel_video", "fire_video").Build([](NodeBuilder& b) {
        b.Video("fire_video", kLeverVideoFrames, kFireVideoFps);
    });
    for (std::size_t i = 0; i < keyFrames.size(); ++i)
        w.Variable(TVAIObject::ElementName("m_fire_panel_video_kf", {i}), std::string(kFireFramePrefix) + std::to_string(i),
                   TVValueKind::U32, std::int64_t{keyFrames[i]});
    w.Object("m_hotspot_soufflet", NightObject::Link);
    w.Number("m_railGrabState", "u32", "1").Number("m_fpsDown", "u32", "5");
    w.Number("m_railSensitivityUp", "f32", "0.5").Number("m_railSensitivityDown", "f32", "0.5");
    return w.Unused({"m_rail_soufflet", "m_emit_FireBurst_cmd", "m_fireStarted_cmd"}).Done();
}

BehaviourCase SinkCase()
{
    NightCaseWriter w(w1_z05_n050::kKey, {1, 5, 50});
    for (std::string_view part : {"fawcet", "sink", "can"})
        w.Object("m_" + std::string(part) + "_panel", NightObject::Panel)
            .Object("m_" + std::string(part) + "_panel_video", NightObject::Video);
    w.Object("m_fawcet_rail", NightObject::Rail);
    w.Unused({"m_fawcet_panel_video_kf", "m_fawcet_hs"});
    for (std::size_t i = 0; i < 6; ++i)
        w.Unused({TVAIObject::ElementName("m_sink_panel_video_kf", {i})});
    return w.Done();
}

BehaviourCase CansCase()
{
    NightCaseWriter w(w1_z05_n052::kKey, {1, 5, 52});
    for (std::string_view can : {"can1", "can2"})
        w.Object("m_" + std::string(can) + "_panel", NightObject::Panel)
            .Object("m_" + std::string(can) + "_panel_video", NightObject::Video);
    return w.Done();
}

// Inputs of one oven case; the defaults are an oven that is off with no delays running. Arrays of
// three are indexed by dial and arrays of two by burner: the first two dials drive smoke and a
// start sound, the third just gas and a flame. Smoke count and speed run from min to max with the
// dial, so the first burner at 0.5 gets 2 + 10 * 0.5 = 7 particles and a speed of 1 + 4 * 0.5 = 3.
struct Oven {
    std::array<float, 3> dials{};
    float threshold = 0.5f;
    std::array<std::uint32_t, 2> startDelay{};
    std::array<std::uint32_t, 2> stopDelay{};
    std::array<std::uint32_t, 2> minSmoke{2, 4};
    std::array<std::uint32_t, 2> maxSmoke{12, 24};
    float minSpeed = 1.0f;
    float maxSpeed = 5.0f;
    // Written to the manifest as the oven's own node. OvenCase still loads in kOvenNode, so
    // another value here makes the behaviour run in a node it does not take for its own.
    TVNodeLocation own = kOvenNode;
};

BehaviourCase OvenCase(const Oven& o)
{
    NightCaseWriter w(w1_z05_oven::kKey, kOvenNode);
    w.Objects("m_dial_rail", NightObject::Rail, 3).Objects("m_dial_panel", NightObject::Panel, 3);
    w.Objects("m_dial_panel_video", NightObject::Video, 3);
    for (std::size_t d = 0; d < 3; ++d) {
        w.Variable(TVAIObject::ElementName("m_dialPosition_variable", {d}), DialPath(d), TVValueKind::F32,
                   double{o.dials[d]});
        const std::string geo = TVAIObject::ElementName("m_fireGeo", {d});
        // The flame is an AlphaLinkNode so that FlameAlpha can find it by type and read the alpha
        // it was given. The lambda keeps its own copy of the name because the strings of this loop
        // end with each pass.
        w.Refer(geo, ObjectOf(geo)).Build([name = ObjectOf(geo)](NodeBuilder& b) {
            b.Object(name, [](TVEventRegistry& events) { return std::make_unique<AlphaLinkNode>(events); });
        });
        w.Sound(TVAIObject::ElementName("m_ovenGasSound", {d}), "gas_" + std::to_string(d));
    }
    for (std::size_t b = 0; b < 2; ++b) {
        const std::string index = std::to_string(b);
        w.Variable(TVAIObject::ElementName("m_currentTimeToStart_variable", {b}), std::string(kStartDelayPrefix) + index,
                   TVValueKind::U32, std::int64_t{o.startDelay[b]});
        w.Variable(TVAIObject::ElementName("m_currentTimeToStop_variable", {b}), std::string(kStopDelayPrefix) + index,
                   TVValueKind::U32, std::int64_t{o.stopDelay[b]});
        // These times stay at 500 in every case, while the delays under test come from the two
        // state variables above. The expected fades follow the variables: a saved 250 gives a fade
        // of 0.25 seconds.
        w.Number(TVAIObject::ElementName("m_timeToStart", {b}), "u32", "500");
        w.Number(TVAIObject::ElementName("m_timeToStop", {b}), "u32", "500");
        w.Refer(TVAIObject::ElementName("m_smokeParticles", {b}), "smoke_" + index);
        w.Build([name = "smoke_" + index](NodeBuilder& builder) { builder.ParticleSystem(name); });
        w.Number(TVAIObject::ElementName("m_smokeParticleState", {b, 0}), "string", "idle");
        w.Sound(TVAIObject::ElementName("m_ovenStartSound", {b}), "start_" + index);
        w.Number(TVAIObject::ElementName("m_minSmokeParticles", {b}), "u32", std::to_string(o.minSmoke[b]));
        w.Number(TVAIObject::ElementName("m_maxSmokeParticles", {b}), "u32", std::to_string(o.maxSmoke[b]));
    }
    w.Refer("m_smokeEmitter", "smoke_0.emitter");
    // std::to_string writes a float with six decimals, so 0.2f arrives as 0.200000. A threshold or
    // speed finer than that would be rounded on its way into the manifest.
    w.Number("m_isOnThreshold", "f32", std::to_string(o.threshold));
    w.Number("m_minSpeedSmokePart", "f32", std::to_string(o.minSpeed));
    w.Number("m_maxSpeedSmokePart", "f32", std::to_string(o.maxSpeed));
    w.Number("m_ovenWorld", "u32", std::to_string(o.own.world)).Number("m_ovenZone", "u32", std::to_string(o.own.zone));
    w.Number("m_ovenNode", "u32", std::to_string(o.own.node));
    w.Unused({"m_partNumMax_variable", "m_emitterMaxSpeed_variable", "m_playFire_cmd"});
    for (std::size_t d = 0; d < 3; ++d)
        w.Unused({TVAIObject::ElementName("m_dial_hs", {d}), TVAIObject::ElementName("m_soundHotspots", {d})});
    return w.Done();
}

TEST(KitchenHearth, ABurningFireLoopsBetweenItsKeyFramesAndAColdHearthLoopsTheEmbers)
{
    struct Row {
        bool burning;
        std::array<std::uint32_t, 3> keyFrames;
        std::uint32_t rangeStart;
        std::uint32_t rangeEnd;
    };
    // The video brings frames outside it inside 1 .. its frame count.
    const Row rows[] = {
        {true, {1, 4, 12}, 4, 12},
        {true, {20, 1, kLeverVideoFrames}, 1, kLeverVideoFrames},
        {true, {0, 0, 1000}, 1, kLeverVideoFrames},
        {false, {1, 4, 12}, 1, kLeverVideoFrames},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.burning ? "burning " : "cold ") + std::to_string(row.keyFrames[1]));
        auto bed = LoadedRoom(HearthCase(row.burning, row.keyFrames));
        TVVideo* fire = bed->Find<TVVideo>("fire_video");
        TVVideo* embers = VideoNamed(*bed, "m_braise_panel_video");
        EXPECT_DOUBLE_EQ(fire->Fps(), w1_z05_n020::kFireFps);
        EXPECT_EQ(ShownOn(*bed, "m_fire_panel"), fire);
        EXPECT_EQ(ShownOn(*bed, "m_braise_panel"), embers);
        EXPECT_EQ(ShownOn(*bed, "m_soufflet_panel"), ObjectNamed(*bed, "m_soufflet_panel_video"));
        EXPECT_TRUE(bed->Find(ObjectOf("m_hotspot_soufflet"))->Shown());
        // Both videos are shown on their panels whether or not the fire burns, so what tells the
        // two states apart is which of them plays. The saved flag swaps their roles.
        TVVideo* playing = row.burning ? fire : embers;
        TVVideo* still = row.burning ? embers : fire;
        EXPECT_TRUE(playing->IsPlaying());
        EXPECT_TRUE(playing->Looping());
        // With a cold hearth the saved key frames have no effect: the embers loop over their full
        // length, 1 to kLeverVideoFrames, although the row holds 4 and 12.
        EXPECT_EQ(playing->RangeStart(), row.rangeStart);
        EXPECT_EQ(playing->RangeEnd(), row.rangeEnd);
        EXPECT_FALSE(still->IsPlaying());
    }
}

TEST(KitchenSinkAndCans, TheirPanelsStartAtTheirVideosAndTheFaucetAtItsStart)
{
    auto sink = LoadedRoom(SinkCase());
    for (std::string_view part : {"fawcet", "sink", "can"})
        EXPECT_EQ(ShownOn(*sink, "m_" + std::string(part) + "_panel"),
                  ObjectNamed(*sink, "m_" + std::string(part) + "_panel_video"));
    EXPECT_FLOAT_EQ(sink->Find<TVRail>(ObjectOf("m_fawcet_rail"))->Position(), 0.0f);

    auto cans = LoadedRoom(CansCase());
    for (std::string_view can : {"can1", "can2"})
        EXPECT_EQ(ShownOn(*cans, "m_" + std::string(can) + "_panel"),
                  ObjectNamed(*cans, "m_" + std::string(can) + "_panel_video"));
}

RecordingSound& SoundOf(BehaviourTestBed& bed, std::string_view name)
{
    return *bed.sound.Sound(name);
}

float FlameAlpha(BehaviourTestBed& bed, std::size_t d)
{
    return bed.Find<AlphaLinkNode>(ObjectOf(TVAIObject::ElementName("m_fireGeo", {d})))->alpha;
}

TVParticleSystem& Smoke(BehaviourTestBed& bed, std::size_t b)
{
    return *bed.Find<TVParticleSystem>("smoke_" + std::to_string(b));
}

// The fade the start sound of burner b was last sent.
SoundCall LastStartFade(BehaviourTestBed& bed, std::size_t b)
{
    // A later fade of the same sound overwrites an earlier one, which leaves the final target. If
    // no fade was sent, the caller gets a default SoundCall.
    SoundCall last;
    for (const SoundCall& call : bed.sound.Calls())
        if (call.kind == SoundCallKind::Fade && call.sound == "start_" + std::to_string(b))
            last = call;
    return last;
}

TEST(KitchenOven, TheDialsSetTheGasAndTheFlamesAndTheBurnersSmokeByTheirDelays)
{
    struct Row {
        std::string name;
        Oven oven;
        // In these rows a dial above 0 gives 30 * dial - 30 decibels, so 0.25 gives -22.5 and 1
        // gives 0. A dial of 0 gives kSilentDb.
        std::array<float, 3> gas;
        std::array<float, 3> alpha;
        std::array<bool, 2> smoking;
        std::array<std::int32_t, 2> counts;
        // The start sound's fade: level and seconds.
        std::array<float, 2> startLevel;
        std::array<float, 2> startSeconds;
        // The first burner's smoke speed, when it smokes.
        std::optional<float> speed;
    };
    const auto oven = [](std::array<float, 3> dials, std::array<std::uint32_t, 2> start = {},
                         std::array<std::uint32_t, 2> stop = {}) {
        Oven o;
        o.dials = dials;
        o.startDelay = start;
        o.stopDelay = stop;
        return o;
    };
    constexpr float kSilent = w1_z05_oven::kSilentDb;
    // A system no burner smokes keeps the count its data gave it.
    const std::int32_t kAsLoaded = testkit::ParticleSystemData{}.maxCount;
    const Row rows[] = {
        {"all off", oven({0, 0, 0}), {kSilent, kSilent, kSilent}, {0, 0, 0}, {false, false}, {kAsLoaded, kAsLoaded}, {kSilent, kSilent},
         {0, 0}, std::nullopt},
        {"on at once", oven({1, 0.5f, 0.25f}), {0, -15, -22.5f}, {1, 0.5f, 0.25f}, {true, true}, {12, 14}, {0, 0},
         {0, 0}, 5.0f},
        {"exactly at the threshold", oven({0.5f, 0.4f, 0}), {-15, -18, kSilent}, {0.5f, 0.4f, 0}, {true, false},
         {7, kAsLoaded}, {0, kSilent}, {0, 0}, 3.0f},
        {"waiting to start", oven({1, 1, 0}, {250, 1000}), {0, 0, kSilent}, {1, 1, 0}, {false, false}, {kAsLoaded, kAsLoaded}, {0, 0},
         {0.25f, 1.0f}, std::nullopt},
        {"smoking until it stops", oven({0.1f, 0, 0}, {}, {300, 0}), {-27, kSilent, kSilent}, {0.1f, 0, 0},
         {true, false}, {3, kAsLoaded}, {kSilent, kSilent}, {0.3f, 0}, 1.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedRoom(OvenCase(row.oven));
        for (std::size_t d = 0; d < 3; ++d) {
            RecordingSound& gas = SoundOf(*bed, "gas_" + std::to_string(d));
            EXPECT_TRUE(gas.IsPlaying());
            EXPECT_FLOAT_EQ(gas.Level(), row.gas[d]) << d;
            EXPECT_FLOAT_EQ(FlameAlpha(*bed, d), row.alpha[d]) << d;
        }
        for (std::size_t b = 0; b < 2; ++b) {
            EXPECT_TRUE(SoundOf(*bed, "start_" + std::to_string(b)).IsPlaying());
            const SoundCall fade = LastStartFade(*bed, b);
            EXPECT_FLOAT_EQ(fade.decibels, row.startLevel[b]) << b;
            EXPECT_FLOAT_EQ(fade.seconds, row.startSeconds[b]) << b;
            EXPECT_EQ(Smoke(*bed, b).Started(), row.smoking[b]) << b;
            EXPECT_EQ(Smoke(*bed, b).TargetCount(), row.counts[b]) << b;
        }
        auto* emitter = dynamic_cast<TVShapeForce*>(bed->scene.ResolvePath("w1_z05_n051.smoke_0.emitter"));
        ASSERT_NE(emitter, nullptr);
        // The emitter holds a lowest and a highest speed. A smoking first burner sets the lowest
        // from its dial and the highest kSmokeSpeedSpread above it; otherwise both are expected to
        // be 0.
        const std::array<float, 2> speeds =
            row.speed ? std::array<float, 2>{*row.speed, *row.speed + w1_z05_oven::kSmokeSpeedSpread}
                      : std::array<float, 2>{};
        EXPECT_FLOAT_EQ(emitter->TargetValues()[0], speeds[0]);
        EXPECT_FLOAT_EQ(emitter->TargetValues()[1], speeds[1]);
    }
}

TEST(KitchenOven, TheCountdownsRunInWholeMillisecondsAndTheStartReadsTheDialAgain)
{
    Oven o;
    o.dials = {1, 0.25f, 0};
    o.threshold = 0.2f;
    o.startDelay = {250, 0};
    o.stopDelay = {0, 0};
    BehaviourCase c = OvenCase(o);
    auto bed = LoadedRoom(c);
    TVParticleSystem& smoke = Smoke(*bed, 0);
    // The player turns the dial while the burner waits.
    bed->State(DialPath(0))->Value()->SetF32(0.5f);
    // Frames of 0.1 seconds count 100 ms each, so after two of them 200 of the 250 ms have passed
    // and the burner still waits. The third reaches 300 and starts it.
    bed->Frame(0.1);
    bed->Frame(0.1);
    EXPECT_FALSE(smoke.Started());
    bed->Frame(0.1);
    EXPECT_TRUE(smoke.Started());
    // The dial was 1 at loading and is 0.5 now. A count of 2 + 10 * 0.5 = 7 shows that the start
    // used the present value; the loaded one would have given 12.
    EXPECT_EQ(smoke.TargetCount(), 7);
    auto* emitter = dynamic_cast<TVShapeForce*>(bed->scene.ResolvePath("w1_z05_n051.smoke_0.emitter"));
    EXPECT_FLOAT_EQ(emitter->TargetValues()[0], 3.0f);
    // A started burner is not started again.
    smoke.SetTargetPartCount(1);
    // The count of 1 is a marker: a second start at this dial would put 7 back, so finding 1 after
    // three more frames shows that the burner was left alone.
    bed->Frames(3, 0.1);
    EXPECT_EQ(smoke.TargetCount(), 1);
}

TEST(KitchenOven, AStoppingBurnerEndsItsSmokeWhenItsDelayRunsOut)
{
    Oven o;
    o.dials = {0.1f, 0, 0};
    o.stopDelay = {150, 0};
    auto bed = LoadedRoom(OvenCase(o));
    TVParticleSystem& smoke = Smoke(*bed, 0);
    EXPECT_EQ(smoke.TargetCount(), 3);
    bed->Frame(0.1);
    EXPECT_EQ(smoke.TargetCount(), 3);
    // The first frame leaves 50 of the 150 ms, so the count holds at 3. This one uses them up, and
    // the target count drops to 0.
    bed->Frame(0.1);
    EXPECT_EQ(smoke.TargetCount(), 0);
}

TEST(KitchenOven, SavedDialsOutsideTheirRangeAreHeldToItOnceWarnedAndMaxBelowMinInterpolatesDown)
{
    struct Row {
        float saved;
        float held;
        bool warned;
    };
    // NaN compares false with both bounds, so a plain std::clamp would pass it through; here it
    // has to end up as 0. The last row is in range and must be kept without a warning.
    const Row rows[] = {{kNaN, 0, true}, {-1, 0, true}, {2, 1, true}, {1e30f, 1, true}, {0.75f, 0.75f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.saved));
        Oven o;
        o.dials = {row.saved, row.saved, row.saved};
        // A dial equal to the threshold is on, so with 0 even a dial held at 0 starts its burner
        // and each row has smoke to count.
        o.threshold = 0;
        o.minSmoke = {20, 20};
        o.maxSmoke = {4, 60};
        auto bed = LoadedRoom(OvenCase(o));
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_FLOAT_EQ(SoundOf(*bed, "gas_" + std::to_string(d)).Level(), w1_z05_oven::GasLevel(row.held));
            EXPECT_FLOAT_EQ(FlameAlpha(*bed, d), row.held);
        }
        // The first burner's maximum lies below its minimum, so its count falls as the dial rises:
        // 0.75 gives 20 - 16 * 0.75 = 8. The second rises as usual, to 20 + 40 * 0.75 = 50.
        EXPECT_EQ(Smoke(*bed, 0).TargetCount(), static_cast<std::int32_t>(20 - 16 * row.held));
        EXPECT_EQ(Smoke(*bed, 1).TargetCount(), static_cast<std::int32_t>(20 + 40 * row.held));
        const std::string log = bed->LogSinceStart();
        for (std::size_t d = 0; d < 3; ++d) {
            const std::string member = "w1_z05_oven.m_dialPosition_variable[" + std::to_string(d) + "] is";
            const std::size_t first = log.find(member);
            EXPECT_EQ(first != std::string::npos, row.warned) << log;
            if (first != std::string::npos) {
                // Searching on from just past the first hit finds a repeat for the same dial, as
                // each dial has its own index in the text.
                EXPECT_EQ(log.find(member, first + 1), std::string::npos) << "warned twice: " << log;
            }
        }
    }
    // The widest ranges, in both directions. The second result must be exactly 4294967295, which
    // does not fit a signed 32-bit integer and has no exact float, so the sum needs a wider type
    // throughout.
    EXPECT_EQ(w1_z05_oven::SmokeAmount(std::numeric_limits<std::uint32_t>::max(), 0, 1.0f), 0);
    EXPECT_EQ(w1_z05_oven::SmokeAmount(0, std::numeric_limits<std::uint32_t>::max(), 1.0f),
              std::int64_t{std::numeric_limits<std::uint32_t>::max()});
}

TEST(KitchenOven, OnlyItsOwnNodeSetsTheDialRailsAndPanels)
{
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own node" : "another node");
        Oven o;
        // Differs from the loading node in its node number alone, so the world and zone matching
        // is not enough to count as the oven's own node.
        if (!own)
            o.own = {1, 5, 50};
        auto bed = LoadedRoom(OvenCase(o));
        bed->Frame();
        for (std::size_t d = 0; d < 3; ++d) {
            const std::string panel = TVAIObject::ElementName("m_dial_panel", {d});
            EXPECT_EQ(ShownOn(*bed, panel), own ? ObjectNamed(*bed, TVAIObject::ElementName("m_dial_panel_video", {d}))
                                                : nullptr);
            const TVRail* rail = bed->Find<TVRail>(ObjectOf(TVAIObject::ElementName("m_dial_rail", {d})));
            for (std::size_t i = 0; i < rail->SegmentCount(); ++i)
                EXPECT_EQ(rail->SegmentValues(i)[0] == w1_z05_oven::kDialSensitivity, own);
        }
    }
}

TEST(Kitchen, TheFireAndTheDialsFollowTheZazuvurTabAfterAReload)
{
    // Runs one tab edit from start to finish: load with the saved state, edit through the tab's
    // slots, reload so the node starts again from the edited variables, then check. Neither the
    // edit nor the reload may log a warning.
    const auto tabbed = [](const BehaviourCase& c, const std::function<void(TVZazuvurContext&)>& edit,
                           const std::function<void(BehaviourTestBed&)>& check) {
        BehaviourTestBed bed;
        if (c.prepare)
            c.prepare(bed);
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        TVZazuvurContext tab{binding.Slots()};
        edit(tab);
        bed.Reload();
        check(bed);
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    };
    BehaviourCase hearth = HearthCase(false, {1, 4, 12});
    tabbed(
        hearth, [](TVZazuvurContext& tab) { ZazuvurSetFireStarted(tab, true); },
        [](BehaviourTestBed& bed) {
            EXPECT_TRUE(bed.Find<TVVideo>("fire_video")->IsPlaying());
            EXPECT_FALSE(VideoNamed(bed, "m_braise_panel_video")->IsPlaying());
        });
    Oven o;
    tabbed(
        OvenCase(o),
        [](TVZazuvurContext& tab) {
            // Positions 46 and 1 are expected to act as fully on and fully off: 0 dB for the first
            // gas sound and kSilentDb for the third. The tab counts dials from 1, so its dial 3
            // belongs to gas_2.
            ZazuvurSetOvenDial1(tab, kZazuvurOvenDialScale.ValueOf(46));
            ZazuvurSetOvenDial3(tab, kZazuvurOvenDialScale.ValueOf(1));
        },
        [](BehaviourTestBed& bed) {
            EXPECT_FLOAT_EQ(SoundOf(bed, "gas_0").Level(), 0.0f);
            EXPECT_FLOAT_EQ(SoundOf(bed, "gas_2").Level(), w1_z05_oven::kSilentDb);
            EXPECT_TRUE(Smoke(bed, 0).Started());
        });
}

std::vector<BehaviourCase> KitchenCases()
{
    Oven o;
    // The first dial stands at 1, which gives 0 dB, so the bad-data test below can tell the silent
    // fallback from the saved value.
    o.dials = {1, 0.2f, 0.5f};
    o.startDelay = {0, 100};
    return {HearthCase(true, {1, 4, 12}), SinkCase(), CansCase(), OvenCase(o)};
}

TEST(Kitchen, TheFullManifestsBindQuietly)
{
    for (const BehaviourCase& c : KitchenCases()) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
    }
}

TEST(Kitchen, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& c : KitchenCases()) {
        SCOPED_TRACE(c.key);
        std::vector<RobustnessCase> rows = RobustnessTable(c);
        rows.push_back({"a panel naming a sound", [](BehaviourCase& b) {
                            // Points the plain panel members at a sound, an object of the wrong
                            // class. Names ending in _video are videos, and names ending in ] are
                            // array elements, so both are passed over; the oven's dial panels are
                            // such elements and stay as they were.
                            for (ManifestMember& m : b.members)
                                if (m.name.find("_panel") != std::string::npos && !m.name.ends_with("_video") &&
                                    !m.name.ends_with("]") && m.typeWord == "string")
                                    m.value = "shared.sound.stray";
                            const auto before = b.prepare;
                            // The new step calls the case's earlier one first, so whatever that
                            // set up is still there when the stray sound is added.
                            b.prepare = [before](BehaviourTestBed& bed) {
                                if (before)
                                    before(bed);
                                bed.sound.AddSound("stray");
                            };
                        }});
        rows.push_back(FramelessVideosRow());
        RunRobustnessTable(c, rows, [&c](BehaviourTestBed& bed, const RobustnessCase& row) {
            // A dial variable of the wrong type must read as 0, not as the saved 1, so the gas is
            // silent.
            if (row.name == "variables of another type" && c.key == w1_z05_oven::kKey) {
                EXPECT_FLOAT_EQ(SoundOf(bed, "gas_0").Level(), w1_z05_oven::kSilentDb);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
