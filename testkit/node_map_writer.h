#pragma once
// Writes ".cmp" node maps byte for byte as the game stores them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/file/stream.h"

namespace vt::testkit {

struct NodeMapPoint {
    std::string name;
    std::uint8_t kind = 0;
};

struct NodeMapLink {
    std::uint8_t from, to, cost;
};

// `lists` holds the three link lists.
std::vector<std::byte> WriteNodeMap(const std::vector<NodeMapPoint>& points,
                                    const std::vector<std::vector<NodeMapLink>>& lists,
                                    std::uint8_t primingByte = 0);

}  // namespace vt::testkit
