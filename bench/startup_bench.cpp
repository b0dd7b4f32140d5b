// The start-up on the sample installation, up to its edition being mounted,
// against mounting the same archives directly: what locating the game, making
// the engine singletons and the edition switch cost on top of the mounts.
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>

#include "app/model/edition_mounts.h"
#include "app/model/startup.h"
#include "core/file/archive_fs.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A whole machine in one temporary folder: the sample installation, a program folder with the
// extras archive, a home, and the environment variables that point to them. The folder is the
// first member, so it exists before anything is written and is removed last.
struct Machine {
    vt::testkit::TempDir dir;
    vt::testkit::SampleInstallation sample;
    fs::path program;
    std::map<std::string, std::string, std::less<>> variables;

    Machine()
    {
        sample = vt::testkit::WriteSampleInstallation(dir / "sample");
        program = dir / "bin";
        dir.WriteFile("bin/extras.m4b", vt::testkit::WriteExtrasArchive());
        dir.WriteFile("home/placeholder", "");
        // A file where the log folder would go: the runs write no log files.
        dir.WriteFile("state", "");
        // Start-up gets this map in place of the real environment, so the user's own home,
        // settings and Wine prefix play no part in the result.
        variables = {{"HOME", (dir / "home").string()},
                     {"XDG_STATE_HOME", (dir / "state").string()},
                     {"XDG_CONFIG_HOME", (dir / "config").string()},
                     {"WINEPREFIX", sample.prefix.string()}};
    }
};

// Written on the first call and then shared by both benchmarks, which fetch it before their loops
// so that the disk writes stay untimed.
const Machine& TheMachine()
{
    static const Machine machine;
    return machine;
}

// Each round is a complete life of the program's services, so the shutdown and the destructors are
// timed along with the start.
void BM_StartUpToEditionMounted(benchmark::State& state)
{
    const Machine& machine = TheMachine();
    vt::win::TVMessageBoxRecorder boxes;
    std::ostringstream diagnostics;
    for (auto _ : state) {
        vt::Services services;
        vt::TVStartUpSettings settings;
        settings.programFolder = machine.program;
        settings.environment = vt::win::FixedEnvironment(machine.variables);
        settings.messages = &boxes;
        settings.diagnostics = &diagnostics;
        // SkipWithError does not leave the loop by itself, hence the break. The services are
        // dereferenced below, which needs a start-up that ended in Run.
        if (vt::StartUp(settings, services) != vt::TVStartUpOutcome::Run) {
            state.SkipWithError("the sample installation was not found");
            break;
        }
        vt::TVEditionHost host;
        vt::TVEditionSwitch editions(*services.installation, *services.fileSystem, *services.scene,
                                     *services.cameraController, boxes, host, vt::ExtrasArchivePath(machine.program));
        editions.SelectEdition(vt::TVEdition::Full);
        benchmark::DoNotOptimize(services.fileSystem->FindItem("/common/map/w1.ini"));
        vt::ShutDown(services);
        // Empties the collected text, which would otherwise grow with each round.
        diagnostics.str("");
    }
}
BENCHMARK(BM_StartUpToEditionMounted)->Unit(benchmark::kMicrosecond);

void BM_StartUpBaseline_DirectMounts(benchmark::State& state)
{
    const Machine& machine = TheMachine();
    const fs::path& data = machine.sample.data;
    for (auto _ : state) {
        vt::TM4BFileSystem files;
        // The mounts go from the outside in. The shared and common archives are named by paths
        // inside the mounted tree, so they come after the external archives.
        files.MountExternal(data / "data.m4b", "/", true);
        files.MountExternal(data / "english" / "data.m4b", "/localization");
        files.MountExternal(data / "sound.m4b", "/sound");
        files.MountExternal(data / "english" / "sound.m4b", "/sound");
        // Mounts video_1.m4b to video_8.m4b, all at the same point.
        for (int i = 1; i <= 8; ++i)
            files.MountExternal(data / ("video_" + std::to_string(i) + ".m4b"), "/video");
        files.MountInternal("/shared/shared.m4b", "/shared", true);
        files.MountInternal("/common/common.m4b", "/common", true);
        files.MountExternal(machine.program / "extras.m4b", "/", true);
        // The same lookup ends the start-up benchmark's round, so it cancels out in the
        // comparison.
        benchmark::DoNotOptimize(files.FindItem("/common/map/w1.ini"));
    }
}
BENCHMARK(BM_StartUpBaseline_DirectMounts)->Unit(benchmark::kMicrosecond);

}  // namespace
