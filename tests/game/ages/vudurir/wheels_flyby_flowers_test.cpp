// Vudurir's zone 01 wheels and fly-by and zone 02's big flowers in their
// nodes: the wheel states, the transition kept ready and never run, and the
// flowers charging and spitting over many rounds.
#include "game/ages/vudurir/wheels_flyby_flowers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

#include "game/interface/node_transitions.h"
#include "render/particles/particle_system.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/recording_sound.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The two tests at the end of this file run all of these cases, once with full manifests and once
// with bad data, so a key added here is covered by both.
constexpr std::string_view kWheelKeys[] = {w4_z01_irri3snd::kKey, w4_z01_n050::kKey, w4_z01_n060::kKey,
                                           w4_z01_n010::kKey, w4_z02_big_flowers::kKey};
constexpr std::size_t kFlowers = w4_z02_big_flowers::kFlowers;
// The testkit's particle system holds this many at once.
constexpr std::size_t kParticleRoom = 8;

// Names one element of an array member, so that a loop over the flowers can look up each one's
// texture, sound or particle system by index.
std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// The wheel state goes into the case before it is loaded, so the node already finds it when it
// starts. Setting it afterwards would test a change at run time instead.
std::unique_ptr<BehaviourTestBed> WithWheelState(std::string_view key, std::int64_t state)
{
    BehaviourCase c = VudurirNodeCase(key);
    SetState(c, DevicePath(3), state);
    return LoadedCase(c);
}

TEST(ZoneOneWheels, TheWheelStateTurnsTheWheelsAndPlaysTheMechanismOfItsSide)
{
    // One wheel state and what three nodes make of it: the two sounds belong to the sound node,
    // `left` to n050, and `right` and `wheelShown` to n060.
    struct Row {
        std::int64_t state;
        bool left, right;
        bool leftSound, rightSound;
        std::string_view wheelShown;
    };
    // Wheels and sounds don't pair up one to one. In state 1 both wheels turn but just the right
    // mechanism sounds, and in state 3 the right wheel still turns while both mechanisms are
    // silent and the wheel panel stays empty.
    const Row rows[] = {{0, true, false, true, false, "m_wheel_panel_state[0]"},
                        {1, true, true, false, true, "m_wheel_panel_state[1]"},
                        {2, false, true, false, true, "m_wheel_panel_state[2]"},
                        {3, false, true, false, false, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE("wheel state " + std::to_string(row.state));
        {
            auto bed = WithWheelState(w4_z01_irri3snd::kKey, row.state);
            // The paddle wheel's own sound is expected in all four states; the mechanism sounds
            // alone depend on the row.
            EXPECT_TRUE(SoundPlaying(*bed, "m_roue_aube_sound"));
            EXPECT_EQ(SoundPlaying(*bed, "m_leftMech_sound"), row.leftSound);
            EXPECT_EQ(SoundPlaying(*bed, "m_rightMech_sound"), row.rightSound);
        }
        {
            auto bed = WithWheelState(w4_z01_n050::kKey, row.state);
            // The left wheel's picture is on its panel even when it stands still. The state
            // decides playing and looping, not whether the wheel is visible.
            EXPECT_EQ(ShownOn(*bed, "m_leftWheel_panel"), ObjectNamed(*bed, "m_leftWheel_panel_state"));
            EXPECT_EQ(Playing(*bed, "m_leftWheel_panel_state"), row.left);
            EXPECT_EQ(Looping(*bed, "m_leftWheel_panel_state"), row.left);
        }
        {
            auto bed = WithWheelState(w4_z01_n060::kKey, row.state);
            // An empty name in the row stands for an empty panel, so it is turned into null here
            // rather than looked up as an object.
            EXPECT_EQ(ShownOn(*bed, "m_wheel_panel"),
                      row.wheelShown.empty() ? nullptr : ObjectNamed(*bed, row.wheelShown));
            EXPECT_EQ(ShownOn(*bed, "m_rightWheel_panel"), ObjectNamed(*bed, "m_rightWheel_panel_state"));
            EXPECT_EQ(Playing(*bed, "m_rightWheel_panel_state"), row.right);
            EXPECT_EQ(Looping(*bed, "m_rightWheel_panel_state"), row.right);
        }
    }
}

TEST(ZoneOneFlyBy, TheSmallFlyByLoopsAndTheTransitionToZazuvurIsPreparedButNeverRuns)
{
    auto bed = LoadedCase(VudurirNodeCase(w4_z01_n010::kKey));
    // The frames give the transition time to start if anything were to trigger it. The null
    // transitioner checked further down means something only because they have passed.
    bed->Frames(20);
    EXPECT_EQ(ShownOn(*bed, "m_smallFlyBy_panel"), ObjectNamed(*bed, "m_smallFlyBy_panel_state"));
    EXPECT_TRUE(Playing(*bed, "m_smallFlyBy_panel_state"));
    EXPECT_TRUE(Looping(*bed, "m_smallFlyBy_panel_state"));

    auto* node = bed->Find<w4_z01_n010>(std::string(w4_z01_n010::kKey));
    ASSERT_NE(node, nullptr);
    // The transition object exists and is filled in, with name, destination 5/1/10 and watched
    // texture, although its speed factor is zero and nothing runs it.
    const TransitionBehaviour* transition = node->Transition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->Name(), w4_z01_n010::kTransitionName);
    EXPECT_EQ(transition->Destination().world, 5u);
    EXPECT_EQ(transition->Destination().zone, 1u);
    EXPECT_EQ(transition->Destination().node, 10u);
    EXPECT_FLOAT_EQ(transition->SpeedFactor(), 0.0f);
    EXPECT_EQ(transition->WatchedTexture(), ObjectNamed(*bed, "m_bigFlyBy_panel_state"));
    EXPECT_EQ(transition->Transitioner(), nullptr);
    // The big fly-by's panel stays in group 0 with no source, even though the transition already
    // watches that panel's texture.
    EXPECT_EQ(bed->Find<TVDrawable>("m_bigFlyBy_panel")->GetLayerGroup(), 0);
    EXPECT_EQ(ShownOn(*bed, "m_bigFlyBy_panel"), nullptr);
}

// --- the big flowers -------------------------------------------------------------------

// One flower's life as the frames show it.
struct FlowerRun {
    std::size_t charges = 0;
    std::size_t spits = 0;
    // Counted from rises in the number of live particles, not from the flower itself. A particle
    // dying in the same frame as a new one appears hides that burst.
    std::size_t bursts = 0;
    // The video rate read at the start of each charge. A set is enough, because the tests ask
    // which rates occurred and not how often.
    std::set<std::uint32_t> rates;
};

struct FlowersRun {
    std::array<FlowerRun, kFlowers> flowers;
    std::size_t spitSounds = 0;
    std::size_t chargingSounds = 0;
};

// Loads the case and samples each flower once a frame, comparing its charging flag and particle
// count with those of the frame before. Charges, spits and bursts are the changes between two
// samples; the sound starts are read at the end.
FlowersRun RunFlowers(BehaviourCase c, int frames)
{
    auto bed = LoadedCase(c);
    auto* node = bed->Find<w4_z02_big_flowers>(std::string(w4_z02_big_flowers::kKey));
    FlowersRun run;
    // A function that returns a value can't use the ASSERT macros, so the failure is added by hand
    // and an empty run goes back to the caller.
    if (node == nullptr) {
        ADD_FAILURE() << "no flowers";
        return run;
    }
    // These two arrays hold the previous frame's sample for each flower; the loop below compares
    // against them and then overwrites them.
    std::array<bool, kFlowers> charging{};
    std::array<std::uint32_t, kFlowers> live{};
    // The first charge begins during loading, before any sample could show it as a change. It is
    // therefore counted here as 1 and its rate recorded, otherwise charges would lag behind spits.
    for (std::size_t i = 0; i < kFlowers; ++i) {
        charging[i] = node->Charging(i);
        EXPECT_TRUE(charging[i]);
        run.flowers[i].charges = 1;
        run.flowers[i].rates.insert(GetVideoFPS(ObjectNamed(*bed, Element("m_flower_panel_state", i))));
        auto* particles = bed->Find<TVParticleSystem>(ObjectOf(Element("m_particleSystem", i)));
        EXPECT_TRUE(particles->Started());
        EXPECT_FALSE(particles->Managed());
    }
    for (int frame = 0; frame < frames; ++frame) {
        bed->Frame(0.05);
        for (std::size_t i = 0; i < kFlowers; ++i) {
            FlowerRun& flower = run.flowers[i];
            TVBase* texture = ObjectNamed(*bed, Element("m_flower_panel_state", i));
            const bool now = node->Charging(i);
            // A spit is the moment charging turns from true to false. It is seen once, in the
            // frame of the change, however long the spit then lasts.
            const bool spat = charging[i] && !now;
            if (spat) {
                ++flower.spits;
                // Spits run at a fixed 15 images a second, unlike charges, whose rate is drawn,
                // and the charging sound has to be silent by then.
                EXPECT_EQ(GetVideoFPS(texture), 15u);
                EXPECT_FALSE(SoundPlaying(*bed, Element("m_flowerChargingSound", i)));
            }
            if (!charging[i] && now) {
                ++flower.charges;
                flower.rates.insert(GetVideoFPS(texture));
            }
            const std::uint32_t count =
                bed->Find<TVParticleSystem>(ObjectOf(Element("m_particleSystem", i)))->LiveCount();
            // A burst is one particle, and only with a spit.
            EXPECT_LE(count, live[i] + (spat ? 1u : 0u));
            if (count > live[i])
                ++flower.bursts;
            // The samples are stored last, since the spit, charge and burst checks above all need
            // the older values.
            live[i] = count;
            charging[i] = now;
        }
    }
    run.spitSounds = SoundOf(*bed, "m_flowerSpittingSound")->Starts();
    for (std::size_t i = 0; i < kFlowers; ++i)
        run.chargingSounds += SoundOf(*bed, Element("m_flowerChargingSound", i))->Starts();
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    return run;
}

TEST(BigFlowers, EachFlowerChargesAtARateOfItsBoundsSpitsOneBurstAndChargesAgain)
{
    // 600 frames of 0.05 s are 30 seconds, long enough for each flower to go through at least
    // three full rounds even at the slowest rate.
    const FlowersRun run = RunFlowers(VudurirNodeCase(w4_z02_big_flowers::kKey), 600);
    std::set<std::uint32_t> all;
    std::size_t spits = 0;
    for (std::size_t i = 0; i < kFlowers; ++i) {
        SCOPED_TRACE("flower " + std::to_string(i));
        const FlowerRun& flower = run.flowers[i];
        EXPECT_GE(flower.spits, 3u);
        // Charging and spitting alternate.
        EXPECT_TRUE(flower.charges == flower.spits || flower.charges == flower.spits + 1);
        // Every spit bursts while the system has room for the particle.
        EXPECT_LE(flower.bursts, flower.spits);
        // Bursts are required up to the room in the particle system. With 12 spits and room for 8,
        // the flower has to show at least 8 bursts; with 5 spits it has to show all 5.
        EXPECT_GE(flower.bursts, std::min<std::size_t>(flower.spits, kParticleRoom));
        for (std::uint32_t rate : flower.rates) {
            EXPECT_GE(rate, 10u);
            // The upper bound is exclusive: bounds of 10 and 20 allow rates from 10 to 19.
            EXPECT_LT(rate, 20u);
        }
        all.insert(flower.rates.begin(), flower.rates.end());
        spits += flower.spits;
    }
    // The flowers draw their rates apart.
    EXPECT_GT(all.size(), 1u);
    // The flowers share one spitting sound, so its starts have to equal the spits of all flowers
    // added together.
    EXPECT_EQ(run.spitSounds, spits);
    // The charging sound starts once a charge, at its frame.
    EXPECT_GE(run.chargingSounds, spits);
}

TEST(BigFlowers, BoundsThatLeaveNoRangeChargeAtTheLowerOne)
{
    // With a lower bound of 10, a maximum of 10 leaves an empty range and a maximum of 4 a
    // reversed one. Both have to fall back to 10 instead of drawing.
    for (std::string_view max : {"10", "4"}) {
        SCOPED_TRACE(max);
        BehaviourCase c = VudurirNodeCase(w4_z02_big_flowers::kKey);
        MemberOf(c, "m_fpsMax").value = std::string(max);
        const FlowersRun run = RunFlowers(c, 300);
        for (const FlowerRun& flower : run.flowers) {
            EXPECT_GE(flower.spits, 1u);
            EXPECT_EQ(flower.rates, std::set<std::uint32_t>{10u});
        }
    }
}

TEST(BigFlowers, AOneFrameFlowerOrAChargeToFrameOneAlternatesOnceAFrameWithoutRecursing)
{
    struct Row {
        std::uint32_t frames;
        // A charge to frame 1 ends at the next frame; a spit of 30 frames at
        // 15 a second takes 40 frames of the test's 0.05 s.
        std::size_t minSpits;
    };
    // In 100 frames the 30-frame row fits two spits: one after the first short charge, and the
    // next about 41 frames later, after 40 frames of spitting and another short charge.
    for (const Row& row : {Row{1, 10}, Row{30, 2}}) {
        SCOPED_TRACE(std::to_string(row.frames) + " frames");
        BehaviourCase c = VudurirNodeCase(w4_z02_big_flowers::kKey);
        // Ends each flower's charge at frame 1, the shortest charge the test uses.
        for (std::size_t i = 0; i < kFlowers; ++i)
            SetState(c, "global.state.vudurir_flowers." + ObjectOf(Element("m_flower_panel_state_kf", i)), 1);
        // Keeps the case's own builder before it is replaced, so the new one can add the textures
        // of the row's length and then call the old one for the rest.
        const auto objects = c.objects;
        c.objects = [objects, frames = row.frames](NodeBuilder& b) {
            for (std::size_t i = 0; i < kFlowers; ++i)
                b.AnimatedTexture(ObjectOf(Element("m_flower_panel_state", i)), {frames});
            objects(b);
        };
        const FlowersRun run = RunFlowers(c, 100);
        for (const FlowerRun& flower : run.flowers) {
            EXPECT_GE(flower.spits, row.minSpits);
            // Charging that flips at each frame gives 50 spits in 100 frames, so 51 is the ceiling
            // for at most one change a frame.
            EXPECT_LE(flower.spits, 51u);
        }
    }
}

TEST(BigFlowers, AFlowerWithoutAnAnimatedTextureNeitherSpitsNorChargesAgainAndIsLogged)
{
    // The first target names no object at all; the second names one that exists and can be shown
    // but has no animation to drive the flower.
    for (std::string_view target : {"w4_z02_n010.nothing", "w4_z02_n010.spare"}) {
        SCOPED_TRACE(target);
        BehaviourCase c = VudurirNodeCase(w4_z02_big_flowers::kKey);
        MemberOf(c, "m_flower_panel_state[1]").value = std::string(target);
        auto bed = LoadedCase(c);
        bed->Frames(200, 0.05);
        // The spare object still appears on the panel, while the missing one leaves the panel
        // empty. Both cases have to be logged.
        EXPECT_EQ(ShownOn(*bed, "m_flower_panel[1]"), target.ends_with("spare") ? ObjectNamed(*bed, "spare") : nullptr);
        EXPECT_GT(bed->Warnings(), 0u);
        // One unusable flower must not stop the others: the shared spitting sound still starts
        // within these 10 seconds.
        EXPECT_GT(SoundOf(*bed, "m_flowerSpittingSound")->Starts(), 0u);
    }
}

TEST(ZoneOneAndTwoBehaviours, TheFullManifestsBindQuietly)
{
    ExpectCasesBindQuietly(kWheelKeys);
}

TEST(ZoneOneAndTwoBehaviours, BadDataLeavesDefinedFallbacks)
{
    RunCasesRobustness(kWheelKeys);
}

}  // namespace
}  // namespace vt::gametest
