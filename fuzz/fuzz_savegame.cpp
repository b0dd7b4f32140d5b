// Reads the input as a savegame. Whatever is read must write back and read
// back the same, a well-formed file must write back byte for byte, and the
// saved-game model must take the file whole or refuse it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/model/savegame/savegame.h"
#include "app/model/savegame/savegame_codec.h"
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "testkit/savegame_writer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    vt::TVSavegameFile file;
    try {
        vt::TVStream s(bytes, "fuzz.m4s");
        file = vt::ReadSavegameFile(s);
    } catch (const vt::TVStreamError&) {
        return 0;
    }

    // What was read writes back, and that reads back to the same bytes: the
    // writer computes only the derived fields (bytes compare floats exactly,
    // NaNs included).
    const std::vector<std::byte> written = vt::WriteSavegameFile(file);
    vt::TVStream back(written, "back.m4s");
    const vt::TVSavegameFile again = vt::ReadSavegameFile(back);
    Check(vt::WriteSavegameFile(again) == written);
    Check(again.groups.size() == file.groups.size() && again.title == file.title);

    // A well-formed file writes back byte for byte.
    const std::uint32_t sum = vt::SavegameByteSum(std::span(written).first(written.size() - 4));
    const bool wellFormed = file.trailer.size() == 4 && std::memcmp(file.trailer.data(), &sum, 4) == 0 &&
                            (file.version != vt::kSavegameVersion3 ||
                             file.stateBlockWord == vt::SavegameStateBlockLength(file));
    if (wellFormed)
        Check(written.size() == bytes.size() && std::equal(written.begin(), written.end(), bytes.begin()));

    vt::TVSavegame model;
    std::string error;
    const std::int32_t version = file.version;
    if (!model.Load(std::move(file), version, "fuzz.m4s", error))
        Check(model.Groups().empty() && model.Title().empty() && !error.empty());
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // One small file with every kind of field: each replay variant reads all
    // 999 journal entries, so the seeds are few.
    testkit::SavegameContents contents = testkit::EveryTypeCodeSavegame();
    contents.thumbnail.resize(8);
    contents.journal = {{2, u"p", std::vector<std::byte>(3, std::byte{0xD8}), 1}, {5, u"q", std::nullopt, 2}};
    return {testkit::WriteSavegame(contents)};
}
