/*
 * Keeps the frames in a buffer of twice kCapacity and writes each one to both halves, so that a
 * reader near the end of the first half can run on without a split. m_written only grows until
 * Clear, and Push relies on its caller having asked Room first.
 */
#include "platform/audio/frame_ring.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vt::audio::detail {

FrameRing::FrameRing(std::uint32_t channels)
    : m_channels(channels), m_data(std::make_unique_for_overwrite<float[]>(std::size_t{2} * kCapacity * channels))
{
}

std::uint64_t FrameRing::Room(std::uint64_t keepFrom) const
{
    // One slot stays free so that the frame after the last one read (which
    // interpolation looks at) is never overwritten.
    std::uint64_t limit = keepFrom + kCapacity - 1;
    return limit > m_written ? limit - m_written : 0;
}

void FrameRing::Push(const float* frames, std::size_t count)
{
    const std::size_t frameBytes = std::size_t{m_channels} * sizeof(float);
    while (count > 0) {
        // The low bits of the running count give the slot. With 16000 frames written, pushing 1000
        // copies 384 up to the end and then 616 from slot 0.
        std::size_t slot = m_written & (kCapacity - 1);
        std::size_t run = std::min<std::size_t>(count, kCapacity - slot);
        std::memcpy(m_data.get() + slot * m_channels, frames, run * frameBytes);
        std::memcpy(m_data.get() + (slot + kCapacity) * m_channels, frames, run * frameBytes);
        frames += run * m_channels;
        count -= run;
        m_written += run;
    }
}

void FrameRing::PushMarker(Marker marker)
{
    assert(!MarkersFull());
    m_markers[(m_markerFront + m_markerCount) % kMaxMarkers] = marker;
    ++m_markerCount;
}

void FrameRing::PopMarker()
{
    assert(m_markerCount > 0);
    m_markerFront = (m_markerFront + 1) % kMaxMarkers;
    --m_markerCount;
}

void FrameRing::Clear()
{
    m_written = 0;
    m_markerFront = 0;
    m_markerCount = 0;
}

}  // namespace vt::audio::detail
