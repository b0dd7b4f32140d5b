// The Zazuvur cliff elevator's cabin loaded in its node: the stop it stands
// at by where the player came from and what the state says, with its levers,
// rails, glows and joyride panels; the exterior lightset following its
// interpolator; the ride's sounds, shake and glow switch; the tab's elevator
// edit reaching the node; and bad data.
#include "game/ages/zazuvur/joyride_elevators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/animation/interpolator_pack.h"
#include "core/file/stream.h"
#include "core/object/invalid_cast.h"
#include "testkit/animation_writer.h"
#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Loads the cliff elevator's cabin with a chosen previous node and checks where it stands, what
// its ride starts and what deactivation takes away. On activation a previous node the cabin knows
// decides the stop, and otherwise two saved variables do; levers, rails, glows and joyride panels
// then follow that stop, which is 0 for the first, 1 for the top and 2 for the foot. StartRide is
// called directly, and frames or fired interpolator values carry out what it leaves pending.
// Without a previous node, LoadedCase is given a null pointer.
std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, std::optional<TVNodeLocation> previous)
{
    return LoadedCase(c, previous ? &*previous : nullptr);
}

// The reference belongs to the current load, so the tests call this again after a reload instead
// of keeping an earlier result.
w1_z01_n290& CabinOf(BehaviourTestBed& bed)
{
    auto* cabin = bed.Find<w1_z01_n290>(w1_z01_n290::kKey);
    EXPECT_NE(cabin, nullptr);
    return *cabin;
}

// Reads the key frame from the bed's state, where it is kept under a prefix and the member's
// object name, so the tests compare with the loaded value and not with a number of their own.
std::uint32_t KeyFrameOf(BehaviourTestBed& bed, std::string_view member)
{
    return bed.State(std::string(kKeyFramePrefix) + ObjectOf(member))->Value()->GetU32();
}

std::string Element(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }
// Row first, then column: the joyride panels' videos are named by video row and then by panel.
std::string Element(std::string_view member, std::size_t i, std::size_t j)
{
    return TVAIObject::ElementName(member, {i, j});
}

// The glow interpolator as a pack interpolator of five animations.
void GiveTheGlowPacks(BehaviourCase& c)
{
    c.objects = [objects = c.objects](NodeBuilder& b) {
        objects(b);
        testkit::AnimPackData pack;
        pack.length = 1;
        testkit::InterpolatorData fields;
        fields.duration = 1000;
        fields.ownData = testkit::PackInterpolatorData({pack, pack, pack, pack, pack});
        TVInterpolatorObject& glow = b.Interpolator("glow_packs", 0, 1, 1000);
        const std::vector<std::byte> record = testkit::InterpolatorObjectRecord("glow_packs", 2, 0, fields);
        TVStream stream(record, "glow_packs.bin");
        glow.LoadFromStream(stream);
    };
    MemberOf(c, "m_glow_interpolator").value = "w1_z01_n290.glow_packs";
}

struct StopCase {
    const char* name;
    std::optional<TVNodeLocation> previous;
    bool atTop;
    bool atFoot;
    std::uint32_t stop;
};

TEST(JoyrideElevator, TheCabinStandsAtTheStopItsPreviousNodeOrItsVariablesGive)
{
    // The previous node is asked first: from the cliff foot with only the top variable set, the
    // stop is 2 and not 1. The day nodes of age 5 count for zone 2 and the cliff top but not for
    // the foot, so there the variables decide and, both being false, give 0. Between the variables
    // the top beats the foot.
    const StopCase cases[] = {
        {"from zone 2 node 130", TVNodeLocation{1, 2, 130}, true, true, 0},
        {"from zone 2 node 130 by day", TVNodeLocation{5, 2, 130}, true, true, 0},
        {"from the cliff top", TVNodeLocation{1, 1, 40}, false, true, 1},
        {"from the cliff top by day", TVNodeLocation{5, 1, 40}, false, false, 1},
        {"from the cliff foot", TVNodeLocation{1, 1, 190}, true, false, 2},
        {"from the cliff foot by day: the variables decide", TVNodeLocation{5, 1, 190}, false, false, 0},
        {"elsewhere, both variables set: the top wins", TVNodeLocation{1, 1, 10}, true, true, 1},
        {"elsewhere, at the foot", TVNodeLocation{1, 1, 10}, false, true, 2},
        {"elsewhere, neither", TVNodeLocation{1, 1, 10}, false, false, 0},
        {"straight into the cabin, at the foot", std::nullopt, false, true, 2},
    };
    for (const StopCase& row : cases) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
        StateOf(c, kElevatorAtTopPath).value = row.atTop;
        StateOf(c, kElevatorAtFootPath).value = row.atFoot;
        auto bed = Loaded(c, row.previous);
        w1_z01_n290& cabin = CabinOf(*bed);
        EXPECT_EQ(cabin.StandingStop(), row.stop);
        EXPECT_EQ(cabin.CurrentStop(), row.stop);
        EXPECT_EQ(bed->Find<TVRail>("m_rail_0")->CurrentPoint(), row.stop);
        EXPECT_EQ(bed->Find<TVRail>("m_rail_1")->CurrentPoint(), 0u);
        for (std::size_t lever = 0; lever < 2; ++lever)
            EXPECT_EQ(ShownOn(*bed, Element("m_lever_panel", lever)), ObjectNamed(*bed, Element("m_lever_panel_state", lever)));
        const std::uint32_t leverFrame = FrameOf(*bed, "m_lever_panel_state[0]");
        // At the top the first lever's video stands at its key frame, at the foot at frame
        // kLeverVideoFrames. At the first stop it has to match the second lever's video, which
        // serves as the reference.
        if (row.stop == 1)
            EXPECT_EQ(leverFrame, KeyFrameOf(*bed, "m_lever_panel_state_kf"));
        else if (row.stop == 2)
            EXPECT_EQ(leverFrame, kLeverVideoFrames);
        else
            EXPECT_EQ(leverFrame, FrameOf(*bed, "m_lever_panel_state[1]"));
        for (std::size_t glow = 0; glow < JoyrideElevatorBase::kStops; ++glow)
            EXPECT_EQ(bed->Find<TVLinkNode>(ObjectOf(Element("m_glow", glow)))->IsVisible(), glow == row.stop) << glow;
        // The joyride panels: row 0 at the first stop and the top, row 1 at
        // the foot; at the top they stand at their key frames.
        for (std::size_t p = 0; p < w1_z01_n290::kJoyridePanels; ++p) {
            const std::size_t videoRow = row.stop == 2 ? 1 : 0;
            const std::string state = Element("m_joyride_panel_state", videoRow, p);
            EXPECT_EQ(ShownOn(*bed, Element("m_joyride_panel", p)), ObjectNamed(*bed, state)) << p;
            if (row.stop == 1) {
                EXPECT_EQ(FrameOf(*bed, state), KeyFrameOf(*bed, Element("m_joyride_panel_state_kf", 0, p))) << p;
            }
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(JoyrideElevator, EachActivationRecomputesTheStopAndRestartsTheGlowLoop)
{
    BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
    GiveTheGlowPacks(c);
    // Sets the two rules against each other: coming from the cliff top gives 1 and the foot
    // variable gives 2, so the stop shows which rule was used.
    StateOf(c, kElevatorAtFootPath).value = true;
    auto bed = Loaded(c, TVNodeLocation{1, 1, 40});
    w1_z01_n290& first = CabinOf(*bed);
    EXPECT_EQ(first.StandingStop(), 1u);
    auto* glow = bed->Find<TVInterpolatorObject>("glow_packs");
    ASSERT_NE(glow->PackInterpolator(), nullptr);
    EXPECT_EQ(glow->PackInterpolator()->CurrentPackIndex(), JoyrideElevatorBase::kGlowLoop);
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(glow->Interpolator()->IsLooping());

    // Reloaded from the cabin itself: the node rule gives way to the variables.
    glow->PackInterpolator()->SetCurrentPackIndex(0);
    bed->Reload();
    EXPECT_EQ(CabinOf(*bed).StandingStop(), 2u);
    glow = bed->Find<TVInterpolatorObject>("glow_packs");
    EXPECT_EQ(glow->PackInterpolator()->CurrentPackIndex(), JoyrideElevatorBase::kGlowLoop);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(JoyrideElevator, TheExteriorLightsetTakesEveryValueKindAndKeepsItsAlpha)
{
    const float single = 0.25f;
    const double dbl = 0.75;
    // The pointer leads to a float or a double according to the kind. A kind outside those two has
    // to give 0, not a reading of the 0.75 it points to.
    struct Row {
        const char* name;
        TVInterpolatorValueKind kind;
        const void* value;
        float expected;
    } rows[] = {
        {"single", TVInterpolatorValueKind::Single, &single, 0.25f},
        {"double", TVInterpolatorValueKind::Double, &dbl, 0.75f},
        {"unknown kind", static_cast<TVInterpolatorValueKind>(2), &dbl, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = Loaded(NightLeverCase(w1_z01_n290::kKey), std::nullopt);
        auto* exterior = bed->Find<TVInterpolatorObject>("m_exterior_lightset_interpolator");
        exterior->Interpolator()->ValueEvent().Fire(row.kind, row.value);
        const gfx::ColorValue factor = bed->Find<TVLightset>("m_exterior_lightset")->ColorFactor();
        // The value goes to red, green and blue, and alpha stays at 0.5. Exact comparison works
        // because 0.25, 0.5 and 0.75 have exact binary forms.
        EXPECT_EQ(factor, (gfx::ColorValue{row.expected, row.expected, row.expected, 0.5f}));
    }
}

TEST(JoyrideElevator, TheRideSchedulesItsArrivalShakesReleasesTheRailsAndSwitchesTheGlowAtTheNextValue)
{
    for (const auto& [from, stop] : {std::pair{TVNodeLocation{1, 2, 130}, 0u}, {TVNodeLocation{1, 1, 40}, 1u}}) {
        SCOPED_TRACE(stop);
        BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
        GiveTheGlowPacks(c);
        auto bed = Loaded(c, from);
        w1_z01_n290& cabin = CabinOf(*bed);
        auto* glow = bed->Find<TVInterpolatorObject>("glow_packs");
        // Activation has already put the glow on its loop, so it is set back to 0 to make the
        // ride's own switch visible.
        glow->PackInterpolator()->SetCurrentPackIndex(0);
        bed->sound.ClearCalls();

        cabin.StartRide();
        // The impact sound belongs to a ride that starts from the top; from the first stop it has
        // to stay silent.
        EXPECT_EQ(bed->sound.Sound("elevator_impact_end")->Starts(), stop == 1 ? 1u : 0u);
        EXPECT_EQ(bed->sound.Sound("elevator_arrive")->Starts(), 0u);
        for (std::string_view rail : {"m_rail_0", "m_rail_1"}) {
            EXPECT_EQ(bed->Find<TVRail>(rail)->RangeUpper(), 1.0f);
            EXPECT_EQ(bed->Find<TVRail>(rail)->RangeLower(), 0.0f);
        }
        EXPECT_EQ(bed->cameras.CameraMoveCount(), 1u);
        EXPECT_TRUE(bed->cameras.HoldsCameraMove(cabin.CameraMoveSerial()));
        // The switch waits for the glow's next value.
        EXPECT_TRUE(cabin.GlowSwitchPending());
        EXPECT_EQ(glow->PackInterpolator()->CurrentPackIndex(), 0);
        const float value = 0.5f;
        glow->Interpolator()->ValueEvent().Fire(TVInterpolatorValueKind::Single, &value);
        EXPECT_FALSE(cabin.GlowSwitchPending());
        EXPECT_EQ(glow->PackInterpolator()->CurrentPackIndex(), JoyrideElevatorBase::kGlowLoop);
        EXPECT_TRUE(glow->IsPlaying());
        EXPECT_TRUE(glow->Interpolator()->IsLooping());

        // These steps end at least 0.1 s short of kArriveMs and the next two pass it, so rounding
        // in the summed steps cannot decide the result.
        bed->Frames(kArriveMs / 100 - 1, 0.1);
        EXPECT_EQ(bed->sound.Sound("elevator_arrive")->Starts(), 0u);
        bed->Frames(2, 0.1);
        EXPECT_EQ(bed->sound.Sound("elevator_arrive")->Starts(), 1u);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(JoyrideElevator, WithoutADelayTheArrivalSoundPlaysAtTheNextStep)
{
    BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
    MemberOf(c, "m_time_arrive").value = "0";
    auto bed = Loaded(c, std::nullopt);
    CabinOf(*bed).StartRide();
    // A delay of 0 still goes through the schedule: StartRide itself plays nothing, and the sound
    // comes with the following frame.
    EXPECT_EQ(bed->sound.Sound("elevator_arrive")->Starts(), 0u);
    bed->Frame();
    EXPECT_EQ(bed->sound.Sound("elevator_arrive")->Starts(), 1u);
}

TEST(JoyrideElevator, TheShakeMovesOnlyAlongItsDirection)
{
    // At angle 0 the shake runs along yaw; 1.5707964 is a quarter turn, where it runs along pitch.
    // As a float that is not an exact quarter, hence the small tolerance on the axis that should
    // stay still.
    for (const auto& [theta, alongYaw] : {std::pair{"0", true}, {"1.5707964", false}}) {
        SCOPED_TRACE(theta);
        BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
        MemberOf(c, "m_shakeTheta").value = theta;
        auto bed = Loaded(c, std::nullopt);
        CabinOf(*bed).StartRide();
        bool moved = false;
        for (int frame = 0; frame < 20; ++frame) {
            bed->Frame(0.03);
            const float yaw = bed->cameras.ViewYaw() - bed->cameras.Yaw();
            const float pitch = bed->cameras.ViewPitch() - bed->cameras.Pitch();
            EXPECT_NEAR(alongYaw ? pitch : yaw, 0.0f, 1e-3f) << frame;
            // A shake swings through zero, so a small value in a single frame proves nothing, and
            // one frame above 0.1 is enough.
            moved = moved || std::fabs(alongYaw ? yaw : pitch) > 0.1f;
        }
        EXPECT_TRUE(moved);
    }
}

// The controller frees the move once its time is up; the cabin must not then
// remove a later move, whatever address it got.
TEST(JoyrideElevator, AFinishedShakeIsForgottenAndDeactivationLeavesOtherMoves)
{
    auto bed = Loaded(NightLeverCase(w1_z01_n290::kKey), std::nullopt);
    w1_z01_n290& cabin = CabinOf(*bed);
    cabin.StartRide();
    // The cast drops any part of a step, and the two extra steps make sure the whole duration has
    // passed.
    bed->Frames(static_cast<int>(kShakeSeconds * 10) + 2, 0.1);
    EXPECT_EQ(bed->cameras.CameraMoveCount(), 0u);
    TVCameraShake other;
    // Long enough to outlast the test, so this move does not run out by itself and its absence
    // would point to the cabin.
    other.duration = 100;
    other.amplitude = 1;
    const std::uint64_t otherSerial = bed->cameras.AddCameraMove(other)->Serial();
    cabin.Deactivate();
    EXPECT_TRUE(bed->cameras.HoldsCameraMove(otherSerial));
    EXPECT_EQ(bed->cameras.CameraMoveCount(), 1u);

    // A ride still shaking goes with the cabin's deactivation; a second ride
    // replaces the first one's move.
    cabin.StartRide();
    cabin.StartRide();
    // The other move and one ride; three would mean the first ride's move had been left behind.
    EXPECT_EQ(bed->cameras.CameraMoveCount(), 2u);
    cabin.Deactivate();
    EXPECT_EQ(bed->cameras.CameraMoveCount(), 1u);
    // Serial 0 stands for no move held, so a later deactivation has nothing left to remove.
    EXPECT_EQ(cabin.CameraMoveSerial(), 0u);
}

TEST(JoyrideElevator, TheElevatorFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = NightLeverCase(w1_z01_n290::kKey);
    BehaviourTestBed bed;
    // Called without a null check, so this case has to come with a prepare step. The loading is
    // written out because the tab's binding goes between the state and the node.
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    TVZazuvurContext tab{binding.Slots()};
    // Ending with 0 checks that the variables are cleared again after having been set. A reload
    // comes from the cabin itself, where the previous node decides nothing, so the tab's edit
    // gives the stop.
    for (int index : {2, 1, 0}) {
        SCOPED_TRACE(index);
        ZazuvurSetElevator(tab, index);
        bed.Reload();
        EXPECT_EQ(CabinOf(bed).StandingStop(), static_cast<std::uint32_t>(index));
        for (std::size_t glow = 0; glow < JoyrideElevatorBase::kStops; ++glow)
            EXPECT_EQ(bed.Find<TVLinkNode>(ObjectOf(Element("m_glow", glow)))->IsVisible(), glow == static_cast<std::size_t>(index));
        EXPECT_EQ(ShownOn(bed, "m_joyride_panel[0]"),
                  ObjectNamed(bed, Element("m_joyride_panel_state", index == 2 ? 1 : 0, 0)));
    }
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(JoyrideElevator, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(NightLeverCase(w1_z01_n290::kKey));
}

TEST(JoyrideElevator, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = NightLeverCase(w1_z01_n290::kKey);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& row) {
        w1_z01_n290& cabin = CabinOf(bed);
        // A stop counts through the kStops glows, so bad data may change which stop is chosen but
        // must not lead outside that range.
        EXPECT_LT(cabin.StandingStop(), JoyrideElevatorBase::kStops) << row.name;
        // Unreadable variables count as false: the first stop.
        if (row.name == "variables of another type") {
            EXPECT_EQ(cabin.StandingStop(), 0u);
        }
        // The ride is called straight, without the engine's call site that
        // reports a wrong class: it stops at the first such reference.
        try {
            cabin.StartRide();
        } catch (const TVInvalidCastError&) {
        }
        // Stepping and deactivating must also work after a ride that broke off part way, with some
        // of its actions done and others not.
        bed.Frames(3);
        cabin.Deactivate();
    });
}

}  // namespace
}  // namespace vt::gametest
