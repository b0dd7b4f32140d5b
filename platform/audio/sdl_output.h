#pragma once
// The default SDL2 audio device, fed by queueing: no SDL callback runs our
// code, so nothing is ever decoded or mixed on SDL's thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vt::audio::detail {

class SdlOutput {
public:
    // Stereo float frames at `rate`; SDL converts to whatever the device
    // takes. Null when SDL's audio or the device cannot be opened.
    static std::unique_ptr<SdlOutput> Open(std::uint32_t rate);
    // Takes over a device that SDL opened.
    explicit SdlOutput(std::uint32_t device) : m_device(device) {}
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    void Queue(std::span<const float> stereoFrames);
    std::size_t QueuedFrames() const;
    void SetPaused(bool paused);

private:
    std::uint32_t m_device;
};

}  // namespace vt::audio::detail
