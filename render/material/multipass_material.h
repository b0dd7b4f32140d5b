#pragma once
// TVMultiPassMaterial: two textures blended by the texture factor (a linear
// interpolation, the factor's weight on the first) and lit by the vertex
// colour. By the device's capabilities it draws in one pass of three stages,
// in two passes (the blend, then the frame multiplied by the vertex colour),
// or, without the interpolation operation, in two passes that blend the
// second texture over the first through the frame buffer.

#include <array>
#include <cstdint>
#include <memory>

#include "render/material/internal_effect.h"

namespace vt {

class TVMultiPassMaterial final : public TVColoredMaterial {
public:
    static constexpr std::uint32_t kTextureCount = 2;

    enum class Form : std::uint8_t { OnePass, TwoPass, TwoPassWithoutLerp };
    // The form the capabilities allow.
    static Form ChooseForm(const gfx::Caps& caps);

    // Chooses its form once, by the context's capabilities.
    explicit TVMultiPassMaterial(TVMaterialContext& context);
    TVMultiPassMaterial(const TVMultiPassMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;

    bool BeginPass(std::uint32_t pass) override;
    std::uint32_t PassCount() const override { return m_form == Form::OnePass ? 1 : 2; }

    // Textures 0 and 1; other indexes are refused.
    void SetTexture(std::uint32_t stage, TVTextureRecord* texture) override;
    TVTextureRecord* GetTexture(std::uint32_t stage) const override;
    void SetAddress(std::uint32_t texture, std::uint32_t u, std::uint32_t v);
    // The coordinate set of a texture, taken to a vertex coordinate index by
    // the primitive being drawn.
    void SetTexCoordSet(std::uint32_t texture, std::uint32_t set);
    void SetTextureFactor(std::uint32_t colour);
    // The weight of the first texture, in all four channels of the factor.
    void SetBlendFactor(float weight);

    Form CurrentForm() const { return m_form; }
    std::uint32_t TextureFactor() const { return m_textureFactor; }

private:
    void RegisterParameters() override;
    void PrepareTextureStage(std::uint32_t texture, std::uint32_t stage) const;
    void DrawBlendStages() const;
    bool OnePass() const;
    bool TwoPass(std::uint32_t pass) const;
    bool TwoPassWithoutLerp(std::uint32_t pass) const;

    std::array<std::uint32_t, kTextureCount> m_addressU{gfx::Value(gfx::TextureAddress::Wrap),
                                                       gfx::Value(gfx::TextureAddress::Wrap)};
    std::array<std::uint32_t, kTextureCount> m_addressV{gfx::Value(gfx::TextureAddress::Wrap),
                                                       gfx::Value(gfx::TextureAddress::Wrap)};
    std::uint32_t m_textureFactor = 0xFFFFFFFF;
    std::array<std::uint32_t, kTextureCount> m_texCoordSets{0, 0};
    std::array<TVTextureRecordRef, kTextureCount> m_textures{};
    Form m_form;
};

}  // namespace vt
