// Serves the key "w1_z04_n110".
#include "game/ages/zazuvur/garden_power_puzzle.h"

#include <string>

#include "app/model/config.h"
#include "core/clock/clock.h"
#include "core/log.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Shows the power puzzle from the saved game state, or with every row at its target when it is not
// day. BindReferences collects panels, videos and key frame variables by member name; Activate
// puts the videos on the panels, moves gauges and lights to their frames and may start a blink
// timer. Tick then advances the two timers, which toggle the same pair of lights. The arrays are
// indexed by a row number from zero, while the member names count from one.
constexpr std::size_t kLightFrameKinds = 3;
constexpr std::size_t kToneSounds = 10;
// The lights that blink: those of rows 3 and 4.
constexpr std::size_t kBlinkingLights[] = {2, 3};

// "m_bta01_panel" and the like: the row's number in two digits.
std::string RowMember(std::string_view head, std::size_t row, std::string_view tail)
{
    // Row 0 gives "01", and row 9 would give "10" without the padding.
    const std::string number = std::to_string(row + 1);
    return std::string(head) + (number.size() < 2 ? "0" : "") + number + std::string(tail);
}

// For members that carry the row number inside their name, one member per row. Members stored as
// real arrays go through BindArrayOf instead.
template <typename Ref>
std::vector<std::unique_ptr<Ref>> BindRows(const TVAIObject& behaviour, std::string_view head, std::string_view tail)
{
    std::vector<std::unique_ptr<Ref>> references(w1_z04_n110::kRows);
    for (std::size_t row = 0; row < references.size(); ++row)
        behaviour.BindRef(references[row], RowMember(head, row, tail));
    return references;
}

TVVideoSurface* PanelOf(const std::vector<std::unique_ptr<TVVideoSurfaceRef>>& panels, std::size_t i)
{
    TVVideoSurfaceRef* panel = Element(panels, i);
    return panel != nullptr ? panel->Get() : nullptr;
}

// A template because the reference type varies, unlike in PanelOf and VariableOf. A missing entry
// gives null.
template <typename Ref>
TVBase* VideoOf(const std::vector<std::unique_ptr<Ref>>& videos, std::size_t i)
{
    Ref* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

TVStateVariable* VariableOf(const std::vector<std::unique_ptr<TVVariableRef>>& variables, std::size_t i)
{
    TVVariableRef* variable = Element(variables, i);
    return variable != nullptr ? variable->Get() : nullptr;
}

}  // namespace

w1_z04_n110::w1_z04_n110(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z04_n110::BindReferences()
{
    m_isDay = MemberOr<bool>("m_isDay", false);
    m_goBackWorld = MemberOr<std::uint32_t>("m_goBackWorld", 0);
    m_goBackZone = MemberOr<std::uint32_t>("m_goBackZone", 0);
    m_goBackNode = MemberOr<std::uint32_t>("m_goBackNode", 0);
    m_btaPanel = BindRows<TVVideoSurfaceRef>(*this, "m_bta", "_panel");
    m_btdPanel = BindRows<TVVideoSurfaceRef>(*this, "m_btd", "_panel");
    m_rowPanel = BindRows<TVVideoSurfaceRef>(*this, "m_row", "_panel");
    BindRef(m_enterPanel, "m_enter_panel");
    m_lightsPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_lights_panel", kRows);
    m_btaPanelStateAction = BindRows<TVBaseRef>(*this, "m_bta", "_panel_state_action");
    m_btdPanelStateAction = BindRows<TVBaseRef>(*this, "m_btd", "_panel_state_action");
    BindRef(m_enterPanelStateAction, "m_enter_panel_state_action");
    m_rowPanelStateUp = BindRows<TVBaseRef>(*this, "m_row", "_panel_state_up");
    m_lightsPanelState = BindArrayOf<TVBaseRef>(*this, "m_lights_panel_state", kRows);
    // Stored flat, three entries per light; ShowLightAt computes the index and relies on this
    // layout.
    m_lightsPanelStateKf = BindArray2DOf<TVVariableRef>(*this, "m_lights_panel_state_kf", kRows, kLightFrameKinds);
    m_rowPanelStateDownKf = BindArrayOf<TVVariableRef>(*this, "m_row_panel_state_down_kf", kGaugeFrames);
    BindRef(m_btaPanelStateActionKf, "m_bta_panel_state_action_kf");
    m_rowLevelVariable.resize(kRows);
    // These names have the row number without a leading zero, "m_row1Level_variable", so
    // RowMember, which would write "01", does not fit.
    for (std::size_t row = 0; row < kRows; ++row)
        BindRef(m_rowLevelVariable[row], "m_row" + std::to_string(row + 1) + "Level_variable");
    BindRef(m_buttonWaterWheelVariable, "m_buttonWaterWheel_variable");
    BindRef(m_resetPanel, "m_reset_panel");
    BindRef(m_resetPanelVideo, "m_reset_panel_video");
    BindRef(m_doorPanel, "m_door_panel");
    BindRef(m_doorCloseVideo, "m_door_close_video");
    BindRef(m_doorOpenVideo, "m_door_open_video");
    BindRef(m_incubatorSound, "m_incubator_sound");

    for (std::size_t row = 0; row < kRows; ++row)
        BindUnusedRefs(*this, m_unused, {RowMember("m_row", row, "_panel_state_down")});
    BindUnusedRefs(*this, m_unused,
                   {"m_reset_rail", "m_door_close_rail", "m_door_open_rail", "m_reset_hotspot", "m_door_close_hotspot",
                    "m_door_open_hotspot"});
    // Two arrays of ten references each. They are moved because a unique_ptr cannot be copied; the
    // temporary array lives until its inner loop ends.
    for (std::string_view tones : {"m_tone_up_sound", "m_tone_down_sound"})
        for (auto& tone : BindArrayOf<TVBaseRef>(*this, tones, kToneSounds))
            m_unused.push_back(std::move(tone));
}

bool w1_z04_n110::Bool(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(Typed(variable), m_context.warnings);
}

TVVideoSurface* w1_z04_n110::LightPanel(std::size_t light) const
{
    return PanelOf(m_lightsPanel, light);
}

TVBase* w1_z04_n110::LightVideo(std::size_t light) const
{
    return VideoOf(m_lightsPanelState, light);
}

// The bytes come back as saved, without clamping, so whoever uses a level as an index must check
// it first, as ShowGauges does.
std::array<std::uint8_t, w1_z04_n110::kRows> w1_z04_n110::SavedLevels() const
{
    std::array<std::uint8_t, kRows> levels{};
    for (std::size_t row = 0; row < kRows; ++row)
        levels[row] = GetVariableU8(VariableOf(m_rowLevelVariable, row), m_context.warnings);
    return levels;
}

// Order matters here: panels get their videos first, then gauges and lights are moved to frames
// within those videos, and the buttons are disabled at the end.
void w1_z04_n110::Activate()
{
    PanelSetStateVideo(Typed(m_resetPanel), Resolved(m_resetPanelVideo));
    // Closed, then opened: the opening video is the one the door keeps.
    PanelSetStateVideo(Typed(m_doorPanel), Resolved(m_doorCloseVideo));
    PanelSetStateVideo(Typed(m_doorPanel), Resolved(m_doorOpenVideo));

    // By night the wheel's variable is not even read, and the wheel counts as off.
    const bool wheelOn = m_isDay && Bool(m_buttonWaterWheelVariable);
    // The night picture: each row at its target. By day the saved levels replace it.
    std::array<std::uint8_t, kRows> levels = kTargets;
    if (m_isDay) {
        levels = SavedLevels();
        // Indexes 2 and 3 are rows 3 and 4, both with target 5. With the wheel on and levels 5 and
        // 4, neither timer is started; one activation starts at most one of them.
        if (wheelOn && levels[2] == kTargets[2] && levels[3] == kTargets[3])
            Restart(m_wheelOn);
        if (!wheelOn)
            Restart(m_wheelOff);
    }
    TVStateVariable* restFrame = Typed(m_btaPanelStateActionKf);
    for (std::size_t row = 0; row < kRows; ++row) {
        // With the wheel on, these buttons get their video without a key frame. In the other case,
        // which includes every night visit, they go to the same rest frame as the first column
        // below.
        if (wheelOn)
            PanelSetStateVideo(PanelOf(m_btdPanel, row), VideoOf(m_btdPanelStateAction, row));
        else
            PanelSetStateVideoFromVariable(PanelOf(m_btdPanel, row), VideoOf(m_btdPanelStateAction, row), restFrame);
    }
    for (std::size_t row = 0; row < kRows; ++row)
        PanelSetStateVideoFromVariable(PanelOf(m_btaPanel, row), VideoOf(m_btaPanelStateAction, row), restFrame);
    PanelSetStateVideo(Typed(m_enterPanel), Resolved(m_enterPanelStateAction));
    ShowGauges(levels);

    // Each light gets its video before the branches below move it to a frame; ShowLightAt only
    // seeks and puts no video on a panel.
    for (std::size_t light = 0; light < kRows; ++light)
        PanelSetStateVideo(LightPanel(light), LightVideo(light));
    if (m_isDay) {
        EvaluateLights();
    } else {
        // The last light keeps the start of its video.
        for (std::size_t light = 0; light + 1 < kRows; ++light)
            ShowLightAt(light, kAtTarget);
    }

    // Disabled only after their pictures are set: both button columns and the enter button are
    // shown but cannot be used.
    for (std::size_t row = 0; row < kRows; ++row) {
        EnableObject(PanelOf(m_btaPanel, row), false);
        EnableObject(PanelOf(m_btdPanel, row), false);
    }
    EnableObject(Typed(m_enterPanel), false);
    // Needed by day for the blinking. By night no timer has been started, so Tick passes through
    // without effect.
    SubscribeTick();
}

// A saved level has eleven gauge frames to go to, but a savegame's byte may
// hold any level: past the last frame the gauge keeps its video's start.
void w1_z04_n110::ShowGauges(const std::array<std::uint8_t, kRows>& levels)
{
    for (std::size_t row = 0; row < kRows; ++row)
        PanelSetStateVideo(PanelOf(m_rowPanel, row), VideoOf(m_rowPanelStateUp, row));
    // Read again at each activation. One table serves all six rows, indexed by power level and not
    // by row.
    for (std::size_t i = 0; i < kGaugeFrames; ++i)
        m_gaugeFrames[i] = GetVariableU32(VariableOf(m_rowPanelStateDownKf, i), m_context.warnings);
    for (std::size_t row = 0; row < kRows; ++row) {
        // Eleven frames cover levels 0 to 10: level 10 uses the last entry, and level 11 would
        // read past the array.
        if (levels[row] < kGaugeFrames) {
            VideoGotoFrame(VideoOf(m_rowPanelStateUp, row), m_gaugeFrames[levels[row]]);
        } else if (!m_warnedLevel) {
            // One flag for all rows: only the first bad row found is reported, and later visits
            // stay silent.
            m_warnedLevel = true;
            TVLog::WarningLine(Name() + ": row " + std::to_string(row + 1) + " holds power level " +
                               std::to_string(levels[row]) + ", beyond the gauge's last; its gauge stays at rest");
        }
    }
}

// Turns light and kind into the flat index: light 2 at its target is 2 * 3 + 2 = 8. The order of
// LightFrame must therefore match the order of the stored key frames.
void w1_z04_n110::ShowLightAt(std::size_t light, LightFrame kind) const
{
    VideoGotoFrameOfVariable(LightVideo(light), VariableOf(m_lightsPanelStateKf, light * kLightFrameKinds + kind));
}

// Compares each saved level with its target. For row 3 with target 5, level 3 shows the "below"
// frame, 7 the "above" frame and 5 the "at target" frame.
void w1_z04_n110::EvaluateLights()
{
    const std::array<std::uint8_t, kRows> levels = SavedLevels();
    for (std::size_t light = 0; light < kRows; ++light) {
        const std::uint8_t level = levels[light];
        const std::uint8_t target = kTargets[light];
        // A row without power has its light hidden, and no frame is chosen for it.
        if (level == 0) {
            GeometrySetVisibility(LightPanel(light), false);
            continue;
        }
        // Has to be set explicitly, since an earlier visit or the blinking may have left this
        // light hidden.
        GeometrySetVisibility(LightPanel(light), true);
        ShowLightAt(light, level == target ? kAtTarget : level < target ? kBelow : kAbove);
    }
    // The incubator hums at every day visit, whatever the last row holds.
    auto* incubator = Typed(m_incubatorSound);
    // Without a settings object, sounds count as switched on.
    SoundPlay(incubator, m_context.settings == nullptr || m_context.settings->Sounds());
}

// The phase goes on from where it stood.
void w1_z04_n110::Restart(BlinkTimer& timer)
{
    timer.active = true;
    // Only the waiting time starts over; `lit` is kept, so the next toggle comes a full period
    // later and reverses whatever was shown last.
    timer.elapsed = 0;
    timer.period = kBlinkPeriod;
}

void w1_z04_n110::Tick()
{
    Blink(m_wheelOff);
    Blink(m_wheelOn);
}

// One toggle per frame however long the frame was: the period is fixed and
// above zero, so taking whole periods off ends.
void w1_z04_n110::Blink(BlinkTimer& timer) const
{
    // An inactive timer leaves the lights alone, so they keep what EvaluateLights gave them.
    if (!timer.active)
        return;
    timer.elapsed += static_cast<float>(m_context.clock.Step());
    if (timer.elapsed < timer.period)
        return;
    // Keeps the remainder so that the rhythm does not drift: with a period of 0.25, an elapsed 0.6
    // leaves 0.1 towards the next toggle.
    while (timer.elapsed >= timer.period)
        timer.elapsed -= timer.period;
    timer.lit = !timer.lit;
    for (std::size_t light : kBlinkingLights) {
        // Overrides the visibility chosen by EvaluateLights: while the wheel is off, even a light
        // hidden for level 0 blinks.
        GeometrySetVisibility(LightPanel(light), timer.lit);
        // The frame matters only while the light can be seen. Each timer has its own lit frame,
        // which tells the two kinds of blinking apart.
        if (timer.lit)
            VideoGotoFrame(LightVideo(light), timer.litFrame);
    }
}

}  // namespace vt
