#pragma once
// The one object through which the renderer changes the device's fixed-function
// state. Callers set wanted values; Apply sends only what differs from the last
// value sent, group by group, so the device sees a state only when it really
// changes. Six states that the render layers change around whole layers have
// 4-deep push stacks; most states take one-shot values that last for a single
// Apply; eight texture-stage records are filled stage by stage by the materials.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gfx/types.h"

namespace vt {

namespace gfx {
class Device;
class Texture;
}  // namespace gfx

// What the cache sends to. The graphics device fills it (TVGfxStateDevice);
// tests fill it with a recorder.
class TVStateDevice {
public:
    virtual ~TVStateDevice() = default;
    virtual void SetRenderState(gfx::RenderState state, std::uint32_t value) = 0;
    virtual void SetTextureStageState(std::uint32_t stage, gfx::TextureStageState state, std::uint32_t value) = 0;
    virtual void SetSamplerState(std::uint32_t stage, gfx::SamplerState state, std::uint32_t value) = 0;
    virtual void SetTexture(std::uint32_t stage, gfx::Texture* texture) = 0;
};

// The states the cache holds, in the order Apply compares them.
enum class TVCachedState : std::uint8_t {
    SrcBlend,
    DestBlend,
    BlendOp,
    AlphaBlendEnable,
    AlphaTestEnable,
    AlphaFunc,
    AlphaRef,
    StencilEnable,
    StencilFail,
    StencilFunc,
    StencilPass,
    ZEnable,
    ZWriteEnable,
    CullMode,
    Lighting,
    FillMode,
    ColorWriteEnable,
    TextureFactor,
};
inline constexpr std::size_t kCachedStateCount = 18;

// The states with a push stack.
enum class TVPushedState : std::uint8_t { AlphaFunc, ZEnable, ZWriteEnable, CullMode, Lighting, ColorWriteEnable };
inline constexpr std::size_t kPushedStateCount = 6;

// One texture stage: its stage states, bump-mapping values and sampler states.
struct TVStageRecord {
    std::uint32_t colorArg1 = gfx::TextureArg::TFactor;
    std::uint32_t colorArg2 = gfx::TextureArg::TFactor;
    std::uint32_t colorArg0 = gfx::TextureArg::TFactor;
    std::uint32_t alphaArg1 = gfx::TextureArg::TFactor;
    std::uint32_t alphaArg2 = gfx::TextureArg::TFactor;
    std::uint32_t alphaArg0 = gfx::TextureArg::TFactor;
    std::uint32_t colorOp = gfx::Value(gfx::TextureOp::Disable);
    std::uint32_t alphaOp = gfx::Value(gfx::TextureOp::Disable);
    std::uint32_t resultArg = gfx::TextureArg::Current;
    std::uint32_t texCoordIndex = 0;
    std::uint32_t textureTransformFlags = 0;
    std::uint32_t constant = 0xFFFFFFFF;
    float bumpEnvMat00 = 1;
    float bumpEnvMat01 = 0;
    float bumpEnvMat10 = 0;
    float bumpEnvMat11 = 1;
    float bumpEnvLScale = 0;
    float bumpEnvLOffset = 0;
    std::uint32_t addressU = gfx::Value(gfx::TextureAddress::Wrap);
    std::uint32_t addressV = gfx::Value(gfx::TextureAddress::Wrap);
    std::uint32_t addressW = gfx::Value(gfx::TextureAddress::Wrap);
    std::uint32_t minFilter = gfx::Value(gfx::TextureFilter::Point);
    std::uint32_t magFilter = gfx::Value(gfx::TextureFilter::Point);
    std::uint32_t mipFilter = gfx::Value(gfx::TextureFilter::None);

    friend bool operator==(const TVStageRecord&, const TVStageRecord&) = default;
};

class TVRenderStateCache {
public:
    static constexpr std::uint32_t kStageCount = 8;
    static constexpr std::int32_t kPushDepth = 4;

    // The device is not owned and must outlive the cache; it may be null
    // while no device exists (values are then only stored). Until Reset runs,
    // the applied values are taken to be the defaults.
    explicit TVRenderStateCache(TVStateDevice* device = nullptr);

    void SetDevice(TVStateDevice* device) { m_device = device; }

    // --- render states: set the wanted value and mark its group. A one-shot
    // value is sent by the next Apply and the value it replaced by the one
    // after.
    void SetBlend(std::uint32_t sourceBlend, std::uint32_t destinationBlend, std::uint32_t blendOp);
    // One flag covers both states.
    void SetAlphaBlendAndTest(bool alphaBlend, bool alphaTest, bool oneShot = false);
    void SetAlphaFunc(std::uint32_t function, bool oneShot = false);
    void SetAlphaRef(std::uint32_t reference, bool oneShot = false);
    void SetStencilEnable(bool enable, bool oneShot = false);
    void SetStencilFail(std::uint32_t op, bool oneShot = false);
    void SetStencilFunc(std::uint32_t function, bool oneShot = false);
    void SetStencilPass(std::uint32_t op, bool oneShot = false);
    void SetZEnable(std::uint32_t value, bool oneShot = false);
    // Only the lowest bit is stored.
    void SetZWriteEnable(std::uint32_t flag, bool oneShot = false);
    void SetCullMode(std::uint32_t mode, bool oneShot = false);
    // Only the lowest bit is stored.
    void SetLighting(std::uint32_t flag, bool oneShot = false);
    void SetFillMode(std::uint32_t mode, bool oneShot = false);
    void SetColorWriteEnable(std::uint32_t mask, bool oneShot = false);
    void SetTextureFactor(std::uint32_t colour);

    // --- push stacks: Push saves the wanted value (up to four deep; a fifth
    // push saves nothing but still sets) and sets the new one; Pop sets the
    // last saved value back, and does nothing on an empty stack.
    void Push(TVPushedState state, std::uint32_t value);
    void Pop(TVPushedState state);
    std::int32_t PushDepth(TVPushedState state) const { return m_stacks[Index(state)].depth; }
    void PushAlphaFunc(std::uint32_t value) { Push(TVPushedState::AlphaFunc, value); }
    void PopAlphaFunc() { Pop(TVPushedState::AlphaFunc); }
    void PushZEnable(std::uint32_t value) { Push(TVPushedState::ZEnable, value); }
    void PopZEnable() { Pop(TVPushedState::ZEnable); }
    void PushZWriteEnable(std::uint32_t value) { Push(TVPushedState::ZWriteEnable, value); }
    void PopZWriteEnable() { Pop(TVPushedState::ZWriteEnable); }
    void PushCullMode(std::uint32_t value) { Push(TVPushedState::CullMode, value); }
    void PopCullMode() { Pop(TVPushedState::CullMode); }
    void PushLighting(std::uint32_t value) { Push(TVPushedState::Lighting, value); }
    void PopLighting() { Pop(TVPushedState::Lighting); }
    void PushColorWriteEnable(std::uint32_t value) { Push(TVPushedState::ColorWriteEnable, value); }
    void PopColorWriteEnable() { Pop(TVPushedState::ColorWriteEnable); }

    // --- texture stages: the setters write into the current stage record.
    // Stage 0 becomes current, no stage is in use, its sampler is reset.
    void ResetStages();
    // The current stage counts as in use and the next one becomes current
    // with its sampler reset; with all eight in use the setters are ignored.
    void NextStage();
    void SetColorOp(std::uint32_t op);
    void SetColorOp1(std::uint32_t arg1, std::uint32_t op);
    void SetColorOp2(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t op);
    void SetColorOp3(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg0, std::uint32_t op);
    void SetAlphaOp(std::uint32_t op);
    void SetAlphaOp1(std::uint32_t arg1, std::uint32_t op);
    void SetAlphaOp2(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t op);
    void SetAlphaOp3(std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg0, std::uint32_t op);
    void SetFilters(std::uint32_t minFilter, std::uint32_t magFilter, std::uint32_t mipFilter);
    void SetAddress(std::uint32_t u, std::uint32_t v, std::uint32_t w);
    void SetTexCoordIndex(std::uint32_t index);
    void SetTextureTransformFlags(std::uint32_t flags);
    void SetStageConstant(std::uint32_t colour);

    // Sends what changed: the blend states, the marked groups, the stages in
    // use, and disables the first stage not in use.
    void Apply();
    // Sends every state the renderer relies on straight to the device and
    // takes the sent values as applied and wanted. Runs once the device
    // exists and after every device reset, before the first Apply.
    void Reset();

    std::uint32_t Wanted(TVCachedState state) const { return m_wanted[Index(state)]; }
    std::uint32_t Applied(TVCachedState state) const { return m_applied[Index(state)]; }
    const TVStageRecord& WantedStage(std::uint32_t stage) const { return m_wantedStages.at(stage); }
    const TVStageRecord& AppliedStage(std::uint32_t stage) const { return m_appliedStages.at(stage); }
    std::uint32_t StagesInUse() const { return m_stagesInUse; }
    // Null once all eight stages are in use.
    const TVStageRecord* CurrentStage() const { return m_current; }

private:
    struct Stack {
        std::int32_t depth = 0;
        std::array<std::uint32_t, kPushDepth> saved{};
    };
    struct OneShot {
        bool restore = false;
        std::uint32_t saved = 0;
    };

    static constexpr std::size_t Index(TVCachedState s) { return static_cast<std::size_t>(s); }
    static constexpr std::size_t Index(TVPushedState s) { return static_cast<std::size_t>(s); }

    void Set(TVCachedState state, std::uint32_t value, bool oneShot);
    void SetPushed(TVPushedState state, std::uint32_t value);
    void SendIfChanged(TVCachedState state);
    void SendStage(std::uint32_t stage);
    void ResetSampler(TVStageRecord& record);
    void SendRender(gfx::RenderState state, std::uint32_t value);
    void SendStageState(std::uint32_t stage, gfx::TextureStageState state, std::uint32_t value);
    void SendSampler(std::uint32_t stage, gfx::SamplerState state, std::uint32_t value);

    TVStateDevice* m_device;
    std::array<std::uint32_t, kCachedStateCount> m_applied{};
    std::array<std::uint32_t, kCachedStateCount> m_wanted{};
    std::array<OneShot, kCachedStateCount> m_oneShots{};
    std::array<Stack, kPushedStateCount> m_stacks{};
    std::array<TVStageRecord, kStageCount> m_appliedStages{};
    std::array<TVStageRecord, kStageCount> m_wantedStages{};
    std::array<bool, 6> m_dirtyGroups{};
    TVStageRecord* m_current = nullptr;
    std::uint32_t m_stagesInUse = 0;
};

// Pushes a state for the lifetime of the guard, so every way out of a scope
// (returns, exceptions) pops it again.
class TVStatePush {
public:
    TVStatePush(TVRenderStateCache& cache, TVPushedState state, std::uint32_t value) : m_cache(cache), m_state(state)
    {
        m_cache.Push(state, value);
    }
    ~TVStatePush() { m_cache.Pop(m_state); }
    TVStatePush(const TVStatePush&) = delete;
    TVStatePush& operator=(const TVStatePush&) = delete;

private:
    TVRenderStateCache& m_cache;
    TVPushedState m_state;
};

// The cache's device side over the graphics device, counting what it sends.
class TVGfxStateDevice final : public TVStateDevice {
public:
    explicit TVGfxStateDevice(gfx::Device& device) : m_device(device) {}

    void SetRenderState(gfx::RenderState state, std::uint32_t value) override;
    void SetTextureStageState(std::uint32_t stage, gfx::TextureStageState state, std::uint32_t value) override;
    void SetSamplerState(std::uint32_t stage, gfx::SamplerState state, std::uint32_t value) override;
    void SetTexture(std::uint32_t stage, gfx::Texture* texture) override;

    // States sent since creation (textures not counted).
    std::uint64_t SentCount() const { return m_sent; }

private:
    gfx::Device& m_device;
    std::uint64_t m_sent = 0;
};

}  // namespace vt
