// The text area (types 58 and 59) and the interface layer: a panel with a text area
// read from the sample interface draws the text table's title in the sample
// font over the frame, as the render layers draw layer 9, and the Panels
// toggle hides it; missing tables, keys and fonts leave the area empty, and
// records cut short are refused.
#include <gtest/gtest.h>

#include "render/widget/font.h"
#include "render/widget/interface_layer.h"
#include "render/widget/widget_group.h"
#include "render/widget/widget_text_area.h"
#include "testkit/object_stream_writer.h"
#include "testkit/sample/sample_font.h"
#include "testkit/sample/sample_interface.h"
#include "testkit/widget_writer.h"
#include "tests/render/render_contexts_fixture.h"

namespace vt {
namespace {

constexpr std::uint32_t kPanelTypeId = 47;
constexpr std::uint32_t kGrey = 0xFF404040;

class TextAreaTest : public testing::RenderContextsTest {
protected:
    void SetUp() override
    {
        RenderContextsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testkit::M4BFolder common;
        std::vector<testkit::M4BFile> nodeFiles;
        paths = testkit::AddSampleInterface(common, nodeFiles, std::string(kNode));
        Mount(common, "/common");
        MountNode(std::move(nodeFiles));
        ASSERT_NE(Load(paths.texts), nullptr);
    }

    // A top-level panel over the whole view holding one text area.
    TVWidgetPanel* LoadPanel(const testkit::WidgetBase& area, const testkit::TextAreaData& text,
                             std::uint32_t typeId = testkit::kTextAreaTypeId)
    {
        const testkit::WidgetChild child = testkit::TextAreaChild(area, text, typeId);
        return dynamic_cast<TVWidgetPanel*>(
            LoadBytes(testkit::ObjectRecord(kPanelTypeId, testkit::WidgetPanelRecord({"panel", 0, 0, 1, 1}, {&child, 1})),
                      "panel"));
    }
    static TVTextArea& AreaOf(TVWidgetPanel& panel) { return dynamic_cast<TVTextArea&>(*panel.GetChild(0)); }

    testkit::SampleInterfacePaths paths;
};

TEST_F(TextAreaTest, ThePanelShowsTheTitleInTheSampleFontOverTheFrame)
{
    // The sample's own title panel reads its text and font name.
    auto* title = dynamic_cast<TVWidgetPanel*>(Load(paths.title));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(AreaOf(*title).Text(), testkit::kSampleTitle);
    EXPECT_EQ(AreaOf(*title).FontName(), testkit::kSampleFontName);
    scene.RemoveObject(title, TVSceneList::Node);

    // A line as high as three quarters of the view, below its top quarter.
    TVWidgetPanel* panel = LoadPanel({"title", 0, 0.25f, 1, 0.75f},
                                     {std::string(testkit::kSampleFontName), std::string(kNode) + ".texts", "menu", "title"});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(render->InterfaceLayer().WidgetCount(), 1u);
    // No font yet: the area draws nothing, and finds the font once it is loaded.
    EXPECT_EQ(Frame(kGrey).At(2, 12), kGrey);
    render->LoadFont(testkit::kSampleFontName);
    render->LoadFont(testkit::kSampleFontName);
    EXPECT_EQ(render->Fonts().Count(), 1u);
    testing::Picture picture = Frame(kGrey);
    // The first glyph is "V", lit in its top-left corner.
    EXPECT_EQ(picture.At(2, 12), 0xFFFFFFFFu);
    EXPECT_EQ(picture.At(6, 12), kGrey);
    EXPECT_EQ(AreaOf(*panel).Font(), render->Fonts().FindFont(testkit::kSampleFontName));

    // The Panels toggle off hides the interface.
    panelsShown = false;
    EXPECT_EQ(Frame(kGrey).At(2, 12), kGrey);
    panelsShown = true;

    // The fonts cleared (an edition switch), the area forgets its font and
    // takes the new one.
    render->ClearFonts();
    EXPECT_EQ(AreaOf(*panel).Font(), nullptr);
    render->LoadFont(testkit::kSampleFontName);
    EXPECT_EQ(Frame(kGrey).At(2, 12), 0xFFFFFFFFu);

    // The panel gone, the layer forgets it.
    scene.RemoveObject(panel, TVSceneList::Node);
    EXPECT_EQ(render->InterfaceLayer().WidgetCount(), 0u);
}

TEST_F(TextAreaTest, BothTypesLoadTheSameArea)
{
    for (const std::uint32_t typeId : {testkit::kTextAreaTypeId, testkit::kTextAreaSecondTypeId}) {
        TVWidgetPanel* panel = LoadPanel({"area", 0, 0.25f, 1, 0.75f},
                                         {std::string(testkit::kSampleFontName), "w1_z01_n010.texts", "menu", "title"},
                                         typeId);
        ASSERT_NE(panel, nullptr) << typeId;
        EXPECT_EQ(AreaOf(*panel).Text(), testkit::kSampleTitle) << typeId;
        scene.RemoveObject(panel, TVSceneList::Node);
    }
}

TEST_F(TextAreaTest, WhatCannotBeFoundLeavesTheAreaEmptyAndCutRecordsAreRefused)
{
    render->LoadFont(testkit::kSampleFontName);
    const testkit::TextAreaData cases[] = {
        {std::string(testkit::kSampleFontName), "w1_z01_n010.nothing", "menu", "title"},
        {std::string(testkit::kSampleFontName), "w1_z01_n010.texts", "menu", "missing"},
        {"no_such_font", "w1_z01_n010.texts", "menu", "title"},
    };
    for (const testkit::TextAreaData& text : cases) {
        TVWidgetPanel* panel = LoadPanel({"area", 0, 0.25f, 1, 0.75f}, text);
        ASSERT_NE(panel, nullptr) << text.key;
        EXPECT_EQ(Frame(kGrey).At(2, 12), kGrey) << text.font << " " << text.tablePath << " " << text.key;
        scene.RemoveObject(panel, TVSceneList::Node);
    }
    EXPECT_EQ(log.Count("no text \"menu."), 2u);

    const testkit::WidgetChild child = testkit::TextAreaChild(
        {"area", 0, 0, 1, 1}, {std::string(testkit::kSampleFontName), "w1_z01_n010.texts", "menu", "title"});
    const std::vector<std::byte> whole =
        testkit::ObjectRecord(kPanelTypeId, testkit::WidgetPanelRecord({"panel", 0, 0, 1, 1}, {&child, 1}));
    for (std::size_t cut = 1; cut <= child.record.size(); ++cut) {
        std::vector<std::byte> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(LoadBytes(std::move(bytes), "cut"), nullptr) << cut;
    }
    EXPECT_EQ(render->InterfaceLayer().WidgetCount(), 0u);
}

}  // namespace
}  // namespace vt
