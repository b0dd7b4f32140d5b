// One frame of animation: 500 running interpolators, and 200 keyframe tracks
// of 1,000 keys played forward and backward, each against the same count of
// plain linear interpolations. The track runs also take 10,000 keys, to show
// that neither direction costs in proportion to the number of keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/animation/animation_track.h"
#include "core/animation/interpolator.h"
#include "core/file/stream.h"
#include "testkit/animation_writer.h"

namespace {

constexpr std::size_t kInterpolators = 500;
constexpr std::size_t kTracks = 200;
constexpr double kFrame = 1.0 / 60;

// The targets point into the caller's vector, which is sized before the first address is taken;
// resizing it later would leave them dangling. Durations run from 500 to 999, so the loops don't
// all restart on the same frame, and the ranges end at i, so the clamp to 100 can only bite from i
// = 101 on.
std::vector<std::unique_ptr<vt::TVInterpolator>> Interpolators(std::vector<float>& targets)
{
    std::vector<std::unique_ptr<vt::TVInterpolator>> all;
    targets.assign(kInterpolators, 0);
    for (std::size_t i = 0; i < kInterpolators; ++i) {
        auto interpolator = vt::CreateFormulaInterpolator(0, 0, nullptr);
        interpolator->SetDuration(static_cast<std::uint32_t>(500 + i));
        interpolator->SetRange(0, static_cast<double>(i));
        interpolator->SetLooping(true);
        interpolator->AddModifier(std::make_unique<vt::TVClampModifier>(0.0f, 100.0f));
        interpolator->AddTarget(&targets[i]);
        all.push_back(std::move(interpolator));
    }
    return all;
}

void BM_InterpolatorsFrame(benchmark::State& state)
{
    std::vector<float> targets;
    auto interpolators = Interpolators(targets);
    for (auto _ : state) {
        for (auto& interpolator : interpolators)
            interpolator->Update(kFrame);
        // Without these two the compiler could drop stores that nothing reads.
        benchmark::DoNotOptimize(targets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInterpolators));
}
BENCHMARK(BM_InterpolatorsFrame);

void BM_InterpolatorsBaseline_PlainLerp(benchmark::State& state)
{
    std::vector<float> targets(kInterpolators), from(kInterpolators), to(kInterpolators);
    std::vector<double> elapsed(kInterpolators);
    for (std::size_t i = 0; i < kInterpolators; ++i)
        to[i] = static_cast<float>(i);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kInterpolators; ++i) {
            elapsed[i] += kFrame;
            // For i = 100 the first pass gives p = 16.67 / 600, about 0.028, and a target of about
            // 2.8.
            const double p = elapsed[i] * 1000 / static_cast<double>(500 + i);
            targets[i] = static_cast<float>(from[i] + (to[i] - from[i]) * p);
        }
        benchmark::DoNotOptimize(targets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInterpolators));
}
BENCHMARK(BM_InterpolatorsBaseline_PlainLerp);

std::vector<std::unique_ptr<vt::TVAnimTrack>> Tracks(std::size_t keys, std::vector<float>& targets)
{
    // All tracks read the same pack, serialised once: keys 0.1 apart whose values cycle through 0
    // to 6.
    vt::testkit::AnimPackData pack;
    vt::testkit::AnimTrackData fields;
    fields.code = static_cast<std::uint32_t>(vt::TVAnimTrackKind::LinearFloat);
    for (std::size_t k = 0; k < keys; ++k)
        fields.keys.push_back({static_cast<float>(k) * 0.1f, {static_cast<float>(k % 7)}, {}, {}, 0, 0});
    pack.tracks = {fields};
    const auto bytes = vt::testkit::AnimationPackBytes(pack);
    targets.assign(kTracks, 0);
    std::vector<std::unique_ptr<vt::TVAnimTrack>> tracks;
    for (std::size_t i = 0; i < kTracks; ++i) {
        // A stream per track, so that each starts reading at the front again. The skip holds only
        // while the name is empty, since ReadKeys must begin right behind the flag.
        vt::TVStream stream(bytes, "pack.bin");
        stream.Skip(4 + 4 + 4 + 4 + 1);  // length, count, type, empty name, flag
        auto track = vt::CreateAnimTrack(fields.code);
        track->ReadKeys(stream);
        track->AddTarget(&targets[i]);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

void RunTracks(benchmark::State& state, double direction)
{
    const auto keys = static_cast<std::size_t>(state.range(0));
    std::vector<float> targets;
    auto tracks = Tracks(keys, targets);
    // The last key's time: 99.9 for 1,000 keys, with about six frames between neighbouring keys.
    // At least two keys are needed, since a single one gives a length of 0 and the wrap below
    // could no longer bring t back.
    const double length = static_cast<double>(keys - 1) * 0.1;
    double t = direction > 0 ? 0 : length;
    for (auto _ : state) {
        // The step of 1/60 is far shorter than the track, so one correction is enough to bring t
        // back between 0 and length. Played backward, t drops below 0 and re-enters near the end;
        // played forward, it passes length and re-enters near 0.
        t += direction * kFrame;
        if (t < 0)
            t += length;
        if (t > length)
            t -= length;
        for (auto& track : tracks)
            track->Apply(static_cast<float>(t));
        benchmark::DoNotOptimize(targets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTracks));
}

void BM_TracksFrameForward(benchmark::State& state) { RunTracks(state, 1); }
BENCHMARK(BM_TracksFrameForward)->Arg(1000)->Arg(10000);

void BM_TracksFrameReverse(benchmark::State& state) { RunTracks(state, -1); }
BENCHMARK(BM_TracksFrameReverse)->Arg(1000)->Arg(10000);

void BM_TracksBaseline_PlainLerp(benchmark::State& state)
{
    // The ends are fixed at 0 and 6, the lowest and highest key values, so no key has to be looked
    // up: at t = 0.5 each target becomes 3.
    std::vector<float> targets(kTracks), a(kTracks), b(kTracks, 6);
    double t = 0;
    for (auto _ : state) {
        t += kFrame;
        if (t > 1)
            t -= 1;
        for (std::size_t i = 0; i < kTracks; ++i)
            targets[i] = static_cast<float>(a[i] + (static_cast<double>(b[i]) - a[i]) * t);
        benchmark::DoNotOptimize(targets.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTracks));
}
BENCHMARK(BM_TracksBaseline_PlainLerp);

}  // namespace
