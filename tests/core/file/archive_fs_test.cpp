/*
 * Checks a file system that merges archives into one tree of folders and items. The tests write
 * small archives into a temporary directory, mount them from disk or from inside another archive,
 * and then look items up by path, read them or dump the tree. Two table layouts are covered, a
 * nested folder table and a flat list of paths, as are folders that show another folder's content.
 * Failure tests compare dumps taken before and after a mount, and read the log file and the
 * recorded message boxes for the reason. The last tests cover the lifetime of readers and reading
 * from several threads.
 */
#include "core/file/archive_fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/file/stream.h"
#include "core/log.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::BytesOf;
using testkit::M4BFlatEntry;
using testkit::M4BFolder;

// Keeps the text and caption of each message box, so that tests can count the boxes and compare
// their wording.
struct RecordingSink : TVMessageSink {
    std::vector<std::pair<std::string, std::string>> boxes;
    void ShowMessage(std::string_view text, std::string_view caption, TVMessageIcon) override
    {
        boxes.emplace_back(text, caption);
    }
};

std::string Text(std::span<const std::byte> bytes)
{
    // Copies the bytes, so the string stays valid after the stream or mapping behind them is gone.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Every folder and item reachable from the root, in chain order, so that two
// dumps differ whenever the tree does.
std::string Dump(const TM4BFileSystem& fs)
{
    std::ostringstream out;
    // An explicit stack keeps the walk free of recursion, however deep the tree. The last child
    // pushed is taken first, which is a fixed order and so does no harm to comparing dumps.
    std::vector<std::pair<const TM4BFolder*, std::string>> todo{{&fs.Root(), ""}};
    while (!todo.empty()) {
        auto [folder, path] = todo.back();
        todo.pop_back();
        out << path << "/";
        // An alias is printed as a single word and not entered. A dump therefore shows the source
        // folders once, and doesn't show what was made below an alias.
        if (folder->IsAlias()) {
            out << " alias\n";
            continue;
        }
        for (const TM4BItem* item = folder->FirstItem(); item != nullptr; item = item->Next())
            out << " " << item->Name() << "@" << item->Offset() << "+" << item->Size();
        out << "\n";
        for (const TM4BFolder* child = folder->FirstChild(); child != nullptr; child = child->NextSibling())
            todo.emplace_back(child, path + "/" + child->Name());
    }
    return out.str();
}

std::vector<std::string> ItemNames(const TM4BFolder* folder)
{
    std::vector<std::string> names;
    // A null folder gives an empty list, so the result of a failed FindFolder can be passed
    // straight in.
    for (const TM4BItem* item = folder != nullptr ? folder->FirstItem() : nullptr; item != nullptr;
         item = item->Next())
        names.push_back(item->Name());
    return names;
}

std::string FolderPath(const TM4BFolder& folder)
{
    std::string path;
    // The root is its own parent, which ends the loop. For the root itself the loop doesn't run,
    // and the empty path becomes "/".
    for (const TM4BFolder* f = &folder; f->Parent() != f; f = f->Parent())
        path = "/" + f->Name() + path;
    return path.empty() ? "/" : path;
}

bool IsMapped(const std::filesystem::path& file)
{
    // Linux lists the process's mapped files here with their paths, so a line that contains the
    // path means the file is still mapped.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(file.string()) != std::string::npos)
            return true;
    }
    return false;
}

// Gives each test an empty file system, a log in its own temporary directory and a sink for
// message boxes. The file system is declared last, so it is destroyed before the directory that
// holds its archives.
class ArchiveFsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TVLog::SetMessageSink(&sink);
        ASSERT_TRUE(TVLog::Open(dir / "state"));
        // At this level the log takes the WARNING lines that the failure tests count, as well as
        // the errors.
        TVLog::SetLevel(3);
    }
    void TearDown() override
    {
        TVLog::Close();
        // The sink is a member of the fixture while the log is static, so the pointer must be
        // taken back before the fixture dies.
        TVLog::SetMessageSink(nullptr);
    }

    std::string Write(std::string_view name, const std::vector<std::byte>& bytes)
    {
        // Returning the full path lets a test write and mount in one expression.
        return dir.WriteFile(name, bytes).string();
    }
    std::string ItemText(std::string_view path)
    {
        auto stream = fs.OpenItem(path);
        // A marker is returned instead of an empty string, so a missing item can't be mistaken for
        // an empty one.
        if (!stream)
            return "<missing>";
        return Text(stream->ReadView(stream->Size()));
    }
    std::string LogText() { return testkit::ReadFileText(TVLog::FilePath()); }
    std::size_t LogCount(std::string_view text)
    {
        std::string log = LogText();
        std::size_t n = 0;
        // Each search starts one character after the last hit, so overlapping hits would count
        // separately.
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

    testkit::TempDir dir;
    RecordingSink sink;
    TM4BFileSystem fs;
};

// A small archive of the usual shape, with folders at two levels.
M4BFolder GameArchive(std::string_view tag)
{
    // The tag goes into the text of the first four files, so a test can read an item and tell
    // which archive it came from. The cube file has the same text in each archive.
    M4BFolder root;
    root.AddFile("a.bin", "a of " + std::string(tag));
    root.AddFile("common/map/w1_map.cmp", "map of " + std::string(tag));
    root.AddFile("node/foo.bin", "foo of " + std::string(tag));
    root.AddFile("node/foo.ai.bin", "ai of " + std::string(tag));
    root.AddFile("global/w1/z03/n060/cube.bin", "cube");
    return root;
}

TEST(ArchivePathRules, LookupPathsAndParents)
{
    // The result is in lower case, but the case as given can decide whether ".bin" is added:
    // "foo.AI" becomes "foo.ai.bin", while "foo.ai" stays as it is. A four-letter ending is no
    // guide either, since ".HLSL" is kept and ".jpeg" gets ".bin" appended.
    const std::pair<std::string_view, std::string_view> lookups[] = {
        {"/common/map/w1_map.cmp", "/common/map/w1_map.cmp"},
        {"/node/foo", "/node/foo.bin"},
        {"/node/foo.AI", "/node/foo.ai.bin"},
        {"/node/foo.ai", "/node/foo.ai"},
        {"/Node/Foo.BIN", "/node/foo.bin"},
        {"/common/shader/water.HLSL", "/common/shader/water.hlsl"},
        {"/common/sound/ambient.SB0", "/common/sound/ambient.sb0"},
        {"/a.jpeg", "/a.jpeg.bin"},
        {"ab", "ab.bin"},
        {"", ".bin"},
    };
    for (auto [path, expected] : lookups)
        EXPECT_EQ(TM4BFileSystem::ItemLookupPath(path), expected) << path;

    // The path is cut at its last slash. "/a" has nothing before the slash and "a" has no slash at
    // all, so both give an empty parent, while the trailing slash of "a/b/" leaves "a/b".
    const std::pair<std::string_view, std::string_view> parents[] = {
        {"/node/foo.bin", "/node"}, {"/a", ""}, {"a", ""}, {"a/b/", "a/b"}, {"", ""}};
    for (auto [path, expected] : parents)
        EXPECT_EQ(TM4BFileSystem::ParentPath(path), expected) << path;

    // The first number is written without padding, the second with at least two digits and the
    // third with at least three. Larger values such as 255 and 1000 are written in full, not cut.
    EXPECT_EQ(TM4BFileSystem::NodeArchivePath(1, 3, 60), "/global/w1/z03/n060/w1z03n060.m4b");
    EXPECT_EQ(TM4BFileSystem::NodeArchivePath(12, 255, 1000), "/global/w12/z255/n1000/w12z255n1000.m4b");
    EXPECT_EQ(TM4BFileSystem::NodeFolderPath(6, 0, 5), "/global/w6/z00/n005");
}

TEST_F(ArchiveFsTest, MountsFolderTableAndFindsItemsByTheLookupRules)
{
    ASSERT_TRUE(fs.MountExternal(Write("data.m4b", testkit::WriteFolderTableArchive(GameArchive("one")))));
    EXPECT_EQ(ItemText("/common/map/w1_map.cmp"), "map of one");
    EXPECT_EQ(ItemText("/node/foo"), "foo of one");
    EXPECT_EQ(ItemText("/Node/Foo.BIN"), "foo of one");
    EXPECT_EQ(ItemText("/node/foo.AI"), "ai of one");
    EXPECT_EQ(ItemText("/a"), "a of one");
    // A miss in an existing folder and a miss of the folder itself both give null.
    EXPECT_EQ(fs.FindItem("/node/missing"), nullptr);
    EXPECT_EQ(fs.FindItem("/nothere/foo"), nullptr);
    EXPECT_EQ(fs.FindItem("/global/w1/z03/n060/cube")->ArchiveName(), (dir / "data.m4b").string());
    // The whole archive shares one stream, whatever the number of its items. Mounting the same
    // file again below adds a second one.
    EXPECT_EQ(fs.StreamCount(), 1u);

    // Relative paths start at the current folder, which a mount leaves at its folder.
    ASSERT_TRUE(fs.MountExternal(dir / "data.m4b", "/mnt/deep", false));
    // The mount also created "/mnt/deep", which didn't exist before.
    EXPECT_EQ(FolderPath(fs.CurrentFolder()), "/mnt/deep");
    EXPECT_EQ(ItemText("node/foo"), "foo of one");
    EXPECT_EQ(ItemNames(&fs.CurrentFolder()), (std::vector<std::string>{"a.bin"}));
    // A mount leaves the item cursor on the first item of the folder it ends in.
    EXPECT_EQ(fs.ItemCursor(), fs.FirstItem());
    EXPECT_EQ(fs.StreamCount(), 2u);
}

TEST_F(ArchiveFsTest, ExternalFileNameMatchesAnyCaseOnDisk)
{
    // Both the directory and the file name differ in case from the path mounted next.
    Write("Data/Global.M4B", testkit::WriteFolderTableArchive(GameArchive("one")));
    EXPECT_TRUE(fs.MountExternal(dir / "data" / "global.m4b"));
    EXPECT_EQ(ItemText("/a"), "a of one");
}

TEST_F(ArchiveFsTest, EarlierMountWinsAndLaterItemsFollowInTheChain)
{
    ASSERT_TRUE(fs.MountExternal(Write("one.m4b", testkit::WriteFolderTableArchive(GameArchive("one")))));
    M4BFolder second = GameArchive("two");
    second.AddFile("b.bin", "b of two");
    ASSERT_TRUE(fs.MountExternal(Write("two.m4b", testkit::WriteFolderTableArchive(second))));
    EXPECT_EQ(ItemText("/a.bin"), "a of one");
    EXPECT_EQ(ItemText("/b.bin"), "b of two");
    // The second mount appends its items and doesn't replace any, so both "a.bin" entries are in
    // the chain. A lookup takes the first match, which is why the earlier archive wins.
    EXPECT_EQ(ItemNames(&fs.Root()), (std::vector<std::string>{"a.bin", "a.bin", "b.bin"}));
    EXPECT_EQ(ItemNames(fs.FindFolder("/node")),
              (std::vector<std::string>{"foo.bin", "foo.ai.bin", "foo.bin", "foo.ai.bin"}));
    EXPECT_EQ(fs.FindFolder("/node")->FindItem("foo.bin"), fs.FindFolder("/node")->FirstItem());
}

TEST_F(ArchiveFsTest, NestedArchiveIsShiftedAndJoinsTheTailOfItsFolder)
{
    M4BFolder shared;
    shared.AddFile("inner.bin", "inner");
    shared.AddFile("sub/deep.bin", "deep");
    M4BFolder outer;
    outer.AddFile("shared/first.bin", "first");
    outer.AddArchive("shared/shared.m4b", shared);
    outer.AddFile("other/x.bin", "x");
    ASSERT_TRUE(fs.MountExternal(Write("data.m4b", testkit::WriteFolderTableArchive(outer))));

    // A loader in the middle of reading the outer archive keeps its place.
    auto reading = fs.OpenItem("/shared/first.bin");
    ASSERT_TRUE(reading);
    reading->Skip(2);
    // Moves the current folder away, so the last check of this test proves that the internal mount
    // itself went to "/shared".
    ASSERT_TRUE(fs.ChangeFolder("/other"));

    ASSERT_TRUE(fs.MountInternal("/shared/shared.m4b", "/shared"));
    EXPECT_EQ(reading->Position(), 2u);
    EXPECT_EQ(ItemText("/shared/inner"), "inner");
    EXPECT_EQ(ItemText("/shared/sub/deep"), "deep");
    const TM4BItem* nested = fs.FindItem("/shared/shared.m4b");
    const TM4BItem* inner = fs.FindItem("/shared/inner");
    ASSERT_NE(nested, nullptr);
    // Offsets count from the start of the outer file. The offsets in the nested table count from
    // the nested archive's own start, so they have to be raised by its position, and the item must
    // end up within the range of the nested archive.
    EXPECT_GT(inner->Offset(), nested->Offset());
    EXPECT_LE(inner->Offset() + inner->Size(), nested->Offset() + nested->Size());
    EXPECT_EQ(&inner->Stream(), &nested->Stream());
    // Three items of the outer archive and two of the nested one use the same stream.
    EXPECT_EQ(inner->Stream().ItemRefCount(), 5u);
    EXPECT_EQ(ItemNames(fs.FindFolder("/shared")),
              (std::vector<std::string>{"first.bin", "shared.m4b", "inner.bin"}));
    EXPECT_EQ(ItemNames(fs.FindFolder("/other")), (std::vector<std::string>{"x.bin"}));
    EXPECT_EQ(FolderPath(fs.CurrentFolder()), "/shared");
}

TEST_F(ArchiveFsTest, FlatTablePlacesEntriesByTheirPaths)
{
    fs.SetTable(TVArchiveTable::Flat);
    // Entries that begin with a slash are placed from the root, with their path in lower case; the
    // others go below the mount folder. So "/Global/W1/Z03/N060/Cube.bin" and
    // "/global/w1/z03/n060/more.bin" share a folder, and "rel/x.bin" lands in "/m/rel".
    const M4BFlatEntry entries[] = {
        {"/Global/W1/Z03/N060/Cube.bin", BytesOf("cube"), {}, {}},
        {"rel/x.bin", BytesOf("x"), {}, {}},
        {"top.bin", BytesOf("top"), {}, {}},
        {"/root.bin", BytesOf("root"), {}, {}},
        {"/global/w1/z03/n060/more.bin", BytesOf("more"), {}, {}},
    };
    ASSERT_TRUE(fs.MountExternal(Write("demo.m4b", testkit::WriteFlatArchive(entries)), "/m"));
    EXPECT_EQ(ItemText("/global/w1/z03/n060/cube"), "cube");
    EXPECT_EQ(ItemText("/global/w1/z03/n060/more"), "more");
    EXPECT_EQ(ItemText("/m/rel/x"), "x");
    EXPECT_EQ(ItemText("/m/top"), "top");
    EXPECT_EQ(ItemText("/root"), "root");
    // The last entry went to a folder elsewhere in the tree, but the mount still ends in its own
    // folder.
    EXPECT_EQ(FolderPath(fs.CurrentFolder()), "/m");

    // Read as a folder table, a flat archive has no signature.
    fs.SetTable(TVArchiveTable::Folders);
    // The table kind isn't detected from the file. It must be set before the mount, and the wrong
    // one makes the mount fail without touching the tree.
    std::string before = Dump(fs);
    EXPECT_FALSE(fs.MountExternal(dir / "demo.m4b"));
    EXPECT_EQ(Dump(fs), before);
}

TEST_F(ArchiveFsTest, MountNodeReplacesTheNodeArchive)
{
    M4BFolder node60, node61;
    node60.AddFile("cube.bin", "cube 60");
    node61.AddFile("cube.bin", "cube 61");
    M4BFolder data;
    // The nested archives lie at the paths that NodeArchivePath builds from the three numbers,
    // which is where MountNode looks for them.
    data.AddArchive("global/w1/z03/n060/w1z03n060.m4b", node60);
    data.AddArchive("global/w1/z03/n061/w1z03n061.m4b", node61);
    ASSERT_TRUE(fs.MountExternal(Write("data.m4b", testkit::WriteFolderTableArchive(data))));

    EXPECT_TRUE(fs.MountNode(1, 3, 60));
    EXPECT_EQ(ItemText("/node/cube"), "cube 60");
    EXPECT_TRUE(fs.MountNode(1, 3, 61));
    // One item shows that the old node was unmounted first. Had it stayed, its "cube.bin" would
    // come earlier in the chain and the lookup would still return "cube 60".
    EXPECT_EQ(ItemNames(fs.FindFolder("/node")), (std::vector<std::string>{"cube.bin"}));
    EXPECT_EQ(ItemText("/node/cube"), "cube 61");

    // The old node is let go even when the new one can't be found, so "/node" ends up empty and
    // doesn't show the wrong node's items.
    EXPECT_FALSE(fs.MountNode(1, 3, 62));
    EXPECT_EQ(fs.FindFolder("/node")->FirstItem(), nullptr);
    const std::string message =
        "Error loading internal file \"/global/w1/z03/n062/w1z03n062.m4b\": file not found";
    // A failed node mount counts as fatal: it shows one box and logs the same text as an error.
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0], std::make_pair(message, std::string("Error loading file")));
    EXPECT_EQ(LogCount("ERROR: " + message), 1u);
}

TEST_F(ArchiveFsTest, FlatModeNodeShowsTheNodeFolderAndNeverAStaleOne)
{
    fs.SetTable(TVArchiveTable::Flat);
    const M4BFlatEntry entries[] = {
        {"/global/w1/z03/n060/a.bin", BytesOf("a"), {}, {}},
        {"/global/w1/z03/n060/sub/s.bin", BytesOf("s"), {}, {}},
        {"/global/w1/z03/n061/b.bin", BytesOf("b"), {}, {}},
    };
    ASSERT_TRUE(fs.MountExternal(Write("demo.m4b", testkit::WriteFlatArchive(entries))));

    EXPECT_TRUE(fs.MountNode(1, 3, 60));
    // With a flat table there is no archive per node to mount, so "/node" is made an alias of the
    // node's folder, with its items and subfolders.
    EXPECT_TRUE(fs.FindFolder("/node")->IsAlias());
    EXPECT_EQ(ItemText("/node/a"), "a");
    EXPECT_EQ(ItemText("/node/sub/s"), "s");
    EXPECT_TRUE(fs.MountNode(1, 3, 61));
    EXPECT_EQ(ItemText("/node/b"), "b");
    EXPECT_EQ(fs.FindItem("/node/a"), nullptr);

    EXPECT_FALSE(fs.MountNode(1, 3, 62));
    const TM4BFolder* node = fs.FindFolder("/node");
    // After the failure "/node" is a plain, empty folder again. Leaving the alias in place would
    // go on showing node 61.
    EXPECT_FALSE(node->IsAlias());
    EXPECT_EQ(node->FirstItem(), nullptr);
    EXPECT_EQ(node->FirstChild(), nullptr);
    EXPECT_EQ(fs.FindItem("/node/b"), nullptr);
    // In this mode the message names the folder that was looked for, not an archive.
    EXPECT_EQ(LogCount("ERROR: Error loading internal file \"/global/w1/z03/n062\": folder not found"), 1u);
    // The sources were only shown, never moved.
    EXPECT_EQ(ItemText("/global/w1/z03/n060/a"), "a");
    EXPECT_EQ(ItemText("/global/w1/z03/n061/b"), "b");
}

TEST_F(ArchiveFsTest, FolderWalksNeverCreateOnLookup)
{
    // ForceFolder is the call that creates folders. FindFolder and ChangeFolder must leave the
    // tree as it is, and a failed ChangeFolder also keeps the current folder.
    fs.ForceFolder("/global");
    EXPECT_EQ(fs.FindFolder("/global/w9"), nullptr);
    EXPECT_EQ(fs.FindFolder("/global")->FirstChild(), nullptr);
    EXPECT_FALSE(fs.ChangeFolder("/global/w9"));
    EXPECT_EQ(&fs.CurrentFolder(), &fs.Root());

    const TM4BFolder& deep = fs.ForceFolder("/global/w1/z01");
    // Doubled and trailing slashes are ignored, so this finds the existing folder and doesn't add
    // one with an empty name.
    EXPECT_EQ(&fs.ForceFolder("/global//w1/z01/"), &deep);
    EXPECT_EQ(FolderPath(deep), "/global/w1/z01");
    ASSERT_TRUE(fs.ChangeFolder("/global/w1"));
    EXPECT_EQ(fs.FindFolder("z01"), &deep);
    // A path without a leading slash is created below the current folder, here "/global/w1", and
    // the new folder joins the end of the sibling chain.
    const TM4BFolder& z02 = fs.ForceFolder("z02");
    EXPECT_EQ(&z02, fs.FindFolder("/global/w1/z02"));
    EXPECT_EQ(deep.NextSibling(), &z02);
    fs.FolderUp();
    EXPECT_EQ(FolderPath(fs.CurrentFolder()), "/global");
    fs.FolderUp();
    // This call is made at the root already and stays there.
    fs.FolderUp();
    EXPECT_EQ(&fs.CurrentFolder(), &fs.Root());
    EXPECT_EQ(fs.Root().Parent(), &fs.Root());
}

TEST_F(ArchiveFsTest, UnmountFreesBelowAndKeepsTheCurrentFolderValid)
{
    ASSERT_TRUE(fs.MountExternal(Write("data.m4b", testkit::WriteFolderTableArchive(GameArchive("one")))));
    fs.ForceFolder("/node/sub");

    // If the current folder lies below the one unmounted, it is about to be freed, so it moves up
    // to the unmounted folder: "/node/sub" becomes "/node". A current folder elsewhere, or the
    // unmounted folder itself, stays.
    const struct {
        std::string_view current, unmount, expectedCurrent;
    } cases[] = {
        {"/node/sub", "/node", "/node"},
        {"/common/map", "/node", "/common/map"},
        {"/node", "/node", "/node"},
        {"/common/map", "/", "/"},
    };
    for (const auto& c : cases) {
        // Mounted again in each round because the round before freed a part of the tree. Items of
        // the earlier mounts that were outside that part are still there.
        ASSERT_TRUE(fs.MountExternal(dir / "data.m4b"));
        fs.ForceFolder(c.current);
        ASSERT_TRUE(fs.ChangeFolder(c.current));
        fs.Unmount(c.unmount);
        EXPECT_EQ(FolderPath(fs.CurrentFolder()), c.expectedCurrent) << c.current << " " << c.unmount;
        // The unmounted folder itself survives, without items or children, and can be found and
        // used again.
        const TM4BFolder* gone = fs.FindFolder(c.unmount);
        ASSERT_NE(gone, nullptr);
        EXPECT_EQ(gone->FirstItem(), nullptr);
        EXPECT_EQ(gone->FirstChild(), nullptr);
    }
    // The last round unmounted the root, so no item was left to hold any of the streams from the
    // repeated mounts.
    EXPECT_EQ(fs.StreamCount(), 0u);

    ASSERT_TRUE(fs.MountExternal(dir / "data.m4b"));
    std::string before = Dump(fs);
    // Unmounting a path that doesn't exist is accepted and has no effect.
    fs.Unmount("/missing");
    EXPECT_EQ(Dump(fs), before);
}

TEST_F(ArchiveFsTest, AliasFoldersShowTheirSourceAndNeverDangle)
{
    ASSERT_TRUE(fs.MountExternal(Write("data.m4b", testkit::WriteFolderTableArchive(GameArchive("one")))));
    EXPECT_TRUE(fs.LinkFolder("/global/w1/z03", "/view"));
    EXPECT_EQ(ItemText("/view/n060/cube"), "cube");
    ASSERT_TRUE(fs.ChangeFolder("/view/n060"));
    EXPECT_EQ(ItemNames(&fs.CurrentFolder()), (std::vector<std::string>{"cube.bin"}));
    ASSERT_TRUE(fs.ChangeFolder("/view"));
    // The source "/global/w1/z03" holds no items of its own, just the subfolder "n060", and the
    // alias shows exactly that.
    EXPECT_EQ(fs.FirstItem(), nullptr);
    EXPECT_EQ(fs.CurrentFolder().FirstChild()->Name(), "n060");
    // Going up follows the alias's own place in the tree, so it leads to the root and not to
    // "/global/w1".
    fs.FolderUp();
    EXPECT_EQ(&fs.CurrentFolder(), &fs.Root());

    // Unmounting an alias keeps the source; unmounting the source empties the alias.
    fs.Unmount("/view");
    EXPECT_FALSE(fs.FindFolder("/view")->IsAlias());
    EXPECT_EQ(ItemText("/global/w1/z03/n060/cube"), "cube");
    EXPECT_TRUE(fs.LinkFolder("/global/w1/z03", "/view"));
    // This frees the folder the alias points to. The alias has to become a plain, empty folder at
    // the same time, or it would point at freed memory.
    fs.Unmount("/global");
    EXPECT_FALSE(fs.FindFolder("/view")->IsAlias());
    EXPECT_EQ(fs.FindItem("/view/n060/cube"), nullptr);

    // A source inside the alias folder, or the root as alias, is refused unchanged.
    std::string before = Dump(fs);
    // Either link would make a folder show a part of itself, since every folder lies below the
    // root and "/common/map" lies below "/common".
    EXPECT_FALSE(fs.LinkFolder("/node", "/"));
    EXPECT_FALSE(fs.LinkFolder("/common/map", "/common"));
    EXPECT_EQ(Dump(fs), before);
}

TEST_F(ArchiveFsTest, WhatIsMadeBelowAnAliasIsTheAliasesAndTheSourceStays)
{
    // The short demo: one flat archive, "/node" showing the node's folder,
    // and a cube archive mounted below "/node/cube" as a cube node does.
    fs.SetTable(TVArchiveTable::Flat);
    const M4BFlatEntry cube[] = {{"cube.dsc", BytesOf("dsc"), {}, {}}, {"set_default/f.bin", BytesOf("f"), {}, {}}};
    const M4BFlatEntry entries[] = {
        {"/global/w1/z03/n060/a.bin", BytesOf("a"), {}, {}},
        {"/global/w1/z03/n060/cube/layer.m4b", testkit::WriteFlatArchive(cube), {}, {}},
        {"/global/w1/z03/n060/sub/s.bin", BytesOf("s"), {}, {}},
        {"/global/w1/z03/n061/b.bin", BytesOf("b"), {}, {}},
    };
    ASSERT_TRUE(fs.MountExternal(Write("demo.m4b", testkit::WriteFlatArchive(entries))));
    ASSERT_TRUE(fs.MountNode(1, 3, 60));
    const std::string tree = Dump(fs);
    // Taken before anything is mounted below the alias, to compare with the count once the next
    // node is shown.
    const std::uint32_t refs = fs.FindItem("/node/a")->Stream().ItemRefCount();

    fs.ForceFolder("/node/cube/cube_default");
    fs.Unmount("/node/cube/cube_default");
    // Both paths lead through the alias: the archive is found in the source folder, while its
    // content goes into a folder that belongs to the alias.
    ASSERT_TRUE(fs.MountInternal("/node/cube/layer.m4b", "/node/cube/cube_default"));
    EXPECT_EQ(ItemText("/node/cube/cube_default/cube.dsc"), "dsc");
    EXPECT_EQ(ItemText("/node/cube/cube_default/set_default/f"), "f");
    // Having a folder of its own below "cube" must not hide what the source shows there.
    EXPECT_NE(fs.FindItem("/node/cube/layer.m4b"), nullptr);
    // Unmounting a folder the alias only shows leaves the source's.
    fs.Unmount("/node/sub");
    EXPECT_EQ(ItemText("/node/sub/s"), "s");
    // Relative to a shown folder, a new folder is made the alias's way, and
    // up from there leads back to the alias.
    ASSERT_TRUE(fs.ChangeFolder("/node/sub"));
    fs.ForceFolder("made");
    EXPECT_NE(fs.FindFolder("/node/sub/made"), nullptr);
    fs.FolderUp();
    EXPECT_EQ(&fs.CurrentFolder(), fs.FindFolder("/node"));
    // The source never saw any of it.
    EXPECT_EQ(Dump(fs), tree);
    // The dump above doesn't enter the alias, so these two checks ask directly whether the new
    // folders appeared in the source.
    EXPECT_EQ(fs.FindFolder("/global/w1/z03/n060/cube/cube_default"), nullptr);
    EXPECT_EQ(fs.FindFolder("/global/w1/z03/n060/sub/made"), nullptr);

    // Unmounting below the alias frees what was mounted there; the view stays.
    fs.Unmount("/node/cube");
    EXPECT_EQ(fs.FindItem("/node/cube/cube_default/cube.dsc"), nullptr);
    EXPECT_NE(fs.FindItem("/node/cube/layer.m4b"), nullptr);
    // Mounted once more so that the switch to the next node has something to release.
    ASSERT_TRUE(fs.MountInternal("/node/cube/layer.m4b", "/node/cube/cube_default"));
    // The next node lets go of everything the last one mounted.
    ASSERT_TRUE(fs.MountNode(1, 3, 61));
    EXPECT_EQ(ItemText("/node/b"), "b");
    EXPECT_EQ(fs.FindFolder("/node/cube"), nullptr);
    // Items from the cube archive share the stream of the outer file and add to its count. Back at
    // the old number, none of them is left behind.
    EXPECT_EQ(fs.FindItem("/node/b")->Stream().ItemRefCount(), refs);
    EXPECT_EQ(Dump(fs), tree);
}

// What a walk of the tree finds for a path: its folder by FindFolder, then the
// item by that folder's own index.
const TM4BItem* WalkedItem(const TM4BFileSystem& fs, std::string_view path)
{
    const std::string lookup = TM4BFileSystem::ItemLookupPath(path);
    const std::size_t slash = lookup.rfind('/');
    // A path without a slash names an item in the current folder.
    if (slash == std::string::npos)
        return fs.CurrentFolder().FindItem(lookup);
    // The slash is kept in the folder part. For "/a.bin" that gives "/", the root, where an empty
    // string would not name it as an absolute path.
    const TM4BFolder* folder = fs.FindFolder(std::string_view(lookup).substr(0, slash + 1));
    return folder != nullptr ? folder->FindItem(std::string_view(lookup).substr(slash + 1)) : nullptr;
}

// Compares FindItem with a plain walk of the tree after each change. Any faster way to answer a
// lookup must notice mounts, unmounts and links, also those that affect a path through an alias.
TEST_F(ArchiveFsTest, LookupsAnswerAsAWalkOfTheTreeThroughEveryChange)
{
    M4BFolder nested;
    nested.AddFile("x.bin", "x");
    nested.AddFile("deep/y.jpg", "y");
    nested.AddFile("deep/Upper.bin", "upper");
    M4BFolder data = GameArchive("one");
    data.AddArchive("global/w1/z03/n060/w1z03n060.m4b", nested);
    data.AddFile("global/w1/z03/n061/x.bin", "x of 61");
    data.AddFile("global/w1/z03/n061/deep/y.jpg", "y of 61");
    data.AddFile("dup/x.bin", "first");
    Write("data.m4b", testkit::WriteFolderTableArchive(data));
    M4BFolder second = GameArchive("two");
    second.AddFile("dup/x.bin", "second");
    Write("two.m4b", testkit::WriteFolderTableArchive(second));

    // The list mixes spellings that should meet the same item with relative paths, whose answer
    // depends on the current folder, and with paths that find nothing.
    const std::vector<std::string> paths = {
        "/a", "/a.bin", "/A.BIN", "a", "/node/foo", "/node/foo.ai", "/node/foo.AI", "//node//foo",
        "/node/x", "/node/deep/y.jpg", "/node/deep/Upper", "/node/deep/upper", "node/x", "deep/y.jpg",
        "x", "y.jpg", "../x", "/dup/x", "dup/x", "/global/w1/z03/n060/cube", "n060/cube", "/view/n060/cube",
        "/view/n061/x", "view/n061/deep/y.jpg", "/view//n061/x", "/common/map/w1_map.cmp", "map/w1_map.cmp",
        "/missing/x", "/node/", "/",
    };
    // Counts the real hits. Without it the test could pass by comparing null with null throughout;
    // the check at the end asks for more than 100.
    std::size_t found = 0;
    auto check = [&](std::string_view step) {
        for (const std::string& path : paths) {
            const TM4BItem* expected = WalkedItem(fs, path);
            EXPECT_EQ(fs.FindItem(path), expected) << step << ": " << path;
            found += expected != nullptr;
        }
    };
    const std::vector<std::string> folders = {"/", "/node", "/node/deep", "/global/w1/z03", "/view",
                                              "/view/n061", "/common", "/mnt"};
    auto checkEverywhere = [&](std::string_view step) {
        for (const std::string& folder : folders) {
            // Some of these folders don't exist at every step, such as "/view" before it is
            // linked. They are skipped then.
            if (fs.ChangeFolder(folder))
                check(std::string(step) + " in " + folder);
        }
    };

    ASSERT_TRUE(fs.MountExternal(dir / "data.m4b"));
    checkEverywhere("mounted");
    ASSERT_TRUE(fs.MountExternal(dir / "two.m4b"));
    checkEverywhere("second mounted");
    ASSERT_TRUE(fs.MountNode(1, 3, 60));
    checkEverywhere("node mounted");
    ASSERT_TRUE(fs.MountExternal(dir / "data.m4b", "/mnt"));
    checkEverywhere("mounted again below");
    ASSERT_TRUE(fs.LinkFolder("/global/w1/z03", "/view"));
    checkEverywhere("linked");
    // The new alias lies inside the folder that "/view" shows, so "/view/n062" goes through two
    // aliases.
    ASSERT_TRUE(fs.LinkFolder("/global/w1/z03/n061", "/global/w1/z03/n062"));
    checkEverywhere("linked inside the source");
    fs.Unmount("/global/w1/z03/n061");
    checkEverywhere("source of the inner alias unmounted");
    // Now the folder behind "/view" is itself an alias, so a lookup there has to follow a chain of
    // two to reach the node's items.
    ASSERT_TRUE(fs.LinkFolder("/node", "/global/w1/z03"));
    checkEverywhere("the source became an alias");
    fs.Unmount("/node");
    checkEverywhere("node unmounted");
    fs.Unmount("/global/w1/z03");
    // Mounts over folders that were aliases a moment ago, which must now take items like plain
    // ones.
    ASSERT_TRUE(fs.MountExternal(dir / "data.m4b"));
    ASSERT_TRUE(fs.MountNode(1, 3, 60));
    checkEverywhere("mounted over the emptied alias");
    fs.Unmount("/view");
    checkEverywhere("alias unmounted");
    fs.Unmount("/");
    checkEverywhere("everything unmounted");

    fs.SetTable(TVArchiveTable::Flat);
    const M4BFlatEntry entries[] = {
        {"/global/w1/z03/n060/x.bin", BytesOf("x"), {}, {}},
        {"/global/w1/z03/n060/deep/y.jpg", BytesOf("y"), {}, {}},
        {"/global/w1/z03/n061/x.bin", BytesOf("x1"), {}, {}},
        {"/a.bin", BytesOf("a"), {}, {}},
    };
    ASSERT_TRUE(fs.MountExternal(Write("demo.m4b", testkit::WriteFlatArchive(entries))));
    checkEverywhere("flat mounted");
    ASSERT_TRUE(fs.MountNode(1, 3, 60));
    checkEverywhere("flat node shown");
    ASSERT_TRUE(fs.MountNode(1, 3, 61));
    checkEverywhere("next flat node shown");
    EXPECT_FALSE(fs.MountNode(1, 3, 62));
    checkEverywhere("missing flat node");
    EXPECT_GT(found, 100u);
}

TEST_F(ArchiveFsTest, FailedMountsLogAndChangeNothing)
{
    // A good archive is mounted first, so that an unchanged dump means more than an empty tree
    // staying empty.
    ASSERT_TRUE(fs.MountExternal(Write("good.m4b", testkit::WriteFolderTableArchive(GameArchive("one")))));
    auto badLength = testkit::WriteFolderTableArchive(GameArchive("x"));
    // The file starts with the length of the signature, 11, in four bytes. Setting it to 10 spoils
    // the length and leaves the text intact.
    badLength[0] = std::byte{10};
    auto badText = testkit::WriteFolderTableArchive(GameArchive("x"));
    // Byte 6 is the third letter of the signature, after the four length bytes, so here the length
    // is right and the text is wrong.
    badText[6] = std::byte{'X'};
    Write("badlength.m4b", badLength);
    Write("badtext.m4b", badText);
    // The length is passed explicitly because the literal contains zero bytes. The header promises
    // 11 bytes of signature, but just six follow.
    Write("short.m4b", BytesOf(std::string_view("\x0b\0\0\0RUV_BF", 10)));
    Write("empty.m4b", {});
    // A directory with an archive's name must be reported as a missing file, not opened.
    std::filesystem::create_directories(dir / "folder.m4b");
    M4BFolder outer;
    // A damaged archive inside a good one lets the internal mount fail on its signature too.
    outer.AddFile("nested/plain.m4b", badText);
    Write("outer.m4b", testkit::WriteFolderTableArchive(outer));
    ASSERT_TRUE(fs.MountExternal(dir / "outer.m4b", "/o"));

    const std::string missing = (dir / "missing.m4b").string();
    const struct {
        bool external;
        std::string name;
        std::string reason;
    } cases[] = {
        {true, missing, "file not found"},
        {true, (dir / "badlength.m4b").string(), "bad signature"},
        {true, (dir / "badtext.m4b").string(), "bad signature"},
        {true, (dir / "short.m4b").string(), "bad signature"},
        {true, (dir / "empty.m4b").string(), "bad signature"},
        {true, (dir / "folder.m4b").string(), "file not found"},
        {false, "/o/nested/plain.m4b", "bad signature"},
        {false, "/o/nested/none.m4b", "file not found"},
    };
    // Each case runs twice. The first round must log a warning and show no box; the second, a
    // fatal one, must log an error and show one box.
    for (bool fatal : {false, true}) {
        for (const auto& c : cases) {
            std::string before = Dump(fs);
            std::size_t streams = fs.StreamCount();
            sink.boxes.clear();
            bool mounted = c.external ? fs.MountExternal(c.name, "/new", fatal)
                                      : fs.MountInternal(c.name, "/new", fatal);
            EXPECT_FALSE(mounted) << c.name;
            EXPECT_EQ(Dump(fs), before) << c.name;
            // A refused mount must also drop the stream it may have opened.
            EXPECT_EQ(fs.StreamCount(), streams);
            std::string message = std::string("Error loading ") + (c.external ? "external" : "internal") +
                                  " file \"" + c.name + "\": " + c.reason;
            // The prefix tells the two rounds apart, as the rest of the message is the same in
            // both.
            EXPECT_EQ(LogCount((fatal ? "ERROR: " : "WARNING: ") + message), 1u) << message;
            EXPECT_EQ(sink.boxes.size(), fatal ? 1u : 0u);
        }
    }
}

// Every cut of a small archive, on disk and nested inside another archive with
// more bytes after it: each is refused with a logged reason and the tree stays.
TEST_F(ArchiveFsTest, EveryTruncationIsRefused)
{
    const M4BFlatEntry flatEntries[] = {
        {"/global/w1/a.bin", BytesOf("a"), {}, {}},
        {"b.bin", BytesOf("bb"), {}, {}},
    };
    for (TVArchiveTable table : {TVArchiveTable::Folders, TVArchiveTable::Flat}) {
        const auto whole = table == TVArchiveTable::Folders ? testkit::WriteFolderTableArchive(GameArchive("t"))
                                     : testkit::WriteFlatArchive(flatEntries);
        auto cutAt = [&](std::size_t cut) {
            return std::vector<std::byte>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        };
        M4BFolder outer;
        // Cuts run from an empty file to one byte short of the whole, and each is stored in the
        // outer archive under its length.
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            outer.AddFile(std::to_string(cut) + ".m4b", cutAt(cut));
        // Gives a reader that runs past the end of a nested cut real bytes to read, so the mount
        // has to stop at the item's bounds and can't rely on the end of the file.
        outer.AddFile("padding.bin", std::vector<std::byte>(4096, std::byte{0x7F}));
        fs.Unmount("/");
        fs.SetTable(TVArchiveTable::Folders);
        ASSERT_TRUE(fs.MountExternal(Write("outer.m4b", testkit::WriteFolderTableArchive(outer)), "/o"));
        // The outer archive is always written with a folder table. The kind under test is set
        // after it is mounted, for the cuts alone.
        fs.SetTable(table);

        std::size_t refused = 0;
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            const std::string before = Dump(fs);
            const std::string name = std::to_string(cut) + ".m4b";
            refused += !fs.MountExternal(Write(name, cutAt(cut)), "/x");
            refused += !fs.MountInternal("/o/" + name, "/x");
            ASSERT_EQ(Dump(fs), before) << "cut at " << cut << " in table kind " << static_cast<int>(table);
        }
        // One refusal from disk and one from inside the outer archive for each cut.
        EXPECT_EQ(refused, 2 * whole.size());
        // The uncut bytes do mount, so the refusals above come from the cutting and not from a
        // fault in the archive.
        EXPECT_TRUE(fs.MountExternal(Write("whole.m4b", whole), "/x"));
    }
    EXPECT_GT(LogCount("bad table ("), 0u);
    // The text after the closing quote of the file name is the reason. Equal counts mean each
    // warning gave a "bad" reason and none said, for example, that the file was not found.
    EXPECT_EQ(LogCount("WARNING: Error loading"), LogCount("\": bad "));
}

TEST_F(ArchiveFsTest, LyingTablesAreRefused)
{
    // The change sets fields that override the numbers written into the table, while the file data
    // itself is written as usual. The table then disagrees with the bytes that follow it.
    auto withLie = [](auto change) {
        M4BFolder root = GameArchive("lie");
        change(root);
        return testkit::WriteFolderTableArchive(root);
    };
    auto flatWithLie = [](auto change) {
        std::vector<M4BFlatEntry> entries{{"/a.bin", BytesOf("aaaa"), {}, {}}, {"b.bin", BytesOf("b"), {}, {}}};
        change(entries);
        return testkit::WriteFlatArchive(entries);
    };
    auto flatEnd = flatWithLie([](std::vector<M4BFlatEntry>&) {});
    // A flat archive starts with the place where its table ends. These two bytes raise it to at
    // least 65535, far beyond the few bytes of this file.
    flatEnd[0] = std::byte{0xFF};
    flatEnd[1] = std::byte{0xFF};
    const struct {
        std::string_view what;
        TVArchiveTable table;
        std::vector<std::byte> bytes;
    } cases[] = {
        {"huge file count", TVArchiveTable::Folders, withLie([](M4BFolder& r) { r.fileCountField = 0xFFFFFFFF; })},
        {"huge subfolder count", TVArchiveTable::Folders, withLie([](M4BFolder& r) { r.subfolderCountField = 255; })},
        {"offset past the end", TVArchiveTable::Folders, withLie([](M4BFolder& r) { r.files[0].offsetField = 0x7FFFFFFF; })},
        {"size past the end", TVArchiveTable::Folders, withLie([](M4BFolder& r) { r.files[0].sizeField = 0xFFFFFFFF; })},
        {"offset plus size wraps", TVArchiveTable::Folders, withLie([](M4BFolder& r) {
             // The sum is 0x100000010, which in 32 bits wraps to 0x10 and would look like a place
             // near the start of the file. The range check therefore can't be a 32-bit addition.
             r.files[0].offsetField = 0xFFFFFFF0;
             r.files[0].sizeField = 0x20;
         })},
        {"flat table end past the end", TVArchiveTable::Flat, flatEnd},
        {"flat offset past the end", TVArchiveTable::Flat,
         flatWithLie([](std::vector<M4BFlatEntry>& e) { e[1].offsetField = 0xFFFFFF00; })},
        {"flat size past the end", TVArchiveTable::Flat, flatWithLie([](std::vector<M4BFlatEntry>& e) { e[0].sizeField = 1000; })},
    };
    for (const auto& c : cases) {
        fs.SetTable(c.table);
        std::string before = Dump(fs);
        EXPECT_FALSE(fs.MountExternal(Write("lie.m4b", c.bytes), "/x")) << c.what;
        EXPECT_EQ(Dump(fs), before) << c.what;
    }
    // Each case logs this reason exactly once, so none was refused for some other cause.
    EXPECT_EQ(LogCount("bad table ("), std::size(cases));
    EXPECT_EQ(fs.StreamCount(), 0u);
}

TEST_F(ArchiveFsTest, NestedItemMustLieInsideItsEnclosingItem)
{
    // The inner archive's file points 8 bytes past its own end, into bytes of
    // the outer file that belong to another item.
    M4BFolder inner;
    inner.AddFile("x.bin", "xxxx");
    auto innerBytes = testkit::WriteFolderTableArchive(inner);
    // The item is 4 bytes long and starts 4 bytes past the inner end, so it stops 8 bytes past it.
    // The 16 bytes of "after.bin" keep that range inside the outer file, so a check against the
    // file size alone would accept it. The first write was needed just to learn the size.
    inner.files[0].offsetField = static_cast<std::uint32_t>(innerBytes.size() + 4);
    M4BFolder outer;
    outer.AddArchive("inner.m4b", inner);
    outer.AddFile("after.bin", "0123456789abcdef");
    ASSERT_TRUE(fs.MountExternal(Write("outer.m4b", testkit::WriteFolderTableArchive(outer))));
    std::string before = Dump(fs);
    EXPECT_FALSE(fs.MountInternal("/inner.m4b", "/in"));
    EXPECT_EQ(Dump(fs), before);
    EXPECT_EQ(LogCount("WARNING: Error loading internal file \"/inner.m4b\": bad table ("), 1u);
}

TEST_F(ArchiveFsTest, FolderNestingIsBoundedWithoutRecursion)
{
    // Records of an empty name and one subfolder each, far deeper than allowed.
    TVStreamWriter deep;
    deep.WriteU32(11);
    deep.WriteBytes(std::string_view("RUV_BF_SIG\0", 11));
    deep.WriteU32(0);
    // A reader that called itself once per folder would need 200000 nested calls here, enough to
    // threaten the call stack. The depth has to be checked while reading.
    for (int i = 0; i < 200000; ++i) {
        deep.WriteU32(0);
        deep.WriteU8(1);
    }
    EXPECT_FALSE(fs.MountExternal(Write("deep.m4b", deep.Take())));
    EXPECT_EQ(LogCount("folders nested deeper than 1024 levels"), 1u);

    // The deepest allowed archive mounts, and frees, as a real tree.
    M4BFolder root;
    M4BFolder* at = &root;
    // The root counts as the first level, so the loop starts at 1 and adds one folder fewer than
    // the limit.
    for (std::size_t i = 1; i < TM4BFileSystem::kMaxFolderDepth; ++i)
        at = &at->Folder("d");
    at->AddFile("leaf.bin", "leaf");
    ASSERT_TRUE(fs.MountExternal(Write("ok.m4b", testkit::WriteFolderTableArchive(root))));
    std::string path;
    for (std::size_t i = 1; i < TM4BFileSystem::kMaxFolderDepth; ++i)
        path += "/d";
    EXPECT_EQ(ItemText(path + "/leaf"), "leaf");
    // The pointer still names the deepest folder, so this adds a single level too many.
    at->Folder("d");
    EXPECT_FALSE(fs.MountExternal(Write("toodeep.m4b", testkit::WriteFolderTableArchive(root))));
    // Frees the deepest allowed tree, which must work without running out of stack as well.
    fs.Unmount("/");
    EXPECT_EQ(fs.Root().FirstChild(), nullptr);
}

TEST_F(ArchiveFsTest, ReadersAndItemStreamsOutliveTheUnmount)
{
    M4BFolder root;
    root.AddFile("sound/a.snd", "sound bytes");
    auto file = Write("snd.m4b", testkit::WriteFolderTableArchive(root));
    ASSERT_TRUE(fs.MountExternal(file));
    const TM4BItem* item = fs.FindItem("/sound/a.snd");
    ASSERT_NE(item, nullptr);
    // Copied now, because the item is gone after the unmount while the reader still needs the
    // offset.
    const std::uint64_t offset = item->Offset();
    TM4BReader reader = item->Stream().OpenReader();
    EXPECT_EQ(item->Stream().ReaderCount(), 1u);
    std::optional<TVStream> stream = fs.OpenItem("/sound/a.snd");

    fs.Unmount("/");
    // The file system has let go of the stream, but the reader and the item stream each keep the
    // file mapped for themselves.
    EXPECT_EQ(fs.StreamCount(), 0u);
    std::string bytes(11, '\0');
    ASSERT_EQ(reader.ReadAt(offset, std::as_writable_bytes(std::span(bytes))), 11u);
    EXPECT_EQ(bytes, "sound bytes");
    // A read that reaches the end of the file returns the bytes that were there, 3 of the 11 asked
    // for, and doesn't fail.
    EXPECT_EQ(reader.ReadAt(reader.FileSize() - 3, std::as_writable_bytes(std::span(bytes))), 3u);
    EXPECT_EQ(Text(stream->ReadView(stream->Size())), "sound bytes");
    EXPECT_TRUE(IsMapped(file));

    reader.Close();
    // A closed reader returns no value, which differs from a count of zero bytes.
    EXPECT_FALSE(reader.ReadAt(offset, std::as_writable_bytes(std::span(bytes))));
    // The item stream is now the last holder, and the mapping ends when it is reset.
    EXPECT_TRUE(IsMapped(file));
    stream.reset();
    EXPECT_FALSE(IsMapped(file));
}

TEST_F(ArchiveFsTest, ConcurrentReadersSeeTheirOwnRanges)
{
    M4BFolder root;
    constexpr int kItems = 16;
    // Each item has its own length and is filled with its own number, so bytes from a neighbour or
    // a wrong length show up at once.
    for (int i = 0; i < kItems; ++i)
        root.AddFile(std::string("s/") + std::to_string(i) + ".snd", std::vector<std::byte>(4000 + i, std::byte(i)));
    ASSERT_TRUE(fs.MountExternal(Write("snd.m4b", testkit::WriteFolderTableArchive(root))));
    std::vector<const TM4BItem*> items;
    for (int i = 0; i < kItems; ++i)
        items.push_back(fs.FindItem(std::string("/s/") + std::to_string(i) + ".snd"));
    // One reader used by all the threads together, next to the one that each thread opens for
    // itself.
    TM4BReader shared = items[0]->Stream().OpenReader();

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            TM4BReader own = items[0]->Stream().OpenReader();
            std::vector<std::byte> buffer(8192);
            for (int round = 0; round < 200; ++round) {
                // The factor 7 spreads the threads over the items: in round 0 thread 1 reads item
                // 7 and thread 2 item 14. Even rounds use the thread's own reader, odd rounds the
                // shared one.
                int i = (t * 7 + round) % kItems;
                const TM4BReader& r = round % 2 == 0 ? own : shared;
                auto n = r.ReadAt(items[i]->Offset(), std::span(buffer).first(items[i]->Size()));
                // A failed read has no value and so differs from the size. The test then stops at
                // this first condition, and the missing count isn't used.
                if (n != items[i]->Size() ||
                    std::any_of(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*n),
                                [&](std::byte b) { return b != std::byte(i); }))
                    ++wrong;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // The threads' readers closed as the threads ended, which leaves the shared one.
    EXPECT_EQ(items[0]->Stream().ReaderCount(), 1u);
}

TEST(ArchiveWriter, RefusesWhatCannotBeReadBack)
{
    M4BFolder wide;
    // The table stores the number of subfolders in one byte, so 256 can't be written. The writer
    // throws, so a test can't be given an archive with a wrong count by accident.
    for (int i = 0; i < 256; ++i)
        wide.Folder(std::to_string(i));
    EXPECT_THROW(testkit::WriteFolderTableArchive(wide), std::length_error);
    M4BFolder longName;
    longName.AddFile(std::string(101, 'n'), "x");
    EXPECT_THROW(testkit::WriteFolderTableArchive(longName), std::length_error);
}

}  // namespace
}  // namespace vt
