#pragma once
// The sound subsystem as the program holds it: the mixer and its output, the
// sound manager, the sound-bank loader and the music player, made in that
// order and freed in reverse, behind the engine core's sound services.
//
// The program's services record owns one; it starts the device from the
// main window's creation, registers the edition's sound files after the
// archives are mounted, passes the Sounds and Music settings on, and runs
// UpdateEmitters once per frame tick. The node loader reaches it through
// TVSoundServices.

#include <memory>
#include <optional>
#include <string>

#include "core/services/sound_services.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/mixer.h"
#include "sound/bank/node_sound_files.h"
#include "sound/music/music_player.h"
#include "sound/playback/sound_output.h"
#include "sound/sound_manager.h"

namespace vt {

class TM4BFileSystem;
class TVEventRegistry;
class TVMainThreadQueue;
class TVProgramRandom;

struct TVSoundSystemDeps {
    TVEventRegistry& events;
    TVMainThreadQueue& queue;
    const TM4BFileSystem& files;
    const SoundClock& clock;
    // The live game-state variables for the music table; none: no music state.
    TVVariableResolver variables;
    // Where the music state is saved; null: the live variables alone.
    TVMusicStateSink* musicState;
    // The program's generator, for the main-thread draws (value ranges,
    // family picks); the bank walks on the mixer's thread keep their own.
    TVProgramRandom& random;
};

class TVSoundSystem final : public TVSoundServices {
public:
    explicit TVSoundSystem(const TVSoundSystemDeps& deps);
    // Music player and loader go, the mixer stops (so that no end sync runs
    // any more), then the manager frees the sounds.
    ~TVSoundSystem() override;

    // Opens the output: the default device (tried twice), or the mixer alone
    // for tests and tools. False when it cannot start: sound is then off for
    // the run.
    bool InitDevice(audio::OutputMode mode = audio::OutputMode::Device);
    audio::Mixer& Mixer() { return m_mixer; }
    TVSoundManager& Manager() { return *m_manager; }
    TVSoundBankLoader& BankLoader() { return *m_loader; }
    TVMusicPlayer& MusicPlayer() { return *m_music; }
    bool Enabled() const { return m_manager->Enabled(); }

    // Edition switch, before the archives change.
    void Clear();
    // After the edition's archives are mounted: the language folder, the
    // projects, sequences and pack index.
    void RegisterSoundFiles(std::string language, bool shortDemo);

    // The settings toggles: `setting` is what the configuration now holds,
    // `requested` what was asked for.
    void SoundsRequested(bool requested, bool setting);
    // `musicPlayer`: false in the short demo, whose music player never runs.
    void MusicRequested(bool requested, bool setting, bool musicPlayer = true);
    // The game disc went and came back.
    void DiscRemoved();
    void DiscReturned();

    // Once per frame tick.
    void UpdateEmitters() { m_manager->UpdateEmitters(); }

    // --- TVSoundServices ---
    TVSoundObject* FindSound(std::string_view name) override;
    TVBase* FindSequence(std::string_view path) override;
    void LoadSoundFile(const TVNodeLocation& node) override;
    void ApplyNodeSettings() override;
    void SelectMusic() override;
    bool HasMusicFor(const TVNodeLocation& node) override;
    void SelectMusicFor(const TVNodeLocation& node) override;
    void FadeOutMusic(std::uint32_t milliseconds) override;
    void UpdateMusic() override;
    void PauseAll() override { m_manager->PauseAll(); }
    void ResumeAll() override { m_manager->ResumeAll(); }
    void UpdateListener(const TVCamera&) override {}

private:
    // The program's generator as the sound's draws ask for it.
    class ProgramRandomSource final : public RandomSource {
    public:
        explicit ProgramRandomSource(TVProgramRandom& random) : m_random(random) {}
        std::uint32_t Below(std::uint32_t bound) override;

    private:
        TVProgramRandom& m_random;
    };

    ProgramRandomSource m_random;
    audio::Mixer m_mixer;
    MixerSoundOutput m_output;
    std::unique_ptr<TVSoundManager> m_manager;
    std::unique_ptr<TVSoundBankLoader> m_loader;
    std::unique_ptr<TVMusicPlayer> m_music;
};

}  // namespace vt
