// Vudurir's zone 06 nodes in their nodes: the bridge and the winch, the
// memories door, the trap door with its transition and Dozivaz's scene,
// Viduzi's visits, the masks and the globe, the yaw held at the globe,
// Revavo and the crank, and a tab edit reaching the winch on reload.
#include "game/ages/vudurir/zone06_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/script/engine_procedures.h"
#include "game/interface/node_transitions.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "render/video/video_surface.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The manifest and robustness sweeps at the end both take this list, so a node class left out of
// it is skipped by both.
constexpr std::string_view kZoneKeys[] = {w4_z06_n010::kKey, w4_z06_n020::kKey, w4_z06_n140::kKey, w4_z06_n060::kKey,
                                          w4_z06_n160::kKey, w4_z06_n161::kKey, w4_z06_n200::kKey, w4_z06_n210::kKey,
                                          w4_z06_n220::kKey, w4_z06_n230::kKey, w4_z06_n240::kKey};
// One variable drives three nodes: the winch at 020, the far end at 140 and the view from 010.
// Keeping its path in one place makes the tests for all three set the same thing.
const std::string kBridgeUpPath = GeneralPath("w4_z06_n140_bridgeUp");

// Builds the name of one array element, such as "m_hotSpots[2]" for index 2, in the form the
// node's members are bound under.
std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// The video is used without a null check, so call this only for a member that the case binds to a
// video.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view video)
{
    return VideoNamed(bed, video)->CurrentFrame();
}

// The member is first turned into its object's name, since the scene is searched by object. An
// interpolator that can't be found reads as not playing, so a false result does not prove that it
// exists.
bool InterpolatorPlaying(BehaviourTestBed& bed, std::string_view member)
{
    auto* interpolator = bed.Find<TVInterpolatorObject>(ObjectOf(member));
    return interpolator != nullptr && interpolator->IsPlaying();
}

// The case with an extra step after its objects are built.
void AfterObjects(BehaviourCase& c, std::function<void(NodeBuilder&)> more)
{
    // The old step is copied into the closure before c.objects is overwritten. Reading it through
    // c at call time would make the closure call itself without end. It runs first, so the extra
    // step can change objects it has built, and repeated calls stack in order.
    c.objects = [objects = c.objects, more = std::move(more)](NodeBuilder& b) {
        objects(b);
        more(b);
    };
}

TEST(ZoneSixBridge, TheBridgeAndTheBathysphereShowTheirStateFromBothEnds)
{
    struct Row {
        bool up, bathysphere;
        std::size_t points;
    };
    // The rail lengths 3, 1 and 0 exercise the last-point arithmetic: with the bridge down the
    // winch goes to point 2 of three, to point 0 of one, and has no point to go to on an empty
    // rail.
    const Row rows[] = {
        {true, true, 3}, {true, false, 3}, {false, true, 3}, {false, false, 1}, {false, true, 0}, {true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "up " << row.up << ", bathysphere " << row.bathysphere << ", points "
                                          << row.points);
        BehaviourCase c = VudurirNodeCase(w4_z06_n020::kKey);
        SetState(c, kBridgeUpPath, row.up);
        SetState(c, ShaftPath("bathysphere"), row.bathysphere);
        // The winch member is moved to a rail of the test's own, because the number of points has
        // to vary by row.
        MemberOf(c, "m_bobine_r").value = "w4_z06_n020.winch";
        AfterObjects(c, [points = row.points](NodeBuilder& b) {
            std::vector<float> parameters;
            // Spreads the points evenly over 0 to 1, so three points give 0, 0.5 and 1. A single
            // point is put at 0 directly, since points - 1 would then be a division by zero.
            for (std::size_t p = 0; p < points; ++p)
                parameters.push_back(points > 1 ? static_cast<float>(p) / static_cast<float>(points - 1) : 0.0f);
            b.Rail("winch", parameters);
        });
        auto bed = LoadedCase(c);
        // The flag itself is the index: false picks element 0 and true picks element 1.
        EXPECT_EQ(ShownOn(*bed, "m_bathy_panel"), ObjectNamed(*bed, Element("m_bathy_panel_state", row.bathysphere)));
        EXPECT_EQ(ShownOn(*bed, "m_pont_panel"), ObjectNamed(*bed, "m_pontDescend_panel_video"));
        EXPECT_EQ(ShownOn(*bed, "m_bobine_panel"), ObjectNamed(*bed, "m_bobine_panel_state"));
        // Bridge up means the start of the video and bridge down its end. The bridge and the winch
        // must agree, so both videos are held to this one frame.
        const std::uint32_t frame = GetVideoFrameAtFraction(VideoNamed(*bed, "m_bobine_panel_state"), row.up ? 0.0f : 1.0f);
        EXPECT_EQ(FrameOf(*bed, "m_pontDescend_panel_video"), frame);
        EXPECT_EQ(FrameOf(*bed, "m_bobine_panel_state"), frame);
        auto* winch = bed->Find<TVRail>("winch");
        ASSERT_NE(winch, nullptr);
        // The position is set even where the rail has no points, so it is checked in all rows,
        // unlike the current point below.
        EXPECT_FLOAT_EQ(winch->Position(), row.up ? 0.0f : 1.0f);
        // With no points, points - 1 would wrap round to a huge unsigned number, and there is no
        // point to compare anyway.
        if (row.points > 0) {
            EXPECT_EQ(winch->CurrentPoint(), row.up ? 0 : row.points - 1);
        }
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w4_z06_n140"), !row.up);
        // Only point 0 of a rail without points is refused, with a warning.
        EXPECT_EQ(bed->Warnings(), row.points == 0 && row.up ? 1u : 0u) << bed->LogSinceStart();
    }
    // The nodes at 140 and 010 read the same variable as the winch, so they must agree with it:
    // the way across opens from 140 only when the bridge is down, just as it does from 020.
    for (bool up : {true, false}) {
        SCOPED_TRACE(up);
        BehaviourCase far = VudurirNodeCase(w4_z06_n140::kKey);
        SetState(far, kBridgeUpPath, up);
        auto farBed = LoadedCase(far);
        EXPECT_EQ(HotspotOn(*farBed, "m_h_to_w4_z06_n020"), !up);
        BehaviourCase near = VudurirNodeCase(w4_z06_n010::kKey);
        SetState(near, kBridgeUpPath, up);
        auto nearBed = LoadedCase(near);
        // Here the order is the reverse of the flag, element 0 for up and 1 for down, so the bool
        // can't serve as the index.
        EXPECT_EQ(ShownOn(*nearBed, "m_pont_panel"), ObjectNamed(*nearBed, Element("m_pont_panel_state", up ? 0 : 1)));
    }
}

TEST(ZoneSixBridge, TheBridgeLoweredOnTheVudurirTabShowsTheWinchUnwoundOnReload)
{
    const BehaviourCase c = VudurirNodeCase(w4_z06_n020::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The case starts with the bridge up, so the way is shut. Without this check the final
    // expectation could pass with no help from the tab edit.
    ASSERT_FALSE(HotspotOn(bed, "m_h_to_w4_z06_n140"));
    TVVudurirContext tab{binding.Slots()};
    VudurirSetBridgeUp(tab, false);
    bed.Reload();
    EXPECT_EQ(RailNamed(bed, "m_bobine_r")->CurrentPoint(), kCaseRailPoints - 1);
    EXPECT_FLOAT_EQ(RailNamed(bed, "m_bobine_r")->Position(), 1.0f);
    const std::uint32_t end = GetVideoFrameAtFraction(VideoNamed(bed, "m_bobine_panel_state"), 1.0f);
    // Guards the two comparisons that follow: if the end were frame 1, a video that never moved
    // from its start would satisfy them too.
    EXPECT_GT(end, 1u);
    EXPECT_EQ(FrameOf(bed, "m_pontDescend_panel_video"), end);
    EXPECT_EQ(FrameOf(bed, "m_bobine_panel_state"), end);
    EXPECT_TRUE(HotspotOn(bed, "m_h_to_w4_z06_n140"));
}

TEST(ZoneSixMemories, TheDoorStaysShutAndThePuzzleOpensAsSolvedAndDreamt)
{
    struct Row {
        bool solved, dreamt;
        bool puzzle0, puzzle1;
    };
    // Both puzzle hotspots start disabled: what is not enabled stays so.
    const Row rows[] = {
        {false, false, false, true}, {false, true, false, false}, {true, false, false, false}, {true, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "solved " << row.solved << ", dreamt " << row.dreamt);
        BehaviourCase c = VudurirNodeCase(w4_z06_n060::kKey);
        SetState(c, std::string(kMemoriesSolvedPath), row.solved);
        SetState(c, "global.state.vudurir_puzzle_visited.m_dreamworld_visited", row.dreamt);
        auto bed = std::make_unique<BehaviourTestBed>();
        bed->SetState(c.state);
        // The load is taken in steps so that the test can get in between. After Activate the
        // objects are there and active, and both puzzle hotspots are turned off; whatever Finish
        // then leaves on was enabled by the node itself.
        NodeLoad load = bed->BeginLoad(c.node, RecipeOf(c));
        load.Through(LoadStep::Activate);
        for (std::size_t i = 0; i < 2; ++i)
            EnableObject(ObjectNamed(*bed, Element("m_puzzleHotspot", i)), false);
        load.Finish();
        // The test does not touch this hotspot before Finish, so it is the node that has shut it,
        // whatever the two flags say.
        EXPECT_FALSE(HotspotOn(*bed, "m_doorHotspot"));
        EXPECT_EQ(HotspotOn(*bed, "m_puzzleHotspot[0]"), row.puzzle0);
        // Only the row that is neither solved nor dreamt enables element 1. Either flag alone is
        // enough to leave it off.
        EXPECT_EQ(HotspotOn(*bed, "m_puzzleHotspot[1]"), row.puzzle1);
        auto* root = bed->Find<TVRootNode>("m_memories02AnimMac");
        EXPECT_FALSE(root->IsPlaying());
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZoneSixTrapDoor, TheLeverChoosesThePanoramaAndTheHandle)
{
    // The lever has three readings. The handle shows for both -1 and 1, so the rule is "not zero"
    // and not "greater than zero". The transition, the layer group and the resting frame are the
    // same for all three.
    for (std::int64_t pulled : {-1, 0, 1}) {
        SCOPED_TRACE(pulled);
        BehaviourCase c = VudurirNodeCase(w4_z06_n160::kKey);
        SetState(c, std::string(kLeverPulledPath), pulled);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_poignee_panel") != nullptr, pulled != 0);
        auto* node = bed->Find<w4_z06_n160>(std::string(w4_z06_n160::kKey));
        ASSERT_NE(node, nullptr);
        TransitionBehaviour& transition = node->Transition();
        EXPECT_EQ(transition.Name(), w4_z06_n160::kTransitionName);
        // The transition follows the trap door's own video, which is why that video's lifetime
        // matters to it in the next test.
        EXPECT_EQ(transition.WatchedTexture(), ObjectNamed(*bed, "m_trappe_panel_video"));
        EXPECT_FLOAT_EQ(transition.SpeedFactor(), 1.0f);
        EXPECT_EQ(transition.Destination().world, 4u);
        EXPECT_EQ(transition.Destination().zone, 6u);
        EXPECT_EQ(transition.Destination().node, 190u);
        EXPECT_EQ(bed->Find<TVDrawable>("m_trappe_panel")->GetLayerGroup(), 0);
        EXPECT_EQ(FrameOf(*bed, "m_trappe_panel_video"), 1u);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZoneSixTrapDoor, TheVideoFreedBeforeOrAfterTheNodeLeavesNothingDangling)
{
    // The transition holds on to a video that it does not own, and either may go first. One round
    // removes the video while the node still lives; the other leaves both to the unloading of the
    // node.
    for (bool videoFirst : {true, false}) {
        SCOPED_TRACE(videoFirst);
        auto bed = LoadedCase(VudurirNodeCase(w4_z06_n160::kKey));
        auto* node = bed->Find<w4_z06_n160>(std::string(w4_z06_n160::kKey));
        ASSERT_NE(node, nullptr);
        if (videoFirst) {
            bed->scene.RemoveObject(ObjectNamed(*bed, "m_trappe_panel_video"), TVSceneList::Node);
            // Removing the video must clear the transition's pointer at once, before another frame
            // could use it.
            EXPECT_EQ(node->Transition().WatchedTexture(), nullptr);
        }
        bed->Load({4, 6, 150});
        // Two frames are run after the node has gone, so that any update still registered for it
        // or its video would be reached here.
        bed->Frames(2);
    }
}

TEST(ZoneSixTrapDoor, DozivazsSceneRunsOnlyWhileTheLeverReadsZero)
{
    struct Row {
        std::int64_t pulled;
        bool played;
        const char* shown;
        bool looping, playing;
    };
    // With the lever at 0 the played flag picks the element: false shows 0, true shows and plays
    // 1. Element 1 is set to loop in both cases, ready before it is needed. At -1 or 1 nothing is
    // shown or started, even if the scene has played.
    const Row rows[] = {
        {0, true, "m_ach_panel_state[1]", true, true},
        {0, false, "m_ach_panel_state[0]", true, false},
        {-1, true, "", false, false},
        {1, true, "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pulled << " " << row.played);
        BehaviourCase c = VudurirNodeCase(w4_z06_n161::kKey);
        SetState(c, std::string(kLeverPulledPath), row.pulled);
        SetState(c, "global.state.live_action_main_age.cinematic_w4_z06_n161_has_played", row.played);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_ach_panel"), *row.shown ? ObjectNamed(*bed, row.shown) : nullptr);
        EXPECT_EQ(Looping(*bed, "m_ach_panel_state[1]"), row.looping);
        EXPECT_EQ(Playing(*bed, "m_ach_panel_state[1]"), row.playing);
    }
}

TEST(ZoneSixViduzi, TheVisitsChooseViduzisVideoAndTheDreamTheGlobe)
{
    struct Row {
        std::int64_t visits;
        bool first, dead;
        std::int64_t dream;
        std::size_t shown;
    };
    // The choice has an order. Dead wins over everything and gives element 4, even on a first
    // visit. Next the first-time flag gives 0, even when the count is already 1. Then a count of
    // exactly 1 gives 2, and other counts, 0 and 255 included, give 1.
    const Row rows[] = {
        {0, true, false, 0, 0},   {1, false, false, 0, 2}, {2, false, false, 1, 1}, {255, false, false, -1, 1},
        {1, true, false, 0, 0},   {1, false, true, 0, 4},  {0, false, false, 0, 1}, {3, true, true, 5, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "visits " << row.visits << ", first " << row.first << ", dead " << row.dead
                                          << ", dream " << row.dream);
        BehaviourCase c = VudurirNodeCase(w4_z06_n200::kKey);
        SetState(c, "global.state.live_action_main_age.number_visits_w4_z06_n200", row.visits);
        SetState(c, "global.state.live_action_main_age.firstTimeInNode_w4_z06_n200", row.first);
        SetState(c, std::string(kViduziDeadPath), row.dead);
        SetState(c, std::string(kDreamStatePath), row.dream);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), ObjectNamed(*bed, Element("m_yee_panel_state", row.shown)));
        EXPECT_TRUE(Looping(*bed, "m_yee_panel_state[1]"));
        // Element 3 is set to loop although no row here shows it, so looping does not depend on
        // which video was chosen.
        EXPECT_TRUE(Looping(*bed, "m_yee_panel_state[3]"));
        EXPECT_FALSE(Looping(*bed, "m_yee_panel_state[0]"));
        // Only a dream state of exactly 0 shows the globe and runs its interpolator; -1 hides it
        // just as 1 and 5 do.
        EXPECT_EQ(VisibleOn(*bed, "m_memory_globe"), row.dream == 0);
        EXPECT_EQ(InterpolatorPlaying(*bed, "m_memory_globe_i"), row.dream == 0);
    }
}

TEST(ZoneSixMasks, TheFinalStateAndViduziChooseTheLivePanels)
{
    struct Row {
        bool dead;
        std::int64_t final;
        bool first;
        const char* live0;
        const char* live1;
        bool globe;
    };
    // While Viduzi lives, a final state of 2 puts element 5 on the first panel and empties the
    // second; -1 and 0 put element 0 on both. Once dead, the first panel is empty and the second
    // shows its element 5 whatever the final state. The globe depends on the final state alone: 2
    // hides it, dead or alive.
    const Row rows[] = {
        {false, 2, false, "m_live_panel_state[0][5]", "", false},
        {false, -1, true, "m_live_panel_state[0][0]", "m_live_panel_state[1][0]", true},
        {false, 0, false, "m_live_panel_state[0][0]", "m_live_panel_state[1][0]", true},
        {true, 2, true, "", "m_live_panel_state[1][5]", false},
        {true, 1, false, "", "m_live_panel_state[1][5]", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "dead " << row.dead << ", final " << row.final << ", first " << row.first);
        BehaviourCase c = VudurirNodeCase(w4_z06_n210::kKey);
        SetState(c, std::string(kViduziDeadPath), row.dead);
        SetState(c, std::string(kFinalPuzzlePath), row.final);
        SetState(c, "global.state.live_action_main_age.firstTimeInNode_w4_z06_n210", row.first);
        auto bed = LoadedCase(c);
        const auto shown = [&](const char* video) { return *video ? ObjectNamed(*bed, video) : nullptr; };
        EXPECT_EQ(ShownOn(*bed, "m_live_panel[0]"), shown(row.live0));
        EXPECT_EQ(ShownOn(*bed, "m_live_panel[1]"), shown(row.live1));
        // Set to loop in all rows, including those where this video is not the one on the panel.
        EXPECT_TRUE(Looping(*bed, "m_live_panel_state[1][5]"));
        EXPECT_EQ(VisibleOn(*bed, "m_memory_globe"), row.globe);
        EXPECT_EQ(InterpolatorPlaying(*bed, "m_memory_globe_i"), row.globe);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(ShownOn(*bed, Element("m_rail_panel", i)), ObjectNamed(*bed, Element("m_rail_panel_state", i)));
            EXPECT_EQ(RailNamed(*bed, Element("m_rail", i))->CurrentPoint(), 0u);
            EXPECT_FLOAT_EQ(RailNamed(*bed, Element("m_rail", i))->Position(), 0.0f);
            // The first visit holds both hotspots off, whoever is alive and whatever the final
            // state. The panels and rails of the same pair are set up regardless.
            EXPECT_EQ(HotspotOn(*bed, Element("m_hotSpots", i)), !row.first);
        }
        // The bulbs are named from 1 to 4, unlike the members above, which count from 0.
        for (int bulb = 1; bulb <= 4; ++bulb)
            EXPECT_EQ(bed->Find<TVDrawable>("lightflare_bulb" + std::to_string(bulb))->StoredRenderLayer(),
                      w4_z06_n210::kBulbLayer);
        EXPECT_FLOAT_EQ(bed->Find<TVVideoSurface>("m_black")->Opacity(), 0.0f);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZoneSixGlobe, TheYawIsHeldTillLeavingAndTheGlobeKeepsItsLoadedVisibilityWhileDreaming)
{
    for (std::int64_t dream : {0, 1}) {
        SCOPED_TRACE(dream);
        BehaviourCase c = VudurirNodeCase(w4_z06_n220::kKey);
        SetState(c, std::string(kDreamStatePath), dream);
        // Adds a drawable that is already hidden when the node loads, and the globe member is then
        // pointed at it. That tells "left as loaded" apart from "made visible", which an ordinary
        // visible globe could not do.
        AfterObjects(c, [](NodeBuilder& b) { b.NodeDrawable("loaded_hidden").SetVisible(false); });
        MemberOf(c, "m_memory_globe").value = "w4_z06_n220.loaded_hidden";
        auto bed = LoadedCase(c);
        EXPECT_FALSE(bed->Find<TVDrawable>("loaded_hidden")->IsVisible());
        // At dream state 0 the interpolator runs although the globe stays hidden: the node starts
        // the motion but does not force the globe into view.
        EXPECT_EQ(InterpolatorPlaying(*bed, "m_memory_globe_i"), dream == 0);
        EXPECT_FLOAT_EQ(bed->cameras.YawMin(), w4_z06_n220::kYawMin);
        EXPECT_FLOAT_EQ(bed->cameras.YawMax(), w4_z06_n220::kYawMax);
        // Leaving for another node must give back the full turn from 0 to 360; otherwise the
        // narrow range would still bind the player there.
        bed->Load({4, 6, 210});
        EXPECT_FLOAT_EQ(bed->cameras.YawMin(), 0.0f);
        EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 360.0f);
    }
    // The hidden drawable can't show that dreaming hides the globe, so this part uses the case's
    // own globe with the dream state at 1.
    BehaviourCase shown = VudurirNodeCase(w4_z06_n220::kKey);
    SetState(shown, std::string(kDreamStatePath), 1);
    // The bed is a temporary that lives until the end of this statement, long enough for the
    // visibility to be read.
    EXPECT_FALSE(VisibleOn(*LoadedCase(shown), "m_memory_globe"));
}

TEST(ZoneSixRevavo, TheFirstVisitShowsRevavoAndAfterTheExplosionTurnsTheCamera)
{
    struct Row {
        bool first, explosion, personality;
        bool hotspots[4];
        bool turned;
    };
    // The camera turns only when all three flags are true, and then all four hotspots are off. On
    // a first visit with either of the other two false, only hotspot 0 is off. After the first
    // visit all four are on, even with the other flags true.
    const Row rows[] = {
        {true, true, true, {false, false, false, false}, true},
        {true, true, false, {false, true, true, true}, false},
        {true, false, true, {false, true, true, true}, false},
        {false, true, true, {true, true, true, true}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.first << row.explosion << row.personality);
        BehaviourCase c = VudurirNodeCase(w4_z06_n230::kKey);
        SetState(c, "global.state.live_action_main_age.firstTimeInNode_w4_z06_n230", row.first);
        SetState(c, GeneralPath("is_bathisphere_broken"), row.explosion);
        SetState(c, "global.state.personality_test.player_personality_testDone", row.personality);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_revavo_panel") != nullptr, row.first);
        for (std::size_t i = 0; i < w4_z06_n230::kHotspots; ++i)
            EXPECT_EQ(HotspotOn(*bed, Element("m_hotSpots", i)), row.hotspots[i]) << i;
        // The limit is raised to -25 only when the camera is turned. Other rows keep -90, so the
        // node must not touch it there.
        EXPECT_EQ(bed->cameras.PitchMin(), row.turned ? -25.0f : -90.0f);
        if (row.turned) {
            EXPECT_FLOAT_EQ(bed->cameras.Pitch(), -25.0f);
            const float angle = bed->Find<TVVideoSurface>("m_revavo_panel")->GetScreenAngle();
            // The panel's angle may pass a full turn while the yaw is kept within one, so the
            // angle is wrapped first: 370 would compare as 10. The small tolerance allows for
            // rounding in the wrap.
            EXPECT_NEAR(bed->cameras.Yaw(), std::fmod(angle, 360.0f), 1e-3f);
            // The lower limit outlives the node.
            bed->Load({4, 6, 240});
            EXPECT_FLOAT_EQ(bed->cameras.PitchMin(), -25.0f);
        }
    }
}

TEST(ZoneSixCrank, TheCrankShowsItsVideoAndTheCameraLooksUp)
{
    auto bed = LoadedCase(VudurirNodeCase(w4_z06_n240::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_manivelle_panel"), ObjectNamed(*bed, "m_manivelle_panel_video"));
    EXPECT_FLOAT_EQ(RailNamed(*bed, "m_r_poignee")->Position(), 0.0f);
    // The pitch is set by the load itself, with no input or frames run in between.
    EXPECT_FLOAT_EQ(bed->cameras.Pitch(), w4_z06_n240::kCrankPitch);
}

TEST(ZoneSixNodes, ExpectedMembersNamingNothingLeaveTheirStepOutWithOneWarning)
{
    struct Row {
        std::string_view key;
        std::vector<std::string_view> members;
    };
    // These members are expected, unlike those a node may do without, so each one that names
    // nothing has to be reported. The rows list only members whose absence is logged.
    const Row rows[] = {
        {w4_z06_n010::kKey, {"m_pont_panel"}},
        {w4_z06_n020::kKey, {"m_bathy_panel", "m_h_to_w4_z06_n140"}},
        {w4_z06_n140::kKey, {"m_layer_default", "m_h_to_w4_z06_n020"}},
        {w4_z06_n060::kKey, {"m_doorHotspot", "m_puzzleHotspot[1]"}},
        {w4_z06_n160::kKey, {"m_layer"}},
        {w4_z06_n161::kKey, {"m_ach_panel"}},
        {w4_z06_n200::kKey, {"m_yee_panel", "m_memory_globe"}},
        {w4_z06_n210::kKey, {"m_live_panel[0]", "m_live_panel[1]", "m_black", "m_memory_globe"}},
        {w4_z06_n230::kKey, {"m_hotSpots[0]", "m_revavo_panel"}},
        {w4_z06_n240::kKey, {"m_manivelle_panel"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        BehaviourCase c = VudurirNodeCase(row.key);
        for (std::string_view member : row.members)
            MemberOf(c, member).value = "w4_z06.nothing";
        // Dozivaz's scene shows only while the lever reads 0.
        if (row.key == w4_z06_n161::kKey)
            SetState(c, std::string(kLeverPulledPath), 0);
        auto bed = LoadedCase(c);
        // The count must match exactly: four dead names at 210 give four warnings. Fewer would
        // mean a silent gap, more that a step depending on the absent object had complained again.
        EXPECT_EQ(bed->Warnings(), row.members.size()) << bed->LogSinceStart();
    }
}

TEST(ZoneSixNodes, TheFullManifestsBindQuietly)
{
    ExpectCasesBindQuietly(kZoneKeys);
}

TEST(ZoneSixNodes, BadDataLeavesDefinedFallbacks)
{
    // No callback is passed, so the checks for each bad entry are those of the shared runner
    // alone.
    RunCasesRobustness(kZoneKeys);
}

}  // namespace
}  // namespace vt::gametest
