#pragma once
// SB0 sound banks: a list of entries, each naming one sound by its (sound id,
// project id) pair and the root of a tree of nodes, and the nodes themselves
// (samples, silences, and groups that play their children in order, pick one
// at random, or repeat the last one). Two versions of the layout exist:
// 0x100000 and every other.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"
#include "sound/bank/sample_stream.h"
#include "sound/bank/sb0_nodes.h"

namespace vt {

inline constexpr std::uint32_t kSb0Version100000 = 0x100000;

class SoundBank;

class SoundBankEntry {
public:
    explicit SoundBankEntry(const SoundBank& bank) : m_bank(&bank) {}
    SoundBankEntry(const SoundBankEntry&) = delete;
    SoundBankEntry& operator=(const SoundBankEntry&) = delete;

    std::uint16_t soundId = 0;
    std::uint16_t projectId = 0;
    std::uint32_t rootIndex = 0;
    std::uint32_t volumeControl = 0;

    const SoundBank& Bank() const { return *m_bank; }
    // None when the root index is past the node list.
    const SoundNode* RootNode() const;

    // A root cursor for a voice, which owns it and gives it back through
    // FreeCursor before letting go of it. Either thread may call these.
    std::unique_ptr<PlayCursor> NewCursor(bool silent);
    void FreeCursor(std::unique_ptr<PlayCursor> cursor);
    std::size_t CursorCount() const;
    // The next walk starts from the root node again.
    static void ResetCursor(PlayCursor& cursor);

    // The next sample of the walk, or nothing once the tree is done (and for
    // ever after, until the cursor is reset).
    std::unique_ptr<SampleSource> Next(PlayCursor& root, BankWalk& walk) const;

private:
    const SoundBank* m_bank;
    mutable std::mutex m_lock;
    std::vector<const PlayCursor*> m_cursors;
};

class SoundBank {
public:
    std::uint32_t version = 0;
    // Where the samples held inside the bank begin, in the bank's stream.
    std::uint64_t dataStart = 0;
    std::string name;
    std::vector<std::unique_ptr<SoundBankEntry>> entries;
    // In file order; a record of an unknown kind has an empty node in its
    // place, so that indices into the list stay right.
    std::vector<std::unique_ptr<SoundNode>> nodes;

    const SoundNode* Node(std::uint64_t index) const
    {
        return index < nodes.size() ? nodes[index].get() : nullptr;
    }
};

// Finds the sample files of external samples in the archives.
class SampleFileLookup {
public:
    virtual ~SampleFileLookup() = default;
    // A reader of the item at `path` ("/sound/data/..."), or null when none.
    virtual std::shared_ptr<SampleReader> OpenSampleFile(std::string_view path) = 0;
};

struct SoundBankSources {
    // The bank's own bytes, for the samples held inside it, at the same
    // positions as in the stream; null reads them in place from the stream.
    std::shared_ptr<SampleReader> bankData;
    // Null: external samples have no data.
    SampleFileLookup* files = nullptr;
    // The edition's language folder, where ".LS0" files lie.
    std::string language;
};

// Reads a bank from the stream's position. Every count, index, offset and
// size is checked against the bank and the files; what does not fit is
// logged ("Error loading SB0") and dropped: a child that names no node plays
// nothing, a loop section outside its group does not loop, sample data
// outside its file is no data. A bank that is cut short is logged and gives
// null.
std::unique_ptr<SoundBank> LoadSoundBank(TVStream& stream, const SoundBankSources& sources = {});

}  // namespace vt
