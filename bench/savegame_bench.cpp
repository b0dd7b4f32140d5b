// Reading and writing a full savegame (every state slot, all 999 journal
// entries with a picture each) against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/model/savegame/savegame_codec.h"
#include "app/model/savegame/state_slot_table.h"
#include "core/file/stream.h"
#include "testkit/savegame_writer.h"

namespace {

const std::vector<std::byte>& FullSavegame()
{
    static const std::vector<std::byte> bytes = [] {
        vt::testkit::SavegameContents contents = vt::testkit::SavegameWithPictures(4096);
        for (const vt::TVStateSlotName& slot : vt::kStateSlotNames) {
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
    const vt::TVSavegameFile file = vt::ReadSavegameFile(s);
    for (auto _ : state) {
        std::vector<std::byte> out = vt::WriteSavegameFile(file);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameWrite);

void BM_SavegameBaseline_copy(benchmark::State& state)
{
    const auto& bytes = FullSavegame();
    for (auto _ : state) {
        std::vector<std::byte> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SavegameBaseline_copy);

}  // namespace
