/*
 * Keeps item pointers in a linearly probed hash table, with the path text appended to one shared
 * buffer that slots address by offset and length. Adding and removing share one probe, while
 * lookup runs its own shorter loop. Removal only marks a slot, so probe chains stay unbroken; a
 * rebuild later discards marked slots and their text. Rebuilding moves slots and bytes, so a slot
 * position found earlier is void afterwards.
 */
#include "core/file/archive_path_index.h"

#include <bit>
#include <functional>
#include <limits>
#include <stdexcept>

namespace vt {

namespace {

// Slots in use (live or removed) stay at most half of the table, so that a
// probe sequence ends after a slot or two.
constexpr std::size_t kMinSlots = 64;

}  // namespace

std::uint64_t TM4BPathIndex::Hash(std::string_view path)
{
    return std::hash<std::string_view>{}(path);
}

std::size_t TM4BPathIndex::Probe(std::string_view path, std::uint64_t hash, Probed& probed) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t firstFree = m_slots.size();
    std::size_t samePath = m_slots.size();
    // Ends only at a slot that is neither live nor removed; the load limit kept when adding
    // guarantees there is one.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.item != nullptr) {
            if (slot.hash == hash && PathOf(slot) == path) {
                probed = Probed::Live;
                return i;
            }
        } else if (slot.removed) {
            // Keep going after a match here, since the caller needs to know whether the path is
            // live before reusing anything.
            if (samePath == m_slots.size() && slot.hash == hash && PathOf(slot) == path)
                samePath = i;
            else if (firstFree == m_slots.size())
                firstFree = i;
        } else {
            if (samePath != m_slots.size()) {
                probed = Probed::RemovedSamePath;
                return samePath;
            }
            probed = Probed::Free;
            return firstFree != m_slots.size() ? firstFree : i;
        }
    }
}

const TM4BItem* TM4BPathIndex::Find(std::string_view path) const
{
    // Also covers the table before its first add, when there are no slots to mask or read.
    if (m_live == 0)
        return nullptr;
    const std::uint64_t hash = Hash(path);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.item != nullptr) {
            if (slot.hash == hash && PathOf(slot) == path)
                return slot.item;
        } else if (!slot.removed) {
            return nullptr;
        }
    }
}

void TM4BPathIndex::Add(std::string_view path, const TM4BItem& item)
{
    // Removed slots count as load too. With 64 slots, 32 may be in use; the 33rd triggers a
    // rebuild, which also allocates the first table.
    if ((m_live + m_removed + 1) * 2 > m_slots.size())
        Rebuild(m_live + 1);
    const std::uint64_t hash = Hash(path);
    Probed probed = Probed::Free;
    std::size_t at = Probe(path, hash, probed);
    if (probed == Probed::Live)
        return;
    if (probed == Probed::RemovedSamePath) {
        // Hash, offset and length still describe this path, so its bytes just stop counting as
        // dead.
        Slot& slot = m_slots[at];
        slot.item = &item;
        slot.removed = false;
        m_deadBytes -= slot.length;
        --m_removed;
        ++m_live;
        return;
    }
    // New bytes: drop the removed paths' bytes first once they are the most.
    if (m_deadBytes > m_bytes.size() / 2) {
        Rebuild(m_live + 1);
        at = Probe(path, hash, probed);
    }
    // Slots store 32-bit offsets; checked before any slot is changed.
    if (m_bytes.size() + path.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("the archive path index is full");
    Slot& slot = m_slots[at];
    // A different path's old bytes stay counted as dead until a rebuild.
    if (slot.removed)
        --m_removed;
    slot = {hash, &item, static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(path.size()), false};
    m_bytes.append(path);
    ++m_live;
}

void TM4BPathIndex::Remove(std::string_view path, const TM4BItem& item)
{
    if (m_live == 0)
        return;
    Probed probed = Probed::Free;
    const std::size_t at = Probe(path, Hash(path), probed);
    // A later duplicate was never indexed, so removing it must leave the first item's entry.
    if (probed != Probed::Live || m_slots[at].item != &item)
        return;
    m_slots[at].item = nullptr;
    m_slots[at].removed = true;
    m_deadBytes += m_slots[at].length;
    --m_live;
    ++m_removed;
}

void TM4BPathIndex::Rebuild(std::size_t live)
{
    // For 33 paths, 67 rounds up to 128 slots; the power of two lets a mask replace the modulo.
    std::size_t size = std::max(kMinSlots, std::bit_ceil(live * 2 + 1));
    std::vector<Slot> slots(size);
    std::string bytes;
    bytes.reserve(m_bytes.size() - m_deadBytes);
    const std::size_t mask = size - 1;
    for (const Slot& old : m_slots) {
        if (old.item == nullptr)
            continue;
        std::size_t i = static_cast<std::size_t>(old.hash) & mask;
        while (slots[i].item != nullptr)
            i = (i + 1) & mask;
        slots[i] = {old.hash, old.item, static_cast<std::uint32_t>(bytes.size()), old.length, false};
        // Reads the old buffer, so the members are replaced only after the loop.
        bytes.append(PathOf(old));
    }
    m_slots = std::move(slots);
    m_bytes = std::move(bytes);
    m_removed = 0;
    m_deadBytes = 0;
}

}  // namespace vt
