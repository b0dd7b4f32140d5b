// Serves "aigeometryfader".

#include "game/interface/geometry_fader.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "core/animation/interpolator_object.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/math/math_curves.h"
#include "core/math/math_matrix.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/panorama/lightset.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
// The blend the destination had before it was taken: source alpha over the
// inverse source alpha.
constexpr std::uint32_t kSourceAlpha = 5;
constexpr std::uint32_t kInverseSourceAlpha = 6;

// Matches the exact class, where dynamic_cast would also accept classes derived from it. The null
// test has to come first, because typeid of a dereferenced null pointer throws.
template <typename T>
T* Exactly(TVBase* object)
{
    return object != nullptr && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

}  // namespace

TVAIGeometryFader::TVAIGeometryFader(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

TVAIGeometryFader::~TVAIGeometryFader()
{
    // The camera controller's handler is bound to this object, so it must go before the object
    // does.
    if (m_context.cameras != nullptr)
        m_context.cameras->RemoveViewChangedHandler<&TVAIGeometryFader::OnViewChanged>(this);
}

void TVAIGeometryFader::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SetFlag(true);
    // The references are made once here and only renamed afterwards, so a non-null m_destination
    // tells Activate that Create has run.
    m_destination = std::make_unique<TVDrawableRef>(Scene(), std::string());
    m_target = std::make_unique<TVDrawableRef>(Scene(), std::string());
    m_colourSource = std::make_unique<TVBaseRef>(Scene(), std::string());
}

// Only reads settings; the three names take effect in Activate, which passes them to the
// references.
void TVAIGeometryFader::BindReferences()
{
    m_destinationName = GetMemberString("m_destinationGeometryResName");
    ReadMember(m_targetPitchMember, "m_targetPitch", 0.0f);
    ReadMember(m_targetYawMember, "m_targetYaw", 0.0f);
    m_targetName = GetMemberString("m_targetObjectResName");
    ReadMember(m_angleMin, "m_angleMin", 0.0f);
    ReadMember(m_angleMax, "m_angleMax", 0.0f);
    ReadMember(m_speedIn, "m_speedIn", 0.0f);
    ReadMember(m_speedOut, "m_speedOut", 0.0f);
    ReadMember(m_exponent, "m_exponent", 0.0f);
    ReadMember(m_constantIntensity, "m_constantIntensity", {});
    m_colourSourceName = GetMemberString("m_interpolatorResName");
    ReadMember(m_blendModeSrc, "m_blendModeSrc", 0u);
    ReadMember(m_blendModeDest, "m_blendModeDest", 0u);
    ReadMember(m_alphaMin, "m_alphaMin", 0.0f);
    ReadMember(m_alphaMax, "m_alphaMax", 0.0f);
}

void TVAIGeometryFader::Activate()
{
    // A behaviour made without Create has no references to fill.
    if (!m_destination)
        return;
    SetDestination(m_destinationName);
    m_target->SetName(m_targetName);
    // The fixed angles serve only when the target is not a drawable. With one, Tick takes the
    // angles from its world matrix.
    if (TargetDrawable() == nullptr) {
        m_pitch = m_targetPitchMember;
        m_yaw = m_targetYawMember;
        m_dirty = true;
    }
    SetColourSource(m_colourSourceName);
}

bool TVAIGeometryFader::SetDestination(const std::string& name)
{
    // A temporary reference tries the name first, so a name that is not a drawable returns false
    // with the current destination untouched.
    TVBaseRef lookup(Scene(), name);
    auto* drawable = dynamic_cast<TVDrawable*>(lookup.Resolve());
    if (drawable == nullptr)
        return false;
    // Must run before m_savedVisibility is overwritten below, as it still belongs to the previous
    // drawable. This also makes taking the same drawable twice work: a hidden one that the fader
    // has shown is hidden again here, so the save below records hidden and not shown.
    if (auto* previous = dynamic_cast<TVDrawable*>(m_destination->Resolve())) {
        GeometrySetBlendMode(previous, kSourceAlpha, kInverseSourceAlpha);
        WidgetSetAlpha(previous, 1.0f);
        GeometrySetVisibility(previous, m_savedVisibility);
    }
    if (m_context.cameras != nullptr)
        m_context.cameras->AddViewChangedHandler<&TVAIGeometryFader::OnViewChanged>(this);
    SubscribeTick();
    m_destination->SetName(name);
    // The handler reports only later changes, so the present view is read now; otherwise the first
    // fade would be worked out from old angles.
    if (m_context.cameras != nullptr) {
        m_cameraPitch = m_context.cameras->Pitch();
        m_cameraYaw = m_context.cameras->Yaw();
    }
    m_savedVisibility = GetWidgetFlag(drawable) != 0;
    GeometrySetVisibility(drawable, true);
    GeometrySetBlendMode(drawable, m_blendModeSrc, m_blendModeDest);
    m_dirty = true;
    m_skipSmoothing = true;
    return true;
}

void TVAIGeometryFader::SetColourSource(const std::string& name)
{
    // The old source is released before SetName, after which the reference no longer leads to it.
    if (auto* interpolator = Exactly<TVInterpolatorObject>(m_colourSource->Resolve()))
        interpolator->RemoveValueHandler<&TVAIGeometryFader::OnInterpolatorValue>(this);
    else if (auto* lightset = Exactly<TVLightset>(m_colourSource->Resolve()))
        lightset->UnsubscribeChanged<&TVAIGeometryFader::OnLightsetChanged>(this);
    // Ones leave the constant intensity as it is, which is the result when the new name leads to
    // neither kind of source.
    m_multipliers = {1, 1, 1};
    m_colourSource->SetName(name);
    TVBase* source = m_colourSource->Resolve();
    if (auto* interpolator = Exactly<TVInterpolatorObject>(source)) {
        interpolator->AddValueHandler<&TVAIGeometryFader::OnInterpolatorValue>(this);
        // The handler brings only values still to come, so the current one is fetched and passed
        // through the same handler. An interpolator with no current value leaves the multipliers
        // at 1.
        if (TVInterpolator* values = interpolator->Interpolator())
            if (const std::optional<TVInterpolatedValue> value = values->GetCurrentValue())
                OnInterpolatorValue(value->kind, value->Address());
    } else if (auto* lightset = Exactly<TVLightset>(source)) {
        lightset->SubscribeChanged<&TVAIGeometryFader::OnLightsetChanged>(this);
        const std::array<float, 4> factor = LightsetGetIntensity(lightset);
        m_multipliers = {factor[0], factor[1], factor[2]};
    }
}

void TVAIGeometryFader::OnInterpolatorValue(TVInterpolatorValueKind kind, const void* value)
{
    const auto v = static_cast<float>(InterpolatorValue(kind, value));
    m_multipliers = {v, v, v};
}

// Each byte is scaled to 0..1 and the top byte is ignored: 0x00FF8040 gives red 1, green 128 / 255
// = 0.502 and blue 64 / 255 = 0.251.
void TVAIGeometryFader::OnLightsetChanged(TVLightset* /*sender*/, std::uint32_t lit, std::uint32_t /*complement*/)
{
    // The lightset packs its colour as A8R8G8B8: blue in the low byte.
    m_multipliers = {static_cast<float>((lit >> 16) & 255) / 255.0f, static_cast<float>((lit >> 8) & 255) / 255.0f,
                     static_cast<float>(lit & 255) / 255.0f};
}

// Only notes the angles and marks the fade stale. The costly part waits for Tick, so several
// changes between two ticks cost one calculation.
void TVAIGeometryFader::OnViewChanged(TVCamera* /*camera*/)
{
    m_dirty = true;
    if (m_context.cameras != nullptr) {
        m_cameraPitch = m_context.cameras->Pitch();
        m_cameraYaw = m_context.cameras->Yaw();
    }
}

TVDrawable* TVAIGeometryFader::TargetDrawable()
{
    return m_target ? dynamic_cast<TVDrawable*>(m_target->Resolve()) : nullptr;
}

// angleMin is the outer bound, where the fade starts, and angleMax the inner one, where it is
// complete, so angleMin is normally the larger. With bounds 30 and 10 and exponent 1, an angle of
// 35 gives 0, 5 gives 1, and 15 gives (15 - 30) / (10 - 30) = 0.75; exponent 2 makes that 0.5625.
float TVAIGeometryFader::FadeFactor(float angle, float angleMin, float angleMax, float exponent)
{
    if (angle > angleMin)
        return 0;
    if (angle < angleMax)
        return 1;
    // Equal bounds leave 0 / 0: the angle stands at the outer bound, so the
    // fraction is 0; a power that overflows (0 to a negative exponent) is as
    // near as the fade gets, 1.
    const float span = angleMax - angleMin;
    const float fraction = span != 0 ? (angle - angleMin) / span : 0.0f;
    const float factor = std::pow(fraction, exponent);
    return std::isinf(factor) ? 1.0f : factor;
}

// Takes the direction from the origin to the local point (0, 1, 0) after the world transform.
// Pitch rises towards +Z. Yaw is 0 along +Y and grows towards -X: (-1, 0, 0) gives 90, while (1,
// 0, 0) gives -90, returned as 270.
void TVAIGeometryFader::DirectionAngles(const Matrix& world, float& pitch, float& yaw)
{
    const Vector3 d = Vec3Normalize(Vec3TransformPoint({0, 1, 0}, world));
    // Rounding can leave a normalised z slightly beyond 1 or -1, where asin would return NaN.
    if (d.z >= 1)
        pitch = 90;
    else if (d.z <= -1)
        pitch = -90;
    else
        pitch = static_cast<float>(std::asin(d.z) * kDegrees);
    yaw = static_cast<float>(std::atan2(-d.x, d.y) * kDegrees);
    if (yaw < 0)
        yaw += 360;
}

void TVAIGeometryFader::Tick()
{
    if (const TVDrawable* target = TargetDrawable()) {
        float pitch = 0;
        float yaw = 0;
        DirectionAngles(GetDrawableWorldMatrix(target), pitch, yaw);
        // An exact comparison, so a target that stands still causes no new calculation.
        if (pitch != m_pitch || yaw != m_yaw) {
            m_pitch = pitch;
            m_yaw = yaw;
            m_dirty = true;
        }
    }
    if (m_dirty) {
        const float angle = AngleBetweenDirections(m_pitch, m_yaw, m_cameraPitch, m_cameraYaw);
        const float f = FadeFactor(angle, m_angleMin, m_angleMax, m_exponent);
        // Maps the factor onto the alpha range: from 0.2 to 1, a factor of 0.75 gives 0.2 + 0.8 *
        // 0.75 = 0.8.
        m_targetAlpha = m_alphaMin + (m_alphaMax - m_alphaMin) * f;
        m_dirty = false;
    }
    // Placed after the target alpha is worked out, so that stays current while the steps towards
    // it wait.
    if (!Shown())
        return;
    if (!m_skipSmoothing) {
        const auto dt = static_cast<float>(m_context.clock.Step());
        // The speeds are alpha per unit of clock step, and min and max stop the step at the
        // target. From 0.5 towards 0.8 with m_speedIn 2 and steps of 0.1, the alpha goes to 0.7
        // and then to 0.8, not 0.9.
        if (m_currentAlpha < m_targetAlpha)
            m_currentAlpha = std::min(m_currentAlpha + dt * m_speedIn, m_targetAlpha);
        else if (m_currentAlpha > m_targetAlpha)
            m_currentAlpha = std::max(m_currentAlpha - dt * m_speedOut, m_targetAlpha);
    }
    m_skipSmoothing = false;
    TVDrawable* destination = m_destination ? dynamic_cast<TVDrawable*>(m_destination->Resolve()) : nullptr;
    WidgetSetAlpha(destination, m_currentAlpha);
    // Written at each shown tick, because a new multiplier from the colour source does not set
    // m_dirty.
    GeometrySetColor(destination, m_constantIntensity.x * m_multipliers.x, m_constantIntensity.y * m_multipliers.y,
                     m_constantIntensity.z * m_multipliers.z);
}

}  // namespace vt
