// Reads the input as a run of counted strings of every form, chosen by a
// selector byte before each.
#include "core/file/game_strings.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    try {
        // Each round reads at least the selector, so the loop ends even if a string takes up no
        // bytes. A string cut short throws and ends the run.
        while (!s.AtEnd()) {
            // Every byte value picks a form: 7 gives case 1, and 11 gives 5, the default.
            switch (s.ReadU8() % 6) {
            case 0: vt::ReadString(s); break;
            case 1: vt::ReadCryptedString(s); break;
            case 2: vt::ReadShortString(s); break;
            case 3: vt::ReadCryptedShortString(s); break;
            case 4: vt::ReadFixedString(s); break;
            default: vt::ReadWideString(s); break;
            }
        }
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // The selectors written here must match the switch above. One seed passes through all six
    // cases in order.
    TVStreamWriter w;
    w.WriteU8(0);
    WriteString(w, "global");
    w.WriteU8(1);
    WriteCryptedString(w, "w1_z03_n060");
    w.WriteU8(2);
    WriteShortString(w, "node");
    w.WriteU8(3);
    WriteCryptedShortString(w, "cube");
    w.WriteU8(4);
    WriteFixedString(w, "fixed");
    w.WriteU8(5);
    WriteWideString(w, u"wide");
    return {w.Take()};
}
