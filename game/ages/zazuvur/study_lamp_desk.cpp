// Serves the keys "w1_z03_n010", "w1_z03_n060", "w1_z03_oil_lamp_effect",
// "w1_z03_n090" and "w1_z03_lampe_livre".
#include "game/ages/zazuvur/study_lamp_desk.h"

#include <cstdint>

#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/integer_conversion.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

constexpr TVNodeLocation kVudurirLanding{4, 1, 10};
constexpr TVNodeLocation kDesk{1, 3, 90};
constexpr TVNodeLocation kBookFromLeft{1, 3, 91};
constexpr TVNodeLocation kBookFromRight{1, 3, 93};

void Show(TVVideoSurfaceRef* panel, TVBase* video)
{
    PanelSetStateVideo(panel != nullptr ? panel->Get() : nullptr, video);
}

void Show(const std::unique_ptr<TVVideoSurfaceRef>& panel, const std::unique_ptr<TVBaseRef>& video)
{
    Show(panel.get(), Resolved(video));
}

bool CameFrom(const TVBehaviourContext& context, TVNodeLocation node)
{
    return context.nodes != nullptr && context.nodes->Previous() == node;
}

TVBase* ResolvedElement(const std::vector<std::unique_ptr<TVBaseRef>>& videos, std::size_t i)
{
    TVBaseRef* video = Element(videos, i);
    return video != nullptr ? video->Resolve() : nullptr;
}

}  // namespace

// --- the door ----------------------------------------------------------------------

w1_z03_n010::w1_z03_n010(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z03_n010::BindReferences()
{
    m_doorPanel = BindArrayOf<TVVideoSurfaceRef>(*this, "m_door_panel", 2);
    m_doorPanelState = BindArrayOf<TVBaseRef>(*this, "m_door_panel_state", 2);
    BindRef(m_lockPanel, "m_lock_panel");
    m_lockPanelState = BindArrayOf<TVBaseRef>(*this, "m_lock_panel_state", 2);
    BindRef(m_hToW3Z04N010, "m_h_to_w3_z04_n010");
    BindRef(m_doorUnlockedVariable, "m_door_unlockedVariable");
    BindUnusedRefs(*this, m_unused, {"m_h_lock"});
}

void w1_z03_n010::Activate()
{
    for (std::size_t i = 0; i < 2; ++i)
        Show(Element(m_doorPanel, i), ResolvedElement(m_doorPanelState, i));
    Show(m_lockPanel.get(), ResolvedElement(m_lockPanelState, 0));
    if (GetVariableBool(Typed(m_doorUnlockedVariable), m_context.warnings)) {
        for (std::size_t i = 0; i < 2; ++i) {
            TVVideoSurfaceRef* panel = Element(m_doorPanel, i);
            EnableObject(panel != nullptr ? panel->Get() : nullptr, false);
        }
        EnableObject(Typed(m_lockPanel), false);
    } else {
        GeometryEnable(Typed(m_hToW3Z04N010), false);
    }
}

// --- behind the door ------------------------------------------------------------------

w1_z03_n060::w1_z03_n060(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z03_n060::BindReferences()
{
    BindRef(m_doorOpenVariable, "m_doorOpen_variable");
}

void w1_z03_n060::Activate()
{
    SubscribeTick();
}

void w1_z03_n060::Tick()
{
    UnsubscribeTick();
    // Coming back from Vudurir the door is looked at; nothing follows from it.
    if (CameFrom(m_context, kVudurirLanding))
        static_cast<void>(GetVariableBool(Typed(m_doorOpenVariable), m_context.warnings));
}

// --- the oil lamp --------------------------------------------------------------------

w1_z03_oil_lamp_effect::w1_z03_oil_lamp_effect(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

void w1_z03_oil_lamp_effect::Create(std::string_view name)
{
    TVAIObject::Create(name);
    m_fractions = TVSavedFractionReader(std::string(name));
}

void w1_z03_oil_lamp_effect::BindReferences()
{
    BindRef(m_lampCurrentRailPositionVariable, "m_LampCurrentRailPositionVariable");
    m_lampLightSet = BindArrayOf<TVLightsetRef>(*this, "m_lampLightSet", 2);
    BindRef(m_lampPanel, "m_lamp_panel");
    BindRef(m_lampPanelState, "m_lamp_panel_state");
}

// A savegame may hold any float where the game's rail writes 0..1; held
// there, a NaN as 0, so that neither the light nor the flame's frame goes
// wild. `step` names the reading in the warning.
float w1_z03_oil_lamp_effect::Position(std::string_view step)
{
    const float saved = GetVariableF32(Typed(m_lampCurrentRailPositionVariable), m_context.warnings);
    return m_fractions.Read(saved, step);
}

void w1_z03_oil_lamp_effect::PlayLightsets() const
{
    for (const auto& lightset : m_lampLightSet)
        LightsetPlay(Typed(lightset));
}

void w1_z03_oil_lamp_effect::SetLampIntensity(float p) const
{
    for (const auto& lightset : m_lampLightSet)
        LightsetSetIntensity(Typed(lightset), p, p, p);
}

void w1_z03_oil_lamp_effect::Activate()
{
    PlayLightsets();
    SetLampIntensity(Position("m_LampCurrentRailPositionVariable"));
    SubscribeStart();
}

void w1_z03_oil_lamp_effect::Start()
{
    // At the desk the child shows the lamp itself.
    if (m_context.nodes != nullptr && m_context.nodes->Current() == kDesk)
        return;
    TVVideoSurface* panel = Typed(m_lampPanel);
    if (Position("m_LampCurrentRailPositionVariable") < kLitPosition || panel == nullptr)
        return;
    TVBase* video = Resolved(m_lampPanelState);
    PanelSetStateVideo(panel, video);
    VideoPlay(video);
}

// --- the desk ---------------------------------------------------------------------------

w1_z03_n090::w1_z03_n090(const TVBehaviourContext& context) : w1_z03_oil_lamp_effect(context) {}

void w1_z03_n090::BindReferences()
{
    w1_z03_oil_lamp_effect::BindReferences();
    BindRef(m_rail, "m_rail");
    BindRef(m_flamePanel, "m_flame_panel");
    BindRef(m_manettePanel, "m_manette_panel");
    BindRef(m_linkingBookPanel, "m_linking_book_panel");
    BindRef(m_flybyPanel, "m_flyby_panel");
    BindRef(m_flybyFSPanel, "m_flybyFS_panel");
    BindRef(m_flamePanelState, "m_flame_panel_state");
    BindRef(m_manettePanelState, "m_manette_panel_state");
    BindRef(m_linkingBoolPanelState, "m_linking_bool_panel_state");
    BindRef(m_flybyPanelState, "m_flyby_panel_state");
    BindRef(m_flybyFSPanelState, "m_flybyFS_panel_state");
    BindRef(m_flamePanelStateKf, "m_flame_panel_state_kf");
    BindRef(m_bookOpenVariable, "m_book_openVariable");
    BindRef(m_hotspotRailBook, "m_hotspotRailBook");
    BindRef(m_hToW4Z01N010, "m_h_to_w4_z01_n010");
    BindRef(m_linkingBoolPanelStateKf, "m_linking_bool_panel_state_kf");
    BindUnusedRefs(*this, m_unused,
                   {"m_hand", "m_animHandGrabRail", "m_animHandGrabRailEnd", "m_rail_book", "m_hotspotRail",
                    "m_last_nodeVariable"});
}

// Only who steps back from the open book finds it open.
bool w1_z03_n090::CameFromTheBook() const
{
    return CameFrom(m_context, kBookFromLeft) || CameFrom(m_context, kBookFromRight);
}

void w1_z03_n090::Activate()
{
    w1_z03_oil_lamp_effect::Activate();
    static_cast<void>(GetVariableU32(Typed(m_flamePanelStateKf), m_context.warnings));
    static_cast<void>(GetVariableU32(Typed(m_linkingBoolPanelStateKf), m_context.warnings));
    const bool bookOpen = CameFromTheBook() && GetVariableBool(Typed(m_bookOpenVariable), m_context.warnings);
    SubscribeTick();
    RailSetSegmentValue(Typed(m_rail), -1, kRailSensitivity);
    VideoSetLooping(Resolved(m_flamePanelState), true);
    UpdateLamp();
    TVBase* book = Resolved(m_linkingBoolPanelState);
    Show(m_linkingBookPanel.get(), book);
    Show(m_flybyFSPanel, m_flybyFSPanelState);
    GeometrySetVisibility(Typed(m_flybyFSPanel), false);
    const float p = Position("m_LampCurrentRailPositionVariable");
    if (bookOpen) {
        EnableObject(Typed(m_hotspotRailBook), false);
        VideoGotoFractionOfRange(book, p);
        TVBase* flyby = Resolved(m_flybyPanelState);
        Show(m_flybyPanel.get(), flyby);
        VideoPlay(flyby);
    } else {
        EnableObject(Typed(m_hToW4Z01N010), false);
    }
}

void w1_z03_n090::UpdateLamp()
{
    const float p = Position("m_LampCurrentRailPositionVariable");
    RailSetPosition(Typed(m_rail), p);
    Show(m_flamePanel, m_flamePanelState);
    Show(m_manettePanel, m_manettePanelState);
    // Below it the flame does not burn.
    if (p < kBurningPosition)
        UnsubscribeTick();
    PlayLightsets();
    SetLampIntensity(p);
    const std::uint32_t full = GetVariableU32(Typed(m_flamePanelStateKf), m_context.warnings);
    // In single precision, as the game multiplies: 20 x 0.95 is frame 19.
    // p is within 0..1, so the frame stays within 0..full.
    const std::uint32_t frame = TruncToRange<std::uint32_t>(static_cast<float>(full) * p);
    VideoGotoFrame(Resolved(m_flamePanelState), frame == 0 ? 1 : frame);
    VideoGotoFractionOfRange(Resolved(m_manettePanelState), p);
}

// Runs in the first frame only, with the lamp fully up: from its full frame
// on the flame burns in a loop.
void w1_z03_n090::Tick()
{
    UnsubscribeTick();
    VideoPlayFromVariable(Resolved(m_flamePanelState), Typed(m_flamePanelStateKf));
}

// --- the lamp's click ----------------------------------------------------------------------

w1_z03_lampe_livre::w1_z03_lampe_livre(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void w1_z03_lampe_livre::BindReferences()
{
    BindRef(m_clickInterpolator, "m_click_interpolator");
    BindUnusedRefs(*this, m_unused, {"m_lamp_panel", "m_sndLamp"});
}

// The interpolator is looked up while its node is current: by Deactivate
// the loader has made the next node current and its name would find
// nothing, so the click would never stop.
void w1_z03_lampe_livre::Activate()
{
    static_cast<void>(Resolved(m_clickInterpolator));
}

void w1_z03_lampe_livre::Deactivate()
{
    InterpolatorStop(Typed(m_clickInterpolator));
}

}  // namespace vt
