// The sequence fader's count from its variable, the video markers' blocks at
// their frames, the drowsy set in its one node and "herbivore_click"'s
// binding.

#include "game/interface/fader_markers_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "render/effects/effect_deps.h"
#include "render/effects/geometry_set_effect.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

using gametest::BehaviourTestBed;
using gametest::NodeBuilder;
using gametest::NodeRecipe;

// Loads each behaviour from member lines into a small node and checks its effect on the objects
// around it. The fader is judged by the visibility of four drawables, the markers by a script
// global their blocks append to, and the drowsy set by the contents of a real geometry set effect.
// Where a state variable or the effect is needed, it is in place before the load, because the
// behaviours are already checked right after loading. The drowsy tests use two nodes, since that
// behaviour acts in one of them only.
constexpr TVNodeLocation kNode{1, 1, 10};
// Needed in member values alone: the builder and the bed's Find take the bare object name. It must
// agree with kNode.
const std::string kPrefix = "w1_z01_n010.";
constexpr TVNodeLocation kDrowsyNode{1, 1, 310};
const std::string kDrowsyPrefix = "w1_z01_n310.";

// A script line that appends a name to the global "trace", so the final string shows which blocks
// ran, in what order and how often. The "or ''" covers the first run, when the global is nil: b0
// followed by b2 leaves " b0 b2".
std::string Mark(std::string_view name) { return "trace = (trace or '') .. ' " + std::string(name) + "'"; }

// The count is held within the list: 9 hides all four geometries and -3 hides none. A bool or
// float variable counts as 0 even when it holds true or 3.0.
TEST(SequenceFader, HidesAsManyLeadingGeometriesAsTheIntegerVariableHolds)
{
    struct Case {
        const char* name;
        TVValueKind kind;
        gametest::StateInit value;
        int hidden;
    };
    const Case cases[] = {
        {"2 of 4", TVValueKind::S32, std::int64_t{2}, 2},
        {"all and more", TVValueKind::U8, std::int64_t{9}, 4},
        {"0", TVValueKind::S32, std::int64_t{0}, 0},
        {"below 0", TVValueKind::S32, std::int64_t{-3}, 0},
        {"a bool", TVValueKind::Bool, true, 0},
        {"a float", TVValueKind::F32, 3.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourTestBed bed;
        // Set before the load, because the fader reads the count while loading; no frame is run
        // before the visibility is checked.
        bed.SetState({{"global.state.test.faded", c.kind, c.value}});
        testkit::MemberLines lines;
        lines.Integer("m_geometryCount", "s32", 4)
            .Bool("m_invertCount", true)
            .String("m_visibilityVariable", "global.state.test.faded");
        for (std::size_t i = 0; i < 4; ++i)
            lines.String(TVAIObject::ElementName("m_geometry", {i}), kPrefix + "g" + std::to_string(i));
        bed.Load(kNode, NodeRecipe()
                            .Objects([](NodeBuilder& b) {
                                for (int i = 0; i < 4; ++i)
                                    b.NodeDrawable("g" + std::to_string(i)).SetVisible(true);
                            })
                            .Behaviour(std::string(kSequenceFaderKey), lines));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bed.Find<TVDrawable>("g" + std::to_string(i))->IsVisible(), i >= c.hidden) << i;
    }
}

TEST(VideoMarkers, EnabledMarkersRunTheirBlocksAtTheirFramesTwoAtOneFrameBoth)
{
    BehaviourTestBed bed;
    struct Marker {
        std::int32_t frame;
        bool enabled;
        const char* block;  // empty: none
    };
    // The disabled marker at frame 5 must leave no trace, and the one at 7 has no block to run.
    // The last two share frame 8, so neither may displace the other.
    const Marker markers[] = {{3, true, "b0"}, {5, false, "b1"}, {7, true, ""}, {8, true, "b2"}, {8, true, "b3"}};
    testkit::MemberLines lines;
    lines.Integer("m_capacity", "s32", std::size(markers)).String("m_video", kPrefix + "clip");
    for (std::size_t i = 0; i < std::size(markers); ++i) {
        lines.Integer(TVAIObject::ElementName("frame", {i}), "s32", markers[i].frame)
            .Bool(TVAIObject::ElementName("enable", {i}), markers[i].enabled)
            .String(TVAIObject::ElementName("name", {i}), "marker");
        // A marker without a block gets no command line at all, rather than an empty one.
        if (*markers[i].block != '\0')
            lines.String(TVAIObject::ElementName("command", {i}), kPrefix + markers[i].block);
    }
    bed.Load(kNode, NodeRecipe()
                        .Objects([](NodeBuilder& b) {
                            b.Video("clip", 10);
                            for (const char* block : {"b0", "b1", "b2", "b3"})
                                b.CommandBlock(block, {Mark(block)});
                        })
                        .Behaviour(std::string(kVideoMarkersKey), lines));
    bed.Find<TVVideo>("clip")->Play();
    // Enough frames for the clip to get past frame 8. The exact string also proves that no block
    // ran twice and that the two at frame 8 ran in list order.
    bed.Frames(50);
    EXPECT_EQ(bed.scripts.GlobalString("trace").value_or(""), " b0 b2 b3");
}

// Gives the bed a real effect through its context, before a test loads anything.
class DrowsyTest : public ::testing::Test {
protected:
    DrowsyTest() { bed.context.geometrySet = &effect; }

    // Loads the same objects and lines into either node, with the prefix that fits it. The names
    // resolve in both, so a different outcome comes from the node itself and not from failed
    // binding.
    void Load(TVNodeLocation node)
    {
        const std::string prefix = node == kDrowsyNode ? kDrowsyPrefix : kPrefix;
        testkit::MemberLines lines;
        lines.Integer("m_geo.size", "u32", 3)
            .String("m_geo.item[0].m_geometry", prefix + "pane")
            .String("m_geo.item[1].m_geometry", prefix + "mesh")
            .String("m_geo.item[2].m_geometry", prefix + "water")
            .String("m_interpolator", prefix + "fade");
        bed.Load(node, NodeRecipe()
                           .Objects([](NodeBuilder& b) {
                               b.LinkNode("pane");
                               b.NodeDrawable("mesh");
                               b.LinkNode("water");
                               b.Interpolator("fade", 0, 1, 100);
                           })
                           .Behaviour(std::string(kDrowsyKey), lines));
    }

    // Has to stay ahead of the effect, whose initialiser takes the address of this bed's event
    // registry; members are constructed in the order of their declaration.
    BehaviourTestBed bed;
    TVGeometrySetEffect effect{TVScreenEffectDeps{.events = &bed.events}};
};

TEST_F(DrowsyTest, InItsNodeTheLinkNodesFillTheEffectUntilTheInterpolatorEnds)
{
    Load(kDrowsyNode);
    // "mesh" is the second of the three items but no link node, so it is passed over and the other
    // two keep their order.
    EXPECT_EQ(effect.Geometries(),
              (std::vector<TVDrawable*>{bed.Find<TVDrawable>("pane"), bed.Find<TVDrawable>("water")}));
    EXPECT_TRUE(effect.IsEnabled());
    auto* fade = bed.Find<TVInterpolatorObject>("fade");
    EXPECT_TRUE(fade->IsPlaying());
    // Ten frames outlast the interpolator; its end is what switches the effect off.
    bed.Frames(10);
    EXPECT_FALSE(effect.IsEnabled());
    EXPECT_FALSE(fade->IsPlaying());
    // Leaving the node empties the effect.
    bed.Load(kNode);
    EXPECT_TRUE(effect.Geometries().empty());
}

// The counterpart of the test above: same objects and lines, another node, and the effect stays
// untouched.
TEST_F(DrowsyTest, InAnyOtherNodeItNeitherFillsNorEnablesTheEffect)
{
    Load(kNode);
    EXPECT_TRUE(effect.Geometries().empty());
    EXPECT_FALSE(effect.IsEnabled());
}

// The hotspot names an object that does not exist and the panel state members are left out, yet no
// warning may appear. The probability read back shows that the lines did reach the object.
TEST(HerbivoreClick, BindsItsMembersAndDoesNothingWithThem)
{
    BehaviourTestBed bed;
    bed.Load(kNode, NodeRecipe()
                        .Objects([](NodeBuilder& b) { b.Panel("herbivore"); })
                        .Behaviour(std::string(kHerbivoreClickKey),
                                   testkit::MemberLines()
                                       .String("m_herbivore_panel[0]", kPrefix + "herbivore")
                                       .String("m_herbivore_panel[1]", kPrefix + "herbivore")
                                       .F32("m_probability_of_seeing_herbivore", 0.25f)
                                       .String("m_hotspot_behind", kPrefix + "nothing"),
                                   "herbivore_click"));
    bed.Frames(3);
    EXPECT_FLOAT_EQ(bed.Find<herbivore_click>("herbivore_click")->ProbabilityOfSeeing(), 0.25f);
    EXPECT_EQ(bed.Warnings(), 0u);
}

}  // namespace
}  // namespace vt
