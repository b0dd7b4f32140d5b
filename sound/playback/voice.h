#pragma once
// The voices of an emitter: a TVSoundChannel plays its sound's bank entry
// through the audio output, sample after sample; a TVVirtualVoice walks the
// same entry without making a sound, keeping the timing from the frame clock
// (effect sounds while the Sounds setting is off). An emitter swaps one kind
// for the other at a sample's end when the setting has changed.
//
// Levels are in dB. A voice's level follows its emitter's ramp; a muted voice
// keeps its level but plays at kMutedDb.
//
// Threads: every operation runs under the sound lock (each takes it). A
// channel's end procedure runs on the mixer's thread; it chains the next
// sample there, so that samples follow each other without a gap, and posts
// everything that would change the emitter's voice to the main thread. No
// voice is ever freed inside its own end procedure. The next sample is
// opened ahead on the main thread (its file read, its first frames decoded),
// so that the end procedure only switches to it: on slow media an opening
// inside the mixer's period is a drop-out.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/audio/audio_types.h"
#include "sound/bank/sb0_bank.h"

namespace vt {

class TVSoundContext;
class TVSoundEmitter;

// How a voice's sample ended, as its emitter hears it.
enum class VoiceEndReport : std::uint8_t {
    // A repeating part of the tree goes on.
    Repeating = 0,
    // The sample ended and nothing repeats.
    Ended = 1,
    // A looping sample at the end of everything.
    RepeatingAtLast = 2,
};

// What a voice of the other kind takes over.
struct VoiceHandover {
    std::unique_ptr<PlayCursor> root;
    float level = 0;
    bool stopping = false;
    bool stopRequested = false;
    bool rampRunning = false;
};

class TVSoundVoice {
public:
    virtual ~TVSoundVoice();
    TVSoundVoice(const TVSoundVoice&) = delete;
    TVSoundVoice& operator=(const TVSoundVoice&) = delete;

    virtual bool IsSilent() const = 0;

    // Starts the walk from the root, with the emitter's fade-in.
    virtual void Play() = 0;
    // The walk again from the root.
    virtual void Replay() = 0;
    // The next sample of the walk.
    virtual void Continue() = 0;
    // The emitter's ramp reached its target.
    void OnRampEnd();
    virtual void SetLevel(float decibels) = 0;
    virtual void FadeTo(double seconds, float decibels) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Each returns whether the voice finished at once; otherwise its
    // fade-out ramp is running and its end reports the finish.
    bool Stop();
    virtual bool StopWithFade(double seconds) = 0;
    virtual bool StopNow() = 0;
    virtual void SetMute(bool muted) = 0;
    virtual void CancelStopping() { m_stopping = false; }

    // Stops at once and gives its cursor, level and stop state away.
    virtual VoiceHandover Surrender() = 0;
    // The current sample's deepest cursor starts over: the looping sample
    // that was playing plays again on the next step of the walk.
    void RewindLastSample();
    // The same, only when the sample that ended loops and its loop goes on.
    void RewindLoopingSample();

    bool Muted() const { return m_muted; }
    bool Stopping() const { return m_stopping; }
    bool StopRequested() const { return m_stopRequested; }
    bool RampRunning() const { return m_rampRunning; }
    float Level() const { return m_level; }
    bool HasSample() const { return m_source != nullptr; }
    const PlayCursor* Root() const { return m_root.get(); }

protected:
    TVSoundVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                 std::unique_ptr<PlayCursor> root);
    TVSoundVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                 VoiceHandover handover);

    struct ChainState {
        bool repeating = false;
        bool allLast = true;
        PlayCursor* deepest = nullptr;
        VoiceEndReport Report() const;
    };
    ChainState WalkChain() const;
    VoiceHandover TakeHandover();
    // The cursor chain was changed other than by the voice's own walk.
    virtual void ChainChanged() {}

    TVSoundEmitter& m_emitter;
    SoundBankEntry& m_entry;
    TVSoundContext& m_context;
    std::unique_ptr<PlayCursor> m_root;
    std::unique_ptr<SampleSource> m_source;
    bool m_stopping = false;
    bool m_stopRequested = false;
    bool m_muted = false;
    bool m_rampRunning = false;
    float m_level = 0;
};

class TVSoundChannel final : public TVSoundVoice {
public:
    TVSoundChannel(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                   std::unique_ptr<PlayCursor> root);
    // Takes over a silent voice's walk, unmuted.
    TVSoundChannel(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                   VoiceHandover handover);
    ~TVSoundChannel() override;

    bool IsSilent() const override { return false; }
    void Play() override;
    void Replay() override;
    void Continue() override;
    void SetLevel(float decibels) override;
    void FadeTo(double seconds, float decibels) override;
    void Pause() override;
    void Resume() override;
    bool StopWithFade(double seconds) override;
    bool StopNow() override;
    void SetMute(bool muted) override;
    VoiceHandover Surrender() override;

    // The end procedure, under the sound lock (the context's directory calls
    // it with the stream that wrapped or ended, as the mixer saw it).
    void OnStreamEnd(audio::Handle handle, audio::SyncEvent event);
    // Main thread: the kind switch this channel's end asked for, once; none
    // when the channel was started again meanwhile.
    std::optional<VoiceEndReport> TakePendingSwitch();

    audio::Handle StreamHandle() const { return m_handle; }
    bool IsPlaying() const;

    // Main thread, not holding the sound lock: takes the walk's next step on
    // a copy of the cursor chain and opens that sample's stream, without the
    // lock, so that the end procedure finds it ready. Kept only while the
    // chain has not moved meanwhile. Nothing to do while the sample loops on,
    // while muted (its end goes to the main thread) or with one ready.
    void PrepareNext();
    bool HasPreparedSample() const;

private:
    struct PreparedSample {
        // The copy of the chain, walked one step on.
        std::unique_ptr<PlayCursor> walked;
        // Its sample; none when the tree has no more.
        std::unique_ptr<SampleSource> source;
    };

    void ChainChanged() override { DropPrepared(); }
    void DropPrepared();
    void FreeSource(std::unique_ptr<SampleSource> source);
    // Frees the stream, if any, and the sample source.
    void Release();
    void Rewind();
    // The walk's next sample, attached; false when the tree has no more.
    bool NextSample();
    void Attach();
    float VolumeFor(float decibels) const;
    void StartAgain();

    audio::Handle m_handle = 0;
    audio::SyncHandle m_sync = 0;
    std::optional<VoiceEndReport> m_pendingSwitch;
    std::optional<PreparedSample> m_prepared;
    // Moves on whenever the chain changes or the prepared sample goes, so
    // that a preparation that ran across that moment is thrown away.
    std::uint64_t m_walkGeneration = 0;
};

class TVVirtualVoice final : public TVSoundVoice {
public:
    TVVirtualVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                   std::unique_ptr<PlayCursor> root);
    // Takes over a channel's walk, muted.
    TVVirtualVoice(TVSoundEmitter& emitter, SoundBankEntry& entry, TVSoundContext& context,
                   VoiceHandover handover);

    bool IsSilent() const override { return true; }
    void Play() override;
    void Replay() override;
    void Continue() override;
    void SetLevel(float decibels) override;
    void FadeTo(double seconds, float decibels) override;
    void Pause() override { m_paused = true; }
    void Resume() override { m_paused = false; }
    bool StopWithFade(double seconds) override;
    bool StopNow() override;
    void SetMute(bool muted) override { m_muted = muted; }
    void CancelStopping() override {}
    VoiceHandover Surrender() override;

    // The frame's step (main thread). An unmuted voice at the end of a
    // sample returns the report for its emitter's kind switch; a muted one
    // chains on by itself.
    std::optional<VoiceEndReport> Tick(double step);

    bool Running() const { return m_running; }
    double Elapsed() const { return m_elapsed; }

private:
    bool NextSample();

    double m_elapsed = 0;
    bool m_running = false;
    bool m_paused = false;
};

}  // namespace vt
