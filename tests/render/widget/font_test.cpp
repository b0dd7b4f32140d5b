// Bitmap fonts: the glyph table as the file stores it, the search by halves,
// the pages found by number, damaged files, the list, the layout of a line,
// and text drawn on the headless device from a grey page.
#include "render/widget/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/transform_device_adapter.h"
#include "render/widget/widget.h"
#include "render/widget/widget_painter.h"
#include "render/widget/widget_text.h"
#include "testkit/font_writer.h"
#include "testkit/m4b_writer.h"
#include "testkit/support/log_capture.h"
#include "testkit/support/temp_dir.h"
#include "tests/render/render_state_fixture.h"

namespace vt {
namespace {

using testkit::FontFile;
using testkit::FontFileGlyph;

using testkit::LogCapture;

// Each glyph carries its own code in the last field, extra, so a test can tell which record a
// lookup returned, and the page tests can steer the choice of page by the code. The codes are
// written in the order given; the lists here are ascending, the order a search by halves relies
// on.
FontFile FontWithCodes(std::initializer_list<std::uint16_t> codes, std::uint32_t pages = 0)
{
    FontFile font;
    // This is only the count stored in the file. Nothing ties it to the pages that exist, which
    // lets one test store 0xFFFFFFFF and find none.
    font.pageCount = pages;
    for (const std::uint16_t code : codes)
        font.glyphs.push_back({code, 0.1f, 0.25f, 0.2f, 0.75f, static_cast<float>(code)});
    return font;
}

TVStream StreamOf(const FontFile& font) { return TVStream::FromBytes(testkit::WriteFontFile(font), "test.fnt"); }

// Mounts a common archive with the fonts that `fill` adds.
class FontFiles {
public:
    // The fill callback has to add everything: the archive is written and mounted once, right
    // after it returns, so later changes to the folder would not reach the file system. The mount
    // is checked with EXPECT because the fatal ASSERT macros return from the function and cannot
    // be used in a constructor.
    template <typename Fill>
    explicit FontFiles(Fill fill)
    {
        testkit::M4BFolder common;
        fill(common);
        EXPECT_TRUE(files.MountExternal(m_dir.WriteFile("common.m4b", testkit::WriteFolderTableArchive(common)),
                                        "/common"));
    }
    TM4BFileSystem files;

private:
    testkit::TempDir m_dir;
};

// --- the glyph table ----------------------------------------------------------------

TEST(FontGlyphs, TheFileCoordinatesTurnTopDownAndGiveTheAspect)
{
    // The aspect is the width over the height in page coordinates: the first row gives (0.2 - 0.1)
    // / (0.75 - 0.25) = 0.2. The last row has vLow equal to vHigh, where the division has no
    // answer and 0 is expected.
    struct Case {
        float u0, vLow, u1, vHigh;
        float vTop, vBottom, aspect;
    };
    const Case cases[] = {
        {0.1f, 0.25f, 0.2f, 0.75f, 0.25f, 0.75f, 0.2f},
        {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f},
        {0.3f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f},  // no height: aspect 0
    };
    for (const Case& c : cases) {
        const TVGlyph glyph = GlyphFromFile(65, c.u0, c.vLow, c.u1, c.vHigh, 7);
        EXPECT_FLOAT_EQ(glyph.vTop, c.vTop);
        EXPECT_FLOAT_EQ(glyph.vBottom, c.vBottom);
        // The difference of two close floats carries a rounding error larger than their last bits,
        // so the aspect gets an absolute tolerance.
        EXPECT_NEAR(glyph.aspect, c.aspect, 1e-6f);
        EXPECT_EQ(glyph.extra, 7);
    }
}

TEST(FontGlyphs, TheSearchByHalvesFindsStoredCodesOnly)
{
    TVEventRegistry events;
    TVTextureContext textures;
    // The null argument is the file system that pages would come from. The font file here stores a
    // page count of 0, so the glyphs load without one.
    TVFont font(events, "f", nullptr, textures);
    // The list includes its own ends and 0xFFFF, the largest 16-bit code, so a search that slips
    // at either border of the table fails here.
    TVStream stream = StreamOf(FontWithCodes({10, 20, 30, 40, 50, 0xFFFF}));
    font.LoadFromStream(stream);
    ASSERT_EQ(font.Glyphs().size(), 6u);
    for (const std::uint16_t code : {10, 20, 30, 40, 50, 0xFFFF}) {
        TVGlyph out;
        ASSERT_TRUE(font.GetGlyph(code, out)) << code;
        EXPECT_EQ(out.code, code);
        // The code alone could be copied from the argument; the extra field shows that the stored
        // record itself was handed out.
        EXPECT_EQ(out.extra, static_cast<float>(code));
    }
    // Below the first, between two, above the last: the record stays as it was.
    for (const std::uint16_t code : {0, 5, 25, 45, 0xFFFE}) {
        TVGlyph out;
        // No stored glyph has -1 here, as the extras are the codes themselves, so a write by a
        // failed lookup would show.
        out.extra = -1;
        EXPECT_FALSE(font.GetGlyph(code, out)) << code;
        EXPECT_EQ(out.extra, -1);
    }
    // This font never loads a file: a search over zero glyphs must end at once and return null.
    TVFont empty(events, "e", nullptr, textures);
    EXPECT_EQ(empty.FindGlyph(10), nullptr);
}

TEST(FontGlyphs, AWrongClassTagLeavesTheFontEmpty)
{
    TVEventRegistry events;
    TVTextureContext textures;
    TVFont font(events, "f", nullptr, textures);
    FontFile file = FontWithCodes({1, 2});
    file.classTag = "ares_tools::Fonts";
    TVStream stream = StreamOf(file);
    // A foreign tag is not an error for the caller: the load returns normally, without an
    // exception, and both the glyphs and the page count stay at zero.
    font.LoadFromStream(stream);
    EXPECT_TRUE(font.Glyphs().empty());
    EXPECT_EQ(font.PageCount(), 0u);
}

// --- the list and the pages ---------------------------------------------------------

TEST(FontList, FontsAreLoadedByNameAndFoundByExactName)
{
    FontFiles mounted([](testkit::M4BFolder& common) {
        testkit::AddFont(common, "menu_18", FontWithCodes({65}), {});
        FontFile wrongTag = FontWithCodes({65});
        wrongTag.classTag = "other";
        testkit::AddFont(common, "odd", wrongTag, {});
    });
    TVEventRegistry events;
    TVTextureContext textures;
    TVFontList list(events, mounted.files, textures);

    // A file that cannot be found gives null and leaves no entry in the list, unlike the foreign
    // tag below, which does give a font.
    EXPECT_EQ(list.LoadFont("missing"), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    TVFont* menu = list.LoadFont("menu_18");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Glyphs().size(), 1u);
    // A font of another kind is kept, empty, as the game keeps it.
    TVFont* odd = list.LoadFont("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->Glyphs().empty());
    EXPECT_EQ(list.Count(), 2u);

    // The pointer was taken before the second font was loaded. Equality here means that adding a
    // font does not move the earlier ones.
    EXPECT_EQ(list.FindFont("menu_18"), menu);
    EXPECT_EQ(list.FindFont("MENU_18"), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.FindFont("menu_18"), nullptr);
}

TEST(FontList, PagePathsAreNumberedFromOneWithTwoDigits)
{
    // Two digits are a minimum width, not a limit: 1 is padded to 01, 12 fits, and 123 keeps its
    // three digits.
    EXPECT_EQ(FontPagePath("f", 1), "/common/font/f_01.tga");
    EXPECT_EQ(FontPagePath("f", 12), "/common/font/f_12.tga");
    EXPECT_EQ(FontPagePath("f", 123), "/common/font/f_123.tga");
    EXPECT_EQ(FontFilePath("vantorhune_18"), "/common/font/vantorhune_18.fnt");
}

TEST(FontList, DamagedFilesAreLoggedAndAddNothing)
{
    FontFile huge = FontWithCodes({1, 2, 3});
    // The file holds three glyph records but claims 0x10000000, or 268,435,456. The load has to
    // fail on the claim, not deliver the three records that are there.
    huge.glyphCountField = 0x10000000;
    FontFile good = FontWithCodes({1, 2, 3});
    const std::vector<std::byte> whole = testkit::WriteFontFile(good);
    FontFiles mounted([&](testkit::M4BFolder& common) {
        testkit::AddFont(common, "huge", huge, {});
        // Every cut of a good file.
        for (std::size_t size = 0; size < whole.size(); ++size)
            common.AddFile("font/cut" + std::to_string(size) + ".fnt",
                           std::vector<std::byte>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    });
    // The capture has to exist before the first load, or the message checked at the end would be
    // missed.
    LogCapture log;
    TVEventRegistry events;
    TVTextureContext textures;
    TVFontList list(events, mounted.files, textures);
    EXPECT_EQ(list.LoadFont("huge"), nullptr);
    // The sizes run from 0 to one byte less than the whole, so even a file that lacks only its
    // last byte is refused. The full size is left out because that file is good.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(list.LoadFont("cut" + std::to_string(size)), nullptr) << size;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_NE(log.Text().find("ERROR: Unable to load font \"huge\""), std::string::npos);
}

TEST(FontList, ALyingPageCountLooksForABoundedNumberOfPages)
{
    FontFile file = FontWithCodes({65}, 0xFFFFFFFF);
    TVEventRegistry events;
    TVTextureContext textures;
    TM4BFileSystem files;
    // Nothing is mounted in this file system, so every page lookup misses. With over four billion
    // pages claimed, a search that trusted the count would practically not end.
    TVFont font(events, "f", &files, textures);
    TVStream stream = StreamOf(file);
    font.LoadFromStream(stream);
    EXPECT_EQ(font.Glyphs().size(), 1u);
    EXPECT_EQ(font.PageCount(), 0u);
}

// --- a line of text -----------------------------------------------------------------

TEST(FontLayout, GlyphsFollowEachOtherAtTheirShapeAndUnknownCodesTakeNoRoom)
{
    TVEventRegistry events;
    TVTextureContext textures;
    TVFont font(events, "f", nullptr, textures);
    FontFile file;
    file.pageCount = 0;
    // 'A': u 0..0.5 over the full height (aspect 0.5); 'B': u 0.5..0.75 (0.25).
    file.glyphs = {{65, 0, 0, 0.5f, 1, 0}, {66, 0.5f, 0, 0.75f, 1, 0}};
    TVStream stream = StreamOf(file);
    font.LoadFromStream(stream);

    // The line starts at 0.1, 0.2 with height 0.4, and 0.5 scales widths only. A is 0.4 * 0.5 *
    // 0.5 = 0.1 wide and spans 0.1 to 0.2; B is 0.4 * 0.25 * 0.5 = 0.05 wide and spans 0.2 to
    // 0.25. The question mark has no glyph, so it adds neither a quad nor a step.
    const std::vector<TVGlyphQuad> quads = LayoutTextLine(font, u"A?B", 0.1f, 0.2f, 0.4f, 0.5f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].left, 0.1f);
    EXPECT_FLOAT_EQ(quads[0].right, 0.1f + 0.4f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(quads[0].top, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].bottom, 0.6f);
    EXPECT_FLOAT_EQ(quads[1].left, quads[0].right);
    EXPECT_FLOAT_EQ(quads[1].right, quads[0].right + 0.4f * 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(quads[1].u0, 0.5f);
    EXPECT_FLOAT_EQ(quads[1].vBottom, 1.0f);
    // The measured width has to agree with the layout, here 0.25 - 0.1 = 0.15, or text aligned by
    // its width would be misplaced.
    EXPECT_FLOAT_EQ(TextLineWidth(font, u"A?B", 0.4f, 0.5f), quads[1].right - 0.1f);
}

// --- on the device ------------------------------------------------------------------

constexpr std::uint32_t kBlue = 0xFF0000FF;
// Both colours are ARGB with alpha in the top byte; red and blue share no channel, so a blended
// pixel shows the weight of each one separately.
constexpr std::uint32_t kRed = 0xFFFF0000;

// An 8 x 8 grey page of 2 x 2 blocks of texels; 'A' is its left half, 'B'
// its right half, both the page's full height.
constexpr std::uint8_t kBlocks[4][4] = {
    {255, 0, 0, 255},
    {0, 255, 255, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 128},
};

// The texels go row by row without padding, and halving both coordinates picks the block: x = 7, y
// = 6 reads kBlocks[3][3], which is 128.
std::vector<std::uint8_t> BlockPage()
{
    std::vector<std::uint8_t> greys(64);
    for (std::size_t y = 0; y < 8; ++y)
        for (std::size_t x = 0; x < 8; ++x)
            greys[y * 8 + x] = kBlocks[y / 2][x / 2];
    return greys;
}

// Adds to the base fixture what fonts and text widgets need on a device. Fonts and widgets that a
// test makes as locals are destroyed before these members, so they do not outlive the contexts
// they were given.
class FontDeviceTest : public testing::RenderStateTest {
protected:
    void SetUp() override
    {
        RenderStateTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked here before the device and the cache are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to be set before a test loads a font with pages, since their textures are created on
        // this device.
        textures.device = &device();
        painter = std::make_unique<TVWidgetPainter>(device(), *cache, transforms);
        context.painter = painter.get();
    }

    TVEventRegistry events;
    TVTextureContext textures;
    std::unique_ptr<TVWidgetPainter> painter;
    TVWidgetContext context;
};

TEST_F(FontDeviceTest, PagesAreFoundByNumberAndMissingOnesMoveTheRestUp)
{
    FontFiles mounted([](testkit::M4BFolder& common) {
        // The pages differ in width, 2, 4 and 8, so the width tells which file a page came from.
        // The 64 greys are enough for the largest one.
        const std::vector<std::uint8_t> greys(64, 9);
        const std::vector<std::vector<std::byte>> pages = {testkit::WriteGreyFontPage(2, 2, greys),
                                                           testkit::WriteGreyFontPage(4, 4, greys),
                                                           testkit::WriteGreyFontPage(8, 8, greys)};
        // The glyphs' extra fields are their codes: 1 names page 1, 65 no page.
        testkit::AddFont(common, "three", FontWithCodes({1, 65}, 3), pages);
        testkit::AddFont(common, "gap", FontWithCodes({65}, 3), pages);
        // The page is removed inside the callback, before the archive is written, while the font
        // file still claims three pages.
        std::erase_if(common.Folder("font").files,
                      [](const testkit::M4BFile& file) { return file.name == "gap_02.tga"; });
    });
    TVFontList list(events, mounted.files, textures);
    TVFont* three = list.LoadFont("three");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->PageCount(), 3u);
    EXPECT_EQ(three->Page(0)->Width(), 2u);
    EXPECT_EQ(three->Page(1)->Width(), 4u);
    EXPECT_EQ(three->Page(2)->Width(), 8u);
    EXPECT_EQ(three->Page(3), nullptr);
    // The extra field is used as a zero-based index: 1 gives Page(1), the 4 wide page from the
    // file numbered 02. 65 lies outside the three pages and falls back to index 0.
    EXPECT_EQ(three->PageOfGlyph(*three->FindGlyph(1)), 1u);
    EXPECT_EQ(three->PageOfGlyph(*three->FindGlyph(65)), 0u);

    TVFont* gap = list.LoadFont("gap");
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->PageCount(), 2u);
    EXPECT_EQ(gap->Page(0)->Width(), 2u);
    // Index 1 now holds the page from the file numbered 03. After a gap, the index is therefore no
    // longer the file number less one.
    EXPECT_EQ(gap->Page(1)->Width(), 8u);

    // Binding a page sets it on stage 0; an index outside the pages changes nothing.
    gap->BindPage(1);
    EXPECT_EQ(device().GetTexture(0), gap->Page(1)->DeviceTexture());
    gap->BindPage(2);
    EXPECT_EQ(device().GetTexture(0), gap->Page(1)->DeviceTexture());
}

TEST_F(FontDeviceTest, AGreyPageKeepsItsGreyAsCoverageUnderWhite)
{
    FontFiles mounted([](testkit::M4BFolder& common) {
        const std::vector<std::uint8_t> greys = BlockPage();
        testkit::AddFont(common, "blocks", FontWithCodes({65}, 1), {{testkit::WriteGreyFontPage(8, 8, greys)}});
    });
    TVFontList list(events, mounted.files, textures);
    TVFont* font = list.LoadFont("blocks");
    ASSERT_NE(font, nullptr);
    TVImageTexture* page = font->Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Format(), gfx::Format::A8L8);
    TVTextureInfo info;
    ASSERT_TRUE(page->GetInfo(info));
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            // A8L8 takes two bytes a texel, luminance first and alpha second. Rows are found by
            // the pitch, which may be more than the 16 bytes that eight texels fill.
            const std::byte* texel = info.bits + static_cast<std::ptrdiff_t>(y) * info.pitch + x * 2;
            EXPECT_EQ(std::to_integer<int>(texel[0]), 255) << x << "," << y;
            EXPECT_EQ(std::to_integer<int>(texel[1]), kBlocks[y / 2][x / 2]) << x << "," << y;
        }
    }
    page->Reload();
}

TEST_F(FontDeviceTest, TextDrawsInItsColourWhereThePageIsLitAndShowsTheBackgroundElsewhere)
{
    FontFiles mounted([](testkit::M4BFolder& common) {
        FontFile file;
        file.pageCount = 1;
        // Each box is 4 of the page's 8 texels wide and all 8 high, which gives both glyphs an
        // aspect of 0.5.
        file.glyphs = {testkit::GlyphOfBox(65, 0, 0, 4, 8, 8, 8), testkit::GlyphOfBox(66, 4, 0, 4, 8, 8, 8)};
        const std::vector<std::uint8_t> greys = BlockPage();
        testkit::AddFont(common, "blocks", file, {{testkit::WriteGreyFontPage(8, 8, greys)}});
    });
    TVFontList list(events, mounted.files, textures);
    TVFont* font = list.LoadFont("blocks");
    ASSERT_NE(font, nullptr);

    // The blue background makes uncovered pixels visible: where the page is 0, this colour must
    // come through unchanged.
    device().Clear({}, gfx::ClearFlags::Target, kBlue, 1.0f, 0);
    TVTextWidget text(events, context, nullptr);
    text.SetFont(font);
    text.SetText(u"A?B");
    text.SetColour(kRed);
    // The whole height of the 64 x 32 target: each glyph is 16 pixels wide,
    // each texel 4 x 4 pixels, each block 8 x 8.
    text.SetSize(1, 1);
    // The camera has to be in place before Draw, so that the widget's coordinates map to the
    // target as the pixel sums above assume.
    painter->ApplyInterfaceCamera();
    text.Draw();

    const testing::Picture picture = ReadBackBuffer();
    for (std::uint32_t by = 0; by < 4; ++by) {
        for (std::uint32_t bx = 0; bx < 4; ++bx) {
            const std::uint32_t grey = kBlocks[by][bx];
            // Red is weighted by the grey and blue by the rest, with 127 added to round. Grey 128
            // gives red (32640 + 127) / 255 = 128 and blue (32385 + 127) / 255 = 127, so
            // 0xFF80007F. The sample points lie in the middle of each 8 x 8 block, away from edges
            // where filtering could mix neighbours.
            const std::uint32_t expected = 0xFF000000u | ((255 * grey + 127) / 255) << 16 |
                                           ((255 * (255 - grey) + 127) / 255);
            // (The target's own alpha is of no concern here.)
            EXPECT_TRUE(testing::NearArgb(picture.At(bx * 8 + 4, by * 8 + 4) | 0xFF000000u, expected, 2))
                << bx << "," << by;
        }
    }
    // Nothing right of the two glyphs.
    EXPECT_EQ(picture.At(40, 16), kBlue);
    // Two glyphs of 16 pixels end at x = 32, so this corner keeps the exact clear colour.
    EXPECT_EQ(picture.At(63, 0), kBlue);
}

}  // namespace
}  // namespace vt
