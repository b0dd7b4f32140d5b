#pragma once
// The widget groups: TVWidgetPanel (object type 47) and TVWidgetSheet (60).
// Both hold child widgets in their child list, which dotted paths reach; the
// children's records follow the group's, each a type id and the record of
// that type, created through the class registry with the group as owner.

#include <cstdint>

#include "render/widget/widget.h"

namespace vt {

class TVClassRegistry;

class TVWidgetGroup : public TVWidget {
public:
    // Children draw in list order, so the last child lies on top; a child
    // that is not a widget is drawn but never hit.
    TVWidget* HitTest(float x, float y) override;

protected:
    // Without a registry a record with children cannot be read (it throws
    // TVStreamError); one without children can.
    TVWidgetGroup(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                  TVClassRegistry* registry);

    // A u32 count, then that many (type id, record) entries. A type without
    // a class abandons the whole record (TVStreamError): its record has no
    // length, so nothing after it can be found.
    void ReadChildren(TVStream& stream);
    // Every child in list order.
    void DrawVisible() override;

private:
    TVClassRegistry* m_registry;
};

class TVWidgetPanel final : public TVWidgetGroup {
public:
    static constexpr std::uint32_t kTypeId = 47;

    // Visible from creation.
    TVWidgetPanel(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                  TVClassRegistry* registry);

    // The widget's record, then the children.
    void LoadFromStream(TVStream& stream) override;
};

class TVWidgetSheet final : public TVWidgetGroup {
public:
    static constexpr std::uint32_t kTypeId = 60;
    static constexpr std::size_t kNameCount = 20;

    TVWidgetSheet(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                  TVClassRegistry* registry);

    // The widget's record; twenty scrambled strings; 4 bytes skipped, one
    // more string, 4 bytes skipped; then the children. The strings are read
    // past and not kept.
    void LoadFromStream(TVStream& stream) override;
};

}  // namespace vt
