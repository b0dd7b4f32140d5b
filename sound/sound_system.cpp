/*
 * Builds the mixer, manager, bank loader and music player, and turns the program's requests into
 * calls on them. Settings and disc changes are stored in the manager first and then acted on,
 * first for the manager's sounds and then for the music player. Most other calls pass straight
 * through to one of the parts.
 */
#include "sound/sound_system.h"

#include "core/file/archive_fs.h"
#include "core/math/program_random.h"

namespace vt {

std::uint32_t TVSoundSystem::ProgramRandomSource::Below(std::uint32_t bound)
{
    return m_random.Next(bound);
}

TVSoundSystem::TVSoundSystem(const TVSoundSystemDeps& deps) : m_random(deps.random), m_output(m_mixer)
{
    // The manager keeps the addresses of m_output and m_random, so both are members declared
    // before it and outlive it. The file system's address is that of the caller's object, not of
    // deps, and must stay valid as long as this system.
    TVSoundManagerDeps managerDeps{{deps.events, deps.queue, deps.clock, &m_output, &m_random, nullptr, {}},
                                   &deps.files};
    m_manager = std::make_unique<TVSoundManager>(managerDeps);
    m_loader = std::make_unique<TVSoundBankLoader>(*m_manager, deps.files);
    m_music = std::make_unique<TVMusicPlayer>(*m_manager, deps.variables, deps.musicState);
}

TVSoundSystem::~TVSoundSystem()
{
    // Both work on the manager by reference, so they cannot outlast it.
    m_music.reset();
    m_loader.reset();
    // The mixer's syncs reach into the manager: they end first. Not under
    // the sound lock, and never from a sync: Free waits for them.
    m_mixer.Free();
    m_manager.reset();
}

bool TVSoundSystem::InitDevice(audio::OutputMode mode)
{
    if (!m_manager->Enabled())
        return false;
    // The second Init runs only if the first fails. After two failures the manager is disabled,
    // which turns its later operations into no-ops and makes another InitDevice return false at
    // once.
    if (!m_mixer.Init(mode) && !m_mixer.Init(mode)) {
        m_manager->SetEnabled(false);
        return false;
    }
    m_mixer.SetConfig(audio::ConfigOption::UpdateThreads, 1);
    m_mixer.SetConfig(audio::ConfigOption::GlobalStreamVolume, 10000);
    return true;
}

void TVSoundSystem::Clear()
{
    m_music->Clear();
    // Manager and loader are cleared together, because the loader's names have to match the
    // manager's bank list.
    m_manager->Clear();
    m_loader->Clear();
}

void TVSoundSystem::RegisterSoundFiles(std::string language, bool shortDemo)
{
    // Set first, as banks pick up the manager's language when they are loaded.
    m_manager->SetLanguage(std::move(language));
    m_loader->RegisterSoundBanks(shortDemo);
}

void TVSoundSystem::SoundsRequested(bool requested, bool setting)
{
    // Has to precede MuteEffects, which reads it: a refused request with the setting off silences
    // the effects, with the setting on it stops them.
    m_manager->SetSoundsSetting(setting);
    if (requested)
        m_manager->ResumeEffects();
    else
        m_manager->MuteEffects();
}

void TVSoundSystem::MusicRequested(bool requested, bool setting, bool musicPlayer)
{
    m_manager->SetMusicSetting(setting);
    if (requested)
        m_manager->ResumeMusicLines();
    else
        m_manager->StopMusicLines();
    // The music lines among the sounds have been handled by now; only the separate music player is
    // left out.
    if (!musicPlayer)
        return;
    if (requested)
        m_music->Start();
    else
        m_music->Stop();
}

void TVSoundSystem::DiscRemoved()
{
    m_manager->SetDiscMissing(true);
    // Stopping leaves the active list as it is, so DiscReturned can apply node settings to the
    // same sounds.
    m_manager->StopAll();
    m_music->Stop();
}

void TVSoundSystem::DiscReturned()
{
    // Cleared before anything is started again, so that the calls below already find the disc
    // present.
    m_manager->SetDiscMissing(false);
    m_manager->ApplyNodeSettings();
    m_music->Start();
}

// The sound stays owned by its project, so the pointer must not be kept beyond Clear; the same
// goes for FindSequence.
TVSoundObject* TVSoundSystem::FindSound(std::string_view name) { return m_manager->FindSound(name); }

TVBase* TVSoundSystem::FindSequence(std::string_view path) { return m_manager->FindSequence(path); }

void TVSoundSystem::LoadSoundFile(const TVNodeLocation& node) { m_loader->LoadSoundFile(node); }

void TVSoundSystem::ApplyNodeSettings() { m_manager->ApplyNodeSettings(); }

void TVSoundSystem::SelectMusic() { m_music->SelectMusic(); }

bool TVSoundSystem::HasMusicFor(const TVNodeLocation& node) { return m_music->HasMusicFor(node); }

void TVSoundSystem::SelectMusicFor(const TVNodeLocation& node) { m_music->SelectMusicFor(node); }

void TVSoundSystem::FadeOutMusic(std::uint32_t milliseconds) { m_music->FadeOut(milliseconds, 0); }

void TVSoundSystem::UpdateMusic() { m_music->Update(); }

}  // namespace vt
