/*
 * Turns a savegame stream into a TVSavegameFile record and such a record back into bytes, field by
 * field in one fixed order shared by both directions. Reading goes forward only and checks each
 * stored count or length against the bytes left before allocating for it. Writing validates the
 * record, computes the exact encoded size, then fills a buffer of that size while summing its
 * bytes, and ends with that sum and the rest of the old trailer. A change to the layout must
 * therefore be made in the reader, the writer and the size functions together.
 */
#include "app/model/savegame/savegame_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "core/file/game_strings.h"

namespace vt {

namespace {

// The smallest encodings, for checking a count against the bytes left before
// anything is allocated for it.
constexpr std::uint64_t kMinVariableBytes = 4 + 1 + 1;      // name count, type code, a u8 value
constexpr std::uint64_t kMinGroupBytes = 4 + 4 + 4;         // name count, variable count, end word
constexpr std::uint64_t kMinItemGroupBytes = 4 + 4;         // key, item count
// Sizes in the file, not in memory: three s32 and a marker byte are packed into 13 bytes, so
// sizeof of the record must not replace this sum.
constexpr std::uint64_t kItemBytes = 4 + 4 + 4 + 1;
constexpr std::uint64_t kTripleBytes = 12;
constexpr std::uint64_t kMinJournalEntryBytes = 4 + 1 + 1;  // caption count, picture byte, flag

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// The helpers name the field only when it is damaged: `what` is called for
// the text of an error, never on the way through a good file.

// A count that the file stores as s32: negative or more than the bytes left can
// hold is a damaged file.
template <typename What>
std::uint32_t ReadCount(TVStream& s, What&& what, std::uint64_t minRecordBytes)
{
    // The sign is tested before the cast, since -1 would otherwise become an enormous unsigned
    // count.
    const std::int32_t count = s.ReadS32();
    if (count < 0)
        s.Fail("the " + what() + " count " + std::to_string(count) + " is negative");
    const auto n = static_cast<std::uint64_t>(count);
    if (!s.CanHoldRecords(n, minRecordBytes))
        s.Fail("the " + what() + " count " + std::to_string(n) + " is more than the " +
               std::to_string(s.Remaining()) + " bytes left can hold");
    // Lossless, because n came from a non-negative s32.
    return static_cast<std::uint32_t>(n);
}

// The length of a counted field, checked against the bytes left.
template <typename What>
std::uint64_t ReadLength(TVStream& s, What&& what, std::uint64_t unitBytes)
{
    // Unlike the counts above, lengths are stored unsigned. The result is widened to 64 bits so
    // that callers can multiply it: 0x80000000 units of two bytes would wrap to 0 in 32 bits.
    const std::uint32_t n = s.ReadU32();
    if (!s.CanHoldRecords(n, unitBytes))
        s.Fail("the length " + std::to_string(n) + " of " + what() + " is more than the " +
               std::to_string(s.Remaining()) + " bytes left");
    return n;
}

// Names are stored with their bit pairs swapped. The writer applies the same SwapBitPairs, so a
// name survives a load and save only as long as that function is its own inverse.
template <typename What>
std::string ReadSwappedText(TVStream& s, What&& what)
{
    const std::uint64_t n = ReadLength(s, what, 1);
    auto view = s.ReadView(n);
    std::string text(reinterpret_cast<const char*>(view.data()), view.size());
    // The swap runs on the string's own copy, so the stream's bytes stay as they were.
    SwapBitPairs(std::span(reinterpret_cast<std::byte*>(text.data()), text.size()));
    return text;
}

template <typename What>
std::u16string ReadWideText(TVStream& s, What&& what)
{
    // The stored length counts 16-bit units, not bytes: a length of 5 is followed by 10 bytes.
    const std::uint64_t n = ReadLength(s, what, 2);
    auto view = s.ReadView(n * 2);
    std::u16string text(static_cast<std::size_t>(n), u'\0');
    // The view is copied as raw bytes because it need not be aligned for char16_t. An empty text
    // skips the copy, as memcpy may not be given a null pointer even for zero bytes.
    if (n > 0)
        std::memcpy(text.data(), view.data(), view.size());
    return text;
}

// Copies the bytes out, so the record does not depend on the stream's memory afterwards.
std::vector<std::byte> ReadBlock(TVStream& s, std::uint64_t n)
{
    auto view = s.ReadView(n);
    return {view.begin(), view.end()};
}

// The two bytes after each value are kept rather than skipped, so that they can be written back
// unchanged.
TVSaveTimeField ReadTimeField(TVStream& s)
{
    TVSaveTimeField f;
    f.value = s.ReadU16();
    f.padding = s.ReadU16();
    return f;
}

// The value stays as raw bytes, and text values are not bit-swapped as names are. Group and index
// serve only the error texts.
TVSavegameVariableRecord ReadVariable(TVStream& s, const std::string& group, std::uint32_t index)
{
    TVSavegameVariableRecord v;
    v.name = ReadSwappedText(
        s, [&] { return "the name of variable " + std::to_string(index) + " of group " + Quoted(group); });
    v.typeCode = s.ReadU8();
    // An unknown code has to end the read: without the value's size the start of the next field
    // cannot be found. The dereference below relies on Fail not returning.
    const std::optional<std::size_t> size = SavegameValueSize(v.typeCode);
    if (!size)
        s.Fail("the variable " + Quoted(group + "." + v.name) + " has the unknown type code " +
               std::to_string(v.typeCode));
    // A size of 0 marks a value with its own length word. Code 11 is followed directly by 12
    // bytes, while code 10 with the text "abc" is followed by the length 3 and then three bytes.
    if (*size > 0)
        v.value = ReadBlock(s, *size);
    else
        v.value = ReadBlock(s, ReadLength(s, [&] { return "the text of " + Quoted(group + "." + v.name); }, 1));
    return v;
}

TVSavegameGroupRecord ReadGroup(TVStream& s, std::uint32_t index)
{
    TVSavegameGroupRecord g;
    g.name = ReadSwappedText(s, [&] { return "the name of state group " + std::to_string(index); });
    const std::uint32_t count =
        ReadCount(s, [&] { return "variable of group " + Quoted(g.name); }, kMinVariableBytes);
    // The count has already been checked against the bytes left, at six bytes a variable, so a
    // damaged count cannot ask for memory out of proportion to the file.
    g.variables.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        g.variables.push_back(ReadVariable(s, g.name, i));
    g.endWord = s.ReadS32();
    return g;
}

void ReadJournalEntry(TVStream& s, std::size_t slot, TVSavegameJournalRecord& e)
{
    e.caption = ReadWideText(s, [&] { return "the caption of journal entry " + std::to_string(slot); });
    // The byte is kept as stored, and any nonzero value means that a picture length and its bytes
    // follow. With zero not even the length is there, which is why the smallest entry is six
    // bytes.
    e.hasPicture = s.ReadU8();
    if (e.hasPicture != 0)
        e.picture = ReadBlock(
            s, ReadLength(s, [&] { return "the picture of journal entry " + std::to_string(slot); }, 1));
    e.flag = s.ReadU8();
}

// --- writing ---

void CheckU32(std::uint64_t n, const char* what)
{
    if (n > 0xFFFFFFFFu)
        throw std::length_error(std::string(what) + " is too long for its 32-bit count");
}

// Must pass for each variable before encoding. A fixed-size value has no length in the file, so
// one byte too many or too few would shift every later field. Counted values may have any length
// here; PutBlock checks that one against 32 bits.
void CheckValue(const TVSavegameVariableRecord& v)
{
    const std::optional<std::size_t> size = SavegameValueSize(v.typeCode);
    if (!size)
        throw std::invalid_argument("the variable \"" + v.name + "\" has the unknown type code " +
                                    std::to_string(v.typeCode));
    if (*size > 0 && v.value.size() != *size)
        throw std::invalid_argument("the value of \"" + v.name + "\" has " + std::to_string(v.value.size()) +
                                    " bytes, its type code " + std::to_string(v.typeCode) + " has " +
                                    std::to_string(*size));
}

// A name of 5 bytes with a u32 value takes 4 + 5 + 1 + 4 = 14 bytes; with the text "abc" it takes
// 4 + 5 + 1 + 4 + 3 = 17.
std::uint64_t VariableBytes(const TVSavegameVariableRecord& v)
{
    // An unknown code counts as uncounted here instead of throwing, since SavegameStateBlockLength
    // can be called without CheckValue.
    const bool counted = SavegameValueSize(v.typeCode).value_or(1) == 0;
    return 4 + v.name.size() + 1 + (counted ? 4 : 0) + v.value.size();
}

std::uint64_t GroupBytes(const TVSavegameGroupRecord& g)
{
    std::uint64_t n = 4 + g.name.size() + 4 + 4;
    for (const auto& v : g.variables)
        n += VariableBytes(v);
    return n;
}

// Covers what follows the block's length word but not that word itself: the zero word (version 3
// only), the last group index and the groups. A version-3 file without groups gives 8; one empty
// group with a 3-byte name adds 15, giving 23.
std::uint64_t StateBlockBytes(const TVSavegameFile& file)
{
    std::uint64_t n = (file.version == kSavegameVersion3 ? 4 : 0) + 4;
    for (const auto& g : file.groups)
        n += GroupBytes(g);
    return n;
}

// What the trailer holds after its byte sum.
std::span<const std::byte> TrailerAfterSum(const TVSavegameFile& file)
{
    // The reader keeps everything after the journal as the trailer, the old sum included. The
    // first four bytes are dropped because Finish writes a new sum: of a 10-byte trailer, 6 bytes
    // are carried on. A trailer of four bytes or fewer carries nothing.
    return file.trailer.size() > 4 ? std::span(file.trailer).subspan(4) : std::span<const std::byte>();
}

// Has to match WriteSavegameFile to the byte, as the encoder throws on a difference either way. An
// empty version-3 file with 999 bare journal entries and no trailer comes to 6178 bytes, 5994 of
// them the journal.
std::uint64_t EncodedSize(const TVSavegameFile& file)
{
    // In file order: tag, version, title count and text, eight time fields of four bytes,
    // thumbnail length and bytes, world/zone/node, view settings, and sixteen matrix floats.
    std::uint64_t n = 8 + 4 + 4 + file.title.size() * 2 + 32 + 4 + file.thumbnail.size() + 12 + 16 + 64;
    if (file.version == kSavegameVersion3)
        n += 8;
    // The extra 4 is the state block's length word, which StateBlockBytes leaves out.
    n += 4 + StateBlockBytes(file);
    n += 4;
    for (const auto& g : file.itemGroups)
        n += 8 + g.items.size() * kItemBytes;
    // The two words after the item groups, then the triple count and the triples.
    n += 8 + 4 + file.triples.size() * kTripleBytes;
    for (const auto& e : file.journal)
        n += 4 + e.caption.size() * 2 + 1 + (e.hasPicture != 0 ? 4 + e.picture.size() : 0) + 1;
    return n + 4 + TrailerAfterSum(file).size();
}

// Appends into a buffer sized beforehand and adds the bytes into the trailer's
// sum as it goes, so the sum needs no second pass over a finished file.
class SavegameEncoder {
public:
    // The buffer gets its full size here and never grows.
    explicit SavegameEncoder(std::size_t size) : m_bytes(size) {}

    void Put(const void* data, std::size_t n)
    {
        // Compared by subtraction, which cannot wrap because m_at never passes the buffer's size;
        // m_at + n could.
        if (n > m_bytes.size() - m_at)
            throw std::logic_error("the savegame writer's size estimate is short");
        if (n > 0)
            std::memcpy(m_bytes.data() + m_at, data, n);
        m_at += n;
    }
    template <typename T>
    void PutScalar(T v)
    {
        Put(&v, sizeof v);
    }
    // These wrappers fix the width in the file whatever type the caller passes; PutScalar alone
    // would write as many bytes as its argument happens to have.
    void PutU8(std::uint8_t v) { PutScalar(v); }
    void PutU16(std::uint16_t v) { PutScalar(v); }
    void PutU32(std::uint32_t v) { PutScalar(v); }
    void PutS32(std::int32_t v) { PutScalar(v); }
    void PutF32(float v) { PutScalar(v); }

    // Refuses a size above 0xFFFFFFFF instead of cutting it to its low 32 bits, which would make
    // the count disagree with the data after it.
    void PutCount(std::size_t n, const char* what)
    {
        CheckU32(n, what);
        PutU32(static_cast<std::uint32_t>(n));
    }
    void PutSwappedText(std::string_view text)
    {
        PutCount(text.size(), "a name");
        // Remembered before Put moves m_at on, so the swap covers the text just written and not
        // its count.
        const std::size_t at = m_at;
        Put(text.data(), text.size());
        // The swap works on the copy in the file, never on the caller's text.
        SwapBitPairs(std::span(m_bytes).subspan(at, text.size()));
    }
    void PutWideText(std::u16string_view text)
    {
        PutCount(text.size(), "a wide text");
        Put(text.data(), text.size() * 2);
    }
    void PutBlock(std::span<const std::byte> bytes, const char* what)
    {
        PutCount(bytes.size(), what);
        Put(bytes.data(), bytes.size());
    }

    // Adds the bytes written since the last sum into it once enough wait, so
    // the bytes are summed while they are still in the cache.
    void SumSome()
    {
        if (m_at - m_summed >= 16384)
            Sum();
    }
    void Sum()
    {
        // Each byte is added once, since m_summed moves up to m_at afterwards. Unsigned addition
        // gives the same total however the bytes are split into runs. Bytes must not be changed
        // after they are summed.
        m_sum += SavegameByteSum(std::span(m_bytes).subspan(m_summed, m_at - m_summed));
        m_summed = m_at;
    }
    // The order matters: the remaining bytes are summed before the sum is written, so the sum
    // covers neither itself nor the trailer bytes after it. The buffer is moved out, so the
    // encoder is finished after this call.
    std::vector<std::byte> Finish(std::span<const std::byte> afterSum)
    {
        Sum();
        PutU32(m_sum);
        Put(afterSum.data(), afterSum.size());
        // Without this test an estimate that is too large would leave zero bytes at the end of the
        // file.
        if (m_at != m_bytes.size())
            throw std::logic_error("the savegame writer's size estimate is long");
        return std::move(m_bytes);
    }

private:
    std::vector<std::byte> m_bytes;
    std::size_t m_at = 0;
    // Start of the bytes not yet in m_sum; m_summed <= m_at <= m_bytes.size() holds throughout.
    std::size_t m_summed = 0;
    std::uint32_t m_sum = 0;
};

void PutTimeField(SavegameEncoder& e, const TVSaveTimeField& f)
{
    e.PutU16(f.value);
    e.PutU16(f.padding);
}

}  // namespace

std::array<std::byte, 16> DefaultViewSettingsBytes()
{
    std::array<std::byte, 16> bytes{};
    // The floats go in by bit pattern, not by value: 1.0f becomes the word 0x3F800000, whereas a
    // plain conversion would store the integer 1.
    const std::uint32_t words[4] = {0, std::bit_cast<std::uint32_t>(0.175f), std::bit_cast<std::uint32_t>(1.0f),
                                    std::bit_cast<std::uint32_t>(0.75f)};
    std::memcpy(bytes.data(), words, sizeof words);
    return bytes;
}

// There are three outcomes to keep apart: a positive size is a fixed value, 0 means that the value
// carries its own length word, and an empty result means an unknown code, such as 8 or 12. Testing
// only whether the optional is set does not tell the first two apart.
std::optional<std::size_t> SavegameValueSize(std::uint8_t typeCode)
{
    switch (typeCode) {
    case 1: return 1;    // u8
    case 2: return 2;    // u16
    case 3: return 4;    // u32
    case 4: return 1;    // s8
    case 5: return 2;    // s16
    case 6: return 4;    // s32
    case 7: return 4;    // f32
    case 9: return 1;    // bool
    case 10: return 0;   // string
    case 11: return 12;  // vector3
    case 13: return 0;   // name string
    default: return std::nullopt;
    }
}

// Moves the stream past the tag and, if the tag matches, past the version too. The version is
// returned as stored; whether it is a supported one is left to the caller.
std::int32_t ReadSavegameVersion(TVStream& stream)
{
    auto tag = stream.ReadView(kSavegameTag.size());
    if (std::memcmp(tag.data(), kSavegameTag.data(), kSavegameTag.size()) != 0)
        return -1;
    return stream.ReadS32();
}

TVSavegameFile ReadSavegameFile(TVStream& s)
{
    TVSavegameFile file;
    file.version = ReadSavegameVersion(s);
    if (file.version < 0)
        s.Fail("not a savegame (the file does not begin with \"" + std::string(kSavegameTag) + "\")");
    if (file.version != kSavegameVersion1 && file.version != kSavegameVersion3)
        s.Fail("unknown savegame version " + std::to_string(file.version));
    const bool v3 = file.version == kSavegameVersion3;

    file.title = ReadWideText(s, [] { return std::string("the title"); });
    TVSaveTimeRecord& t = file.saveTime;
    // The order in the file is alphabetical by field name, not by calendar unit. The writer
    // repeats this list and must keep the same order.
    for (TVSaveTimeField* f : {&t.day, &t.dayOfWeek, &t.hour, &t.milliseconds, &t.minute, &t.month, &t.second, &t.year})
        *f = ReadTimeField(s);
    file.thumbnail = ReadBlock(s, ReadLength(s, [] { return std::string("the thumbnail"); }, 1));
    file.world = s.ReadS32();
    file.zone = s.ReadS32();
    file.node = s.ReadS32();
    s.Read(file.viewSettings);
    for (float& f : file.viewMatrix)
        f = s.ReadF32();
    if (v3) {
        file.pitch = s.ReadF32();
        file.yaw = s.ReadF32();
    }
    // Kept as stored and not used to find the end of the block. When writing, version 1 puts it
    // back unchanged, while version 3 computes the length anew from the groups.
    file.stateBlockWord = s.ReadU32();
    if (v3)
        file.stateBlockZero = s.ReadS32();

    // The file stores the index of the last group, not a count: -1 is no group, 0 is one, 4 is
    // five. ReadCount would refuse the -1, so the checks are made here.
    const std::int32_t lastGroup = s.ReadS32();
    if (lastGroup < -1)
        s.Fail("the last state group index " + std::to_string(lastGroup) + " is below -1");
    // Widened before the addition, because the largest s32 plus one would overflow.
    const auto groupCount = static_cast<std::uint64_t>(static_cast<std::int64_t>(lastGroup) + 1);
    if (!s.CanHoldRecords(groupCount, kMinGroupBytes))
        s.Fail("the state group count " + std::to_string(groupCount) + " is more than the " +
               std::to_string(s.Remaining()) + " bytes left can hold");
    file.groups.reserve(groupCount);
    for (std::uint32_t i = 0; i < groupCount; ++i)
        file.groups.push_back(ReadGroup(s, i));

    const std::uint32_t itemGroupCount = ReadCount(s, [] { return std::string("item group"); }, kMinItemGroupBytes);
    file.itemGroups.reserve(itemGroupCount);
    for (std::uint32_t i = 0; i < itemGroupCount; ++i) {
        TVSavegameItemGroupRecord g;
        g.key = s.ReadS32();
        const std::uint32_t itemCount =
            ReadCount(s, [&] { return "item of item group " + std::to_string(i); }, kItemBytes);
        // Safe to size at once, as ReadCount has established that 13 bytes per item are present.
        g.items.resize(itemCount);
        for (TVSavegameItemRecord& item : g.items) {
            item.first = s.ReadS32();
            item.second = s.ReadS32();
            item.third = s.ReadS32();
            item.marker = s.ReadU8();
        }
        file.itemGroups.push_back(std::move(g));
    }
    file.afterItemGroups[0] = s.ReadS32();
    file.afterItemGroups[1] = s.ReadS32();

    const std::uint32_t tripleCount = ReadCount(s, [] { return std::string("triple"); }, kTripleBytes);
    file.triples.resize(tripleCount);
    for (TVSavegameTripleRecord& triple : file.triples)
        for (std::int32_t& v : triple)
            v = s.ReadS32();

    // The journal has no count in the file; its number of slots is fixed. At six bytes at least
    // for each of the 999 slots, fewer than 5994 bytes left fail here, before any entry is
    // allocated.
    if (!s.CanHoldRecords(kJournalSlotCount, kMinJournalEntryBytes))
        s.Fail("the " + std::to_string(s.Remaining()) + " bytes left cannot hold the " +
               std::to_string(kJournalSlotCount) + " journal entries");
    file.journal.resize(kJournalSlotCount);
    for (std::size_t slot = 0; slot < kJournalSlotCount; ++slot)
        ReadJournalEntry(s, slot, file.journal[slot]);

    // Everything left over is taken, so unknown bytes at the end of a file reach the next save.
    file.trailer = ReadBlock(s, s.Remaining());
    return file;
}

// Throws std::length_error when the block does not fit its 32-bit length word.
std::uint32_t SavegameStateBlockLength(const TVSavegameFile& file)
{
    const std::uint64_t n = StateBlockBytes(file);
    CheckU32(n, "the state block");
    return static_cast<std::uint32_t>(n);
}

// Reports an unusable record by exception and returns either the whole file or nothing; the record
// itself is not changed.
std::vector<std::byte> WriteSavegameFile(const TVSavegameFile& file)
{
    if (file.version != kSavegameVersion1 && file.version != kSavegameVersion3)
        throw std::invalid_argument("no savegame of version " + std::to_string(file.version) + " can be written");
    if (file.journal.size() != kJournalSlotCount)
        throw std::invalid_argument("a savegame holds " + std::to_string(kJournalSlotCount) + " journal entries, not " +
                                    std::to_string(file.journal.size()));
    // Done before the size is computed, so a bad value is reported by its name and not as a failed
    // size estimate.
    for (const auto& g : file.groups)
        for (const auto& v : g.variables)
            CheckValue(v);
    CheckU32(file.groups.size(), "the state group list");
    const bool v3 = file.version == kSavegameVersion3;

    SavegameEncoder e(static_cast<std::size_t>(EncodedSize(file)));
    e.Put(kSavegameTag.data(), kSavegameTag.size());
    e.PutS32(file.version);
    e.PutWideText(file.title);
    const TVSaveTimeRecord& t = file.saveTime;
    for (const TVSaveTimeField* f : {&t.day, &t.dayOfWeek, &t.hour, &t.milliseconds, &t.minute, &t.month, &t.second,
                                     &t.year})
        PutTimeField(e, *f);
    e.PutBlock(file.thumbnail, "the thumbnail");
    e.PutS32(file.world);
    e.PutS32(file.zone);
    e.PutS32(file.node);
    e.Put(file.viewSettings.data(), file.viewSettings.size());
    for (float f : file.viewMatrix)
        e.PutF32(f);
    if (v3) {
        e.PutF32(file.pitch);
        e.PutF32(file.yaw);
        // Computed from the groups present, so the length stays right after variables are added or
        // texts change; the record's stateBlockWord is ignored here.
        e.PutU32(SavegameStateBlockLength(file));
        e.PutS32(file.stateBlockZero);
    } else {
        e.PutU32(file.stateBlockWord);
    }

    // The inverse of the reader's plus one: three groups store 2, none stores -1. The size is made
    // signed first, since an unsigned 0 - 1 would wrap.
    e.PutS32(static_cast<std::int32_t>(static_cast<std::int64_t>(file.groups.size()) - 1));
    for (const auto& g : file.groups) {
        e.PutSwappedText(g.name);
        e.PutCount(g.variables.size(), "a variable list");
        for (const auto& v : g.variables) {
            e.PutSwappedText(v.name);
            e.PutU8(v.typeCode);
            // True only for a known code with size 0. Fixed values go out without a length, and
            // CheckValue has already matched their size to the code.
            if (SavegameValueSize(v.typeCode) == std::size_t{0})
                e.PutBlock(v.value, "a text value");
            else
                e.Put(v.value.data(), v.value.size());
        }
        e.PutS32(g.endWord);
    }
    // Called between whole sections, when no name is still waiting for its bit swap.
    e.SumSome();

    e.PutCount(file.itemGroups.size(), "the item group list");
    for (const auto& g : file.itemGroups) {
        e.PutS32(g.key);
        e.PutCount(g.items.size(), "an item list");
        for (const auto& item : g.items) {
            e.PutS32(item.first);
            e.PutS32(item.second);
            e.PutS32(item.third);
            e.PutU8(item.marker);
        }
    }
    e.PutS32(file.afterItemGroups[0]);
    e.PutS32(file.afterItemGroups[1]);
    e.PutCount(file.triples.size(), "the triple list");
    for (const auto& triple : file.triples)
        for (std::int32_t v : triple)
            e.PutS32(v);

    for (const auto& entry : file.journal) {
        e.PutWideText(entry.caption);
        e.PutU8(entry.hasPicture);
        if (entry.hasPicture != 0)
            e.PutBlock(entry.picture, "a journal picture");
        e.PutU8(entry.flag);
        // Asked after every entry because pictures can make the journal large; small entries
        // simply gather until enough bytes wait.
        e.SumSome();
    }
    return e.Finish(TrailerAfterSum(file));
}

// Plain sum of the bytes as unsigned values, wrapping at 32 bits; empty input gives 0.
std::uint32_t SavegameByteSum(std::span<const std::byte> bytes)
{
    // Sixteen-bit lanes that the compiler keeps in vector registers: 256 rows
    // of bytes fit in them (256 x 255 < 65536) before they are folded into the
    // 32-bit sum.
    constexpr std::size_t kLanes = 32;
    constexpr std::size_t kRowsPerBlock = 256;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint32_t sum = 0;
    std::size_t i = 0;
    while (i < n) {
        // A block is at most 32 x 256 = 8192 bytes, and the lanes start from zero in each one,
        // which keeps them within sixteen bits.
        const std::size_t end = std::min(n, i + kLanes * kRowsPerBlock);
        std::uint16_t lanes[kLanes] = {};
        // Takes whole rows only. Of 100 bytes it sums three rows, 96 bytes, and leaves four to the
        // loop after the fold. A full block leaves none, so that loop has work only at the end of
        // the input.
        for (; i + kLanes <= end; i += kLanes)
            for (std::size_t k = 0; k < kLanes; ++k)
                lanes[k] = static_cast<std::uint16_t>(lanes[k] + p[i + k]);
        for (std::uint16_t lane : lanes)
            sum += lane;
        for (; i < end; ++i)
            sum += p[i];
    }
    return sum;
}

// Works on just the beginning of a file, so a title can be had without reading the rest. The head
// must hold the whole title: 20 units need 12 + 4 + 40 = 56 bytes, and a shorter head gives an
// empty result, not a cut title.
std::optional<std::u16string> ReadSavegameTitle(std::span<const std::byte> head)
{
    TVStream s(head, "savegame head");
    try {
        // Steps over the 8-byte tag and the 4-byte version without examining either.
        s.Skip(12);
        return ReadWideText(s, [] { return std::string("the title"); });
    } catch (const TVStreamError&) {
        return std::nullopt;
    }
}

}  // namespace vt
