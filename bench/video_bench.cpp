// Videos advanced by the frame tick.
//
// BM_Videos500: 500 looping videos of 40 frames at 30 fps in the scene's node
// list, each with a frame-change handler, and 2,000 frame markers among them
// (four a video), advanced by one tick of 1/60 s through AdvanceVideos, as the
// program's tick advances them. BM_Videos500Baseline_Counters advances 500
// plain counters by the same step in one loop, each calling a handler when
// its frame changes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/object/event.h"
#include "core/object/scene.h"
#include "render/video/video.h"

namespace {

using namespace vt;

constexpr std::size_t kVideos = 500;
constexpr std::uint32_t kFrames = 40;
constexpr double kFps = 30;
constexpr double kStep = 1.0 / 60.0;
constexpr std::uint32_t kMarkersPerVideo = 4;

class Handlers final : public TVEventTarget {
public:
    explicit Handlers(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnFrame(TVBase*, std::int32_t frame) { sum += static_cast<std::uint64_t>(frame); }
    void OnMarker(TVBase*, std::int32_t) { ++markers; }
    std::uint64_t sum = 0;
    std::uint64_t markers = 0;
};

void BM_Videos500(benchmark::State& state)
{
    TVEventRegistry events;
    TVScene scene{events};
    TVVideoContext context;
    Handlers handlers(events);
    TVVideoTiming timing;
    timing.frameCount = kFrames;
    timing.fps = kFps;
    timing.frameDuration = 1 / kFps;
    for (std::size_t i = 0; i < kVideos; ++i) {
        auto video = std::make_unique<TVVideo>(events, context, nullptr);
        video->SetTiming(timing);
        video->SetLooping(true);
        video->FrameChanged().Add<&Handlers::OnFrame>(&handlers);
        for (std::uint32_t m = 0; m < kMarkersPerVideo; ++m)
            video->AddFrameHandler<&Handlers::OnMarker>(1 + (static_cast<std::uint32_t>(i) + m * 10) % kFrames,
                                                        &handlers);
        video->Play();
        scene.AddObject(std::move(video), TVSceneList::Node);
    }
    for (auto _ : state) {
        AdvanceVideos(scene, kStep);
        benchmark::DoNotOptimize(handlers.sum);
    }
    state.counters["markers"] = static_cast<double>(handlers.markers);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kVideos));
    scene.ClearAll();
}
BENCHMARK(BM_Videos500);

// The same timing kept by plain counters.
void BM_Videos500Baseline_Counters(benchmark::State& state)
{
    struct Counter {
        double elapsed = 0;
        std::uint32_t frame = 1;
    };
    std::vector<Counter> counters(kVideos);
    std::uint64_t sum = 0;
    const auto onFrame = [&sum](std::uint32_t frame) { sum += frame; };
    for (auto _ : state) {
        for (Counter& counter : counters) {
            counter.elapsed += kStep;
            const double due = std::floor(counter.elapsed * kFps + 1e-9);
            if (due < 1)
                continue;
            counter.elapsed -= due / kFps;
            counter.frame = counter.frame >= kFrames ? 1 : counter.frame + 1;
            onFrame(counter.frame);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kVideos));
}
BENCHMARK(BM_Videos500Baseline_Counters);

}  // namespace
