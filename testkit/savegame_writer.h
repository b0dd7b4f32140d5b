#pragma once
// Writes ".m4s" savegames and "options.m4o" files byte for byte as the game
// lays them out, for fixtures, fuzz seeds, benchmarks and the sample
// installation. Independent of the editor's own codec, so that each checks
// the other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::testkit {

// A value as the file stores it: the type code and the value's bytes (for
// the text codes 10 and 13, the text without its count).
struct SaveValue {
    std::uint8_t typeCode = 0;
    std::vector<std::byte> bytes;
};
SaveValue SaveU8(std::uint8_t v);
SaveValue SaveU16(std::uint16_t v);
SaveValue SaveU32(std::uint32_t v);
SaveValue SaveS8(std::int8_t v);
SaveValue SaveS16(std::int16_t v);
SaveValue SaveS32(std::int32_t v);
SaveValue SaveF32(float v);
SaveValue SaveBool(bool v);
SaveValue SaveText(std::string_view text);  // code 10
SaveValue SaveName(std::string_view text);  // code 13
SaveValue SaveVector3(float x, float y, float z);
// Any code and bytes, for damaged files.
SaveValue SaveRaw(std::uint8_t typeCode, std::vector<std::byte> bytes);

struct SaveVariable {
    std::string name;
    SaveValue value;
};

struct SaveGroup {
    std::string name;
    std::vector<SaveVariable> variables;
};

struct SaveItem {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = -1;
    std::uint8_t marker = 0;
};

struct SaveItemGroup {
    std::int32_t key = 0;
    std::vector<SaveItem> items;
};

struct SaveJournalEntry {
    std::size_t slot = 0;
    std::u16string caption;
    std::optional<std::vector<std::byte>> picture;  // nothing: the entry has none
    std::uint8_t flag = 0;
};

struct SavegameContents {
    std::int32_t version = 3;
    std::u16string title = u"Fixture";
    // In the file's order: day, day of week, hour, milliseconds, minute,
    // month, second, year.
    std::array<std::uint16_t, 8> time{5, 1, 14, 250, 7, 3, 9, 2007};
    std::vector<std::byte> thumbnail;
    std::int32_t world = 1;
    std::int32_t zone = 1;
    std::int32_t node = 20;
    std::array<float, 16> viewMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float pitch = 0;  // version 3 only
    float yaw = 0;    // version 3 only
    std::vector<SaveGroup> groups;
    std::vector<SaveItemGroup> itemGroups;
    std::vector<std::array<std::int32_t, 3>> triples;
    // The listed slots; every other of the 999 is empty.
    std::vector<SaveJournalEntry> journal;
    bool trailer = true;  // the byte sum after the journal
};

std::vector<std::byte> WriteSavegame(const SavegameContents& contents);

// No state groups, no items, an empty journal.
SavegameContents MinimalSavegame();
// One variable of every type code, in groups and names the editor binds,
// plus item groups and triples.
SavegameContents EveryTypeCodeSavegame();
// Journal entries with and without pictures, captions and flags.
SavegameContents JournalPicturesSavegame();
// The short demo's start template: version 1, angles only in the matrix.
SavegameContents Version1Template();
// Every one of the 999 journal entries with a picture of that many bytes.
SavegameContents SavegameWithPictures(std::size_t pictureBytes);
// A start template of the full edition or the long demo: the game's start
// node and the variables the pre-save rules read.
SavegameContents StartTemplate();

// The groups of `more` joined into `groups`: a group of the same name takes
// the variables it lacks, in order; a variable it holds already keeps its value.
void MergeSaveGroups(std::vector<SaveGroup>& groups, const std::vector<SaveGroup>& more);
// The same variables with every value at its type's zero (false, 0, empty
// text): the state of a game that has just begun.
std::vector<SaveGroup> ZeroedSaveGroups(std::vector<SaveGroup> groups);

// "options.m4o" in the game's order of fields.
struct OptionsFileContents {
    std::array<std::uint8_t, 9> head{0x4F, 0x50, 0x54, 0x01, 0x00, 0x02, 0x00, 0x7F, 0xFF};
    float cursorSpeed = 0.5f;
    float cameraSpeed = 0.002f;
    float cursorTransparency = 0.25f;
    std::uint32_t cursorSide = 1;
    std::uint32_t cursorColor = 3;                           // not the short demo
    std::array<float, 3> cursorColorRgb{0.25f, 0.5f, 1.0f};  // the short demo
    float overallVolume = -10;
    float musicVolume = -20;
    float frequencyOfMusic = 0.5f;
    std::uint8_t overallEnable = 1;
    std::uint8_t musicEnable = 0;
    std::uint8_t zipModeEnable = 1;
    std::uint8_t extraFlag = 1;
    std::uint8_t DOFEnable = 0;
    std::uint8_t waterEffectEnable = 1;
    std::uint8_t crossFadeEnable = 0;
    std::int32_t gameResolution = 1;
    std::int32_t animationLevel = 2;
    std::int32_t lightingLevel = 1;
    float gammaCorrection = 1.25f;
    float contrast = 0.625f;
    float brightness = 0.375f;
    std::uint8_t particleEnable = 1;
    std::uint8_t antialiasingEnable = 0;
};

std::vector<std::byte> WriteOptionsFile(const OptionsFileContents& contents, bool shortDemo);

}  // namespace vt::testkit
