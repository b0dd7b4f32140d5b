// The palm after the personality test in its node: the length each line
// value picks, the guide's tint, the fade over a second, a test not done,
// and the dialog's choice reaching the node after a reload.
#include "game/ages/vudurir/hand_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/model/state_rules/vudurir_personality.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/state_variable.h"
#include "game/viewer_engine.h"
#include "render/frame/drawable.h"
#include "tests/game/support/behaviour_test_bed.h"
#include "tests/game/support/device_registries.h"
#include "tests/game/support/robustness.h"

namespace vt::gametest {
namespace {

constexpr TVNodeLocation kHandNode{4, 3, 40};
const std::string kPrefix = "w4_z03_n040.";
constexpr std::size_t kRows = TVAIHandLines::kRows;
constexpr std::size_t kLengths = TVAIHandLines::kLengths;

// Keeps the last alpha and tint it was given.
class LineDrawable final : public TVDrawable {
public:
    explicit LineDrawable(TVEventRegistry& events) : TVDrawable(events, {}) {}
    void SetAlpha(float value) override { alpha = value; }
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}
    void SetEmittedBlendColor(float r, float g, float b) override { tint = TVHandLineTint{r, g, b}; }
    // -1 means that SetAlpha was never called. The fade runs from 0 to 1, so the two cannot be
    // confused, and a test can tell an untouched line from one faded to zero.
    float alpha = -1.0f;
    // Empty until the first tint arrives, which keeps "never tinted" apart from a black tint.
    std::optional<TVHandLineTint> tint;

protected:
    void DrawVisible() override {}
};

std::string StatePath(std::string_view name)
{
    return "global.state.personality_test." + std::string(name);
}

// "m_testPersonalityHeadLine" is saved as "player_personality_HeadLine".
std::string LinePath(std::string_view member)
{
    // The prefix is cut off by its length and not compared, so the member has to begin with it. A
    // name shorter than the prefix makes substr throw.
    return StatePath("player_personality_" + std::string(member.substr(std::string_view("m_testPersonality").size())));
}

std::string LineName(std::size_t row, std::size_t column)
{
    return "line_" + std::to_string(row) + "_" + std::to_string(column);
}

struct Answers {
    bool done = true;
    std::int64_t guide = 2;
    // Each default lies in 2 to 5, the values that pick a length, so a test using the defaults has
    // one line per row: columns 0, 1, 2, 3, 0, 1.
    std::array<std::int64_t, kRows> lines{5, 4, 3, 2, 5, 4};
};

BehaviourCase HandCase(const Answers& test = {})
{
    BehaviourCase c;
    c.key = std::string(TVAIHandLines::kKey);
    c.node = kHandNode;
    const auto variable = [&c](std::string_view member, StateRow row) {
        // The member's line copies the path before the row is moved into the state; the other way
        // round it would read a moved-from string.
        c.members.push_back({std::string(member), "string", row.path});
        c.state.push_back(std::move(row));
    };
    variable("m_player_personality_testDone_variable",
             {StatePath("player_personality_testDone"), TVValueKind::Bool, test.done});
    // The guide is a signed byte and the lines below are unsigned ones, which is why the tests try
    // -128 for the guide and 255 for a line.
    variable("m_player_personality_type", {StatePath("player_personality_var"), TVValueKind::S8, test.guide});
    for (std::size_t row = 0; row < kRows; ++row)
        variable(TVAIHandLines::kRowVariables[row],
                 {LinePath(TVAIHandLines::kRowVariables[row]), TVValueKind::U8, test.lines[row]});
    c.state.push_back({"global.state.sound.personality_done", TVValueKind::Bool, false});
    const auto object = [&c](std::string_view member, const std::string& name) {
        c.members.push_back({std::string(member), "string", kPrefix + name});
    };
    object("m_handline_background", "background");
    object("m_handline_glow", "glow");
    for (std::size_t row = 0; row < kRows; ++row)
        for (std::size_t column = 0; column < kLengths; ++column)
            object(TVAIObject::ElementName("m_handline", {row, column}), LineName(row, column));
    // These members share the background object, so their names resolve without further objects in
    // the node.
    for (std::string_view unused : {"m_handWidget", "m_waterAmbiance", "m_fireAmbiance", "m_windAmbiance"})
        object(unused, "background");
    c.objects = [](NodeBuilder& b) {
        // The factory is called once per name, so each object has its own drawable and its own
        // record of alpha and tint.
        const auto make = [](TVEventRegistry& events) { return std::make_unique<LineDrawable>(events); };
        b.Object("background", make);
        b.Object("glow", make);
        for (std::size_t row = 0; row < kRows; ++row)
            for (std::size_t column = 0; column < kLengths; ++column)
                b.Object(LineName(row, column), make);
    };
    return c;
}

std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c)
{
    auto bed = std::make_unique<BehaviourTestBed>();
    // The state goes in before the load, because the behaviour picks its lines and tint when the
    // node is loaded.
    bed->SetState(c.state);
    NodeRecipe recipe;
    recipe.Objects(c.objects).Behaviour(c.key, LinesOf(c.members));
    bed->Load(c.node, recipe);
    return bed;
}

LineDrawable& Drawable(BehaviourTestBed& bed, const std::string& name)
{
    auto* drawable = bed.Find<LineDrawable>(name);
    // A reference cannot report a miss, so an unknown name throws, which GoogleTest records as a
    // failure of the running test.
    if (drawable == nullptr)
        throw std::runtime_error("no drawable " + name);
    return *drawable;
}

// The columns of the row that are shown.
std::vector<std::size_t> ShownColumns(BehaviourTestBed& bed, std::size_t row)
{
    // The whole list is returned, not the first hit, so a row that shows two lengths at once fails
    // the comparison.
    std::vector<std::size_t> shown;
    for (std::size_t column = 0; column < kLengths; ++column)
        if (Drawable(bed, LineName(row, column)).IsVisible())
            shown.push_back(column);
    return shown;
}

constexpr int kFadeFrames = 60;  // past the second the fade takes

TEST(HandLines, TheKeyMakesItsClassThroughTheCatalogWithA3DDeviceOnly)
{
    BehaviourTestBed bed;
    DeviceRegistries registries(bed);
    // The same key is asked of both registries. The made object is a temporary that lives until
    // the end of the statement, long enough for the cast.
    EXPECT_NE(dynamic_cast<TVAIHandLines*>(registries.threeD.CreateBehaviour(TVAIHandLines::kKey, "made").get()), nullptr);
    EXPECT_EQ(registries.software.CreateBehaviour(TVAIHandLines::kKey, "made"), nullptr);
}

TEST(HandLines, EachLineValueShowsItsLengthFadedIn)
{
    struct Row {
        std::int64_t value;
        std::vector<std::size_t> shown;
    };
    // A value from 2 to 5 shows column 5 - value, so 4 shows column 1 and 5 shows column 0. The
    // values 0, 1, 6 and 255 lie outside that range and show nothing, and they must not log a
    // warning either.
    const Row rows[] = {{0, {}}, {1, {}}, {2, {3}}, {3, {2}}, {4, {1}}, {5, {0}}, {6, {}}, {255, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        Answers test;
        test.lines.fill(r.value);
        auto bed = Loaded(HandCase(test));
        bed->Frames(kFadeFrames);
        for (std::size_t row = 0; row < kRows; ++row) {
            EXPECT_EQ(ShownColumns(*bed, row), r.shown) << "row " << row;
            for (std::size_t column : r.shown)
                EXPECT_FLOAT_EQ(Drawable(*bed, LineName(row, column)).alpha, 1.0f);
        }
        // The hand itself fades in whatever the lines hold, also in the rows of the table that
        // show no line.
        EXPECT_FLOAT_EQ(Drawable(*bed, "background").alpha, 1.0f);
        EXPECT_FLOAT_EQ(Drawable(*bed, "glow").alpha, 1.0f);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(HandLines, EachRowReadsItsOwnLine)
{
    // Life, offspring, fate, health, head, heart.
    Answers test;
    // Neighbouring rows have different values, so a row that read its neighbour's variable would
    // show the wrong column. By 5 - value the first four give 3, 2, 1, 0; the 0 for the head shows
    // none and the heart's 2 gives 3 again.
    test.lines = {2, 3, 4, 5, 0, 2};
    auto bed = Loaded(HandCase(test));
    const std::vector<std::size_t> expected[kRows] = {{3}, {2}, {1}, {0}, {}, {3}};
    for (std::size_t row = 0; row < kRows; ++row)
        EXPECT_EQ(ShownColumns(*bed, row), expected[row]) << "row " << row;
}

TEST(HandLines, TheAssignedGuideTintsThePickedLines)
{
    struct Row {
        std::int64_t guide;
        std::optional<TVHandLineTint> tint;
    };
    // Guides 0 to 2 have a tint. An id outside that range, on either side, leaves the line
    // untinted but still shown, as the last check of the loop confirms.
    const Row rows[] = {{0, TVHandLineTint{0.75f, 0.75f, 0.0f}},
                        {1, TVHandLineTint{0.0f, 0.5f, 1.0f}},
                        {2, TVHandLineTint{1.0f, 0.0f, 0.0f}},
                        {-1, std::nullopt},
                        {3, std::nullopt},
                        {-128, std::nullopt}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.guide);
        Answers test;
        test.guide = r.guide;
        auto bed = Loaded(HandCase(test));
        // No frame has run yet, so the tint has to be set by the load itself. Row 0 holds 5 by
        // default, which makes column 0 the picked one.
        const std::optional<TVHandLineTint> tint = Drawable(*bed, LineName(0, 0)).tint;
        ASSERT_EQ(tint.has_value(), r.tint.has_value());
        if (tint) {
            EXPECT_FLOAT_EQ(tint->r, r.tint->r);
            EXPECT_FLOAT_EQ(tint->g, r.tint->g);
            EXPECT_FLOAT_EQ(tint->b, r.tint->b);
        }
        // An unpicked length is left alone.
        EXPECT_FALSE(Drawable(*bed, LineName(0, 1)).tint.has_value());
        EXPECT_TRUE(Drawable(*bed, LineName(0, 0)).IsVisible());
    }
}

TEST(HandLines, ATestNotDoneFadesInOnlyTheHand)
{
    Answers test;
    // The guide and the lines keep their valid defaults, so the done flag alone must hold them
    // back.
    test.done = false;
    auto bed = Loaded(HandCase(test));
    bed->Frames(kFadeFrames);
    for (std::size_t row = 0; row < kRows; ++row) {
        EXPECT_TRUE(ShownColumns(*bed, row).empty());
        for (std::size_t column = 0; column < kLengths; ++column) {
            EXPECT_FALSE(Drawable(*bed, LineName(row, column)).tint.has_value());
            // Still -1, so the fade has not touched the hidden lines at all, not even to set them
            // to zero.
            EXPECT_FLOAT_EQ(Drawable(*bed, LineName(row, column)).alpha, -1.0f);
        }
    }
    EXPECT_TRUE(Drawable(*bed, "background").IsVisible());
    EXPECT_TRUE(Drawable(*bed, "glow").IsVisible());
    EXPECT_FLOAT_EQ(Drawable(*bed, "glow").alpha, 1.0f);
}

TEST(HandLines, EveryLoadRestartsTheFadeFromZero)
{
    auto bed = Loaded(HandCase());
    bed->Frames(kFadeFrames);
    ASSERT_FLOAT_EQ(Drawable(*bed, "background").alpha, 1.0f);
    bed->Reload();
    // The bound leaves room for a small first step of the fade, yet is far from the 1 reached
    // before the reload. After 25 more frames the alpha is near one half, and kFadeFrames then
    // carries it past the end.
    EXPECT_LT(Drawable(*bed, "background").alpha, 0.05f);
    EXPECT_LT(Drawable(*bed, LineName(0, 0)).alpha, 0.05f);
    bed->Frames(25);
    EXPECT_NEAR(Drawable(*bed, "background").alpha, 0.5f, 0.05f);
    EXPECT_NEAR(Drawable(*bed, LineName(0, 0)).alpha, 0.5f, 0.05f);
    bed->Frames(kFadeFrames);
    EXPECT_FLOAT_EQ(Drawable(*bed, LineName(0, 0)).alpha, 1.0f);
}

TEST(HandLines, ALineValueWithoutALengthKeepsTheRowsEarlierPick)
{
    auto bed = Loaded(HandCase());
    auto* hand = bed->Find<TVAIHandLines>(TVAIHandLines::kKey);
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->PickedColumn(4), 0u);
    // A head value of 1 has no column, so row 4 keeps the column 0 it took from its default 5. The
    // life line changes to 2 in the same pass and moves to column 3, which proves that the
    // variables were read again.
    SetCell(*bed->State(LinePath("m_testPersonalityHeadLine"))->Value(), std::int64_t{1});
    SetCell(*bed->State(LinePath("m_testPersonalityLifeLine"))->Value(), std::int64_t{2});
    // The event is fired by hand so that the same behaviour keeps its earlier picks. In a fresh
    // load there is no earlier pick, and a value of 1 shows nothing.
    bed->scene.NodeLoadedEvent().Fire();
    EXPECT_EQ(hand->PickedColumn(4), 0u);
    EXPECT_EQ(hand->PickedColumn(0), 3u);
}

TEST(HandLines, TheDialogsChoiceShowsAfterAReload)
{
    // The start is a test not done, no guide and no lines, so whatever shows after the reload
    // comes from the dialog. As a test not done shows no lines, the head line appearing means that
    // the dialog's calls marked it done too.
    Answers test;
    test.done = false;
    test.guide = -1;
    test.lines.fill(0);
    auto bed = Loaded(HandCase(test));
    StateTabBinding binding(bed->scene);
    TVVudurirContext tab{binding.Slots()};
    PersonalitySetGuide(tab, 3);                          // "Fire"
    PersonalitySetLine(tab, TVPersonalityLine::Head, 1);  // "Tiny"
    bed->Reload();
    // The dialog's choices are not the stored values. Its line choice 1 ends in column 3, the
    // column of value 2, and its guide choice 3 gives the red tint of guide 2.
    EXPECT_EQ(ShownColumns(*bed, 4), std::vector<std::size_t>{3});
    const std::optional<TVHandLineTint> tint = Drawable(*bed, LineName(4, 3)).tint;
    ASSERT_TRUE(tint.has_value());
    EXPECT_FLOAT_EQ(tint->r, 1.0f);
    EXPECT_FLOAT_EQ(tint->g, 0.0f);
    // The dialog set only the head, row 4, so the other five rows still hold 0 and stay empty.
    for (std::size_t row : {0u, 1u, 2u, 3u, 5u})
        EXPECT_TRUE(ShownColumns(*bed, row).empty());
}

TEST(HandLines, BindsItsManifestQuietlyAndSurvivesEveryRobustnessCase)
{
    const BehaviourCase c = HandCase();
    ExpectManifestBindsQuietly(c);
    RunRobustnessTable(c, RobustnessTable(c), [](BehaviourTestBed& bed, const RobustnessCase&) {
        // Whatever the bad data does to the palm, the bed must have no boxes recorded when a case
        // ends.
        EXPECT_TRUE(bed.Boxes().empty());
    });
}

}  // namespace
}  // namespace vt::gametest
