#pragma once
// The ".m4s" savegame as bytes: a plain record that keeps every field of the
// file, the ones the game skips included, and the layout it is read from and
// written back to. Nothing here knows the live game; the saved-game model
// (savegame.h) sits on top. A well-formed file reads and writes back byte for
// byte: the writer computes only what the file derives (lengths, counts, the
// trailing byte sum) and writes every other field as the record holds it.
//
// Version 3 is what the full edition, the long demo, the DVD and this editor
// write; version 1 is the short demo's start template. Both are read and both
// are written from their record, though the model only ever saves version 3.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"

namespace vt {

inline constexpr std::string_view kSavegameTag = "ruv/b0-l";
inline constexpr std::int32_t kSavegameVersion1 = 1;
inline constexpr std::int32_t kSavegameVersion3 = 3;
// Journal slots, numbered 0 to 998; every file holds all of them.
inline constexpr std::size_t kJournalSlotCount = 999;

// One field of the save time: the value and the padding word after it (the
// writer of a new save puts 0 there; a read file keeps what it had).
struct TVSaveTimeField {
    std::uint16_t value = 0;
    std::uint16_t padding = 0;
    friend bool operator==(const TVSaveTimeField&, const TVSaveTimeField&) = default;
};

// The save time (UTC) in the file's order of its fields.
struct TVSaveTimeRecord {
    TVSaveTimeField day;
    TVSaveTimeField dayOfWeek;
    TVSaveTimeField hour;
    TVSaveTimeField milliseconds;
    TVSaveTimeField minute;
    TVSaveTimeField month;
    TVSaveTimeField second;
    TVSaveTimeField year;
    friend bool operator==(const TVSaveTimeRecord&, const TVSaveTimeRecord&) = default;
};

struct TVSavegameVariableRecord {
    // The name within its group, the bit-pair swap undone; every byte kept.
    std::string name;
    // 1 u8, 2 u16, 3 u32, 4 s8, 5 s16, 6 s32, 7 f32, 9 bool, 10 string,
    // 11 vector3, 13 name string.
    std::uint8_t typeCode = 0;
    // The value's bytes as stored; for codes 10 and 13 the text without its
    // count.
    std::vector<std::byte> value;
    friend bool operator==(const TVSavegameVariableRecord&, const TVSavegameVariableRecord&) = default;
};

struct TVSavegameGroupRecord {
    // The group without "global.state." ("zazuvur_general").
    std::string name;
    std::vector<TVSavegameVariableRecord> variables;
    // The word after the variables; a new save writes 0.
    std::int32_t endWord = 0;
    friend bool operator==(const TVSavegameGroupRecord&, const TVSavegameGroupRecord&) = default;
};

// The game's carried item records: the editor gives them no meaning and keeps
// them as they are.
struct TVSavegameItemRecord {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = -1;
    std::uint8_t marker = 0;
    friend bool operator==(const TVSavegameItemRecord&, const TVSavegameItemRecord&) = default;
};

struct TVSavegameItemGroupRecord {
    std::int32_t key = 0;
    std::vector<TVSavegameItemRecord> items;
    friend bool operator==(const TVSavegameItemGroupRecord&, const TVSavegameItemGroupRecord&) = default;
};

using TVSavegameTripleRecord = std::array<std::int32_t, 3>;

struct TVSavegameJournalRecord {
    std::u16string caption;
    // The byte as stored: 0 no picture, anything else a picture follows.
    std::uint8_t hasPicture = 0;
    // The bytes of the entry's picture file.
    std::vector<std::byte> picture;
    std::uint8_t flag = 0;
    friend bool operator==(const TVSavegameJournalRecord&, const TVSavegameJournalRecord&) = default;
};

// What a new save writes in the 16 bytes after the position: s32 0, then the
// f32 values 0.175, 1.0 and 0.75.
std::array<std::byte, 16> DefaultViewSettingsBytes();

struct TVSavegameFile {
    std::int32_t version = kSavegameVersion3;
    std::u16string title;
    TVSaveTimeRecord saveTime;
    // A baseline JPEG of the view at the save; empty when none was encoded.
    std::vector<std::byte> thumbnail;
    std::int32_t world = 0;
    std::int32_t zone = 0;
    std::int32_t node = 0;
    std::array<std::byte, 16> viewSettings = DefaultViewSettingsBytes();
    // Row-major, row by row.
    std::array<float, 16> viewMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Degrees; version 3 only.
    float pitch = 0;
    float yaw = 0;
    // Version 3: the state-block length as read (the writer writes the real
    // one). Version 1: the word that stands in its place, kept as it is.
    std::uint32_t stateBlockWord = 0;
    // Version 3 only: the word before the last group index; a new save writes 0.
    std::int32_t stateBlockZero = 0;
    std::vector<TVSavegameGroupRecord> groups;
    std::vector<TVSavegameItemGroupRecord> itemGroups;
    // The two words after the item groups: a new save writes the saved node's
    // world and 0.
    std::array<std::int32_t, 2> afterItemGroups{};
    std::vector<TVSavegameTripleRecord> triples;
    // Exactly kJournalSlotCount entries, slot i at index i.
    std::vector<TVSavegameJournalRecord> journal = std::vector<TVSavegameJournalRecord>(kJournalSlotCount);
    // The bytes after the journal as read: normally the 4-byte byte sum, which
    // the writer computes anew. Whatever follows those four bytes (the game
    // never reads that far) is written back after the sum as it is, so a
    // file keeps every byte; only a file cut short within its sum comes back
    // with a whole one.
    std::vector<std::byte> trailer;
    friend bool operator==(const TVSavegameFile&, const TVSavegameFile&) = default;
};

// The bytes of a value of the type code that has a fixed size; 0 for the
// counted texts (10, 13); nothing for a code without a type.
std::optional<std::size_t> SavegameValueSize(std::uint8_t typeCode);

// The version in the header at the stream's position: the s32 after the tag,
// or -1 when the tag is not the savegame's. A stream shorter than the header
// throws TVStreamError.
std::int32_t ReadSavegameVersion(TVStream& stream);

// Reads a whole savegame of version 1 or 3 from the stream's position to its
// end. Every count and length is checked against the bytes left, negative
// counts and unknown type codes are refused: any fault is a TVStreamError
// naming the field and its offset, and nothing of the file is returned.
TVSavegameFile ReadSavegameFile(TVStream& stream);

// The file's bytes. Lengths, counts and the trailing byte sum are computed
// here, the sum while the bytes are written; the trailer's bytes after the
// sum follow it. Throws std::invalid_argument for a
// record that no file can hold (a version other than 1 and 3, a journal
// without exactly 999 entries, a value whose size does not fit its type code)
// and std::length_error for a field too long for its 32-bit count.
std::vector<std::byte> WriteSavegameFile(const TVSavegameFile& file);

// The trailer's sum: every byte as an unsigned value, modulo 2^32.
std::uint32_t SavegameByteSum(std::span<const std::byte> bytes);

// What the writer would put in the state-block length of a version-3 file.
std::uint32_t SavegameStateBlockLength(const TVSavegameFile& file);

// The title of the file whose first bytes are given (the saved-games dialog
// lists them without reading the rest): nullopt when the bytes end first.
// The tag is not checked, as the game's own list does not check it.
std::optional<std::u16string> ReadSavegameTitle(std::span<const std::byte> head);

}  // namespace vt
