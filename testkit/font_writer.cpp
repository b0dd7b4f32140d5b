/*
 * Builds the bytes of a bitmap font and stores them in an archive folder. Glyphs come from pixel
 * boxes through GlyphOfBox, WriteFontFile turns them into the table, and WriteGreyFontPage goes
 * through WriteTga for the pictures. AddFont takes the finished pages and files everything under
 * names built from one base. The page count in the table comes from the FontFile, not from the
 * pages passed to AddFont, so the caller keeps the two equal.
 */
#include "testkit/font_writer.h"

#include <string>

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "testkit/image_writer.h"

namespace vt::testkit {

std::vector<std::byte> WriteFontFile(const FontFile& font)
{
    TVStreamWriter out;
    out.WriteZeros(12);
    WriteString(out, font.classTag);
    WriteString(out, font.second);
    out.WriteU32(font.pageCount);
    out.WriteU32(font.glyphCountField.value_or(static_cast<std::uint32_t>(font.glyphs.size())));
    for (const FontFileGlyph& glyph : font.glyphs) {
        out.WriteU16(glyph.code);
        out.WriteF32(glyph.u0);
        out.WriteF32(glyph.vLow);
        out.WriteF32(glyph.u1);
        out.WriteF32(glyph.vHigh);
        out.WriteF32(glyph.extra);
    }
    return out.Take();
}

std::vector<std::byte> WriteGreyFontPage(std::uint16_t width, std::uint16_t height,
                                         std::span<const std::uint8_t> greys)
{
    TgaPicture page;
    page.imageType = 1;
    page.pixelDepth = 8;
    page.descriptor = 0x20;  // top-left origin, no alpha bits
    page.width = width;
    page.height = height;
    page.colourMapped = true;
    page.colourMapEntryBits = 24;
    page.colourMap.resize(256);
    // The alpha of 0 never reaches the file: with 24-bit map entries WriteTga stores only the low
    // three bytes, B, G and R.
    for (std::uint32_t i = 0; i < 256; ++i)
        page.colourMap[i] = TgaBgra(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                    static_cast<std::uint8_t>(i), 0);
    page.pixels.assign(greys.begin(), greys.end());
    // Pads missing greys with 0 and drops surplus ones, because WriteTga reads width x height
    // pixels without checking.
    page.pixels.resize(std::size_t{width} * height, 0);
    return WriteTga(page);
}

FontFileGlyph GlyphOfBox(std::uint16_t code, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                         std::uint32_t height, std::uint32_t pageWidth, std::uint32_t pageHeight, float extra)
{
    const auto w = static_cast<float>(pageWidth);
    const auto h = static_cast<float>(pageHeight);
    FontFileGlyph glyph;
    glyph.code = code;
    glyph.u0 = static_cast<float>(left) / w;
    glyph.u1 = static_cast<float>(left + width) / w;
    // The file's v runs bottom-up.
    glyph.vHigh = 1 - static_cast<float>(top) / h;
    // On a 64 x 64 page, a box at left 16, top 0, 8 wide and 16 high gives u 0.25 to 0.375, vHigh
    // 1 and vLow 0.75.
    glyph.vLow = 1 - static_cast<float>(top + height) / h;
    glyph.extra = extra;
    return glyph;
}

void AddFont(M4BFolder& common, std::string_view name, const FontFile& font,
             std::span<const std::vector<std::byte>> pages)
{
    const std::string base = "font/" + std::string(name);
    common.AddFile(base + ".fnt", WriteFontFile(font));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Numbers start at 1 and have at least two digits: index 0 gives "01", index 9 gives "10".
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        common.AddFile(base + "_" + number + ".tga", pages[i]);
    }
}

}  // namespace vt::testkit
