#pragma once
// The attribute streams of a particle system: one array per attribute, found
// by a 32-bit stream id, element i belonging to particle i. Every stream of a
// system holds room for the description's maximum count, and the per-particle
// streams hold as many elements as the system has live particles; removing
// the dead compacts each stream alike, so the arrays stay aligned.
//
// The dead list is a stream of its own kind: the indices of the particles
// that died this frame, kept sorted and each once, so that a particle killed
// twice (by a lifetime and a plane in one frame) is removed once and no
// living one with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/math/math_quaternion.h"
#include "core/math/math_vector.h"

namespace vt {

class TVStream;

// The ids the particle parts share.
namespace particle_stream {
inline constexpr std::uint32_t kPosition = 0x41A00B40;
inline constexpr std::uint32_t kZeroed = 0x41A00B41;
inline constexpr std::uint32_t kAcceleration = 0x41A00B42;
inline constexpr std::uint32_t kVelocity = 0x41A00B43;
inline constexpr std::uint32_t kDeadList = 0x45700658;
inline constexpr std::uint32_t kScale = 0x49C001CE;
inline constexpr std::uint32_t kRotation = 0x49C001CF;
inline constexpr std::uint32_t kAttachment = 0x49C001C1;
inline constexpr std::uint32_t kMeshTag = 0x51D00126;
inline constexpr std::uint32_t kPreviousPosition = 0x5970000E;
// Ours, beside the game's: what the modifiers and the orbital force keep per
// particle.
inline constexpr std::uint32_t kLifetime = 0x45700659;
inline constexpr std::uint32_t kOrbit = 0x4570065A;
}  // namespace particle_stream

// The per-particle record of the sphere attachment (code 2): the object key
// the particle belongs to, a value that grows while the particle sits at the
// centre, the point it is held around and the radius it is held at.
struct TVAttachmentRecord {
    std::uint32_t key = 0;
    float growth = 0;
    Vector3 point;
    float radius = 0;
};
static_assert(sizeof(TVAttachmentRecord) == 24);

// The orbital force's per-particle orbit: the plane's two axes, the radius,
// the phase and the angular speed.
struct TVOrbitRecord {
    Vector3 u;
    Vector3 v;
    float radius = 0;
    float phase = 0;
    float speed = 0;
};
static_assert(sizeof(TVOrbitRecord) == 36);

class TVParticleStream {
public:
    // Fixed-size elements of `elementSize` bytes, room for `capacity`.
    TVParticleStream(std::uint32_t id, std::uint32_t elementSize, std::uint32_t capacity);
    virtual ~TVParticleStream() = default;
    virtual std::unique_ptr<TVParticleStream> Clone() const;

    std::uint32_t Id() const { return m_id; }
    std::uint32_t ElementSize() const { return m_elementSize; }
    std::uint32_t Capacity() const { return m_capacity; }
    std::uint32_t Count() const { return m_count; }
    // Within 0 .. capacity; new elements are zero.
    virtual void SetCount(std::uint32_t count);
    // Compacts: the elements at the sorted, distinct `dead` indices go, the
    // others keep their order.
    virtual void Remove(std::span<const std::uint32_t> dead);
    // The saved elements: `live` of them, element after element. The caller
    // has checked that the bytes are there.
    virtual void Load(std::span<const std::byte> bytes, std::uint32_t live);

    std::span<std::byte> Bytes() { return {m_data.data(), std::size_t{m_count} * m_elementSize}; }
    // Every element within the capacity, live or not: what a reader indexing
    // by slot finds past the live count is what the slot held last.
    std::span<const std::byte> Storage() const { return m_data; }
    template <typename T>
    std::span<T> As()
    {
        return {reinterpret_cast<T*>(m_data.data()), m_elementSize == sizeof(T) ? m_count : 0u};
    }

protected:
    TVParticleStream(const TVParticleStream&) = default;

private:
    std::uint32_t m_id;
    std::uint32_t m_elementSize;
    std::uint32_t m_capacity;
    std::uint32_t m_count = 0;
    std::vector<std::byte> m_data;
};

// The dead list: indices, not per-particle elements. Its count is the number
// of dead, not the live count.
class TVParticleIndexStream final : public TVParticleStream {
public:
    TVParticleIndexStream(std::uint32_t id, std::uint32_t capacity);
    std::unique_ptr<TVParticleStream> Clone() const override;

    // Keeps the list sorted and each index once.
    void Add(std::uint32_t index);
    void Clear() { m_indices.clear(); }
    std::span<const std::uint32_t> Indices() const { return m_indices; }
    bool Empty() const { return m_indices.empty(); }

    // The list follows the particles it names: it is cleared, not compacted.
    void SetCount(std::uint32_t) override {}
    void Remove(std::span<const std::uint32_t>) override { m_indices.clear(); }
    // A saved list names any index: only those below `live` stay, sorted and
    // each once.
    void Load(std::span<const std::byte> bytes, std::uint32_t live) override;

private:
    TVParticleIndexStream(const TVParticleIndexStream&) = default;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace vt
