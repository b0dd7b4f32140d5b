/*
 * Shows one picture out of a list, chosen by a state number. Loading stores a reference by path
 * for every state, and CurrentSource resolves the chosen one at each draw, so a source need not
 * exist when the panel loads. DrawVisible draws nothing if the result is not a widget image or has
 * no texture.
 */
#include "render/widget/state_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "render/widget/widget_image.h"
#include "render/widget/widget_painter.h"

namespace vt {

namespace {

// A state's path is at least its u32 length.
constexpr std::uint64_t kSmallestState = 4;

}  // namespace

TVStatePanel::TVStatePanel(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent, TVScene& scene)
    : TVWidget(events, context, parent), m_scene(scene)
{
    SetVisible(true);
}

void TVStatePanel::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    const std::uint32_t count = stream.ReadU32();
    // Has to come before the reserve, which would otherwise trust the count: 100 states need at
    // least 400 bytes left.
    stream.RequireRecords(count, kSmallestState);
    m_sources.clear();
    m_sources.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        m_sources.push_back(std::make_unique<TVBaseRef>(m_scene, ReadCryptedString(stream)));
    const std::uint32_t first = stream.ReadU32();
    // Reset first because SetState leaves m_state alone when it refuses a number; a state from an
    // earlier load would remain.
    m_state = 0;
    SetState(first);
}

void TVStatePanel::SetState(std::uint32_t state)
{
    // A panel without states refuses 0 as well, so loading an empty record also writes this
    // warning.
    if (state >= m_sources.size()) {
        TVLog::WarningLine("State panel \"" + Name() + "\" has no state " + std::to_string(state));
        return;
    }
    m_state = state;
}

TVBase* TVStatePanel::CurrentSource()
{
    // The check still matters although SetState tests its input: with no states, m_state is 0 and
    // already out of range.
    return m_state < m_sources.size() ? m_sources[m_state]->Resolve() : nullptr;
}

void TVStatePanel::SetAlpha(float value)
{
    m_opacity = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void TVStatePanel::DrawVisible()
{
    const auto* image = dynamic_cast<const TVWidgetImage*>(CurrentSource());
    const TVTexture* texture = image != nullptr ? image->WidgetTexture() : nullptr;
    if (texture == nullptr || Painter() == nullptr)
        return;
    TVWidgetPainter& painter = *Painter();
    painter.BeginTextured(*texture);
    // Rounds to nearest: opacity 0.25 gives 63.75 + 0.5, cut to 64, and 1 gives 255.
    const auto alpha = static_cast<std::uint32_t>(m_opacity * 255.0f + 0.5f);
    std::array<TVWidgetVertex, 6> quad{};
    AppendInterfaceQuad(quad, X(), Y(), X() + Width(), Y() + Height(), 0, 0, 1, 1, alpha << 24 | 0x00FFFFFFu);
    painter.Draw(quad);
}

void OfferStatePanelClass(TVClassCatalog& catalog, const TVWidgetContext& context)
{
    // The factory captures the context by reference and uses it at each creation, while the scene
    // and events come from the registry passed in then.
    catalog.AddTypeId(static_cast<std::int32_t>(TVStatePanel::kTypeId),
                      {"TVStatePanel", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVStatePanel>(c.registry.Events(), context, c.owner,
                                                                 c.registry.Scene());
                       }});
}

}  // namespace vt
