#pragma once
// The state panel (object type 55): a rectangle of the interface that shows
// one of several pictures, one per state (a menu button's normal, lit and
// disabled looks). Each state names its source, a picture texture, a video or
// an animated texture, by a dotted path, found when the panel draws it.
//
// The record is the widget's, then the state count (u32) and each state's
// source path (scrambled string), then the state shown first (u32). The game
// leaves the class's record undescribed; this layout is ours, and the
// testkit's state panel writer writes the same.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/base_ref.h"
#include "render/widget/widget.h"

namespace vt {

class TVClassCatalog;
class TVScene;

class TVStatePanel final : public TVWidget {
public:
    static constexpr std::uint32_t kTypeId = 55;

    // Visible from creation. The scene resolves the states' sources; not
    // owned, it must outlive the panel.
    TVStatePanel(TVEventRegistry& events, const TVWidgetContext& context, TVBase* parent, TVScene& scene);

    // A count larger than the bytes left throws TVStreamError; a first state
    // beyond the states is logged and state 0 is shown.
    void LoadFromStream(TVStream& stream) override;

    std::uint32_t State() const { return m_state; }
    std::uint32_t StateCount() const { return static_cast<std::uint32_t>(m_sources.size()); }
    // A state beyond the panel's is logged and changes nothing.
    void SetState(std::uint32_t state);
    // The current state's source; nullptr when it names nothing.
    TVBase* CurrentSource();

    // 0 transparent .. 1 opaque.
    void SetAlpha(float value) override;
    float Opacity() const { return m_opacity; }

protected:
    void DrawVisible() override;

private:
    TVScene& m_scene;
    std::vector<std::unique_ptr<TVBaseRef>> m_sources;
    std::uint32_t m_state = 0;
    float m_opacity = 1;
};

using TVStatePanelRef = TVTypedRef<TVStatePanel>;

// Offers the state panel (type 55) to the class registry; the context
// outlives the catalog's factories.
void OfferStatePanelClass(TVClassCatalog& catalog, const TVWidgetContext& context);

}  // namespace vt
