// The lakehouse bridge nodes loaded in their nodes: the counterweight
// swinging or still, the lids, handle and bones at their saved places, the
// crossing open only with the bridge down, the pull handle, bad data, and a
// Vorer tab edit reaching the nodes after a reload.
#include "game/ages/vorer/lakehouse_bridges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/bridge_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

// Builds the name of one array element in the same form as the literals used further down, such as
// m_BonesVideo[0].
std::string Bone(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

TEST(BoneRailPosition, IsTheFractionOfTheVideoOrItsStart)
{
    struct Row {
        std::uint32_t frame;
        std::uint32_t frameCount;
        float position;
    };
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // The range is closed at the top: 140 of 140 gives 1, while 141 of 140 falls back to the start
    // instead of being held at 1. A frame count of 0 gives 0 whatever the frame is.
    const Row rows[] = {{0, 140, 0.0f},   {70, 140, 0.5f}, {140, 140, 1.0f}, {141, 140, 0.0f},
                        {kMax, 140, 0.0f}, {0, 0, 0.0f},    {5, 0, 0.0f},     {kMax, kMax, 1.0f},
                        // A division of floats, not of integers.
                        {1, 3, 1.0f / 3.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.frame) + " of " + std::to_string(row.frameCount));
        const float position = BoneRailPosition(row.frame, row.frameCount);
        // In floats 0 / 0 is NaN, which compares equal to nothing, so this names the cause before
        // the comparison below fails on it.
        EXPECT_FALSE(std::isnan(position));
        EXPECT_FLOAT_EQ(position, row.position);
    }
}

TEST(BoneMechanism, TheCounterweightSwingsFromItsKeyFrameOnlyWhileTheBridgeIsDown)
{
    // The expected end is compared only in the rows with the bridge down. The row with it up uses
    // it just as the upper bound in the frame loop.
    struct Row {
        std::string_view name;
        bool down;
        std::uint32_t keyFrame;
        // What the video shows and plays.
        std::uint32_t start;
        std::uint32_t end;
    };
    constexpr std::uint32_t kLast = kBridgeVideoFrames;
    const Row rows[] = {
        {"down", true, 60, 60, kLast},
        {"down, key frame 0", true, 0, 1, kLast},
        {"down, key frame the last", true, kLast, kLast, kLast},
        // Held to the video: no range runs backwards.
        {"down, key frame past the end", true, kLast + 9, kLast, kLast},
        {"up", false, 60, 1, kLast},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = BridgeCase(w2_z06_n010::kKey);
        // State is changed in the case, before LoadedCase builds the bed, because the behaviour
        // reads the bridge flag and the key frame while the node loads.
        StateOf(c, kHandDownPath).value = row.down;
        StateOf(c, KeyFramePath(w2_z06_n010::kSwingKeyFrame)).value = std::int64_t{row.keyFrame};
        auto bed = LoadedCase(c);
        TVVideo* counterweight = VideoNamed(*bed, "m_contrepoid_panel_state");
        ASSERT_NE(counterweight, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_contrepoid_panel"), counterweight);
        EXPECT_EQ(counterweight->CurrentFrame(), row.start);
        EXPECT_EQ(counterweight->IsPlaying(), row.down);
        EXPECT_EQ(counterweight->Looping(), row.down);
        EXPECT_EQ(counterweight->OptimizationType(), row.down ? w2_z06_n010::kSwingOptimizationType : 0u);
        // The video manager holds the counterweight only while it swings; a still one is shown on
        // its panel without being registered.
        EXPECT_EQ(bed->contexts.videoManager.Contains(*counterweight), row.down);
        if (row.down) {
            EXPECT_EQ(counterweight->RangeStart(), row.start);
            EXPECT_EQ(counterweight->RangeEnd(), row.end);
        }
        // Swinging, it stays between its key frame and its last frame.
        for (int i = 0; i < 40; ++i) {
            bed->Frame(0.1);
            EXPECT_GE(counterweight->CurrentFrame(), row.start);
            EXPECT_LE(counterweight->CurrentFrame(), row.end);
        }
        // After 40 steps of 0.1 s it must still be playing, so the swing loops instead of stopping
        // at its last frame. With the bridge up the bounds above span the whole video, and this
        // line is the one that shows nothing started it.
        EXPECT_EQ(counterweight->IsPlaying(), row.down);
    }
}

TEST(BoneMechanism, LeavingTheNodeTakesTheSwingingCounterweightOutOfTheVideoManager)
{
    BehaviourCase c = BridgeCase(w2_z06_n010::kKey);
    StateOf(c, kHandDownPath).value = true;
    auto bed = LoadedCase(c);
    // This count of 1 is what gives the 0 below its meaning: the counterweight was registered and
    // the node change took it out. The three frames at the end run the manager after the node is
    // gone, where a video left registered would still be reached.
    ASSERT_EQ(bed->contexts.videoManager.Count(), 1u);
    bed->Load({2, 6, 11});
    EXPECT_EQ(bed->contexts.videoManager.Count(), 0u);
    bed->Frames(3);
}

TEST(BoneMechanism, ShowsTheLidsRaisedAndTheHandle)
{
    // Lids and handle do not depend on the bridge flag, so both values must give the same picture.
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "down" : "up");
        BehaviourCase c = BridgeCase(w2_z06_n010::kKey);
        StateOf(c, kHandDownPath).value = down;
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < w2_z06_n010::kLids; ++i)
            EXPECT_EQ(ShownOn(*bed, Bone("m_BoiteAPainPanels", i)), ObjectNamed(*bed, Bone("m_BoiteAPainLeve", i)));
        EXPECT_EQ(ShownOn(*bed, "m_HandlePanel"), ObjectNamed(*bed, "m_HandleVideoWin"));
    }
}

TEST(BoneMechanism, EachBoneStandsAtItsSavedPlaceVideoAndRail)
{
    struct Row {
        std::string_view name;
        std::uint32_t place;
        std::uint32_t frameCount;
        std::uint32_t frame;
        float rail;
    };
    constexpr std::uint32_t F = kBridgeVideoFrames;
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // Video and rail treat a place past the end differently. For place 141 of 140 the video is
    // held at frame 140, but BoneRailPosition returns 0, so the rail goes back to its start.
    // Without frames there is nothing to hold to: place 7 stays frame 7 and the rail is at 0.
    const Row rows[] = {
        // A video shows frame 1 for frame 0.
        {"0", 0, F, 1, 0.0f},
        {"half-way", F / 2, F, F / 2, 0.5f},
        {"F", F, F, F, 1.0f},
        {"F + 1", F + 1, F, F, 0.0f},
        {"2^32 - 1", kMax, F, F, 0.0f},
        {"a video without frames", 7, 0, 7, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = BridgeCase(w2_z06_n010::kKey);
        StateOf(c, BonePath(2)).value = std::int64_t{row.place};
        // Bone 2's video has the row's frames.
        MemberOf(c, "m_BonesVideo[2]").value = InNode(c, "tested_bone");
        // The earlier builder is copied out before c.objects is replaced. The new lambda calls
        // that copy first and then adds the tested video; calling c.objects itself from inside
        // would never end.
        const auto objects = c.objects;
        c.objects = [objects, frames = row.frameCount](NodeBuilder& b) {
            objects(b);
            b.Video("tested_bone", frames);
        };
        auto bed = LoadedCase(c);
        // The other bones keep their sample places and are checked in each row too, so a place
        // written to the wrong index shows up as well as a wrong conversion for bone 2.
        for (std::size_t i = 0; i < w2_z06_n010::kBones; ++i) {
            SCOPED_TRACE("bone " + std::to_string(i));
            const bool tested = i == 2;
            const std::string videoName = tested ? "tested_bone" : Bone("m_BonesVideo", i);
            EXPECT_EQ(ShownOn(*bed, Bone("m_BonesPanel", i)), ObjectNamed(*bed, videoName));
            const std::uint32_t saved = kSampleBonePlaces[i];
            TVVideo* video = VideoNamed(*bed, videoName);
            ASSERT_NE(video, nullptr);
            EXPECT_EQ(video->CurrentFrame(), tested ? row.frame : saved);
            EXPECT_FLOAT_EQ(RailAt(*bed, Bone("m_BonesGrabGeometry", i)),
                            tested ? row.rail : static_cast<float>(saved) / static_cast<float>(F));
        }
        // Runs some frames with the odd places and the frameless video in the node, since the
        // checks above cover only the state right after the load.
        bed->Frames(3);
    }
}

TEST(LakehouseCrossing, IsOpenExactlyWhileTheBridgeIsDown)
{
    struct Row {
        std::string_view key;
        std::string_view hotspot;
    };
    // The hotspots are looked up by member name as it stands. The one owned by the n040 class
    // carries Z6N30 in its name, so the numbers in a name cannot be used to derive the key.
    const Row rows[] = {{w2_z06_n020::kKey, "m_MovingFromZ6N20ToZ6N30"}, {w2_z06_n040::kKey, "m_MovingFromZ6N30ToZ6N20"}};
    for (const Row& row : rows)
        for (bool down : {false, true}) {
            SCOPED_TRACE(std::string(row.key) + (down ? ", down" : ", up"));
            BehaviourCase c = BridgeCase(row.key);
            StateOf(c, kHandDownPath).value = down;
            auto bed = LoadedCase(c);
            EXPECT_EQ(HotspotOn(*bed, row.hotspot), down);
            // Every node-loaded event sets it again.
            bed->Find<TVHotspotNode>(ObjectOf(row.hotspot))->SetFlag(!down);
            // The flag has just been set to the wrong value, so the check after this event passes
            // only if the handler writes both outcomes, closed as well as open.
            bed->scene.NodeLoadedEvent().Fire();
            EXPECT_EQ(HotspotOn(*bed, row.hotspot), down);
        }
}

TEST(PullHandle, ShowsTheHandlesVideo)
{
    auto bed = LoadedCase(BridgeCase(w2_z06_n050::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_ManettePanel"), ObjectNamed(*bed, "m_ManetteVideo"));
}

TEST(LakehouseBridges, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : BridgeKeys()) {
        SCOPED_TRACE(key);
        const BehaviourCase base = BridgeCase(key);
        // The shared table supplies the general kinds of bad data; the rows pushed after it are
        // about bones and lids, and are also run on the nodes that have none.
        std::vector<RobustnessCase> cases = RobustnessTable(base);
        cases.push_back({"bones and lids missing", [](BehaviourCase& c) {
                             for (std::string_view member :
                                  {"m_BonesPanel", "m_BonesVideo", "m_BonesGrabGeometry", "m_BonesGlobalState",
                                   "m_BoiteAPainPanels", "m_BoiteAPainLeve"})
                                 DropMembers(c, member);
                         }});
        cases.push_back({"a bone variable of another cell type", [](BehaviourCase& c) {
                             // Only the row of bone 0 changes its kind; the other bone variables
                             // stay readable, so the fallback is tested on a single element.
                             for (StateRow& row : c.state)
                                 if (row.path == BonePath(0)) {
                                     row.kind = TVValueKind::String;
                                     row.value = std::string("strange");
                                 }
                         }});
        RunRobustnessTable(base, cases, [key](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            // Rows are recognised by their names. The strings here must match those in the tables
            // exactly, because a renamed row would skip its check without failing.
            if (robustness.name == "no lines" || robustness.name == "members naming nothing") {
                EXPECT_EQ(BlockRuns(bed), "");
            }
            // The checks that follow look at bones and rails, which belong to n010, so the other
            // bridge nodes end here.
            if (key != w2_z06_n010::kKey)
                return;
            if (robustness.name == "a bone variable of another cell type") {
                // Read as 0: the rail at its start, the box shown once.
                EXPECT_FLOAT_EQ(RailAt(bed, "m_BonesGrabGeometry[0]"), 0.0f);
                EXPECT_EQ(bed.Boxes().size(), 1u);
            }
            if (robustness.name == "bones and lids missing") {
                // The panels are still objects in the node, but with the members dropped the
                // behaviour has no hold on them and puts nothing on them.
                for (std::size_t i = 0; i < w2_z06_n010::kBones; ++i)
                    EXPECT_EQ(ShownOn(bed, Bone("m_BonesPanel", i)), nullptr);
            }
        });
    }
}

TEST(LakehouseBridges, HandAndBonesSetOnTheVorerTabShowAfterAReload)
{
    for (std::string_view key : {w2_z06_n010::kKey, w2_z06_n020::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = BridgeCase(key);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        // The sample state starts with the bridge up. BlockRuns adds up over loads, which is why
        // the check after the reload expects " up down" and not " down" alone.
        ASSERT_EQ(BlockRuns(bed), " up");

        TVVorerContext tab{binding.Slots()};
        VorerSetHandDown(tab, true);
        // Bones are counted from 1 on the tab, so bone 1 is element 0 below. Its place 7 comes out
        // as frame 140 of 140, which puts the rail at 1.
        VorerSetBone(tab, 1, 7);
        // The tab edits only write state; the nodes read it when they load, so the pictures change
        // with this reload.
        bed.Reload();

        EXPECT_EQ(BlockRuns(bed), " up down");
        // n020 has the crossing but no bones or counterweight, so its part ends with the hotspot.
        if (key == w2_z06_n020::kKey) {
            EXPECT_TRUE(HotspotOn(bed, "m_MovingFromZ6N20ToZ6N30"));
            continue;
        }
        EXPECT_EQ(VideoNamed(bed, "m_BonesVideo[0]")->CurrentFrame(), 140u);
        EXPECT_FLOAT_EQ(RailAt(bed, "m_BonesGrabGeometry[0]"), 1.0f);
        EXPECT_TRUE(VideoNamed(bed, "m_contrepoid_panel_state")->IsPlaying());
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
