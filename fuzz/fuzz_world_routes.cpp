// Reads the input as the world maps of Zazuvur, Vorer and Zazuvur by day
// (up to the first zero byte: the settings file of all three; after it: the
// node map of each world's "main" map), mounts them as the common archive,
// and walks the music's route rules through jumps within and across those
// worlds and into the lake, the tower, the by-day entry and world 6.
#include <array>
#include <string>

#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/loading/class_registry.h"
#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "game/interface/world_route_handlers.h"
#include "game/kit/behaviour_context.h"
#include "testkit/m4b_writer.h"
#include "testkit/node_map_writer.h"
#include "testkit/support/temp_dir.h"

namespace {

using namespace vt;

const testkit::TempDir& Folder()
{
    static const testkit::TempDir dir;
    return dir;
}

constexpr std::array<TVNodeLocation, 10> kJumps = {{
    {1, 1, 10}, {1, 6, 10}, {2, 4, 80}, {2, 6, 70}, {2, 12, 100}, {1, 3, 60}, {5, 1, 10}, {5, 2, 30}, {6, 1, 21}, {1, 1, 20},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view settings = input.substr(0, split);
    const std::string_view map = split < input.size() ? input.substr(split + 1) : std::string_view();
    testkit::M4BFolder common;
    for (const char* world : {"w1", "w2", "w5"}) {
        common.AddFile("map/" + std::string(world) + ".ini", settings);
        common.AddFile("map/" + std::string(world) + "_main.cmp", map);
    }
    const auto path = Folder().WriteFile("common.m4b", testkit::WriteFolderTableArchive(common));

    TVEventRegistry events;
    TVClock clock{&events, [] { return TVClock::TimePoint{}; }};
    TVProgramRandom random;
    TVScene scene{events};
    TM4BFileSystem files;
    files.MountExternal(path, "/common");
    TVClassRegistry registry{scene, files};
    TVLoaderRegistry loaders{registry};
    TVNodeLoaderDeps deps;
    deps.scene = &scene;
    deps.files = &files;
    deps.registry = &registry;
    deps.loaders = &loaders;
    deps.clock = &clock;
    TVNodeLoader loader(deps);
    const TVBehaviourContext context{.scene = scene, .nodes = &loader, .clock = clock, .random = random};
    TVWorldHandlerHolder holder({context, files, nullptr, {}});
    for (std::size_t i = 0; i < kJumps.size(); ++i) {
        const TVNodeLocation& node = kJumps[(i + (size > 0 ? data[0] : 0)) % kJumps.size()];
        loader.SetNode(node.world, node.zone, node.node);
        loader.EnterRequestedNode();
        holder.UpdateMusicState();
    }
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    const std::string settings =
        "[nodes]\r\nw1_z00_n000=main\r\nw1_z06_n000=gate\r\nw2_z00_n000=main\r\nw5_z00_n000=all\r\n"
        "[gate]\r\nmain=w1_z06_n001\r\n*=w1_z06_n002\r\n[all]\r\n*=not a node\r\n";
    const std::vector<std::byte> map = testkit::WriteNodeMap(
        {{"w1_z01_n010", 0}, {"w1_z01_n020", 0}, {"w2_z04_n080", 0}, {"w2_z06_n070", 0}, {"w5_z02_n030", 1}},
        {{{0, 1, 1}, {1, 0, 1}, {2, 3, 2}, {3, 2, 1}}, {{1, 4, 1}}, {}});
    std::vector<std::byte> seed(reinterpret_cast<const std::byte*>(settings.data()),
                                reinterpret_cast<const std::byte*>(settings.data() + settings.size()));
    seed.push_back(std::byte{0});
    seed.insert(seed.end(), map.begin(), map.end());
    return {seed};
}
