/*
 * Encodes a node map into a byte stream: a point count, the points with scrambled names, then
 * three link lists whose bytes are each shifted by three bits against byte boundaries. A list that
 * the caller leaves out is written as an empty one, and lists after the third are ignored.
 */
#include "testkit/node_map_writer.h"

#include "core/file/game_strings.h"

namespace vt::testkit {

std::vector<std::byte> WriteNodeMap(const std::vector<NodeMapPoint>& points,
                                    const std::vector<std::vector<NodeMapLink>>& lists,
                                    std::uint8_t primingByte)
{
    TVStreamWriter w;
    w.WriteU16(static_cast<std::uint16_t>(points.size()));
    w.WriteU8(0);
    for (const auto& point : points) {
        WriteCryptedShortString(w, point.name);
        w.WriteU8(point.kind);
    }
    for (std::size_t list = 0; list < 3; ++list) {
        const std::vector<NodeMapLink> empty;
        const auto& links = list < lists.size() ? lists[list] : empty;
        std::uint32_t count = static_cast<std::uint32_t>(links.size());
        // The count takes three bytes, low byte first: 300 links give 2C 01 00.
        w.WriteU8(static_cast<std::uint8_t>(count));
        w.WriteU8(static_cast<std::uint8_t>(count >> 8));
        w.WriteU8(static_cast<std::uint8_t>(count >> 16));
        // Each stored byte carries the high 5 bits of its value and, in its
        // low 3 bits, the top 3 bits of the next value.
        std::vector<std::uint8_t> values;
        for (const auto& link : links)
            values.insert(values.end(), {link.from, link.to, link.cost});
        // The first value's top 3 bits have no earlier byte to sit in, so this byte carries them
        // below the caller's high 5 bits. It is written for an empty list too.
        std::uint8_t priming = static_cast<std::uint8_t>(
            (primingByte & 0xF8) | (values.empty() ? 0 : values[0] >> 5));
        w.WriteU8(priming);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // With values 0x41 and 0xE0, the priming byte ends in 2 and the first stored byte is
            // 0x08 | 7 = 0x0F. The last value has no successor, so its low bits stay zero.
            std::uint8_t high = static_cast<std::uint8_t>(values[i] << 3);
            std::uint8_t carry = i + 1 < values.size() ? static_cast<std::uint8_t>(values[i + 1] >> 5) : 0;
            w.WriteU8(static_cast<std::uint8_t>(high | carry));
        }
    }
    return w.Take();
}

}  // namespace vt::testkit
