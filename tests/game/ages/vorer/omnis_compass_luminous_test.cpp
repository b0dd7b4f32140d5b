// The idling omnis' draws and entries; the compass and the warming panel;
// which omnis show by the age key and the final joyride; the joyride node's
// camera limits, its arrival view, its plant and its transitions; videos
// without frames; the Vorer tab's solved creature after a reload.
#include "game/ages/vorer/omnis_compass_luminous.h"

#include <gtest/gtest.h>

#include "app/model/state_rules/vorer_rules.h"
#include "core/script/engine_procedures.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vorer/forest_case.h"
#include "tests/game/ages/vorer/shipwreck_case.h"
#include "tests/game/ages/vorer/south_forest_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

using P = w2_z05_n170;

// A member without a video counts as not playing, so a true result proves both that the video
// exists and that it runs.
bool Playing(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr && video->IsPlaying();
}

// The case with the omni shown: n150 with both flags, the others as cased.
BehaviourCase OmniShown(std::string_view key) { return SouthForestCase(key); }

// Each row loads one node, sets the number its next draw will give, and then reports the end of an
// idle video by calling the handler directly. Three nodes draw from 4 and use the number as the
// video's index. n160 draws from 3 and adds one, so a draw of 2 shows video 3 and video 0 stays
// out of reach.
TEST(SouthForestOmnis, DrawTheirNextIdleVideoN160NeverTheEntry)
{
    struct Row {
        std::string_view key;
        std::uint32_t range, draw;
        std::string_view next;
    };
    const Row rows[] = {
        {w2_z05_n140::kKey, 4, 0, "m_omni6_panel_state[0]"}, {w2_z05_n140::kKey, 4, 3, "m_omni6_panel_state[3]"},
        {w2_z05_n150::kKey, 4, 0, "m_omni6_panel_state[0]"}, {w2_z05_n150::kKey, 4, 2, "m_omni6_panel_state[2]"},
        {w2_z05_n170::kKey, 4, 3, "m_omni6_panel_state[3]"}, {w2_z05_n160::kKey, 3, 0, "m_omni6_panel_state[1]"},
        {w2_z05_n160::kKey, 3, 2, "m_omni6_panel_state[3]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " draw " << row.draw);
        auto bed = LoadedCase(OmniShown(row.key));
        // The rows hold different node classes, so the node is reached through the base they
        // share. The loop at the end needs only n160 and looks it up by its own type.
        auto* omni = dynamic_cast<OmniIdleNode*>(bed->Find(row.key));
        ASSERT_NE(omni, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_omni6_panel"), ObjectNamed(*bed, "m_omni6_panel_state[0]"));
        // One handler for each idle video, no more: with two, a single end would draw twice and
        // the second choice would replace the first.
        for (std::size_t k = 0; k < OmniIdleNode::kIdleVideos; ++k)
            EXPECT_EQ(VideoNamed(*bed, At("m_omni6_panel_state", k))->Stopped().Count(), 1u) << k;
        // The draw has to be set before the end is reported, because the handler picks and starts
        // the next video within that call; no frame runs before the checks.
        bed->ScriptNextDraw(row.range, row.draw);
        omni->OnIdleStopped(nullptr, 0);
        EXPECT_EQ(ShownOn(*bed, "m_omni6_panel"), ObjectNamed(*bed, row.next));
        EXPECT_TRUE(Playing(*bed, row.next));
    }
    // Over many ends n160 shows only videos 1 to 3.
    auto bed = LoadedCase(OmniShown(w2_z05_n160::kKey));
    auto* omni = bed->Find<w2_z05_n160>(w2_z05_n160::kKey);
    // These draws are not scripted. Were video 0 one of four equal choices, 200 draws would miss
    // it with a chance of 0.75 to the power 200, about 1 in 10^25, so a pass is no accident.
    for (int i = 0; i < 200; ++i) {
        omni->OnIdleStopped(nullptr, 0);
        EXPECT_NE(ShownOn(*bed, "m_omni6_panel"), ObjectNamed(*bed, "m_omni6_panel_state[0]"));
    }
}

// The panel's in-view event is fired by hand in place of a camera turning to it. The first sight
// starts the entry video on each node; after that n140 keeps its handler, while the other three
// have taken theirs off the event.
TEST(SouthForestOmnis, EnterWhenFirstSeenN140AgainWheneverSeenAfterItsEntryEnds)
{
    struct Row {
        std::string_view key;
        bool staysSubscribed;
        std::uint32_t optimisation;
    };
    const Row rows[] = {{w2_z05_n140::kKey, true, 0}, {w2_z05_n150::kKey, false, 3}, {w2_z05_n160::kKey, false, 3},
                        {w2_z05_n170::kKey, false, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        auto bed = LoadedCase(OmniShown(row.key));
        auto* panel = bed->Find<TVVideoSurface>(ObjectOf("m_omni6_panel"));
        ASSERT_NE(panel, nullptr);
        for (std::size_t k = 0; k < OmniIdleNode::kIdleVideos; ++k)
            EXPECT_EQ(VideoNamed(*bed, At("m_omni6_panel_state", k))->OptimizationType(), row.optimisation) << k;
        // The entry video is already on the panel but stands still, so the next check shows that
        // being seen is what starts it.
        EXPECT_FALSE(Playing(*bed, "m_omni6_panel_state[0]"));
        panel->InViewEvent().Fire(panel);
        EXPECT_TRUE(Playing(*bed, "m_omni6_panel_state[0]"));
        EXPECT_EQ(!panel->InViewEvent().Empty(), row.staysSubscribed);
        // Seen again while it plays: it goes on.
        bed->Frames(3);
        // The frame number is read after three frames to give the video time to leave its start. A
        // second sight that started it afresh would then show as a changed number.
        const std::uint32_t frame = VideoNamed(*bed, "m_omni6_panel_state[0]")->CurrentFrame();
        panel->InViewEvent().Fire(panel);
        EXPECT_EQ(VideoNamed(*bed, "m_omni6_panel_state[0]")->CurrentFrame(), frame);
    }
}

// Both flags are set for each row, whatever the sample game holds. n150 shows its omni only with
// both set. n170 hides it when the key is won but the joyride is not done, and shows it again once
// both are true. The last two columns matter only to one node each: the extra omni is checked on
// n150 and the hotspot on n160.
TEST(SouthForestOmnis, ShowByTheAgeKeyAndTheFinalJoyride)
{
    struct Row {
        std::string_view key;
        bool joyride, won;
        bool omni, extraOmni, hotspotEnabled;
    };
    const Row rows[] = {
        {w2_z05_n150::kKey, true, true, true, true, true},
        {w2_z05_n150::kKey, true, false, false, false, true},
        {w2_z05_n150::kKey, false, true, false, false, true},
        {w2_z05_n160::kKey, false, false, true, false, true},
        {w2_z05_n160::kKey, false, true, false, false, true},
        {w2_z05_n160::kKey, true, false, false, false, false},
        {w2_z05_n170::kKey, false, false, true, false, true},
        {w2_z05_n170::kKey, false, true, false, false, true},
        {w2_z05_n170::kKey, true, true, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " joyride " << row.joyride << " won " << row.won);
        // The flags go into the case before the bed is built, so the node finds them when it
        // loads.
        BehaviourCase c = SouthForestCase(row.key);
        StateOf(c, kJoyrideDonePath).value = row.joyride;
        StateOf(c, kKeyWonPath).value = row.won;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_omni6_panel"), row.omni ? ObjectNamed(*bed, "m_omni6_panel_state[0]") : nullptr);
        // A hidden omni must not listen to its idle videos either. Otherwise the end of one could
        // put a new video on a panel that has to stay empty. Video 1 is looked at for all of them.
        EXPECT_EQ(VideoNamed(*bed, "m_omni6_panel_state[1]")->Stopped().Count(), row.omni ? 1u : 0u);
        if (row.key == w2_z05_n150::kKey) {
            EXPECT_EQ(ShownOn(*bed, "m_omni_panel"), row.extraOmni ? ObjectNamed(*bed, "m_omni_panel_state") : nullptr);
        }
        // The hotspot is off in just one row, joyride done and key not won. A hidden omni alone
        // does not turn it off: with the key won and no joyride the omni is gone too, yet the
        // hotspot stays on.
        if (row.key == w2_z05_n160::kKey) {
            EXPECT_EQ(EnabledOn(*bed, "m_w2_z05_n170_hs"), row.hotspotEnabled);
        }
    }
}

TEST(SouthForestCompassAndWarming, ShowTheirPanels)
{
    auto compass = LoadedCase(SouthForestCase(w2_z05_n130::kKey));
    EXPECT_EQ(ShownOn(*compass, "m_boussole_panel"), ObjectNamed(*compass, "m_boussole_panel_video"));
    // Frees the first bed before the second is built, so the two are not alive together.
    compass.reset();
    auto warming = LoadedCase(SouthForestCase(w2_z05_n171::kKey));
    EXPECT_EQ(ShownOn(*warming, "m_luminouWin1_panel"), ObjectNamed(*warming, "m_luminouWin1_panel_video"));
    EXPECT_EQ(warming->Warnings(), 0u) << warming->LogSinceStart();
}

TEST(SouthForestPlant, TellsWhetherTheAgeKeyWasWon)
{
    struct Row {
        std::string_view name;
        bool won, gone, finMissing;
        std::string_view shown;
    };
    // The won look falls back to the plain texture when its object can't be found. With the key
    // won and gone the node puts neither look on the panel, which is why the last row expects
    // nothing there.
    const Row rows[] = {
        {"not won", false, false, false, "m_luminou_panel_texture"},
        {"won", true, false, false, "m_luminou_panel_texture_fin"},
        {"won, the won look missing", true, false, true, "m_luminou_panel_texture"},
        {"won and gone", true, true, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(P::kKey);
        StateOf(c, kKeyWonPath).value = row.won;
        StateOf(c, kKeyGonePath).value = row.gone;
        // The member stays in the data but refers to an object that is not there, unlike a member
        // that is dropped altogether.
        if (row.finMissing)
            MemberOf(c, "m_luminou_panel_texture_fin").value = InNode(c, "missing");
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_luminou_panel"), row.shown.empty() ? nullptr : ObjectNamed(*bed, row.shown));
        // The answer follows the saved flag and not the look: in the row with the missing texture
        // the plant looks unwon, but the node still reports the key as won.
        EXPECT_EQ(bed->Find<P>(P::kKey)->Won(), row.won);
    }
}

// The test walks from one node into n170 and out again. It checks the limits right after the load,
// the view after one frame, and the earlier limits after leaving.
TEST(SouthForestJoyrideNode, SetsItsLimitsTurnsTheViewFrom260AndPutsBackWhatItFound)
{
    struct Row {
        std::string_view name;
        TVNodeLocation from;
        bool limitsMissing;
        float pitch, yaw;  // after the first frame
    };
    // Each view is held within the limits in force. From node 260 the view of 5, 60 fits in -20 to
    // 20 and 10 to 80 and stays. From elsewhere the yaw of 0 is below 10 and is raised to 10. With
    // the limits missing, each range is 0 to 0, so 5, 60 ends at 0, 0.
    const Row rows[] = {
        {"from node 260", {2, 5, 260}, false, 5.0f, 60.0f},
        // The loader's reset: the view at 0, 0 within the limits.
        {"from elsewhere", {2, 5, 160}, false, 0.0f, 10.0f},
        {"limits missing, from node 260", {2, 5, 260}, true, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(P::kKey);
        if (row.limitsMissing)
            for (std::string_view member : {"m_minPitch", "m_maxPitch", "m_minYaw", "m_maxYaw"})
                DropMembers(c, member);
        // The bed is built by hand here because the limits must be set between two loads: first
        // the node the player comes from, then n170.
        BehaviourTestBed bed;
        bed.SetState(c.state);
        bed.Load(row.from);
        // These four values differ from n170's own limits and from the 0 used for missing ones, so
        // the checks after leaving can't pass on limits that were never put back.
        SetCameraPitchMin(&bed.cameras, -60.0f);
        SetCameraPitchMax(&bed.cameras, 70.0f);
        SetCameraYawMin(&bed.cameras, 5.0f);
        SetCameraYawMax(&bed.cameras, 355.0f);
        bed.Load(c.node, RecipeOf(c));
        const float pitchMin = row.limitsMissing ? 0.0f : -20.0f;
        EXPECT_FLOAT_EQ(GetCameraPitchMin(&bed.cameras), pitchMin);
        EXPECT_FLOAT_EQ(GetCameraPitchMax(&bed.cameras), row.limitsMissing ? 0.0f : 20.0f);
        EXPECT_FLOAT_EQ(GetCameraYawMin(&bed.cameras), row.limitsMissing ? 0.0f : 10.0f);
        EXPECT_FLOAT_EQ(GetCameraYawMax(&bed.cameras), row.limitsMissing ? 0.0f : 80.0f);
        bed.Frame();
        EXPECT_NEAR(GetCameraPitch(&bed.cameras), row.pitch, 1e-3);
        EXPECT_NEAR(GetCameraYaw(&bed.cameras), row.yaw, 1e-3);
        // Leaving must give back the limits found on arrival, also in the row where n170 had none
        // of its own.
        bed.Load({2, 5, 160});
        EXPECT_FLOAT_EQ(GetCameraPitchMin(&bed.cameras), -60.0f);
        EXPECT_FLOAT_EQ(GetCameraPitchMax(&bed.cameras), 70.0f);
        EXPECT_FLOAT_EQ(GetCameraYawMin(&bed.cameras), 5.0f);
        EXPECT_FLOAT_EQ(GetCameraYawMax(&bed.cameras), 355.0f);
    }
}

TEST(SouthForestJoyrideNode, KeepsItsTwoTransitionsUnstarted)
{
    auto bed = LoadedCase(SouthForestCase(P::kKey));
    const auto* node = bed->Find<P>(P::kKey);
    ASSERT_NE(node, nullptr);
    struct Row {
        const NodeTransitioner* transition;
        std::string_view panel;
        TVTransitionDestination to;
        std::uint8_t flag;
    };
    const Row rows[] = {{node->AgeKeyTransition(), "m_transitionagekey_panel", {2, 5, 170}, 0},
                        {node->JoyrideTransition(), "m_joyride_panel", {2, 2, 50}, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panel);
        ASSERT_NE(row.transition, nullptr);
        EXPECT_EQ(row.transition->Destination().world, row.to.world);
        EXPECT_EQ(row.transition->Destination().zone, row.to.zone);
        EXPECT_EQ(row.transition->Destination().node, row.to.node);
        EXPECT_EQ(row.transition->OptionFlag(), row.flag);
        EXPECT_FLOAT_EQ(row.transition->SpeedFactor(), 0.5f);
        EXPECT_EQ(row.transition->Groups().first, 2);
        EXPECT_EQ(row.transition->Groups().last, 3);
        auto* panel = bed->Find<TVVideoSurface>(ObjectOf(row.panel));
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->Opacity(), 0.0f);
    }
    // Nothing has asked for either transition, so ten frames must pass without one of their videos
    // starting.
    bed->Frames(10);
    EXPECT_FALSE(Playing(*bed, "m_transitionagekey_panel_state"));
    EXPECT_FALSE(Playing(*bed, "m_joyride_panel_state"));
}

// Without frames a video is over as soon as it plays, and its end starts the next. If that end
// were reported inside the start, the handler would call itself without limit. The two nodes cover
// both ways of drawing and both a handler that stays and one that goes.
TEST(SouthForestOmnis, KeepIdlingOnVideosWithoutFrames)
{
    for (std::string_view key : {w2_z05_n140::kKey, w2_z05_n160::kKey}) {
        SCOPED_TRACE(key);
        BehaviourCase c = SouthForestCase(key);
        MakeFrameless(c, {"m_omni6_panel_state[0]", "m_omni6_panel_state[1]", "m_omni6_panel_state[2]",
                          "m_omni6_panel_state[3]"});
        auto bed = LoadedCase(c);
        auto* panel = bed->Find<TVVideoSurface>(ObjectOf("m_omni6_panel"));
        ASSERT_NE(panel, nullptr);
        // The event is fired before each frame, so n140, which stays subscribed, is asked to enter
        // again and again while its videos keep ending.
        for (int i = 0; i < 100; ++i) {
            panel->InViewEvent().Fire(panel);
            bed->Frame();
        }
        EXPECT_NE(ShownOn(*bed, "m_omni6_panel"), nullptr);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(SouthForestPlant, FollowsTheVorerTabsSolvedCreatureAfterAReload)
{
    auto bed = LoadedCase(SouthForestCase(P::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_luminou_panel"), ObjectNamed(*bed, "m_luminou_panel_texture"));
    // The binding gives the tab's rules the state slots of this bed's scene, so what they write is
    // what the node reads on its next load.
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    VorerSetCreatureSolved(v, true);
    // The change is looked for only after a reload; the test does not expect the loaded node to
    // follow it at once.
    bed->Reload();
    EXPECT_TRUE(bed->Find<P>(P::kKey)->Won());
    // Won and the key gone: the plant as the node data left it, no omni.
    EXPECT_EQ(ShownOn(*bed, "m_luminou_panel"), nullptr);
    EXPECT_EQ(ShownOn(*bed, "m_omni6_panel"), nullptr);
    // Now both flags are true, the case in which n170 shows its omni again.
    VorerSetFinalJoyrideDone(v, true);
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_omni6_panel"), ObjectNamed(*bed, "m_omni6_panel_state[0]"));
}

}  // namespace
}  // namespace vt::gametest::vorer
