#pragma once
// How the interface widgets put textured rectangles on the screen: one
// vertex layout, the fixed-function states of a texture-stage material (the
// texture modulated by the vertex colour, alpha-blended), and the camera that
// maps the interface plane onto the target.
//
// Widgets lie in the plane y = 0 of the world: interface x along world x,
// interface y along world z, the unit square covering the whole target.
//
// The states set here are those the texture-stage material sets. This is the
// one place widgets reach the device; once widgets draw through their
// "ares::Effect", BeginTextured is where that effect's pass begins.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/math/math_matrix.h"

namespace vt {

namespace gfx {
class Device;
class VertexDeclaration;
}  // namespace gfx

class TVRenderStateCache;
class TVTexture;
class TVTransformState;

struct TVWidgetVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    std::uint32_t diffuse = 0xFFFFFFFF;  // A8R8G8B8
    float u = 0;
    float v = 0;
};

// Fills `out` (six vertices, two triangles) with the rectangle (left, top)
// - (right, bottom) of the interface plane and the texture box (u0, v0) -
// (u1, v1).
void AppendInterfaceQuad(std::span<TVWidgetVertex, 6> out, float left, float top, float right, float bottom, float u0,
                         float v0, float u1, float v1, std::uint32_t diffuse);

// The view and projection that map interface (x, y) = (0, 0) to the top-left
// corner of the target and (1, 1) to the bottom-right.
Matrix InterfaceView();
Matrix InterfaceProjection();

class TVWidgetPainter {
public:
    // Nothing is owned; everything must outlive the painter.
    TVWidgetPainter(gfx::Device& device, TVRenderStateCache& cache, TVTransformState& transforms);
    ~TVWidgetPainter();
    TVWidgetPainter(const TVWidgetPainter&) = delete;
    TVWidgetPainter& operator=(const TVWidgetPainter&) = delete;

    // View := InterfaceView(), projection := InterfaceProjection(). The frame draw
    // of the interface layers does this before the widgets draw.
    void ApplyInterfaceCamera();

    // Sets the world transform to the identity, the states for a texture
    // modulated by the vertex colour and alpha-blended over what is there,
    // without depth test, culling or lighting, and binds the texture to
    // stage 0.
    void BeginTextured(const TVTexture& texture);
    // Draws triangles of three vertices each (a whole number of them).
    void Draw(std::span<const TVWidgetVertex> vertices);

    // The target's height over its width, from the device's viewport; 1 for
    // an empty viewport.
    float UnitAspect() const;

    gfx::Device& Device() const { return m_device; }

    // Run after every BeginTextured: the painter has set stage and blend
    // states behind the materials' backs, so they must forget the effect and
    // the material class they set up last (the program points it at the
    // material context).
    void SetStatesReplacedHook(std::function<void()> hook) { m_statesReplaced = std::move(hook); }

private:
    gfx::Device& m_device;
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::function<void()> m_statesReplaced;
};

}  // namespace vt
