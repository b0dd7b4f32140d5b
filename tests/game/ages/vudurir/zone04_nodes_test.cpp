// Vudurir's zone 04 nodes in their nodes: the first live-action scene and
// what leaving it gives back, the door and the shaman's parts, the mask and
// the camera limits of the dream world's entrance, and a tab edit reaching
// the first scene on reload.
#include "game/ages/vudurir/zone04_nodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/camera/mouse_input.h"
#include "game/interface/node_transitions.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// Keys for the two tests at the end. The mouth and n230 are exempt there from the warning about
// members of the wrong class.
constexpr std::string_view kZoneKeys[] = {w4_z04_mouth::kKey, w4_z04_n020::kKey, w4_z04_n050::kKey,
                                          w4_z04_n090::kKey,  w4_z04_n200::kKey, w4_z04_n230::kKey};

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// A flag row set, or taken away with its member when `value` is empty.
void SetFlag(BehaviourCase& c, std::string_view member, const std::string& path, std::optional<bool> value)
{
    // A flag with a value is simply written to the state. Without one, both the state row, found
    // by its path, and the manifest member, found by its name, are removed, so the node has
    // neither the variable nor a reference to it.
    if (value) {
        SetState(c, path, *value);
        return;
    }
    std::erase_if(c.state, [&](const StateRow& row) { return row.path == path; });
    std::erase_if(c.members, [&](const ManifestMember& m) { return m.name == member; });
}

w4_z04_n020* SceneOf(BehaviourTestBed& bed)
{
    return bed.Find<w4_z04_n020>(std::string(w4_z04_n020::kKey));
}

TEST(ZoneFourScene, TheStateChoosesRevavoZezuzuOrNoScene)
{
    // The three outcomes the node can reach; the checks below take the panel, video, transition
    // name and camera angles from this value.
    enum class Scene { Revavo, Zezuzu, None };
    struct Row {
        const char* name;
        // An empty optional means that the variable and its member are missing altogether, which
        // is different from a flag that is false.
        std::optional<bool> broken, here, first;
        Scene scene;
        // Concerns the first hotspot. The second is expected to be on in all rows, whatever the
        // scene.
        bool hotspotOn;
    };
    // An unbroken bathysphere decides alone: Revavo comes even with both shaman flags set, and
    // missing variables count the same. Once it is broken, the shaman's presence brings Zezuzu
    // whether or not it is the first time. With him away, the first-time flag merely keeps the
    // first hotspot off.
    const Row rows[] = {
        {"not broken", false, true, true, Scene::Revavo, false},
        {"variables missing", std::nullopt, std::nullopt, std::nullopt, Scene::Revavo, false},
        {"broken, shaman here", true, true, false, Scene::Zezuzu, false},
        {"broken, shaman here the first time", true, true, true, Scene::Zezuzu, false},
        {"broken, first time", true, false, true, Scene::None, false},
        {"broken, nothing", true, false, false, Scene::None, true},
    };
    // The angles a load of the node leaves without a scene's turn.
    BehaviourTestBed plain;
    plain.Load({4, 4, 20});
    const float loadedPitch = plain.cameras.Pitch();
    const float loadedYaw = plain.cameras.Yaw();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = VudurirNodeCase(w4_z04_n020::kKey);
        SetFlag(c, "m_isBathisphereBroken_Name", GeneralPath("is_bathisphere_broken"), row.broken);
        SetFlag(c, "m_isShaman_z04_n020_Name", GeneralPath("is_shaman_z04_n020"), row.here);
        SetFlag(c, "m_isShaman_first_time_z04_n020_Name", GeneralPath("is_shaman_first_time_z04_n020"), row.first);
        auto bed = std::make_unique<BehaviourTestBed>();
        bed->SetState(c.state);
        bed->Load(c.node, RecipeOf(c));
        EXPECT_EQ(HotspotOn(*bed, "m_hotSpots[0]"), row.hotspotOn);
        EXPECT_TRUE(HotspotOn(*bed, "m_hotSpots[1]"));
        w4_z04_n020* node = SceneOf(*bed);
        ASSERT_NE(node, nullptr);
        TransitionBehaviour* transition = node->Transition();
        // The mouse is paused exactly when a scene plays, so the player can't turn the view during
        // it.
        EXPECT_EQ(bed->input.IsMotionPaused(), row.scene != Scene::None);
        if (row.scene == Scene::None) {
            EXPECT_EQ(transition, nullptr);
            EXPECT_EQ(ShownOn(*bed, "m_revavo_panel"), nullptr);
            EXPECT_EQ(ShownOn(*bed, "m_shaman_panel"), nullptr);
            EXPECT_FLOAT_EQ(bed->cameras.Pitch(), loadedPitch);
            // Without a scene there is no transition to look into, and the checks below would
            // follow a null pointer.
            continue;
        }
        const bool revavo = row.scene == Scene::Revavo;
        // The video's member is named after its panel with `_state` added, so one name yields both
        // for either scene.
        const std::string panel = revavo ? "m_revavo_panel" : "m_shaman_panel";
        const std::string video = panel + "_state";
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->Name(), revavo ? "revavo_bathysphere" : "zezuzu_20");
        EXPECT_EQ(ShownOn(*bed, panel), ObjectNamed(*bed, video));
        // The other character's panel must stay empty, so that the two scenes never show together.
        EXPECT_EQ(ShownOn(*bed, revavo ? "m_shaman_panel" : "m_revavo_panel"), nullptr);
        EXPECT_EQ(transition->WatchedTexture(), ObjectNamed(*bed, video));
        EXPECT_EQ(transition->TransitionInterpolator(), nullptr);
        EXPECT_FLOAT_EQ(transition->SpeedFactor(), w4_z04_n020::kSceneSpeed);
        // The destination is 4/4/20, the very node the scene plays in, so the end of the scene
        // leads back into this node.
        EXPECT_EQ(transition->Destination().world, 4u);
        EXPECT_EQ(transition->Destination().zone, 4u);
        EXPECT_EQ(transition->Destination().node, 20u);
        // The video waits at frame 1 rather than 0 straight after the load.
        EXPECT_EQ(VideoNamed(*bed, video)->CurrentFrame(), 1u);
        auto* drawable = bed->Find<TVDrawable>(ObjectOf(panel));
        EXPECT_EQ(drawable->GetLayerGroup(), 0);
        EXPECT_EQ(drawable->Depth(), 0);
        EXPECT_TRUE(drawable->IsVisible());
        // Revavo's scene turns the camera to its own angles. Zezuzu's leaves it where a plain load
        // of the node puts it, which is why those angles were measured first.
        EXPECT_FLOAT_EQ(bed->cameras.Pitch(), revavo ? w4_z04_n020::kRevavoPitch : loadedPitch);
        EXPECT_FLOAT_EQ(bed->cameras.Yaw(), revavo ? w4_z04_n020::kRevavoYaw : loadedYaw);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        // Leaving gives the mouse back.
        bed->Load({4, 4, 30});
        EXPECT_FALSE(bed->input.IsMotionPaused());
    }
}

TEST(ZoneFourScene, ASecondStartReplacesTheTransitionObject)
{
    auto bed = LoadedCase(VudurirNodeCase(w4_z04_n020::kKey));
    w4_z04_n020* node = SceneOf(*bed);
    ASSERT_NE(node, nullptr);
    // Loading has already started the node once, so this is the second start. The transition has
    // to be there afterwards with the right name and still watch the shaman's video.
    node->Start();
    ASSERT_NE(node->Transition(), nullptr);
    EXPECT_EQ(node->Transition()->Name(), "zezuzu_20");
    EXPECT_EQ(node->Transition()->WatchedTexture(), ObjectNamed(*bed, "m_shaman_panel_state"));
}

TEST(ZoneFourScene, TheVideoFreedBeforeOrAfterTheNodeLeavesNothingDangling)
{
    // Both orders can happen: the video removed while the node still lives, or both going when the
    // node is left.
    for (bool videoFirst : {true, false}) {
        SCOPED_TRACE(videoFirst);
        auto bed = LoadedCase(VudurirNodeCase(w4_z04_n020::kKey));
        w4_z04_n020* node = SceneOf(*bed);
        ASSERT_NE(node, nullptr);
        if (videoFirst) {
            bed->scene.RemoveObject(ObjectNamed(*bed, "m_shaman_panel_state"), TVSceneList::Node);
            // The transition must drop its reference as soon as the video goes; otherwise it would
            // keep pointing at a freed object until the node is left.
            EXPECT_EQ(node->Transition()->WatchedTexture(), nullptr);
        }
        bed->Load({4, 4, 30});
        // A few frames after leaving let any use of the freed objects that was still pending come
        // to light.
        bed->Frames(2);
    }
}

TEST(ZoneFourScene, ExpectedMembersNamingNothingLeaveTheirStepOutWithAWarning)
{
    BehaviourCase c = VudurirNodeCase(w4_z04_n020::kKey);
    MemberOf(c, "m_shaman_panel").value = "w4_z04_n020.nothing";
    MemberOf(c, "m_hotSpots[0]").value = "w4_z04_n020.nothing";
    auto bed = LoadedCase(c);
    // One warning for each of the two members that name nothing; more would mean that the gap had
    // spread to other steps.
    EXPECT_EQ(bed->Warnings(), 2u) << bed->LogSinceStart();
    // The missing panel does not call off the scene: the mouse is still paused as in a complete
    // one.
    EXPECT_TRUE(bed->input.IsMotionPaused());
}

TEST(ZoneFourDoor, TheDoorShowsItsLeavesAndTheShamanHisFirstPart)
{
    struct Row {
        bool door, first, solved;
        bool part1Shown, hotspot0, hotspot1;
    };
    // The shaman's first part needs both the first visit and the finished dream. The first visit
    // alone swaps the hotspots, turning 0 off and 1 on. The door's state has no bearing on either.
    const Row rows[] = {
        {true, true, true, true, false, true},   {false, true, true, true, false, true},
        {true, true, false, false, false, true}, {false, false, true, false, true, false},
        {true, false, false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.door << row.first << row.solved);
        BehaviourCase c = VudurirNodeCase(w4_z04_n050::kKey);
        SetState(c, GeneralPath("is_z04_door_open"), row.door);
        SetState(c, GeneralPath("is_shaman_first_time_z04_n050"), row.first);
        SetState(c, std::string(kDreamFinishedPath), row.solved);
        auto bed = LoadedCase(c);
        // The second index of the door's textures is the view: 0 for open and 1 for closed. Both
        // leaves use the same one.
        const std::size_t view = row.door ? 0 : 1;
        for (std::size_t leaf = 0; leaf < 2; ++leaf)
            EXPECT_EQ(ShownOn(*bed, Element("m_door_panel", leaf)),
                      ObjectNamed(*bed, TVAIObject::ElementName("m_door_panel_state", {leaf, view})));
        EXPECT_EQ(ShownOn(*bed, "m_shaman_part1_panel") != nullptr, row.part1Shown);
        EXPECT_EQ(HotspotOn(*bed, "m_hotSpots[0]"), row.hotspot0);
        EXPECT_EQ(HotspotOn(*bed, "m_hotSpots[1]"), row.hotspot1);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(ZoneFourDoor, LeavingGivesTheLowerPitchLimitBackAsItWasFound)
{
    const BehaviourCase c = VudurirNodeCase(w4_z04_n050::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // Set before the load, so that this is the limit the node finds at its start and has to
    // remember.
    bed.cameras.SetPitchMin(-40.0f);
    bed.Load(c.node, RecipeOf(c));
    // Moves the limit away again while in the node, so the -40 found after leaving can only come
    // from what was remembered.
    bed.cameras.SetPitchMin(-5.0f);
    bed.scene.NodeLeavingEvent().Fire();
    EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -40.0f);
    // Nothing remembered without a Start.
    bed.cameras.SetPitchMin(-7.0f);
    // The first leaving used up the remembered limit. A second one without a new start must leave
    // -7 alone instead of putting -40 back.
    bed.scene.NodeLeavingEvent().Fire();
    EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -7.0f);
}

TEST(ZoneFourShaman, TheShamansPartsFollowWhetherHeIsHereAndForTheFirstTime)
{
    struct Row {
        bool here, first;
        const char* part1Shown;
        const char* part2Shown;
        bool looping, playing, to091, to092;
        std::int32_t part1Group;
    };
    // On the first meeting part 1 is shown, and the loop of part 2 is set up but not yet playing.
    // On later ones the loop plays straight away. With the shaman gone, the way to n091 is open in
    // any case and the way to n092 from the second time on.
    const Row rows[] = {
        {true, true, "m_shaman_video_part1", "", true, false, false, false, 3},
        {true, false, "", "m_shaman_video_part2_loop", true, true, true, true, 4},
        {false, true, "", "", false, false, true, false, 4},
        {false, false, "", "", false, false, true, true, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.here << row.first);
        BehaviourCase c = VudurirNodeCase(w4_z04_n090::kKey);
        SetState(c, GeneralPath("is_shaman_z04_n090"), row.here);
        SetState(c, GeneralPath("is_shaman_first_time_z04_n090"), row.first);
        auto bed = LoadedCase(c);
        // An empty name stands for an empty panel; testing the first character keeps it from being
        // looked up as an object.
        const auto shown = [&](const char* video) { return *video ? ObjectNamed(*bed, video) : nullptr; };
        EXPECT_EQ(ShownOn(*bed, "m_shaman_panel_part1"), shown(row.part1Shown));
        EXPECT_EQ(ShownOn(*bed, "m_shaman_panel_part2"), shown(row.part2Shown));
        EXPECT_EQ(Looping(*bed, "m_shaman_video_part2_loop"), row.looping);
        EXPECT_EQ(Playing(*bed, "m_shaman_video_part2_loop"), row.playing);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w4_z04_n091"), row.to091);
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w4_z04_n092"), row.to092);
        // Part 1's panel is in group 3 just while it has something to show, on the first meeting,
        // and in group 4 otherwise.
        EXPECT_EQ(bed->Find<TVDrawable>("m_shaman_panel_part1")->GetLayerGroup(), row.part1Group);
    }
}

TEST(ZoneFourShaman, AfterTheGuidesTheShamanOrTheLoweredMaskShows)
{
    struct Row {
        bool solved, first;
        bool shown;
        bool hotspots[4];
    };
    // Before the puzzle is won the first-time flag changes nothing. Once it is won, hotspots 0 and
    // 1 come on and 3 goes off, and the flag decides between the shaman and hotspot 2.
    const Row rows[] = {
        {false, true, false, {false, false, true, true}},
        {false, false, false, {false, false, true, true}},
        {true, false, false, {true, true, true, false}},
        {true, true, true, {true, true, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.solved << row.first);
        BehaviourCase c = VudurirNodeCase(w4_z04_n200::kKey);
        SetState(c, "global.state.3guides_puzzle.3guidesPuzzle_won", row.solved);
        SetState(c, GeneralPath("is_shaman_first_time_z04_n200"), row.first);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_shaman_panel") != nullptr, row.shown);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(HotspotOn(*bed, Element("m_hotSpots", i)), row.hotspots[i]) << i;
    }
}

TEST(ZoneFourEntrance, TheLimitsHoldWhereverThePlayerComesFromTillLeaving)
{
    struct Row {
        bool finished;
        TVNodeLocation previous;
    };
    // The same limits are expected from two neighbouring nodes, from a node in another world and
    // with the dream finished, so neither the way in nor that state may affect them.
    const Row rows[] = {
        {false, {4, 4, 250}}, {false, {4, 4, 240}}, {false, {3, 4, 250}}, {true, {4, 4, 240}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.finished << " " << int(row.previous.world) << "/"
                                          << int(row.previous.zone) << "/" << row.previous.node);
        BehaviourCase c = VudurirNodeCase(w4_z04_n230::kKey);
        SetState(c, std::string(kDreamFinishedPath), row.finished);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        // Loads the previous node first, because the node under test could read where the player
        // came from.
        bed.Load(row.previous);
        bed.Load(c.node, RecipeOf(c));
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -30.0f);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), 25.0f);
        // The minimum lies above the maximum because the range runs through 0: from 300 up to 360
        // and on from 0 to 60, 120 degrees in all.
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), 300.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), 60.0f);
        // Leaving has to open the view again to the full range, pitch from -90 to 90 and yaw from
        // 0 to 360.
        bed.Load({4, 4, 240});
        EXPECT_FLOAT_EQ(bed.cameras.PitchMin(), -90.0f);
        EXPECT_FLOAT_EQ(bed.cameras.PitchMax(), 90.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMin(), 0.0f);
        EXPECT_FLOAT_EQ(bed.cameras.YawMax(), 360.0f);
    }
}

TEST(ZoneFourScene, TheHarvesterRepairedOnTheVudurirTabBringsRevavoBackOnReload)
{
    const BehaviourCase c = VudurirNodeCase(w4_z04_n020::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The case starts with the shaman's scene, so Revavo's appearance after the reload is a real
    // change.
    ASSERT_EQ(ShownOn(bed, "m_shaman_panel"), ObjectNamed(bed, "m_shaman_panel_state"));
    TVVudurirContext tab{binding.Slots()};
    VudurirSetHarvesterDestroyed(tab, false);
    // Moves the camera by hand before the reload, so the pitch checked at the end has to come from
    // the scene's own turn.
    bed.cameras.SetPitch(20.0f);
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_revavo_panel"), ObjectNamed(bed, "m_revavo_panel_state"));
    EXPECT_FLOAT_EQ(bed.cameras.Pitch(), w4_z04_n020::kRevavoPitch);
}

TEST(ZoneFourNodes, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VudurirNodeCase(key));
    }
}

TEST(ZoneFourNodes, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VudurirNodeCase(key);
        // The mouth and n230 are not asked to warn when their members have the wrong class; the
        // other four nodes are.
        const bool uses = key != w4_z04_mouth::kKey && key != w4_z04_n230::kKey;
        RunRobustnessTable(base, RobustnessTable(base), [uses](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            if (uses && robustness.name == "members of another class") {
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
