/*
 * Redraws a node drawable's primitives with the states the caller has already put in the cache,
 * replacing only the world matrix for each task. The matrix of the last task drawn stays set
 * afterwards, and a hidden drawable leaves everything untouched.
 */
#include "render/effects/geometry_pass.h"

#include "core/hierarchy/transform_state.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/primitive.h"
#include "render/mesh/render_task.h"

namespace vt {

void DrawGeometryWithCurrentStates(const TVNodeDrawable& drawable, TVTransformState& transforms,
                                   TVRenderStateCache& cache)
{
    if (!drawable.IsVisible() || !drawable.Shown())
        return;
    for (std::size_t i = 0; i < drawable.DrawableCount(); ++i) {
        const TVRenderTask* task = drawable.Drawable(i);
        TVPrimitive* primitive = task != nullptr ? task->Primitive() : nullptr;
        if (primitive == nullptr || !task->IsActive() || !task->IsShown())
            continue;
        transforms.SetWorld(task->WorldMatrix());
        primitive->BeginDraw();
        // Brings the cached states to the device before the primitive draws.
        cache.Apply();
        primitive->Draw();
        primitive->EndDraw();
    }
}

}  // namespace vt
