// Zazuvur's bedroom loaded in its nodes: the family-tree shelf solved or
// not by the way in and the game state, with its blocks, books, shelf frame
// and hotspots; the pillow at either end; the object reset while its
// variable is false; the tab's pillow and puzzle edits reaching the nodes;
// and bad data.
#include "game/ages/zazuvur/family_tree_pillow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/zazuvur/room_case.h"

namespace vt::gametest {
namespace {

// PillowCase and ObjectCase spell out their two paths here, while ShelfCase takes its paths from
// the behaviour's header, so a path changed in the game code carries the shelf tests along but not
// these two.
constexpr std::string_view kPillowPath = "global.state.zazuvur_general.z07_n020_pillow_moved";
constexpr std::string_view kObjectPath = "global.state.zazuvur_general.z07_n040_moved";
// The command blocks write to this script global and Blocks reads it back, so it is the only trace
// the tests have of which block ran.
constexpr std::string_view kBlocksGlobal = "family_tree_blocks";
constexpr TVNodeLocation kShelf{1, 7, 30};
constexpr TVNodeLocation kPillow{1, 7, 20};

// Builds a statement that appends a mark to the global. For "win" it gives family_tree_blocks =
// (family_tree_blocks or '') .. ' win'. The or '' covers the first run, when the global has no
// value yet, and appending instead of assigning makes a second run visible as " win win".
std::string Appends(std::string_view mark)
{
    return std::string(kBlocksGlobal) + " = (" + std::string(kBlocksGlobal) + " or '') .. ' " + std::string(mark) + "'";
}

// What a shelf test can vary. Left alone, the defaults give the mess: the way in is the pillow's
// node, the puzzle is unsolved and the first-time flag is off.
struct Shelf {
    std::string lastNode = "w1_z07_n020";
    bool solved = false;
    bool firstTimeChamber = false;
    // Covers only the "no_mess" and "dozivaz_mess" blocks; the "win" block is built either way.
    bool blocks = true;
    TVNodeLocation node = kShelf;
};

BehaviourCase ShelfCase(const Shelf& s)
{
    NightCaseWriter w(w1_z07_n030::kKey, s.node);
    w.Objects("m_BooksPanels", NightObject::Panel, w1_z07_n030::kBooks);
    w.Objects("m_BooksVideos", NightObject::Video, w1_z07_n030::kBooks);
    for (std::size_t i = 0; i < w1_z07_n030::kBooks; ++i)
        w.KeyFrame(TVAIObject::ElementName("m_BooksKeyframe", {i}));
    // The five books get 0, 3, 6, 9 and 12, so no two share a value.
    for (std::size_t i = 0; i < 5; ++i)
        w.Number(TVAIObject::ElementName("m_BooksGoodCombination", {i}), "u32", std::to_string(i * 3));
    w.Refer("m_WinCommandBlock", "win");
    for (std::string_view node : {"250", "031", "032", "033"})
        w.Object("m_HotspotToSwitchToNode" + std::string(node), NightObject::Hotspot);
    w.Number("m_AlphaShadowBookValue", "f32", "0.5");
    w.Object("m_bibliPanel", NightObject::Panel).Objects("m_bibliVideo", NightObject::Video, 2);
    w.Unused({"m_bibli2Panel"});
    // These three values must be in the game state, but no member of the behaviour names them.
    // They are written under an empty member name, and the erase_if below takes the nameless
    // members out again while the state entries stay.
    w.Variable("", w1_z07_n030::kLastNodePath, TVValueKind::String, s.lastNode);
    w.Variable("", w1_z07_n030::kSolvedPath, TVValueKind::Bool, s.solved);
    w.Variable("", w1_z07_n030::kFirstTimeChamberPath, TVValueKind::Bool, s.firstTimeChamber);
    // The flag is copied into the lambda, so the builder does not depend on the caller's Shelf
    // still existing when it runs.
    w.Build([blocks = s.blocks](NodeBuilder& b) {
        b.CommandBlock("win", {Appends("win")});
        if (!blocks)
            return;
        b.CommandBlock("no_mess", {Appends("tidy")});
        b.CommandBlock("dozivaz_mess", {Appends("mess")});
    });
    BehaviourCase c = w.Done();
    // The literal paths are no members.
    std::erase_if(c.members, [](const ManifestMember& m) { return m.name.empty(); });
    return c;
}

BehaviourCase PillowCase(bool moved)
{
    NightCaseWriter w(w1_z07_n020::kKey, kPillow);
    w.Variable("m_pillowName", kPillowPath, TVValueKind::Bool, moved);
    w.Object("m_rail", NightObject::Rail).Object("m_panel", NightObject::Panel).Object("m_video", NightObject::Video);
    w.Object("m_hotspotSubNode", NightObject::Hotspot);
    return w.Unused({"m_hotspot"}).Done();
}

BehaviourCase ObjectCase(bool moved)
{
    NightCaseWriter w(w1_z07_n040::kKey, {1, 7, 40});
    w.Variable("m_stateName", kObjectPath, TVValueKind::Bool, moved);
    w.Object("m_panel", NightObject::Panel).Object("m_video", NightObject::Video);
    return w.Unused({"m_rail", "m_hotspot"}).Done();
}

// A global that no block has written reads as an empty string, which lets a test tell "no block
// ran" from " mess" with a plain comparison.
std::string Blocks(BehaviourTestBed& bed)
{
    return bed.scripts.GlobalString(std::string(kBlocksGlobal)).value_or("");
}

// Each row loads the shelf afresh. A solved state shows as solved from a fresh start, from world 6
// and from close-ups 31 and 35; from the pillow or node 36 the shelf stays unsolved, and the
// first-time flag then chooses between tidy and mess.
TEST(FamilyTree, TheShelfShowsSolvedOnlyForTheWaysInThatRefreshIt)
{
    enum class Shown { Win, Tidy, Mess };
    struct Row {
        std::string name;
        std::string lastNode;
        // The location the room is entered from, empty for a fresh start. It goes to LoadedRoom,
        // while lastNode goes into the game state, so a row has to keep the two in agreement.
        std::optional<TVNodeLocation> previous;
        bool solved;
        bool firstTimeChamber;
        Shown shown;
    };
    const Row rows[] = {
        {"a fresh start, solved", "none", std::nullopt, true, false, Shown::Win},
        {"from world 6, solved", "w6_z01_n021", TVNodeLocation{6, 1, 21}, true, true, Shown::Win},
        {"from close-up 31, solved", "w1_z07_n031", TVNodeLocation{1, 7, 31}, true, false, Shown::Win},
        {"from close-up 35, solved", "w1_z07_n035", TVNodeLocation{1, 7, 35}, true, false, Shown::Win},
        // A fresh behaviour keeps the puzzle unsolved whatever the state holds.
        {"from the pillow, solved", "w1_z07_n020", kPillow, true, false, Shown::Mess},
        {"from node 36, solved", "w1_z07_n036", TVNodeLocation{1, 7, 36}, true, true, Shown::Tidy},
        {"a fresh start, unsolved, before the chamber", "none", std::nullopt, false, true, Shown::Tidy},
        {"a fresh start, unsolved, after the chamber", "none", std::nullopt, false, false, Shown::Mess},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shelf s;
        s.lastNode = row.lastNode;
        s.solved = row.solved;
        s.firstTimeChamber = row.firstTimeChamber;
        auto bed = LoadedRoom(ShelfCase(s), row.previous);
        bed->Frame();
        // This is what the shelf should show, not what the state holds: the pillow row has
        // row.solved true and still expects the mess.
        const bool solved = row.shown == Shown::Win;
        // The comparison is exact, so it also fails if a second block ran or the right one ran
        // twice.
        EXPECT_EQ(Blocks(*bed), row.shown == Shown::Win ? " win" : row.shown == Shown::Tidy ? " tidy" : " mess");
        TVVideo* opening = bed->Find<TVVideo>(ObjectOf("m_bibliVideo[0]"));
        EXPECT_EQ(ShownOn(*bed, "m_bibliPanel") == opening, solved);
        if (solved) {
            // Solved, the opening video stands on its last frame, as if it had already played
            // through.
            EXPECT_EQ(opening->CurrentFrame(), opening->FrameCount() - 1);
        }
        // Solved, the book panels hold nothing; otherwise panel i shows video i.
        for (std::size_t i = 0; i < w1_z07_n030::kBooks; ++i) {
            const std::string panel = TVAIObject::ElementName("m_BooksPanels", {i});
            EXPECT_EQ(ShownOn(*bed, panel),
                      solved ? nullptr : ObjectNamed(*bed, TVAIObject::ElementName("m_BooksVideos", {i})));
        }
        // The hotspots split by outcome: 250 for solved, 031 for tidy, 032 and 033 for the mess.
        // Checking all four in every row also catches one left on from another outcome.
        EXPECT_EQ(HotspotOn(*bed, "m_HotspotToSwitchToNode250"), solved);
        EXPECT_EQ(HotspotOn(*bed, "m_HotspotToSwitchToNode031"), row.shown == Shown::Tidy);
        EXPECT_EQ(HotspotOn(*bed, "m_HotspotToSwitchToNode032"), row.shown == Shown::Mess);
        EXPECT_EQ(HotspotOn(*bed, "m_HotspotToSwitchToNode033"), row.shown == Shown::Mess);
    }
}

// The solved state from a fresh start would leave only hotspot 250 on in node 30. In node 31 the
// win block still runs, yet all four stay on, so the switching depends on the node and the block
// does not.
TEST(FamilyTree, TheShelfOfAnotherNodeRunsItsBlocksButLeavesTheHotspots)
{
    Shelf s;
    s.lastNode = "none";
    s.solved = true;
    s.node = {1, 7, 31};
    auto bed = LoadedRoom(ShelfCase(s));
    bed->Frame();
    EXPECT_EQ(Blocks(*bed), " win");
    for (std::string_view node : {"250", "031", "032", "033"})
        EXPECT_TRUE(HotspotOn(*bed, "m_HotspotToSwitchToNode" + std::string(node))) << node;
}

// With the two room blocks gone, the default mess runs no script, but the hotspots are still
// switched for the mess and nothing is logged as a warning.
TEST(FamilyTree, MissingRoomBlocksLeaveTheRoomAsItIs)
{
    Shelf s;
    s.blocks = false;
    auto bed = LoadedRoom(ShelfCase(s));
    bed->Frame();
    EXPECT_EQ(Blocks(*bed), "");
    EXPECT_TRUE(HotspotOn(*bed, "m_HotspotToSwitchToNode032"));
    EXPECT_FALSE(HotspotOn(*bed, "m_HotspotToSwitchToNode031"));
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(Pillow, ThePillowLiesAtTheEndItsVariableNames)
{
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "in place");
        auto bed = LoadedRoom(PillowCase(moved));
        TVVideo* video = bed->Find<TVVideo>(ObjectOf("m_video"));
        EXPECT_EQ(ShownOn(*bed, "m_panel"), video);
        // The expected frame comes from the same fraction as the rail position below, 1 for moved
        // and 0 for in place, so picture and rail have to agree.
        EXPECT_EQ(video->CurrentFrame(), GetVideoFrameAtFraction(video, moved ? 1.0f : 0.0f));
        EXPECT_FLOAT_EQ(bed->Find<TVRail>(ObjectOf("m_rail"))->Position(), moved ? 1.0f : 0.0f);
        EXPECT_EQ(bed->Find(ObjectOf("m_hotspotSubNode"))->Shown(), moved);
    }
}

// While the variable is false the panel shows the object's video; once it is true the panel stays
// empty.
TEST(BedroomResetObject, TheObjectIsResetOnlyWhileItsVariableIsFalse)
{
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "in place");
        auto bed = LoadedRoom(ObjectCase(moved));
        EXPECT_EQ(ShownOn(*bed, "m_panel"), moved ? nullptr : ObjectNamed(*bed, "m_video"));
    }
}

TEST(FamilyTreePillow, ThePillowAndTheShelfFollowTheZazuvurTabAfterAReload)
{
    // Runs one tab edit from start to check. The state is set before the binding is made and the
    // node is loaded before the edit, so the edit meets a node already set up from the old value;
    // the reload then makes the behaviour read the new one.
    const auto tabbed = [](const BehaviourCase& c, std::optional<TVNodeLocation> previous,
                           const std::function<void(TVZazuvurContext&)>& edit,
                           const std::function<void(BehaviourTestBed&)>& check) {
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        if (previous)
            bed.Load(*previous);
        bed.Load(c.node, RecipeOf(c));
        TVZazuvurContext tab{binding.Slots()};
        edit(tab);
        bed.Reload();
        bed.Frame();
        check(bed);
    };
    tabbed(
        PillowCase(false), std::nullopt, [](TVZazuvurContext& tab) { ZazuvurSetPillowMoved(tab, true); },
        [](BehaviourTestBed& bed) { EXPECT_FLOAT_EQ(bed.Find<TVRail>(ObjectOf("m_rail"))->Position(), 1.0f); });
    Shelf s;
    // The default way in, the pillow's node, would keep the puzzle unsolved even after the edit,
    // so the shelf has to start from "none".
    s.lastNode = "none";
    tabbed(
        ShelfCase(s), std::nullopt, [](TVZazuvurContext& tab) { ZazuvurSetFamilyPuzzleSolved(tab, true); },
        [](BehaviourTestBed& bed) {
            EXPECT_TRUE(HotspotOn(bed, "m_HotspotToSwitchToNode250"));
            EXPECT_EQ(ShownOn(bed, "m_bibliPanel"), ObjectNamed(bed, "m_bibliVideo[0]"));
        });
}

std::vector<BehaviourCase> BedroomCases()
{
    Shelf s;
    s.lastNode = "none";
    s.solved = true;
    return {ShelfCase(s), PillowCase(true), ObjectCase(false)};
}

TEST(FamilyTreePillow, TheFullManifestsBindQuietly)
{
    for (const BehaviourCase& c : BedroomCases()) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
    }
}

TEST(FamilyTreePillow, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& c : BedroomCases()) {
        SCOPED_TRACE(c.key);
        std::vector<RobustnessCase> rows = RobustnessTable(c);
        // Points the panel members at an object of the wrong kind. "m_panel" is compared by name
        // because its small p does not match the ending "Panel".
        rows.push_back({"a panel naming a sound", [](BehaviourCase& b) {
                            for (ManifestMember& m : b.members)
                                if ((m.name.ends_with("Panel") || m.name == "m_panel") && m.typeWord == "string")
                                    m.value = "shared.sound.stray";
                            // The sound is registered so that the name leads to a real object and
                            // the row tests the wrong kind, not a missing name.
                            b.prepare = [](BehaviourTestBed& bed) { bed.sound.AddSound("stray"); };
                        }});
        rows.push_back(FramelessVideosRow());
        if (c.key == w1_z07_n030::kKey)
            rows.push_back({"no room blocks", [](BehaviourCase& b) {
                                Shelf bare;
                                bare.blocks = false;
                                // Only the objects are replaced. Members and state stay those of
                                // the solved base case, so the other defaults of the bare Shelf
                                // play no part.
                                b.objects = ShelfCase(bare).objects;
                            }});
        RunRobustnessTable(c, rows, [&c](BehaviourTestBed& bed, const RobustnessCase& row) {
            if (row.name == "videos without frames" && c.key == w1_z07_n030::kKey) {
                // The solved shelf still puts its opening video on the panel when that video has
                // no frames to stand on.
                EXPECT_EQ(ShownOn(bed, "m_bibliPanel"), bed.Find("frameless"));
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
