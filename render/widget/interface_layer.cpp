/*
 * Draws the registered top-level widgets under the interface camera, then returns to the view
 * camera. The widget list only refers to its widgets and does not own them; its order is the
 * drawing order.
 */
#include "render/widget/interface_layer.h"

#include "core/camera/camera_controller.h"
#include "render/widget/widget.h"
#include "render/widget/widget_painter.h"

namespace vt {

TVInterfaceLayer::TVInterfaceLayer(TVEventRegistry& events, const TVDrawableDeps& host, TVWidgetPainter* painter,
                                   std::function<bool()> panelsShown)
    : TVDrawable(events, host),
      m_painter(painter),
      m_panelsShown(std::move(panelsShown)),
      m_widgets(events, TVObjectList::Ownership::Referring)
{
    SetName("interface layer");
    SetVisible(true);
    SetRenderLayer(kLayer);
}

TVInterfaceLayer::~TVInterfaceLayer() = default;

void TVInterfaceLayer::AddWidget(TVWidget& widget)
{
    if (!m_widgets.IndexOf(&widget))
        m_widgets.AddReference(widget);
}

void TVInterfaceLayer::DrawVisible()
{
    // Tested before the camera is switched, so leaving here needs no switch back.
    if (m_painter == nullptr || m_widgets.Empty() || (m_panelsShown && !m_panelsShown()))
        return;
    m_painter->ApplyInterfaceCamera();
    // By index: a widget's draw may end its own life or another's.
    for (std::size_t i = 0; i < m_widgets.Count(); ++i)
        if (auto* widget = dynamic_cast<TVWidget*>(m_widgets.At(i)))
            widget->Draw();
    // Done after the last widget, so that whatever is drawn next does not inherit the interface
    // camera.
    if (TVCameraController* cameras = Host().cameras)
        cameras->UseViewCamera(true);
}

}  // namespace vt
