/*
 * Writes a node's demonstration of videos: the video files, the object records that refer to them,
 * the panels and the badge that show these objects, and a command block that plays part of one.
 * References go by name: records point at files by their /node path, while panels, badge and block
 * lines use the dotted path of node and object. AddSampleVideos appends the items in the order
 * that SampleVideoItems lists them, so the two must be changed together.
 */
#include "testkit/sample/sample_videos.h"

#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

namespace {

// Panel places lie 2.2 apart in y and 2.4 in z, so with the turn to face the camera this size
// leaves gaps of 0.2 and 0.9.
constexpr float kPanelWidth = 2.0f;
constexpr float kPanelHeight = 1.5f;

// Four quarters of four colours, so the picture's way up can be seen.
std::vector<std::byte> SignPicture()
{
    constexpr std::uint32_t kSide = 16;
    // Drops the alpha byte, since colour type 2 takes three bytes a pixel: 0xFFE03020 becomes E0,
    // 30, 20.
    const auto rgb = [](std::uint32_t argb) {
        return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                           static_cast<std::uint8_t>(argb)};
    };
    const std::array<std::array<std::uint8_t, 3>, 4> quarters = {rgb(kSampleSignTopLeft), rgb(0xFF30C040),
                                                                 rgb(0xFF3050E0), rgb(0xFFE0D030)};
    PngPicture png;
    png.width = kSide;
    png.height = kSide;
    png.colourType = 2;
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // The quarters are indexed row first: x 12, y 3 gives 0 + 1, the top right one, and x
            // 3, y 12 gives 2 + 0, the bottom left.
            const auto& colour = quarters[(y >= kSide / 2 ? 2 : 0) + (x >= kSide / 2 ? 1 : 0)];
            png.rows.insert(png.rows.end(), colour.begin(), colour.end());
        }
    return WritePng(png);
}

std::string ItemOf(std::string_view name) { return "sample_" + std::string(name) + ".bin"; }
// The block's name begins with "sample_" already.
std::string BlockItem() { return std::string(kSampleVideoBlock) + ".bin"; }

}  // namespace

std::vector<std::string> SampleVideoItems()
{
    std::vector<std::string> items = {ItemOf(kSampleClip), ItemOf(kSampleSilentVideo), ItemOf(kSamplePair),
                                      ItemOf(kSampleSign)};
    for (const auto& [panel, source] : kSamplePanels)
        items.push_back(ItemOf(panel));
    items.push_back(ItemOf(kSampleBadge));
    items.push_back(BlockItem());
    return items;
}

std::vector<std::string> SampleVideoBlockLines(const std::string& nodeName)
{
    // For the node w1_z01_n010 the quoted path is 'w1_z01_n010.clip', which makes the first line
    // VideoPlayRange('w1_z01_n010.clip', 5, 12).
    const std::string clip = "'" + nodeName + "." + std::string(kSampleClip) + "'";
    return {
        "VideoPlayRange(" + clip + ", " + std::to_string(kSampleClipRange[0]) + ", " +
            std::to_string(kSampleClipRange[1]) + ")",
        "VideoWaitSignalStop(" + clip + ")",
        "sample_videos = 'stopped'",
    };
}

void AddSampleVideos(M4BFolder& common, std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    const std::vector<QualityEntry> quality = {{std::string(kSampleQualityPanel), {{0, 2}}}};
    common.AddFile("objects/quality.bin", ObjectRecord(65, QualityRecord("quality", quality)));

    BinkVideo clip;
    clip.frameCount = kSampleClipFrames;
    clip.fpsNumerator = kSampleClipFps;
    // The range 5 to 12 that the block plays lies between these two, so playback starts off a key
    // frame.
    clip.keyframes = {1, 13};
    nodeFiles.push_back({"video/clip.bik", WriteBinkVideo(clip), {}, {}});
    // The records below ask for short.bik and long.bik, yet just these .alt files are written: at
    // 6 fps they last one second and 10 / 6, about 1.67, so the two end at different times.
    nodeFiles.push_back({"video/short.bik.alt", WriteAltFile({kSampleShortFrames, kSamplePairFps, 1, {1}, {}}), {}, {}});
    nodeFiles.push_back({"video/long.bik.alt", WriteAltFile({kSampleLongFrames, kSamplePairFps, 1, {1}, {}}), {}, {}});

    const auto add = [&nodeFiles](std::string_view name, std::uint32_t typeId, std::vector<std::byte> record) {
        nodeFiles.push_back({ItemOf(name), ObjectRecord(static_cast<std::int32_t>(typeId), record), {}, {}});
    };
    add(kSampleClip, kVideoTypeId, VideoRecord({std::string(kSampleClip), "/node/video/clip.bik", 0, 0, 0, {}}));
    add(kSampleSilentVideo, kVideoTypeId,
        VideoRecord({std::string(kSampleSilentVideo), "/node/video/silent.bik", 0, 0, 0, {}}));
    add(kSamplePair, kAnimatedTextureTypeId,
        AnimatedTextureRecord({std::string(kSamplePair),
                               0x80FFFFFF,
                               {VideoEntry({"short", "/node/video/short.bik", 1, 0, 0, {}}),
                                VideoEntry({"long", "/node/video/long.bik", 1, 0, 0, {}})},
                               {}}));
    add(kSampleSign, kPictureTextureTypeId, PictureTextureRecord({std::string(kSampleSign), "PNG", SignPicture(), {}}));

    // Two rows on the right of the start view, clear of the meshes ahead:
    // the moving pictures above, the still ones below.
    const std::array<std::array<float, 3>, kSamplePanels.size()> places = {{
        {kSampleSignPanelPosition[0], 2.2f, 1.2f},
        {kSampleSignPanelPosition[0], 0, 1.2f},
        {kSampleSignPanelPosition[0], kSampleSignPanelPosition[1], kSampleSignPanelPosition[2]},
        {kSampleSignPanelPosition[0], -2.2f, 1.2f},
        {kSampleSignPanelPosition[0], -2.2f, -1.2f},
    }};
    // Panel and place are paired by index, so a new panel needs a place at the same position in
    // the list: index 2 is sign_panel at (6, 0, -1.2).
    for (std::size_t i = 0; i < kSamplePanels.size(); ++i) {
        const auto& [panel, source] = kSamplePanels[i];
        VideoSurfaceFields fields;
        fields.name = panel;
        fields.sourcePath = nodeName + "." + std::string(source);
        fields.position = places[i];
        fields.orientation = {kSamplePanelTurn[0], kSamplePanelTurn[1], kSamplePanelTurn[2]};
        fields.width = kPanelWidth;
        fields.height = kPanelHeight;
        add(panel, kVideoSurfaceTypeId, VideoSurfaceRecord(fields));
    }
    add(kSampleBadge, kImageWidgetTypeId,
        ImageWidgetRecord({std::string(kSampleBadge), kSampleBadgeRect[0], kSampleBadgeRect[1], kSampleBadgeRect[2],
                           kSampleBadgeRect[3]}, nodeName + "." + std::string(kSampleSign)));
    // The block goes last, behind the clip that its lines name.
    nodeFiles.push_back(
        {BlockItem(), CommandBlockRecord(kSampleVideoBlock, SampleVideoBlockLines(nodeName)), {}, {}});
}

}  // namespace vt::testkit
