#pragma once
// "ares::Effect", the engine object by which a render task refers to its
// material, and the material classes its records create by effect type id:
// the untextured materials (plain, lit, flat grey), the multi-stage material
// of one to four texture stages and the projected-texture material.
//
// A draw of an effect runs BeginPass(0), BeginPass(1), ... while the answer is
// true, applying the render-state cache and drawing after each. A draw of the
// effect set up last, in one pass, skips the setup: its states are still in
// force, and only the states that hold for one draw (culling and lighting)
// are set again. A material of several passes is set up in full every time.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/object/resource.h"
#include "render/material/internal_effect.h"

namespace vt {

class TVClassCatalog;
class TVClassRegistry;

inline constexpr std::string_view kEffectClassName = "ares::Effect";

// The effect type ids of the records.
namespace effect_type {
inline constexpr std::uint32_t kUntexturedLit = 0x457005ae;
inline constexpr std::uint32_t kMultiStage1 = 0x457005b0;
inline constexpr std::uint32_t kMultiStage2 = 0x457005b1;
inline constexpr std::uint32_t kMultiStage3 = 0x457005b2;
inline constexpr std::uint32_t kMultiStage4 = 0x457005b3;
inline constexpr std::uint32_t kProjectedTexture = 0x457005b6;
inline constexpr std::uint32_t kFlatGrey = 0x41600320;
inline constexpr std::uint32_t kUntextured = 0x4270010c;
}  // namespace effect_type

// The material an effect type id creates; null for an id outside the table.
std::unique_ptr<TVInternalEffect> CreateMaterialForEffectType(std::uint32_t effectTypeId, TVMaterialContext& context);

class TVEffect final : public TVResource {
public:
    // The record's layout depends on the version of the object file being
    // read, which `registry` (when given) knows; the registry also reads the
    // records' texture objects.
    explicit TVEffect(TVMaterialContext& context, TVClassRegistry* registry = nullptr);
    // The copy: the name and a copy of the material made by its own class.
    TVEffect(const TVEffect& source);
    ~TVEffect() override;

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, the effect type id, then the material's
    // part. An id outside the table is logged and leaves the effect without
    // a material (and the rest of the record unread).
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    // See the top of this file.
    bool BeginPass(std::uint32_t pass);
    // Draws through `draw` once per pass; returns the number of passes.
    template <typename Draw>
    std::uint32_t DrawPasses(Draw&& draw);

    // The texture-coordinate animation of this frame, run at the effect's
    // first draw in it: an effect shared by many tasks moves once a frame,
    // and one not drawn stands still.
    void UpdateOncePerFrame();

    // --- forwarding; nothing without a material ---
    void Update();
    void SetUVScrollSpeed(std::uint32_t stage, float u, float v);
    void SetUVRotation(std::uint32_t stage, float centreU, float centreV, float speed);
    void RotateUV(std::uint32_t stage, float centreU, float centreV, float angle);
    void OffsetUV(std::uint32_t stage, float du, float dv);
    void ResetUV(std::uint32_t stage);
    void SetUVOffset(std::uint32_t stage, float u, float v);
    void ScrollUVTo(std::uint32_t stage, float duration, float targetU, float targetV, bool stopU, bool stopV);
    void SetOpacity(float value);
    void SetTextureImage(std::uint32_t stage, TVTexture* source);

    // Replaces the material (null removes it) and becomes its owner.
    void SetMaterial(std::unique_ptr<TVInternalEffect> material);
    // Replaces the material by a new one of class M, made with the context.
    template <class M, class... Args>
    M& SetMaterialClass(Args&&... args)
    {
        auto material = std::make_unique<M>(m_context, std::forward<Args>(args)...);
        M& result = *material;
        SetMaterial(std::move(material));
        return result;
    }
    // Kinds 1 to 4: a multi-stage material of that many stages; other kinds
    // change nothing.
    void SetMaterialKind(std::uint32_t kind);

    TVInternalEffect* Material() const { return m_material.get(); }
    TVMaterialContext& Context() const { return m_context; }

private:
    void Forget();

    TVMaterialContext& m_context;
    TVClassRegistry* m_registry;
    std::unique_ptr<TVInternalEffect> m_material;
    std::uint64_t m_updatedFrame = 0;
};

template <typename Draw>
std::uint32_t TVEffect::DrawPasses(Draw&& draw)
{
    std::uint32_t pass = 0;
    bool more = true;
    while (more) {
        more = BeginPass(pass);
        draw(pass);
        ++pass;
    }
    return pass;
}

// --- the material classes ------------------------------------------------------------

// Colour from the diffuse (vertex or lit) colour alone, blend from the
// record: 0x4270010c.
class TVUntexturedMaterial : public TVColoredMaterial {
public:
    explicit TVUntexturedMaterial(TVMaterialContext& context);
    TVUntexturedMaterial(const TVUntexturedMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;
    bool BeginPass(std::uint32_t pass) override;

protected:
    void RegisterParameters() override;
    // Stage 0 = diffuse, unless this class set it up last.
    void SetUpDiffuseStage() const;
};

// The same with the lighting flag (id 4), set for each draw: 0x457005ae.
class TVUntexturedLitMaterial final : public TVUntexturedMaterial {
public:
    static constexpr std::uint32_t kLightingId = 4;

    explicit TVUntexturedLitMaterial(TVMaterialContext& context);
    TVUntexturedLitMaterial(const TVUntexturedLitMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;
    bool BeginPass(std::uint32_t pass) override;
    void RepeatDrawStates() override;

    bool Lighting() const { return m_lighting != 0; }
    void SetLighting(bool flag);

private:
    void RegisterParameters() override;
    std::uint8_t m_lighting = 1;
};

// A flat mid-grey (the texture factor 0xFF7F7F7F), alpha-blended: 0x41600320.
class TVFlatGreyMaterial final : public TVColoredMaterial {
public:
    static constexpr std::uint32_t kGrey = 0xFF7F7F7F;

    explicit TVFlatGreyMaterial(TVMaterialContext& context);
    TVFlatGreyMaterial(const TVFlatGreyMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;
    bool BeginPass(std::uint32_t pass) override;

private:
    void RegisterParameters() override;
};

// One stage of the multi-stage material.
struct TVMaterialStage {
    TVTextureRecordRef texture;
    std::uint32_t texCoordSet = 0;
    std::uint32_t addressU = gfx::Value(gfx::TextureAddress::Wrap);
    std::uint32_t addressV = gfx::Value(gfx::TextureAddress::Wrap);
    std::uint32_t colorOp = gfx::Value(gfx::TextureOp::Modulate);
    std::uint32_t alphaOp = gfx::Value(gfx::TextureOp::Modulate);
    std::uint32_t filter = gfx::Value(gfx::TextureFilter::Linear);
    // 0 two-component coordinates, 1 camera-space normals, 2 projected
    // camera-space positions.
    std::uint32_t texCoordMode = 0;
    TVStageTransform transform;
};

// Textures on 1 to 4 stages, each modulating (by default) what the stage
// before gave, starting from the diffuse colour: 0x457005b0 to 0x457005b3.
class TVMultiStageMaterial final : public TVColoredMaterial {
public:
    static constexpr std::uint32_t kMaxStages = 4;
    static constexpr std::uint32_t kTwoSidedId = 4;
    static constexpr std::uint32_t kLightingId = 5;
    // Stage parameters: S * 10000 + field, S the stage from 1.
    static constexpr std::uint32_t StageParameterId(std::uint32_t stage, std::uint32_t field)
    {
        return (stage + 1) * 10000 + field;
    }
    // Flags of mode 2 as the records' materials set them: four projected
    // components.
    static constexpr std::uint32_t kProjectedFlags = 260;

    // `stageCount` is held within 1..4.
    TVMultiStageMaterial(TVMaterialContext& context, std::uint32_t stageCount);
    TVMultiStageMaterial(const TVMultiStageMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;

    bool BeginPass(std::uint32_t pass) override;
    void RepeatDrawStates() override;
    void Update() override;

    void SetUVScrollSpeed(std::uint32_t stage, float u, float v) override;
    void SetUVRotation(std::uint32_t stage, float centreU, float centreV, float speed) override;
    void ScaleUV(std::uint32_t stage, float su, float sv) override;
    void RotateUV(std::uint32_t stage, float centreU, float centreV, float angle) override;
    void OffsetUV(std::uint32_t stage, float du, float dv) override;
    void ResetUV(std::uint32_t stage) override;
    void SetUVOffset(std::uint32_t stage, float u, float v) override;
    void ScrollUVTo(std::uint32_t stage, float duration, float targetU, float targetV, bool stopU,
                    bool stopV) override;
    void SetTexture(std::uint32_t stage, TVTextureRecord* texture) override;
    void SetTextureImage(std::uint32_t stage, TVTexture* source) override;
    TVTextureRecord* GetTexture(std::uint32_t stage) const override;
    void SetTextureMatrix(std::uint32_t stage, const Matrix& matrix) override;
    Matrix GetTextureMatrix(std::uint32_t stage) const override;
    void SetTexCoordMode(std::uint32_t stage, std::uint32_t mode) override;

    void SetStageColorOp(std::uint32_t stage, std::uint32_t op);
    void SetStageAlphaOp(std::uint32_t stage, std::uint32_t op);
    void SetStageAddress(std::uint32_t stage, std::uint32_t u, std::uint32_t v);
    void SetStageFilter(std::uint32_t stage, std::uint32_t filter);
    void SetStageTexCoordSet(std::uint32_t stage, std::uint32_t set);
    void SetLighting(bool flag);
    void SetTwoSided(bool flag);

    std::uint32_t StageCount() const { return m_stageCount; }
    // Null outside the material's stages.
    const TVMaterialStage* Stage(std::uint32_t stage) const { return stage < m_stageCount ? &m_stages[stage] : nullptr; }
    bool Lighting() const { return m_lighting != 0; }
    bool TwoSided() const { return m_twoSided != 0; }

private:
    void RegisterParameters() override;
    TVMaterialStage* Mutable(std::uint32_t stage) { return stage < m_stageCount ? &m_stages[stage] : nullptr; }

    std::uint32_t m_stageCount;
    std::uint8_t m_lighting = 1;
    std::uint8_t m_twoSided = 0;
    std::array<TVMaterialStage, kMaxStages> m_stages{};
};

// The projector screen effect's image, its own texture projected through the
// projector's two matrices and cut by its mask: 0x457005b6.
class TVProjectedTextureMaterial final : public TVInternalEffect {
public:
    static constexpr std::uint32_t kTextureId = 0;

    explicit TVProjectedTextureMaterial(TVMaterialContext& context);
    TVProjectedTextureMaterial(const TVProjectedTextureMaterial& source);
    std::unique_ptr<TVInternalEffect> Clone() const override;
    bool BeginPass(std::uint32_t pass) override;
    void SetTexture(std::uint32_t stage, TVTextureRecord* texture) override;
    TVTextureRecord* GetTexture(std::uint32_t stage) const override;

private:
    void RegisterParameters() override;
    TVTextureRecordRef m_texture;
};

// Offers the classes of the materials and the scene graph: "ares::Effect",
// "atlas::Node", "ares::Matrix", the folder (type id 7) and the lightset (type
// id 20). The context outlives every registry filled from the catalog.
void OfferMaterialClasses(TVClassCatalog& catalog, TVMaterialContext& context);

}  // namespace vt
