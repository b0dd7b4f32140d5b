/*
 * Holds what the sound code shares and routes the end of a stream to the channel that plays it.
 * Channels register under their stream's handle; the procedure from EndSync looks the handle up
 * under the sound lock, on whatever thread the end arrives. The emitter list has no lock and
 * belongs to the main thread.
 */
#include "sound/playback/sound_context.h"

#include <algorithm>

#include "core/clock/clock.h"
#include "sound/playback/scheduler.h"
#include "sound/playback/voice.h"

namespace vt {
namespace {

// Null means the caller's source is used, so no generator is made that nobody would draw from.
std::unique_ptr<RandomSource> OwnRandomUnless(RandomSource* given)
{
    return given != nullptr ? nullptr : std::make_unique<DefaultRandomSource>();
}

}  // namespace

double TVClockSoundClock::TotalTime() const { return m_clock.ClockTime(); }
double TVClockSoundClock::FrameStep() const { return m_clock.Step(); }
double TVClockSoundClock::RealTime() const { return m_clock.ClockTime(); }

// Members are initialized in the order the class declares them, so the context's own generators
// have to stay declared before the pointer and the walks that use them. Both walks draw from one
// source.
TVSoundContext::TVSoundContext(const TVSoundContextDeps& deps)
    : m_events(deps.events),
      m_queue(deps.queue),
      m_clock(deps.clock),
      m_output(deps.output),
      m_ownRandom(OwnRandomUnless(deps.random)),
      m_ownWalkRandom(OwnRandomUnless(deps.walkRandom)),
      m_random(deps.random != nullptr ? deps.random : m_ownRandom.get()),
      m_walk(deps.output != nullptr ? deps.output->StreamMaker() : nullptr,
             deps.walkRandom != nullptr ? *deps.walkRandom : *m_ownWalkRandom),
      m_silentWalk(nullptr, deps.walkRandom != nullptr ? *deps.walkRandom : *m_ownWalkRandom),
      m_timers(deps.timers),
      m_enabled(deps.output != nullptr)
{
}

TVSoundContext::~TVSoundContext() = default;

bool TVSoundContext::LineSwitchedOff(std::uint32_t line) const
{
    return (IsEffectLine(line) && !SoundsOn()) || (IsMusicLine(line) && !MusicOn());
}

std::unique_ptr<TVSoundTimer> TVSoundContext::MakeTimer(snd::Familly& family)
{
    if (m_timers)
        return m_timers(family);
    return std::make_unique<TVSoundSchedulerThread>(m_queue, family);
}

void TVSoundContext::AddEmitter(TVSoundEmitter& emitter) { m_emitters.push_back(&emitter); }

// Removes every entry for this emitter; one that was not added is no error.
void TVSoundContext::RemoveEmitter(TVSoundEmitter& emitter) { std::erase(m_emitters, &emitter); }

void TVSoundContext::RegisterChannel(audio::Handle handle, TVSoundChannel& channel)
{
    audio::SoundLockGuard lock(m_lock);
    // A handle registered again replaces its former channel.
    m_channels[handle] = &channel;
}

void TVSoundContext::UnregisterChannel(audio::Handle handle)
{
    audio::SoundLockGuard lock(m_lock);
    m_channels.erase(handle);
}

audio::SyncProc TVSoundContext::EndSync()
{
    // The procedure captures this context, which must therefore outlive every stream that still
    // carries the sync.
    return [this](audio::SyncHandle, audio::Handle handle, audio::SyncEvent event) { OnStreamEnd(handle, event); };
}

void TVSoundContext::OnStreamEnd(audio::Handle handle, audio::SyncEvent event)
{
    // The lock first: until it is held, the channel that played the stream
    // may be letting go of it on the main thread.
    audio::SoundLockGuard lock(m_lock);
    auto found = m_channels.find(handle);
    // The channel unregistered before the lock was gained, so this end concerns nobody.
    if (found == m_channels.end())
        return;
    found->second->OnStreamEnd(handle, event);
}

}  // namespace vt
