// Reads the input as a record of what shows videos, through the class
// registry: the first byte picks the animated texture (3), the panel (27),
// the picture texture (39) or the image widget (49). The scene holds a video
// that the records' paths may name. What loads is then played, advanced,
// shown on a panel and asked whether it is in view (without a device,
// nothing is drawn).
#include <array>

#include "core/file/archive_fs.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/selected_seed.h"
#include "render/frame/visibility_registry.h"
#include "render/texture/picture_texture.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "render/widget/image_widget.h"
#include "render/widget/widget_classes.h"
#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"

namespace {

// The position in this table is what an input selects, so the order is part of the seed format: a
// first byte of 6 gives 6 % 4 = 2 and so type 39. Seeds passes the same positions 0 to 3 to
// SelectedSeed, and a reordered table would pair its records with the wrong types.
constexpr std::array<std::int32_t, 4> kTypes = {3, 27, 39, 49};

// The casts are tried independently, and an object that matches none of them, such as a picture
// texture, still reaches the last three calls as the source of the separate panel.
void Exercise(vt::TVBase& object, vt::TVVideo& video, vt::TVVideoSurface& panel, vt::TVScene& scene)
{
    if (auto* texture = dynamic_cast<vt::TVAnimatedTexture*>(&object)) {
        texture->Play();
        texture->Pause();
        texture->Pause();
        // The clock is driven through the scene, not the texture. The last step is far longer than
        // the 0.4 seconds of the scene's own four-frame video.
        for (const double step : {0.05, 0.1, 100.0})
            vt::AdvanceVideos(scene, step);
        texture->Stop();
    }
    if (auto* surface = dynamic_cast<vt::TVVideoSurface*>(&object)) {
        // Replaces whatever source the record named, so the calls below run with a real video even
        // when its path led nowhere.
        surface->SetSource(&video);
        surface->SetAlpha(0.5f);
        surface->SetEnabled(true);
        surface->UpdateVisibility();
        (void)surface->GetScreenAngle();
        surface->Draw();
    }
    if (auto* widget = dynamic_cast<vt::TVImageWidget*>(&object))
        widget->Draw();
    panel.SetSource(&object);
    panel.UpdateVisibility();
    panel.Draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without this check an empty input would have no selector byte to read, and size - 1 would
    // wrap round to a huge length.
    if (size == 0)
        return 0;
    const std::int32_t type = kTypes[data[0] % kTypes.size()];
    // The type comes from the table and the input supplies only the bytes after it, so mutations
    // go into the record's body and not into its type.
    const std::vector<std::byte> object =
        vt::testkit::ObjectRecord(type, {reinterpret_cast<const std::byte*>(data + 1), size - 1});

    vt::TVEventRegistry events;
    vt::TVVisibilityRegistry visibility;
    // The scene is declared before the contexts below and would outlive them, which is why it is
    // emptied explicitly at the end, while they still exist.
    vt::TVScene scene{events};
    // Together with the name given to the video below, this makes "n.video" the path that the
    // seeds use.
    scene.SetCurrentNodeName("n");
    vt::TM4BFileSystem files;
    vt::TVClassRegistry registry{scene, files};
    vt::TVTextureContext textures;
    vt::TVVideoContext videos{&textures, nullptr, nullptr};
    vt::TVAnimatedTextureContext animated{nullptr, &textures};
    vt::TVVideoSurfaceContext::Deps deps;
    deps.visibility = &visibility;
    vt::TVVideoSurfaceContext surfaces{deps};
    vt::TVWidgetContext widgets;
    vt::TVClassCatalog catalog;
    vt::RegisterCoreClasses(catalog);
    vt::OfferVideoClass(catalog, videos);
    vt::OfferAnimatedTextureClass(catalog, animated);
    vt::OfferVideoSurfaceClass(catalog, surfaces);
    vt::OfferPictureTextureClass(catalog, textures);
    vt::OfferWidgetClasses(catalog, widgets);
    // Runs after every Offer call, so that the catalog it is given already holds the classes for
    // all four types.
    vt::FillClassRegistry(registry, catalog, true);

    // The scene takes ownership; the raw pointer is good only until ClearAll.
    auto* video = static_cast<vt::TVVideo*>(
        scene.AddObject(std::make_unique<vt::TVVideo>(events, videos, &registry), vt::TVSceneList::Node));
    video->SetName("video");
    // No file is read for this video, so its timing is set by hand: 4 frames at 10 a second, each
    // lasting 1 / 10 = 0.1 seconds.
    vt::TVVideoTiming timing;
    timing.frameCount = 4;
    timing.fps = 10;
    timing.frameDuration = 0.1;
    video->SetTiming(timing);
    // A local that the scene does not own, so ClearAll leaves it alone and it is destroyed on
    // return, after its source has gone.
    vt::TVVideoSurface panel(events, surfaces, &scene);

    vt::TVStream stream({object.data(), object.size()}, "fuzz.video_surface");
    if (vt::TVBase* loaded = registry.LoadObjectStream("/node/fuzz.bin", stream, vt::TVLoadScope::Node))
        Exercise(*loaded, *video, panel, scene);
    // What the panel shows dies before it.
    scene.ClearAll();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    using namespace vt::testkit;
    PngPicture png;
    png.width = 1;
    png.height = 1;
    png.rows = {10, 20, 30, 255};
    VideoSurfaceFields panel;
    panel.name = "panel";
    // Must match the node name and video name set in the harness, or the panel's record would no
    // longer name the scene's video.
    panel.sourcePath = "n.video";
    return {
        fuzz::SelectedSeed(0, AnimatedTextureRecord({"pair",
                                                     0x80FFFFFF,
                                                     {VideoEntry({"a", "/a.bik", 1, 0, 0, {}}),
                                                      VideoEntry({"b", "/b.bik", 0, 0, 0, {}})},
                                                     {}})),
        fuzz::SelectedSeed(1, VideoSurfaceRecord(panel)),
        fuzz::SelectedSeed(2, PictureTextureRecord({"sign", "PNG", WritePng(png), {}})),
        fuzz::SelectedSeed(3, ImageWidgetRecord({"badge", 0.1f, 0.1f, 0.2f, 0.2f}, "n.video")),
    };
}
