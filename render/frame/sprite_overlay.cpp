/*
 * Keeps an ordered list of drawables and draws them with depth testing and depth writes off, so
 * that later entries cover earlier ones. Both cameras are set up once in the constructor. Each
 * Draw picks one of them from the host's world and zone, applies it to the shared transform state,
 * draws the list and runs the material reset callback last.
 */
#include "render/frame/sprite_overlay.h"

#include <algorithm>

#include "core/hierarchy/transform_state.h"
#include "render/frame/drawable.h"
#include "render/frame/render_state_cache.h"

namespace vt {

namespace {

void SetUpCamera(TVCamera& camera, const Vector3& eye, const Vector3& target)
{
    // Both eyes look straight along +Y, so X has to serve as the up vector; a Y up would be
    // parallel to the view.
    camera.LookAt(eye, target, {1, 0, 0});
    camera.SetOrthoOffCenter(0.0f, 0.9245f, 1.0f, 0.1745f, 0.001f, 10.0f);
    // The frustum follows the projection, so tests of sprites against the
    // camera see the overlay's rectangle.
    camera.UpdateFrustum();
}

}  // namespace

TVSpriteOverlay::TVSpriteOverlay(TVRenderStateCache& cache, TVTransformState& transforms)
    : m_cache(cache), m_transforms(transforms)
{
    SetUpCamera(m_cameraA, {-0.05f, -1, 0}, {-0.05f, 0, 0});
    SetUpCamera(m_cameraB, {0, -1, 0}, {0, 0, 0});
}

// Duplicates are kept: a drawable added twice draws twice and takes two calls of Remove to leave.
void TVSpriteOverlay::Add(TVDrawable* drawable) { m_drawables.push_back(drawable); }

void TVSpriteOverlay::Remove(TVDrawable* drawable)
{
    const auto at = std::find(m_drawables.begin(), m_drawables.end(), drawable);
    if (at != m_drawables.end())
        m_drawables.erase(at);
}

void TVSpriteOverlay::Draw()
{
    if (m_drawables.empty() || (m_host && !m_host->SpritesShown()))
        return;
    TVStatePush zEnable(m_cache, TVPushedState::ZEnable, 0);
    TVStatePush zWrite(m_cache, TVPushedState::ZWriteEnable, 0);
    const bool world6Zone6 = m_host && m_host->CurrentWorld() == 6 && m_host->CurrentZone() == 6;
    (world6Zone6 ? m_cameraA : m_cameraB).Apply(m_transforms);
    // By index: a sprite may leave the list while it draws.
    for (std::size_t i = 0; i < m_drawables.size(); ++i)
        m_drawables[i]->Draw();
    if (m_materialClassReset)
        m_materialClassReset();
}

}  // namespace vt
