// Reading and writing a full savegame (every state slot, all 999 journal
// entries with a picture each) against copying the same bytes; and a save as
// the editor makes it, the journal pictures read back from their 999 files,
// against reading the same files plainly and copying the file's bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/model/savegame/savegame.h"
#include "app/model/savegame/savegame_codec.h"
#include "app/model/savegame/state_slot_table.h"
#include "bench/against_baseline.h"
#include "core/file/stream.h"
#include "core/object/scene.h"
#include "testkit/savegame_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

// Built on the first call and shared by all benchmarks here, so the costly assembly happens once
// and each of them works on the same bytes.
const std::vector<std::byte>& FullSavegame()
{
    static const std::vector<std::byte> bytes = [] {
        vt::testkit::SavegameContents contents = vt::testkit::SavegameWithPictures(4096);
        for (const vt::TVStateSlotName& slot : vt::kStateSlotNames) {
            // A new group is opened whenever the group name differs from the last one, which
            // relies on the table keeping the slots of a group together. Slots named a.x, a.y, b.z
            // give two groups, the first with two variables; an "a" slot after b.z would open a
            // second "a" group.
            if (contents.groups.empty() || contents.groups.back().name != slot.group)
                contents.groups.push_back({std::string(slot.group), {}});
            contents.groups.back().variables.push_back({std::string(slot.name), vt::testkit::SaveS32(7)});
        }
        return vt::testkit::WriteSavegame(contents);
    }();
    return bytes;
}

void BM_SavegameRead(benchmark::State& state)
{
    const auto& bytes = FullSavegame();
    for (auto _ : state) {
        // Each iteration needs a new stream, because reading moves the position to the end.
        vt::TVStream s(bytes, "full.m4s");
        vt::TVSavegameFile file = vt::ReadSavegameFile(s);
        benchmark::DoNotOptimize(file.journal.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameRead);

// Writing includes the trailing byte sum, added while the bytes are written.
void BM_SavegameWrite(benchmark::State& state)
{
    const auto& bytes = FullSavegame();
    vt::TVStream s(bytes, "full.m4s");
    // Parsed once outside the loop, so only the writing is timed.
    const vt::TVSavegameFile file = vt::ReadSavegameFile(s);
    for (auto _ : state) {
        std::vector<std::byte> out = vt::WriteSavegameFile(file);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameWrite);

// The lower bound for both benchmarks above: one allocation and one copy of the same number of
// bytes.
void BM_SavegameBaseline_copy(benchmark::State& state)
{
    const auto& bytes = FullSavegame();
    for (auto _ : state) {
        std::vector<std::byte> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameBaseline_copy);

// The running game as a save sees it: an empty scene, a fixed camera and node.
class StillGame final : public vt::TVLiveGame {
public:
    // Lookups go to the empty scene below.
    vt::TVBase* ResolvePath(std::string_view path) override { return scene.ResolvePath(path); }
    vt::TVCameraAngles CameraAngles() const override { return {}; }
    void SetCameraAngles(float, float) override {}
    vt::TVNodePosition CurrentNode() const override { return {1, 1, 10}; }
    void SetTargetNode(std::uint8_t, std::uint8_t, std::uint16_t) override {}
    void ResetPreviousNode() override {}
    // No picture is offered, so no rendering enters the save.
    std::optional<vt::TVThumbnail> CaptureView() override { return std::nullopt; }

    // Declared before the scene, which takes it by reference in its constructor and must be
    // destroyed first.
    vt::TVEventRegistry events;
    vt::TVScene scene{events};
};

// Loads the full savegame, activates it so that the journal pictures lie in files, prepares one
// snapshot and then times only BuildFile on it.
void BM_SavegameSave(benchmark::State& state)
{
    const auto& bytes = FullSavegame();
    vt::testkit::TempDir dir;
    const std::filesystem::path journal = dir / "journal";
    StillGame live;
    vt::StateSlotTable slots;
    vt::TVSavegame model;
    {
        // Loading goes into a separate object and is handed over only on success, so a failed load
        // never reaches the model.
        vt::TVSavegame loaded;
        vt::TVStream s(bytes, "full.m4s");
        std::string error;
        if (!loaded.Load(s, vt::kSavegameVersion3, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        model.TakeGame(std::move(loaded));
    }
    // Has to come before the search below, which finds the picture files in the journal directory
    // given here.
    model.Activate(live, slots, journal);
    std::vector<std::filesystem::path> pictures;
    for (std::size_t slot = 0; slot < vt::kJournalSlotCount; ++slot) {
        const std::filesystem::path file = journal / vt::JournalPictureFileName(slot);
        // Only files that exist are listed, so the baseline opens nothing else; the "pictures"
        // counter shows how many there were.
        if (std::filesystem::exists(file))
            pictures.push_back(file);
    }
    // The snapshot is taken once, outside the timing, and used again by each iteration.
    const vt::TVSaveSnapshot snapshot =
        model.PrepareSave(live, [](const vt::TVThumbnail&, int) { return std::vector<std::byte>(16); }, u"Saved", {});
    // These buffers live across the iterations. After the first round they have their full size,
    // so the baseline measures reading and copying and hardly any allocation.
    std::vector<std::vector<std::byte>> read(pictures.size());
    std::vector<std::byte> copy;
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            std::string error;
            auto file = model.BuildFile(snapshot, error);
            if (!file)
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(file->data());
        },
        [&] {
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                std::FILE* f = std::fopen(pictures[i].c_str(), "rb");
                read[i].resize(static_cast<std::size_t>(std::filesystem::file_size(pictures[i])));
                benchmark::DoNotOptimize(std::fread(read[i].data(), 1, read[i].size(), f));
                std::fclose(f);
            }
            copy.assign(bytes.begin(), bytes.end());
            benchmark::DoNotOptimize(copy.data());
        });
    state.counters["pictures"] = static_cast<double>(pictures.size());
    // Counts the size of the full savegame read at the start, the same figure the baseline copies.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameSave)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
