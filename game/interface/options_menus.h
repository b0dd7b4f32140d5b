#pragma once
// Serves "aiaudiomenu", "aicursormenu", "aigamemenu" and "aigraphicmenu", the
// game's four options pages, over one base. When its node loads, a page
// fades its widgets in, hides the interface bar's frame, marks its own tab
// and shows the live options manager's current options on its check boxes,
// sliders and buttons; when the node is left the bar's frame shows again.
// The pages only show the options: their buttons, zones and sliders carry no
// actions of their own. Without an options manager (none exists before an
// edition's objects are made) a page marks its tab and shows nothing more.
//
// The control records (fade, check box, zone, slider) are plain objects the
// page owns; the help maps use the fade too.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/savegame/options_file.h"
#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "core/object/event.h"
#include "render/video/video_surface.h"
#include "render/widget/rail_slider_widget.h"
#include "render/widget/state_panel.h"
#include "render/widget/widget.h"
#include "render/widget/widget_text_area.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kAudioMenuKey = "aiaudiomenu";
inline constexpr std::string_view kCursorMenuKey = "aicursormenu";
inline constexpr std::string_view kGameMenuKey = "aigamemenu";
inline constexpr std::string_view kGraphicMenuKey = "aigraphicmenu";

using TVRailSliderRef = TVTypedRef<TVRailSlider>;
using TVTextAreaRef = TVTypedRef<TVTextArea>;

// The state a tab or button shows when it is the page's own (or the option
// chosen), and the one of the others.
inline constexpr std::uint32_t kMarkedState = 3;
inline constexpr std::uint32_t kUnmarkedState = 0;

// Fades the widgets under a top widget with an interpolator's value. The
// interpolator may outlive the record: the record is an event target and
// leaves its value event as it dies.
class TVWidgetTransitionFade final : public TVEventTarget {
public:
    explicit TVWidgetTransitionFade(TVEventRegistry& events) : TVEventTarget(&events) {}
    ~TVWidgetTransitionFade() { UnhookEvents(); }

    // prefix + "m_interpolator", "m_topWidget"; subscribes to the
    // interpolator's value event.
    void BindMembers(const TVAIObject& owner, std::string_view prefix);
    // Rewinds the interpolator and starts it.
    void Start();
    // Every widget child of the top widget takes the value as its alpha.
    void OnValue(TVInterpolatorValueKind kind, const void* value);

private:
    std::unique_ptr<TVInterpolatorRef> m_interpolator;
    std::unique_ptr<TVWidgetRef> m_topWidget;
};

class TVOptionsCheckBox {
public:
    void BindMembers(const TVAIObject& owner, std::string_view prefix);
    // The panel shows its checked source and is shown only when checked.
    void Show(bool checked);
    bool Checked() const { return m_checked; }

private:
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_checkedState;
    bool m_checked = false;
};

class TVOptionsZone {
public:
    void BindMembers(const TVAIObject& owner, std::string_view prefix);
    // Not selected; the panel shows its normal source.
    void Reset();

private:
    std::unique_ptr<TVVideoSurfaceRef> m_panel;
    std::unique_ptr<TVBaseRef> m_normalState;
    bool m_selected = false;
};

class TVOptionsSlider {
public:
    // prefix + "m_sliderWidget", "m_textWidget", "m_grabType".
    void BindMembers(const TVAIObject& owner, std::string_view prefix);
    // The knob at `value`, the text its percentage: Trunc(value x 100),
    // held to the integer's range, 0 for a NaN.
    void SetValue(float value);
    void SetValueNoText(float value);
    void SetText(std::string_view text);
    // The slider's grab cleared.
    void Reset();

    float Value() const { return m_value; }
    std::int32_t Percentage() const { return m_percentage; }

private:
    std::unique_ptr<TVRailSliderRef> m_slider;
    std::unique_ptr<TVTextAreaRef> m_text;
    std::int32_t m_grabType = 0;
    float m_value = 0;
    std::int32_t m_percentage = 0;
};

// The base of the four pages.
class OptionsMenuBase : public TVAIObject {
public:
    enum class Tab : std::uint8_t { Cursor, Graphic, Game, Sound };

    // Start at node loaded, Stop (the bar's frame shown) at node leaving.
    void Create(std::string_view name) override;
    void BindMembers() override;
    void Start() override;
    void Stop() override;

protected:
    OptionsMenuBase(const TVBehaviourContext& context, Tab tab);
    bool ShortDemo() const;
    // The page's part of Start, with the live manager's current options.
    virtual void ShowOptions(const TVOptionValues& options) = 0;
    // The page's own members.
    virtual void BindPageMembers() = 0;

    const TVBehaviourContext& m_context;

private:
    Tab m_tab;
    std::array<std::unique_ptr<TVStatePanelRef>, 4> m_tabButtons;
    TVWidgetTransitionFade m_fade;
};

class TVAIAudioMenu final : public OptionsMenuBase {
public:
    explicit TVAIAudioMenu(const TVBehaviourContext& context) : OptionsMenuBase(context, Tab::Sound) {}
    const TVOptionsSlider& Slider(std::size_t i) const { return m_sliders[i]; }
    const TVOptionsCheckBox& CheckBox(std::size_t i) const { return m_checkBoxes[i]; }

private:
    void BindPageMembers() override;
    void ShowOptions(const TVOptionValues& options) override;

    std::array<TVOptionsCheckBox, 2> m_checkBoxes;  // overall, music
    std::array<TVOptionsSlider, 3> m_sliders;       // overall, music, frequency
    std::array<TVOptionsZone, 3> m_zones;
};

class TVAICursorMenu final : public OptionsMenuBase {
public:
    static constexpr std::size_t kColourCount = 9;
    explicit TVAICursorMenu(const TVBehaviourContext& context) : OptionsMenuBase(context, Tab::Cursor) {}
    const TVOptionsSlider& Slider(std::size_t i) const { return m_sliders[i]; }

private:
    void BindPageMembers() override;
    void ShowOptions(const TVOptionValues& options) override;
    void MarkColour(const TVOptionValues& options);

    std::array<TVOptionsSlider, 3> m_sliders;  // speed, camera, transparency
    std::array<TVOptionsZone, 3> m_zones;
    std::array<std::unique_ptr<TVStatePanelRef>, kColourCount> m_colourButtons;
    std::unique_ptr<TVStatePanelRef> m_leftHandButton;
    std::unique_ptr<TVStatePanelRef> m_rightHandButton;
    // Speed, camera and transparency: lowest and highest.
    std::array<float, 6> m_bounds{};
    std::array<Vector3, kColourCount> m_colours{};
};

class TVAIGameMenu final : public OptionsMenuBase {
public:
    explicit TVAIGameMenu(const TVBehaviourContext& context) : OptionsMenuBase(context, Tab::Game) {}
    const TVOptionsCheckBox& CheckBox(std::size_t i) const { return m_checkBoxes[i]; }

private:
    void BindPageMembers() override;
    void ShowOptions(const TVOptionValues& options) override;

    std::array<TVOptionsCheckBox, 3> m_checkBoxes;  // zip, subtitles, upload
    std::vector<TVOptionsZone> m_zones;             // four in the short demo
};

class TVAIGraphicMenu final : public OptionsMenuBase {
public:
    // Depth of field is there when the device runs pixel shaders.
    explicit TVAIGraphicMenu(const TVBehaviourContext& context);
    const TVOptionsSlider& Slider(std::size_t i) const { return m_sliders[i]; }
    const TVOptionsCheckBox& CheckBox(std::size_t i) const { return m_checkBoxes[i]; }

private:
    void BindPageMembers() override;
    void ShowOptions(const TVOptionValues& options) override;

    bool m_depthOfFieldAvailable;
    std::array<TVOptionsCheckBox, 3> m_checkBoxes;  // depth of field, water, visual effects
    std::array<TVOptionsSlider, 4> m_sliders;       // brightness, contrast, gamma, resolution
    std::array<TVOptionsZone, 7> m_zones;
    float m_minContrast = 0;
    float m_minBrightness = 0;
    float m_maxBrightness = 0;
    float m_minGamma = 0;
    float m_maxGamma = 0;
    std::unique_ptr<TVTextAreaRef> m_depthOfFieldToolTip;
    std::unique_ptr<TVTextAreaRef> m_depthOfFieldNotAvailableText;
};

// (value - low) / range; 0 for a zero range.
float FractionOf(float value, float low, float range);
// Two decimals, a point whatever the locale.
std::string FixedTwoDecimals(float value);

}  // namespace vt
