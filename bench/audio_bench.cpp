// The mixer against the work it cannot avoid: 64 voices at assorted rates,
// decoded from 16-bit files and resampled, against adding up 64 buffers that
// were resampled beforehand; and ADPCM decoding against copying PCM of the
// decoded length. "core_share" is the part of one core that a second of
// audio takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/audio/mixer.h"
#include "sound/bank/sample_stream.h"
#include "testkit/wav_writer.h"

namespace {

// The voice count also sets the gain: both mixing benchmarks scale each voice by 1/64, which keeps
// the sum of 64 full-scale voices within -1 to 1.
constexpr std::size_t kVoices = 64;
constexpr std::size_t kOutputRate = 44100;
constexpr std::size_t kAudioFrames = kOutputRate;  // one second per iteration

// Only a view of the bytes is held, so they must outlive the object. The files passed in come from
// the static in VoiceFiles, which lasts longer than any mixer here.
class BorrowedFile final : public vt::audio::UserFile {
public:
    explicit BorrowedFile(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::uint64_t Length() override { return m_bytes.size(); }
    std::size_t Read(std::span<std::byte> out) override
    {
        // m_position never passes the size, because Seek refuses larger offsets and Read advances
        // by no more than what is left. The subtraction therefore cannot wrap, and at the end Read
        // returns 0.
        std::size_t n = std::min(out.size(), m_bytes.size() - m_position);
        if (n > 0)
            std::memcpy(out.data(), m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    bool Seek(std::uint64_t offset) override
    {
        // An offset equal to the size is accepted and leaves the file at its end.
        if (offset > m_bytes.size())
            return false;
        m_position = static_cast<std::size_t>(offset);
        return true;
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_position = 0;
};

struct Voice {
    std::uint32_t rate;
    std::uint32_t channels;
};

// Rates repeat every 8 voices and stereo falls on every third, so the combinations repeat after
// 24. Voice 9 gets 32000 Hz (9 % 8 = 1) and two channels (9 % 3 = 0).
Voice VoiceAt(std::size_t i)
{
    static constexpr std::uint32_t kRates[] = {22050, 32000, 48000, 11025, 44100, 16000, 24000, 8000};
    return {kRates[i % std::size(kRates)], i % 3 == 0 ? 2u : 1u};
}

// Samples are interleaved by frame. Adding c to the phase shifts each channel by one radian, so
// left and right differ, and the amplitude of 8000 stays well inside 16 bits.
std::vector<std::int16_t> Tone(std::size_t frames, std::uint32_t channels, double frequency, std::uint32_t rate)
{
    std::vector<std::int16_t> v(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
        for (std::uint32_t c = 0; c < channels; ++c)
            v[f * channels + c] = static_cast<std::int16_t>(8000 * std::sin(6.283185 * frequency * f / rate + c));
    return v;
}

// Three quarters of a second of each voice, so that each loops within the
// rendered second and its wrap is part of the work.
const std::vector<std::vector<std::byte>>& VoiceFiles()
{
    static const auto files = [] {
        std::vector<std::vector<std::byte>> all;
        for (std::size_t i = 0; i < kVoices; ++i) {
            Voice v = VoiceAt(i);
            // The multiplication comes before the division: 22050 * 3 / 4 is 16537 frames.
            // Frequencies run from 200 Hz for voice 0 to 830 Hz for voice 63.
            auto pcm = vt::testkit::Pcm16Bytes(Tone(v.rate * 3 / 4, v.channels, 200.0 + 10 * i, v.rate));
            all.push_back(vt::testkit::WavFile(v.channels, v.rate, 16, pcm));
        }
        return all;
    }();
    return files;
}

void CoreShare(benchmark::State& state)
{
    // kIsRate divides the iteration count by the elapsed time and kInvert turns the result over,
    // leaving seconds per iteration. As one iteration is one second of audio, 20 ms per iteration
    // reads as 0.02.
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mix64VoicesResampled(benchmark::State& state)
{
    vt::audio::Mixer mixer;
    // No device pulls audio in this mode; the loop below asks for it through Render.
    mixer.Init(vt::audio::OutputMode::NoDevice);
    for (const auto& file : VoiceFiles()) {
        auto h = mixer.StreamCreateFileUser({.loop = true}, std::make_unique<BorrowedFile>(file));
        mixer.ChannelSetAttribute(h, vt::audio::Attribute::Volume, 1.0f / kVoices);
        mixer.ChannelPlay(h, true);
    }
    // Two floats per frame, 88,200 in all. The mixer is not reset between iterations, so each
    // Render continues where the last one stopped.
    std::vector<float> out(2 * kAudioFrames);
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
    }
    CoreShare(state);
}
BENCHMARK(BM_Mix64VoicesResampled)->Unit(benchmark::kMillisecond);

void BM_Mix64VoicesBaseline_SumPreResampled(benchmark::State& state)
{
    std::vector<std::vector<float>> voices(kVoices);
    for (std::size_t i = 0; i < kVoices; ++i) {
        // Every baseline voice is stereo, already at the output rate and a full second long, which
        // leaves only scaling and adding for the loop.
        auto tone = Tone(kAudioFrames, 2, 200.0 + 10 * i, kOutputRate);
        voices[i].resize(tone.size());
        for (std::size_t s = 0; s < tone.size(); ++s)
            voices[i][s] = tone[s] / 32768.0f;
    }
    std::vector<float> out(2 * kAudioFrames);
    const float gain = 1.0f / kVoices;
    for (auto _ : state) {
        // The sum accumulates in `out`, so it has to be cleared for every iteration.
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& voice : voices)
            for (std::size_t s = 0; s < out.size(); ++s)
                out[s] += voice[s] * gain;
        benchmark::DoNotOptimize(out.data());
    }
    CoreShare(state);
}
BENCHMARK(BM_Mix64VoicesBaseline_SumPreResampled)->Unit(benchmark::kMillisecond);

// Reads carry their own offset and change no state. The bytes are borrowed and must outlive the
// reader.
class BytesReader final : public vt::SampleReader {
public:
    explicit BytesReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override
    {
        // Returning early at or past the end also keeps the subtraction below from wrapping.
        if (offset >= m_bytes.size())
            return 0;
        std::size_t n = std::min<std::size_t>(out.size(), m_bytes.size() - offset);
        std::memcpy(out.data(), m_bytes.data() + offset, n);
        return n;
    }

private:
    std::span<const std::byte> m_bytes;
};

// Ten seconds of mono at 22050 Hz.
const vt::testkit::AdpcmSample& AdpcmTen()
{
    static const auto sample = vt::testkit::EncodeAdpcm(1, Tone(220500, 1, 440.0, 22050));
    return sample;
}

// Decoder and copy work in the same chunk size, so their loops differ in the work per chunk and
// not in its size.
constexpr std::size_t kChunk = 16384;

void BM_AdpcmDecode(benchmark::State& state)
{
    const auto& sample = AdpcmTen();
    auto reader = std::make_shared<BytesReader>(sample.stored);
    vt::SampleStreamInfo info{vt::SampleFormat::ImaAdpcm, static_cast<std::uint32_t>(sample.stored.size()), 1, 16,
                              22050, 0};
    vt::AdpcmSampleStream stream(reader, info);
    std::vector<std::byte> buffer(kChunk);
    std::size_t total = 0;
    for (auto _ : state) {
        // The previous iteration left the stream at its end; without the seek the next one would
        // read nothing.
        stream.Seek(0);
        while (std::size_t n = stream.Read(buffer))
            total += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    // `total` has already grown over all iterations, so it is not multiplied by their number.
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_AdpcmDecode)->Unit(benchmark::kMillisecond);

void BM_AdpcmDecodeBaseline_PcmCopy(benchmark::State& state)
{
    const auto pcm = vt::testkit::Pcm16Bytes(AdpcmTen().decoded);
    std::vector<std::byte> buffer(kChunk);
    std::size_t total = 0;
    for (auto _ : state) {
        // The last chunk may be shorter: 441,000 bytes make 26 full chunks and one of 15,016.
        for (std::size_t at = 0; at < pcm.size(); at += kChunk) {
            std::size_t n = std::min(kChunk, pcm.size() - at);
            std::memcpy(buffer.data(), pcm.data() + at, n);
            total += n;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_AdpcmDecodeBaseline_PcmCopy)->Unit(benchmark::kMillisecond);

}  // namespace
