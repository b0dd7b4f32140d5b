/*
 * Walks a bank entry in silence, with each sample's duration standing in for a stream. The
 * starting methods pick a sample through the context's silent walk and set the elapsed time to
 * zero; Tick adds the frame steps and, once the duration is reached, goes round, moves on to the
 * next sample or reports the end. Levels are only stored, so that a channel taking the walk over
 * can go on from them.
 */
#include "sound/playback/decibel_ramp.h"
#include "sound/playback/emitter.h"
#include "sound/playback/sound_context.h"
#include "sound/playback/voice.h"

namespace vt {
namespace {

constexpr double kShortestFadeOut = 0.05;
constexpr int kWalkAttempts = 4;

}  // namespace

TVVirtualVoice::TVVirtualVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                               std::unique_ptr<PlayCursor> root)
    : TVSoundVoice(emitter, entry, context, std::move(root))
{
}

TVVirtualVoice::TVVirtualVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                               VoiceHandover handover)
    : TVSoundVoice(emitter, entry, context, std::move(handover))
{
    // Muted, Tick chains on by itself; SetMute(false) is what makes it offer the walk to a
    // channel.
    m_muted = true;
}

bool TVVirtualVoice::NextSample()
{
    // The old sample goes first, so that after a false none is left and Tick has nothing to time.
    m_source.reset();
    if (!m_root)
        return false;
    m_source = m_entry.Next(*m_root, m_context.SilentWalk());
    return m_source != nullptr;
}

void TVVirtualVoice::Play()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_stopping = false;
    m_stopRequested = false;
    m_source.reset();
    for (int attempt = 0; attempt < kWalkAttempts && !m_source; ++attempt) {
        if (m_root)
            SoundBankEntry::ResetCursor(*m_root);
        NextSample();
    }
    TVDecibelRamp& ramp = m_emitter.Ramp();
    // Level and ramp are both put at silence before the ramp starts, so that the fade-in climbs
    // from there and not from where an earlier run left off.
    m_level = kSilenceDb;
    ramp.Set(kSilenceDb);
    const float target = m_emitter.ClampedLevel();
    if (!ramp.Start(TVDecibelRamp::Kind::VoiceFade, m_emitter.FadeInTime(), target,
                    m_context.Clock().TotalTime())) {
        // Without a fade-in the level is there at once; a channel taking
        // this walk over later starts from it.
        m_level = target;
        ramp.Set(target);
    }
    m_running = true;
    m_paused = false;
    m_elapsed = 0;
    m_rampRunning = false;
}

// Leaves level, ramp, stop flags and pause as they are: a paused voice gets its new sample, but
// Tick counts no time for it until Resume.
void TVVirtualVoice::Replay()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_source.reset();
    for (int attempt = 0; attempt < kWalkAttempts && !m_source; ++attempt) {
        if (m_root)
            SoundBankEntry::ResetCursor(*m_root);
        NextSample();
    }
    m_running = true;
    m_elapsed = 0;
}

void TVVirtualVoice::Continue()
{
    audio::SoundLockGuard lock(m_context.Lock());
    NextSample();
    m_running = true;
    m_elapsed = 0;
}

void TVVirtualVoice::SetLevel(float decibels)
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_level = decibels;
}

void TVVirtualVoice::FadeTo(double seconds, float decibels)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_stopping || !m_running)
        return;
    m_rampRunning = true;
    TVDecibelRamp& ramp = m_emitter.Ramp();
    if (ramp.Start(TVDecibelRamp::Kind::External, seconds, decibels, m_context.Clock().TotalTime()))
        return;
    // A refused ramp changes the level only when no time was asked for; with seconds above zero
    // the level stays.
    m_rampRunning = false;
    if (seconds <= 0) {
        ramp.Set(decibels);
        m_level = decibels;
    }
}

bool TVVirtualVoice::StopWithFade(double seconds)
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_stopping = true;
    m_stopRequested = true;
    // Tick stands still during a pause, so a paused voice is stopped at once instead of fading. A
    // fade of 0.04 is cut as well, while 0.05 still runs.
    if ((m_running && m_paused) || seconds < kShortestFadeOut || m_level <= kSilenceDb)
        return StopNow();
    m_rampRunning = true;
    // A ramp that does not start is treated as one that has reached its target, and the caller
    // gets false as for a fade under way.
    if (!m_emitter.Ramp().Start(TVDecibelRamp::Kind::VoiceFade, seconds, kSilenceDb,
                                m_context.Clock().TotalTime()))
        OnRampEnd();
    return false;
}

bool TVVirtualVoice::StopNow()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_running = false;
    m_paused = false;
    m_stopRequested = true;
    return true;
}

VoiceHandover TVVirtualVoice::Surrender()
{
    audio::SoundLockGuard lock(m_context.Lock());
    VoiceHandover handover = TakeHandover();
    // With the voice not running and its sample gone, a later Tick returns nothing, though the
    // object may outlive the handover.
    m_running = false;
    m_source.reset();
    return handover;
}

std::optional<VoiceEndReport> TVVirtualVoice::Tick(double step)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (!m_running || m_paused || !m_source)
        return std::nullopt;
    // A sample ends on the first frame at or past its duration: with a duration of 1.0 and steps
    // of 0.3 that is the fourth, at 1.2. A report returned below leaves the time as it is, so the
    // following frames report again until the voice is switched or started anew.
    m_elapsed += step;
    if (m_elapsed < m_source->duration)
        return std::nullopt;
    const ChainState chain = WalkChain();
    // A looping sample goes round as a channel's would, wherever it is in its
    // tree; its wrap offers the switch to a channel only when one is wanted.
    if (!m_muted && (!m_source->loop || m_context.SoundsOn()))
        return chain.Report();
    if (m_source->loop) {
        m_elapsed = 0;
        m_emitter.OnVoiceEnded(VoiceEndReport::Repeating, false);
        // The emitter may have stopped the voice inside the call above, hence the renewed check.
        // At the limit the sample has one more round from zero, after which it ends like one that
        // does not loop.
        if (m_running && m_source && static_cast<std::int64_t>(m_emitter.Repetitions()) == m_emitter.RepeatLimit()) {
            m_source->loop = false;
            if (chain.deepest != nullptr)
                chain.deepest->repeat = false;
        }
        return std::nullopt;
    }
    if (!NextSample()) {
        // Cleared before the emitter hears of the end: if it restarts the voice from inside the
        // call, the running flag set there has to survive.
        m_running = false;
        m_paused = false;
        m_emitter.OnVoiceEnded(VoiceEndReport::Ended, false);
        return std::nullopt;
    }
    m_elapsed = 0;
    return std::nullopt;
}

}  // namespace vt
