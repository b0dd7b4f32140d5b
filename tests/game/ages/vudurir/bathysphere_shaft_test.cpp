// Vudurir's shaft in its nodes: what each shows for the bathysphere, its
// door, the water level, the drain and the inflows, the levels no array has,
// and the Vudurir tab's edits after a reload.
#include "game/ages/vudurir/bathysphere_shaft.h"

#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/recording_sound.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The two tests at the end run over this list, so a shaft node missing from it gets neither the
// manifest nor the bad data check.
constexpr std::string_view kShaftKeys[] = {w4_z06_n030::kKey, w4_z06_n070::kKey, w4_z06_n080::kKey,
                                           w4_z06_n110::kKey, w4_z06_n250::kKey, w4_z06_n290::kKey};

// The defaults are a raised bathysphere with its door shut, water at level 4, and the drain and
// both inflows off. The rows below name just the fields that differ, in declaration order as
// designated initializers require, so a changed default alters the meaning of many rows.
struct Shaft {
    bool up = true;
    bool door = false;
    std::int64_t level = 4;
    bool drain = false;
    bool z05 = false;
    bool z02 = false;
};

std::string Describe(const Shaft& s)
{
    return "up " + std::to_string(s.up) + " door " + std::to_string(s.door) + " level " + std::to_string(s.level) +
           " drain " + std::to_string(s.drain) + " z05 " + std::to_string(s.z05) + " z02 " + std::to_string(s.z02);
}

std::unique_ptr<BehaviourTestBed> ShaftNode(std::string_view key, const Shaft& s)
{
    BehaviourCase c = VudurirNodeCase(key);
    SetState(c, ShaftPath("water_level"), s.level);
    // For w4_z06_n030 only the water level is set, and the other five fields of s have no effect.
    // Elsewhere z05 is stored as the irrigation state and z02 as stream 7.
    if (key != w4_z06_n030::kKey) {
        SetState(c, ShaftPath("bathysphere"), s.up);
        SetState(c, ShaftPath("bathydoor"), s.door);
        SetState(c, ShaftPath("drain"), s.drain);
        SetState(c, ShaftPath("irrigation"), s.z05);
        SetState(c, StreamPath(7), s.z02);
    }
    return LoadedCase(c);
}

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

std::string Element(std::string_view member, std::size_t i, std::size_t j)
{
    return TVAIObject::ElementName(member, {i, j});
}

TEST(ShaftNodes, TheDoorAboveOpensOnlyOnAnEmptyShaft)
{
    // Besides ordinary levels this tries 255, which must count as not empty, like any other value
    // than 0.
    for (std::int64_t level : {0, 1, 5, 255}) {
        auto bed = ShaftNode(w4_z06_n030::kKey, {.level = level});
        EXPECT_EQ(ShownOn(*bed, "m_door_panel"), level == 0 ? ObjectNamed(*bed, "m_door_panel_state") : nullptr) << level;
    }
}

TEST(ShaftNodes, FromAboveTheShaftShowsItsWaterTheWaysAndTheDoor)
{
    struct Row {
        Shaft s;
        bool back, on, doorShown, evacuating;
    };
    // The expected values follow four conditions: back needs the bathysphere up with its door
    // open, on needs a level other than 0, the door shows when the bathysphere is up with its door
    // shut, and the evacuation runs at level 0 when either inflow is on. The last row has an
    // inflow at level 2 and so expects no evacuation.
    const Row rows[] = {
        {{.up = false, .door = true, .level = 3}, false, true, false, false},
        {{.up = true, .door = true, .level = 5}, true, true, false, false},
        {{.up = true, .door = false, .level = 5}, false, true, true, false},
        {{.up = true, .door = true, .level = 0}, true, false, false, false},
        {{.up = true, .door = true, .level = 0, .z05 = true}, true, false, false, true},
        {{.up = false, .level = 0, .z02 = true}, false, false, false, true},
        {{.up = true, .level = 2, .z05 = true}, false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row.s));
        auto bed = ShaftNode(w4_z06_n070::kKey, row.s);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspot_prec"), row.back);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspot_next"), row.on);
        EXPECT_EQ(ShownOn(*bed, "m_door_panel"), row.doorShown ? ObjectNamed(*bed, "m_door_panel_state") : nullptr);
        EXPECT_EQ(Playing(*bed, "m_evacuation_panel_state"), row.evacuating);
        EXPECT_EQ(Looping(*bed, "m_evacuation_panel_state"), row.evacuating);
        // Walks all the water geometries so that a second visible one fails as well as a missing
        // one.
        for (std::size_t i = 0; i < TVVudurirShaftNode::kLevels; ++i)
            EXPECT_EQ(VisibleOn(*bed, Element("m_waterGeometry", i)), static_cast<std::int64_t>(i) == row.s.level) << i;
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ShaftNodes, ThePumpRoomShowsItsDoorsOpenAndThePortholeOfTheLevel)
{
    for (std::int64_t level = 0; level < 5; ++level)
        for (bool z02 : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + " z02 " + std::to_string(z02));
            // Exactly one inflow is on in each case. With z02 off, z05 is on and the chutes must
            // stay still, which shows that they follow z02 alone.
            auto bed = ShaftNode(w4_z06_n080::kKey, {.level = level, .z05 = !z02, .z02 = z02});
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(ShownOn(*bed, Element("m_porte_panel", i)), ObjectNamed(*bed, Element("m_porte_panel_state", i)));
                TVVideo* leaf = VideoNamed(*bed, Element("m_porte_panel_state", i));
                // The door leaves must stand on the last frame, the video's fraction 1, and not
                // merely be shown, since their first frame would also satisfy the check above.
                EXPECT_EQ(leaf->CurrentFrame(), GetVideoFrameAtFraction(leaf, 1.0f));
                EXPECT_EQ(ShownOn(*bed, Element("m_barre_panel", i)),
                          ObjectNamed(*bed, Element("m_barre_panel_state", i, 0)));
                EXPECT_EQ(Playing(*bed, Element("m_chute_panel_state", i)), z02);
            }
            TVRail* door = RailNamed(*bed, "m_porte_r");
            EXPECT_FLOAT_EQ(door->Position(), 1.0f);
            // The rail's current point has to move along with its position; checking the position
            // alone would miss a stale point.
            EXPECT_EQ(door->CurrentPoint(), kCaseRailPoints - 1);
            EXPECT_TRUE(Playing(*bed, "m_pompe_panel_state"));
            // Only the porthole whose index equals the level shows anything, and it uses the odd
            // entry of its pair of states. At level 3 porthole 3 shows state 7 and the other
            // portholes are empty.
            for (std::size_t p = 0; p < w4_z06_n080::kPortholes; ++p)
                EXPECT_EQ(ShownOn(*bed, Element("m_hublot_panel", p)),
                          static_cast<std::int64_t>(p) == level
                              ? ObjectNamed(*bed, Element("m_hublot_panel_state", 2 * p + 1))
                              : nullptr)
                    << p;
            // State 0 loops at all the levels tried here, although the pictures expected above are
            // the odd ones.
            EXPECT_TRUE(Looping(*bed, "m_hublot_panel_state[0]"));
        }
}

TEST(ShaftNodes, TheGearRoomFollowsTheDrainTheLevelAndTheBathysphere)
{
    struct Row {
        Shaft s;
        std::size_t side;
        int picture;  // -1: none shown
        bool picturePlays;
        bool railsAtEnd;
        std::size_t drainPlays;
    };
    // The side is 1 when the bathysphere is up or the level is 0, and 0 otherwise. With the drain
    // shut the rows expect picture 8 at level 0, 9 or 1 in between for side 0 or 1, and 6 at level
    // 5. With it open they expect none at level 1, 2 at level 3 and 5 at level 5. The rails stand
    // at their end exactly when the drain is open. The drain sound also needs an inflow, and
    // starts twice at level 3.
    const Row rows[] = {
        // Level 0: side 1 whatever the bathysphere.
        {{.up = false, .level = 0}, 1, 8, true, false, 0},
        {{.up = false, .level = 2}, 0, 9, true, false, 0},
        {{.up = true, .level = 3}, 1, 1, true, false, 0},
        {{.up = false, .level = 5}, 0, 6, false, false, 0},
        {{.up = true, .level = 1, .drain = true}, 1, -1, false, true, 0},
        {{.up = true, .level = 1, .drain = true, .z05 = true}, 1, -1, false, true, 1},
        // The drain sound again at level 3: a running sound restarts.
        {{.up = false, .level = 3, .drain = true, .z02 = true}, 0, 2, true, true, 2},
        {{.up = false, .level = 3, .drain = true}, 0, 2, true, true, 0},
        {{.up = true, .level = 5, .drain = true, .z05 = true}, 1, 5, false, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row.s));
        auto bed = ShaftNode(w4_z06_n110::kKey, row.s);
        const std::int64_t level = row.s.level;
        // The gear's state only tells an empty shaft from a wet one; the level's height does not
        // matter here.
        EXPECT_EQ(ShownOn(*bed, "m_engrenage"), ObjectNamed(*bed, Element("m_engrenage_state", level != 0 ? 1 : 0)));
        EXPECT_EQ(ShownOn(*bed, "m_roue_panel"), ObjectNamed(*bed, "m_roue_panel_state"));
        for (std::size_t i = 0; i < w4_z06_n110::kWheelRails; ++i) {
            TVRail* rail = RailNamed(*bed, Element("m_roue_rail", i));
            EXPECT_FLOAT_EQ(rail->Position(), row.railsAtEnd ? 1.0f : 0.0f);
            EXPECT_EQ(rail->CurrentPoint(), row.railsAtEnd ? kCaseRailPoints - 1 : 0u);
        }
        // Level 5 is the turning point: below it the door shows and the way to 120 is open, and
        // from it on the way to 060 replaces both.
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_120"), level < 5);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_060"), level >= 5);
        EXPECT_EQ(ShownOn(*bed, "m_porte"), level < 5 ? ObjectNamed(*bed, "m_porte_state") : nullptr);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_300"), row.side == 0);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_290"), row.side == 1);
        // These four must loop even when another picture, or none, is on show, so the setting
        // cannot be tied to the picture being displayed.
        for (std::size_t picture : {1, 2, 8, 9})
            EXPECT_TRUE(Looping(*bed, Element("m_bathy_states", row.side, picture))) << picture;
        // The test for a negative picture comes first because Element takes an unsigned index, and
        // -1 would turn into a huge number.
        const std::string shown = row.picture < 0 ? "" : Element("m_bathy_states", row.side, row.picture);
        EXPECT_EQ(ShownOn(*bed, Element("m_bathy", row.side)), shown.empty() ? nullptr : ObjectNamed(*bed, shown));
        // With two sides, 1 - side is the other one. It must be empty, so that the bathysphere
        // never appears on both.
        EXPECT_EQ(ShownOn(*bed, Element("m_bathy", 1 - row.side)), nullptr);
        if (!shown.empty()) {
            EXPECT_EQ(Playing(*bed, shown), row.picturePlays);
        }
        // Counts starts instead of asking whether the sound plays, since a restart at level 3
        // would otherwise look the same as a single start.
        EXPECT_EQ(SoundOf(*bed, "m_evacuation_sound")->Starts(), row.drainPlays);
    }
}

TEST(ShaftNodes, InsideTheBathysphereTheLeversGearsAndViewFollowItAndItsDoor)
{
    struct Row {
        Shaft s;
        std::size_t view, gear4;
        float travel, door;
        bool flowing;
    };
    // The view is 3, plus 2 when the bathysphere is down, plus 1 when its door is open: down and
    // open gives 3 + 2 + 1 = 6. The fourth gear tells the door's state only while the bathysphere
    // is up, with 0 or 2, and shows 5 in both lowered rows. The third row has an inflow on and
    // still expects no flow, so an inflow alone is not enough.
    const Row rows[] = {
        {{.up = true, .door = false, .level = 0}, 3, 0, 0.0f, 0.0f, false},
        {{.up = true, .door = true, .level = 2, .z05 = true}, 4, 2, 0.0f, 1.0f, true},
        {{.up = false, .door = false, .level = 5, .drain = true, .z02 = true}, 5, 5, 1.0f, 0.0f, false},
        {{.up = false, .door = true, .level = 1, .z02 = true}, 6, 5, 1.0f, 1.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row.s));
        auto bed = ShaftNode(w4_z06_n250::kKey, row.s);
        EXPECT_EQ(ShownOn(*bed, "m_bathy_panel"), ObjectNamed(*bed, Element("m_bathy_panel_state", row.view)));
        EXPECT_EQ(ShownOn(*bed, "m_engr4"), ObjectNamed(*bed, Element("m_engr4_state", row.gear4)));
        EXPECT_EQ(ShownOn(*bed, "m_engr3"), ObjectNamed(*bed, Element("m_engr3_state", row.s.up ? 0 : 1)));
        EXPECT_EQ(ShownOn(*bed, "m_engr2"), ObjectNamed(*bed, "m_engr2_state"));
        EXPECT_EQ(ShownOn(*bed, "m_evacuation"), ObjectNamed(*bed, "m_evacuation_state"));
        EXPECT_EQ(ShownOn(*bed, "m_porte"), ObjectNamed(*bed, Element("m_porte_state", row.s.level != 0 ? 1 : 0)));
        EXPECT_FLOAT_EQ(RailNamed(*bed, "m_manette_bathy_r")->Position(), row.travel);
        EXPECT_FLOAT_EQ(RailNamed(*bed, "m_manette_porte_r")->Position(), row.door);
        // Each lever is a rail and a video that have to agree: the frame must be the one at the
        // same fraction as the rail's position.
        for (const auto& [lever, t] : {std::pair{"m_manette_bathy_state", row.travel}, std::pair{"m_manette_porte_state", row.door}}) {
            TVVideo* video = VideoNamed(*bed, lever);
            EXPECT_EQ(video->CurrentFrame(), GetVideoFrameAtFraction(video, t)) << lever;
        }
        EXPECT_EQ(HotspotOn(*bed, "m_next_node_h[0]"), row.s.up);
        EXPECT_EQ(HotspotOn(*bed, "m_next_node_h[1]"), !row.s.up);
        EXPECT_EQ(Playing(*bed, "m_ecoulement_state"), row.flowing);
        // Another node is loaded before the warnings are counted, so that leaving this one has to
        // be quiet too.
        bed->Load({4, 6, 70});
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ShaftNodes, TheDrainShowsItsWaterAboveLevelZeroAndItsPanelUnlessDrainedLow)
{
    struct Row {
        Shaft s;
        bool panel, back;
    };
    // The panel is missing only when the drain is open and the level is below 2; with the drain
    // shut it shows even at level 0. The way back needs any level but 0, including the
    // out-of-range 6 and 255.
    const Row rows[] = {
        {{.level = 0, .drain = true}, false, false},  {{.level = 1, .drain = true}, false, true},
        {{.level = 2, .drain = true}, true, true},    {{.level = 0, .drain = false}, true, false},
        {{.level = 5, .drain = false}, true, true},   {{.level = 6, .drain = false}, true, true},
        {{.level = 255, .drain = true}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Describe(row.s));
        auto bed = ShaftNode(w4_z06_n290::kKey, row.s);
        EXPECT_EQ(ShownOn(*bed, "m_drain_panel"), row.panel ? ObjectNamed(*bed, "m_drain_panel_state") : nullptr);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspot_prec"), row.back);
        // The array has no entry for an empty shaft, so it is shifted by one: level 1 shows
        // element 0, and level 0 matches none.
        for (std::size_t i = 0; i < w4_z06_n290::kWaters; ++i)
            EXPECT_EQ(VisibleOn(*bed, Element("m_waterGeometry", i)), static_cast<std::int64_t>(i) + 1 == row.s.level) << i;
    }
}

TEST(ShaftNodes, ALevelNoArrayHasShowsNoneOfItAndIsLogged)
{
    struct Row {
        std::string_view key;
        std::int64_t level;
    };
    // The two nodes run out at different levels. Level 5 still has a water geometry in
    // w4_z06_n070, whereas the portholes of w4_z06_n080 end at level 4, so 5 is already one too
    // many there.
    const Row rows[] = {{w4_z06_n070::kKey, 6}, {w4_z06_n070::kKey, 255}, {w4_z06_n080::kKey, 5},
                        {w4_z06_n080::kKey, 6}, {w4_z06_n080::kKey, 255}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " level " + std::to_string(row.level));
        auto bed = ShaftNode(row.key, {.level = row.level});
        EXPECT_GT(bed->Warnings(), 0u);
        if (row.key == w4_z06_n070::kKey)
            for (std::size_t i = 0; i < TVVudurirShaftNode::kLevels; ++i)
                EXPECT_FALSE(VisibleOn(*bed, Element("m_waterGeometry", i)));
        else
            for (std::size_t p = 0; p < w4_z06_n080::kPortholes; ++p)
                EXPECT_EQ(ShownOn(*bed, Element("m_hublot_panel", p)), nullptr);
    }
    // The other nodes only compare the level.
    for (std::string_view key : {w4_z06_n030::kKey, w4_z06_n110::kKey, w4_z06_n250::kKey, w4_z06_n290::kKey})
        for (std::int64_t level : {6, 255}) {
            auto bed = ShaftNode(key, {.level = level});
            EXPECT_EQ(bed->Warnings(), 0u) << key << " " << level << bed->LogSinceStart();
        }
}

TEST(ShaftNodes, TheDrainOpenedOnTheVudurirTabShowsAtTheGearRoomsReload)
{
    BehaviourCase c = VudurirNodeCase(w4_z06_n110::kKey);
    SetState(c, ShaftPath("water_level"), 5);
    BehaviourTestBed bed;
    // The bed is built by hand here so that the tab binding can be made before the node loads,
    // which means the case's preparation and state must be applied by hand as well.
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Fixes the starting picture, 6 for level 5 with the drain shut. Without it the last check
    // could not show that the edit changed anything.
    ASSERT_EQ(ShownOn(bed, "m_bathy[1]"), ObjectNamed(bed, "m_bathy_states[1][6]"));

    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadBathysphere();
    VudurirSetDrainOpened(tab, true);
    // Opening the drain must leave the water level at 5. The change of picture after the reload
    // then comes from the drain and not from a lower level.
    EXPECT_EQ(bed.State(ShaftPath("water_level"))->Value()->GetU8(), 5u);
    // The node is loaded again so that it reads the edited state; the rails and the picture are
    // checked only after that.
    bed.Reload();
    for (std::size_t i = 0; i < w4_z06_n110::kWheelRails; ++i)
        EXPECT_FLOAT_EQ(RailNamed(bed, Element("m_roue_rail", i))->Position(), 1.0f);
    // Level 5 on the same side now shows picture 5 in place of 6, in agreement with the last row
    // of the gear room's table.
    EXPECT_EQ(ShownOn(bed, "m_bathy[1]"), ObjectNamed(bed, "m_bathy_states[1][5]"));
}

TEST(ShaftNodes, TheFullManifestsBindQuietly)
{
    ExpectCasesBindQuietly(kShaftKeys);
}

TEST(ShaftNodes, BadDataLeavesDefinedFallbacks)
{
    RunCasesRobustness(kShaftKeys);
}

}  // namespace
}  // namespace vt::gametest
