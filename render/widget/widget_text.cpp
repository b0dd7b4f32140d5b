/*
 * Draws one line of text as textured quads, grouped by the font page they sample. The setters
 * store text, colour and opacity, and DrawVisible lays the line out anew from the current values,
 * so a change needs no rebuild. The font is borrowed: SetFont keeps a destroy subscription in step
 * with the pointer.
 */
#include "render/widget/widget_text.h"

#include <algorithm>
#include <vector>

#include "render/widget/font.h"
#include "render/widget/widget_painter.h"

namespace vt {

TVTextWidget::TVTextWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent)
    : TVWidget(events, context, parent)
{
    SetVisible(true);
}

// Dropping the font also drops the subscription, which would otherwise call into a destroyed
// widget.
TVTextWidget::~TVTextWidget() { SetFont(nullptr); }

void TVTextWidget::SetFont(TVFont* font)
{
    if (font == m_font)
        return;
    if (m_font != nullptr)
        m_font->UnsubscribeDestroy<&TVTextWidget::OnFontDestroyed>(this);
    m_font = font;
    if (m_font != nullptr)
        m_font->SubscribeDestroy<&TVTextWidget::OnFontDestroyed>(this);
}

void TVTextWidget::OnFontDestroyed() { m_font = nullptr; }

void TVTextWidget::SetAlpha(float value) { m_opacity = std::clamp(value, 0.0f, 1.0f); }

void TVTextWidget::DrawVisible()
{
    if (m_font == nullptr || Painter() == nullptr || m_text.empty())
        return;
    TVWidgetPainter& painter = *Painter();
    const std::vector<TVGlyphQuad> quads =
        LayoutTextLine(*m_font, m_text, X(), Y(), Height(), painter.UnitAspect());
    // The 0.5 rounds to nearest: alpha 255 at opacity 0.5 gives 128. SetAlpha's clamp keeps the
    // result at 255 or below, so the shift loses no bits.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(m_colour >> 24) * m_opacity + 0.5f);
    const std::uint32_t diffuse = alpha << 24 | (m_colour & 0x00FFFFFFu);

    std::vector<TVWidgetVertex> vertices;
    for (std::size_t page = 0; page < m_font->PageCount(); ++page) {
        const TVImageTexture* texture = m_font->Page(page);
        if (texture == nullptr || texture->DeviceTexture() == nullptr)
            continue;
        vertices.clear();
        for (const TVGlyphQuad& quad : quads) {
            if (quad.page != page)
                continue;
            vertices.resize(vertices.size() + 6);
            // The pointer is taken after the resize, which may have moved the vertices.
            AppendInterfaceQuad(std::span<TVWidgetVertex, 6>(vertices.data() + vertices.size() - 6, 6), quad.left,
                                quad.top, quad.right, quad.bottom, quad.u0, quad.vTop, quad.u1, quad.vBottom,
                                diffuse);
        }
        if (vertices.empty())
            continue;
        painter.BeginTextured(*texture);
        painter.Draw(vertices);
    }
}

}  // namespace vt
