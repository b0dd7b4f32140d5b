#include "render/panorama/cube_record.h"

#include <charconv>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "render/panorama/cube_layers.h"

namespace vt {

namespace {

// A count written as decimal text (a scrambled string). A text that is no
// number fails the record, and so does a count that `minimumRecordSize`-byte
// records could not follow.
std::uint32_t ReadCountText(TVStream& stream, std::uint64_t minimumRecordSize)
{
    const std::string text = TrimRight(TrimLeft(ReadCryptedString(stream)));
    std::uint32_t count = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || at != end)
        stream.Fail("a layer count \"" + text + "\" that is no number");
    stream.RequireRecords(count, minimumRecordSize);
    return count;
}

// Every name is a scrambled string: at least its u32 length.
std::vector<std::string> ReadNames(TVStream& stream, std::uint32_t count)
{
    stream.RequireRecords(count, 4);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i)
        names.push_back(ReadCryptedString(stream));
    return names;
}

}  // namespace

// The layer records are not written down field by field; they are read in
// the order the layers are described, and testkit/panorama_writer writes the
// same layout. Every string is scrambled.
//   base (3, 16):  skip 4; the name; the light-set count N as decimal text;
//                  N light-set names
//   lightmap (19): skip 4; the name; N as decimal text; K as decimal text;
//                  N light-set names; N - 1 names of global lightset objects
//   blend (66):    as the base layer, then the second set's weight (f32)
std::optional<TVCubeLayerRecord> ReadCubeLayerRecord(std::uint32_t kind, TVStream& stream)
{
    const bool lightmap = kind == TVCubeLayer::kLightmapKind;
    const bool blend = kind == TVCubeLayer::kBlendKind;
    if (kind != TVCubeLayer::kBaseKind && kind != TVCubeLayer::kBaseKindAlternative && !lightmap && !blend)
        return std::nullopt;
    TVCubeLayerRecord layer;
    layer.kind = kind;
    stream.Skip(4);
    layer.name = ReadCryptedString(stream);
    const std::uint32_t sets = ReadCountText(stream, 4);
    if (lightmap)
        layer.modCount = ReadCountText(stream, 0);
    layer.lightSets = ReadNames(stream, sets);
    if (lightmap)
        layer.lightsetObjects = ReadNames(stream, sets > 0 ? sets - 1 : 0);
    if (blend)
        layer.weight = stream.ReadF32();
    return layer;
}

// The cube record: 4 bytes; the name and the archive (scrambled strings); an
// f32; the empty flag (u8); 12 bytes; the overlay flag (u8). An empty cube
// ends there. Any other goes on with the layer group (s32), the light-set
// count (u32) and that many names (scrambled), the layer count (u32) and the
// layers, each a u32 kind and the kind's record (ReadCubeLayerRecord). A kind
// without a record layout cannot be stepped over, so the layers end there.
TVCubeNodeRecord ReadCubeNodeRecord(TVStream& stream)
{
    TVCubeNodeRecord cube;
    stream.Skip(4);
    cube.name = ReadCryptedString(stream);
    cube.archive = ReadCryptedString(stream);
    cube.value = stream.ReadF32();
    cube.empty = stream.ReadU8() != 0;
    stream.Skip(12);
    cube.overlay = stream.ReadU8() != 0;
    if (cube.empty)
        return cube;

    cube.layerGroup = stream.ReadS32();
    cube.lightSets = ReadNames(stream, stream.ReadU32());
    const std::uint32_t layerCount = stream.ReadU32();
    // Each layer holds at least its kind.
    stream.RequireRecords(layerCount, 4);
    for (std::uint32_t i = 0; i < layerCount; ++i) {
        const std::uint32_t kind = stream.ReadU32();
        std::optional<TVCubeLayerRecord> layer = ReadCubeLayerRecord(kind, stream);
        if (!layer) {
            cube.unreadLayerKind = kind;
            break;
        }
        cube.layers.push_back(std::move(*layer));
    }
    return cube;
}

}  // namespace vt
