#pragma once
// TVSoundManager: owns everything loaded for sound (projects, sequences,
// banks), keeps the active sounds that node settings and lookups work on,
// runs the emitters once per frame and carries out the Sounds and Music
// toggles. While it is disabled (no output, or the device could not start)
// every operation does nothing and every lookup answers nullptr.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/sound_services.h"
#include "sound/bank/archive_sample_reader.h"
#include "sound/bank/sb0_bank.h"
#include "sound/playback/sequence.h"
#include "sound/playback/sound.h"
#include "sound/playback/sound_context.h"
#include "sound/project/sound_project.h"

namespace vt {

class TM4BFileSystem;
class TM4BItem;

struct TVSoundManagerDeps {
    TVSoundContextDeps context;
    // Where projects, sequences, banks and sample files come from; null: none.
    const TM4BFileSystem* files = nullptr;
};

class TVSoundManager {
public:
    explicit TVSoundManager(const TVSoundManagerDeps& deps);
    // Stops every sound and frees everything; the output is not touched after.
    ~TVSoundManager();
    TVSoundManager(const TVSoundManager&) = delete;
    TVSoundManager& operator=(const TVSoundManager&) = delete;

    TVSoundContext& Context() { return m_context; }
    const TVSoundContext& Context() const { return m_context; }
    bool Enabled() const { return m_context.Enabled(); }
    // Cleared when the device cannot be started.
    void SetEnabled(bool enabled) { m_context.SetEnabled(enabled); }

    // The Sounds and Music settings as the configuration holds them, and the
    // game disc's presence.
    void SetSoundsSetting(bool on) { m_context.SetSoundsOn(on); }
    void SetMusicSetting(bool on) { m_context.SetMusicOn(on); }
    void SetDiscMissing(bool missing) { m_context.SetDiscMissing(missing); }
    // The edition's language folder, for banks and ".LS0" sample files.
    void SetLanguage(std::string language) { m_language = std::move(language); }
    const std::string& Language() const { return m_language; }
    void SetCurrentNode(const TVNodeLocation& node) { m_context.SetCurrentNode(node); }
    const TVNodeLocation& CurrentNode() const { return m_context.CurrentNode(); }

    // Edition switch: every active sound is killed, then banks, active
    // sounds, projects and sequences go.
    void Clear();

    snd::Sound* FindSound(std::string_view name) const;
    snd::Sequence* FindSequence(std::string_view path) const;

    // Each reads the archive item and appends what it read; a missing item
    // does nothing (false).
    bool LoadProject(std::string_view path);
    bool LoadProject(const TM4BItem& item, std::string name);
    bool LoadSequence(std::string_view path);
    bool LoadSequence(const TM4BItem& item, std::string name);
    // A bank that cannot be read is logged and kept empty, so that the
    // bank list and the loader's list of names stay in step.
    bool LoadBank(std::string_view path);
    // Appends what was read elsewhere; a bank's entries are bound at once.
    snd::Project& AddProject(std::unique_ptr<snd::Project> project);
    snd::Sequence& AddSequence(std::unique_ptr<snd::Sequence> sequence);
    SoundBank& AddBank(std::unique_ptr<SoundBank> bank);
    void RemoveBank(std::size_t index);
    void RebindBank(std::size_t index);

    void CollectSounds(std::uint16_t projectId, std::uint16_t soundId, bool includeAll, bool addToActive,
                       std::vector<snd::Sound*>& out);
    void DetachSound(snd::Sound& sound);

    void ApplyNodeSettings();
    void FadeOutStrays();
    // Sounds switched on / off.
    void ResumeEffects();
    void MuteEffects();
    // Music switched on / off.
    void ResumeMusicLines();
    void StopMusicLines();
    void StopAll();
    void PauseAll();
    void ResumeAll();
    // Once per frame tick.
    void UpdateEmitters();

    const std::vector<std::unique_ptr<snd::Project>>& Projects() const { return m_projects; }
    const std::vector<std::unique_ptr<snd::Sequence>>& Sequences() const { return m_sequences; }
    const std::vector<snd::Sound*>& ActiveSounds() const { return m_active; }
    const std::vector<std::unique_ptr<SoundBank>>& Banks() const { return m_banks; }

private:
    void BindBank(SoundBank& bank);
    void UnbindBank(SoundBank& bank);
    snd::SoundValueReader MakeValueReader();
    SoundBankSources SourcesFor(const TM4BItem& item);
    template <typename F>
    void ForActiveSounds(F&& f);

    TVSoundContext m_context;
    const TM4BFileSystem* m_files;
    std::unique_ptr<ArchiveSampleFiles> m_sampleFiles;
    std::string m_language;
    std::vector<std::unique_ptr<snd::Project>> m_projects;
    std::vector<std::unique_ptr<snd::Sequence>> m_sequences;
    std::vector<snd::Sound*> m_active;
    std::vector<std::unique_ptr<SoundBank>> m_banks;
};

}  // namespace vt
