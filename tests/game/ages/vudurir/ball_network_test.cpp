// The workshop board in its node: the board's tables, the deal of each visit
// and where it shows the balls, the markers' screen positions as the camera
// moves, and a tab edit followed by a reload dealing anew.
#include "game/ages/vudurir/ball_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/object/state_variable.h"
#include "core/object/resource.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;
using Board = w4_z06_n061;

// Eighteen nodes. Those left out are the hub 0 and 3, 7, 11, 15, 19 and 23, the middle node that
// each chord passes over.
const std::set<std::size_t> kBallNodes{1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20, 21, 22, 24};

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

Board* BoardOf(BehaviourTestBed& bed)
{
    return bed.Find<Board>(std::string(Board::kKey));
}

// The frame the case's key frames rest a ball at on node k.
std::uint32_t CaseRestFrame(std::size_t k)
{
    // Node 1 rests at frame 2 and node 24 at frame 25. No node rests at frame 0, so a video still
    // on its first frame cannot pass for a placed ball.
    return static_cast<std::uint32_t>(k + 1);
}

TEST(BallNetworkTables, EachLinkIsInItsTwoNodesListsOnly)
{
    for (std::size_t j = 0; j < Board::kLinks; ++j) {
        const Board::LinkEnds& ends = Board::kLinkTable[j];
        for (std::size_t k = 0; k < Board::kNodes; ++k) {
            const Board::LinkList& list = Board::kNodeLinks[k];
            // Only the first count entries are meaningful. Comparing with exactly 1 also catches a
            // link entered twice in a node's list, which a plain search would accept.
            const bool listed = std::count(list.links.begin(), list.links.begin() + list.count, j) == 1;
            EXPECT_EQ(listed, k == ends.a || k == ends.b) << "link " << j << ", node " << k;
        }
    }
}

TEST(BallNetworkTables, TheKeyFramesAreEachUsedOnceAndTheRestFramesSitAtTheirNodesEnd)
{
    std::set<std::size_t> keyFrames;
    for (const Board::LinkEnds& ends : Board::kLinkTable) {
        keyFrames.insert(ends.first);
        keyFrames.insert(ends.second);
    }
    // The set holds distinct unsigned numbers, so a size of kKeyFrames together with a largest
    // value of kKeyFrames - 1 means they run from 0 upward without a gap.
    EXPECT_EQ(keyFrames.size(), Board::kKeyFrames);
    EXPECT_EQ(*keyFrames.rbegin(), Board::kKeyFrames - 1);
    // A ball at rest on node k shows the key frame of one of k's links at k's end.
    for (std::size_t k = 1; k < Board::kNodes; ++k) {
        // Node 0 is left out because it is not in kBallNodes and no ball rests there.
        const Board::LinkList& list = Board::kNodeLinks[k];
        const bool atItsEnd = std::any_of(list.links.begin(), list.links.begin() + list.count, [k](std::uint8_t j) {
            const Board::LinkEnds& ends = Board::kLinkTable[j];
            return (ends.a == k && ends.first == Board::kRestKeyFrames[k]) ||
                   (ends.b == k && ends.second == Board::kRestKeyFrames[k]);
        });
        EXPECT_TRUE(atItsEnd) << "node " << k;
    }
    // By the board's shape node 6 meets the ring steps from 5 and to 7 and the chord to 8. The
    // loop above would accept the frame of any of them; this pins it to link 7.
    EXPECT_EQ(Board::kRestKeyFrames[6], Board::kLinkTable[7].first);
}

TEST(BallNetworkTables, TheBoardIsARingWithSixSpokesAndAChordInEachSixth)
{
    // Links 1 to 29 leave room for the 23 ring steps from 1-2 to 23-24 and the six chords 2-4,
    // 6-8, 10-12, 14-16, 18-20 and 22-24. The loop checks the form of each link, not that all of
    // these occur.
    for (std::size_t j = 1; j < 30; ++j) {
        const Board::LinkEnds& ends = Board::kLinkTable[j];
        const bool ringStep = ends.b == ends.a + 1;
        const bool chord = ends.b == ends.a + 2 && ends.a % 4 == 2;
        EXPECT_TRUE(ringStep || chord) << "link " << j;
    }
    // The link that closes the ring is stored with the lower node first, so it fits neither form
    // above and is checked by itself.
    EXPECT_EQ(Board::kLinkTable[30].a, 1);
    EXPECT_EQ(Board::kLinkTable[30].b, 24);
    for (std::size_t spoke = 0; spoke < 6; ++spoke) {
        // The spokes are not contiguous in the table: spoke 0 is link 0, and spokes 1 to 5 are
        // links 31 to 35. Spoke 3, for example, is link 33 and runs from the hub to node 13.
        const Board::LinkEnds& ends = Board::kLinkTable[spoke == 0 ? 0 : 30 + spoke];
        EXPECT_EQ(ends.a, 0);
        EXPECT_EQ(ends.b, 1 + 4 * spoke);
    }
}

// What one Start must show, whatever the deal.
void ExpectDealShown(BehaviourTestBed& bed, const Board& board)
{
    // Collects the balls seen so far. Distinct values below kBalls, and kBalls of them at the end,
    // prove that the deal is a permutation with no ball lost or repeated.
    std::set<std::uint8_t> balls;
    for (std::size_t k = 0; k < Board::kNodes; ++k) {
        const Board::Node& node = board.Nodes()[k];
        EXPECT_EQ(node.number, k);
        EXPECT_EQ(node.links.size(), Board::kNodeLinks[k].count) << "node " << k;
        EXPECT_FALSE(VisibleOn(bed, Element("m_node_panel", k))) << "node " << k;
        EXPECT_EQ(node.holdsBall == 1, kBallNodes.contains(k)) << "node " << k;
        if (node.holdsBall == 0) {
            // An empty node carries the kNoBall marker, which must not be used as an index, so the
            // ball checks below are skipped for it.
            EXPECT_EQ(node.ball, Board::kNoBall);
            continue;
        }
        // A failed ASSERT returns from this helper only, and the calling test goes on. It stands
        // here because the ball number is used below to build member names.
        ASSERT_LT(node.ball, Board::kBalls);
        EXPECT_TRUE(balls.insert(node.ball).second) << "ball " << int(node.ball) << " dealt twice";
        const std::string video = Element("m_ball_panel_state", node.ball);
        // The panel and the video are found by the ball's number, the frame by the node's. Ball 5
        // on node 12 must show m_ball_panel_state[5] at frame 13.
        EXPECT_EQ(ShownOn(bed, Element("m_ball_panel", node.ball)), ObjectNamed(bed, video));
        EXPECT_EQ(VideoNamed(bed, video)->CurrentFrame(), CaseRestFrame(k)) << "node " << k;
    }
    EXPECT_EQ(balls.size(), Board::kBalls);
    for (std::size_t j = 0; j < Board::kLinks; ++j) {
        const Board::Link& link = board.Links()[j];
        EXPECT_EQ(link.number, j);
        // Compares addresses, not contents: a link has to point into the board's own node array,
        // and a pointer to an equal copy would fail.
        EXPECT_EQ(link.a, &board.Nodes()[Board::kLinkTable[j].a]);
        EXPECT_EQ(link.b, &board.Nodes()[Board::kLinkTable[j].b]);
        EXPECT_EQ(link.first, Board::kLinkTable[j].first);
        EXPECT_FALSE(VisibleOn(bed, Element("m_link_panel", j))) << "link " << j;
    }
    EXPECT_EQ(ShownOn(bed, "m_door_panel"), ObjectNamed(bed, "m_door_panel_state[0]"));
    EXPECT_EQ(ShownOn(bed, "m_resetButton_panel"), ObjectNamed(bed, "m_resetButton_panel_state"));
    EXPECT_FLOAT_EQ(bed.Find<TVVideoSurface>("m_success_white")->Opacity(), 0.0f);
}

// The balls node by node, one character each.
std::string DealOf(const Board& board)
{
    std::string deal;
    // Nodes without a ball add their kNoBall character too, so a character's position is its node
    // number and two strings are equal only when the deals are.
    for (const Board::Node& node : board.Nodes())
        deal.push_back(static_cast<char>(node.ball));
    return deal;
}

TEST(BallNetworkDeal, EveryStartDealsEachBallOnceOverTheNodesThatHoldOne)
{
    // Loading already starts the board, so the first deal is checked before Start is called by
    // hand.
    auto bed = LoadedCase(VudurirNodeCase(Board::kKey));
    Board* board = BoardOf(*bed);
    ASSERT_NE(board, nullptr);
    ExpectDealShown(*bed, *board);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    std::set<std::string> deals{DealOf(*board)};
    constexpr int kStarts = 40;
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE(start);
        board->Start();
        ExpectDealShown(*bed, *board);
        deals.insert(DealOf(*board));
    }
    // The set holds up to 41 deals, the loaded one and 40 more. Asking for more than 20 tolerates
    // chance repeats, yet fails a board that keeps dealing the same order.
    EXPECT_GT(deals.size(), std::size_t{kStarts / 2});
}

TEST(BallNetworkDeal, TheDrawnBallLeavesThePoolForTheLastOne)
{
    auto bed = LoadedCase(VudurirNodeCase(Board::kKey));
    Board* board = BoardOf(*bed);
    ASSERT_NE(board, nullptr);
    // Node 1 draws from 18 balls, node 2 from the 17 left, where ball 17
    // has taken the place of the one drawn.
    bed->ScriptNextDraw(18, 5);
    // The scripted draw answers the request with range 18, which is node 1's. The index drawn
    // equals the ball number only while the pool is in its starting order 0 to 17. The later
    // starts, with indices 0 and 17, therefore also show that the pool is refilled in order and
    // not left as the last deal shuffled it.
    board->Start();
    EXPECT_EQ(board->Nodes()[1].ball, 5);
    bed->ScriptNextDraw(18, 0);
    board->Start();
    const std::uint8_t first = board->Nodes()[1].ball;
    EXPECT_EQ(first, 0);
    bed->ScriptNextDraw(18, 17);
    board->Start();
    EXPECT_EQ(board->Nodes()[1].ball, 17);
}

TEST(BallNetworkDeal, RepeatedStartsAndAStopKeepOneListPerNode)
{
    auto bed = LoadedCase(VudurirNodeCase(Board::kKey));
    Board* board = BoardOf(*bed);
    ASSERT_NE(board, nullptr);
    // The board is already started by the load, so these are its second and third starts with no
    // Stop between. If Start appended to the old link lists, the sizes would come out as multiples
    // of the table's counts.
    board->Start();
    board->Start();
    for (std::size_t k = 0; k < Board::kNodes; ++k)
        EXPECT_EQ(board->Nodes()[k].links.size(), Board::kNodeLinks[k].count);
    board->Stop();
    for (const Board::Node& node : board->Nodes())
        EXPECT_TRUE(node.links.empty());
    // Leaves for another node after the Stop made by hand. Nothing is asserted afterwards; the
    // change of node only has to get through with the lists already empty.
    bed->Load({4, 6, 60});
}

TEST(BallNetworkDeal, MissingPanelsLeaveTheirStepOutWithAWarning)
{
    BehaviourCase c = VudurirNodeCase(Board::kKey);
    // All ball panels are broken, not just one, because the deal is random and the test cannot
    // know which ball lands where.
    for (std::size_t b = 0; b < Board::kBalls; ++b)
        MemberOf(c, Element("m_ball_panel", b)).value = "w4_z06_n061.nothing";
    MemberOf(c, "m_door_panel").value = "w4_z06_n061.nothing";
    MemberOf(c, "m_ball_panel_kf[0]").value = "w4_z06_n061.nothing";
    auto bed = LoadedCase(c);
    // With 18 balls this is 19: one for each ball panel and one for the door panel. The missing
    // key frame must therefore add no warning.
    EXPECT_EQ(bed->Warnings(), Board::kBalls + 1) << bed->LogSinceStart();
    Board* board = BoardOf(*bed);
    ASSERT_NE(board, nullptr);
    // The videos still go to their frames; node 1's key frame reads 0.
    const std::uint8_t ball = board->Nodes()[1].ball;
    // Node 1 would normally rest its ball at frame 2, so frame 1 shows that the fallback value was
    // used.
    EXPECT_EQ(VideoNamed(*bed, Element("m_ball_panel_state", ball))->CurrentFrame(), 1u);
    // The reset button still appears, so a missing panel skips its own step and does not end
    // Start.
    EXPECT_EQ(ShownOn(*bed, "m_resetButton_panel"), ObjectNamed(*bed, "m_resetButton_panel_state"));
}

struct MarkerRow {
    const char* name;
    // Nullopt: a node drawable without a hierarchy node.
    std::optional<Vector3> position;
    // In pixels from the top left: a marker higher up in the scene has a smaller y.
    Board::ScreenPosition expected;
    // A link node, which places itself without an attached node.
    bool linkNode = false;
};

// The board with marker 0 on a hierarchy node of its own at `position`.
std::unique_ptr<BehaviourTestBed> BoardWithMarker(const std::optional<Vector3>& position, bool linkNode = false)
{
    // Without a position the case is left as it is, and marker 0 stays the object the case
    // supplies.
    BehaviourCase c = VudurirNodeCase(Board::kKey);
    if (position) {
        MemberOf(c, "m_node_panel[0]").value = "w4_z06_n061.marker";
        // The old builder is copied into the new closure before c.objects is overwritten, and it
        // runs first, so the node keeps all its usual objects and gains the marker.
        c.objects = [objects = c.objects, p = *position, linkNode](NodeBuilder& b) {
            objects(b);
            if (linkNode) {
                b.LinkNode("marker").SetLocalMatrix(MatTranslation(p));
                return;
            }
            TVNodeDrawable& marker = b.NodeDrawable("marker");
            marker.AttachNode(MakeResource<TVSceneNode>());
            marker.SetPosition(p.x, p.y, p.z);
        };
    }
    return LoadedCase(c);
}

TEST(BallNetworkScreen, TheMarkersProjectToPixelsHeldInRange)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const std::int32_t w = BehaviourTestBed::kViewWidth;
    const std::int32_t h = BehaviourTestBed::kViewHeight;
    // The view looks along +y with z up, and both axes scale by half the width per unit of offset
    // over depth. For (5, 10, 5) that is 5 / 10 * w / 2 = w / 4, to the right and upward, hence h
    // / 2 - w / 4 and not h / 4. A depth of 0 saturates x at the largest integer while y, with no
    // offset, stays centred. NaN gives 0 on both axes.
    const MarkerRow rows[] = {
        {"ahead", Vector3{0, 5, 0}, {w / 2, h / 2}},
        {"ahead, up and right", Vector3{5, 10, 5}, {w / 2 + w / 4, h / 2 - w / 4}},
        {"a link node up and right", Vector3{5, 10, 5}, {w / 2 + w / 4, h / 2 - w / 4}, true},
        {"without a hierarchy node", std::nullopt, {w / 2, h / 2}},
        {"in the camera plane, far right", Vector3{1e6f, 0, 0}, {kMax, h / 2}},
        {"not a number", Vector3{kNaN, 5, 0}, {0, 0}},
    };
    for (const MarkerRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = BoardWithMarker(row.position, row.linkNode);
        // The positions are read after a full frame, so that they reflect the camera and the
        // marker as placed.
        bed->Frame();
        Board* board = BoardOf(*bed);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->ScreenPositions()[0], row.expected)
            << board->ScreenPositions()[0].x << ", " << board->ScreenPositions()[0].y;
    }
}

TEST(BallNetworkScreen, ThePositionsFollowTheCameraAlsoAfterLeaving)
{
    auto bed = BoardWithMarker(Vector3{0, 5, 0});
    Board* board = BoardOf(*bed);
    ASSERT_NE(board, nullptr);
    // Stopping first shows that the projection does not depend on the board being started; the
    // frame below must still update it.
    board->Stop();
    // Turned left, the marker ahead moves right of the centre.
    bed->cameras.SetYaw(10);
    bed->Frame();
    EXPECT_GT(board->ScreenPositions()[0].x, std::int32_t{BehaviourTestBed::kViewWidth / 2});
    // A turn about the vertical axis moves the marker sideways only. It lies at the camera's
    // height, so y stays exactly at the centre.
    EXPECT_EQ(board->ScreenPositions()[0].y, std::int32_t{BehaviourTestBed::kViewHeight / 2});
}

TEST(BallNetworkNode, TheWorkshopSolvedOnTheVudurirTabStillDealsAnewOnReload)
{
    const BehaviourCase c = VudurirNodeCase(Board::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // Set after the case's own state so that it overrides it. The puzzle has to begin unsolved, or
    // the edit below would change nothing.
    bed.SetState({{"global.state.revavokey_puzzle.is_puzzle_solved", TVValueKind::Bool, false}});
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    ASSERT_NE(BoardOf(bed), nullptr);
    // Kept as a string because the board is looked up afresh after the reload and the earlier
    // pointer is not relied on.
    const std::string before = DealOf(*BoardOf(bed));
    TVVudurirContext tab{binding.Slots()};
    VudurirSetWorkshopSolved(tab, true);
    EXPECT_TRUE(GetBoolValue(bed.State("global.state.revavokey_puzzle.is_puzzle_solved")->Value()));
    bed.Reload();
    Board* board = BoardOf(bed);
    ASSERT_NE(board, nullptr);
    ExpectDealShown(bed, *board);
    // The deal is random, but 18 balls have so many orders that a match by chance can be
    // disregarded.
    EXPECT_NE(DealOf(*board), before);
}

TEST(BallNetworkNode, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(VudurirNodeCase(Board::kKey));
}

TEST(BallNetworkNode, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = VudurirNodeCase(Board::kKey);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& robustness) {
        // Only these two kinds of bad data are required to warn. For the others this callback
        // checks just the deal.
        if (robustness.name == "members of another class" || robustness.name == "members naming nothing") {
            EXPECT_GT(bed.Warnings(), 0u);
        }
        // A row may leave the bed without a board, and then there is no deal to check. Where there
        // is one, even bad data must not cost it a ball.
        if (Board* board = BoardOf(bed)) {
            std::set<std::uint8_t> balls;
            for (const Board::Node& node : board->Nodes())
                if (node.holdsBall != 0)
                    balls.insert(node.ball);
            EXPECT_EQ(balls.size(), Board::kBalls);
        }
    });
}

}  // namespace
}  // namespace vt::gametest
