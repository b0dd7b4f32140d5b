#include "testkit/sound_project_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/sb0_writer.h"

namespace vt::testkit {
namespace {

constexpr std::string_view kTag = "ruv/b0-l";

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
    out.WriteU32(options.countField.value_or(static_cast<std::uint32_t>(sounds.size())));
    out.WriteU32(0);
    for (const SndSound& sound : sounds) {
        WriteString(out, "snd::Sound");
        WriteSndSoundRecord(out, sound);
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
        for (const std::string& name : family.sounds)
            WriteString(out, name);
        out.WriteU32(family.mode);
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

std::vector<std::byte> WriteSoundPack(const std::vector<SoundPackEntry>& entries, std::uint32_t version)
{
    const bool other = version == 0x100000;
    TVStreamWriter out;
    out.WriteU32(version);
    out.WriteZeros(other ? 48 : 52);
    const std::size_t tableField = out.Size();
    out.WriteU32(0);
    out.WriteU32(0);
    out.WriteZeros(other ? 28 : 36);
    out.WriteU32(0);  // the entries begin at the table
    out.WriteU32(static_cast<std::uint32_t>(entries.size()));
    const std::size_t table = out.Size();
    out.PatchU32(tableField, static_cast<std::uint32_t>(table));
    std::size_t list = entries.size() * 80;
    for (const SoundPackEntry& entry : entries) {
        WriteFixed(out, entry.name);
        out.WriteU32(static_cast<std::uint32_t>(list));
        out.WriteU32(static_cast<std::uint32_t>(entry.banks.size()));
        list += entry.banks.size() * 76;
    }
    for (const SoundPackEntry& entry : entries)
        for (const std::string& bank : entry.banks) {
            WriteFixed(out, bank);
            out.WriteU32(0);
        }
    return out.Take();
}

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
    const auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
    TVStreamWriter out;
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        out.WriteS16(static_cast<std::int16_t>(std::lround(std::sin(phase) * amplitude * 32767.0)));
    }
    return out.Take();
}

std::string SampleNodeName(const SampleSoundNode& node)
{
    char name[32];
    std::snprintf(name, sizeof name, "w%u_z%02u_n%03u", static_cast<unsigned>(node.world),
                  static_cast<unsigned>(node.zone), static_cast<unsigned>(node.node));
    return name;
}

std::string SampleAmbientName(const SampleSoundNode& node) { return "ambient_" + SampleNodeName(node); }

void AddSampleSound(M4BFolder& soundArchive, M4BFolder& commonArchive, std::span<const SampleSoundNode> nodes)
{
    std::vector<SndSound> ambients;
    std::vector<SoundPackEntry> pack;
    std::vector<std::uint32_t> worlds;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const SampleSoundNode& node = nodes[i];
        const auto soundId = static_cast<std::uint16_t>(i + 1);
        // A whole number of periods, so that the loop joins without a click.
        const float frequency = kSampleAmbientFrequency + 110.0f * static_cast<float>(i);
        Sb0Writer bank;
        bank.AddEntry(soundId, kSampleAmbientProject,
                      bank.AddSample(InlineSample(1, 1, kSampleToneRate, 16,
                                                  ToneSamples(frequency, 1.0f, kSampleToneRate), true)));
        soundArchive.AddFile("data/" + SampleNodeName(node) + ".sb0", bank.Build());

        SndSound ambient;
        ambient.name = SampleAmbientName(node);
        ambient.soundId = soundId;
        ambient.projectId = kSampleAmbientProject;
        ambient.type = 0;
        ambient.line = 1;
        SndNodeSettings here{node.world, node.zone, node.node, {}};
        here.settings.volume = SndValue::F32(-6.0f);
        here.settings.fadeIn = SndValue::F32(0.5f);
        here.settings.fadeOut = SndValue::F32(0.5f);
        here.settings.repeatLimit = SndValue::S32(-1);
        here.settings.playMode = 1;
        ambient.nodes.push_back(std::move(here));
        ambients.push_back(std::move(ambient));
        pack.push_back({SampleNodeName(node), {SampleNodeName(node)}});
        if (std::find(worlds.begin(), worlds.end(), node.world) == worlds.end())
            worlds.push_back(node.world);
    }
    soundArchive.AddFile("sample.snd", WriteSoundProject(ambients));

    Sb0Writer music;
    const std::uint32_t theme = music.AddSample(
        InlineSample(1, 1, kSampleToneRate, 16, ToneSamples(kSampleMusicFrequency, 2.0f, kSampleToneRate, 0.2f)));
    music.AddEntry(kSampleMusicSoundId, kSampleMusicProject, theme);
    soundArchive.AddFile("data/seq_sample_music.sb0", music.Build());
    pack.push_back({"seq_sample_music", {"seq_sample_music"}});

    SndSequence sequence;
    sequence.name = "sample_music";
    sequence.level = SndValue::F32(-3.0f);
    sequence.loopCount = SndValue::S32(-1);
    sequence.rate = SndValue::F32(1.0f);
    SndSound themeSound;
    themeSound.name = "sample_theme";
    themeSound.soundId = kSampleMusicSoundId;
    themeSound.projectId = kSampleMusicProject;
    themeSound.line = 0;
    themeSound.defaults.volume = SndValue::F32(0.0f);
    themeSound.defaults.fadeOut = SndValue::F32(0.5f);
    themeSound.defaults.playMode = 1;
    sequence.sounds.push_back(themeSound);
    SndFamily family;
    family.name = "theme";
    family.sounds = {"sample_theme"};
    family.repeat = SndValue::S32(-1);
    family.startDelay = SndValue::F32(0.0f);
    family.withinPass = SndValue::F32(1.0f);
    family.betweenPasses = SndValue::Range(1.0f, 3.0f);
    sequence.families.push_back(std::move(family));
    soundArchive.AddFile("sequence/sample_music.snd", WriteSoundSequence(sequence));
    soundArchive.AddFile("data/gamesnd_vidi4.sp0", WriteSoundPack(pack));

    MusicTable table;
    for (std::uint32_t world : worlds) {
        MusicStep step;
        step.references.push_back({"theme", "shared.sound.sequence.sample_music"});
        MusicEntry entry;
        entry.world = world;
        entry.steps.push_back(std::move(step));
        table.entries.push_back(std::move(entry));
    }
    std::erase_if(commonArchive.files, [](const M4BFile& file) { return file.name == "music.bin"; });
    commonArchive.AddFile("music.bin", WriteMusicTable(table));
}

}  // namespace vt::testkit
