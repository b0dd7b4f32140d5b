// The splinter cell lights in their node: the power the three consoles give,
// how many lights and side pairs LightsOn lights at each power and count,
// the side pairs' own switching at their thresholds, and a reference that is
// no pack interpolator.
#include "game/ages/vizev/statuette_nodes_cell_lights.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/interpolator_pack.h"
#include "core/loading/node_loader.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/support/node_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Lights = w3_splinter_cell_lights;

constexpr TVNodeLocation kNode{3, 5, 80};
// The behaviour gets this name in the recipe. LightsOf finds it by the name, and the log check for
// a bad reference looks for it.
constexpr std::string_view kName = "cell_lights";

std::string Prefixed(std::string_view object)
{
    return TVNodeLoader::NodeName(kNode.world, kNode.zone, kNode.node) + "." + std::string(object);
}

// The glow members: the lights, the side pairs and the tuning glow.
std::vector<std::string> GlowMembers()
{
    std::vector<std::string> members;
    for (std::size_t i = 0; i < Lights::kLights; ++i)
        members.push_back(TVAIObject::ElementName("m_lights", {i}));
    for (std::size_t j = 0; j < Lights::kSidePairs; ++j)
        for (std::size_t k = 0; k < 2; ++k)
            members.push_back(TVAIObject::ElementName("m_side_glows", {j, k}));
    members.push_back("m_tuning_glow");
    return members;
}

// Kept wide here, but written to the state as S8. Each value must fit in a signed byte; the sum of
// the three need not.
struct Powers {
    std::int64_t garden = 0;
    std::int64_t docking = 0;
    std::int64_t nearest = 0;
};

BehaviourCase LightsCase(const Powers& powers, bool pack = true, const ReferencePacks& values = kReferencePacks)
{
    BehaviourCase c;
    c.key = std::string(Lights::kKey);
    c.node = kNode;
    for (const std::string& member : GlowMembers())
        c.members.push_back({member, "string", Prefixed(ObjectOf(member))});
    // This has to stay the last member: the test for a bad reference replaces it through
    // members.back().
    c.members.push_back({"m_reference_interpolator", "string", Prefixed("reference")});
    c.state = {{std::string(kGardenPowerPath), TVValueKind::S8, powers.garden},
               {std::string(kDockingPowerPath), TVValueKind::S8, powers.docking},
               {std::string(kNearestPowerPath), TVValueKind::S8, powers.nearest}};
    // The builder runs after this function has returned, so pack and values are captured by value.
    // With pack false the reference is built as something other than a pack interpolator.
    c.objects = [pack, values](NodeBuilder& b) {
        for (const std::string& member : GlowMembers())
            b.Object(ObjectOf(member), [](TVEventRegistry& events) { return std::make_unique<AlphaDrawable>(events); });
        AddPackReference(b, "reference", values, pack);
    };
    return c;
}

std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    // The state goes in before the load, so that the behaviour finds the powers when it starts.
    bed->SetState(c.state);
    NodeRecipe recipe;
    recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members), std::string(kName));
    bed->Load(c.node, recipe);
    return bed;
}

Lights& LightsOf(BehaviourTestBed& bed)
{
    auto* lights = bed.Find<Lights>(kName);
    EXPECT_NE(lights, nullptr) << bed.LogSinceStart();
    return *lights;
}

std::size_t LitLights(const Lights& lights)
{
    std::size_t lit = 0;
    for (std::size_t i = 0; i < Lights::kLights; ++i)
        if (lights.LightAnimation(i) == Lights::kLit) {
            // Compares the index with the count so far. If lights 0 and 2 were lit, index 2 would
            // meet a count of 1 and the gap would be reported.
            EXPECT_EQ(i, lit) << "the lights light in order";
            ++lit;
        }
    return lit;
}

std::vector<std::size_t> LitSides(const Lights& lights)
{
    std::vector<std::size_t> lit;
    for (std::size_t j = 0; j < Lights::kSidePairs; ++j)
        if (lights.SideAnimation(j) == Lights::kLit)
            lit.push_back(j);
    return lit;
}

TEST(SplinterCellLights, LightsOnLightsAsManyAsThePowerAllows)
{
    constexpr std::uint32_t kAll = std::numeric_limits<std::uint32_t>::max();
    // For a total from 0 to 36 the lit lights are the smaller of total and count: power 20 with
    // count 5 lights 5. Outside that range none light, as with -1 and 37. The total is a signed
    // byte, so 127 + 127 + 2 = 256 becomes 0. The side pairs follow the lights lit, not the power:
    // power 30 with count 2 lights pair 0 alone.
    struct Row {
        Powers powers;
        std::int8_t total;
        std::uint32_t count;
        std::size_t lit;
        std::vector<std::size_t> sides;
    };
    const Row rows[] = {
        {{-1, 0, 0}, -1, 36, 0, {}},
        {{0, 0, 0}, 0, 36, 0, {}},
        {{2, 0, 0}, 2, 36, 2, {0}},
        {{2, 3, 0}, 5, 36, 5, {0, 1}},
        {{20, 0, 0}, 20, 5, 5, {0, 1}},
        {{12, 12, 12}, 36, 36, 36, {0, 1, 2, 3}},
        {{12, 12, 12}, 36, 0, 0, {}},
        {{12, 12, 12}, 36, kAll, 36, {0, 1, 2, 3}},
        {{30, 7, 0}, 37, 36, 0, {}},
        {{127, 127, 2}, 0, kAll, 0, {}},
        {{30, 0, 0}, 30, 2, 2, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.powers.garden << "+" << row.powers.docking << "+"
                                          << row.powers.nearest << ", count " << row.count);
        auto bed = Loaded(LightsCase(row.powers));
        Lights& lights = LightsOf(*bed);
        EXPECT_EQ(lights.TotalPower(), row.total);
        // Checked before LightsOn, so that the lit lights counted afterwards are due to that call.
        EXPECT_EQ(LitLights(lights), 0u) << "Start leaves every copy dark";
        lights.LightsOn(row.count);
        EXPECT_EQ(LitLights(lights), row.lit);
        EXPECT_EQ(LitSides(lights), row.sides);
        lights.LightsOff();
        EXPECT_EQ(LitLights(lights), 0u);
        EXPECT_TRUE(LitSides(lights).empty());
    }
}

TEST(SplinterCellLights, TheCopiesSetTheAlphasAndTheSidesSwitchAtTheirThresholds)
{
    auto bed = Loaded(LightsCase({2, 0, 0}));
    Lights& lights = LightsOf(*bed);
    // Asks for 36, but a power of 2 allows lights 0 and 1, which is why light 2 is expected at
    // alpha 0 after the frame.
    lights.LightsOn(36);
    bed->Frame();
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_lights_0")->alpha, 1.0f);
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_lights_1")->alpha, 1.0f);
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_lights_2")->alpha, 0.0f);
    // Side pair 0 went lit at a value of 1 and stays so; the dark pairs stay dark.
    EXPECT_TRUE(lights.SideOn(0));
    EXPECT_FALSE(lights.SideOn(3));
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_side_glows_0_1")->alpha, 1.0f);
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_tuning_glow")->alpha, 0.0f);

    // Switching off puts the side pair's copy back to the dark animation. After the next frame its
    // value of 0 is below the lower threshold, and the pair goes off by itself.
    lights.LightsOff();
    bed->Frame();
    EXPECT_FALSE(lights.SideOn(0)) << "a value of 0 is at most 0.02";
    EXPECT_EQ(lights.SideAnimation(0), Lights::kDark);
}

TEST(SplinterCellLights, ADarkValueOfAtLeastHalfLightsASidePair)
{
    // Start's placing in time publishes each copy's value at once.
    for (const auto& [dark, on] : {std::pair{0.47f, false}, {0.021f, false}, {0.48f, true}}) {
        SCOPED_TRACE(dark);
        auto bed = Loaded(LightsCase({}, true, {dark, 0.25f, 1.0f}));
        Lights& lights = LightsOf(*bed);
        EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_side_glows_0_0")->alpha, dark);
        for (std::size_t j = 0; j < Lights::kSidePairs; ++j)
            EXPECT_EQ(lights.SideOn(j), on);
    }
}

TEST(SplinterCellLights, ANonPackReferenceKeepsOneAnimationAndAMissingOneMakesNoCopies)
{
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        BehaviourCase c = LightsCase({12, 0, 0}, false);
        // The reference now names a light's drawable, which is no interpolator at all. In the
        // other round it names an interpolator that is not a pack.
        if (!named)
            c.members.back().value = Prefixed("m_lights_0");
        auto bed = Loaded(c);
        Lights& lights = LightsOf(*bed);
        lights.LightsOn(36);
        bed->Frame();
        EXPECT_EQ(LitLights(lights), 0u);
        // Both rounds end alike: power 12 and LightsOn(36) light nothing, the animation reads -1,
        // and the log mentions the behaviour by name.
        EXPECT_EQ(lights.LightAnimation(0), -1);
        EXPECT_NE(bed->LogSinceStart().find("cell_lights"), std::string::npos) << bed->LogSinceStart();
    }
}

TEST(SplinterCellLights, Robustness)
{
    const BehaviourCase c = LightsCase({2, 0, 0});
    ExpectManifestBindsQuietly(c);
    // The callback is empty because no fallback values are expected beyond what the table's runner
    // checks itself.
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed&, const RobustnessCase&) {});
}

}  // namespace
}  // namespace vt::gametest
