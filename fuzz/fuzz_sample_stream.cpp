// Treats the input as one sample: a small header (format, channels, bits,
// rate, claimed data size) and the data. The sample stream is read directly
// in uneven pieces with a rewind, then played through a mixer without a
// device, whose WAV parser reads the header the stream builds (or, for raw
// samples, whatever the data holds).
#include <cstring>

#include "core/file/stream.h"
#include "fuzz/fuzz_target.h"
#include "platform/audio/mixer.h"
#include "sound/bank/sample_stream.h"
#include "testkit/wav_writer.h"

namespace {

// The fields take nine bytes: format, channels and bits at 0 to 2, rate at 3 and 4, claimed size
// at 5 to 8. The tenth is padding that nothing reads.
constexpr std::size_t kHeaderSize = 10;

struct Header {
    std::uint8_t format, channels, bits;
    std::uint16_t rate;
    std::uint32_t claimedSize;
};

// Needs at least kHeaderSize bytes, which the caller checks. The two wider fields sit at offsets 3
// and 5, so they are copied out rather than read through a cast pointer, which would be
// misaligned.
Header ReadHeader(const std::uint8_t* data)
{
    Header h;
    h.format = data[0];
    h.channels = data[1];
    h.bits = data[2];
    std::memcpy(&h.rate, data + 3, 2);
    std::memcpy(&h.claimedSize, data + 5, 4);
    return h;
}

std::vector<std::byte> Seed(std::uint8_t format, std::uint8_t channels, std::uint8_t bits, std::uint16_t rate,
                            const std::vector<std::byte>& data)
{
    vt::TVStreamWriter seed;
    seed.WriteU8(format);
    seed.WriteU8(channels);
    seed.WriteU8(bits);
    seed.WriteU16(rate);
    seed.WriteU32(static_cast<std::uint32_t>(data.size()));
    seed.WriteZeros(kHeaderSize - seed.Size());
    seed.WriteBytes(data);
    return seed.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHeaderSize)
        return 0;
    Header h = ReadHeader(data);
    vt::TVStream body({reinterpret_cast<const std::byte*>(data + kHeaderSize), size - kHeaderSize}, "fuzz.ss0");
    auto reader = vt::MakeSampleReader(body);
    // The claimed size is passed on as it stands, without being compared to the bytes left in the
    // body, so a stream can be told of far more data than there is.
    vt::SampleStreamInfo info{static_cast<vt::SampleFormat>(h.format), h.claimedSize, h.channels, h.bits, h.rate, 0};

    auto direct = vt::OpenSampleStream(info, reader);
    if (direct.stream && direct.stream->Seek(0)) {
        std::vector<std::byte> buffer(997);
        // Piece lengths run from 1 to 997 and so always fit the buffer: i = 0 asks for 1 byte, i =
        // 1 for 132, and i = 8 wraps (1048 % 997 = 51) to ask for 52. A read that gives nothing
        // ends the loop early.
        for (int i = 0; i < 64 && direct.stream->Read(std::span(buffer).first(1 + (i * 131) % buffer.size())) > 0; ++i) {
        }
        direct.stream->Seek(0);
        direct.stream->Read(buffer);
    }

    vt::audio::Mixer mixer;
    mixer.Init(vt::audio::OutputMode::NoDevice);
    // Opened anew on the same reader while the direct stream still exists, so playback gets a
    // stream object that was never read or rewound.
    auto played = vt::OpenSampleStream(info, reader);
    if (played.stream) {
        vt::audio::Handle handle = mixer.StreamCreateFileUser({.loop = true, .mono = h.channels == 1},
                                                              std::move(played.stream));
        if (handle != 0) {
            mixer.ChannelPlay(handle, true);
            std::vector<float> out(2 * 2048);
            mixer.Render(out);
        }
    }
    mixer.Free();
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    std::vector<std::int16_t> samples(48);
    // The arithmetic is unsigned and wraps below zero, and the cast brings the sign back:
    // remainder 0 gives -15000, remainder 11 gives 12500, a ramp repeated four times.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 12) * 2500 - 15000);
    auto pcm = testkit::Pcm16Bytes(samples);
    return {
        Seed(1, 1, 16, 22050, pcm),
        Seed(1, 2, 8, 11025, std::vector<std::byte>(pcm.begin(), pcm.begin() + 40)),
        Seed(3, 1, 16, 44100, testkit::EncodeAdpcm(1, samples).stored),
        Seed(3, 2, 16, 32000, testkit::EncodeAdpcm(2, samples).stored),
        Seed(4, 0, 0, 0, testkit::WavFile(2, 48000, 16, pcm)),
        Seed(2, 1, 16, 22050, pcm),
    };
}
