// The archive file system against plain containers and plain reads: mounting
// a large table, looking paths up, and reading items through the mapping.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <unordered_map>

#include "bench/against_baseline.h"
#include "core/file/archive_fs.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

// Each archive holds this many items, and the mount benchmarks count the same number per
// iteration. It also serves as a folder size: with perFolder equal to kItems, i / perFolder is 0
// for every item and all of them land in f0.
constexpr int kItems = 50000;

// The directory is created on first use and shared by all archives of the process. Data() reaches
// this function while its own static is being built, so at exit the mounted file system is
// destroyed before the directory that holds its archive.
const vt::testkit::TempDir& Folder()
{
    static const vt::testkit::TempDir dir;
    return dir;
}

// Numbered("item", 7, ".bin") gives "item7.bin"; without a suffix the text ends with the number.
std::string Numbered(std::string_view prefix, std::size_t n, std::string_view suffix = {})
{
    std::string text(prefix);
    text += std::to_string(n);
    text += suffix;
    return text;
}

// The archive itself lies on disk under `file`; only the paths stay in memory. paths[i] belongs to
// item number i.
struct Archive {
    std::string file;
    std::vector<std::string> paths;  // every item, as FindItem is given it
};

// kItems items of `itemSize` bytes, `perFolder` to a folder.
Archive MakeArchive(int perFolder, std::size_t itemSize)
{
    Archive a;
    vt::testkit::M4BFolder root;
    for (int i = 0; i < kItems; ++i) {
        // Integer division puts consecutive items together: with 200 to a folder, item 399 goes to
        // f1 and item 400 opens f2.
        std::string folder = Numbered("f", static_cast<std::size_t>(i / perFolder));
        std::string name = Numbered("item", static_cast<std::size_t>(i), ".bin");
        // The fill byte is the low eight bits of the item number, so item 300 is filled with 44.
        root.Folder(folder).files.push_back({name, std::vector<std::byte>(itemSize, std::byte(i)), {}, {}});
        a.paths.push_back("/" + folder + "/" + name);
    }
    // Both the folder size and the item size go into the file name. The table archive and the data
    // archive both use 200 per folder, and only the size keeps a200_16.m4b and a200_2048.m4b
    // apart.
    a.file = Folder()
                 .WriteFile(Numbered("a", static_cast<std::size_t>(perFolder)) + Numbered("_", itemSize, ".m4b"),
                            vt::testkit::WriteFolderTableArchive(root))
                 .string();
    return a;
}

// An archive is built once per folder size, because the library may call a benchmark function
// several times while it settles the iteration count. The returned reference stays valid when
// another size is added, since an unordered_map does not move its elements on a rehash.
const Archive& TableArchive(int perFolder)
{
    static std::unordered_map<int, Archive> made;
    auto it = made.find(perFolder);
    if (it == made.end())
        it = made.emplace(perFolder, MakeArchive(perFolder, 16)).first;
    return it->second;
}

// 50,000 items of 2 KiB: 100 MB of item bytes.
const Archive& DataArchive()
{
    static const Archive a = MakeArchive(200, 2048);
    return a;
}

// The fixed seed gives the same 10,000 picks on every run, in an order unrelated to that of the
// table. Picks may repeat, and the archive must have at least one path for the modulo.
std::vector<std::string> LookupPaths(const Archive& a)
{
    std::mt19937 random(12345);
    std::vector<std::string> paths;
    for (int i = 0; i < 10000; ++i)
        paths.push_back(a.paths[random() % a.paths.size()]);
    return paths;
}

void BM_ArchiveMount(benchmark::State& state)
{
    const Archive& a = TableArchive(200);
    for (auto _ : state) {
        // A new file system for each iteration makes every mount start from nothing; its
        // destruction falls within the measured time too.
        vt::TM4BFileSystem fs;
        benchmark::DoNotOptimize(fs.MountExternal(a.file));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ArchiveMount)->Unit(benchmark::kMillisecond);

void BM_ArchiveMountBaseline_UnorderedMapInsert(benchmark::State& state)
{
    const Archive& a = TableArchive(200);
    for (auto _ : state) {
        // The map starts empty without a reserve, so growth, key copies and destruction are all
        // timed, as they are for the file system above.
        std::unordered_map<std::string, std::pair<std::uint64_t, std::uint64_t>> map;
        for (std::size_t i = 0; i < a.paths.size(); ++i)
            map.emplace(a.paths[i], std::pair<std::uint64_t, std::uint64_t>{i, 16});
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ArchiveMountBaseline_UnorderedMapInsert)->Unit(benchmark::kMillisecond);

// The argument is the number of items per folder: 200 (250 folders) or all
// 50,000 in one; the time per lookup must not depend on it. The baseline is a
// hash map from the same paths to the same items.
void BM_ArchiveLookup(benchmark::State& state)
{
    const Archive& a = TableArchive(static_cast<int>(state.range(0)));
    vt::TM4BFileSystem fs;
    fs.MountExternal(a.file);
    // The map stores pointers obtained from `fs`, so `fs` is declared first and outlives it.
    // Filling it happens before the measurement.
    std::unordered_map<std::string, const vt::TM4BItem*> map;
    for (const auto& path : a.paths)
        map.emplace(path, fs.FindItem(path));
    const auto paths = LookupPaths(a);
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            for (const auto& path : paths)
                benchmark::DoNotOptimize(fs.FindItem(path));
        },
        [&] {
            for (const auto& path : paths)
                benchmark::DoNotOptimize(map.find(path));
        });
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
}
BENCHMARK(BM_ArchiveLookup)->Arg(200)->Arg(kItems)->UseManualTime();

// `fs` comes before `items` so that it is destroyed after the pointers taken from it. Every path
// has to be found, because the read benchmarks dereference each entry.
struct MountedData {
    vt::TM4BFileSystem fs;
    std::vector<const vt::TM4BItem*> items;
    MountedData()
    {
        fs.MountExternal(DataArchive().file);
        for (const auto& path : DataArchive().paths)
            items.push_back(fs.FindItem(path));
    }
};

const MountedData& Data()
{
    static const MountedData data;
    return data;
}

// For the data archive this is 50,000 * 2048 = 102,400,000 bytes for one pass over the items.
std::int64_t TotalBytes(const std::vector<const vt::TM4BItem*>& items)
{
    std::int64_t total = 0;
    for (const auto* item : items)
        total += static_cast<std::int64_t>(item->Size());
    return total;
}

void BM_ArchiveReadItems(benchmark::State& state)
{
    const MountedData& data = Data();
    // The buffer must be at least as large as the biggest item, since first(n) requires n to fit;
    // 2048 of the 4096 bytes are used.
    std::vector<std::byte> buffer(4096);
    for (auto _ : state) {
        for (const vt::TM4BItem* item : data.items) {
            vt::TVStream s = vt::TM4BFileSystem::OpenItem(*item, item->Name());
            s.Read(std::span(buffer).first(s.Size()));
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(data.items));
}
BENCHMARK(BM_ArchiveReadItems)->Unit(benchmark::kMillisecond);

void BM_ArchiveReaderReadAt(benchmark::State& state)
{
    const MountedData& data = Data();
    // One reader, opened from item 0, serves all items. It is given the same offsets as pread on
    // the archive file, so they count from the start of the archive and not from item 0.
    vt::TM4BReader reader = data.items[0]->Stream().OpenReader();
    std::vector<std::byte> buffer(4096);
    for (auto _ : state) {
        for (const vt::TM4BItem* item : data.items) {
            benchmark::DoNotOptimize(reader.ReadAt(item->Offset(), std::span(buffer).first(item->Size())));
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(data.items));
}
BENCHMARK(BM_ArchiveReaderReadAt)->Unit(benchmark::kMillisecond);

void BM_ArchiveReadItemsBaseline_pread(benchmark::State& state)
{
    const MountedData& data = Data();
    int fd = ::open(DataArchive().file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::byte> buffer(4096);
    for (auto _ : state) {
        for (const vt::TM4BItem* item : data.items) {
            // pread takes the position as an argument, so each item costs one system call and no
            // separate seek.
            benchmark::DoNotOptimize(
                ::pread(fd, buffer.data(), item->Size(), static_cast<off_t>(item->Offset())));
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * TotalBytes(data.items));
}
BENCHMARK(BM_ArchiveReadItemsBaseline_pread)->Unit(benchmark::kMillisecond);

}  // namespace
