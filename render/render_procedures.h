#pragma once
// The engine service procedures over the renderer's objects: drawables
// (through the drawable's virtual operations, so every class of drawable
// answers in its own way), lightsets and clip groups, and the rows of the
// script command table over them. As in the engine core's procedures, a nil
// object, or one of another class, makes a procedure do nothing or give 0.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/script/command_table.h"
#include "render/frame/drawable.h"

namespace vt {

class TVAnimClip;
class TVClipGroup;
class TVCubeNode;
class TVHeatObject;
class TVInstancedClipGroup;
class TVLightset;
class TVLinkNode;
class TVNodeDrawable;
class TVRootNode;
class TVRenderContexts;
class TVScene;

// Drawables only exist with a 3-D device; the cube node, which is one too,
// has its own type id.
template <>
struct TVScriptClass<TVDrawable> {
    static bool ThreeDOnly() { return true; }
};
// Node drawables (mesh drawables and the hotspots among them) have no type
// id of their own and are 3-D only.
template <>
struct TVScriptClass<TVNodeDrawable> {
    static bool ThreeDOnly() { return true; }
};
// Both kinds of clip group (link and instanced) are 3-D only.
template <>
struct TVScriptClass<TVClipGroup> {
    static bool ThreeDOnly() { return true; }
};

// --- drawables ---
void GeometrySetVisibility(TVDrawable* drawable, bool visible);
void SetWidgetVisible(TVDrawable* drawable, bool visible);
// Its visible flag; 0 for nil.
std::uint8_t GetWidgetFlag(const TVDrawable* drawable);
void GeometrySetColor(TVDrawable* drawable, float r, float g, float b);
void GeometrySetEmittedBlendColor(TVDrawable* drawable, float r, float g, float b);
// Direct3D blend factors: 5 source alpha, 6 inverse source alpha.
void GeometrySetBlendMode(TVDrawable* drawable, std::uint32_t source, std::uint32_t destination);
void GeometrySetBlendAlpha(TVDrawable* drawable, float alpha);
void GeometrySetVertexDiffuseAlpha(TVDrawable* drawable, float alpha);
// 1.0 opaque, 0.0 invisible.
void WidgetSetAlpha(TVDrawable* drawable, float alpha);
// The layer flag cleared, render layer 0.
void GeometrySetAsVolumetricLight(TVDrawable* drawable);
// The layer flag cleared, render layer 5: the layer drawn with colour writes
// off, so the drawable writes depth only.
void GeometrySetLayer5(TVDrawable* drawable);
// The two blend states: the layer flag cleared and render layer 7, or set
// and render layer 0.
void GeometrySetBlendStateLayer7(TVDrawable* drawable);
void GeometrySetBlendStateLayer0(TVDrawable* drawable);
void AtlasNodeSetLayerIndex(TVDrawable* drawable, std::int32_t group);
// The identity for nil.
Matrix GetDrawableWorldMatrix(const TVDrawable* drawable);

// --- node drawables, link nodes and root nodes ---
// The local matrix scaling(scale) x translation(0, distance, 0) x rotation
// about x by pitch x rotation about z by yaw (degrees), on the attached scene
// node, or on the hierarchy node itself when none is attached.
void AtlasNodeSetTransform(TVNodeDrawable* drawable, float pitch, float yaw, float distance, float scale);
// The link node's local matrix, 16 values row after row.
void SetLinkNodeMatrix(TVLinkNode* node, std::span<const float, 16> values);
// Hides the drawable (render layer 33) and moves its scene node under the
// parent's (nil: out of the one it hangs below); a move into its own tree is
// logged and changes nothing.
void MoveNodeUnder(TVNodeDrawable* drawable, TVNodeDrawable* parent);
// The visible flag of the render tasks of the link node's own scene node.
void LinkNodeSetGeometryFlag(TVLinkNode* node, bool flag);
// The texture matrix of stage `index` of the material of every effect of
// the drawable; a material that has no such stage is logged and keeps its
// matrices.
void DrawableCallWithMatrix(TVNodeDrawable* drawable, std::int32_t index, const Matrix& matrix);
// Starts the clip on the root's hierarchy at `startTime` seconds, fading in
// over `fadeDuration` seconds, and plays the root; `unused` is not read.
void AnimApplyTransition(TVRootNode* root, TVAnimClip* clip, float startTime, float unused, float fadeDuration);
void AnimApply(TVRootNode* root, TVAnimClip* clip);
// TransformByRootNode: `point` times the local matrix of the scene node the
// start object holds, without a divide; `out` is left as it is when there is
// no start object or it holds no scene node.
void TransformByRootNode(const TVNodeDrawable* start, const Vector4& point, Vector4& out);

// --- heat objects: their enable flag, which their redraws honour ---
void EnableHeatObject(TVHeatObject* heat);
void DisableHeatObject(TVHeatObject* heat);

// --- clip groups ---
std::uint32_t GetClipGroupCount(const TVClipGroup* group);
// Child i; the group itself when i is out of range.
TVBase* GetClipGroupChild(TVClipGroup* group, std::int32_t index);
// The name of the hierarchy an instanced clip group copies; empty for nil.
std::string GetLinkedObjectName(const TVInstancedClipGroup* group);

// --- lightsets ---
// Plays or stops the interpolator object that drives the lightset.
void LightsetPlay(TVLightset* lightset);
void LightsetStop(TVLightset* lightset);
// The colour factor's red, green and blue; its fourth component stays.
void LightsetSetIntensity(TVLightset* lightset, float r, float g, float b);
// The colour factor; zero for nil.
std::array<float, 4> LightsetGetIntensity(const TVLightset* lightset);

// The cube node of that path, or the default cube (the node's panorama) for
// an empty path, takes the light-set state; without a default cube the
// scene's cube nodes and heat objects follow at once.
void LayerSetState(TVScene& scene, TVRenderContexts* render, TVCubeNode* cube, bool named, const std::string& state);

// The renderer's rows; `render` may be null (no default cube).
std::vector<TVCommandRow> RenderCommandRows(TVScene& scene, TVRenderContexts* render);

}  // namespace vt
