#pragma once
// The file system's index of whole item paths: one open-addressed table of
// slots holding each path's hash and its item, the paths' bytes side by side
// in one buffer. A lookup reads one slot and, when the hash matches, the
// path's bytes: two cache lines where a node-based map of strings walks a
// bucket, a node and the node's own string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TM4BItem;

class TM4BPathIndex {
public:
    // The item under `path`, nullptr when there is none.
    const TM4BItem* Find(std::string_view path) const;
    // Adds the item unless the path is taken already (the first one stays).
    void Add(std::string_view path, const TM4BItem& item);
    // Removes the path if it names this very item. Its slot keeps the path, so
    // that the path mounted again (the next node's archive under "/node")
    // takes the same slot and bytes.
    void Remove(std::string_view path, const TM4BItem& item);

    std::size_t Size() const { return m_live; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        const TM4BItem* item = nullptr;  // nullptr: empty, or removed
        std::uint32_t offset = 0;        // of the path's bytes in m_bytes
        std::uint32_t length = 0;
        bool removed = false;  // the path and its bytes stay until a rebuild
    };
    enum class Probed : std::uint8_t { Live, RemovedSamePath, Free };

    static std::uint64_t Hash(std::string_view path);
    // The live slot of `path`; else the removed slot that held it; else the
    // first removed or empty slot on its probe sequence. m_slots must not be
    // empty.
    std::size_t Probe(std::string_view path, std::uint64_t hash, Probed& probed) const;
    std::string_view PathOf(const Slot& slot) const { return {m_bytes.data() + slot.offset, slot.length}; }
    // Rebuilds with room for `live` paths and the removed ones' bytes dropped.
    void Rebuild(std::size_t live);

    std::vector<Slot> m_slots;  // a power of two in size
    std::string m_bytes;
    std::size_t m_live = 0;
    std::size_t m_removed = 0;
    std::size_t m_deadBytes = 0;
};

}  // namespace vt
