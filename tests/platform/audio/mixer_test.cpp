/*
 * Checks the mixer's output frame by frame, and its syncs, handles and file ownership along with
 * it. Most tests run without a device: WAV files built in memory become streams, time advances
 * when a test renders, and the End syncs note the mixed frame they fire at, so results can be
 * compared exactly. The last tests open SDL's audio output instead, where another thread does the
 * mixing and the tests have to wait for it. Files report their closing to a log that outlives
 * them, which shows that the mixer closes what it was given once, whether the stream was freed,
 * refused or left open.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/sound_lock.h"
#include "testkit/wav_writer.h"

namespace vt::audio {
namespace {

using testkit::Pcm16Bytes;
using testkit::WavFile;

// Atomic because in the device tests a file may be closed on the mixing thread while the test runs
// on its own. The log has to outlive the streams whose files point to it.
struct FileLog {
    std::atomic<int> closes{0};
};

// A file in memory behind the four procedures; `readLimit` makes it shorter
// than what its Length says.
class MemoryFile final : public UserFile {
public:
    // The limit is taken from m_bytes after the move, which works because m_bytes is declared
    // before m_readLimit and so is initialized first. The default limit is the largest size_t and
    // comes down to the whole file.
    MemoryFile(std::vector<std::byte> bytes, FileLog* log = nullptr,
               std::size_t readLimit = std::size_t(-1))
        : m_bytes(std::move(bytes)), m_log(log), m_readLimit(std::min(readLimit, m_bytes.size()))
    {
    }
    void Close() override
    {
        if (m_log != nullptr)
            ++m_log->closes;
    }
    std::uint64_t Length() override { return m_bytes.size(); }
    std::size_t Read(std::span<std::byte> out) override
    {
        // Seek may leave the position beyond the read limit, so the comparison comes first; the
        // unsigned subtraction would wrap otherwise. At the limit the result is 0, which is how
        // the file shows its early end.
        std::size_t n = m_position < m_readLimit ? std::min(out.size(), m_readLimit - m_position) : 0;
        // An empty file may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (n > 0)
            std::memcpy(out.data(), m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    bool Seek(std::uint64_t offset) override
    {
        // Checked against the promised length and not the read limit, so a seek into the part that
        // cannot be read still succeeds. The offset just past the last byte is allowed.
        if (offset > m_bytes.size())
            return false;
        m_position = static_cast<std::size_t>(offset);
        return true;
    }

private:
    std::vector<std::byte> m_bytes;
    FileLog* m_log;
    std::size_t m_readLimit;
    std::size_t m_position = 0;
};

// 0.5 becomes 16384 and -0.25 becomes -8192, both exact, so tests with such values can compare
// floats for equality. The input must stay below 1.0, since 32768 does not fit in 16 bits.
std::int16_t S16(float v) { return static_cast<std::int16_t>(v * 32768.0f); }

std::vector<std::int16_t> Constant(std::size_t samples, float v) { return std::vector<std::int16_t>(samples, S16(v)); }

// Sample i is i * 100, so every frame shows where it came from.
std::vector<std::int16_t> Ramp(std::size_t frames)
{
    // Up to 328 frames fit: sample 327 is 32700, and the next would pass 32767.
    std::vector<std::int16_t> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = static_cast<std::int16_t>(i * 100);
    return v;
}

// What a ramp sample should read as in the output at full volume, computed so that it can be
// compared exactly when no resampling takes place.
float RampValue(std::size_t i) { return static_cast<float>(i * 100) / 32768.0f; }

class MixerTest : public ::testing::Test {
protected:
    // Without a device nothing is mixed until a test calls Render, so the tests decide which frame
    // each step happens at.
    void SetUp() override { ASSERT_TRUE(mixer.Init(OutputMode::NoDevice)); }

    // The samples are interleaved, so with two channels 2000 samples make 1000 frames. The result
    // is 0 if the mixer refuses the file.
    Handle Stream(std::span<const std::int16_t> samples, std::uint32_t channels = 1,
                  std::uint32_t rate = 44100, StreamFlags flags = {}, FileLog* log = nullptr)
    {
        auto file = std::make_unique<MemoryFile>(WavFile(channels, rate, 16, Pcm16Bytes(samples)), log);
        return mixer.StreamCreateFileUser(flags, std::move(file));
    }

    // The output is interleaved stereo whatever the stream's channels: frame i has its left sample
    // at out[2 * i] and its right one at out[2 * i + 1]. Streams and the mixed-frame count go on
    // from one call to the next.
    std::vector<float> Render(std::size_t frames)
    {
        std::vector<float> out(2 * frames);
        EXPECT_EQ(mixer.Render(out), frames);
        return out;
    }

    // Records the output frame and the event of every sync.
    std::vector<std::uint64_t>& RecordSyncs(Handle h)
    {
        mixer.ChannelSetSync(h, SyncType::End, 0, [this](SyncHandle, Handle, SyncEvent event) {
            // Inside a sync the count stands at the frame of the event, not at the end of the
            // rendered block: one Render(350) over a loop of 100 frames records 100, 200 and 300.
            syncFrames.push_back(mixer.MixedFrames());
            syncEvents.push_back(event);
        });
        return syncFrames;
    }

    Mixer mixer;
    // Shared by every stream given to RecordSyncs in a test; clear it before reusing it for a
    // second stream.
    std::vector<std::uint64_t> syncFrames;
    std::vector<SyncEvent> syncEvents;
};

TEST_F(MixerTest, MixesStreamsAtTheirVolumes)
{
    struct Case {
        const char* name;
        std::vector<std::byte> file;
        StreamFlags flags;
        float volume;
        float left, right;
    };
    std::vector<std::int16_t> stereo = {S16(0.5f), S16(-0.25f), S16(0.5f), S16(-0.25f)};
    // Unsigned 8-bit samples have their zero at 128, so 192 is (192 - 128) / 128 = 0.5.
    std::vector<std::uint8_t> eightBit = {192, 192};
    // The mono case expects the average of both sides, (0.5 - 0.25) / 2 = 0.125, on the left and
    // on the right.
    std::vector<Case> cases = {
        {"16-bit mono plays on both sides", WavFile(1, 44100, 16, Pcm16Bytes(Constant(2, 0.5f))), {}, 1.0f, 0.5f, 0.5f},
        {"volume is linear", WavFile(1, 44100, 16, Pcm16Bytes(Constant(2, 0.5f))), {}, 0.25f, 0.125f, 0.125f},
        {"16-bit stereo", WavFile(2, 44100, 16, Pcm16Bytes(stereo)), {}, 1.0f, 0.5f, -0.25f},
        {"stereo mixed down to mono", WavFile(2, 44100, 16, Pcm16Bytes(stereo)), {.mono = true}, 1.0f, 0.125f, 0.125f},
        {"8-bit is unsigned", WavFile(1, 44100, 8, testkit::Pcm8Bytes(eightBit)), {}, 1.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream takes ownership of its file, so it gets a copy of the case's bytes.
        Handle h = mixer.StreamCreateFileUser(c.flags, std::make_unique<MemoryFile>(c.file));
        ASSERT_NE(h, 0u);
        mixer.ChannelSetAttribute(h, Attribute::Volume, c.volume);
        mixer.ChannelPlay(h, true);
        auto out = Render(3);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        EXPECT_EQ(out[2], c.left);
        // Two frames long: the third is silence.
        EXPECT_EQ(out[4], 0.0f);
        mixer.StreamFree(h);
    }
}

TEST_F(MixerTest, SumsStreamsAndAppliesTheGlobalVolume)
{
    // The sum is 0.25 + 0.5 * 0.5 = 0.5. The global volume runs to 10000, so 5000 halves that to
    // 0.25, and 10001 is refused.
    Handle a = Stream(Constant(8, 0.25f));
    Handle b = Stream(Constant(8, 0.5f));
    mixer.ChannelSetAttribute(b, Attribute::Volume, 0.5f);
    mixer.ChannelPlay(a, true);
    mixer.ChannelPlay(b, true);
    EXPECT_EQ(Render(1)[0], 0.5f);
    ASSERT_TRUE(mixer.SetConfig(ConfigOption::GlobalStreamVolume, 5000));
    EXPECT_EQ(Render(1)[0], 0.25f);
    EXPECT_FALSE(mixer.SetConfig(ConfigOption::GlobalStreamVolume, 10001));
    EXPECT_TRUE(mixer.SetConfig(ConfigOption::UpdateThreads, 1));
}

TEST_F(MixerTest, ResamplesLinearlyAndEndsAtTheExactFrame)
{
    // 0, 0.25, 0.5, 0.75 at half the output rate: every other frame lies
    // halfway; past the last frame the last value is held, not faded to 0.
    std::vector<std::int16_t> samples = {0, S16(0.25f), S16(0.5f), S16(0.75f)};
    Handle h = Stream(samples, 1, 22050);
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    auto out = Render(10);
    const float expected[] = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.75f, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
    // Four source frames at half the output rate fill output frames 0 to 7, so the end falls at 8.
    EXPECT_EQ(syncFrames, std::vector<std::uint64_t>{8});
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Stopped);
}

TEST_F(MixerTest, DownsamplesToTheRightNumberOfFrames)
{
    // 4800 frames at 48 kHz last 0.1 s: 4410 output frames.
    Handle h = Stream(Constant(4800, 0.5f), 1, 48000);
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    auto out = Render(4500);
    // 4800 * 44100 / 48000 = 4410, so frame 4409 is the last with sound. The extra 90 frames
    // rendered would show a stream that runs too long.
    EXPECT_EQ(syncFrames, std::vector<std::uint64_t>{4410});
    EXPECT_FLOAT_EQ(out[2 * 4409], 0.5f);
    EXPECT_EQ(out[2 * 4410], 0.0f);
}

TEST_F(MixerTest, LoopsWrapWithoutAGapAndSyncAtEveryWrap)
{
    Handle h = Stream(Ramp(100), 1, 44100, {.loop = true});
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    auto out = Render(350);
    // The modulo catches a missing, doubled or silent frame at a wrap, since it would shift all
    // that follow.
    for (std::size_t i = 0; i < 350; ++i)
        ASSERT_EQ(out[2 * i], RampValue(i % 100)) << "frame " << i;
    EXPECT_EQ(syncFrames, (std::vector<std::uint64_t>{100, 200, 300}));
    EXPECT_EQ(syncEvents, std::vector<SyncEvent>(3, SyncEvent::Wrapped));
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Playing);
    // 350 frames are three full rounds and 50 frames more, at 2 bytes each. The position is
    // counted within the current round, not from the start of play.
    EXPECT_EQ(mixer.ChannelGetPosition(h), 50u * 2);
}

TEST_F(MixerTest, LoopFlagChangedWhilePlaying)
{
    // Cleared: the stream ends at its next wrap.
    Handle looping = Stream(Ramp(100), 1, 44100, {.loop = true});
    RecordSyncs(looping);
    mixer.ChannelPlay(looping, true);
    // Goes past the wrap at 100 and stops halfway through the second round, so the flag is cleared
    // in mid-play.
    Render(150);
    mixer.ChannelSetLooping(looping, false);
    auto out = Render(100);
    // Frame 49 of this block is output frame 199, the last of the second round; the stream then
    // stops and its sync reports Ended at 200.
    EXPECT_EQ(out[2 * 49], RampValue(99));
    EXPECT_EQ(out[2 * 50], 0.0f);
    EXPECT_EQ(syncFrames, (std::vector<std::uint64_t>{100, 200}));
    EXPECT_EQ(syncEvents, (std::vector<SyncEvent>{SyncEvent::Wrapped, SyncEvent::Ended}));
    EXPECT_EQ(mixer.ChannelIsActive(looping), ChannelState::Stopped);

    // Set: a stream made without looping goes round without a gap.
    syncFrames.clear();
    Handle once = Stream(Ramp(100));
    RecordSyncs(once);
    mixer.ChannelPlay(once, true);
    Render(30);
    mixer.ChannelSetLooping(once, true);
    out = Render(100);
    EXPECT_EQ(out[2 * 69], RampValue(99));
    EXPECT_EQ(out[2 * 70], RampValue(0));
    EXPECT_EQ(out[2 * 99], RampValue(29));
    // 250 frames were mixed before this stream started, and its wrap comes after 100 of its own:
    // 250 + 100 = 350.
    EXPECT_EQ(syncFrames, (std::vector<std::uint64_t>{350}));
}

// A sync hears what happened at its frame, whatever was done to the stream
// between that frame and the sync: here an earlier sync pauses it, as the
// main thread may at any moment.
TEST_F(MixerTest, ASyncSaysWhetherTheStreamWrappedWhateverItsStateIsNow)
{
    Handle h = Stream(Ramp(100), 1, 44100, {.loop = true});
    // This sync is set before the recording one and runs before it, so the second finds the stream
    // already paused and still has to be told Wrapped.
    mixer.ChannelSetSync(h, SyncType::End, 0, [&](SyncHandle, Handle ended, SyncEvent) { mixer.ChannelPause(ended); });
    std::vector<ChannelState> stateAtSync;
    mixer.ChannelSetSync(h, SyncType::End, 0, [&](SyncHandle, Handle ended, SyncEvent event) {
        syncEvents.push_back(event);
        stateAtSync.push_back(mixer.ChannelIsActive(ended));
    });
    mixer.ChannelPlay(h, true);
    auto out = Render(150);
    EXPECT_EQ(syncEvents, std::vector<SyncEvent>{SyncEvent::Wrapped});
    EXPECT_EQ(stateAtSync, std::vector<ChannelState>{ChannelState::Paused});
    // The pause takes effect at the wrap, frame 100, inside the block being rendered; the other 50
    // frames stay silent.
    EXPECT_EQ(out[2 * 120], 0.0f);
    // Resumed, it goes on from its start.
    mixer.ChannelPlay(h, false);
    out = Render(10);
    EXPECT_EQ(out[0], RampValue(0));
}

TEST_F(MixerTest, StreamStartedFromASyncFollowsWithoutAGap)
{
    FileLog firstLog;
    Handle first = Stream(Constant(100, 0.25f), 1, 44100, {}, &firstLog);
    // 0 is what a failed creation returns, so the check at the end shows that the sync ran and
    // made its stream.
    Handle second = 0;
    // The voice's way: the end procedure frees the stream that ended and
    // starts the next, all with the sound lock held.
    SoundLock soundLock;
    mixer.ChannelSetSync(first, SyncType::End, 0, [&](SyncHandle, Handle ended, SyncEvent) {
        SoundLockGuard guard(soundLock);
        // The thread that renders already holds this lock, so it must be one that the same thread
        // can take twice; otherwise the test would hang here.
        mixer.StreamFree(ended);
        second = Stream(Constant(50, 0.5f));
        mixer.ChannelPlay(second, true);
    });
    mixer.ChannelPlay(first, true);
    std::vector<float> out;
    {
        // Rendering with the lock held: the sync takes it again.
        SoundLockGuard guard(soundLock);
        out = Render(200);
    }
    for (std::size_t i = 0; i < 200; ++i) {
        // The second stream must begin at frame 100 in the middle of the block: a start put off to
        // the next Render would leave silence here.
        float expected = i < 100 ? 0.25f : i < 150 ? 0.5f : 0.0f;
        ASSERT_EQ(out[2 * i], expected) << "frame " << i;
    }
    EXPECT_EQ(firstLog.closes.load(), 1);
    EXPECT_EQ(mixer.ChannelIsActive(first), ChannelState::Stopped);
    // The first stream is gone, freed in its own sync. The second has ended but still counts,
    // because a stream lives until it is freed.
    EXPECT_EQ(mixer.StreamCount(), 1u);
    EXPECT_NE(second, 0u);
}

TEST_F(MixerTest, PauseKeepsThePlaceAndResumeGoesOnFromIt)
{
    Handle h = Stream(Ramp(300));
    mixer.ChannelPlay(h, true);
    Render(100);
    ASSERT_TRUE(mixer.ChannelPause(h));
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Paused);
    auto paused = Render(50);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float v) { return v == 0.0f; }));
    // 100 frames of 2 bytes; the 50 frames rendered during the pause do not move the position.
    EXPECT_EQ(mixer.ChannelGetPosition(h), 200u);
    mixer.ChannelPlay(h, false);
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Playing);
    EXPECT_EQ(Render(1)[0], RampValue(100));
}

TEST_F(MixerTest, PlayRestartsOrResumes)
{
    Handle h = Stream(Ramp(100));
    mixer.ChannelPlay(h, true);
    Render(40);
    // Stopping keeps the place: play with false goes on at frame 40, while play with true goes
    // back to frame 0.
    mixer.ChannelStop(h);
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Stopped);
    mixer.ChannelPlay(h, false);
    EXPECT_EQ(Render(1)[0], RampValue(40));
    mixer.ChannelPlay(h, true);
    EXPECT_EQ(Render(1)[0], RampValue(0));
    // Played to its end, a resume starts it over.
    Render(200);
    mixer.ChannelPlay(h, false);
    EXPECT_EQ(Render(1)[0], RampValue(0));
}

// Delivers a fixed number of bytes of 16-bit samples at 0.5 and then reports the end, standing in
// for a sound that is produced while it plays.
class CountingFiller final : public StreamFiller {
public:
    explicit CountingFiller(std::uint32_t totalBytes) : m_left(totalBytes) {}
    std::uint32_t Fill(std::span<std::byte> buffer) override
    {
        std::uint32_t n = std::min<std::uint32_t>(m_left, static_cast<std::uint32_t>(buffer.size()));
        std::int16_t value = S16(0.5f);
        // The bound keeps both bytes of a sample within n, even when n is odd.
        for (std::uint32_t i = 0; i + 1 < n; i += 2)
            std::memcpy(buffer.data() + i, &value, 2);
        m_left -= n;
        // The end flag is combined with the byte count, so the last short piece still plays. If
        // the data ends exactly with a buffer, the next call returns the flag with 0 bytes.
        return buffer.size() > n ? (n | kStreamEnded) : n;
    }

private:
    std::uint32_t m_left;
};

TEST_F(MixerTest, UserStreamPlaysWhatItsProcedureDeliversThenEnds)
{
    // 140 bytes are 70 mono frames, so the end is expected at frame 70, in the middle of the
    // block.
    Handle h = mixer.StreamCreate(44100, 1, {}, std::make_unique<CountingFiller>(2 * 70));
    ASSERT_NE(h, 0u);
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    auto out = Render(100);
    EXPECT_EQ(out[2 * 69], 0.5f);
    EXPECT_EQ(out[2 * 70], 0.0f);
    EXPECT_EQ(syncFrames, std::vector<std::uint64_t>{70});
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Stopped);
    // A filler does not say in advance how much it will deliver, so such a stream has no length;
    // the error is NotAvailable and not BadHandle, as the handle is good.
    EXPECT_FALSE(mixer.ChannelGetLength(h).has_value());
    EXPECT_EQ(mixer.ErrorGetCode(), ErrorCode::NotAvailable);
    EXPECT_EQ(mixer.StreamCreate(0, 1, {}, std::make_unique<CountingFiller>(2)), 0u);
    EXPECT_EQ(mixer.StreamCreate(44100, 3, {}, std::make_unique<CountingFiller>(2)), 0u);
}

TEST_F(MixerTest, LengthsAndPositionsConvert)
{
    // 1000 stereo frames at 22050 Hz: 4000 bytes of 16-bit samples.
    Handle h = Stream(Constant(2000, 0.1f), 2, 22050);
    // Lengths and positions count bytes of the source, before resampling: 1000 frames of two
    // 16-bit samples are 4000 bytes.
    EXPECT_EQ(mixer.ChannelGetLength(h), 4000u);
    EXPECT_DOUBLE_EQ(*mixer.ChannelBytes2Seconds(h, 4000), 1000.0 / 22050);
    // Half a second is 11025 frames at the stream's own rate, 4 bytes each. A negative time gives
    // 0.
    EXPECT_EQ(mixer.ChannelSeconds2Bytes(h, 0.5), 11025u * 4);
    EXPECT_EQ(mixer.ChannelSeconds2Bytes(h, -1.0), 0u);
    EXPECT_EQ(mixer.ChannelGetPosition(h), 0u);
    mixer.ChannelPlay(h, true);
    Render(200);
    // 200 output frames use up 100 source frames at half the rate, which is 400 bytes.
    EXPECT_EQ(mixer.ChannelGetPosition(h), 100u * 4);
    // The mono flag halves the frame.
    Handle mono = mixer.StreamCreateFileUser(
        {.mono = true}, std::make_unique<MemoryFile>(WavFile(2, 22050, 16, Pcm16Bytes(Constant(2000, 0.1f)))));
    EXPECT_EQ(mixer.ChannelGetLength(mono), 2000u);
}

TEST_F(MixerTest, ReadsTheWavHeadersItPlaysAndRefusesTheOthers)
{
    // Ten samples make 20 bytes, the length expected of every case that plays.
    auto data = Pcm16Bytes(Constant(10, 0.5f));
    std::vector<std::byte> junk(6, std::byte{7});
    struct Case {
        const char* name;
        std::vector<std::byte> file;
        ErrorCode error;  // Ok: plays, 10 frames long.
    };
    // The defaults describe a plain PCM format chunk of 16 bytes. In the extensible cases the tag
    // is 0xFFFE and sub decides: 1 plays and 3 is refused.
    auto fmt = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::uint32_t size = 16, std::uint16_t sub = 1) {
        return testkit::WavBuilder().Format(tag, channels, rate, bits, size, sub);
    };
    // RIFF pads a chunk of odd length with one byte; a reader that does not skip it looks for the
    // next chunk one byte too early. The two cases with a size beyond the file must be cut to the
    // 20 bytes that are there.
    std::vector<Case> cases = {
        {"canonical", WavFile(1, 44100, 16, data), ErrorCode::Ok},
        {"chunk before fmt", testkit::WavBuilder().Chunk("LIST", junk).Format(1, 1, 44100, 16).Data(data).Build(), ErrorCode::Ok},
        {"odd chunk padded", fmt(1, 1, 44100, 16).Chunk("odd ", std::span(junk).first(3)).Data(data).Build(), ErrorCode::Ok},
        {"data before fmt", testkit::WavBuilder().Data(data).Format(1, 1, 44100, 16).Build(), ErrorCode::Ok},
        {"long fmt chunk", fmt(1, 1, 44100, 16, 18).Data(data).Build(), ErrorCode::Ok},
        {"extensible PCM", fmt(0xFFFE, 1, 44100, 16, 40, 1).Data(data).Build(), ErrorCode::Ok},
        {"size open", fmt(1, 1, 44100, 16).Data(data, 0xFFFFFFFFu).Build(), ErrorCode::Ok},
        {"size past the end", fmt(1, 1, 44100, 16).Data(data, 5000).Build(), ErrorCode::Ok},
        {"not RIFF", std::vector<std::byte>(64, std::byte{'x'}), ErrorCode::Format},
        {"empty", {}, ErrorCode::Format},
        {"24 bits", fmt(1, 1, 44100, 24).Data(data).Build(), ErrorCode::Format},
        {"3 channels", fmt(1, 3, 44100, 16).Data(data).Build(), ErrorCode::Format},
        {"rate 0", fmt(1, 1, 0, 16).Data(data).Build(), ErrorCode::Format},
        {"rate too high", fmt(1, 1, 1000000, 16).Data(data).Build(), ErrorCode::Format},
        {"float samples", fmt(3, 1, 44100, 32).Data(data).Build(), ErrorCode::Format},
        {"extensible float", fmt(0xFFFE, 1, 44100, 16, 40, 3).Data(data).Build(), ErrorCode::Format},
        {"short fmt", fmt(1, 1, 44100, 16, 12).Data(data).Build(), ErrorCode::Format},
        {"no data", fmt(1, 1, 44100, 16).Build(), ErrorCode::Format},
        {"no fmt", testkit::WavBuilder().Data(data).Build(), ErrorCode::Format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileLog log;
        Handle h = mixer.StreamCreateFileUser({}, std::make_unique<MemoryFile>(c.file, &log));
        if (c.error == ErrorCode::Ok) {
            ASSERT_NE(h, 0u);
            EXPECT_EQ(mixer.ChannelGetLength(h), 20u);
            mixer.ChannelPlay(h, true);
            auto out = Render(11);
            // Frame 9 is the last of the ten. Silence at frame 10 shows that no header or chunk
            // bytes are played as samples.
            EXPECT_EQ(out[2 * 9], 0.5f);
            EXPECT_EQ(out[2 * 10], 0.0f);
            mixer.StreamFree(h);
        } else {
            EXPECT_EQ(h, 0u);
            EXPECT_EQ(mixer.ErrorGetCode(), c.error);
        }
        // Holds on both paths: a stream that played closes its file when freed, and a refused file
        // is closed before the create call returns.
        EXPECT_EQ(log.closes.load(), 1);
    }
}

TEST_F(MixerTest, AFileShorterThanItsHeaderEndsWhereItsDataEnds)
{
    // The header promises 100 frames; reads stop after 44 + 60 bytes.
    auto file = WavFile(1, 44100, 16, Pcm16Bytes(Constant(100, 0.5f)));
    Handle h = mixer.StreamCreateFileUser({}, std::make_unique<MemoryFile>(file, nullptr, 44 + 60));
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    auto out = Render(100);
    EXPECT_EQ(out[2 * 29], 0.5f);
    EXPECT_EQ(out[2 * 30], 0.0f);
    // 60 readable bytes are 30 frames, so the sync fires at frame 30 and not at the promised 100.
    EXPECT_EQ(syncFrames, std::vector<std::uint64_t>{30});
}

TEST_F(MixerTest, EmptyLoopingStreamEndsInsteadOfSpinning)
{
    // A wrap in an empty stream gains no frames, so looping would go round forever inside one
    // Render. The stream ends at frame 0 and still fires its sync.
    Handle h = Stream({}, 1, 44100, {.loop = true});
    ASSERT_NE(h, 0u);
    RecordSyncs(h);
    mixer.ChannelPlay(h, true);
    Render(10);
    EXPECT_EQ(syncFrames, std::vector<std::uint64_t>{0});
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Stopped);
}

TEST_F(MixerTest, EveryFileIsClosedExactlyOnce)
{
    FileLog freed, leftOpen, refused;
    Handle a = Stream(Constant(10, 0.1f), 1, 44100, {}, &freed);
    // The handle is dropped on purpose: the mixer still owns this stream, and Free has to close
    // its file.
    Stream(Constant(10, 0.1f), 1, 44100, {}, &leftOpen);
    // Three bytes are too few for a header, so creation fails, but the file was already handed
    // over and must still be closed.
    mixer.StreamCreateFileUser({}, std::make_unique<MemoryFile>(std::vector<std::byte>(3), &refused));
    EXPECT_TRUE(mixer.StreamFree(a));
    EXPECT_FALSE(mixer.StreamFree(a));
    EXPECT_EQ(mixer.ErrorGetCode(), ErrorCode::BadHandle);
    mixer.Free();
    EXPECT_EQ(freed.closes.load(), 1);
    EXPECT_EQ(leftOpen.closes.load(), 1);
    EXPECT_EQ(refused.closes.load(), 1);
    EXPECT_FALSE(mixer.IsInitialized());

    FileLog beforeInit;
    // The fixture's mixer has been freed by now, so this creation is refused as NotInitialized;
    // the file is closed all the same.
    Handle h = mixer.StreamCreateFileUser(
        {}, std::make_unique<MemoryFile>(WavFile(1, 44100, 16, Pcm16Bytes(Constant(4, 0.1f))), &beforeInit));
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(mixer.ErrorGetCode(), ErrorCode::NotInitialized);
    EXPECT_EQ(beforeInit.closes.load(), 1);
}

TEST_F(MixerTest, StaleHandlesFailQuietly)
{
    Handle h = Stream(Constant(10, 0.1f));
    mixer.StreamFree(h);
    // Each call on a freed handle gives its failure value: false, 0, no length, or Stopped for the
    // state.
    EXPECT_FALSE(mixer.ChannelPlay(h, true));
    EXPECT_FALSE(mixer.ChannelSetAttribute(h, Attribute::Volume, 1.0f));
    EXPECT_EQ(mixer.ChannelIsActive(h), ChannelState::Stopped);
    EXPECT_EQ(mixer.ChannelSetSync(h, SyncType::End, 0, [](SyncHandle, Handle, SyncEvent) {}), 0u);
    EXPECT_FALSE(mixer.ChannelGetLength(h).has_value());
    EXPECT_EQ(mixer.ErrorGetCode(), ErrorCode::BadHandle);
    // A new stream never takes the old handle.
    EXPECT_NE(Stream(Constant(10, 0.1f)), h);
}

TEST_F(MixerTest, RemovedSyncsDoNotFire)
{
    Handle h = Stream(Constant(10, 0.1f));
    int fired = 0;
    SyncHandle s = mixer.ChannelSetSync(h, SyncType::End, 0, [&](SyncHandle, Handle, SyncEvent) { ++fired; });
    EXPECT_TRUE(mixer.ChannelRemoveSync(h, s));
    // A second removal finds nothing and says so, and the rendering below runs past the stream's
    // end to show that the sync is gone.
    EXPECT_FALSE(mixer.ChannelRemoveSync(h, s));
    mixer.ChannelPlay(h, true);
    Render(20);
    EXPECT_EQ(fired, 0);
}

// Sets SDL_AUDIODRIVER for one test and puts it back.
class DriverOverride {
public:
    // Declare it before the mixer: the variable has to be set when Init opens the device, and
    // locals are destroyed in reverse, so it is put back after the mixer is gone. It changes the
    // whole process's environment.
    explicit DriverOverride(const char* driver)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride()
    {
        if (m_old)
            setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set, in which case the destructor removes it instead of
    // setting it to an empty string.
    std::optional<std::string> m_old;
};

TEST(MixerDevice, PlaysThroughTheDummyDeviceAndSyncsOnItsOwnThread)
{
    DriverOverride driver("dummy");
    Mixer mixer;
    ASSERT_TRUE(mixer.Init(OutputMode::Device));
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    std::thread::id syncThread;
    // 2205 frames last 50 ms at 44100 Hz, so the sync comes soon; the 20 seconds below only bound
    // the wait when it does not.
    auto file = WavFile(1, 44100, 16, Pcm16Bytes(Constant(2205, 0.5f)));
    Handle h = mixer.StreamCreateFileUser({}, std::make_unique<MemoryFile>(file));
    mixer.ChannelSetSync(h, SyncType::End, 0, [&](SyncHandle, Handle, SyncEvent) {
        // The mutex covers ended and syncThread, which the mixing thread writes and the test
        // thread reads.
        std::lock_guard lock(m);
        ended = true;
        syncThread = std::this_thread::get_id();
        cv.notify_one();
    });
    // The device pulls; Render is for the other mode.
    std::vector<float> buffer(64);
    EXPECT_EQ(mixer.Render(buffer), 0u);
    mixer.ChannelPlay(h, true);
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return ended; }));
    EXPECT_NE(syncThread, std::this_thread::get_id());
    // The device goes on asking for blocks after the stream has ended, so the count may already be
    // higher than 2205.
    EXPECT_GE(mixer.MixedFrames(), 2205u);
    lock.unlock();
    // The sync refers to locals declared after the mixer, which are destroyed before it, so the
    // mixer is freed here while they still exist. The mutex is released first, so no sync could be
    // left waiting for it.
    mixer.Free();
}

TEST(MixerDevice, StreamsComeAndGoFromEveryThread)
{
    // Streams freed by their own syncs on the mixing thread, others freed,
    // paused and changed by this thread while they play: every file closes
    // once, and nothing here waits for a sync.
    DriverOverride driver("dummy");
    Mixer mixer;
    ASSERT_TRUE(mixer.Init(OutputMode::Device));
    constexpr int kStreams = 60;
    FileLog log;
    std::atomic<int> selfFreed{0};
    std::vector<Handle> mine;
    for (int i = 0; i < kStreams; ++i) {
        // The rates run from 22050 to 81050 Hz, so streams are resampled up and down and end at
        // different times.
        auto file = std::make_unique<MemoryFile>(WavFile(1, 22050 + 1000 * i, 16, Pcm16Bytes(Ramp(300))), &log);
        Handle h = mixer.StreamCreateFileUser({.loop = i % 3 == 0}, std::move(file));
        ASSERT_NE(h, 0u);
        // Even streams, 30 of them, free themselves in their sync; the odd ones go to this thread.
        // Each handle thus has one place that frees it.
        if (i % 2 == 0) {
            mixer.ChannelSetSync(h, SyncType::End, 0, [&mixer, &selfFreed](SyncHandle, Handle ended, SyncEvent) {
                // Counts only the calls that really freed a stream, so a sync firing twice for one
                // handle would not raise the number.
                if (mixer.StreamFree(ended))
                    ++selfFreed;
            });
        } else {
            mine.push_back(h);
        }
        mixer.ChannelPlay(h, true);
        mixer.ChannelSetAttribute(h, Attribute::Volume, 0.5f);
    }
    // These calls may meet the stream while it is being mixed, or after it has ended. Their
    // results are not checked, as they depend on timing; the count of closed files is what must
    // come out right.
    for (Handle h : mine) {
        mixer.ChannelPause(h);
        mixer.ChannelSetLooping(h, true);
        mixer.ChannelPlay(h, false);
        mixer.ChannelPlay(h, true);
        mixer.StreamFree(h);
    }
    // The looping ones free themselves at their first wrap, the others at their end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits by looking again every 5 ms, with a deadline so that a lost sync fails the test
    // instead of hanging it.
    while (selfFreed.load() < kStreams / 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(selfFreed.load(), kStreams / 2);
    // Freed before the log is read, so that files still held by the mixer are closed and the count
    // of 60 is final. The log and the counter are also destroyed before the mixer, which must be
    // done with them by then.
    mixer.Free();
    EXPECT_EQ(log.closes.load(), kStreams);
}

TEST(MixerDevice, WithoutADeviceSoundStaysOffQuietly)
{
    // SDL finds no driver of this name, so opening the device fails whatever sound hardware the
    // machine has.
    DriverOverride driver("no-such-driver");
    Mixer mixer;
    EXPECT_FALSE(mixer.Init(OutputMode::Device));
    EXPECT_EQ(mixer.ErrorGetCode(), ErrorCode::NoDevice);
    EXPECT_FALSE(mixer.IsInitialized());
    // After a failed Init the mixer stays usable as an object: creating and playing fail by their
    // return values, and Stop and Free can still be called, so callers need no check of their own.
    EXPECT_EQ(mixer.StreamCreate(44100, 1, {}, std::make_unique<CountingFiller>(2)), 0u);
    EXPECT_FALSE(mixer.ChannelPlay(1, true));
    mixer.Stop();
    mixer.Free();
}

}  // namespace
}  // namespace vt::audio
