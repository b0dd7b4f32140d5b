#include "render/widget/widget_group.h"

#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_registry.h"

namespace vt {

TVWidgetGroup::TVWidgetGroup(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                             TVClassRegistry* registry)
    : TVWidget(events, context, parent), m_registry(registry)
{
    SetPathContainer(true);
}

void TVWidgetGroup::ReadChildren(TVStream& stream)
{
    const std::uint32_t count = stream.ReadU32();
    // Every child starts with its type id.
    stream.RequireRecords(count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto typeId = static_cast<std::int32_t>(stream.ReadU32());
        if (m_registry == nullptr)
            stream.Fail("widget \"" + Name() + "\": no class registry to make child type " + std::to_string(typeId));
        // Logs and throws for a type without a class.
        m_registry->CreateDataEntry(typeId, stream, Children(), this);
    }
}

void TVWidgetGroup::DrawVisible()
{
    // By index: a child may be removed while the group draws.
    for (std::size_t i = 0; i < GetChildCount(); ++i)
        if (auto* drawable = dynamic_cast<TVDrawable*>(GetChild(i)))
            drawable->Draw();
}

TVWidget* TVWidgetGroup::HitTest(float x, float y)
{
    if (!IsVisible())
        return nullptr;
    // Children may lie outside the group's own rectangle (their sizes are
    // their own), so every child is asked first.
    for (std::size_t i = GetChildCount(); i-- > 0;)
        if (auto* widget = dynamic_cast<TVWidget*>(GetChild(i)))
            if (TVWidget* hit = widget->HitTest(x, y))
                return hit;
    return Rect().Contains(x, y) ? this : nullptr;
}

TVWidgetPanel::TVWidgetPanel(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                             TVClassRegistry* registry)
    : TVWidgetGroup(events, context, parent, registry)
{
    SetVisible(true);
}

void TVWidgetPanel::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    ReadChildren(stream);
}

TVWidgetSheet::TVWidgetSheet(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                             TVClassRegistry* registry)
    : TVWidgetGroup(events, context, parent, registry)
{
}

void TVWidgetSheet::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    for (std::size_t i = 0; i < kNameCount; ++i)
        ReadCryptedString(stream);
    stream.Skip(4);
    ReadCryptedString(stream);
    stream.Skip(4);
    ReadChildren(stream);
}

}  // namespace vt
