#pragma once
// The hand-click overlay: the hand cursor's node, drawn after the frame's
// depth is cleared, so it stands in front of everything. Two show flags, both
// set at creation: the overlay's own and HandShown, which close-ups and
// cinematic views clear while they run. The node is drawn only while one is
// attached and both flags are set.

#include "core/object/base.h"
#include "render/frame/render_layers.h"

namespace vt {


class TVHandClickOverlay final : public TVEventTarget, public TVFrameOverlay {
public:
    explicit TVHandClickOverlay(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~TVHandClickOverlay() override;

    // The node to draw (null: none); a node that is no drawable draws nothing.
    // It is forgotten when it is destroyed.
    void SetNode(TVBase* node);
    TVBase* Node() const { return m_node; }

    void SetShown(bool shown) { m_shown = shown; }
    bool Shown() const { return m_shown; }
    void SetHandShown(bool shown) { m_handShown = shown; }
    bool HandShown() const { return m_handShown; }

    void Draw() override;

private:
    void OnNodeDestroyed() { m_node = nullptr; }

    TVBase* m_node = nullptr;
    bool m_shown = true;
    bool m_handShown = true;
};

}  // namespace vt
