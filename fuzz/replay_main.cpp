// Runs a fuzz target without libFuzzer: every seed, each truncation of it and
// a sweep of single-byte changes. With --write-seeds DIR it writes the seeds
// as a corpus instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_target.h"

namespace {

void Feed(const std::vector<std::byte>& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv)
{
    auto seeds = vt::fuzz::Seeds();
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        std::filesystem::create_directories(argv[2]);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream out(std::filesystem::path(argv[2]) / ("seed-" + std::to_string(i)),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()),
                      static_cast<std::streamsize>(seeds[i].size()));
        }
        return 0;
    }
    std::size_t runs = 0;
    for (const auto& seed : seeds) {
        Feed(seed);
        // Seeds over a kilobyte are swept at a stride, so the replay stays
        // quick (under the sanitizers too) while every field of a small
        // record is still cut and changed; libFuzzer covers the rest.
        const std::size_t step = std::max<std::size_t>(1, (seed.size() + 1023) / 1024);
        for (std::size_t cut = 0; cut < seed.size(); cut += step, ++runs)
            Feed(std::vector<std::byte>(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(cut)));
        for (std::size_t at = 0; at < seed.size(); at += step) {
            for (std::byte value : {std::byte{0x00}, std::byte{0xFF}, std::byte{0x7F}, std::byte{0x80}}) {
                auto changed = seed;
                changed[at] = value;
                Feed(changed);
                ++runs;
            }
        }
    }
    std::printf("%zu seeds, %zu variants: no crash\n", seeds.size(), runs);
    return 0;
}
