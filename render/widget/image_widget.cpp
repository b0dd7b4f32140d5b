/*
 * Draws one source object's picture stretched over the widget's rectangle. SetSource keeps two
 * pointers to the same object, m_source for the destroy subscription and m_image for its texture,
 * and they are set and cleared together. When the source dies, OnSourceDestroyed empties both, and
 * DrawVisible then draws nothing.
 */
#include "render/widget/image_widget.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/object/scene.h"
#include "render/texture/texture.h"
#include "render/widget/widget_image.h"
#include "render/widget/widget_painter.h"

namespace vt {

TVImageWidget::TVImageWidget(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent,
                             const TVScene* scene)
    : TVWidget(events, context, parent), m_scene(scene)
{
    // Shown from the start, as the text areas are: a picture to see.
    SetVisible(true);
}

TVImageWidget::~TVImageWidget()
{
    // The source may outlive the widget and would otherwise call back into a destroyed object.
    if (m_source != nullptr)
        m_source->UnsubscribeDestroy<&TVImageWidget::OnSourceDestroyed>(this);
}

// The widget base's fields, then the source: the layout the testkit's widget
// writer writes.
void TVImageWidget::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    // Read even without a scene, so the stream still ends up past the record.
    const std::string path = ReadCryptedString(stream);
    if (m_scene != nullptr)
        SetSource(m_scene->ResolvePath(path));
}

void TVImageWidget::SetSource(TVBase* source)
{
    auto* image = dynamic_cast<TVWidgetImage*>(source);
    // Leaving early for the same source also avoids subscribing to it twice.
    if (image == nullptr || source == m_source)
        return;
    if (m_source != nullptr)
        m_source->UnsubscribeDestroy<&TVImageWidget::OnSourceDestroyed>(this);
    m_source = source;
    m_image = image;
    m_source->SubscribeDestroy<&TVImageWidget::OnSourceDestroyed>(this);
}

void TVImageWidget::OnSourceDestroyed()
{
    m_source = nullptr;
    m_image = nullptr;
}

void TVImageWidget::SetAlpha(float value)
{
    // std::clamp would hand NaN through, and converting that to an integer in DrawVisible is
    // undefined.
    m_opacity = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void TVImageWidget::DrawVisible()
{
    const TVTexture* texture = m_image != nullptr ? m_image->WidgetTexture() : nullptr;
    if (texture == nullptr || Painter() == nullptr)
        return;
    TVWidgetPainter& painter = *Painter();
    painter.BeginTextured(*texture);
    // Adding 0.5 rounds to nearest: opacity 0.5 gives 128, and the colour becomes 0x80FFFFFF,
    // white with that alpha.
    const auto alpha = static_cast<std::uint32_t>(m_opacity * 255.0f + 0.5f);
    std::array<TVWidgetVertex, 6> quad{};
    AppendInterfaceQuad(quad, X(), Y(), X() + Width(), Y() + Height(), 0, 0, 1, 1, alpha << 24 | 0x00FFFFFFu);
    painter.Draw(quad);
}

}  // namespace vt
