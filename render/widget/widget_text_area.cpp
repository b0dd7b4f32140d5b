/*
 * Shows one line of text looked up by group and key in a text table. LoadFromStream reads the
 * record and hands colour and text to an inner text widget, which does the drawing and to which
 * the area's accessors forward. The font is kept by name and resolved at draw time, when position
 * and size are passed on as well.
 */
#include "render/widget/widget_text_area.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/widget/font.h"
#include "render/widget/text_table.h"
#include "render/widget/widget_text.h"

namespace vt {

namespace {

struct TextAreaRecord {
    std::string font;
    std::string tablePath;
    std::string group;
    std::string key;
    std::uint32_t colour = 0xFFFFFFFF;
};

// The text area's record after the widget's is ours (no description of the
// game's own names one): the font name, the dotted path of the text table,
// the group and the key (scrambled strings), then the colour (u32,
// A8R8G8B8). testkit/widget_writer.cpp writes the same layout.
TextAreaRecord ReadTextAreaRecord(TVStream& stream)
{
    // Each read advances the stream, so these five must stay in the record's order.
    TextAreaRecord record;
    record.font = ReadCryptedString(stream);
    record.tablePath = ReadCryptedString(stream);
    record.group = ReadCryptedString(stream);
    record.key = ReadCryptedString(stream);
    record.colour = stream.ReadU32();
    return record;
}

}  // namespace

// The line exists from construction on, so the accessors work before any record is loaded.
TVTextArea::TVTextArea(TVEventRegistry& events, const TVTextAreaContext& context, TVBase* parent,
                       const TVScene* scene)
    : TVWidget(events, context.widgets, parent),
      m_context(&context),
      m_scene(scene),
      m_line(std::make_unique<TVTextWidget>(events, context.widgets, this))
{
    SetVisible(true);
}

TVTextArea::~TVTextArea() = default;

void TVTextArea::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    TextAreaRecord record = ReadTextAreaRecord(stream);
    m_fontName = std::move(record.font);
    // Set before the lookup that may return early, so a text given later through SetText still has
    // the record's colour.
    m_line->SetColour(record.colour);
    // Emptied first: a second load that finds no text must not keep the old one.
    m_line->SetText({});

    // The cast turns a null result and an object of another class alike into null, so both end in
    // the warning below.
    const auto* table = m_scene != nullptr ? dynamic_cast<const TVTextTable*>(m_scene->ResolvePath(record.tablePath))
                                           : nullptr;
    const std::u16string* text = table != nullptr ? table->FindText(record.group, record.key) : nullptr;
    if (text == nullptr) {
        TVLog::WarningLine("Text area \"" + Name() + "\": no text \"" + record.group + "." + record.key + "\" in \"" +
                           record.tablePath + "\"");
        return;
    }
    m_line->SetText(*text);
}

void TVTextArea::PlaceLine()
{
    m_line->MoveTo(X(), Y());
    m_line->SetSize(Width(), Height());
}

void TVTextArea::SetAlpha(float value)
{
    m_line->SetAlpha(value);
}

const std::u16string& TVTextArea::Text() const
{
    return m_line->Text();
}

void TVTextArea::SetText(std::u16string text)
{
    m_line->SetText(std::move(text));
}

std::uint32_t TVTextArea::Colour() const
{
    return m_line->Colour();
}

TVFont* TVTextArea::Font() const
{
    return m_line->Font();
}

void TVTextArea::DrawVisible()
{
    // The area may have been moved or sized since the last frame.
    PlaceLine();
    // When the font dies the line resets its pointer, which makes this lookup by name run again.
    if (m_line->Font() == nullptr && m_context->fonts != nullptr)
        m_line->SetFont(m_context->fonts->FindFont(m_fontName));
    m_line->Draw();
}

void OfferTextAreaClass(TVClassCatalog& catalog, const TVTextAreaContext& context)
{
    // The factory captures the context by reference and each area keeps its address, so a
    // temporary must not be passed here.
    for (const std::uint32_t typeId : {TVTextArea::kTypeId, TVTextArea::kSecondTypeId})
        catalog.AddTypeId(static_cast<std::int32_t>(typeId),
                          {"TVTextArea", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                               return std::make_unique<TVTextArea>(c.registry.Events(), context, c.owner,
                                                                   &c.registry.Scene());
                           }});
}

}  // namespace vt
