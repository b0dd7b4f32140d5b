// Panels, picture textures and image widgets on the headless device: panel
// records, what SetSource accepts (each source, nil, a stranger, quality-off
// 2, a source that dies), panels drawing a picture, a video and an animated
// texture through the render layers, the view events through the visibility
// registry, the screen angle, and quad and image widgets showing a picture.
#include "render/video/video_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "render/material/multipass_material.h"
#include "render/texture/picture_texture.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/widget/image_widget.h"
#include "render/widget/widget_painter.h"
#include "render/widget/widget_quad.h"
#include "testkit/image_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/video_writer.h"
#include "testkit/widget_writer.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt {
namespace {

// Loads panels, picture textures and widgets from records built in memory and checks them by their
// state and by the pixels they leave. The two record tests need no device; the others use a
// fixture that loads a red picture, a video and an animated texture for panels to show. A drawing
// test sets the panel up, renders over a grey background and samples the result. Red then means
// the picture, black a video and grey that nothing was drawn. Objects belong to the scene, and
// removing one from the node list is how the tests make it die.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlack = 0xFF000000;
// Differs from black so that a video drawn as a black picture can be told from a panel that drew
// nothing.
constexpr std::uint32_t kGrey = 0xFF404040;

// Makes a two by two picture of one opaque colour, small enough to build on the spot and with the
// same colour wherever it is sampled.
std::vector<std::byte> SolidPng(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    testkit::PngPicture png;
    png.width = 2;
    png.height = 2;
    // Four pixels of four channels each, red, green, blue and an alpha of 255, give 16 bytes.
    for (int i = 0; i < 4; ++i)
        for (const std::uint8_t channel : {r, g, b, std::uint8_t{255}})
            png.rows.push_back(channel);
    return testkit::WritePng(png);
}

// Nearly all values differ from one another, so two fields read in the wrong order would show.
TEST(VideoSurfaceRecords, TheRecordReadsInItsOrderAndACutOneThrows)
{
    testkit::VideoSurfaceFields fields;
    fields.name = "panel";
    fields.sourcePath = "node.video";
    fields.position = {1, 2, 3};
    fields.orientation = {10, 20, 30};
    fields.width = 4;
    fields.height = 5;
    fields.renderLayer = 7;
    fields.layerGroup = 2;
    fields.visible = 0;
    const std::vector<std::byte> bytes = testkit::VideoSurfaceRecord(fields);
    TVStream stream = TVStream::FromBytes(bytes, "panel");
    const TVVideoSurfaceRecord record = ReadVideoSurfaceRecord(stream);
    // Being at the end proves that the reader took the whole record, with no trailing field left
    // behind.
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(record.name, "panel");
    EXPECT_EQ(record.sourcePath, "node.video");
    EXPECT_EQ(record.position, (Vector3{1, 2, 3}));
    EXPECT_EQ(record.orientation, (Vector3{10, 20, 30}));
    EXPECT_EQ(record.width, 4.0f);
    EXPECT_EQ(record.height, 5.0f);
    EXPECT_EQ(record.renderLayer, 7);
    EXPECT_EQ(record.layerGroup, 2);
    EXPECT_FALSE(record.visible);
    // Tries every length from nothing to one byte short, so a cut inside any field, and not just
    // between two, has to throw.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVStream cut = TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, "cut");
        EXPECT_THROW(ReadVideoSurfaceRecord(cut), TVStreamError) << size;
    }
}

TEST(PictureTextureRecords, TheRecordReadsInItsOrderAndACutOrLyingOneThrows)
{
    // The last entry, left empty here, replaces the stated picture size; the record then states
    // the true one, two bytes.
    const std::vector<std::byte> bytes = testkit::PictureTextureRecord({"sign", "TGA", {std::byte{1}, std::byte{2}}, {}});
    TVStream stream = TVStream::FromBytes(bytes, "picture");
    const TVPictureTextureRecord record = ReadPictureTextureRecord(stream);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(record.name, "sign");
    EXPECT_EQ(record.formatWord, "TGA");
    EXPECT_EQ(record.picture, (std::vector<std::byte>{std::byte{1}, std::byte{2}}));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        TVStream cut = TVStream::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, "cut");
        EXPECT_THROW(ReadPictureTextureRecord(cut), TVStreamError) << size;
    }
    // States a size of 4294967295 bytes with no picture behind it. The reader has to throw a
    // stream error on a size that the record cannot hold.
    TVStream lying = TVStream::FromBytes(testkit::PictureTextureRecord({"sign", "PNG", {}, 0xFFFFFFFF}), "lying");
    EXPECT_THROW(ReadPictureTextureRecord(lying), TVStreamError);
}

// Adds to the render fixture one source of each kind that a panel can show, all loaded through the
// class registry as a node's objects are.
class VideoSurfaces : public testing::RenderContextsTest {
protected:
    void SetUp() override
    {
        RenderContextsTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns only from that function. Without
        // this check the loading below would run with a fixture that is not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        testkit::M4BFolder node;
        // Five frames at 10 fps, and below it a clip without frames. The archive stores them as
        // .bik.alt, while the records name the .bik path.
        node.AddFile("clip.bik.alt", testkit::WriteAltFile({5, 10, 1, {1}, {}}));
        node.AddFile("empty.bik.alt", testkit::WriteAltFile({0, 10, 1, {}, {}}));
        Mount(node, "/node");
        // The number in front of a record is its type, by which the registry picks the class: 39
        // is a picture texture, 41 a video, 3 an animated texture and 27 a panel. The cast gives
        // null if nothing was loaded or the class is another, which the assertions below catch.
        picture = dynamic_cast<TVPictureTexture*>(LoadBytes(
            testkit::ObjectRecord(39, testkit::PictureTextureRecord({"picture", "PNG", SolidPng(255, 0, 0), {}})),
            "picture"));
        video = dynamic_cast<TVVideo*>(
            LoadBytes(testkit::ObjectRecord(41, testkit::VideoRecord({"video", "/node/clip.bik", 0, 0, 0, {}})), "video"));
        animated = dynamic_cast<TVAnimatedTexture*>(LoadBytes(
            testkit::ObjectRecord(3, testkit::AnimatedTextureRecord(
                                         {"animated",
                                          0xFFFFFFFF,
                                          {testkit::VideoEntry({"a", "/node/clip.bik", 0, 0, 0, {}}),
                                           testkit::VideoEntry({"b", "/node/empty.bik", 0, 0, 0, {}})},
                                          {}})),
            "animated"));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(video, nullptr);
        ASSERT_NE(animated, nullptr);
    }

    // Takes the fields by value so that it can fill in a name. Panels left unnamed become
    // "panel1", "panel2" and so on, which keeps them apart within one test. Gives null when the
    // record does not load as a panel.
    TVVideoSurface* LoadPanel(testkit::VideoSurfaceFields fields)
    {
        if (fields.name.empty())
            fields.name = "panel" + std::to_string(++m_panels);
        return dynamic_cast<TVVideoSurface*>(
            LoadBytes(testkit::ObjectRecord(27, testkit::VideoSurfaceRecord(fields)), fields.name));
    }
    // Joins node and object name with a dot, the form in which records refer to other objects.
    std::string PathOf(std::string_view name) const { return std::string(kNode) + "." + std::string(name); }

    // These point into the scene and do not own. Once a test has removed one from the node list,
    // its pointer must not be used again.
    TVPictureTexture* picture = nullptr;
    TVVideo* video = nullptr;
    TVAnimatedTexture* animated = nullptr;

private:
    int m_panels = 0;
};

TEST_F(VideoSurfaces, APanelShowsAVideoAnAnimatedTextureOrAPictureAndNothingElse)
{
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("picture")});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrentSource(), picture);
    EXPECT_EQ(panel->SourcePicture(), picture);
    EXPECT_TRUE(panel->IsVisible());

    // The source keeps its frame and its play state.
    video->SetLooping(true);
    // Playing, looping and standing at frame 3 before the panel takes it: a source that was
    // rewound or stopped on the way would show in the checks below.
    video->Play();
    video->GotoFrame(3);
    // Hidden first, so that the visible panel afterwards is the work of SetSource.
    panel->SetVisible(false);
    panel->SetSource(video);
    EXPECT_EQ(panel->SourceVideo(), video);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(video->CurrentFrame(), 3u);
    EXPECT_TRUE(video->IsPlaying());
    panel->SetSource(animated);
    EXPECT_EQ(panel->SourceAnimatedTexture(), animated);

    // Nil, as behaviours pass members that name nothing, and a stranger
    // change nothing.
    TVStateVariable stranger(events);
    // Hidden again before both refused calls. Had either been accepted, the panel would have been
    // shown or its source changed.
    panel->SetVisible(false);
    panel->SetSource(nullptr);
    panel->SetSource(&stranger);
    EXPECT_EQ(panel->CurrentSource(), animated);
    EXPECT_FALSE(panel->IsVisible());

    // A record's path that names nothing leaves the panel empty, its record's
    // visible byte kept.
    TVVideoSurface* empty = LoadPanel({.sourcePath = PathOf("nothing"), .visible = 0});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->CurrentSource(), nullptr);
    EXPECT_FALSE(empty->IsVisible());
}

// With the value 2, SetSource hides the panel and returns without taking the new source, so the
// video from the record stays.
TEST_F(VideoSurfaces, QualityOffTwoHidesThePanelInstead)
{
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("video")});
    ASSERT_NE(panel, nullptr);
    panel->SetQualityOff(2);
    panel->SetSource(picture);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(panel->CurrentSource(), video);
    // Another value shows the panel as usual.
    panel->SetQualityOff(1);
    panel->SetSource(picture);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->CurrentSource(), picture);
}

TEST_F(VideoSurfaces, ASourceThatDiesIsForgotten)
{
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("video")});
    ASSERT_NE(panel, nullptr);
    // Removal destroys the video while the panel still shows it, so the panel must drop its own
    // reference.
    scene.List(TVSceneList::Node).Remove(video);
    EXPECT_EQ(panel->CurrentSource(), nullptr);
    EXPECT_EQ(panel->SourceVideo(), nullptr);
    (void)Frame();  // draws nothing, and survives
}

// Draws the same panel with each kind of source, then takes away one condition for drawing at a
// time.
TEST_F(VideoSurfaces, PanelsDrawTheirSourcesPictureThroughTheLayers)
{
    struct Case {
        const char* what;
        const char* source;
        std::uint32_t centre;
    };
    // A video, and an animated texture through its material, show as black
    // pictures: no picture is decoded.
    const Case cases[] = {{"picture", "picture", kRed}, {"video", "video", kBlack}, {"animated", "animated", kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two units wide about x 0, the panel reaches from -1 to 1. The sample at x 0 lies on it
        // and the one at x 3 beside it.
        TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf(c.source), .width = 2, .height = 2});
        ASSERT_NE(panel, nullptr);
        const testing::Picture shown = Frame(kGrey);
        EXPECT_TRUE(testing::NearArgb(At(shown, {0, 4, 0}), c.centre, 4));
        // Beside the panel the background stays.
        EXPECT_EQ(At(shown, {3, 4, 0}), kGrey);
        EXPECT_TRUE(panel->DrawnThisFrame());

        // Hidden, transparent, or with the panels switched off: nothing.
        panel->SetVisible(false);
        EXPECT_EQ(At(Frame(kGrey), {0, 4, 0}), kGrey);
        panel->SetVisible(true);
        // Still visible, but fully transparent, so what is seen at its centre must remain the
        // background, within a small tolerance.
        panel->SetAlpha(0);
        EXPECT_TRUE(testing::NearArgb(At(Frame(kGrey), {0, 4, 0}), kGrey, 2));
        panel->SetAlpha(1);
        // The switch belongs to the fixture and applies to all panels, so it is set back for the
        // cases that follow.
        panelsShown = false;
        EXPECT_EQ(At(Frame(kGrey), {0, 4, 0}), kGrey);
        panelsShown = true;
        // The next panel takes the same place. Left in the scene, this one would be drawn there
        // too and could colour its sample.
        scene.List(TVSceneList::Node).Remove(panel);
    }
}

TEST_F(VideoSurfaces, APanelFixedToTheScreenStaysWhereItIsWhileTheCameraTurns)
{
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("picture"), .width = 2, .height = 2});
    ASSERT_NE(panel, nullptr);
    // Samples a fixed pixel and not a point in the world, since the world moves across the screen
    // when the camera turns.
    const std::uint32_t x = testing::kBackBufferWidth / 2, y = testing::kBackBufferHeight / 2;
    // Confirms that the panel covers the middle before the turn; without it the grey found
    // afterwards would prove nothing.
    ASSERT_TRUE(testing::NearArgb(Frame(kGrey).At(x, y), kRed, 4));
    cameras.SetYaw(120);
    // Brings the new yaw into the view before the next frame is drawn.
    cameras.Update();
    EXPECT_EQ(Frame(kGrey).At(x, y), kGrey);
    panel->SetFixedToScreen(true);
    // Same camera, same pixel: once fixed to the screen the panel is back in the middle, though
    // its place in the world is out of view.
    EXPECT_TRUE(testing::NearArgb(Frame(kGrey).At(x, y), kRed, 4));
    // What draws after it sees the turned view.
    EXPECT_EQ(transforms.View(), cameras.GetViewCamera().View());
    scene.List(TVSceneList::Node).Remove(panel);
}

// One update of the registry stands for one frame, and the watcher's string records the order of
// events as well as their number.
TEST_F(VideoSurfaces, PanelsFireEnterViewOnceAndInViewOnEveryUpdateWhileInView)
{
    struct Watcher final : TVEventTarget {
        explicit Watcher(TVEventRegistry& registry) : TVEventTarget(&registry) {}
        // Writes the tag too, so "E5" shows that the value given on subscribing comes back with
        // the event.
        void OnEnter(TVBase*, std::uint32_t tag) { heard += "E" + std::to_string(tag) + " "; }
        void OnIn(TVBase*) { heard += "I "; }
        std::string heard;
    } watcher(events);
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("picture")});
    ASSERT_NE(panel, nullptr);
    // Loading was enough to register the panel; the test does nothing for it.
    EXPECT_EQ(visibility.TriggerCount(), 1u);
    EXPECT_EQ(visibility.VideoSurfaceCount(), 1u);
    panel->SubscribeEnterView<&Watcher::OnEnter>(&watcher, 5);
    panel->SubscribeInView<&Watcher::OnIn>(&watcher);

    cameras.UseViewCamera(true);
    visibility.UpdateFrame();
    visibility.UpdateFrame();
    // The first update fires enter and then in view, the second only in view, since the panel had
    // not left.
    EXPECT_EQ(watcher.heard, "E5 I I ");
    // Behind the camera, then back.
    panel->SetPosition(0, -4, 0);
    // This update sees the panel out of view and fires nothing, but it is needed: without it the
    // panel would not have left, and its return would not count as entering.
    visibility.UpdateFrame();
    panel->SetPosition(0, 4, 0);
    visibility.UpdateFrame();
    // Hidden, and in no layer.
    panel->SetVisible(false);
    visibility.UpdateFrame();
    panel->SetVisible(true);
    panel->SetRenderLayer(TVDrawable::kNoLayer);
    visibility.UpdateFrame();
    // Of the four updates since the last check only the return from behind the camera added
    // anything, "E5 I". Being hidden and being in no layer each count as out of view.
    EXPECT_EQ(watcher.heard, "E5 I I E5 I ");
    EXPECT_FALSE(panel->InView());

    panel->UnsubscribeEnterView<&Watcher::OnEnter>(&watcher);
    panel->UnsubscribeInView<&Watcher::OnIn>(&watcher);
    // Puts the panel back in view, so that the silence after it comes from the unsubscribing and
    // not from the missing layer.
    panel->SetRenderLayer(4);
    visibility.UpdateFrame();
    EXPECT_EQ(watcher.heard, "E5 I I E5 I ");
    // A dying panel leaves the registry.
    scene.List(TVSceneList::Node).Remove(panel);
    EXPECT_EQ(visibility.TriggerCount(), 0u);
    EXPECT_EQ(visibility.VideoSurfaceCount(), 0u);
}

// The angle is 270 plus the roll: 45 gives 315 and -45 gives 225. At a roll of 90 it is 360 and is
// not folded back to 0.
TEST_F(VideoSurfaces, TheScreenAngleFollowsThePanelsRollOnTheScreen)
{
    TVVideoSurface* panel = LoadPanel({});
    ASSERT_NE(panel, nullptr);
    cameras.UseViewCamera(true);
    struct Case {
        float rollDegrees;  // about the view direction, +y
        float angle;
    };
    // Upright, its up points up the screen: atan2 gives 90.
    for (const Case& c : {Case{0, 270}, Case{90, 360}, Case{45, 315}, Case{-45, 225}}) {
        panel->SetOrientation(0, c.rollDegrees, 0);
        EXPECT_NEAR(panel->GetScreenAngle(), c.angle, 0.5f) << c.rollDegrees;
    }
}

TEST_F(VideoSurfaces, TheModeEnableOrientationAndAlphaSettings)
{
    // Layer 6 comes from the record, so that disabling the panel later has a layer of its own to
    // return to.
    TVVideoSurface* panel = LoadPanel({.sourcePath = PathOf("animated"), .renderLayer = 6});
    ASSERT_NE(panel, nullptr);
    panel->SetMode(0.25f);
    EXPECT_EQ(panel->Mode(), 0.25f);
    // Enabling swaps the stored layer for the depth-only one, and disabling brings back the 6 from
    // the record.
    panel->SetEnabled(true);
    EXPECT_EQ(panel->StoredRenderLayer(), TVVideoSurface::kDepthOnlyLayer);
    panel->SetEnabled(false);
    EXPECT_EQ(panel->StoredRenderLayer(), 6);
    panel->SetOrientation(90, 0, 0);
    // Turned about x, the panel lies flat: its corners share one height.
    for (const Vector3& corner : panel->Corners())
        EXPECT_NEAR(corner.z, 0, 1e-5f);
    // The opacity goes to the panel and also to the material of the animated texture it shows, so
    // it changes an object outside the panel.
    panel->SetAlpha(0.5f);
    EXPECT_EQ(panel->Opacity(), 0.5f);
    ASSERT_NE(animated->Material(), nullptr);
    EXPECT_NEAR(animated->Material()->GetOpacity(), 0.5f, 1e-6f);
    // A value that is not a number compares false with everything and could slip past a range
    // check; the panel stores 0 for it.
    panel->SetAlpha(std::nanf(""));
    EXPECT_EQ(panel->Opacity(), 0.0f);
}

// A picture that cannot be shown still loads as an object, only without a texture, and the log
// says why.
TEST_F(VideoSurfaces, PictureTexturesLogPicturesTheyCannotShow)
{
    struct Case {
        const char* format;
        std::vector<std::byte> bytes;
        const char* line;
    };
    // The first case holds a good PNG under the word "GIF": it is the word that is refused,
    // whatever the bytes are. The second has a known word and bytes that do not decode.
    const Case cases[] = {
        {"GIF", SolidPng(1, 2, 3), "Picture texture \"p\": unknown picture format \"GIF\""},
        // The decoder names the picture by its texture.
        {"PNG", testkit::BytesOf("not a picture"), "picture texture \"p\""},
    };
    for (const Case& c : cases) {
        auto* loaded = dynamic_cast<TVPictureTexture*>(
            LoadBytes(testkit::ObjectRecord(39, testkit::PictureTextureRecord({"p", c.format, c.bytes, {}})), "p"));
        ASSERT_NE(loaded, nullptr) << c.format;
        EXPECT_EQ(loaded->Texture(), nullptr) << c.format;
        EXPECT_EQ(loaded->WidgetTexture(), nullptr) << c.format;
        EXPECT_GE(log.Count(c.line), 1u) << c.format;
    }
    // The fixture's picture is the counterexample: a good record gives a texture with the
    // picture's width of 2.
    ASSERT_NE(picture->Texture(), nullptr);
    EXPECT_EQ(picture->Texture()->Width(), 2u);
}

// Type 26, a drawable with its own render pass, has no caller among the
// behaviours: it gets no class, and an object of it is logged and skipped.
TEST_F(VideoSurfaces, TypeTwentySixIsLoggedAndSkipped)
{
    EXPECT_EQ(registry->TypeIdClass(26), nullptr);
    // The payload is arbitrary text, which does not matter, because the type is refused before any
    // class could read it.
    EXPECT_EQ(LoadBytes(testkit::ObjectRecord(26, testkit::BytesOf("a pass")), "pass"), nullptr);
    EXPECT_EQ(log.Count("Error loading resource file \"/node/objects/pass\": Unknown type (26)"), 1u);
    // The load goes on with the next object.
    EXPECT_NE(LoadPanel({.sourcePath = PathOf("picture")}), nullptr);
}

// Quad widgets showed only videos; a picture texture is an image too.
TEST_F(VideoSurfaces, QuadAndImageWidgetsShowAPictureTexture)
{
    using testkit::WidgetBase;
    // The quad fills the left half of the screen and the image widget the right half. A quad takes
    // four image paths, of which only the first is given here.
    auto* quad = dynamic_cast<TVQuadWidget*>(LoadBytes(
        testkit::ObjectRecord(48, testkit::QuadWidgetRecord({"quad", 0, 0, 0.5f, 1}, {PathOf("picture"), "", "", ""})),
        "quad"));
    auto* image = dynamic_cast<TVImageWidget*>(
        LoadBytes(testkit::ObjectRecord(49, testkit::ImageWidgetRecord({"image", 0.5f, 0, 0.5f, 1}, PathOf("picture"))),
                  "image"));
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(quad->Image(0), picture);
    EXPECT_EQ(image->Source(), picture);
    quad->SetVisible(true);
    image->SetVisible(true);
    // The widgets are drawn by hand and not through Frame, so the target has to be cleared here
    // and the interface camera applied before the first Draw.
    device().Clear({}, gfx::ClearFlags::Target, kGrey, 1.0f, 0);
    render->Painter().ApplyInterfaceCamera();
    quad->Draw();
    image->Draw();
    const testing::Picture shown = ReadBackBuffer();
    // One sample from each half: x 8 belongs to the quad and x 56 to the image widget.
    EXPECT_EQ(shown.At(8, 16), kRed);
    EXPECT_EQ(shown.At(56, 16), kRed);

    // The image widget takes another source, refuses a stranger, and forgets
    // a source that dies.
    TVStateVariable stranger(events);
    // Unlike a path that names nothing, this is a real object, but not one with an image; the
    // widget keeps the picture.
    image->SetSource(&stranger);
    EXPECT_EQ(image->Source(), picture);
    image->SetSource(video);
    EXPECT_EQ(image->Source(), video);
    // Destroys the video that the widget is showing, so the fixture's pointer to it is dead from
    // here on.
    scene.List(TVSceneList::Node).Remove(video);
    EXPECT_EQ(image->Source(), nullptr);
    image->SetAlpha(0.5f);
    EXPECT_EQ(image->Opacity(), 0.5f);

    // A record cut short loads nothing.
    const std::vector<std::byte> whole = testkit::ImageWidgetRecord({"cut", 0, 0, 1, 1}, PathOf("picture"));
    // The object header is whole and only the widget's record is cut, at each length short of the
    // full one.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(LoadBytes(testkit::ObjectRecord(49, std::span(whole).first(size)), "cut"), nullptr) << size;
}

}  // namespace
}  // namespace vt
