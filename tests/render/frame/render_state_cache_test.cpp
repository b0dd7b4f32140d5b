// What the render-state cache sends to the device for sequences of setter
// calls, pushes and stage setups, recorded by a fake device.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "render/frame/render_state_cache.h"

namespace vt {
namespace {

using gfx::RenderState;
using gfx::SamplerState;
using gfx::TextureStageState;

// One call to the device, as plain numbers that can be compared and printed. The fake device
// collects these in order, the helpers R, T and Sm build the expected ones, and the tests compare
// whole lists, so a missing, extra or misplaced call fails. Most tests begin after a Reset whose
// calls are thrown away, and so see only what differs from the reset values.
struct Sent {
    enum class Kind : std::uint8_t { Render, Stage, Sampler, Texture } kind;
    std::uint32_t stage = 0;
    std::uint32_t state = 0;
    std::uint32_t value = 0;
    friend bool operator==(const Sent&, const Sent&) = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& s)
{
    // Indexed by the value of Kind, so the names have to stay in the order of its enumerators.
    static const char* const kKinds[] = {"render", "stage", "sampler", "texture"};
    return out << kKinds[static_cast<int>(s.kind)] << "(" << s.stage << ", " << s.state << ", " << s.value << ")";
}

// Render states belong to no stage; the stage is 0 so that expected and recorded calls compare
// equal.
Sent R(RenderState state, std::uint32_t value) { return {Sent::Kind::Render, 0, gfx::Value(state), value}; }
Sent T(std::uint32_t stage, TextureStageState state, std::uint32_t value)
{
    return {Sent::Kind::Stage, stage, gfx::Value(state), value};
}
Sent Sm(std::uint32_t stage, SamplerState state, std::uint32_t value)
{
    return {Sent::Kind::Sampler, stage, gfx::Value(state), value};
}

class RecordingStateDevice final : public TVStateDevice {
public:
    void SetRenderState(RenderState state, std::uint32_t value) override
    {
        sent.push_back(R(state, value));
    }
    void SetTextureStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) override
    {
        sent.push_back(T(stage, state, value));
    }
    void SetSamplerState(std::uint32_t stage, SamplerState state, std::uint32_t value) override
    {
        sent.push_back(Sm(stage, state, value));
    }
    void SetTexture(std::uint32_t stage, gfx::Texture* texture) override
    {
        // Only whether a texture is bound is kept: 1 for a texture, 0 for null. The state field
        // has no meaning here and stays 0.
        sent.push_back({Sent::Kind::Texture, stage, 0, texture ? 1u : 0u});
    }
    // Hands over the calls since the last Take and leaves the list empty, so each check covers its
    // own stretch of calls.
    std::vector<Sent> Take() { return std::exchange(sent, {}); }

    std::vector<Sent> sent;
};

constexpr std::uint32_t kTexture = gfx::TextureArg::Texture;
constexpr std::uint32_t kDiffuse = gfx::TextureArg::Diffuse;
constexpr std::uint32_t kCurrent = gfx::TextureArg::Current;
constexpr std::uint32_t kModulate = gfx::Value(gfx::TextureOp::Modulate);
constexpr std::uint32_t kSelectArg1 = gfx::Value(gfx::TextureOp::SelectArg1);
constexpr std::uint32_t kDisable = gfx::Value(gfx::TextureOp::Disable);

// The sampler values every stage gets from ResetStages / NextStage.
std::vector<Sent> SamplerReset(std::uint32_t stage)
{
    // All six differ from what Reset sends for a sampler (1, 1, 1, 1, 1, 0), so the first Apply
    // after a Reset sends the full set for each stage in use.
    return {Sm(stage, SamplerState::AddressU, 3), Sm(stage, SamplerState::AddressV, 3),
            Sm(stage, SamplerState::AddressW, 3), Sm(stage, SamplerState::MinFilter, 2),
            Sm(stage, SamplerState::MagFilter, 2), Sm(stage, SamplerState::MipFilter, 1)};
}

std::vector<Sent> Join(std::vector<Sent> a, const std::vector<Sent>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RenderStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache.Reset();
        // Reset sends every state at once; dropping those calls leaves the tests with an empty
        // record and known applied values.
        device.Take();
    }

    // Declared before the cache, which is given its address and is destroyed first.
    RecordingStateDevice device;
    TVRenderStateCache cache{&device};
};

// Each step runs its setters, then Apply, and names what Apply must send.
struct Step {
    std::function<void(TVRenderStateCache&)> set;
    std::vector<Sent> sent;
};
// The steps of a case run on one cache without a reset between them, so a later step shows what
// the earlier Apply left behind.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(RenderStateCacheTest, ApplySendsOnlyChangedStatesInItsOrder)
{
    // A step without setters shows what an Apply does by itself: it sends back the value before a
    // one-shot, or nothing.
    const auto none = [](TVRenderStateCache&) {};
    const std::vector<Case> cases = {
        {"nothing set sends nothing", {{none, {}}}},
        {"values equal to the applied ones send nothing",
         {{[](TVRenderStateCache& c) {
               // These are the values Reset has just sent, so the setters run but leave no
               // difference to send.
               c.SetBlend(5, 6, 1);
               c.SetZEnable(1);
               c.SetCullMode(2);
               c.SetTextureFactor(0xFFFFFFFF);
           },
           {}}}},
        {"only the changed blend values",
         {{[](TVRenderStateCache& c) { c.SetBlend(2, 6, 1); }, {R(RenderState::SrcBlend, 2)}}}},
        {"groups in order, whatever the order of the setters",
         {{[](TVRenderStateCache& c) {
               // The setters run in the reverse of the order in which Apply sends their groups, so
               // an Apply that followed the calls would fail.
               c.SetTextureFactor(0xFF102030);
               c.SetCullMode(1);
               c.SetZEnable(0);
               c.SetAlphaFunc(8);
               c.SetBlend(2, 2, 1);
           },
           {R(RenderState::SrcBlend, 2), R(RenderState::DestBlend, 2), R(RenderState::AlphaFunc, 8),
            R(RenderState::ZEnable, 0), R(RenderState::CullMode, 1), R(RenderState::TextureFactor, 0xFF102030)}}}},
        {"a value set twice before the Apply is sent once, as the last",
         {{[](TVRenderStateCache& c) {
               c.SetCullMode(1);
               c.SetCullMode(3);
           },
           {R(RenderState::CullMode, 3)}},
          {none, {}}}},
        {"a value set back to the applied one sends nothing",
         {{[](TVRenderStateCache& c) {
               // Lighting goes from 1 to 0 and back to 1 before the Apply. What counts is the
               // difference from the applied value at that moment, not that a setter was called.
               c.SetLighting(0);
               c.SetLighting(1);
           },
           {}}}},
        {"only the lowest bit of z-write and lighting",
         {{[](TVRenderStateCache& c) {
               // Both 2 and 6 have a lowest bit of 0, so each state goes from 1 to 0 and is sent
               // as 0, not as the value given.
               c.SetZWriteEnable(2);
               c.SetLighting(6);
           },
           {R(RenderState::ZWriteEnable, 0), R(RenderState::Lighting, 0)}}}},
        {"one-shot z off is sent, then the previous value",
         {{[](TVRenderStateCache& c) { c.SetZEnable(0, true); }, {R(RenderState::ZEnable, 0)}},
          {none, {R(RenderState::ZEnable, 1)}},
          {none, {}}}},
        {"one flag covers blending and testing",
         {{[](TVRenderStateCache& c) { c.SetAlphaBlendAndTest(false, false, true); },
           {R(RenderState::AlphaBlendEnable, 0), R(RenderState::AlphaTestEnable, 0)}},
          {none, {R(RenderState::AlphaBlendEnable, 1), R(RenderState::AlphaTestEnable, 1)}}}},
        {"two one-shots before an Apply return to the value before both",
         {{[](TVRenderStateCache& c) {
               // The first one-shot remembers the 2 from Reset. The second replaces the 1 by 3 but
               // must not remember that 1, so the Applies send 3 and then 2.
               c.SetCullMode(1, true);
               c.SetCullMode(3, true);
           },
           {R(RenderState::CullMode, 3)}},
          {none, {R(RenderState::CullMode, 2)}}}},
        {"a lasting value after a one-shot stays",
         {{[](TVRenderStateCache& c) {
               // The lasting 3 also drops the 2 remembered by the one-shot; otherwise the next
               // Apply would send 2.
               c.SetCullMode(1, true);
               c.SetCullMode(3);
           },
           {R(RenderState::CullMode, 3)}},
          {none, {}}}},
        {"alpha reference, stencil and fill mode",
         {{[](TVRenderStateCache& c) {
               // Only the stencil pass and the alpha reference are one-shots, so the second Apply
               // sends just these two, back to 1 and 0, and the other four values last.
               c.SetFillMode(2);
               c.SetStencilPass(3, true);
               c.SetStencilFunc(3);
               c.SetStencilFail(2);
               c.SetStencilEnable(true);
               c.SetAlphaRef(0x80, true);
           },
           {R(RenderState::AlphaRef, 0x80), R(RenderState::StencilEnable, 1), R(RenderState::StencilFail, 2),
            R(RenderState::StencilFunc, 3), R(RenderState::StencilPass, 3), R(RenderState::FillMode, 2)}},
          {none, {R(RenderState::AlphaRef, 0), R(RenderState::StencilPass, 1)}}}},
        {"a one-shot colour mask",
         {{[](TVRenderStateCache& c) { c.SetColorWriteEnable(0, true); }, {R(RenderState::ColorWriteEnable, 0)}},
          {none, {R(RenderState::ColorWriteEnable, 15)}}}},
        {"a stage in use: its states in order, then its sampler",
         {{[](TVRenderStateCache& c) {
               // ResetStages goes back to stage 0, the setters fill the current stage, and
               // NextStage puts it in use and gives it its sampler values. SetAlphaOp1 takes a
               // single argument, so no AlphaArg2 is expected.
               c.ResetStages();
               c.SetColorOp2(kTexture, kDiffuse, kModulate);
               c.SetAlphaOp1(kTexture, kSelectArg1);
               c.SetTexCoordIndex(1);
               c.SetTextureTransformFlags(2);
               c.SetStageConstant(0x80808080);
               c.NextStage();
           },
           Join({T(0, TextureStageState::ColorArg1, kTexture), T(0, TextureStageState::ColorArg2, kDiffuse),
                 T(0, TextureStageState::ColorOp, kModulate), T(0, TextureStageState::AlphaArg1, kTexture),
                 T(0, TextureStageState::AlphaOp, kSelectArg1), T(0, TextureStageState::TexCoordIndex, 1),
                 T(0, TextureStageState::TextureTransformFlags, 2),
                 T(0, TextureStageState::Constant, 0x80808080)},
                SamplerReset(0))},
          {[](TVRenderStateCache& c) {
               // The same stage built again, as for a second draw with the same look: every value
               // equals the applied one, so nothing is sent, sampler values included.
               c.ResetStages();
               c.SetColorOp2(kTexture, kDiffuse, kModulate);
               c.SetAlphaOp1(kTexture, kSelectArg1);
               c.SetTexCoordIndex(1);
               c.SetTextureTransformFlags(2);
               c.SetStageConstant(0x80808080);
               c.NextStage();
           },
           {}}}},
        {"the first stage not in use is disabled",
         {{[](TVRenderStateCache& c) {
               // Stages 0 and 1 are in use and stage 2 is the first one free. Nothing is expected
               // for it, because its operations are still as Reset left them.
               c.ResetStages();
               c.SetColorOp1(kTexture, kSelectArg1);
               c.SetAlphaOp1(kTexture, kSelectArg1);
               c.NextStage();
               c.SetColorOp2(kTexture, kCurrent, kModulate);
               c.SetAlphaOp2(kTexture, kCurrent, kModulate);
               c.NextStage();
           },
           Join(Join({T(0, TextureStageState::ColorArg1, kTexture), T(0, TextureStageState::ColorOp, kSelectArg1),
                      T(0, TextureStageState::AlphaArg1, kTexture), T(0, TextureStageState::AlphaOp, kSelectArg1)},
                     SamplerReset(0)),
                Join({T(1, TextureStageState::ColorArg1, kTexture), T(1, TextureStageState::ColorArg2, kCurrent),
                      T(1, TextureStageState::ColorOp, kModulate), T(1, TextureStageState::AlphaArg1, kTexture),
                      T(1, TextureStageState::AlphaArg2, kCurrent), T(1, TextureStageState::AlphaOp, kModulate)},
                     SamplerReset(1)))},
          {[](TVRenderStateCache& c) {
               // One stage fewer than in the step before. Stage 0 is unchanged and sends nothing;
               // stage 1 still has its modulate operations on the device and must be switched off,
               // or it would go on taking part. Its arguments and sampler are left alone.
               c.ResetStages();
               c.SetColorOp1(kTexture, kSelectArg1);
               c.SetAlphaOp1(kTexture, kSelectArg1);
               c.NextStage();
           },
           {T(1, TextureStageState::ColorOp, kDisable), T(1, TextureStageState::AlphaOp, kDisable)}}}},
        {"a stage filled but not moved past is not in use",
         {{[](TVRenderStateCache& c) {
               // Without NextStage the count of stages in use stays 0, so what was written to
               // stage 0 does not reach the device.
               c.ResetStages();
               c.SetColorOp1(kTexture, kSelectArg1);
           },
           {}}}},
        {"with eight stages in use the setters are ignored",
         {{[](TVRenderStateCache& c) {
               // Eight calls to NextStage use up stages 0 to 7. The colour operation and the ninth
               // NextStage then have no stage to act on, so only the sampler values of the eight
               // stages are sent.
               c.ResetStages();
               for (int i = 0; i < 8; ++i)
                   c.NextStage();
               c.SetColorOp(kModulate);
               c.NextStage();
           },
           [] {
               std::vector<Sent> all;
               for (std::uint32_t s = 0; s < 8; ++s)
                   all = Join(all, SamplerReset(s));
               return all;
           }()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the reset values; one-shots still pending or stages in use from
        // the case before would otherwise add calls.
        cache.Reset();
        device.Take();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("Apply " + std::to_string(i + 1));
            c.steps[i].set(cache);
            cache.Apply();
            EXPECT_EQ(device.Take(), c.steps[i].sent);
        }
    }
}

TEST_F(RenderStateCacheTest, PushesAndPopsRestoreTheirOwnState)
{
    // The value in before is what Reset gives the state, and so what the last pop has to bring
    // back.
    struct PushCase {
        TVPushedState pushed;
        TVCachedState state;
        std::uint32_t before;
    };
    const PushCase cases[] = {
        {TVPushedState::AlphaFunc, TVCachedState::AlphaFunc, 6},
        {TVPushedState::ZEnable, TVCachedState::ZEnable, 1},
        {TVPushedState::ZWriteEnable, TVCachedState::ZWriteEnable, 1},
        {TVPushedState::CullMode, TVCachedState::CullMode, 2},
        {TVPushedState::Lighting, TVCachedState::Lighting, 1},
        {TVPushedState::ColorWriteEnable, TVCachedState::ColorWriteEnable, 15},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pushed));
        cache.Reset();
        // Collects every wanted value except the one being pushed, to show that a push or pop
        // through the wrong slot would not go unnoticed.
        const auto others = [&] {
            std::vector<std::uint32_t> values;
            for (std::size_t s = 0; s < kCachedStateCount; ++s)
                if (static_cast<TVCachedState>(s) != c.state)
                    values.push_back(cache.Wanted(static_cast<TVCachedState>(s)));
            return values;
        };
        const auto othersBefore = others();
        // The fifth push saves nothing but still sets.
        for (std::uint32_t v : {0, 1, 1, 0, 1})
            cache.Push(c.pushed, v);
        // The first four pushes save the value before, 0, 1 and 1, which fills the stack. The
        // fifth push sets 1 without saving, so the depth stays 4.
        EXPECT_EQ(cache.PushDepth(c.pushed), 4);
        EXPECT_EQ(cache.Wanted(c.state), 1u);
        // The four pops restore the four saved values; a saved fifth would
        // make the first pop give 0.
        const std::uint32_t restored[] = {1, 1, 0, c.before};
        // The saved values come back last in, first out: 1, 1, 0 and then the value before. For
        // the cull mode that is 1, 1, 0, 2.
        for (std::uint32_t expected : restored) {
            cache.Pop(c.pushed);
            EXPECT_EQ(cache.Wanted(c.state), expected);
        }
        // ...and a pop on the empty stack does nothing.
        cache.Push(c.pushed, 0);
        // The push of 0 saved the value before, and this pop restores it. The next one finds an
        // empty stack and must leave both the value and the depth of 0 as they are.
        cache.Pop(c.pushed);
        cache.Pop(c.pushed);
        EXPECT_EQ(cache.Wanted(c.state), c.before);
        EXPECT_EQ(cache.PushDepth(c.pushed), 0);
        EXPECT_EQ(others(), othersBefore);
    }
}

TEST_F(RenderStateCacheTest, ScopedPushPopsOnEveryWayOut)
{
    try {
        // The push lives as long as this object: leaving the block by the exception runs its
        // destructor, which pops, so the cull mode is 2 again and the depth 0 after the catch.
        TVStatePush cull(cache, TVPushedState::CullMode, 1);
        EXPECT_EQ(cache.Wanted(TVCachedState::CullMode), 1u);
        throw std::runtime_error("draw failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cache.Wanted(TVCachedState::CullMode), 2u);
    EXPECT_EQ(cache.PushDepth(TVPushedState::CullMode), 0);
}

TEST_F(RenderStateCacheTest, ResetSendsEveryStateStraightAndTakesThemAsApplied)
{
    // Leaves a one-shot pending and, with the next two lines, a stage in use. If Reset kept
    // either, the Apply at the end of the test would send a cull mode or sampler values.
    cache.SetCullMode(1, true);
    cache.ResetStages();
    cache.NextStage();
    cache.Reset();
    const std::vector<Sent> sent = device.Take();

    // The order is part of the check, as the lists are compared element by element. The cull mode
    // is expected as 2, not as the pending 1.
    const std::vector<Sent> renderStates = {
        R(RenderState::ScissorTestEnable, 1),  R(RenderState::Clipping, 1),
        R(RenderState::ZFunc, 4),              R(RenderState::LocalViewer, 1),
        R(RenderState::ColorVertex, 0),        R(RenderState::EmissiveMaterialSource, 0),
        R(RenderState::AmbientMaterialSource, 0), R(RenderState::DiffuseMaterialSource, 0),
        R(RenderState::SpecularMaterialSource, 0), R(RenderState::SpecularEnable, 0),
        R(RenderState::NormalizeNormals, 1),   R(RenderState::SrcBlend, 5),
        R(RenderState::DestBlend, 6),          R(RenderState::BlendOp, 1),
        R(RenderState::AlphaBlendEnable, 1),   R(RenderState::AlphaTestEnable, 1),
        R(RenderState::AlphaFunc, 6),          R(RenderState::AlphaRef, 0),
        R(RenderState::StencilEnable, 0),      R(RenderState::StencilFail, 1),
        R(RenderState::StencilPass, 1),        R(RenderState::StencilFunc, 8),
        R(RenderState::ZEnable, 1),            R(RenderState::ZWriteEnable, 1),
        R(RenderState::FillMode, 3),           R(RenderState::CullMode, 2),
        R(RenderState::Lighting, 1),           R(RenderState::ColorWriteEnable, 15),
        R(RenderState::TextureFactor, 0xFFFFFFFF),
    };
    // Stage states travel as 32-bit integers, so float values are compared by their bits. The four
    // matrix entries form the identity, and scale and offset are 0.
    const std::uint32_t one = gfx::FloatBits(1.0f), zero = gfx::FloatBits(0.0f);
    std::vector<Sent> expected = renderStates;
    // Every stage gets 24 calls, the unbinding of its texture among them. With the 29 render
    // states that makes 29 + 8 * 24 = 221 calls for one Reset.
    for (std::uint32_t s = 0; s < 8; ++s) {
        expected = Join(expected,
                        {T(s, TextureStageState::ColorArg1, 3), T(s, TextureStageState::ColorArg2, 3),
                         T(s, TextureStageState::ColorArg0, 3), T(s, TextureStageState::AlphaArg1, 3),
                         T(s, TextureStageState::AlphaArg2, 3), T(s, TextureStageState::AlphaArg0, 3),
                         T(s, TextureStageState::ColorOp, 1), T(s, TextureStageState::AlphaOp, 1),
                         T(s, TextureStageState::ResultArg, 1), {Sent::Kind::Texture, s, 0, 0},
                         T(s, TextureStageState::TexCoordIndex, 0), T(s, TextureStageState::TextureTransformFlags, 0),
                         T(s, TextureStageState::BumpEnvMat00, one), T(s, TextureStageState::BumpEnvMat01, zero),
                         T(s, TextureStageState::BumpEnvMat10, zero), T(s, TextureStageState::BumpEnvMat11, one),
                         T(s, TextureStageState::BumpEnvLScale, zero), T(s, TextureStageState::BumpEnvLOffset, zero),
                         Sm(s, SamplerState::AddressU, 1), Sm(s, SamplerState::AddressV, 1),
                         Sm(s, SamplerState::AddressW, 1), Sm(s, SamplerState::MinFilter, 1),
                         Sm(s, SamplerState::MagFilter, 1), Sm(s, SamplerState::MipFilter, 0)});
    }
    EXPECT_EQ(sent, expected);

    // The pending one-shot and the stages in use are gone with the reset.
    EXPECT_EQ(cache.StagesInUse(), 0u);
    // Compares addresses: the setters must write to stage 0 again, not merely to a stage with
    // equal values.
    EXPECT_EQ(cache.CurrentStage(), &cache.WantedStage(0));
    // Nothing may follow, since Reset records what it sends as applied and leaves the wanted
    // values equal to it.
    cache.Apply();
    EXPECT_EQ(device.Take(), std::vector<Sent>{});
}

// Apply does its bookkeeping even with no device to call. The one-shot 0 becomes the applied
// value, and the wanted value returns to 1 within the same Apply, which is the difference the next
// Apply would act on.
TEST(RenderStateCacheWithoutDevice, StoresWhatItWouldSend)
{
    TVRenderStateCache cache;
    cache.Reset();
    cache.SetZEnable(0, true);
    cache.Apply();
    EXPECT_EQ(cache.Applied(TVCachedState::ZEnable), 0u);
    EXPECT_EQ(cache.Wanted(TVCachedState::ZEnable), 1u);
}

}  // namespace
}  // namespace vt
