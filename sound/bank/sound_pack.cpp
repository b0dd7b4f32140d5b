/*
 * Reads a sound pack index from a stream into a list of entries, each a name with its bank names.
 * The reading goes from the header to the entry table and, for each entry, out to its bank list
 * and back. A failed check ends it through TVStreamError, which ReadSoundPack turns into a log
 * line and nullopt, so a caller gets the whole list or none of it.
 */
#include "sound/bank/sound_pack.h"

#include "core/file/game_strings.h"
#include "core/log.h"

namespace vt {
namespace {

constexpr std::uint64_t kEntrySize = 72 + 4 + 4;
constexpr std::uint64_t kBankNameSize = 72 + 4;
// Entries may share one list, so the lists' total is not bounded by the
// pack's size; no pack of the game names nearly this many.
constexpr std::uint64_t kMostBankNames = 1u << 18;

void SeekWithin(TVStream& stream, std::uint64_t base, std::uint64_t offset, const char* what)
{
    const std::uint64_t at = base + offset;
    // The offset is also tested alone, so that a sum that wrapped round could not pass as a small
    // position.
    if (offset > stream.Size() || at > stream.Size())
        stream.Fail(std::string(what) + " at " + std::to_string(offset) + " lies outside the pack");
    stream.Seek(at);
}

}  // namespace

std::optional<std::vector<TVSoundPackEntry>> ReadSoundPack(TVStream& stream)
{
    try {
        const std::uint64_t start = stream.Position();
        const std::uint32_t version = stream.ReadU32();
        const bool other = version == kSoundPackVersion100000;
        // With both counts read, the header takes 108 bytes, or 96 in the other layout (4 + 48 + 4
        // + 4 + 28 + 4 + 4).
        stream.Skip(other ? 48 : 52);
        const std::uint32_t table = stream.ReadU32();
        stream.Skip(4);
        stream.Skip(other ? 28 : 36);
        const std::uint32_t entryOffset = stream.ReadU32();
        const std::uint32_t count = stream.ReadU32();

        const std::uint64_t tableStart = start + table;
        SeekWithin(stream, tableStart, entryOffset, "the entry table");
        stream.RequireRecords(count, kEntrySize);
        std::vector<TVSoundPackEntry> entries;
        entries.reserve(count);
        std::uint64_t names = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            TVSoundPackEntry entry;
            entry.name = ReadFixedString(stream);
            const std::uint32_t listOffset = stream.ReadU32();
            const std::uint32_t banks = stream.ReadU32();
            // The bank list lies elsewhere, so the place of the next 80-byte entry is kept for the
            // seek that ends this round.
            const std::uint64_t next = stream.Position();
            SeekWithin(stream, tableStart, listOffset, "a bank list");
            stream.RequireRecords(banks, kBankNameSize);
            // Summed and tested before the reserve, since RequireRecords bounds just the one list.
            names += banks;
            if (names > kMostBankNames)
                stream.Fail("more than " + std::to_string(kMostBankNames) + " bank names");
            entry.banks.reserve(banks);
            for (std::uint32_t b = 0; b < banks; ++b) {
                entry.banks.push_back(ReadFixedString(stream));
                stream.Skip(4);
            }
            stream.Seek(next);
            entries.push_back(std::move(entry));
        }
        return entries;
    } catch (const TVStreamError& e) {
        TVLog::ErrorLine(std::string("Error loading sound pack: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace vt
