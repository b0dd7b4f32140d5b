#include "render/effects/chain_effect.h"

#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"

namespace vt {

TVChainEffect::TVChainEffect(const TVScreenEffectDeps& deps) : m_deps(deps), m_pass(deps) {}

TVChainEffect::~TVChainEffect() = default;

TVLayerRenderTarget* TVChainEffect::RenderTarget()
{
    return m_enabled && m_target ? &m_layerTarget : nullptr;
}

void TVChainEffect::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Made on the first switch on and kept: the materials it was mapped onto
    // hold it too.
    if (enabled && !m_target && m_deps.targets != nullptr) {
        m_target = MakeResource<TVRenderTarget>(*m_deps.targets);
        m_target->SetFormat(gfx::Format::A8R8G8B8);
        // The depth surface of the back buffer serves: the target has its size.
        m_target->SetDepthBuffer(false);
        m_target->SetFollowsScreenSize(true);
    }
    if (m_deps.layers != nullptr)
        m_deps.layers->RebuildTargets();
}

void TVChainEffect::CopyFrame()
{
    using namespace gfx;
    TVRenderStateCache& cache = *m_deps.cache;
    cache.ResetStages();
    cache.SetColorOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    cache.SetAlphaOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    cache.SetFilters(Value(TextureFilter::Point), Value(TextureFilter::Point), Value(TextureFilter::None));
    cache.SetAddress(Value(TextureAddress::Clamp), Value(TextureAddress::Clamp), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(TextureTransformFlags::Disable);
    cache.NextStage();
    cache.SetBlend(Value(Blend::One), Value(Blend::Zero), Value(BlendOp::Add));
    m_pass.Draw(m_target ? m_target->DeviceTexture() : nullptr);
}

void TVChainEffect::MapFrameOnto(TVNodeDrawable& drawable)
{
    if (!m_target)
        return;
    for (std::size_t i = 0; i < drawable.EffectCount(); ++i)
        if (TVEffect* effect = drawable.GetEffect(static_cast<std::int32_t>(i)))
            effect->SetTextureImage(0, m_target.Get());
}

bool TVChainEffect::Target::BeginRender()
{
    return m_effect.m_target && m_effect.m_target->BeginRender();
}

void TVChainEffect::Target::EndRender()
{
    if (m_effect.m_target)
        m_effect.m_target->EndRender();
}

bool TVChainEffect::Target::HasDepth() const
{
    // Drawn into, the target shares the back buffer's depth surface, which
    // the frame's first clear covers.
    return m_effect.m_target && m_effect.m_target->HasDepth();
}

}  // namespace vt
