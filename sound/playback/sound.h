#pragma once
// snd::Sound: one named sound of the game. It links a (sound id, project id)
// pair to its sample tree in a bank, carries default playback settings and
// settings for particular nodes, belongs to a line that the Sounds or Music
// setting governs, and owns the emitters that play it. Behaviours, videos,
// script commands and the scene's "shared.sound.<name>" paths reach it by
// name; sequences own the sounds of their families.
//
// Main thread only; the emitters' end handling reaches it through posted
// notifications.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "core/object/base_ref.h"
#include "core/services/sound_services.h"
#include "sound/project/sound_value.h"

namespace vt {

class SoundBankEntry;
class TVSoundContext;
class TVSoundEmitter;

namespace snd {

class Sound;

// The values a sound plays with, by default or on one node.
struct TVSoundSettings {
    // Per-node settings only.
    std::uint8_t world = 0;
    std::uint8_t zone = 0;
    std::uint16_t node = 0;
    std::unique_ptr<SoundValue> volume;
    std::unique_ptr<SoundValue> fadeIn;
    float unused1 = 0;
    std::unique_ptr<SoundValue> fadeOut;
    float unused2 = 0;
    std::unique_ptr<SoundValue> unusedValue1;
    std::unique_ptr<SoundValue> repeatLimit;
    std::unique_ptr<SoundValue> panning;
    std::unique_ptr<SoundValue> unusedValue2;
    // 0 keep, 1 play, 2 stop.
    std::uint32_t playMode = 0;

    bool Matches(const TVNodeLocation& at) const { return world == at.world && zone == at.zone && node == at.node; }
};

enum class PlayMode : std::uint32_t { Keep = 0, Play = 1, Stop = 2 };

// What a sound's end means to whoever grouped it (a family).
class SoundEndHandler {
public:
    virtual ~SoundEndHandler() = default;
    virtual void OnSoundEnded(Sound& sound) = 0;
};

class Sound final : public TVSoundObject {
public:
    explicit Sound(TVSoundContext& context);
    // Frees the emitters first, so that nothing of theirs outlives the sound.
    ~Sound() override;

    // --- the record ---
    // Name, ids, default settings, type, line and per-node settings. Throws
    // TVStreamError on a short record; counts are bounded by what remains.
    void Load(TVStream& stream, SoundValueReader& values);

    std::uint16_t SoundId() const { return m_soundId; }
    std::uint16_t ProjectId() const { return m_projectId; }
    std::uint32_t Type() const { return m_type; }
    std::uint32_t Line() const { return m_line; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Playing() const { return m_playing; }
    float KeptLevel() const { return m_keptLevel; }
    void SetKeptLevel(float decibels) { m_keptLevel = decibels; }
    std::uint32_t CurrentPlayMode() const { return m_currentPlayMode.load(); }
    const TVSoundSettings& DefaultSettings() const { return m_default; }
    const std::vector<std::unique_ptr<TVSoundSettings>>& NodeSettings() const { return m_nodeSettings; }
    const TVSoundSettings* SelectedSettings() const { return m_selected; }
    const std::vector<std::unique_ptr<TVSoundEmitter>>& Emitters() const { return m_emitters; }

    // --- TVSoundObject ---
    void Play() override;
    void Stop() override;
    void Restart() override;
    void FadeVolume(bool keep, float seconds, float decibels) override;
    bool IsPlaying() const override { return !m_emitters.empty(); }
    // The first emitter only.
    void Pause() override;
    void Resume() override;

    // --- the sound's other operations ---
    void Kill();
    // Play modes 1 and 2 stop; others keep playing, muted.
    void Silence();
    void FadeOutEmitters(double seconds);

    // The last per-node settings of `node` in file order, else the defaults.
    void SelectNodeSettings(const TVNodeLocation& node);
    bool HasNodeSettings(const TVNodeLocation& node) const;
    void ApplyNodeSettings();

    SoundBankEntry* Entry() const { return m_entry; }
    void SetSample(SoundBankEntry* entry);
    // Killed, disabled and unbound; its emitters are freed at once, since
    // their walks belong to the bank that is going.
    void Detach();

    // Posted when an emitter has played to its end: the listeners, then the
    // end handler.
    void NotifyEnded();
    SoundEndHandler* EndHandler() const { return m_endHandler; }
    void SetEndHandler(SoundEndHandler* handler) { m_endHandler = handler; }
    // A posted removal: frees the emitter.
    void RemoveEmitter(TVSoundEmitter& emitter);
    // Stops the emitter at once and frees it now, not through the queue
    // (its bank is going).
    void FreeEmitter(TVSoundEmitter& emitter);

    // --- the selected settings (else the defaults, else the stated default) ---
    // dB: the volume value plus the panning's attenuation of the same settings.
    float VolumeSetting() const;
    double FadeInSetting() const;
    double FadeOutSetting() const;
    std::int32_t RepeatLimitSetting() const;

private:
    TVSoundEmitter& AddEmitter();

    TVSoundContext& m_context;
    std::uint16_t m_soundId = 0;
    std::uint16_t m_projectId = 0;
    TVSoundSettings m_default;
    const TVSoundSettings* m_selected;
    std::vector<std::unique_ptr<TVSoundSettings>> m_nodeSettings;
    bool m_enabled = true;
    std::uint32_t m_type = 0;
    std::uint32_t m_line = 0;
    std::atomic<std::uint32_t> m_currentPlayMode{0};
    SoundBankEntry* m_entry = nullptr;
    std::vector<std::unique_ptr<TVSoundEmitter>> m_emitters;
    bool m_playing = false;
    SoundEndHandler* m_endHandler = nullptr;
    float m_keptLevel = 0;
};

// Reads a settings block: the providers and the play mode.
void ReadSoundSettings(TVStream& stream, SoundValueReader& values, TVSoundSettings& settings);

}  // namespace snd

using TVSoundRef = TVTypedRef<snd::Sound>;

}  // namespace vt
