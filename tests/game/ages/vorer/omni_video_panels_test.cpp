// Zone 03's omni panels: the triplet of each sequence state, the choices of
// the two node classes, the chain of triplets the panel-1 stops drive (one
// chain, ending with the warning, surviving frameless clips), the n030
// panels by the node the player came from, bad data, and the Vorer tab's
// warning reaching the panels after a reload.
#include "game/ages/vorer/omni_video_panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/model/state_rules/vorer_rules.h"
#include "core/object/state_variable.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vorer/bridge_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest::vorer {
namespace {

constexpr std::string_view kWarningPath = "global.state.comm1_puzzle.isPlayerSendWarning";
constexpr std::string_view kSolvedPath = "global.state.vorer_puzzle_state.m_com1_done";
// A key that only OmniCase's preparation registers, for the test class below.
constexpr std::string_view kFixedKey = "test_fixed_omni";
// At 15 frames a second a clip of 6 frames lasts 0.4 s; the frame counts in the tests below rest
// on this.
constexpr std::uint32_t kClipFrames = 6;

std::string At(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

// The omni base with the state a test sets: the triplet table alone.
class FixedOmni final : public OmniVideoBase {
public:
    explicit FixedOmni(const TVBehaviourContext& context) : OmniVideoBase(context) {}
    // These are static because the bed creates the object during the load, before a test could
    // reach it. Set both before each load: they keep their values from one row or test to the
    // next.
    static inline std::uint32_t nextState = 0;
    static inline bool nextPending = false;

private:
    // Every choice writes the same two values again, so a clip owed by the triplet just played is
    // overwritten if a second choice is made.
    void ChooseNextState() override
    {
        m_state = nextState;
        m_pending = nextPending;
    }
};

using FramesOf = std::function<std::uint32_t(std::string_view object)>;

// The panels and clips of an omni class in `node`, each clip's frames by
// `frames`; the warning a bool of the Vorer tab's.
BehaviourCase OmniCase(std::string_view key, TVNodeLocation node, bool warned = false,
                       FramesOf frames = [](std::string_view) { return kClipFrames; })
{
    BehaviourCase c;
    c.key = std::string(key);
    c.node = node;
    // For node 70 of zone 03 in world 2 this gives w2_z03_n070. with the dot, the form
    // PanelsFrom030 spells out by hand.
    const std::string prefix = TVNodeLoader::NodeName(node.world, node.zone, node.node) + ".";
    std::vector<std::string> panels;
    std::vector<std::string> clips;
    // Records each object twice: its plain name for the builder and its full path in the member
    // line. ObjectOf turns a member such as m_videoOmni2[0] into the object name m_videoOmni2_0.
    const auto add = [&](std::string_view member, std::vector<std::string>& into) {
        into.push_back(ObjectOf(member));
        c.members.push_back({std::string(member), "string", prefix + ObjectOf(member)});
    };
    c.members.push_back({"m_isPlayerSendWarningVariable", "string", std::string(kWarningPath)});
    c.state.push_back({std::string(kWarningPath), TVValueKind::Bool, warned});
    // Panels are counted from 0 but the clip members from 1: m_videoOmni1 belongs to panel 0,
    // m_videoOmni2 to panel 1 and m_videoOmni3 to panel 2.
    for (std::size_t i = 0; i < OmniVideoBase::kPanels; ++i)
        add(At("m_panelOmni", i), panels);
    for (std::size_t i = 0; i < OmniVideoBase::kPanel0Clips; ++i)
        add(At("m_videoOmni1", i), clips);
    for (std::size_t i = 0; i < OmniVideoBase::kPanel1Clips; ++i)
        add(At("m_videoOmni2", i), clips);
    for (std::size_t i = 0; i < OmniVideoBase::kPanel2Clips; ++i)
        add(At("m_videoOmni3", i), clips);
    // Everything is captured by value, because the builder runs during a later load, when the
    // locals of this function are gone.
    c.objects = [panels, clips, frames](NodeBuilder& b) {
        for (const std::string& name : panels)
            b.Panel(name);
        for (const std::string& name : clips)
            b.Video(name, frames(name));
    };
    // Only the test class needs registering. For the other keys prepare stays empty, so a test may
    // call it directly only with kFixedKey.
    if (key == kFixedKey)
        c.prepare = [](BehaviourTestBed& bed) { bed.Offer<FixedOmni>(std::string(kFixedKey)); };
    return c;
}

// Which clip of `member` a panel shows and plays: its index, -1 for none.
int PlayingOn(BehaviourTestBed& bed, std::size_t panel, std::string_view member, std::size_t clips)
{
    // The result is -1 in three cases: an empty panel, an object that is none of these clips, and
    // a clip that is shown but no longer plays. The null check keeps an empty panel from matching
    // a clip that is missing too.
    TVBase* shown = ShownOn(bed, At("m_panelOmni", panel));
    for (std::size_t i = 0; i < clips; ++i)
        if (shown != nullptr && shown == ObjectNamed(bed, At(member, i)))
            return VideoNamed(bed, At(member, i))->IsPlaying() ? static_cast<int>(i) : -1;
    return -1;
}

struct Triplet {
    int panel0, panel1, panel2;
    bool operator==(const Triplet&) const = default;
};

Triplet TripletOf(BehaviourTestBed& bed)
{
    return {PlayingOn(bed, 0, "m_videoOmni1", OmniVideoBase::kPanel0Clips),
            PlayingOn(bed, 1, "m_videoOmni2", OmniVideoBase::kPanel1Clips),
            PlayingOn(bed, 2, "m_videoOmni3", OmniVideoBase::kPanel2Clips)};
}

OmniVideoBase* Omni(BehaviourTestBed& bed, std::string_view key) { return bed.Find<OmniVideoBase>(key); }

// Records every stop of the panel-1 clips, after the behaviour's handler.
struct StopCounter {
    int stops = 0;
    void OnStop(TVBase*, std::uint32_t) { ++stops; }
    // Call it after the load, since the clips exist only then. The handlers keep this counter's
    // address, so it must not be moved or destroyed while frames still run.
    void Listen(BehaviourTestBed& bed)
    {
        for (std::size_t i = 0; i < OmniVideoBase::kPanel1Clips; ++i)
            VideoWaitSignalStop(ObjectNamed(bed, At("m_videoOmni2", i)), TVNotifyEvent::Bind<&StopCounter::OnStop>(this));
    }
};

TEST(OmniVideoPanels, PlaysTheTripletOfEachStateAndOwesClipSixAfterClipFive)
{
    struct Row {
        std::string_view name;
        std::uint32_t state;
        bool pendingBefore;
        // One field serves two kinds of draw: in state 0 the index out of two clips, in state 1 a
        // chance between 0 and 1. With -1 nothing is scripted.
        double draw;  // the draw panel 0 takes, if any: the index or the chance
        Triplet triplet;
        bool pendingAfter;
    };
    // In state 1 the limit lies at 0.35: 0.35 itself takes the short clip 3, while 0.34 takes clip
    // 5 and owes clip 6. State 1 settles the debt by playing clip 6; states 3 and 4 leave panel 0
    // alone and carry the debt on. State 5 plays the same triplet as state 0 with its first clip.
    const Row rows[] = {
        {"state 0, first clip", 0, false, 0, {0, 0, 4}, false},
        {"state 0, second clip", 0, false, 1, {1, 0, 4}, false},
        {"state 1, short clip", 1, false, 0.35, {3, 4, 0}, false},
        {"state 1, long clip owes the next", 1, false, 0.34, {5, 4, 0}, true},
        {"state 1 with a clip owed", 1, true, -1, {6, 4, 0}, false},
        {"state 2", 2, false, -1, {2, 1, 1}, false},
        {"state 3", 3, false, -1, {4, 2, 3}, false},
        {"state 3 keeps panel 0 while owed", 3, true, -1, {-1, 2, 3}, true},
        {"state 4", 4, false, -1, {5, 3, 2}, false},
        {"state 4 keeps panel 0 while owed", 4, true, -1, {-1, 3, 2}, true},
        {"state 5", 5, false, -1, {0, 0, 4}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixedOmni::nextState = row.state;
        FixedOmni::nextPending = row.pendingBefore;
        const BehaviourCase c = OmniCase(kFixedKey, {2, 3, 70});
        auto bed = std::make_unique<BehaviourTestBed>();
        c.prepare(*bed);
        bed->SetState(c.state);
        NodeLoad load = bed->BeginLoad(c.node, RecipeOf(c));
        // Stops the load when the members are bound but activation has not run, so the scripted
        // draw is waiting when activation picks the clip for panel 0.
        load.Through(LoadStep::BindMembers);
        if (row.state == 0 && row.draw >= 0)
            bed->ScriptNextDraw(2, static_cast<std::uint32_t>(row.draw));
        else if (row.state == 1 && row.draw >= 0)
            bed->ScriptNextFloat(row.draw);
        load.Finish();
        EXPECT_EQ(TripletOf(*bed), row.triplet);
        EXPECT_EQ(Omni(*bed, kFixedKey)->Pending(), row.pendingAfter);
    }
}

TEST(OmniVideoPanels, EachNodeClassChoosesItsStatesAndStartsNothingOnceWarned)
{
    struct Row {
        std::string_view name;
        std::string_view key;
        bool warned;
        std::uint32_t activateDraw;  // Next(3) at activation (n020_070_072)
        std::uint32_t startDraw;     // Next(3) at the node-loaded event (n020_070_072)
        std::uint32_t state;
        std::uint32_t counter;
        Triplet triplet;
    };
    // In the first row activation draws 0 and the node-loaded event 2, so state 2 proves that the
    // later choice wins. When warned, n020_070_072 still records a state, whereas n071 leaves
    // state and counter at 0.
    const Row rows[] = {
        {"n020_070_072: the node-loaded triplet replaces the first", w2_z03_n020_070_072::kKey, false, 0, 2, 2, 0, {2, 1, 1}},
        {"n020_070_072 warned: a state chosen, nothing played", w2_z03_n020_070_072::kKey, true, 0, 2, 2, 0, {-1, -1, -1}},
        {"n071: state 3 first, counter 8", w2_z03_n071::kKey, false, 0, 0, 3, 8, {4, 2, 3}},
        {"n071 warned: nothing chosen or played", w2_z03_n071::kKey, true, 0, 0, 0, 0, {-1, -1, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = OmniCase(row.key, {2, 3, 70}, row.warned);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        load.Through(LoadStep::BindMembers);
        bed.ScriptNextDraw(3, row.activateDraw);
        // Runs activation, which takes the first draw, but stops short of the node-loaded event.
        // The second draw can therefore be scripted separately for the restart.
        load.Through(LoadStep::CameraReset);
        bed.ScriptNextDraw(3, row.startDraw);
        load.Finish();
        const OmniVideoBase* omni = Omni(bed, row.key);
        ASSERT_NE(omni, nullptr);
        EXPECT_EQ(omni->SequenceState(), row.state);
        EXPECT_EQ(omni->ChoiceCounter(), row.counter);
        EXPECT_EQ(TripletOf(bed), row.triplet);
        // Nothing later starts a clip when warned.
        bed.Frames(60);
        // Without the warning the chain has gone on to other triplets during these frames, so only
        // the warned rows can be compared with the start.
        if (row.warned) {
            EXPECT_EQ(TripletOf(bed), row.triplet);
        }
    }
}

TEST(OmniVideoPanels, APanelOneStopStartsOneTripletAndAnOwedClipFollowsInTheNextChoice)
{
    const BehaviourCase c = OmniCase(w2_z03_n020_070_072::kKey, {2, 3, 72});
    // States and clips are drawn at random here. Twenty fixed seeds vary the sequences while
    // keeping each failure repeatable.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        BehaviourTestBed bed;
        // The seed has to be set before the load, since the load already draws the first states.
        bed.random.Seed(seed);
        bed.SetState(c.state);
        bed.Load(c.node, RecipeOf(c));
        OmniVideoBase* omni = Omni(bed, c.key);
        ASSERT_NE(omni, nullptr);
        StopCounter counter;
        counter.Listen(bed);
        // Every clip lasts 6 frames of 15 a second: a triplet each 0.4 s, one chain.
        int triplets = 0;
        bool owed = omni->Pending();
        for (int frame = 0; frame < 200; ++frame) {
            // A new triplet is noticed by the rise in the stop count over one frame. By the end of
            // that frame the behaviour's handler has already started the next one, so the state
            // and clips read below are the new ones.
            const int before = counter.stops;
            bed.Frame();
            if (counter.stops == before)
                continue;
            ++triplets;
            // The debt was read after the previous choice. If there was one, this choice must be
            // state 1 with clip 6 on panel 0, and only then is the flag read again for the next
            // round.
            if (owed) {
                EXPECT_EQ(omni->SequenceState(), 1u);
                EXPECT_EQ(TripletOf(bed).panel0, 6);
            }
            owed = omni->Pending();
        }
        // Two chains would double it.
        EXPECT_GE(triplets, 7);
        // The bounds are less than a factor of two apart: twice the lowest accepted count is 14,
        // already above 13, so a doubled chain cannot pass.
        EXPECT_LE(triplets, 13);
    }
}

TEST(OmniVideoPanels, TheStopOfAClipPanelOneNoLongerShowsStartsNoSecondChain)
{
    // Activation picks state 2 (panel 1: clip 1, short); the node-loaded
    // restart state 0 (panel 1: clip 0, long) while clip 1 still plays.
    const BehaviourCase c = OmniCase(w2_z03_n020_070_072::kKey, {2, 3, 70}, false, [](std::string_view name) {
        // The builder passes object names, not member names, hence _0 where the lookups below use
        // [0].
        return name == "m_videoOmni2_0" ? 60u : 3u;
    });
    BehaviourTestBed bed;
    bed.SetState(c.state);
    NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
    load.Through(LoadStep::BindMembers);
    bed.ScriptNextDraw(3, 2);
    load.Through(LoadStep::CameraReset);
    bed.ScriptNextDraw(3, 0);
    load.Finish();
    // Only panel 1 is compared. In state 0 panel 0's clip comes from a further draw that is not
    // scripted here.
    ASSERT_EQ(TripletOf(bed).panel1, 0);
    bed.Frames(20);  // clip 1 has ended
    EXPECT_FALSE(VideoNamed(bed, "m_videoOmni2[1]")->IsPlaying());
    EXPECT_EQ(TripletOf(bed).panel1, 0);
    EXPECT_GT(VideoNamed(bed, "m_videoOmni2[0]")->CurrentFrame(), 4u) << "clip 0 was not restarted";
}

TEST(OmniVideoPanels, TheWarningSentMidRunLetsTheClipsEndAndStartsNoMore)
{
    const BehaviourCase c = OmniCase(w2_z03_n020_070_072::kKey, {2, 3, 20});
    auto bed = LoadedCase(c);
    bed->Frames(30);
    ASSERT_NE(TripletOf(*bed).panel1, -1);
    // Written straight into the live state, without a reload. The clips already running are not
    // cut off; the warning takes effect when panel 1 stops and no next triplet is started. The 30
    // frames that follow outlast a clip of 6.
    bed->State(kWarningPath)->Value()->SetBool(true);
    bed->Frames(30);
    EXPECT_EQ(TripletOf(*bed), (Triplet{-1, -1, -1}));
}

TEST(OmniVideoPanels, FramelessClipsStopOnceAFrameWithoutRecursing)
{
    // With 0 frames a clip ends as soon as it is advanced. If its stop started and at once
    // advanced the next clip, the calls would nest without end; this case shows that each new clip
    // waits for the next tick.
    const BehaviourCase c = OmniCase(w2_z03_n071::kKey, {2, 3, 71}, false, [](std::string_view) { return 0u; });
    auto bed = LoadedCase(c);
    StopCounter counter;
    counter.Listen(*bed);
    constexpr int kFrames = 500;
    bed->Frames(kFrames);
    // Each clip advances once a tick, so each stops at most once a frame.
    EXPECT_GT(counter.stops, 0);
    EXPECT_LE(counter.stops, kFrames * static_cast<int>(OmniVideoBase::kPanel1Clips));
    EXPECT_EQ(bed->CurrentNode(), c.node);
}

BehaviourCase PanelsFrom030(bool solved)
{
    BehaviourCase c;
    c.key = std::string(w2_z03_n030::kKey);
    c.node = {2, 3, 30};
    const std::string prefix = "w2_z03_n030.";
    for (std::size_t i = 0; i < w2_z03_n030::kPanels; ++i) {
        c.members.push_back({At("m_omni_panel", i), "string", prefix + ObjectOf(At("m_omni_panel", i))});
        c.members.push_back({At("m_omni_panel_state", i), "string", prefix + ObjectOf(At("m_omni_panel_state", i))});
    }
    c.members.push_back({"m_plante_panel", "string", prefix + "m_plante_panel"});
    c.members.push_back({"m_last_node_variable", "string", "global.state.dozivaz_general.last_node"});
    c.members.push_back({"m_comm1_puzzle_resolved_variable", "string", std::string(kSolvedPath)});
    // The saved last node is 0 in every case. Where the player came from is set by loading that
    // node first.
    c.state = {{std::string(kSolvedPath), TVValueKind::Bool, solved},
               {"global.state.dozivaz_general.last_node", TVValueKind::U32, std::int64_t{0}}};
    c.objects = [](NodeBuilder& b) {
        for (std::size_t i = 0; i < w2_z03_n030::kPanels; ++i) {
            b.Panel(ObjectOf(At("m_omni_panel", i)));
            b.Video(ObjectOf(At("m_omni_panel_state", i)), kClipFrames);
        }
        b.Panel("m_plante_panel");
    };
    return c;
}

TEST(OmniVideoPanels, Node030ShowsThePanelOfTheNodeThePlayerCameFromWhileUnsolved)
{
    struct Row {
        std::string_view name;
        TVNodeLocation from;
        bool solved;
        bool panel0, panel1;
    };
    // Zone and node both have to match, so node 40 of zone 04 shows nothing, and a solved puzzle
    // keeps the panel empty even from the right node.
    const Row rows[] = {
        {"from n040", {2, 3, 40}, false, true, false},
        {"from n020", {2, 3, 20}, false, false, true},
        {"from n072", {2, 3, 72}, false, false, false},
        {"from n040 of zone 04", {2, 4, 40}, false, false, false},
        {"from n040, solved", {2, 3, 40}, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BehaviourCase c = PanelsFrom030(row.solved);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        bed.Load(row.from);
        bed.Load(c.node, RecipeOf(c));
        // Comparing the match with a bool covers both directions: the panel must show its own
        // video in one row and must not in the others.
        EXPECT_EQ(ShownOn(bed, "m_omni_panel[0]") == ObjectNamed(bed, "m_omni_panel_state[0]"), row.panel0);
        EXPECT_EQ(ShownOn(bed, "m_omni_panel[1]") == ObjectNamed(bed, "m_omni_panel_state[1]"), row.panel1);
    }
}

TEST(OmniVideoPanels, BadDataEndsInItsFallbackWithoutACrash)
{
    const BehaviourCase cases[] = {OmniCase(w2_z03_n020_070_072::kKey, {2, 3, 70}),
                                   OmniCase(w2_z03_n071::kKey, {2, 3, 71}), PanelsFrom030(false)};
    for (const BehaviourCase& c : cases) {
        SCOPED_TRACE(c.key);
        // The untouched case has to bind without complaint first; otherwise the failures of the
        // damaged rows would say nothing about the damage.
        ExpectManifestBindsQuietly(c);
        std::vector<RobustnessCase> rows = RobustnessTable(c);
        // Clips of another class: the panels named where clips belong.
        rows.push_back({"clips of another class", [](BehaviourCase& bc) {
                            std::string panel;
                            // The bracket in m_omni_panel[ matters: without it m_omni_panel_state
                            // would count as a panel as well. The first panel found is used for
                            // all clips.
                            for (const ManifestMember& m : bc.members)
                                if (panel.empty() && (m.name.starts_with("m_panelOmni") || m.name.starts_with("m_omni_panel[")))
                                    panel = m.value;
                            // Every clip member now names an object that exists but is a panel, a
                            // different failure from a name that finds nothing.
                            for (ManifestMember& m : bc.members)
                                if (m.name.starts_with("m_videoOmni") || m.name.starts_with("m_omni_panel_state"))
                                    m.value = panel;
                        }});
        RunRobustnessTable(c, rows, [&c](BehaviourTestBed& bed, const RobustnessCase&) {
            // No picture is expected, only that the load went through and the player is still in
            // the node.
            EXPECT_EQ(bed.CurrentNode(), c.node);
        });
    }
}

TEST(OmniVideoPanels, TheTabsWarningStopsTheTripletsAfterAReload)
{
    const BehaviourCase c = OmniCase(w2_z03_n020_070_072::kKey, {2, 3, 70});
    auto bed = LoadedCase(c);
    // Makes sure a triplet is running before the edit, so the empty one after the reload is due to
    // the warning.
    ASSERT_NE(TripletOf(*bed).panel1, -1);
    StateTabBinding binding(bed->scene);
    TVVorerContext v{binding.Slots()};
    VorerSetWarningSent(v, true);
    // Unlike the warning sent mid-run, this one is in place when the node loads again, so no clip
    // is started at all and there is nothing to wait for.
    bed->Reload();
    EXPECT_EQ(TripletOf(*bed), (Triplet{-1, -1, -1}));
}

}  // namespace
}  // namespace vt::gametest::vorer
