#include "testkit/sample/sample_zazuvur_cliff.h"

#include <cstdint>

#include "testkit/animation_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kVideoFrames = 10;
constexpr std::uint32_t kVideoFps = 15;
constexpr std::int32_t kLinkNodeTypeId = 12;
constexpr std::string_view kAlt = "video/zazuvur_book.bik.alt";
constexpr std::string_view kVideos[] = {"book_state", "flyby_state"};
constexpr std::string_view kPanels[] = {"book_panel", "flyby_panel"};
constexpr std::string_view kLink = "link_to_vudurir";

std::string ItemOf(std::string_view name)
{
    return "zazuvur_" + std::string(name) + ".bin";
}

std::string BehaviourItem()
{
    return "ai/" + std::string(kSampleBookStandNode) + "/" + std::string(kSampleBookStandNode) + ".ai";
}

std::vector<std::byte> BookStandLines(const std::string& node)
{
    MemberLines lines;
    lines.String("m_beento_w1_z06_n010Variable", "global.state.zazuvur_general.beento_w1_z06_n010")
        .String("m_linking_book_panel", node + "book_panel")
        .String("m_linking_book_panel_state", node + "book_state")
        .String("m_flybyFS_panel", node + "flyby_panel")
        .String("m_flybyFS_panel_state", node + "flyby_state")
        .String("m_h_to_w4_z01_n010", node + std::string(kLink));
    return lines.Bytes();
}

}  // namespace

std::vector<std::string> SampleZazuvurCliffItems()
{
    std::vector<std::string> items;
    for (std::string_view video : kVideos)
        items.push_back(ItemOf(video));
    for (std::string_view panel : kPanels)
        items.push_back(ItemOf(panel));
    items.push_back(ItemOf(kLink));
    items.push_back(BehaviourItem());
    return items;
}

void AddSampleZazuvurCliff(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    if (nodeName != kSampleBookStandNode)
        return;
    nodeFiles.push_back({std::string(kAlt), WriteAltFile({kVideoFrames, kVideoFps, 1, {1}, {}}), {}, {}});
    for (std::string_view video : kVideos)
        nodeFiles.push_back({ItemOf(video),
                             ObjectRecord(static_cast<std::int32_t>(kVideoTypeId),
                                          VideoRecord({std::string(video), "/node/video/zazuvur_book.bik", 0, 0, 0, {}})),
                             {},
                             {}});
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        VideoSurfaceFields fields;
        fields.name = std::string(kPanels[i]);
        // In front of the start view, which looks along +Y with +Z up.
        fields.position = {-1.0f + 2.0f * static_cast<float>(i), 5, 1.0f};
        fields.width = 0.8f;
        fields.height = 0.6f;
        nodeFiles.push_back({ItemOf(kPanels[i]),
                             ObjectRecord(static_cast<std::int32_t>(kVideoSurfaceTypeId), VideoSurfaceRecord(fields)),
                             {},
                             {}});
    }
    nodeFiles.push_back({ItemOf(kLink), ObjectRecord(kLinkNodeTypeId, LinkNodeRecord(kLink, "")), {}, {}});
    nodeFiles.push_back({BehaviourItem(), BookStandLines(nodeName + "."), {}, {}});
}

}  // namespace vt::testkit
