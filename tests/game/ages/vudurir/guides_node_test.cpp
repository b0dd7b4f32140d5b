// The guides' node set up for the shaman at the hotel or away, before the
// personality test and at its time, and its interpolator's stay on the frame
// event.
#include "game/ages/vudurir/guides_node.h"

#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "render/video/video.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

constexpr std::string_view kHotel = "global.state.mainage_general.is_shaman_hotel_n50";
constexpr std::string_view kTestBegun = "global.state.mainage_general.is_test_personality_begin_n50";
constexpr std::string_view kWays[] = {"m_h_to_w4_z03_n051", "m_h_to_w4_z03_n060", "m_h_to_w4_z03_n070",
                                      "m_h_to_w4_z03_n080"};
constexpr std::string_view kIncense[] = {"m_insense_bubble", "m_insense_fire", "m_insense_polen"};
constexpr std::string_view kGuideVideos[] = {"m_wind_guide_panel_video", "m_water_guide_panel_video",
                                             "m_fire_guide_panel_video"};

// Both flags go into the case before the load, because the set-up reads them when the node is
// loaded. The other variables keep the values of the node's case.
std::unique_ptr<BehaviourTestBed> GuidesWith(bool hotel, bool test)
{
    BehaviourCase c = VudurirNodeCase(w4_z03_n050::kKey);
    SetState(c, std::string(kHotel), hotel);
    SetState(c, std::string(kTestBegun), test);
    return LoadedCase(c);
}

TEST(GuidesNode, SetsThePodiumTheWaysAndTheGuidesByTheShamanAndTheTest)
{
    struct Row {
        bool hotel, test;
        std::string_view wind, water, fire;  // the sources the guide panels show; empty for none
        bool firePlays, testTime;
    };
    // The test flag counts only while the shaman is at the hotel: with him away, both rows expect
    // the same. At the hotel the panels show element [0] of their videos before the test; at its
    // time wind and water change to [1] and the fire panel shows nothing.
    const Row rows[] = {
        {false, false, "", "", "", false, false},
        {false, true, "", "", "", false, false},
        {true, false, "m_wind_guide_panel_video[0]", "m_water_guide_panel_video[0]", "m_fire_guide_panel_video[0]", true,
         false},
        {true, true, "m_wind_guide_panel_video[1]", "m_water_guide_panel_video[1]", "", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.hotel) + " at the hotel, " + std::to_string(row.test) + " test begun");
        auto bed = GuidesWith(row.hotel, row.test);
        EXPECT_FALSE(VisibleOn(*bed, "m_dreamSphere"));
        // The incense follows the shaman and the ways do the opposite: the hotspots are open only
        // while he is away.
        for (std::string_view incense : kIncense)
            EXPECT_EQ(VisibleOn(*bed, incense), row.hotel) << incense;
        for (std::string_view way : kWays)
            EXPECT_EQ(HotspotOn(*bed, way), !row.hotel) << way;
        const std::pair<std::string_view, std::string_view> panels[] = {
            {"m_wind_guide_panel", row.wind}, {"m_water_guide_panel", row.water}, {"m_fire_guide_panel", row.fire}};
        for (const auto& [panel, source] : panels)
            EXPECT_EQ(ShownOn(*bed, panel), source.empty() ? nullptr : ObjectNamed(*bed, source)) << panel;
        // Looping is set on both videos of each guide by the hotel flag alone, whether or not a
        // panel shows them. The fire guide's [1] loops too, though no row puts it on a panel.
        for (std::string_view videos : kGuideVideos)
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_EQ(Looping(*bed, TVAIObject::ElementName(videos, {i})), row.hotel);
        // Being shown and playing are separate. Wind and water [0] are on their panels in the
        // third row and still must not play; of the three only the fire guide's video is started
        // by the set-up.
        EXPECT_EQ(Playing(*bed, "m_fire_guide_panel_video[0]"), row.firePlays);
        EXPECT_FALSE(Playing(*bed, "m_wind_guide_panel_video[0]"));
        EXPECT_FALSE(Playing(*bed, "m_water_guide_panel_video[0]"));

        for (std::string_view guide : {"wind", "water", "fire"}) {
            const std::string g(guide);
            EXPECT_EQ(ShownOn(*bed, "m_" + g + "_guide_cine_panel"),
                      row.testTime ? ObjectNamed(*bed, "m_" + g + "_guide_cine_video") : nullptr);
            EXPECT_EQ(VisibleOn(*bed, "m_" + g + "_guide_cine_panel"), row.testTime) << guide;
        }
        // The blow panels get their source at test time but stay hidden, unlike the cine panels
        // above, which are visible at once. Their visibility is checked only in that row.
        for (std::string_view blow : {"m_windfx_blow", "m_firefx_blow"}) {
            const std::string b(blow);
            EXPECT_EQ(ShownOn(*bed, b + "_panel"), row.testTime ? ObjectNamed(*bed, b + "_video") : nullptr);
            if (row.testTime) {
                EXPECT_FALSE(VisibleOn(*bed, b + "_panel"));
            }
        }
        EXPECT_EQ(ShownOn(*bed, "m_tissu_panel"), row.testTime ? ObjectNamed(*bed, "m_tissu_video") : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_fireWaterBallPanel"),
                  row.testTime ? ObjectNamed(*bed, "m_fireWaterBallVideo[0]") : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_fire_guide_explanation_panel"),
                  row.testTime ? ObjectNamed(*bed, "m_fire_guide_explanation_video") : nullptr);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(GuidesNode, ItsInterpolatorLeavesTheFrameEventWhenTheNodeIsLeftOrTheBehaviourDies)
{
    auto bed = GuidesWith(true, false);
    auto* guides = bed->Find<w4_z03_n050>(w4_z03_n050::kKey);
    ASSERT_NE(guides, nullptr);
    TVInterpolatorObject* interpolator = &guides->Interpolator();
    EXPECT_TRUE(bed->scene.FrameEvent().Contains<&TVInterpolatorObject::Update>(interpolator));
    // The leaving event is fired by hand, so the behaviour is still alive and its interpolator
    // pointer valid when the next line looks for it on the frame event.
    bed->scene.NodeLeavingEvent().Fire();
    EXPECT_FALSE(bed->scene.FrameEvent().Contains<&TVInterpolatorObject::Update>(interpolator));
    bed->Frames(5);

    // Never stopped: its death takes the update with it.
    const BehaviourCase c = VudurirNodeCase(w4_z03_n050::kKey);
    // The count is taken after the first interpolator has left, so the difference below belongs to
    // the second behaviour alone.
    const std::size_t before = bed->scene.FrameEvent().Count();
    {
        // Making the behaviour is enough to put one update on the frame event. It dies at the end
        // of this scope without a node-leaving event, so its destruction has to take the update
        // off again.
        auto made = bed->Make(c.key, LinesOf(c.members));
        EXPECT_EQ(bed->scene.FrameEvent().Count(), before + 1);
    }
    EXPECT_EQ(bed->scene.FrameEvent().Count(), before);
    // An update left behind would now run on a destroyed interpolator; these frames would call it.
    bed->Frames(5);
}

TEST(GuidesNode, TheProtectorsSetOnTheVudurirTabRaiseThePodiumAtTheReload)
{
    BehaviourCase c = VudurirNodeCase(w4_z03_n050::kKey);
    SetState(c, std::string(kHotel), false);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The way must be open first, or finding it closed after the reload would prove nothing.
    ASSERT_TRUE(HotspotOn(bed, kWays[0]));
    TVVudurirContext tab{binding.Slots()};
    // The two settings together give the state of the last row in the table test: the closed way
    // shows the shaman at the hotel, and wind video [1] shows that the test has begun as well.
    VudurirSetProtectorsSleeping(tab, true);
    VudurirSetTestReady(tab, true);
    bed.Reload();
    EXPECT_FALSE(HotspotOn(bed, kWays[0]));
    EXPECT_EQ(ShownOn(bed, "m_wind_guide_panel"), ObjectNamed(bed, "m_wind_guide_panel_video[1]"));
}

TEST(GuidesNode, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(VudurirNodeCase(w4_z03_n050::kKey));
}

TEST(GuidesNode, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = VudurirNodeCase(w4_z03_n050::kKey);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& robustness) {
        // These two cases must leave a warning; for the others it is enough to get through ten
        // frames. The names are compared as text and have to match those in the robustness table.
        if (robustness.name == "members naming nothing" || robustness.name == "members of another class") {
            EXPECT_GT(bed.Warnings(), 0u);
        }
        bed.Frames(10);
    });
}

}  // namespace
}  // namespace vt::gametest
