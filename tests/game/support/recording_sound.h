#pragma once
// The sound seam of behaviour tests: named sounds that record what is done
// to them instead of playing, and the node loader's sound steps counted. A
// sound's state is what a test asserts on (playing or not, how often it was
// started, the level it was last sent to); the ordered log is there for the
// tests where the order of sound calls is the point.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/sound_services.h"

namespace vt::gametest {

enum class SoundCallKind { Play, Stop, Restart, Fade, Pause, Resume };

struct SoundCall {
    std::string sound;
    SoundCallKind kind = SoundCallKind::Play;
    // Fades only.
    bool store = false;
    float seconds = 0;
    float decibels = 0;
};

class RecordingSoundServices;

class RecordingSound final : public TVSoundObject {
public:
    RecordingSound(TVEventRegistry& events, RecordingSoundServices& owner);

    void Play() override;
    void Stop() override;
    void Restart() override;
    void FadeVolume(bool store, float seconds, float decibels) override;
    bool IsPlaying() const override { return m_playing; }
    void Pause() override;
    void Resume() override;

    // Plays and restarts so far.
    std::size_t Starts() const { return m_starts; }
    bool IsPaused() const { return m_paused; }
    // The level the last fade went to, and the stored level of new voices.
    float Level() const { return m_level; }
    float StoredLevel() const { return m_storedLevel; }
    // What the sound's voices do when they play to their end: the sound
    // stops and its listeners hear of it.
    void PlayToEnd();

private:
    void Record(SoundCallKind kind, bool store = false, float seconds = 0, float decibels = 0);

    RecordingSoundServices& m_owner;
    bool m_playing = false;
    bool m_paused = false;
    std::size_t m_starts = 0;
    float m_level = 0;
    float m_storedLevel = 0;
};

class RecordingSoundServices final : public TVSoundServices {
public:
    explicit RecordingSoundServices(TVEventRegistry& events) : m_events(events) {}

    // A sound the scene finds as "shared.sound.<name>"; names compare
    // without case, as the sound manager's do.
    RecordingSound& AddSound(std::string_view name);
    RecordingSound* Sound(std::string_view name) const;

    TVSoundObject* FindSound(std::string_view name) override { return Sound(name); }
    TVBase* FindSequence(std::string_view) override { return nullptr; }
    void LoadSoundFile(const TVNodeLocation&) override { ++nodeFilesLoaded; }
    void ApplyNodeSettings() override { ++nodeSettingsApplied; }
    void SelectMusic() override { ++musicSelections; }
    bool HasMusicFor(const TVNodeLocation& node) override
    {
        return std::find(musicNodes.begin(), musicNodes.end(), node) != musicNodes.end();
    }
    void SelectMusicFor(const TVNodeLocation& node) override { musicSelectedFor.push_back(node); }
    void FadeOutMusic(std::uint32_t) override {}
    void UpdateMusic() override {}
    void PauseAll() override;
    void ResumeAll() override;
    void UpdateListener(const TVCamera&) override {}

    // Every call on every sound, in order.
    const std::vector<SoundCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    std::size_t nodeFilesLoaded = 0;
    std::size_t nodeSettingsApplied = 0;
    std::size_t musicSelections = 0;
    // The nodes the music table has an entry for, and those selected by node.
    std::vector<TVNodeLocation> musicNodes;
    std::vector<TVNodeLocation> musicSelectedFor;

private:
    friend class RecordingSound;

    TVEventRegistry& m_events;
    std::vector<std::unique_ptr<RecordingSound>> m_sounds;
    std::vector<SoundCall> m_calls;
};

}  // namespace vt::gametest
