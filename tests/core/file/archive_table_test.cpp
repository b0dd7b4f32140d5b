// The archive table read from bytes alone, in both table kinds: the folders
// and items it lists (and the bytes their offsets point at), the archives
// without a signature, and damaged tables, which are stream errors.
#include "core/file/archive_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file/stream.h"
#include "testkit/m4b_writer.h"

namespace vt {
namespace {

using testkit::BytesOf;
using testkit::M4BFlatEntry;
using testkit::M4BFolder;

// "<folder path>/<name>=<bytes>" for every item, in table order; a path that
// starts at the tree's root begins with "/".
std::vector<std::string> Listing(const TM4BTable& table, std::span<const std::byte> archive)
{
    std::vector<std::string> lines;
    for (const TM4BTable::Item& item : table.items) {
        std::string path = item.name;
        std::uint32_t folder = item.folder;
        // Builds the path from the item upwards: x.ai becomes Deep/x.ai, then node/Deep/x.ai. The
        // climb ends at one of two markers, and only kRoot puts a "/" in front; kMountFolder
        // leaves the path relative.
        while (folder != TM4BTable::kMountFolder && folder != TM4BTable::kRoot) {
            path = table.folders[folder].name + "/" + path;
            folder = table.folders[folder].parent;
        }
        if (folder == TM4BTable::kRoot)
            path = "/" + path;
        // The offset counts from the archive's first byte. The span does not check its bounds for
        // us, so this relies on the reader having refused items that reach past the end.
        const auto bytes = archive.subspan(item.offset, item.size);
        lines.push_back(path + "=" + std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return lines;
}

std::optional<TM4BTable> Read(std::span<const std::byte> bytes, TVArchiveTable kind)
{
    // Three outcomes reach the caller: a table, an empty optional when the signature is missing,
    // or a TVStreamError when the table is damaged.
    TVStream stream(bytes, "archive.m4b");
    return ReadArchiveTable(stream, kind);
}

M4BFolder SmallArchive()
{
    M4BFolder root;
    // This is the root's own file, so it is the files[0] that the damage cases alter; the other
    // three files go into subfolders.
    root.AddFile("a.bin", "a");
    root.AddFile("node/foo.bin", "foo");
    root.AddFile("node/Deep/x.ai", "x");
    root.AddFile("common/map/w1_map.cmp", "map");
    return root;
}

// The first and third entries spell their folder as /Global/w1 and /global/w1, with another folder
// between them, so they share a folder only if case is dropped and earlier folders are found
// again.
const M4BFlatEntry kFlatEntries[] = {
    {"/Global/w1/cube.bin", BytesOf("cube"), {}, {}},
    {"node/foo.bin", BytesOf("foo"), {}, {}},
    {"/global/w1/lamp.bin", BytesOf("lamp"), {}, {}},
    {"b.bin", BytesOf("bb"), {}, {}},
};

TEST(ArchiveTableTest, BothTableKindsListTheirFoldersAndItems)
{
    const std::vector<std::byte> folders = testkit::WriteFolderTableArchive(SmallArchive());
    const std::optional<TM4BTable> table = Read(folders, TVArchiveTable::Folders);
    ASSERT_TRUE(table);
    // A folder's files come after its subfolders'.
    EXPECT_EQ(Listing(*table, folders), (std::vector<std::string>{"node/Deep/x.ai=x", "node/foo.bin=foo",
                                                                   "common/map/w1_map.cmp=map", "a.bin=a"}));
    // A parent index below the folder's own means that each step up goes to a smaller index, so a
    // climb like the one in Listing cannot go round in a circle.
    for (std::size_t i = 2; i < table->folders.size(); ++i)
        EXPECT_LT(table->folders[i].parent, i);

    // Flat paths are lower-cased; those of one folder share it, and a leading
    // "/" starts at the root.
    const std::vector<std::byte> flat = testkit::WriteFlatArchive(kFlatEntries);
    const std::optional<TM4BTable> flatTable = Read(flat, TVArchiveTable::Flat);
    ASSERT_TRUE(flatTable);
    EXPECT_EQ(Listing(*flatTable, flat), (std::vector<std::string>{"/global/w1/cube.bin=cube", "node/foo.bin=foo",
                                                                    "/global/w1/lamp.bin=lamp", "b.bin=bb"}));
    EXPECT_EQ(flatTable->items[0].folder, flatTable->items[2].folder);

    // The table is read from the archive's start wherever the stream stands.
    TVStream moved(folders, "archive.m4b");
    // Seven bytes in is the middle of the signature: past its 4-byte length and three characters
    // of its text.
    moved.Skip(7);
    ASSERT_TRUE(ReadArchiveTable(moved, TVArchiveTable::Folders));
}

TEST(ArchiveTableTest, AFolderTableWithoutItsSignatureIsNoArchive)
{
    const std::vector<std::byte> good = testkit::WriteFolderTableArchive(SmallArchive());
    std::vector<std::byte> badLength = good;
    // The signature starts with its length, 11, low byte first; this turns it into 10 while the
    // text stays right.
    badLength[0] = std::byte{10};
    std::vector<std::byte> badText = good;
    // Index 6 is the third character of the text, after four length bytes, so RUV becomes RUX.
    badText[6] = std::byte{'X'};
    // The third case stops after the length and six characters. Its size of 10 is given because
    // the literal holds zero bytes, which would otherwise end it early. The last case is an empty
    // archive.
    const std::vector<std::byte> cases[] = {badLength, badText, BytesOf(std::string_view("\x0b\0\0\0RUV_BF", 10)), {}};
    for (const std::vector<std::byte>& bytes : cases)
        EXPECT_FALSE(Read(bytes, TVArchiveTable::Folders)) << bytes.size();
    // A flat table has no signature to miss: a folder-table archive read as
    // flat fails as a table.
    EXPECT_THROW(Read(good, TVArchiveTable::Flat), TVStreamError);
}

TEST(ArchiveTableTest, DamagedTablesAreStreamErrorsNamingTheArchive)
{
    // Each call starts from a fresh SmallArchive, so a changed field stays within its own case.
    const auto withLie = [](auto change) {
        M4BFolder root = SmallArchive();
        change(root);
        return testkit::WriteFolderTableArchive(root);
    };
    const auto flatWithLie = [](auto change) {
        std::vector<M4BFlatEntry> entries(std::begin(kFlatEntries), std::end(kFlatEntries));
        change(entries);
        return testkit::WriteFlatArchive(entries);
    };
    std::vector<std::byte> flatEnd = flatWithLie([](std::vector<M4BFlatEntry>&) {});
    // The flat table's end is stored at the front. With its two low bytes at 0xFF it is at least
    // 65,535, far beyond this small archive.
    flatEnd[0] = flatEnd[1] = std::byte{0xFF};
    TVStreamWriter deep;
    deep.WriteU32(11);
    deep.WriteBytes(std::string_view("RUV_BF_SIG\0", 11));
    deep.WriteU32(0);
    // The <= makes one turn more than kMaxArchiveFolderDepth: with the limit of 1024 named in the
    // expected message, 1025 turns. Each turn announces one more subfolder, so the nesting passes
    // the limit.
    for (std::size_t i = 0; i <= kMaxArchiveFolderDepth; ++i) {
        deep.WriteU32(0);
        deep.WriteU8(1);
    }
    const struct {
        const char* what;
        TVArchiveTable kind;
        std::vector<std::byte> bytes;
        const char* reason;
    } cases[] = {
        {"huge file count", TVArchiveTable::Folders, withLie([](M4BFolder& r) { r.fileCountField = 0xFFFFFFFF; }),
         "exceeds the"},
        {"huge subfolder count", TVArchiveTable::Folders,
         withLie([](M4BFolder& r) { r.subfolderCountField = 255; }), "damaged.m4b"},
        {"offset past the end", TVArchiveTable::Folders,
         withLie([](M4BFolder& r) { r.files[0].offsetField = 0x7FFFFFFF; }), "lies beyond the"},
        {"size past the end", TVArchiveTable::Folders,
         withLie([](M4BFolder& r) { r.files[0].sizeField = 0xFFFFFFFF; }), "lies beyond the"},
        {"offset plus size wraps", TVArchiveTable::Folders, withLie([](M4BFolder& r) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, an end that lies inside the archive. A
             // bounds check on the wrapped sum would accept this item, so the reader has to
             // compare without overflow.
             r.files[0].offsetField = 0xFFFFFFF0;
             r.files[0].sizeField = 0x20;
         }),
         "lies beyond the"},
        {"folders nested too deep", TVArchiveTable::Folders, deep.Take(), "nested deeper than 1024"},
        {"flat table end past the end", TVArchiveTable::Flat, flatEnd, "table end"},
        {"flat offset past the end", TVArchiveTable::Flat,
         flatWithLie([](std::vector<M4BFlatEntry>& e) { e[1].offsetField = 0xFFFFFF00; }), "lies beyond the"},
        {"flat size past the end", TVArchiveTable::Flat,
         flatWithLie([](std::vector<M4BFlatEntry>& e) { e[0].sizeField = 1000; }), "lies beyond the"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TVStream stream(c.bytes, "damaged.m4b");
        // A plain try block gives access to the exception's stream name and message. Any normal
        // return counts as a failure, including an empty optional, because these archives are
        // damaged rather than unsigned.
        try {
            ReadArchiveTable(stream, c.kind);
            ADD_FAILURE() << "read a damaged table";
        } catch (const TVStreamError& e) {
            EXPECT_EQ(e.StreamName(), "damaged.m4b");
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }

    // Every cut fails, in both kinds: a table never reads as a shorter one.
    const std::pair<TVArchiveTable, std::vector<std::byte>> wholes[] = {
        {TVArchiveTable::Folders, testkit::WriteFolderTableArchive(SmallArchive())},
        {TVArchiveTable::Flat, testkit::WriteFlatArchive(kFlatEntries)},
    };
    // The sizes run from 0 to one byte short of the whole. Both an empty optional and a stream
    // error are accepted, since a folder table cut inside its signature is no archive, while a
    // later cut is damage.
    for (const auto& [kind, whole] : wholes)
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            TVStream stream(cut, "cut.m4b");
            try {
                EXPECT_FALSE(ReadArchiveTable(stream, kind)) << size;
            } catch (const TVStreamError&) {
            }
        }
}

}  // namespace
}  // namespace vt
