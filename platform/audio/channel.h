#pragma once
// One stream inside the mixer: its source, the ring of frames decoded ahead,
// its place in them (a frame and a phase counted in output-rate units, so the
// position after any number of frames is exact and resampling repeatable),
// and its state. Fields marked "mixer lock" are only
// touched under the mixer's lock; the decode part belongs to whichever thread
// set `busy`, and is used without the lock.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_types.h"
#include "platform/audio/frame_ring.h"
#include "platform/audio/frame_source.h"

namespace vt::audio::detail {

// The most frames one decode job adds, so that every stream gets its turn.
inline constexpr std::size_t kMaxDecodeFrames = 8192;
// A ring with less room than this is left alone until the mixer has used more.
inline constexpr std::size_t kMinDecodeFrames = 1024;

struct SyncEntry {
    SyncHandle id = 0;
    SyncProc proc;
};

// What a decode job produced, waiting to be put into the ring.
struct DecodeScratch {
    // Room for `capacity` floats, not initialised: only `count` frames are used.
    std::unique_ptr<float[]> frames;
    std::size_t capacity = 0;
    std::size_t count = 0;
    // `at` counts from the first frame of this job.
    std::vector<FrameRing::Marker> markers;
    bool exhausted = false;
    // Frames decoded since the data last began, across jobs; a pass of none
    // means the data is empty and must not loop.
    std::uint64_t passFrames = 0;
};

enum class MarkerPassed { None, Wrapped, Ended };

class Channel {
public:
    Channel(Handle handle, std::unique_ptr<FrameSource> source, std::uint32_t sourceRate,
            std::uint32_t outputRate, std::optional<std::uint64_t> lengthFrames, bool loop);

    const Handle handle;
    const std::unique_ptr<FrameSource> source;
    const std::uint32_t sourceRate;
    const std::uint32_t outputRate;
    // None for a user stream, whose length nobody knows.
    const std::optional<std::uint64_t> lengthFrames;

    // Mixer lock.
    bool loop;
    float volume = 1.0f;
    ChannelState state = ChannelState::Stopped;
    // Played to its real end: playing it again starts over.
    bool ended = false;
    FrameRing ring;
    std::uint64_t frame = 0;
    // How far past `frame` the position is, in 1/outputRate of a frame.
    std::uint32_t phase = 0;
    // The frame at which the current pass over the data began.
    std::uint64_t passStart = 0;
    bool busy = false;
    bool freed = false;
    bool rewindPending = false;
    bool exhausted = false;
    // Changes whenever the ring is emptied, so a decode job that ran across
    // that moment throws its frames away.
    std::uint32_t generation = 0;
    std::vector<SyncEntry> syncs;

    // Decode owner.
    DecodeScratch scratch;

    std::uint32_t Channels() const { return ring.Channels(); }
    std::uint32_t BytesPerFrame() const { return Channels() * 2; }
    std::uint64_t PositionFrames() const { return frame - passStart; }

    // Nothing has been played since the data was (re)started.
    bool AtStart() const { return frame == 0 && phase == 0 && passStart == 0 && !ended; }
    // Empties the ring and asks the decoder for the data from its start.
    void Restart();
    bool WantsDecode() const;

    // Output frames until the position reaches source frame `limit`.
    std::uint64_t FramesBefore(std::uint64_t limit) const;
    // Output frames until the next marker, if the ring holds one.
    std::optional<std::uint64_t> FramesToMarker() const;
    // Adds up to `frames` output frames, scaled by `gain`, into the stereo
    // `out`; stops early, at the marker or where the ring runs dry. Returns the
    // frames mixed.
    std::size_t MixInto(float* out, std::size_t frames, float gain);
    // Acts on the marker once the position has reached it.
    MarkerPassed PassMarker();
};

// Decodes up to `room` frames into the channel's scratch, without the lock.
void RunDecode(Channel& channel, bool rewind, std::uint64_t room, std::size_t markerRoom);
// Moves the scratch into the ring, under the lock.
void CommitDecode(Channel& channel);

}  // namespace vt::audio::detail
