#pragma once
// The decoded frames of one stream, between the decoding thread that writes
// them and the mixer that reads them, with the places where the stream's data
// ended (its loop wraps and its real end) marked in the same frame count.
// Not synchronised: the mixer guards it with its lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vt::audio::detail {

class FrameRing {
public:
    // Capacity in frames, a power of two.
    static constexpr std::uint32_t kCapacity = 16384;
    static constexpr std::size_t kMaxMarkers = 8;

    struct Marker {
        // The frame count at which the data ended: the first frame after it
        // belongs to the next pass over the data.
        std::uint64_t at = 0;
        // Nothing follows: the data cannot be played again from its start.
        bool final = false;
    };

    explicit FrameRing(std::uint32_t channels);

    std::uint32_t Channels() const { return m_channels; }
    // Frames written since the last Clear; frame indices count from there.
    std::uint64_t Written() const { return m_written; }
    // How many frames may still be written while frame `keepFrom` and every
    // later one must stay readable.
    std::uint64_t Room(std::uint64_t keepFrom) const;
    void Push(const float* frames, std::size_t count);
    // The frame at `index`; the frames after it follow contiguously for up to
    // kCapacity frames, whatever the index, because the storage is mirrored.
    const float* Frame(std::uint64_t index) const
    {
        return m_data.get() + (index & (kCapacity - 1)) * m_channels;
    }

    bool MarkersFull() const { return m_markerCount == kMaxMarkers; }
    std::size_t MarkerRoom() const { return kMaxMarkers - m_markerCount; }
    void PushMarker(Marker marker);
    const Marker* FrontMarker() const
    {
        return m_markerCount == 0 ? nullptr : &m_markers[m_markerFront];
    }
    void PopMarker();

    void Clear();

private:
    std::uint32_t m_channels;
    // Left uninitialised: only written frames are ever read.
    std::unique_ptr<float[]> m_data;
    std::uint64_t m_written = 0;
    std::array<Marker, kMaxMarkers> m_markers{};
    std::size_t m_markerFront = 0;
    std::size_t m_markerCount = 0;
};

}  // namespace vt::audio::detail
