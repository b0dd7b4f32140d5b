#pragma once
// The text encodings of the game's streams, defined here and nowhere else.
// Text is 8-bit in the game's code page unless it is wide (UTF-16LE).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/stream.h"

namespace vt {

// The game's keyless scrambling: swaps the adjacent bit pairs of each byte.
// It is its own inverse.
constexpr std::uint8_t SwapBitPairs(std::uint8_t b)
{
    return static_cast<std::uint8_t>(((b >> 1) & 0x55) | ((b << 1) & 0xAA));
}
void SwapBitPairs(std::span<std::byte> bytes);

// The longest text the plain u32-counted form holds: the game reads a longer
// count as 30 bytes, so nothing longer can be written and read back.
inline constexpr std::size_t kMaxPlainStringLength = 100;
inline constexpr std::size_t kFixedNameSize = 72;

// Counted readers: the text ends at the first NUL, but the stream always moves
// past the whole count. A count larger than what remains is a TVStreamError.
std::string ReadCryptedString(TVStream& stream);
std::string ReadCryptedShortString(TVStream& stream);
// A count above 100 reads only 30 bytes and leaves the rest in the stream, as
// the game does; a negative count reads nothing.
std::string ReadString(TVStream& stream);
std::string ReadShortString(TVStream& stream);
std::string ReadFixedString(TVStream& stream);
std::u16string ReadWideString(TVStream& stream);

// What the game's readers make of stored text that holds a NUL: the text up
// to it. Where the game looks something up by a stored name, it looks up this.
std::string_view TextAsTheGameReads(std::string_view stored);
std::u16string_view TextAsTheGameReads(std::u16string_view stored);

// Refuses (std::length_error) a text longer than ReadString can read back.
void WriteString(TVStreamWriter& out, std::string_view text);
void WriteCryptedString(TVStreamWriter& out, std::string_view text);
void WriteWideString(TVStreamWriter& out, std::u16string_view text);
// The writers of the forms the game only reads, for building test data.
void WriteCryptedShortString(TVStreamWriter& out, std::string_view text);
void WriteShortString(TVStreamWriter& out, std::string_view text);
void WriteFixedString(TVStreamWriter& out, std::string_view text);

// Appends the pieces to `list` (not cleared first) and returns it; empty
// pieces are kept, an empty text gives one empty piece.
std::vector<std::string>& SplitString(std::string_view text, std::string_view delimiter,
                                      std::vector<std::string>& list);
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter);

std::string LeftStr(std::string_view text, std::size_t n);
std::string RightStr(std::string_view text, std::size_t n);
// `position` is 1-based, clamped to the text.
std::string MidStr(std::string_view text, std::size_t position, std::size_t n);
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);

// ASCII-only case folding, as the game's paths and names need.
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

}  // namespace vt
