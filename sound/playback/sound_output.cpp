/*
 * Forwards each channel operation to the mixer and hands its result back unchanged. No state is
 * kept besides the mixer reference, so the mixer must outlive this object.
 */
#include "sound/playback/sound_output.h"

#include <utility>

#include "platform/audio/mixer.h"

namespace vt {

bool MixerSoundOutput::StreamFree(audio::Handle handle) { return m_mixer.StreamFree(handle); }

bool MixerSoundOutput::Play(audio::Handle handle, bool restart) { return m_mixer.ChannelPlay(handle, restart); }

bool MixerSoundOutput::Stop(audio::Handle handle) { return m_mixer.ChannelStop(handle); }

bool MixerSoundOutput::Pause(audio::Handle handle) { return m_mixer.ChannelPause(handle); }

audio::ChannelState MixerSoundOutput::IsActive(audio::Handle handle) { return m_mixer.ChannelIsActive(handle); }

bool MixerSoundOutput::SetVolume(audio::Handle handle, float volume)
{
    // The volume is passed on as it comes, with no clamping or conversion from decibels here.
    return m_mixer.ChannelSetAttribute(handle, audio::Attribute::Volume, volume);
}

bool MixerSoundOutput::SetLooping(audio::Handle handle, bool loop) { return m_mixer.ChannelSetLooping(handle, loop); }

audio::SyncHandle MixerSoundOutput::SetEndSync(audio::Handle handle, audio::SyncProc proc)
{
    // The procedure arrives by value and is moved on, which spares a copy. The returned handle is
    // what RemoveSync needs later.
    return m_mixer.ChannelSetSync(handle, audio::SyncType::End, 0, std::move(proc));
}

bool MixerSoundOutput::RemoveSync(audio::Handle handle, audio::SyncHandle sync)
{
    return m_mixer.ChannelRemoveSync(handle, sync);
}

}  // namespace vt
