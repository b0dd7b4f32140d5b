// Reads the input as video timing: the first byte picks a container header,
// a timing file or a video record (the registry mounts no archive, so a
// record reads its fields and marker object and finds no file); what loads
// is then played for a few frame steps.
#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "render/video/video.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"

namespace {

void Play(vt::TVVideo& video)
{
    video.SetLooping(true);
    video.Play();
    for (const double step : {0.05, 0.1, 0.5, 100.0})
        video.Advance(step);
    video.SetRange(video.FrameCount(), 1);
    video.Stop();
    video.Play();
    video.Advance(0.1);
    // A step past the end inside a call, and a pause held over a tick.
    video.SetFrame(video.RangeEnd());
    video.Pause();
    video.Advance(0.1);
    video.Pause();
    video.Advance(0.1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t kind = data[0] % 3;
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data + 1), size - 1}, "fuzz.video");
    vt::TVEventRegistry events;
    vt::TVScene scene{events};
    vt::TM4BFileSystem files;
    vt::TVClassRegistry registry{scene, files};
    vt::TVClassCatalog catalog;
    vt::RegisterCoreClasses(catalog);
    vt::FillClassRegistry(registry, catalog, true);
    vt::TVVideoContext context;
    vt::TVVideo video(events, context, &registry);
    if (kind == 2) {
        try {
            video.LoadFromStream(stream);
        } catch (const vt::TVStreamError&) {
        }
    } else if (kind == 1) {
        video.ReadAltFile(stream);
    } else {
        video.ReadBinkHeader(stream);
    }
    Play(video);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    BinkVideo bink;
    bink.frameCount = 6;
    bink.audioTracks = 1;
    bink.keyframes = {1, 4};
    TVValue frame(TVValueKind::U32);
    frame.SetU32(3);
    VideoRecordFields record{"v", "/video/v.bik", 1, 0, 0, {}};
    record.markerObject = {{40, StateVariableRecord("marker", frame)}};
    return {
        fuzz::SelectedSeed(0, WriteBinkVideo(bink)),
        fuzz::SelectedSeed(1, WriteAltFile({5, 15, 1, {1, 3}, {}})),
        fuzz::SelectedSeed(2, VideoRecord(record)),
    };
}
