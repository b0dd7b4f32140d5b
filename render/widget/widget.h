#pragma once
// TVWidget, the base of the game's two-dimensional interface: a drawable with
// a rectangle in interface coordinates (x to the right, y down; a top-level
// widget's parent rectangle is the unit square). The position read from a
// record is an offset from the parent widget's position; the size is the
// widget's own.
//
// The widget kinds: TVQuadWidget (render/widget/widget_quad.h), the image
// widget TVImageWidget (render/widget/image_widget.h), the groups
// TVWidgetPanel and TVWidgetSheet (render/widget/widget_group.h) and the text line
// TVTextWidget (render/widget/widget_text.h).

#include <cstdint>

#include "core/object/base_ref.h"
#include "render/frame/drawable.h"

namespace vt {

class TVStream;
class TVWidgetPainter;

// What every widget is made with. Nothing is owned; all must outlive the
// widgets. Without a painter widgets load and lay out but draw nothing.
struct TVWidgetContext {
    TVDrawableDeps host;
    TVWidgetPainter* painter = nullptr;
};

struct TVWidgetRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(float px, float py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    friend bool operator==(const TVWidgetRect&, const TVWidgetRect&) = default;
};

class TVWidget : public TVDrawable {
public:
    // `parent` is the object whose record holds this one: its rectangle is
    // the parent rectangle when it is a widget. Not owned; it owns this
    // widget, and its destroy event clears the pointer.
    TVWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent);
    ~TVWidget() override;

    // 4 bytes skipped, the name (scrambled string), the offset (x, y) and
    // the size (width, height) as f32. Position := the parent's position +
    // the offset; the parent's size is not applied. A record cut short
    // throws TVStreamError.
    void LoadFromStream(TVStream& stream) override;

    TVWidget* ParentWidget() const { return m_parent; }
    const TVWidgetRect& Rect() const { return m_rect; }
    float X() const { return m_rect.x; }
    float Y() const { return m_rect.y; }
    float Width() const { return m_rect.width; }
    float Height() const { return m_rect.height; }
    // The parent's rectangle: the unit square for a top-level widget.
    TVWidgetRect ParentRect() const;
    // Moves the widget (absolute position).
    virtual void MoveTo(float x, float y);
    void SetSize(float width, float height);

    // The topmost visible widget at an interface point: children drawn later
    // lie over those drawn earlier, a group answers for a point inside it
    // that none of its children covers. nullptr when the point is outside
    // this widget or the widget is hidden.
    virtual TVWidget* HitTest(float x, float y);

    // Widgets without their own effect take no alpha or blend.
    void SetAlpha(float /*value*/) override {}
    void SetBlendMode(std::uint32_t /*source*/, std::uint32_t /*destination*/) override {}

protected:
    const TVWidgetContext& Context() const { return *m_context; }
    TVWidgetPainter* Painter() const { return m_context->painter; }

private:
    void OnParentDestroyed();

    const TVWidgetContext* m_context;
    TVWidget* m_parent = nullptr;
    TVWidgetRect m_rect;
};

using TVWidgetRef = TVTypedRef<TVWidget>;

}  // namespace vt
