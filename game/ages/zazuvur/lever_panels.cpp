// Serves the keys "w1_z01_n020", "w1_z01_n040", "w1_z01_n190", "w1_z01_n250"
// and "w1_z02_n060".
#include "game/ages/zazuvur/lever_panels.h"

#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"
#include "render/widget/widget_quad.h"

namespace vt {

namespace {

// The lever's state video at this frame shows it pulled.
constexpr std::uint32_t kLeverPulledFrame = 1;

// Takes the plain pointer that Element returns; the overload below takes an owning member. A null
// reference is passed on as a null panel.
void Show(TVVideoSurfaceRef* panel, TVBase* video)
{
    PanelSetStateVideo(panel != nullptr ? panel->Get() : nullptr, video);
}

void Show(const std::unique_ptr<TVVideoSurfaceRef>& panel, TVBase* video)
{
    Show(panel.get(), video);
}

// Like Show, but the video's frame comes from a variable. Panel and frame may each be null and are
// then passed on as null.
void ShowAt(TVVideoSurfaceRef* panel, TVBase* video, TVVariableRef* frame)
{
    PanelSetStateVideoFromVariable(panel != nullptr ? panel->Get() : nullptr, video,
                                   frame != nullptr ? frame->Get() : nullptr);
}

// Gives null for a missing element, so callers can pass a computed index without checking the
// result themselves.
TVBase* ResolvedElement(const std::vector<std::unique_ptr<TVBaseRef>>& videos, std::size_t i)
{
    TVBaseRef* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

void EnableHotspot(const std::unique_ptr<TVHotspotRef>& hotspot, bool enabled)
{
    EnableObject(Typed(hotspot), enabled);
}

}  // namespace

// --- the lever ------------------------------------------------------------------

LeverPanelBase::LeverPanelBase(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void LeverPanelBase::BindReferences()
{
    BindRef(m_leverPanel, "m_lever_panel");
    BindRef(m_leverPanelState, "m_lever_panel_state");
    BindRef(m_rail, "m_rail");
    BindRef(m_railHotspot, "m_railHotspot");
    m_railSensitivity = MemberOr<float>("m_railSensitivity", 0.0f);
}

// Each derived class calls this first and then sets up its own machine. The order matters to those
// that show the lever pulled: this step puts the lever's video on its panel, so the pulled frame
// has to be set after it.
void LeverPanelBase::Activate()
{
    Show(m_leverPanel, Resolved(m_leverPanelState));
    TVRail* rail = Typed(m_rail);
    RailSetSegmentValue(rail, -1, m_railSensitivity);
    RailGotoPoint(rail, 0);
}

bool LeverPanelBase::CameFrom(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const
{
    // Without a node loader the answer is no, and callers take the branch for a player who came
    // from elsewhere. World, zone and node must all match.
    return m_context.nodes != nullptr && m_context.nodes->Previous() == TVNodeLocation{world, zone, node};
}

bool LeverPanelBase::Bool(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(Typed(variable), m_context.warnings);
}

std::uint32_t LeverPanelBase::U32(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableU32(Typed(variable), m_context.warnings);
}

// Changes the video's frame only; the panel must already show that video, which the base's
// Activate sees to.
void LeverPanelBase::ShowLeverPulled() const
{
    VideoGotoFrame(Resolved(m_leverPanelState), kLeverPulledFrame);
}

void LeverPanelBase::BindUnused(std::initializer_list<std::string_view> members)
{
    BindUnusedRefs(*this, m_unused, members);
}

void LeverPanelBase::ReadUnusedNumbers(std::initializer_list<std::string_view> members)
{
    for (std::string_view member : members)
        m_unusedNumbers.push_back(MemberOr<std::uint32_t>(member, 0));
}

// --- the observatory iris -------------------------------------------------------------

w1_z01_n020::w1_z01_n020(const TVBehaviourContext& context) : LeverPanelBase(context) {}

void w1_z01_n020::Create(std::string_view name)
{
    LeverPanelBase::Create(name);
    // Its start does nothing; it is only there, as in the game.
    SubscribeStart();
}

void w1_z01_n020::BindReferences()
{
    // The lever's references are private to the base, so each derived class has to make this call
    // for them to be bound.
    LeverPanelBase::BindReferences();
    BindRef(m_irisPanel, "m_iris_panel");
    BindRef(m_irisPanelState, "m_iris_panel_state");
    BindRef(m_irisPanelStateKf, "m_iris_panel_state_kf");
    BindRef(m_irisOpenVariable, "m_irisOpenVariable");
    BindRef(m_hToW1Z02N010, "m_h_to_w1_z02_n010");
    m_gameInterfaceBarWidgets = BindArrayOf<TVWidgetListRef>(*this, "m_game_interface_bar_widgets", kBarWidgets);
    BindUnused({"m_timer_valueVariable", "m_last_node_variable"});
    ReadUnusedNumbers({"m_timer_length"});
}

void w1_z01_n020::Activate()
{
    LeverPanelBase::Activate();
    // Zazuvur by day left the interface bar in its own look.
    if (CameFrom(5, 1, 10))
        for (const auto& widget : m_gameInterfaceBarWidgets)
            if (TVQuadWidget* quad = QuadWidgetOf(widget.get()))
                quad->SetState(0);
    // Kept in a local because the same video is put on the panel and then, for an open iris, moved
    // to another frame.
    TVBase* iris = Resolved(m_irisPanelState);
    // The video goes on the panel in either state. Shut, it is left as the panel shows it; open,
    // it is then moved to the frame its key-frame variable holds.
    Show(m_irisPanel, iris);
    // The open iris leaves the way in as the node's data set it.
    if (Bool(m_irisOpenVariable))
        VideoGotoFrameOfVariable(iris, Typed(m_irisPanelStateKf));
    else
        EnableHotspot(m_hToW1Z02N010, false);
}

// --- the call lever at the cliff top ----------------------------------------------------

w1_z01_n040::w1_z01_n040(const TVBehaviourContext& context) : LeverPanelBase(context) {}

void w1_z01_n040::BindReferences()
{
    LeverPanelBase::BindReferences();
    BindRef(m_elevatorComingPanel, "m_elevator_coming_panel");
    BindRef(m_elevatorComingPanelState, "m_elevator_coming_panel_state");
    m_elevatorPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_elevator_panel", kPanels);
    // The two-dimensional arrays are kept flat, row after row: entry j of panel i is at i * 2 + j.
    m_elevatorPanelState = BindArray2DOf<TVBaseRef>(*this, "m_elevator_panel_state", kPanels, 2);
    m_elevatorPanelStateKf = BindArray2DOf<TVVariableRef>(*this, "m_elevator_panel_state_kf", kPanels, 2);
    BindRef(m_hToW1Z01N290, "m_h_to_w1_z01_n290");
    BindRef(m_elevatorAtN040Variable, "m_elevator_at_n040Variable");
    BindRef(m_doorOpenedVariable, "m_door_openedVariable");
    BindRef(m_timerValueVariable, "m_timer_valueVariable");
    BindUnused({"m_elevator_panel_state_kf_to_play_next_video", "m_elevator_at_n190Variable", "m_last_node_variable",
                "m_WaterTrailPanel", "m_WaterTrailVideo"});
    ReadUnusedNumbers({"m_timer_length", "m_WaterTrailStartFrame"});
}

// Each panel shows its second state video, at its key frame when open.
void w1_z01_n040::ShowDoors(bool open) const
{
    for (std::size_t i = 0; i < kPanels; ++i) {
        // For the second panel (i = 1) this is video 3, the last of the four, and the key frame
        // used with it is number 2, the first of its row.
        TVBase* video = ResolvedElement(m_elevatorPanelState, i * 2 + 1);
        if (open)
            ShowAt(Element(m_elevatorPanel, i), video, Element(m_elevatorPanelStateKf, i * 2));
        else
            Show(Element(m_elevatorPanel, i), video);
    }
    // The way into the elevator follows the doors, so the hotspot is never enabled in front of
    // doors shown shut.
    EnableHotspot(m_hToW1Z01N290, open);
    if (open)
        ShowLeverPulled();
}

void w1_z01_n040::Activate()
{
    LeverPanelBase::Activate();
    // Read first, whatever follows.
    std::uint32_t timer = U32(m_timerValueVariable);
    // The elevator being away outranks where the player came from. The way in is shut, the coming
    // panel gets its video, and the door panels are not touched.
    if (!Bool(m_elevatorAtN040Variable)) {
        EnableHotspot(m_hToW1Z01N290, false);
        Show(m_elevatorComingPanel, Resolved(m_elevatorComingPanelState));
        return;
    }
    // Whoever steps out of the cab finds the doors open, whatever the timer and the door variable
    // say.
    if (CameFrom(1, 1, 290)) {
        ShowDoors(true);
        return;
    }
    // From this node the doors are open only if the door variable is set and the timer is not 0.
    // Opened with 1200 on the timer shows them open; opened with 0, or not opened with 1200, shows
    // them shut.
    if (CameFrom(1, 1, 41)) {
        if (!Bool(m_doorOpenedVariable))
            timer = 0;
        ShowDoors(timer != 0);
        return;
    }
    // Arriving from anywhere else shows the doors shut, even if the door variable is set and the
    // timer still holds a value.
    ShowDoors(false);
}

// --- the lever at the cliff foot -----------------------------------------------------------

w1_z01_n190::w1_z01_n190(const TVBehaviourContext& context) : LeverPanelBase(context) {}

void w1_z01_n190::BindReferences()
{
    LeverPanelBase::BindReferences();
    m_elevatorPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_elevator_panel", kPanels);
    // One state video per panel here, against two at the cliff top, so Activate indexes it by i
    // alone. The key frames still come in pairs, and the first of each pair is the one used.
    m_elevatorPanelState = BindArrayOf<TVBaseRef>(*this, "m_elevator_panel_state", kPanels);
    m_elevatorPanelStateKf = BindArray2DOf<TVVariableRef>(*this, "m_elevator_panel_state_kf", kPanels, 2);
    BindRef(m_hToW1Z01N290, "m_h_to_w1_z01_n290");
    BindRef(m_interpolatorFlashingLight, "m_interpolatorFlashingLight");
    BindUnused({"m_elevator_at_n040Variable", "m_elevator_at_n190Variable", "m_last_node_variable"});
    ReadUnusedNumbers({"m_timer_length"});
}

void w1_z01_n190::Activate()
{
    LeverPanelBase::Activate();
    // Found now and kept: when the node is left the next one is current
    // already, and this node's names no longer find anything.
    Resolved(m_interpolatorFlashingLight);
    // Where the player came from decides everything on this node: the doors, the way in and the
    // lever. No game variable is read for it.
    const bool outOfTheCab = CameFrom(1, 1, 290);
    for (std::size_t i = 0; i < kPanels; ++i) {
        TVBase* video = ResolvedElement(m_elevatorPanelState, i);
        if (outOfTheCab)
            ShowAt(Element(m_elevatorPanel, i), video, Element(m_elevatorPanelStateKf, i * 2));
        else
            Show(Element(m_elevatorPanel, i), video);
    }
    // Set on both paths, so a hotspot left enabled by an earlier visit is shut again when the
    // player arrives another way.
    EnableHotspot(m_hToW1Z01N290, outOfTheCab);
    if (outOfTheCab)
        ShowLeverPulled();
}

void w1_z01_n190::Deactivate()
{
    // Relies on the reference that Activate resolved while this node was still the current one.
    InterpolatorMoreCurrentAnim(Typed(m_interpolatorFlashingLight), 0);
}

// --- the library lever ---------------------------------------------------------------------

w1_z01_n250::w1_z01_n250(const TVBehaviourContext& context) : LeverPanelBase(context) {}

void w1_z01_n250::BindReferences()
{
    LeverPanelBase::BindReferences();
    BindRef(m_bibliothequePanel, "m_bibliotheque_panel");
    m_bibliothequePanelState = BindArrayOf<TVBaseRef>(*this, "m_bibliotheque_panel_state", 2);
    BindRef(m_hToW1Z07N030, "m_h_to_w1_z07_n030");
    BindUnused({"m_lightset"});
}

void w1_z01_n250::Activate()
{
    LeverPanelBase::Activate();
    // Shut at each activation without asking the game state, so nothing in this class opens the
    // way on.
    EnableHotspot(m_hToW1Z07N030, false);
    // Shows the first of the two state videos; the second is bound but not shown by this class.
    Show(m_bibliothequePanel, ResolvedElement(m_bibliothequePanelState, 0));
}

// --- the dome lever --------------------------------------------------------------------------

w1_z02_n060::w1_z02_n060(const TVBehaviourContext& context) : LeverPanelBase(context) {}

void w1_z02_n060::Create(std::string_view name)
{
    LeverPanelBase::Create(name);
    // Its start does nothing; it is only there, as in the game.
    SubscribeStart();
}

void w1_z02_n060::BindReferences()
{
    LeverPanelBase::BindReferences();
    BindRef(m_domeDoorOpenVariable, "m_domeDoorOpen_variable");
    BindRef(m_domePanel, "m_dome_panel");
    m_domePanelState = BindArrayOf<TVBaseRef>(*this, "m_dome_panel_state", 2);
}

void w1_z02_n060::Activate()
{
    LeverPanelBase::Activate();
    // Open and shut are two separate videos here, not two frames of one as with the iris: the flag
    // picks index 1 for open and 0 for shut.
    Show(m_domePanel, ResolvedElement(m_domePanelState, Bool(m_domeDoorOpenVariable) ? 1 : 0));
}

}  // namespace vt
