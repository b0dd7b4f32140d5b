// Serves the keys "w3_z02_n060", "w3_z02_n201", "w3_z02_n210", "w3_z02_n104"
// and "w3_z02_n500".
#include "game/ages/vizev/zone02_nodes.h"

#include <string>

#include "core/camera/camera_controller.h"
#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"

namespace vt {

// --- the one-panel nodes ----------------------------------------------------------

ZoneTwoPanelNode::ZoneTwoPanelNode(const TVBehaviourContext& context, std::string_view panel, std::string_view state)
    : VizevNodeBehaviour(context), m_panelMember(panel), m_stateMember(state)
{
    // Subscribes for the derived nodes too, so their own constructors only pass on the two member
    // names.
    SubscribeStart();
}

// A derived class must call this from its BindMembers, because Start dereferences both references
// without a check.
void ZoneTwoPanelNode::BindPanel()
{
    m_panel = Bind(m_panelMember);
    m_state = Bind(m_stateMember);
}

void ZoneTwoPanelNode::Start()
{
    Show(*m_panel, *m_state);
}

w3_z02_n060::w3_z02_n060(const TVBehaviourContext& context)
    : ZoneTwoPanelNode(context, "m_trapPanel", "m_trapPanelState")
{
}

void w3_z02_n060::BindMembers()
{
    // Binds the trap's panel and state under the names given to the base constructor; the
    // inherited Start then shows them.
    BindPanel();
    BindUnused({"m_z02_n069_traplock"});
    ReadUnusedNumbers({"m_trapDestW", "m_trapDestZ", "m_trapDestN"});
}

w3_z02_n201::w3_z02_n201(const TVBehaviourContext& context)
    : ZoneTwoPanelNode(context, "m_unlockPanel", "m_unlockPanelState")
{
}

void w3_z02_n201::BindMembers()
{
    BindPanel();
    BindUnused({"m_openPanelState", "m_z02_n060_traplock"});
    ReadUnusedNumbers({"m_destW", "m_destZ", "m_destN"});
}

// --- the rockship hotspot ------------------------------------------------------------

w3_z02_n210::w3_z02_n210(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z02_n210::BindMembers()
{
    m_rockshipHotspot = Bind("m_rockship_hotspot");
    m_rockshipLevel = Bind("m_rockship_level");
}

// Only ever switches the hotspot off. At kOpenLevel it is left as the node loaded it, and at other
// levels, or when the variable cannot be read as an S8, it is disabled.
void w3_z02_n210::Start()
{
    if (ReadState(*m_rockshipLevel, TVValueKind::S8) != kOpenLevel)
        Enable(*m_rockshipHotspot, false);
}

// --- the crystal and magnet machine ------------------------------------------------------

w3_z02_n104::w3_z02_n104(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
}

void w3_z02_n104::BindMembers()
{
    m_wheelPanel = Bind("m_wheelPanel");
    m_wheelPanelState = Bind("m_wheelPanelState");
    m_cylinderPanel = Bind("m_cylinderPanel");
    m_cylinderPanelState = Bind("m_cylinderPanelState");
    m_rockPanel = Bind("m_rockPanel");
    m_rockState = Bind("m_rockState");
    m_leverPanel = Bind("m_leverPanel");
    // The list has kLeverPositions entries, the same constant ShowLever checks against, so a
    // position that passes the check has an entry.
    m_leverRailStateStartStop = BindArray("m_leverRailState_StartStop", kLeverPositions);
    m_leverPosVariable = Bind("m_leverPosVariable");
    m_crystalGeo = Bind("m_crystal_geo");
    ReadUnusedFloats({"m_maximumPower", "m_powerPerTurn", "m_highPower", "m_lowPower", "m_magnetDecayRate",
                      "m_crystalDecayRate", "m_transferRate", "m_rockSpeed", "m_crystal_min_power"});
    BindUnused({"m_leverRailState", "m_stElmoFireGeo", "m_crystalPowerVariable"});
    BindUnusedArray("m_leverRailState_kf", kLeverPositions);
    BindUnusedArray("m_leverRailState_StartStop_kf_squished", kLeverPositions);
    BindUnusedArray("m_crystal_sound", 2);
    // The game's lines give these frames both as numbers and as objects.
    ReadUnusedNumberArray("m_rock_sound_frames", kRockSounds);
    BindUnusedArray("m_rock_sound_frames", kRockSounds);
}

// The lever comes last and in its own method, so the early return for a bad position cannot cut
// short the wheel, the cylinder, the crystal or the rock.
void w3_z02_n104::Start()
{
    Show(*m_wheelPanel, *m_wheelPanelState);
    Show(*m_cylinderPanel, *m_cylinderPanelState);
    // Makes the crystal fully transparent but does not change its visibility flag.
    GeometrySetVertexDiffuseAlpha(As<TVDrawable>(*m_crystalGeo), 0.0f);
    Show(*m_rockPanel, *m_rockState);
    ShowLever();
}

void w3_z02_n104::ShowLever()
{
    const int position = ReadState(*m_leverPosVariable, TVValueKind::S8);
    // The sign is tested before the cast to an unsigned type. Position -1 fails the first test,
    // and a position equal to kLeverPositions fails the second, being one past the last entry.
    if (position < 0 || static_cast<std::size_t>(position) >= kLeverPositions) {
        TVLog::WarningLine(Name() + ": the lever has no position " + std::to_string(position) +
                           "; it stays as loaded");
        return;
    }
    Show(*m_leverPanel, *m_leverRailStateStartStop[static_cast<std::size_t>(position)]);
}

// --- the rockship window ---------------------------------------------------------------

w3_z02_n500::w3_z02_n500(const TVBehaviourContext& context) : VizevNodeBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w3_z02_n500::BindMembers()
{
    // Both lists are bound with the same count, so Start can walk them with one index and pair
    // panel i with video i.
    m_windowPanels = BindArray("m_windowPanels", kWindowPanels);
    m_windowVideoZ02ToZ04 = BindArray("m_windowVideoZ02ToZ04", kWindowPanels);
    m_leverPanel = Bind("m_leverPanel");
    m_leverVideo = Bind("m_leverVideo");
    m_exitZone2Hotspot = Bind("m_exitZone2Hotspot");
    m_exitZone4Hotspot = Bind("m_exitZone4Hotspot");
    m_rockshipZoneVariable = Bind("m_rockshipZoneVariable");
    m_stelmosGeoToHide = Bind("m_stelmosGeoToHide");
    // The view's angles and limits are copied here once as plain numbers; a missing member leaves
    // its angle at 0.
    m_MinPitch = MemberOr<float>("m_MinPitch", 0.0f);
    m_MaxPitch = MemberOr<float>("m_MaxPitch", 0.0f);
    m_MinYaw = MemberOr<float>("m_MinYaw", 0.0f);
    m_MaxYaw = MemberOr<float>("m_MaxYaw", 0.0f);
    m_initialYaw = MemberOr<float>("m_initialYaw", 0.0f);
    m_initialPitch = MemberOr<float>("m_initialPitch", 0.0f);
    BindUnused({"m_powerAtDock_variable", "m_soundFalseStart", "m_soundTrueStart"});
    BindUnusedArray("m_windowVideoZ04ToZ02", kWindowPanels);
    ReadUnusedNumbers({"m_timeWaitZ02ToZ04", "m_timeWaitZ04ToZ02", "m_elmo_fade_speed"});
}

// Turns the camera to the window's starting angles, then sets the pitch and yaw limits. The limits
// are held by the context's controller and not by this node, which is why Stop has to reset them.
// Without a controller the view is left alone and the rest of Start still runs.
void w3_z02_n500::SetView() const
{
    TVCameraController* cameras = m_context.cameras;
    if (cameras == nullptr)
        return;
    cameras->SetPitch(m_initialPitch);
    cameras->SetYaw(m_initialYaw);
    cameras->SetPitchMin(m_MinPitch);
    cameras->SetPitchMax(m_MaxPitch);
    cameras->SetYawLimits(m_MinYaw, m_MaxYaw);
}

void w3_z02_n500::Start()
{
    Show(*m_leverPanel, *m_leverVideo);
    SetView();
    for (std::size_t i = 0; i < kWindowPanels; ++i)
        Show(*m_windowPanels[i], *m_windowVideoZ02ToZ04[i]);
    // The saved zone decides which exit is closed. In zone two the exit to zone four is disabled;
    // for any other value, the exit to zone two is. The other hotspot stays as loaded, so this
    // code relies on its loaded state.
    const bool atZoneTwo = ReadState(*m_rockshipZoneVariable, TVValueKind::U8) == kZoneTwo;
    Enable(atZoneTwo ? *m_exitZone4Hotspot : *m_exitZone2Hotspot, false);
    // Despite its name, the geometry is made visible when the ship is in zone two and hidden
    // otherwise.
    GeometrySetVisibility(As<TVDrawable>(*m_stelmosGeoToHide), atZoneTwo);
}

// Undoes the limits set by SetView, so they do not stay on the controller after the player leaves
// this node.
void w3_z02_n500::Stop()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

}  // namespace vt
