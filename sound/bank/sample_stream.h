#pragma once
// The sample data of the sound banks, handed to the mixer as files behind its
// file procedures: plain PCM and IMA ADPCM get a 44-byte RIFF/WAVE header in
// front of them (ADPCM decoded to 16-bit PCM on the fly, as the mixer reads),
// raw data passes through as stored. A silence stream and the bare sample
// source of a silent voice complete the family.
//
// The mixer reads from its own threads, so the data comes through a reader of
// positional reads that any number of streams and threads may share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/file/stream.h"
#include "platform/audio/audio_types.h"

namespace vt {

// Positional, thread-safe reads of the bytes of one archive item or file.
class SampleReader {
public:
    virtual ~SampleReader() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to out.size() bytes at `offset`; fewer at the end of the data.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const = 0;
};

// Reads the stream's bytes in place. The reader keeps them alive when the
// stream does (a stream over an archive mapping or its own buffer); a stream
// over borrowed bytes must outlive the reader.
std::shared_ptr<SampleReader> MakeSampleReader(const TVStream& stream);

enum class SampleFormat : std::uint32_t { Pcm = 1, NoData = 2, ImaAdpcm = 3, Raw = 4 };

// One sample as a voice receives it: the mixer's stream, if one could be
// made, with the sample's length and loop flag. A silent voice gets it
// without a stream, for the timing alone.
struct SampleSource {
    audio::Handle handle = 0;
    float duration = 0.0f;
    bool loop = false;
};

inline constexpr std::uint32_t kWavHeaderSize = 44;
using WavHeader = std::array<std::byte, kWavHeaderSize>;

WavHeader BuildPcmWavHeader(std::uint32_t channels, std::uint32_t sampleRate,
                            std::uint32_t bitsPerSample, std::uint32_t dataSize);

// The stored ADPCM layout: a block header, then 20 bytes a channel of PCM
// delivered as they are, then one byte per pair of 4-bit codes.
inline constexpr std::uint32_t kAdpcmBlockHeaderSize = 28;
inline constexpr std::uint32_t kAdpcmPreamblePerChannel = 20;
constexpr std::uint32_t AdpcmPreambleSize(std::uint32_t channels)
{
    return channels * kAdpcmPreamblePerChannel;
}
constexpr std::uint32_t AdpcmSkipSize(std::uint32_t channels)
{
    return AdpcmPreambleSize(channels) + kAdpcmBlockHeaderSize;
}
// The PCM size of stored ADPCM data (at least AdpcmSkipSize bytes).
constexpr std::uint32_t AdpcmDecodedSize(std::uint32_t channels, std::uint32_t storedSize)
{
    return (storedSize - AdpcmSkipSize(channels)) * 4 + AdpcmPreambleSize(channels);
}
// The header of the decoded form: always 16-bit samples.
WavHeader BuildAdpcmWavHeader(std::uint32_t channels, std::uint32_t sampleRate, std::uint32_t storedSize);

struct AdpcmChannelState {
    std::int32_t predictor = 0;
    std::int32_t stepIndex = 0;
    std::int32_t step = 7;
};

// One IMA ADPCM step with the standard tables.
std::int16_t DecodeAdpcmNibble(AdpcmChannelState& state, std::uint8_t code);
// Each code byte gives two samples, the high nibble first; with two channels
// the high nibble is the first channel's and the low nibble the second's.
// Writes 2 * codes.size() samples.
void DecodeAdpcmCodes(std::span<const std::byte> codes, std::uint32_t channels,
                      std::array<AdpcmChannelState, 2>& states, std::int16_t* out);

// What a sample node tells the stream of its data.
struct SampleStreamInfo {
    SampleFormat format = SampleFormat::NoData;
    std::uint32_t dataSize = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t sampleRate = 0;
    // Where the data begins in the reader.
    std::uint64_t dataStart = 0;
};

// The file procedures the mixer calls. Positions past 4 GB fail, as no
// sample is that long.
class SampleStream : public audio::UserFile {
public:
    std::uint64_t Length() final { return GetLength(); }
    bool Seek(std::uint64_t offset) final;
    std::size_t Read(std::span<std::byte> buffer) final;

    virtual std::uint32_t GetLength() const = 0;
    std::uint32_t Position() const { return m_position; }

protected:
    SampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info);
    virtual bool SeekTo(std::uint32_t position) = 0;
    virtual std::size_t ReadBytes(std::span<std::byte> buffer) = 0;
    // Reads at the file position and moves it; fewer bytes where the data is short.
    std::size_t ReadData(std::span<std::byte> out);
    std::uint32_t Remaining() const { return m_position < GetLength() ? GetLength() - m_position : 0; }

    std::shared_ptr<SampleReader> m_reader;
    std::uint32_t m_position = 0;
    std::uint64_t m_dataStart;
    std::uint64_t m_filePosition;
    SampleStreamInfo m_info;
};

// Format 1.
class PcmSampleStream final : public SampleStream {
public:
    PcmSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info);
    std::uint32_t GetLength() const override { return m_info.dataSize + kWavHeaderSize; }

private:
    bool SeekTo(std::uint32_t position) override;
    std::size_t ReadBytes(std::span<std::byte> buffer) override;
    WavHeader m_header;
};

// Format 3. Only a rewind to the start works: a decoder state exists for the
// start and for wherever it has decoded to, nowhere else. Data that cannot be
// played (see OpenSampleStream) gives a stream whose seeks fail. Reads of any
// size are served, to the byte: the mixer asks for whole frames, which for
// one channel often are an odd number of samples.
class AdpcmSampleStream final : public SampleStream {
public:
    AdpcmSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info);
    std::uint32_t GetLength() const override;

private:
    bool SeekTo(std::uint32_t position) override;
    std::size_t ReadBytes(std::span<std::byte> buffer) override;
    std::uint32_t PreambleEnd() const;

    // The WAV header followed by the preamble.
    std::vector<std::byte> m_front;
    std::array<AdpcmChannelState, 2> m_states{};
    std::vector<std::byte> m_codes;
    std::vector<std::int16_t> m_samples;
    // One code byte decodes to four bytes; a read that ends inside them keeps
    // the rest here for the next read.
    std::array<std::byte, 4> m_carry{};
    std::uint32_t m_carryFrom = 0;
    std::uint32_t m_carryTo = 0;
};

// Format 4: the stored bytes, which the mixer must find to be a WAV file.
class RawSampleStream final : public SampleStream {
public:
    RawSampleStream(std::shared_ptr<SampleReader> reader, const SampleStreamInfo& info);
    std::uint32_t GetLength() const override { return m_info.dataSize; }

private:
    bool SeekTo(std::uint32_t position) override;
    std::size_t ReadBytes(std::span<std::byte> buffer) override;
};

// No data: every seek fails, so the mixer makes no stream of it.
class EmptySampleStream final : public SampleStream {
public:
    EmptySampleStream();
    std::uint32_t GetLength() const override { return 0; }

private:
    bool SeekTo(std::uint32_t) override { return false; }
    std::size_t ReadBytes(std::span<std::byte>) override { return 0; }
};

struct OpenedSampleStream {
    std::unique_ptr<SampleStream> stream;
    // Why no stream could be made, for the log.
    std::string error;
};

// The stream for a sample's format. Refuses what cannot be played (PCM of
// other than 8 or 16 bits, channels other than one or two, ADPCM data shorter
// than its own header, an unknown format); without a reader (no data) the
// stream is an empty one.
OpenedSampleStream OpenSampleStream(const SampleStreamInfo& info, std::shared_ptr<SampleReader> reader);

// The rate, channel count and sample size the silence stream is made with.
inline constexpr std::uint32_t kSilenceRate = 44100;

// The fill procedure of a silence: zero bytes for `seconds`, in one channel
// of 16-bit samples at kSilenceRate, then the end.
class SilenceStream final : public audio::StreamFiller {
public:
    explicit SilenceStream(float seconds);
    std::uint32_t Fill(std::span<std::byte> buffer) override;
    std::uint32_t TotalBytes() const { return m_total; }

private:
    std::uint32_t m_total;
    std::uint32_t m_delivered = 0;
};

}  // namespace vt
