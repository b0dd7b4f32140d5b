/*
 * Builds the map settings and node graphs of two worlds from literals and files them in the common
 * archive's map folder. Chain turns an ordered list of node names into a graph and Text copies the
 * settings' characters; Put then stores the bytes under their name. The order of the names decides
 * which nodes are linked.
 */
#include "testkit/sample/sample_route_maps.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "testkit/node_map_writer.h"

namespace vt::testkit {

namespace {

std::vector<std::byte> Chain(const std::vector<std::string_view>& names)
{
    std::vector<NodeMapPoint> points;
    std::vector<NodeMapLink> links;
    for (std::size_t i = 0; i < names.size(); ++i) {
        points.push_back({std::string(names[i]), 0});
        if (i > 0) {
            // Links hold point indices in eight bits, so a chain can be 256 names long at the
            // most; three names give 0-1, 1-0, 1-2 and 2-1.
            links.push_back({static_cast<std::uint8_t>(i - 1), static_cast<std::uint8_t>(i), 1});
            links.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i - 1), 1});
        }
    }
    return WriteNodeMap(points, {links, {}, {}});
}

void Put(M4BFolder& common, const std::string& name, std::vector<std::byte> bytes)
{
    M4BFolder& maps = common.Folder("map");
    std::erase_if(maps.files, [&name](const M4BFile& file) { return file.name == name; });
    maps.AddFile(name, std::move(bytes));
}

std::vector<std::byte> Text(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

}  // namespace

void AddSampleRouteMaps(M4BFolder& common)
{
    // The names given under [nodes] have to match the map files: main goes with w1_main.cmp, gate
    // with w1_gate.cmp.
    Put(common, "w1.ini",
        Text("[nodes]\r\nw1_z00_n000=main\r\nw1_z06_n000=gate\r\n"
             "[gate]\r\nmain=w1_z06_n001\r\n*=w1_z06_n002\r\n"
             "[main]\r\ngate=w1_z01_n090\r\n"));
    Put(common, "w1_main.cmp",
        Chain({"w1_z01_n090", "w1_z01_n010", "w1_z01_n020", "w1_z02_n010", "w1_z01_n030", "w1_z03_n060",
               "w1_z02_n060", "w1_z01_n200", "w1_z01_n310"}));
    Put(common, "w1_gate.cmp", Chain({"w1_z06_n001", "w1_z06_n002", "w1_z06_n010"}));
    Put(common, "w2.ini",
        Text("[nodes]\r\nw2_z00_n000=main\r\nw2_z12_n000=tower\r\n"
             "[tower]\r\n*=w2_z12_n010\r\n"));
    Put(common, "w2_main.cmp",
        Chain({"w2_z02_n010", "w2_z04_n080", "w2_z06_n070", "w2_z01_n010", "w2_z01_n020", "w2_z06_n010", "w2_z06_n020",
               "w2_z07_n050"}));
    Put(common, "w2_tower.cmp", Chain({"w2_z12_n010", "w2_z12_n070", "w2_z12_n100"}));
}

}  // namespace vt::testkit
