// Reads the input as a savegame. Whatever is read must write back and read
// back the same, a well-formed file must write back byte for byte, and the
// saved-game model must take the file whole or refuse it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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

    // A well-formed file writes back byte for byte, bytes after its sum
    // included.
    const std::size_t afterSum = file.trailer.size() > 4 ? file.trailer.size() - 4 : 0;
    const std::uint32_t sum = vt::SavegameByteSum(std::span(written).first(written.size() - afterSum - 4));
    const bool wellFormed = file.trailer.size() >= 4 && std::memcmp(file.trailer.data(), &sum, 4) == 0 &&
                            (file.version != vt::kSavegameVersion3 ||
                             file.stateBlockWord == vt::SavegameStateBlockLength(file));
    if (wellFormed)
        Check(written.size() == bytes.size() && std::equal(written.begin(), written.end(), bytes.begin()));

    // The model takes the file whole, every byte of its names and texts as
    // read, or refuses it.
    vt::TVSavegame model;
    std::string error;
    const std::int32_t version = file.version;
    const vt::TVSavegameFile read = file;
    if (!model.Load(std::move(file), version, "fuzz.m4s", error)) {
        Check(model.Groups().empty() && model.Title().empty() && !error.empty());
        return 0;
    }
    Check(model.Title() == read.title && model.Groups().size() == read.groups.size());
    for (std::size_t g = 0; g < read.groups.size(); ++g) {
        Check(model.Groups()[g]->Name() == read.groups[g].name);
        const auto& variables = model.Groups()[g]->Variables();
        Check(variables.size() == read.groups[g].variables.size());
        for (std::size_t v = 0; v < variables.size(); ++v)
            Check(variables[v]->Name() == read.groups[g].variables[v].name);
    }
    for (std::size_t slot = 0; slot < vt::kJournalSlotCount; ++slot)
        Check(model.Journal()[slot].caption == read.journal[slot].caption);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    // One small file with every kind of field: each replay variant reads all
    // 999 journal entries, so the seeds are few.
    testkit::SavegameContents contents = testkit::EveryTypeCodeSavegame();
    contents.thumbnail.resize(8);
    contents.journal = {{2, u"p", std::vector<std::byte>(3, std::byte{0xD8}), 1}, {5, u"q", std::nullopt, 2}};

    // NUL bytes in the title, a caption, a text and a name: kept, while a
    // name that reads as an earlier one up to its NUL is refused.
    using namespace std::string_literals;
    testkit::SavegameContents nuls = testkit::MinimalSavegame();
    nuls.title = u"a\0b"s;
    nuls.journal = {{1, u"c\0d"s, std::nullopt, 0}};
    nuls.groups = {{"game", {{"sequenceVar", testkit::SaveText("lake\0one"s)}, {"a", testkit::SaveBool(true)},
                             {"a\0b"s, testkit::SaveBool(false)}}}};
    // Bytes after the sum, which the game never reads.
    std::vector<std::byte> trailing = testkit::WriteSavegame(testkit::MinimalSavegame());
    trailing.insert(trailing.end(), {std::byte{'x'}, std::byte{0}, std::byte{'y'}});
    return {testkit::WriteSavegame(contents), testkit::WriteSavegame(nuls), trailing};
}
