#include "testkit/widget_writer.h"

#include "core/file/game_strings.h"
#include "testkit/font_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/text_table_writer.h"
#include "testkit/video_writer.h"

namespace vt::testkit {

namespace {

constexpr std::uint32_t kPanelTypeId = 47;
constexpr std::uint32_t kQuadTypeId = 48;
constexpr std::size_t kSheetNames = 20;

void WriteChildren(TVStreamWriter& out, std::span<const WidgetChild> children, std::optional<std::uint32_t> countField)
{
    out.WriteU32(countField.value_or(static_cast<std::uint32_t>(children.size())));
    for (const WidgetChild& child : children) {
        out.WriteU32(child.typeId);
        out.WriteBytes(child.record);
    }
}

}  // namespace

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
    for (const std::string& path : imagePaths)
        WriteCryptedString(out, path);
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

WidgetChild TextAreaChild(const WidgetBase& widget, const TextAreaData& text)
{
    return {kTextAreaTypeId, TextAreaRecord(widget, text)};
}

WidgetChild QuadWidgetChild(const WidgetBase& widget, const std::array<std::string, 4>& imagePaths)
{
    return {kQuadTypeId, QuadWidgetRecord(widget, imagePaths)};
}

WidgetChild WidgetPanelChild(const WidgetBase& widget, std::span<const WidgetChild> children)
{
    return {kPanelTypeId, WidgetPanelRecord(widget, children)};
}

SampleInterfacePaths AddSampleInterface(M4BFolder& common, std::vector<M4BFile>& nodeFiles,
                                        const std::string& nodeName)
{
    const SampleFont font = MakeSampleFont();
    AddFont(common, kSampleFontName, font.file, font.pages);

    constexpr std::int32_t kVideoTypeId = 41;
    constexpr std::int32_t kTextTableTypeId = 37;
    constexpr std::int32_t kPanelObjectTypeId = 47;
    BinkVideo video;
    video.frameCount = 48;
    video.fpsNumerator = 24;
    video.keyframes = {1, 25};
    nodeFiles.push_back({"sample_intro.bik", WriteBinkVideo(video), {}, {}});
    nodeFiles.push_back({"sample_video.bin",
                         ObjectRecord(kVideoTypeId, VideoRecord({"intro", "/node/sample_intro.bik", 1, 0, 0, {}})),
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
    const WidgetChild title =
        TextAreaChild({"title", 0, 0, width, height}, {std::string(kSampleFontName), nodeName + ".texts", "menu", "title"});
    nodeFiles.push_back({"sample_title.bin",
                         ObjectRecord(kPanelObjectTypeId, WidgetPanelRecord({"sample_title", x, y, width, height},
                                                                            {&title, 1})),
                         {},
                         {}});
    return {};
}

}  // namespace vt::testkit
