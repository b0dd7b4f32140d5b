// The four options pages as their node loads: the live options manager's
// values on the knobs, texts, check boxes and buttons, the page's tab
// marked; the records' edge values; no manager, no values.

#include "game/interface/options_menus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "game/interface/options_manager.h"
#include "render/widget/widget_text_area.h"
#include "testkit/widget_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt {
namespace {

// Written as "w6_z01_n040" in the paths of the game page's test; the two have to agree.
constexpr TVNodeLocation kMenuNode{6, 1, 40};

class OptionsPageTest : public ::testing::Test {
protected:
    OptionsPageTest()
    {
        // The widgets are global objects, so they stay while the menu node is loaded again and
        // again, and the pages reach them by "global." paths. Buttons 0 to 3 serve as tabs, 4 to
        // 12 as cursor colours, 13 and 14 as the hands.
        for (int i = 0; i < 16; ++i)
            AddGlobal(StatePanel("button" + std::to_string(i)));
        for (int i = 0; i < 4; ++i) {
            auto slider = std::make_unique<TVRailSlider>(bed.events, bed.contexts.widgets, nullptr);
            slider->SetName("slider" + std::to_string(i));
            AddGlobal(std::move(slider));
            auto text = std::make_unique<TVTextArea>(bed.events, m_areas, nullptr, &bed.scene);
            text->SetName("text" + std::to_string(i));
            AddGlobal(std::move(text));
        }
    }

    std::unique_ptr<TVStatePanel> StatePanel(const std::string& name)
    {
        auto panel = std::make_unique<TVStatePanel>(bed.events, bed.contexts.widgets, nullptr, bed.scene);
        // The panel needs several states, because the pages mark a button by switching its state.
        const std::string states[] = {"a", "b", "c", "d"};
        TVStream record = TVStream::FromBytes(testkit::StatePanelRecord({name, 0, 0, 1, 1}, states), name);
        panel->LoadFromStream(record);
        panel->SetName(name);
        return panel;
    }
    // The scene takes ownership and the returned pointer only refers to the object. The cast
    // relies on AddObject returning the very object it was given.
    template <typename T>
    T* AddGlobal(std::unique_ptr<T> object)
    {
        return static_cast<T*>(bed.scene.AddObject(std::move(object), TVSceneList::Global));
    }
    // A live manager whose current values are its defaults: the last one
    // made is the live one.
    void AddManager(const testkit::MemberLines& defaults)
    {
        std::unique_ptr<TVAIObject> made = bed.Make(kOptionsManagerKey, defaults);
        // An ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(dynamic_cast<TVAIOptionsManager*>(made.get()), nullptr);
        bed.scene.AddObject(std::move(made), TVSceneList::Global);
    }

    // Takes the lines by value and returns them extended, so calls can be nested. The prefix
    // brings its own dot: "m_musicSlider." with index 1 ties m_musicSlider.m_sliderWidget to
    // slider1 and m_musicSlider.m_textWidget to text1.
    static testkit::MemberLines Slider(testkit::MemberLines lines, const std::string& prefix, int index)
    {
        return lines.String(prefix + "m_sliderWidget", "global.slider" + std::to_string(index))
            .String(prefix + "m_textWidget", "global.text" + std::to_string(index));
    }
    static testkit::MemberLines Tabs(testkit::MemberLines lines)
    {
        // The order fixes the tab numbers that the tests use: cursor 0, graphic 1, game 2, sound
        // 3.
        const char* tabs[] = {"m_cursorButton", "m_graphicButton", "m_gameButton", "m_soundButton"};
        for (int i = 0; i < 4; ++i)
            lines.String(tabs[i], "global.button" + std::to_string(i));
        return lines;
    }

    // Loading the node is what makes the page read the manager, so a test has to call AddManager
    // first. Each call loads the node anew with a fresh page, which is then found under its key.
    template <typename Page>
    Page& LoadPage(std::string_view key, const testkit::MemberLines& lines)
    {
        bed.Load(kMenuNode, gametest::NodeRecipe().Behaviour(std::string(key), lines));
        auto* page = bed.Find<Page>(key);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    std::uint32_t State(int button)
    {
        return dynamic_cast<TVStatePanel*>(bed.scene.ResolvePath("global.button" + std::to_string(button)))->State();
    }
    std::string Text(int i)
    {
        // Copies each UTF-16 unit into a char. That is enough for the digits, points and Latin
        // letters compared here, but not for other text.
        const std::u16string& text =
            dynamic_cast<TVTextArea*>(bed.scene.ResolvePath("global.text" + std::to_string(i)))->Text();
        return {text.begin(), text.end()};
    }
    float Knob(int i)
    {
        return dynamic_cast<TVRailSlider*>(bed.scene.ResolvePath("global.slider" + std::to_string(i)))->KnobPosition();
    }

    gametest::BehaviourTestBed bed;
    TVTextAreaContext m_areas{bed.contexts.widgets, nullptr};
};

TEST(OptionsRecords, ASliderShowsItsTruncatedPercentageHeldToItsRange)
{
    // The fraction is multiplied by 100 and cut towards zero: 0.456 gives 45.6 and shows 45,
    // -0.019 gives -1.9 and shows -1. Values too large for 32 bits stop at the type's limits, and
    // NaN, which has no integer value, becomes 0.
    const std::pair<float, std::int32_t> cases[] = {{0.456f, 45},
                                                    {1.0f, 100},
                                                    {-0.019f, -1},
                                                    {1e30f, std::numeric_limits<std::int32_t>::max()},
                                                    {-1e30f, std::numeric_limits<std::int32_t>::lowest()},
                                                    {std::nanf(""), 0}};
    for (const auto& [value, percentage] : cases) {
        TVOptionsSlider slider;  // without widgets: the numbers alone
        slider.SetValue(value);
        EXPECT_EQ(slider.Percentage(), percentage) << value;
    }
    // The third argument is the width of the range, not its upper end: (3 - 2) / 4 is 0.25,
    // whereas an upper end of 4 would give 0.5. A width of 0 gives 0 in place of a division by
    // zero.
    EXPECT_EQ(FractionOf(3, 2, 0), 0.0f);
    EXPECT_EQ(FractionOf(3, 2, 4), 0.25f);
}

// A decimal comma in the program's locale does not reach the gamma text.
struct CommaDecimals final : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(OptionsRecords, TheGammaTextHasTwoDecimalsAndAPointWhateverTheLocale)
{
    // The new locale owns the facet and deletes it. The call returns the previous global locale,
    // which is kept for restoring.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(FixedTwoDecimals(1.25f), "1.25");
    EXPECT_EQ(FixedTwoDecimals(0.5f), "0.50");
    // This text is rounded, unlike the sliders' percentages, which are cut.
    EXPECT_EQ(FixedTwoDecimals(2.999f), "3.00");
    // The global locale belongs to the whole process, so without this the tests that follow would
    // run with decimal commas.
    std::locale::global(before);
}

TEST_F(OptionsPageTest, EveryPageMarksItsOwnTabAndShowsNothingWithoutAManager)
{
    // Each page's key with the number of its tab, in the order of Tabs().
    const std::pair<std::string_view, int> pages[] = {
        {kCursorMenuKey, 0}, {kGraphicMenuKey, 1}, {kGameMenuKey, 2}, {kAudioMenuKey, 3}};
    for (const auto& [key, tab] : pages) {
        SCOPED_TRACE(key);
        // All pages get the same lines, with the cursor page's and the audio page's first slider
        // tied to the same pair of widgets. The lookup uses the common base class, so one loop
        // serves all four.
        LoadPage<OptionsMenuBase>(key, Slider(Slider(Tabs({}), "m_speed_slider.", 0), "m_overallSlider.", 0));
        // The tab buttons are global and keep their state from one page to the next, so each page
        // has to unmark the others as well as mark its own.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(State(i), i == tab ? kMarkedState : kUnmarkedState);
        EXPECT_EQ(Text(0), "");
    }
}

struct AudioCase {
    const char* what;
    float frequency;
    float knob;
};

TEST_F(OptionsPageTest, TheAudioPageShowsTheVolumesAndTheMusicFrequency)
{
    // Frequencies run from 0.1 to 1.0 over the whole rail: 0.55 gives (0.55 - 0.1) / 0.9 = 0.5.
    // The values -3 and 4 lie outside and are held to the ends, 0 and 1.
    const AudioCase cases[] = {{"lowest", 0.1f, 0}, {"highest", 1.0f, 1}, {"below", -3, 0}, {"above", 4, 1}, {"half", 0.55f, 0.5f}};
    testkit::MemberLines lines = Tabs({});
    lines = Slider(Slider(Slider(lines, "m_overallSlider.", 0), "m_musicSlider.", 1), "m_frequencySlider.", 2);
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for every case, because the page shows the values of the one made last.
        AddManager(testkit::MemberLines()
                       .F32("m_def_overallVolume", 0)
                       .F32("m_def_musicVolume", -96)
                       .F32("m_def_frequencyOfMusic", c.frequency));
        auto& page = LoadPage<TVAIAudioMenu>(kAudioMenuKey, lines);
        // The two ends of the volume scale: 0 shows as 100 and -96 as 0.
        EXPECT_EQ(Text(0), "100");
        EXPECT_EQ(Text(1), "0");
        EXPECT_NEAR(Knob(2), c.knob, 1e-5f);
        EXPECT_NEAR(page.Slider(2).Value(), c.knob, 1e-5f);
    }
}

TEST_F(OptionsPageTest, TheCursorPageMarksTheColourAndTheHandAndBoundsTheSliders)
{
    testkit::MemberLines lines = Tabs({});
    lines = Slider(Slider(Slider(lines, "m_speed_slider.", 0), "m_camera_slider.", 1), "m_transparency_slider.", 2);
    // Colour i belongs to button 4 + i, which keeps clear of the four tabs.
    for (int i = 0; i < 9; ++i)
        lines.String("m_cursorColorButtons[" + std::to_string(i) + "]", "global.button" + std::to_string(4 + i));
    lines.String("m_handleftButton", "global.button13").String("m_handrightButton", "global.button14");
    // Equal camera bounds put the camera's slider at 0.
    lines.F32("m_minCursorSpeed", 1).F32("m_maxCursorSpeed", 3).F32("m_minCameraSpeed", 2).F32("m_maxCameraSpeed", 2);
    lines.F32("m_minTransparency", 0).F32("m_maxTransparency", 0.5f);

    AddManager(testkit::MemberLines()
                   .F32("m_def_cursorSpeed", 2.5f)
                   .F32("m_def_cameraSpeed", 9)
                   .F32("m_def_cursorTransparency", 0.25f)
                   .Integer("m_def_cursorColor", "u32", 6)
                   .Integer("m_def_cursorSide", "u8", 1));
    // Expected from the bounds above: the cursor speed gives (2.5 - 1) / (3 - 1) = 0.75, shown as
    // 75, and the transparency 0.25 / 0.5 = 0.5, shown as 50. The camera speed of 9 shows 0, since
    // its bounds are equal.
    LoadPage<TVAICursorMenu>(kCursorMenuKey, lines);
    EXPECT_EQ(Text(0), "75");
    EXPECT_EQ(Text(1), "0");
    EXPECT_EQ(Text(2), "50");
    // Colour 6 marks button 10, and the other eight must be unmarked.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(State(4 + i), i == 6 ? kMarkedState : kUnmarkedState) << i;
    // Side 1 marks the button given as m_handleftButton; side 0, below, marks the other.
    EXPECT_EQ(State(13), kMarkedState);
    EXPECT_EQ(State(14), kUnmarkedState);

    // The other hand.
    AddManager(testkit::MemberLines().Integer("m_def_cursorSide", "u8", 0));
    LoadPage<TVAICursorMenu>(kCursorMenuKey, lines);
    EXPECT_EQ(State(13), kUnmarkedState);  // left hand
    EXPECT_EQ(State(14), kMarkedState);
}

TEST_F(OptionsPageTest, TheShortDemoMarksTheFirstColourOfTheCurrentVector)
{
    TVNullShellServices shortDemo(TVEdition::ShortDemo);
    // In this edition the page picks the button by comparing colour vectors, not by the colour
    // number.
    bed.context.shell = &shortDemo;
    testkit::MemberLines lines = Tabs({});
    for (int i = 0; i < 9; ++i)
        lines.String("m_cursorColorButtons[" + std::to_string(i) + "]", "global.button" + std::to_string(4 + i))
            .Vec3("m_cursorColors[" + std::to_string(i) + "]", {i < 5 ? 1.0f : 0.0f, 0, 0});
    // The standard manager's colour vector is (0, 0, 0): the sixth button's.
    AddManager({});
    LoadPage<TVAICursorMenu>(kCursorMenuKey, lines);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(State(4 + i), i == 5 ? kMarkedState : kUnmarkedState) << i;
    // The shell is a local of this test and dies before the fixture's bed, so the context must not
    // keep pointing to it.
    bed.context.shell = nullptr;
}

TEST_F(OptionsPageTest, TheGamePageShowsZipAndSubtitlesAndNeverUpload)
{
    testkit::MemberLines lines = Tabs({});
    const char* boxes[] = {"m_checkBoxZip.", "m_checkBoxSubtitles.", "m_checkBoxUpload."};
    const char* panels[] = {"zip", "subtitles", "upload"};
    // These panels live in the page's node, unlike the global buttons, so their paths start with
    // the node's name.
    for (int i = 0; i < 3; ++i)
        lines.String(std::string(boxes[i]) + "m_panel", "w6_z01_n040." + std::string(panels[i]));
    AddManager(testkit::MemberLines().Bool("m_def_zipModeEnable", true));
    // LoadPage is not used because its recipe has no objects, and the three panels must be in the
    // same node as the page.
    bed.Load(kMenuNode, gametest::NodeRecipe()
                            .Objects([&panels](gametest::NodeBuilder& b) {
                                for (const char* panel : panels)
                                    b.Panel(panel);
                            })
                            .Behaviour(std::string(kGameMenuKey), lines));
    auto* page = bed.Find<TVAIGameMenu>(kGameMenuKey);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->CheckBox(0).Checked());
    EXPECT_FALSE(page->CheckBox(1).Checked());
    EXPECT_FALSE(page->CheckBox(2).Checked());
    // A box shows its state through its panel, visible when checked and hidden when not.
    EXPECT_TRUE(bed.Find<TVVideoSurface>("zip")->IsVisible());
    EXPECT_FALSE(bed.Find<TVVideoSurface>("upload")->IsVisible());
}

struct ResolutionCase {
    std::int32_t resolution;
    float knob;
    const char* text;
};

TEST_F(OptionsPageTest, TheGraphicPageShowsResolutionContrastBrightnessAndGamma)
{
    testkit::MemberLines lines = Tabs({});
    lines = Slider(Slider(Slider(Slider(lines, "m_brightnessSlider.", 0), "m_contrastSlider.", 1), "m_gammaSlider.", 2),
                   "m_resolutionSlider.", 3);
    // For contrast only the lowest value is set, while brightness and gamma get both bounds.
    lines.F32("m_minContrast", 0.5f).F32("m_minBrightness", 0).F32("m_maxBrightness", 1);
    lines.F32("m_minGamma", 1).F32("m_maxGamma", 2);
    // The three resolutions are spread evenly over the rail: numbers 0, 1 and 2 put the knob at 0,
    // 0.5 and 1.
    const ResolutionCase cases[] = {{0, 0, "640 x 480"}, {1, 0.5f, "800 x 600"}, {2, 1, "1024 x 768"}};
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.text);
        AddManager(testkit::MemberLines()
                       .Integer("m_def_gameResolution", "s32", c.resolution)
                       .F32("m_def_contrast", 0.75f)
                       .F32("m_def_brightness", 0.456f)
                       .F32("m_def_gammaCorrection", 1.25f)
                       .Integer("m_def_animationLevel", "s32", 3));
        auto& page = LoadPage<TVAIGraphicMenu>(kGraphicMenuKey, lines);
        EXPECT_EQ(Text(3), c.text);
        EXPECT_FLOAT_EQ(Knob(3), c.knob);
        // Brightness 0.456 on a range of 0 to 1 is cut to 45, not rounded to 46.
        EXPECT_EQ(Text(0), "45");
        EXPECT_EQ(Text(1), "25");
        // Gamma's knob and text differ in kind: the knob stands at (1.25 - 1) / (2 - 1) = 0.25,
        // while the text gives the gamma itself with two decimals.
        EXPECT_FLOAT_EQ(Knob(2), 0.25f);
        EXPECT_EQ(Text(2), "1.25");
        EXPECT_FALSE(page.CheckBox(0).Checked());
    }
    // A lowest contrast of 1 leaves no range: the slider at 0.
    AddManager(testkit::MemberLines().F32("m_def_contrast", 0.75f));
    // The lines are built anew, leaving out the other sliders, so only the contrast widgets are
    // tied to this page. Text 1 showed 25 before and has to be rewritten to 0.
    LoadPage<TVAIGraphicMenu>(kGraphicMenuKey, Slider(Tabs({}), "m_contrastSlider.", 1).F32("m_minContrast", 1));
    EXPECT_EQ(Text(1), "0");
}

}  // namespace
}  // namespace vt
