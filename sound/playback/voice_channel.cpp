/*
 * Plays an emitter's walk through its bank entry as a run of mixer streams, one at a time. The
 * starting methods step the cursor chain, attach the stream found there with an end sync and set
 * it going; from then on OnStreamEnd carries the walk from sample to sample. In between,
 * PrepareNext works out the following step on a copy of the chain, and the walk generation decides
 * whether that step still counts. Release is the common way out of a sample. Methods call each
 * other while holding the sound lock, so the lock has to be re-entrant.
 */
#include "sound/playback/decibel_ramp.h"
#include "sound/playback/emitter.h"
#include "sound/playback/sound_context.h"
#include "sound/playback/voice.h"

namespace vt {
namespace {

// Fade-ins this short start at full level instead.
constexpr double kShortestFadeIn = 0.01;
// Fade-outs shorter than this cut at once.
constexpr double kShortestFadeOut = 0.05;
// A walk from the root that picks nothing (a random group's reserve) is drawn
// again this often before the voice gives up on it.
constexpr int kWalkAttempts = 4;

// The test is for equality: with a limit of 3 it holds at a count of 3, but at neither 2 nor 4.
bool RepetitionsReachLimit(const TVSoundEmitter& emitter)
{
    return static_cast<std::int64_t>(emitter.Repetitions()) == emitter.RepeatLimit();
}

// The walks' draws for a walk made without the sound lock: each draw takes
// it, since the end procedures draw from the same source under it.
class LockedDraws final : public RandomSource {
public:
    LockedDraws(audio::SoundLock& lock, RandomSource& draws) : m_lock(lock), m_draws(draws) {}
    std::uint32_t Below(std::uint32_t bound) override
    {
        audio::SoundLockGuard guard(m_lock);
        return m_draws.Below(bound);
    }

private:
    audio::SoundLock& m_lock;
    RandomSource& m_draws;
};

}  // namespace

TVSoundChannel::TVSoundChannel(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                               std::unique_ptr<PlayCursor> root)
    : TVSoundVoice(emitter, entry, context, std::move(root))
{
}

TVSoundChannel::TVSoundChannel(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                               VoiceHandover handover)
    : TVSoundVoice(emitter, entry, context, std::move(handover))
{
    m_muted = false;
}

TVSoundChannel::~TVSoundChannel()
{
    // The lock keeps the end procedure out while Release takes this channel out of the directory;
    // after that no end event can be led to an object that is going away.
    audio::SoundLockGuard lock(m_context.Lock());
    Release();
}

bool TVSoundChannel::IsPlaying() const
{
    return m_handle != 0 && m_context.Output() != nullptr &&
           m_context.Output()->IsActive(m_handle) == audio::ChannelState::Playing;
}

float TVSoundChannel::VolumeFor(float decibels) const
{
    return DecibelsToVolume(m_muted ? kMutedDb : decibels);
}

void TVSoundChannel::FreeSource(std::unique_ptr<SampleSource> source)
{
    SoundOutput* out = m_context.Output();
    if (source && source->handle != 0 && out != nullptr)
        out->StreamFree(source->handle);
}

void TVSoundChannel::DropPrepared()
{
    // Counted up even when nothing is prepared: a PrepareNext that is just opening its sample
    // without the lock then finds another number and throws its result away.
    ++m_walkGeneration;
    if (!m_prepared)
        return;
    FreeSource(std::move(m_prepared->source));
    m_prepared.reset();
}

bool TVSoundChannel::HasPreparedSample() const
{
    audio::SoundLockGuard lock(m_context.Lock());
    return m_prepared.has_value();
}

void TVSoundChannel::PrepareNext()
{
    std::unique_ptr<PlayCursor> copy;
    std::uint64_t generation = 0;
    {
        audio::SoundLockGuard lock(m_context.Lock());
        if (m_prepared || !m_root || !m_source || m_handle == 0 || m_source->loop || m_muted || m_stopping ||
            m_context.Output() == nullptr)
            return;
        // Copy and generation are taken under one lock, so that the number belongs to exactly this
        // state of the chain.
        copy = CopyCursorChain(*m_root);
        generation = m_walkGeneration;
    }
    // The sample is opened with no lock held, so that the end procedure need not wait for the
    // file. Draws made for a step that is thrown away later are not given back.
    LockedDraws draws(m_context.Lock(), m_context.Walk().Random());
    BankWalk walk(m_context.Walk().Output(), draws);
    std::unique_ptr<SampleSource> next = m_entry.Next(*copy, walk);
    {
        audio::SoundLockGuard lock(m_context.Lock());
        if (generation == m_walkGeneration && !m_prepared) {
            // An empty next is kept as well: it tells the end procedure that the tree has no more,
            // without another walk.
            m_prepared = PreparedSample{std::move(copy), std::move(next)};
            return;
        }
        // The walk moved on meanwhile: this step is no longer the next one.
        FreeSource(std::move(next));
    }
}

void TVSoundChannel::Release()
{
    // The order matters: the channel leaves the directory and its sync goes before the stream is
    // stopped and freed, so that no event is passed on for a handle already given back. Clearing
    // the handle lets a second Release pass the stream by.
    DropPrepared();
    if (m_handle != 0) {
        m_context.UnregisterChannel(m_handle);
        if (SoundOutput* out = m_context.Output()) {
            if (m_sync != 0)
                out->RemoveSync(m_handle, m_sync);
            out->Stop(m_handle);
            // The one place a stream is freed: the mixer closes its file once.
            out->StreamFree(m_handle);
        }
        m_handle = 0;
        m_sync = 0;
    }
    m_source.reset();
}

void TVSoundChannel::Rewind()
{
    // Release moves the generation on, so that a copy of the chain taken before the reset cannot
    // be adopted after it.
    Release();
    if (m_root)
        SoundBankEntry::ResetCursor(*m_root);
}

bool TVSoundChannel::NextSample()
{
    // The step is taken on the real chain. A prepared one is dropped here first, and since it was
    // walked on a copy, no step is lost or taken twice.
    Release();
    if (!m_root)
        return false;
    m_source = m_entry.Next(*m_root, m_context.Walk());
    if (!m_source)
        return false;
    Attach();
    return true;
}

void TVSoundChannel::Attach()
{
    m_handle = m_source->handle;
    SoundOutput* out = m_context.Output();
    if (m_handle == 0 || out == nullptr)
        return;
    // Sync and registration come before any start of the stream, so that the end of even a very
    // short sample finds its channel. A source without a stream gets neither.
    m_sync = out->SetEndSync(m_handle, m_context.EndSync());
    m_context.RegisterChannel(m_handle, *this);
    // A muted channel lets its looping sample end, so that its end can hand
    // the walk to a silent voice.
    if (m_muted && m_source->loop)
        out->SetLooping(m_handle, false);
}

void TVSoundChannel::Play()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_pendingSwitch.reset();
    m_stopping = false;
    m_stopRequested = false;
    Release();
    // Each attempt begins at the root again, and the first one that yields a sample ends the loop.
    // If none does, the handle stays 0 and the method leaves further down without starting a ramp.
    for (int attempt = 0; attempt < kWalkAttempts && !m_source; ++attempt) {
        Rewind();
        NextSample();
    }
    // An entry without volume control plays at 0 dB whatever the emitter's level. A fade-in of
    // 0.01 is still too short to fade; one of 0.02 starts at kSilenceDb and climbs to this target.
    const float target = m_entry.volumeControl != 0 ? m_emitter.ClampedLevel() : 0.0f;
    m_level = target;
    const double fadeIn = m_emitter.FadeInTime();
    const bool fades = fadeIn > kShortestFadeIn;
    TVDecibelRamp& ramp = m_emitter.Ramp();
    if (m_source) {
        if (fades)
            m_level = kSilenceDb;
        // The ramp starts from where the voice is, so that the next level
        // change moves from there.
        ramp.Set(m_level);
    }
    SoundOutput* out = m_context.Output();
    m_rampRunning = false;
    if (m_handle == 0 || out == nullptr)
        return;
    // The volume is set before the start, or the first frames would sound at whatever volume the
    // stream was opened with.
    out->SetVolume(m_handle, VolumeFor(m_level));
    // With a limit of 0 the loop comes off before the first round, so that the mixer reports an
    // end and not a wrap.
    if (m_source->loop && m_emitter.RepeatLimit() == 0) {
        out->SetLooping(m_handle, false);
        m_source->loop = false;
    }
    out->Play(m_handle, true);
    if (fades) {
        m_rampRunning = true;
        ramp.Start(TVDecibelRamp::Kind::VoiceFade, fadeIn, target, m_context.Clock().TotalTime());
    }
}

// Starts the attached sample at the level the voice already has. Unlike Play it leaves the ramp
// and the stop flags alone, so that a fade running across a sample's end goes on in the next one.
void TVSoundChannel::StartAgain()
{
    SoundOutput* out = m_context.Output();
    if (m_handle == 0 || out == nullptr)
        return;
    out->SetVolume(m_handle, VolumeFor(m_level));
    if (m_source->loop && RepetitionsReachLimit(m_emitter)) {
        out->SetLooping(m_handle, false);
        m_source->loop = false;
    }
    out->Play(m_handle, true);
}

void TVSoundChannel::Replay()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_pendingSwitch.reset();
    Release();
    for (int attempt = 0; attempt < kWalkAttempts && !m_source; ++attempt) {
        Rewind();
        NextSample();
    }
    StartAgain();
}

void TVSoundChannel::Continue()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_pendingSwitch.reset();
    // The result needs no check: when the tree has no more, the handle is 0 and StartAgain returns
    // at once.
    NextSample();
    StartAgain();
}

void TVSoundChannel::SetLevel(float decibels)
{
    audio::SoundLockGuard lock(m_context.Lock());
    // Once a stop has been asked for, only a running ramp may still move the level.
    if (m_stopping && !m_rampRunning)
        return;
    // Kept even when nothing plays: a level set during a pause reaches the stream in Resume, one
    // set without a stream in StartAgain.
    m_level = decibels;
    if (IsPlaying())
        m_context.Output()->SetVolume(m_handle, VolumeFor(decibels));
}

void TVSoundChannel::FadeTo(double seconds, float decibels)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_stopping || m_entry.volumeControl == 0 || !IsPlaying())
        return;
    m_rampRunning = true;
    TVDecibelRamp& ramp = m_emitter.Ramp();
    if (ramp.Start(TVDecibelRamp::Kind::External, seconds, decibels, m_context.Clock().TotalTime()))
        return;
    // When the ramp refuses a change that has time, the level stays where it is.
    m_rampRunning = false;
    // A change without time is a change at once.
    if (seconds <= 0) {
        ramp.Set(decibels);
        SetLevel(decibels);
    }
}

void TVSoundChannel::Pause()
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (m_handle != 0 && m_context.Output() != nullptr)
        m_context.Output()->Pause(m_handle);
}

void TVSoundChannel::Resume()
{
    audio::SoundLockGuard lock(m_context.Lock());
    SoundOutput* out = m_context.Output();
    if (m_handle == 0 || out == nullptr)
        return;
    out->SetVolume(m_handle, VolumeFor(m_level));
    out->Play(m_handle, false);
}

bool TVSoundChannel::StopWithFade(double seconds)
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_stopping = true;
    m_stopRequested = true;
    const bool paused = m_handle != 0 && m_context.Output() != nullptr &&
                        m_context.Output()->IsActive(m_handle) == audio::ChannelState::Paused;
    // A paused stream would sit through its fade unheard, and a level at kSilenceDb has nowhere to
    // fall, so both stop now. So does a fade of 0.04, while 0.05 still fades.
    if (paused || seconds < kShortestFadeOut || m_level <= kSilenceDb)
        return StopNow();
    m_rampRunning = true;
    if (!m_emitter.Ramp().Start(TVDecibelRamp::Kind::VoiceFade, seconds, kSilenceDb,
                                m_context.Clock().TotalTime()))
        return StopNow();
    return false;
}

bool TVSoundChannel::StopNow()
{
    audio::SoundLockGuard lock(m_context.Lock());
    m_stopRequested = true;
    m_pendingSwitch.reset();
    Release();
    return true;
}

void TVSoundChannel::SetMute(bool muted)
{
    audio::SoundLockGuard lock(m_context.Lock());
    if (muted == m_muted)
        return;
    SoundOutput* out = m_context.Output();
    // A stream that loops on gives no end, so muting takes its loop off and unmuting puts it back.
    // The source keeps its own loop flag meanwhile, which is how the unmuting knows that there is
    // a loop to restore.
    if (m_handle != 0 && out != nullptr && m_source && m_source->loop)
        out->SetLooping(m_handle, !muted);
    // Has to change before the volume is set, as VolumeFor reads it.
    m_muted = muted;
    if (m_handle != 0 && out != nullptr)
        out->SetVolume(m_handle, VolumeFor(m_level));
}

VoiceHandover TVSoundChannel::Surrender()
{
    audio::SoundLockGuard lock(m_context.Lock());
    VoiceHandover handover = TakeHandover();
    m_pendingSwitch.reset();
    // This also drops a step prepared ahead, which the root given away has not taken.
    Release();
    return handover;
}

std::optional<VoiceEndReport> TVSoundChannel::TakePendingSwitch()
{
    audio::SoundLockGuard lock(m_context.Lock());
    std::optional<VoiceEndReport> report = m_pendingSwitch;
    // Every start, StopNow and Surrender clear the report too, so a switch posted before one of
    // them finds none here.
    m_pendingSwitch.reset();
    return report;
}

void TVSoundChannel::OnStreamEnd(audio::Handle handle, audio::SyncEvent event)
{
    audio::SoundLockGuard lock(m_context.Lock());
    SoundOutput* out = m_context.Output();
    // An event of a stream since released or replaced does not carry the current handle and is
    // ignored.
    if (handle != m_handle || !m_source || out == nullptr)
        return;
    // Only the mixer knows: the stream may have been paused or its loop flag
    // changed since.
    const bool wrapped = event == audio::SyncEvent::Wrapped;
    if (m_muted) {
        if (wrapped) {
            // This wrap came with the loop still on. It goes off now, and the switch waits for the
            // real end one round later.
            out->SetLooping(handle, false);
            return;
        }
        // The stream has ended; the kind switch changes the emitter's voice,
        // which only the main thread does.
        m_pendingSwitch = WalkChain().Report();
        m_emitter.PostVoiceSwitch();
        return;
    }
    if (wrapped) {
        m_emitter.OnVoiceEnded(VoiceEndReport::Repeating, false);
        // The emitter may stop or restart the voice inside the call above, so the handle is
        // compared again before the source is touched. At the limit one last round is left to
        // play; the deepest cursor loses its repeat as well, or the walk's next step could choose
        // the same loop again.
        if (m_handle == handle && RepetitionsReachLimit(m_emitter)) {
            out->SetLooping(handle, false);
            m_source->loop = false;
            if (PlayCursor* deepest = WalkChain().deepest)
                deepest->repeat = false;
        }
        return;
    }
    std::unique_ptr<SampleSource> next;
    // The prepared source is moved out before Release, which would otherwise free the very stream
    // that is to play next. Release then moves the generation on, which outdates any preparation
    // begun from the old chain.
    if (m_prepared) {
        AdoptCursorChain(*m_root, *m_prepared->walked);
        next = std::move(m_prepared->source);
        m_prepared.reset();
    } else if (m_root) {
        // A sample shorter than a frame tick ended before its successor
        // could be prepared.
        next = m_entry.Next(*m_root, m_context.Walk());
    }
    Release();
    if (!next) {
        // Reported with the old stream already gone and nothing done afterwards, so that a restart
        // from inside this call is not undone.
        m_emitter.OnVoiceEnded(VoiceEndReport::Ended, false);
        return;
    }
    // Started from the end sync, the next sample follows the last one's
    // final frame without a gap.
    m_source = std::move(next);
    Attach();
    if (m_handle != 0) {
        out->SetVolume(m_handle, VolumeFor(m_level));
        out->Play(m_handle, true);
    }
}

}  // namespace vt
