#pragma once
// The interface layer: the drawable in render layer 9 (drawn last, on a
// cleared depth buffer) that draws the node's top-level widgets, the panels
// and sheets the object lists load, over the 3-D frame. It puts the interface
// camera in place for them and the view camera back after them. The
// configuration's "Panels" display toggle switches it.

#include <cstddef>
#include <functional>

#include "core/object/base.h"
#include "render/frame/drawable.h"

namespace vt {

class TVWidget;
class TVWidgetPainter;

class TVInterfaceLayer final : public TVDrawable {
public:
    static constexpr std::int32_t kLayer = 9;

    // Visible and in layer 9 of the host's render layers from creation. The
    // painter (null: nothing is drawn) must outlive the layer; an empty
    // toggle reads as on.
    TVInterfaceLayer(TVEventRegistry& events, const TVDrawableDeps& host, TVWidgetPainter* painter,
                     std::function<bool()> panelsShown);
    ~TVInterfaceLayer() override;

    // A widget with no parent widget; it leaves the layer when it dies. A
    // widget added twice is drawn once.
    void AddWidget(TVWidget& widget);
    std::size_t WidgetCount() const { return m_widgets.Count(); }

    void SetAlpha(float /*value*/) override {}
    void SetBlendMode(std::uint32_t /*source*/, std::uint32_t /*destination*/) override {}

protected:
    // The widgets in the order they were added: later ones lie on top.
    void DrawVisible() override;

private:
    TVWidgetPainter* m_painter;
    std::function<bool()> m_panelsShown;
    TVObjectList m_widgets;
};

}  // namespace vt
