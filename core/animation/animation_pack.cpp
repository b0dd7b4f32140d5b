#include "core/animation/animation_pack.h"

#include <cmath>
#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

namespace {

// The least a track entry takes: type code, string count, flag.
constexpr std::uint64_t kMinTrackSize = 4 + 4 + 1;

}  // namespace

TAnimationPack::~TAnimationPack()
{
    // Tracks go in stream order, each telling its bindings as it goes.
    for (auto& track : m_tracks)
        track.reset();
}

void TAnimationPack::LoadFromStream(TVStream& stream)
{
    const float length = stream.ReadF32();
    const std::uint32_t count = stream.ReadU32();
    stream.RequireRecords(count, kMinTrackSize);
    std::vector<std::unique_ptr<TVAnimTrack>> tracks;
    tracks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t code = stream.ReadU32();
        std::unique_ptr<TVAnimTrack> track = CreateAnimTrack(code);
        if (!track)
            stream.Fail("unknown animation track type " + std::to_string(code));
        track->SetName(ReadString(stream));
        if (stream.ReadU8() != 0)
            track->ReadKeys(stream);
        tracks.push_back(std::move(track));
    }
    m_length = length;
    m_tracks = std::move(tracks);
}

TVAnimTrack& TAnimationPack::AddTrack(std::unique_ptr<TVAnimTrack> track)
{
    m_tracks.push_back(std::move(track));
    return *m_tracks.back();
}

TVAnimTrack* TAnimationPack::FindTrack(std::string_view name) const
{
    if (m_tracks.empty())
        return nullptr;
    if (name.empty())
        return m_tracks.front().get();
    for (const auto& track : m_tracks)
        if (track->Name() == name)
            return track.get();
    return nullptr;
}

float TAnimationPack::WrapTime(float t, float length)
{
    // The remainder of adding or subtracting the length until t lies in
    // [0, length), without a loop that a length of 0 would never leave.
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(t))
        return 0;
    double wrapped = std::fmod(static_cast<double>(t), static_cast<double>(length));
    if (wrapped < 0)
        wrapped += length;
    auto result = static_cast<float>(wrapped);
    if (result >= length || result < 0)
        result = 0;
    return result;
}

float TAnimationPack::Sample(bool apply, float t)
{
    const float wrapped = WrapTime(t, m_length);
    if (apply)
        ApplyAt(wrapped);
    return wrapped;
}

void TAnimationPack::ApplyAt(float t)
{
    for (const auto& track : m_tracks)
        track->Apply(t);
}

}  // namespace vt
