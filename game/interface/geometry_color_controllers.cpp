// Serves "aigeometrycolorcontroller", "aigeometrycolorcontrollermodulatevertexalpha",
// "aigeometrycolorcontrollervertexalpha" and "aigeometrycolorcontrollerpssprite".

#include "game/interface/geometry_color_controllers.h"

#include <string>

#include "core/script/engine_procedures.h"
#include "game/interface/list_size.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/particles/particle_procedures.h"
#include "render/particles/particle_refs.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// Value handlers receive a kind and an untyped pointer that has to be read according to that kind.
// Every handler that uses the value converts it here, to one float.
float ValueOf(TVInterpolatorValueKind kind, const void* value)
{
    return static_cast<float>(InterpolatorValue(kind, value));
}

}  // namespace

aigeometrycolorcontroller::aigeometrycolorcontroller(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

aigeometrycolorcontroller::~aigeometrycolorcontroller() = default;

// Virtual so that the sprite variant can read the same member as a particle renderer. In that
// variant m_geometry stays null, which Geometry has to allow for.
void aigeometrycolorcontroller::BindGeometry() { BindRef(m_geometry, "m_geometry"); }

// Rebuilds the states but leaves the list's index alone; StartList puts it back to -1 when asked
// to reset.
void aigeometrycolorcontroller::BindList(StateList& list, std::string_view countMember, std::string_view stateMember)
{
    const std::uint32_t count = ReadListSize(*this, countMember);
    list.states.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        list.states.push_back(std::make_unique<TVInterpolatorRef>(Scene(), GetMemberString(ElementName(stateMember, {i}))));
}

void aigeometrycolorcontroller::BindReferences()
{
    BindGeometry();
    BindList(m_alpha, "numAlphaInterpolatorState", "alphaInterpolatorState");
    BindList(m_diffuse, "numDiffuseColorInterpolatorState", "diffuseColorInterpolatorState");
    BindList(m_emitted, "numEmittedColorInterpolatorState", "emittedColorInterpolatorState");
}

TVDrawable* aigeometrycolorcontroller::Geometry() { return m_geometry ? m_geometry->Get() : nullptr; }

void aigeometrycolorcontroller::Activate()
{
    // Without a geometry no interpolator is started, since its values would have nothing to act
    // on.
    if (Geometry() != nullptr)
        StartStates(true);
}

// Handler is a pointer to a virtual member, so a call through it reaches the variant's override.
// That is why the variants change only the handlers and share this code.
template <auto Handler>
void aigeometrycolorcontroller::StartList(StateList& list, bool reset)
{
    if (reset)
        list.index = -1;
    const auto count = static_cast<std::int32_t>(list.states.size());
    // An empty list has no state to play, and the index arithmetic below needs at least one.
    if (count == 0)
        return;
    // Moves to the next state and wraps at the end. With three states, a reset index of -1 gives
    // 0; calls without reset then give 1, 2 and 0 again.
    list.index = list.index + 1 >= count ? 0 : list.index + 1;
    if (TVInterpolatorObject* interpolator = list.states[static_cast<std::size_t>(list.index)]->Get()) {
        // Added before playing, so the first value the interpolator sends is received.
        interpolator->AddValueHandler<Handler>(this);
        InterpolatorPlay(interpolator);
    }
}

void aigeometrycolorcontroller::StartStates(bool reset)
{
    StartList<&aigeometrycolorcontroller::OnAlphaValue>(m_alpha, reset);
    StartList<&aigeometrycolorcontroller::OnDiffuseValue>(m_diffuse, reset);
    StartList<&aigeometrycolorcontroller::OnEmittedValue>(m_emitted, reset);
}

void aigeometrycolorcontroller::OnAlphaValue(TVInterpolatorValueKind kind, const void* value)
{
    WidgetSetAlpha(Geometry(), ValueOf(kind, value));
}

// The single value fills red, green and blue alike, so the colour is a shade of grey: 0.5 gives
// (0.5, 0.5, 0.5).
void aigeometrycolorcontroller::OnDiffuseValue(TVInterpolatorValueKind kind, const void* value)
{
    const float v = ValueOf(kind, value);
    GeometrySetColor(Geometry(), v, v, v);
}

void aigeometrycolorcontroller::OnEmittedValue(TVInterpolatorValueKind kind, const void* value)
{
    const float v = ValueOf(kind, value);
    GeometrySetEmittedBlendColor(Geometry(), v, v, v);
}

void aigeometrycolorcontrollermodulatevertexalpha::OnAlphaValue(TVInterpolatorValueKind kind, const void* value)
{
    GeometrySetBlendAlpha(Geometry(), ValueOf(kind, value));
}

void aigeometrycolorcontrollervertexalpha::OnAlphaValue(TVInterpolatorValueKind kind, const void* value)
{
    GeometrySetVertexDiffuseAlpha(Geometry(), ValueOf(kind, value));
}

// --- "aigeometrycolorcontrollerpssprite" -----------------------------------

aigeometrycolorcontrollerpssprite::aigeometrycolorcontrollerpssprite(const TVBehaviourContext& context)
    : aigeometrycolorcontroller(context)
{
}

// Defined here because the header only declares TVParticleRendererRef, and a unique_ptr needs the
// complete type to delete it.
aigeometrycolorcontrollerpssprite::~aigeometrycolorcontrollerpssprite() = default;

void aigeometrycolorcontrollerpssprite::BindGeometry() { BindRendererRef(*this, m_renderer, "m_geometry"); }

// Replaces the base test, which would ask Geometry, null in this variant, and never start a state.
void aigeometrycolorcontrollerpssprite::Activate()
{
    if (m_renderer && m_renderer->GetTiling() != nullptr)
        StartStates(true);
}

void aigeometrycolorcontrollerpssprite::OnAlphaValue(TVInterpolatorValueKind kind, const void* value)
{
    // The tiling is asked for at each value and not kept from Activate, so no stale pointer is
    // held between values.
    SetTiledGeometryOpacity(m_renderer ? m_renderer->GetTiling() : nullptr, ValueOf(kind, value));
}

// Sprites take no colour of their own.
void aigeometrycolorcontrollerpssprite::OnDiffuseValue(TVInterpolatorValueKind, const void*) {}
void aigeometrycolorcontrollerpssprite::OnEmittedValue(TVInterpolatorValueKind, const void*) {}

}  // namespace vt
