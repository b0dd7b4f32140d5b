// Reads the input as the sound pack index and works out the banks a node
// wants from it.
#include "fuzz/fuzz_target.h"
#include "sound/bank/node_sound_files.h"
#include "sound/bank/sound_pack.h"
#include "testkit/sound_project_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream input({reinterpret_cast<const std::byte*>(data), size}, "gamesnd_vidi4.sp0");
    // An index that cannot be read gives an empty result, and the input is then done.
    if (auto entries = vt::ReadSoundPack(input)) {
        std::size_t wanted = 0;
        for (const auto& entry : *entries)
            if (vt::TVSoundBankLoader::Wanted(entry, "w1_z01_n010"))
                wanted += entry.banks.size();
        static_cast<void>(wanted);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // The first entry bears the very name the entry point asks for and has two banks, the second
    // belongs to something else, and the third has an empty bank list.
    const std::vector<testkit::SoundPackEntry> entries = {
        {"w1_z01_n010", {"w1_z01_n010", "w1_common"}}, {"seq_music", {"seq_music"}}, {"global", {}}};
    return {testkit::WriteSoundPack(entries), testkit::WriteSoundPack(entries, 0x100000)};
}
