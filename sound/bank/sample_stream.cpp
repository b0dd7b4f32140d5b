/*
 * Presents stored samples as byte streams that can be read and sought, mostly in the form of a WAV
 * file. OpenSampleStream checks the sample's description and picks the stream class. The public
 * Seek and Read guard against a missing reader and exceptions, then call the class's SeekTo and
 * ReadBytes, which fetch data through ReadData and keep m_position (in the delivered stream) and
 * m_filePosition (in the source) in step. PCM gets a header put in front, ADPCM is decoded to
 * 16-bit PCM on the way, and raw data passes unchanged.
 */
#include "sound/bank/sample_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vt {
namespace {

constexpr std::array<std::int32_t, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Indexed by the whole four-bit code; the sign bit makes no difference, so both halves are equal.
// Small codes shrink the step slowly, large ones raise it fast.
constexpr std::array<std::int32_t, 16> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                      -1, -1, -1, -1, 2, 4, 6, 8};

constexpr std::int32_t kMaxStepIndex = 88;
// Lengths, headers included, must fit the 32 bits of a WAV header.
constexpr std::uint64_t kMaxStreamLength = std::numeric_limits<std::uint32_t>::max();

bool AdpcmSizeIsPlayable(std::uint32_t channels, std::uint32_t storedSize)
{
    // The size test must come before the subtraction below, which is unsigned and would wrap.
    if ((channels != 1 && channels != 2) || storedSize < AdpcmSkipSize(channels))
        return false;
    // Each code byte holds two codes and each code becomes a 16-bit sample, hence the factor 4.
    // The sum is made in 64 bits so that a large size is seen as too long instead of wrapping.
    std::uint64_t decoded = std::uint64_t{storedSize - AdpcmSkipSize(channels)} * 4 +
                            AdpcmPreambleSize(channels) + kWavHeaderSize;
    return decoded <= kMaxStreamLength;
}

// The Put helpers copy in the machine's byte order; WAV fields are little-endian, so the machine
// must be too.
void PutU32(WavHeader& h, std::size_t at, std::uint32_t v) { std::memcpy(h.data() + at, &v, 4); }
void PutU16(WavHeader& h, std::size_t at, std::uint16_t v) { std::memcpy(h.data() + at, &v, 2); }
// The array of 5 is a four-letter literal with its terminator, which is not copied.
void PutId(WavHeader& h, std::size_t at, const char (&id)[5]) { std::memcpy(h.data() + at, id, 4); }

// Holds a TVStream of its own and reads from its bytes by offset, so reads do not depend on a
// current position in the stream.
class StreamSampleReader final : public SampleReader {
public:
    explicit StreamSampleReader(const TVStream& stream) : m_stream(stream) {}
    std::uint64_t Size() const override { return m_stream.Size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override
    {
        auto bytes = m_stream.Bytes();
        if (offset >= bytes.size())
            return 0;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes.size() - offset));
        if (n > 0)
            std::memcpy(out.data(), bytes.data() + offset, n);
        return n;
    }

private:
    TVStream m_stream;
};

AdpcmChannelState StateFrom(std::int16_t predictor, std::uint8_t stepIndex)
{
    AdpcmChannelState s;
    s.predictor = predictor;
    // The index comes from a byte in the file and may be up to 255, while the table ends at 88.
    s.stepIndex = std::min<std::int32_t>(stepIndex, kMaxStepIndex);
    s.step = kStepTable[static_cast<std::size_t>(s.stepIndex)];
    return s;
}

}  // namespace

std::shared_ptr<SampleReader> MakeSampleReader(const TVStream& stream)
{
    return std::make_shared<StreamSampleReader>(stream);
}

WavHeader BuildPcmWavHeader(std::uint32_t channels, std::uint32_t sampleRate,
                            std::uint32_t bitsPerSample, std::uint32_t dataSize)
{
    WavHeader h{};
    // Bytes per frame: one per channel at 8 bits, otherwise two. 16-bit stereo at 44100 Hz gives
    // 4, and 176400 bytes per second.
    const std::uint32_t blockAlign = bitsPerSample == 8 ? channels : channels * 2;
    PutId(h, 0, "RIFF");
    // The RIFF size leaves out its own 8 leading bytes, so it is the data plus 36 of the 44 header
    // bytes. OpenSampleStream's length limit keeps this sum from wrapping.
    PutU32(h, 4, dataSize + 36);
    PutId(h, 8, "WAVE");
    PutId(h, 12, "fmt ");
    PutU32(h, 16, 16);
    PutU16(h, 20, 1);
    PutU16(h, 22, static_cast<std::uint16_t>(channels));
    PutU32(h, 24, sampleRate);
    PutU32(h, 28, blockAlign * sampleRate);
    PutU16(h, 32, static_cast<std::uint16_t>(blockAlign));
    PutU16(h, 34, static_cast<std::uint16_t>(bitsPerSample));
    PutId(h, 36, "data");
    PutU32(h, 40, dataSize);
    return h;
}

// The header describes the decoded sound, since that is what the reader of the stream receives.
WavHeader BuildAdpcmWavHeader(std::uint32_t channels, std::uint32_t sampleRate, std::uint32_t storedSize)
{
    return BuildPcmWavHeader(channels, sampleRate, 16, AdpcmDecodedSize(channels, storedSize));
}

// Decodes one code and moves the state on, so codes must be passed in stream order. From predictor
// 0 and step 7, code 7 adds 0 + 7 + 3 + 1 = 11, and the index goes from 0 to 8, making the next
// step 16.
std::int16_t DecodeAdpcmNibble(AdpcmChannelState& state, std::uint8_t code)
{
    const std::int32_t step = state.step;
    // Every part is shifted, and so truncated, on its own. A single multiplication would give 13
    // rather than 11 in the example above, and the error would carry into later samples.
    std::int32_t difference = step >> 3;
    if (code & 4)
        difference += step;
    if (code & 2)
        difference += step >> 1;
    if (code & 1)
        difference += step >> 2;
    if (code & 8)
        state.predictor -= difference;
    else
        state.predictor += difference;
    // Clamped in the state too, not just in the result, so that the next difference starts from
    // the value that was output.
    state.predictor = std::clamp(state.predictor, -32768, 32767);
    state.stepIndex = std::clamp(state.stepIndex + kIndexTable[code & 15], 0, kMaxStepIndex);
    state.step = kStepTable[static_cast<std::size_t>(state.stepIndex)];
    return static_cast<std::int16_t>(state.predictor);
}

// Writes two samples per code byte, so `out` needs room for twice as many samples as there are
// codes. The high half comes first.
void DecodeAdpcmCodes(std::span<const std::byte> codes, std::uint32_t channels,
                      std::array<AdpcmChannelState, 2>& states, std::int16_t* out)
{
    // In mono both halves of a byte are successive samples of one channel, so both advance the
    // same state; in stereo they are one sample for each channel.
    AdpcmChannelState& second = channels == 2 ? states[1] : states[0];
    for (std::byte b : codes) {
        auto code = std::to_integer<std::uint8_t>(b);
        *out++ = DecodeAdpcmNibble(states[0], static_cast<std::uint8_t>(code >> 4));
        *out++ = DecodeAdpcmNibble(second, static_cast<std::uint8_t>(code & 15));
    }
}

SampleStream::SampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info)
    : m_reader(std::move(reader)), m_dataStart(info.dataStart), m_filePosition(info.dataStart), m_info(info)
{
}

bool SampleStream::Seek(std::uint64_t offset)
{
    // Positions are kept in 32 bits; a larger offset is refused rather than cut. The reader check
    // here lets SeekTo use m_reader freely.
    if (!m_reader || offset > std::numeric_limits<std::uint32_t>::max())
        return false;
    try {
        return SeekTo(static_cast<std::uint32_t>(offset));
    } catch (...) {
        return false;
    }
}

std::size_t SampleStream::Read(std::span<std::byte> buffer)
{
    if (!m_reader || buffer.empty())
        return 0;
    // An exception from the reader or an allocation becomes a read of nothing, so it does not
    // reach the caller.
    try {
        return ReadBytes(buffer);
    } catch (...) {
        return 0;
    }
}

std::size_t SampleStream::ReadData(std::span<std::byte> out)
{
    // The count is capped at the space offered, so the position cannot run ahead of the buffer
    // whatever the reader reports.
    std::size_t got = std::min(m_reader->ReadAt(m_filePosition, out), out.size());
    m_filePosition += got;
    return got;
}

PcmSampleStream::PcmSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info)
    : SampleStream(std::move(reader), info),
      m_header(BuildPcmWavHeader(info.channels, info.sampleRate, info.bitsPerSample, info.dataSize))
{
}

bool PcmSampleStream::SeekTo(std::uint32_t position)
{
    m_position = position;
    // Position 50 is data byte 6 after the 44-byte header. A position inside the header leaves the
    // file at the data's start, ready for when the header has been delivered.
    m_filePosition = m_dataStart + (position > kWavHeaderSize ? position - kWavHeaderSize : 0);
    return true;
}

std::size_t PcmSampleStream::ReadBytes(std::span<std::byte> buffer)
{
    std::size_t done = 0;
    // One read may cross from header to data: 100 bytes from position 0 are 44 of header and, if
    // there are enough, 56 of data.
    if (m_position < kWavHeaderSize) {
        done = std::min<std::size_t>(kWavHeaderSize - m_position, buffer.size());
        std::memcpy(buffer.data(), m_header.data() + m_position, done);
        m_position += static_cast<std::uint32_t>(done);
    }
    // Remaining is asked after the header part has moved m_position.
    std::size_t want = std::min<std::size_t>(buffer.size() - done, Remaining());
    if (want > 0) {
        std::size_t got = ReadData(buffer.subspan(done, want));
        m_position += static_cast<std::uint32_t>(got);
        done += got;
    }
    return done;
}

AdpcmSampleStream::AdpcmSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info)
    : SampleStream(std::move(reader), info)
{
    if (!AdpcmSizeIsPlayable(info.channels, info.dataSize)) {
        // Nothing can be read from it; its sizes only need to be harmless.
        m_reader.reset();
        m_info.channels = 1;
        m_info.dataSize = AdpcmSkipSize(1);
    }
    WavHeader header = BuildAdpcmWavHeader(m_info.channels, m_info.sampleRate, m_info.dataSize);
    m_front.assign(header.begin(), header.end());
    // m_front is the WAV header followed by room for the preamble, the samples the file stores
    // undecoded; SeekTo fills that room.
    m_front.resize(kWavHeaderSize + AdpcmPreambleSize(m_info.channels));
    // Loads the decoder states and the preamble for the first read. A rejected sample has no
    // reader, so this does nothing for it.
    Seek(0);
}

std::uint32_t AdpcmSampleStream::GetLength() const
{
    return AdpcmDecodedSize(m_info.channels, m_info.dataSize) + kWavHeaderSize;
}

std::uint32_t AdpcmSampleStream::PreambleEnd() const
{
    return static_cast<std::uint32_t>(m_front.size());
}

bool AdpcmSampleStream::SeekTo(std::uint32_t position)
{
    // The preamble's end itself is allowed, since the states from the block header are those with
    // which the first code after it is decoded.
    if (position > PreambleEnd()) {
        // Decoding from anywhere else would start from a wrong state and give
        // noise; staying where it is costs nothing.
        return position == m_position;
    }
    std::array<std::byte, kAdpcmBlockHeaderSize> block;
    // A block header cut short fails before the states or the position change.
    if (m_reader->ReadAt(m_dataStart, block) != block.size())
        return false;
    auto s16 = [&block](std::size_t at) {
        std::int16_t v;
        std::memcpy(&v, block.data() + at, 2);
        return v;
    };
    // Each channel has four bytes here, starting at 16 and 20: the predictor, then the step index
    // in the third. The second state is set for mono as well but not used in decoding.
    m_states[0] = StateFrom(s16(16), std::to_integer<std::uint8_t>(block[18]));
    m_states[1] = StateFrom(s16(20), std::to_integer<std::uint8_t>(block[22]));
    auto preamble = std::span(m_front).subspan(kWavHeaderSize);
    std::size_t got = m_reader->ReadAt(m_dataStart + kAdpcmBlockHeaderSize, preamble);
    // Preamble bytes the file does not have become silence.
    std::fill(preamble.begin() + static_cast<std::ptrdiff_t>(std::min(got, preamble.size())),
              preamble.end(), std::byte{0});
    // The next file read is the first code byte, wherever in the header or preamble the position
    // lies, because everything before it comes from m_front.
    m_filePosition = m_dataStart + AdpcmSkipSize(m_info.channels);
    m_position = position;
    // Carried bytes belong to the old position and would be heard at the new one.
    m_carryFrom = m_carryTo = 0;
    return true;
}

// Fills the buffer from three sources in order: header and preamble, bytes left over from the last
// decode, then newly decoded codes. The return value counts the real bytes; the rest of the buffer
// stays zero.
std::size_t AdpcmSampleStream::ReadBytes(std::span<std::byte> buffer)
{
    std::fill(buffer.begin(), buffer.end(), std::byte{0});
    std::size_t done = 0;
    if (m_position < PreambleEnd()) {
        done = std::min<std::size_t>(PreambleEnd() - m_position, buffer.size());
        std::memcpy(buffer.data(), m_front.data() + m_position, done);
        m_position += static_cast<std::uint32_t>(done);
    }
    if (m_carryFrom < m_carryTo && done < buffer.size()) {
        const std::size_t n = std::min<std::size_t>(m_carryTo - m_carryFrom, buffer.size() - done);
        std::memcpy(buffer.data() + done, m_carry.data() + m_carryFrom, n);
        m_carryFrom += static_cast<std::uint32_t>(n);
        m_position += static_cast<std::uint32_t>(n);
        done += n;
    }
    const std::size_t room = buffer.size() - done;
    // What is still to come lies in whole code bytes in the file.
    const std::size_t codesLeft = Remaining() / 4;
    // Rounded up, as a code byte gives 4 bytes: room for 10 takes 3 codes and decodes 12, of which
    // 2 are carried to the next read. With no room left this is 0 and the function returns, so a
    // carry not yet used up is not overwritten.
    const std::size_t codes = std::min((room + 3) / 4, codesLeft);
    if (codes == 0)
        return done;
    // The work buffers grow when needed and are reused, so reads of a steady size stop allocating.
    if (m_codes.size() < codes)
        m_codes.resize(codes);
    // Only the code bytes that arrived are decoded: a short file ends the
    // sample there rather than decoding what an earlier read left behind.
    const std::size_t got = ReadData(std::span(m_codes).first(codes));
    if (got == 0)
        return done;
    if (m_samples.size() < 2 * got)
        m_samples.resize(2 * got);
    DecodeAdpcmCodes(std::span(m_codes).first(got), m_info.channels, m_states, m_samples.data());
    const std::size_t decoded = 4 * got;
    const std::size_t taken = std::min(room, decoded);
    const auto* bytes = reinterpret_cast<const std::byte*>(m_samples.data());
    std::memcpy(buffer.data() + done, bytes, taken);
    m_carryFrom = 0;
    // At most 3 bytes, because the codes were rounded up to just cover the room; when fewer codes
    // arrived than were asked for, it is 0.
    m_carryTo = static_cast<std::uint32_t>(decoded - taken);
    std::memcpy(m_carry.data(), bytes + taken, m_carryTo);
    // Counts delivered bytes alone; the carried ones are added when they are handed out, while
    // m_filePosition is already past their code.
    m_position += static_cast<std::uint32_t>(taken);
    return done + taken;
}

RawSampleStream::RawSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info)
    : SampleStream(std::move(reader), info)
{
}

bool RawSampleStream::SeekTo(std::uint32_t position)
{
    // There is no header in front, so a position is directly an offset into the data.
    m_filePosition = m_dataStart + position;
    m_position = position;
    return true;
}

std::size_t RawSampleStream::ReadBytes(std::span<std::byte> buffer)
{
    std::size_t want = std::min<std::size_t>(Remaining(), buffer.size());
    std::size_t got = want == 0 ? 0 : ReadData(buffer.first(want));
    // A short read leaves silence behind it instead of the buffer's old content.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), std::byte{0});
    m_position += static_cast<std::uint32_t>(got);
    return got;
}

// Without a reader, Seek fails and Read gives 0 bytes.
EmptySampleStream::EmptySampleStream() : SampleStream(nullptr, SampleStreamInfo{}) {}

// Returns a stream, or a null stream with the reason in words. A sample without data or without
// reader is not an error and gets the empty stream.
OpenedSampleStream OpenSampleStream(const SampleStreamInfo& info, std::shared_ptr<SampleReader> reader)
{
    if (info.format == SampleFormat::NoData || !reader)
        return {std::make_unique<EmptySampleStream>(), {}};
    const bool channelsOk = info.channels == 1 || info.channels == 2;
    switch (info.format) {
    case SampleFormat::Pcm:
        if (info.bitsPerSample != 8 && info.bitsPerSample != 16)
            return {nullptr, "PCM with " + std::to_string(info.bitsPerSample) + " bits per sample"};
        if (!channelsOk)
            return {nullptr, "PCM with " + std::to_string(info.channels) + " channels"};
        // Added in 64 bits, since a size near the 32-bit limit would wrap and pass.
        if (std::uint64_t{info.dataSize} + kWavHeaderSize > kMaxStreamLength)
            return {nullptr, "PCM data of " + std::to_string(info.dataSize) + " bytes"};
        return {std::make_unique<PcmSampleStream>(std::move(reader), info), {}};
    case SampleFormat::ImaAdpcm:
        if (!channelsOk)
            return {nullptr, "ADPCM with " + std::to_string(info.channels) + " channels"};
        // Tested ahead of the general check to give its own reason; what then still fails is data
        // too long once decoded.
        if (info.dataSize < AdpcmSkipSize(info.channels))
            return {nullptr, "ADPCM data of " + std::to_string(info.dataSize) +
                                 " bytes, shorter than its header"};
        if (!AdpcmSizeIsPlayable(info.channels, info.dataSize))
            return {nullptr, "ADPCM data of " + std::to_string(info.dataSize) + " bytes"};
        return {std::make_unique<AdpcmSampleStream>(std::move(reader), info), {}};
    case SampleFormat::Raw:
        return {std::make_unique<RawSampleStream>(std::move(reader), info), {}};
    case SampleFormat::NoData:
        break;
    }
    return {nullptr, "unknown sample format " + std::to_string(static_cast<std::uint32_t>(info.format))};
}

SilenceStream::SilenceStream(float seconds)
{
    // The frames of that much time at the stream's rate, two bytes each; to
    // the nearest frame, as a duration in seconds rarely is a whole number of them.
    constexpr double kMostFrames = std::numeric_limits<std::uint32_t>::max() / 2;
    // Zero, negative and NaN lengths fail the comparison and give no frames. The upper limit of
    // 2147483647 frames makes 4294967294 bytes, which still fits m_total.
    double frames = seconds > 0 ? std::min(std::round(double{seconds} * kSilenceRate), kMostFrames) : 0.0;
    m_total = static_cast<std::uint32_t>(frames) * 2;
}

std::uint32_t SilenceStream::Fill(std::span<std::byte> buffer)
{
    std::uint32_t left = m_total - m_delivered;
    std::uint32_t asked = static_cast<std::uint32_t>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
    std::uint32_t n = std::min(left, asked);
    std::fill_n(buffer.begin(), n, std::byte{0});
    m_delivered += n;
    // The end is flagged when more is asked than is left. With 100 bytes left, a request for 100
    // returns plain 100, and the next non-empty one returns 0 with the flag.
    return asked > left ? (n | audio::kStreamEnded) : n;
}

}  // namespace vt
