// Zazuvur's linking chamber loaded in its nodes: the Dozivaz panel by the
// first visit and the progress flags, the sphere's state a frame later with
// its hotspots, bridge and fly-bys, the door by the state or the way in, the
// elevator by the way in, the wall button; the tab's sphere and bridge edits
// reaching the room; and bad data.
#include "game/ages/zazuvur/linking_chamber.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/zazuvur/room_case.h"

namespace vt::gametest {
namespace {

constexpr std::string_view kFirstTimePath = "global.state.live_action_zazuvur.firstTime_w1_z06_n010";
// Pairs by index with kProgressMembers below and with Room::progress, so an entry added or moved
// in one must be added or moved in all three. Index 3, for example, is the totem: its path,
// m_totem_resolved_variable and progress[3].
constexpr std::array<std::string_view, 4> kProgressPaths = {
    "global.state.game.been_to_vorer", "global.state.game.been_to_vizev",
    "global.state.zazuvur_general.splinter_cell_resolved", "global.state.zazuvur_general.totem_resolved"};
constexpr std::array<std::string_view, 4> kProgressMembers = {
    "m_beenToVorer_variable", "m_beenToVizev_variable", "m_splinter_cell_resolved_variable",
    "m_totem_resolved_variable"};
constexpr std::string_view kBridgePath = "global.state.zazuvur_general.bridge_at200";
constexpr std::string_view kPivotedPath = "global.state.zazuvur_general.z06_n010_sphere_pivoted";
constexpr std::string_view kDoorPath = "global.state.zazuvur_general.z06_n020_door_opened";
// World, zone and node. Besides being the node the sphere cases load into, this is the way in that
// opens the door in the ChamberDoor rows.
constexpr TVNodeLocation kSphereRoom{1, 6, 10};
constexpr TVNodeLocation kDoorNode{1, 6, 20};
constexpr TVNodeLocation kElevatorNode{1, 6, 40};

// The saved state a sphere case starts from. The defaults describe a later visit with no progress,
// the sphere upright and the bridge not at 200, so a test sets only the fields it is about.
struct Room {
    bool firstTime = false;
    std::array<bool, 4> progress{};
    bool pivoted = false;
    bool bridgeAt200 = false;
};

// Builds the whole manifest of the sphere room, including members these tests never look at,
// because the same case also goes through the quiet-binding and bad-data tests at the end.
BehaviourCase SphereRoomCase(const Room& r)
{
    NightCaseWriter w(w1_z06_n010::kKey, kSphereRoom);
    w.Variable("m_firstTimeInNode_variable", kFirstTimePath, TVValueKind::Bool, r.firstTime);
    for (std::size_t i = 0; i < kProgressPaths.size(); ++i)
        w.Variable(kProgressMembers[i], kProgressPaths[i], TVValueKind::Bool, r.progress[i]);
    w.Variable("m_bridge_at_200_variable", kBridgePath, TVValueKind::Bool, r.bridgeAt200);
    w.Variable("m_spherePivoted_variable", kPivotedPath, TVValueKind::Bool, r.pivoted);
    w.Object("m_ach_panel", NightObject::Panel).Object("m_ach_panel_state", NightObject::Video);
    w.Object("m_bridge_panel", NightObject::Panel).Objects("m_bridge_panel_state", NightObject::Video, 2);
    w.Object("m_hotspotToOutside", NightObject::Hotspot).Objects("m_book_hotspots", NightObject::Hotspot, 2);
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Objects("m_flyBy_panel", NightObject::Panel, 2).Objects("m_flyBy_panel_state", NightObject::Video, 2);
    w.Objects("m_flyBy_transition_panel", NightObject::Panel, 2);
    w.Objects("m_flyBy_transition_panel_state", NightObject::Video, 2);
    // NightObject has no kind for a cube node, so it is made through Build, and Refer then writes
    // the node-prefixed name that the member needs to find it.
    w.Build([](NodeBuilder& b) { b.CubeNode("sphere_cube"); }).Refer("m_layer_default", "sphere_cube");
    // Number writes its value as it stands, even for the type word "string". These are plain state
    // names, and Object or Refer would put the node prefix in front of them.
    w.Number("m_layer_state[0]", "string", "state_sphere").Number("m_layer_state[1]", "string", "state_pivoted");
    for (std::string_view member : {"m_revavoAgeWorld", "m_revavoAgeZone", "m_revavoAgeNode", "m_dozivazAgeWorld",
                                    "m_dozivazAgeZone", "m_dozivazAgeNode"})
        w.Number(member, "u32", "1");
    w.Unused({"m_last_node_variable", "m_lever_rail", "m_lever_hotspot", "m_sphere_panel", "m_mask_layer"});
    for (std::size_t i = 0; i < 2; ++i)
        w.Unused({TVAIObject::ElementName("m_sphere_panel_state", {i}), TVAIObject::ElementName("m_sphereMove_sound", {i})});
    return w.Done();
}

// The saved door state is part of the case; the node the player comes from is not, and is handed
// to LoadedRoom by the test.
BehaviourCase DoorCase(bool opened)
{
    NightCaseWriter w(w1_z06_n020::kKey, kDoorNode);
    w.Object("m_lever_panel", NightObject::Panel).Objects("m_lever_panel_state", NightObject::Video, 2);
    // KeyFrame hands out consecutive values in call order, so the nesting decides them: [0][0]
    // gets kKeyFrameBase, [0][1] one more, [1][0] two more and [1][1] three more.
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            w.KeyFrame(TVAIObject::ElementName("m_lever_panel_state_kf", {i, j}));
    w.Object("m_linking_chamber_panel", NightObject::Panel);
    w.Objects("m_linking_chamber_panel_state", NightObject::Video, 2);
    w.Variable("m_linking_chamber_openedVariable", kDoorPath, TVValueKind::Bool, opened);
    w.Object("m_h_to_w1_z06_n010", NightObject::Hotspot);
    return w.Unused({"m_lever_rail", "m_lever_hotspot", "m_last_node_variable"}).Done();
}

// Takes no argument because no saved variable is bound here to a state of its own:
// m_linking_chamber_opened_variable just names the spare video. What differs between the elevator
// rows comes only from the previous node.
BehaviourCase ElevatorCase()
{
    NightCaseWriter w(w1_z06_n040::kKey, kElevatorNode);
    w.Object("m_button_panel", NightObject::Panel).Object("m_button_panel_state", NightObject::Video);
    w.Object("m_elevator_panel", NightObject::Panel).Objects("m_elevator_panel_state", NightObject::Video, 2);
    w.Object("m_h_to_w1_z06_n050", NightObject::Hotspot).Number("m_timer_length", "u32", "3000");
    return w.Unused({"m_last_node_variable", "m_linking_chamber_opened_variable", "m_linking_chamber_sound"}).Done();
}

BehaviourCase WallButtonCase()
{
    NightCaseWriter w(w1_z06_n050::kKey, {1, 6, 50});
    w.Object("m_wall_button_panel", NightObject::Panel).Object("m_wall_button_panel_state", NightObject::Video);
    return w.Unused({"m_transition_panel", "m_transition_panel_state"}).Done();
}

// The member must name a drawable that the case has built, since the found pointer is used without
// a check. ObjectOf turns a member name such as "m_flyBy_panel[1]" into the object name
// "m_flyBy_panel_1".
bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVDrawable>(ObjectOf(member))->IsVisible();
}

// Gives the member name of one element: Side("m_flyBy_panel", 1) is "m_flyBy_panel[1]".
std::string Side(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

TEST(SphereRoom, TheDozivazPanelShowsByTheFirstVisitAndTheProgressFlags)
{
    // Untouched means the panel stays empty. StartAFrameLater means it is empty after the load and
    // shows the video at its range start once a frame has run. LastFrame means the video is on the
    // panel, at its end, as soon as the load is done.
    enum class Dozivaz { Untouched, StartAFrameLater, LastFrame };
    struct Row {
        std::string name;
        bool firstTime;
        std::array<bool, 4> progress;
        Dozivaz shown;
    };
    // On a first visit one flag is enough, whichever end of the list it comes from, and all four
    // together change nothing more. On a later visit the flags make no difference.
    const Row rows[] = {
        {"first visit, no progress", true, {}, Dozivaz::Untouched},
        {"first visit, the totem solved", true, {false, false, false, true}, Dozivaz::StartAFrameLater},
        {"first visit, been to Vorer", true, {true, false, false, false}, Dozivaz::StartAFrameLater},
        {"first visit, all done", true, {true, true, true, true}, Dozivaz::StartAFrameLater},
        {"a later visit", false, {}, Dozivaz::LastFrame},
        {"a later visit with progress", false, {true, true, false, false}, Dozivaz::LastFrame},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Room r;
        r.firstTime = row.firstTime;
        r.progress = row.progress;
        auto bed = LoadedRoom(SphereRoomCase(r));
        TVVideo* video = VideoNamed(*bed, "m_ach_panel_state");
        // Read before any frame has run, so only the LastFrame rows may have something on the
        // panel at this point.
        const TVBase* shown = ShownOn(*bed, "m_ach_panel");
        EXPECT_EQ(shown != nullptr, row.shown == Dozivaz::LastFrame);
        if (row.shown == Dozivaz::LastFrame) {
            // The last frame has the number FrameCount() itself, not one less.
            EXPECT_EQ(video->CurrentFrame(), video->FrameCount());
        }
        // Must be counted between the load and the first frame, while the one-shot handlers are
        // still registered. One handler leaves in every row, and a second one only where the
        // Dozivaz panel waits for the frame, hence the 2 or 1 below.
        const std::size_t hooks = bed->scene.FrameEvent().Records().size();
        bed->Frame();
        EXPECT_EQ(ShownOn(*bed, "m_ach_panel") != nullptr, row.shown != Dozivaz::Untouched);
        if (row.shown == Dozivaz::StartAFrameLater) {
            EXPECT_EQ(video->CurrentFrame(), video->RangeStart());
        }
        // Both one-shots have left the frame event.
        EXPECT_EQ(bed->scene.FrameEvent().Records().size(),
                  hooks - (row.shown == Dozivaz::StartAFrameLater ? 2 : 1));
        // Further frames must neither fill a panel that was left empty nor clear one that was
        // filled.
        bed->Frames(2);
        EXPECT_EQ(ShownOn(*bed, "m_ach_panel") != nullptr, row.shown != Dozivaz::Untouched);
    }
}

TEST(SphereRoom, TheSphereShowsItsStateAFrameLaterAndTheBridgeOnlyWhileNotAt200)
{
    struct Row {
        bool pivoted;
        bool bridgeAt200;
        // The bridge video shown, or none.
        std::optional<std::size_t> bridge;
    };
    // While the bridge is not at 200, the pivoted sphere picks bridge video 0 and the upright one
    // video 1. At 200 the panel stays empty whichever way the sphere stands.
    const Row rows[] = {{true, false, 0}, {false, false, 1}, {true, true, std::nullopt}, {false, true, std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pivoted ? "pivoted" : "upright") + (row.bridgeAt200 ? ", bridge at 200" : ""));
        Room r;
        r.pivoted = row.pivoted;
        r.bridgeAt200 = row.bridgeAt200;
        auto bed = LoadedRoom(SphereRoomCase(r));
        // The transition panels already hold their videos after the load but are kept hidden, so
        // content and visibility are checked apart.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(ShownOn(*bed, Side("m_flyBy_transition_panel", i)),
                      ObjectNamed(*bed, Side("m_flyBy_transition_panel_state", i)));
            EXPECT_FALSE(Visible(*bed, Side("m_flyBy_transition_panel", i)));
        }
        // Lever and bridge panels are still empty here; the same panels are read again after the
        // frame, which shows that the frame fills them and not the load.
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_bridge_panel"), nullptr);

        bed->Frame();
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
        EXPECT_EQ(VideoNamed(*bed, "m_lever_panel_state")->CurrentFrame(), w1_z06_n010::kLeverFrame);
        // The way outside is open only while the sphere is upright. The book hotspots and the
        // fly-bys below follow the opposite rule.
        EXPECT_EQ(HotspotOn(*bed, "m_hotspotToOutside"), !row.pivoted);
        EXPECT_EQ(ShownOn(*bed, "m_bridge_panel"),
                  row.bridge ? ObjectNamed(*bed, Side("m_bridge_panel_state", *row.bridge)) : nullptr);
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bed->Find(ObjectOf(Side("m_book_hotspots", i)))->Shown(), row.pivoted);
            EXPECT_EQ(Visible(*bed, Side("m_flyBy_panel", i)), row.pivoted);
            TVVideo* flyBy = VideoNamed(*bed, Side("m_flyBy_panel_state", i));
            // Compares the result of the pointer test with the row, so an upright sphere must not
            // have this video on the panel, while a pivoted one must.
            EXPECT_EQ(ShownOn(*bed, Side("m_flyBy_panel", i)) == flyBy, row.pivoted);
            EXPECT_EQ(flyBy->IsPlaying(), row.pivoted);
            EXPECT_EQ(flyBy->Looping(), row.pivoted);
        }
    }
}

// The room loads upright and the variable is changed before the first frame. Had the value been
// taken during the load, the hotspot to the outside would be on.
TEST(SphereRoom, ThePivotIsReadWhenTheFrameComes)
{
    auto bed = LoadedRoom(SphereRoomCase(Room{}));
    bed->State(kPivotedPath)->Value()->SetBool(true);
    bed->Frame();
    EXPECT_FALSE(HotspotOn(*bed, "m_hotspotToOutside"));
}

TEST(SphereRoom, LeavingBeforeTheNextFrameLeavesNoHandlerBehind)
{
    // A first visit with one progress flag is the case with both one-shots pending, so leaving now
    // has two handlers to take away.
    Room r;
    r.firstTime = true;
    r.progress = {true, false, false, false};
    auto bed = LoadedRoom(SphereRoomCase(r));
    bed->Load({1, 6, 20});
    // Gives a handler that stayed registered several frames in which to run and log something.
    bed->Frames(3);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(ChamberDoor, TheDoorIsOpenByTheStateOrForWhoComesFromTheChamber)
{
    struct Row {
        bool saved;
        std::optional<TVNodeLocation> previous;
        bool open;
    };
    // Either reason alone opens the door. The last row shares zone and node with the sphere room
    // but lies in world 2, so it shows that the world counts in the comparison too.
    const Row rows[] = {
        {false, std::nullopt, false},        {true, std::nullopt, true},
        {false, kSphereRoom, true},          {true, kSphereRoom, true},
        {false, TVNodeLocation{1, 6, 40}, false}, {false, TVNodeLocation{2, 6, 10}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.saved ? "saved open" : "saved shut") + " from " +
                     (row.previous ? std::to_string(row.previous->world) + "/" + std::to_string(row.previous->node)
                                   : "nowhere"));
        auto bed = LoadedRoom(DoorCase(row.saved), row.previous);
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state[0]"));
        // Video 1 is the open door and video 0 the shut one; the hotspot into the chamber goes
        // with the open one.
        EXPECT_EQ(ShownOn(*bed, "m_linking_chamber_panel"),
                  ObjectNamed(*bed, row.open ? "m_linking_chamber_panel_state[1]" : "m_linking_chamber_panel_state[0]"));
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w1_z06_n010"), row.open);
    }
}

TEST(ChamberDoor, LeavingWhileTheDoorMovesTurnsItsStateOverAndWritesNothing)
{
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        auto bed = LoadedRoom(DoorCase(true));
        auto* door = bed->Find<w1_z06_n020>(w1_z06_n020::kKey);
        ASSERT_NE(door, nullptr);
        // Playing the open door's video is what makes the door count as moving; the saved variable
        // is not touched.
        if (moving)
            VideoPlay(bed->Find(ObjectOf("m_linking_chamber_panel_state[1]")));
        // The load is carried only through the Deactivate step, so the behaviour found above can
        // still be asked what leaving did to it.
        NodeLoad leaving = bed->BeginLoad({1, 6, 40}, {});
        leaving.Through(LoadStep::Deactivate);
        // The door starts open from the saved state. Left still it remains open; left moving it
        // turns to shut, while the saved variable stays true in both passes.
        EXPECT_EQ(door->Opened(), !moving);
        EXPECT_TRUE(bed->State(kDoorPath)->Value()->GetBool());
    }
}

TEST(ChamberElevator, TheElevatorIsThereForWhoComesUpFromNode50)
{
    struct Row {
        std::optional<TVNodeLocation> previous;
        bool up;
    };
    // The third row has the right world and node but zone 5, so matching the node number alone is
    // not enough.
    const Row rows[] = {{TVNodeLocation{1, 6, 50}, true}, {TVNodeLocation{1, 6, 20}, false},
                        {TVNodeLocation{1, 5, 50}, false}, {std::nullopt, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.up ? "up" : "not up");
        auto bed = LoadedRoom(ElevatorCase(), row.previous);
        EXPECT_EQ(ShownOn(*bed, "m_elevator_panel"),
                  ObjectNamed(*bed, row.up ? "m_elevator_panel_state[1]" : "m_elevator_panel_state[0]"));
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w1_z06_n050"), row.up);
        EXPECT_EQ(ShownOn(*bed, "m_button_panel"), ObjectNamed(*bed, "m_button_panel_state"));
    }
    // The wall button is checked once, outside the rows, with no previous node given.
    auto bed = LoadedRoom(WallButtonCase());
    EXPECT_EQ(ShownOn(*bed, "m_wall_button_panel"), ObjectNamed(*bed, "m_wall_button_panel_state"));
}

TEST(LinkingChamber, TheSphereTheBookAndTheDoorFollowTheZazuvurTabAfterAReload)
{
    // Sets up the bed by hand because the tab binding has to be attached to the scene before the
    // room loads. The edits go to the state while the room is running, and the reload makes the
    // room read them.
    const auto tabbed = [](const BehaviourCase& c, const std::function<void(TVZazuvurContext&)>& edit,
                           const std::function<void(BehaviourTestBed&)>& check) {
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        bed.Frame();
        TVZazuvurContext tab{binding.Slots()};
        edit(tab);
        bed.Reload();
        // The sphere room applies its state a frame after loading, so without this frame the
        // checks would look at a room not yet set up.
        bed.Frame();
        check(bed);
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    };
    // Starts from the opposite of what is expected later: upright, no bridge shown and a first
    // visit without progress, so each check needs a change to pass.
    Room r;
    r.firstTime = true;
    r.bridgeAt200 = true;
    tabbed(
        SphereRoomCase(r),
        [](TVZazuvurContext& tab) {
            ZazuvurSetSphereOpened(tab, false);
            ZazuvurSetBridge(tab, 1);
            ZazuvurSetVudurirBookAvailable(tab, true);
        },
        [](BehaviourTestBed& bed) {
            EXPECT_FALSE(HotspotOn(bed, "m_hotspotToOutside"));
            // Video 0 needs both edits: the bridge no longer at 200 and the sphere pivoted. With
            // the bridge edit alone it would be video 1.
            EXPECT_EQ(ShownOn(bed, "m_bridge_panel"), ObjectNamed(bed, "m_bridge_panel_state[0]"));
            TVVideo* dozivaz = VideoNamed(bed, "m_ach_panel_state");
            // The last frame is the look of a later visit, although the case began with the
            // first-visit flag set.
            EXPECT_EQ(dozivaz->CurrentFrame(), dozivaz->FrameCount());
        });
    // The same sphere edit also reaches the door's saved state, so the shut door of the
    // neighbouring node is open after the reload.
    tabbed(
        DoorCase(false), [](TVZazuvurContext& tab) { ZazuvurSetSphereOpened(tab, true); },
        [](BehaviourTestBed& bed) { EXPECT_TRUE(HotspotOn(bed, "m_h_to_w1_z06_n010")); });
}

std::vector<BehaviourCase> ChamberCases()
{
    // Chosen so that the sphere room does the most: both one-shots are registered, and the frame
    // sets up the bridge, the book hotspots and the playing fly-bys.
    Room r;
    r.firstTime = true;
    r.progress = {false, true, false, false};
    r.pivoted = true;
    return {SphereRoomCase(r), DoorCase(true), ElevatorCase(), WallButtonCase()};
}

TEST(LinkingChamber, TheFullManifestsBindQuietly)
{
    for (const BehaviourCase& c : ChamberCases()) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
    }
}

TEST(LinkingChamber, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& c : ChamberCases()) {
        SCOPED_TRACE(c.key);
        std::vector<RobustnessCase> rows = RobustnessTable(c);
        // Points the string members ending in "_panel" at an object of the wrong type. Elements
        // such as "m_flyBy_panel[0]" and the "_panel_state" members do not match and keep their
        // values. Setting prepare replaces the case's own, which loses nothing here because none
        // of these four cases adds a sound.
        rows.push_back({"a panel naming a sound", [](BehaviourCase& b) {
                            for (ManifestMember& m : b.members)
                                if (m.name.ends_with("_panel") && m.typeWord == "string")
                                    m.value = "shared.sound.stray";
                            b.prepare = [](BehaviourTestBed& bed) { bed.sound.AddSound("stray"); };
                        }});
        rows.push_back(FramelessVideosRow());
        RunRobustnessTable(c, rows, [&c](BehaviourTestBed& bed, const RobustnessCase& row) {
            // The callback runs for each row, but the error in the log is demanded only of the
            // wall button's node with the wrongly typed panel.
            if (row.name == "a panel naming a sound" && c.key == w1_z06_n050::kKey) {
                EXPECT_NE(bed.LogSinceStart().find("ERROR: "), std::string::npos);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
