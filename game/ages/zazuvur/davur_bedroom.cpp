// Serves the keys "w1_z09_n010", "w1_z09_n020", "w1_z09_n040", "w1_z09_n050",
// "w1_z09_n060" and "w1_z09_n070".
#include "game/ages/zazuvur/davur_bedroom.h"

#include <algorithm>
#include <typeinfo>

#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "game/interface/geometry_fader.h"
#include "core/loading/node_loader.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

TVAIGeometryFader* FaderOf(TVBaseRef* reference)
{
    TVBase* found = reference != nullptr ? reference->Resolve() : nullptr;
    if (found == nullptr)
        return nullptr;
    if (auto* fader = dynamic_cast<TVAIGeometryFader*>(found))
        return fader;
    throw TVInvalidCastError(reference->Name(), typeid(*found), typeid(TVAIGeometryFader));
}

void SavedFader::Save(TVBaseRef* reference)
{
    if (TVAIGeometryFader* fader = FaderOf(reference)) {
        m_alphaMin = fader->AlphaMin();
        m_alphaMax = fader->AlphaMax();
    }
}

void SavedFader::Zero(TVBaseRef* reference) const
{
    if (TVAIGeometryFader* fader = FaderOf(reference))
        fader->SetAlphaRange(0.0f, 0.0f);
}

void SavedFader::Restore(TVBaseRef* reference) const
{
    if (TVAIGeometryFader* fader = FaderOf(reference))
        fader->SetAlphaRange(m_alphaMin, m_alphaMax);
}

DavurBedroomNode::DavurBedroomNode(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context)
{
}

bool DavurBedroomNode::On(const std::unique_ptr<TVVariableRef>& variable) const
{
    return GetVariableBool(Typed(variable), m_context.warnings);
}

void DrawableLamp::Bind(const TVAIObject& behaviour, std::string_view variableMember, std::string_view geometryMember,
                        std::string_view faderMember)
{
    behaviour.BindRef(variable, variableMember);
    geometry = BindArrayOf<TVDrawableRef>(behaviour, geometryMember, 2);
    behaviour.BindRef(fader, faderMember);
}

void DrawableLamp::Show(bool on, bool restoreFader)
{
    TVDrawableRef* lamp = Element(geometry, 0);
    TVDrawableRef* glow = Element(geometry, 1);
    GeometrySetVisibility(lamp != nullptr ? lamp->Get() : nullptr, on);
    WidgetSetAlpha(glow != nullptr ? glow->Get() : nullptr, on ? 1.0f : 0.0f);
    if (!on)
        saved.Zero(fader.get());
    else if (restoreFader)
        saved.Restore(fader.get());
}

void Necklace::Bind(const TVAIObject& behaviour, std::string_view groundVariable)
{
    behaviour.BindRef(panel, "m_necklace_panel");
    behaviour.BindRef(state, "m_necklace_panel_state");
    behaviour.BindRef(onGround, groundVariable);
}

bool Necklace::Show(bool lies)
{
    if (lies)
        PanelSetStateVideo(Typed(panel), Resolved(state));
    return lies;
}

// --- n010 ------------------------------------------------------------------------------

w1_z09_n010::w1_z09_n010(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n010::BindReferences()
{
    m_lamp60.Bind(*this, "m_lamp60Open_variable", "m_lamp60geo", "m_lamp60faders_name");
    BindUnusedRefs(*this, m_unused, {"m_fullscreen_panel", "m_fullscreen_panel_state", "m_hotspot"});
}

// Nothing here saves the fader, so a lamp that is on leaves it as it is.
void w1_z09_n010::Activate()
{
    SubscribeStart();
    m_lamp60.Show(On(m_lamp60.variable), false);
}

// --- n020, n070 ------------------------------------------------------------------------

void BothLampsNode::BindReferences()
{
    BindRef(m_lamp40Open, "m_lamp40Open_variable");
    BindRef(m_lamp60Open, "m_lamp60Open_variable");
    BindRef(m_lamp40geo, "m_lamp40geo");
    BindRef(m_lamp60geo, "m_lamp60geo");
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
    BindRef(m_necklaceFader, "m_necklacefader_name");
}

void BothLampsNode::ShowNecklace()
{
    if (!m_necklace.Show(On(m_necklace.onGround)))
        SavedFader{}.Zero(m_necklaceFader.get());
}

w1_z09_n020::w1_z09_n020(const TVBehaviourContext& context) : BothLampsNode(context) {}

void w1_z09_n020::Activate()
{
    SubscribeStart();
    if (!On(m_lamp40Open))
        GeometrySetVisibility(Typed(m_lamp40geo), false);
    if (!On(m_lamp60Open))
        GeometrySetVisibility(Typed(m_lamp60geo), false);
    ShowNecklace();
}

w1_z09_n070::w1_z09_n070(const TVBehaviourContext& context) : BothLampsNode(context) {}

void w1_z09_n070::Activate()
{
    SubscribeStart();
    GeometrySetVisibility(Typed(m_lamp40geo), On(m_lamp40Open));
    GeometrySetVisibility(Typed(m_lamp60geo), On(m_lamp60Open));
    ShowNecklace();
}

// --- n050 ------------------------------------------------------------------------------

w1_z09_n050::w1_z09_n050(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n050::BindReferences()
{
    BindRef(m_lamp40Open, "m_lamp40Open_variable");
    BindRef(m_lamp40geo, "m_lamp40geo");
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
}

void w1_z09_n050::Activate()
{
    SubscribeStart();
    if (!On(m_lamp40Open))
        GeometrySetVisibility(Typed(m_lamp40geo), false);
    m_necklace.Show(On(m_necklace.onGround));
}

// --- n040 ------------------------------------------------------------------------------

w1_z09_n040::w1_z09_n040(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n040::BindReferences()
{
    m_day = MemberOr<bool>("m_day", false);
    BindUnusedRefs(*this, m_unused, {"m_lampclick_panel", "m_lampclick_cmdblk"});
    if (m_day)
        return;
    m_necklace.Bind(*this, "m_necklaceOnGround_variable");
    m_lamp40.Bind(*this, "m_lamp40Open_variable", "m_lamp40geo", "m_lamp40faders_name");
}

// The fader is saved before the lamp can zero it, so a later visit with the
// lamp on gives the halo its own range back.
void w1_z09_n040::Activate()
{
    if (m_day)
        return;
    m_lamp40.saved.Save(m_lamp40.fader.get());
    m_lamp40.Show(On(m_lamp40.variable), true);
    m_necklace.Show(On(m_necklace.onGround));
}

// --- n060 ------------------------------------------------------------------------------

namespace {

template <typename Ref>
auto* At(const std::vector<std::unique_ptr<Ref>>& references, std::size_t i)
{
    Ref* reference = Element(references, i);
    return reference != nullptr ? reference->Get() : nullptr;
}

}  // namespace

w1_z09_n060::w1_z09_n060(const TVBehaviourContext& context) : DavurBedroomNode(context) {}

void w1_z09_n060::BindReferences()
{
    m_day = MemberOr<bool>("m_day", false);
    BindRef(m_panel, "m_panel");
    BindRef(m_video, "m_video");
    BindRef(m_buttonPanel, "m_button_panel");
    BindRef(m_buttonState, "m_button_panel_state");
    BindRef(m_doorsPanel, "m_doors_panel");
    BindRef(m_doorsState, "m_doors_panel_state");
    BindRef(m_doorsOpenFrame, "m_doors_panel_state_kf_open");
    for (std::string_view member : {"m_videoKeyframeOpen", "m_videoKeyframeHalfOpened", "m_videoKeyframeHalfClosed"}) {
        m_keyFrames.emplace_back();
        BindRef(m_keyFrames.back(), member);
    }
    for (std::string_view member : {"m_subnodeHotspot", "m_subnodeHotspot2", "m_subnodeHotspot3"}) {
        m_subnodeHotspots.emplace_back();
        BindRef(m_subnodeHotspots.back(), member);
    }
    for (std::string_view member : {"m_subnodeName", "m_subnodeName2", "m_subnodeName3"})
        m_subnodeNames.push_back(GetMemberString(member));
    m_railHotspot = BindArrayOf<TVLinkNodeRef>(*this, "m_railHotspot", 2);
    m_rail = BindArrayOf<TVRailRef>(*this, "m_rail", 2);
    m_returnSpeed = MemberOr<float>("m_returnSpeed", 0.0f);
    BindRef(m_doorsOpen, "m_doorsOpen_variable");
    BindRef(m_bigDoorOpen, "m_bigDoorOpen_variable");
    BindUnusedRefs(*this, m_unused,
                   {"m_hand", "m_railGrabStartClip", "m_railGrabEndClip", "m_lampclick_panel", "m_lampclick_cmdblk"});
    if (!m_day)
        m_lamp60.Bind(*this, "m_lamp60Open_variable", "m_lamp60geo", "m_lamp60faders_name");
}

void w1_z09_n060::Activate()
{
    EnableObject(Typed(m_buttonPanel), false);
    m_bigDoorIsOpen = false;
    GeometryEnable(At(m_subnodeHotspots, 0), false);
    PanelSetStateVideo(Typed(m_buttonPanel), Resolved(m_buttonState));
    // The game reads the key frames here and keeps nothing of them; the read
    // is what reports a variable of another type.
    for (const auto& keyFrame : m_keyFrames)
        GetVariableU32(Typed(keyFrame), m_context.warnings);
    if (!m_day) {
        m_lamp60.saved.Save(m_lamp60.fader.get());
        m_lamp60.Show(On(m_lamp60.variable), true);
    }
    PanelSetStateVideo(Typed(m_panel), Resolved(m_video));
    if (BackFromASubNode())
        ShowCabinetAsLeft();
    else
        ShowClosedCabinet();
}

bool w1_z09_n060::BackFromASubNode() const
{
    if (m_context.nodes == nullptr)
        return false;
    const std::string& previous = m_context.nodes->PreviousNodeName();
    return std::find(m_subnodeNames.begin(), m_subnodeNames.end(), previous) != m_subnodeNames.end();
}

void w1_z09_n060::ShowClosedCabinet()
{
    EnableObject(At(m_railHotspot, 0), true);
    EnableObject(At(m_rail, 0), true);
    RailSetPosition(At(m_rail, 0), 0.0f);
    GeometryEnable(At(m_subnodeHotspots, 0), false);
    PanelSetStateVideo(Typed(m_doorsPanel), Resolved(m_doorsState));
    GeometryEnable(At(m_subnodeHotspots, 1), false);
    GeometryEnable(At(m_subnodeHotspots, 2), false);
}

void w1_z09_n060::ShowCabinetAsLeft()
{
    const bool open = On(m_bigDoorOpen);
    m_bigDoorIsOpen = open;
    GeometryEnable(At(m_subnodeHotspots, 0), open);
    EnableObject(Typed(m_buttonPanel), open);
    EnableObject(At(m_railHotspot, 0), !open);
    EnableObject(At(m_rail, 0), !open);
    EnableObject(At(m_railHotspot, 1), open);
    EnableObject(At(m_rail, 1), open);
    RailSetPosition(At(m_rail, open ? 1 : 0), 0.0f);

    const bool doors = On(m_doorsOpen);
    GeometryEnable(At(m_subnodeHotspots, 1), doors);
    GeometryEnable(At(m_subnodeHotspots, 2), doors);
    if (doors)
        PanelSetStateVideoFromVariable(Typed(m_doorsPanel), Resolved(m_doorsState), Typed(m_doorsOpenFrame));
    else
        PanelSetStateVideo(Typed(m_doorsPanel), Resolved(m_doorsState));
}

}  // namespace vt
