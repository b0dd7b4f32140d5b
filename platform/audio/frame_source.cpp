/*
 * Turns the bytes delivered by user procedures into float frames. Both sources work alike: Decode
 * puts the bytes left from the last call at the front of m_buffer, asks the user for more behind
 * them, converts the whole frames and saves the rest in m_partial. They differ at the end of the
 * data, where WavSource can seek back and FillerSource stays ended. Exceptions from the user's
 * procedures are caught here, so the decoding code sees only frames, an end or a failed rewind.
 */
#include "platform/audio/frame_source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vt::audio::detail {
namespace {

// Bytes asked of the user per call.
constexpr std::size_t kReadChunk = 16384;

// Converts whole frames of integer PCM to float, mixing two channels down to
// one when asked. One plain loop per sample size, so that it vectorises.
void ConvertFrames(const std::byte* in, std::size_t frames, std::uint32_t channels, std::uint32_t bits,
                   bool downmix, float* out)
{
    const std::size_t samples = frames * channels;
    // Any other sample size is treated as 8 bits, so the format has to be settled before this
    // point. Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just below 1.0.
    if (bits == 16) {
        constexpr float kScale = 1.0f / 32768.0f;
        if (downmix) {
            for (std::size_t f = 0; f < frames; ++f) {
                std::int16_t lr[2];
                std::memcpy(lr, in + 4 * f, 4);
                out[f] = 0.5f * (static_cast<float>(lr[0]) * kScale + static_cast<float>(lr[1]) * kScale);
            }
            return;
        }
        for (std::size_t i = 0; i < samples; ++i) {
            std::int16_t v;
            std::memcpy(&v, in + 2 * i, 2);
            out[i] = static_cast<float>(v) * kScale;
        }
        return;
    }
    constexpr float kScale = 1.0f / 128.0f;
    auto sample8 = [in](std::size_t i) {
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0, 128 becomes 0 and 255
        // becomes 127/128.
        return static_cast<float>(static_cast<int>(std::to_integer<std::uint8_t>(in[i])) - 128) * kScale;
    };
    if (downmix) {
        for (std::size_t f = 0; f < frames; ++f)
            out[f] = 0.5f * (sample8(2 * f) + sample8(2 * f + 1));
        return;
    }
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = sample8(i);
}

// Bytes that arrive in pieces smaller than a frame wait here for the rest.
class PartialFrame {
public:
    std::size_t size = 0;
    std::array<std::byte, 8> bytes{};
};

class WavSource final : public FrameSource {
public:
    WavSource(std::unique_ptr<UserFile> file, const WavFormat& format, bool mono)
        : m_file(std::move(file)),
          m_format(format),
          m_downmix(mono && format.channels == 2),
          m_left(format.dataBytes),
          m_buffer(kReadChunk + 8)
    {
    }
    ~WavSource() override { Close(); }

    std::uint32_t Channels() const override { return m_downmix ? 1 : m_format.channels; }

    Decoded Decode(std::span<float> out) override
    {
        const std::size_t frameBytes = m_format.BytesPerFrame();
        const std::size_t wanted = out.size() / Channels();
        Decoded result;
        while (result.frames < wanted) {
            if (m_left == 0) {
                result.ended = true;
                break;
            }
            // The bytes carried over count towards the request, so the conversion cannot overrun
            // `out`. With 100 frames of 4 bytes wanted and 3 bytes waiting, 397 are asked for. The
            // carry is always less than a frame, so the result is at least 1.
            std::size_t ask = (wanted - result.frames) * frameBytes - m_partial.size;
            ask = static_cast<std::size_t>(std::min<std::uint64_t>({ask, m_left, kReadChunk}));
            std::memcpy(m_buffer.data(), m_partial.bytes.data(), m_partial.size);
            std::size_t got = 0;
            try {
                // A reported count above `ask` is cut down, which keeps the conversion inside
                // m_buffer and m_left from wrapping below zero.
                got = std::min(m_file->Read(std::span(m_buffer).subspan(m_partial.size, ask)), ask);
            } catch (...) {
                got = 0;
            }
            if (got == 0) {
                // The file is shorter than its header said: what came is all.
                m_left = 0;
                result.ended = true;
                break;
            }
            m_left -= got;
            std::size_t have = m_partial.size + got;
            std::size_t frames = have / frameBytes;
            ConvertFrames(m_buffer.data(), frames, m_format.channels, m_format.bitsPerSample,
                          m_downmix, out.data() + result.frames * Channels());
            result.frames += frames;
            // With 4-byte frames, 3 bytes carried and 10 read make 13: three frames go out and one
            // byte waits for the next read.
            m_partial.size = have - frames * frameBytes;
            std::memcpy(m_partial.bytes.data(), m_buffer.data() + frames * frameBytes, m_partial.size);
        }
        return result;
    }

    bool Rewind() override
    {
        bool ok = false;
        try {
            ok = m_file->Seek(m_format.dataStart);
        } catch (...) {
            ok = false;
        }
        // The counters change only after a successful seek. The carried bytes belong to the old
        // place in the file and would shift every later sample if they were kept.
        if (ok) {
            m_left = m_format.dataBytes;
            m_partial.size = 0;
        }
        return ok;
    }

    bool CanLoop() const override { return true; }

    void Close() override
    {
        if (!m_file || m_closed)
            return;
        // Set before the call, so a Close that throws is not tried again, neither by a later Close
        // nor by the destructor.
        m_closed = true;
        try {
            m_file->Close();
        } catch (...) {
        }
    }

private:
    std::unique_ptr<UserFile> m_file;
    WavFormat m_format;
    bool m_downmix;
    bool m_closed = false;
    std::uint64_t m_left;
    PartialFrame m_partial;
    std::vector<std::byte> m_buffer;
};

class FillerSource final : public FrameSource {
public:
    FillerSource(std::unique_ptr<StreamFiller> filler, std::uint32_t channels)
        : m_filler(std::move(filler)), m_channels(channels), m_buffer(kReadChunk + 8)
    {
    }

    std::uint32_t Channels() const override { return m_channels; }

    Decoded Decode(std::span<float> out) override
    {
        const std::size_t frameBytes = std::size_t{2} * m_channels;
        const std::size_t wanted = out.size() / m_channels;
        Decoded result;
        while (result.frames < wanted && !m_ended) {
            // The carried bytes are not subtracted here. They are less than one frame, so the
            // division below still gives at most the frames wanted: for 100 stereo frames, 400
            // asked and 3 carried make 403 bytes, which is 100 frames and 3 bytes left over.
            std::size_t ask = std::min((wanted - result.frames) * frameBytes, kReadChunk);
            ask -= ask % 2;
            std::memcpy(m_buffer.data(), m_partial.bytes.data(), m_partial.size);
            std::uint32_t answer = 0;
            try {
                answer = m_filler->Fill(std::span(m_buffer).subspan(m_partial.size, ask));
            } catch (...) {
                // A filler that throws has ended its stream; m_ended is not cleared again, not
                // even by Rewind, so Fill is not called any more.
                answer = kStreamEnded;
            }
            // The top bit is the end flag and the rest is the byte count, so 0x80000200 means 512
            // last bytes. They are still converted below before the end is reported.
            std::size_t got = std::min<std::size_t>(answer & ~kStreamEnded, ask);
            m_ended = (answer & kStreamEnded) != 0;
            std::size_t have = m_partial.size + got;
            std::size_t frames = have / frameBytes;
            ConvertFrames(m_buffer.data(), frames, m_channels, 16, false,
                          out.data() + result.frames * m_channels);
            result.frames += frames;
            m_partial.size = have - frames * frameBytes;
            std::memcpy(m_partial.bytes.data(), m_buffer.data() + frames * frameBytes, m_partial.size);
            // Nothing to deliver for now: returning lets the decoding thread serve other streams
            // instead of spinning on this one.
            if (got == 0)
                break;
        }
        result.ended = m_ended;
        return result;
    }

    // A user stream plays on from where its procedure is; restarting only
    // drops what was buffered.
    bool Rewind() override { return true; }
    // Makes the end marker of a user stream final, so the loop flag has no effect on it.
    bool CanLoop() const override { return false; }
    void Close() override {}

private:
    std::unique_ptr<StreamFiller> m_filler;
    std::uint32_t m_channels;
    bool m_ended = false;
    PartialFrame m_partial;
    std::vector<std::byte> m_buffer;
};

}  // namespace

std::unique_ptr<FrameSource> MakeWavSource(std::unique_ptr<UserFile> file, const WavFormat& format,
                                           bool mono)
{
    return std::make_unique<WavSource>(std::move(file), format, mono);
}

std::unique_ptr<FrameSource> MakeFillerSource(std::unique_ptr<StreamFiller> filler,
                                              std::uint32_t channels)
{
    return std::make_unique<FillerSource>(std::move(filler), channels);
}

}  // namespace vt::audio::detail
