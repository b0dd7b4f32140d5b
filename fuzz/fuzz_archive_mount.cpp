// Mounts the input as an archive of each table kind, from disk and nested
// inside another archive, then looks up paths and reads every item it
// mounted: what the file system builds of a table. The table's reader alone,
// on bytes only, is fuzz_archive.

#include <string_view>
#include <vector>

#include "core/file/archive_fs.h"
#include "fuzz/archive_seeds.h"
#include "fuzz/fuzz_target.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

const vt::testkit::TempDir& Folder()
{
    static const vt::testkit::TempDir dir;
    return dir;
}

std::uint64_t ReadAll(const vt::TM4BFileSystem& fs)
{
    std::uint64_t sum = 0;
    std::vector<const vt::TM4BFolder*> todo{&fs.Root()};
    while (!todo.empty()) {
        const vt::TM4BFolder* folder = todo.back();
        todo.pop_back();
        if (folder->IsAlias())
            continue;
        for (const vt::TM4BItem* item = folder->FirstItem(); item != nullptr; item = item->Next()) {
            vt::TVStream s = vt::TM4BFileSystem::OpenItem(*item, item->Name());
            for (std::byte b : s.ReadView(s.Size()))
                sum += static_cast<std::uint8_t>(b);
            std::byte first[16];
            auto reader = item->Stream().OpenReader();
            sum += reader.ReadAt(item->Offset(), first).value_or(0);
        }
        for (const vt::TM4BFolder* child = folder->FirstChild(); child != nullptr; child = child->NextSibling())
            todo.push_back(child);
    }
    return sum;
}

// What of an alias's source the work below the alias could wrongly reach:
// the source's own folders under the names the work uses there. A nested
// archive's absolute entries may legitimately add folders anywhere else.
std::vector<bool> SourceShape(const vt::TM4BFileSystem& fs)
{
    const vt::TM4BFolder* source = fs.FindFolder("/global/w1/z03/n060");
    const auto has = [source](std::string_view first, std::string_view second) {
        const vt::TM4BFolder* folder = source != nullptr ? source->FindChild(first) : nullptr;
        return folder != nullptr && (second.empty() || folder->FindChild(second) != nullptr);
    };
    return {source != nullptr, has("cube", ""), has("cube", "probe"), has("sub", ""), has("sub", "made")};
}

void Exercise(vt::TM4BFileSystem& fs)
{
    for (const char* path : {"/a", "/node/foo", "/common/map/w1_map.cmp", "x", "/global/w1/z03/n060/cube"}) {
        if (auto s = fs.OpenItem(path))
            s->Skip(s->Size());
    }
    fs.MountNode(1, 3, 60);
    fs.FindFolder("/node");
    volatile std::uint64_t sink = ReadAll(fs);
    (void)sink;
    // As a cube node of the short demo does below the node's alias: the
    // alias's source keeps its shape.
    const vt::TM4BFolder* node = fs.FindFolder("/node");
    const bool alias = node != nullptr && node->IsAlias();
    const std::vector<bool> shape = SourceShape(fs);
    fs.ForceFolder("/node/cube/probe");
    fs.Unmount("/node/cube/probe");
    fs.MountInternal("/node/cube/layer.m4b", "/node/cube/probe");
    fs.Unmount("/node/sub");
    if (fs.ChangeFolder("/node/sub")) {
        fs.ForceFolder("made");
        fs.FolderUp();
    }
    if (alias && SourceShape(fs) != shape)
        __builtin_trap();
    sink = ReadAll(fs);
    fs.Unmount("/node/cube");
    fs.Unmount("/node");
    fs.Unmount("/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::byte> input(reinterpret_cast<const std::byte*>(data),
                                 reinterpret_cast<const std::byte*>(data) + size);
    const auto plain = Folder().WriteFile("input.m4b", input);
    vt::testkit::M4BFolder outer;
    outer.AddFile("in.m4b", input);
    outer.AddFile("after.bin", std::vector<std::byte>(64, std::byte{0x41}));
    const auto nested = Folder().WriteFile("outer.m4b", vt::testkit::WriteFolderTableArchive(outer));

    for (vt::TVArchiveTable table : {vt::TVArchiveTable::Folders, vt::TVArchiveTable::Flat}) {
        vt::TM4BFileSystem fs;
        fs.SetTable(table);
        fs.MountExternal(plain, "/");
        Exercise(fs);
        fs.SetTable(vt::TVArchiveTable::Folders);
        fs.MountExternal(nested, "/outer");
        fs.SetTable(table);
        fs.MountInternal("/outer/in.m4b", "/");
        Exercise(fs);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    return vt::fuzz::ArchiveSeeds();
}
