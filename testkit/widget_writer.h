#pragma once
// Writers of the interface widgets' records, byte for byte as the widget
// classes read them: the widget base (a name, an offset from the parent and
// a size), the quad widget (type 48) with its four image paths, and the
// groups, panel (47) and sheet (60), whose children follow as (type id,
// record) entries. Records are the class's part of an object stream; wrap
// them with ObjectRecord for an archive item.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"
#include "testkit/m4b_writer.h"

namespace vt::testkit {

struct WidgetBase {
    std::string name;
    float x = 0;  // offset from the parent's position
    float y = 0;
    float width = 0;
    float height = 0;
};

// A child of a group: its type id and record.
struct WidgetChild {
    std::uint32_t typeId = 0;
    std::vector<std::byte> record;
};

void WriteWidgetBase(TVStreamWriter& out, const WidgetBase& widget);

std::vector<std::byte> QuadWidgetRecord(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths);

// For malformed-input tests, `countField` is written instead of the true
// child count.
std::vector<std::byte> WidgetPanelRecord(const WidgetBase& widget, std::span<const WidgetChild> children,
                                         std::optional<std::uint32_t> countField = {});
// The twenty names and the extra name are written as given (missing names
// are empty).
std::vector<std::byte> WidgetSheetRecord(const WidgetBase& widget, std::span<const std::string> names,
                                         const std::string& extraName, std::span<const WidgetChild> children);

// The text area (type 58): the widget base, then the font name, the dotted
// path of a text table, the group and the key (scrambled strings) and the
// colour (u32, A8R8G8B8).
struct TextAreaData {
    std::string font;
    std::string tablePath;
    std::string group;
    std::string key;
    std::uint32_t colour = 0xFFFFFFFF;
};
inline constexpr std::uint32_t kTextAreaTypeId = 58;
std::vector<std::byte> TextAreaRecord(const WidgetBase& widget, const TextAreaData& text);
WidgetChild TextAreaChild(const WidgetBase& widget, const TextAreaData& text);

WidgetChild QuadWidgetChild(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths);
WidgetChild WidgetPanelChild(const WidgetBase& widget, std::span<const WidgetChild> children);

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
