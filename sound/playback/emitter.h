#pragma once
// TVSoundEmitter: one playing instance of a sound. It owns the voice that
// plays the sound's bank entry and the decibel ramp that moves the voice's
// level, copies the sound's settings for the current node when it starts or
// is re-applied, counts the repetitions against the repeat limit, and swaps
// its voice between a channel and a silent voice when the Sounds setting
// changed.
//
// An emitter lives from Start until its posted removal runs on the main
// thread. Notifications reach the main thread through the queue's first list,
// removals through the second, so a removal runs after the notifications of
// the same tick.

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/object/event.h"
#include "sound/playback/decibel_ramp.h"
#include "sound/playback/voice.h"

namespace vt {

class SoundBankEntry;
class TVSoundContext;
namespace snd {
class Sound;
}

class TVSoundEmitter final : public TVEventTarget {
public:
    // Joins the context's emitter list.
    TVSoundEmitter(snd::Sound& sound, TVSoundContext& context);
    // Leaves it; frees the voice (its stream and cursor) and drops its posts.
    ~TVSoundEmitter();

    snd::Sound& Sound() const { return m_sound; }
    // The bank entry its voice walks, from Start on: the sound's at that
    // time, which the sound may since have left for another bank's.
    SoundBankEntry* Entry() const { return m_entry; }

    // A channel, or a silent voice when the sound is an effect and Sounds is
    // off; the settings of the current node; the voice plays.
    void Start();
    // The frame's step: the ramp, then a silent voice's timing, then the
    // next sample of a channel made ready. Not under the sound lock.
    void Update(double now, double step);
    void Pause();
    void Resume();
    // Fades out with the fade-out time; removal once it has ended.
    void Stop();
    // Ends now; removal posted.
    void Kill();
    void FadeOut(double seconds);
    // The extra level is added to the settings' volume; the voice moves there.
    void SetExtraLevel(double seconds, float decibels);
    // Settings again, stopping cancelled, and the level of the line's setting.
    void Reapply();
    void SetMute(bool muted);
    // The extra level new voices start with (the sound's kept level), before Start.
    void SetExtraLevelOnly(float decibels) { m_extraLevel = decibels; }
    // Its removal is posted: it plays no more and takes no more ends.
    bool IsFinished() const { return m_finished; }

    // The voice's ramp ended while it was stopping.
    void Finished(bool stopRequested);
    // A voice's sample ended: repetitions, kind switch, replay or finish.
    // Under the sound lock, on the mixer's thread or the main thread; a kind
    // switch happens on the main thread only.
    void OnVoiceEnded(VoiceEndReport report, bool switchKind);
    // A channel's end asks for a kind switch: the emitter takes it up on the
    // main thread.
    void PostVoiceSwitch();

    float Volume() const { return m_volume; }
    double FadeInTime() const { return m_fadeIn; }
    double FadeOutTime() const { return m_fadeOut; }
    std::int32_t RepeatLimit() const { return m_repeatLimit; }
    std::uint32_t Repetitions() const { return m_repetitions; }
    float ExtraLevel() const { return m_extraLevel; }
    // Volume plus extra level, within [-96, 0].
    float ClampedLevel() const;
    TVDecibelRamp& Ramp() { return m_ramp; }
    const TVDecibelRamp& Ramp() const { return m_ramp; }
    TVSoundVoice& Voice() const { return *m_voice; }

private:
    void CacheSettings();
    // Main thread, not under the sound lock: a channel opens its next sample.
    void PrepareNextSample();
    void Finish();
    void PostNotify();
    // The next sample; a walk that has none ends the voice's play.
    void ContinueVoice();
    void ReplayVoice();
    void PostRemoval();
    void SwapVoice(bool toSilent);
    // Posted handlers.
    void Remove();
    void OnSwitchPosted();

    snd::Sound& m_sound;
    TVSoundContext& m_context;
    float m_volume = 0;
    double m_fadeIn = 0;
    double m_fadeOut = 0;
    std::int32_t m_repeatLimit = 0;
    std::unique_ptr<TVSoundVoice> m_voice;
    std::uint32_t m_repetitions = 0;
    float m_extraLevel = 0;
    TVDecibelRamp m_ramp;
    SoundBankEntry* m_entry = nullptr;
    std::atomic<bool> m_finished{false};
};

}  // namespace vt
