// The fixed-function program cache. Per draw: finding the program for a
// realistic mix of material states (the materials' stage set-ups, changed
// before every draw), against the same draws with no state change between
// them. Per node: the first frame of a node whose materials need 50 distinct
// programs, compiled as the frame draws or ahead while the node loads,
// against the same frame with the programs already in the cache.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/against_baseline.h"
#include "bench/small_quad.h"
#include "platform/gfx/device.h"

namespace {

using namespace vt::gfx;

constexpr std::uint32_t kSize = 256;
constexpr int kDrawsPerFrame = 2000;


// What a scene needs besides the states: textures, geometry, a declaration.
struct Scene {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Device> device;
    std::array<std::unique_ptr<Texture>, kMaxTextureStages> textures;
    std::unique_ptr<vt::bench::SmallQuadBuffers> quad;

    bool Make(benchmark::State& state)
    {
        std::string error;
        context = HeadlessContext::Create(kSize, kSize, &error);
        if (!context) {
            state.SkipWithError(("no headless GL context: " + error).c_str());
            return false;
        }
        return MakeDevice();
    }

    bool MakeDevice()
    {
        textures = {};
        quad.reset();
        device.reset();
        device = Device::Create(*context);
        for (auto& t : textures) {
            t = device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
            LockedRect locked;
            t->LockRect(0, locked, nullptr, 0);
            std::memset(locked.bits, 0x80, 4 * 4 * 4);
            t->UnlockRect(0);
        }
        quad = std::make_unique<vt::bench::SmallQuadBuffers>(*device);
        Device& d = *device;
        d.SetRenderState(RenderState::ZEnable, 0);
        d.SetRenderState(RenderState::CullMode, Value(Cull::None));
        quad->Bind(d);
        for (std::uint32_t s = 0; s < kMaxTextureStages; ++s)
            d.SetTexture(s, textures[s].get());
        return true;
    }

    void Draw() { device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2); }
};

void SetStage(Device& d, std::uint32_t s, TextureOp op, std::uint32_t arg1, std::uint32_t arg2,
              std::uint32_t arg0 = TextureArg::Current)
{
    d.SetTextureStageState(s, TextureStageState::ColorOp, Value(op));
    d.SetTextureStageState(s, TextureStageState::ColorArg1, arg1);
    d.SetTextureStageState(s, TextureStageState::ColorArg2, arg2);
    d.SetTextureStageState(s, TextureStageState::ColorArg0, arg0);
    d.SetTextureStageState(s, TextureStageState::AlphaOp, Value(op == TextureOp::MultiplyAdd ? TextureOp::SelectArg1 : op));
    d.SetTextureStageState(s, TextureStageState::AlphaArg1, arg1);
    d.SetTextureStageState(s, TextureStageState::AlphaArg2, arg2);
    d.SetTextureStageState(s, TextureStageState::TexCoordIndex, 0);
    d.SetTextureStageState(s, TextureStageState::TextureTransformFlags, TextureTransformFlags::Count2);
}

void EndStages(Device& d, std::uint32_t s)
{
    if (s < kMaxTextureStages) {
        d.SetTextureStageState(s, TextureStageState::ColorOp, Value(TextureOp::Disable));
        d.SetTextureStageState(s, TextureStageState::AlphaOp, Value(TextureOp::Disable));
    }
}

// The material set-ups of a node: multi-stage materials of 1 to 4 stages,
// the lightmap chain, the untextured and flat grey materials, the projected
// texture and the multi-pass blend.
void ApplyMaterial(Device& d, int which)
{
    namespace A = TextureArg;
    d.SetRenderState(RenderState::Lighting, 0);
    d.SetRenderState(RenderState::AlphaTestEnable, 1);
    d.SetRenderState(RenderState::AlphaFunc, Value(Cmp::NotEqual));
    switch (which) {
    case 0:
    case 1:
    case 2:
    case 3: {
        const std::uint32_t stages = static_cast<std::uint32_t>(which) + 1;
        for (std::uint32_t s = 0; s < stages; ++s)
            SetStage(d, s, TextureOp::Modulate, A::Texture, s == 0 ? A::Diffuse : A::Current);
        EndStages(d, stages);
        d.SetRenderState(RenderState::Lighting, 1);
        break;
    }
    case 4:  // lightmaps: 2 mod, 1 add
        SetStage(d, 0, TextureOp::Modulate, A::Texture, A::Constant);
        SetStage(d, 1, TextureOp::MultiplyAdd, A::Texture, A::Constant, A::Current);
        SetStage(d, 2, TextureOp::Modulate, A::Texture, A::Current | A::Complement);
        SetStage(d, 3, TextureOp::MultiplyAdd, A::Texture, A::Constant, A::Current);
        EndStages(d, 4);
        break;
    case 5:  // untextured
        SetStage(d, 0, TextureOp::SelectArg1, A::Diffuse, A::Current);
        EndStages(d, 1);
        break;
    case 6:  // flat grey
        SetStage(d, 0, TextureOp::SelectArg1, A::TFactor, A::Current);
        EndStages(d, 1);
        break;
    case 7:  // projected texture
        SetStage(d, 0, TextureOp::SelectArg1, A::Texture, A::Current);
        d.SetTextureStageState(0, TextureStageState::TexCoordIndex, TexCoordIndex::CameraSpacePosition);
        d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                               TextureTransformFlags::Count3 | TextureTransformFlags::Projected);
        SetStage(d, 1, TextureOp::Modulate, A::Texture, A::Current);
        d.SetTextureStageState(1, TextureStageState::TexCoordIndex, TexCoordIndex::CameraSpacePosition | 1);
        d.SetTextureStageState(1, TextureStageState::TextureTransformFlags,
                               TextureTransformFlags::Count3 | TextureTransformFlags::Projected);
        EndStages(d, 2);
        break;
    default:  // multi-pass blend
        SetStage(d, 0, TextureOp::SelectArg1, A::Texture, A::Current);
        SetStage(d, 1, TextureOp::Lerp, A::Current, A::Texture, A::TFactor);
        SetStage(d, 2, TextureOp::Modulate, A::Diffuse, A::Current);
        EndStages(d, 3);
        break;
    }
}
constexpr int kMaterials = 9;

void BM_FfProgramLookupMaterialMix(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    for (int m = 0; m < kMaterials; ++m) {  // compiled before timing
        ApplyMaterial(*scene.device, m);
        scene.Draw();
    }
    for (auto _ : state) {
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            ApplyMaterial(*scene.device, i % kMaterials);
            scene.Draw();
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
    state.counters["programs"] = static_cast<double>(scene.device->ProgramCount());
}
BENCHMARK(BM_FfProgramLookupMaterialMix)->Unit(benchmark::kMillisecond);

void BM_FfProgramLookupBaseline_noStateChange(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    ApplyMaterial(*scene.device, 4);
    scene.Draw();
    for (auto _ : state) {
        for (int i = 0; i < kDrawsPerFrame; ++i)
            scene.Draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(BM_FfProgramLookupBaseline_noStateChange)->Unit(benchmark::kMillisecond);

// The device's own share of the above, without GL: making the key of the
// states in force and finding its program, for the material mix against
// the same key every time.
void BM_FfProgramKeyAndFind(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    for (int m = 0; m < kMaterials; ++m) {
        ApplyMaterial(*scene.device, m);
        scene.Draw();
    }
    int i = 0;
    for (auto _ : state) {
        ApplyMaterial(*scene.device, i++ % kMaterials);
        const FfProgramKey key = scene.device->CurrentProgramKey();
        benchmark::DoNotOptimize(scene.device->HasProgram(key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FfProgramKeyAndFind);

void BM_FfProgramKeyAndFindBaseline_sameStates(benchmark::State& state)
{
    Scene scene;
    if (!scene.Make(state))
        return;
    ApplyMaterial(*scene.device, 4);
    scene.Draw();
    for (auto _ : state) {
        const FfProgramKey key = scene.device->CurrentProgramKey();
        benchmark::DoNotOptimize(scene.device->HasProgram(key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FfProgramKeyAndFindBaseline_sameStates);

// 50 distinct programs: the nine materials with and without the alpha
// test, and with one more stage of another operation after their last.
void ApplyDistinctMaterial(Device& d, int which)
{
    ApplyMaterial(d, which % kMaterials);
    const int variant = which / kMaterials;
    d.SetRenderState(RenderState::AlphaTestEnable, variant & 1);
    if (variant >= 2) {
        const TextureOp ops[] = {TextureOp::Add, TextureOp::AddSigned, TextureOp::Modulate2x, TextureOp::Subtract};
        std::uint32_t last = 0;
        while (last < kMaxTextureStages &&
               d.GetTextureStageState(last, TextureStageState::ColorOp) != Value(TextureOp::Disable))
            ++last;
        SetStage(d, last, ops[variant - 2], TextureArg::Texture, TextureArg::Current);
        EndStages(d, last + 1);
    }
}
constexpr int kDistinct = 50;

void DrawFirstFrame(Scene& scene)
{
    scene.device->Clear({}, ClearFlags::Target, 0xFF000000, 1, 0);
    for (int i = 0; i < kDistinct; ++i) {
        ApplyDistinctMaterial(*scene.device, i);
        scene.Draw();
    }
    scene.device->Present();
    glFinish();
}


// The first frame after a node load that readied its programs ahead: while
// the node loaded, a probe of its first frame compiled every new program and
// drew it once into an empty scissor rectangle, so that the driver readied it
// for the frame's states too. Against the same frame with the programs long
// in the cache, in the same run. The warm-up is not the frame's: it is
// reported as a counter, in frames of the cached kind.
void BM_FfFirstFrame50ProgramsWarmedUpAhead(benchmark::State& state)
{
    Scene scene;
    Scene cached;
    if (!scene.Make(state) || !cached.Make(state))
        return;
    cached.context->MakeCurrent();
    DrawFirstFrame(cached);
    double warmUpSeconds = 0;
    double cachedSeconds = 0;
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            scene.context->MakeCurrent();
            scene.MakeDevice();
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            scene.device->BeginSigning(Device::SignMode::Probe);
            scene.device->PrimeNewProgramsWhileProbing();
            DrawFirstFrame(scene);
            scene.device->EndSigning();
            glFinish();
            warmUpSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            vt::bench::TimedPart part(state);
            DrawFirstFrame(scene);
        },
        [&] {
            cached.context->MakeCurrent();
            const auto start = std::chrono::steady_clock::now();
            DrawFirstFrame(cached);
            cachedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    if (cachedSeconds > 0)
        state.counters["warm_up_in_cached_frames"] = warmUpSeconds / cachedSeconds;
    state.counters["programs"] = static_cast<double>(scene.device->ProgramCount());
}
BENCHMARK(BM_FfFirstFrame50ProgramsWarmedUpAhead)->Unit(benchmark::kMillisecond)->UseManualTime();

// The first frame compiling its 50 programs as it draws, against the cached frame.
void BM_FfFirstFrame50Programs(benchmark::State& state)
{
    Scene scene;
    Scene cached;
    if (!scene.Make(state) || !cached.Make(state))
        return;
    cached.context->MakeCurrent();
    DrawFirstFrame(cached);
    vt::bench::RunAgainstBaseline(
        state,
        [&] {
            scene.context->MakeCurrent();
            scene.MakeDevice();
            glFinish();
            vt::bench::TimedPart part(state);
            DrawFirstFrame(scene);
        },
        [&] {
            cached.context->MakeCurrent();
            DrawFirstFrame(cached);
        });
    state.counters["programs"] = static_cast<double>(scene.device->ProgramCount());
}
BENCHMARK(BM_FfFirstFrame50Programs)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
