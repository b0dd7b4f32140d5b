/*
 * Builds a small set of interface files in memory: a font in the common folder, then a video, a
 * text table and two panels appended to the node's list. The files refer to one another by
 * resource name (node name, dot, object name), and the appends follow those references: what a
 * panel shows is added ahead of it.
 */
#include "testkit/sample/sample_interface.h"

#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_font.h"
#include "testkit/text_table_writer.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace vt::testkit {

SampleInterfacePaths AddSampleInterface(M4BFolder& common, std::vector<M4BFile>& nodeFiles,
                                        const std::string& nodeName)
{
    const SampleFont font = MakeSampleFont();
    AddFont(common, kSampleFontName, font.file, font.pages);

    constexpr std::int32_t kTextTableTypeId = 37;
    constexpr std::int32_t kPanelObjectTypeId = 47;
    BinkVideo video;
    // 48 frames at 24 a second last two seconds; key frames count from 1, so 25 opens the second
    // one.
    video.frameCount = 48;
    video.fpsNumerator = 24;
    video.keyframes = {1, 25};
    nodeFiles.push_back({"sample_intro.bik", WriteBinkVideo(video), {}, {}});
    nodeFiles.push_back({"sample_video.bin",
                         ObjectRecord(static_cast<std::int32_t>(kVideoTypeId), VideoRecord({"intro", "/node/sample_intro.bik", 1, 0, 0, {}})),
                         {},
                         {}});
    const TextTableGroup menu{"menu", {{"title", std::u16string(kSampleTitle)}}, {}};
    nodeFiles.push_back(
        {"sample_texts.bin", ObjectRecord(kTextTableTypeId, TextTableRecord("texts", {&menu, 1})), {}, {}});
    const WidgetChild backdrop = QuadWidgetChild({"backdrop", 0, 0, 0.8f, 0.3f}, {nodeName + ".intro", "", "", ""});
    nodeFiles.push_back({"sample_panel.bin",
                         ObjectRecord(kPanelObjectTypeId, WidgetPanelRecord({"sample_menu", 0.1f, 0.1f, 0.8f, 0.3f},
                                                                            {&backdrop, 1})),
                         {},
                         {}});
    const auto [x, y, width, height] = kSampleTitleRect;
    // The panel carries the place and the text area starts at its corner: with the rect 0.1, 0.05,
    // 0.8, 0.1 the child lies at 0, 0 and is 0.8 by 0.1.
    const WidgetChild title =
        TextAreaChild({"title", 0, 0, width, height}, {std::string(kSampleFontName), nodeName + ".texts", "menu", "title"});
    nodeFiles.push_back({"sample_title.bin",
                         ObjectRecord(kPanelObjectTypeId, WidgetPanelRecord({"sample_title", x, y, width, height},
                                                                            {&title, 1})),
                         {},
                         {}});
    // The default member values already are the paths of the objects added above, so a renamed
    // file needs its default changed too.
    return {};
}

}  // namespace vt::testkit
