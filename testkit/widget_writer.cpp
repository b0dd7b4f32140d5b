/*
 * Serialises interface widgets into records that can stand alone or be nested. Records of
 * positioned widgets start with WriteWidgetBase and add their own fields after it. The functions
 * that return a WidgetChild pair such a record with its type id, and the panel, sheet and group
 * writers copy these pairs in after a count, so a tree is built from its leaves upwards.
 */
#include "testkit/widget_writer.h"

#include "core/file/game_strings.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kPanelTypeId = 47;
constexpr std::uint32_t kQuadTypeId = 48;
constexpr std::size_t kSheetNames = 20;

// Entries carry no length, so a reader finds the next child only by parsing the current one: each
// record must be complete and match its type id. The count override changes the number alone; all
// children are still written.
void WriteChildren(TVStreamWriter& out, std::span<const WidgetChild> children, std::optional<std::uint32_t> countField)
{
    out.WriteU32(countField.value_or(static_cast<std::uint32_t>(children.size())));
    for (const WidgetChild& child : children) {
        out.WriteU32(child.typeId);
        out.WriteBytes(child.record);
    }
}

}  // namespace

// Has to be called first on an empty writer, since the fields of the particular widget follow
// directly after the height.
void WriteWidgetBase(TVStreamWriter& out, const WidgetBase& widget)
{
    out.WriteU32(0);
    WriteCryptedString(out, widget.name);
    out.WriteF32(widget.x);
    out.WriteF32(widget.y);
    out.WriteF32(widget.width);
    out.WriteF32(widget.height);
}

std::vector<std::byte> QuadWidgetRecord(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    // No count is written, as there are always four paths; an unused one still has to be present
    // as an empty string.
    for (const std::string& path : imagePaths)
        WriteCryptedString(out, path);
    return out.Take();
}

std::vector<std::byte> ImageWidgetRecord(const WidgetBase& widget, const std::string& sourcePath)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    WriteCryptedString(out, sourcePath);
    return out.Take();
}

// The first state is written as given and not checked against the number of paths. With no paths
// the count is 0 and the first state follows it directly.
std::vector<std::byte> StatePanelRecord(const WidgetBase& widget, std::span<const std::string> statePaths,
                                        std::uint32_t firstState)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    out.WriteU32(static_cast<std::uint32_t>(statePaths.size()));
    for (const std::string& path : statePaths)
        WriteCryptedString(out, path);
    out.WriteU32(firstState);
    return out.Take();
}

std::vector<std::byte> RailSliderRecord(const WidgetBase& widget, float knob, std::uint32_t grabState)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    out.WriteF32(knob);
    out.WriteU32(grabState);
    return out.Take();
}

WidgetChild ImageWidgetChild(const WidgetBase& widget, const std::string& sourcePath)
{
    return {kImageWidgetTypeId, ImageWidgetRecord(widget, sourcePath)};
}

// Unlike a panel, the group has a name but no offset or size, so it can't start with
// WriteWidgetBase. Its children have the same layout as a panel's.
std::vector<std::byte> GroupDrawableRecord(std::string_view name, std::span<const WidgetChild> children)
{
    TVStreamWriter out;
    out.WriteU32(0);
    WriteCryptedString(out, name);
    out.WriteU32(static_cast<std::uint32_t>(children.size()));
    for (const WidgetChild& child : children) {
        out.WriteU32(child.typeId);
        out.WriteBytes(child.record);
    }
    return out.Take();
}

std::vector<std::byte> WidgetPanelRecord(const WidgetBase& widget, std::span<const WidgetChild> children,
                                         std::optional<std::uint32_t> countField)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    WriteChildren(out, children, countField);
    return out.Take();
}

// The names have no count in the record, so exactly twenty strings are written: three names are
// followed by 17 empty ones, and names past the twentieth are left out. A zero u32 stands on each
// side of the extra name, before the child count.
std::vector<std::byte> WidgetSheetRecord(const WidgetBase& widget, std::span<const std::string> names,
                                         const std::string& extraName, std::span<const WidgetChild> children)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    for (std::size_t i = 0; i < kSheetNames; ++i)
        WriteCryptedString(out, i < names.size() ? names[i] : std::string());
    out.WriteU32(0);
    WriteCryptedString(out, extraName);
    out.WriteU32(0);
    WriteChildren(out, children, {});
    return out.Take();
}

std::vector<std::byte> TextAreaRecord(const WidgetBase& widget, const TextAreaData& text)
{
    TVStreamWriter out;
    WriteWidgetBase(out, widget);
    WriteCryptedString(out, text.font);
    WriteCryptedString(out, text.tablePath);
    WriteCryptedString(out, text.group);
    WriteCryptedString(out, text.key);
    out.WriteU32(text.colour);
    return out.Take();
}

// The type id changes only the entry's tag; the record is the same for both text area ids.
WidgetChild TextAreaChild(const WidgetBase& widget, const TextAreaData& text, std::uint32_t typeId)
{
    return {typeId, TextAreaRecord(widget, text)};
}

WidgetChild QuadWidgetChild(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths)
{
    return {kQuadTypeId, QuadWidgetRecord(widget, imagePaths)};
}

// Passes no count override, so a nested panel declares its true number of children.
WidgetChild WidgetPanelChild(const WidgetBase& widget, std::span<const WidgetChild> children)
{
    return {kPanelTypeId, WidgetPanelRecord(widget, children)};
}

}  // namespace vt::testkit
