/*
 * Converts between the stored text forms of the streams and strings in memory, and offers small
 * helpers for splitting, slicing, trimming and ASCII case. The counted 8-bit readers share
 * ReadCounted, which takes the whole count from the stream, cuts at the first NUL and undoes the
 * scrambling. The writers check the length before they write anything, so a refused text leaves no
 * partial record behind. The helpers work on byte values and do not depend on the locale.
 */
#include "core/file/game_strings.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

// Names are read in the thousands while a node loads, so the swap runs over
// whole 32-bit words; the tail is done byte by byte.
void SwapBitPairsWords(std::byte* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // Copied in and out with memcpy because p need not be aligned for a 32-bit access.
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        // The masks drop the bits that a shift carries over from a neighbouring byte, so the
        // result equals the bytewise swap in either byte order. For example, 0x41 becomes 0x82,
        // and 0x82 becomes 0x41 again.
        w = ((w >> 1) & 0x55555555u) | ((w << 1) & 0xAAAAAAAAu);
        std::memcpy(p + i, &w, 4);
    }
    for (; i < n; ++i)
        p[i] = std::byte{SwapBitPairs(static_cast<std::uint8_t>(p[i]))};
}

std::string TextUpToNul(std::span<const std::byte> bytes)
{
    // The search is bounded by the size, so bytes without a NUL are taken whole.
    const char* p = reinterpret_cast<const char*>(bytes.data());
    return std::string(p, strnlen(p, bytes.size()));
}

std::string ReadCounted(TVStream& stream, std::uint64_t count, bool scrambled)
{
    auto view = stream.ReadView(count);
    // Makes a copy that can be unscrambled in place; the view's bytes are read-only.
    std::string text = TextUpToNul(view);
    if (scrambled)
        SwapBitPairsWords(reinterpret_cast<std::byte*>(text.data()), text.size());
    return text;
}

std::string ReadCountedScrambledU32(TVStream& stream)
{
    // The bytes are swapped before the NUL search, so a scrambled NUL is a
    // swapped zero, which is zero: the order does not matter.
    std::int32_t count = stream.ReadS32();
    // Tested before the cast: -1 would become a huge 64-bit length and throw instead of giving an
    // empty text.
    if (count <= 0)
        return {};
    return ReadCounted(stream, static_cast<std::uint64_t>(count), true);
}

void CheckFitsU32(std::size_t n)
{
    // A longer text would have its count cut to 32 bits, and the count would no longer match the
    // bytes that follow.
    if (n > 0xFFFFFFFFu)
        throw std::length_error("text too long for a 32-bit count");
}

}  // namespace

std::string_view TextAsTheGameReads(std::string_view stored)
{
    return stored.substr(0, stored.find('\0'));
}

std::u16string_view TextAsTheGameReads(std::u16string_view stored)
{
    return stored.substr(0, stored.find(u'\0'));
}

void SwapBitPairs(std::span<std::byte> bytes)
{
    SwapBitPairsWords(bytes.data(), bytes.size());
}

std::string ReadCryptedString(TVStream& stream)
{
    return ReadCountedScrambledU32(stream);
}

std::string ReadCryptedShortString(TVStream& stream)
{
    return ReadCounted(stream, stream.ReadU8(), true);
}

std::string ReadString(TVStream& stream)
{
    std::int32_t count = stream.ReadS32();
    if (count <= 0)
        return {};
    // A count of 100 reads 100 bytes; a count of 101 reads 30, and the next read starts at the 71
    // left over.
    std::uint64_t n = static_cast<std::uint64_t>(count) > kMaxPlainStringLength ? 30 : count;
    return ReadCounted(stream, n, false);
}

std::string ReadShortString(TVStream& stream)
{
    return ReadCounted(stream, stream.ReadU8(), false);
}

std::string ReadFixedString(TVStream& stream)
{
    auto view = stream.ReadView(kFixedNameSize);
    // The last of the 72 bytes is consumed but is not part of the text, even when it is not zero.
    return TextUpToNul(view.first(kFixedNameSize - 1));
}

std::u16string ReadWideString(TVStream& stream)
{
    std::int32_t count = stream.ReadS32();
    if (count <= 0)
        return {};
    stream.RequireRecords(static_cast<std::uint64_t>(count), 2);
    // The view is taken before the string is sized, so a count beyond the stream's end fails
    // without a large allocation.
    auto view = stream.ReadView(static_cast<std::uint64_t>(count) * 2);
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    std::memcpy(text.data(), view.data(), view.size());
    // Without a NUL, find gives npos and the minimum keeps the full length.
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

void WriteString(TVStreamWriter& out, std::string_view text)
{
    if (text.size() > kMaxPlainStringLength)
        throw std::length_error("a plain string of " + std::to_string(text.size()) +
                                " bytes is longer than the game can read back (" +
                                std::to_string(kMaxPlainStringLength) + ")");
    out.WriteU32(static_cast<std::uint32_t>(text.size()));
    out.WriteBytes(text);
}

void WriteCryptedString(TVStreamWriter& out, std::string_view text)
{
    CheckFitsU32(text.size());
    std::string copy(text);
    SwapBitPairsWords(reinterpret_cast<std::byte*>(copy.data()), copy.size());
    out.WriteU32(static_cast<std::uint32_t>(copy.size()));
    out.WriteBytes(copy);
}

void WriteWideString(TVStreamWriter& out, std::u16string_view text)
{
    CheckFitsU32(text.size());
    out.WriteU32(static_cast<std::uint32_t>(text.size()));
    // The count written above is in 16-bit units, the size here in bytes.
    out.WriteBytes({reinterpret_cast<const std::byte*>(text.data()), text.size() * 2});
}

void WriteCryptedShortString(TVStreamWriter& out, std::string_view text)
{
    // A count of 256 would wrap to 0 in its single byte.
    if (text.size() > 255)
        throw std::length_error("a short string holds at most 255 bytes");
    std::string copy(text);
    SwapBitPairsWords(reinterpret_cast<std::byte*>(copy.data()), copy.size());
    out.WriteU8(static_cast<std::uint8_t>(copy.size()));
    out.WriteBytes(copy);
}

void WriteShortString(TVStreamWriter& out, std::string_view text)
{
    if (text.size() > 255)
        throw std::length_error("a short string holds at most 255 bytes");
    out.WriteU8(static_cast<std::uint8_t>(text.size()));
    out.WriteBytes(text);
}

void WriteFixedString(TVStreamWriter& out, std::string_view text)
{
    // 71 bytes of text leave room for one zero; 72 would leave no terminator.
    if (text.size() >= kFixedNameSize)
        throw std::length_error("a fixed name holds at most 71 bytes");
    out.WriteBytes(text);
    out.WriteZeros(kFixedNameSize - text.size());
}

// `text` and `delimiter` must not point into strings of `list`, because appending can move those
// strings.
std::vector<std::string>& SplitString(std::string_view text, std::string_view delimiter,
                                      std::vector<std::string>& list)
{
    // find locates an empty delimiter at 0 and nothing would be removed, so the loop below would
    // not end.
    if (delimiter.empty()) {
        list.emplace_back(text);
        return list;
    }
    for (;;) {
        auto p = text.find(delimiter);
        if (p == std::string_view::npos) {
            list.emplace_back(text);
            return list;
        }
        // "a,,b" split at "," gives "a", "" and "b"; "a," gives "a" and "".
        list.emplace_back(text.substr(0, p));
        text.remove_prefix(p + delimiter.size());
    }
}

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string> list;
    SplitString(text, delimiter, list);
    return list;
}

std::string LeftStr(std::string_view text, std::size_t n)
{
    return std::string(text.substr(0, n));
}

std::string RightStr(std::string_view text, std::size_t n)
{
    // The comparison comes first because size() - n would wrap around for a larger n.
    return n >= text.size() ? std::string(text) : std::string(text.substr(text.size() - n));
}

std::string MidStr(std::string_view text, std::size_t position, std::size_t n)
{
    // Positions 0 and 1 both mean the first character: MidStr("abcd", 2, 2) starts at index 1 and
    // gives "bc".
    std::size_t start = position == 0 ? 0 : position - 1;
    if (start >= text.size())
        return {};
    return std::string(text.substr(start, n));
}

std::string TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    // Besides the space this trims control characters, tab and NUL included. Without the cast,
    // bytes from 128 up would be negative where char is signed, and would be trimmed too.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32)
        ++start;
    return std::string(text.substr(start));
}

std::string ToLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b)
{
    // The size test also guards std::equal, which reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace vt
