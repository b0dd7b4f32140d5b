// The fruit tree's scene by its saved flags and the fruit's place (held
// within the rail), the omnis' idle loops over many frames, seeded and with
// a video without frames, the two binding-only classes, bad data, and the
// Vorer tab's taken fruit after a reload.
#include "game/ages/vorer/forest_fruit_omnis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/object/state_variable.h"
#include "core/script/engine_procedures.h"
#include "render/video/video_procedures.h"
#include "render/video/video.h"
#include "tests/game/ages/vorer/forest_case.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using F = w2_z12_n200;

// A missing video gives 0. The frames expected in these tests start at 1, so 0 cannot pass for a
// real one.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr ? video->CurrentFrame() : 0;
}

// A missing video counts as not playing.
bool Playing(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr && video->IsPlaying();
}

// The rows show which flag wins. The predator's flag leaves the fruit and omni panels empty
// whatever the others say; a taken fruit is hidden even with the on-ground flag set. The rail is
// placed only when the omnis are gone and the fruit lies untaken on the ground; with the omnis
// still there, the place picks a frame of the fruit's video instead.
TEST(ForestFruitTree, SetsTheSceneFromTheSavedFlagsAndTheFruitsPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        std::string_view name;
        bool predator, left, taken, onGround;
        // May lie outside 0 to 1 or be NaN. The expected values then follow from the place held
        // within the rail, with NaN taken as 0, and one warning is logged.
        double place;
        // Expected.
        std::string_view fruitVideo;  // empty: nothing shown
        bool fruitVisible;
        bool grab;
        float rail;  // kForestRailStart: not set
        std::uint32_t fruitFrame;
        bool omni1, omni2;
        std::size_t warnings;
    };
    // Place 2 is held at 1, which gives (60 - 2) * 1 + 0.5, truncated to 58, plus 1: frame 59. NaN
    // becomes 0 and gives frame 1. Where the omnis are gone the fruit's video stays at frame 1 and
    // the rail takes the place.
    const Row rows[] = {
        {"the predator came", true, true, false, true, 0.4, "", false, true, kForestRailStart, 1, false, false, 0},
        {"gone, fruit taken", false, true, true, true, 0.4, "m_videoFruit[2]", false, false, kForestRailStart, 1,
         false, false, 0},
        {"gone, fruit on the ground", false, true, false, true, 0.4, "m_videoFruit[1]", true, true, 0.4f, 1, false,
         false, 0},
        {"gone, fruit up", false, true, false, false, 0.4, "m_videoFruit[1]", false, false, kForestRailStart, 1, false,
         false, 0},
        {"gone, place NaN", false, true, false, true, nan, "m_videoFruit[1]", true, true, 0.0f, 1, false, false, 1},
        {"gone, place -1", false, true, false, true, -1.0, "m_videoFruit[1]", true, true, 0.0f, 1, false, false, 1},
        {"gone, place 2", false, true, false, true, 2.0, "m_videoFruit[1]", true, true, 1.0f, 1, false, false, 1},
        // A quarter of 60 frames: ((60 - 2) * 0.25 + 0.5) truncated, plus 1.
        {"there, fruit on the ground", false, false, false, true, 0.25, "m_videoFruit[1]", true, true, kForestRailStart,
         16, false, true, 0},
        {"there, place 2", false, false, false, true, 2.0, "m_videoFruit[1]", true, true, kForestRailStart, 59, false,
         true, 1},
        {"there, place NaN", false, false, false, true, nan, "m_videoFruit[1]", true, true, kForestRailStart, 1, false,
         true, 1},
        {"there, fruit up", false, false, false, false, 0.25, "m_videoFruit[1]", false, false, kForestRailStart, 1, true,
         true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = ForestCase(F::kKey);
        StateOf(c, kPredatorPath).value = row.predator;
        StateOf(c, kOmnisLeftPath).value = row.left;
        StateOf(c, kFruitTakenPath).value = row.taken;
        StateOf(c, kFruitOnGroundPath).value = row.onGround;
        StateOf(c, kFruitPlacePath).value = row.place;
        // A NaN row needs the raw write, because setting the state alone would not bring the NaN
        // into the variable.
        auto bed = std::isnan(row.place) ? LoadedWithNaN(c, kFruitPlacePath) : LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_panelTree"), ObjectNamed(*bed, "m_videoTree"));
        EXPECT_EQ(ShownOn(*bed, "m_panelFruit"), row.fruitVideo.empty() ? nullptr : ObjectNamed(*bed, row.fruitVideo));
        EXPECT_EQ(VisibleOn(*bed, "m_panelFruit"), row.fruitVisible);
        // The predator's row is not checked for the hotspot and the fruit's frame, so its values
        // for these two have no effect.
        if (!row.predator) {
            EXPECT_EQ(EnabledOn(*bed, "m_hotspot"), row.grab);
            EXPECT_EQ(FrameOf(*bed, "m_videoFruit[1]"), row.fruitFrame);
        }
        // No row has a place of 0.5, so a rail still at kForestRailStart was not moved by the
        // behaviour.
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_rail"), row.rail);
        EXPECT_EQ(ShownOn(*bed, "m_panelOmni1"), row.omni1 ? ObjectNamed(*bed, "m_videoOmni1[1]") : nullptr);
        EXPECT_EQ(Playing(*bed, "m_videoOmni1[1]"), row.omni1);
        EXPECT_EQ(ShownOn(*bed, "m_panelOmni2"), row.omni2 ? ObjectNamed(*bed, "m_videoOmni2[0]") : nullptr);
        EXPECT_EQ(Playing(*bed, "m_videoOmni2[0]"), row.omni2);
        // An omni that is shown listens to the end of every one of its videos, not only the one
        // playing now; an omni that is not shown listens to none. A count of 2 would mean a
        // handler was subscribed twice.
        const std::size_t omni1Handlers = row.omni1 ? 1 : 0;
        const std::size_t omni2Handlers = row.omni2 ? 1 : 0;
        for (std::size_t i = 0; i < F::kOmni1Videos; ++i)
            EXPECT_EQ(VideoNamed(*bed, At("m_videoOmni1", i))->Stopped().Count(), omni1Handlers) << i;
        for (std::size_t i = 0; i < F::kOmni2Videos; ++i)
            EXPECT_EQ(VideoNamed(*bed, At("m_videoOmni2", i))->Stopped().Count(), omni2Handlers) << i;
        EXPECT_EQ(bed->Warnings(), row.warnings) << bed->LogSinceStart();
        // Loading reads the taken flag and must leave it as it was.
        EXPECT_EQ(bed->State(kFruitTakenPath)->Value()->GetBool(), row.taken);
    }
}

// The omnis present and the fruit up: omni 1 idles on videos 0 and 1, omni 2
// on video 0.
BehaviourCase OmnisIdle()
{
    BehaviourCase c = ForestCase(F::kKey);
    // With the predator's flag and the taken flag false in the unchanged case, these two edits
    // give the one combination in the scene table in which both omnis are shown.
    StateOf(c, kOmnisLeftPath).value = false;
    StateOf(c, kFruitOnGroundPath).value = false;
    return c;
}

TEST(ForestOmnis, LoopTheirIdleVideosWithOmni1RepeatingByChance)
{
    struct Row {
        std::string_view name;
        double draw;
        std::string_view next;
    };
    // Video 1 repeats only for a draw below one third. A draw of exactly 1/3 already goes to video
    // 0, which fixes the side the boundary belongs to.
    const Row rows[] = {
        {"drawn low: video 1 again", 0.2, "m_videoOmni1[1]"},
        {"drawn at a third: video 0", 1.0 / 3.0, "m_videoOmni1[0]"},
        {"drawn high: video 0", 0.9, "m_videoOmni1[0]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bed = LoadedCase(OmnisIdle());
        auto* omnis = bed->Find<F>(F::kKey);
        ASSERT_NE(omnis, nullptr);
        // The draw has to be set before the handler runs, since the handler is what uses it.
        bed->ScriptNextFloat(row.draw);
        // Video 1 plays from the load on, and the first row expects it again. Without this stop
        // its check for playing would pass even if the handler did nothing.
        VideoNamed(*bed, "m_videoOmni1[1]")->Stop();
        omnis->OnOmni1Stopped(ObjectNamed(*bed, "m_videoOmni1[1]"), 1);
        EXPECT_EQ(ShownOn(*bed, "m_panelOmni1"), ObjectNamed(*bed, row.next));
        EXPECT_TRUE(Playing(*bed, row.next));
    }
    // Video 0 always gives way to video 1; videos 2 and 3 change nothing.
    auto bed = LoadedCase(OmnisIdle());
    auto* omnis = bed->Find<F>(F::kKey);
    // The handler gets a null object here and must still choose the next video by the index alone.
    omnis->OnOmni1Stopped(nullptr, 0);
    EXPECT_EQ(ShownOn(*bed, "m_panelOmni1"), ObjectNamed(*bed, "m_videoOmni1[1]"));
    // The panel is put on video 2 by hand, which is no idle video, so a handler that wrongly went
    // back to idling would be noticed.
    PanelSetStateVideo(bed->Find<TVVideoSurface>("m_panelOmni1"), ObjectNamed(*bed, "m_videoOmni1[2]"));
    omnis->OnOmni1Stopped(nullptr, 3);
    EXPECT_EQ(ShownOn(*bed, "m_panelOmni1"), ObjectNamed(*bed, "m_videoOmni1[2]"));
    // Omni 2's other moves end back in its idle video with its panel on.
    for (std::uint32_t i : {1u, 2u}) {
        // Switched off first, so that finding the panel on afterwards proves the handler did it.
        EnableObject(ObjectNamed(*bed, "m_panelOmni2"), false);
        omnis->OnOmni2Stopped(nullptr, i);
        EXPECT_TRUE(EnabledOn(*bed, "m_panelOmni2"));
        EXPECT_EQ(ShownOn(*bed, "m_panelOmni2"), ObjectNamed(*bed, "m_videoOmni2[0]"));
    }
}

// A video without frames is the hard case for a loop driven by its videos' ends: it has nothing to
// play, yet the loop must neither hang the frame nor leave a panel empty.
TEST(ForestOmnis, KeepIdlingOverManyFramesAlsoOnAVideoWithoutFrames)
{
    for (const bool frameless : {false, true}) {
        SCOPED_TRACE(frameless ? "a video without frames" : "60 frames");
        BehaviourCase c = OmnisIdle();
        if (frameless) {
            // Omni 2's only idle video and the one omni 1 starts with both become the empty video,
            // so each loop meets it at once.
            MemberOf(c, "m_videoOmni2[0]").value = InNode(c, "empty_video");
            MemberOf(c, "m_videoOmni1[1]").value = InNode(c, "empty_video");
            // The old builder function is copied into the new one before the assignment replaces
            // it, and is called first, so the node keeps its usual objects and gains one more.
            c.objects = [objects = c.objects](NodeBuilder& b) {
                objects(b);
                b.Video("empty_video", 0);
            };
        }
        auto bed = LoadedCase(c);
        // High enough to send omni 1 from video 1 to video 0 at the next draw, so its loop passes
        // through both idle videos.
        bed->ScriptNextFloat(0.9);
        // Several times each video's length.
        bed->Frames(600, 0.05);
        EXPECT_NE(ShownOn(*bed, "m_panelOmni2"), nullptr);
        EXPECT_NE(ShownOn(*bed, "m_panelOmni1"), nullptr);
        // Without frames only a filled panel is asked for, not a playing video. With 60 frames
        // omni 1 may be in either of its two videos, as chance decides.
        if (!frameless) {
            EXPECT_TRUE(Playing(*bed, "m_videoOmni2[0]"));
            EXPECT_TRUE(Playing(*bed, "m_videoOmni1[0]") || Playing(*bed, "m_videoOmni1[1]"));
        }
        // Moves to another node and runs a few frames more, so a handler that outlived its node
        // would still be called here.
        bed->Load({2, 12, 210});
        bed->Frames(3);
    }
}

// The behaviour takes the flags in when its node loads, so the tab's edit shows only after the
// reload. The result equals the scene table's row for a gone omni pair and a taken fruit.
TEST(ForestFruitTree, ShowsTheTakenFruitHiddenAfterTheVorerTabsEditAndAReload)
{
    auto bed = LoadedCase(ForestCase(F::kKey));
    // Makes sure the fruit starts out visible; otherwise finding it hidden at the end would prove
    // nothing.
    ASSERT_TRUE(VisibleOn(*bed, "m_panelFruit"));
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    VorerSetFruitEaten(v, true);
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_panelFruit"), ObjectNamed(*bed, "m_videoFruit[2]"));
    EXPECT_FALSE(VisibleOn(*bed, "m_panelFruit"));
    EXPECT_FALSE(EnabledOn(*bed, "m_hotspot"));
}

TEST(ForestFruitTreeNeighbourTimer, BadDataEndsInTheDefinedFallback)
{
    // The timer's case loads in the fruit tree's node, so two of the three keys share node 200.
    for (std::string_view key : {F::kKey, w2_z12_n210::kKey, w2_z12_timer::kKey}) {
        SCOPED_TRACE(key);
        const BehaviourCase c = ForestCase(key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
