#pragma once
// snd::Sequence: generative music or ambience. Its sounds are grouped into
// families (snd::Familly, as the game's data spells it); each family plays
// its sounds one after another, in order or at random, with delays between
// sounds and between passes, for a number of passes, timing itself with a
// timer of its own. The sequence starts all its families together and
// repeats when every one of them has ended.
//
// Sequence file: the game file header with version 4, "snd::Sequence", the
// name, the level, loop-count and rate values, a u32 sound count and that
// many {4 unused bytes, class name, a sound record for "snd::Sound"}, a u32
// family count and that many {4 unused bytes, family record}.
//
// Family record: "snd::Familly", the name, a u32 count of sound names and
// the names, a u32 mode (0 in order, 1 at random, 2 at random without
// repeats), a u8 flag followed by an unused string when set, the level,
// repeat, start-delay, within-pass and between-passes values, a u32 count of
// rules (which are not read).
//
// Main thread only. A family's timer posts its firing to the main-thread
// queue; the family stops and joins its timer before it is freed. A delay of
// nothing fires at once, without the timer: its post would run only at the
// queue's next turn, a tick of silence between two sounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "core/object/base.h"
#include "core/object/event.h"
#include "sound/playback/sound.h"
#include "sound/playback/sound_context.h"

namespace vt::snd {

class Sequence;

class Familly final : public TVEventTarget, public SoundEndHandler {
public:
    enum class Mode : std::uint32_t { Sequential = 0, Random = 1, RandomNoRepeat = 2 };
    static constexpr std::uint32_t kEndless = 0xFFFFFFFFu;

    Familly(TVSoundContext& context, Sequence& sequence);
    // Stops and joins the timer first.
    ~Familly() override;

    // Reads the record; sound names are looked up in the sequence.
    void Load(TVStream& stream, SoundValueReader& values);

    const std::string& Name() const { return m_name; }
    const std::vector<Sound*>& Sounds() const { return m_sounds; }
    std::uint32_t FamilyMode() const { return m_mode; }
    bool Running() const { return m_running; }
    std::uint32_t PassesLeft() const { return m_passesLeft; }
    float Level() const { return m_level; }
    float SequenceLevel() const { return m_sequenceLevel; }
    float Rate() const { return m_rate; }
    bool HasTimer() const { return m_timer != nullptr; }
    // The sound the armed timer will play; null: the family finishes then.
    Sound* PendingSound() const { return m_pendingSound; }

    // Set by the sequence before each start.
    void SetSequenceLevel(float decibels) { m_sequenceLevel = decibels; }
    void SetRate(float rate) { m_rate = rate; }
    void ResetInitialised() { m_initialised = false; }

    // Nothing for a family without sounds (it does not run).
    void Start();
    void Stop();
    void Finish();
    void FadeVolume(double seconds, float decibels);

    void OnSoundEnded(Sound& sound) override;
    // Posted by the timer.
    void OnTimer();

private:
    Sound* Pick();
    // The last thing any step does: a delay of nothing fires inside it.
    void ArmTimer(double seconds, Sound* sound, bool play);
    void Fire();

    TVSoundContext& m_context;
    Sequence& m_sequence;
    std::vector<Sound*> m_sounds;
    std::vector<Sound*> m_played;
    std::vector<Sound*> m_remaining;
    std::unique_ptr<SoundValue> m_levelValue;
    std::unique_ptr<SoundValue> m_repeatValue;
    std::unique_ptr<SoundValue> m_startDelay;
    std::unique_ptr<SoundValue> m_betweenPasses;
    std::unique_ptr<SoundValue> m_withinPass;
    std::uint32_t m_mode = 0;
    std::string m_name;
    std::uint32_t m_passesLeft = 0;
    std::unique_ptr<TVSoundTimer> m_timer;
    float m_level = 0;
    std::uint32_t m_playedInPass = 0;
    bool m_mayRepeat = true;
    bool m_running = false;
    float m_sequenceLevel = 0;
    float m_rate = 1;
    bool m_initialised = false;
    Sound* m_pendingSound = nullptr;
    bool m_pendingPlay = false;
};

class Sequence final : public TVBase {
public:
    static constexpr std::uint32_t kEndless = 0xFFFFFFFFu;

    explicit Sequence(TVSoundContext& context);
    ~Sequence() override;

    // Reads the file from the stream's position. A wrong tag, version or
    // class name leaves the sequence (or family) without content. A record
    // cut short keeps what was read before it, is logged and gives false.
    bool Load(TVStream& stream, SoundValueReader& values);

    void Start();
    // Every family stops; no end is reported.
    void Stop();
    void FadeVolume(double seconds, float decibels);
    // A family finished: once none runs, the sequence loops or has ended.
    void OnFamilyEnded();

    bool IsPlaying() const { return m_playing; }
    bool HasSingleFamily() const { return m_families.size() == 1; }
    Sound* FindSound(std::string_view name) const;
    void CollectSounds(std::uint16_t soundId, std::uint16_t projectId, std::vector<Sound*>& out) const;

    const std::vector<std::unique_ptr<Sound>>& Sounds() const { return m_sounds; }
    const std::vector<std::unique_ptr<Familly>>& Families() const { return m_families; }
    std::uint16_t ProjectId() const { return m_projectId; }
    std::uint32_t LoopsLeft() const { return m_loopsLeft; }
    std::uint32_t RunningFamilies() const { return m_runningFamilies; }
    float Level() const { return m_level; }
    float FadeOffset() const { return m_fadeOffset; }
    float Rate() const { return m_rate; }

private:
    TVSoundContext& m_context;
    // Sounds before families: the families go first.
    std::vector<std::unique_ptr<Sound>> m_sounds;
    std::vector<std::unique_ptr<Familly>> m_families;
    std::unique_ptr<SoundValue> m_loopCountValue;
    std::unique_ptr<SoundValue> m_rateValue;
    std::unique_ptr<SoundValue> m_levelValue;
    float m_level = 0;
    std::uint32_t m_loopsLeft = 0;
    std::uint16_t m_projectId = 0;
    bool m_playing = false;
    float m_fadeOffset = 0;
    float m_rate = 1;
    std::uint32_t m_runningFamilies = 0;
};

}  // namespace vt::snd
