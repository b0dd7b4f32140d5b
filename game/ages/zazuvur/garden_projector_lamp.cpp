// Serves the keys "w1_z04_n130" and "w1_z04_n131".
#include "game/ages/zazuvur/garden_projector_lamp.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/model/config.h"
#include "core/camera/camera_controller.h"
#include "core/clock/clock.h"
#include "core/log.h"
#include "core/script/engine_procedures.h"
#include "game/kit/behaviour_context.h"
#include "render/effects/projector_effect.h"
#include "render/hierarchy/node_drawable.h"
#include "render/material/effect.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Shows the saved state of a lamp and drives the context's projector and a textured light cone
// from it. BindReferences must fill the references and numbers before Activate, which reads the
// variables, sets panels, rails, sound and light, builds the two stage matrices and, if the device
// can project textures, subscribes Tick. Tick then advances the scroll offsets and hands the
// drawable from ConeDrawable one matrix per stage. The second class points and lights the
// projector from variables it binds itself. Both go through SavedDegrees and LightProjector, so a
// bad angle or a null projector is treated alike.
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The lamp's angles a savegame holds, in degrees; one that is no number
// turns the lamp nowhere: 0, with a warning once per behaviour.
float SavedDegrees(const TVBehaviourContext& context, TVStateVariable* variable, const std::string& owner,
                   std::string_view member, bool& warned)
{
    const float saved = GetVariableF32(variable, context.warnings);
    if (std::isfinite(saved))
        return saved;
    // The flag belongs to the calling object and covers pitch and yaw together: if both are bad,
    // the one read first is named and the other becomes 0 silently.
    if (!warned) {
        warned = true;
        TVLog::WarningLine(owner + ": " + std::string(member) + " holds no finite angle; 0 is used");
    }
    return 0.0f;
}

// Off is written as intensity 0 on all three channels, so a projector that was lit before goes
// dark. A null projector is accepted, which spares the callers a check.
void LightProjector(const TVBehaviourContext& context, bool on)
{
    if (context.projector == nullptr)
        return;
    const float level = on ? 1.0f : 0.0f;
    context.projector->SetIntensityOn(level, level, level);
}

// Null stands for a null effect as well as for a material of another type. Activate dereferences
// the result unchecked and relies on ConeDrawable having examined every effect first.
TVMultiStageMaterial* StagesOf(TVEffect* effect)
{
    return effect != nullptr ? dynamic_cast<TVMultiStageMaterial*>(effect->Material()) : nullptr;
}

}  // namespace

// --- the lamp ----------------------------------------------------------------------------

w1_z04_n130::w1_z04_n130(const TVBehaviourContext& context)
    : TVAIObject(context.scene),
      m_context(context),
      m_projectedTextures((context.deviceCaps.textureCaps & gfx::TextureCaps::Projected) != 0)
{
}

void w1_z04_n130::BindReferences()
{
    // Replaces the reader made from kKey with one made from the object's own name.
    m_fractions = TVSavedFractionReader(Name());
    BindRef(m_lampPanel, "m_lamp_panel");
    BindRef(m_buttonPanel, "m_button_panel");
    BindRef(m_lampPanelState, "m_lamp_panel_state");
    BindRef(m_buttonPanelState, "m_button_panel_state");
    BindRef(m_lampRail, "m_lampRail");
    BindRef(m_lampRail2, "m_lampRail2");
    BindRef(m_lampHotspot2, "m_lampHotspot2");
    BindRef(m_lampPositionVariable, "m_lampPosition_variable");
    BindRef(m_lampIsOnVariable, "m_lampIsOn_variable");
    BindRef(m_lampPitchVariable, "m_lampPitch_variable");
    BindRef(m_lampYawVariable, "m_lampYaw_variable");
    BindRef(m_soundLight, "m_soundLight");
    BindRef(m_volumetricLight, "m_volumetricLight");
    BindStaticRef(m_volumetricLightEffect, "m_volumetricLightEffect");
    BindUnusedRefs(*this, m_unused, {"m_projector", "m_zbox", "m_lampHotspot"});
    for (std::size_t i = 0; i < m_railAngles.size(); ++i)
        ReadMember(m_railAngles[i], kRailAngleMembers[i], 0.0f);
    ReadMember(m_stage0Scale, "m_stage0Scale", 0.0f);
    ReadMember(m_stage0Rotation, "m_stage0Rotation", 0.0f);
    ReadMember(m_stage0Speed, "m_stage0Speed", Vector2{});
    ReadMember(m_stage1Speed, "m_stage1Speed", Vector2{});
    ReadMember(m_projectionPitch, "m_projectionPitch", 0.0f);
    ReadMember(m_projectionYaw, "m_projectionYaw", 0.0f);
    ReadMember(m_scale, "m_scale", 0.0f);
}

void w1_z04_n130::Activate()
{
    m_lampOn = GetVariableBool(Typed(m_lampIsOnVariable), m_context.warnings);
    // The game's rail writes 0..1; a savegame may hold anything, which would
    // leave the rails off their range.
    m_lampPosition =
        m_fractions.Read(GetVariableF32(Typed(m_lampPositionVariable), m_context.warnings), "m_lampPosition_variable");
    PanelSetStateVideo(Typed(m_buttonPanel), Resolved(m_buttonPanelState));
    TVBase* lampVideo = Resolved(m_lampPanelState);
    PanelSetStateVideo(Typed(m_lampPanel), lampVideo);
    // The fraction becomes a frame of the lamp's video, since the second rail is bounded by a
    // frame count and not by a fraction.
    const std::uint32_t frame = GetVideoFrameAtFraction(lampVideo, m_lampPosition);
    // Frame 30 puts the second rail at 30 / 60 = 0.5 and frame 60 at 1.0; frame 61 leaves that
    // rail alone and enables the hotspot. Both casts are needed, as integer division would give 0
    // for every frame below 60.
    if (frame <= kSecondRailFrames)
        RailSetPosition(Typed(m_lampRail2), static_cast<float>(frame) / static_cast<float>(kSecondRailFrames));
    else
        EnableObject(Typed(m_lampHotspot2), true);
    RailSetPosition(Typed(m_lampRail), m_lampPosition);
    if (m_lampOn)
        SoundPlay(Typed(m_soundLight), m_context.settings == nullptr || m_context.settings->Sounds());
    LightProjector(m_context, m_lampOn);
    GeometrySetVisibility(Typed(m_volumetricLight), m_lampOn);
    if (m_projectedTextures) {
        if (TVNodeDrawable* cone = ConeDrawable())
            for (std::size_t i = 0; i < cone->EffectCount(); ++i)
                for (std::uint32_t stage = 0; stage < 2; ++stage)
                    StagesOf(cone->GetEffect(static_cast<std::int32_t>(i)))->SetTexCoordMode(stage, kProjectedPositions);
        // Vectors are rows here, so the left factor acts first: stage 0 is rotated, then scaled.
        // Both stage matrices stay fixed until the next activation; Tick adds the moving part.
        m_m0 = MatRotationZ(m_stage0Rotation * kRadiansPerDegree) * MatScaling({m_scale, m_scale, 1, 1});
        // A divisor of 0 is data that never meant to divide: read as 1.
        const float divisor = m_stage0Scale == 0.0f ? 1.0f : m_stage0Scale;
        // With m_scale 2 and m_stage0Scale 4, stage 1 is scaled by 0.5; with m_stage0Scale 0 it is
        // scaled by m_scale itself.
        const float q = m_scale / divisor;
        m_m1 = MatScaling({q, q, 1, 1});
        // Once however often the node is activated.
        UnsubscribeTick();
        SubscribeTick();
    }
    // Runs whether or not the lamp is on or textures can be projected, so the cone's placement
    // follows the saved angles in either case.
    OrientLightCone();
}

// The reference is resolved anew at each call, and Tick calls this every time it runs, hence the
// flag that limits the warning to one. A reference that resolves to nothing returns null without a
// warning.
TVNodeDrawable* w1_z04_n130::ConeDrawable()
{
    TVBase* found = m_volumetricLightEffect ? m_volumetricLightEffect->Resolve() : nullptr;
    if (found == nullptr)
        return nullptr;
    auto* cone = dynamic_cast<TVNodeDrawable*>(found);
    // A drawable without effects counts as unfit, because the loop below would otherwise have
    // nothing to reject.
    bool staged = cone != nullptr && cone->EffectCount() > 0;
    for (std::size_t i = 0; staged && i < cone->EffectCount(); ++i) {
        const TVMultiStageMaterial* material = StagesOf(cone->GetEffect(static_cast<std::int32_t>(i)));
        staged = material != nullptr && material->StageCount() >= 2;
    }
    if (staged)
        return cone;
    if (!m_warnedCone) {
        m_warnedCone = true;
        TVLog::WarningLine(Name() + ": m_volumetricLightEffect names " + found->Name() +
                           ", which is no drawable with two texture stages; the cone's textures stay");
    }
    return nullptr;
}

// Forward is the rotated y axis, and the cross products build right and up around it from the
// direction pivot to origin. The pivot must not be the origin, nor forward lie along that
// direction, or a cross product has no length to normalize. With kLampPivot and both angles 0,
// forward is (0, 1, 0), right about (0.6, 0, 0.8) and up about (0.8, 0, -0.6).
Matrix w1_z04_n130::ConeMatrix(const Vector3& pivot, float pitch, float yaw)
{
    const Matrix r = MatRotationXYZ(pitch, 0, yaw);
    const Vector3 forward = Vec3Normalize(Vec3TransformPoint({0, 1, 0}, r));
    const Vector3 d = Vec3Normalize(Vec3Negate(pivot));
    const Vector3 right = Vec3Normalize(Vec3Cross(d, forward));
    const Vector3 up = Vec3Normalize(Vec3Cross(forward, right));
    return MatMake(right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, pivot.x,
                   pivot.y, pivot.z, 1);
}

// The scene of this program holds no start object, so the pivot is the
// lamp's own.
void w1_z04_n130::OrientLightCone()
{
    // ConeMatrix takes radians while the variables hold degrees, so both angles are converted
    // here.
    const float pitch = Degrees(m_lampPitchVariable, "m_lampPitch_variable") * kRadiansPerDegree;
    const float yaw = Degrees(m_lampYawVariable, "m_lampYaw_variable") * kRadiansPerDegree;
    const Matrix m = ConeMatrix(kLampPivot, pitch, yaw);
    SetLinkNodeMatrix(Typed(m_volumetricLight), std::span<const float, 16>(m.Data(), 16));
}

float w1_z04_n130::Degrees(const std::unique_ptr<TVVariableRef>& variable, std::string_view member)
{
    return SavedDegrees(m_context, Typed(variable), Name(), member, m_warnedAngle);
}

// Read from left to right: the camera's world matrix, the projection's yaw and pitch undone, the
// axis swap, the camera's projection, then the shift into texture space. kAxis turns (1, 2, 3)
// into (1, 3, -2). kTextureBias maps the clip corner (-1, 1) to (0, 0) and (1, -1) to (1, 1),
// flipping v. Without cameras both camera matrices stay identity.
Matrix w1_z04_n130::ProjectionMatrix() const
{
    Matrix world = kIdentityMatrix;
    Matrix projection = kIdentityMatrix;
    if (m_context.cameras != nullptr) {
        const TVCamera& camera = m_context.cameras->GetViewCamera();
        world = camera.World();
        projection = camera.Projection();
    }
    return world * MatRotationZ(-m_projectionYaw * kRadiansPerDegree) *
           MatRotationX(-m_projectionPitch * kRadiansPerDegree) * kAxis * projection * kTextureBias;
}

// Each offset wraps on its one side only, as the cone's textures scroll one
// way along each axis.
void w1_z04_n130::Tick()
{
    const auto dt = static_cast<float>(m_context.clock.Step());
    // Stage 0 wraps for a rising u and a falling v, stage 1 for the reverse. A u of 0.98 that
    // moves by 0.05 reaches 1.03 and continues at 0.03. One turn is taken off per call, which
    // presumes steps shorter than a whole texture.
    m_off0.u += dt * m_stage0Speed.x;
    m_off0.v += dt * m_stage0Speed.y;
    if (m_off0.u >= 1)
        m_off0.u -= 1;
    if (m_off0.v < 0)
        m_off0.v += 1;
    m_off1.u += dt * m_stage1Speed.x;
    m_off1.v += dt * m_stage1Speed.y;
    if (m_off1.u < 0)
        m_off1.u += 1;
    if (m_off1.v >= 1)
        m_off1.v -= 1;
    // Looked up after the offsets have moved, so the scroll keeps its pace while there is no
    // usable cone.
    TVNodeDrawable* cone = ConeDrawable();
    if (cone == nullptr)
        return;
    const Matrix t = ProjectionMatrix();
    // The translation comes last, so the offset is neither rotated nor scaled by the stage's
    // matrix, and a wrap by 1 is a whole texture width.
    DrawableCallWithMatrix(cone, 0, t * m_m0 * MatTranslation({m_off0.u, m_off0.v, 0}));
    DrawableCallWithMatrix(cone, 1, t * m_m1 * MatTranslation({m_off1.u, m_off1.v, 0}));
}

// --- the node beside it -----------------------------------------------------------------------

w1_z04_n131::w1_z04_n131(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void w1_z04_n131::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void w1_z04_n131::BindReferences()
{
    BindRef(m_lampIsOnVariable, "m_lampIsOn_variable");
    BindRef(m_lampPitchVariable, "m_lampPitch_variable");
    BindRef(m_lampYawVariable, "m_lampYaw_variable");
    // These two are bound but not read; the projector that Activate drives comes from the context.
    BindUnusedRefs(*this, m_unused, {"m_projector", "m_zbox"});
}

void w1_z04_n131::Activate()
{
    // The angles go to the projector in degrees, unlike the cone's, which are converted to
    // radians.
    const float pitch = SavedDegrees(m_context, Typed(m_lampPitchVariable), Name(), "m_lampPitch_variable", m_warnedAngle);
    const float yaw = SavedDegrees(m_context, Typed(m_lampYawVariable), Name(), "m_lampYaw_variable", m_warnedAngle);
    if (m_context.projector != nullptr)
        m_context.projector->SetOrientation(pitch, yaw);
    LightProjector(m_context, GetVariableBool(Typed(m_lampIsOnVariable), m_context.warnings));
}

}  // namespace vt
