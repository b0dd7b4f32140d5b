/*
 * Builds the bytes of sound projects, sequences, value files, sound packs and music tables by
 * appending fields in file order to a TVStreamWriter. The SndValue factories set a kind and the
 * fields that kind uses; ClassNameOf and WritePayload then switch on it, so a new kind has to be
 * added to both. Projects and sequences share WriteSndSoundRecord, which nests WriteSettings and,
 * through it, WriteSndValue. Field order is the format here: zero words and empty values hold
 * their places and cannot be dropped or moved.
 */
#include "testkit/sound_project_writer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt::testkit {
namespace {

// Goes out as its 8 raw bytes with no length before it, followed directly by the version.
constexpr std::string_view kTag = "ruv/b0-l";

// For Unknown the result is a view into value.text, so it is good only while the value lives. None
// and External have no class and throw, which also rejects them as sequence elements or as the
// root of a value file.
std::string_view ClassNameOf(const SndValue& value)
{
    switch (value.kind) {
    case SndValue::Kind::ConstF32: return "snd::InitValueConst < ruvF32 >";
    case SndValue::Kind::ConstS32: return "snd::InitValueConst < ruvS32 >";
    case SndValue::Kind::RangeF32: return "snd::InitValueRange < ruvF32 >";
    case SndValue::Kind::SequenceF32: return "snd::InitValueSequence < ruvF32 >";
    case SndValue::Kind::ConstVector3: return "snd::InitValueConst < ruv::Vector3 >";
    case SndValue::Kind::Panning: return "snd::VirtualPanning";
    case SndValue::Kind::Unknown: return value.text;
    case SndValue::Kind::None:
    case SndValue::Kind::External: break;
    }
    throw std::invalid_argument("a sound value without a class");
}

// Writes only what follows the class name, so the callers call ClassNameOf first; that call throws
// for None and External before they can reach the empty cases below. Unknown adds no bytes.
void WritePayload(TVStreamWriter& out, const SndValue& value)
{
    switch (value.kind) {
    case SndValue::Kind::ConstF32: out.WriteF32(value.a); break;
    case SndValue::Kind::ConstS32: out.WriteS32(value.s32); break;
    case SndValue::Kind::RangeF32:
        out.WriteF32(value.a);
        out.WriteF32(value.b);
        break;
    case SndValue::Kind::SequenceF32:
        out.WriteU32(static_cast<std::uint32_t>(value.elements.size()));
        for (const SndValue& element : value.elements) {
            // Elements lack the presence byte and file name of WriteSndValue: each is a zero word,
            // a class name and a payload. Elements may be sequences themselves, as this recurses,
            // and one more zero word closes the list.
            out.WriteU32(0);
            WriteString(out, ClassNameOf(element));
            WritePayload(out, element);
        }
        out.WriteU32(0);
        break;
    case SndValue::Kind::ConstVector3:
        out.WriteF32(value.a);
        out.WriteF32(value.b);
        out.WriteF32(value.c);
        break;
    case SndValue::Kind::Panning:
        out.WriteF32(value.a);
        // The payload is six floats, 24 bytes, of which only the first carries a value.
        for (int i = 0; i < 5; ++i)
            out.WriteF32(0);
        break;
    case SndValue::Kind::Unknown:
    case SndValue::Kind::None:
    case SndValue::Kind::External: break;
    }
}

void WriteHeader(TVStreamWriter& out, std::uint32_t version)
{
    out.WriteBytes(kTag);
    out.WriteU32(version);
}

// An unset value still takes its one zero byte, so settings left at their defaults come to 19
// bytes: seven absent values, two zero floats and the play mode.
void WriteSettings(TVStreamWriter& out, const SndSettings& settings)
{
    WriteSndValue(out, settings.volume);
    WriteSndValue(out, settings.fadeIn);
    out.WriteF32(0);
    WriteSndValue(out, settings.fadeOut);
    out.WriteF32(0);
    WriteSndValue(out, {});
    WriteSndValue(out, settings.repeatLimit);
    WriteSndValue(out, settings.panning);
    WriteSndValue(out, {});
    out.WriteU32(settings.playMode);
}

void WriteFixed(TVStreamWriter& out, std::string_view text)
{
    // The longest name accepted is 71 bytes. WriteSoundPack computes its offsets from a name field
    // of 72 bytes, so a longer name must not get through.
    if (text.size() >= 72)
        throw std::length_error("a pack name of 72 bytes or more");
    WriteFixedString(out, text);
}

}  // namespace

SndValue SndValue::F32(float value)
{
    SndValue v;
    v.kind = Kind::ConstF32;
    v.a = value;
    return v;
}

SndValue SndValue::S32(std::int32_t value)
{
    SndValue v;
    v.kind = Kind::ConstS32;
    v.s32 = value;
    return v;
}

SndValue SndValue::Range(float low, float high)
{
    SndValue v;
    v.kind = Kind::RangeF32;
    v.a = low;
    v.b = high;
    return v;
}

SndValue SndValue::Sequence(std::vector<SndValue> elements)
{
    SndValue v;
    v.kind = Kind::SequenceF32;
    v.elements = std::move(elements);
    return v;
}

SndValue SndValue::Vector(float x, float y, float z)
{
    SndValue v;
    v.kind = Kind::ConstVector3;
    v.a = x;
    v.b = y;
    v.c = z;
    return v;
}

SndValue SndValue::Panning(float degrees)
{
    SndValue v;
    v.kind = Kind::Panning;
    v.a = degrees;
    return v;
}

SndValue SndValue::External(std::string fileName)
{
    SndValue v;
    v.kind = Kind::External;
    v.text = std::move(fileName);
    return v;
}

SndValue SndValue::Unknown(std::string className)
{
    SndValue v;
    v.kind = Kind::Unknown;
    v.text = std::move(className);
    return v;
}

// Three forms come out: a lone 0 for None; 1 and a file name for External; 1, an empty file name,
// class name and payload for an inline value.
void WriteSndValue(TVStreamWriter& out, const SndValue& value)
{
    if (value.kind == SndValue::Kind::None) {
        out.WriteU8(0);
        return;
    }
    out.WriteU8(1);
    if (value.kind == SndValue::Kind::External) {
        WriteString(out, value.text);
        return;
    }
    WriteString(out, "");
    WriteString(out, ClassNameOf(value));
    WritePayload(out, value);
}

std::vector<std::byte> WriteSndValueFile(const SndValue& value, std::uint32_t version)
{
    TVStreamWriter out;
    WriteHeader(out, version);
    // The root value has no presence byte or file name, unlike a value inside a record.
    WriteString(out, ClassNameOf(value));
    WritePayload(out, value);
    return out.Take();
}

void WriteSndSoundRecord(TVStreamWriter& out, const SndSound& sound)
{
    WriteString(out, sound.name);
    out.WriteU16(sound.soundId);
    out.WriteU16(sound.projectId);
    WriteSettings(out, sound.defaults);
    // The node count stands before type and line, while the node records themselves come after
    // both.
    out.WriteU32(static_cast<std::uint32_t>(sound.nodes.size()));
    out.WriteU32(sound.type);
    out.WriteU32(sound.line);
    for (const SndNodeSettings& node : sound.nodes) {
        out.WriteU8(node.world);
        out.WriteU8(node.zone);
        out.WriteU16(node.node);
        WriteSettings(out, node.settings);
    }
}

std::vector<std::byte> WriteSoundProject(const std::vector<SndSound>& sounds, const SndProjectOptions& options)
{
    TVStreamWriter out;
    WriteHeader(out, options.version);
    WriteString(out, options.className);
    // An override changes only this number: with three sounds and a countField of 5, the file says
    // 5 and still holds three records.
    out.WriteU32(options.countField.value_or(static_cast<std::uint32_t>(sounds.size())));
    out.WriteU32(0);
    for (const SndSound& sound : sounds) {
        WriteString(out, "snd::Sound");
        WriteSndSoundRecord(out, sound);
        // A zero word follows the count and each record, so n sounds take n + 1 of them.
        // WriteSoundSequence puts one before each sound instead and none after the last.
        out.WriteU32(0);
    }
    return out.Take();
}

std::vector<std::byte> WriteSoundSequence(const SndSequence& sequence)
{
    TVStreamWriter out;
    WriteHeader(out, sequence.version);
    WriteString(out, "snd::Sequence");
    WriteString(out, sequence.name);
    WriteSndValue(out, sequence.level);
    WriteSndValue(out, sequence.loopCount);
    WriteSndValue(out, sequence.rate);
    out.WriteU32(static_cast<std::uint32_t>(sequence.sounds.size()));
    for (const SndSound& sound : sequence.sounds) {
        out.WriteU32(0);
        WriteString(out, "snd::Sound");
        WriteSndSoundRecord(out, sound);
    }
    out.WriteU32(static_cast<std::uint32_t>(sequence.families.size()));
    for (const SndFamily& family : sequence.families) {
        out.WriteU32(0);
        WriteString(out, family.className);
        WriteString(out, family.name);
        out.WriteU32(static_cast<std::uint32_t>(family.sounds.size()));
        // Families refer to sounds by name only; the names are not checked against the sounds of
        // the sequence.
        for (const std::string& name : family.sounds)
            WriteString(out, name);
        out.WriteU32(family.mode);
        // The text is present only when this byte is 1. An empty but set flagText still writes 1
        // and its string.
        out.WriteU8(family.flagText ? 1 : 0);
        if (family.flagText)
            WriteString(out, *family.flagText);
        WriteSndValue(out, family.level);
        WriteSndValue(out, family.repeat);
        WriteSndValue(out, family.startDelay);
        WriteSndValue(out, family.withinPass);
        WriteSndValue(out, family.betweenPasses);
        out.WriteU32(family.rules);
    }
    return out.Take();
}

// The layout is a header, a table of 80-byte entries (72 name, 4 list offset, 4 bank count), then
// the bank lists in rows of 76 bytes (72 name, 4 zero).
std::vector<std::byte> WriteSoundPack(const std::vector<SoundPackEntry>& entries, std::uint32_t version)
{
    const bool other = version == 0x100000;
    TVStreamWriter out;
    out.WriteU32(version);
    out.WriteZeros(other ? 48 : 52);
    // Remembers where the table's offset goes, since it is known only once the header is complete.
    // The table lands at byte 96 for version 0x100000 and at 108 otherwise; the word after this
    // one stays 0.
    const std::size_t tableField = out.Size();
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteZeros(other ? 28 : 36);
    out.WriteU32(0);  // the entries begin at the table
    out.WriteU32(static_cast<std::uint32_t>(entries.size()));
    const std::size_t table = out.Size();
    out.PatchU32(tableField, static_cast<std::uint32_t>(table));
    // List offsets count from the start of the table, not of the file. With two entries of 3 and 1
    // banks, the lists begin at 2 * 80 = 160 and 160 + 3 * 76 = 388.
    std::size_t list = entries.size() * 80;
    for (const SoundPackEntry& entry : entries) {
        WriteFixed(out, entry.name);
        out.WriteU32(static_cast<std::uint32_t>(list));
        out.WriteU32(static_cast<std::uint32_t>(entry.banks.size()));
        list += entry.banks.size() * 76;
    }
    // Must go through the entries in the same order as the loop above, or the offsets written
    // there point at other entries' banks.
    for (const SoundPackEntry& entry : entries)
        for (const std::string& bank : entry.banks) {
            WriteFixed(out, bank);
            out.WriteU32(0);
        }
    return out.Take();
}

// Has no tag or version: 24 zero bytes come first, then the two variable names. Entries, steps and
// references nest, each list behind its own count.
std::vector<std::byte> WriteMusicTable(const MusicTable& table)
{
    TVStreamWriter out;
    for (int i = 0; i < 6; ++i)
        out.WriteU32(0);
    WriteString(out, table.playingVariable);
    WriteString(out, table.secondVariable);
    out.WriteU32(static_cast<std::uint32_t>(table.entries.size()));
    for (const MusicEntry& entry : table.entries) {
        out.WriteU32(entry.world);
        out.WriteU32(entry.zone);
        out.WriteU32(entry.node);
        out.WriteU32(static_cast<std::uint32_t>(entry.steps.size()));
        for (const MusicStep& step : entry.steps) {
            WriteString(out, step.condition);
            out.WriteU8(step.expected);
            out.WriteU8(step.set);
            out.WriteU32(static_cast<std::uint32_t>(step.references.size()));
            for (const MusicReference& reference : step.references) {
                WriteString(out, reference.label);
                WriteString(out, reference.path);
            }
        }
    }
    return out.Take();
}

std::vector<std::byte> ToneSamples(float frequency, float seconds, std::uint32_t sampleRate, float amplitude)
{
    // Rounds rather than truncates, so a product just under a whole number does not lose a sample:
    // 0.01 s at 44100 Hz gives 441 samples, 882 bytes.
    const auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
    TVStreamWriter out;
    for (std::size_t i = 0; i < count; ++i) {
        // The phase is computed afresh from the index, so rounding errors do not add up over a
        // long tone.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        // An amplitude of up to 1 keeps the peak at 32767, within 16 bits; the default 0.25 peaks
        // near 8192.
        out.WriteS16(static_cast<std::int16_t>(std::lround(std::sin(phase) * amplitude * 32767.0)));
    }
    return out.Take();
}

}  // namespace vt::testkit
