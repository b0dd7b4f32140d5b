// The telescope chairs loaded in their nodes: the loops' levels by how fast
// the view turns (and a frame that took no time), the chair attached with
// its limits from the first frame to the node's leaving, the first chair's
// glow and view by where the player came from and the dome, the second
// chair's starting view, the transition towards the other chair, the tab's
// dome edit reaching the glow, and bad data.
#include "game/ages/zazuvur/telescope_chairs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "game/interface/node_transitions.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Chair = TelescopeChairBase;

// The four locations besides kSecondChair matter for comparison: the first chair reacts
// differently to each kind of previous node, while the second chair is loaded from kElsewhere
// throughout.
constexpr TVNodeLocation kFirstChair{1, 2, 160};
constexpr TVNodeLocation kSecondChair{1, 2, 170};
// Both telescope locations end in 2, 90 and differ only in their first number, so a check on the
// last two alone could not tell day from night.
constexpr TVNodeLocation kFromTelescopeByNight{1, 2, 90};
constexpr TVNodeLocation kFromTelescopeByDay{5, 2, 90};
constexpr TVNodeLocation kElsewhere{1, 2, 150};
constexpr std::string_view kDomePath = "global.state.zazuvur_general.dome_door_open";
constexpr std::string_view kUpDown = "chair_up_down";
constexpr std::string_view kLeftRight = "chair_left_right";
constexpr std::string_view kTransitionName = "to_other_chair";
// A step the clock keeps (below its cap) and that divides the turns exactly.
constexpr double kStep = 0.0625;
// Both start angles differ from 0, so a view the chair has turned cannot be mistaken for one that
// was merely reset.
constexpr float kInitPitch = 20;
constexpr float kInitYaw = 45;

// Builds the case for either chair; a key other than the first chair's gives the second chair's
// manifest. The default limits contain 0, so a reset view is not moved by them.
BehaviourCase ChairCase(std::string_view key, float minPitch = -40, float maxPitch = 60)
{
    const bool first = key == w1_z02_n160::kKey;
    NightCaseWriter w(key, first ? kFirstChair : kSecondChair);
    // The buttons are later looked up by index, from m_button_Geo_0 up to Chair::kButtons - 1.
    w.Object("m_telChair_Actor", NightObject::Link).Objects("m_button_Geo", NightObject::Link, Chair::kButtons);
    w.Object("m_buttonGlow", NightObject::Link);
    w.Number("m_chairMinPitch", "f32", std::to_string(minPitch)).Number("m_chairMaxPitch", "f32", std::to_string(maxPitch));
    w.Sound("m_soundLeftRight", kLeftRight).Sound("m_soundUpDown", kUpDown);
    w.Number("m_chairInertia", "f32", "0.5").Number("m_chairMouseSensitivity", "f32", "2").Number("m_chairScrollAdjust", "f32", "1");
    w.Number("m_timeBetweenFrames", "u32", "20");
    // Each chair's member names the other chair's node, but both refer to the same object name,
    // which lets the transition test place an object of its choice under it.
    if (first) {
        w.Refer("m_transitionTo_w1_z02_n170_res", kTransitionName);
    } else {
        w.Refer("m_transitionTo_w1_z02_n160_res", kTransitionName);
        w.Number("m_initPitch", "f32", std::to_string(kInitPitch)).Number("m_initYaw", "f32", std::to_string(kInitYaw));
    }
    BehaviourCase c = w.Done();
    // Only the first chair's case carries the dome variable, shut by default. StateOf can
    // therefore override it for that chair alone.
    if (first)
        c.state.push_back({std::string(kDomePath), TVValueKind::Bool, false});
    return c;
}

// A fresh bed with the case's sounds, `previous` loaded before the case.
std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, TVNodeLocation previous = kElsewhere)
{
    return LoadedCase(c, &previous);
}

// The lookup is dereferenced unchecked, so the name must be a loop the loaded case declares.
RecordingSound& Loop(BehaviourTestBed& bed, std::string_view name)
{
    return *bed.sound.Sound(name);
}

// The last fade the loop was sent.
std::optional<SoundCall> LastFade(BehaviourTestBed& bed, std::string_view name)
{
    // Later matches overwrite earlier ones. The result stays empty when the loop was sent no fade,
    // so callers must test it before reading.
    std::optional<SoundCall> last;
    for (const SoundCall& call : bed.sound.Calls())
        if (call.sound == name && call.kind == SoundCallKind::Fade)
            last = call;
    return last;
}

// A rate is the turn since the previous frame divided by the frame's time, and its sign does not
// matter. Pitch changes level at 5 and 10 degrees a second, yaw at 35 and 250.
TEST(TelescopeChairs, TheLoopsGrowLouderTheFasterTheViewTurns)
{
    struct Row {
        std::string_view label;
        float fromYaw;
        // This is a rate, multiplied by kStep when the view is set; yawTurn is already the turn in
        // degrees for one frame.
        float pitchRate;
        float yawTurn;
        float upDown;
        float leftRight;
    };
    // Rows stand just below and exactly on each threshold. The last turns from 359 to 361: 2 /
    // 0.0625 is 32, below 35. Were the new yaw taken as 1 and subtracted plainly, 358 / 0.0625
    // would give 5728 and the full level.
    const Row rows[] = {
        {"pitch 4.9", 100, 4.9f, 0, Chair::kSilent, Chair::kSilent},
        {"pitch 5", 100, 5, 0, Chair::kMurmur, Chair::kSilent},
        {"pitch 9.9 down", 100, -9.9f, 0, Chair::kMurmur, Chair::kSilent},
        {"pitch 10", 100, 10, 0, Chair::kFull, Chair::kSilent},
        {"yaw 34.9", 100, 0, 34.9f * kStep, Chair::kSilent, Chair::kSilent},
        {"yaw 35", 100, 0, 35 * kStep, Chair::kSilent, Chair::kMurmur},
        {"yaw 249.9 right", 100, 0, -249.9f * kStep, Chair::kSilent, Chair::kMurmur},
        {"yaw 250", 100, 0, 250 * kStep, Chair::kSilent, Chair::kFull},
        {"yaw 32 across north", 359, 0, 2, Chair::kSilent, Chair::kSilent},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto bed = Loaded(ChairCase(w1_z02_n170::kKey));
        // The first frame applies the limits and attaches the chair, so it is spent before the
        // view is placed. The second frame makes the placed view the one the next rate is measured
        // from.
        bed->Frame(kStep);
        bed->cameras.SetPitch(0);
        bed->cameras.SetYaw(row.fromYaw);
        bed->Frame(kStep);
        // Placing the view was itself a turn, up to 359 degrees of yaw, and its fades must not be
        // counted with the measured frame's.
        bed->sound.ClearCalls();
        bed->cameras.SetPitch(static_cast<float>(row.pitchRate * kStep));
        bed->cameras.SetYaw(row.fromYaw + row.yawTurn);
        bed->Frame(kStep);
        for (const auto& [name, level] : {std::pair{kUpDown, row.upDown}, std::pair{kLeftRight, row.leftRight}}) {
            SCOPED_TRACE(name);
            const std::optional<SoundCall> fade = LastFade(*bed, name);
            // An assertion rather than an expectation, because the lines below dereference the
            // optional.
            ASSERT_TRUE(fade.has_value());
            EXPECT_FLOAT_EQ(fade->decibels, level);
            EXPECT_FLOAT_EQ(fade->seconds, Chair::kFadeSeconds);
            EXPECT_FALSE(fade->store);
        }
        // One fade for each loop and nothing else: a loop that stays silent is still sent its
        // fade.
        EXPECT_EQ(bed->sound.Calls().size(), 2u);
    }
}

TEST(TelescopeChairs, AFrameThatTookNoTimeKeepsTheLoopsAndTheViewTheRateIsMeasuredFrom)
{
    auto bed = Loaded(ChairCase(w1_z02_n170::kKey));
    bed->Frame(kStep);
    bed->cameras.SetPitch(0);
    bed->Frame(kStep);
    bed->sound.ClearCalls();
    // A turn of 0.3125 degrees, exactly 5 degrees a second once a frame of 0.0625 s measures it.
    bed->cameras.SetPitch(5 * kStep);
    bed->Frame(0);
    EXPECT_TRUE(bed->sound.Calls().empty());
    // The view has not moved since the empty frame, so the murmur can only come from the view
    // before it. Had the empty frame stored the new view, the rate here would be 0 and the loop
    // silent.
    bed->Frame(kStep);
    EXPECT_FLOAT_EQ(Loop(*bed, kUpDown).Level(), Chair::kMurmur);
}

TEST(TelescopeChairs, TheLoopsRunSilentAndTheSpareButtonsHideOnActivation)
{
    for (std::string_view key : {w1_z02_n160::kKey, w1_z02_n170::kKey}) {
        SCOPED_TRACE(key);
        auto bed = Loaded(ChairCase(key));
        for (std::string_view loop : {kUpDown, kLeftRight}) {
            // The loops already play at the silent level, so turning the view only has to fade
            // them.
            EXPECT_TRUE(Loop(*bed, loop).IsPlaying());
            EXPECT_FLOAT_EQ(Loop(*bed, loop).Level(), Chair::kSilent);
        }
        EXPECT_TRUE(bed->Find<TVLinkNode>("m_button_Geo_0")->IsVisible());
        for (std::size_t i = 1; i < Chair::kButtons; ++i)
            EXPECT_FALSE(bed->Find<TVLinkNode>("m_button_Geo_" + std::to_string(i))->IsVisible()) << i;
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(TelescopeChairs, TheChairRidesTheCameraWithinItsLimitsFromTheFirstFrameUntilLeft)
{
    struct Row {
        float min;
        float max;
        // Where the view reset at the load stands once the limits hold.
        float pitch;
    };
    // Crossed limits give the maximum.
    const Row rows[] = {{-40, 60, 0}, {10, 60, 10}, {50, 20, 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.min) + ".." + std::to_string(row.max));
        auto bed = Loaded(ChairCase(w1_z02_n170::kKey, row.min, row.max));
        TVLinkNode* chair = bed->Find<TVLinkNode>("m_telChair_Actor");
        // Loading alone does not attach the chair; the first frame does.
        EXPECT_FALSE(chair->IsAttachedToCamera());
        bed->Frame();
        EXPECT_TRUE(chair->IsAttachedToCamera());
        // The chair's own lower limit is the fixed kChairPitchMin, not the row's minimum, which
        // only the camera gets. The upper limit is shared.
        EXPECT_EQ(chair->CameraLimits(), (TVAngleLimits{Chair::kChairPitchMin, row.max, 0, 360}));
        EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), row.min);
        EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), row.max);
        // The reset pitch of 0 is raised to the minimum and then capped by the maximum: with 50
        // and 20 it goes to 50, then 20. The opposite order would end at 50.
        EXPECT_FLOAT_EQ(bed->cameras.Pitch(), row.pitch);

        // The load is taken only as far as Deactivate, so the chair can still be read through its
        // pointer.
        NodeLoad leaving = bed->BeginLoad(kElsewhere, {});
        leaving.Through(LoadStep::Deactivate);
        EXPECT_FALSE(chair->IsAttachedToCamera());
        // The full range is back, so the next node does not inherit the chair's limits.
        EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -90);
        EXPECT_FLOAT_EQ(bed->cameras.PitchMax(), 90);
    }
}

// The glow needs an open dome and a player who did not come from the telescope by day. The view
// turns for either telescope location, whatever the dome.
TEST(TelescopeChairs, TheFirstChairsGlowAndViewFollowWhereThePlayerCameFromAndTheDome)
{
    struct Row {
        std::string_view label;
        TVNodeLocation previous;
        bool dome;
        bool glow;
        bool turned;
    };
    const Row rows[] = {
        {"from the telescope by day, dome open", kFromTelescopeByDay, true, false, true},
        {"from the telescope by night, dome shut", kFromTelescopeByNight, false, false, true},
        {"from the telescope by night, dome open", kFromTelescopeByNight, true, true, true},
        {"from elsewhere, dome open", kElsewhere, true, true, false},
        {"from elsewhere, dome shut", kElsewhere, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        BehaviourCase c = ChairCase(w1_z02_n160::kKey);
        // Replaces the shut dome ChairCase put in, before the load reads it.
        StateOf(c, kDomePath).value = row.dome;
        auto bed = Loaded(c, row.previous);
        EXPECT_EQ(bed->Find<TVLinkNode>("m_buttonGlow")->IsVisible(), row.glow);
        bed->Frame();
        EXPECT_FLOAT_EQ(bed->cameras.Pitch(), row.turned ? w1_z02_n160::kTelescopePitch : 0.0f);
        EXPECT_FLOAT_EQ(bed->cameras.Yaw(), row.turned ? w1_z02_n160::kTelescopeYaw : 0.0f);
    }
}

TEST(TelescopeChairs, TheSecondChairTurnsTheViewToItsStartOnActivation)
{
    const BehaviourCase c = ChairCase(w1_z02_n170::kKey);
    BehaviourTestBed bed;
    // Loaded is not used here because the load has to stop midway.
    c.prepare(bed);
    bed.SetState(c.state);
    bed.Load(kElsewhere);
    NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
    // Stopping at Activate matters: the load resets the view afterwards, and the same chair shows
    // a pitch of 0 after a full load and a frame.
    load.Through(LoadStep::Activate);
    EXPECT_FLOAT_EQ(bed.cameras.Pitch(), kInitPitch);
    EXPECT_FLOAT_EQ(bed.cameras.Yaw(), kInitYaw);
    // The glow is the first chair's concern.
    EXPECT_TRUE(bed.Find<TVLinkNode>("m_buttonGlow")->IsVisible());
}

TEST(TelescopeChairs, TheTransitionTowardsTheOtherChairShowsItsPanelOnlyWhenItIsOne)
{
    for (bool transition : {true, false}) {
        SCOPED_TRACE(transition ? "a transition" : "an object of another class");
        const BehaviourCase c = ChairCase(w1_z02_n160::kKey);
        BehaviourTestBed bed;
        c.prepare(bed);
        bed.SetState(c.state);
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        // At this point the button exists but the reference has not yet taken effect, so whatever
        // is added now under kTransitionName is what the chair finds.
        load.Through(LoadStep::BindMembers);
        TVLinkNode* panel = bed.Find<TVLinkNode>("m_button_Geo_0");
        // Remembered so that the row with the wrong class can show the group was left alone.
        const std::int32_t group = panel->GetLayerGroup();
        if (transition) {
            auto made = std::make_unique<TransitionBehaviour>(bed.scene, nullptr);
            made->SetName(std::string(kTransitionName));
            made->SetPanel(panel);
            // The scene takes ownership and leaves `made` empty, so the name and panel are set
            // first.
            bed.scene.AddObject(std::move(made), TVSceneList::Node);
        } else {
            // A video under the expected name: the lookup succeeds but the class is wrong, which
            // costs one warning.
            bed.builder.Video(kTransitionName, 3);
        }
        load.Finish();
        EXPECT_EQ(panel->GetLayerGroup(), transition ? 1 : group);
        EXPECT_EQ(bed.Warnings(), transition ? 0u : 1u) << bed.LogSinceStart();
        // The activation went on all the same.
        EXPECT_FALSE(bed.Find<TVLinkNode>("m_button_Geo_3")->IsVisible());
    }
}

TEST(TelescopeChairs, TheGlowFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = ChairCase(w1_z02_n160::kKey);
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The glow must start hidden, or finding it visible after the reload would prove nothing.
    ASSERT_FALSE(bed.Find<TVLinkNode>("m_buttonGlow")->IsVisible());

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDomeOpened(tab, true);
    // The chair is loaded again with the edited dome value, not the one from the case.
    bed.Reload();
    EXPECT_TRUE(bed.Find<TVLinkNode>("m_buttonGlow")->IsVisible());
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(TelescopeChairs, TheFullManifestsBindQuietly)
{
    for (std::string_view key : {w1_z02_n160::kKey, w1_z02_n170::kKey}) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(ChairCase(key));
    }
}

TEST(TelescopeChairs, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : {w1_z02_n160::kKey, w1_z02_n170::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase base = ChairCase(key);
        // The callback adds a check to a single row, chosen by its name. The text must match the
        // table's exactly, or the check is skipped without a failure.
        RunRobustnessTable(base, RobustnessTable(base), [key](BehaviourTestBed& bed, const RobustnessCase& row) {
            // An unreadable dome counts as shut.
            if (row.name == "variables of another type" && key == w1_z02_n160::kKey) {
                EXPECT_FALSE(bed.Find<TVLinkNode>("m_buttonGlow")->IsVisible());
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
