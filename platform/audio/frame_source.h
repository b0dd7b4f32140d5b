#pragma once
// Where a stream's float frames come from: the PCM data of a WAV file read
// through the user's file procedures, or the user's fill procedure. Only one
// thread at a time uses a source (the mixer's busy flag says which).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/audio_types.h"
#include "platform/audio/wav_format.h"

namespace vt::audio::detail {

class FrameSource {
public:
    struct Decoded {
        std::size_t frames = 0;
        // The data has ended after these frames.
        bool ended = false;
    };

    virtual ~FrameSource() = default;
    // Channels of the frames delivered.
    virtual std::uint32_t Channels() const = 0;
    // Fills up to out.size() / Channels() frames; a result of no frames that
    // has not ended means nothing is available yet.
    virtual Decoded Decode(std::span<float> out) = 0;
    // Goes back to the first frame; false when that is impossible.
    virtual bool Rewind() = 0;
    // Whether the data can be played again from its start after it ends.
    virtual bool CanLoop() const = 0;
    // Calls the user's close procedure; only the first call does.
    virtual void Close() = 0;
};

std::unique_ptr<FrameSource> MakeWavSource(std::unique_ptr<UserFile> file, const WavFormat& format,
                                           bool mono);
// A user stream of 16-bit samples.
std::unique_ptr<FrameSource> MakeFillerSource(std::unique_ptr<StreamFiller> filler,
                                              std::uint32_t channels);

}  // namespace vt::audio::detail
