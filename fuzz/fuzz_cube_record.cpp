// Reads the input as a cube node record (type 15), bytes only: no device, no
// file system. What applying a record does is fuzz_panorama_objects.
#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "render/panorama/cube_record.h"
#include "testkit/panorama_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.cube");
    try {
        const vt::TVCubeNodeRecord record = vt::ReadCubeNodeRecord(stream);
        // Nothing is made that the bytes did not hold: a name takes at least
        // its length, a layer at least its kind, 4 bytes, a name and a count.
        if (record.lightSets.size() * 4 > size || record.layers.size() * 16 > size)
            __builtin_trap();
    } catch (const vt::TVStreamError&) {
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    CubeRecord cube;
    cube.archive = "cube/layer_default.m4b";
    cube.lightSets = {"set_default", "set_ls_night"};
    cube.layers = {{kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}},
                   {kLightmapLayerKind, "state_lit", {"set_default", "set_ls_night"}, 1, {"lamp"}, 0.5f, {}},
                   {kBlendLayerKind, "state_blend", {"set_default", "set_ls_night"}, 0, {}, 0.25f, {}},
                   {77, "state_odd", {}, 0, {}, 0.5f, {}}};
    CubeRecord overlay = cube;
    overlay.name = "layer_overlay";
    overlay.overlay = true;
    overlay.layers.resize(1);
    CubeRecord empty;
    empty.name = "layer_empty";
    empty.empty = true;
    return {CubeRecordBody(cube), CubeRecordBody(overlay), CubeRecordBody(empty)};
}
