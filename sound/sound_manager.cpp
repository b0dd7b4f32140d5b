/*
 * Loads projects, sequences and banks from the archive, ties bank entries to the sounds with the
 * same project and sound id, and steers those sounds as nodes and settings change. Adding a bank
 * sends its entries through CollectSounds, which finds the matching sounds and puts the project
 * ones on the active list; lookups by name, fades, toggles and pauses then work on that list.
 * Binding sees just what is loaded at that moment, so projects and sequences come before their
 * banks, or the bank is bound again later. Projects and sequences own the sounds and banks own the
 * entries, while the active list holds bare pointers, so the order of teardown matters.
 */
#include "sound/sound_manager.h"

#include <algorithm>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/log.h"
#include "sound/playback/emitter.h"

namespace vt {
namespace {

// FindSequence cuts this off before comparing, so "shared.sound.sequence.intro" looks for a
// sequence named "intro".
constexpr std::string_view kSequencePathPrefix = "shared.sound.sequence.";
// The fade of sounds the new node has no settings for.
constexpr double kStrayFadeSeconds = 0.5;

}  // namespace

// Without a file system m_sampleFiles stays null, and SourcesFor hands that null on to the banks.
TVSoundManager::TVSoundManager(const TVSoundManagerDeps& deps)
    : m_context(deps.context),
      m_files(deps.files),
      m_sampleFiles(deps.files != nullptr ? std::make_unique<ArchiveSampleFiles>(*deps.files) : nullptr)
{
}

TVSoundManager::~TVSoundManager()
{
    // Does nothing while the manager is disabled; Clear below has no such test and frees
    // everything either way.
    StopAll();
    Clear();
}

void TVSoundManager::Clear()
{
    // The active list points into sounds that the projects own, so they are killed and the list
    // emptied while those sounds still exist.
    for (snd::Sound* sound : m_active)
        sound->Kill();
    m_active.clear();
    // Sounds before banks: their emitters hold walks of the banks' entries.
    // The sequences' families join their timers as they go.
    m_sequences.clear();
    m_projects.clear();
    m_banks.clear();
}

// Searches the active sounds alone: a loaded sound that no bank entry has made active is not
// found. Case is ignored, and of several sounds with one name the one activated first wins.
snd::Sound* TVSoundManager::FindSound(std::string_view name) const
{
    if (!Enabled())
        return nullptr;
    for (snd::Sound* sound : m_active)
        if (EqualsIgnoreCaseAscii(sound->Name(), name))
            return sound;
    return nullptr;
}

// Unlike FindSound, this compares prefix and name with case, and goes through all loaded
// sequences.
snd::Sequence* TVSoundManager::FindSequence(std::string_view path) const
{
    if (!Enabled() || !path.starts_with(kSequencePathPrefix))
        return nullptr;
    const std::string_view name = path.substr(kSequencePathPrefix.size());
    for (const auto& sequence : m_sequences)
        if (sequence->Name() == name)
            return sequence.get();
    return nullptr;
}

snd::SoundValueReader TVSoundManager::MakeValueReader()
{
    // The callback copies the pointer instead of capturing this, so it needs the file system to
    // stay alive but not the manager. The reader also refers to the context's random source.
    const TM4BFileSystem* files = m_files;
    return snd::SoundValueReader(m_context.Random(), [files](std::string_view name) -> std::optional<TVStream> {
        if (files == nullptr)
            return std::nullopt;
        return files->OpenItem(name);
    });
}

bool TVSoundManager::LoadProject(std::string_view path)
{
    // The condition covers both tests, so the archive is searched only when sound is enabled and a
    // file system exists.
    const TM4BItem* item = Enabled() && m_files != nullptr ? m_files->FindItem(path) : nullptr;
    return item != nullptr && LoadProject(*item, std::string(path));
}

bool TVSoundManager::LoadProject(const TM4BItem& item, std::string name)
{
    if (!Enabled())
        return false;
    TVStream stream = TM4BFileSystem::OpenItem(item, std::move(name));
    auto project = std::make_unique<snd::Project>();
    snd::SoundValueReader values = MakeValueReader();
    project->Load(stream, m_context, values);
    // The project joins the list only once loaded: if Load throws, the half-read object is freed
    // and m_projects is unchanged. LoadSequence keeps the same order.
    AddProject(std::move(project));
    return true;
}

bool TVSoundManager::LoadSequence(std::string_view path)
{
    const TM4BItem* item = Enabled() && m_files != nullptr ? m_files->FindItem(path) : nullptr;
    return item != nullptr && LoadSequence(*item, std::string(path));
}

bool TVSoundManager::LoadSequence(const TM4BItem& item, std::string name)
{
    if (!Enabled())
        return false;
    TVStream stream = TM4BFileSystem::OpenItem(item, std::move(name));
    auto sequence = std::make_unique<snd::Sequence>(m_context);
    snd::SoundValueReader values = MakeValueReader();
    sequence->Load(stream, values);
    AddSequence(std::move(sequence));
    return true;
}

// Takes the language as it is now, so SetLanguage has to run before the banks it should apply to
// are loaded. The sample files are lent as a plain pointer and stay owned by the manager.
SoundBankSources TVSoundManager::SourcesFor(const TM4BItem& item)
{
    return {std::make_shared<ArchiveSampleReader>(item), m_sampleFiles.get(), m_language};
}

bool TVSoundManager::LoadBank(std::string_view path)
{
    const TM4BItem* item = Enabled() && m_files != nullptr ? m_files->FindItem(path) : nullptr;
    if (item == nullptr)
        return false;
    TVStream stream = TM4BFileSystem::OpenItem(*item, std::string(path));
    std::unique_ptr<SoundBank> bank = LoadSoundBank(stream, SourcesFor(*item));
    if (!bank) {
        bank = std::make_unique<SoundBank>();
        bank->name = std::string(path);
    }
    AddBank(std::move(bank));
    return true;
}

snd::Project& TVSoundManager::AddProject(std::unique_ptr<snd::Project> project)
{
    m_projects.push_back(std::move(project));
    return *m_projects.back();
}

snd::Sequence& TVSoundManager::AddSequence(std::unique_ptr<snd::Sequence> sequence)
{
    m_sequences.push_back(std::move(sequence));
    return *m_sequences.back();
}

SoundBank& TVSoundManager::AddBank(std::unique_ptr<SoundBank> bank)
{
    m_banks.push_back(std::move(bank));
    // Sounds receive plain pointers to the entries. These survive growth of m_banks, as the vector
    // moves the unique_ptrs and not the banks.
    BindBank(*m_banks.back());
    return *m_banks.back();
}

void TVSoundManager::BindBank(SoundBank& bank)
{
    std::vector<snd::Sound*> sounds;
    for (const auto& entry : bank.entries) {
        sounds.clear();
        // Project sounds without settings for the current node are passed over, so what a bank
        // binds depends on the node set when this runs.
        CollectSounds(entry->projectId, entry->soundId, false, true, sounds);
        for (snd::Sound* sound : sounds)
            sound->SetSample(entry.get());
    }
}

void TVSoundManager::UnbindBank(SoundBank& bank)
{
    // Emitters first, by the entry they walk rather than by their sound's
    // binding: a sound bound since to another bank with the same pair still
    // has emitters on this one's entries, whose end syncs and cursors would
    // reach the freed bank.
    std::vector<TVSoundEmitter*> walking;
    // Gathered first and freed afterwards, so that the context's list is not walked while emitters
    // are being freed.
    for (TVSoundEmitter* emitter : m_context.Emitters())
        if (emitter->Entry() != nullptr && &emitter->Entry()->Bank() == &bank)
            walking.push_back(emitter);
    for (TVSoundEmitter* emitter : walking)
        emitter->Sound().FreeEmitter(*emitter);
    // Then every sound of each entry's pair is detached, wherever it is bound
    // now, as a bank's entries take their sounds with them.
    std::vector<snd::Sound*> sounds;
    for (const auto& entry : bank.entries) {
        sounds.clear();
        // Takes in sounds without settings for the current node, since the node may have changed
        // after the bank was bound.
        CollectSounds(entry->projectId, entry->soundId, true, false, sounds);
        for (snd::Sound* sound : sounds)
            DetachSound(*sound);
    }
}

void TVSoundManager::RemoveBank(std::size_t index)
{
    if (index >= m_banks.size())
        return;
    // Must come before the erase, which frees the entries that sounds and emitters point to. Later
    // banks then move down by one: with three banks, removing index 1 makes the former index 2 the
    // new index 1.
    UnbindBank(*m_banks[index]);
    m_banks.erase(m_banks.begin() + static_cast<std::ptrdiff_t>(index));
}

// Meant for a node change: sounds that have settings for the new node are bound and become active.
// Nothing bound earlier is detached.
void TVSoundManager::RebindBank(std::size_t index)
{
    if (Enabled() && index < m_banks.size())
        BindBank(*m_banks[index]);
}

// Appends to out without clearing it, so callers that reuse the vector empty it first. With
// includeAll false, project sounds need settings for the current node; sequences are asked without
// that condition.
void TVSoundManager::CollectSounds(std::uint16_t projectId, std::uint16_t soundId, bool includeAll,
                                   bool addToActive, std::vector<snd::Sound*>& out)
{
    const std::size_t first = out.size();
    const TVNodeLocation& node = m_context.CurrentNode();
    for (const auto& project : m_projects) {
        if (project->ProjectId() != projectId)
            continue;
        for (const auto& sound : project->Sounds())
            if (sound->SoundId() == soundId && (includeAll || sound->HasNodeSettings(node)))
                out.push_back(sound.get());
    }
    // Runs before the sequences add theirs, so only project sounds become active. Starting at
    // first leaves out what the caller already had: with 2 sounds on entry and 3 matches, indices
    // 2 to 4 are checked. The search keeps a sound from being listed twice.
    if (addToActive)
        for (std::size_t i = first; i < out.size(); ++i)
            if (std::find(m_active.begin(), m_active.end(), out[i]) == m_active.end())
                m_active.push_back(out[i]);
    for (const auto& sequence : m_sequences)
        sequence->CollectSounds(soundId, projectId, out);
}

void TVSoundManager::DetachSound(snd::Sound& sound)
{
    sound.Detach();
    // Drops the pointer only; the sound stays with its project or sequence and can be bound again.
    std::erase(m_active, &sound);
}

template <typename F>
void TVSoundManager::ForActiveSounds(F&& f)
{
    if (!Enabled())
        return;
    // By index: nothing below changes the list, but a sound's handlers run
    // game code.
    for (std::size_t i = 0; i < m_active.size(); ++i)
        f(*m_active[i]);
}

void TVSoundManager::ApplyNodeSettings()
{
    // A copy, so that all sounds get the same node even if game code run by a handler changes the
    // current one.
    const TVNodeLocation node = m_context.CurrentNode();
    ForActiveSounds([&](snd::Sound& sound) {
        sound.SelectNodeSettings(node);
        sound.ApplyNodeSettings();
    });
}

void TVSoundManager::FadeOutStrays()
{
    if (!Enabled())
        return;
    const TVNodeLocation& node = m_context.CurrentNode();
    // Counts down from the last sound: with three the indices are 2, 1, 0, and an empty list ends
    // at once.
    for (std::size_t i = m_active.size(); i-- > 0;) {
        snd::Sound& sound = *m_active[i];
        if (!sound.HasNodeSettings(node) && (sound.Type() == 0 || sound.Type() == 2)) {
            sound.FadeOutEmitters(kStrayFadeSeconds);
            continue;
        }
        sound.SetEnabled(true);
        if (sound.Line() == 1 && sound.CurrentPlayMode() == 0)
            sound.FadeOutEmitters(kStrayFadeSeconds);
    }
}

void TVSoundManager::ResumeEffects()
{
    ForActiveSounds([](snd::Sound& sound) {
        if (!IsEffectLine(sound.Line()))
            return;
        // Silenced voices come back also where the node has no settings of
        // its own, which would otherwise leave them muted for good.
        for (std::size_t i = 0; i < sound.Emitters().size(); ++i)
            sound.Emitters()[i]->SetMute(false);
        sound.ApplyNodeSettings();
    });
}

void TVSoundManager::MuteEffects()
{
    // Follows the stored setting, not the request. Silenced voices keep their emitters, which
    // ResumeEffects unmutes later.
    const bool soundsOn = m_context.SoundsOn();
    ForActiveSounds([soundsOn](snd::Sound& sound) {
        if (!IsEffectLine(sound.Line()))
            return;
        if (soundsOn)
            sound.Stop();
        else
            sound.Silence();
    });
}

// No unmuting is needed here, because StopMusicLines stops its sounds and never silences them.
void TVSoundManager::ResumeMusicLines()
{
    ForActiveSounds([](snd::Sound& sound) {
        if (IsMusicLine(sound.Line()))
            sound.ApplyNodeSettings();
    });
}

void TVSoundManager::StopMusicLines()
{
    ForActiveSounds([](snd::Sound& sound) {
        if (IsMusicLine(sound.Line()))
            sound.Stop();
    });
}

void TVSoundManager::StopAll()
{
    ForActiveSounds([](snd::Sound& sound) { sound.Stop(); });
}

void TVSoundManager::PauseAll()
{
    ForActiveSounds([](snd::Sound& sound) { sound.Pause(); });
}

void TVSoundManager::ResumeAll()
{
    ForActiveSounds([](snd::Sound& sound) { sound.Resume(); });
}

void TVSoundManager::UpdateEmitters()
{
    if (!Enabled())
        return;
    // Read once, so that all emitters of a frame advance to the same time by the same step. The
    // walk covers the context's emitters, not just those of active sounds.
    const double now = m_context.Clock().TotalTime();
    const double step = m_context.Clock().FrameStep();
    const auto& emitters = m_context.Emitters();
    for (std::size_t i = 0; i < emitters.size(); ++i)
        emitters[i]->Update(now, step);
}

}  // namespace vt
