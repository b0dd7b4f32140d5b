/*
 * Takes one stream from its source to the output. RunDecode fills the scratch without the lock,
 * CommitDecode moves it into the ring under the lock, MixInto resamples from the ring, and
 * PassMarker then decides whether the data wrapped or ended. Positions and markers count frames
 * since the ring was last cleared. MixInto stops at the front marker, so PassMarker has to pop it
 * before mixing can go on.
 */
#include "platform/audio/channel.h"

#include <algorithm>

namespace vt::audio::detail {
namespace {

// Linear interpolation between neighbouring source frames for the first
// `interpolated` output frames, then the held frame (the last one before data
// that does not follow) for the rest. `base` is the position's frame; returns
// how many source frames the position moved on.
template <std::uint32_t C>
std::uint64_t Resample(const float* base, std::uint32_t& phase, std::uint32_t sourceRate,
                       std::uint32_t outputRate, std::size_t frames, std::size_t interpolated, float gain,
                       float* out)
{
    if (sourceRate == outputRate && phase == 0) {
        const float* s = base;
        for (std::size_t k = 0; k < frames; ++k, s += C, out += 2) {
            out[0] += s[0] * gain;
            out[1] += s[C - 1] * gain;
        }
        return frames;
    }
    // The step of sourceRate / outputRate is kept as whole frames and an integer remainder, so no
    // rounding error builds up. From 48000 to 44100 these are 1 and 3900; the twelfth step brings
    // ph to 46800, which carries to 2700 and one extra source frame.
    const std::uint32_t whole = sourceRate / outputRate;
    const std::uint32_t part = sourceRate % outputRate;
    const float toFraction = 1.0f / static_cast<float>(outputRate);
    std::uint64_t j = 0;
    std::uint32_t ph = phase;
    auto advance = [&] {
        j += whole;
        ph += part;
        if (ph >= outputRate) {
            ph -= outputRate;
            ++j;
        }
    };
    std::size_t k = 0;
    for (; k < interpolated; ++k, advance(), out += 2) {
        const float* s = base + j * C;
        float f = static_cast<float>(ph) * toFraction;
        if constexpr (C == 1) {
            float v = (s[0] + (s[1] - s[0]) * f) * gain;
            out[0] += v;
            out[1] += v;
        } else {
            out[0] += (s[0] + (s[2] - s[0]) * f) * gain;
            out[1] += (s[1] + (s[3] - s[1]) * f) * gain;
        }
    }
    for (; k < frames; ++k, advance(), out += 2) {
        const float* s = base + j * C;
        out[0] += s[0] * gain;
        out[1] += s[C - 1] * gain;
    }
    phase = ph;
    return j;
}

}  // namespace

Channel::Channel(Handle h, std::unique_ptr<FrameSource> src, std::uint32_t rate,
                 std::uint32_t outRate, std::optional<std::uint64_t> frames, bool loops)
    : handle(h),
      source(std::move(src)),
      sourceRate(rate),
      outputRate(outRate),
      lengthFrames(frames),
      loop(loops),
      ring(source->Channels())
{
}

void Channel::Restart()
{
    ring.Clear();
    frame = 0;
    phase = 0;
    passStart = 0;
    ended = false;
    exhausted = false;
    rewindPending = true;
    ++generation;
}

bool Channel::WantsDecode() const
{
    if (busy || ended)
        return false;
    if (rewindPending)
        return true;
    return !exhausted && !ring.MarkersFull() && ring.Room(frame) >= kMinDecodeFrames;
}

std::uint64_t Channel::FramesBefore(std::uint64_t limit) const
{
    if (frame >= limit)
        return 0;
    // Finds the fewest output frames n with n * sourceRate + phase >= (limit - frame) *
    // outputRate. Three source frames at 22050 into 44100 make 132300 units, so 6 output frames;
    // with phase already at 22050 it is 5.
    std::uint64_t distance = (limit - frame) * outputRate - phase;
    return (distance + sourceRate - 1) / sourceRate;
}

std::optional<std::uint64_t> Channel::FramesToMarker() const
{
    const FrameRing::Marker* marker = ring.FrontMarker();
    if (marker == nullptr)
        return std::nullopt;
    return FramesBefore(marker->at);
}

std::size_t Channel::MixInto(float* out, std::size_t frames, float gain)
{
    const FrameRing::Marker* marker = ring.FrontMarker();
    std::size_t count = 0;
    std::size_t interpolated = 0;
    if (marker != nullptr) {
        count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, FramesBefore(marker->at)));
        // Across a wrap the next pass's first frame follows; at a real end
        // nothing does, and the last frame is held instead.
        bool continues = loop && !marker->final && ring.Written() > marker->at;
        // With a real end at marker 3 and 22050 going into 44100, count is 6 and interpolated is
        // 4, so the last two output frames hold source frame 2. The test for 0 keeps at - 1 from
        // wrapping around.
        interpolated = continues || marker->at == 0
                           ? count
                           : static_cast<std::size_t>(
                                 std::min<std::uint64_t>(count, FramesBefore(marker->at - 1)));
    } else if (ring.Written() > 0) {
        // Interpolation reads the frame after the current one, so without a marker the last
        // written frame has to wait until its successor has arrived.
        count = static_cast<std::size_t>(
            std::min<std::uint64_t>(frames, FramesBefore(ring.Written() - 1)));
        interpolated = count;
    }
    if (count == 0)
        return 0;
    const float* base = ring.Frame(frame);
    if (Channels() == 1)
        frame += Resample<1>(base, phase, sourceRate, outputRate, count, interpolated, gain, out);
    else
        frame += Resample<2>(base, phase, sourceRate, outputRate, count, interpolated, gain, out);
    return count;
}

MarkerPassed Channel::PassMarker()
{
    const FrameRing::Marker* marker = ring.FrontMarker();
    if (marker == nullptr || frame < marker->at)
        return MarkerPassed::None;
    FrameRing::Marker passed = *marker;
    ring.PopMarker();
    // The loop flag is read here and not at decoding, so switching it off ends the stream at this
    // marker even when the next pass is already in the ring.
    if (loop && !passed.final) {
        passStart = passed.at;
        return MarkerPassed::Wrapped;
    }
    // When the source rate is the higher one, a step can land past the marker. Pulling the
    // position back makes it report just the frames the pass had.
    frame = passed.at;
    phase = 0;
    state = ChannelState::Stopped;
    ended = true;
    return MarkerPassed::Ended;
}

void RunDecode(Channel& channel, bool rewind, std::uint64_t room, std::size_t markerRoom)
{
    DecodeScratch& s = channel.scratch;
    FrameSource& source = *channel.source;
    const std::uint32_t c = source.Channels();
    s.count = 0;
    s.markers.clear();
    s.exhausted = false;
    if (rewind) {
        s.passFrames = 0;
        if (!source.Rewind()) {
            // A failed rewind leaves a single final marker at 0, so the stream ends when it is
            // next mixed instead of playing silence for ever.
            s.markers.push_back({0, true});
            s.exhausted = true;
            return;
        }
    }
    const std::size_t most = static_cast<std::size_t>(std::min<std::uint64_t>(room, kMaxDecodeFrames));
    if (s.capacity < most * c) {
        s.frames = std::make_unique_for_overwrite<float[]>(most * c);
        s.capacity = most * c;
    }
    while (s.count < most && s.markers.size() < markerRoom) {
        auto decoded = source.Decode(std::span(s.frames.get() + s.count * c, (most - s.count) * c));
        s.count += decoded.frames;
        s.passFrames += decoded.frames;
        if (decoded.ended) {
            // An empty pass counts as final, or the loop would add markers that have no frames
            // between them. A 3000-frame file with room for 8192 gives markers at 3000 and 6000
            // and leaves passFrames at 2192 for the next job.
            bool final = !source.CanLoop() || s.passFrames == 0 || !source.Rewind();
            s.markers.push_back({s.count, final});
            s.passFrames = 0;
            if (final) {
                s.exhausted = true;
                break;
            }
        } else if (decoded.frames == 0) {
            break;
        }
    }
}

void CommitDecode(Channel& channel)
{
    DecodeScratch& s = channel.scratch;
    const std::uint64_t base = channel.ring.Written();
    for (const auto& marker : s.markers)
        channel.ring.PushMarker({base + marker.at, marker.final});
    channel.ring.Push(s.frames.get(), s.count);
    if (s.exhausted)
        channel.exhausted = true;
    s.count = 0;
    s.markers.clear();
}

}  // namespace vt::audio::detail
