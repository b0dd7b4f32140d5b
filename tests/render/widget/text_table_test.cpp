// Text tables: groups and entries in file order, lookups by group and key,
// keys beyond what the plain string form holds, and damaged records.
#include "render/widget/text_table.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/text_table_writer.h"

namespace vt {
namespace {

using testkit::TextTableEntry;
using testkit::TextTableGroup;

using testkit::LogCapture;

// The key title occurs in two groups with different texts, so a lookup that ignored the group
// would be caught. The group without entries sits between two others, where a misread of its size
// would spoil the one after it.
std::vector<TextTableGroup> MenuGroups()
{
    return {
        {"menu", {{"title", u"Vidi IV"}, {"quit", u"Quitter \u00e9"}, {"empty", u""}}, {}},
        {"none", {}, {}},
        {"help", {{"title", u"Aide"}}, {}},
    };
}

TVStream StreamOf(std::string_view name, const std::vector<TextTableGroup>& groups,
                  std::optional<std::uint32_t> groupCount = {})
{
    return TVStream::FromBytes(testkit::TextTableRecord(name, groups, groupCount), "texts.bin");
}

TEST(TextTable, GroupsAndEntriesLoadInFileOrderAndAreFoundByName)
{
    TVEventRegistry events;
    TVTextTable table(events);
    TVStream stream = StreamOf("texts", MenuGroups());
    table.LoadFromStream(stream);
    // The load must use up the record exactly; bytes left over would mean that some field was read
    // with the wrong size.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(table.Name(), "texts");
    ASSERT_EQ(table.GetChildCount(), 3u);
    EXPECT_EQ(table.GetChild(1)->Name(), "none");
    // An empty group still passes over its 4 bytes: the group after it reads.
    EXPECT_EQ(table.GetChild(1)->GetChildCount(), 0u);
    EXPECT_EQ(table.GetChild(0)->GetChild(1)->Name(), "quit");

    struct Case {
        const char* group;
        const char* key;
        const char16_t* text;  // nullptr: not found
    };
    const Case cases[] = {
        {"menu", "title", u"Vidi IV"}, {"menu", "quit", u"Quitter \u00e9"}, {"menu", "empty", u""},
        {"help", "title", u"Aide"},    {"menu", "TITLE", nullptr},          {"menu", "missing", nullptr},
        {"missing", "title", nullptr}, {"none", "title", nullptr},
    };
    for (const Case& c : cases) {
        // The result is a pointer so that an empty text can be told from a missing one: menu.empty
        // gives a pointer to an empty string, menu.missing gives null. Keys are compared with
        // case, so TITLE is not found.
        const std::u16string* text = table.FindText(c.group, c.key);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr) << c.group << "." << c.key;
        } else {
            ASSERT_NE(text, nullptr) << c.group << "." << c.key;
            EXPECT_EQ(*text, c.text);
        }
    }
    // Dotted lookups below the table, case ignored as paths are.
    const std::string_view parts[] = {"MENU", "quit"};
    // The path starts below the table, so the table's own name is not one of its parts. MENU
    // matches the group menu here, although FindText would tell them apart.
    EXPECT_EQ(table.FindByPath(parts, 0), table.GetChild(0)->GetChild(1));
}

TEST(TextTable, AKeyLongerThanThePlainFormHoldsLeavesOnlyItsEntryOut)
{
    LogCapture log;
    TVEventRegistry events;
    TVTextTable table(events);
    // One key sits exactly at the limit and the other one byte above it, which pins the border:
    // the limit itself is still accepted.
    const std::string longest(kMaxPlainStringLength, 'k');
    const std::string tooLong(kMaxPlainStringLength + 1, 'x');
    std::vector<TextTableGroup> groups = {
        {"g", {{longest, u"kept"}, {tooLong, u"dropped"}, {"after", u"still here"}}, {}},
        {"next", {{"k", u"v"}}, {}},
    };
    TVStream stream = StreamOf("t", groups);
    table.LoadFromStream(stream);
    // The key and text of the dropped entry still have to be passed over in the stream. Otherwise
    // the entry after it, and the whole next group, would be read from the wrong place.
    EXPECT_TRUE(stream.AtEnd());
    ASSERT_NE(table.FindGroup("g"), nullptr);
    EXPECT_EQ(table.FindGroup("g")->GetChildCount(), 2u);
    ASSERT_NE(table.FindText("g", longest), nullptr);
    EXPECT_EQ(*table.FindText("g", longest), u"kept");
    ASSERT_NE(table.FindText("g", "after"), nullptr);
    EXPECT_EQ(*table.FindText("g", "after"), u"still here");
    ASSERT_NE(table.FindText("next", "k"), nullptr);
    // The 101 bytes are the limit of 100 plus one, so this text has to change if
    // kMaxPlainStringLength does.
    EXPECT_NE(log.Text().find("a key of 101 bytes"), std::string::npos);
}

TEST(TextTable, DamagedRecordsThrowAndLeaveTheTableAsItWas)
{
    const std::vector<std::byte> whole = testkit::TextTableRecord("t", MenuGroups());
    TVEventRegistry events;
    // Every proper prefix is tried, from no bytes to all but the last. Many cuts fall after the
    // name or after complete groups, where a load that stored its results as it read would leave
    // traces.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TVTextTable table(events);
        // The record holds the name t, so a name taken over before the load failed would replace
        // this one.
        table.SetName("before");
        TVStream stream = TVStream::FromBytes({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}, "cut");
        EXPECT_THROW(table.LoadFromStream(stream), TVStreamError) << size;
        EXPECT_EQ(table.Name(), "before");
        EXPECT_EQ(table.GetChildCount(), 0u);
    }

    std::vector<TextTableGroup> lyingEntries = MenuGroups();
    // The first group claims 0x7FFFFFFF entries but holds three, so the load runs out of bytes and
    // must throw.
    lyingEntries[0].countField = 0x7FFFFFFF;
    // A key count beyond the bytes left.
    std::vector<std::byte> lyingKey = testkit::TextTableRecord("t", {{{"g", {{"key", u"text"}}, {}}}});
    // Counted back from the end: 8 bytes for the four 16-bit units of the text, 4 for its count, 3
    // for the key, and 1 more to reach the last byte of the key's little-endian count. The count 3
    // becomes 0x7F000003. Another sample key or text needs other offsets.
    lyingKey[lyingKey.size() - 8 - 4 - 3 - 1] = std::byte{0x7F};  // the top byte of the key's count
    struct Case {
        const char* what;
        std::vector<std::byte> record;
    };
    const Case cases[] = {
        {"huge group count", testkit::TextTableRecord("t", MenuGroups(), 0xFFFFFFFF)},
        {"huge entry count", testkit::TextTableRecord("t", lyingEntries)},
        {"huge key count", lyingKey},
    };
    for (const Case& c : cases) {
        TVTextTable table(events);
        TVStream stream = TVStream::FromBytes(c.record, c.what);
        EXPECT_THROW(table.LoadFromStream(stream), TVStreamError) << c.what;
        EXPECT_EQ(table.GetChildCount(), 0u) << c.what;
    }
}

TEST(TextTable, TheRegistryLoadsTablesOfType37AndRefusesDamagedOnes)
{
    LogCapture log;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVClassCatalog catalog;
    // The class has to be in the catalog before the registry is filled from it, or type 37 would
    // be unknown to the load below.
    OfferTextTableClass(catalog);
    FillClassRegistry(registry, catalog, true);

    const std::vector<std::byte> record = testkit::TextTableRecord("texts", MenuGroups());
    TVStream good = TVStream::FromBytes(testkit::ObjectRecord(37, record), "texts.bin");
    // The cast gives null both for a refused load and for an object of another class, so the one
    // check after it covers both.
    auto* table = dynamic_cast<TVTextTable*>(registry.LoadObjectStream("/node/texts.bin", good, TVLoadScope::Node));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->FindText("help", "title"), nullptr);

    // The record ends with Aide in two-byte units, so dropping three bytes cuts inside the last
    // text.
    TVStream cut = TVStream::FromBytes(
        testkit::ObjectRecord(37, std::span(record).first(record.size() - 3)), "cut.bin");
    // A direct load throws on such a record; through the registry the caller gets null instead.
    EXPECT_EQ(registry.LoadObjectStream("/node/cut.bin", cut, TVLoadScope::Node), nullptr);
    // Only the good table is in the scene's list: the refused one must not stay behind half
    // loaded.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 1u);
}

}  // namespace
}  // namespace vt
