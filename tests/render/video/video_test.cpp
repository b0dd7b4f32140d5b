// Video timing: container headers and timing files read for frame counts,
// rates and key frames, video records found in the archive, damaged files,
// playback driven by the frame clock (ranges, looping, events and the sound
// restarted at key frames and held while paused), when stops reach their
// handlers, the object base's subscription slots and the video manager.
#include "render/video/video.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "core/services/sound_services.h"
#include "render/video/video_manager.h"
#include "testkit/m4b_writer.h"
#include "testkit/object_stream_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "testkit/video_writer.h"

namespace vt {
namespace {

using testkit::AltTiming;
using testkit::BinkVideo;

using testkit::LogCapture;

// Counts the calls that reach it, so a test can tell what a video asked of its sound without any
// audio. IsPlaying answers false whatever was called before; no test here relies on it.
class FakeSound final : public TVSoundObject {
public:
    // The name is what FakeSoundServices compares, so a sound is only found by a video whose file
    // carries the same name.
    explicit FakeSound(TVEventRegistry& events, std::string name) : TVSoundObject(events) { SetName(std::move(name)); }
    void Play() override { ++plays; }
    void Stop() override { ++stops; }
    void Restart() override { ++restarts; }
    void FadeVolume(bool, float, float) override {}
    bool IsPlaying() const override { return false; }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    int plays = 0;
    int stops = 0;
    int restarts = 0;
    int pauses = 0;
    int resumes = 0;
};

// Offers at most one sound and keeps a list of the names asked for. The remaining services do
// nothing, because the tests here look only at sound lookups.
class FakeSoundServices final : public TVSoundServices {
public:
    TVSoundObject* FindSound(std::string_view name) override
    {
        // Noted before the comparison, so lookups that find nothing are listed too.
        looked.emplace_back(name);
        // With no sound set the answer is null. ASCII case is ignored: "intro.bik" finds the sound
        // named "Intro.BIK".
        return sound && EqualsIgnoreCaseAscii(sound->Name(), name) ? sound.get() : nullptr;
    }
    TVBase* FindSequence(std::string_view) override { return nullptr; }
    void LoadSoundFile(const TVNodeLocation&) override {}
    void ApplyNodeSettings() override {}
    void SelectMusic() override {}
    void FadeOutMusic(std::uint32_t) override {}
    void UpdateMusic() override {}
    void UpdateListener(const TVCamera&) override {}

    // Owned here; FindSound hands out a plain pointer, which is only good while this object keeps
    // the sound.
    std::unique_ptr<FakeSound> sound;
    std::vector<std::string> looked;
};

// Round trip in memory: the test writer makes the container bytes and the engine's reader takes
// them apart, so the cases can state fields instead of bytes.
TVVideoTiming BinkTiming(const BinkVideo& video)
{
    TVStream stream = TVStream::FromBytes(testkit::WriteBinkVideo(video), "v.bik");
    return ReadBinkTiming(stream);
}

// --- the files --------------------------------------------------------------------------

TEST(VideoFiles, TheContainerHeaderGivesFramesRateAndKeyFrames)
{
    struct Case {
        BinkVideo video;
        double fps;
        // Expected in ascending order, in whatever order the case listed them.
        std::vector<std::uint32_t> keyframes;
    };
    BinkVideo plain;
    plain.frameCount = 6;
    plain.frameCountField = 99;  // not the count the engine uses
    plain.width = 320;
    plain.height = 240;
    // Given out of order on purpose. The reader is expected to return 1, 3, 5.
    plain.keyframes = {5, 1, 3};
    // A fractional rate, 30000 / 1001 or about 29.97, with two audio tracks and no key frames. The
    // frame count and sizes must come out the same as for the plain video.
    BinkVideo ntsc = plain;
    ntsc.fpsNumerator = 30000;
    ntsc.fpsDenominator = 1001;
    ntsc.audioTracks = 2;
    ntsc.keyframes = {};
    BinkVideo noDenominator = plain;
    noDenominator.fpsDenominator = 0;
    BinkVideo noNumerator = plain;
    noNumerator.fpsNumerator = 0;
    const Case cases[] = {
        {plain, 15.0, {1, 3, 5}},
        {ntsc, 30000.0 / 1001.0, {}},
        {noDenominator, 0.0, {1, 3, 5}},
        {noNumerator, 0.0, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        const TVVideoTiming timing = BinkTiming(c.video);
        EXPECT_EQ(timing.frameCount, 6u);
        ASSERT_TRUE(timing.header.has_value());
        // The header keeps the stored field, 99, apart from the frame count of 6 that playback
        // goes by.
        EXPECT_EQ(timing.header->frameCountField, 99u);
        EXPECT_EQ(timing.header->width, 320u);
        EXPECT_EQ(timing.header->height, 240u);
        EXPECT_DOUBLE_EQ(timing.fps, c.fps);
        // A rate of zero gives a duration of zero, never a division by it.
        EXPECT_DOUBLE_EQ(timing.frameDuration, c.fps > 0 ? 1.0 / c.fps : 0.0);
        EXPECT_EQ(timing.keyframes, c.keyframes);
    }
}

// Unlike the container, whose key frames come back ascending, the timing file's list is passed on
// untouched: 60, 1, 90 stays in that order. Code that searches key frames can't assume they are
// sorted.
TEST(VideoFiles, TheTimingFileKeepsItsKeyFramesAsStored)
{
    // 120 frames at 25 / 1 per second, so one frame lasts 1 / 25 = 0.04 s. The last member, left
    // empty here, can override the stored number of key frames.
    AltTiming alt{120, 25, 1, {60, 1, 90}, {}};
    TVStream stream = TVStream::FromBytes(testkit::WriteAltFile(alt), "v.bik.alt");
    const TVVideoTiming timing = ReadAltTiming(stream);
    EXPECT_EQ(timing.frameCount, 120u);
    EXPECT_DOUBLE_EQ(timing.fps, 25.0);
    EXPECT_DOUBLE_EQ(timing.frameDuration, 0.04);
    EXPECT_EQ(timing.keyframes, (std::vector<std::uint32_t>{60, 1, 90}));
    // Only the container has a header to report; its absence tells the two sources of timing
    // apart.
    EXPECT_FALSE(timing.header.has_value());
    // The reader must consume the whole file: a byte left over would mean that its idea of the
    // layout differs from the writer's.
    EXPECT_TRUE(stream.AtEnd());
}

// Both readers must report bad input as TVStreamError. Any other exception, such as a failed
// allocation for a huge count, fails these checks as well.
TEST(VideoFiles, CutAndLyingFilesThrow)
{
    BinkVideo video;
    video.frameCount = 4;
    video.audioTracks = 1;
    video.keyframes = {1};
    const std::vector<std::byte> bink = testkit::WriteBinkVideo(video);
    const std::vector<std::byte> alt = testkit::WriteAltFile({4, 15, 1, {1, 3}, {}});
    // Tries each cut from the empty file up to one byte short of the whole. The full size is left
    // out because that file is valid.
    for (std::size_t size = 0; size < bink.size(); ++size) {
        TVStream stream = TVStream::FromBytes({bink.begin(), bink.begin() + static_cast<std::ptrdiff_t>(size)}, "cut");
        EXPECT_THROW(ReadBinkTiming(stream), TVStreamError) << size;
    }
    for (std::size_t size = 0; size < alt.size(); ++size) {
        TVStream stream = TVStream::FromBytes({alt.begin(), alt.begin() + static_cast<std::ptrdiff_t>(size)}, "cut");
        EXPECT_THROW(ReadAltTiming(stream), TVStreamError) << size;
    }
    BinkVideo tracks = video;
    // Claims 1,073,741,824 tracks although the video was set up with one, so the reader runs out
    // of data long before the count is satisfied.
    tracks.audioTrackCountField = 0x40000000;
    BinkVideo frames = video;
    // The header claims 4,294,967,280 frames while the writer is told to put down only four
    // offsets.
    frames.frameCount = 0xFFFFFFF0;
    frames.offsetCount = 4;
    for (const BinkVideo& lying : {tracks, frames}) {
        TVStream stream = TVStream::FromBytes(testkit::WriteBinkVideo(lying), "lying.bik");
        EXPECT_THROW(ReadBinkTiming(stream), TVStreamError);
    }
    // One key frame is stored, but the count in front of it says 4,294,967,295.
    TVStream lyingAlt = TVStream::FromBytes(testkit::WriteAltFile({4, 15, 1, {1}, 0xFFFFFFFF}), "lying.alt");
    EXPECT_THROW(ReadAltTiming(lyingAlt), TVStreamError);
}

// --- video objects --------------------------------------------------------------------------

// A folder of objects (type 7 here): a u32 count and that many data entries.
class MarkerFolder final : public TVBase {
public:
    // The registry serves twice: its events go to the base class, and the reference is kept
    // because the entries can only be read through it. It must outlive the folder.
    explicit MarkerFolder(TVClassRegistry& registry) : TVBase(registry.Events()), m_registry(registry) {}
    void LoadFromStream(TVStream& stream) override
    {
        const std::uint32_t count = stream.ReadU32();
        for (std::uint32_t i = 0; i < count; ++i)
            m_registry.ReadDataEntry(stream, Children(), this);
    }

private:
    TVClassRegistry& m_registry;
};

// Builds the bytes MarkerFolder::LoadFromStream reads: the count, then a type id and a state
// variable record for each entry. The markers keep the order given, so a test can store them
// unsorted.
std::vector<std::byte> MarkerFolderRecord(std::initializer_list<std::pair<const char*, std::uint32_t>> markers)
{
    TVStreamWriter out;
    // One more than the markers, for the flag written after the loop: three markers give a count
    // of 4. A count that is too low would leave the flag unread.
    out.WriteU32(static_cast<std::uint32_t>(markers.size()) + 1);
    for (const auto& [name, frame] : markers) {
        TVValue value(TVValueKind::U32);
        value.SetU32(frame);
        // The type id that tells the registry which class reads the bytes that follow.
        out.WriteU32(40);
        out.WriteBytes(testkit::StateVariableRecord(name, value));
    }
    // Not a frame: a variable of another kind.
    TVValue flag(TVValueKind::Bool);
    out.WriteU32(40);
    out.WriteBytes(testkit::StateVariableRecord("flag", flag));
    return out.Take();
}

// Loads videos the way a game does, from object records through the class registry, with an
// archive mounted at "/node" that holds one good video, one timing file without its video and one
// damaged video.
class VideoObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Differs in case from "intro.bik" in the archive, so finding it also shows that the
        // lookup ignores case.
        sound.sound = std::make_unique<FakeSound>(events, "Intro.BIK");
        BinkVideo intro;
        intro.frameCount = 10;
        intro.fpsNumerator = 10;
        intro.keyframes = {1, 6};
        testkit::M4BFolder archive;
        archive.AddFile("video/intro.bik", testkit::WriteBinkVideo(intro));
        // Only the timing file exists; there is no "timed.bik" beside it, so the timing can't have
        // come from a container.
        archive.AddFile("video/timed.bik.alt", testkit::WriteAltFile({30, 15, 1, {20, 1}, {}}));
        // Twenty zero bytes, which the reader must reject as a header.
        archive.AddFile("video/broken.bik", std::vector<std::byte>(20));
        ASSERT_TRUE(files.MountExternal(dir.WriteFile("node.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));
        TVClassCatalog catalog;
        RegisterCoreClasses(catalog);
        // Type 7 is the folder the marker tests put in their records. It has to be in the catalog
        // before the registry is filled from it.
        catalog.AddTypeId(7, {"TVFolder", MakeObjectFactory<MarkerFolder>()});
        // Passes the context along with the class, so loaded videos can reach this fixture's sound
        // services.
        OfferVideoClass(catalog, context);
        FillClassRegistry(registry, catalog, true);
    }

    // Wraps the fields as an object of type 41 and lets the registry create it. The result is null
    // if loading fails or the object is not a video, and it is not the caller's to delete.
    TVVideo* Load(const testkit::VideoRecordFields& fields)
    {
        TVStream stream = TVStream::FromBytes(testkit::ObjectRecord(41, testkit::VideoRecord(fields)), "video.bin");
        return dynamic_cast<TVVideo*>(registry.LoadObjectStream("/node/video.bin", stream, TVLoadScope::Node));
    }

    testkit::TempDir dir;
    // Order matters among these members: the scene is built on the events and the registry on the
    // scene and the files. Destruction runs in reverse, so what others refer to goes last.
    TVEventRegistry events;
    TVScene scene{events};
    TM4BFileSystem files;
    TVClassRegistry registry{scene, files};
    FakeSoundServices sound;
    TVTextureContext textures;
    TVVideoContext context{&textures, &sound};
};

TEST_F(VideoObjects, TimingComesFromTheVideoFileOrItsTimingFile)
{
    // Must exist before the first load, or the error about the damaged file would be missed.
    LogCapture log;
    struct Case {
        const char* file;
        std::uint32_t frames;
        double fps;
        std::vector<std::uint32_t> keyframes;
        bool sound;
    };
    const Case cases[] = {
        {"/node/video/intro.bik", 10, 10.0, {1, 6}, true},
        {"/node/video/timed.bik", 30, 15.0, {20, 1}, false},
        // Neither file: no frames, and a range that ends at 0.
        {"/node/video/missing.bik", 0, 0.0, {}, false},
        // A damaged header is logged and leaves the timing empty.
        {"/node/video/broken.bik", 0, 0.0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The byte after the file name is the looping byte, and the 2 comes back as Flag2.
        TVVideo* video = Load({"v", c.file, 0, 1, 2, {}});
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Name(), "v");
        EXPECT_EQ(video->FileName(), c.file);
        EXPECT_EQ(video->FrameCount(), c.frames);
        EXPECT_DOUBLE_EQ(video->Fps(), c.fps);
        EXPECT_EQ(video->Keyframes(), c.keyframes);
        // Frames count from 1, so the start is 1 even for a video without frames. Its range is
        // then 1 to 0, which is empty.
        EXPECT_EQ(video->RangeStart(), 1u);
        EXPECT_EQ(video->RangeEnd(), c.frames);
        EXPECT_EQ(video->RecordLooping(), 0);
        EXPECT_EQ(video->Flag2(), 2);
        // The record's byte decides: this one does not loop.
        EXPECT_FALSE(video->Looping());
        // Only "intro.bik" matches the name of the one sound on offer.
        EXPECT_EQ(video->Sound() != nullptr, c.sound);
    }
    // The sound is looked up by bare file name: "/node/video/intro.bik" is asked for as
    // "intro.bik".
    EXPECT_EQ(sound.looked.front(), "intro.bik");
    EXPECT_NE(log.Text().find("ERROR: Video \"v\": unable to read the header of \"/node/video/broken.bik\""),
              std::string::npos);
}

// Loading once made every video loop, whatever its record said, so a video
// played to its end replayed for ever and a block waiting for its stop
// waited as long.
TEST_F(VideoObjects, TheRecordsLoopingByteDecidesWhetherTheVideoLoops)
{
    // 7 shows that any value other than zero counts as looping, not just 1.
    for (const std::uint8_t looping : {0, 1, 7}) {
        TVVideo* video = Load({"v", "/node/video/intro.bik", looping, 0, 0, {}});
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->Looping(), looping != 0) << int{looping};
        // A range of two frames makes five ticks enough. Play shows 9, the first tick 10 and the
        // second is the stop, so a video that does not loop has ended well before the last tick.
        video->SetRange(9, 10);
        video->Play();
        for (int tick = 0; tick < 5; ++tick)
            video->Advance(0.1);
        EXPECT_EQ(video->IsPlaying(), looping != 0) << int{looping};
    }
}

TEST_F(VideoObjects, FrameMarkersAreTheFoldersFrameVariablesInFrameOrder)
{
    testkit::VideoRecordFields fields{"v", "/node/video/intro.bik", 1, 0, 0, {}};
    // Stored as frames 9, 2, 5, so that the expected order can only come from sorting by frame and
    // not from the file or the names.
    fields.markerObject = {{7, MarkerFolderRecord({{"late", 9}, {"early", 2}, {"middle", 5}})}};
    TVVideo* video = Load(fields);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->MarkerFlag(), 1);
    // The folder holds four entries. The Bool variable is left out because only frame variables
    // become markers.
    ASSERT_EQ(video->FrameMarkers().Count(), 3u);
    EXPECT_EQ(video->FrameMarkers().At(0)->Name(), "early");
    EXPECT_EQ(video->FrameMarkers().At(1)->Name(), "middle");
    EXPECT_EQ(video->FrameMarkers().At(2)->Name(), "late");
}

TEST_F(VideoObjects, DamagedRecordsLoadNothing)
{
    LogCapture log;
    testkit::VideoRecordFields fields{"v", "/node/video/intro.bik", 1, 0, 0, {}};
    // Gives the record a nested object, so that some cuts fall inside the marker folder and not
    // just in the video's own fields.
    fields.markerObject = {{7, MarkerFolderRecord({{"a", 1}})}};
    const std::vector<std::byte> whole = testkit::VideoRecord(fields);
    // Tries each cut short of the whole record, the empty one included.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        TVStream stream = TVStream::FromBytes(
            testkit::ObjectRecord(41, std::span(whole).first(size)), "cut.bin");
        EXPECT_EQ(registry.LoadObjectStream("/node/cut.bin", stream, TVLoadScope::Node), nullptr) << size;
    }
    // A marker object of a type without a class cannot be passed over.
    fields.markerObject = {{99, {}}};
    EXPECT_EQ(Load(fields), nullptr);
    // A failed load must leave nothing half-built in the scene's list.
    EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
    EXPECT_NE(log.Text().find("Unknown type (99)"), std::string::npos);
}

// --- playback -----------------------------------------------------------------------------------

class Listener final : public TVEventTarget {
public:
    explicit Listener(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnFrame(TVBase*, std::int32_t frame) { frames.push_back(frame); }
    void OnStop(TVBase*) { ++stops; }
    void OnMarker(TVBase*, std::int32_t frame) { markers.push_back(frame); }
    std::vector<std::int32_t> frames;
    std::vector<std::int32_t> markers;
    int stops = 0;
};

// Drives a video directly, with no registry and no file. Timing is set by hand, so the sound on
// offer is not looked up unless a test loads a video of its own.
class VideoPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Matches "/node/v.bik", the file that the tests with a loaded video use.
        sound.sound = std::make_unique<FakeSound>(events, "v.bik");
        video.FrameChanged().Add<&Listener::OnFrame>(&listener);
        video.Stopped().Add<&Listener::OnStop>(&listener);
    }
    // Ten frames at 10 fps, key frames 1 and 6.
    void Time(std::uint32_t frames = 10, double fps = 10)
    {
        TVVideoTiming timing;
        timing.frameCount = frames;
        timing.fps = fps;
        timing.frameDuration = FrameDurationOf(fps);
        timing.keyframes = {6, 1};
        // Also makes the range the whole video again, which the tests that never call SetRange
        // depend on: after a change from 10 to 5000 frames, playback runs over all 5000.
        video.SetTiming(timing);
    }

    TVEventRegistry events;
    FakeSoundServices sound;
    TVVideoContext context{nullptr, &sound};
    TVVideo video{events, context, nullptr};
    Listener listener{events};
};

TEST_F(VideoPlayback, FramesAdvanceWithTheClockAndAVideoThatDoesNotLoopStopsAtTheEnd)
{
    Time();
    video.SetRange(3, 5);
    video.Play();
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_EQ(video.CurrentFrame(), 3u);
    // Time adds up across calls. 0.05 s is half a frame of 0.1 s and changes nothing; 0.06 more
    // makes 0.11, which is one step with about 0.01 left over.
    video.Advance(0.05);
    EXPECT_EQ(video.CurrentFrame(), 3u);
    video.Advance(0.06);
    EXPECT_EQ(video.CurrentFrame(), 4u);
    video.Advance(0.1);
    EXPECT_EQ(video.CurrentFrame(), 5u);
    EXPECT_EQ(listener.stops, 0);
    // The last frame is shown for its full duration, and the stop is the step after it. The frame
    // stays at 5 until the video is played again.
    video.Advance(0.1);
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(video.CurrentFrame(), 5u);
    EXPECT_EQ(listener.stops, 1);
    EXPECT_EQ(listener.frames, (std::vector<std::int32_t>{3, 4, 5}));
    // Playing again starts from the range start.
    video.Play();
    EXPECT_EQ(video.CurrentFrame(), 3u);
}

TEST_F(VideoPlayback, ALoopingVideoStartsItsRangeAgainAndRestartsItsSoundAtKeyFrames)
{
    Time();
    video.SetLooping(true);
    video.SetRange(5, 7);
    // Frame 6 is passed twice in the steps below, so the handler is expected to run twice.
    video.AddFrameHandler<&Listener::OnMarker>(6, &listener);
    video.Play();
    // 5 6 7 5 6 7 5: a step is due every 0.1 s.
    for (int i = 0; i < 6; ++i)
        video.Advance(0.1);
    // Play itself reports 5 and the six ticks bring the other six entries.
    EXPECT_EQ(listener.frames, (std::vector<std::int32_t>{5, 6, 7, 5, 6, 7, 5}));
    EXPECT_EQ(listener.markers, (std::vector<std::int32_t>{6, 6}));
    EXPECT_EQ(sound.sound->restarts, 0);  // the sound was not looked up: no file was loaded
    EXPECT_TRUE(video.IsPlaying());
}

TEST_F(VideoPlayback, KeyFramesReachedInPlaybackRestartTheSound)
{
    // The sound of a video is the one its file names; it is found when the
    // video file is, so this video is given one the way loading does.
    testkit::M4BFolder archive;
    BinkVideo bink;
    bink.frameCount = 10;
    bink.fpsNumerator = 10;
    bink.keyframes = {1, 6};
    archive.AddFile("v.bik", testkit::WriteBinkVideo(bink));
    testkit::TempDir dir;
    TVScene scene{events};
    TM4BFileSystem files;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("n.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));
    TVClassRegistry registry{scene, files};
    // A second video beside the fixture's, with a registry through which it can reach the archive.
    // Declared after the registry, so it is destroyed first.
    TVVideo loaded(events, context, &registry);
    // A bare video record without a type id, because LoadFromStream is called on the object itself
    // and no registry has to choose a class.
    TVStream record = TVStream::FromBytes(testkit::VideoRecord({"v", "/node/v.bik", 0, 0, 0, {}}), "v.bin");
    loaded.LoadFromStream(record);
    // The checks below read the counters of this sound, so they mean nothing unless the video
    // really found it.
    ASSERT_EQ(loaded.Sound(), sound.sound.get());

    loaded.SetLooping(false);
    loaded.Play();  // frame 1, a key frame
    EXPECT_EQ(sound.sound->restarts, 1);
    loaded.Advance(0.45);  // frames 2 to 5
    EXPECT_EQ(sound.sound->restarts, 1);
    // 0.05 s was left from the step before. Together that makes 0.15 s: one step to key frame 6,
    // and not as far as 7.
    loaded.Advance(0.1);  // 6
    EXPECT_EQ(sound.sound->restarts, 2);
    // A jump is no playback: the sound is left alone.
    loaded.GotoFrame(1);
    EXPECT_EQ(sound.sound->restarts, 2);
    loaded.Stop();
    EXPECT_EQ(sound.sound->stops, 1);
    EXPECT_FALSE(loaded.IsPlaying());
}

TEST_F(VideoPlayback, ARangeThatStartsAboveItsEndPlaysBackwards)
{
    Time();
    video.SetRange(4, 2);
    video.Play();
    // Three steps: 3, 2 and the stop. In doubles 0.3 / 0.1 comes out just below 3, yet the third
    // step is expected, so the clock can't simply round down.
    video.Advance(0.3);
    EXPECT_EQ(listener.frames, (std::vector<std::int32_t>{4, 3, 2}));
    EXPECT_EQ(listener.stops, 1);
}

TEST_F(VideoPlayback, ZeroRatesHoldTheFrameAndHugeStepsAreBounded)
{
    Time(10, 0);
    EXPECT_EQ(video.FrameDuration(), 0.0);
    video.Play();
    // With a rate of zero no amount of time is worth a frame. The video holds frame 1 and still
    // counts as playing.
    video.Advance(1000.0);
    EXPECT_EQ(video.CurrentFrame(), 1u);
    EXPECT_TRUE(video.IsPlaying());

    // A rate beyond any real one steps at most one pass over the range per call.
    Time(10, 4e9);
    video.SetLooping(true);
    video.Play();
    // Cleared after Play, so that only frames shown by Advance are counted.
    listener.frames.clear();
    video.Advance(0.1);
    // 0.1 s at this rate would be 400 million steps. Ten, the length of the range, are taken.
    EXPECT_EQ(listener.frames.size(), 10u);
    // The rate may change in mid-playback; at zero the next tick shows nothing new.
    video.SetFps(0);
    listener.frames.clear();
    video.Advance(0.1);
    EXPECT_TRUE(listener.frames.empty());

    // And never more than a thousand frames, however long the range.
    Time(5000, 4e9);
    video.Play();
    listener.frames.clear();
    video.Advance(0.1);
    // One pass would be 5000 frames, so here the fixed limit of 1000 applies first.
    EXPECT_EQ(listener.frames.size(), 1000u);
}

TEST_F(VideoPlayback, RangesStayInsideTheVideoAndPausingHoldsIt)
{
    Time();
    // Both ends are pulled into the video: 0 becomes 1, and 50 becomes 10.
    video.SetRange(0, 50);
    EXPECT_EQ(video.RangeStart(), 1u);
    EXPECT_EQ(video.RangeEnd(), 10u);
    video.GotoFrame(40);
    EXPECT_EQ(video.CurrentFrame(), 10u);
    // The jump left the video at frame 10, the end of its range, so Play goes back to frame 1.
    video.Play();
    // Pause is a switch: the first call holds the video and the next one releases it.
    video.Pause();
    EXPECT_TRUE(video.IsPaused());
    // Time that passes during a pause is dropped, not saved up. If it were kept, the 0.1 s after
    // the release would lead to frame 7 and not to frame 2.
    video.Advance(0.5);
    EXPECT_EQ(video.CurrentFrame(), 1u);
    video.Pause();
    video.Advance(0.1);
    EXPECT_EQ(video.CurrentFrame(), 2u);
}

// --- when stops reach their handlers --------------------------------------------------------

// What one video fires, tick by tick: frames as numbers, "S" for a stop, "M<n>"
// for a frame marker, joined by spaces.
class Trace final : public TVEventTarget {
public:
    explicit Trace(TVEventRegistry& events) : TVEventTarget(&events) {}
    // Subscribes to frames and stops only. Markers belong to single frames, so tests add them with
    // AddFrameHandler.
    void Watch(TVVideo& video)
    {
        video.FrameChanged().Add<&Trace::OnFrame>(this);
        video.Stopped().Add<&Trace::OnStop>(this);
    }
    void OnFrame(TVBase*, std::int32_t frame) { Note(std::to_string(frame)); }
    void OnStop(TVBase*) { Note("S"); }
    void OnMarker(TVBase*, std::int32_t frame) { Note("M" + std::to_string(frame)); }
    void Note(const std::string& what) { now += (now.empty() ? "" : " ") + what; }
    // Empties the record as it returns it, so each check sees just what was fired since the one
    // before.
    std::string Take() { return std::exchange(now, {}); }
    std::string now;
};

// Timing without key frames, for tests that build their own video. The duration must agree with
// the rate, and FrameDurationOf also covers a rate of zero.
TVVideoTiming TimingOf(std::uint32_t frames, double fps)
{
    TVVideoTiming timing;
    timing.frameCount = frames;
    timing.fps = fps;
    timing.frameDuration = FrameDurationOf(fps);
    return timing;
}

TEST(VideoStops, StopsReachHandlersOnlyFromTheTicksAdvanceOncePerTick)
{
    struct Case {
        const char* what;
        std::uint32_t frames;
        double fps;
        std::uint32_t start;
        std::uint32_t end;
        bool looping;
        // What Play fires by itself. It is empty where the range starts at frame 1, because the
        // video is there already and the frame does not change.
        const char* atPlay;
        std::vector<const char*> ticks;  // 0.1 s each
        bool playingAfter;
    };
    // A loop fires its stop and its first frame in the same tick, stop first: "S 5". A one-shot
    // video spends the tick on the stop alone and then stays silent.
    const Case cases[] = {
        {"one-shot", 10, 10, 3, 5, false, "3", {"4", "5", "S", "", ""}, false},
        {"loop", 10, 10, 5, 7, true, "5", {"6", "7", "S 5", "6", "7", "S 5"}, true},
        {"backwards", 10, 10, 4, 2, false, "4", {"3", "2", "S", ""}, false},
        {"backward loop", 10, 10, 3, 2, true, "3", {"2", "S 3", "2", "S 3"}, true},
        {"one frame", 10, 10, 4, 4, false, "4", {"S", "", ""}, false},
        // The frame does not change, so no frame event; the stop comes each tick.
        {"one-frame loop", 10, 10, 4, 4, true, "4", {"S", "S", "S"}, true},
        {"no frames", 0, 10, 1, 0, false, "", {"S", "", ""}, false},
        {"no frames, no rate", 0, 0, 1, 0, false, "", {"S", ""}, false},
        {"no frames, looping", 0, 10, 1, 0, true, "", {"S", "S", "S"}, true},
        {"rate 0 holds", 10, 0, 1, 10, false, "", {"", "", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVEventRegistry events;
        // Without textures, sound or manager: playback must work with none of them.
        TVVideoContext context;
        TVVideo video(events, context, nullptr);
        // The timing goes first, because it sets the range to the whole video and SetRange then
        // limits its values to the frame count.
        video.SetTiming(TimingOf(c.frames, c.fps));
        video.SetRange(c.start, c.end);
        video.SetLooping(c.looping);
        Trace trace(events);
        trace.Watch(video);
        video.Play();
        EXPECT_EQ(trace.Take(), c.atPlay);
        for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
            video.Advance(0.1);
            EXPECT_EQ(trace.Take(), c.ticks[tick]) << "tick " << tick;
        }
        EXPECT_EQ(video.IsPlaying(), c.playingAfter);
    }
}

TEST(VideoStops, ALargeStepCrossesEveryMarkerOnceAndStopsOnce)
{
    TVEventRegistry events;
    TVVideoContext context;
    TVVideo video(events, context, nullptr);
    video.SetTiming(TimingOf(10, 10));
    video.SetLooping(true);
    Trace trace(events);
    trace.Watch(video);
    video.AddFrameHandler<&Trace::OnMarker>(3, &trace);
    video.AddFrameHandler<&Trace::OnMarker>(8, &trace);
    video.Play();
    EXPECT_EQ(trace.Take(), "");  // frame 1 already
    // Two frames and a half: 2 and 3 are shown and 0.05 s is carried on. The marker is heard after
    // the frame it belongs to.
    video.Advance(0.25);
    EXPECT_EQ(trace.Take(), "2 3 M3");
    // Five seconds hold fifty frames: one pass over the range is shown.
    video.Advance(5.0);
    // Ten steps from frame 3 lead back to frame 3, with the stop at the turn. Marker 3 fires again
    // because the pass ends on it.
    EXPECT_EQ(trace.Take(), "4 5 6 7 8 M8 9 10 S 1 2 3 M3");
}

TEST(VideoStops, StopPauseAndGotosFireNoStop)
{
    TVEventRegistry events;
    TVVideoContext context;
    TVVideo video(events, context, nullptr);
    video.SetTiming(TimingOf(10, 10));
    Trace trace(events);
    trace.Watch(video);
    video.SetRange(2, 4);
    video.Play();
    // Jumping onto the last frame of the range is not playing past it, so no stop is fired or left
    // waiting.
    video.GotoFrame(4);
    video.Pause();
    video.Pause();
    // A jump is limited by the video's frames and not by the range 2 to 4, so 9 is allowed.
    video.GotoFrame(9);
    video.Stop();
    // These ticks would deliver a stop left waiting by the calls above. None may come.
    for (int tick = 0; tick < 3; ++tick)
        video.Advance(0.1);
    EXPECT_EQ(trace.Take(), "2 4 9");
    EXPECT_FALSE(video.IsPlaying());
    // Stopped at frame 9, beyond its range: playing again starts the range.
    video.Play();
    EXPECT_EQ(trace.Take(), "2");
}

TEST(VideoStops, AStopReachedInACallWaitsForTheNextTick)
{
    struct Case {
        bool looping;
        const char* atCall;
        const char* nextTick;
        bool playingAfter;
    };
    // SetFrame goes to the frame and steps: from the end of the range that
    // step is the stop.
    for (const Case& c : {Case{false, "5", "S", false}, Case{true, "5 3", "S", true}}) {
        TVEventRegistry events;
        TVVideoContext context;
        TVVideo video(events, context, nullptr);
        video.SetTiming(TimingOf(10, 10));
        video.SetRange(3, 5);
        video.SetLooping(c.looping);
        video.Play();
        // Attached after Play, so the frame 3 that Play shows is not part of the record.
        Trace trace(events);
        trace.Watch(video);
        video.SetFrame(5);
        EXPECT_EQ(trace.Take(), c.atCall);
        // The state changes within the call: a one-shot video has already ended here, although its
        // handlers hear of the stop only at the next tick.
        EXPECT_EQ(video.IsPlaying(), c.playingAfter);
        video.Advance(0.01);  // less than a frame: only the waiting stop
        EXPECT_EQ(trace.Take(), c.nextTick);
        // The waiting stop is delivered once and then forgotten.
        video.Advance(0.01);
        EXPECT_EQ(trace.Take(), "");
    }
    // A video that does not play stays at the end of its range.
    TVEventRegistry events;
    TVVideoContext context;
    TVVideo idle(events, context, nullptr);
    idle.SetTiming(TimingOf(10, 10));
    idle.SetRange(3, 5);
    // Goes to 4 and steps on to 5. From 5 the same step has nowhere to go, and since the video is
    // not playing it neither wraps nor ends anything.
    idle.SetFrame(4);
    EXPECT_EQ(idle.CurrentFrame(), 5u);
    idle.SetFrame(5);
    EXPECT_EQ(idle.CurrentFrame(), 5u);
}

// A handler that plays its video again, or steps it past its end, gets one
// stop a tick and never runs inside itself.
class Replayer final : public TVEventTarget {
public:
    // What the handler does on a stop: start the video again, start it and bring about the next
    // stop at once, or destroy it.
    enum class Action : std::uint8_t { Play, StepPastTheEnd, Free };
    Replayer(TVEventRegistry& events, Action action) : TVEventTarget(&events), m_action(action) {}
    void OnStop(TVBase* sender)
    {
        ++stops;
        ++depth;
        // Goes above 1 only if a stop is delivered while an earlier one is still being handled.
        deepest = std::max(deepest, depth);
        auto* video = dynamic_cast<TVVideo*>(sender);
        switch (m_action) {
        case Action::Play: video->Play(); break;
        case Action::StepPastTheEnd:
            video->Play();
            video->SetFrame(video->RangeEnd());
            break;
        // From here on the sender is gone, so the rest of the method may touch only the handler's
        // own members.
        case Action::Free: owned.reset(); break;
        }
        --depth;
    }
    int stops = 0;
    int depth = 0;
    int deepest = 0;
    // Set only for Action::Free; the other tests keep their video on the stack.
    std::unique_ptr<TVVideo> owned;

private:
    Action m_action;
};

TEST(VideoStops, HandlersThatReplayGetOneStopPerTickNeverNested)
{
    struct Case {
        const char* what;
        std::uint32_t frames;
        Replayer::Action action;
    };
    const Case cases[] = {
        {"a video without frames played again", 0, Replayer::Action::Play},
        {"a one-frame video played again", 1, Replayer::Action::Play},
        {"a video stepped past its end", 4, Replayer::Action::StepPastTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVEventRegistry events;
        TVVideoContext context;
        TVVideo video(events, context, nullptr);
        video.SetTiming(TimingOf(c.frames, 10));
        Replayer replayer(events, c.action);
        video.Stopped().Add<&Replayer::OnStop>(&replayer);
        video.Play();
        // Brings about a stop inside the call. It has to wait, so the count is still zero before
        // the first tick.
        video.SetFrame(video.RangeEnd());
        EXPECT_EQ(replayer.stops, 0);
        for (int tick = 1; tick <= 5; ++tick) {
            // Even a step of the clock far beyond the range.
            video.Advance(tick == 3 ? 100.0 : 0.1);
            // Exactly one stop for each tick: a replay inside the handler must not swallow the
            // next stop, and the 100 s step must not add more.
            EXPECT_EQ(replayer.stops, tick);
        }
        EXPECT_EQ(replayer.deepest, 1);
    }
}

TEST(VideoStops, AStopHandlerMayFreeItsVideo)
{
    TVEventRegistry events;
    TVVideoContext context;
    // A looping video would normally go on to its first frame after the stop, so Advance must
    // notice there too that its object no longer exists.
    for (const bool looping : {false, true}) {
        Replayer replayer(events, Replayer::Action::Free);
        replayer.owned = std::make_unique<TVVideo>(events, context, nullptr);
        TVVideo* video = replayer.owned.get();
        video->SetTiming(TimingOf(3, 10));
        video->SetLooping(looping);
        video->Stopped().Add<&Replayer::OnStop>(&replayer);
        video->Play();
        // Frames 2 and 3 take two ticks and the third brings the stop. The loop checks the owner
        // before each call, because the plain pointer dangles once the handler has run.
        for (int tick = 0; tick < 3 && replayer.owned; ++tick)
            video->Advance(0.1);
        EXPECT_EQ(replayer.owned, nullptr);
        EXPECT_EQ(replayer.stops, 1);
    }
}

TEST_F(VideoPlayback, PausingHoldsTheVideosSoundAndReleasingLetsItGoOn)
{
    testkit::M4BFolder archive;
    BinkVideo bink;
    bink.frameCount = 10;
    bink.fpsNumerator = 10;
    archive.AddFile("v.bik", testkit::WriteBinkVideo(bink));
    testkit::TempDir dir;
    TVScene scene{events};
    TM4BFileSystem files;
    ASSERT_TRUE(files.MountExternal(dir.WriteFile("n.m4b", testkit::WriteFolderTableArchive(archive)), "/node"));
    TVClassRegistry registry{scene, files};
    TVVideo loaded(events, context, &registry);
    TVStream record = TVStream::FromBytes(testkit::VideoRecord({"v", "/node/v.bik", 0, 0, 0, {}}), "v.bin");
    loaded.LoadFromStream(record);
    ASSERT_EQ(loaded.Sound(), sound.sound.get());
    struct Pauses final : TVEventTarget {
        explicit Pauses(TVEventRegistry& registry) : TVEventTarget(&registry) {}
        // Keeps the state sent with each change: true when the video is held, false when it is
        // released.
        void OnPause(TVBase*, bool paused) { flags.push_back(paused); }
        std::vector<bool> flags;
    } pauses(events);
    loaded.PauseChanged().Add<&Pauses::OnPause>(&pauses);

    loaded.Play();
    loaded.Pause();
    EXPECT_EQ(sound.sound->pauses, 1);
    EXPECT_EQ(sound.sound->resumes, 0);
    // The time spent paused is lost: 0.1 s after the release the video is at frame 2.
    loaded.Advance(0.5);
    EXPECT_EQ(loaded.CurrentFrame(), 1u);
    loaded.Pause();
    EXPECT_EQ(sound.sound->resumes, 1);
    loaded.Advance(0.1);
    EXPECT_EQ(loaded.CurrentFrame(), 2u);
    EXPECT_EQ(pauses.flags, (std::vector<bool>{true, false}));

    // Paused while stopped, a video plays again unpaused, its sound too.
    loaded.Pause();
    loaded.Stop();
    // Play releases a pause that was still set when the video was stopped. The sound is resumed
    // with it, hence the second resume; otherwise it would stay held.
    loaded.Play();
    EXPECT_FALSE(loaded.IsPaused());
    EXPECT_EQ(sound.sound->pauses, 2);
    EXPECT_EQ(sound.sound->resumes, 2);
}

TEST_F(VideoPlayback, AHandlerMayFreeTheVideoWhileItPlays)
{
    auto owned = std::make_unique<TVVideo>(events, context, nullptr);
    TVVideoTiming timing;
    timing.frameCount = 10;
    timing.fps = 10;
    timing.frameDuration = 0.1;
    owned->SetTiming(timing);
    struct Killer final : TVEventTarget {
        // Holds a reference to the test's own pointer, so resetting it destroys the video while
        // its Advance is still running.
        Killer(TVEventRegistry& registry, std::unique_ptr<TVVideo>& target) : TVEventTarget(&registry), video(target)
        {
        }
        void OnFrame(TVBase*, std::int32_t frame)
        {
            if (frame == 3)
                video.reset();
        }
        std::unique_ptr<TVVideo>& video;
    } killer(events, owned);
    owned->FrameChanged().Add<&Killer::OnFrame>(&killer);
    // Needed for the call because the owner is emptied during it. The pointer must not be used
    // after Advance returns.
    TVVideo* raw = owned.get();
    raw->Play();
    raw->Advance(0.5);  // dies at frame 3; the rest of the step is not taken
    EXPECT_EQ(owned, nullptr);
}

// --- the object base's slots and the video manager ----------------------------------------------

class SlotListener final : public TVEventTarget {
public:
    explicit SlotListener(TVEventRegistry& events) : TVEventTarget(&events) {}
    void OnNotify(TVBase*, std::uint32_t tag) { heard.push_back("notify " + std::to_string(tag)); }
    void OnInt(TVBase*, std::int32_t value, std::uint32_t tag)
    {
        heard.push_back("int " + std::to_string(value) + " " + std::to_string(tag));
    }
    void OnBool(TVBase*, bool flag, std::uint32_t tag)
    {
        heard.push_back(std::string("bool ") + (flag ? "1" : "0") + " " + std::to_string(tag));
    }
    void OnPair(TVBase*, std::int32_t, std::int32_t) { heard.push_back("pair"); }
    std::vector<std::string> heard;
};

TEST(VideoSlots, TheObjectBasesSlotsReachTheVideosOwnEvents)
{
    TVEventRegistry events;
    TVVideoContext context;
    TVVideo video(events, context, nullptr);
    video.SetTiming(TimingOf(3, 10));
    SlotListener listener(events);
    // Called through the base class, as code does that does not know the object is a video.
    TVBase& base = video;
    // Kept in variables because the same bindings are needed again to unsubscribe.
    const auto stop = TVNotifyEvent::Bind<&SlotListener::OnNotify>(&listener, 1);
    const auto start = TVNotifyEvent::Bind<&SlotListener::OnNotify>(&listener, 2);
    const auto frame = TVNotifyIntEvent::Bind<&SlotListener::OnInt>(&listener, 3);
    const auto marker = TVNotifyIntEvent::Bind<&SlotListener::OnInt>(&listener, 4);
    const auto pause = TVNotifyBoolEvent::Bind<&SlotListener::OnBool>(&listener, 5);
    EXPECT_TRUE(base.SubscribeVideoStop(stop));
    EXPECT_TRUE(base.SubscribeVideoStart(start));
    EXPECT_TRUE(base.SubscribeVideoFrameChange(frame));
    EXPECT_TRUE(base.SubscribeVideoFrameMarker(2, marker));
    EXPECT_TRUE(base.SubscribeVideoPause(pause));
    // The subscription is accepted, but nothing done below fires a pair, so "pair" does not show
    // up in the list.
    EXPECT_TRUE(base.SubscribeVideoFramePair(TVNotifyIntPairEvent::Bind<&SlotListener::OnPair>(&listener)));
    video.Play();
    video.Advance(0.1);
    video.Pause();
    video.Pause();
    video.Advance(0.2);
    // Play reports the start but no frame, being at frame 1 already. The last 0.2 s bring frame 3
    // and then the stop.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"notify 2", "int 2 3", "int 2 4", "bool 1 5", "bool 0 5",
                                                        "int 3 3", "notify 1"}));

    listener.heard.clear();
    EXPECT_TRUE(base.UnsubscribeVideoStop(stop));
    EXPECT_TRUE(base.UnsubscribeVideoStart(start));
    EXPECT_TRUE(base.UnsubscribeVideoFrameChange(frame));
    EXPECT_TRUE(base.UnsubscribeVideoFrameMarker(2, marker));
    EXPECT_TRUE(base.UnsubscribeVideoPause(pause));
    // Start, frame changes, marker 2 and a pause are triggered again, and none of them may be
    // heard now.
    video.Play();
    video.Advance(0.1);
    video.Pause();
    video.Advance(1);
    EXPECT_TRUE(listener.heard.empty());

    // Any other object has no such events, and says so.
    TVBase plain(events);
    EXPECT_FALSE(plain.SubscribeVideoStop(stop));
    EXPECT_FALSE(plain.SubscribeVideoFrameChange(frame));
}

TEST(VideoManagerTest, VideosWithAnOptimisationTypeAreListedUntilTheTypeIsZeroOrTheyDie)
{
    TVEventRegistry events;
    // Declared before the videos, so it still exists when they are destroyed and take themselves
    // off its list.
    TVVideoManager manager;
    TVVideoContext context{nullptr, nullptr, &manager};
    TVVideo kept(events, context, nullptr);
    auto dying = std::make_unique<TVVideo>(events, context, nullptr);
    kept.SetOptimizationType(3);
    // Changing from one nonzero type to another must not list the video a second time.
    kept.SetOptimizationType(1);
    dying->SetOptimizationType(2);
    EXPECT_EQ(manager.Videos(), (std::vector<TVVideo*>{&kept, dying.get()}));
    // Destroying a listed video removes it, so the manager holds no pointer to a dead object.
    dying.reset();
    EXPECT_EQ(manager.Videos(), (std::vector<TVVideo*>{&kept}));
    kept.SetOptimizationType(0);
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_EQ(kept.OptimizationType(), 0u);
}

TEST(VideoScene, AdvanceVideosStepsEveryVideoOfTheScene)
{
    TVEventRegistry events;
    TVScene scene{events};
    TVVideoContext context;
    std::vector<TVVideo*> videos;
    // One video in each of two lists, to show that AdvanceVideos looks beyond a single list.
    for (const TVSceneList list : {TVSceneList::Node, TVSceneList::Global}) {
        auto video = std::make_unique<TVVideo>(events, context, nullptr);
        TVVideoTiming timing;
        timing.frameCount = 5;
        timing.fps = 10;
        timing.frameDuration = 0.1;
        video->SetTiming(timing);
        video->Play();
        // Noted before the move: afterwards the scene owns the video and the local pointer is
        // empty.
        videos.push_back(video.get());
        scene.AddObject(std::move(video), list);
    }
    // Two frames at 0.1 s each, from frame 1 to frame 3.
    AdvanceVideos(scene, 0.2);
    for (const TVVideo* video : videos)
        EXPECT_EQ(video->CurrentFrame(), 3u);
}

}  // namespace
}  // namespace vt
