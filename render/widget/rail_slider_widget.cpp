/*
 * Holds a slider's knob position and grab state as plain values, filled from a record and drawn by
 * nothing here. Loading and later moves both pass through UpdateKnob, which keeps the position
 * within 0 to 1.
 */
#include "render/widget/rail_slider_widget.h"

#include <algorithm>
#include <cmath>

#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"

namespace vt {

TVRailSlider::TVRailSlider(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent)
    : TVWidget(events, context, parent)
{
    SetVisible(true);
}

void TVRailSlider::LoadFromStream(TVStream& stream)
{
    TVWidget::LoadFromStream(stream);
    // Kept in a local until the grab state is read, so a record ending between them leaves the old
    // knob.
    const float knob = stream.ReadF32();
    m_grabState = stream.ReadU32();
    UpdateKnob(knob);
}

void TVRailSlider::UpdateKnob(float position)
{
    // NaN needs its own case because std::clamp returns it unchanged.
    m_knob = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
}

void OfferRailSliderClass(TVClassCatalog& catalog, const TVWidgetContext& context)
{
    catalog.AddTypeId(static_cast<std::int32_t>(TVRailSlider::kTypeId),
                      {"TVRailSlider", [&context](const TVClassContext& c) -> std::unique_ptr<TVBase> {
                           return std::make_unique<TVRailSlider>(c.registry.Events(), context, c.owner);
                       }});
}

}  // namespace vt
