#pragma once
// What the first node of the sample installation shows of videos, made with
// the video, widget and image writers: panels in front of the camera showing
// a video, an animated texture of two videos of unequal lengths, a picture
// texture and a video without frames, an image widget showing the picture,
// a quality table that switches one panel off, and an "_init" block that
// plays a range of the video and waits on its stop.
//
// Into `common` (mounted on "/common"): the quality table "quality"
// (kSampleQualityResource, a global object once the common object list names
// it), which gives the panel kSampleQualityPanel the quality-off value 2. Into the node's files (mounted
// on "/node"), in load order:
//   video/clip.bik          24 frames at 12 fps, key frames 1 and 13
//   video/short.bik.alt     6 frames at 6 fps (timing only)
//   video/long.bik.alt      10 frames at 6 fps (timing only)
//   sample_clip.bin         the video "clip" (one-shot)
//   sample_silent.bin       the video "silent", whose file exists nowhere: no frames
//   sample_pair.bin         the animated texture "pair" of "short" and "long", looping
//   sample_sign.bin         the picture texture "sign" (a PNG of four colours)
//   sample_*_panel.bin      the panels "clip_panel", "pair_panel", "sign_panel",
//                           "silent_panel" and kSampleQualityPanel
//   sample_badge.bin        the image widget "badge" showing the sign
//   sample_videos_init.bin  the block "sample_videos_init"
// The block's lines (kSampleVideoBlock):
//   VideoPlayRange(clip, 5, 12)      frames 5 to 12 of the clip
//   VideoWaitSignalStop(clip)        the block waits on the clip's stop
//   sample_videos = 'stopped'        after the stop

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

inline constexpr std::string_view kSampleClip = "clip";
inline constexpr std::string_view kSampleSilentVideo = "silent";
inline constexpr std::string_view kSamplePair = "pair";
inline constexpr std::string_view kSampleSign = "sign";
inline constexpr std::string_view kSampleBadge = "badge";
inline constexpr std::string_view kSampleQualityPanel = "spare_panel";
inline constexpr std::string_view kSampleQualityResource = "/common/objects/quality";
inline constexpr std::string_view kSampleVideoBlock = "sample_videos_init";
inline constexpr std::uint32_t kSampleClipFrames = 24;
inline constexpr std::uint32_t kSampleClipFps = 12;
inline constexpr std::uint32_t kSampleClipRange[2] = {5, 12};
inline constexpr std::uint32_t kSampleShortFrames = 6;
inline constexpr std::uint32_t kSampleLongFrames = 10;
inline constexpr std::uint32_t kSamplePairFps = 6;
// The panels with the source each shows first.
inline constexpr std::array<std::array<std::string_view, 2>, 5> kSamplePanels = {{
    {"clip_panel", kSampleClip},
    {"pair_panel", kSamplePair},
    {"sign_panel", kSampleSign},
    {"silent_panel", kSampleSilentVideo},
    {kSampleQualityPanel, kSampleSign},
}};
// Where the sign panel stands: on the right of the start view (the default
// camera looks along +y), facing the camera, as every panel, turned by
// kSamplePanelTurn; and the colour of its picture's top-left quarter.
inline constexpr float kSampleSignPanelPosition[3] = {6, 0, -1.2f};
inline constexpr float kSamplePanelTurn[3] = {0, 0, -90};
// Where the badge lies on the interface plane (x, y, width, height).
inline constexpr float kSampleBadgeRect[4] = {0.82f, 0.78f, 0.12f, 0.16f};
inline constexpr std::uint32_t kSampleSignTopLeft = 0xFFE03020;

// Of the node's video objects, those the engine core loads without the
// renderer's classes: the block.
inline constexpr std::size_t kSampleVideoCoreObjects = 1;

// The items AddSampleVideos adds to a node's files that are objects, in load
// order.
std::vector<std::string> SampleVideoItems();
// The files, into `nodeFiles` and `common` as listed at the top; `nodeName`
// makes the dotted paths ("<node>.clip").
void AddSampleVideos(M4BFolder& common, std::vector<M4BFile>& nodeFiles, const std::string& nodeName);
// The block's lines for that node.
std::vector<std::string> SampleVideoBlockLines(const std::string& nodeName);

}  // namespace vt::testkit
