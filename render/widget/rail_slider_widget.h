#pragma once
// The rail slider (object type 61): a knob the options pages move along a
// slider of the interface to show a value, and the grab state the slider
// was left in. Nothing of it is drawn by itself: the page's pictures show
// the slider.
//
// The record is the widget's, then the knob's position (f32, 0 at the
// slider's start, 1 at its end) and the grab state (u32). The game leaves
// the class's record undescribed; this layout is ours, and the testkit's
// rail slider writer writes the same.

#include <cstdint>

#include "render/widget/widget.h"

namespace vt {

class TVClassCatalog;

class TVRailSlider final : public TVWidget {
public:
    static constexpr std::uint32_t kTypeId = 61;

    TVRailSlider(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent);

    // A record cut short throws TVStreamError; a knob position outside 0..1
    // (NaN too) is brought into it.
    void LoadFromStream(TVStream& stream) override;

    // The knob goes to `position`, brought into 0..1.
    void UpdateKnob(float position);
    float KnobPosition() const { return m_knob; }
    std::uint32_t GrabState() const { return m_grabState; }
    void ClearGrab() { m_grabState = 0; }

protected:
    void DrawVisible() override {}

private:
    float m_knob = 0;
    std::uint32_t m_grabState = 0;
};

void OfferRailSliderClass(TVClassCatalog& catalog, const TVWidgetContext& context);

}  // namespace vt
