/*
 * Walks the chunks of a RIFF file through the caller's read and seek procedures until both a
 * format and a data chunk are known, in either order. The running position mirrors the file's own,
 * so every read or seek has to update it. Only after the walk are the format's values checked and
 * the data size cut to whole frames that the file holds. A failed seek gives FileOpen; an unusable
 * header gives Format.
 */
#include "platform/audio/wav_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vt::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// A header with more chunks than this before its data is not a sound file.
constexpr int kMaxChunks = 64;

// Read may deliver less than asked, so it is repeated until it returns 0. A result below
// out.size() therefore means the data ended early.
std::size_t ReadFully(UserFile& file, std::span<std::byte> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        std::size_t n = file.Read(out.subspan(done));
        if (n == 0)
            break;
        // A count larger than the space offered is cut, so done never passes out.size() and
        // subspan stays valid.
        done += std::min(n, out.size() - done);
    }
    return done;
}

std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t at)
{
    // Copied because the offset need not be aligned for the type. The caller makes sure that all
    // the bytes lie inside the span.
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

std::uint16_t U16At(std::span<const std::byte> bytes, std::size_t at)
{
    std::uint16_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

bool IdIs(std::span<const std::byte> bytes, std::size_t at, const char (&id)[5])
{
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

WavParseResult Fail(ErrorCode code) { return {std::nullopt, code}; }

}  // namespace

WavParseResult ParseWavHeader(UserFile& file)
{
    if (!file.Seek(0))
        return Fail(ErrorCode::FileOpen);
    std::array<std::byte, 12> riff;
    if (ReadFully(file, riff) != riff.size() || !IdIs(riff, 0, "RIFF") || !IdIs(riff, 8, "WAVE"))
        return Fail(ErrorCode::Format);

    const std::uint64_t fileLength = file.Length();
    std::uint64_t position = riff.size();
    std::optional<WavFormat> format;
    std::optional<std::uint64_t> dataStart;
    std::uint64_t declaredData = 0;
    for (int chunk = 0; chunk < kMaxChunks && !(format && dataStart); ++chunk) {
        std::array<std::byte, 8> head;
        if (ReadFully(file, head) != head.size())
            break;
        position += head.size();
        const std::uint64_t size = U32At(head, 4);
        // Chunks are padded to an even length that the size field leaves out: a size of 5 at
        // position 20 puts the next chunk at 26. In 64 bits the sum cannot wrap.
        const std::uint64_t next = position + size + (size & 1);
        if (IdIs(head, 0, "fmt ")) {
            if (size < 16)
                return Fail(ErrorCode::Format);
            std::array<std::byte, 40> body{};
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, body.size()));
            if (ReadFully(file, std::span(body).first(want)) != want)
                return Fail(ErrorCode::Format);
            std::uint16_t tag = U16At(body, 0);
            // The extensible form names its real format in the first two
            // bytes of its sub-format identifier.
            if (tag == kFormatExtensible && want >= 26)
                tag = U16At(body, 24);
            if (tag != kFormatPcm)
                return Fail(ErrorCode::Format);
            format = WavFormat{U16At(body, 2), U32At(body, 4), U16At(body, 14), 0, 0};
            position += want;
            // With the data already found the loop ends here, and the seek at the end goes back to
            // it.
            if (!dataStart && next != position) {
                if (!file.Seek(next))
                    return Fail(ErrorCode::FileOpen);
                position = next;
            }
        } else if (IdIs(head, 0, "data")) {
            dataStart = position;
            declaredData = size;
            if (!format) {
                // The search goes on behind the data for a format chunk; data reaching past the
                // file's end leaves none to find, so the result is Format.
                if (next > fileLength)
                    break;
                if (!file.Seek(next))
                    return Fail(ErrorCode::FileOpen);
                position = next;
            }
        } else {
            if (next > fileLength)
                break;
            if (!file.Seek(next))
                return Fail(ErrorCode::FileOpen);
            position = next;
        }
    }
    if (!format || !dataStart)
        return Fail(ErrorCode::Format);
    WavFormat f = *format;
    if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
        f.sampleRate == 0 || f.sampleRate > kMaxSourceRate)
        return Fail(ErrorCode::Format);

    f.dataStart = *dataStart;
    std::uint64_t present = fileLength > f.dataStart ? fileLength - f.dataStart : 0;
    // Writers of streamed files leave the size open as all ones.
    if (declaredData == 0xFFFFFFFFu || declaredData > present)
        declaredData = present;
    // For 16-bit stereo, 1003 bytes become 1000. The checks above keep the divisor from being
    // zero.
    f.dataBytes = declaredData - declaredData % f.BytesPerFrame();
    if (position != f.dataStart && !file.Seek(f.dataStart))
        return Fail(ErrorCode::FileOpen);
    return {f, ErrorCode::Ok};
}

}  // namespace vt::audio
