// Vudurir's zone 03 nodes in their nodes: the bell, the shamans who greet,
// ring the bells and feed the butterflies, the panels on the rail and the
// temple's way in, each from the state the Vudurir tab writes.
#include "game/ages/vudurir/bell_shaman_nodes.h"

#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The manifest and bad-data tests at the end loop over this list, so a zone 03 node missing here
// would skip both.
constexpr std::string_view kZoneKeys[] = {w4_z03_bell::kKey, w4_z03_n010::kKey, w4_z03_n020::kKey,
                                          w4_z03_n021::kKey, w4_z03_n090::kKey, w4_z03_temple::kKey};
constexpr std::string_view kShamanN20 = "global.state.mainage_general.is_shaman_n20";
constexpr std::string_view kShamanN90 = "global.state.mainage_general.is_shaman_n90";
constexpr std::string_view kFirstTimeN90 = "global.state.mainage_general.is_shaman_first_time_n90";
constexpr std::string_view kTestDone = "global.state.personality_test.player_personality_testDone";
constexpr std::string_view kGuide = "global.state.personality_test.player_personality_var";

// Members that are arrays get their name from the same helper the behaviours' names use,
// "m_bellPanel" with 1 giving the name of its second element.
std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// A shaman half may name an animated texture or a plain video. The texture's first video is taken
// if there is one, and otherwise the member is looked up as a video.
TVVideo* FirstVideoOf(BehaviourTestBed& bed, std::string_view member)
{
    if (auto* texture = bed.Find<TVAnimatedTexture>(ObjectOf(member)))
        return texture->Video(0);
    return VideoNamed(bed, member);
}

// The case comes by value, so each call sets the shaman flag on its own copy and a caller can pass
// in a case it has already altered.
std::unique_ptr<BehaviourTestBed> N020With(bool shaman, std::int32_t rings, BehaviourCase c = VudurirNodeCase(w4_z03_n020::kKey))
{
    SetState(c, std::string(kShamanN20), shaman ? 1 : 0);
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    // The ring count lives in the context and not in the node's members, so it has to be written
    // before Load for the node to start from it.
    BellRingRecordOf(bed->context)->bellRingCount = rings;
    bed->Load(c.node, RecipeOf(c));
    return bed;
}

// Tries both shaman flags with counts inside and outside the range that has start frames. Counts 0
// and 7 check panels and playback alone, as no start frame is expected of them.
TEST(ZoneThreeShamans, TheRingingShamanStartsFromTheFramesOfTheRingCount)
{
    // The case's start frames: ring r's array holds 4r, 4r + 1, 4r + 2.
    for (bool shaman : {false, true})
        for (std::int32_t rings : {0, 1, 2, 3, 4, 7}) {
            SCOPED_TRACE(std::to_string(shaman) + " shaman, " + std::to_string(rings) + " rings");
            auto bed = N020With(shaman, rings);
            for (std::size_t bell = 0; bell < 2; ++bell)
                EXPECT_EQ(ShownOn(*bed, Element("m_bellPanel", bell)), ObjectNamed(*bed, Element("m_bellVideo", bell)));
            // The still rope is the counterpart of the shaman, who pulls the rope himself: one or
            // the other is shown.
            EXPECT_EQ(ShownOn(*bed, "m_corde"), shaman ? nullptr : ObjectNamed(*bed, "m_corde_static"));
            const bool moved = shaman && rings >= 1 && rings <= 4;
            // The array used is the one after the rings already made. With 1 ring the base is 4 *
            // 2 = 8, so the halves start at frame 8 and the bells at 9 and 10; with 4 rings they
            // start at 20, 21 and 22.
            const std::uint32_t base = 4u * static_cast<std::uint32_t>(rings + 1);
            for (std::size_t half = 0; half < 2; ++half) {
                const std::string texture = Element("m_shaman_panel_state", half);
                EXPECT_EQ(ShownOn(*bed, Element("m_shaman_panel", half)), shaman ? ObjectNamed(*bed, texture) : nullptr);
                TVVideo* video = FirstVideoOf(*bed, texture);
                // Has to be a fatal check, because the lines below use the pointer.
                ASSERT_NE(video, nullptr);
                if (moved) {
                    EXPECT_EQ(video->CurrentFrame(), base);
                }
                EXPECT_EQ(video->IsPlaying(), shaman);
                EXPECT_EQ(video->Looping(), shaman);
            }
            for (std::size_t bell = 0; bell < 2; ++bell) {
                TVVideo* video = VideoNamed(*bed, Element("m_bellVideo", bell));
                if (moved) {
                    EXPECT_EQ(video->CurrentFrame(), base + 1 + bell);
                }
                EXPECT_EQ(video->IsPlaying(), shaman);
            }
            EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        }
}

// Both halves run past their last pull, and each adds one to the shared count. Starting from 3
// this gives 4, then 5, which is stored as 0.
TEST(ZoneThreeShamans, EachShamanTextureCountsTheRingsItPassesAndTheCountWrapsAtFive)
{
    BehaviourCase c = VudurirNodeCase(w4_z03_n020::kKey);
    // Long textures, started just before their last pull of the rope.
    const auto objects = c.objects;
    // The original callback is kept by copy and run first, so the long textures are added to the
    // node's usual objects and do not replace them.
    c.objects = [objects](NodeBuilder& b) {
        objects(b);
        b.AnimatedTexture("long_0", {800});
        b.AnimatedTexture("long_1", {800});
    };
    for (std::size_t half = 0; half < 2; ++half)
        MemberOf(c, Element("m_shaman_panel_state", half)).value = "w4_z03_n020.long_" + std::to_string(half);
    // Three rings select array 4, so this row is the start frame of both halves: 760 of 800, which
    // leaves 40 frames to play.
    StateOf(c, "global.state.vudurir_bells.m_cloche4_kf_0").value = std::int64_t{760};
    auto bed = N020With(true, 3, c);
    ASSERT_EQ(bed->Find<TVAnimatedTexture>("long_0")->Video(0)->CurrentFrame(), 760u);
    bed->Frames(20, 0.05);
    // Shows that the texture really ran on, so the count below comes from playback and not from
    // the load.
    EXPECT_GT(bed->Find<TVAnimatedTexture>("long_0")->Video(0)->CurrentFrame(), 770u);
    // 3, then 4 and 5, which wraps to 0.
    EXPECT_EQ(BellRingRecordOf(bed->context)->bellRingCount, 0);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

// Breaks the first half in two ways, by a name from the case and by one that matches nothing. The
// second half must play on regardless.
TEST(ZoneThreeShamans, AShamanHalfThatIsNoAnimatedTextureCountsNothingAndIsLogged)
{
    for (std::string_view named : {"spare", "nothing_here"}) {
        SCOPED_TRACE(named);
        BehaviourCase c = VudurirNodeCase(w4_z03_n020::kKey);
        MemberOf(c, "m_shaman_panel_state[0]").value = "w4_z03_n020." + std::string(named);
        auto bed = N020With(true, 2, c);
        EXPECT_GT(bed->Warnings(), 0u);
        EXPECT_TRUE(FirstVideoOf(*bed, "m_shaman_panel_state[1]")->IsPlaying());
        // Nothing is checked after these frames: they have to run through with one half unusable.
        bed->Frames(40, 0.1);
    }
}

// Two flags give four states: a first visit, a later visit, a shaman gone before he was ever met,
// and one gone after meeting, which is when the bowl appears.
TEST(ZoneThreeShamans, TheBowlShamanShowsHisVisitOrTheBowl)
{
    // An empty shownPanel equals neither panel name, so such a row expects both shaman panels to
    // show nothing.
    struct Row {
        bool shaman, firstTime;
        std::string_view shownPanel, shownState;  // empty: none of the shaman's
        bool bowl, hotspotOn, laterPlays;
    };
    const Row rows[] = {
        {true, false, "m_shaman_panel[1]", "m_shaman_panel_state[1]", false, false, true},
        {true, true, "m_shaman_panel[0]", "m_shaman_panel_state[0]", false, false, false},
        {false, true, "", "", false, false, false},
        {false, false, "", "", true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.shaman) + " shaman, " + std::to_string(row.firstTime) + " first time");
        BehaviourCase c = VudurirNodeCase(w4_z03_n090::kKey);
        SetState(c, std::string(kShamanN90), row.shaman);
        SetState(c, std::string(kFirstTimeN90), row.firstTime);
        auto bed = LoadedCase(c);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string panel = Element("m_shaman_panel", i);
            EXPECT_EQ(ShownOn(*bed, panel), panel == row.shownPanel ? ObjectNamed(*bed, row.shownState) : nullptr);
        }
        EXPECT_EQ(ShownOn(*bed, "m_panelBol"), row.bowl ? ObjectNamed(*bed, "m_stateBol") : nullptr);
        EXPECT_EQ(HotspotOn(*bed, "m_hotSpot[2]"), row.hotspotOn);
        EXPECT_TRUE(HotspotOn(*bed, "m_hotSpot[0]"));
        // Looping follows the shaman flag alone, while playing also needs a later visit. The
        // first-visit row therefore expects the second video to loop and yet stand still.
        EXPECT_EQ(Looping(*bed, "m_shaman_panel_state[1]"), row.shaman);
        EXPECT_EQ(Playing(*bed, "m_shaman_panel_state[1]"), row.laterPlays);
    }
}

// The result fits when it is the bitwise complement of the guide, that is -guide - 1: guide 1
// wants -2, and guide -3 wants 2. A matching result does not count until the test is done, as the
// row with false shows.
TEST(ZoneThreeShamans, TheTempleLetsInOnlyThePlayerWhoseResultComplementsItsGuide)
{
    struct Row {
        bool done;
        std::int64_t result, guide;
        bool open;
    };
    // The rows with 127 and -128 hold the rule at the ends of the signed 8-bit range, where ~127
    // is -128.
    const Row rows[] = {
        {true, -2, 1, true}, {true, 1, 1, false}, {true, 1, -2, true},  {false, 1, -2, false},
        {true, 0, -1, true}, {true, 2, -3, true}, {true, 2, 2, false},  {true, 127, -128, true},
        {true, -128, 127, true}, {true, 127, 127, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.result) + " for guide " + std::to_string(row.guide));
        BehaviourCase c = VudurirNodeCase(w4_z03_temple::kKey);
        SetState(c, std::string(kTestDone), row.done);
        // The state variable holds the player's result. The guide it is compared with belongs to
        // the node and is set through the member below.
        SetState(c, std::string(kGuide), row.result);
        MemberOf(c, "m_guideAtNode").value = std::to_string(row.guide);
        auto bed = LoadedCase(c);
        EXPECT_EQ(HotspotOn(*bed, "m_subNodeHotspot"), row.open);
    }
}

TEST(ZoneThreeShamans, TheGreetingShamanTheBellAndTheRailShowTheirPanels)
{
    for (bool shaman : {false, true}) {
        BehaviourCase c = VudurirNodeCase(w4_z03_n010::kKey);
        SetState(c, "global.state.mainage_general.is_shaman_n10", shaman);
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_shaman_panel"), shaman ? ObjectNamed(*bed, "m_shaman_panel_state") : nullptr);
    }
    // The rail node has no state to vary, so one load covers it: both panels show their videos and
    // the rail stands at its first point.
    auto rail = LoadedCase(VudurirNodeCase(w4_z03_n021::kKey));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(ShownOn(*rail, Element("m_panel", i)), ObjectNamed(*rail, Element("m_video", i)));
    EXPECT_EQ(RailNamed(*rail, "m_rail")->CurrentPoint(), 0u);
    EXPECT_FLOAT_EQ(RailNamed(*rail, "m_rail")->Position(), 0.0f);
}

// The missing partner must not cost the bell its picture, and it is reported by exactly one
// warning, not by one per use.
TEST(ZoneThreeShamans, ABellWithoutARingBellShowsItselfAndSaysWhy)
{
    for (std::string_view named : {"w4_z03_n020.spare", "w4_z03_n020.nothing_here"}) {
        SCOPED_TRACE(named);
        BehaviourCase c = VudurirNodeCase(w4_z03_bell::kKey);
        MemberOf(c, "m_ringBellAi").value = named;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_bell_panel"), ObjectNamed(*bed, "m_bell_video"));
        EXPECT_EQ(bed->Warnings(), 1u) << bed->LogSinceStart();
    }
}

// Goes through the tab's own rule and not through hand-written state. The test starts as not done,
// so for the temple to open the call has to leave both a finished test and the result that
// complements the case's guide.
TEST(ZoneThreeShamans, TheGuideSetOnTheVudurirTabOpensItsTempleAtTheReload)
{
    BehaviourCase c = VudurirNodeCase(w4_z03_temple::kKey);
    SetState(c, std::string(kTestDone), false);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Proves the hotspot was closed beforehand, so that its opening after Reload can be put down
    // to the tab.
    ASSERT_FALSE(HotspotOn(bed, "m_subNodeHotspot"));
    TVVudurirContext tab{binding.Slots()};
    PersonalitySetGuide(tab, 2);  // "Water"
    bed.Reload();
    EXPECT_TRUE(HotspotOn(bed, "m_subNodeHotspot"));
}

TEST(ZoneThreeShamans, TheFullManifestsBindQuietly)
{
    // The bell binds quietly only beside its ring-bell: the ring-bell's tests load them together.
    for (std::string_view key : kZoneKeys) {
        if (key == w4_z03_bell::kKey)
            continue;
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VudurirNodeCase(key));
    }
}

TEST(ZoneThreeShamans, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VudurirNodeCase(key);
        // Without its flag the greeting shaman is simply absent: nothing to say.
        const bool nothingIsLogged = key != w4_z03_n010::kKey;
        // The callback runs for each broken variant of the node. Members of another class must
        // warn for all six nodes; members that name nothing must warn for all but the greeting
        // shaman.
        RunRobustnessTable(base, RobustnessTable(base), [nothingIsLogged](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            if (robustness.name == "members of another class" ||
                (nothingIsLogged && robustness.name == "members naming nothing")) {
                EXPECT_GT(bed.Warnings(), 0u);
            }
            // Runs the node on after the load, so that bad members are also met by the per-frame
            // code.
            bed.Frames(20, 0.1);
        });
    }
}

}  // namespace
}  // namespace vt::gametest
