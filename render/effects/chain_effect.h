#pragma once
// The base of the four effects that chain through render targets (amulet,
// haze, geometry set, lens): an enabled flag and a render target of the
// screen's size, made when the effect is first switched on and offered to the
// render layers only while it is on, so an effect that is off costs the frame
// nothing. Switching the effect makes the layers collect their targets anew.

#include "render/effects/effect_deps.h"
#include "render/effects/screen_pass.h"
#include "render/frame/render_layers.h"
#include "render/texture/render_target.h"
#include "render/texture/texture.h"

namespace vt {

class TVNodeDrawable;

class TVChainEffect : public TVScreenEffect {
public:
    explicit TVChainEffect(const TVScreenEffectDeps& deps);
    ~TVChainEffect() override;

    bool IsEnabled() const override { return m_enabled; }
    // Null while the effect is off.
    TVLayerRenderTarget* RenderTarget() override;
    virtual void SetEnabled(bool enabled);

    // The frame the layers drew into the effect's target; null until the
    // effect was first switched on.
    TVRenderTarget* FrameTexture() const { return m_target.Get(); }

protected:
    const TVScreenEffectDeps& Deps() const { return m_deps; }
    TVScreenPass& Pass() { return m_pass; }
    // The frame drawn over the whole current target as it is.
    void CopyFrame();
    // The effect of each task of the node drawable and of the node drawables
    // below it in the object tree (a link node's linked hierarchy) shows the
    // frame on its first stage; those below leave the render layers, the
    // effect draws them.
    void MapFrameOnto(TVNodeDrawable& drawable);
    // The drawable, then the node drawables below it.
    static void DrawWithChildren(TVDrawable& drawable);

private:
    // The layers' view of the target.
    class Target final : public TVLayerRenderTarget {
    public:
        explicit Target(TVChainEffect& effect) : m_effect(effect) {}
        bool BeginRender() override;
        void EndRender() override;
        bool HasDepth() const override;

    private:
        TVChainEffect& m_effect;
    };

    TVScreenEffectDeps m_deps;
    TVScreenPass m_pass;
    TVTextureRef<TVRenderTarget> m_target;
    Target m_layerTarget{*this};
    bool m_enabled = false;
};

}  // namespace vt
