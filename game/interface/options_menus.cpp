// Serves "aiaudiomenu", "aicursormenu", "aigamemenu" and "aigraphicmenu".

#include "game/interface/options_menus.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/log.h"
#include "core/object/scene.h"
#include "core/services/shell_services.h"
#include "game/interface/current_instance.h"
#include "game/interface/interface_bar.h"
#include "game/interface/options_manager.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/integer_conversion.h"
#include "game/kit/interpolator_value.h"
#include "sound/playback/decibel_ramp.h"

namespace vt {

namespace {

// In the order of OptionsMenuBase::Tab, because Start compares the index of a button with the
// page's Tab value. Reordering one without the other would mark the wrong button.
constexpr const char* kTabMembers[] = {"m_cursorButton", "m_graphicButton", "m_gameButton", "m_soundButton"};

std::u16string Wide(std::string_view text)
{
    // Widens char by char without decoding UTF-8, which suits plain ASCII such as the numbers and
    // resolutions shown on the pages.
    return {text.begin(), text.end()};
}

std::string Element(std::string_view base, std::size_t index)
{
    // Element("m_zones", 2) gives "m_zones[2]."; the closing dot lets a record append its own
    // member names directly.
    return std::string(base) + "[" + std::to_string(index) + "].";
}

// N is deduced from the records and from the prefix list alike, so a list with a name too few or
// too many does not compile.
template <typename Record, std::size_t N>
void BindRecords(std::array<Record, N>& records, const TVAIObject& owner, const char* const (&prefixes)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        records[i].BindMembers(owner, prefixes[i]);
}

template <typename Zones>
void BindZoneArray(Zones& zones, const TVAIObject& owner)
{
    for (std::size_t i = 0; i < zones.size(); ++i)
        zones[i].BindMembers(owner, Element("m_zones", i));
}

template <typename Records>
void ResetAll(Records& records)
{
    for (auto& record : records)
        record.Reset();
}

void SetState(TVStatePanelRef* button, std::uint32_t state)
{
    // Covers both a button that was not bound and a reference that leads to no panel; either way
    // nothing happens.
    if (TVStatePanel* panel = button != nullptr ? button->Get() : nullptr)
        panel->SetState(state);
}

}  // namespace

float FractionOf(float value, float low, float range)
{
    // The result is not clamped: a value outside the bounds gives a fraction below 0 or above 1.
    // With value 3, low 1 and range 4 it is 0.5.
    return range == 0.0f ? 0.0f : (value - low) / range;
}

std::string FixedTwoDecimals(float value)
{
    // Room enough for any float: the largest has 39 digits before the point, which with sign,
    // point and two decimals makes 43 characters.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

// --- control records -----------------------------------------------------------

void TVWidgetTransitionFade::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    const std::string p(prefix);
    owner.BindRef(m_interpolator, p + "m_interpolator");
    owner.BindRef(m_topWidget, p + "m_topWidget");
    // The handler is registered with this record's address, so the record must stay where it is
    // while subscribed; the destructor unhooks it.
    if (TVInterpolatorObject* interpolator = m_interpolator->Get())
        interpolator->AddValueHandler<&TVWidgetTransitionFade::OnValue>(this);
}

void TVWidgetTransitionFade::Start()
{
    if (TVInterpolatorObject* interpolator = m_interpolator ? m_interpolator->Get() : nullptr) {
        // Rewinding first makes a page that is opened again fade from the beginning instead of
        // going on from where the interpolator stood.
        interpolator->Rewind();
        interpolator->Start();
    }
}

void TVWidgetTransitionFade::OnValue(TVInterpolatorValueKind kind, const void* value)
{
    TVWidget* top = m_topWidget ? m_topWidget->Get() : nullptr;
    if (top == nullptr)
        return;
    const auto alpha = static_cast<float>(InterpolatorValue(kind, value));
    // Sets direct children only; the top widget's own alpha and children that are not widgets are
    // left alone.
    for (std::size_t i = 0; i < top->GetChildCount(); ++i)
        if (auto* widget = dynamic_cast<TVWidget*>(top->GetChild(i)))
            widget->SetAlpha(alpha);
}

void TVOptionsCheckBox::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    const std::string p(prefix);
    owner.BindRef(m_panel, p + "m_panel");
    owner.BindRef(m_checkedState, p + "m_panelCheckedState");
}

void TVOptionsCheckBox::Show(bool checked)
{
    // Without a panel the method leaves before m_checked is written, so Checked() keeps its former
    // answer.
    TVVideoSurface* panel = m_panel ? m_panel->Get() : nullptr;
    if (panel == nullptr)
        return;
    // The source is set for an unchecked box too; the visibility on the next line is what tells
    // the two apart. m_checkedState is used unchecked because BindMembers binds it together with
    // the panel.
    panel->SetSource(m_checkedState->Resolve());
    panel->SetVisible(checked);
    m_checked = checked;
}

void TVOptionsZone::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    // The zone itself, its selected and disabled looks and its sound serve
    // the page's pointing, which the viewer does not offer.
    const std::string p(prefix);
    owner.BindRef(m_panel, p + "m_panel");
    owner.BindRef(m_normalState, p + "m_panelNormalState");
}

void TVOptionsZone::Reset()
{
    // Only the record's flag and the panel's source go back to normal; the panel's visibility is
    // not touched.
    m_selected = false;
    if (TVVideoSurface* panel = m_panel ? m_panel->Get() : nullptr)
        panel->SetSource(m_normalState->Resolve());
}

void TVOptionsSlider::BindMembers(const TVAIObject& owner, std::string_view prefix)
{
    // The tick sound and interval serve the slider's dragging, which the
    // viewer does not offer.
    const std::string p(prefix);
    owner.BindRef(m_slider, p + "m_sliderWidget");
    owner.BindRef(m_text, p + "m_textWidget");
    m_grabType = owner.MemberOr<std::int32_t>(p + "m_grabType", 0);
}

void TVOptionsSlider::SetValueNoText(float value)
{
    if (TVRailSlider* slider = m_slider ? m_slider->Get() : nullptr)
        slider->UpdateKnob(value);
    // Value and percentage are kept even when there is no slider widget, so Value() and
    // Percentage() answer for what was last set. The percentage is cut, not rounded: 0.756 gives
    // 75.
    m_value = value;
    m_percentage = TruncToRange<std::int32_t>(static_cast<double>(value) * 100.0);
}

void TVOptionsSlider::SetValue(float value)
{
    // Must come before the text, which is made from the m_percentage computed here: 0.5 shows as
    // "50", with no percent sign.
    SetValueNoText(value);
    SetText(std::to_string(m_percentage));
}

void TVOptionsSlider::SetText(std::string_view text)
{
    if (TVTextArea* area = m_text ? m_text->Get() : nullptr)
        area->SetText(Wide(text));
}

void TVOptionsSlider::Reset()
{
    // Value, percentage and text survive a reset; the pages set them anew right after it.
    if (TVRailSlider* slider = m_slider ? m_slider->Get() : nullptr)
        slider->ClearGrab();
}

// --- the base ------------------------------------------------------------------

OptionsMenuBase::OptionsMenuBase(const TVBehaviourContext& context, Tab tab)
    : TVAIObject(context.scene), m_context(context), m_tab(tab), m_fade(context.scene.Events())
{
}

bool OptionsMenuBase::ShortDemo() const
{
    // Without a shell the page counts as one of the full edition.
    return m_context.shell != nullptr && m_context.shell->Edition() == TVEdition::ShortDemo;
}

void OptionsMenuBase::Create(std::string_view name)
{
    TVAIObject::Create(name);
    // These two subscriptions are what gets Start and Stop called for the node; a page that
    // overrides Create must still call this one.
    SubscribeStart();
    SubscribeStop();
}

void OptionsMenuBase::BindMembers()
{
    // The ok and default buttons with their popup, the background and the
    // short demo's transitions serve the game's own menu flow, which the
    // editor's menus replace.
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i)
        BindRef(m_tabButtons[i], kTabMembers[i]);
    m_fade.BindMembers(*this, "m_widgetTransitionFade.");
    // Virtual, so each page adds its own members here. This works because binding happens after
    // construction, when the derived page is complete.
    BindPageMembers();
}

void OptionsMenuBase::Start()
{
    m_fade.Start();
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(false);
    // Writes every tab, not just the page's own, so that no mark from another page stays behind.
    // For Tab::Graphic, which is 1, "m_graphicButton" gets kMarkedState and the other three
    // kUnmarkedState.
    for (std::size_t i = 0; i < m_tabButtons.size(); ++i)
        SetState(m_tabButtons[i].get(), i == static_cast<std::size_t>(m_tab) ? kMarkedState : kUnmarkedState);
    // Looked up at each start and not stored, because the live manager is replaced when the
    // edition is switched.
    if (const TVOptionsManager* manager = FindLiveOptionsManager(m_context.scene))
        ShowOptions(manager->Current());
}

void OptionsMenuBase::Stop()
{
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(true);
}

// --- the pages -----------------------------------------------------------------

void TVAIAudioMenu::BindPageMembers()
{
    // The order of the prefixes fixes the indexes that ShowOptions uses; change both together.
    BindRecords(m_checkBoxes, *this, {"m_checkBoxOverall.", "m_checkBoxMusic."});
    BindRecords(m_sliders, *this, {"m_overallSlider.", "m_musicSlider.", "m_frequencySlider."});
    BindZoneArray(m_zones, *this);
}

void TVAIAudioMenu::ShowOptions(const TVOptionValues& options)
{
    ResetAll(m_zones);
    m_checkBoxes[0].Show(options.overallEnable);
    m_checkBoxes[1].Show(options.musicEnable);
    ResetAll(m_sliders);
    // The options hold volumes in decibels, while the slider wants a position, hence the
    // conversion before the value is shown.
    m_sliders[0].SetValue(DecibelsToVolume(options.overallVolume));
    m_sliders[1].SetValue(DecibelsToVolume(options.musicVolume));
    // Maps 0.1 to 1.0 onto the whole slider; 1.1111112 is 1 / 0.9. A frequency of 0.55 lands at
    // 0.5 and shows "50", and anything below 0.1 is held at 0.
    m_sliders[2].SetValue(std::clamp((options.frequencyOfMusic - 0.1f) * 1.1111112f, 0.0f, 1.0f));
}

void TVAICursorMenu::BindPageMembers()
{
    BindRecords(m_sliders, *this, {"m_speed_slider.", "m_camera_slider.", "m_transparency_slider."});
    BindRecords(m_zones, *this, {"m_speedZone.", "m_cameraZone.", "m_transparencyZone."});
    BindRefArray<TVStatePanelRef>(m_colourButtons, "m_cursorColorButtons");
    BindRef(m_leftHandButton, "m_handleftButton");
    BindRef(m_rightHandButton, "m_handrightButton");
    // Lowest and highest alternate, in the order of m_sliders, so slider i finds its pair at 2 * i
    // and 2 * i + 1.
    const char* bounds[] = {"m_minCursorSpeed", "m_maxCursorSpeed", "m_minCameraSpeed",
                            "m_maxCameraSpeed", "m_minTransparency", "m_maxTransparency"};
    for (std::size_t i = 0; i < m_bounds.size(); ++i)
        m_bounds[i] = MemberOr<float>(bounds[i], 0.0f);
    // Only the short demo matches the colour by its RGB value; elsewhere m_colours stays zeroed
    // and MarkColour does not read it.
    if (ShortDemo())
        ReadArray<Vector3>(m_colours, "m_cursorColors");
}

void TVAICursorMenu::ShowOptions(const TVOptionValues& options)
{
    ResetAll(m_sliders);
    const float values[] = {options.cursorSpeed, options.cameraSpeed, options.cursorTransparency};
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        // Slider 1, the camera speed, takes bounds 2 and 3. With bounds of 2 and 6 a speed of 3
        // gives 1 / 4 and shows "25"; equal bounds give 0.
        const float low = m_bounds[2 * i];
        m_sliders[i].SetValue(FractionOf(values[i], low, m_bounds[2 * i + 1] - low));
    }
    ResetAll(m_zones);
    MarkColour(options);
    // Any other side value leaves both hand buttons in the state they had.
    if (options.cursorSide == 0 || options.cursorSide == 1) {
        const bool left = options.cursorSide == 0;
        SetState(m_leftHandButton.get(), left ? kUnmarkedState : kMarkedState);
        SetState(m_rightHandButton.get(), left ? kMarkedState : kUnmarkedState);
    }
}

void TVAICursorMenu::MarkColour(const TVOptionValues& options)
{
    // All buttons are cleared first, so at most one is marked at the end, and none when the colour
    // is not found.
    for (auto& button : m_colourButtons)
        SetState(button.get(), kUnmarkedState);
    if (ShortDemo()) {
        // An exact comparison of colours: one that differs slightly from each listed colour marks
        // no button. The position found is a valid button index because both arrays have
        // kColourCount elements.
        const auto found = std::find(m_colours.begin(), m_colours.end(), options.cursorColorRgb);
        if (found != m_colours.end())
            SetState(m_colourButtons[static_cast<std::size_t>(found - m_colours.begin())].get(), kMarkedState);
        return;
    }
    // The options file's index is unchecked: one beyond the buttons marks none.
    if (options.cursorColor >= kColourCount) {
        TVLog::WarningLine(Name() + ": no cursor colour button " + std::to_string(options.cursorColor));
        return;
    }
    SetState(m_colourButtons[options.cursorColor].get(), kMarkedState);
}

void TVAIGameMenu::BindPageMembers()
{
    BindRecords(m_checkBoxes, *this, {"m_checkBoxZip.", "m_checkBoxSubtitles.", "m_checkBoxUpload."});
    // The edition sets the number of zones, so the vector must be sized before BindZoneArray walks
    // it. A fresh vector also drops the zones of an earlier binding.
    m_zones = std::vector<TVOptionsZone>(ShortDemo() ? 4 : 3);
    BindZoneArray(m_zones, *this);
}

void TVAIGameMenu::ShowOptions(const TVOptionValues& options)
{
    ResetAll(m_zones);
    m_checkBoxes[0].Show(options.zipModeEnable);
    // The options file's one flag beside zip mode that nothing else reads.
    const TVOptionsManager* manager = FindLiveOptionsManager(m_context.scene);
    // The flag is not part of the option values passed in, so the manager itself is asked for it.
    m_checkBoxes[1].Show(manager != nullptr && manager->ExtraFlag());
    // The upload box has no option behind it and is shown unchecked every time.
    m_checkBoxes[2].Show(false);
}

// Decided once from the device's capabilities; a page made earlier does not follow a later change
// of them.
TVAIGraphicMenu::TVAIGraphicMenu(const TVBehaviourContext& context)
    : OptionsMenuBase(context, Tab::Graphic), m_depthOfFieldAvailable(context.deviceCaps.pixelShaderVersion != 0)
{
}

void TVAIGraphicMenu::BindPageMembers()
{
    BindRecords(m_checkBoxes, *this, {"m_checkBox_DOF.", "m_checkBox_waterEffect.", "m_checkBox_visualEffects."});
    BindRecords(m_sliders, *this,
                {"m_brightnessSlider.", "m_contrastSlider.", "m_gammaSlider.", "m_resolutionSlider."});
    BindZoneArray(m_zones, *this);
    // Contrast has no upper bound among the members; ShowOptions derives its range from the lowest
    // value.
    m_minContrast = MemberOr<float>("m_minContrast", 0.0f);
    m_minBrightness = MemberOr<float>("m_minBrightness", 0.0f);
    m_maxBrightness = MemberOr<float>("m_maxBrightness", 0.0f);
    m_minGamma = MemberOr<float>("m_minGamma", 0.0f);
    m_maxGamma = MemberOr<float>("m_maxGamma", 0.0f);
    // The scrolls and their texts serve the sliders' dragging.
    BindRef(m_depthOfFieldToolTip, "m_depthOfFieldToolTipWdg");
    BindRef(m_depthOfFieldNotAvailableText, "m_depthOfFieldNotAvailableText");
}

void TVAIGraphicMenu::ShowOptions(const TVOptionValues& options)
{
    ResetAll(m_zones);
    ResetAll(m_sliders);
    // Without pixel shaders the tooltip takes over the "not available" text; it stays as it is
    // when either text area is missing.
    if (!m_depthOfFieldAvailable) {
        TVTextArea* tip = m_depthOfFieldToolTip->Get();
        TVTextArea* text = m_depthOfFieldNotAvailableText->Get();
        if (tip != nullptr && text != nullptr)
            tip->SetText(text->Text());
    }
    TVOptionsSlider& brightness = m_sliders[0];
    TVOptionsSlider& contrast = m_sliders[1];
    TVOptionsSlider& gamma = m_sliders[2];
    TVOptionsSlider& resolution = m_sliders[3];
    // Indexed by gameResolution: 1 puts the knob in the middle and shows "800 x 600". The text is
    // set separately because SetValue would show the percentage, here "50".
    static constexpr std::pair<float, const char*> kResolutions[] = {
        {0.0f, "640 x 480"}, {0.5f, "800 x 600"}, {1.0f, "1024 x 768"}};
    // An index outside the table leaves the knob and the text as they were.
    if (options.gameResolution >= 0 && options.gameResolution < 3) {
        const auto& [position, text] = kResolutions[options.gameResolution];
        resolution.SetValueNoText(position);
        resolution.SetText(text);
    }
    // The range is laid out so that a contrast of 1.0 sits in the middle: with a lowest value of
    // 0.5 the range is 1.0, and (1.0 - 0.5) / 1.0 is 0.5.
    contrast.SetValue(FractionOf(options.contrast, m_minContrast, (1.0f - m_minContrast) * 2.0f));
    brightness.SetValue(FractionOf(options.brightness, m_minBrightness, m_maxBrightness - m_minBrightness));
    // The short demo computes its position its own way; it takes the full
    // edition's here.
    gamma.SetValueNoText(FractionOf(options.gammaCorrection, m_minGamma, m_maxGamma - m_minGamma));
    // Gamma shows the setting itself instead of the knob's percentage: 1.5 appears as "1.50".
    gamma.SetText(FixedTwoDecimals(options.gammaCorrection));
    m_checkBoxes[1].Show(options.waterEffectEnable);
    // Checked at animation level 3 alone; levels below it all show an empty box.
    m_checkBoxes[2].Show(options.animationLevel == 3);
    m_checkBoxes[0].Show(options.DOFEnable);
}

}  // namespace vt
