#pragma once
// A node drawable's geometry drawn once more with states an effect has set
// (the shadow's silhouette, the projector's light): every active, shown task's
// primitive under the task's world matrix, without the task's own material.

namespace vt {

class TVNodeDrawable;
class TVRenderStateCache;
class TVTransformState;

void DrawGeometryWithCurrentStates(const TVNodeDrawable& drawable, TVTransformState& transforms,
                                   TVRenderStateCache& cache);

}  // namespace vt
