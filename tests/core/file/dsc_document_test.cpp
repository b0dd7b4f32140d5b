/*
 * Checks the block-and-entry text format read by TVDscDocument: its values, lookups, errors and
 * loading from part of a stream, then the test writer that produces the same format. Parsed values
 * are compared as text with their kind in front, so the number 5 and the quoted "5" stay distinct.
 * Several tests chain the free lookup functions, which pass a null on to the end, so a missing
 * block shows up as "none" instead of a crash.
 */
#include "core/file/dsc_document.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/file/stream.h"
#include "testkit/dsc_writer.h"

namespace vt {
namespace {

// What a value cell holds, written out: "s32 4", "f32 2.5", "bool true", "string a, b".
std::string Describe(const TVValue* v)
{
    if (!v)
        return "none";
    // The text comes from the parsed value and not from the source, so 007 is described as "s32 7"
    // and -.5 as "f32 -0.5".
    switch (v->Kind()) {
    case TVValueKind::S32: return "s32 " + v->GetString();
    case TVValueKind::F32: return "f32 " + v->GetString();
    case TVValueKind::Bool: return "bool " + v->GetString();
    case TVValueKind::String: return "string " + v->GetString();
    default: return "other";
    }
}

std::vector<std::string> DescribeAll(const TVDscEntry* entry)
{
    std::vector<std::string> out;
    // A null entry gives an empty list, just like an entry without values; a test that must tell
    // them apart has to check the pointer as well.
    for (std::size_t i = 0; entry && i < entry->ValueCount(); ++i)
        out.push_back(Describe(entry->GetValue(static_cast<std::int64_t>(i))));
    return out;
}

TVDscDocument Load(std::string_view text)
{
    TVDscDocument doc;
    // EXPECT is needed because the ASSERT macros return without a value and cannot be used in a
    // function that returns one. After a failed load the caller still gets the document.
    EXPECT_TRUE(doc.LoadFromText(text)) << doc.LastError();
    return doc;
}

TEST(DscDocument, ParsesBlocksEntriesAndValueKinds)
{
    struct Case {
        const char* text;
        const char* entry;
        std::vector<std::string> values;
    };
    // An unquoted value that fits no number form can fall back to a string, as 1.2.3 and a lone
    // "-" do, while quotes force a string even around 5. A gap between commas counts as an empty
    // string, so (1,,2) has three values, but () has none.
    const std::vector<Case> cases = {
        {"{cube_mapping front_slicing (4, 4) }", "front_slicing", {"s32 4", "s32 4"}},
        {"name (\"a, b\", 2.5, -3, true, w1_z03)", "name",
         {"string a, b", "f32 2.5", "s32 -3", "bool true", "string w1_z03"}},
        {"x (1.2.3)", "x", {"string 1.2.3"}},
        {"x (FALSE, \"5\", -.5, 007)", "x", {"bool false", "string 5", "f32 -0.5", "s32 7"}},
        {"; comment\r\nx (1, ; trailing comment\n 2) ; more\n", "x", {"s32 1", "s32 2"}},
        {"x (a b\tc)", "x", {"string ab\tc"}},  // blanks drop outside quotes; a tab is no blank
        {"x", "x", {}},
        {"x ()", "x", {}},
        {"x (1,,2)", "x", {"s32 1", "string ", "s32 2"}},
        {"x (-, .)", "x", {"string -", "string ."}},
        {"x (1", "x", {"s32 1"}},                    // the end of the text ends the list
        {"x (\"open, 2)", "x", {"string open, 2)"}},  // and an open quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TVDscDocument doc = Load(c.text);
        // Only the first case has this block; for the others the lookup gives null and the entry
        // is sought at the root.
        const TVDscBlock* block = doc.FindBlock("cube_mapping");
        const TVDscEntry* entry = FindDscEntry(block ? block : &doc.Root(), c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(DescribeAll(entry), c.values);
    }
}

TEST(DscDocument, LookupsAreExactFirstMatchAndNilSafe)
{
    TVDscDocument doc = Load(
        "{outer\n  {inner\n    v (1)\n  }\n  v (2)\n  v (3)\n  inner (9)\n}\n"
        "{outer\n  v (4)\n}\n, ( ) stray\n");
    const TVDscBlock* outer = doc.FindBlock("outer");
    ASSERT_NE(outer, nullptr);
    // The answer 2 rules out three others: 1 belongs to the nested block although it comes first
    // in the text, 3 is a later duplicate, and 4 sits in the second block named outer, which is
    // not merged into the first.
    EXPECT_EQ(Describe(GetDscValue(FindDscEntry(outer, "v"), 0)), "s32 2");
    EXPECT_EQ(Describe(GetDscValue(FindDscEntry(FindDscBlock(outer, "inner"), "v"), 0)), "s32 1");
    EXPECT_EQ(Describe(GetDscValue(FindDscEntry(outer, "inner"), 0)), "s32 9");  // the entry, not the block
    EXPECT_EQ(FindDscBlock(&doc.Root(), "OUTER"), nullptr);
    // The loose comma and parentheses before this word are skipped without failing the load.
    EXPECT_NE(doc.Root().FindEntry("stray"), nullptr);
    EXPECT_EQ(GetDscValue(FindDscEntry(FindDscBlock(nullptr, "a"), "b"), 0), nullptr);
    const TVDscEntry* v = FindDscEntry(outer, "v");
    // The entry has one value, so 1 is the first index past the end; it and a negative index both
    // give null.
    EXPECT_EQ(v->GetValue(1), nullptr);
    EXPECT_EQ(v->GetValue(-1), nullptr);
    EXPECT_TRUE(doc.Root().IsRoot());
    EXPECT_FALSE(outer->IsRoot());
}

TEST(DscDocument, CompactBlocksAndStrayClosersKeepTheRest)
{
    TVDscDocument doc = Load("{a}{b x(1)} } {c y (2)}");
    // The name a ends at the brace with no blank between. The extra "}" after b comes when no
    // block is open, and c must still land at the top level.
    EXPECT_NE(doc.FindBlock("a"), nullptr);
    EXPECT_EQ(Describe(GetDscValue(FindDscEntry(doc.FindBlock("b"), "x"), 0)), "s32 1");
    EXPECT_EQ(Describe(GetDscValue(FindDscEntry(doc.FindBlock("c"), "y"), 0)), "s32 2");
}

TEST(DscDocument, MalformedInputFailsCleanlyAndKeepsThePreviousTree)
{
    TVDscDocument doc = Load("{keep v (1)}");
    struct Case {
        std::string text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"x (1-)", "\"1-\" is not a valid number (line 1)"},
        {"\n\nx (--5)", "\"--5\" is not a valid number (line 3)"},
        {"x (99999999999)", "\"99999999999\" is not a valid number"},
        {std::string(300, '{'), "blocks nest deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_FALSE(doc.LoadFromText(c.text));
        EXPECT_NE(doc.LastError().find(c.error), std::string::npos) << doc.LastError();
        EXPECT_NE(doc.FindBlock("keep"), nullptr);
    }
    // A size beyond the stream.
    TVStream s = TVStream::FromText("{a}", "cube.dsc");
    // The stream holds 3 bytes and 100 are asked for. The failure comes back as false, with the
    // stream's name in the message, and not as an exception.
    EXPECT_FALSE(doc.LoadFromStream(s, 100));
    EXPECT_NE(doc.LastError().find("cube.dsc"), std::string::npos) << doc.LastError();
    EXPECT_NE(doc.FindBlock("keep"), nullptr);
    // Deep but allowed nesting loads.
    EXPECT_TRUE(doc.LoadFromText(std::string(200, '{')));
}

TEST(DscDocument, LoadsFromTheStreamPositionForSizeBytes)
{
    TVStream s = TVStream::FromText("skip{a v (1)}{b}", "game.dsc");
    s.Skip(4);
    TVDscDocument doc;
    // The 4 skipped bytes and the 9 of "{a v (1)}" put the end at 13, just before the second
    // block, which must stay unread.
    ASSERT_TRUE(doc.LoadFromStream(s, 9));
    EXPECT_NE(doc.FindBlock("a"), nullptr);
    EXPECT_EQ(doc.FindBlock("b"), nullptr);
    EXPECT_EQ(s.Position(), 13u);
}

TEST(DscDocument, ReadsBackWhatTheWriterWrote)
{
    using namespace testkit;
    DscBlock root;
    root.children.push_back(DscEntry{"version", {std::int32_t{-12}}});
    root.children.push_back(DscBlock{
        "cube_mapping",
        {DscEntry{"front_slicing", {std::int32_t{4}, std::int32_t{4}}},
         DscEntry{"mix", {2.5f, -0.125f, 3.0f, true, false, DscQuoted{"a, b; c"}, DscWord{"w1_z03"}}},
         DscEntry{"flag", {}}, DscBlock{"nested", {DscEntry{"deep", {DscWord{"1.2.3"}}}}}}});
    const std::string text = WriteDscDocument(root);

    TVDscDocument doc = Load(text);
    EXPECT_EQ(DescribeAll(doc.Root().FindEntry("version")), std::vector<std::string>{"s32 -12"});
    const TVDscBlock* cube = doc.FindBlock("cube_mapping");
    EXPECT_EQ(DescribeAll(FindDscEntry(cube, "front_slicing")), (std::vector<std::string>{"s32 4", "s32 4"}));
    // The value 3.0f must come back as f32, so the writer has to mark it as a float: a bare 3
    // would read as s32. The quoted text keeps its comma and semicolon, which outside quotes would
    // split the list and start a comment.
    EXPECT_EQ(DescribeAll(FindDscEntry(cube, "mix")),
              (std::vector<std::string>{"f32 2.5", "f32 -0.125", "f32 3", "bool true", "bool false",
                                        "string a, b; c", "string w1_z03"}));
    // DescribeAll would give an empty list for a missing entry too, and the next line dereferences
    // the pointer.
    ASSERT_NE(FindDscEntry(cube, "flag"), nullptr);
    EXPECT_EQ(FindDscEntry(cube, "flag")->ValueCount(), 0u);
    EXPECT_EQ(DescribeAll(FindDscEntry(FindDscBlock(cube, "nested"), "deep")),
              std::vector<std::string>{"string 1.2.3"});
}

TEST(DscWriter, RefusesWhatCannotBeReadBack)
{
    using namespace testkit;
    auto write = [](DscValue v) {
        DscBlock root;
        root.children.push_back(DscEntry{"x", {std::move(v)}});
        return WriteDscDocument(root);
    };
    // Unquoted, 12 would return as a number, True as a bool, and "a b" without its blank. A quote
    // inside quoted text would end it early.
    EXPECT_THROW(write(DscWord{"12"}), std::invalid_argument);
    EXPECT_THROW(write(DscWord{"True"}), std::invalid_argument);
    EXPECT_THROW(write(DscWord{"a b"}), std::invalid_argument);
    EXPECT_THROW(write(DscQuoted{"say \"hi\""}), std::invalid_argument);
    EXPECT_THROW(write(std::nanf("")), std::invalid_argument);
    DscBlock badName;
    // Names are held to the same rule as values: a brace inside one would be read as the start of
    // a block.
    badName.children.push_back(DscBlock{"a{b", {}});
    EXPECT_THROW(WriteDscDocument(badName), std::invalid_argument);
}

}  // namespace
}  // namespace vt
