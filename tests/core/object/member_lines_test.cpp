/*
 * Exercises the reader that turns text lines of the form name, type, value into typed cells of a
 * member table. A line is first split into pieces, then its value is parsed according to the type
 * word, and the cell can be found by name. The tests take these stages in turn and then feed in
 * whole texts with bad lines, where the returned count and the captured log must agree.
 */
#include "core/object/member_lines.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::LogCapture;

TEST(MemberLinesTest, SplitFieldsCutsCommentsParenthesesQuotesAndBlanks)
{
    struct Case {
        std::string_view line;
        std::vector<std::string> pieces;
    };
    // Commas and parentheses both cut. "vector3(1" gives two pieces, but "vector3, (1" is cut
    // twice and leaves an empty piece between. A closing parenthesis at the end adds none, and an
    // empty line still gives one empty piece.
    const std::vector<Case> cases = {
        {"m_speed, f32, 2.5f ; seconds", {"m_speed", "f32", "2.5f"}},
        {"m_pos, vector3(1, 2, 3)", {"m_pos", "vector3", "1", "2", "3"}},
        {"m_pos, vector3, (1, 2, 3)", {"m_pos", "vector3", "", "1", "2", "3"}},
        {"\tm_name ,string, \"global.door\"\r", {"m_name", "string", "global.door"}},
        {"; only a comment", {""}},
        {"", {""}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFields(c.line), c.pieces) << c.line;
}

TEST(MemberLinesTest, NumberFormsAreStrictAndLocaleFree)
{
    struct IntCase {
        std::string_view text;
        std::optional<std::int64_t> value;
    };
    // The accepted range joins signed and unsigned 32-bit values, -2147483648 to 4294967295, hence
    // the 64-bit result. Both "$" and "0x" introduce hexadecimal, and anything left over after the
    // number rejects the whole text.
    for (const IntCase& c : std::vector<IntCase>{{"42", 42},
                                                 {"-7", -7},
                                                 {"+3", 3},
                                                 {"$FF", 255},
                                                 {"0x10", 16},
                                                 {"4294967295", 4294967295},
                                                 {"-2147483648", -2147483648LL},
                                                 {"4294967296", std::nullopt},
                                                 {"-2147483649", std::nullopt},
                                                 {"12abc", std::nullopt},
                                                 {"", std::nullopt},
                                                 {"--1", std::nullopt},
                                                 {"1.5", std::nullopt}})
        EXPECT_EQ(ParseMemberInteger(c.text), c.value) << c.text;

    struct FloatCase {
        std::string_view text;
        std::optional<float> value;
    };
    // One lowercase "f" may follow the number. A comma is not a decimal point in any locale, and
    // 1e39 is refused because a float ends near 3.4e38.
    for (const FloatCase& c : std::vector<FloatCase>{{"2.5", 2.5f},
                                                     {"2.5f", 2.5f},
                                                     {"-1e2", -100.0f},
                                                     {"+.5", 0.5f},
                                                     {"1.", 1.0f},
                                                     {"2,5", std::nullopt},
                                                     {"2.5F", std::nullopt},
                                                     {"inf", std::nullopt},
                                                     {"nan", std::nullopt},
                                                     {"1e39", std::nullopt},
                                                     {"", std::nullopt}})
        EXPECT_EQ(ParseMemberFloat(c.text), c.value) << c.text;

    struct BoolCase {
        std::string_view text;
        std::optional<bool> value;
    };
    // Besides the two words, in any case, a number counts as well: zero is false and any other
    // value, even -2.5, is true.
    for (const BoolCase& c : std::vector<BoolCase>{
             {"true", true}, {"FALSE", false}, {"1", true}, {"0", false}, {"-2.5", true}, {"yes", std::nullopt}})
        EXPECT_EQ(ParseMemberBool(c.text), c.value) << c.text;
}

TEST(MemberLinesTest, LinesBecomeTypedCells)
{
    LogCapture log;
    TVEventRegistry events;
    TVMemberTable table;
    testkit::MemberLines lines;
    lines.Raw("m_speed, f32, 2.5f ; a comment")
        .Vec3("m_pos", {1, 2, 3})
        .String("m_target", "global.door")
        .Integer("m_count", "u8", 300)
        .Integer("m_mask", "u32", 4294967295)
        .Bool("m_open", true)
        .Vec2("m_uv", {0.25f, 0.75f});
    // The result is the number of bad lines, so 0 means that all seven were read.
    EXPECT_EQ(ParseMemberLines(lines.Text(), table, "door", &events), 0u);

    ASSERT_EQ(table.Count(), 7u);
    EXPECT_EQ(table.Find("m_speed")->GetF32(), 2.5f);
    EXPECT_EQ(table.Find("M_POS")->GetVector3(), (Vector3{1, 2, 3}));
    EXPECT_EQ(table.Find("m_target")->GetString(), "global.door");
    // 300 - 256 = 44.
    EXPECT_EQ(table.Find("m_count")->GetU8(), 44);  // wrapped to the cell's width, as the game stores it
    EXPECT_EQ(table.Find("m_mask")->GetU32(), 4294967295u);
    EXPECT_TRUE(table.Find("m_open")->GetBool());
    EXPECT_EQ(table.Find("m_uv")->GetVector2(), (Vector2{0.25f, 0.75f}));
    // Wrapping a value that is too large is not reported.
    EXPECT_EQ(log.Count("WARNING"), 0u);
}

TEST(MemberLinesTest, BadLinesAreWarnedAboutAndLeaveNoValue)
{
    LogCapture log;
    TVEventRegistry events;
    TVMemberTable table;
    const std::string text =
        "m_a, int, 5\n"          // unknown type word: a cell without a value
        "m_b, f32\n"             // no value
        "m_c, f32, fast\n"       // unreadable number
        "m_d, vector3(1, 2)\n"   // a component missing
        "m_e, bool, maybe\n"     // not a Boolean
        "m_f, F32, 1\n"          // type words are case-sensitive
        "\n"
        "; nothing here\n"
        "m_ok, s32, -3\n";
    // Nine lines go in. The blank line and the comment are passed over without counting, and
    // "m_ok" is read, which leaves six bad ones.
    EXPECT_EQ(ParseMemberLines(text, table, "door", &events), 6u);

    ASSERT_NE(table.Find("m_a"), nullptr);
    // An unknown type word still creates the named cell, only empty, while a known type with a bad
    // value creates no cell at all.
    EXPECT_EQ(table.Find("m_a")->Kind(), TVValueKind::Empty);
    EXPECT_EQ(table.Find("m_b"), nullptr);
    EXPECT_EQ(table.Find("m_c"), nullptr);
    EXPECT_EQ(table.Find("m_d"), nullptr);
    EXPECT_EQ(table.Find("m_e"), nullptr);
    EXPECT_EQ(table.Find("m_ok")->GetS32(), -3);
    EXPECT_EQ(log.Count("WARNING: Unknown AI line type: int"), 1u);
    EXPECT_EQ(log.Count("WARNING: Unknown AI line type: F32"), 1u);
    // The owner name given to the parser and the member name are joined, so the log tells which
    // object has the bad line.
    EXPECT_EQ(log.Count("\"door.m_c\" (f32) has no readable value: \"fast\""), 1u);
    EXPECT_EQ(log.Count("has no value: \"m_b, f32\""), 1u);
    // One warning for each bad line, matching the returned count.
    EXPECT_EQ(log.Count("WARNING"), 6u);
}

TEST(MemberLinesTest, RepeatedNamesKeepTheFirstAndLookupsIgnoreCase)
{
    TVEventRegistry events;
    TVMemberTable table;
    // The three lines end in "\r\n", "\r" and "\n", and each ending must separate lines without
    // producing an extra one.
    ParseMemberLines("m_x, u32, 1\r\nM_X, u32, 2\rm_y[0][1], u8, 7\n", table, "t", &events);
    // The repeated name is stored as well, so there are three cells, but a lookup stops at the
    // first and gives 1, not 2.
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Find("m_x")->GetU32(), 1u);
    EXPECT_EQ(table.Find("m_X")->GetU32(), 1u);
    EXPECT_EQ(table.Find("missing"), nullptr);
    const auto& elements = table.ArrayElements("M_Y");
    ASSERT_EQ(elements.size(), 1u);
    // The element is found under its name without brackets, and the indices are kept in the order
    // written, [0][1].
    EXPECT_EQ(elements[0].indices, (std::vector<std::int64_t>{0, 1}));
}

}  // namespace
}  // namespace vt
