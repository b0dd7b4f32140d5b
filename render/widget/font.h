#pragma once
// The game's bitmap fonts. A font file ("/common/font/<name>.fnt") holds a
// table of glyph boxes in texture coordinates; the glyph images lie on TGA
// pages beside it ("<name>_01.tga", "<name>_02.tga", ...), which become
// device textures. TVFontList holds the loaded fonts; the text drawables
// look a font up by name, fetch glyph records by character code and bind
// the page a glyph lies on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/base.h"
#include "render/texture/texture.h"

namespace vt {

class TM4BFileSystem;
class TVStream;

inline constexpr std::string_view kFontClassTag = "ares_tools::Font";
inline constexpr std::string_view kFontFolder = "/common/font/";

// The texture format of every page. The game's pages are grey pictures whose
// grey is the glyph's coverage; A8L8 keeps that grey as alpha under a white
// colour (the decoder reads a grey page as coverage, and the converter makes
// it L 255, A grey), so a glyph modulated by the text's colour shows that
// colour where the page is lit and lets the background through where it is
// black, as the game's text does. A luminance texture would draw the dark
// background of every glyph box as an opaque block.
inline constexpr gfx::Format kFontPageFormat = gfx::Format::A8L8;

// More pages than any font has: a page count above it is taken as this many,
// so a lying count does not make the loader look up billions of page names.
inline constexpr std::uint32_t kMaxFontPages = 999;

// One glyph: its box on a page in top-down texture coordinates.
struct TVGlyph {
    std::uint16_t code = 0;
    float u0 = 0;
    float vTop = 0;
    float u1 = 0;
    float vBottom = 0;
    // Stored as read. The text drawables read it as the index of the page
    // the glyph lies on (see PageOfGlyph).
    float extra = 0;
    // (u1 - u0) / (vBottom - vTop); 0 for a glyph without height.
    float aspect = 0;

    friend bool operator==(const TVGlyph&, const TVGlyph&) = default;
};

// The glyph record as the file stores it: v coordinates run bottom-up.
TVGlyph GlyphFromFile(std::uint16_t code, float u0, float vLow, float u1, float vHigh, float extra);

// The path of page `number` (1-based) of a font: "/common/font/<name>_01.tga".
std::string FontPagePath(std::string_view fontName, std::uint32_t number);
std::string FontFilePath(std::string_view fontName);

class TVFont : public TVBase {
public:
    // Pages are found in `files` and made with `textures`; both are not owned
    // and must outlive the font. Without files no page is found.
    TVFont(TVEventRegistry& events, std::string name, const TM4BFileSystem* files,
           const TVTextureContext& textures);
    ~TVFont() override;

    // Reads a font file: 12 bytes skipped, the class tag (a plain string),
    // which must be "ares_tools::Font" (otherwise the font stays empty and the
    // rest is not read), a second plain string, the page count (the pages
    // are loaded at this point, a missing page file skipped), the glyph count
    // and the glyph records. A file cut short throws TVStreamError and leaves
    // the font as it was.
    void LoadFromStream(TVStream& stream) override;

    // The glyph of that code, or nullptr. The table is searched by halves, as
    // the game does: its codes are taken to ascend as stored.
    const TVGlyph* FindGlyph(std::uint16_t code) const;
    // Copies the glyph of that code into `out`; leaves `out` unchanged and
    // returns false when the code is absent.
    bool GetGlyph(std::uint16_t code, TVGlyph& out) const;

    // Binds page `index` to texture stage 0; nothing outside 0 .. count - 1.
    void BindPage(std::size_t index) const;
    std::size_t PageCount() const { return m_pages.size(); }
    // nullptr outside 0 .. count - 1.
    TVImageTexture* Page(std::size_t index) const
    {
        return index < m_pages.size() ? m_pages[index].Get() : nullptr;
    }
    // The page a glyph lies on: its extra field when that is a whole number
    // naming a page, otherwise page 0.
    std::size_t PageOfGlyph(const TVGlyph& glyph) const;

    std::span<const TVGlyph> Glyphs() const { return m_glyphs; }

private:
    const TM4BFileSystem* m_files;
    const TVTextureContext* m_textures;
    std::vector<TVGlyph> m_glyphs;
    std::vector<TVTextureRef<TVImageTexture>> m_pages;
};

// The engine's list of loaded fonts.
class TVFontList {
public:
    // Nothing is owned; everything must outlive the list.
    TVFontList(TVEventRegistry& events, const TM4BFileSystem& files, const TVTextureContext& textures);
    ~TVFontList();
    TVFontList(const TVFontList&) = delete;
    TVFontList& operator=(const TVFontList&) = delete;

    // Loads "/common/font/<name>.fnt" and appends the font; returns it. A
    // missing file adds nothing; a file cut short is logged and adds nothing.
    // A file with a wrong class tag adds an empty font, as the game does.
    TVFont* LoadFont(std::string_view name);
    // The first font whose name equals `name` exactly (case counts).
    TVFont* FindFont(std::string_view name) const;
    void Clear();

    std::size_t Count() const { return m_fonts.Count(); }
    TVFont* At(std::size_t index) const { return static_cast<TVFont*>(m_fonts.At(index)); }

private:
    TVEventRegistry& m_events;
    const TM4BFileSystem& m_files;
    const TVTextureContext& m_textures;
    TVObjectList m_fonts;
};

// One glyph placed on a line of text: a rectangle in interface coordinates
// (x to the right, y down) and its box on page `page`.
struct TVGlyphQuad {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float u0 = 0;
    float vTop = 0;
    float u1 = 0;
    float vBottom = 0;
    std::size_t page = 0;
};

// Lays a line of text out from (x, y), every glyph `height` high and as wide
// as its box is on its page, glyph after glyph without gaps (the boxes carry
// their own spacing). `unitAspect` is the target's height divided by its
// width (interface units are as many pixels wide as the target is), so glyphs
// keep their shape on a screen that is not square. Codes without a glyph are
// left out and take no room.
std::vector<TVGlyphQuad> LayoutTextLine(const TVFont& font, std::u16string_view text, float x, float y,
                                        float height, float unitAspect);
// The width of that line in interface units.
float TextLineWidth(const TVFont& font, std::u16string_view text, float height, float unitAspect);

}  // namespace vt
