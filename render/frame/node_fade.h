#pragma once
// The node transition's picture: the last frame of the old node, captured into
// a render-target texture of the screen's size, drawn over the new node with
// falling opacity through a one-stage material (effect kind 1) on a quad that
// fills the full-screen camera.

#include <array>
#include <cstdint>
#include <memory>

#include "core/loading/node_fade_sink.h"

namespace vt {

namespace gfx {
class Device;
class Texture;
class VertexDeclaration;
}  // namespace gfx

class TVCameraController;
class TVRenderStateCache;
class TVScreenSize;
class TVTransformState;

// The fade's material: what the node loader's effect of kind 1 does.
class TVFadeEffect {
public:
    virtual ~TVFadeEffect() = default;
    virtual void SetOpacity(float opacity) = 0;
    // Sets up the pass's states; true when another pass follows.
    virtual bool BeginPass(std::uint32_t pass) = 0;
};

// Effect kind 1 as the fade sets it up: one stage of texture x diffuse, lit
// by a white emissive colour over black ambient, diffuse and specular, so the
// picture keeps its colours and takes the opacity as its alpha; blended by
// source alpha. Stands in for the material of that kind, which passes the
// same states.
class TVOneStageFadeEffect final : public TVFadeEffect {
public:
    // None is owned; all must outlive the effect.
    TVOneStageFadeEffect(TVRenderStateCache& cache, gfx::Device& device, TVTransformState& transforms)
        : m_cache(cache), m_device(device), m_transforms(transforms)
    {
    }
    void SetOpacity(float opacity) override { m_opacity = opacity; }
    float Opacity() const { return m_opacity; }
    bool BeginPass(std::uint32_t pass) override;

private:
    TVRenderStateCache& m_cache;
    gfx::Device& m_device;
    TVTransformState& m_transforms;
    float m_opacity = 1.0f;
};

class TVNodeFadeRenderer final : public TVNodeFadeSink {
public:
    // None is owned; all must outlive the renderer. The capture follows the
    // screen size's changes (a change drops the picture kept). Without a
    // screen size the capture takes the back buffer's size. Without an
    // effect, TVOneStageFadeEffect is used.
    TVNodeFadeRenderer(gfx::Device& device, TVRenderStateCache& cache, TVTransformState& transforms,
                       TVCameraController& cameras, TVScreenSize* screen, std::unique_ptr<TVFadeEffect> effect = {});
    ~TVNodeFadeRenderer() override;
    TVNodeFadeRenderer(const TVNodeFadeRenderer&) = delete;
    TVNodeFadeRenderer& operator=(const TVNodeFadeRenderer&) = delete;

    void CaptureFrame() override;
    void DrawFade(float opacity) override;

    bool HasCapture() const { return m_hasCapture; }
    gfx::Texture* CaptureTexture() const { return m_capture.get(); }
    TVFadeEffect& Effect() const { return *m_effect; }
    void OnScreenSizeChanged(std::uint32_t width, std::uint32_t height);

private:
    struct QuadVertex {
        float x, y, z;
        float u, v;
    };

    void MakeCapture(std::uint32_t width, std::uint32_t height);
    void MakeQuad();

    gfx::Device& m_device;
    TVRenderStateCache& m_cache;
    TVTransformState& m_transforms;
    TVCameraController& m_cameras;
    TVScreenSize* m_screen;
    std::unique_ptr<TVFadeEffect> m_effect;
    std::unique_ptr<gfx::Texture> m_capture;
    std::unique_ptr<gfx::VertexDeclaration> m_declaration;
    std::array<QuadVertex, 6> m_quad{};
    bool m_hasCapture = false;
};

}  // namespace vt
