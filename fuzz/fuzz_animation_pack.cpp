// Reads the input as an animation pack and, when it loads, plays every track
// forward, backward and at odd times into targets of the tracks' widths.
#include <array>
#include <limits>

#include "core/animation/animation_pack.h"
#include "fuzz/fuzz_target.h"
#include "testkit/animation_writer.h"

// Loads a pack from the raw bytes and gives up on the input when the load throws a stream error;
// otherwise hooks the tracks to a buffer and drives the pack through Sample and ApplyAt. Targets
// go in before the first sample so that playback has somewhere to write. The sampled values are
// not checked, so a failure shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.bin");
    vt::TAnimationPack pack;
    try {
        pack.LoadFromStream(stream);
    } catch (const vt::TVStreamError&) {
        return 0;
    }
    // All tracks share this buffer and overwrite one another; its contents are never read back.
    std::array<float, 4> slot{};
    for (std::size_t i = 0; i < pack.TrackCount(); ++i)
        pack.Track(i)->AddTarget(slot.data());
    const float odd[] = {-1.0f, 0.0f, 0.5f, 1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    // Steps 0, 0.37 and so on to about 3.7, past the first seed's length of 2; the backward loop
    // below ends near -0.77, before the start.
    for (float t = 0; t < 4; t += 0.37f)
        pack.Sample(true, t);
    for (float t = 4; t > -1; t -= 0.53f)
        pack.ApplyAt(t);
    for (float t : odd) {
        pack.Sample(true, t);
        pack.ApplyAt(t);
        float value = 0;
        if (vt::TVAnimTrack* first = pack.FindTrack(""))
            first->GetValueAt(value, t);
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    AnimPackData every;
    every.length = 2;
    for (std::uint32_t code = 0; code < vt::kAnimTrackKindCount; ++code) {
        AnimTrackData track;
        track.code = code;
        track.name = std::string("t").append(std::to_string(code));
        track.keys = {{0, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, 0.2f, 0.3f},
                      {1, {2, 1, 0, 1}, {}, {}, 0, 0},
                      {2, {0, 0, 1, 0}, {}, {}, 0.5f, 0.5f}};
        every.tracks.push_back(track);
    }
    AnimPackData empty;
    empty.tracks = {AnimTrackData{4, "", false, {}, std::nullopt}};
    return {AnimationPackBytes(every), AnimationPackBytes(empty)};
}
