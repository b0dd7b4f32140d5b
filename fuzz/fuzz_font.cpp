// Reads the input as a font file (no pages are found: the page pictures have
// their own fuzz targets), then looks glyphs up and lays a line out with it.
#include "core/file/stream.h"
#include "core/object/event.h"
#include "fuzz/fuzz_target.h"
#include "render/widget/font.h"
#include "testkit/font_writer.h"
#include "testkit/sample/sample_font.h"

namespace {

// Keeps the layout from being optimised away.
volatile float g_width = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::TVStream stream({reinterpret_cast<const std::byte*>(data), size}, "fuzz.fnt");
    vt::TVEventRegistry events;
    vt::TVTextureContext textures;
    vt::TVFont font(events, "fuzz", nullptr, textures);
    try {
        font.LoadFromStream(stream);
    } catch (const vt::TVStreamError&) {
    }
    std::u16string text;
    for (const vt::TVGlyph& glyph : font.Glyphs())
        if (text.size() < 64)
            text += static_cast<char16_t>(glyph.code);
    text += u"\xFFFF?";
    float width = 0;
    for (const vt::TVGlyphQuad& quad : vt::LayoutTextLine(font, text, 0, 0, 0.1f, 0.5f))
        width += quad.right - quad.left;
    g_width = width + vt::TextLineWidth(font, text, 0.1f, 0.5f);
    return 0;
}

std::vector<std::vector<std::byte>> vt::fuzz::Seeds()
{
    testkit::FontFile small;
    small.pageCount = 2;
    small.glyphs = {testkit::GlyphOfBox(32, 0, 0, 8, 12, 128, 64), testkit::GlyphOfBox(65, 8, 0, 8, 12, 128, 64, 1),
                    {66, 0.5f, 0.5f, 0.5f, 0.5f, 0}};
    testkit::FontFile sample = testkit::MakeSampleFont().file;
    sample.glyphs.resize(8);
    return {testkit::WriteFontFile(small), testkit::WriteFontFile(sample)};
}
