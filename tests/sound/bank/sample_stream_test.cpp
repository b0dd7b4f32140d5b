/*
 * Checks how stored PCM, IMA ADPCM and raw WAV bytes become one continuous WAV byte stream, first
 * piece by piece and then through the mixer. The helpers put sample bytes in a memory reader,
 * describe them with Info and drain the stream with ReadAll. ADPCM is lossy, so its output is
 * compared with what the encoder says it decodes to, or with DecodeStoredAdpcm, a second decoder
 * that shares no code with the stream. The mixer tests render without a device and compare frame
 * by frame with the 16-bit sample divided by 32768.
 */
#include "sound/bank/sample_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/audio/mixer.h"
#include "testkit/wav_writer.h"

namespace vt {
namespace {

std::shared_ptr<SampleReader> ReaderOver(std::vector<std::byte> bytes)
{
    return MakeSampleReader(TVStream::FromBytes(std::move(bytes), "sample.bin"));
}

// As 7 is odd, the pattern repeats only after 256 bytes, so data read from a slightly wrong offset
// does not match.
std::vector<std::byte> Numbered(std::size_t n)
{
    std::vector<std::byte> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::byte>(i * 7 + 3);
    return v;
}

// Reads on from the stream's present position and stops at the first read of 0 bytes. A short read
// is not taken for the end, and just the n bytes reported are kept, since the buffer is reused.
// The chunk must not be 0, or the result is empty.
std::vector<std::byte> ReadAll(SampleStream& stream, std::size_t chunk)
{
    std::vector<std::byte> all;
    std::vector<std::byte> buffer(chunk);
    for (;;) {
        std::size_t n = stream.Read(buffer);
        if (n == 0)
            break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return all;
}

// Channel c runs one radian ahead per channel, so swapped channels show up: the first stereo frame
// is 0 and 10097. The peak of 12000 stays well inside 16 bits.
std::vector<std::int16_t> Sine(std::size_t frames, std::uint32_t channels)
{
    std::vector<std::int16_t> v(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::uint32_t c = 0; c < channels; ++c)
            v[i * channels + c] = static_cast<std::int16_t>(12000 * std::sin(0.05 * i + c));
    return v;
}

// IMA ADPCM decoded apart from the stream, from the public algorithm and the
// stored layout: the block header's predictors and step indices, the
// preamble as it is, then the codes high nibble first, a stereo byte holding
// one frame (left high, right low).
std::vector<std::int16_t> DecodeStoredAdpcm(std::span<const std::byte> stored, std::uint32_t channels)
{
    static constexpr int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    auto u8 = [&](std::size_t at) { return std::to_integer<int>(stored[at]); };
    // Little endian. The OR gives 0 to 65535 and the cast brings the sign back: bytes ED FF make
    // 65517, which becomes -19.
    auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(u8(at) | u8(at + 1) << 8); };
    // The left channel's predictor is at byte 16 and its step index at 18; the right channel's are
    // at 20 and 22. For mono the second pair is read but never used.
    int predictor[2] = {s16(16), s16(20)};
    int index[2] = {std::min(u8(18), 88), std::min(u8(22), 88)};
    // The difference is summed from shifted steps, each cut down on its own. A single
    // multiplication would round differently and miss the exact comparison. The step is looked up
    // before the index moves, so a code changes the step of the next code and not its own.
    auto decode = [&](int c, int code) {
        const int step = kSteps[index[c]];
        int diff = step >> 3;
        if (code & 4) diff += step;
        if (code & 2) diff += step >> 1;
        if (code & 1) diff += step >> 2;
        predictor[c] = std::clamp(code & 8 ? predictor[c] - diff : predictor[c] + diff, -32768, 32767);
        index[c] = std::clamp(index[c] + kIndexMoves[code & 7], 0, 88);
        return static_cast<std::int16_t>(predictor[c]);
    };
    std::vector<std::int16_t> out;
    // Ten 16-bit samples per channel, already interleaved: bytes 28 to 47 for mono and 28 to 67
    // for stereo. Codes begin right after them.
    const std::size_t preamble = 20 * channels;
    for (std::size_t at = 28; at < 28 + preamble; at += 2)
        out.push_back(s16(at));
    for (std::size_t at = 28 + preamble; at < stored.size(); ++at) {
        out.push_back(decode(0, u8(at) >> 4));
        // In mono both codes go through channel 0, so one byte holds two successive frames; in
        // stereo the low code has its own predictor and index.
        out.push_back(decode(channels == 2 ? 1 : 0, u8(at) & 15));
    }
    return out;
}

// The struct wants the size second, before channels, bits and rate, while the parameters here put
// it after the bits. The last field stays 0 in all these tests.
SampleStreamInfo Info(SampleFormat format, std::uint32_t channels, std::uint32_t bits, std::uint32_t size,
                      std::uint32_t rate = 22050)
{
    return {format, size, channels, bits, rate, 0};
}

TEST(WavHeader, CarriesTheFormatInItsFields)
{
    struct Case {
        std::uint32_t channels, rate, bits, size;
        std::uint16_t blockAlign;
    };
    // Size 3 with 2-byte frames is no whole number of frames and is written unrounded; size 0
    // still gives a full header.
    for (Case c : {Case{1, 22050, 16, 1000, 2}, Case{2, 44100, 16, 8, 4}, Case{2, 11025, 8, 3, 2}, Case{1, 8000, 8, 0, 1}}) {
        WavHeader h = BuildPcmWavHeader(c.channels, c.rate, c.bits, c.size);
        TVStream s(h, "header");
        EXPECT_EQ(std::memcmp(h.data(), "RIFF", 4), 0);
        s.Seek(4);
        // The RIFF size counts all that follows its own field: the 44-byte header less 8, plus the
        // data. For 1000 data bytes that is 1036.
        EXPECT_EQ(s.ReadU32(), c.size + 36);
        s.Seek(20);
        // Format tag 1 is PCM. The reads from here run on without seeks: channels at 22, rate at
        // 24, bytes per second at 28, block size at 32 and bits at 34.
        EXPECT_EQ(s.ReadU16(), 1);
        EXPECT_EQ(s.ReadU16(), c.channels);
        EXPECT_EQ(s.ReadU32(), c.rate);
        EXPECT_EQ(s.ReadU32(), c.rate * c.blockAlign);
        EXPECT_EQ(s.ReadU16(), c.blockAlign);
        EXPECT_EQ(s.ReadU16(), c.bits);
        EXPECT_EQ(std::memcmp(h.data() + 36, "data", 4), 0);
        s.Seek(40);
        EXPECT_EQ(s.ReadU32(), c.size);
    }
    // ADPCM's header describes the decoded form: (148 - 48) * 4 + 20 bytes.
    WavHeader adpcm = BuildAdpcmWavHeader(1, 22050, 148);
    TVStream s(adpcm, "adpcm");
    s.Seek(40);
    EXPECT_EQ(s.ReadU32(), 420u);
    s.Seek(34);
    // The header gives 16 bits and not the 4 of a stored code, as the reader of this WAV gets
    // decoded samples.
    EXPECT_EQ(s.ReadU16(), 16);
}

TEST(AdpcmDecode, StepsAsWorkedOutByHand)
{
    struct Step {
        std::uint8_t code;
        std::int16_t sample;
        std::int32_t index;
    };
    // From predictor 0 and step 7: code 7 adds 0 + 7 + 3 + 1 = 11; code F
    // (step 16) takes 2 + 16 + 8 + 4 = 30; code 0 (step 34) adds 4; code 8
    // (step 31) takes 3; code 3 (step 28) adds 3 + 14 + 7 = 24.
    const Step steps[] = {{0x7, 11, 8}, {0xF, -19, 16}, {0x0, -15, 15}, {0x8, -18, 14}, {0x3, 6, 13}};
    AdpcmChannelState state;
    for (const Step& step : steps) {
        EXPECT_EQ(DecodeAdpcmNibble(state, step.code), step.sample) << int(step.code);
        EXPECT_EQ(state.stepIndex, step.index);
    }

    // The fields are predictor, step index and the step belonging to that index. Code 7 adds 4095
    // + 32767 + 16383 + 8191 = 61436, and 93436 is clamped to 32767; the index would reach 96 and
    // stays at 88.
    AdpcmChannelState high{32000, 88, 32767};
    EXPECT_EQ(DecodeAdpcmNibble(high, 0x7), 32767);
    EXPECT_EQ(high.stepIndex, 88);
    AdpcmChannelState low{-32000, 88, 32767};
    EXPECT_EQ(DecodeAdpcmNibble(low, 0xF), -32768);
    // Code 1 adds 7 >> 2 = 1 and would move the index to -1, so it is held at 0.
    AdpcmChannelState floor;
    EXPECT_EQ(DecodeAdpcmNibble(floor, 0x1), 1);
    EXPECT_EQ(floor.stepIndex, 0);
}

TEST(AdpcmDecode, HighNibbleFirstAndStereoInterleavedByByte)
{
    const std::byte codes[] = {std::byte{0x7F}};
    std::int16_t out[2];
    std::array<AdpcmChannelState, 2> mono{};
    // Mono runs both codes through one state: 7 gives 11, then F starts from 11 at step 16 and
    // gives -19.
    DecodeAdpcmCodes(codes, 1, mono, out);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], -19);
    std::array<AdpcmChannelState, 2> stereo{};
    // In stereo F goes to a fresh right channel at step 7, so it takes 0 + 7 + 3 + 1 = 11 from 0.
    DecodeAdpcmCodes(codes, 2, stereo, out);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], -11);
}

TEST(PcmSampleStream, PutsTheHeaderBeforeTheData)
{
    auto data = Numbered(1000);
    PcmSampleStream stream(ReaderOver(data), Info(SampleFormat::Pcm, 1, 16, 1000));
    EXPECT_EQ(stream.GetLength(), 1044u);
    // The read spans the seam: 14 bytes are left of the 44-byte header and the other 6 are the
    // first of the data.
    ASSERT_TRUE(stream.Seek(30));
    std::vector<std::byte> buffer(20);
    ASSERT_EQ(stream.Read(buffer), 20u);
    WavHeader header = BuildPcmWavHeader(1, 22050, 16, 1000);
    EXPECT_EQ(std::memcmp(buffer.data(), header.data() + 30, 14), 0);
    EXPECT_EQ(std::memcmp(buffer.data() + 14, data.data(), 6), 0);
    // A seek into the data reads from there; past the end nothing comes.
    ASSERT_TRUE(stream.Seek(44 + 990));
    EXPECT_EQ(stream.Read(buffer), 10u);
    EXPECT_EQ(buffer[0], data[990]);
    // A seek past the end succeeds and only the read comes back empty, unlike a position that does
    // not fit 32 bits.
    ASSERT_TRUE(stream.Seek(5000));
    EXPECT_EQ(stream.Read(buffer), 0u);
    // Cut to 32 bits this position would be 0 and pass for a rewind, so it must be refused before
    // it is narrowed.
    EXPECT_FALSE(stream.Seek(std::uint64_t{1} << 33));
}

TEST(AdpcmSampleStream, DeliversHeaderPreambleAndDecodedCodes)
{
    for (std::uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        auto encoded = testkit::EncodeAdpcm(channels, Sine(410, channels));
        auto size = static_cast<std::uint32_t>(encoded.stored.size());
        AdpcmSampleStream stream(ReaderOver(encoded.stored), Info(SampleFormat::ImaAdpcm, channels, 16, size));
        EXPECT_EQ(stream.GetLength(), AdpcmDecodedSize(channels, size) + 44);
        // Length and content are checked apart: the size assert comes first so that the
        // comparisons below stay inside the buffer.
        auto all = ReadAll(stream, 1000);
        ASSERT_EQ(all.size(), stream.GetLength());
        WavHeader header = BuildAdpcmWavHeader(channels, 22050, size);
        EXPECT_EQ(std::memcmp(all.data(), header.data(), 44), 0);
        auto pcm = testkit::Pcm16Bytes(encoded.decoded);
        ASSERT_EQ(all.size() - 44, pcm.size());
        EXPECT_EQ(std::memcmp(all.data() + 44, pcm.data(), pcm.size()), 0);

        // A rewind to the start decodes the same again.
        ASSERT_TRUE(stream.Seek(0));
        // The rewind has to restore predictor and step index from the block header. The other read
        // size also shows that the result does not depend on how the reads are cut.
        EXPECT_EQ(ReadAll(stream, 333), all);
    }
}

// Whatever size the reads come in, odd ones included, the stream delivers
// every byte of the decoded sample and ends only at its end.
TEST(AdpcmSampleStream, ServesReadsOfEverySize)
{
    for (std::uint32_t channels : {1u, 2u}) {
        auto encoded = testkit::EncodeAdpcm(channels, Sine(1001, channels));
        auto size = static_cast<std::uint32_t>(encoded.stored.size());
        AdpcmSampleStream whole(ReaderOver(encoded.stored), Info(SampleFormat::ImaAdpcm, channels, 16, size));
        const auto expected = ReadAll(whole, 1 << 16);
        // Without this, a stream that always ended early would agree with itself in the
        // comparisons below.
        ASSERT_EQ(expected.size(), whole.GetLength());
        // One code byte decodes to 4 output bytes, so reads of 1, 2, 3, 5, 6, 7 and 10 end inside
        // it, and the rest must be kept for the next read. The larger sizes end at such places
        // too: 441 bytes of mono are 64 of header and preamble, 94 whole code bytes and 1 byte
        // more.
        for (std::size_t chunk : {1u, 2u, 3u, 5u, 6u, 7u, 10u, 441u, 882u, 4094u}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, reads of " << chunk);
            AdpcmSampleStream stream(ReaderOver(encoded.stored), Info(SampleFormat::ImaAdpcm, channels, 16, size));
            EXPECT_EQ(ReadAll(stream, chunk), expected);
            // After a rewind nothing of the last read is left over.
            ASSERT_TRUE(stream.Seek(0));
            std::vector<std::byte> odd(chunk);
            // A single read that may leave decoded bytes waiting. The seek has to drop them, or
            // they would come out before the header.
            stream.Read(odd);
            ASSERT_TRUE(stream.Seek(0));
            EXPECT_EQ(ReadAll(stream, chunk), expected);
        }
    }
}

TEST(AdpcmSampleStream, MonoLengthCountsFourBytesPerCodeByte)
{
    // 28 + 20 + 100 stored bytes: 400 + 44 + 20.
    AdpcmSampleStream stream(ReaderOver(std::vector<std::byte>(148)), Info(SampleFormat::ImaAdpcm, 1, 16, 148));
    EXPECT_EQ(stream.GetLength(), 464u);
}

TEST(AdpcmSampleStream, OnlyRewindsToItsStart)
{
    auto encoded = testkit::EncodeAdpcm(1, Sine(400, 1));
    auto size = static_cast<std::uint32_t>(encoded.stored.size());
    AdpcmSampleStream stream(ReaderOver(encoded.stored), Info(SampleFormat::ImaAdpcm, 1, 16, size));
    std::vector<std::byte> buffer(200);
    // Two reads reach position 400: 64 bytes of header and preamble, then 84 code bytes decoded to
    // 336.
    stream.Read(buffer);
    stream.Read(buffer);
    const std::uint32_t here = stream.Position();
    // Anywhere past the preamble but here would need a decoder state that
    // does not exist.
    EXPECT_FALSE(stream.Seek(here + 100));
    // Position 200 was passed between the two reads, yet no state was kept for it.
    EXPECT_FALSE(stream.Seek(200));
    EXPECT_TRUE(stream.Seek(here));
    EXPECT_EQ(stream.Position(), here);
    // Position 50 lies in the preamble, bytes 44 to 63 of the output, which is copied and needs no
    // decoder state.
    EXPECT_TRUE(stream.Seek(50));
    EXPECT_EQ(stream.Position(), 50u);
}

TEST(AdpcmSampleStream, BlockHeaderStepIndexAbove88IsTaken88)
{
    std::vector<std::byte> stored(28 + 20 + 1);
    // Byte 18 is the left step index. The step table has 89 entries, so 200 taken as it is would
    // index past its end.
    stored[18] = std::byte{200};
    // The only code byte, which holds code 1 and then code 0.
    stored[48] = std::byte{0x10};
    AdpcmSampleStream stream(ReaderOver(stored), Info(SampleFormat::ImaAdpcm, 1, 16, 49));
    std::vector<std::byte> all = ReadAll(stream, 64);
    ASSERT_EQ(all.size(), 44u + 20 + 4);
    std::int16_t samples[2];
    std::memcpy(samples, all.data() + 64, 4);
    // Step 32767: code 1 adds 4095 + 8191; then step 29794, code 0 adds 3724.
    EXPECT_EQ(samples[0], 12286);
    EXPECT_EQ(samples[1], 16010);
}

TEST(AdpcmSampleStream, ATruncatedSampleDeliversOnlyWhatIsThere)
{
    auto encoded = testkit::EncodeAdpcm(1, Sine(1000, 1));
    auto size = static_cast<std::uint32_t>(encoded.stored.size());
    // The node claims all of it; the file holds 48 + 150 bytes, so the second
    // read of 100 code bytes finds only 50.
    auto cut = std::vector<std::byte>(encoded.stored.begin(), encoded.stored.begin() + 48 + 150);
    AdpcmSampleStream stream(ReaderOver(cut), Info(SampleFormat::ImaAdpcm, 1, 16, size));
    std::vector<std::byte> buffer(400);
    // Takes exactly the header and preamble, so that the next read starts on a code byte.
    ASSERT_EQ(stream.Read(std::span(buffer).first(64)), 64u);
    ASSERT_EQ(stream.Read(buffer), 400u);
    EXPECT_EQ(stream.Read(buffer), 200u);
    // The buffer still held samples from the read before, so zeros here show that the unused part
    // was cleared.
    EXPECT_TRUE(std::all_of(buffer.begin() + 200, buffer.end(), [](std::byte b) { return b == std::byte{0}; }));
    EXPECT_EQ(stream.Read(buffer), 0u);

    AdpcmSampleStream full(ReaderOver(encoded.stored), Info(SampleFormat::ImaAdpcm, 1, 16, size));
    auto expected = ReadAll(full, 1000);
    stream.Seek(0);
    auto got = ReadAll(stream, 400);
    // The 150 code bytes present give 600 output bytes, after 44 of header and 20 of preamble.
    ASSERT_EQ(got.size(), 64u + 600);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin()));
}

TEST(RawSampleStream, PassesTheBytesAndZeroFillsPastThem)
{
    auto data = Numbered(10);
    // Channels and bits can be 0, because raw data brings its own WAV header.
    RawSampleStream stream(ReaderOver(data), Info(SampleFormat::Raw, 0, 0, 10));
    std::vector<std::byte> buffer(16, std::byte{0xAA});
    ASSERT_TRUE(stream.Seek(0));
    // The count covers real bytes alone, though the whole buffer is written: the AA fill at the
    // end has turned to zero.
    EXPECT_EQ(stream.Read(buffer), 10u);
    EXPECT_EQ(std::memcmp(buffer.data(), data.data(), 10), 0);
    EXPECT_EQ(buffer[15], std::byte{0});
    ASSERT_TRUE(stream.Seek(4));
    EXPECT_EQ(stream.Read(buffer), 6u);
    EXPECT_EQ(buffer[0], data[4]);
}

TEST(OpenSampleStream, RefusesWhatCannotPlay)
{
    auto reader = ReaderOver(std::vector<std::byte>(200));
    struct Case {
        SampleStreamInfo info;
        bool opens;
        bool seekable;
    };
    // The sizes sit at the limits. ADPCM needs its 28-byte header and 20 bytes per channel, so 48
    // opens for mono while 47, and 67 for stereo, do not. PCM of FFFFFFF0 bytes plus a 44-byte
    // header would wrap to 28 in 32 bits, and 7FFFFFFF ADPCM bytes decode to about four times as
    // many. NoData does open, but as a stream that cannot be seeked.
    const Case cases[] = {
        {Info(SampleFormat::Pcm, 1, 16, 100), true, true},
        {Info(SampleFormat::Pcm, 2, 8, 100), true, true},
        {Info(SampleFormat::Pcm, 1, 24, 100), false, false},
        {Info(SampleFormat::Pcm, 1, 4, 100), false, false},
        {Info(SampleFormat::Pcm, 3, 16, 100), false, false},
        {Info(SampleFormat::Pcm, 1, 16, 0xFFFFFFF0u), false, false},
        {Info(SampleFormat::ImaAdpcm, 1, 16, 48), true, true},
        {Info(SampleFormat::ImaAdpcm, 1, 16, 47), false, false},
        {Info(SampleFormat::ImaAdpcm, 2, 16, 67), false, false},
        {Info(SampleFormat::ImaAdpcm, 0, 16, 100), false, false},
        {Info(SampleFormat::ImaAdpcm, 1, 16, 0x7FFFFFFF), false, false},
        {Info(SampleFormat::Raw, 0, 0, 100), true, true},
        {Info(SampleFormat::NoData, 1, 16, 100), true, false},
        {Info(static_cast<SampleFormat>(9), 1, 16, 100), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.info.format) * 1000 + c.info.bitsPerSample);
        OpenedSampleStream opened = OpenSampleStream(c.info, reader);
        EXPECT_EQ(opened.stream != nullptr, c.opens);
        // The error text is empty exactly when a stream is returned, so a caller may test either
        // one.
        EXPECT_EQ(opened.error.empty(), c.opens);
        if (opened.stream) {
            EXPECT_EQ(opened.stream->Seek(0), c.seekable);
        }
    }
    // No reader: an empty stream, which nothing can be played from.
    OpenedSampleStream none = OpenSampleStream(Info(SampleFormat::Pcm, 1, 16, 100), nullptr);
    ASSERT_TRUE(none.stream);
    EXPECT_FALSE(none.stream->Seek(0));
    // An ADPCM stream made directly from too little data cannot be seeked either.
    AdpcmSampleStream small(reader, Info(SampleFormat::ImaAdpcm, 1, 16, 30));
    EXPECT_FALSE(small.Seek(0));
}

TEST(SilenceStream, DeliversItsDurationInZeroBytesThenEnds)
{
    SilenceStream one(1.0f);
    // One second at 44100 frames of 2 bytes.
    EXPECT_EQ(one.TotalBytes(), 88200u);
    std::vector<std::byte> buffer(4096, std::byte{1});
    std::uint64_t total = 0;
    int calls = 0;
    std::uint32_t answer = 0;
    do {
        answer = one.Fill(buffer);
        // The answer carries the byte count and the end flag in one number, so the flag must be
        // masked off before adding.
        total += answer & ~audio::kStreamEnded;
        ++calls;
    } while ((answer & audio::kStreamEnded) == 0);
    EXPECT_EQ(total, 88200u);
    // 21 full buffers make 86016 bytes; the 22nd call delivers the last 2184 together with the end
    // flag.
    EXPECT_EQ(calls, 22);
    EXPECT_EQ(answer & ~audio::kStreamEnded, 88200u - 21 * 4096);
    EXPECT_EQ(buffer[0], std::byte{0});

    // An ask of exactly what is left is not yet the end.
    SilenceStream exact(100.0f / 44100);
    std::vector<std::byte> two(200);
    EXPECT_EQ(exact.Fill(two), 200u);
    // The end then comes as the flag alone, with no bytes.
    EXPECT_EQ(exact.Fill(two), audio::kStreamEnded);
    EXPECT_EQ(SilenceStream(-1.0f).TotalBytes(), 0u);
}

// The streams through the mixer: what it mixes is what the sample holds,
// and again after each rewind.
TEST(SampleStreamsInTheMixer, PlayAsTheirDataSays)
{
    audio::Mixer mixer;
    ASSERT_TRUE(mixer.Init(audio::OutputMode::NoDevice));
    auto sine = Sine(600, 1);
    auto encoded = testkit::EncodeAdpcm(1, sine);
    struct Case {
        const char* name;
        SampleStreamInfo info;
        std::vector<std::byte> data;
        std::vector<std::int16_t> expected;
    };
    std::vector<Case> cases = {
        {"PCM", Info(SampleFormat::Pcm, 1, 16, 1200, 44100), testkit::Pcm16Bytes(sine), sine},
        {"ADPCM", Info(SampleFormat::ImaAdpcm, 1, 16, static_cast<std::uint32_t>(encoded.stored.size()), 44100),
         encoded.stored, encoded.decoded},
        {"raw WAV", Info(SampleFormat::Raw, 0, 0, 1244), testkit::WavFile(1, 44100, 16, testkit::Pcm16Bytes(sine)),
         sine},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedSampleStream opened = OpenSampleStream(c.info, ReaderOver(c.data));
        ASSERT_TRUE(opened.stream);
        // Looping, so that the mixer rewinds each stream to its start once.
        audio::Handle h = mixer.StreamCreateFileUser({.loop = true, .mono = true}, std::move(opened.stream));
        ASSERT_NE(h, 0u);
        mixer.ChannelPlay(h, true);
        // Taken from the expected samples and not from the sine, as the encoder decides how many
        // frames come back.
        const std::size_t n = c.expected.size();
        std::vector<float> out(2 * 2 * n);
        mixer.Render(out);
        for (std::size_t i = 0; i < 2 * n; ++i)
            ASSERT_EQ(out[2 * i], c.expected[i % n] / 32768.0f) << "frame " << i;
        mixer.StreamFree(h);
    }
}

// Long ADPCM samples through the mixer, rendered whole in frame ticks of an
// odd number of frames, as the program renders them: each plays for its full
// length, sample for sample as the stored bytes decode, and a looping one
// wraps to its start after its last frame.
TEST(SampleStreamsInTheMixer, LongAdpcmSamplesPlayWhole)
{
    // Mixer and samples share this rate, so nothing is resampled and frames can be compared one to
    // one.
    constexpr std::uint32_t kRate = 22050;
    // A mono tick takes 882 bytes, which is 220 code bytes and a half, so every other tick begins
    // inside a decoded code byte.
    constexpr std::size_t kTick = 441;
    struct Case {
        const char* name;
        std::uint32_t channels;
        std::size_t frames;
        bool loop;
    };
    const Case cases[] = {
        {"mono, 3 s", 1, 3 * kRate, false},
        {"mono, 3 s, looping", 1, 3 * kRate, true},
        {"stereo, 2 s", 2, 2 * kRate + 1, false},
        {"stereo, 2 s, looping", 2, 2 * kRate + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mixer for each case starts its frame count at 0, so the end positions below are
        // plain frame numbers.
        audio::Mixer mixer;
        ASSERT_TRUE(mixer.Init(audio::OutputMode::NoDevice, kRate));
        auto encoded = testkit::EncodeAdpcm(c.channels, Sine(c.frames, c.channels));
        const std::vector<std::int16_t> reference = DecodeStoredAdpcm(encoded.stored, c.channels);
        const std::size_t frames = reference.size() / c.channels;
        // The encoder may add frames but must not lose any; the length that counts from here on is
        // the decoded one.
        ASSERT_GE(frames, c.frames);
        auto info = Info(SampleFormat::ImaAdpcm, c.channels, 16, static_cast<std::uint32_t>(encoded.stored.size()),
                         kRate);
        OpenedSampleStream opened = OpenSampleStream(info, ReaderOver(encoded.stored));
        ASSERT_TRUE(opened.stream);
        audio::Handle h = mixer.StreamCreateFileUser({.loop = c.loop}, std::move(opened.stream));
        ASSERT_NE(h, 0u);
        std::vector<std::uint64_t> ends;
        mixer.ChannelSetSync(h, audio::SyncType::End, 0,
                             [&](audio::SyncHandle, audio::Handle, audio::SyncEvent) { ends.push_back(mixer.MixedFrames()); });
        mixer.ChannelPlay(h, true);

        // Two and a half passes hold exactly two ends. Without a loop, three more ticks show that
        // silence follows the last frame.
        const std::size_t rendered = c.loop ? frames * 2 + frames / 2 : frames + 3 * kTick;
        std::vector<float> out;
        std::vector<float> tick(2 * kTick);
        while (out.size() < 2 * rendered) {
            mixer.Render(tick);
            out.insert(out.end(), tick.begin(), tick.end());
        }
        for (std::size_t i = 0; i < rendered; ++i) {
            const bool playing = c.loop || i < frames;
            const std::size_t at = (i % frames) * c.channels;
            const float left = playing ? reference[at] / 32768.0f : 0.0f;
            // For mono this is the same sample as on the left, as a mono stream sounds on both
            // sides; for stereo it is the second of the pair.
            const float right = playing ? reference[at + c.channels - 1] / 32768.0f : 0.0f;
            ASSERT_EQ(out[2 * i], left) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], right) << "frame " << i;
        }
        if (c.loop)
            EXPECT_EQ(ends, (std::vector<std::uint64_t>{frames, 2 * frames}));
        else
            EXPECT_EQ(ends, (std::vector<std::uint64_t>{frames}));
    }
}

}  // namespace
}  // namespace vt
