#include "render/effects/chain_effect.h"

#include <string>
#include <vector>

#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/mesh/render_task.h"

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
        m_target = MakeScreenColourTarget(*m_deps.targets);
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

namespace {

// The node drawables below `root` in the object tree, parents first. A
// hierarchy from a file may be of any size: past the budget the rest is left
// out, once logged.
constexpr std::size_t kMaxTreeDrawables = 4096;

template <typename Visit>
void ForEachNodeDrawableBelow(const TVDrawable& root, Visit visit)
{
    std::vector<const TVBase*> pending{&root};
    std::size_t visited = 0;
    while (!pending.empty()) {
        const TVBase* object = pending.back();
        pending.pop_back();
        for (std::size_t i = object->GetChildCount(); i-- > 0;) {
            TVBase* child = object->GetChild(i);
            if (++visited > kMaxTreeDrawables) {
                TVLog::ErrorLine("Screen effect: the tree below \"" + root.Name() + "\" holds more than " +
                                 std::to_string(kMaxTreeDrawables) + " objects; the rest is not drawn");
                return;
            }
            if (auto* drawable = dynamic_cast<TVNodeDrawable*>(child))
                visit(*drawable);
            pending.push_back(child);
        }
    }
}

// Through the tasks: a drawable's effect list is filled only when it first
// draws.
void MapOntoTasks(const TVNodeDrawable& drawable, TVTexture& frame)
{
    for (std::size_t i = 0; i < drawable.DrawableCount(); ++i)
        if (TVEffect* effect = drawable.Drawable(i)->Effect())
            effect->SetTextureImage(0, &frame);
}

}  // namespace

void TVChainEffect::MapFrameOnto(TVNodeDrawable& drawable)
{
    if (!m_target)
        return;
    MapOntoTasks(drawable, *m_target);
    ForEachNodeDrawableBelow(drawable, [this](TVNodeDrawable& below) {
        below.SetRenderLayer(TVDrawable::kNoLayer);
        MapOntoTasks(below, *m_target);
    });
}

void TVChainEffect::DrawWithChildren(TVDrawable& drawable)
{
    drawable.Draw();
    ForEachNodeDrawableBelow(drawable, [](TVNodeDrawable& below) { below.Draw(); });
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
