/*
 * Keeps a widget's rectangle in absolute interface coordinates and its link to the parent widget.
 * The parent matters for position only while a record loads, when its position is added to the
 * offset read; the link is dropped when the parent is destroyed.
 */
#include "render/widget/widget.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"

namespace vt {

// A parent that is null or not a widget leaves m_parent null, which makes this a top-level widget.
TVWidget::TVWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent)
    : TVDrawable(events, context.host), m_context(&context), m_parent(dynamic_cast<TVWidget*>(parent))
{
    if (m_parent != nullptr)
        m_parent->SubscribeDestroy<&TVWidget::OnParentDestroyed>(this);
}

TVWidget::~TVWidget()
{
    if (m_parent != nullptr)
        m_parent->UnsubscribeDestroy<&TVWidget::OnParentDestroyed>(this);
}

// Clearing the pointer also keeps the destructor from unsubscribing from a parent that is gone.
void TVWidget::OnParentDestroyed() { m_parent = nullptr; }

void TVWidget::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    std::string name = ReadCryptedString(stream);
    const float offsetX = stream.ReadF32();
    const float offsetY = stream.ReadF32();
    const float width = stream.ReadF32();
    const float height = stream.ReadF32();
    // With the parent at (0.5, 0.25), an offset of (0.1, 0.1) gives (0.6, 0.35).
    const TVWidgetRect parent = ParentRect();
    SetName(std::move(name));
    m_rect = {parent.x + offsetX, parent.y + offsetY, width, height};
}

TVWidgetRect TVWidget::ParentRect() const
{
    return m_parent != nullptr ? m_parent->Rect() : TVWidgetRect{0, 0, 1, 1};
}

void TVWidget::MoveTo(float x, float y)
{
    m_rect.x = x;
    m_rect.y = y;
}

void TVWidget::SetSize(float width, float height)
{
    m_rect.width = width;
    m_rect.height = height;
}

TVWidget* TVWidget::HitTest(float x, float y)
{
    return IsVisible() && m_rect.Contains(x, y) ? this : nullptr;
}

}  // namespace vt
