#pragma once
// The interface the first node of the sample installation brings, made with
// the widget, text table, video and font writers, so that the viewer has a
// panel, a video and a text to show.

#include <string>
#include <string_view>
#include <vector>

#include "testkit/m4b_writer.h"

namespace vt::testkit {

// The interface of the sample installation. Into `common` (the archive
// mounted on "/common"): the sample font (font/vantorhune_18.fnt and its
// page). Into `nodeFiles` (the items at the root of the node's archive,
// mounted on "/node"):
//   sample_intro.bik   a video of 48 frames at 24 fps, key frames 1 and 25
//   sample_video.bin   the video object "intro" (type 41) showing it
//   sample_texts.bin   the text table "texts": group "menu", key "title"
//   sample_panel.bin   the panel "sample_menu" (type 47) with the quad widget
//                      "backdrop", whose state-0 image is the video
//                      ("<node name>.intro")
//   sample_title.bin   the panel "sample_title" (type 47) with the text area
//                      "title" (type 58) showing the table's title in the
//                      sample font, white, across the top of the view
// Load them in this order (the quad widget finds its image and the text area
// its text when they load).
struct SampleInterfacePaths {
    std::string video = "/node/sample_video.bin";
    std::string texts = "/node/sample_texts.bin";
    std::string panel = "/node/sample_panel.bin";
    std::string title = "/node/sample_title.bin";
};
// The items AddSampleInterface adds to a node's files, in load order.
inline constexpr std::string_view kSampleInterfaceItems[] = {"sample_video.bin", "sample_texts.bin",
                                                             "sample_panel.bin", "sample_title.bin"};
// Where the title lies on the interface plane (x, y, width, height).
inline constexpr float kSampleTitleRect[4] = {0.1f, 0.05f, 0.8f, 0.1f};
SampleInterfacePaths AddSampleInterface(M4BFolder& common, std::vector<M4BFile>& nodeFiles,
                                        const std::string& nodeName);
// The title the sample's text table holds.
inline constexpr std::u16string_view kSampleTitle = u"VANTORHUNE EDITOR";

}  // namespace vt::testkit
