/*
 * Serialises saved games and option files field by field, and supplies ready-made contents for
 * them. The small Save functions turn a value into a type code and raw bytes, and PutGroup later
 * writes these out, adding a count where the type needs one. WriteSavegame builds the state groups
 * in a stream of their own, because their length stands in front of them, and adds the byte sum
 * last, over all that precedes it. MergeSaveGroups and ZeroedSaveGroups change group lists before
 * they are written.
 */
#include "testkit/savegame_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {

namespace {

// The argument's type fixes how many bytes are stored, so it must be exactly the type that the
// code stands for. SaveU16(4242) gives code 2 and, on a little-endian machine, the bytes 92 10 in
// hex.
template <typename T>
SaveValue Scalar(std::uint8_t code, T v)
{
    SaveValue s{code, std::vector<std::byte>(sizeof v)};
    std::memcpy(s.bytes.data(), &v, sizeof v);
    return s;
}

// Holds the bare characters; PutGroup writes the count in front of them.
SaveValue TextValue(std::uint8_t code, std::string_view text)
{
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    return {code, std::vector<std::byte>(p, p + text.size())};
}

// Only the characters have their bit pairs swapped; the count before them is written plain.
void PutSwapped(TVStreamWriter& w, std::string_view text)
{
    w.WriteU32(static_cast<std::uint32_t>(text.size()));
    for (char c : text)
        w.WriteU8(SwapBitPairs(static_cast<std::uint8_t>(c)));
}

// The count is in UTF-16 units, not bytes: u"Every type" writes 10 and then 20 bytes.
void PutWide(TVStreamWriter& w, std::u16string_view text)
{
    w.WriteU32(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text)
        w.WriteU16(c);
}

void PutGroup(TVStreamWriter& w, const SaveGroup& g)
{
    PutSwapped(w, g.name);
    w.WriteS32(static_cast<std::int32_t>(g.variables.size()));
    for (const SaveVariable& v : g.variables) {
        PutSwapped(w, v.name);
        w.WriteU8(v.value.typeCode);
        // The two text codes alone carry a length. For the others a reader must know the size from
        // the code, so a SaveRaw value with an unfitting number of bytes shifts everything after
        // it.
        if (v.value.typeCode == 10 || v.value.typeCode == 13)
            w.WriteU32(static_cast<std::uint32_t>(v.value.bytes.size()));
        w.WriteBytes(v.value.bytes);
    }
    w.WriteS32(0);
}

// A stand-in for a JPEG: the markers at both ends, made-up bytes between.
std::vector<std::byte> FakePicture(std::size_t size, std::uint8_t seed)
{
    // Each byte is seed + i * 31 modulo 256, so the same size and seed always give the same
    // picture. Below 4 bytes there is no room for both markers and the pattern stays as it is; at
    // exactly 4 only the markers remain.
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::byte(static_cast<std::uint8_t>(seed + i * 31));
    if (size >= 4) {
        bytes[0] = std::byte{0xFF};
        bytes[1] = std::byte{0xD8};
        bytes[size - 2] = std::byte{0xFF};
        bytes[size - 1] = std::byte{0xD9};
    }
    return bytes;
}

}  // namespace

SaveValue SaveU8(std::uint8_t v) { return Scalar(1, v); }
SaveValue SaveU16(std::uint16_t v) { return Scalar(2, v); }
SaveValue SaveU32(std::uint32_t v) { return Scalar(3, v); }
SaveValue SaveS8(std::int8_t v) { return Scalar(4, v); }
SaveValue SaveS16(std::int16_t v) { return Scalar(5, v); }
SaveValue SaveS32(std::int32_t v) { return Scalar(6, v); }
SaveValue SaveF32(float v) { return Scalar(7, v); }
// C++ does not fix the size of bool, so the value goes through std::uint8_t to take one byte.
SaveValue SaveBool(bool v) { return Scalar(9, std::uint8_t{v ? std::uint8_t{1} : std::uint8_t{0}}); }
SaveValue SaveText(std::string_view text) { return TextValue(10, text); }
SaveValue SaveName(std::string_view text) { return TextValue(13, text); }
SaveValue SaveVector3(float x, float y, float z)
{
    const float v[3] = {x, y, z};
    SaveValue s{11, std::vector<std::byte>(12)};
    std::memcpy(s.bytes.data(), v, 12);
    return s;
}
SaveValue SaveRaw(std::uint8_t typeCode, std::vector<std::byte> bytes) { return {typeCode, std::move(bytes)}; }

// Version 3 adds three things: pitch and yaw, a zero word at the head of the state, and the
// state's real length. Any other version number gets the layout without them. A journal slot out
// of range throws, and no bytes are returned.
std::vector<std::byte> WriteSavegame(const SavegameContents& contents)
{
    const bool v3 = contents.version == 3;
    TVStreamWriter w;
    w.WriteBytes(std::string_view("ruv/b0-l"));
    w.WriteS32(contents.version);
    PutWide(w, contents.title);
    // Every 16-bit field is followed by 16 zero bits, so the eight fields take 32 bytes.
    for (std::uint16_t field : contents.time) {
        w.WriteU16(field);
        w.WriteU16(0);
    }
    w.WriteU32(static_cast<std::uint32_t>(contents.thumbnail.size()));
    w.WriteBytes(contents.thumbnail);
    w.WriteS32(contents.world);
    w.WriteS32(contents.zone);
    w.WriteS32(contents.node);
    w.WriteS32(0);
    w.WriteF32(0.175f);
    w.WriteF32(1.0f);
    w.WriteF32(0.75f);
    for (float f : contents.viewMatrix)
        w.WriteF32(f);
    if (v3) {
        w.WriteF32(contents.pitch);
        w.WriteF32(contents.yaw);
    }

    // Collected apart from the main stream, since its size must be written before its content. In
    // version 3 that size includes the leading zero word and the group count.
    TVStreamWriter state;
    if (v3)
        state.WriteS32(0);
    // The file holds the number of groups less one: three groups write 2, and none writes -1. The
    // cast comes before the subtraction so that an empty list does not wrap round as an unsigned
    // number.
    state.WriteS32(static_cast<std::int32_t>(contents.groups.size()) - 1);
    for (const SaveGroup& g : contents.groups)
        PutGroup(state, g);
    // Version 1 has a word of its own here, not the length.
    w.WriteU32(v3 ? static_cast<std::uint32_t>(state.Size()) : 0x00010001u);
    w.WriteBytes(state.Bytes());

    w.WriteS32(static_cast<std::int32_t>(contents.itemGroups.size()));
    for (const SaveItemGroup& g : contents.itemGroups) {
        w.WriteS32(g.key);
        w.WriteS32(static_cast<std::int32_t>(g.items.size()));
        for (const SaveItem& item : g.items) {
            w.WriteS32(item.first);
            w.WriteS32(item.second);
            w.WriteS32(item.third);
            w.WriteU8(item.marker);
        }
    }
    // The world is written a second time here; both places take it from the same field and so
    // agree.
    w.WriteS32(contents.world);
    w.WriteS32(0);
    w.WriteS32(static_cast<std::int32_t>(contents.triples.size()));
    for (const auto& t : contents.triples)
        for (std::int32_t v : t)
            w.WriteS32(v);

    // Sorts the entries by slot, whatever order they are listed in. If two name the same slot, the
    // later one wins. The pointers refer into contents.journal, which must not change until the
    // loop below is done.
    std::vector<const SaveJournalEntry*> slots(999, nullptr);
    for (const SaveJournalEntry& e : contents.journal) {
        if (e.slot >= slots.size())
            throw std::out_of_range("journal slot " + std::to_string(e.slot));
        slots[e.slot] = &e;
    }
    // Every slot is written, used or not. An empty one takes 6 bytes: a caption count of 0, no
    // picture, and a flag of 0.
    for (const SaveJournalEntry* e : slots) {
        PutWide(w, e ? e->caption : std::u16string());
        // A picture that is present but has no bytes still counts as one: it writes 1 and a length
        // of 0, unlike an entry without a picture.
        const bool picture = e && e->picture;
        w.WriteU8(picture ? 1 : 0);
        if (picture) {
            w.WriteU32(static_cast<std::uint32_t>(e->picture->size()));
            w.WriteBytes(*e->picture);
        }
        w.WriteU8(e ? e->flag : 0);
    }

    // Adds up every byte written so far, from the signature on, modulo 2^32. Anything written
    // after this point would not be covered.
    if (contents.trailer) {
        std::uint32_t sum = 0;
        for (std::byte b : w.Bytes())
            sum += static_cast<std::uint8_t>(b);
        w.WriteU32(sum);
    }
    return w.Take();
}

SavegameContents MinimalSavegame()
{
    SavegameContents s;
    s.title = u"Minimal";
    return s;
}

SavegameContents EveryTypeCodeSavegame()
{
    SavegameContents s;
    s.title = u"Every type";
    s.world = 2;
    s.zone = 5;
    s.node = 171;
    s.pitch = -12.5f;
    s.yaw = 271.25f;
    s.thumbnail = FakePicture(300, 7);
    // "last_node" is a 16-bit number here but text in StartTemplate, so a reader has to go by the
    // stored code and not by the name.
    s.groups = {
        {"zazuvur_general",
         {{"bridge_at200", SaveBool(true)},
          {"z01_n020_timer_value", SaveF32(12.5f)},
          {"elevator_state", SaveU8(3)},
          {"z05_n051_dial1_pos", SaveS32(-4)}}},
        {"game",
         {{"sequenceNode", SaveName("w1_z03_n060")},
          {"sequenceVar", SaveText("lake1")},
          {"last_node", SaveU16(4242)},
          {"last_pitch", SaveS16(-300)},
          {"last_yaw", SaveU32(0xDEADBEEF)},
          {"anim_factor1", SaveS8(-7)},
          {"anim_factor2", SaveVector3(1.5f, -2.0f, 8.0f)}}},
        {"personality_test", {{"player_personality_var", SaveS8(2)}}},
    };
    // The second item group has no items and is written as its key and a count of 0.
    s.itemGroups = {{7, {{1, 2, 3, 4}, {-5, 6, -1, 0}}}, {9, {}}};
    s.triples = {{1, 2, 3}, {-1, 0, 2147483647}};
    return s;
}

SavegameContents JournalPicturesSavegame()
{
    SavegameContents s;
    s.title = u"Journal \u00e9t\u00e9";
    // Slots 0 and 998 are the two ends of the journal's range.
    s.journal = {
        {0, u"First page", FakePicture(64, 1), 1},
        {3, u"No picture", std::nullopt, 2},
        {7, u"Seventh", FakePicture(200, 9), 0},
        {998, u"Last", FakePicture(17000, 3), 5},
    };
    s.groups = {{"zip", {{"from_zip", SaveBool(false)}, {"has_used_zip", SaveBool(true)}}}};
    return s;
}

SavegameContents Version1Template()
{
    SavegameContents s;
    s.version = 1;
    s.title = u"Short demo";
    s.world = 6;
    s.zone = 1;
    s.node = 12;
    // A quarter turn about z, level: the camera's yaw reads 270 degrees.
    s.viewMatrix = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    s.groups = {{"demo", {{"demo_mode", SaveBool(true)}, {"first_in", SaveBool(true)}}}};
    return s;
}

SavegameContents SavegameWithPictures(std::size_t pictureBytes)
{
    SavegameContents s;
    s.title = u"Full journal";
    s.journal.reserve(999);
    // Letters repeat after 26 slots and pictures after 256, as the seed is cut to 8 bits: slot 256
    // has the picture of slot 0.
    for (std::size_t slot = 0; slot < 999; ++slot)
        s.journal.push_back({slot, u"Page " + std::u16string(1, static_cast<char16_t>(u'A' + slot % 26)),
                             FakePicture(pictureBytes, static_cast<std::uint8_t>(slot)), 0});
    return s;
}

SavegameContents StartTemplate()
{
    SavegameContents s;
    s.title = u"New game";
    s.world = 6;
    s.zone = 1;
    s.node = 21;
    // "is_zizurodo_first_time_n130" is the one flag that starts as true; ZeroedSaveGroups would
    // turn it off.
    s.groups = {
        {"mainage_general",
         {{"is_shaman_first_time_z04_n020", SaveBool(false)},
          {"is_shaman_first_time_z04_n090", SaveBool(false)},
          {"is_shaman_z04_n090", SaveBool(false)},
          {"is_shaman_hotel_n50", SaveBool(false)},
          {"is_zizurodo_first_time_n130", SaveBool(true)},
          {"is_zizurodo_n130", SaveBool(false)},
          {"is_test_personality_begin_n50", SaveBool(false)}}},
        {"personality_test", {{"player_personality_var", SaveS8(0)}}},
        {"zazuvur_general", {{"bridge_at200", SaveBool(false)}}},
        // A fresh start has been nowhere.
        {"game", {{"last_node", SaveText("none")}}},
    };
    return s;
}

// Variables are matched by name alone, so one that is held with another type also stays. If
// `groups` has "game" with last_node, and `more` has "game" with last_node and last_yaw, only
// last_yaw is added.
void MergeSaveGroups(std::vector<SaveGroup>& groups, const std::vector<SaveGroup>& more)
{
    for (const SaveGroup& group : more) {
        auto into = std::find_if(groups.begin(), groups.end(), [&](const SaveGroup& g) { return g.name == group.name; });
        if (into == groups.end()) {
            groups.push_back(group);
            continue;
        }
        for (const SaveVariable& variable : group.variables) {
            const bool held = std::any_of(into->variables.begin(), into->variables.end(),
                                          [&](const SaveVariable& v) { return v.name == variable.name; });
            if (!held)
                into->variables.push_back(variable);
        }
    }
}

// Works on its own copy. Numbers keep their byte length and only the content is zeroed, so each
// still fits its type code; text is cut to nothing, which writes a count of 0.
std::vector<SaveGroup> ZeroedSaveGroups(std::vector<SaveGroup> groups)
{
    for (SaveGroup& group : groups)
        for (SaveVariable& variable : group.variables) {
            if (variable.value.typeCode == 10 || variable.value.typeCode == 13)
                variable.value.bytes.clear();
            else
                std::fill(variable.value.bytes.begin(), variable.value.bytes.end(), std::byte{0});
        }
    return groups;
}

// The short demo stores the cursor colour as three floats in place of one word, which moves every
// later field by 8 bytes. The file is 82 bytes long there and 74 otherwise.
std::vector<std::byte> WriteOptionsFile(const OptionsFileContents& o, bool shortDemo)
{
    TVStreamWriter w;
    for (std::uint8_t b : o.head)
        w.WriteU8(b);
    w.WriteF32(o.cursorSpeed);
    w.WriteF32(o.cameraSpeed);
    w.WriteF32(o.cursorTransparency);
    w.WriteU32(o.cursorSide);
    if (shortDemo)
        for (float c : o.cursorColorRgb)
            w.WriteF32(c);
    else
        w.WriteU32(o.cursorColor);
    w.WriteF32(o.overallVolume);
    w.WriteF32(o.musicVolume);
    w.WriteF32(o.frequencyOfMusic);
    // The order in this list is the order in the file.
    for (std::uint8_t b : {o.overallEnable, o.musicEnable, o.zipModeEnable, o.extraFlag, o.DOFEnable,
                           o.waterEffectEnable, o.crossFadeEnable})
        w.WriteU8(b);
    w.WriteS32(o.gameResolution);
    w.WriteS32(o.animationLevel);
    w.WriteS32(o.lightingLevel);
    w.WriteF32(o.gammaCorrection);
    w.WriteF32(o.contrast);
    w.WriteF32(o.brightness);
    w.WriteU8(o.particleEnable);
    w.WriteU8(o.antialiasingEnable);
    return w.Take();
}

}  // namespace vt::testkit
