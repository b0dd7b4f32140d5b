#include "platform/audio/sdl_output.h"

#include <SDL.h>

namespace vt::audio::detail {

std::unique_ptr<SdlOutput> SdlOutput::Open(std::uint32_t rate)
{
    // SDL's event loop, which the audio subsystem starts, would otherwise take
    // SIGINT and SIGTERM for a quit event that nobody here polls, and the
    // program would no longer end when asked to. The program handles them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Reference-counted by SDL, so several mixers (or tests) can each hold it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlOutput>(device);
}

SdlOutput::~SdlOutput()
{
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::Queue(std::span<const float> stereoFrames)
{
    SDL_QueueAudio(m_device, stereoFrames.data(), static_cast<Uint32>(stereoFrames.size_bytes()));
}

std::size_t SdlOutput::QueuedFrames() const
{
    return SDL_GetQueuedAudioSize(m_device) / (2 * sizeof(float));
}

void SdlOutput::SetPaused(bool paused) { SDL_PauseAudioDevice(m_device, paused ? 1 : 0); }

}  // namespace vt::audio::detail
