// Davur's bedroom by night loaded in its nodes: the lamps by drawables with
// their halo faders, the lamps as link nodes, the necklace on the floor; the
// tab's lamp and necklace edits reaching the nodes; and bad data.
#include "game/ages/zazuvur/davur_bedroom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/animation/interpolator_object.h"
#include "game/interface/geometry_fader.h"
#include "render/video/video.h"
#include "tests/game/ages/vizev/vizev_node_case.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Builds a manifest and saved state for each kind of bedroom node, loads it with or without the
// halo faders its members name, and checks what the behaviours did to lamps, faders, necklace,
// cabinet, key board and plants. The case builders share the state paths below, so tests and tab
// edits meet on the same variables. SetFlag changes a case and not a loaded bed, so it has to run
// before the load. Faders are not part of a case: Loaded and LoadedBoard add them to the recipe.
// AllCases hands the builders' cases to the two closing tests, and a new builder joins those
// checks by being listed there.
constexpr std::string_view kBedLampPath = "global.state.zazuvur_general.z09_n040_lamp_open";
constexpr std::string_view kDeskLampPath = "global.state.zazuvur_general.z09_n060_lamp_open";
constexpr std::string_view kNecklacePath = "global.state.zazuvur_general.necklace_on_ground";
constexpr std::string_view kBigDoorPath = "global.state.zazuvur_general.z09_n060_door_open";
constexpr std::string_view kDoorsPath = "global.state.zazuvur_general.z09_n060_drawer_open";
constexpr std::string_view kDoorsOpenFramePath = "global.state.zazuvur_keys.z09_n060_doors_open";
// Must differ from kFirstFrame, or doors left shut would look the same as open ones.
constexpr std::uint32_t kDoorsOpenFrame = 6;
// Where a video shown from its start stands after the load's frame.
constexpr std::uint32_t kFirstFrame = 1;
// A range that is neither 0 nor 1 at either end, so a kept range differs both from a zeroed one
// and from full strength. Both ends are exact in binary.
constexpr float kLoadedAlphaMin = 0.25f;
constexpr float kLoadedAlphaMax = 0.75f;
// Used as start and end of the plants' interpolators, so the value is the same on every frame and
// the expected speed does not depend on elapsed time.
constexpr float kSteadyValue = 0.5f;
// The key board's pressed and released key frames.
constexpr std::uint32_t kPressedFrame = 5;
// Keys that are not pressed are expected at frame 1 and not here, so a board that sent them to
// their released frame would fail.
constexpr std::uint32_t kReleasedFrame = 8;

// The bedroom's cases: each object member names an object built under the
// member's own name; a fader, when the case has one, is an
// "aigeometryfader" the recipe loads under the name the member gives, with
// the range kLoadedAlphaMin..kLoadedAlphaMax.
NightCaseWriter BedroomWriter(std::string_view key, std::uint16_t node)
{
    return NightCaseWriter(key, {1, 9, node});
}

// Adds the necklace's panel, video and saved flag under the one shared path. The fader's name is
// left to the caller, because not all nodes with a necklace have a fader for it.
void Necklace(NightCaseWriter& w)
{
    w.Object("m_necklace_panel", NightObject::Panel).Object("m_necklace_panel_state", NightObject::Video);
    w.Flag("m_necklaceOnGround_variable", kNecklacePath);
}

// Builds the member names around the lamp's number: "60" gives "m_lamp60Open_variable",
// "m_lamp60geo[0]" for the lamp, "m_lamp60geo[1]" for its glow and "m_lamp60faders_name". The
// fader is referred to but not built, so it is missing unless the loading code adds it.
void DrawableLamp(NightCaseWriter& w, std::string_view lamp, std::string_view path)
{
    const std::string base = "m_lamp" + std::string(lamp);
    w.Flag(base + "Open_variable", path);
    w.Object(base + "geo[0]", NightObject::Drawable).Object(base + "geo[1]", NightObject::Drawable);
    w.Refer(base + "faders_name", "fader");
}

// Node 10 sees the desk lamp and has no necklace; any other key gets node 40's case, with the bed
// lamp and the necklace. Tests have to set the flag of the lamp the case holds.
BehaviourCase DrawableLampCase(std::string_view key)
{
    if (key == w1_z09_n010::kKey) {
        NightCaseWriter w = BedroomWriter(key, 10);
        DrawableLamp(w, "60", kDeskLampPath);
        w.Object("m_fullscreen_panel", NightObject::Panel).Object("m_fullscreen_panel_state", NightObject::Video);
        return w.Object("m_hotspot", NightObject::Hotspot).Done();
    }
    NightCaseWriter w = BedroomWriter(key, 40);
    w.Object("m_lampclick_panel", NightObject::Panel).Unused({"m_lampclick_cmdblk"});
    DrawableLamp(w, "40", kBedLampPath);
    Necklace(w);
    return w.Done();
}

// The branch goes by the node's number and not by the key, so the two must belong together. Node
// 50 returns early with the bed lamp alone; the others add the desk lamp and a fader for the
// necklace.
BehaviourCase LinkLampCase(std::string_view key, std::uint16_t node)
{
    NightCaseWriter w = BedroomWriter(key, node);
    w.Flag("m_lamp40Open_variable", kBedLampPath).Object("m_lamp40geo", NightObject::Link);
    Necklace(w);
    if (node == 50) {
        BehaviourCase c = w.Done();
        // The node has no desk lamp; the tables set it all the same.
        c.state.push_back({std::string(kDeskLampPath), TVValueKind::Bool, false});
        return c;
    }
    w.Flag("m_lamp60Open_variable", kDeskLampPath).Object("m_lamp60geo", NightObject::Link);
    return w.Refer("m_necklacefader_name", "fader").Done();
}

// Holds the big door, the inner doors and the desk lamp of node 60, with the three sub-nodes
// behind them. Both door flags start from the case's default, so a test that needs them open sets
// them.
BehaviourCase CabinetCase()
{
    NightCaseWriter w = BedroomWriter(w1_z09_n060::kKey, 60);
    w.Flag("m_bigDoorOpen_variable", kBigDoorPath).Flag("m_doorsOpen_variable", kDoorsPath);
    // The open frame comes from a variable in the state, so the expected frame 6 is this case's
    // data.
    w.Variable("m_doors_panel_state_kf_open", kDoorsOpenFramePath, TVValueKind::U32, std::int64_t{kDoorsOpenFrame});
    w.Object("m_panel", NightObject::Panel).Object("m_video", NightObject::Video);
    w.Object("m_button_panel", NightObject::Panel).Object("m_button_panel_state", NightObject::Video);
    w.Object("m_doors_panel", NightObject::Panel).Object("m_doors_panel_state", NightObject::Video);
    w.KeyFrame("m_videoKeyframeOpen").KeyFrame("m_videoKeyframeHalfOpened").KeyFrame("m_videoKeyframeHalfClosed");
    w.Object("m_subnodeHotspot", NightObject::Hotspot).Object("m_subnodeHotspot2", NightObject::Hotspot);
    w.Object("m_subnodeHotspot3", NightObject::Hotspot);
    // These names belong to nodes 61 to 63, the same numbers the cabinet test comes back from.
    w.Number("m_subnodeName", "string", "w1_z09_n061").Number("m_subnodeName2", "string", "w1_z09_n062");
    w.Number("m_subnodeName3", "string", "w1_z09_n063");
    w.Objects("m_railHotspot", NightObject::Link, 2).Objects("m_rail", NightObject::Rail, 2);
    w.Unused({"m_hand", "m_railGrabStartClip", "m_railGrabEndClip", "m_lampclick_cmdblk"});
    w.Number("m_returnSpeed", "f32", "1.5").Object("m_lampclick_panel", NightObject::Panel);
    DrawableLamp(w, "60", kDeskLampPath);
    return w.Done();
}

// Row first, then column: "m_key_panel" with 1 and 2 gives "m_key_panel[1][2]". The manifest and
// the checks both use this order.
std::string KeyName(std::string_view base, std::size_t row, std::size_t column)
{
    return TVAIObject::ElementName(base, {row, column});
}

// The solved board presses the keys on the board's diagonal.
bool Solved(std::size_t row, std::size_t column)
{
    return row == column;
}

// The key board with its two lamps seen as two link nodes each; each lamp's
// faders are "fader40_i" and "fader60_i", the necklace's "fader"; each laser
// block appends its name to the script global "lasers".
BehaviourCase KeyBoardCase()
{
    NightCaseWriter w = BedroomWriter(w1_z09_n030::kKey, 30);
    w.Flag("m_lamp40Open_variable", kBedLampPath).Flag("m_lamp60Open_variable", kDeskLampPath);
    for (std::string_view lamp : {"40", "60"})
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string base = "m_lamp" + std::string(lamp);
            w.Object(TVAIObject::ElementName(base + "geo", {i}), NightObject::Link);
            w.Refer(TVAIObject::ElementName(base + "faders_name", {i}), "fader" + std::string(lamp) + "_" + std::to_string(i));
        }
    w.Objects("m_key_panel", NightObject::Panel, w1_z09_n030::kRows, w1_z09_n030::kColumns);
    w.Objects("m_key_panel_video", NightObject::Video, w1_z09_n030::kRows, w1_z09_n030::kColumns);
    for (std::size_t r = 0; r < w1_z09_n030::kRows; ++r)
        for (std::size_t c = 0; c < w1_z09_n030::kColumns; ++c) {
            // The last index picks the state: 1 is the pressed frame 5, 0 the released frame 8.
            // The path ends in row, column and state, so row 1, column 2, released ends in
            // "key_120".
            for (std::size_t k = 0; k < 2; ++k)
                w.Variable(TVAIObject::ElementName("m_key_panel_video_kf", {r, c, k}),
                           std::string(kKeyFramePrefix) + "z09_n030_key_" + std::to_string(r) + std::to_string(c) +
                               std::to_string(k),
                           TVValueKind::U32, std::int64_t{k == 1 ? kPressedFrame : kReleasedFrame});
            // Entries off the diagonal are not written at all and have to count as false for the
            // board's expected picture to hold.
            if (Solved(r, c))
                w.Number(KeyName("solutionArray", r, c), "bool", "true");
        }
    w.Object("m_descente_panel", NightObject::Panel).Object("m_descente_panel_video", NightObject::Video);
    w.Object("m_fplacebutton_panel", NightObject::Panel).Object("m_fplacebutton_panel_video", NightObject::Video);
    w.Object("m_ctrlpnwin_panel", NightObject::Panel).Objects("m_ctrlpnwin_panel_video", NightObject::Video, 2);
    w.Object("m_necklace_panel", NightObject::Panel).Object("m_necklace_panel_state", NightObject::Video);
    w.Refer("m_necklacefader_name", "fader").Flag("m_amuletOnFloor_variable", kNecklacePath);
    w.Object("m_h_to_w1_z09_n020", NightObject::Hotspot);
    w.Unused({"m_puzzleSolved_variable", "m_lastNode_variable", "m_soundGrabAmulet", "m_descente_panel_video_kf[0]",
              "m_descente_panel_video_kf[1]"});
    // The place the board leads to, node 50 of world 1, zone 6. Coming back from exactly there
    // counts as having gone down, so these three numbers must agree with the rows of the key board
    // test.
    w.Number("m_worldToGo", "u32", "1").Number("m_zoneToGo", "u32", "6").Number("m_nodeToGo", "u32", "50");
    return w
        .Build([](NodeBuilder& b) {
            // Each run appends its own name, so the order of runs shows.
            for (const char* block : {"snd_startleftlazer", "snd_startrightlazer"})
                b.CommandBlock(block, {"lasers = (lasers or '') .. '" + std::string(block) + " '"});
        })
        .Done();
}

BehaviourCase PlantsCase()
{
    NightCaseWriter w = BedroomWriter(w1_z09_plants::kKey, 60);
    for (std::size_t i = 0; i < w1_z09_plants::kPlants; ++i) {
        const std::string interpolator = "m_interpolator_" + std::to_string(i);
        w.Object(TVAIObject::ElementName("m_plant_panel", {i}), NightObject::Panel);
        w.Object(TVAIObject::ElementName("m_plant_panel_state", {i}), NightObject::Video);
        w.Refer(TVAIObject::ElementName("m_interpolator", {i}), interpolator);
        w.Number(TVAIObject::ElementName("m_minFPS", {i}), "u32", std::to_string(10 * (i + 1)));
        w.Number(TVAIObject::ElementName("m_maxFPS", {i}), "u32", "20");
        // Captured by value, since the builder runs after this pass's string is gone.
        w.Build([interpolator](NodeBuilder& b) { b.Interpolator(interpolator, kSteadyValue, kSteadyValue, 1000); });
    }
    return w.Done();
}

// What the name "fader" leads to in the loaded node: a geometry fader, nothing, or an object of a
// different class.
enum class Fader { Present, Missing, Video };

// Loads the case with the chosen kind of fader. The fader is added to the recipe and not to the
// case, so one case serves all three kinds; with Missing the recipe goes through unchanged.
std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, Fader fader)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    NodeRecipe recipe = RecipeOf(c);
    if (fader == Fader::Present)
        recipe.Behaviour(std::string(kGeometryFaderKey),
                         testkit::MemberLines().F32("m_alphaMin", kLoadedAlphaMin).F32("m_alphaMax", kLoadedAlphaMax),
                         "fader");
    else if (fader == Fader::Video)
        recipe.objects = [objects = c.objects](NodeBuilder& b) {
            // This function replaces the recipe's own builder, so the case's objects have to be
            // built here as well or the node would hold nothing but the video.
            objects(b);
            b.Video("fader", 10);
        };
    bed->Load(c.node, recipe);
    return bed;
}

// The path must already be in the case's state; only its value changes.
void SetFlag(BehaviourCase& c, std::string_view path, bool on)
{
    StateOf(c, path).value = on;
}

TEST(DavurBedroom, ALampByDrawablesShowsItsLampGlowAndHaloFader)
{
    struct Row {
        std::string_view key;
        bool on;
        Fader fader;
        bool lampVisible;
        float glowAlpha;
        float alphaMin, alphaMax;  // the fader's range after the load
    };
    // A lamp that is on has its drawable visible, its glow at 1 and the fader at the loaded 0.25
    // to 0.75. One that is off is hidden, with its glow at 0 and the fader's range at 0 to 0. The
    // last two numbers of a row without a fader are not checked.
    const Row rows[] = {
        {w1_z09_n040::kKey, true, Fader::Present, true, 1.0f, kLoadedAlphaMin, kLoadedAlphaMax},
        {w1_z09_n040::kKey, false, Fader::Present, false, 0.0f, 0.0f, 0.0f},
        {w1_z09_n040::kKey, true, Fader::Missing, true, 1.0f, 0, 0},
        {w1_z09_n040::kKey, false, Fader::Missing, false, 0.0f, 0, 0},
        // n010 never saves, so restoring would wipe the halo: it leaves it.
        {w1_z09_n010::kKey, true, Fader::Present, true, 1.0f, kLoadedAlphaMin, kLoadedAlphaMax},
        {w1_z09_n010::kKey, false, Fader::Present, false, 0.0f, 0.0f, 0.0f},
        {w1_z09_n010::kKey, false, Fader::Missing, false, 0.0f, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + (row.on ? " on" : " off") + " fader " +
                     std::to_string(static_cast<int>(row.fader)));
        BehaviourCase c = DrawableLampCase(row.key);
        // The lamp's name and the flag set next are chosen by the same test on the key; if they
        // parted, the row would switch one lamp and look at the other.
        const std::string lamp = row.key == w1_z09_n010::kKey ? "m_lamp60geo" : "m_lamp40geo";
        SetFlag(c, row.key == w1_z09_n010::kKey ? kDeskLampPath : kBedLampPath, row.on);
        auto bed = Loaded(c, row.fader);
        EXPECT_EQ(bed->Find<AlphaDrawable>(ObjectOf(lamp + "[0]"))->IsVisible(), row.lampVisible);
        // The glow is judged by its alpha, the lamp by its visibility: the two drawables are
        // switched in different ways.
        EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>(ObjectOf(lamp + "[1]"))->alpha, row.glowAlpha);
        if (row.fader == Fader::Present) {
            auto* fader = bed->Find<TVAIGeometryFader>("fader");
            ASSERT_NE(fader, nullptr);
            EXPECT_FLOAT_EQ(fader->AlphaMin(), row.alphaMin);
            EXPECT_FLOAT_EQ(fader->AlphaMax(), row.alphaMax);
        }
    }
}

TEST(DavurBedroom, TheBedLampSavesTheRangeItFindsBeforeItCanZeroIt)
{
    BehaviourCase c = DrawableLampCase(w1_z09_n040::kKey);
    SetFlag(c, kBedLampPath, true);
    auto bed = Loaded(c, Fader::Present);
    auto* fader = bed->Find<TVAIGeometryFader>("fader");
    auto* lamp = bed->Find<w1_z09_n040>(w1_z09_n040::kKey);
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(lamp, nullptr);
    // The range moves after the load has already run one activation. A lamp that went back to the
    // range it first found would return 0.25 to 0.75; the new 0.5 to 0.625 has to survive, so the
    // range is taken again at each activation.
    fader->SetAlphaRange(0.5f, 0.625f);
    lamp->Activate();
    EXPECT_FLOAT_EQ(fader->AlphaMin(), 0.5f);
    EXPECT_FLOAT_EQ(fader->AlphaMax(), 0.625f);
}

TEST(DavurBedroom, AFaderOfAnotherClassIsTheInvalidCastAndEndsOnlyThatActivation)
{
    for (std::string_view key : {w1_z09_n010::kKey, w1_z09_n040::kKey}) {
        SCOPED_TRACE(key);
        auto bed = Loaded(DrawableLampCase(key), Fader::Video);
        // The load returns to the test although the cast failed, and the message names the object
        // that did not fit.
        EXPECT_NE(bed->LogSinceStart().find("fader"), std::string::npos) << bed->LogSinceStart();
        EXPECT_GT(bed->Warnings(), 0u);
    }
}

TEST(DavurBedroom, ByDayTheBedLampNodeChangesNothing)
{
    BehaviourCase c = DrawableLampCase(w1_z09_n040::kKey);
    // The case builder does not write this member, so it is added here and the other tests run by
    // night.
    c.members.push_back({"m_day", "bool", "true"});
    // By night a set flag puts the necklace's video on its panel; with the flag off, an empty
    // panel would prove nothing.
    SetFlag(c, kNecklacePath, true);
    auto bed = Loaded(c, Fader::Present);
    // The lamp is off: by night its glow and halo would be darkened.
    EXPECT_FLOAT_EQ(bed->Find<AlphaDrawable>("m_lamp40geo_1")->alpha, -1.0f);
    EXPECT_FLOAT_EQ(bed->Find<TVAIGeometryFader>("fader")->AlphaMax(), kLoadedAlphaMax);
    EXPECT_EQ(ShownOn(*bed, "m_necklace_panel"), nullptr);
}

TEST(DavurBedroom, TheLinkNodeLampsAndTheNecklaceFollowTheState)
{
    struct Row {
        std::string_view key;
        std::uint16_t node;
        bool lamp40, lamp60, necklace;
        bool shown40, shown60;
    };
    // n020 and n050 only hide a lamp that is off; the hidden-as-loaded link
    // nodes show that n070 shows a lamp that is on.
    const Row rows[] = {
        {w1_z09_n020::kKey, 20, false, false, false, false, false},
        {w1_z09_n020::kKey, 20, true, false, true, false, false},
        {w1_z09_n020::kKey, 20, false, true, true, false, false},
        {w1_z09_n070::kKey, 70, true, false, false, true, false},
        {w1_z09_n070::kKey, 70, false, true, true, false, true},
        {w1_z09_n070::kKey, 70, true, true, true, true, true},
        {w1_z09_n050::kKey, 50, false, false, true, false, false},
        {w1_z09_n050::kKey, 50, true, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.lamp40) + std::to_string(row.lamp60) +
                     std::to_string(row.necklace));
        BehaviourCase c = LinkLampCase(row.key, row.node);
        SetFlag(c, kBedLampPath, row.lamp40);
        SetFlag(c, kDeskLampPath, row.lamp60);
        SetFlag(c, kNecklacePath, row.necklace);
        auto bed = std::make_unique<BehaviourTestBed>();
        bed->SetState(c.state);
        NodeRecipe recipe = RecipeOf(c);
        recipe.Behaviour(std::string(kGeometryFaderKey),
                         testkit::MemberLines().F32("m_alphaMin", kLoadedAlphaMin).F32("m_alphaMax", kLoadedAlphaMax),
                         "fader");
        NodeLoad load = bed->BeginLoad(c.node, recipe);
        // By now the link nodes can be found and the lamps have not yet acted on them. Hidden
        // later, they would cover up what activation did.
        load.Through(LoadStep::BindMembers);
        for (const char* lamp : {"m_lamp40geo", "m_lamp60geo"})
            if (auto* node = bed->Find<TVLinkNode>(lamp))
                node->SetVisible(false);
        load.Finish();
        // A lamp that is off is hidden by all three; one that is on keeps the
        // loaded (here hidden) state, except in n070, which shows it.
        EXPECT_EQ(bed->Find<TVLinkNode>("m_lamp40geo")->IsVisible(), row.shown40);
        EXPECT_EQ(ShownOn(*bed, "m_necklace_panel"), row.necklace ? ObjectNamed(*bed, "m_necklace_panel_state") : nullptr);
        // Node 50's case has neither the second lamp nor a name for the necklace's fader, so there
        // is nothing to compare there.
        if (row.node != 50) {
            EXPECT_EQ(bed->Find<TVLinkNode>("m_lamp60geo")->IsVisible(), row.shown60);
            // The necklace's halo goes with the necklace: the fader keeps its 0.75 when it lies on
            // the floor and is zeroed when it does not.
            EXPECT_FLOAT_EQ(bed->Find<TVAIGeometryFader>("fader")->AlphaMax(), row.necklace ? kLoadedAlphaMax : 0.0f);
        }
    }
}

TEST(DavurBedroom, TheTabsLampAndNecklaceEditsReachTheNodesAfterAReload)
{
    BehaviourCase c = DrawableLampCase(w1_z09_n040::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The state before the edits, lamp off and panel empty, without which the checks after the
    // reload would not show that the edits did anything.
    EXPECT_FALSE(bed.Find<AlphaDrawable>("m_lamp40geo_0")->IsVisible());
    EXPECT_EQ(ShownOn(bed, "m_necklace_panel"), nullptr);

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetBedLampOn(tab, true);
    ZazuvurSetNecklaceOnGround(tab, true);
    bed.Reload();
    EXPECT_TRUE(bed.Find<AlphaDrawable>("m_lamp40geo_0")->IsVisible());
    EXPECT_FLOAT_EQ(bed.Find<AlphaDrawable>("m_lamp40geo_1")->alpha, 1.0f);
    EXPECT_EQ(ShownOn(bed, "m_necklace_panel"), ObjectNamed(bed, "m_necklace_panel_state"));
    // The recipe has no fader although the lamp's member names one, so this also shows that a
    // missing fader raises no warning.
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(DavurBedroom, TheCabinetIsAsLeftOnlyForAPlayerBackFromASubNode)
{
    struct Row {
        std::uint16_t previous;  // 0: no node before
        bool bigDoor, doors;
        bool backFromSubNode;
    };
    // The first two rows save both doors open and still expect a closed cabinet. Node 50 lies in
    // the same zone, so coming from the zone is not enough; 61, 62 and 63 are the nodes that
    // count. The remaining rows try the two flags apart and together.
    const Row rows[] = {
        {0, true, true, false},     {50, true, true, false},   {61, false, false, true},
        {62, true, false, true},    {63, true, true, true},    {63, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("from " + std::to_string(row.previous) + " big door " + std::to_string(row.bigDoor) + " doors " +
                     std::to_string(row.doors));
        BehaviourCase c = CabinetCase();
        SetFlag(c, kBigDoorPath, row.bigDoor);
        SetFlag(c, kDoorsPath, row.doors);
        const TVNodeLocation previous{1, 9, row.previous};
        auto bed = LoadedCase(c, row.previous != 0 ? &previous : nullptr);
        // Each saved flag counts only together with the return. From node 62 with the big door
        // open and the inner doors shut, the first hotspot is on and the other two are off.
        const bool open = row.backFromSubNode && row.bigDoor;
        const bool doors = row.backFromSubNode && row.doors;
        EXPECT_EQ(ShownOn(*bed, "m_panel"), ObjectNamed(*bed, "m_video"));
        EXPECT_EQ(ShownOn(*bed, "m_button_panel"), ObjectNamed(*bed, "m_button_panel_state"));
        EXPECT_EQ(bed->Find<TVBase>("m_button_panel")->Shown(), open);
        EXPECT_EQ(HotspotOn(*bed, "m_subnodeHotspot"), open);
        EXPECT_EQ(HotspotOn(*bed, "m_subnodeHotspot2"), doors);
        EXPECT_EQ(HotspotOn(*bed, "m_subnodeHotspot3"), doors);
        EXPECT_EQ(bed->Find<TVBase>("m_railHotspot_0")->Shown(), !open);
        // A rail keeps no enable flag; the open door's rail is the one the
        // lever starts on.
        EXPECT_FLOAT_EQ(bed->Find<TVRail>("m_rail_0")->Position(), open ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(bed->Find<TVRail>("m_rail_1")->Position(), open ? 0.0f : 1.0f);
        // The second rail's hotspot is checked for a returning player alone; on any other entry
        // this test makes no claim about it.
        if (row.backFromSubNode) {
            EXPECT_EQ(bed->Find<TVBase>("m_railHotspot_1")->Shown(), open);
        }
        EXPECT_EQ(ShownOn(*bed, "m_doors_panel"), ObjectNamed(*bed, "m_doors_panel_state"));
        // The doors' video is on its panel either way, so its frame is what tells open doors, 6,
        // from shut ones, 1.
        EXPECT_EQ(FrameOf(*bed, "m_doors_panel_state"), doors ? kDoorsOpenFrame : kFirstFrame);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DavurBedroom, TheTabsCabinetEditsShowOnAReturnFromASubNode)
{
    BehaviourCase c = CabinetCase();
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDeskDoorOpened(tab, true);
    ZazuvurSetDeskCompartmentsOpened(tab, true);
    ZazuvurSetDeskLampOn(tab, true);
    // An empty node is enough here, because the cabinet asks just where the player was before. The
    // edits are already in the state by then, so no reload is needed.
    bed.Load({1, 9, 63});
    bed.Load(c.node, RecipeOf(c));
    EXPECT_TRUE(HotspotOn(bed, "m_subnodeHotspot"));
    EXPECT_TRUE(HotspotOn(bed, "m_subnodeHotspot3"));
    EXPECT_EQ(FrameOf(bed, "m_doors_panel_state"), kDoorsOpenFrame);
    EXPECT_TRUE(bed.Find<AlphaDrawable>("m_lamp60geo_0")->IsVisible());
}

// The key board's case with its five faders, loaded after `previous`.
std::unique_ptr<BehaviourTestBed> LoadedBoard(const BehaviourCase& c, TVNodeLocation previous)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    bed->SetState(c.state);
    // Loaded first so that the board finds it as the player's previous node; the order of the two
    // loads is what the test's rows depend on.
    bed->Load(previous);
    NodeRecipe recipe = RecipeOf(c);
    // The names must match those KeyBoardCase gives its members: one for the necklace and two for
    // each lamp, as each lamp is seen as two link nodes.
    for (const char* name : {"fader", "fader40_0", "fader40_1", "fader60_0", "fader60_1"})
        recipe.Behaviour(std::string(kGeometryFaderKey),
                         testkit::MemberLines().F32("m_alphaMin", kLoadedAlphaMin).F32("m_alphaMax", kLoadedAlphaMax),
                         name);
    bed->Load(c.node, recipe);
    return bed;
}

TEST(DavurBedroom, TheKeyBoardShowsItsKeysAndLasersByWhereThePlayerComesFrom)
{
    struct Row {
        TVNodeLocation previous;
        bool lamp40, lamp60, amulet;
        bool afterDescent;
        std::string_view lasers;  // the laser blocks run, in order
    };
    // The bed lamp runs the right laser's block and the desk lamp the left one's, the right first
    // when both are on. Coming from node 50 of world 1, zone 6 runs neither, even with both lamps
    // on. The rows with {1, 6, 40} and {2, 6, 50} each differ from it in one number, so node and
    // world both have to match.
    const Row rows[] = {
        {{1, 9, 20}, true, true, false, false, "snd_startrightlazer snd_startleftlazer "},
        {{1, 9, 20}, false, true, true, false, "snd_startleftlazer "},
        {{1, 9, 20}, true, false, false, false, "snd_startrightlazer "},
        {{1, 6, 40}, false, false, true, false, ""},
        {{2, 6, 50}, true, true, false, false, "snd_startrightlazer snd_startleftlazer "},
        {{1, 6, 50}, true, true, true, true, ""},
        {{1, 6, 50}, false, false, false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("from " + TVNodeLoader::NodeName(row.previous.world, row.previous.zone, row.previous.node) +
                     " lamps " + std::to_string(row.lamp40) + std::to_string(row.lamp60) + " amulet " +
                     std::to_string(row.amulet));
        BehaviourCase c = KeyBoardCase();
        SetFlag(c, kBedLampPath, row.lamp40);
        SetFlag(c, kDeskLampPath, row.lamp60);
        SetFlag(c, kNecklacePath, row.amulet);
        auto bed = LoadedBoard(c, row.previous);
        // A global no block has written is absent and is read as the empty text.
        EXPECT_EQ(bed->scripts.GlobalString("lasers").value_or(""), row.lasers);
        for (std::size_t r = 0; r < w1_z09_n030::kRows; ++r)
            for (std::size_t col = 0; col < w1_z09_n030::kColumns; ++col) {
                SCOPED_TRACE(KeyName("key", r, col));
                EXPECT_EQ(ShownOn(*bed, KeyName("m_key_panel", r, col)),
                          ObjectNamed(*bed, KeyName("m_key_panel_video", r, col)));
                // The solution shows on the board just after the descent: the diagonal keys stand
                // at 5, and all others, as well as every key on an ordinary entry, at 1.
                EXPECT_EQ(FrameOf(*bed, KeyName("m_key_panel_video", r, col)),
                          row.afterDescent && Solved(r, col) ? kPressedFrame : 1u);
                // The panels have their videos but are themselves hidden, so a source on a panel
                // does not mean the key can be seen.
                EXPECT_FALSE(ObjectNamed(*bed, KeyName("m_key_panel", r, col))->Shown());
            }
        EXPECT_EQ(FrameOf(*bed, "m_descente_panel_video"), 1u);
        EXPECT_FALSE(bed->Find<TVDrawable>("m_descente_panel")->IsVisible());
        EXPECT_EQ(ShownOn(*bed, "m_fplacebutton_panel"), ObjectNamed(*bed, "m_fplacebutton_panel_video"));
        EXPECT_EQ(ObjectNamed(*bed, "m_fplacebutton_panel")->Shown(), !row.afterDescent);
        EXPECT_EQ(ShownOn(*bed, "m_ctrlpnwin_panel"),
                  ObjectNamed(*bed, row.afterDescent ? "m_ctrlpnwin_panel_video[1]" : "m_ctrlpnwin_panel_video[0]"));
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w1_z09_n020"), !row.afterDescent);
        EXPECT_EQ(ShownOn(*bed, "m_necklace_panel"), row.amulet ? ObjectNamed(*bed, "m_necklace_panel_state") : nullptr);
        // Unlike the lamps' faders, the necklace's is not affected by the descent: the row from
        // {1, 6, 50} with the necklace keeps its 0.75.
        EXPECT_FLOAT_EQ(bed->Find<TVAIGeometryFader>("fader")->AlphaMax(), row.amulet ? kLoadedAlphaMax : 0.0f);
        for (std::size_t i = 0; i < 2; ++i) {
            // After the descent both lamps are dark whatever their flags say, and their faders go
            // to zero with them.
            const bool on40 = row.lamp40 && !row.afterDescent;
            const bool on60 = row.lamp60 && !row.afterDescent;
            const std::string index = std::to_string(i);
            EXPECT_EQ(bed->Find<TVLinkNode>(ObjectOf("m_lamp40geo[" + index + "]"))->IsVisible(), on40);
            EXPECT_EQ(bed->Find<TVLinkNode>(ObjectOf("m_lamp60geo[" + index + "]"))->IsVisible(), on60);
            EXPECT_FLOAT_EQ(bed->Find<TVAIGeometryFader>("fader40_" + index)->AlphaMin(), on40 ? kLoadedAlphaMin : 0.0f);
            EXPECT_FLOAT_EQ(bed->Find<TVAIGeometryFader>("fader60_" + index)->AlphaMax(), on60 ? kLoadedAlphaMax : 0.0f);
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DavurBedroom, ASecondKeyBoardActivationNamesItsLaserBlocksAfresh)
{
    BehaviourCase c = KeyBoardCase();
    SetFlag(c, kBedLampPath, true);
    auto bed = LoadedBoard(c, {1, 9, 20});
    bed->Find<w1_z09_n030>(w1_z09_n030::kKey)->Activate();
    // The bed lamp alone is on, so each activation should run one block, which makes two entries.
    // Had the second kept the first one's names and added its own, there would be three.
    EXPECT_EQ(bed->scripts.GlobalString("lasers").value_or(""), "snd_startrightlazer snd_startrightlazer ");
}

TEST(DavurBedroom, APlantsSpeedRunsFromItsMinimumUpToMinimumPlusMaximum)
{
    struct Row {
        std::uint32_t minFps, maxFps;
        double v;
        double speed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The speed is minimum plus maximum times value, capped at minimum plus maximum and rounded
    // once, after the sum, with halves going to the even number. So 0 + 2.5 gives 2, 0 + 3.5 gives
    // 4, and 1 + 1.5 gives 2, not 3. There is no lower bound: 10 - 20 gives -10. The last row's
    // sum does not fit 32 bits, so the addition has to be done in a wider type.
    const Row rows[] = {
        {10, 20, 0.0, 10},   {10, 20, 0.5, 20},     {10, 20, 1.7, 30},  {10, 20, -1.0, -10},
        {10, 20, 1e30, 30},  {0, 5, 0.5, 2},        {0, 5, 0.7, 4},     {1, 3, 0.5, 2},
        {4294967295u, 4294967295u, 1e30, 8589934590.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.minFps) + " " + std::to_string(row.maxFps) + " " + std::to_string(row.v));
        EXPECT_DOUBLE_EQ(w1_z09_plants::PlantSpeed(row.minFps, row.maxFps, row.v), row.speed);
    }
    // A value that is not a number passes through the cap and the rounding unchanged. It needs its
    // own check, since it compares equal to nothing, itself included.
    EXPECT_TRUE(std::isnan(w1_z09_plants::PlantSpeed(10, 20, nan)));
}

TEST(DavurBedroom, ThePlantsLoopAtTheSpeedTheirInterpolatorsSet)
{
    BehaviourCase c = PlantsCase();
    auto bed = LoadedCase(c);
    // The videos' speed comes from the running interpolators, so some frames have to pass before
    // it can be read.
    bed->Frames(2);
    for (std::size_t i = 0; i < w1_z09_plants::kPlants; ++i) {
        SCOPED_TRACE(i);
        const std::string video = TVAIObject::ElementName("m_plant_panel_state", {i});
        EXPECT_EQ(ShownOn(*bed, TVAIObject::ElementName("m_plant_panel", {i})), ObjectNamed(*bed, video));
        auto* shown = bed->Find<TVVideo>(ObjectOf(video));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->Looping());
        EXPECT_TRUE(shown->IsPlaying());
        EXPECT_EQ(shown->OptimizationType(), 3u);
        // Minimum 10 (i + 1), maximum 20, value 0.5.
        EXPECT_DOUBLE_EQ(shown->Fps(), 10.0 * static_cast<double>(i + 1) + 10.0);
        auto* interpolator = bed->Find<TVInterpolatorObject>(ObjectOf(TVAIObject::ElementName("m_interpolator", {i})));
        // The recipe merely builds the interpolators; playing and looping are the plants' doing,
        // and a run that ended would leave nothing to set the speed.
        EXPECT_TRUE(interpolator->IsPlaying());
        EXPECT_TRUE(interpolator->Interpolator()->IsLooping());
    }
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(DavurBedroom, APlantsHandlerGoesWithWhicheverOfPlantAndInterpolatorDiesFirst)
{
    // Either object may be destroyed while the other lives on, and each order leaves a different
    // survivor to let go of the link.
    for (const bool interpolatorFirst : {true, false}) {
        SCOPED_TRACE(interpolatorFirst ? "interpolator first" : "plants first");
        auto bed = LoadedCase(PlantsCase());
        bed->Frames(1);
        TVBase* plants = bed->Find<w1_z09_plants>(w1_z09_plants::kKey);
        TVBase* interpolator = bed->Find<TVInterpolatorObject>("m_interpolator_0");
        auto* video = bed->Find<TVVideo>("m_plant_panel_state_0");
        ASSERT_NE(plants, nullptr);
        ASSERT_NE(interpolator, nullptr);
        TVBase* const first[] = {interpolatorFirst ? interpolator : plants};
        bed->scene.RemoveObjects(first, TVSceneList::Node);
        // A speed no plant of this case can reach: the first one's interpolator would set 20. If
        // the handler were still attached, the next frames would overwrite the 1.
        video->SetFps(1);
        bed->Frames(2);
        // Nothing sets the speed any more.
        EXPECT_DOUBLE_EQ(video->Fps(), 1.0);
        // The survivor now goes as well. If it still reached for the object removed before it,
        // that would happen here or in the frame that follows.
        TVBase* const second[] = {interpolatorFirst ? plants : interpolator};
        bed->scene.RemoveObjects(second, TVSceneList::Node);
        bed->Frames(1);
    }
}

TEST(DavurBedroom, TwoPlantsOnOneInterpolatorLeaveOnlyTheFirstFollowingIt)
{
    BehaviourCase c = PlantsCase();
    for (ManifestMember& member : c.members)
        if (member.name == "m_interpolator[1]")
            member.value = TVNodeLoader::NodeName(1, 9, 60) + ".m_interpolator_0";
    auto bed = LoadedCase(c);
    auto* second = bed->Find<TVVideo>("m_plant_panel_state_1");
    // Read before any of the test's own frames, so it is the speed the second video has without a
    // handler.
    const double loaded = second->Fps();
    bed->Frames(2);
    // Minimum 10 plus 20 times 0.5. Had the second plant followed the shared interpolator too, it
    // would run at 30 and fail the next check.
    EXPECT_DOUBLE_EQ(bed->Find<TVVideo>("m_plant_panel_state_0")->Fps(), 20.0);
    EXPECT_DOUBLE_EQ(second->Fps(), loaded);
}

// Each key is paired with its own node number, since LinkLampCase builds by the number. Faders are
// left out, so the two tests below run the lamps and the necklace with their fader names leading
// nowhere.
std::vector<BehaviourCase> AllCases()
{
    return {DrawableLampCase(w1_z09_n010::kKey), DrawableLampCase(w1_z09_n040::kKey),
            LinkLampCase(w1_z09_n020::kKey, 20), LinkLampCase(w1_z09_n050::kKey, 50),
            LinkLampCase(w1_z09_n070::kKey, 70), CabinetCase(), KeyBoardCase(), PlantsCase()};
}

TEST(DavurBedroom, TheFullManifestsBindQuietly)
{
    for (const BehaviourCase& c : AllCases()) {
        SCOPED_TRACE(c.key);
        ExpectManifestBindsQuietly(c);
    }
}

TEST(DavurBedroom, BadDataLeavesDefinedFallbacks)
{
    for (const BehaviourCase& c : AllCases()) {
        SCOPED_TRACE(c.key);
        // No row has an outcome of its own to check here, unlike in the lever and viewer tests;
        // the cases have to get through the table's runs.
        RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed&, const RobustnessCase&) {});
    }
}

}  // namespace
}  // namespace vt::gametest
