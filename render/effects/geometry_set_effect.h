#pragma once
// The geometry set: drawables that show the frame through them where they
// stand in the scene (panes, water surfaces). The frame the layers drew into
// the set's target is copied to the screen, then each listed drawable is drawn
// over it with the view camera, its tasks' materials showing that frame on
// their first stage, and so do the node drawables among their children. The
// listed drawables are in no render layer, nor, once the set is on, those
// children: the set alone draws them.

#include <memory>
#include <vector>

#include "render/effects/chain_effect.h"
#include "render/effects/held_object.h"
#include "render/frame/drawable.h"

namespace vt {


class TVGeometrySetEffect final : public TVChainEffect {
public:
    explicit TVGeometrySetEffect(const TVScreenEffectDeps& deps) : TVChainEffect(deps) {}

    // Shows the drawable, appends it and takes it out of the render layers;
    // null and a drawable already listed change nothing.
    void AddGeometry(TVDrawable* drawable);
    void ClearGeometries() { m_geometries.clear(); }
    // On: the set's frame is mapped onto the tasks of the listed node
    // drawables and of their children.
    void SetEnabled(bool enabled) override;

    // The drawables still alive, in the order they were added.
    std::vector<TVDrawable*> Geometries() const;

    void Draw() override;

private:
    std::vector<std::unique_ptr<TVHeld<TVDrawable>>> m_geometries;
};

}  // namespace vt
