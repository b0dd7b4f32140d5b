// Reads the input as a ".cmp" node map and searches routes between its points.
#include "core/loading/world_map.h"
#include "fuzz/fuzz_target.h"
#include "testkit/node_map_writer.h"

// Parses the bytes and, if that succeeds, asks for paths from the first point to at most eight
// points, itself included; a TVStreamError from either step ends the input quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream s({reinterpret_cast<const std::byte*>(data), size}, "fuzz.cmp");
    try {
        vt::TVNodeMap map = vt::TVNodeMap::Read(s);
        const auto& points = map.Points();
        // An empty map skips the loop, so points[0] is not touched without a point.
        for (std::size_t i = 0; i < points.size() && i < 8; ++i)
            map.FindPath(points[0].name, points[i].name, i % 2 == 0);
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using vt::testkit::NodeMapLink;
    return {vt::testkit::WriteNodeMap({{"w1_z03_n060"}, {"w1_z03_n070"}, {"w1_z03_n080", 2}},
                                      {{{0, 1, 3}, {1, 2, 1}}, {{2, 0, 5}}, {}})};
}
