/*
 * Turns a font file into a glyph table with page textures, and text into placed rectangles.
 * TVFontList::LoadFont opens the file, lets TVFont::LoadFromStream fill a new font and adds it to
 * the list unless the stream ran short. For text, a character code goes through FindGlyph to a
 * record, PageOfGlyph picks its page, and PixelAspect corrects the stored aspect by that page's
 * size. LayoutTextLine and TextLineWidth share these steps, so a measured width matches the drawn
 * line.
 */
#include "render/widget/font.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/log.h"
#include "render/image/image_decoder.h"

namespace vt {

namespace {

// A glyph record of the file: code u16, then u0, vLow, u1, vHigh, extra.
constexpr std::uint64_t kFileGlyphSize = 22;

std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

TVGlyph GlyphFromFile(std::uint16_t code, float u0, float vLow, float u1, float vHigh, float extra)
{
    TVGlyph glyph;
    glyph.code = code;
    glyph.u0 = u0;
    glyph.vBottom = 1 - vLow;
    glyph.u1 = u1;
    glyph.vTop = 1 - vHigh;
    glyph.extra = extra;
    const float height = glyph.vBottom - glyph.vTop;
    glyph.aspect = height != 0 ? (u1 - u0) / height : 0;
    // The zero test above does not catch NaN or infinite coordinates. Such an aspect would spread
    // through LayoutTextLine's running position to the glyphs after this one.
    if (!std::isfinite(glyph.aspect))
        glyph.aspect = 0;
    return glyph;
}

std::string FontPagePath(std::string_view fontName, std::uint32_t number)
{
    // "%.2d": at least two digits.
    std::array<char, 16> digits{};
    // A 32-bit number has at most ten digits, so the buffer always suffices and ec needs no check.
    // Page 7 gives "07", page 123 stays "123".
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
    std::string path(kFontFolder);
    path += fontName;
    path += '_';
    if (text.size() < 2)
        path += '0';
    path += text;
    path += ".tga";
    return path;
}

std::string FontFilePath(std::string_view fontName)
{
    std::string path(kFontFolder);
    path += fontName;
    path += ".fnt";
    return path;
}

// --- TVFont ------------------------------------------------------------------------

TVFont::TVFont(TVEventRegistry& events, std::string name, const TM4BFileSystem* files,
               const TVTextureContext& textures)
    : TVBase(events), m_files(files), m_textures(&textures)
{
    SetName(std::move(name));
}

TVFont::~TVFont() = default;

void TVFont::LoadFromStream(TVStream& stream)
{
    stream.Skip(8);
    stream.Skip(4);
    if (ReadString(stream) != kFontClassTag) {
        m_glyphs.clear();
        m_pages.clear();
        if (TVLog::WritesWarnings())
            TVLog::WarningLine("Font " + Quoted(Name()) + ": " + Quoted(stream.Name()) + " is not a font file");
        return;
    }
    // The value is not kept, but the string has to be consumed because the page count follows it.
    ReadString(stream);
    std::uint32_t pageCount = stream.ReadU32();
    // Lowering the count does not shift the reading position: the pages are separate files, and
    // the glyph count comes next in this stream either way.
    if (pageCount > kMaxFontPages) {
        if (TVLog::WritesWarnings())
            TVLog::WarningLine("Font " + Quoted(Name()) + ": " + std::to_string(pageCount) +
                               " pages claimed, only the first " + std::to_string(kMaxFontPages) +
                               " are looked for");
        pageCount = kMaxFontPages;
    }

    // The pages and glyphs are read aside, so a file cut short changes nothing.
    std::vector<TVTextureRef<TVImageTexture>> pages;
    for (std::uint32_t number = 1; number <= pageCount; ++number) {
        const std::string path = FontPagePath(Name(), number);
        // With page 02 of three missing, page 03 lands at index 1, the index PageOfGlyph compares
        // with a glyph's extra field.
        const TM4BItem* item = m_files != nullptr ? m_files->FindItem(path) : nullptr;
        // A missing page moves the pages after it up in the list.
        if (item == nullptr)
            continue;
        TVStream picture = TM4BFileSystem::OpenItem(*item, path);
        auto page = MakeResource<TVImageTexture>(*m_textures);
        page->LoadWithFormat(picture, item->Size(), kFontPageFormat, static_cast<std::uint32_t>(TVPictureType::Tga));
        pages.push_back(std::move(page));
    }

    const std::uint32_t glyphCount = stream.ReadU32();
    // Checked before the reserve, so a false count throws instead of asking for a huge allocation.
    // Ten glyphs need 220 bytes.
    stream.RequireRecords(glyphCount, kFileGlyphSize);
    std::vector<TVGlyph> glyphs;
    glyphs.reserve(glyphCount);
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        // Read into locals one by one because C++ leaves the evaluation order of function
        // arguments open; reads placed inside the call could swap fields.
        const std::uint16_t code = stream.ReadU16();
        const float u0 = stream.ReadF32();
        const float vLow = stream.ReadF32();
        const float u1 = stream.ReadF32();
        const float vHigh = stream.ReadF32();
        const float extra = stream.ReadF32();
        glyphs.push_back(GlyphFromFile(code, u0, vLow, u1, vHigh, extra));
    }
    // Nothing after this point reads the stream, so pages and glyphs are replaced together or not
    // at all.
    m_pages = std::move(pages);
    m_glyphs = std::move(glyphs);
}

// The pointer goes into m_glyphs and is good only until the font is loaded again. With codes 65,
// 66, 70, a search for 70 meets 66 at index 1, moves low to 2 and finds it there. If a code is
// stored twice, whichever record the halving meets first is returned.
const TVGlyph* TVFont::FindGlyph(std::uint16_t code) const
{
    // Signed bounds, so that an empty range below index 0 ends the search.
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(m_glyphs.size()) - 1;
    while (low <= high) {
        const std::ptrdiff_t middle = low + (high - low) / 2;
        const std::uint16_t found = m_glyphs[static_cast<std::size_t>(middle)].code;
        if (found == code)
            return &m_glyphs[static_cast<std::size_t>(middle)];
        if (found > code)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

bool TVFont::GetGlyph(std::uint16_t code, TVGlyph& out) const
{
    const TVGlyph* glyph = FindGlyph(code);
    if (glyph == nullptr)
        return false;
    out = *glyph;
    return true;
}

void TVFont::BindPage(std::size_t index) const
{
    if (index < m_pages.size())
        m_pages[index]->Bind(0);
}

std::size_t TVFont::PageOfGlyph(const TVGlyph& glyph) const
{
    const float extra = glyph.extra;
    // Written as a negated comparison so that NaN is refused too; the upper bound keeps infinity
    // away from the cast. With three pages, 2.0 gives page 2, while 2.5 and 3.0 give 0. A font
    // without pages also gives 0, so callers rely on Page and BindPage to check the index.
    if (!(extra >= 1) || extra >= static_cast<float>(m_pages.size()) || std::floor(extra) != extra)
        return 0;
    return static_cast<std::size_t>(extra);
}

// --- TVFontList ----------------------------------------------------------------------

TVFontList::TVFontList(TVEventRegistry& events, const TM4BFileSystem& files, const TVTextureContext& textures)
    : m_events(events), m_files(files), m_textures(textures), m_fonts(events)
{
}

TVFontList::~TVFontList() = default;

// A name already in the list is not looked for: loading it again appends a second font, and
// FindFont keeps returning the earlier one.
TVFont* TVFontList::LoadFont(std::string_view name)
{
    const std::string path = FontFilePath(name);
    std::optional<TVStream> stream = m_files.OpenItem(path);
    if (!stream)
        return nullptr;
    auto font = std::make_unique<TVFont>(m_events, std::string(name), &m_files, m_textures);
    // The font joins the list only after a complete read; on a stream error the unique_ptr
    // destroys it. Exceptions of other types pass on to the caller.
    try {
        font->LoadFromStream(*stream);
    } catch (const TVStreamError& error) {
        if (TVLog::WritesErrors())
            TVLog::ErrorLine("Unable to load font " + Quoted(name) + ": " + error.what());
        return nullptr;
    }
    return static_cast<TVFont*>(m_fonts.Add(std::move(font)));
}

TVFont* TVFontList::FindFont(std::string_view name) const
{
    // The downcast holds because LoadFont is the one place that adds to m_fonts, and it adds
    // TVFont objects.
    for (TVBase* font : m_fonts)
        if (font->Name() == name)
            return static_cast<TVFont*>(font);
    return nullptr;
}

void TVFontList::Clear() { m_fonts.Clear(); }

// --- text lines ------------------------------------------------------------------------

namespace {

// Width of the glyph's box over its height in pixels of its page.
float PixelAspect(const TVFont& font, const TVGlyph& glyph, std::size_t page)
{
    const TVImageTexture* texture = font.Page(page);
    if (texture == nullptr || texture->Width() == 0 || texture->Height() == 0)
        return glyph.aspect;
    // Texture coordinates are fractions of the page, so a box's true shape depends on the page's.
    // An aspect of 0.5 on a 512 by 256 page is 1.0 in pixels, a square glyph.
    return glyph.aspect * static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
}

}  // namespace

std::vector<TVGlyphQuad> LayoutTextLine(const TVFont& font, std::u16string_view text, float x, float y,
                                        float height, float unitAspect)
{
    std::vector<TVGlyphQuad> quads;
    quads.reserve(text.size());
    float left = x;
    // Works on single UTF-16 units, so a surrogate pair is looked up as two separate codes.
    for (const char16_t code : text) {
        const TVGlyph* glyph = font.FindGlyph(static_cast<std::uint16_t>(code));
        if (glyph == nullptr)
            continue;
        const std::size_t page = font.PageOfGlyph(*glyph);
        // Height 0.1, pixel aspect 0.5 and unitAspect 0.75 give a width of 0.0375. TextLineWidth
        // repeats this formula, so the two must change together.
        const float width = height * PixelAspect(font, *glyph, page) * unitAspect;
        quads.push_back({left, y, left + width, y + height, glyph->u0, glyph->vTop, glyph->u1, glyph->vBottom, page});
        left += width;
    }
    return quads;
}

float TextLineWidth(const TVFont& font, std::u16string_view text, float height, float unitAspect)
{
    float width = 0;
    for (const char16_t code : text)
        if (const TVGlyph* glyph = font.FindGlyph(static_cast<std::uint16_t>(code)))
            width += height * PixelAspect(font, *glyph, font.PageOfGlyph(*glyph)) * unitAspect;
    return width;
}

}  // namespace vt
