/*
 * Draws a base texture with mod and add lightmaps in a single pass, their strengths read from
 * colour cells that the callers own. Setters that change textures or counts mark the material
 * dirty; the next BeginPass then lets Reevaluate choose a strategy from the device's capabilities,
 * and one of three draw methods programs the stages. The lightmaps, factor cells and constant
 * cells share one index, with the mod lightmaps first and the add lightmaps directly after them.
 * Cells are read during the draw, so a changed colour needs no new evaluation.
 */
#include "render/material/lightmap_material.h"

#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"
#include "render/material/shader_loader.h"
#include "render/texture/texture_record.h"

namespace vt {

namespace {

using gfx::TextureArg::Complement;
using gfx::TextureArg::Constant;
using gfx::TextureArg::Current;
using gfx::TextureArg::Diffuse;
using gfx::TextureArg::Texture;
using namespace stage;

}  // namespace

// The base texture takes the extra stage: 3 mod and 4 add make 8 and pass, 4 and 4 make 9 and
// fail. The 64-bit parameters keep the sum of two large 32-bit counts from overflowing.
bool LightmapCountsValid(std::int64_t modCount, std::int64_t addCount)
{
    return modCount >= 0 && addCount >= 0 && modCount + addCount + 1 <= kMaxLightmapStages;
}

std::string LightmapShaderName(std::int32_t modCount, std::int32_t addCount)
{
    // The loader searches by this name, so 2 mod and 1 add ask for ps_lightmap_2_mod_1_add. That
    // shader has to match the samplers and registers DrawShader fills.
    return "ps_lightmap_" + std::to_string(modCount) + "_mod_" + std::to_string(addCount) + "_add";
}

TVLightmapMaterial::TVLightmapMaterial(TVMaterialContext& context) : TVColoredMaterial(context)
{
    m_color.SetDiffuse({1, 1, 1, 1});
    m_color.SetEmissive({0, 0, 0, 0});
    m_color.SetOpacity(1.0f);
    MakeRenderTarget();
    // A base constructor cannot reach this override, so each constructor of this class registers
    // the parameters itself.
    TVLightmapMaterial::RegisterParameters();
}

TVLightmapMaterial::TVLightmapMaterial(const TVLightmapMaterial& source)
    : TVColoredMaterial(source),
      m_stageFactors(source.m_stageFactors),
      m_shaderConstants(source.m_shaderConstants),
      m_modCount(source.m_modCount),
      m_addCount(source.m_addCount)
{
    // The copy gets texture records of its own through the setters, so giving it another texture
    // later leaves the source's record alone. Dirty flag, strategy and shader keep their initial
    // values, which makes the first pass evaluate again.
    if (source.m_base)
        SetBaseTexture(source.m_base->Texture());
    for (std::uint32_t i = 0; i < kMaxLightmaps; ++i)
        if (source.m_lightmaps[i])
            SetLightmapTexture(i, source.m_lightmaps[i]->Texture());
    MakeRenderTarget();
    TVLightmapMaterial::RegisterParameters();
}

TVLightmapMaterial::~TVLightmapMaterial() = default;

std::unique_ptr<TVInternalEffect> TVLightmapMaterial::Clone() const
{
    return std::make_unique<TVLightmapMaterial>(*this);
}

void TVLightmapMaterial::RegisterParameters() { m_color.Register(*this); }

void TVLightmapMaterial::MakeRenderTarget()
{
    TVRenderTargetContext* targets = Context().Targets();
    if (!targets)
        return;
    // Made lazily by the target itself: it costs nothing until drawn into.
    m_target = MakeScreenColourTarget(*targets);
}

void TVLightmapMaterial::SetBaseTexture(TVTexture* texture)
{
    // The record is made on first use and then kept. A null texture only empties it, and the draw
    // methods treat an empty record like a missing one.
    if (!m_base)
        m_base = MakeResource<TVTextureRecord>(*Context().Textures());
    m_base->SetTexture(texture);
    m_dirty = true;
    NoteChange();
}

void TVLightmapMaterial::SetLightmapTexture(std::uint32_t index, TVTexture* texture)
{
    if (index >= kMaxLightmaps)
        return;
    if (!m_lightmaps[index])
        m_lightmaps[index] = MakeResource<TVTextureRecord>(*Context().Textures());
    m_lightmaps[index]->SetTexture(texture);
    m_dirty = true;
    NoteChange();
}

// Does not mark the material dirty: the strategy depends on counts and capabilities, not on cells,
// and the pointer is followed anew at each draw.
void TVLightmapMaterial::SetStageFactor(std::uint32_t index, const gfx::ColorValue* cell)
{
    if (index < kMaxLightmaps)
        m_stageFactors[index] = cell;
}

void TVLightmapMaterial::SetShaderConstant(std::uint32_t index, const gfx::ColorValue* cell)
{
    if (index < kMaxLightmaps)
        m_shaderConstants[index] = cell;
}

// A refused pair leaves the old counts in force. SetModCount and SetAddCount are checked against
// the other count as it stands, so going from 5 mod and 2 add to 2 and 5 must lower the mod count
// first; raising add first would ask for 11 stages.
bool TVLightmapMaterial::SetCounts(std::int32_t modCount, std::int32_t addCount)
{
    if (!LightmapCountsValid(modCount, addCount)) {
        TVLog::WarningLine("Lightmap material: " + std::to_string(modCount) + " mod and " +
                           std::to_string(addCount) + " add lightmaps do not fit the " +
                           std::to_string(kMaxLightmapStages) + " texture stages");
        return false;
    }
    if (modCount != m_modCount || addCount != m_addCount) {
        m_modCount = modCount;
        m_addCount = addCount;
        m_dirty = true;
        NoteChange();
    }
    return true;
}

void TVLightmapMaterial::Reevaluate()
{
    m_dirty = false;
    // Cleared first so that a shader from an earlier evaluation does not linger when the chain or
    // the base texture alone is chosen.
    m_shader = nullptr;
    const TVMaterialContext& context = Context();
    const gfx::Caps& caps = context.Caps();
    const std::int32_t stages = m_modCount + m_addCount + 1;
    // The minimum is taken while still unsigned, so a very large reported value becomes 8 instead
    // of turning negative in the cast.
    const auto usableStages =
        static_cast<std::int32_t>(std::min<std::uint32_t>(caps.maxTextureBlendStages, kMaxLightmapStages));
    // The chain needs one stage for the base texture and one per lightmap.
    const bool chain = caps.maxTextureBlendStages >= 4 && stages > 2 && stages <= usableStages &&
                       (caps.textureOpCaps & gfx::TextureOpCap(gfx::TextureOp::MultiplyAdd)) != 0 &&
                       (caps.primitiveMiscCaps & gfx::PrimitiveMiscCaps::PerStageConstant) != 0;
    // At least two lightmaps are needed here: 1 mod and 0 add make 2 stages and go on to the
    // shader, while 2 mod and 1 add make 4 and can use the chain.
    if (chain) {
        m_strategy = Strategy::Chain;
        return;
    }
    const auto usableSamplers =
        static_cast<std::int32_t>(std::min<std::uint32_t>(caps.maxSimultaneousTextures, kMaxLightmapStages));
    // The shader path is bounded by the textures that can be bound at once, not by blend stages,
    // since the shader does the combining.
    if (caps.pixelShaderVersion != 0 && context.Shaders() && stages <= usableSamplers) {
        gfx::AssembledShader* shader = context.Shaders()->LoadShader(LightmapShaderName(m_modCount, m_addCount));
        if (shader && shader->HasShader()) {
            m_shader = shader;
            m_strategy = Strategy::Shader;
            return;
        }
    }
    // A failed shader search ends here and is not repeated at each pass, only after the material
    // becomes dirty again.
    m_strategy = Strategy::Empty;
}

bool TVLightmapMaterial::BeginPass(std::uint32_t /*pass*/)
{
    // Evaluation waits until a pass, so several setter calls in a row cost one evaluation.
    if (m_dirty)
        Reevaluate();
    const bool lightsets = Context().LightsetsEnabled();
    if (lightsets && m_strategy == Strategy::Chain)
        DrawChain();
    else if (lightsets && m_strategy == Strategy::Shader)
        DrawShader();
    else
        // Without a way to draw the lightmaps, the base texture alone is
        // drawn rather than whatever the last draw left set.
        DrawBaseOnly();
    MarkClassSetUp();
    return false;
}

// Bind takes the stage number, but the cache setters take none and act on the cache's current
// stage. Callers must therefore raise their own counter and call NextStage together, or texture
// and sampler settings end up on different stages.
void TVLightmapMaterial::PrepareStage(const TVTextureRecord* texture, std::uint32_t stage) const
{
    TVRenderStateCache& cache = Context().Cache();
    if (texture && texture->Texture())
        texture->Bind(stage);
    else if (gfx::Device* device = Context().Device())
        device->SetTexture(stage, nullptr);
    cache.SetAddress(kClamp, kClamp, kClamp);
    cache.SetFilters(kLinear, kLinear, kLinear);
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
}

std::uint32_t TVLightmapMaterial::StageFactor(std::uint32_t index) const
{
    const gfx::ColorValue* cell = index < kMaxLightmaps ? m_stageFactors[index] : nullptr;
    // A missing cell packs to 0, which makes its lightmap contribute nothing to the sum.
    return cell ? PackArgb(*cell) : 0;
}

// current = sum of mod lightmap x factor; current = base x (1 - current);
// then current += add lightmap x factor for each add lightmap. The
// multiply-add computes arg1 + arg2 x arg0, so the sum so far is argument 1.
void TVLightmapMaterial::DrawChain()
{
    TVRenderStateCache& cache = Context().Cache();
    // A pixel shader left active would take the place of the texture stage operations set below.
    Context().UseFixedFunction();
    cache.SetBlend(m_srcBlend, m_destBlend, gfx::Value(gfx::BlendOp::Add));
    ApplyColor();
    cache.ResetStages();
    std::uint32_t stage = 0;
    const auto mods = static_cast<std::uint32_t>(m_modCount);
    const auto adds = static_cast<std::uint32_t>(m_addCount);
    if (mods > 0) {
        // Worked for one channel: lightmaps 0.5 and 0.2, both with factor 0.5, sum to 0.35; a base
        // of 0.8 becomes 0.8 x 0.65 = 0.52; an add lightmap of 0.4 with factor 0.25 raises it to
        // 0.62.
        for (std::uint32_t i = 0; i < mods; ++i, ++stage) {
            PrepareStage(m_lightmaps[i].Get(), stage);
            cache.SetStageConstant(StageFactor(i));
            // The first stage has no running sum to add to, so it only multiplies.
            if (i == 0)
                cache.SetColorOp2(Texture, Constant, kModulate);
            else
                cache.SetColorOp3(Current, Texture, Constant, kMultiplyAdd);
            cache.SetAlphaOp1(Texture, kSelectArg1);
            cache.NextStage();
        }
        PrepareStage(m_base.Get(), stage++);
        cache.SetColorOp2(Texture, Current | Complement, kModulate);
        // Replaces the alpha the lightmap stages passed along; the add stages then hand the base
        // texture's alpha on unchanged.
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.NextStage();
    } else {
        PrepareStage(m_base.Get(), stage++);
        cache.SetColorOp1(Texture, kSelectArg1);
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.NextStage();
    }
    // The index j goes on where the mod lightmaps ended, while the stage is one ahead because of
    // the base texture: with 2 mod and 1 add, lightmap 2 is drawn in stage 3.
    for (std::uint32_t j = mods; j < mods + adds; ++j, ++stage) {
        PrepareStage(m_lightmaps[j].Get(), stage);
        cache.SetStageConstant(StageFactor(j));
        cache.SetColorOp3(Current, Texture, Constant, kMultiplyAdd);
        cache.SetAlphaOp1(Current, kSelectArg1);
        cache.NextStage();
    }
}

void TVLightmapMaterial::DrawShader()
{
    TVMaterialContext& context = Context();
    TVRenderStateCache& cache = context.Cache();
    cache.SetBlend(m_srcBlend, m_destBlend, gfx::Value(gfx::BlendOp::Add));
    ApplyColor();
    cache.ResetStages();
    const auto lightmaps = static_cast<std::uint32_t>(m_modCount + m_addCount);
    for (std::uint32_t stage = 0; stage <= lightmaps; ++stage) {
        // The base texture sits in sampler 0, so lightmap i is in sampler i + 1, yet its constant
        // below goes to register i.
        PrepareStage(stage == 0 ? m_base.Get() : m_lightmaps[stage - 1].Get(), stage);
        // The shader combines; the stage only has to count as in use.
        cache.SetColorOp1(Texture, kSelectArg1);
        cache.SetAlphaOp1(Texture, kSelectArg1);
        cache.NextStage();
    }
    if (context.Shaders())
        context.Shaders()->Select(m_shader);
    if (gfx::Device* device = context.Device()) {
        for (std::uint32_t reg = 0; reg < lightmaps; ++reg) {
            const gfx::ColorValue* cell = m_shaderConstants[reg];
            const gfx::ColorValue c = cell ? *cell : gfx::ColorValue{};
            const float values[4] = {c.r, c.g, c.b, c.a};
            device->SetPixelShaderConstantF(reg, values, 1);
        }
    }
}

void TVLightmapMaterial::DrawBaseOnly()
{
    TVRenderStateCache& cache = Context().Cache();
    Context().UseFixedFunction();
    cache.SetBlend(m_srcBlend, m_destBlend, gfx::Value(gfx::BlendOp::Add));
    ApplyColor();
    cache.ResetStages();
    const TVTextureRecord* base = m_base.Get();
    if (base && base->Texture())
        base->Bind(0);
    else if (gfx::Device* device = Context().Device())
        device->SetTexture(0, nullptr);
    cache.SetAddress(kClamp, kClamp, kClamp);
    cache.SetTexCoordIndex(0);
    cache.SetTextureTransformFlags(gfx::TextureTransformFlags::Disable);
    cache.SetColorOp1(Texture, kSelectArg1);
    // The base texture's alpha counts only when its record's flag is set; otherwise, or with no
    // base record, the alpha comes from the vertex colour.
    cache.SetAlphaOp1(base && base->GetFlag() ? Texture : Diffuse, kSelectArg1);
    cache.NextStage();
}

}  // namespace vt
