#pragma once
// The archives both archive fuzz targets start from: a folder-table archive
// with a nested node archive, a flat archive, and the short demo's flat node
// folder holding a cube archive and a subfolder (mounted and unmounted below
// the alias that shows it by the mount target).

#include <cstddef>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::fuzz {

inline std::vector<std::vector<std::byte>> ArchiveSeeds()
{
    using vt::testkit::BytesOf;
    vt::testkit::M4BFolder node;
    node.AddFile("cube.bin", "cube");
    node.AddFile("sub/s.ai", "s");
    vt::testkit::M4BFolder data;
    data.AddFile("a.bin", "a");
    data.AddFile("common/map/w1_map.cmp", "map");
    data.AddArchive("global/w1/z03/n060/w1z03n060.m4b", node);

    const vt::testkit::M4BFlatEntry flat[] = {
        {"/global/w1/z03/n060/cube.bin", BytesOf("cube"), {}, {}},
        {"node/foo.bin", BytesOf("foo"), {}, {}},
        {"a.bin", BytesOf("a"), {}, {}},
    };
    const vt::testkit::M4BFlatEntry cube[] = {{"cube.dsc", BytesOf("dsc"), {}, {}},
                                              {"set_default/f.bin", BytesOf("f"), {}, {}}};
    const vt::testkit::M4BFlatEntry demo[] = {
        {"/global/w1/z03/n060/a.bin", BytesOf("a"), {}, {}},
        {"/global/w1/z03/n060/cube/layer.m4b", vt::testkit::WriteFlatArchive(cube), {}, {}},
        {"/global/w1/z03/n060/sub/s.bin", BytesOf("s"), {}, {}},
    };
    return {vt::testkit::WriteFolderTableArchive(data), vt::testkit::WriteFlatArchive(flat),
            vt::testkit::WriteFlatArchive(demo)};
}

}  // namespace vt::fuzz
