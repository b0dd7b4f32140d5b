// The frame draw of 2,000 drawables whose materials set their states through
// the render-state cache, which sends only what changed; the baseline draws
// the same frame sending every state each draw sets up (what a renderer
// without the cache would send). Both run on a counting device alone (the cost
// of the state handling) and on the headless graphics device (the whole
// frame). "states/frame" counts the render, stage and sampler states sent.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/headless_device.h"
#include "platform/gfx/device.h"
#include "render/frame/drawable.h"
#include "render/frame/render_layers.h"
#include "render/frame/render_state_cache.h"

namespace {

using namespace vt;
using namespace vt::gfx;

// RunFrames creates this many drawables, and each item count and grid position below is worked out
// from it.
constexpr int kDrawables = 2000;
// Drawables of one material come in runs, as the layers' sort gathers them.
constexpr int kRunLength = 8;
constexpr std::uint32_t kSize = 256;

// Counts states; the graphics device behind it, when there is one, gets them.
class CountingStates final : public TVStateDevice {
public:
    // The device is borrowed and may be null. In the runs without graphics a state is then only
    // counted, so the figure holds the cost of the state handling and no driver work.
    explicit CountingStates(Device* device) : m_device(device) {}
    void SetRenderState(RenderState state, std::uint32_t value) override
    {
        ++sent;
        if (m_device)
            m_device->SetRenderState(state, value);
    }
    void SetTextureStageState(std::uint32_t stage, TextureStageState state, std::uint32_t value) override
    {
        ++sent;
        if (m_device)
            m_device->SetTextureStageState(stage, state, value);
    }
    void SetSamplerState(std::uint32_t stage, SamplerState state, std::uint32_t value) override
    {
        ++sent;
        if (m_device)
            m_device->SetSamplerState(stage, state, value);
    }
    // Textures are passed on but not counted, so "sent" holds render, stage and sampler states
    // alone.
    void SetTexture(std::uint32_t stage, Texture* texture) override
    {
        if (m_device)
            m_device->SetTexture(stage, texture);
    }
    // Only ever grows. RunFrames takes the difference of two readings, which keeps the states sent
    // before the timed loop out of the result.
    std::uint64_t sent = 0;

private:
    Device* m_device;
};

// Takes the clears and the vertex processing switches of the layers when there is no graphics
// device, so TVRenderLayers runs the same code in both kinds of run.
class NullFrameDevice final : public TVFrameDevice {
public:
    void Clear(std::uint32_t, Color, float, std::uint32_t) override {}
    void SetSoftwareVertexProcessing(bool) override {}
};

// What one frame's drawables share.
struct Frame {
    // All pointers here are borrowed from RunFrames' locals, which must outlive the drawables. The
    // device, the declaration and the textures stay null in the runs without graphics, and
    // DrawVisible tests the device before it uses any of them.
    TVRenderStateCache* cache = nullptr;
    CountingStates* states = nullptr;
    Device* device = nullptr;
    VertexDeclaration* declaration = nullptr;
    std::array<Texture*, 4> textures{};
    // Without the cache's comparison: every wanted value goes to the device
    // on each draw.
    bool sendEverything = false;
};

// The layout must agree with the vertex elements in RunFrames: position at byte 0, colour at 12,
// texture coordinates at 16, 24 bytes in all. That size is also the stride given to
// DrawPrimitiveUP.
struct BenchVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};

// Sends every state a draw has set up: the render states, the stages in use
// and the disabling of the next one. The cache still keeps the bookkeeping
// (one-shot values return), but sends nothing itself.
void SendEverything(const TVRenderStateCache& cache, CountingStates& states)
{
    // The order must follow TVCachedState, because the loop below casts the array index to that
    // enum to fetch the value. A state inserted in one place only would send the values after it
    // under the wrong names.
    static constexpr RenderState kStates[kCachedStateCount] = {
        RenderState::SrcBlend,         RenderState::DestBlend,       RenderState::BlendOp,
        RenderState::AlphaBlendEnable, RenderState::AlphaTestEnable, RenderState::AlphaFunc,
        RenderState::AlphaRef,         RenderState::StencilEnable,   RenderState::StencilFail,
        RenderState::StencilFunc,      RenderState::StencilPass,     RenderState::ZEnable,
        RenderState::ZWriteEnable,     RenderState::CullMode,        RenderState::Lighting,
        RenderState::FillMode,         RenderState::ColorWriteEnable, RenderState::TextureFactor,
    };
    for (std::size_t i = 0; i < kCachedStateCount; ++i)
        states.SetRenderState(kStates[i], cache.Wanted(static_cast<TVCachedState>(i)));
    using T = TextureStageState;
    using S = SamplerState;
    // Each stage in use costs 18 calls, 12 stage states and 6 sampler states, whether or not they
    // differ from the last draw. With one stage in use that makes 18 here, plus the two disables
    // below and the render states above.
    for (std::uint32_t s = 0; s < cache.StagesInUse(); ++s) {
        const TVStageRecord& r = cache.WantedStage(s);
        states.SetTextureStageState(s, T::ColorArg1, r.colorArg1);
        states.SetTextureStageState(s, T::ColorArg2, r.colorArg2);
        states.SetTextureStageState(s, T::ColorArg0, r.colorArg0);
        states.SetTextureStageState(s, T::ColorOp, r.colorOp);
        states.SetTextureStageState(s, T::AlphaArg1, r.alphaArg1);
        states.SetTextureStageState(s, T::AlphaArg2, r.alphaArg2);
        states.SetTextureStageState(s, T::AlphaArg0, r.alphaArg0);
        states.SetTextureStageState(s, T::AlphaOp, r.alphaOp);
        states.SetTextureStageState(s, T::ResultArg, r.resultArg);
        states.SetTextureStageState(s, T::TexCoordIndex, r.texCoordIndex);
        states.SetTextureStageState(s, T::TextureTransformFlags, r.textureTransformFlags);
        states.SetTextureStageState(s, T::Constant, r.constant);
        states.SetSamplerState(s, S::AddressU, r.addressU);
        states.SetSamplerState(s, S::AddressV, r.addressV);
        states.SetSamplerState(s, S::AddressW, r.addressW);
        states.SetSamplerState(s, S::MinFilter, r.minFilter);
        states.SetSamplerState(s, S::MagFilter, r.magFilter);
        states.SetSamplerState(s, S::MipFilter, r.mipFilter);
    }
    // The stage after the last one used is switched off, so that stages left over from an earlier
    // draw with more textures take no part. When every stage is in use there is no next one, and
    // its index would be out of range.
    if (cache.StagesInUse() < TVRenderStateCache::kStageCount) {
        states.SetTextureStageState(cache.StagesInUse(), T::ColorOp, Value(TextureOp::Disable));
        states.SetTextureStageState(cache.StagesInUse(), T::AlphaOp, Value(TextureOp::Disable));
    }
}

// A drawable with one of four material setups, as the material classes make
// them: lit opaque texture, unlit alpha sprite, additive glow with its own
// colour, two-stage lightmap.
class BenchDrawable final : public TVDrawable {
public:
    // The kind changes every kRunLength drawables and repeats after four runs: indices 0 to 7 get
    // kind 0, 8 to 15 kind 1, 24 to 31 kind 3, and 32 starts again with kind 0.
    BenchDrawable(TVEventRegistry& events, const TVDrawableDeps& host, Frame& frame, int index)
        : TVDrawable(events, host), m_frame(frame), m_index(index), m_kind(index / kRunLength % 4)
    {
        SetVisible(true);
        SetLoadSerial(static_cast<std::uint32_t>(index));
        // The quads fill a grid of 50 columns and 40 rows, one cell for each of the 2,000
        // drawables. Index 1999 lands in column 49 and row 39, at x 0.96 and y 0.95; with its side
        // of 0.03 it still ends inside the range of -1 to 1.
        const float x = static_cast<float>(index % 50) * 0.04f - 1.0f;
        const float y = static_cast<float>(index / 50 % 40) * 0.05f - 1.0f;
        // The unsigned product wraps at 32 bits and the shift leaves its upper 24 bits as the
        // colour, so the alpha byte stays 0xFF.
        const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(index * 2654435761u >> 8);
        // The corners are in strip order, top left, bottom left, top right, bottom right, so four
        // vertices give the two triangles drawn below.
        m_quad = {{{x, y + 0.03f, 0.5f, colour, 0, 0},
                   {x, y, 0.5f, colour, 0, 1},
                   {x + 0.03f, y + 0.03f, 0.5f, colour, 1, 0},
                   {x + 0.03f, y, 0.5f, colour, 1, 1}}};
    }
    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

protected:
    // Sets the wanted states in the cache, binds the textures, brings the states to the device by
    // one of two ways and then draws. The states have to be sent before the draw call, which uses
    // whatever the device holds at that moment.
    void DrawVisible() override
    {
        TVRenderStateCache& c = *m_frame.cache;
        const std::uint32_t modulate = Value(TextureOp::Modulate);
        const std::uint32_t select = Value(TextureOp::SelectArg1);
        const std::uint32_t linear = Value(TextureFilter::Linear);
        // The stages are built anew for each drawable, since the kinds use different numbers of
        // them: kind 3 sets up two, the others one.
        c.ResetStages();
        switch (m_kind) {
        case 0:
            c.SetColorOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
            c.SetAlphaOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
            c.SetAddress(1, 1, 3);
            c.SetFilters(linear, linear, linear);
            c.SetTexCoordIndex(0);
            c.SetTextureTransformFlags(TextureTransformFlags::Count2);
            c.NextStage();
            c.SetBlend(Value(Blend::SrcAlpha), Value(Blend::InvSrcAlpha), Value(BlendOp::Add));
            c.SetLighting(1, true);
            break;
        case 1:
            c.SetColorOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
            c.SetAlphaOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
            c.NextStage();
            c.SetBlend(Value(Blend::SrcAlpha), Value(Blend::InvSrcAlpha), Value(BlendOp::Add));
            c.SetLighting(0, true);
            c.SetCullMode(Value(Cull::None), true);
            break;
        case 2:
            c.SetColorOp2(TextureArg::Texture, TextureArg::TFactor, modulate);
            c.SetAlphaOp2(TextureArg::Texture, TextureArg::TFactor, modulate);
            c.NextStage();
            c.SetBlend(Value(Blend::One), Value(Blend::One), Value(BlendOp::Add));
            // Kind 2 covers the indices 16 to 23 of every 32, so the remainder runs from 0 to 7
            // and the factor from 0xFF000000 to 0xFF707070; index 19 gives 0xFF303030. Neighbours
            // within a run therefore differ in this one state, and the cache has something to send
            // even there.
            c.SetTextureFactor(0xFF000000u | static_cast<std::uint32_t>(m_index % 16) * 0x101010u);
            c.SetLighting(0, true);
            break;
        default:
            c.SetColorOp1(TextureArg::Texture, select);
            c.SetAlphaOp1(TextureArg::Texture, select);
            c.SetTexCoordIndex(0);
            c.NextStage();
            c.SetColorOp2(TextureArg::Texture, TextureArg::Current, modulate);
            c.SetAlphaOp2(TextureArg::Texture, TextureArg::Current, modulate);
            c.SetTexCoordIndex(1);
            c.NextStage();
            c.SetBlend(Value(Blend::One), Value(Blend::Zero), Value(BlendOp::Add));
            c.SetLighting(0, true);
            break;
        }
        if (Device* device = m_frame.device) {
            // Textures go straight to the device in both variants, so they add the same cost to
            // each and do not affect the comparison of states.
            device->SetTexture(0, m_frame.textures[static_cast<std::size_t>(m_kind)]);
            if (m_kind == 3)
                device->SetTexture(1, m_frame.textures[0]);
        }
        if (m_frame.sendEverything) {
            // Must come before Apply: it reads the values wanted for this draw, and Apply lets the
            // one-shot values return to what they were.
            SendEverything(c, *m_frame.states);
            c.Apply();  // bookkeeping only: this cache has no device
        } else {
            c.Apply();
        }
        if (Device* device = m_frame.device) {
            device->SetVertexDeclaration(m_frame.declaration);
            device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, m_quad.data(), sizeof(BenchVertex));
        }
    }

private:
    Frame& m_frame;
    int m_index;
    int m_kind;
    std::array<BenchVertex, 4> m_quad{};
};

// The frame's drawables spread over the layers whose wrappers change state.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kPlaces = {
    {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {5, 4}}};

// Builds one scene for all four benchmarks. "withDevice" chooses between the counting device alone
// and real drawing, "cached" between the cache sending changes and the drawables sending
// everything; the rest is the same, so a pair differs only in how states are sent.
void RunFrames(benchmark::State& state, bool withDevice, bool cached)
{
    // The order of these declarations matters: locals are destroyed in reverse, so the textures
    // and the declaration go before the device, and the device before its context.
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Device> device;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<VertexDeclaration> declaration;
    if (withDevice) {
        if (!vt::bench::StartHeadlessDevice(state, kSize, kSize, context, device))
            return;
        for (int t = 0; t < 4; ++t) {
            textures.push_back(device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed));
            LockedRect locked;
            textures.back()->LockRect(0, locked, nullptr, 0);
            // 4 x 4 texels of four bytes each, 64 bytes in one fill.
            std::memset(locked.bits, 0x40 * (t + 1), 4 * 4 * 4);
            textures.back()->UnlockRect(0);
        }
        // Both texture coordinate sets read the same bytes at offset 16, so the second stage of
        // the lightmap kind, which asks for set 1, needs no further data in the vertex.
        const VertexElement elements[] = {
            {0, 0, DeclType::Float3, DeclMethod::Default, DeclUsage::Position, 0},
            {0, 12, DeclType::Color, DeclMethod::Default, DeclUsage::Color, 0},
            {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 0},
            {0, 16, DeclType::Float2, DeclMethod::Default, DeclUsage::TexCoord, 1},
        };
        declaration = device->CreateVertexDeclaration(elements);
    }

    CountingStates states(device.get());
    // The baseline's cache sends nothing: the drawables send for it.
    TVRenderStateCache cache(cached ? &states : nullptr);
    cache.Reset();
    NullFrameDevice nullFrame;
    std::unique_ptr<TVGfxFrameDevice> gfxFrame;
    if (device)
        gfxFrame = std::make_unique<TVGfxFrameDevice>(*device);
    // The cast gives both branches the common base type; without it the conditional would have two
    // unrelated classes to choose from.
    TVFrameDevice& frameDevice = gfxFrame ? static_cast<TVFrameDevice&>(*gfxFrame) : nullFrame;
    TVRenderLayers layers(&cache, &frameDevice);
    layers.Set3DDevice(true);

    Frame frame;
    frame.cache = &cache;
    frame.states = &states;
    frame.device = device.get();
    frame.declaration = declaration.get();
    for (std::size_t t = 0; t < textures.size(); ++t)
        frame.textures[t] = textures[t].get();
    frame.sendEverything = !cached;

    TVEventRegistry events;
    std::vector<std::unique_ptr<BenchDrawable>> drawables;
    for (int i = 0; i < kDrawables; ++i) {
        auto d = std::make_unique<BenchDrawable>(events, TVDrawableDeps{&layers, nullptr}, frame, i);
        // Dividing by 2000 / 6 + 1 = 334 keeps the index within the six places: the last drawable
        // gives 1999 / 334 = 5. By 333 it would give 6, one past the end. The first five places
        // get 334 drawables each and the last one 330.
        const auto [group, layer] = kPlaces[static_cast<std::size_t>(i / (kDrawables / 6 + 1))];
        d->SetLayerGroup(group);
        d->SetRenderLayer(layer);
        drawables.push_back(std::move(d));
    }
    // This untimed frame also sends the first states, so the loop below measures the cache in its
    // steady condition and not its first fill.
    layers.DrawAll();  // sorts the lists once

    // Reading the frame back waits for the rasteriser, so a frame's time
    // includes its drawing.
    std::vector<std::byte> readBack(static_cast<std::size_t>(kSize) * kSize * 4);
    const std::uint64_t sentBefore = states.sent;
    for (auto _ : state) {
        if (device)
            device->BeginScene();
        layers.DrawAll();
        if (device) {
            device->EndScene();
            device->ReadSurface(device->GetBackBuffer(), readBack, kSize * 4);
        }
    }
    // The average over all timed frames, taken from the difference so that the frame before the
    // loop is left out.
    state.counters["states/frame"] =
        benchmark::Counter(static_cast<double>(states.sent - sentBefore) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kDrawables);
    // The drawables refer to the frame, the event registry and the layers, so they go first, while
    // all of these are still alive.
    drawables.clear();
}

// The two flags are "withDevice" and "cached"; each baseline below differs from its partner in the
// second one only.
void BM_RenderFrameStates(benchmark::State& state) { RunFrames(state, false, true); }
void BM_RenderFrameStatesBaseline_EveryStateSent(benchmark::State& state) { RunFrames(state, false, false); }
void BM_RenderFrameOnDevice(benchmark::State& state) { RunFrames(state, true, true); }
void BM_RenderFrameOnDeviceBaseline_EveryStateSent(benchmark::State& state) { RunFrames(state, true, false); }

BENCHMARK(BM_RenderFrameStates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameStatesBaseline_EveryStateSent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameOnDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameOnDeviceBaseline_EveryStateSent)->Unit(benchmark::kMillisecond);

}  // namespace
