/*
 * Turns each call on a sound into a log entry and a change of state, with nothing played. The
 * sounds append to the one log their services own, so calls on different sounds keep their order.
 * PauseAll and ResumeAll go through each sound's own Pause and Resume and are therefore logged per
 * sound.
 */
#include "tests/game/support/recording_sound.h"

#include "core/object/member_lines.h"

namespace vt::gametest {

RecordingSound::RecordingSound(TVEventRegistry& events, RecordingSoundServices& owner)
    : TVSoundObject(events), m_owner(owner)
{
}

void RecordingSound::Record(SoundCallKind kind, bool store, float seconds, float decibels)
{
    m_owner.m_calls.push_back({Name(), kind, store, seconds, decibels});
}

void RecordingSound::Play()
{
    Record(SoundCallKind::Play);
    m_playing = true;
    ++m_starts;
}

void RecordingSound::Stop()
{
    Record(SoundCallKind::Stop);
    m_playing = false;
    m_paused = false;
}

void RecordingSound::Restart()
{
    Record(SoundCallKind::Restart);
    m_playing = true;
    ++m_starts;
}

void RecordingSound::FadeVolume(bool store, float seconds, float decibels)
{
    Record(SoundCallKind::Fade, store, seconds, decibels);
    if (store)
        m_storedLevel = decibels;
    // A fade without store on a stopped sound is logged but leaves the level: FadeVolume(false, 1,
    // -20) on a fresh sound keeps Level() at 0.
    if (m_playing || store)
        m_level = decibels;
}

void RecordingSound::Pause()
{
    Record(SoundCallKind::Pause);
    // Pausing a stopped sound is logged but leaves it unpaused.
    m_paused = m_playing;
}

void RecordingSound::Resume()
{
    Record(SoundCallKind::Resume);
    m_paused = false;
}

void RecordingSound::PlayToEnd()
{
    if (!m_playing)
        return;
    // Cleared before the listeners are told, so one that asks sees a stopped sound and one that
    // restarts it is not undone.
    m_playing = false;
    Listeners().Fire(this);
}

RecordingSound& RecordingSoundServices::AddSound(std::string_view name)
{
    auto sound = std::make_unique<RecordingSound>(m_events, *this);
    sound->SetName(std::string(name));
    m_sounds.push_back(std::move(sound));
    return *m_sounds.back();
}

RecordingSound* RecordingSoundServices::Sound(std::string_view name) const
{
    for (const auto& sound : m_sounds)
        if (TVAsciiCaseEqual{}(sound->Name(), name))
            return sound.get();
    return nullptr;
}

// As the sound manager does it: every sound, playing or not.
void RecordingSoundServices::PauseAll()
{
    for (const auto& sound : m_sounds)
        sound->Pause();
}

void RecordingSoundServices::ResumeAll()
{
    for (const auto& sound : m_sounds)
        sound->Resume();
}

}  // namespace vt::gametest
