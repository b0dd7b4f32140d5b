// Reads the input as a command block record and runs it with commands that
// only record their calls.
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/script/command_block.h"
#include "core/script/script_engine.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVEventRegistry events;
    vt::TVScriptEngine engine;
    vt::TVCommandBlockRunner runner(engine);
    // Scripts from the input could loop for ever; only the record is fuzzed.
    vt::TVCommandBlock block(events, runner);
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    try {
        block.LoadFromStream(s);
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    TVStreamWriter w;
    w.WriteU32(0);
    WriteCryptedString(w, "w1_z03_n060_init");
    w.WriteU32(2);
    WriteCryptedString(w, "Label('a')");
    WriteCryptedString(w, "GotoLabel('a')");
    return {w.Take()};
}
