#include "render/image/pixel_converter.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace vt {

namespace {

using u8 = std::uint8_t;

// Runs `pixel(source, destination)` over a row of In-byte source pixels and
// Out-byte destination pixels; inlined into each routine below.
template <std::size_t In, std::size_t Out, typename Pixel>
inline void EachPixel(const std::byte* source, std::byte* destination, std::size_t count, Pixel pixel)
{
    auto* s = reinterpret_cast<const u8*>(source);
    auto* d = reinterpret_cast<u8*>(destination);
    for (std::size_t i = 0; i < count; ++i, s += In, d += Out)
        pixel(s, d);
}

template <std::size_t Bytes>
void CopyRow(const std::byte* source, std::byte* destination, std::size_t count)
{
    std::memcpy(destination, source, count * Bytes);
}

// In integers the luminance is n / 100, and every n that is not an exact half
// rounds the same as the extended-precision sum; only halves need that sum.
inline u8 LuminanceOf(u8 b, u8 g, u8 r)
{
    unsigned n = 30u * r + 59u * g + 11u * b;
    unsigned whole = n / 100, rest = n % 100;
    if (rest != 50) [[likely]]
        return static_cast<u8>(whole + (rest > 50 ? 1 : 0));
    long double exact = 0.3L * r + 0.59L * g + 0.11L * b;
    return static_cast<u8>(std::nearbyint(exact));
}

inline u8 Lum(const u8* bgr) { return LuminanceOf(bgr[0], bgr[1], bgr[2]); }

// A row routine from the rule for one pixel (a captureless lambda).
template <std::size_t In, std::size_t Out, typename Pixel>
constexpr TVRowConverter Row(Pixel)
{
    return [](const std::byte* source, std::byte* destination, std::size_t count) {
        EachPixel<In, Out>(source, destination, count, Pixel{});
    };
}

// The 32-bit paths work on whole words: little-endian, a word holds its
// first byte lowest (B, G, R, A is B | G << 8 | R << 16 | A << 24).
inline std::uint32_t Load32(const u8* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store32(u8* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// Four bytes in, four out, through `word(v)`.
template <typename Word>
constexpr TVRowConverter Words(Word)
{
    return [](const std::byte* source, std::byte* destination, std::size_t count) {
        EachPixel<4, 4>(source, destination, count, [](const u8* s, u8* d) { Store32(d, Word{}(Load32(s))); });
    };
}

// B, G, R widened through `word(v)` with v = B | G << 8 | R << 16. Each pixel
// but the last is read as a word; the last is read byte by byte, so nothing
// beyond the row is touched.
template <typename Word>
constexpr TVRowConverter Widened(Word)
{
    return [](const std::byte* source, std::byte* destination, std::size_t count) {
        if (count == 0)
            return;
        auto* s = reinterpret_cast<const u8*>(source);
        auto* d = reinterpret_cast<u8*>(destination);
        for (std::size_t i = 1; i < count; ++i, s += 3, d += 4)
            Store32(d, Word{}(Load32(s) & 0x00FFFFFFu));
        Store32(d, Word{}(std::uint32_t{s[0]} | std::uint32_t{s[1]} << 8 | std::uint32_t{s[2]} << 16));
    };
}

// Four-byte pixels narrowed to B, G, R, which `word(v)` leaves in its low
// bytes. Each pixel but the last is written as a word whose top byte the next
// pixel overwrites; the last is written as two bytes and one.
template <typename Word>
constexpr TVRowConverter Narrowed(Word)
{
    return [](const std::byte* source, std::byte* destination, std::size_t count) {
        if (count == 0)
            return;
        auto* s = reinterpret_cast<const u8*>(source);
        auto* d = reinterpret_cast<u8*>(destination);
        for (std::size_t i = 1; i < count; ++i, s += 4, d += 3)
            Store32(d, Word{}(Load32(s)));
        std::uint32_t last = Word{}(Load32(s));
        std::uint16_t low = static_cast<std::uint16_t>(last);
        std::memcpy(d, &low, 2);
        d[2] = static_cast<u8>(last >> 16);
    };
}

using W = std::uint32_t;

// Rows: source layout; columns: destination layout, both in layout order
// 0 BGR, 1 BGRA, 2 BGRx, 3 ABGR, 4 L, 5 A, 6 LA, 7 AL.
constexpr TVRowConverter kRoutines[kPixelLayoutCount][kPixelLayoutCount] = {
    {   // from BGR
        CopyRow<3>,
        Widened([](W v) { return v | 0xFF000000u; }),
        Widened([](W v) { return v; }),
        Widened([](W v) { return v << 8 | 0xFFu; }),
        Row<3, 1>([](const u8* s, u8* d) { d[0] = Lum(s); }),
        Row<3, 1>([](const u8* s, u8* d) { d[0] = Lum(s); }),
        Row<3, 2>([](const u8* s, u8* d) { d[0] = Lum(s); d[1] = 255; }),
        Row<3, 2>([](const u8* s, u8* d) { d[0] = 255; d[1] = Lum(s); }),
    },
    {   // from BGRA
        Narrowed([](W v) { return v; }),
        CopyRow<4>,
        CopyRow<4>,
        Words([](W v) { return std::rotl(v, 8); }),
        Row<4, 1>([](const u8* s, u8* d) { d[0] = Lum(s); }),
        Row<4, 1>([](const u8* s, u8* d) { d[0] = s[3]; }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = Lum(s); d[1] = s[3]; }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = s[3]; d[1] = Lum(s); }),
    },
    {   // from BGRx
        Narrowed([](W v) { return v; }),
        Words([](W v) { return v | 0xFF000000u; }),
        CopyRow<4>,
        Words([](W v) { return v << 8 | 0xFFu; }),
        Row<4, 1>([](const u8* s, u8* d) { d[0] = Lum(s); }),
        Row<4, 1>([](const u8* s, u8* d) { d[0] = Lum(s); }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = Lum(s); d[1] = 255; }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = 255; d[1] = Lum(s); }),
    },
    {   // from ABGR
        Narrowed([](W v) { return v >> 8; }),
        Words([](W v) { return std::rotr(v, 8); }),
        Words([](W v) { return v >> 8; }),
        CopyRow<4>,
        Row<4, 1>([](const u8* s, u8* d) { d[0] = Lum(s + 1); }),
        Row<4, 1>([](const u8* s, u8* d) { d[0] = s[0]; }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = Lum(s + 1); d[1] = s[0]; }),
        Row<4, 2>([](const u8* s, u8* d) { d[0] = s[0]; d[1] = Lum(s + 1); }),
    },
    {   // from L
        Row<1, 3>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; d[3] = 255; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; d[3] = 0; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = 255; d[1] = d[2] = d[3] = s[0]; }),
        CopyRow<1>,
        CopyRow<1>,
        Row<1, 2>([](const u8* s, u8* d) { d[0] = s[0]; d[1] = 255; }),
        Row<1, 2>([](const u8* s, u8* d) { d[0] = 255; d[1] = s[0]; }),
    },
    {   // from A: grey in colour without alpha, black or white under that alpha
        Row<1, 3>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = 0; d[3] = s[0]; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; d[3] = 0; }),
        Row<1, 4>([](const u8* s, u8* d) { d[0] = s[0]; d[1] = d[2] = d[3] = 0; }),
        CopyRow<1>,
        CopyRow<1>,
        Row<1, 2>([](const u8* s, u8* d) { d[0] = 255; d[1] = s[0]; }),
        Row<1, 2>([](const u8* s, u8* d) { d[0] = s[0]; d[1] = 255; }),
    },
    {   // from LA
        Row<2, 3>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = s[1]; d[1] = d[2] = d[3] = s[0]; }),
        Row<2, 1>([](const u8* s, u8* d) { d[0] = s[0]; }),
        Row<2, 1>([](const u8* s, u8* d) { d[0] = s[1]; }),
        CopyRow<2>,
        Row<2, 2>([](const u8* s, u8* d) { d[0] = s[1]; d[1] = s[0]; }),
    },
    {   // from AL
        Row<2, 3>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[1]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[1]; d[3] = s[0]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = d[1] = d[2] = s[1]; d[3] = s[0]; }),
        Row<2, 4>([](const u8* s, u8* d) { d[0] = s[0]; d[1] = d[2] = d[3] = s[1]; }),
        Row<2, 1>([](const u8* s, u8* d) { d[0] = s[1]; }),
        Row<2, 1>([](const u8* s, u8* d) { d[0] = s[0]; }),
        Row<2, 2>([](const u8* s, u8* d) { d[0] = s[1]; d[1] = s[0]; }),
        CopyRow<2>,
    },
};

}  // namespace

std::uint8_t Luminance(std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    return LuminanceOf(b, g, r);
}

TVRowConverter TPixelConverter::GetRowConverter(TVPixelLayout source, TVPixelLayout destination)
{
    auto from = static_cast<unsigned>(source), to = static_cast<unsigned>(destination);
    if (from >= kPixelLayoutCount || to >= kPixelLayoutCount)
        return nullptr;
    return kRoutines[from][to];
}

bool TPixelConverter::ConvertRows(std::span<std::byte> destination, std::size_t pitch,
                                  TVPixelLayout layout) const
{
    TVPixelLayout sourceLayout = SourceLayoutOf(m_info);
    TVRowConverter convert = GetRowConverter(sourceLayout, layout);
    if (!convert || m_info.bitsPerPixel != DescribeLayout(sourceLayout).bytesPerPixel * 8u)
        return false;
    const std::size_t sourceRow = m_info.RowBytes();
    const std::size_t destinationRow = std::size_t{m_info.width} * DescribeLayout(layout).bytesPerPixel;
    if (m_info.height == 0 || m_source.size() < m_info.ByteSize() || pitch < destinationRow ||
        destination.size() < pitch * (m_info.height - 1) + destinationRow)
        return false;
    const std::byte* from = m_source.data();
    std::byte* to = destination.data();
    for (std::uint32_t y = 0; y < m_info.height; ++y, from += sourceRow, to += pitch)
        convert(from, to, m_info.width);
    return true;
}

bool TVPixelConverter::ConvertInto(std::vector<std::byte>& target, TVPixelLayout layout) const
{
    const std::size_t rowBytes = std::size_t{m_info.width} * DescribeLayout(layout).bytesPerPixel;
    const std::size_t size = rowBytes * m_info.height;
    // Pictures of one size come one after another (tiles, font pages): keep
    // the buffer unless it would waste more than a little.
    if (target.capacity() < size || target.capacity() > size + 8192)
        std::vector<std::byte>().swap(target);
    target.resize(size);
    if (size == 0 || !ConvertRows(target, rowBytes, layout)) {
        target.clear();
        return false;
    }
    return true;
}

}  // namespace vt
