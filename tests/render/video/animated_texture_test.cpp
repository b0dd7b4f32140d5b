// Animated textures: their records read through the class registry (videos
// inside, anything else left out, damaged records refused), their videos
// played together, their stop once every video has stopped since the last
// (videos of unequal lengths, loops, a texture without videos), their pause
// once every video has toggled, their frames from the first video, and a
// video that dies leaving the texture.
#include "render/video/animated_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/file/archive_fs.h"
#include "core/file/stream.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/video_writer.h"

namespace vt {
namespace {

class Heard final : public TVEventTarget {
public:
    explicit Heard(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnStop(TVBase* sender, std::uint32_t tag)
    {
        senders.push_back(sender);
        tags.push_back(tag);
        ++stops;
    }
    void OnPause(TVBase*, bool paused) { pauses.push_back(paused); }
    void OnFrame(TVBase*, std::int32_t frame) { frames.push_back(frame); }
    void OnMarker(TVBase*, std::int32_t frame) { markers.push_back(frame); }
    int stops = 0;
    std::vector<TVBase*> senders;
    std::vector<std::uint32_t> tags;
    std::vector<bool> pauses;
    std::vector<std::int32_t> frames;
    std::vector<std::int32_t> markers;
};

class AnimatedTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::M4BFolder archive;
        // Three and five frames at 10 fps.
        archive.AddFile("short.bik.alt", testkit::WriteAltFile({3, 10, 1, {1}, {}}));
        archive.AddFile("long.bik.alt", testkit::WriteAltFile({5, 10, 1, {1}, {}}));
        ASSERT_TRUE(files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        OfferVideoClass(catalog, videos);
        OfferAnimatedTextureClass(catalog, textures);
        FillClassRegistry(registry, catalog, true);
    }

    TVAnimatedTexture* Load(const testkit::AnimatedTextureFields& fields)
    {
        TVStream stream =
            TVStream::FromBytes(testkit::ObjectRecord(3, testkit::AnimatedTextureRecord(fields)), "texture.bin");
        return dynamic_cast<TVAnimatedTexture*>(
            registry.LoadObjectStream("/node/texture.bin", stream, TVLoadScope::Node));
    }
    // A texture of the short and the long video, neither looping unless asked.
    TVAnimatedTexture* LoadPair(std::uint8_t looping = 0)
    {
        return Load({"pair",
                     0x80FFFFFF,
                     {testkit::VideoEntry({"short", "/node/short.bik", looping, 0, 0, {}}),
                      testkit::VideoEntry({"long", "/node/long.bik", looping, 0, 0, {}})},
                     {}});
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            AdvanceVideos(scene, 0.1);
    }

    testkit::LogCapture log;
    testkit::TempDir dir;
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    TVVideoContext videos;
    TVAnimatedTextureContext textures;
    Heard heard{events};
};

TEST_F(AnimatedTextures, TheRecordHoldsItsVideosInOrderAndTheirPathsPassThroughIt)
{
    TVAnimatedTexture* texture = LoadPair();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "pair");
    EXPECT_EQ(texture->TextureFactor(), 0x80FFFFFFu);
    ASSERT_EQ(texture->VideoCount(), 2u);
    EXPECT_EQ(texture->Video(0)->FrameCount(), 3u);
    EXPECT_EQ(texture->Video(1)->FrameCount(), 5u);
    EXPECT_EQ(texture->Video(2), nullptr);
    // Only the texture is a node object; its videos hang below it.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 1u);
    scene.SetCurrentNodeName("n");
    EXPECT_EQ(scene.ResolvePath("n.pair.long"), texture->Video(1));
}

TEST_F(AnimatedTextures, MalformedRecordsAreRefusedAndStrangersLeftOut)
{
    // Not a video: logged, left out, the rest read on.
    const std::vector<std::byte> plain = testkit::StateVariableRecord("flag", TVValue(TVValueKind::Bool));
    TVAnimatedTexture* mixed =
        Load({"mixed", 0xFFFFFFFF, {{40, plain}, testkit::VideoEntry({"long", "/node/long.bik", 0, 0, 0, {}})}, {}});
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->VideoCount(), 1u);
    EXPECT_EQ(mixed->GetChildCount(), 1u);
    EXPECT_EQ(log.Count("Animated texture \"mixed\": \"flag\" is no video and is left out"), 1u);

    const std::vector<std::byte> whole = testkit::AnimatedTextureRecord(
        {"t", 0, {testkit::VideoEntry({"v", "/node/short.bik", 0, 0, 0, {}})}, {}});
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TVStream stream = TVStream::FromBytes(testkit::ObjectRecord(3, std::span(whole).first(size)), "cut.bin");
        EXPECT_EQ(registry.LoadObjectStream("/node/cut.bin", stream, TVLoadScope::Node), nullptr) << size;
    }
    // A count beyond what the record holds, and an entry of a type without
    // a class, which cannot be passed over.
    EXPECT_EQ(Load({"lying", 0, {}, 0x40000000}), nullptr);
    EXPECT_EQ(Load({"unknown", 0, {{99, {}}}, {}}), nullptr);
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 1u);
}

TEST_F(AnimatedTextures, ItStopsOnceEachOfItsVideosHasStoppedSinceItsLast)
{
    struct Case {
        const char* what;
        std::uint8_t looping;
        // Texture stops after each of twelve ticks.
        std::vector<int> stops;
    };
    const Case cases[] = {
        // The short one stops at tick 3, the long one at tick 5.
        {"one-shots", 0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        // The short one stops at ticks 3, 6, 9 and 12, the long one at 5
        // and 10: each counted once since the texture's last stop.
        {"loops", 1, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.ClearAll();
        Heard listener(events);
        TVAnimatedTexture* texture = LoadPair(c.looping);
        ASSERT_NE(texture, nullptr);
        texture->AddStopHandler<&Heard::OnStop>(&listener, 7);
        texture->Play();
        for (std::size_t tick = 0; tick < c.stops.size(); ++tick) {
            Ticks(1);
            EXPECT_EQ(listener.stops, c.stops[tick]) << "tick " << tick + 1;
        }
        ASSERT_FALSE(listener.senders.empty());
        EXPECT_EQ(listener.senders.front(), texture);
        EXPECT_EQ(listener.tags.front(), 7u);
    }
}

TEST_F(AnimatedTextures, EveryOperationGoesToEachVideoAndQuestionsToTheFirst)
{
    TVAnimatedTexture* texture = LoadPair();
    ASSERT_NE(texture, nullptr);
    texture->FrameChanged().Add<&Heard::OnFrame>(&heard);
    texture->AddFrameHandler<&Heard::OnMarker>(3, &heard);
    texture->Play();
    EXPECT_TRUE(texture->Video(0)->IsPlaying());
    EXPECT_TRUE(texture->Video(1)->IsPlaying());
    Ticks(4);
    // The texture's frames are its first video's: it stopped at frame 3.
    EXPECT_EQ(heard.frames, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(heard.markers, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(texture->Video(1)->CurrentFrame(), 5u);

    texture->Stop();
    EXPECT_FALSE(texture->Video(1)->IsPlaying());
    texture->PlayFull();
    EXPECT_EQ(texture->Video(0)->CurrentFrame(), 1u);
    EXPECT_EQ(texture->Video(1)->CurrentFrame(), 1u);
}

TEST_F(AnimatedTextures, ItsPauseEventFiresOnceEveryVideoHasToggled)
{
    TVAnimatedTexture* texture = LoadPair();
    ASSERT_NE(texture, nullptr);
    texture->AddPauseHandler<&Heard::OnPause>(&heard);
    texture->Play();
    texture->Pause();
    EXPECT_EQ(heard.pauses, (std::vector<bool>{true}));
    EXPECT_TRUE(texture->Video(0)->IsPaused());
    EXPECT_TRUE(texture->Video(1)->IsPaused());
    // One video alone is not the texture.
    texture->Video(0)->Pause();
    EXPECT_EQ(heard.pauses.size(), 1u);
    texture->Video(1)->Pause();
    EXPECT_EQ(heard.pauses, (std::vector<bool>{true, false}));
}

// A texture without videos stops at the next tick, as a video without frames
// does, and a handler that plays it again gets one stop a tick.
TEST_F(AnimatedTextures, ATextureWithoutVideosStopsAtTheNextTickOncePerTick)
{
    struct Replayer final : TVEventTarget {
        explicit Replayer(TVEventRegistry& registry) : TVEventTarget(&registry) {}
        void OnStop(TVBase* sender)
        {
            ++stops;
            ++depth;
            deepest = std::max(deepest, depth);
            dynamic_cast<TVAnimatedTexture*>(sender)->Play();
            --depth;
        }
        int stops = 0;
        int depth = 0;
        int deepest = 0;
    } replayer(events);
    TVAnimatedTexture* empty = Load({"empty", 0, {}, {}});
    ASSERT_NE(empty, nullptr);
    empty->Stopped().Add<&Replayer::OnStop>(&replayer);
    empty->Play();
    EXPECT_EQ(replayer.stops, 0);
    for (int tick = 1; tick <= 4; ++tick) {
        Ticks(1);
        EXPECT_EQ(replayer.stops, tick);
    }
    EXPECT_EQ(replayer.deepest, 1);
    // Stopped, it stops no more.
    empty->Stop();
    Ticks(2);
    EXPECT_EQ(replayer.stops, 4);
}

TEST_F(AnimatedTextures, AVideoThatDiesLeavesTheTexture)
{
    TVAnimatedTexture* texture = LoadPair();
    ASSERT_NE(texture, nullptr);
    texture->AddStopHandler<&Heard::OnStop>(&heard);
    texture->Play();
    TVVideo* longer = texture->Video(1);
    texture->Children().Remove(longer);
    ASSERT_EQ(texture->VideoCount(), 1u);
    // The short one alone now makes the texture's stop.
    Ticks(3);
    EXPECT_EQ(heard.stops, 1);
    texture->Children().Remove(texture->Video(0));
    EXPECT_EQ(texture->VideoCount(), 0u);
    EXPECT_EQ(texture->FirstVideo(), nullptr);
    EXPECT_EQ(texture->WidgetTexture(), nullptr);
}

TEST_F(AnimatedTextures, TheObjectBasesSlotsReachTheTexturesOwnEvents)
{
    TVAnimatedTexture* texture = LoadPair();
    ASSERT_NE(texture, nullptr);
    TVBase& base = *texture;
    EXPECT_TRUE(base.SubscribeVideoStop(TVNotifyEvent::Bind<&Heard::OnStop>(&heard, 3)));
    EXPECT_TRUE(base.SubscribeVideoFrameChange(TVNotifyIntEvent::Bind<&Heard::OnFrame>(&heard)));
    EXPECT_TRUE(base.SubscribeVideoFrameMarker(2, TVNotifyIntEvent::Bind<&Heard::OnMarker>(&heard)));
    EXPECT_TRUE(base.SubscribeVideoPause(TVNotifyBoolEvent::Bind<&Heard::OnPause>(&heard)));
    texture->Play();
    texture->Pause();
    texture->Pause();
    Ticks(5);
    EXPECT_EQ(heard.stops, 1);
    EXPECT_EQ(heard.senders, (std::vector<TVBase*>{texture}));
    EXPECT_EQ(heard.tags, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(heard.frames, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(heard.markers, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(heard.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(base.UnsubscribeVideoStop(TVNotifyEvent::Bind<&Heard::OnStop>(&heard)));
    texture->Play();
    Ticks(5);
    EXPECT_EQ(heard.stops, 1);
}

}  // namespace
}  // namespace vt
