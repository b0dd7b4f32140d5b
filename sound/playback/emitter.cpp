#include "sound/playback/emitter.h"

#include <algorithm>

#include "core/clock/main_thread_queue.h"
#include "sound/bank/sb0_bank.h"
#include "sound/playback/sound.h"
#include "sound/playback/sound_context.h"

namespace vt {
namespace {

// The time over which a re-applied emitter moves to its line's level.
constexpr double kReapplySeconds = 0.5;

}  // namespace

TVSoundEmitter::TVSoundEmitter(snd::Sound& sound, TVSoundContext& context)
    : TVEventTarget(&context.Events()), m_sound(sound), m_context(context)
{
    m_context.AddEmitter(*this);
}

TVSoundEmitter::~TVSoundEmitter()
{
    {
        // Until the voice has let go of its stream under the lock, an end
        // sync may still find it.
        audio::SoundLockGuard lock(m_context.Lock());
        m_voice.reset();
    }
    m_context.RemoveEmitter(*this);
    // Drops this emitter's pending posts; nothing posts for it any more.
    UnhookEvents();
}

float TVSoundEmitter::ClampedLevel() const
{
    return std::clamp(m_volume + m_extraLevel, kSilenceDb, 0.0f);
}

void TVSoundEmitter::CacheSettings()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_volume = m_sound.VolumeSetting();
    m_fadeIn = m_sound.FadeInSetting();
    m_fadeOut = m_sound.FadeOutSetting();
    m_repeatLimit = m_sound.RepeatLimitSetting();
}

void TVSoundEmitter::Start()
{
    m_entry = m_sound.Entry();
    if (m_entry == nullptr)
        return;
    {
        audio::SoundLockGuard lock(m_context.Lock());
        const bool silent = !m_context.SoundsOn() && IsEffectLine(m_sound.Line());
        std::unique_ptr<PlayCursor> root = m_entry->NewCursor(silent);
        if (silent)
            m_voice = std::make_unique<TVVirtualVoice>(*this, *m_entry, m_context, std::move(root));
        else
            m_voice = std::make_unique<TVSoundChannel>(*this, *m_entry, m_context, std::move(root));
        CacheSettings();
        m_ramp.Start(TVDecibelRamp::Kind::External, 0, ClampedLevel(), m_context.Clock().TotalTime());
        m_repetitions = 0;
        m_voice->Play();
    }
    PrepareNextSample();
}

void TVSoundEmitter::PrepareNextSample()
{
    // Only the main thread changes the voice, so it stays while the channel
    // prepares without the lock.
    if (m_voice && !m_finished && !m_voice->IsSilent())
        static_cast<TVSoundChannel&>(*m_voice).PrepareNext();
}

void TVSoundEmitter::Update(double now, double step)
{
    {
        audio::SoundLockGuard lock(m_context.Lock());
        if (!m_voice || m_finished)
            return;
        if (m_ramp.Paused()) {
            m_ramp.Update(now);
        } else if (m_ramp.Active()) {
            const bool ended = m_ramp.Update(now);
            m_voice->SetLevel(m_ramp.Current());
            if (ended)
                m_voice->OnRampEnd();
        }
        if (m_finished)
            return;
        // The report comes back out of the voice's tick, so that a switch of
        // kinds never frees the voice inside its own end handling.
        if (m_voice->IsSilent()) {
            if (auto report = static_cast<TVVirtualVoice&>(*m_voice).Tick(step))
                OnVoiceEnded(*report, true);
        }
    }
    PrepareNextSample();
}

void TVSoundEmitter::Pause()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (!m_voice)
        return;
    m_voice->Pause();
    m_ramp.Pause();
}

void TVSoundEmitter::Resume()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (!m_voice)
        return;
    m_voice->Resume();
    m_ramp.Resume();
}

void TVSoundEmitter::Stop()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_voice && m_voice->Stop())
        PostRemoval();
}

void TVSoundEmitter::Kill()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_voice)
        m_voice->StopNow();
    PostRemoval();
}

void TVSoundEmitter::FadeOut(double seconds)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_voice && m_voice->StopWithFade(seconds))
        PostRemoval();
}

void TVSoundEmitter::SetExtraLevel(double seconds, float decibels)
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_extraLevel = decibels;
    if (m_voice)
        m_voice->FadeTo(seconds, ClampedLevel());
}

void TVSoundEmitter::Reapply()
{
    audio::SoundLockGuard lock(m_context.Lock());
    CacheSettings();
    if (m_voice)
        m_voice->CancelStopping();
    SetExtraLevel(kReapplySeconds, m_context.LineSwitchedOff(m_sound.Line()) ? kMutedDb : 0.0f);
}

void TVSoundEmitter::SetMute(bool muted)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_voice)
        m_voice->SetMute(muted);
}

void TVSoundEmitter::PostNotify() { m_context.Queue().PostFirst<&snd::Sound::NotifyEnded>(&m_sound); }

void TVSoundEmitter::PostRemoval()
{
    m_finished = true;
    m_context.Queue().PostSecond<&TVSoundEmitter::Remove>(this);
}

void TVSoundEmitter::Finished(bool stopRequested)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_finished)
        return;
    if (!stopRequested)
        PostNotify();
    PostRemoval();
}

void TVSoundEmitter::Finish()
{
    if (m_finished)
        return;
    if (m_voice)
        m_voice->StopNow();
    PostRemoval();
    PostNotify();
}

void TVSoundEmitter::ReplayVoice()
{
    m_voice->Replay();
    // A tree that gives nothing from its root cannot be repeated.
    if (!m_voice->HasSample())
        Finish();
}

void TVSoundEmitter::ContinueVoice()
{
    m_voice->Continue();
    if (!m_voice->HasSample())
        OnVoiceEnded(VoiceEndReport::Ended, false);
}

void TVSoundEmitter::SwapVoice(bool toSilent)
{
    VoiceHandover handover = m_voice->Surrender();
    for (PlayCursor* c = handover.root.get(); c != nullptr; c = c->child.get())
        c->silent = toSilent;
    if (toSilent)
        m_voice = std::make_unique<TVVirtualVoice>(*this, *m_entry, m_context, std::move(handover));
    else
        m_voice = std::make_unique<TVSoundChannel>(*this, *m_entry, m_context, std::move(handover));
}

void TVSoundEmitter::OnVoiceEnded(VoiceEndReport report, bool switchKind)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_finished || !m_voice)
        return;
    const std::uint32_t mode = m_sound.CurrentPlayMode();
    const bool modePlays = mode == 1 || mode == 2;
    if (switchKind && !(report == VoiceEndReport::Ended && !modePlays)) {
        const bool soundsOn = m_context.SoundsOn();
        bool swapped = false;
        if (soundsOn && m_voice->IsSilent()) {
            SwapVoice(false);
            swapped = true;
        } else if (!soundsOn && !m_voice->IsSilent()) {
            SwapVoice(true);
            swapped = true;
        }
        if (swapped && report == VoiceEndReport::Repeating) {
            // The new voice takes up a looping sample where the old one
            // went round, as the old one would have.
            m_voice->RewindLoopingSample();
            ContinueVoice();
            return;
        }
    }
    if (report == VoiceEndReport::Ended && !modePlays) {
        Finish();
        return;
    }
    if (m_repeatLimit >= 0) {
        ++m_repetitions;
        if (static_cast<std::int64_t>(m_repetitions) > m_repeatLimit) {
            Finish();
            return;
        }
    }
    if (report == VoiceEndReport::Ended) {
        ReplayVoice();
        return;
    }
    // A voice whose end asked for a switch waits at the end of its sample:
    // it goes on with the walk (the looping sample once more), switched or
    // not, instead of sitting there playing nothing for ever.
    if (switchKind) {
        if (report == VoiceEndReport::RepeatingAtLast)
            m_voice->RewindLastSample();
        else
            m_voice->RewindLoopingSample();
        ContinueVoice();
    }
}

void TVSoundEmitter::PostVoiceSwitch() { m_context.Queue().PostSecond<&TVSoundEmitter::OnSwitchPosted>(this); }

void TVSoundEmitter::OnSwitchPosted()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_finished || !m_voice || m_voice->IsSilent())
        return;
    if (auto report = static_cast<TVSoundChannel&>(*m_voice).TakePendingSwitch())
        OnVoiceEnded(*report, true);
}

void TVSoundEmitter::Remove() { m_sound.RemoveEmitter(*this); }

}  // namespace vt
