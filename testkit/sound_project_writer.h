#pragma once
// The sound files of the game as the sound subsystem reads them: ".snd"
// projects, sequence files with their families, the values of the settings
// (inline or in external files), the sound pack index and "music.bin".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {
class TVStreamWriter;
}

namespace vt::testkit {

// A sound object reference as a file holds it.
struct SndValue {
    enum class Kind { None, ConstF32, ConstS32, RangeF32, SequenceF32, ConstVector3, Panning, External, Unknown };
    Kind kind = Kind::None;
    float a = 0;
    float b = 0;
    float c = 0;
    std::int32_t s32 = 0;
    std::vector<SndValue> elements;
    // External: the file's name; Unknown: the class name written.
    std::string text;

    static SndValue F32(float value);
    static SndValue S32(std::int32_t value);
    static SndValue Range(float low, float high);
    static SndValue Sequence(std::vector<SndValue> elements);
    static SndValue Vector(float x, float y, float z);
    static SndValue Panning(float degrees);
    static SndValue External(std::string fileName);
    // An inline value of a class no reader knows; nothing follows its name.
    static SndValue Unknown(std::string className);
};

// The reference form: presence byte, file name, class name, payload.
void WriteSndValue(TVStreamWriter& out, const SndValue& value);
// An external value file: the header with `version`, the class name and the
// payload of `value` (which must be inline).
std::vector<std::byte> WriteSndValueFile(const SndValue& value, std::uint32_t version = 4);

struct SndSettings {
    SndValue volume;
    SndValue fadeIn;
    SndValue fadeOut;
    SndValue repeatLimit;
    SndValue panning;
    std::uint32_t playMode = 0;
};

struct SndNodeSettings {
    std::uint8_t world = 0;
    std::uint8_t zone = 0;
    std::uint16_t node = 0;
    SndSettings settings;
};

struct SndSound {
    std::string name;
    std::uint16_t soundId = 0;
    std::uint16_t projectId = 0;
    SndSettings defaults;
    std::vector<SndNodeSettings> nodes;
    std::uint32_t type = 0;
    std::uint32_t line = 1;
};

void WriteSndSoundRecord(TVStreamWriter& out, const SndSound& sound);

struct SndProjectOptions {
    std::uint32_t version = 4;
    std::string className = "snd::Project";
    // Written instead of the true count.
    std::optional<std::uint32_t> countField;
};
std::vector<std::byte> WriteSoundProject(const std::vector<SndSound>& sounds, const SndProjectOptions& options = {});

struct SndFamily {
    std::string name;
    std::vector<std::string> sounds;
    std::uint32_t mode = 0;
    SndValue level;
    SndValue repeat;
    SndValue startDelay;
    SndValue withinPass;
    SndValue betweenPasses;
    std::optional<std::string> flagText;
    std::uint32_t rules = 0;
    std::string className = "snd::Familly";
};

struct SndSequence {
    std::string name;
    SndValue level;
    SndValue loopCount;
    SndValue rate;
    std::vector<SndSound> sounds;
    std::vector<SndFamily> families;
    std::uint32_t version = 4;
};
std::vector<std::byte> WriteSoundSequence(const SndSequence& sequence);

struct SoundPackEntry {
    std::string name;
    std::vector<std::string> banks;
};
// `version` 0x100000 writes the other header layout.
std::vector<std::byte> WriteSoundPack(const std::vector<SoundPackEntry>& entries, std::uint32_t version = 0);

struct MusicReference {
    std::string label;
    std::string path;
};
struct MusicStep {
    std::string condition;
    std::uint8_t expected = 0;
    std::uint8_t set = 0;
    std::vector<MusicReference> references;
};
struct MusicEntry {
    std::uint32_t world = 0;
    std::uint32_t zone = 0;
    std::uint32_t node = 0;
    std::vector<MusicStep> steps;
};
struct MusicTable {
    std::string playingVariable = "global.state.game.sequencePlaying";
    std::string secondVariable = "global.state.game.sequenceFamilly";
    std::vector<MusicEntry> entries;
};
std::vector<std::byte> WriteMusicTable(const MusicTable& table);

// 16-bit mono PCM of a sine tone, `seconds` long.
std::vector<std::byte> ToneSamples(float frequency, float seconds, std::uint32_t sampleRate,
                                   float amplitude = 0.25f);

}  // namespace vt::testkit
