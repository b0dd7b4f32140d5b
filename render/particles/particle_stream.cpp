/*
 * Stores per-particle attributes as raw bytes in arrays allocated once at full capacity, and keeps
 * the list of dead indices. SetCount grows or shrinks the live part, and Remove closes the gaps
 * left by the dead. Every per-particle stream must get the same dead indices, or element i would
 * no longer mean the same particle in each.
 */
#include "render/particles/particle_stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vt {

TVParticleStream::TVParticleStream(std::uint32_t id, std::uint32_t elementSize, std::uint32_t capacity)
    : m_id(id), m_elementSize(elementSize), m_capacity(capacity), m_data(std::size_t{capacity} * elementSize)
{
}

std::unique_ptr<TVParticleStream> TVParticleStream::Clone() const
{
    return std::unique_ptr<TVParticleStream>(new TVParticleStream(*this));
}

void TVParticleStream::SetCount(std::uint32_t count)
{
    // Requests above the capacity are cut to it. Growing from 3 to 5 elements of 12 bytes clears
    // bytes 36 to 59, wiping whatever removed particles left there.
    count = std::min(count, m_capacity);
    // New elements start as zeros (no call for none: the data may be empty).
    if (count > m_count)
        std::memset(m_data.data() + std::size_t{m_count} * m_elementSize, 0,
                    std::size_t{count - m_count} * m_elementSize);
    m_count = count;
}

void TVParticleStream::Remove(std::span<const std::uint32_t> dead)
{
    // The single forward pass below depends on this order: an index smaller than its predecessor
    // would never match, and would block those after it.
    assert(std::is_sorted(dead.begin(), dead.end()) && std::adjacent_find(dead.begin(), dead.end()) == dead.end());
    std::size_t write = 0;
    std::size_t next = 0;
    const std::size_t size = m_elementSize;
    for (std::uint32_t read = 0; read < m_count; ++read) {
        if (next < dead.size() && dead[next] == read) {
            ++next;
            continue;
        }
        // Survivors slide down in order: A B C D with dead 1 becomes A C D, count 3.
        if (write != read)
            std::memmove(m_data.data() + write * size, m_data.data() + std::size_t{read} * size, size);
        ++write;
    }
    m_count = static_cast<std::uint32_t>(write);
}

void TVParticleStream::Load(std::span<const std::byte> bytes, std::uint32_t live)
{
    live = std::min(live, m_capacity);
    const std::size_t size = std::min(bytes.size(), std::size_t{live} * m_elementSize);
    // An empty save (no live particle) has no bytes to copy from.
    if (size > 0)
        std::memcpy(m_data.data(), bytes.data(), size);
    m_count = live;
}

// The base gets capacity 0 because the indices live in their own vector.
TVParticleIndexStream::TVParticleIndexStream(std::uint32_t id, std::uint32_t capacity)
    : TVParticleStream(id, sizeof(std::uint32_t), 0)
{
    m_indices.reserve(capacity);
}

std::unique_ptr<TVParticleStream> TVParticleIndexStream::Clone() const
{
    return std::unique_ptr<TVParticleStream>(new TVParticleIndexStream(*this));
}

void TVParticleIndexStream::Add(std::uint32_t index)
{
    // Binary search finds both the insertion point and an existing equal entry.
    const auto at = std::lower_bound(m_indices.begin(), m_indices.end(), index);
    if (at == m_indices.end() || *at != index)
        m_indices.insert(at, index);
}

void TVParticleIndexStream::Load(std::span<const std::byte> bytes, std::uint32_t live)
{
    m_indices.clear();
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= bytes.size(); at += sizeof(std::uint32_t)) {
        std::uint32_t index = 0;
        // Copied bytewise, since saved data need not be aligned. Indices 5, 2, 2, 9 with 6 live
        // end as 2, 5.
        std::memcpy(&index, bytes.data() + at, sizeof index);
        if (index < live)
            m_indices.push_back(index);
    }
    std::sort(m_indices.begin(), m_indices.end());
    m_indices.erase(std::unique(m_indices.begin(), m_indices.end()), m_indices.end());
}

}  // namespace vt
