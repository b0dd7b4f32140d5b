// Vorer's zone 02 nodes from the game state: the fog horn's rail words, the
// mailboxes a frame after activation (their ways in opposite senses), the
// linking book by the podium and the node the player came from, the rock
// and the crab, the parasail's layers, the plan, the wall, the electric
// sound's intervals, bad data, and the Vorer tab's edits reaching the nodes
// after a reload.
#include "game/ages/vorer/zone02_nodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/state_rules/vorer_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "tests/game/ages/vorer/zone_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

constexpr std::string_view kGeneral = "global.state.dozivaz_general.";
// The stored key frames, 23 here and 31 for the wall, differ from each other and from frame 1, so
// a video on the wrong state or the wrong variable's frame is told apart.
constexpr std::uint32_t kMailboxClosedFrame = 23;
constexpr std::uint32_t kWallBrokenFrame = 31;

std::string General(std::string_view name) { return std::string(kGeneral) + std::string(name); }
StateRow BoolRow(std::string_view name, bool value) { return {General(name), TVValueKind::Bool, value}; }
// The number is widened to a signed 64-bit value for the row although the variable is U32.
// KeyFrame("mailbox_kf", 23) gives global.state.vorer_keys.mailbox_kf holding 23.
StateRow KeyFrame(std::string_view name, std::uint32_t frame)
{
    return {"global.state.vorer_keys." + std::string(name), TVValueKind::U32, std::int64_t{frame}};
}

// One struct serves several node builders, and a builder reads just the fields its node depends
// on. The defaults are the untouched game: podium down, mailbox closed, rock in place, wall whole.
struct State {
    bool podiumUp = false;
    bool mailboxOpen = false;
    bool rockPulled = false;
    // Kept at 64 bits so that the rock test can hand in 0xFFFFFFFF without it turning negative.
    std::int64_t crab = 0;
    bool joyrideDone = false;
    bool wallBroken = false;
};

// The kind of the mailbox rail is a parameter so that a test can supply one without points and
// leave the rest of the node sound.
BehaviourCase FogHornNode(const State& s, ZoneKind mailboxRail = ZoneKind::Rail)
{
    ZoneCaseWriter w(w2_z02_n010::kKey, {2, 2, 10});
    w.Object("m_foghorn_panel", ZoneKind::Panel).Object("m_linkingbook_panel", ZoneKind::Panel);
    w.Object("m_mailbox_panel", ZoneKind::Panel).Object("m_foghorn_panel_video", ZoneKind::Video);
    w.Object("m_linkingbook_panel_video", ZoneKind::Video).Object("m_linkingbook_panel_texture", ZoneKind::Video);
    w.Object("m_mailbox_panel_video", ZoneKind::Video);
    w.Variable("m_mailbox_last_frame", KeyFrame("mailbox_kf", kMailboxClosedFrame));
    w.Unused("m_fogHornHotspot", ZoneKind::LinkNode).Unused("m_mailboxHotspot", ZoneKind::LinkNode);
    w.Object("m_fogHornRail", ZoneKind::Rail).Object("m_mailboxRail", mailboxRail);
    w.Object("m_h_to_w2_z02_n011", ZoneKind::Hotspot).Object("m_h_to_w2_z02_n012", ZoneKind::Hotspot);
    w.Variable("m_podiumup_variable", BoolRow("linking_chamber_podium_up", s.podiumUp));
    w.Variable("m_mailBox_open_variable", BoolRow("linking_chamber_mailbox_open", s.mailboxOpen));
    // This row stays 0 in every case; the test sets the node the player came from by really
    // loading that node first.
    w.Variable("m_last_node_variable", KeyFrame("last_node", 0));
    return w.Done();
}

// Reads the same open flag and the same key frame variable as the fog horn node, which lets the
// tests compare how the two nodes answer one state.
BehaviourCase MailboxNode(const State& s)
{
    ZoneCaseWriter w(w2_z02_n020::kKey, {2, 2, 20});
    w.Object("m_mailbox_panel", ZoneKind::Panel).Object("m_mailbox_panel_video", ZoneKind::Video);
    w.Variable("m_mailbox_last_frame", KeyFrame("mailbox_kf", kMailboxClosedFrame));
    w.Unused("m_mailboxHotspot", ZoneKind::LinkNode).Object("m_mailboxRail", ZoneKind::Rail);
    w.Object("m_h_to_w2_z02_n021", ZoneKind::Hotspot);
    w.Variable("m_mailBox_open_variable", BoolRow("linking_chamber_mailbox_open", s.mailboxOpen));
    return w.Done();
}

BehaviourCase BookCloseUp()
{
    ZoneCaseWriter w(w2_z02_n012::kKey, {2, 2, 12});
    w.Unused("m_rail_book", ZoneKind::Rail).Unused("m_hotspotRailBook", ZoneKind::LinkNode);
    w.Object("m_linking_book_panel", ZoneKind::Panel).Unused("m_flyby_panel", ZoneKind::Panel);
    w.Object("m_flyby_fullscreen_panel", ZoneKind::Panel).Object("m_linking_book_panel_state", ZoneKind::Video);
    w.UnusedArray("m_flyby_panel_state", 2, ZoneKind::Video).Object("m_flyby_fullscreen_panel_state", ZoneKind::Video);
    w.Variable("m_linking_book_panel_state_kf", KeyFrame("book_kf", 1)).Object("m_h_to_w4_z01_n010", ZoneKind::Hotspot);
    return w.Done();
}

BehaviourCase RockNode(const State& s)
{
    ZoneCaseWriter w(w2_z02_n070::kKey, {2, 2, 70});
    w.Object("m_h_to_w2_z02_n071", ZoneKind::Hotspot).Object("m_rock_panel", ZoneKind::Panel);
    w.Objects("m_rock_panel_state", 2, ZoneKind::Video).Variable("m_rock_panel_state_kf", KeyFrame("rock_kf", 1));
    w.Unused("m_crab_panel_state", ZoneKind::Video).Object("m_crab_panel", ZoneKind::Panel);
    w.Unused("m_rock_rail", ZoneKind::Rail).Object("m_rock_hotspot", ZoneKind::LinkNode);
    w.Variable("m_rock_pulledVariable", BoolRow("roche_pushed", s.rockPulled));
    // Written out in full because the crab's state is a number with several values, where BoolRow
    // would make a flag.
    w.Variable("m_crab_stateVariable", {General("w2_z02_n070_crab_state"), TVValueKind::U32, s.crab});
    return w.Done();
}

BehaviourCase ParasailNode(const State& s)
{
    ZoneCaseWriter w(w2_z02_n190::kKey, {2, 2, 190});
    w.Object("m_h_to_w2_z12_n010", ZoneKind::Hotspot).Unused("m_h_to_w2_z02_n230", ZoneKind::Hotspot);
    w.Unused("m_parasail_panel", ZoneKind::Panel).Object("m_plante_panel", ZoneKind::Panel);
    w.Object("m_parasail_shaking_panel", ZoneKind::Panel).Unused("m_parasail_panel_video", ZoneKind::Video);
    // The two elements are named one by one because they are declared differently: the first as an
    // object the test looks up, the second as unused.
    w.Object("m_plante_panel_video[0]", ZoneKind::Video).Unused("m_plante_panel_video[1]", ZoneKind::Video);
    w.Object("m_parasail_shaking_panel_video", ZoneKind::Video).Object("m_layer_default", ZoneKind::Cube);
    w.Variable("m_joyrideDoneVariable", BoolRow("parasail_joyride_done", s.joyrideDone));
    w.Number("m_layer[0]", "string", "before_joyride").Number("m_layer[1]", "string", "after_joyride");
    return w.Done();
}

BehaviourCase PlanNode()
{
    ZoneCaseWriter w(w2_z02_n230::kKey, {2, 2, 230});
    w.Objects("m_plan_panel", 2, ZoneKind::Panel).Objects("m_plan_panel_state", 2, ZoneKind::Video);
    w.Unused("m_plan_rail", ZoneKind::Rail).Unused("m_plan_hotspot", ZoneKind::LinkNode).Number("m_plan_fps", "u32", "12");
    return w.Done();
}

BehaviourCase WallNode(const State& s)
{
    ZoneCaseWriter w(w2_z02_breaking_wall::kKey, {2, 2, 13});
    w.Object("m_wall_panel", ZoneKind::Panel).Object("m_wall_panel_video", ZoneKind::Video);
    w.Variable("m_wall_panel_video_kf", KeyFrame("wall_kf", kWallBrokenFrame));
    w.Variable("m_wall_broken_variable", BoolRow("linking_chamber_wall_broken", s.wallBroken));
    w.Unused("m_h_to_w2_z02_n013", ZoneKind::Hotspot);
    return w.Done();
}

// The bounds are text in milliseconds. An empty minimum leaves out both members, whatever the
// maximum says, and so gives the case with no bounds at all.
BehaviourCase ElectricSound(std::string_view minimum, std::string_view maximum)
{
    ZoneCaseWriter w(w2_z02_electricsnd::kKey, {2, 2, 10});
    w.Object("m_electric_sound", ZoneKind::Sound);
    if (!minimum.empty())
        w.Number("m_min_timer_length", "f32", std::string(minimum)).Number("m_max_timer_length", "f32", std::string(maximum));
    return w.Done();
}

bool PanelEnabled(BehaviourTestBed& bed, std::string_view member) { return ObjectShown(bed, member); }

// A missing video gives 0. The frames expected in these tests are 1, 23 or 31, so the comparison
// fails cleanly and no null is followed.
std::uint32_t FrameOf(BehaviourTestBed& bed, std::string_view member)
{
    const TVVideo* video = VideoNamed(bed, member);
    return video != nullptr ? video->CurrentFrame() : 0;
}

TEST(Zone02FogHorn, SetsItsRailAtOnceAndTheMailboxAndBookAFrameLater)
{
    struct Row {
        std::string_view name;
        State state;
        TVNodeLocation from;
        bool picture;
        bool mailboxClosed;
    };
    // The picture needs the podium up and an arrival from n011 or n013 of this zone. n014 fails on
    // the node, n012 of zone 03 on the zone, and the last row on the podium, so each part of the
    // condition is broken by itself.
    const Row rows[] = {
        {"podium up, from n011, mailbox closed", {.podiumUp = true}, {2, 2, 11}, true, true},
        {"podium up, from n013, mailbox open", {.podiumUp = true, .mailboxOpen = true}, {2, 2, 13}, true, false},
        {"podium up, from n014", {.podiumUp = true}, {2, 2, 14}, false, true},
        {"podium up, from n012 of zone 03", {.podiumUp = true}, {2, 3, 12}, false, true},
        {"podium down, from n012", {}, {2, 2, 12}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = FogHornNode(row.state);
        BehaviourTestBed bed;
        // The steps are written out because the node the player comes from must be loaded between
        // setting the state and loading the case. The state goes in before both loads, since the
        // node reads it when it is activated.
        c.prepare(bed);
        bed.SetState(c.state);
        bed.Load(row.from);
        bed.Load(c.node, RecipeOf(c));
        EXPECT_EQ(ShownOn(bed, "m_foghorn_panel"), ObjectNamed(bed, "m_foghorn_panel_video"));
        const TVRail* fogHorn = bed.Find<TVRail>("m_fogHornRail");
        ASSERT_NE(fogHorn, nullptr);
        // Without this a rail of no segments would pass the loop below unchecked.
        ASSERT_GT(fogHorn->SegmentCount(), 0u);
        for (std::size_t i = 0; i < fogHorn->SegmentCount(); ++i)
            EXPECT_EQ(fogHorn->SegmentValues(i), (std::array<float, 2>{0.1f, 0.0f}));
        // The load has already activated the node, so an empty panel here shows that the mailbox
        // part waits for the first frame, while the fog horn's panel and rail were set during the
        // load.
        EXPECT_EQ(ShownOn(bed, "m_mailbox_panel"), nullptr) << "not before the first frame";

        bed.Frame();
        EXPECT_EQ(ShownOn(bed, "m_mailbox_panel"), ObjectNamed(bed, "m_mailbox_panel_video"));
        EXPECT_EQ(FrameOf(bed, "m_mailbox_panel_video"), row.mailboxClosed ? kMailboxClosedFrame : 1u);
        // At this node the way to n011 is there while the mailbox is closed. A closed mailbox also
        // puts its video on frame 23 and its rail at 1; an open one shows frame 1 and leaves the
        // rail at its start.
        EXPECT_EQ(ObjectShown(bed, "m_h_to_w2_z02_n011"), row.mailboxClosed);
        EXPECT_FLOAT_EQ(RailAt(bed, "m_mailboxRail"), row.mailboxClosed ? 1.0f : kZoneRailStart);
        EXPECT_EQ(ShownOn(bed, "m_linkingbook_panel"),
                  ObjectNamed(bed, row.picture ? "m_linkingbook_panel_texture" : "m_linkingbook_panel_video"));
        // The picture and the way to n012 come together, and the panel is disabled exactly when
        // they do. Otherwise the panel stays enabled with the video on it and the way is shut.
        EXPECT_EQ(PanelEnabled(bed, "m_linkingbook_panel"), !row.picture);
        EXPECT_EQ(ObjectShown(bed, "m_h_to_w2_z02_n012"), row.picture);

        // Once: a later change of the variable shows at the next load only.
        bed.State(General("linking_chamber_mailbox_open"))->Value()->SetBool(row.mailboxClosed);
        // The flag started as the opposite of mailboxClosed, so the line above has just reversed
        // it. Three more frames would expose a node that went on reading it.
        bed.Frames(3);
        EXPECT_EQ(ObjectShown(bed, "m_h_to_w2_z02_n011"), row.mailboxClosed);
    }
}

TEST(Zone02Mailbox, OpensTheWayOnInTheOppositeSenseToTheFogHornNode)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        auto bed = LoadedCase(MailboxNode({.mailboxOpen = open}));
        EXPECT_EQ(ShownOn(*bed, "m_mailbox_panel"), nullptr);
        bed->Frame();
        EXPECT_EQ(ShownOn(*bed, "m_mailbox_panel"), ObjectNamed(*bed, "m_mailbox_panel_video"));
        // The reverse of the fog horn node: here an open mailbox shows the way on, there it hides
        // it. Sharing one rule between the two nodes would break one of them.
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z02_n021"), open);
        EXPECT_EQ(FrameOf(*bed, "m_mailbox_panel_video"), open ? 1u : kMailboxClosedFrame);
        EXPECT_FLOAT_EQ(RailAt(*bed, "m_mailboxRail"), open ? kZoneRailStart : 1.0f);
    }
}

TEST(Zone02FogHorn, AMailboxRailWithoutPointsIsRefusedAndStays)
{
    // The default state has the mailbox closed, which is the state that moves the rail, so the
    // refusal is really reached.
    auto bed = LoadedCase(FogHornNode({}, ZoneKind::PointlessRail));
    bed->Frame();
    EXPECT_FLOAT_EQ(RailAt(*bed, "m_mailboxRail"), kZoneRailStart);
    EXPECT_NE(bed->LogSinceStart().find("RailGotoPoint"), std::string::npos) << bed->LogSinceStart();
    // The refused rail does not stop the rest of the mailbox step: the video still gets its closed
    // frame.
    EXPECT_EQ(FrameOf(*bed, "m_mailbox_panel_video"), kMailboxClosedFrame);
}

TEST(Zone02Rock, ThePulledRockOpensTheWayAndOnlyCrabStateThreeFreesTheRock)
{
    struct Row {
        bool pulled;
        std::int64_t crab;
        bool rockFree;
    };
    // The pulled flag and the crab are independent, as {true, 0} and {false, 3} show. The values 2
    // and 0xFFFFFFFF rule out a test for at least 3 or for the bits of 3; nothing but equality
    // passes every row.
    const Row rows[] = {{false, 0, false}, {true, 0, false}, {false, 2, false},
                        {true, 3, true},   {false, 3, true}, {true, 0xFFFFFFFF, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("pulled " + std::to_string(row.pulled) + ", crab " + std::to_string(row.crab));
        auto bed = LoadedCase(RockNode({.rockPulled = row.pulled, .crab = row.crab}));
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z02_n071"), row.pulled);
        EXPECT_EQ(ShownOn(*bed, "m_rock_panel"), ObjectNamed(*bed, row.pulled ? "m_rock_panel_state[1]" : "m_rock_panel_state[0]"));
        EXPECT_EQ(ObjectShown(*bed, "m_rock_hotspot"), row.rockFree);
        // The crab's panel and the rock's hotspot exclude each other: while the crab is in any
        // state but 3 its panel is enabled and the rock cannot be used.
        EXPECT_EQ(PanelEnabled(*bed, "m_crab_panel"), !row.rockFree);
    }
}

TEST(Zone02Parasail, BeforeTheJoyrideMovesThePlantAndSailAndShutsTheWayAfterOnlyTheLayer)
{
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "joyride done" : "before the joyride");
        auto bed = LoadedCase(ParasailNode({.joyrideDone = done}));
        const auto* node = bed->Find<w2_z02_n190>(w2_z02_n190::kKey);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->LayerBefore(), "before_joyride");
        EXPECT_EQ(node->LayerAfter(), "after_joyride");
        EXPECT_EQ(ObjectShown(*bed, "m_h_to_w2_z12_n010"), done);
        // Before the joyride both videos are on their panels, playing, looping and of the moving
        // type. Afterwards the panels hold nothing and the videos keep type 0, so they were not
        // set up at all.
        for (const auto& [panel, member] : {std::pair{"m_plante_panel", "m_plante_panel_video[0]"},
                                            std::pair{"m_parasail_shaking_panel", "m_parasail_shaking_panel_video"}}) {
            const TVVideo* video = VideoNamed(*bed, member);
            EXPECT_EQ(ShownOn(*bed, panel), done ? nullptr : video);
            EXPECT_EQ(video->IsPlaying(), !done);
            EXPECT_EQ(video->Looping(), !done);
            EXPECT_EQ(video->OptimizationType(), done ? 0u : w2_z02_n190::kMovingType);
        }
        // Leaving with the moving videos of type 3 playing.
        bed->Load({2, 2, 230});
        bed->Frames(3);
        EXPECT_EQ(bed->CurrentNode(), (TVNodeLocation{2, 2, 230}));
    }
}

TEST(Zone02Nodes, TheCloseUpPlanAndWallShowTheirState)
{
    {
        SCOPED_TRACE("the linking book close-up");
        auto bed = LoadedCase(BookCloseUp());
        EXPECT_EQ(ShownOn(*bed, "m_linking_book_panel"), ObjectNamed(*bed, "m_linking_book_panel_state"));
        // The close-up opens with the way to the next age shut, and the full screen panel already
        // holds its video while staying invisible.
        EXPECT_FALSE(ObjectShown(*bed, "m_h_to_w4_z01_n010"));
        EXPECT_EQ(ShownOn(*bed, "m_flyby_fullscreen_panel"), ObjectNamed(*bed, "m_flyby_fullscreen_panel_state"));
        EXPECT_FALSE(DrawableVisible(*bed, "m_flyby_fullscreen_panel"));
    }
    {
        SCOPED_TRACE("the plan");
        auto bed = LoadedCase(PlanNode());
        EXPECT_EQ(ShownOn(*bed, "m_plan_panel[0]"), ObjectNamed(*bed, "m_plan_panel_state[0]"));
        EXPECT_TRUE(VideoNamed(*bed, "m_plan_panel_state[0]")->IsPlaying());
        EXPECT_EQ(ShownOn(*bed, "m_plan_panel[1]"), ObjectNamed(*bed, "m_plan_panel_state[1]"));
        // Both plan panels get their videos at once, but just the first is enabled, drawn and
        // playing; the second waits with its video stopped.
        EXPECT_FALSE(VideoNamed(*bed, "m_plan_panel_state[1]")->IsPlaying());
        EXPECT_TRUE(PanelEnabled(*bed, "m_plan_panel[0]"));
        EXPECT_FALSE(PanelEnabled(*bed, "m_plan_panel[1]"));
        EXPECT_TRUE(DrawableVisible(*bed, "m_plan_panel[0]"));
        EXPECT_FALSE(DrawableVisible(*bed, "m_plan_panel[1]"));
    }
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "the wall broken" : "the wall whole");
        auto bed = LoadedCase(WallNode({.wallBroken = broken}));
        EXPECT_EQ(ShownOn(*bed, "m_wall_panel"), ObjectNamed(*bed, "m_wall_panel_video"));
        // A broken wall takes the frame from its key frame variable, 31, while a whole wall stays
        // on frame 1 even though that variable holds 31 then too.
        EXPECT_EQ(FrameOf(*bed, "m_wall_panel_video"), broken ? kWallBrokenFrame : 1u);
    }
}

TEST(Zone02ElectricSound, PlaysAtTheFirstFrameThenAfterRandomGapsWithinItsBounds)
{
    struct Row {
        std::string_view name;
        std::string_view minimum, maximum;  // milliseconds; empty: no members
        // In seconds, the smaller and the larger bound whichever member holds them. The check on
        // the members compares sums for this reason: 5000 and 2000 give 5 + 2, the same 7 as 2 +
        // 5. A second division by 1000 would fail it.
        double shortest, longest;
    };
    const Row rows[] = {
        {"2000 to 5000", "2000", "5000", 2.0, 5.0},
        {"0 and 0: every frame", "0", "0", 0.0, 0.0},
        {"no bounds: every frame", "", "", 0.0, 0.0},
        {"max below min: in (max, min]", "5000", "2000", 2.0, 5.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = ElectricSound(row.minimum, row.maximum);
        auto bed = LoadedCase(c);
        const auto* node = bed->Find<w2_z02_electricsnd>(w2_z02_electricsnd::kKey);
        ASSERT_NE(node, nullptr);
        // Divided once, by the one activation.
        EXPECT_FLOAT_EQ(node->MinSeconds() + node->MaxSeconds(), static_cast<float>(row.shortest + row.longest));
        const RecordingSound* sound = bed->sound.Sound(ObjectOf("m_electric_sound"));
        ASSERT_NE(sound, nullptr);
        // 60 seconds at 20 ms a frame, so even the longest gap of 5 seconds comes round several
        // times.
        constexpr int kFrames = 3000;
        std::size_t plays = 0;
        double last = 0;
        for (int frame = 1; frame <= kFrames; ++frame) {
            bed->Frame();
            const double now = frame * BehaviourTestBed::kFrameStep;
            // The count of starts is compared with the one already seen, so frames without a new
            // play are passed over and the gap is measured between plays.
            if (sound->Starts() == plays)
                continue;
            ASSERT_EQ(sound->Starts(), plays + 1) << "at most one play a frame";
            if (plays == 0) {
                EXPECT_EQ(frame, 1);
            } else {
                // Each gap ends at the first frame the countdown has run out.
                const double gap = std::max(row.shortest, BehaviourTestBed::kFrameStep);
                EXPECT_GE(now - last, gap - 1e-3);
                // A countdown that runs out between two frames is noticed at the next, so a gap
                // may exceed its bound by one frame: 5 s becomes at most 5.02 s. The extra 1e-3
                // covers rounding.
                EXPECT_LE(now - last, row.longest + BehaviourTestBed::kFrameStep + 1e-3);
            }
            plays = sound->Starts();
            last = now;
        }
        if (row.longest == 0) {
            // With bounds of 0 the countdown has run out at every frame, so 3000 frames give 3000
            // plays.
            EXPECT_EQ(plays, static_cast<std::size_t>(kFrames));
        }
    }
}

TEST(Zone02Nodes, BadDataEndsInItsFallbackWithoutACrash)
{
    // The fog horn node appears twice, with its flags down and up, and the rock and the wall in
    // their changed states, so that bad data also meets the branches the default state does not
    // take.
    const BehaviourCase cases[] = {FogHornNode({}), FogHornNode({.podiumUp = true, .mailboxOpen = true}), BookCloseUp(),
                                   MailboxNode({}), RockNode({.crab = 3}), ParasailNode({}), PlanNode(),
                                   WallNode({.wallBroken = true}), ElectricSound("2000", "5000")};
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        ExpectBindsAndStaysInItsNode(c);
    }
}

TEST(Zone02Nodes, TheTabsEditsReachTheNodesAfterAReload)
{
    {
        SCOPED_TRACE("mailbox");
        auto bed = LoadedCase(MailboxNode({}));
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        VorerSetMailboxOpened(v, true);
        bed->Reload();
        // The mailbox is set up one frame after activation, so this block needs a frame after the
        // reload; the others check what activation itself has done.
        bed->Frame();
        EXPECT_TRUE(ObjectShown(*bed, "m_h_to_w2_z02_n021"));
    }
    {
        SCOPED_TRACE("crab and rock");
        auto bed = LoadedCase(RockNode({}));
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        // The rock's hotspot appears at crab state 3 alone, so the check below also holds this
        // edit to writing exactly that value.
        VorerSetCrabGone(v, true);
        VorerSetSmallRockMoved(v, true);
        bed->Reload();
        EXPECT_TRUE(ObjectShown(*bed, "m_rock_hotspot"));
        EXPECT_TRUE(ObjectShown(*bed, "m_h_to_w2_z02_n071"));
    }
    {
        SCOPED_TRACE("parasail");
        auto bed = LoadedCase(ParasailNode({}));
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        VorerSetParasailJoyrideDone(v, true);
        bed->Reload();
        EXPECT_TRUE(ObjectShown(*bed, "m_h_to_w2_z12_n010"));
        // The joyride was not done at the first load, so this video was playing then; the reload
        // has to leave it stopped.
        EXPECT_FALSE(VideoNamed(*bed, "m_parasail_shaking_panel_video")->IsPlaying());
    }
    {
        SCOPED_TRACE("wall");
        auto bed = LoadedCase(WallNode({}));
        StateTabBinding binding(bed->scene);
        TVVorerContext v{binding.Slots()};
        VorerSetWallBroken(v, true);
        bed->Reload();
        // The edit changes the flag alone. The frame comes from the key frame row that WallNode
        // stored, so 31 shows that the node combined the two after the reload.
        EXPECT_EQ(FrameOf(*bed, "m_wall_panel_video"), kWallBrokenFrame);
    }
}

}  // namespace
}  // namespace vt::gametest::vorer
