#pragma once
// TVLightmapMaterial: a base texture lit by up to seven lightmaps whose
// strengths the lightsets drive at run time. "Mod" lightmaps are summed and
// darken the base texture by the complement of their sum; "add" lightmaps are
// added on top. The material draws through a fixed-function chain of texture
// stages when the device has the stages and operations it needs, else through
// the pixel shader "ps_lightmap_<mod>_mod_<add>_add", else the base texture
// alone (as with the Lightsets option off).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/material/internal_effect.h"
#include "render/texture/render_target.h"

namespace vt {

namespace gfx {
class AssembledShader;
}

// A device has eight texture stages: the base texture and at most seven
// lightmaps fit.
inline constexpr std::int32_t kMaxLightmapStages = 8;

// Whether a lightmap layer's counts can be drawn: neither negative, and the
// base texture with every lightmap within the eight stages.
bool LightmapCountsValid(std::int64_t modCount, std::int64_t addCount);
// "ps_lightmap_<mod>_mod_<add>_add".
std::string LightmapShaderName(std::int32_t modCount, std::int32_t addCount);

class TVLightmapMaterial final : public TVColoredMaterial {
public:
    static constexpr std::uint32_t kMaxLightmaps = 8;

    enum class Strategy : std::uint8_t { None, Chain, Shader, Empty };

    explicit TVLightmapMaterial(TVMaterialContext& context);
    // Shares the source's textures and cells; chooses its way of drawing anew.
    TVLightmapMaterial(const TVLightmapMaterial& source);
    ~TVLightmapMaterial() override;
    std::unique_ptr<TVInternalEffect> Clone() const override;

    bool BeginPass(std::uint32_t pass) override;

    // The base texture and the lightmaps (index 0..7; other indexes ignored).
    void SetBaseTexture(TVTexture* texture);
    void SetLightmapTexture(std::uint32_t index, TVTexture* texture);
    // The colour cell a lightmap's stage constant (fixed-function chain) or
    // shader constant register (shader) is read from at every pass; null
    // leaves the lightmap without light. The cells must outlive their use.
    void SetStageFactor(std::uint32_t index, const gfx::ColorValue* cell);
    void SetShaderConstant(std::uint32_t index, const gfx::ColorValue* cell);
    // Counts outside what LightmapCountsValid allows are logged and refused.
    bool SetCounts(std::int32_t modCount, std::int32_t addCount);
    bool SetModCount(std::int32_t count) { return SetCounts(count, m_addCount); }
    bool SetAddCount(std::int32_t count) { return SetCounts(m_modCount, count); }

    std::int32_t ModCount() const { return m_modCount; }
    std::int32_t AddCount() const { return m_addCount; }
    bool IsDirty() const { return m_dirty; }
    // The way the last pass chose (None before the first).
    Strategy CurrentStrategy() const { return m_strategy; }
    gfx::AssembledShader* Shader() const { return m_shader; }
    TVTextureRecord* BaseTexture() const { return m_base.Get(); }
    TVTextureRecord* LightmapTexture(std::uint32_t index) const
    {
        return index < kMaxLightmaps ? m_lightmaps[index].Get() : nullptr;
    }
    TVRenderTarget* RenderTarget() const { return m_target.Get(); }

private:
    void RegisterParameters() override;
    void Reevaluate();
    void PrepareStage(const TVTextureRecord* texture, std::uint32_t stage) const;
    std::uint32_t StageFactor(std::uint32_t index) const;
    void DrawChain();
    void DrawShader();
    void DrawBaseOnly();
    void MakeRenderTarget();

    TVTextureRecordRef m_base;
    std::array<TVTextureRecordRef, kMaxLightmaps> m_lightmaps{};
    std::array<const gfx::ColorValue*, kMaxLightmaps> m_stageFactors{};
    std::array<const gfx::ColorValue*, kMaxLightmaps> m_shaderConstants{};
    std::int32_t m_modCount = 0;
    std::int32_t m_addCount = 0;
    gfx::AssembledShader* m_shader = nullptr;
    bool m_dirty = true;
    Strategy m_strategy = Strategy::None;
    TVTextureRef<TVRenderTarget> m_target;
};

}  // namespace vt
