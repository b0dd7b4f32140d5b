#pragma once
// The cube node record (object type 15) as its stream holds it: names,
// counts and flags, nothing resolved. Reading it mounts nothing, finds no
// light set and needs no device, so a byte buffer is all a test or a fuzz
// target gives it; TVCubeNode::Apply then does what the record asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

class TVStream;

// One layer of the cube record, for the kinds that have a record layout
// (TVCubeLayer::kBaseKind, kBaseKindAlternative, kLightmapKind, kBlendKind).
struct TVCubeLayerRecord {
    std::uint32_t kind = 0;
    std::string name;
    // Names of the cube's light sets, first one first.
    std::vector<std::string> lightSets;
    // Lightmap layers: K, the count of "mod" lightmaps, as written (it may
    // not fit the light sets), and the names of the global lightset objects
    // that light the lightmaps, one per light set after the first.
    std::uint32_t modCount = 0;
    std::vector<std::string> lightsetObjects;
    // Blend layers: the second set's weight as written, not yet held to 0..1.
    float weight = 0.5f;
};

struct TVCubeNodeRecord {
    std::string name;
    // The cube's archive below "/node", or an absolute item path.
    std::string archive;
    float value = 0.0f;
    bool empty = false;
    bool overlay = false;
    // The rest is present only for a cube that is not empty.
    std::int32_t layerGroup = 0;
    std::vector<std::string> lightSets;
    // The layers up to the first kind without a record layout.
    std::vector<TVCubeLayerRecord> layers;
    // That kind, where the layers stopped: nothing after it can be read.
    std::optional<std::uint32_t> unreadLayerKind;
};

// Reads one cube node record from the stream's position. A truncated record,
// a count that the bytes left cannot hold or a layer count that is no number
// is a TVStreamError.
TVCubeNodeRecord ReadCubeNodeRecord(TVStream& stream);

// The layer record of a kind that has a layout; nullopt (nothing read) for
// any other kind.
std::optional<TVCubeLayerRecord> ReadCubeLayerRecord(std::uint32_t kind, TVStream& stream);

}  // namespace vt
