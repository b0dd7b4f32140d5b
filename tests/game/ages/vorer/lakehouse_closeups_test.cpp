// The lakehouse close-up objects as activation leaves them: by the node the
// player came from and the open flags, with key frames and rails of every
// size, and bad data.
#include "game/ages/vorer/lakehouse_closeups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hierarchy/hierarchy_rail.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/zone_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// Ends in a dot because BoolRow appends the variable's name directly.
constexpr std::string_view kGeneral = "global.state.dozivaz_general.";

StateRow BoolRow(std::string_view name, bool value)
{
    return {std::string(kGeneral) + std::string(name), TVValueKind::Bool, value};
}
// Makes a U32 state row; the value is held as a 64-bit integer, so the full unsigned range fits.
// ChestNode also uses it for m_lastNodeVariable, which is no key frame but has the same type.
StateRow KeyFrame(std::string_view name, std::uint32_t frame)
{
    return {"global.state.vorer_keys." + std::string(name), TVValueKind::U32, std::int64_t{frame}};
}

BehaviourCase CanvasNode(bool lifted, std::uint32_t openFrame)
{
    ZoneCaseWriter w(w2_z06_n090::kKey, {2, 6, 90});
    w.Object("m_toile_panel", ZoneKind::Panel).Object("m_toileBalance_panel_video", ZoneKind::Video);
    w.Object("m_toileSouleve_panel_video", ZoneKind::Video);
    w.Unused("m_hotspotDessin", ZoneKind::Hotspot).Unused("m_hotspotToile", ZoneKind::Hotspot);
    w.Object("m_r_toile", ZoneKind::Rail).Object("m_hs_toile", ZoneKind::LinkNode);
    w.Object("m_h_to_w2_z06_n092", ZoneKind::Hotspot).Object("m_h_to_w2_z06_n094", ZoneKind::Hotspot);
    // The 0.25 written here is the value the canvas test expects on each segment of m_r_toile, so
    // the two have to change together.
    w.Number("m_posStayOpen", "f32", "0.8").Number("m_rail_sensibility", "f32", "0.25");
    w.Variable("m_toileOpen_variable", BoolRow("w2_z06_n090_toileopened", lifted));
    // The half-open frame is fixed at 10 while the test opens at 17, so taking the wrong one of
    // the two key frames shows as a wrong frame.
    w.Variable("m_toileSouleve_panel_video_kf_HalfOpen", KeyFrame("toile_half", 10));
    w.Variable("m_toileSouleve_panel_video_kf_Open", KeyFrame("toile_open", openFrame));
    return w.Done();
}

// The chest's rail has `points` control points, spread over 0..1.
BehaviourCase ChestNode(std::size_t points, std::uint32_t openFrame)
{
    ZoneCaseWriter w(w2_z06_n120::kKey, {2, 6, 120});
    w.Object("m_coffre_panel", ZoneKind::Panel).Object("m_coffre_panel_video", ZoneKind::Video);
    w.Variable("m_coffre_panel_state_kf[0]", KeyFrame("coffre_closed", 1));
    w.Variable("m_coffre_panel_state_kf[1]", KeyFrame("coffre_open", openFrame));
    // The rail is written as a plain string member, not through Object, because the rail itself is
    // built below with the number of points the test asks for. The name given here has to match
    // that b.Rail call.
    w.Number("m_rail", "string", "w2_z06_n120.m_rail");
    w.Unused("m_hotspotRail", ZoneKind::LinkNode).Variable("m_lastNodeVariable", KeyFrame("last_node", 0));
    w.Number("m_rail_critical_position", "f32", "0.5").Number("m_rail_sensibility", "f32", "0.3");
    w.Number("m_fps_acceleration", "f32", "2").Object("m_hs_to_w2_z06_n121", ZoneKind::Hotspot);
    BehaviourCase c = w.Done();
    // The capture takes a copy of the writer's builder before the assignment replaces it, so the
    // new one can run the old and then add the rail.
    c.objects = [objects = c.objects, points](NodeBuilder& b) {
        objects(b);
        std::vector<float> parameters;
        // Five points give 0, 0.25, 0.5, 0.75 and 1. A single point gets 0, which avoids dividing
        // by points - 1 when that is 0; no points leave the list empty.
        for (std::size_t i = 0; i < points; ++i)
            parameters.push_back(points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 0.0f);
        // Every chest rail starts at kZoneRailStart, so a rail that activation leaves alone can be
        // told from one it moved.
        b.Rail("m_rail", parameters).SetPosition(kZoneRailStart);
    };
    return c;
}

// Has no state variable at all: whether the drawing is open follows from the previous node alone.
BehaviourCase DrawingNode()
{
    ZoneCaseWriter w(w2_z06_n140::kKey, {2, 6, 140});
    w.Object("m_h_to_w2_z06_n143", ZoneKind::Hotspot).Object("m_dessin_panel", ZoneKind::Panel);
    w.Object("m_dessinDeRoule_panel_video", ZoneKind::Video).Unused("m_dessin_hotspot", ZoneKind::LinkNode);
    w.Object("m_dessin_rail", ZoneKind::Rail).Number("m_posStayOpen", "f32", "0.9");
    return w.Done();
}

// No sensitivity is given as a member here. The test compares the rail with the class's own
// constant kLidSensitivity instead.
BehaviourCase SecondChestNode()
{
    ZoneCaseWriter w(w2_z06_n150::kKey, {2, 6, 150});
    w.Object("m_coffre_panel", ZoneKind::Panel).Object("m_coffreOuvre_panel_video", ZoneKind::Video);
    w.Object("m_h_to_w2_z06_n152", ZoneKind::Hotspot).Unused("m_coffre_hs", ZoneKind::LinkNode);
    w.Object("m_coffre_rail", ZoneKind::Rail).Number("m_posStayOpen", "f32", "0.9");
    return w.Done();
}

// Yaw 40 and pitch -10 are both away from the camera's rest at 0 and differ from each other, so a
// swap or a turn that never happened is visible.
BehaviourCase TelescopeNode(bool notebookOpen, std::uint32_t risenFrame)
{
    ZoneCaseWriter w(w2_z06_n170::kKey, {2, 6, 170});
    w.Object("m_telescope_panel", ZoneKind::Panel).Object("m_telescopeUp_panel_video", ZoneKind::Video);
    w.Variable("m_telescopeUp_panel_video_kf_Up", KeyFrame("telescope_up", risenFrame));
    w.Unused("m_telescopeHotspot", ZoneKind::Hotspot).Object("m_carnet_panel", ZoneKind::Panel);
    w.Object("m_carnet_panel_video", ZoneKind::Video).Object("m_h_to_w2_z06_n171", ZoneKind::Hotspot);
    w.Unused("m_carnet_hs", ZoneKind::LinkNode).Object("m_carnet_rail", ZoneKind::Rail);
    w.Number("m_posStayOpen", "f32", "0.9").Number("m_yaw", "f32", "40").Number("m_pitch", "f32", "-10");
    w.Variable("m_carnetOpen_variable", BoolRow("w2_z06_n171_carnetopened", notebookOpen));
    return w.Done();
}

// Loads the case as if the player had walked in from another node. The order matters: the case's
// preparation and state come first, then the node left behind, and last the tested node, whose
// activation looks at where the player came from.
std::unique_ptr<BehaviourTestBed> LoadedFrom(const BehaviourCase& c, TVNodeLocation from)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    if (c.prepare)
        c.prepare(*bed);
    bed->SetState(c.state);
    bed->Load(from);
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

// Returns 0 when the video is missing, which equals neither of the frames the chest test expects
// (12 or 1), so a missing video fails the check instead of crashing it.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr ? video->CurrentFrame() : 0;
}

// Checks the first value of every segment. The count is asserted first, because a rail without
// segments would pass the loop without comparing anything. A failed assertion here leaves this
// helper only, and the calling test goes on.
void ExpectSegments(BehaviourTestBed& bed, std::string_view member, float value)
{
    const auto* rail = bed.Find<TVRail>(ObjectOf(member));
    ASSERT_NE(rail, nullptr);
    ASSERT_GT(rail->SegmentCount(), 0u);
    for (std::size_t i = 0; i < rail->SegmentCount(); ++i)
        EXPECT_FLOAT_EQ(rail->SegmentValues(i)[0], value);
}

TEST(LakehouseCanvas, LiftedOnlyWhenOpenAndComingFromTheLiftedSide)
{
    struct Row {
        std::string_view name;
        bool open;
        TVNodeLocation from;
        bool lifted;
    };
    // Both conditions are needed: the open flag and an origin of n091, n093 or n094. The origin is
    // compared with its zone, so node 93 of zone 05 does not count.
    const Row rows[] = {
        {"open, from n093", true, {2, 6, 93}, true},
        {"open, from n091", true, {2, 6, 91}, true},
        {"open, from n094", true, {2, 6, 94}, true},
        {"open, from n080", true, {2, 6, 80}, false},
        {"open, from n093 of zone 05", true, {2, 5, 93}, false},
        {"closed, from n093", false, {2, 6, 93}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedFrom(CanvasNode(row.open, 17), row.from);
        const TVVideo* lift = VideoNamed(*bed, "m_toileSouleve_panel_video");
        const TVVideo* sway = VideoNamed(*bed, "m_toileBalance_panel_video");
        ASSERT_NE(lift, nullptr);
        ASSERT_NE(sway, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_toile_panel"), row.lifted ? static_cast<const TVBase*>(lift) : sway);
        // The two ways on exclude each other: lifted leads to n094, hanging to n092. The canvas's
        // own link node m_hs_toile is there only while it hangs.
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z06_n094"), row.lifted);
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z06_n092"), !row.lifted);
        EXPECT_EQ(ObjectShown(*bed, "m_hs_toile"), !row.lifted);
        EXPECT_EQ(sway->IsPlaying(), !row.lifted);
        EXPECT_EQ(sway->Looping(), !row.lifted);
        EXPECT_EQ(sway->OptimizationType(), row.lifted ? 0u : w2_z06_n090::kSwayOptimizationType);
        // The lift video's frame is checked only when lifted, since otherwise the panel shows the
        // swaying canvas.
        if (row.lifted) {
            EXPECT_EQ(lift->CurrentFrame(), 17u);
        }
        ExpectSegments(*bed, "m_r_toile", 0.25f);
    }
}

TEST(LakehouseChest, GoesToTheLastRailPointOnlyFromItsCloseUp)
{
    struct Row {
        std::string_view name;
        std::size_t points;
        bool fromCloseUp;
        float rail;  // the rail's place after activation
        bool wayOpen;
    };
    // Whether the way is open follows from the origin, not from the rail: with no points it opens
    // although the rail did not move. With five points the last index is 4, at parameter 1; with
    // one point it is 0, at parameter 0.
    const Row rows[] = {
        {"five points, from n121", 5, true, 1.0f, true},
        {"five points, from n119", 5, false, 0.0f, false},
        {"one point, from n121", 1, true, 0.0f, true},
        // -1 is refused by the rail: it stays where it stood.
        {"no points, from n121", 0, true, kZoneRailStart, true},
        {"no points, from elsewhere", 0, false, kZoneRailStart, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The conditional yields an int, and a braced initialiser refuses to narrow a run-time int
        // to 16 bits, hence the cast.
        auto bed = LoadedFrom(ChestNode(row.points, 12), {2, 6, static_cast<std::uint16_t>(row.fromCloseUp ? 121 : 119)});
        EXPECT_EQ(ShownOn(*bed, "m_coffre_panel"), ObjectNamed(*bed, "m_coffre_panel_video"));
        EXPECT_EQ(FrameOf(*bed, "m_coffre_panel_video"), row.fromCloseUp ? 12u : 1u);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_rail"), row.rail);
        EXPECT_EQ(ObjectShown(*bed, "m_hs_to_w2_z06_n121"), row.wayOpen);
        // A segment needs two points, so rails with one point or none have nothing for
        // ExpectSegments to look at.
        if (row.points > 1)
            ExpectSegments(*bed, "m_rail", 0.3f);
    }
}

TEST(LakehouseChest, KeyFramesOutsideTheVideoAndANilRailMoveNothingOut)
{
    // One key frame lies below the first frame and one past the last. The test asks only that the
    // shown frame lies within 1 and kZoneVideoFrames, not which one it is.
    for (const std::uint32_t frame : {0u, kZoneVideoFrames + 5}) {
        SCOPED_TRACE(frame);
        BehaviourCase c = ChestNode(5, frame);
        // Only the member is dropped; the rail object stays in the node. That is why its position
        // can still be read below, and it must not have moved. The way to n121 opens all the same.
        DropMembers(c, "m_rail");
        auto bed = LoadedFrom(c, {2, 6, 121});
        const TVVideo* video = VideoNamed(*bed, "m_coffre_panel_video");
        ASSERT_NE(video, nullptr);
        EXPECT_GE(video->CurrentFrame(), 1u);
        EXPECT_LE(video->CurrentFrame(), kZoneVideoFrames);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_rail"), kZoneRailStart);
        EXPECT_TRUE(ObjectShown(*bed, "m_hs_to_w2_z06_n121"));
    }
}

TEST(LakehouseDrawingAndSecondChest, OpenOnlyFromTheirCloseUps)
{
    for (const bool fromCloseUp : {false, true}) {
        SCOPED_TRACE(fromCloseUp ? "from the close-up" : "from elsewhere");
        auto drawing = LoadedFrom(DrawingNode(), {2, 6, static_cast<std::uint16_t>(fromCloseUp ? 143 : 130)});
        EXPECT_EQ(ShownOn(*drawing, "m_dessin_panel"), ObjectNamed(*drawing, "m_dessinDeRoule_panel_video"));
        EXPECT_EQ(VideoNamed(*drawing, "m_dessinDeRoule_panel_video")->OptimizationType(),
                  w2_z06_n140::kDrawingOptimizationType);
        EXPECT_EQ(ObjectShown(*drawing, "m_h_to_w2_z06_n143"), fromCloseUp);
        // From elsewhere these rails keep their starting place, unlike the rail of the n120 chest,
        // which is put at 0 in that case.
        EXPECT_FLOAT_EQ(RailAt(*drawing, "m_dessin_rail"), fromCloseUp ? 1.0f : kZoneRailStart);

        auto chest = LoadedFrom(SecondChestNode(), {2, 6, static_cast<std::uint16_t>(fromCloseUp ? 152 : 130)});
        EXPECT_EQ(ShownOn(*chest, "m_coffre_panel"), ObjectNamed(*chest, "m_coffreOuvre_panel_video"));
        EXPECT_EQ(ObjectShown(*chest, "m_h_to_w2_z06_n152"), fromCloseUp);
        EXPECT_FLOAT_EQ(RailAt(*chest, "m_coffre_rail"), fromCloseUp ? 1.0f : kZoneRailStart);
        ExpectSegments(*chest, "m_coffre_rail", w2_z06_n150::kLidSensitivity);
    }
}

TEST(LakehouseTelescope, ComesDownFromTheViewAndShowsTheNotebookOpenFromItsNodes)
{
    // Two results that do not depend on each other: coming from the view is about n180 alone,
    // while the open notebook needs its flag and an origin of n180 or n171.
    struct Row {
        std::string_view name;
        bool notebookOpen;
        TVNodeLocation from;
        bool fromView;
        bool notebookShown;
    };
    const Row rows[] = {
        {"from n180, notebook open", true, {2, 6, 180}, true, true},
        {"from n171, notebook open", true, {2, 6, 171}, false, true},
        {"from n171, notebook closed", false, {2, 6, 171}, false, false},
        {"from n160, notebook open", true, {2, 6, 160}, false, false},
        {"from n180, notebook closed", false, {2, 6, 180}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedFrom(TelescopeNode(row.notebookOpen, 25), row.from);
        const TVVideo* telescope = VideoNamed(*bed, "m_telescopeUp_panel_video");
        ASSERT_NE(telescope, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_telescope_panel"), telescope);
        // The video is on the panel in every row; what changes is whether the panel itself is
        // shown. Coming from n180 it is hidden while the video plays from frame 25 to its last
        // frame, otherwise it is shown with the video still at frame 1.
        EXPECT_EQ(ObjectShown(*bed, "m_telescope_panel"), !row.fromView);
        EXPECT_EQ(telescope->IsPlaying(), row.fromView);
        EXPECT_EQ(telescope->CurrentFrame(), row.fromView ? 25u : 1u);
        if (row.fromView) {
            EXPECT_EQ(telescope->RangeEnd(), kZoneVideoFrames);
        }
        EXPECT_EQ(ShownOn(*bed, "m_carnet_panel"), ObjectNamed(*bed, "m_carnet_panel_video"));
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z06_n171"), row.notebookShown);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_carnet_rail"), row.notebookShown ? 1.0f : kZoneRailStart);
    }
}

TEST(LakehouseTelescope, ActivationFromTheViewTurnsTheCameraBeforeTheLoadResetsIt)
{
    // Made and activated by hand: the real load's view reset, which follows
    // activation, would put the angles back to 0.
    for (const std::uint16_t from : {std::uint16_t{180}, std::uint16_t{171}}) {
        SCOPED_TRACE(from);
        BehaviourTestBed bed;
        const BehaviourCase c = TelescopeNode(false, 25);
        c.prepare(bed);
        bed.SetState(c.state);
        bed.Load({2, 6, from});
        // The recipe holds only the objects, without the behaviour's lines, so this load does not
        // activate a telescope of its own. The one made by hand below is the only one that can
        // turn the camera.
        bed.Load(c.node, NodeRecipe().Objects(c.objects));
        const std::unique_ptr<TVAIObject> telescope = bed.Make(w2_z06_n170::kKey, LinesOf(c.members));
        ASSERT_NE(telescope, nullptr);
        telescope->Activate();
        // The angles are those of m_pitch and m_yaw in TelescopeNode. From n171 the camera has to
        // stay at 0, which shows that the turn belongs to n180 and not to activation as such.
        EXPECT_FLOAT_EQ(bed.cameras.Pitch(), from == 180 ? -10.0f : 0.0f);
        EXPECT_FLOAT_EQ(bed.cameras.Yaw(), from == 180 ? 40.0f : 0.0f);
    }
}

TEST(LakehouseTelescope, RisenFrameOutsideTheVideoStaysWithinIt)
{
    for (const std::uint32_t frame : {0u, kZoneVideoFrames + 10}) {
        SCOPED_TRACE(frame);
        auto bed = LoadedFrom(TelescopeNode(true, frame), {2, 6, 180});
        const TVVideo* telescope = VideoNamed(*bed, "m_telescopeUp_panel_video");
        ASSERT_NE(telescope, nullptr);
        EXPECT_GE(telescope->RangeStart(), 1u);
        EXPECT_LE(telescope->RangeEnd(), kZoneVideoFrames);
        // Holding each end to the video separately could still leave the start behind the end, so
        // their order is checked too.
        EXPECT_LE(telescope->RangeStart(), telescope->RangeEnd());
        bed->Frames(5);
        EXPECT_LE(telescope->CurrentFrame(), kZoneVideoFrames);
    }
}

TEST(LakehouseCloseUps, BadDataEndsInItsFallbackWithoutACrash)
{
    // One case from each builder above, the first and the last with their open flags set. A new
    // close-up is covered here only once its case is added to this list.
    const BehaviourCase cases[] = {CanvasNode(true, 17), ChestNode(5, 12), DrawingNode(),
                                   SecondChestNode(), TelescopeNode(true, 25)};
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
