#pragma once
// A headless GL context and a device on it for a benchmark, or the benchmark
// skipped with the reason where the machine cannot make them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/context.h"
#include "platform/gfx/device.h"

namespace vt::bench {

inline bool StartHeadlessDevice(benchmark::State& state, std::uint32_t width, std::uint32_t height,
                                std::unique_ptr<gfx::HeadlessContext>& context, std::unique_ptr<gfx::Device>& device)
{
    std::string error;
    context = gfx::HeadlessContext::Create(width, height, &error);
    if (!context) {
        state.SkipWithError(("no headless GL context: " + error).c_str());
        return false;
    }
    device = gfx::Device::Create(*context, &error);
    if (!device) {
        state.SkipWithError(("no device: " + error).c_str());
        return false;
    }
    return true;
}

}  // namespace vt::bench
