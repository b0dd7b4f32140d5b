/*
 * Carries out script requests on the renderer's objects and builds the command rows through which
 * scripts reach them. A call runs from a row's lambda to the free function of the same name, which
 * tests its object for null and forwards to the object's own methods. The functions keep no state
 * of their own; what they change lives in the drawables, nodes, lightsets and scene they are
 * given. The render layer procedures share one helper, and the light-set state goes to a named
 * cube, the default cube or the whole scene.
 */
#include "render/render_procedures.h"

#include <cmath>
#include <numbers>

#include "core/animation/interpolator_object.h"
#include "core/hierarchy/hierarchy_clip.h"
#include "core/log.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/material/effect.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/panorama/heat_patch.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/lightset.h"
#include "render/render_contexts.h"

namespace vt {

namespace {

// Layer 0 serves two procedures, GeometrySetAsVolumetricLight and GeometrySetBlendStateLayer0,
// which differ only in the layer flag they pass.
constexpr std::int32_t kVolumetricLightLayer = 0;
constexpr std::int32_t kDepthOnlyLayer = 5;
constexpr std::int32_t kBlendLayer = 7;

// Writes flag and layer together, so nothing lingers from an earlier choice: going from
// GeometrySetBlendStateLayer0 to GeometrySetBlendStateLayer7 also clears the flag that the first
// one set.
void SetLayer(TVDrawable* drawable, bool flag, std::int32_t layer)
{
    if (drawable == nullptr)
        return;
    drawable->SetLayerFlag(flag);
    drawable->SetRenderLayer(layer);
}

}  // namespace

void GeometrySetVisibility(TVDrawable* drawable, bool visible)
{
    if (drawable != nullptr)
        drawable->SetVisible(visible);
}

void SetWidgetVisible(TVDrawable* drawable, bool visible) { GeometrySetVisibility(drawable, visible); }

// The && binds tighter than the ?:, so the null test guards IsVisible and a nil drawable falls to
// the 0 branch.
std::uint8_t GetWidgetFlag(const TVDrawable* drawable) { return drawable != nullptr && drawable->IsVisible() ? 1 : 0; }

void GeometrySetColor(TVDrawable* drawable, float r, float g, float b)
{
    if (drawable != nullptr)
        drawable->SetColor(r, g, b);
}

void GeometrySetEmittedBlendColor(TVDrawable* drawable, float r, float g, float b)
{
    if (drawable != nullptr)
        drawable->SetEmittedBlendColor(r, g, b);
}

void GeometrySetBlendMode(TVDrawable* drawable, std::uint32_t source, std::uint32_t destination)
{
    if (drawable != nullptr)
        drawable->SetBlendMode(source, destination);
}

void GeometrySetBlendAlpha(TVDrawable* drawable, float alpha)
{
    if (drawable != nullptr)
        drawable->SetBlendAlpha(alpha);
}

void GeometrySetVertexDiffuseAlpha(TVDrawable* drawable, float alpha)
{
    if (drawable != nullptr)
        drawable->SetVertexDiffuseAlpha(alpha);
}

void WidgetSetAlpha(TVDrawable* drawable, float alpha)
{
    if (drawable != nullptr)
        drawable->SetAlpha(alpha);
}

void GeometrySetAsVolumetricLight(TVDrawable* drawable) { SetLayer(drawable, false, kVolumetricLightLayer); }
void GeometrySetLayer5(TVDrawable* drawable) { SetLayer(drawable, false, kDepthOnlyLayer); }
void GeometrySetBlendStateLayer7(TVDrawable* drawable) { SetLayer(drawable, false, kBlendLayer); }
void GeometrySetBlendStateLayer0(TVDrawable* drawable) { SetLayer(drawable, true, kVolumetricLightLayer); }

// The index goes to the drawable's layer group, not to the render layer that SetLayer writes.
void AtlasNodeSetLayerIndex(TVDrawable* drawable, std::int32_t group)
{
    if (drawable != nullptr)
        drawable->SetLayerGroup(group);
}

Matrix GetDrawableWorldMatrix(const TVDrawable* drawable)
{
    return drawable != nullptr ? drawable->GetWorldMatrix() : kIdentityMatrix;
}

void AtlasNodeSetTransform(TVNodeDrawable* drawable, float pitch, float yaw, float distance, float scale)
{
    // A value that is no number would leave the node nowhere.
    if (drawable == nullptr || !std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(distance) ||
        !std::isfinite(scale))
        return;
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    // The factors apply from left to right to a row vector. Scaling comes before the translation,
    // so it does not stretch the distance: with distance 10 and scale 2 the node's origin still
    // lies 10 units out. The rotations come last and therefore swing the node around its parent's
    // origin instead of turning it on the spot; with pitch 0 and yaw 90 the origin moves from the
    // y axis onto the x axis.
    const Matrix m = MatScaling({scale, scale, scale, 1}) * MatTranslation({0, distance, 0}) *
                     MatRotationX(pitch * kRadians) * MatRotationZ(yaw * kRadians);
    // An attached scene node takes precedence. The cast is tried only without one, and a drawable
    // that is no hierarchy node either keeps its placement.
    if (TVSceneNode* node = drawable->AttachedNode()) {
        node->SetLocalMatrix(m);
        // The drawables' distances changed with the node.
        drawable->UpdateLayer();
    } else if (auto* hierarchyNode = dynamic_cast<TVHierarchyNode*>(drawable)) {
        hierarchyNode->SetLocalMatrix(m);
    }
}

void SetLinkNodeMatrix(TVLinkNode* node, std::span<const float, 16> values)
{
    if (node != nullptr)
        node->SetMatrix(values);
}

void MoveNodeUnder(TVNodeDrawable* drawable, TVNodeDrawable* parent)
{
    if (drawable == nullptr)
        return;
    // The move comes before the layer change, so a refused move returns early and the drawable
    // stays in the layer it had.
    if (!drawable->MoveUnder(parent)) {
        TVLog::WarningLine("MoveNodeUnder: " + drawable->Name() + " cannot move under " + parent->Name() +
                           ", which lies in its own tree");
        return;
    }
    drawable->SetRenderLayer(TVDrawable::kNoLayer);
}

void LinkNodeSetGeometryFlag(TVLinkNode* node, bool flag)
{
    if (node != nullptr)
        node->SetNodeVisible(flag);
}

void DrawableCallWithMatrix(TVNodeDrawable* drawable, std::int32_t index, const Matrix& matrix)
{
    if (drawable == nullptr)
        return;
    // Each effect is judged by itself: one without a suitable material or stage costs a warning
    // and the loop goes on, so a single call can set some materials and log others.
    for (std::size_t i = 0; i < drawable->EffectCount(); ++i) {
        TVEffect* effect = drawable->GetEffect(static_cast<std::int32_t>(i));
        // The result is null for a missing effect, a missing material or a material of another
        // class, and all three end in the same warning as a bad index.
        auto* material = effect != nullptr ? dynamic_cast<TVMultiStageMaterial*>(effect->Material()) : nullptr;
        // The sign is tested before the cast, because -1 as an unsigned value would be 4294967295.
        // With 2 stages, indices 0 and 1 pass and 2 is logged.
        if (material == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= material->StageCount()) {
            TVLog::WarningLine("DrawableCallWithMatrix: stage " + std::to_string(index) + " is not one of " +
                               drawable->Name() + "'s");
            continue;
        }
        material->SetTextureMatrix(static_cast<std::uint32_t>(index), matrix);
    }
}

void AnimApplyTransition(TVRootNode* root, TVAnimClip* clip, float startTime, float /*unused*/, float fadeDuration)
{
    if (root == nullptr || clip == nullptr)
        return;
    // A time that is not finite becomes 0 and the clip still starts, unlike AtlasNodeSetTransform,
    // which drops the whole call. The transition is set up before Play.
    root->ApplyTransition(*clip, std::isfinite(startTime) ? startTime : 0.0f,
                          std::isfinite(fadeDuration) ? fadeDuration : 0.0f);
    root->Play();
}

// Starts at 0 seconds with a fade of one second; the first 1.0 fills the parameter that is not
// read.
void AnimApply(TVRootNode* root, TVAnimClip* clip) { AnimApplyTransition(root, clip, 0.0f, 1.0f, 1.0f); }

void TransformByRootNode(const TVNodeDrawable* start, const Vector4& point, Vector4& out)
{
    // Only an attached scene node counts here; there is no fallback to a hierarchy node as in
    // AtlasNodeSetTransform.
    const TVSceneNode* node = start != nullptr ? start->AttachedNode() : nullptr;
    if (node != nullptr)
        out = Vec4Transform(point, node->GetLocalMatrix());
}

void EnableHeatObject(TVHeatObject* heat)
{
    if (heat != nullptr)
        heat->SetFlag(true);
}

void DisableHeatObject(TVHeatObject* heat)
{
    if (heat != nullptr)
        heat->SetFlag(false);
}

std::uint32_t GetClipGroupCount(const TVClipGroup* group)
{
    return group != nullptr ? static_cast<std::uint32_t>(group->GetChildCount()) : 0;
}

TVBase* GetClipGroupChild(TVClipGroup* group, std::int32_t index)
{
    if (group == nullptr)
        return nullptr;
    // A negative index gives the group itself, and the test also keeps -1 from reaching GetChild
    // as a huge unsigned number. Indices from 0 up are left to GetChild.
    return index < 0 ? group : group->GetChild(static_cast<std::uint32_t>(index));
}

std::string GetLinkedObjectName(const TVInstancedClipGroup* group)
{
    return group != nullptr ? group->HierarchyName() : std::string();
}

void LightsetPlay(TVLightset* lightset)
{
    // A lightset may have no source to drive it; then there is nothing to start, and the call does
    // nothing.
    if (lightset != nullptr && lightset->Source() != nullptr)
        lightset->Source()->Start();
}

void LightsetStop(TVLightset* lightset)
{
    if (lightset != nullptr && lightset->Source() != nullptr)
        lightset->Source()->Stop();
}

void LightsetSetIntensity(TVLightset* lightset, float r, float g, float b)
{
    // The fourth component is read back and passed in again, as SetColorFactor takes all four. A
    // factor of (1, 1, 1, 0.5) set to 0.2, 0.3, 0.4 becomes (0.2, 0.3, 0.4, 0.5).
    if (lightset != nullptr)
        lightset->SetColorFactor(r, g, b, lightset->ColorFactor().a);
}

std::array<float, 4> LightsetGetIntensity(const TVLightset* lightset)
{
    if (lightset == nullptr)
        return {};
    const gfx::ColorValue& factor = lightset->ColorFactor();
    return {factor.r, factor.g, factor.b, factor.a};
}

void LayerSetState(TVScene& scene, TVRenderContexts* render, TVCubeNode* cube, bool named, const std::string& state)
{
    // A named call ends here even when the cube is null, so a wrong object never changes the
    // default cube or the scene by accident.
    if (named) {
        if (cube != nullptr)
            cube->SetLayerState(state);
        return;
    }
    // The default cube changes its layer and makes the scene follow;
    // without one the scene's cubes and heat objects follow at once.
    if (TVCubeNode* defaultCube = render != nullptr ? render->Panorama().DefaultCube() : nullptr)
        defaultCube->SetLayerState(state);
    else
        ApplyLightsetState(scene, state);
}

std::vector<TVCommandRow> RenderCommandRows(TVScene& scene, TVRenderContexts* render)
{
    std::vector<TVCommandRow> rows;
    // Takes any callable, as every lambda below has its own type. It refers to the local rows and
    // must not be kept beyond this function.
    auto add = [&rows](std::string name, auto procedure) { rows.push_back(MakeCommand(std::move(name), procedure)); };

    add("GeometrySetVisibility", [](TVDrawable* d, bool visible) { GeometrySetVisibility(d, visible); });
    add("SetWidgetVisible", [](TVDrawable* d, bool visible) { SetWidgetVisible(d, visible); });
    add("GetWidgetFlag", [](TVDrawable* d) { return GetWidgetFlag(d); });
    add("GeometrySetColor", [](TVDrawable* d, float r, float g, float b) { GeometrySetColor(d, r, g, b); });
    add("GeometrySetEmittedBlendColor",
        [](TVDrawable* d, float r, float g, float b) { GeometrySetEmittedBlendColor(d, r, g, b); });
    add("GeometrySetBlendMode",
        [](TVDrawable* d, std::uint32_t s, std::uint32_t t) { GeometrySetBlendMode(d, s, t); });
    add("GeometrySetBlendAlpha", [](TVDrawable* d, float a) { GeometrySetBlendAlpha(d, a); });
    add("GeometrySetVertexDiffuseAlpha", [](TVDrawable* d, float a) { GeometrySetVertexDiffuseAlpha(d, a); });
    add("WidgetSetAlpha", [](TVDrawable* d, float a) { WidgetSetAlpha(d, a); });
    add("GeometrySetAsVolumetricLight", [](TVDrawable* d) { GeometrySetAsVolumetricLight(d); });
    add("GeometrySetLayer5", [](TVDrawable* d) { GeometrySetLayer5(d); });
    add("GeometrySetBlendStateLayer7", [](TVDrawable* d) { GeometrySetBlendStateLayer7(d); });
    add("GeometrySetBlendStateLayer0", [](TVDrawable* d) { GeometrySetBlendStateLayer0(d); });
    add("AtlasNodeSetLayerIndex", [](TVDrawable* d, std::int32_t group) { AtlasNodeSetLayerIndex(d, group); });
    add("GetDrawableWorldMatrix", [](TVDrawable* d) { return MatValues(GetDrawableWorldMatrix(d)); });

    add("AtlasNodeSetTransform", [](TVNodeDrawable* d, float pitch, float yaw, float distance, float scale) {
        AtlasNodeSetTransform(d, pitch, yaw, distance, scale);
    });
    add("SetLinkNodeMatrix",
        [](TVLinkNode* n, float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8,
           float a9, float a10, float a11, float a12, float a13, float a14, float a15) {
            // The script passes a matrix as sixteen separate numbers, gathered here in their
            // order: a0 to a3 are the first row, a4 begins the second.
            const std::array<float, 16> values{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
            SetLinkNodeMatrix(n, values);
        });
    add("MoveNodeUnder", [](TVNodeDrawable* d, TVNodeDrawable* parent) { MoveNodeUnder(d, parent); });
    add("LinkNodeSetGeometryFlag", [](TVLinkNode* n, bool flag) { LinkNodeSetGeometryFlag(n, flag); });
    add("DrawableCallWithMatrix",
        [](TVNodeDrawable* d, std::int32_t index, float a0, float a1, float a2, float a3, float a4, float a5,
           float a6, float a7, float a8, float a9, float a10, float a11, float a12, float a13, float a14,
           float a15) {
            const std::array<float, 16> values{a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
            DrawableCallWithMatrix(d, index, MatFromValues(values));
        });
    add("AnimApply", [](TVRootNode* r, TVAnimClip* c) { AnimApply(r, c); });
    add("AnimApplyTransition", [](TVRootNode* r, TVAnimClip* c, float start, float unused, float fade) {
        AnimApplyTransition(r, c, start, unused, fade);
    });
    add("EnableHeatObject", [](TVHeatObject* h) { EnableHeatObject(h); });
    add("DisableHeatObject", [](TVHeatObject* h) { DisableHeatObject(h); });

    add("GetClipGroupCount", [](TVClipGroup* g) { return GetClipGroupCount(g); });
    add("GetClipGroupChild", [](TVClipGroup* g, std::int32_t i) { return GetClipGroupChild(g, i); });
    add("GetLinkedObjectName", [](TVInstancedClipGroup* g) { return GetLinkedObjectName(g); });

    add("LightsetPlay", [](TVLightset* l) { LightsetPlay(l); });
    add("LightsetStop", [](TVLightset* l) { LightsetStop(l); });
    add("LightsetSetIntensity", [](TVLightset* l, float r, float g, float b) { LightsetSetIntensity(l, r, g, b); });
    add("LightsetGetIntensity", [](TVLightset* l) { return LightsetGetIntensity(l); });

    // LayerSetState(state) or LayerSetState(cube, state): the count decides.
    TVCommandRow layerState;
    // This row is filled in by hand because its argument count varies, while each lambda given to
    // add has one fixed parameter list. The 3-D restriction must therefore be set here too.
    layerState.name = "LayerSetState";
    layerState.args = {{TVArgKind::Object}, {TVArgKind::String}};
    layerState.threeDOnly = TVScriptClass<TVCubeNode>::ThreeDOnly();
    TVScene* scenePointer = &scene;
    // The row keeps both pointers for later calls, so the scene and any render contexts must
    // outlive the table.
    layerState.invoke = [scenePointer, render](TVScriptCall& call) {
        const bool named = call.ArgumentCount() >= 2;
        // An object of another class casts to null while named stays true, and LayerSetState then
        // does nothing.
        TVCubeNode* cube = named ? dynamic_cast<TVCubeNode*>(call.Object(1)) : nullptr;
        // Arguments count from 1. With one argument the state is argument 1; with two, the cube is
        // argument 1 and the state argument 2.
        LayerSetState(*scenePointer, render, cube, named, call.String(named ? 2 : 1));
    };
    rows.push_back(std::move(layerState));
    return rows;
}

}  // namespace vt
