/*
 * Builds the files of the close-up node in memory and hangs them on that node: meshes, a generated
 * PNG, a sprite group showing it, and two command blocks that switch the lens and projector on and
 * off. AddSampleCloseUp collects a load path for each object in one list while it adds the files,
 * then writes that list as the last file. Objects refer to one another by text addresses of the
 * form "<node>.<object>", so the names used in the records and in the commands must agree.
 */
#include "testkit/sample/sample_close_up.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

// "%g" drops trailing zeros, so 40.0f becomes "40" and -14.0f becomes "-14", where std::to_string
// would write six decimals. It keeps six significant digits, which fits easily in the buffer.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A small picture: an amber disc on deep blue.
std::vector<std::byte> SpritePicture()
{
    constexpr std::uint32_t kSide = 16;
    PngPicture png;
    png.width = kSide;
    png.height = kSide;
    // Colour type 2 is RGB without alpha, so the rows below hold three bytes a pixel, 16 * 16 * 3
    // = 768 in all.
    png.colourType = 2;
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // Doubled coordinates keep the centre, which lies between pixels 7 and 8, in whole
            // numbers: x runs over -15, -13 ... 15. The radius is then 16 half pixels, hence the
            // limit 256. Pixel (0, 5) gives 225 + 25 = 250 and is amber; pixel (0, 4) gives 225 +
            // 49 = 274 and is blue.
            const int dx = static_cast<int>(x) * 2 - static_cast<int>(kSide) + 1;
            const int dy = static_cast<int>(y) * 2 - static_cast<int>(kSide) + 1;
            const bool disc = dx * dx + dy * dy <= static_cast<int>(kSide * kSide);
            const std::array<std::uint8_t, 3> colour = disc ? std::array<std::uint8_t, 3>{240, 170, 40}
                                                            : std::array<std::uint8_t, 3>{20, 30, 90};
            png.rows.insert(png.rows.end(), colour.begin(), colour.end());
        }
    return WritePng(png);
}

}  // namespace

std::vector<std::string> SampleCloseUpInitLines(std::string_view nodeName)
{
    const std::string node(nodeName);
    return {
        "AfxLensSetGeometry('" + node + "." + std::string(kSampleZoneLink) + "')",
        "AfxLensSetCameraDistance(0)",
        "AfxLensEnable()",
        "AfxProjectorAddGeometry('" + node + "." + std::string(kSampleLoadedMesh) + "')",
        "AfxProjectorSetPosition(0, 0, 0)",
        "AfxProjectorSetOrientation(" + Number(kSampleProjectorOrientation[0]) + ", " +
            Number(kSampleProjectorOrientation[1]) + ")",
        "AfxProjectorSetFov(" + Number(kSampleProjectorFov) + ")",
        "AfxProjectorSetIntensityOn(1, 0.9, 0.6)",
        "AfxProjectorEnable()",
    };
}

// Files are appended without a look at what the node already holds, so a second call on the same
// nodes would add them again.
void AddSampleCloseUp(std::vector<SampleNode>& nodes)
{
    const auto at = std::find_if(nodes.begin(), nodes.end(),
                                 [](const SampleNode& n) { return n.Name() == kSampleCloseUpNode; });
    if (at == nodes.end())
        return;
    SampleNode& node = *at;
    const std::string name = node.Name();
    std::vector<std::string> list = AddSampleMeshes(node.files, name).objects;

    // Each object an item of its own, named in the list in load order.
    const auto addItem = [&](std::string_view object, std::vector<std::byte> bytes) {
        // The two paths differ: "sprites" is stored as "objects/sprites.bin" but listed as
        // "/node/objects/sprites", without the extension.
        node.files.push_back({"objects/" + std::string(object) + ".bin", std::move(bytes), {}, {}});
        list.push_back("/node/objects/" + std::string(object));
    };
    const auto add = [&](std::string_view object, std::uint32_t typeId, std::vector<std::byte> record) {
        addItem(object, ObjectRecord(static_cast<std::int32_t>(typeId), record));
    };
    add(kSampleSpritePicture, kPictureTextureTypeId,
        PictureTextureRecord({std::string(kSampleSpritePicture), "PNG", SpritePicture(), {}}));
    // The widget finds its picture by address, "<node>.sprite_picture", so the picture is added,
    // and thereby listed, ahead of the group.
    const WidgetChild sprite = ImageWidgetChild(
        {std::string(kSampleSprite), kSampleSpriteRect[0], kSampleSpriteRect[1], kSampleSpriteRect[2],
         kSampleSpriteRect[3]},
        name + "." + std::string(kSampleSpritePicture));
    add(kSampleSpriteGroup, kGroupDrawableTypeId, GroupDrawableRecord(kSampleSpriteGroup, std::span(&sprite, 1)));
    // Command blocks go through addItem directly, without the ObjectRecord wrapping that add gives
    // the others.
    addItem(SampleInitBlockName(name), CommandBlockRecord(SampleInitBlockName(name), SampleCloseUpInitLines(name)));
    const std::vector<std::string> deinit = {"AfxLensDisable()", "AfxProjectorDisable()",
                                             "AfxProjectorRemoveAllGeometries()"};
    addItem(SampleDeinitBlockName(name), CommandBlockRecord(SampleDeinitBlockName(name), deinit));
    // This has to stay last: an object added after it would have its file but no entry in the
    // written list.
    node.files.push_back({std::string(kSampleObjectList), BinarizerLog(list), {}, {}});
}

}  // namespace vt::testkit
