// The garden of Zazuvur by day at each load: the incubator's items running
// and standing still by turns, Viduzi about the garden, the microscope at
// its lens, the lamp at its saved place with the second rail following its
// frame; the fireplace button and the intro panel.
#include "game/ages/zazuvur/day_zone04_intro.h"

#include <gtest/gtest.h>

#include <string>

#include "core/camera/camera_controller.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {
namespace {

// These keys tie a test's changes to its case: a case seeds a variable under one of them, and
// StateOf finds the same entry again by that key to give it a row's value.
const std::string kRow6 = "global.state.power_puzzle.row6_on";
const std::string kLens = "global.state.zazuvur_general.microscope_lens_state";
const std::string kButterflies = "global.state.zazuvur_general.butterflys_out";
const std::string kLamp = "global.state.family_tree.lamp_position";
const std::string kLampOn = "global.state.family_tree.lamp_is_on";
// Has to stand above the keys built from it, since namespace-scope strings in one source file are
// initialised in the order written.
const std::string kLive = "global.state.live_action_zazuvur.";
const std::string kAtVivarium = kLive + "viduzi_at_vivarium";
const std::string kInGarden = kLive + "viduzi_in_garden";
const std::string kInGarden2 = kLive + "viduzi_in_garden2";
const std::string kInStudy = kLive + "viduzi_in_study";
const std::string kHappy = kLive + "viduzi_happy_w5_z04_n050";
// A prefix rather than a whole key; the node is appended where it is used, as in kFirst + "n130".
const std::string kFirst = kLive + "firstTime_w5_z04_";
// Shared by LampCase and PositionAtFrame. Both must build a video of the same length, or a
// position searched out on one would land on another frame of the other. It is also the frame
// expected for a saved place past the end.
constexpr std::uint32_t kLampFrames = 121;

// Gives the member's spelling, such as m_yee_panel_state[1]. The object built for it is looked up
// under another spelling, m_yee_panel_state_1, so a name from here goes through ObjectOf before a
// Find.
std::string E(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// --- the incubator -----------------------------------------------------------------

BehaviourCase IncubatorCase(std::int64_t size, bool textures = true)
{
    NightCaseWriter w(w5_z04_incub::kKey, {5, 4, 110});
    w.Variable("m_isRow6Activated", kRow6, TVValueKind::Bool, true);
    w.Number("m_timeMin", "s32", "500").Number("m_timeMax", "s32", "1500");
    w.Number("m_incubator.size", "s32", std::to_string(size));
    w.Unused({"m_subnodeName"});
    // The index is signed to compare properly with a negative size: for -1 the loop makes no pass,
    // where an unsigned comparison would run it up to the cap.
    for (std::int64_t i = 0; i < std::min<std::int64_t>(size, 3); ++i) {
        const std::string prefix = "m_incubator.item[" + std::to_string(i) + "].";
        const std::string video = "item_video_" + std::to_string(i);
        w.Refer(prefix + "m_panel", "item_panel_" + std::to_string(i)).Refer(prefix + "m_video", video);
        // Captures by value, so the builder keeps no reference to the locals of this pass.
        w.Build([i, video, textures](NodeBuilder& b) {
            b.Panel("item_panel_" + std::to_string(i));
            if (textures)
                b.AnimatedTexture(video, {40, 40});
            else
                b.Video(video, 40);
        });
    }
    return w.Done();
}

// Reads the first video of an item's animated texture, so it suits cases built with textures; the
// plain-video check asks TVVideo directly.
bool Paused(BehaviourTestBed& bed, std::size_t item)
{
    return bed.Find<TVAnimatedTexture>("item_video_" + std::to_string(item))->Video(0)->IsPaused();
}

TEST(Incubator, EachItemRunsAndStandsStillByTurnsForARandomHalfToOneAndAHalfSeconds)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    const BehaviourCase c = IncubatorCase(3);
    bed->SetState(c.state);
    // Item 0 draws first: a quarter of the span, 750 ms.
    bed->ScriptNextFloat(0.25);
    // State and scripted draw must be in place before this call, because item 0 takes its first
    // delay while loading: 500 + 0.25 * (1500 - 500) = 750 ms.
    bed->Load({5, 4, 110}, RecipeOf(c));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Paused(*bed, i)) << i;
        EXPECT_EQ(ShownOn(*bed, "item_panel_" + std::to_string(i)), bed->Find("item_video_" + std::to_string(i)));
        // Looks at the second video of the texture, so looping set on the first one alone would
        // not pass.
        EXPECT_TRUE(bed->Find<TVAnimatedTexture>("item_video_" + std::to_string(i))->Video(1)->Looping());
    }
    // 14 frames of 50 ms make 700 ms, just short of the 750; the two frames after the next check
    // bring it to 800 ms, just past it.
    bed->Frames(14, 0.05);
    EXPECT_TRUE(Paused(*bed, 0));
    bed->Frames(2, 0.05);
    EXPECT_FALSE(Paused(*bed, 0)) << "750 ms on";
    // Every later phase lasts 0.5 .. 1.5 s: no item changes twice within
    // 0.5 s, and each changes within 1.5 s.
    for (std::size_t i = 0; i < 3; ++i) {
        const bool before = Paused(*bed, i);
        int changes = 0;
        // 32 frames of 50 ms watch an item for 1.6 s. That is longer than the longest delay, hence
        // at least one change, and with changes 0.5 s apart at most four fit, for example at 0.05,
        // 0.55, 1.05 and 1.55 s. The items are watched one after another, each in a window of its
        // own.
        for (int frame = 0; frame < 32; ++frame) {
            const bool was = Paused(*bed, i);
            bed->Frame(0.05);
            if (Paused(*bed, i) != was)
                ++changes;
        }
        EXPECT_GE(changes, 1) << i;
        EXPECT_LE(changes, 4) << i;
        (void)before;
    }
}

TEST(Incubator, ZeroDelaysToggleOnceAFrameAndRowSixOffLeavesTheItemsAsLoaded)
{
    // With both limits at 0 a new delay is already over when it is drawn. The toggle must still
    // happen once per frame and not repeat within it, or the alternation checked below would be
    // lost.
    BehaviourCase zero = IncubatorCase(1);
    MemberOf(zero, "m_timeMin").value = "0";
    MemberOf(zero, "m_timeMax").value = "0";
    auto bed = LoadedCase(zero);
    EXPECT_TRUE(Paused(*bed, 0));
    for (int frame = 0; frame < 4; ++frame) {
        bed->Frame();
        // The item loads paused, so frame 0 sets it running, frame 1 pauses it, and odd frames
        // find it paused from then on.
        EXPECT_EQ(Paused(*bed, 0), frame % 2 == 1) << frame;
    }

    BehaviourCase off = IncubatorCase(2);
    StateOf(off, kRow6).value = false;
    auto still = LoadedCase(off);
    // 40 frames of 50 ms are 2 s, longer than the 1.5 s maximum, so a toggle started in spite of
    // row 6 being off would have shown by now.
    still->Frames(40, 0.05);
    EXPECT_EQ(ShownOn(*still, "item_panel_1"), nullptr);
    EXPECT_FALSE(Paused(*still, 1));
    EXPECT_FALSE(still->Find<TVAnimatedTexture>("item_video_1")->Video(0)->IsPlaying());
}

TEST(Incubator, TheItemCountIsBoundedAndPlainVideosAreNeverPaused)
{
    struct Row {
        std::int64_t size;
        std::size_t items;
        std::size_t warnings;
    };
    // 2^31 is cut to 256 items with a single warning. Just three of those have members and
    // objects, so the other 253 must add no warnings of their own. A negative count gives no items
    // and no warning.
    const Row rows[] = {{0, 0, 0}, {-1, 0, 0}, {std::int64_t{1} << 31, 256, 1}, {3, 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        BehaviourCase c = IncubatorCase(row.size);
        // 2^31 does not fit an s32 and -1 does not fit a u32, so the type word follows the sign of
        // the row.
        MemberOf(c, "m_incubator.size").typeWord = row.size < 0 ? "s32" : "u32";
        auto bed = LoadedCase(c);
        EXPECT_EQ(bed->Find<w5_z04_incub>(w5_z04_incub::kKey)->ItemCount(), row.items);
        EXPECT_EQ(bed->Warnings(), row.warnings);
        bed->Frames(10);
    }
    // Same names and members, but the objects are TVVideo instead of animated textures. Two items
    // give two warnings, and the videos are left playing.
    auto plain = LoadedCase(IncubatorCase(2, false));
    EXPECT_EQ(plain->Warnings(), 2u);
    EXPECT_TRUE(plain->Find<TVVideo>("item_video_0")->IsPlaying());
    EXPECT_FALSE(plain->Find<TVVideo>("item_video_0")->IsPaused());
}

TEST(Incubator, TogglesDieWithTheNode)
{
    auto bed = LoadedCase(IncubatorCase(3));
    bed->Load({5, 4, 100});
    // 60 frames of 50 ms are 3 s, twice the longest delay, so a toggle that outlived its node
    // would have come due after the second Load.
    bed->Frames(60, 0.05);
    EXPECT_EQ(bed->Warnings(), 0u);
}

// --- the garden ------------------------------------------------------------------------

BehaviourCase MicroscopeCase()
{
    NightCaseWriter w(w5_z04_n110::kKey, {5, 4, 110});
    w.Object("m_yee_panel", NightObject::Panel).Objects("m_yee_panel_state", NightObject::Video, 3);
    w.Variable("m_viduziAtVivarium_variable", kAtVivarium, TVValueKind::Bool, false);
    w.Variable("m_butterflysOut_variable", kButterflies, TVValueKind::Bool, false);
    w.Objects("m_hotspots", NightObject::Hotspot, 3);
    w.Object("m_microscope_panel", NightObject::Panel).Object("m_microscope_panel_state", NightObject::Video);
    for (std::size_t i = 0; i < 3; ++i)
        w.KeyFrame(E("m_microscope_panel_state_kf", i));
    w.Object("m_lever_panel", NightObject::Panel).Object("m_lever_panel_state", NightObject::Video);
    w.Object("m_microscopeRail", NightObject::Rail);
    // The lens is a U8, which makes 255 in the test's rows the largest value it can hold.
    w.Variable("m_lensState_variable", kLens, TVValueKind::U8, std::int64_t{1});
    for (std::string_view way : {"m_hotspotTo112", "m_hotspotTo113", "m_hotspotTo114"})
        w.Object(way, NightObject::Hotspot);
    w.Unused({"m_viduziInGarden2_variable", "m_lever_panel_state_kf", "m_microscopeSubnode"});
    w.Number("m_vertexForLensState[2]", "u8", "4").Number("cursorStateMicroscopeGrab", "s32", "3");
    return w.Done();
}

// Viduzi at the vivarium closes the ways but does not stop the frame from being set: the last row,
// lens 2 with him there, has no way on and still expects frame 9.
TEST(Microscope, TheLensOpensItsWayAndSetsTheMicroscopesFrameUnlessViduziIsAtTheVivarium)
{
    struct Row {
        std::int64_t lens;
        bool vivarium;
        const char* way;  // the one way on, or none
        std::uint32_t frame;
    };
    // Key frames 7, 8, 9 for lenses 0, 1, 2; another lens keeps frame 1.
    const Row rows[] = {{0, false, "m_hotspotTo113", 7}, {1, false, "m_hotspotTo112", 8},
                        {2, false, "m_hotspotTo114", 9}, {3, false, "", 1},
                        {255, false, "", 1},              {2, true, "", 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lens);
        SCOPED_TRACE(row.vivarium);
        BehaviourCase c = MicroscopeCase();
        StateOf(c, kLens).value = row.lens;
        StateOf(c, kAtVivarium).value = row.vivarium;
        auto bed = LoadedCase(c);
        // Checks all three ways against the one named, so a second way left on fails too. The
        // empty name matches none of them and therefore demands that all are off.
        for (const char* way : {"m_hotspotTo112", "m_hotspotTo113", "m_hotspotTo114"})
            EXPECT_EQ(HotspotOn(*bed, way), std::string(way) == row.way) << way;
        EXPECT_EQ(FrameOf(*bed, "m_microscope_panel_state"), row.frame);
        // Lenses 3 and 255 have no key frame and no way; such a value is logged once and the
        // microscope is still shown, at frame 1.
        EXPECT_EQ(bed->Warnings(), row.lens > 2 ? 1u : 0u);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspots[0]"), !row.vivarium);
        EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), row.vivarium ? ObjectNamed(*bed, "m_yee_panel_state[1]") : nullptr);
        EXPECT_EQ(bed->Find<TVRail>("m_microscopeRail")->Position(), 0.0f);
        EXPECT_EQ(ShownOn(*bed, "m_microscope_panel"), ObjectNamed(*bed, "m_microscope_panel_state"));
        EXPECT_EQ(bed->Find<w5_z04_n110>(w5_z04_n110::kKey)->AtVivarium(), row.vivarium);
    }
}

BehaviourCase LampCase()
{
    NightCaseWriter w(w5_z04_n130::kKey, {5, 4, 130});
    w.Object("m_yee_panel", NightObject::Panel).Objects("m_yee_panel_state", NightObject::Video, 2);
    w.Variable("m_viduziInGarden2_variable", kInGarden2, TVValueKind::Bool, false);
    w.Variable("m_firstTimeInNode_variable", kFirst + "n130", TVValueKind::Bool, false);
    w.Objects("m_hotspots", NightObject::Hotspot, 2);
    w.Object("m_lamp_panel", NightObject::Panel);
    // Built by hand instead of through Object, because the test depends on the exact length of
    // this video and finds it under the name "lamp".
    w.Refer("m_lamp_panel_state", "lamp").Build([](NodeBuilder& b) { b.Video("lamp", kLampFrames); });
    w.Object("m_button_panel", NightObject::Panel).Object("m_button_panel_state", NightObject::Video);
    w.Object("m_lampRail", NightObject::Rail).Object("m_lampRail2", NightObject::Rail);
    w.Variable("m_lampPosition_variable", kLamp, TVValueKind::F32, 0.0);
    // Seeded true so that the LampOn check would notice a node that left its flag at false.
    w.Variable("m_lampIsOn_variable", kLampOn, TVValueKind::Bool, true);
    w.Number("m_liveActionMinPitch", "f32", "-12").Number("m_liveActionFixYaw", "f32", "40");
    w.Unused({"m_lampPitch_variable", "m_lampYaw_variable"});
    w.Number("m_YAW_AT_1", "f32", "3").Number("m_yee_frame_can_unfix_pitch", "s32", "5");
    return w.Done();
}

// The lowest saved position that shows the lamp at `frame`.
double PositionAtFrame(std::uint32_t frame)
{
    BehaviourTestBed bed;
    NodeRecipe recipe;
    recipe.Objects([](NodeBuilder& b) { b.Video("lamp", kLampFrames); });
    bed.Load({5, 4, 131}, recipe);
    for (int i = 0; i <= 10000; ++i)
        if (GetVideoFrameAtFraction(bed.Find("lamp"), static_cast<float>(i / 10000.0)) == frame)
            return i / 10000.0;
    // ADD_FAILURE does not end the test; the caller goes on with position 0 and the failure stays
    // on record.
    ADD_FAILURE() << "no position shows frame " << frame;
    return 0;
}

TEST(Lamp, TheLampStandsAtItsSavedPlaceAndTheSecondRailFollowsItsFirstSixtyFrames)
{
    // A negative lampRail means that the rail is expected at the saved position itself. The rows
    // that give 0 or 1 state the clamped place, or the start.
    struct Row {
        const char* what;
        double saved;
        float lampRail;
        std::uint32_t frame;
        bool logged;
    };
    // Frames 60 and 61 stand on either side of the second rail's limit. A saved -1 is clamped to 0
    // and frame 1, a saved 2 to 1 and the last frame, with one warning each.
    const Row rows[] = {
        {"frame 30", PositionAtFrame(30), -1, 30, false},
        {"frame 60", PositionAtFrame(60), -1, 60, false},
        {"frame 61", PositionAtFrame(61), -1, 61, false},
        {"the start", 0.0, 0.0f, 1, false},
        {"below", -1.0, 0.0f, 1, true},
        {"past the end", 2.0, 1.0f, kLampFrames, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BehaviourCase c = LampCase();
        StateOf(c, kLamp).value = row.saved;
        auto bed = LoadedCase(c);
        const float expected = row.lampRail >= 0 ? row.lampRail : static_cast<float>(row.saved);
        EXPECT_EQ(bed->Find<TVRail>("m_lampRail")->Position(), expected);
        EXPECT_EQ(bed->Find<TVVideo>("lamp")->CurrentFrame(), row.frame);
        auto* second = bed->Find<TVRail>("m_lampRail2");
        if (row.frame <= 60) {
            // Frame 30 gives 0.5 and frame 60 gives 1. Frames count from 1, so at the start the
            // second rail stands at 1/60 and not at 0.
            EXPECT_EQ(second->Position(), static_cast<float>(row.frame) / 60.0f);
            EXPECT_TRUE(second->Shown());
        } else {
            // Disabling a rail changes nothing on it: it keeps its time.
            EXPECT_EQ(second->Position(), 1.0f);
        }
        EXPECT_EQ(bed->Warnings(), row.logged ? 1u : 0u);
        EXPECT_TRUE(bed->Find<w5_z04_n130>(w5_z04_n130::kKey)->LampOn());
        EXPECT_EQ(ShownOn(*bed, "m_lamp_panel"), bed->Find("lamp"));
    }
}

// The first-visit flag decides between two ways of meeting him: live action with state 0, limited
// camera and both hotspots off, or state 1 playing with hotspot 0 left on.
TEST(Lamp, AFirstVisitWithViduziHoldsTheViewOnHimALaterOneShowsHimPlaying)
{
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        BehaviourCase c = LampCase();
        StateOf(c, kInGarden2).value = true;
        StateOf(c, kFirst + "n130").value = first;
        auto bed = LoadedCase(c);
        EXPECT_FALSE(HotspotOn(*bed, "m_hotspots[1]"));
        EXPECT_EQ(HotspotOn(*bed, "m_hotspots[0]"), !first);
        EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), ObjectNamed(*bed, first ? "m_yee_panel_state[0]" : "m_yee_panel_state[1]"));
        EXPECT_EQ(bed->Find<w5_z04_n130>(w5_z04_n130::kKey)->LiveAction(), first);
        // Looping is expected on state 1 in both rounds, even on the first visit, when state 0 is
        // the one shown.
        EXPECT_TRUE(bed->Find<TVVideo>("m_yee_panel_state_1")->Looping());
        if (first) {
            // The limits come from the case's numbers, minimum pitch -12 and fixed yaw 40. The yaw
            // is held by a band 0.001 wide, and its upper end is compared with a float tolerance
            // because 40.001 has no exact float.
            EXPECT_EQ(bed->cameras.PitchMin(), -12.0f);
            EXPECT_EQ(bed->cameras.YawMin(), 40.0f);
            EXPECT_FLOAT_EQ(bed->cameras.YawMax(), 40.001f);
        } else {
            EXPECT_TRUE(bed->Find<TVVideo>("m_yee_panel_state_1")->IsPlaying());
        }
    }
}

BehaviourCase DoorCase()
{
    NightCaseWriter w(w5_z04_n090::kKey, {5, 4, 90});
    w.Object("m_porte_power_puzzle_panel", NightObject::Panel);
    w.Object("m_porte_pp_panel_open_not_happy", NightObject::Video).Object("m_porte_pp_panel_open_happy", NightObject::Video);
    // Viduzi's panel stands shown, as the node data has it.
    w.Refer("m_yee_panel", "m_yee_panel").Build([](NodeBuilder& b) {
        GeometrySetVisibility(&b.Panel("m_yee_panel"), true);
    });
    w.Objects("m_yee_panel_state", NightObject::Video, 4);
    w.Object("m_yee2_panel", NightObject::Panel).Object("m_yee2_panel_state", NightObject::Video);
    w.Variable("m_butterflysOut_variable", kButterflies, TVValueKind::Bool, false);
    w.Variable("m_viduziInStudy_variable", kInStudy, TVValueKind::Bool, false);
    w.Variable("m_firstTimeInNode_variable", kFirst + "n090", TVValueKind::Bool, true);
    w.Variable("m_viduziAtVivarium_variable", kAtVivarium, TVValueKind::Bool, false);
    w.Number("m_liveActionMinPitch", "f32", "-20").Number("m_powerPuzzleYaw", "f32", "3");
    w.Number("m_frameFreeModePlayer", "s32", "4");
    w.Unused({"m_porte_pp_panel_close_not_happy", "m_porte_pp_panel_close_happy", "m_firstTimeInNode50_variable",
              "m_viduziInGarden_variable", "m_hotspots[0]", "m_hotspots[1]", "m_hotspots[2]"});
    return w.Done();
}

TEST(PowerRoomDoor, TheButterfliesChooseTheDoorAndViduzisLoopHeStandsWhereTheVariablesSay)
{
    struct Row {
        bool butterflies;
        bool study;
        bool vivarium;
    };
    const Row rows[] = {{true, false, false}, {false, false, false}, {false, true, false}, {true, false, true}};
    for (const Row& row : rows) {
        // Names the row by its three flags as digits, so "100" is butterflies out, Viduzi neither
        // in the study nor at the vivarium.
        SCOPED_TRACE(std::to_string(row.butterflies) + std::to_string(row.study) + std::to_string(row.vivarium));
        BehaviourCase c = DoorCase();
        StateOf(c, kButterflies).value = row.butterflies;
        StateOf(c, kInStudy).value = row.study;
        StateOf(c, kAtVivarium).value = row.vivarium;
        auto bed = LoadedCase(c);
        // The index runs against the flag: butterflies out gives 0, the "not happy" door and loop
        // state 2; butterflies in gives 1, the "happy" door and loop state 3.
        const std::uint32_t h = row.butterflies ? 0 : 1;
        EXPECT_EQ(bed->Find<w5_z04_n090>(w5_z04_n090::kKey)->Happy(), h);
        EXPECT_EQ(ShownOn(*bed, "m_porte_power_puzzle_panel"),
                  ObjectNamed(*bed, h == 0 ? "m_porte_pp_panel_open_not_happy" : "m_porte_pp_panel_open_happy"));
        const std::string yee = E("m_yee_panel_state", 2 + h);
        EXPECT_TRUE(bed->Find<TVVideo>(ObjectOf(yee))->Looping());
        // Visibility and content are separate here. The panel is hidden for the study alone, while
        // a state is put on it for the vivarium alone, so with both flags off it is visible and
        // shows nothing.
        EXPECT_EQ(bed->Find<TVDrawable>("m_yee_panel")->IsVisible(), !row.study);
        EXPECT_EQ(ShownOn(*bed, "m_yee2_panel"), row.study ? ObjectNamed(*bed, "m_yee2_panel_state") : nullptr);
        EXPECT_EQ(bed->Find<w5_z04_n090>(w5_z04_n090::kKey)->LiveAction(), row.study);
        // The pitch limit is tied to live action, which follows the study flag; the first-visit
        // flag is true in all four rows and does not start it by itself.
        if (row.study) {
            EXPECT_EQ(bed->cameras.PitchMin(), -20.0f);
        }
        EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), row.vivarium ? ObjectNamed(*bed, yee) : nullptr);
    }
}

BehaviourCase GeckoCase()
{
    NightCaseWriter w(w5_z04_n050::kKey, {5, 4, 50});
    w.Object("m_yee_panel", NightObject::Panel).Objects("m_yee_panel_state", NightObject::Video, 4);
    w.Object("m_geko_panel", NightObject::Panel).Object("m_geko_panel_state", NightObject::Video);
    w.Variable("m_firstTimeInNode_variable", kFirst + "n050", TVValueKind::Bool, true);
    w.Variable("m_viduziHappy_variable", kHappy, TVValueKind::Bool, false);
    w.Variable("m_viduziInGarden_variable", kInGarden, TVValueKind::Bool, false);
    w.Objects("m_hotspots", NightObject::Hotspot, 3);
    w.Number("m_geko_start_frame", "s32", "3").Number("m_liveActionMinPitch", "f32", "-5");
    return w.Done();
}

// The state index is 0 for a good mood or 2 for a bad one, plus 1 on a later visit: unhappy on a
// later visit gives 2 + 1 = 3. The gecko needs both a first visit and a happy Viduzi.
TEST(Gecko, AFirstVisitShowsViduziAndTheGeckoByHisMoodALaterOneOnlyWhenHeIsInTheGarden)
{
    struct Row {
        bool first;
        bool happy;
        bool garden;
        const char* yee;  // the state Viduzi shows, or none
        bool gecko;
        bool waysOn;
    };
    const Row rows[] = {{true, true, false, "m_yee_panel_state[0]", true, false},
                        {true, false, false, "m_yee_panel_state[2]", false, false},
                        {false, true, true, "m_yee_panel_state[1]", false, true},
                        {false, false, true, "m_yee_panel_state[3]", false, true},
                        {false, true, false, "", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.yee);
        BehaviourCase c = GeckoCase();
        StateOf(c, kFirst + "n050").value = row.first;
        StateOf(c, kHappy).value = row.happy;
        StateOf(c, kInGarden).value = row.garden;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), *row.yee != '\0' ? ObjectNamed(*bed, row.yee) : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_geko_panel"), row.gecko ? ObjectNamed(*bed, "m_geko_panel_state") : nullptr);
        EXPECT_EQ(HotspotOn(*bed, "m_hotspots[0]"), row.waysOn);
        // Hotspot 2 has a condition more than hotspot 0: it is off on a first visit, and also on a
        // later one while Viduzi is in the garden.
        EXPECT_EQ(HotspotOn(*bed, "m_hotspots[2]"), row.waysOn && !row.garden);
        EXPECT_EQ(bed->Find<w5_z04_n050>(w5_z04_n050::kKey)->FirstVisit(), row.first);
        EXPECT_TRUE(bed->Find<TVVideo>("m_yee_panel_state_3")->Looping());
        // The guard also keeps the empty name of the last row away from ObjectOf, as that row has
        // him out of the garden.
        if (!row.first && row.garden) {
            EXPECT_TRUE(bed->Find<TVVideo>(ObjectOf(row.yee))->IsPlaying());
        }
    }
}

// --- the one-panel nodes -------------------------------------------------------------------

BehaviourCase OnePanelCase(std::string_view key)
{
    NightCaseWriter w(key, {5, 4, 40});
    if (key == w5_z04_n040::kKey) {
        w.Object("m_yee_panel", NightObject::Panel).Object("m_yee_panel_state", NightObject::Video);
        w.Variable("m_firstTimeInNode_variable", kFirst + "n040", TVValueKind::Bool, true);
        w.Unused({"m_viduziHappy_variable", "m_hotspots[0]", "m_hotspots[1]"});
    } else if (key == w5_z04_n140::kKey) {
        // This node has no panel to look at, so the test reads its two flags; both are seeded true
        // to tell them from flags left false.
        w.Variable("m_firstTimeInNode_variable", kFirst + "n140", TVValueKind::Bool, true);
        w.Variable("m_viduziHappy_variable", kHappy, TVValueKind::Bool, true);
        w.Unused({"m_hotspots[0]", "m_hotspots[1]", "m_hotspots[2]"});
    } else if (key == w5_z09_n030::kKey) {
        w.Object("m_fplacebutton_panel", NightObject::Panel).Object("m_fplacebutton_panel_video", NightObject::Video);
    } else {
        w.Object("m_introPanel", NightObject::Panel).Objects("m_introState", NightObject::Video, 2);
        w.Unused({"m_soundState[0]", "m_soundState[1]"});
    }
    return w.Done();
}

TEST(DayPanels, EachShowsItsStateWhenItsNodeLoads)
{
    auto viduzi = LoadedCase(OnePanelCase(w5_z04_n040::kKey));
    EXPECT_EQ(ShownOn(*viduzi, "m_yee_panel"), ObjectNamed(*viduzi, "m_yee_panel_state"));
    auto flags = LoadedCase(OnePanelCase(w5_z04_n140::kKey));
    EXPECT_TRUE(flags->Find<w5_z04_n140>(w5_z04_n140::kKey)->FirstTime());
    EXPECT_TRUE(flags->Find<w5_z04_n140>(w5_z04_n140::kKey)->ViduziHappy());
    auto button = LoadedCase(OnePanelCase(w5_z09_n030::kKey));
    EXPECT_EQ(ShownOn(*button, "m_fplacebutton_panel"), ObjectNamed(*button, "m_fplacebutton_panel_video"));
    auto intro = LoadedCase(OnePanelCase(w6_z01_n021::kKey));
    EXPECT_EQ(ShownOn(*intro, "m_introPanel"), ObjectNamed(*intro, "m_introState[0]"));
}

TEST(DayGarden, TheFullManifestsBindQuietlyAndBadDataLeavesEveryNodeWhole)
{
    // A case added to this file has to be listed here as well to get the manifest check and the
    // bad-data runs.
    std::vector<BehaviourCase> cases = {IncubatorCase(3), MicroscopeCase(), LampCase(), DoorCase(), GeckoCase()};
    for (std::string_view key : {w5_z04_n040::kKey, w5_z04_n140::kKey, w5_z09_n030::kKey, w6_z01_n021::kKey})
        cases.push_back(OnePanelCase(key));
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
        std::vector<RobustnessCase> table = RobustnessTable(c);
        if (c.key == w5_z04_incub::kKey)
            table.push_back({"plain videos as items", [](BehaviourCase& b) {
                                 // Swaps the objects and keeps the members, so references meant
                                 // for animated textures now lead to plain videos of the same
                                 // names.
                                 b.objects = IncubatorCase(3, false).objects;
                             }});
        RunRobustnessTable(c, table, [](BehaviourTestBed& bed, const RobustnessCase& row) {
            SCOPED_TRACE(row.name);
            // One check serves all nine cases: a rail the node does not have is skipped. Whatever
            // a row does to the data, a rail that is there must stay within 0 to 1.
            for (const char* name : {"m_lampRail", "m_lampRail2", "m_microscopeRail"})
                if (auto* rail = bed.Find<TVRail>(name)) {
                    EXPECT_GE(rail->Position(), 0.0f);
                    EXPECT_LE(rail->Position(), 1.0f);
                }
            if (auto* microscope = bed.Find<TVVideo>("m_microscope_panel_state")) {
                // Video frames count from 1, so a 0 here would mean that bad data had driven the
                // microscope to a frame that does not exist.
                EXPECT_GE(microscope->CurrentFrame(), 1u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
