// Serves the keys "w1_z09_n010", "w1_z09_n020", "w1_z09_n040", "w1_z09_n050"
// and "w1_z09_n070".
#include "game/ages/zazuvur/davur_bedroom.h"

#include <typeinfo>

#include "core/object/invalid_cast.h"
#include "core/script/engine_procedures.h"
#include "game/interface/geometry_fader.h"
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

}  // namespace vt
