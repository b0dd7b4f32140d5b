// Reading the game's fields through the bounds-checked reader, against a plain
// memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/file/game_strings.h"

namespace {

// 10 << 20 is 10,485,760 bytes. The data ends with the first whole record that reaches this size,
// so it is usually a little longer.
constexpr std::size_t kTarget = 10 << 20;

// One record: the mix of a typical engine object's fields.
void WriteRecord(vt::TVStreamWriter& w, std::uint32_t i)
{
    // The order and types here must match the reads in BM_StreamReadMixedFields, since nothing in
    // the data marks where a field begins.
    w.WriteU32(i);
    w.WriteF32(static_cast<float>(i) * 0.5f);
    w.WriteU16(static_cast<std::uint16_t>(i));
    // The cast keeps the low eight bits: record 300 stores 44 here, while the 16-bit field above
    // still holds 300.
    w.WriteU8(static_cast<std::uint8_t>(i));
    vt::WriteCryptedString(w, "w1_z03_n060_object");
    w.WriteF32(1.0f);
    w.WriteF32(2.0f);
    w.WriteF32(3.0f);
    vt::WriteString(w, "material_name");
}

const std::vector<std::byte>& MixedFields()
{
    static const std::vector<std::byte> bytes = [] {
        vt::TVStreamWriter w;
        // The size is checked between records, so the last one is never cut short and the reader
        // arrives exactly at the end.
        for (std::uint32_t i = 0; w.Size() < kTarget; ++i)
            WriteRecord(w, i);
        return w.Take();
    }();
    return bytes;
}

void BM_StreamReadMixedFields(benchmark::State& state)
{
    const auto& bytes = MixedFields();
    for (auto _ : state) {
        vt::TVStream s(bytes, "bench.bin");
        float sum = 0;
        while (!s.AtEnd()) {
            // Adding every field to the sum gives each read a use, so the compiler cannot drop it.
            // The strings count by their length.
            sum += static_cast<float>(s.ReadU32());
            sum += s.ReadF32();
            sum += s.ReadU16();
            sum += s.ReadU8();
            sum += static_cast<float>(vt::ReadCryptedString(s).size());
            sum += s.ReadF32() + s.ReadF32() + s.ReadF32();
            sum += static_cast<float>(vt::ReadString(s).size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_StreamReadMixedFields)->Unit(benchmark::kMillisecond);

void BM_BaselineMemcpy(benchmark::State& state)
{
    const auto& bytes = MixedFields();
    std::vector<std::byte> out(bytes.size());
    for (auto _ : state) {
        std::memcpy(out.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the copied bytes as seen, so the copy is not removed as a dead
        // store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BaselineMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace
