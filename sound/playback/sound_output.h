#pragma once
// The channel operations the voices make on the audio output, behind an
// interface so that tests can record them. The production output forwards to
// the mixer; the mixer also makes the streams of the bank walks.

#include <cstdint>

#include "platform/audio/audio_types.h"

namespace vt {

namespace audio {
class Mixer;
}

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // The mixer that makes the walks' sample streams; null: samples come
    // without streams (nothing is heard).
    virtual audio::Mixer* StreamMaker() = 0;

    virtual bool StreamFree(audio::Handle handle) = 0;
    virtual bool Play(audio::Handle handle, bool restart) = 0;
    virtual bool Stop(audio::Handle handle) = 0;
    virtual bool Pause(audio::Handle handle) = 0;
    virtual audio::ChannelState IsActive(audio::Handle handle) = 0;
    virtual bool SetVolume(audio::Handle handle, float volume) = 0;
    virtual bool SetLooping(audio::Handle handle, bool loop) = 0;
    // `proc` runs at every end and every wrap of the stream, on the mixer's
    // thread (or the thread that renders without a device).
    virtual audio::SyncHandle SetEndSync(audio::Handle handle, audio::SyncProc proc) = 0;
    virtual bool RemoveSync(audio::Handle handle, audio::SyncHandle sync) = 0;
};

class MixerSoundOutput final : public SoundOutput {
public:
    explicit MixerSoundOutput(audio::Mixer& mixer) : m_mixer(mixer) {}

    audio::Mixer* StreamMaker() override { return &m_mixer; }
    bool StreamFree(audio::Handle handle) override;
    bool Play(audio::Handle handle, bool restart) override;
    bool Stop(audio::Handle handle) override;
    bool Pause(audio::Handle handle) override;
    audio::ChannelState IsActive(audio::Handle handle) override;
    bool SetVolume(audio::Handle handle, float volume) override;
    bool SetLooping(audio::Handle handle, bool loop) override;
    audio::SyncHandle SetEndSync(audio::Handle handle, audio::SyncProc proc) override;
    bool RemoveSync(audio::Handle handle, audio::SyncHandle sync) override;

private:
    audio::Mixer& m_mixer;
};

}  // namespace vt
