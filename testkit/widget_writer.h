#pragma once
// Writers of the interface widgets' records, byte for byte as the widget
// classes read them: the widget base (a name, an offset from the parent and
// a size), the quad widget (type 48) with its four image paths, the image
// widget (type 49) with its source's path, and the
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
// The image widget (type 49): the widget base and its source's path.
// The state panel (type 55): the widget base, the state count, each state's
// source path, the state shown first.
inline constexpr std::uint32_t kStatePanelTypeId = 55;
std::vector<std::byte> StatePanelRecord(const WidgetBase& widget, std::span<const std::string> statePaths,
                                        std::uint32_t firstState = 0);

inline constexpr std::uint32_t kImageWidgetTypeId = 49;
// The rail slider (type 61): the widget's record, the knob's position, the grab state.
inline constexpr std::uint32_t kRailSliderTypeId = 61;
std::vector<std::byte> RailSliderRecord(const WidgetBase& widget, float knob, std::uint32_t grabState);
std::vector<std::byte> ImageWidgetRecord(const WidgetBase& widget, const std::string& sourcePath);
WidgetChild ImageWidgetChild(const WidgetBase& widget, const std::string& sourcePath);

// For malformed-input tests, `countField` is written instead of the true
// child count.
// The sprite group (type 46): 4 bytes, the scrambled name, a u32 count and
// each child's type id and record.
inline constexpr std::uint32_t kGroupDrawableTypeId = 46;
std::vector<std::byte> GroupDrawableRecord(std::string_view name, std::span<const WidgetChild> children);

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
// The game has two type ids for the same text area.
inline constexpr std::uint32_t kTextAreaTypeId = 58;
inline constexpr std::uint32_t kTextAreaSecondTypeId = 59;
std::vector<std::byte> TextAreaRecord(const WidgetBase& widget, const TextAreaData& text);
WidgetChild TextAreaChild(const WidgetBase& widget, const TextAreaData& text, std::uint32_t typeId = kTextAreaTypeId);

WidgetChild QuadWidgetChild(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths);
WidgetChild WidgetPanelChild(const WidgetBase& widget, std::span<const WidgetChild> children);

}  // namespace vt::testkit
