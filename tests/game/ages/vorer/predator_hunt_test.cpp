// The clearing's nests, predator and camera by the saved hunt, the start
// layout and the return from a close-up; the predator's first move and idle
// draws; the arrival and the close-ups; saved nests outside the five; videos
// without frames and a behaviour gone before its videos; bad data; and the
// Vorer tab's nest order, predator place and introduction after a reload.
#include "game/ages/vorer/predator_hunt.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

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

using C = w2_z05_n080;

bool Playing(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr && video->IsPlaying();
}

// What each nest panel shows, as the member name of its video.
std::array<std::string, C::kNests> Nests(BehaviourTestBed& bed)
{
    // An entry stays empty when the panel shows nothing or a video that is not one of its own
    // nest's looks. Otherwise it is the look and its number, such as "close2". The search compares
    // objects, so a video of another nest on this panel does not count.
    std::array<std::string, C::kNests> shown;
    for (std::size_t n = 0; n < C::kNests; ++n) {
        TVBase* video = ShownOn(bed, At("m_panelNid", n));
        for (std::string_view look : {"m_videoNidOpen", "m_videoNidClose"})
            for (std::size_t k = 0; k < C::kNestLooks; ++k)
                if (video != nullptr && video == ObjectNamed(bed, At(look, n, k)))
                    shown[n] = std::string(look == "m_videoNidOpen" ? "open" : "close") + std::to_string(k);
    }
    return shown;
}

// Each row sets the four saved values, loads the clearing, and checks the layout after one frame.
// Unless the hunt is over, it then reports the first idle end and checks where the predator goes.
TEST(SouthForestClearing, LaysOutTheNestsThePredatorAndTheViewFromTheSavedHunt)
{
    using Nest = std::array<std::string, C::kNests>;
    struct Row {
        std::string_view name;
        bool huntOver, introPlayed, back;
        std::uint32_t last;
        // Expected.
        Nest nests;
        std::string_view predator;  // the video on the predator's panel
        bool predatorPlays, cine, viewTurned, motionPaused;
        std::uint8_t target;
        std::string_view firstIdleEnd;  // what the first idle end plays
    };
    // In the sample game nest 3 is the empty one and the predator waits at 1. Coming back from
    // omni B at 4 closes nest 4 with look 2, turns the view and makes 4 the target, so the first
    // move is from 1 to 4. Nest 3 last seen has no omni to hide, so the view stays and the target
    // is 0. Without the introduction the predator is not shown and its first move counts from 0,
    // not from the saved 1.
    const Row rows[] = {
        {"the sample game", false, true, false, 4, {"open0", "open0", "open0", "close0", "open0"},
         "m_videoPredWait[1]", true, false, false, false, 0, "m_videoPredMove[1][0]"},
        {"back, omni B last seen at 4", false, true, true, 4, {"open0", "open0", "open0", "close0", "close2"},
         "m_videoPredWait[1]", true, false, true, false, 4, "m_videoPredMove[1][4]"},
        {"back, omni A last seen at 0", false, true, true, 0, {"close1", "open0", "open0", "close0", "open0"},
         "m_videoPredWait[1]", true, false, true, false, 0, "m_videoPredMove[1][0]"},
        {"back, the empty nest last seen", false, true, true, 3, {"open0", "open0", "open0", "close0", "open0"},
         "m_videoPredWait[1]", true, false, false, false, 0, "m_videoPredMove[1][0]"},
        {"no introduction yet", false, false, true, 4, {"close0", "close0", "close0", "close0", "close0"}, "", false,
         true, true, true, 0, "m_videoPredMove[0][0]"},
        {"the hunt over", true, true, true, 4, {"open0", "open0", "open0", "open0", "open0"}, "m_videoPredFallLeft",
         false, false, false, false, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(C::kKey);
        StateOf(c, kHuntOverPath).value = row.huntOver;
        StateOf(c, kIntroPlayedPath).value = row.introPlayed;
        StateOf(c, kBackPath).value = row.back;
        StateOf(c, kLastSeenPath).value = std::int64_t{row.last};
        auto bed = LoadedCase(c);
        auto* clearing = bed->Find<C>(C::kKey);
        ASSERT_NE(clearing, nullptr);
        // The view is set after the load and before the first frame. Rows that turn it must end at
        // -10, 40; the others must leave it at 5, 100, which shows that the node did not touch it.
        CameraSetPitch(&bed->cameras, 5.0f);
        CameraSetYaw(&bed->cameras, 100.0f);
        bed->Frame();
        EXPECT_EQ(Nests(*bed), row.nests);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), row.predator.empty() ? nullptr : ObjectNamed(*bed, row.predator));
        if (!row.predator.empty()) {
            EXPECT_EQ(Playing(*bed, row.predator), row.predatorPlays);
        }
        // With the hunt over the fall video is used as a still: it is set to this one frame and
        // does not play.
        if (row.huntOver) {
            EXPECT_EQ(VideoNamed(*bed, "m_videoPredFallLeft")->CurrentFrame(), kFallFrame);
        }
        for (std::size_t i = 0; i < C::kOmnis; ++i) {
            EXPECT_EQ(ShownOn(*bed, At("m_panelOmniCine", i)),
                      row.cine ? ObjectNamed(*bed, At("m_videoOmniCine", i)) : nullptr);
            // Without the introduction the cutscene videos are put on their panels but wait;
            // nothing in this test starts them.
            EXPECT_FALSE(Playing(*bed, At("m_videoOmniCine", i)));
        }
        EXPECT_EQ(ShownOn(*bed, "m_panelPredCine"), row.cine ? ObjectNamed(*bed, "m_videoPredCine") : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_panelPlant"), row.huntOver ? nullptr : ObjectNamed(*bed, "m_videoPlantGrow"));
        EXPECT_NEAR(GetCameraPitch(&bed->cameras), row.viewTurned ? -10.0f : 5.0f, 1e-3);
        EXPECT_NEAR(GetCameraYaw(&bed->cameras), row.viewTurned ? 40.0f : 100.0f, 1e-3);
        EXPECT_EQ(bed->input.IsMotionPaused(), row.motionPaused);
        EXPECT_EQ(clearing->TargetPosition(), row.target);
        // The handlers ran once: the view turned away again stays.
        CameraSetYaw(&bed->cameras, 100.0f);
        bed->Frames(2);
        EXPECT_NEAR(GetCameraYaw(&bed->cameras), 100.0f, 1e-3);

        // Once the hunt is over the node must not listen to the waits at all, since an end would
        // send the fallen predator moving again.
        const std::size_t idleHandlers = row.huntOver ? 0 : 1;
        for (std::size_t p = 0; p < C::kNests; ++p) {
            EXPECT_EQ(VideoNamed(*bed, At("m_videoPredWait", p))->Stopped().Count(), idleHandlers) << p;
            EXPECT_EQ(VideoNamed(*bed, At("m_videoPredWaitBreaker", p))->Stopped().Count(), idleHandlers) << p;
        }
        if (row.huntOver)
            continue;
        // No draw is scripted for this first end, and a move is expected in each row: chance
        // between the wait and its breaker comes in only at later ends.
        clearing->OnIdleStopped(nullptr, 0);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, row.firstIdleEnd));
        EXPECT_TRUE(Playing(*bed, row.firstIdleEnd));
        // The position is already the target when the move starts, not when its video ends, as no
        // frame has run since the call.
        EXPECT_EQ(clearing->PredatorPosition(), row.target);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        // The predator's moves stay inside the node. Even after going from 1 to 4 the saved nest
        // still reads 1.
        EXPECT_EQ(bed->State(kPredatorNestPath)->Value()->GetU32(), 1u);
    }
}

// The first end always moves the predator, so each row lets that move start before it tests a
// draw.
TEST(SouthForestClearing, IdlesOnTheBreakerAboutOnceInFiftyOneAfterTheMove)
{
    struct Row {
        double draw;
        std::string_view next;
    };
    // 51 times the draw truncated: below 1 only under 1/51.
    const Row rows[] = {{0.0, "m_videoPredWaitBreaker[0]"},
                        {1.0 / 51.0 - 1e-6, "m_videoPredWaitBreaker[0]"},
                        {1.0 / 51.0 + 1e-6, "m_videoPredWait[0]"},
                        {0.99, "m_videoPredWait[0]"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        auto bed = LoadedCase(SouthForestCase(C::kKey));
        auto* clearing = bed->Find<C>(C::kKey);
        ASSERT_NE(clearing, nullptr);
        // The wait at 1 ends by itself and the predator moves to 0.
        bed->Frames(40);
        // The move must still be on the panel after the forty frames. This also shows that the
        // wait's own end reached the handler, without the test calling it.
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, "m_videoPredMove[1][0]"));
        EXPECT_EQ(clearing->PredatorPosition(), 0u);
        // Set only after the frames have run, so that nothing in them can use up the draw meant
        // for the call below.
        bed->ScriptNextFloat(row.draw);
        clearing->OnIdleStopped(nullptr, 0);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, row.next));
        EXPECT_TRUE(Playing(*bed, row.next));
    }
}

// A saved nest is used as an index, so a value outside 0 to 4 must be dropped before it reaches a
// panel or a video. The rest of the layout has to come out as usual.
TEST(SouthForestClearing, LeavesOutSavedNestsOutsideTheFiveAndSaysSoOnce)
{
    // The largest value the type can hold. Adding one to it gives 0 and reading it as signed gives
    // -1, so it catches a range check that does either.
    constexpr std::uint32_t kHuge = std::numeric_limits<std::uint32_t>::max();
    struct Row {
        std::string_view name;
        std::string path;
        std::uint32_t value;
        std::array<std::string, C::kNests> nests;
        bool predatorShown;
    };
    // With omni B at 5, nest 4 belongs to nobody and its panel stays untouched, hence the empty
    // name. With the empty nest at 5 the same happens to nest 3. A predator at 5 changes no nest,
    // but it is not shown.
    const Row rows[] = {
        {"omni B at 5", OmniNestPath(1), 5, {"open0", "open0", "open0", "close0", ""}, true},
        {"omni B at 2^32 - 1", OmniNestPath(1), kHuge, {"open0", "open0", "open0", "close0", ""}, true},
        {"the empty nest at 5", std::string(kEmptyNestPath), 5, {"open0", "open0", "open0", "", "open0"}, true},
        {"the predator at 5", std::string(kPredatorNestPath), 5, {"open0", "open0", "open0", "close0", "open0"},
         false},
        {"the predator at 2^32 - 1", std::string(kPredatorNestPath), kHuge,
         {"open0", "open0", "open0", "close0", "open0"}, false},
        // Omni B joins omni D at 1: nest 4 is left as the node data set it.
        {"two omnis in nest 1", OmniNestPath(1), 1, {"open0", "open0", "open0", "close0", ""}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(C::kKey);
        StateOf(c, kBackPath).value = true;
        // The last seen nest gets the same value, so the return from a close-up meets the bad
        // number as well. In the last row it is 1, a valid nest that holds an omni, and so nest 1
        // closes.
        StateOf(c, kLastSeenPath).value = std::int64_t{row.value};
        StateOf(c, row.path).value = std::int64_t{row.value};
        auto bed = LoadedCase(c);
        auto* clearing = bed->Find<C>(C::kKey);
        ASSERT_NE(clearing, nullptr);
        const bool twoInOne = row.value == 1;
        auto nests = row.nests;
        if (twoInOne)
            nests[1] = "close2";  // back, and omni D seen last at 1
        EXPECT_EQ(Nests(*bed), nests);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred") != nullptr, row.predatorShown);
        // An idle end of a predator without a nest plays nothing.
        for (int i = 0; i < 3; ++i)
            clearing->OnIdleStopped(nullptr, 0);
        // Three idle ends must not bring a predator without a nest onto the panel.
        if (!row.predatorShown) {
            EXPECT_EQ(ShownOn(*bed, "m_panelPred"), nullptr);
        }
        // Even when the last seen nest is 5 or more, the target must stay one of the five, since
        // it picks the move video.
        EXPECT_LT(clearing->TargetPosition(), C::kNests);
        bed->Reload();
        // Each load warns once about the bad nest, so the first load and the reload make two, and
        // the idle ends add none. Two omnis in one nest are both within range and give no warning.
        EXPECT_EQ(bed->Warnings(), twoInOne ? 0u : 2u) << bed->LogSinceStart();
    }
}

// The first part checks the three saved situations, and the second calls the end handler with
// scripted draws to see which loop follows.
TEST(SouthForestPredatorArrival, ArrivesWhenFirstSeenAndIdlesMostlyOnItsFirstLoop)
{
    using A = w2_z05_n040;
    struct Row {
        std::string_view name;
        bool huntOver, arrived;
        std::string_view shown;
        bool playing, inViewHandler, hotspotEnabled;
    };
    // Before the arrival video 0 stands still and waits to be seen. Afterwards video 1 plays from
    // the start and no in-view handler is needed. With the hunt over the panel is empty, the
    // videos have no listeners, and only then is the way to n090 open.
    const Row rows[] = {
        {"not arrived", false, false, "m_videoPred[0]", false, true, false},
        {"arrived", false, true, "m_videoPred[1]", true, false, false},
        {"the hunt over", true, false, "", false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(A::kKey);
        StateOf(c, kHuntOverPath).value = row.huntOver;
        StateOf(c, kArrivedPath).value = row.arrived;
        auto bed = LoadedCase(c);
        auto* panel = bed->Find<TVVideoSurface>(ObjectOf("m_panelPred"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), row.shown.empty() ? nullptr : ObjectNamed(*bed, row.shown));
        if (!row.shown.empty()) {
            EXPECT_EQ(Playing(*bed, row.shown), row.playing);
        }
        EXPECT_EQ(!panel->InViewEvent().Empty(), row.inViewHandler);
        EXPECT_EQ(EnabledOn(*bed, "m_h_to_w2_z05_n090"), row.hotspotEnabled);
        for (std::size_t i = 0; i < A::kVideos; ++i)
            EXPECT_EQ(VideoNamed(*bed, At("m_videoPred", i))->Stopped().Count(), row.huntOver ? 0u : 1u);
        if (!row.inViewHandler)
            continue;
        panel->InViewEvent().Fire(panel);
        EXPECT_TRUE(Playing(*bed, "m_videoPred[0]"));
        // The handler takes itself off the event when it runs, so looking away and back can't
        // start the arrival a second time.
        EXPECT_TRUE(panel->InViewEvent().Empty());
    }
    // The border is 0.9 and belongs to the rarer loop: draws below it give video 2, and 0.9 itself
    // already gives video 3.
    const std::pair<double, std::string_view> draws[] = {
        {0.0, "m_videoPred[2]"}, {0.9 - 1e-6, "m_videoPred[2]"}, {0.9, "m_videoPred[3]"}, {0.99, "m_videoPred[3]"}};
    for (const auto& [draw, next] : draws) {
        SCOPED_TRACE(draw);
        auto bed = LoadedCase(SouthForestCase(A::kKey));
        bed->ScriptNextFloat(draw);
        bed->Find<A>(A::kKey)->OnPredatorStopped(nullptr, 1);
        EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, next));
        EXPECT_TRUE(Playing(*bed, next));
    }
}

TEST(SouthForestCloseUp, ShowsTheOmniLastSeenAndFreezesTheViewUntilLeft)
{
    using X = w2_z05_n08x;
    struct Row {
        std::string_view name;
        std::uint32_t last, predator;
        std::string_view panel, video;
    };
    // The last seen nest picks the omni, and with it the panel; nest 4 is omni B, index 1. The
    // second index is 1 when the predator is in that same nest and 0 otherwise. If no omni lives
    // there nothing is shown, even with the predator in it, and two equal numbers outside the five
    // don't count as a meeting.
    const Row rows[] = {
        {"omni B alone", 4, 1, "m_panelOmni[1]", "m_videoOmni[1][0]"},
        {"omni B with the predator", 4, 4, "m_panelOmni[1]", "m_videoOmni[1][1]"},
        {"omni A with the predator", 0, 0, "m_panelOmni[0]", "m_videoOmni[0][1]"},
        {"nobody in the empty nest", 3, 3, "", ""},
        {"a nest outside the five", 7, 7, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = SouthForestCase(X::kKey);
        StateOf(c, kLastSeenPath).value = std::int64_t{row.last};
        StateOf(c, kPredatorNestPath).value = std::int64_t{row.predator};
        auto bed = LoadedCase(c);
        for (std::size_t o = 0; o < X::kOmnis; ++o) {
            const std::string panel = At("m_panelOmni", o);
            EXPECT_EQ(ShownOn(*bed, panel), panel == row.panel ? ObjectNamed(*bed, row.video) : nullptr) << o;
        }
        // Loading alone does not freeze the view; the node's first frame does. That holds for the
        // rows without an omni too.
        EXPECT_FALSE(bed->input.IsMotionPaused());
        bed->Frame();
        EXPECT_TRUE(bed->input.IsMotionPaused());
        // The pause sits in the bed's input, which outlives the node. If the node did not lift it
        // on leaving, the view would stay frozen in the next one.
        bed->Load({2, 5, 80});
        EXPECT_FALSE(bed->input.IsMotionPaused());
    }
}

TEST(SouthForestHunt, VideosWithoutFramesStopOnceAFrameAndAGoneBehaviourHearsNoEnd)
{
    // The frameless videos form a closed path: the wait at 1 ends in the move to 0, and that ends
    // in the wait or the breaker at 0, which ends in another of the two. The arrival's loops 1 to
    // 3 do the same. Without a limit of one end a frame, this would never leave the first frame.
    BehaviourCase clearing = SouthForestCase(C::kKey);
    MakeFrameless(clearing, {"m_videoPredWait[1]", "m_videoPredWaitBreaker[0]", "m_videoPredWait[0]",
                             "m_videoPredMove[1][0]"});
    BehaviourCase arrival = SouthForestCase(w2_z05_n040::kKey);
    MakeFrameless(arrival, {"m_videoPred[1]", "m_videoPred[2]", "m_videoPred[3]"});
    for (const BehaviourCase* c : {&clearing, &arrival}) {
        SCOPED_TRACE(c->key);
        auto bed = LoadedCase(*c);
        bed->Frames(100);
        EXPECT_NE(ShownOn(*bed, "m_panelPred"), nullptr);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();

        // A behaviour made beside the node's and freed first: the videos it
        // listened to end without calling it.
        std::unique_ptr<TVAIObject> loose = bed->Make(c->key, LinesOf(c->members));
        ASSERT_NE(loose, nullptr);
        // Activating makes the second behaviour listen to the same videos as the node's own.
        // Destroying it must remove those handlers, because the videos live on.
        loose->Activate();
        loose.reset();
        // Only the clearing has these waits; for the arrival the lookup gives null and its own
        // loops, still running, provide the ends.
        for (std::size_t p = 0; p < C::kNests; ++p)
            if (TVVideo* wait = VideoNamed(*bed, At("m_videoPredWait", p)))
                VideoPlay(wait);
        // The videos end during these frames. A handler left behind would now call into a freed
        // object.
        bed->Frames(100);
    }
}

// Every south forest node's, the key creatures' and plants' too.
TEST(SouthForestNodes, BadDataEndsInTheDefinedFallback)
{
    // The keys come from the shared list, so a node added there is covered without a change here.
    for (std::string_view key : SouthForestKeys()) {
        SCOPED_TRACE(key);
        const BehaviourCase c = SouthForestCase(key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

TEST(SouthForestClearing, FollowsTheVorerTabsNestsPredatorAndIntroductionAfterAReload)
{
    // The sample game has nest 3 empty, so the change to the start order can be seen: the closed
    // nest moves from 3 to 2.
    auto bed = LoadedCase(SouthForestCase(C::kKey));
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    using Nest = std::array<std::string, C::kNests>;

    // The start order: A, B, C, D in nests 0, 1, 3, 4.
    VorerSetNestOrder(v, kVorerDefaultNestOrder);
    bed->Reload();
    // Nest 2 is the one no omni holds in this order. The predator stays at nest 1, where omni B
    // now lives.
    EXPECT_EQ(Nests(*bed), (Nest{"open0", "open0", "close0", "open0", "open0"}));
    EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, "m_videoPredWait[1]"));

    // With omni C: nest 3.
    VorerSetCamoudilePosition(v, 2);
    // The tab's position counts omnis, not nests: 2 is omni C, who lives in nest 3 in the start
    // order, so the node must report 3.
    bed->Reload();
    EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, "m_videoPredWait[3]"));
    EXPECT_EQ(bed->Find<C>(C::kKey)->PredatorPosition(), 3u);

    // In the pit: the hunt is over.
    VorerSetCamoudilePosition(v, 4);
    bed->Reload();
    // Position 4 is past the four omnis, numbered 0 to 3, and the node reads it as a hunt that is
    // over, with the nests open and the fall shown.
    EXPECT_TRUE(bed->Find<C>(C::kKey)->HuntOver());
    EXPECT_EQ(ShownOn(*bed, "m_panelPred"), ObjectNamed(*bed, "m_videoPredFallLeft"));
    EXPECT_EQ(Nests(*bed), (Nest{"open0", "open0", "open0", "open0", "open0"}));

    // Position 0 puts the predator back with omni A, so the hunt is open again and the closed
    // nests below come from the missing introduction alone.
    VorerSetCamoudilePosition(v, 0);
    VorerSetIntroPlayed(v, false);
    bed->Reload();
    EXPECT_EQ(Nests(*bed), (Nest{"close0", "close0", "close0", "close0", "close0"}));
    EXPECT_EQ(ShownOn(*bed, "m_panelPredCine"), ObjectNamed(*bed, "m_videoPredCine"));
}

}  // namespace
}  // namespace vt::gametest::vorer
