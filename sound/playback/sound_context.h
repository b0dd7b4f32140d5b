#pragma once
// What every part of the sound subsystem shares: the main-thread queue that
// sound work reaches the main thread through, the clock, the audio output,
// the sound lock, the Sounds and Music settings, the current node, the
// random draws, the list of running emitters and the directory through which
// a stream's end finds its channel. The sound manager owns one; sounds,
// sequences, emitters and voices refer to it.
//
// Threads. Everything runs on the main thread except the end syncs, which
// the mixer runs on its own thread: they take the sound lock, find their
// channel by the stream that ended, chain the next sample and post the rest.
// Under the sound lock: every channel operation, the walks of the banks, and
// the emitter fields the end syncs read (repeat limit and count).
// Family timers run on threads of their own and only post to the queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/services/sound_services.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/sound_lock.h"
#include "sound/bank/sb0_nodes.h"
#include "sound/playback/sound_output.h"

namespace vt {

class TVClock;
class TVEventRegistry;
class TVMainThreadQueue;
class TVSoundChannel;
class TVSoundEmitter;

namespace snd {
class Familly;
class Sequence;
}  // namespace snd

// The times sound runs on, in seconds.
class SoundClock {
public:
    virtual ~SoundClock() = default;
    // The sum of the frame steps, each capped (ramps).
    virtual double TotalTime() const = 0;
    // The last frame's step (silent voices).
    virtual double FrameStep() const = 0;
    // The time music deadlines are measured in.
    virtual double RealTime() const = 0;
};

// The frame clock as sound sees it. Its steps are all capped, so real time is
// the clock time too: a long load does not count against the music's pause.
class TVClockSoundClock final : public SoundClock {
public:
    explicit TVClockSoundClock(const TVClock& clock) : m_clock(clock) {}
    double TotalTime() const override;
    double FrameStep() const override;
    double RealTime() const override;

private:
    const TVClock& m_clock;
};

// The timer of one running family: after the armed delay it posts the
// family's OnTimer to the main-thread queue. Destroying it ends its thread
// and waits for it.
class TVSoundTimer {
public:
    virtual ~TVSoundTimer() = default;
    // Replaces an armed delay, and cancels a firing whose post has not yet
    // been taken; a delay of 0 or less fires at once.
    virtual void Arm(std::int64_t delayMilliseconds) = 0;
    // Cancels an armed delay and a firing whose post has not yet been taken.
    virtual void Disarm() = 0;
    // Main thread: true once per firing; false for a post that a later Arm
    // overtook.
    virtual bool TakeFired() = 0;
};
using TVSoundTimerFactory = std::function<std::unique_ptr<TVSoundTimer>(snd::Familly& family)>;

// Called when a sequence has played all its loops (the music player).
class SequenceEndHandler {
public:
    virtual ~SequenceEndHandler() = default;
    virtual void OnSequenceEnded(snd::Sequence& sequence) = 0;
};

inline bool IsEffectLine(std::uint32_t line) { return line >= 1 && line <= 8; }
inline bool IsMusicLine(std::uint32_t line) { return line == 0 || line == 9; }

struct TVSoundContextDeps {
    TVEventRegistry& events;
    TVMainThreadQueue& queue;
    const SoundClock& clock;
    // Null: no output; sound is off.
    SoundOutput* output = nullptr;
    // Main-thread draws (value ranges, family picks); null: a generator of
    // the context's own.
    RandomSource* random = nullptr;
    // Draws of the bank walks, under the sound lock; null: one of its own.
    RandomSource* walkRandom = nullptr;
    // Null: scheduler threads.
    TVSoundTimerFactory timers;
};

class TVSoundContext {
public:
    explicit TVSoundContext(const TVSoundContextDeps& deps);
    ~TVSoundContext();
    TVSoundContext(const TVSoundContext&) = delete;
    TVSoundContext& operator=(const TVSoundContext&) = delete;

    TVEventRegistry& Events() const { return m_events; }
    TVMainThreadQueue& Queue() const { return m_queue; }
    const SoundClock& Clock() const { return m_clock; }
    SoundOutput* Output() const { return m_output; }
    audio::SoundLock& Lock() { return m_lock; }
    RandomSource& Random() { return *m_random; }
    // Walks of channels (streams made) and of silent voices (none made);
    // both under the sound lock.
    BankWalk& Walk() { return m_walk; }
    BankWalk& SilentWalk() { return m_silentWalk; }

    bool Enabled() const { return m_enabled.load(); }
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }

    bool SoundsOn() const { return m_sounds.load(); }
    bool MusicOn() const { return m_music.load(); }
    bool DiscMissing() const { return m_discMissing.load(); }
    void SetSoundsOn(bool on) { m_sounds.store(on); }
    void SetMusicOn(bool on) { m_music.store(on); }
    void SetDiscMissing(bool missing) { m_discMissing.store(missing); }
    // Lines 1 to 8 with Sounds off, 0 and 9 with Music off.
    bool LineSwitchedOff(std::uint32_t line) const;

    const TVNodeLocation& CurrentNode() const { return m_currentNode; }
    void SetCurrentNode(const TVNodeLocation& node) { m_currentNode = node; }

    // The family's timer: the factory's, or a scheduler thread.
    std::unique_ptr<TVSoundTimer> MakeTimer(snd::Familly& family);

    SequenceEndHandler* SequenceEnded() const { return m_sequenceEnded; }
    void SetSequenceEnded(SequenceEndHandler* handler) { m_sequenceEnded = handler; }

    // The running emitters, in the order they started (main thread).
    const std::vector<TVSoundEmitter*>& Emitters() const { return m_emitters; }
    void AddEmitter(TVSoundEmitter& emitter);
    void RemoveEmitter(TVSoundEmitter& emitter);

    // Under the sound lock: the channel that plays `handle` hears of its end.
    void RegisterChannel(audio::Handle handle, TVSoundChannel& channel);
    void UnregisterChannel(audio::Handle handle);
    // The sync procedure of every channel's streams.
    audio::SyncProc EndSync();
    // Any thread: takes the sound lock, then looks for the channel.
    void OnStreamEnd(audio::Handle handle, audio::SyncEvent event);

private:
    TVEventRegistry& m_events;
    TVMainThreadQueue& m_queue;
    const SoundClock& m_clock;
    SoundOutput* m_output;
    audio::SoundLock m_lock;
    std::unique_ptr<RandomSource> m_ownRandom;
    std::unique_ptr<RandomSource> m_ownWalkRandom;
    RandomSource* m_random;
    BankWalk m_walk;
    BankWalk m_silentWalk;
    TVSoundTimerFactory m_timers;
    std::atomic<bool> m_enabled;
    std::atomic<bool> m_sounds{false};
    std::atomic<bool> m_music{false};
    std::atomic<bool> m_discMissing{false};
    TVNodeLocation m_currentNode;
    SequenceEndHandler* m_sequenceEnded = nullptr;
    std::vector<TVSoundEmitter*> m_emitters;
    std::unordered_map<audio::Handle, TVSoundChannel*> m_channels;  // under m_lock
};

}  // namespace vt
