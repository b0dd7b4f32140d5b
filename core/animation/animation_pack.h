#pragma once
// TAnimationPack: a named set of keyframe tracks of a given length, read from
// the game's data and shared by whoever plays it (pack interpolators, clip
// players) through its reference count.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "core/animation/animation_track.h"
#include "core/object/resource.h"

namespace vt {

class TAnimationPack final : public TVResource {
public:
    TAnimationPack() = default;
    ~TAnimationPack() override;

    // Stream form: length (f32 seconds), track count (u32), then per track
    // its type code (u32, 0..12), name (plain string), a u8 flag and, when the
    // flag is not 0, the track's keys. The tracks replace the old ones only
    // when the whole pack was read; a short stream, an unknown type code or a
    // bad key throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;

    float Length() const { return m_length; }
    void SetLength(float seconds) { m_length = seconds; }

    std::size_t TrackCount() const { return m_tracks.size(); }
    TVAnimTrack* Track(std::size_t index) const { return index < m_tracks.size() ? m_tracks[index].get() : nullptr; }
    TVAnimTrack& AddTrack(std::unique_ptr<TVAnimTrack> track);

    // An empty name gives the first track; otherwise the first track of
    // exactly that name; nullptr when none.
    TVAnimTrack* FindTrack(std::string_view name) const;

    // Wraps t into [0, length) and, when `apply` is set, applies every track
    // at it in order. Returns the wrapped time. A pack without a positive,
    // finite length (or a time that is not finite) samples at 0.
    float Sample(bool apply, float t);
    // Applies every track at t as it is, without wrapping (the end pose of a
    // clip that plays once lies at its length, which Sample wraps to 0).
    void ApplyAt(float t);

    // The time Sample applies for t.
    static float WrapTime(float t, float length);

private:
    float m_length = 0;
    std::vector<std::unique_ptr<TVAnimTrack>> m_tracks;
};

}  // namespace vt
