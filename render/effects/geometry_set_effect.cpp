/*
 * Keeps a list of drawables and draws them over a copy of the frame. Entries are held through
 * TVHeld, so one whose drawable has died yields null and is skipped by Geometries, which both
 * switching on and drawing go through.
 */
#include "render/effects/geometry_set_effect.h"

#include <algorithm>

#include "render/hierarchy/node_drawable.h"

namespace vt {

void TVGeometrySetEffect::AddGeometry(TVDrawable* drawable)
{
    if (drawable == nullptr ||
        std::ranges::any_of(m_geometries, [drawable](const auto& held) { return held->Get() == drawable; }))
        return;
    drawable->SetVisible(true);
    auto& held = m_geometries.emplace_back(std::make_unique<TVHeld<TVDrawable>>(*Deps().events));
    held->Set(drawable);
    drawable->SetRenderLayer(TVDrawable::kNoLayer);
}

void TVGeometrySetEffect::SetEnabled(bool enabled)
{
    // The base comes first because it makes the target; without one MapFrameOnto returns at once.
    TVChainEffect::SetEnabled(enabled);
    if (!enabled)
        return;
    for (TVDrawable* drawable : Geometries())
        if (auto* node = dynamic_cast<TVNodeDrawable*>(drawable))
            MapFrameOnto(*node);
}

std::vector<TVDrawable*> TVGeometrySetEffect::Geometries() const
{
    std::vector<TVDrawable*> alive;
    for (const auto& held : m_geometries)
        if (TVDrawable* drawable = held->Get())
            alive.push_back(drawable);
    return alive;
}

void TVGeometrySetEffect::Draw()
{
    CopyFrame();
    for (TVDrawable* drawable : Geometries())
        DrawWithChildren(*drawable);
}

}  // namespace vt
