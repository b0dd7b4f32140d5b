/*
 * Adds a lamp's light to chosen geometries by drawing them a second time with a projected picture.
 * The setters keep plain values, and those that place or turn the lamp rebuild its camera through
 * UpdateLamp, so the camera matches the fields. DrawOverFrame combines that camera with the view
 * camera into a texture matrix, sets up the shared state cache and draws each geometry that is not
 * behind the lamp. The picture is loaded by the first draw that has something to light.
 */
#include "render/effects/projector_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/camera/camera_controller.h"
#include "core/file/archive_fs.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/effects/geometry_pass.h"
#include "render/frame/render_state_cache.h"
#include "render/hierarchy/node_drawable.h"
#include "render/mesh/primitive.h"
#include "render/mesh/render_task.h"
#include "render/panorama/lightset.h"

namespace vt {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// NaN is tested first because std::clamp would hand it back unchanged: its comparisons with NaN
// are all false.
float Channel(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Clamps again because a lightset's factor can lift an intensity past 1: 0.8 x 1.5 = 1.2 packs as
// 255 rather than spilling into the neighbouring channel.
std::uint32_t Packed(float r, float g, float b)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Clip space of the lamp to the picture: u = (x / w + 1) / 2, v = (1 - y / w)
// / 2, divided by the third coordinate, which carries w.
constexpr Matrix kSpotBias = MatMake(0.5f, 0, 0, 0,   //
                                     0, -0.5f, 0, 0,  //
                                     0, 0, 0, 0,      //
                                     0.5f, 0.5f, 1, 1);

}  // namespace

TVProjectorEffect::TVProjectorEffect(const TVScreenEffectDeps& deps) : m_deps(deps), m_lightset(*deps.events)
{
    UpdateLamp();
}

// Defined here, where the drawable and lightset types are complete: the header only
// forward-declares them, and destroying a TVHeld calls into the held object.
TVProjectorEffect::~TVProjectorEffect() = default;

void TVProjectorEffect::AddGeometry(TVDrawable* drawable)
{
    auto* node = dynamic_cast<TVNodeDrawable*>(drawable);
    if (node == nullptr || node->AttachedNode() == nullptr) {
        if (drawable != nullptr && TVLog::WritesWarnings())
            TVLog::WarningLine("Projector: \"" + drawable->Name() + "\" has no geometry to light");
        return;
    }
    // A slot whose geometry was destroyed holds null and can't match, since node is not null here.
    if (std::ranges::any_of(m_geometries, [node](const auto& held) { return held->Get() == node; }))
        return;
    // Each holder has its own heap allocation because it subscribes with its own address, which
    // has to stay the same when the vector grows.
    m_geometries.emplace_back(std::make_unique<TVHeld<TVNodeDrawable>>(*m_deps.events))->Set(node);
}

void TVProjectorEffect::RemoveAllGeometries()
{
    m_geometries.clear();
}

void TVProjectorEffect::SetLightset(TVLightset* lightset)
{
    m_lightset.Set(lightset);
}

std::vector<TVNodeDrawable*> TVProjectorEffect::Geometries() const
{
    // Emptied slots are skipped but stay in m_geometries until it is cleared, so this list can be
    // shorter than the vector.
    std::vector<TVNodeDrawable*> alive;
    for (const auto& held : m_geometries)
        if (TVNodeDrawable* node = held->Get())
            alive.push_back(node);
    return alive;
}

void TVProjectorEffect::SetIntensityOn(float r, float g, float b)
{
    m_on = {Channel(r), Channel(g), Channel(b)};
}

void TVProjectorEffect::SetIntensityOff(float r, float g, float b)
{
    m_off = {Channel(r), Channel(g), Channel(b)};
}

void TVProjectorEffect::SetPosition(float x, float y, float z)
{
    m_position = {x, y, z};
    UpdateLamp();
}

void TVProjectorEffect::SetOrientation(float pitch, float yaw)
{
    m_pitch = std::isnan(pitch) ? 0.0f : pitch;
    m_yaw = std::isnan(yaw) ? 0.0f : yaw;
    UpdateLamp();
}

void TVProjectorEffect::SetFov(float degrees)
{
    // The limits keep the perspective away from 0 and 180 degrees, where the tangent of the half
    // angle is zero or unbounded.
    m_fov = std::isnan(degrees) ? kDefaultFov : std::clamp(degrees, 1.0f, 179.0f);
    UpdateLamp();
}

void TVProjectorEffect::Reset()
{
    // The spot picture and m_spotTried are left alone, so a reset doesn't read the archive again.
    m_enabled = false;
    m_geometries.clear();
    m_lightset.Set(nullptr);
    m_on = {1, 1, 1};
    m_off = {0, 0, 0};
    m_position = {};
    m_pitch = 0;
    m_yaw = 0;
    m_fov = kDefaultFov;
    UpdateLamp();
}

void TVProjectorEffect::UpdateLamp()
{
    // Pitch turns about x first, then yaw about z, so yaw swings the pitched direction around the
    // vertical axis. With both at 0, forward stays (0, 1, 0).
    const Matrix rotation = MatRotationX(m_pitch * kDegreesToRadians) * MatRotationZ(m_yaw * kDegreesToRadians);
    const Vector3 forward = Vec3Normalize(Vec3TransformPoint({0, 1, 0}, rotation));
    // Looking straight up or down, +y stands in for the up direction.
    const Vector3 up = std::abs(forward.z) > 0.999f ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
    // The 0.999 limit swaps the up vector within about 2.6 degrees of the vertical, where +z would
    // be almost parallel to forward and leave the lamp's sideways axis undefined.
    m_lamp.LookAt(m_position, m_position + forward, up);
    // An aspect of 1 keeps the cone equally wide both ways. The near and far distances don't bound
    // the light, because kSpotBias drops the depth.
    m_lamp.SetPerspective(1.0f, m_fov, 0.1f, 2000.0f);
}

bool TVProjectorEffect::HasSpotPicture() const
{
    return m_spot && m_spot->DeviceTexture() != nullptr;
}

bool TVProjectorEffect::LoadSpotPicture()
{
    if (m_spotTried)
        return HasSpotPicture();
    // Set before anything can fail, so a missing picture is looked for and logged once, not at
    // every frame; a failed attempt is not repeated by this object.
    m_spotTried = true;
    if (m_deps.files == nullptr || m_deps.textures == nullptr)
        return false;
    std::optional<TVStream> stream = m_deps.files->OpenItem(kSpotPicture);
    if (!stream) {
        TVLog::ErrorLine("Projector: the spot picture " + std::string(kSpotPicture) + " is missing");
        return false;
    }
    m_spot = MakeResource<TVImageTexture>(*m_deps.textures);
    const std::uint64_t size = stream->Size();
    return m_spot->LoadFromStream(*stream, size, TVChannelMode::AsPicture, 0) && HasSpotPicture();
}

bool TVProjectorEffect::BehindTheLamp(const TVNodeDrawable& geometry) const
{
    // The projection mirrors what lies behind the lamp into the spot: a
    // geometry all of whose tasks lie behind it takes no light.
    const Vector3 forward = m_lamp.GetViewDirection();
    // One corner in front is enough to keep the geometry. With the lamp at the origin looking
    // along +y, a box from y = -3 to -1 is behind, one from -3 to 0.5 is not. A geometry without
    // tasks counts as behind.
    for (std::size_t i = 0; i < geometry.DrawableCount(); ++i)
        for (const Vector3& corner : BoxCorners(geometry.Drawable(i)->WorldBox()))
            if (Vec3Dot(corner - m_position, forward) > 0)
                return false;
    return true;
}

void TVProjectorEffect::DrawOverFrame()
{
    // The spot is thrown through projected texture coordinates.
    if (!m_enabled || m_deps.cameras == nullptr ||
        (m_deps.device->GetDeviceCaps().textureCaps & gfx::TextureCaps::Projected) == 0)
        return;
    // The picture is tried last, so nothing is loaded while there is no geometry to light.
    const std::vector<TVNodeDrawable*> geometries = Geometries();
    if (geometries.empty() || !LoadSpotPicture())
        return;

    // A local copy takes the lightset's factor; scaling m_on itself would compound the factor at
    // each draw.
    Intensity on = m_on;
    if (const TVLightset* lightset = m_lightset.Get()) {
        const gfx::ColorValue& factor = lightset->ColorFactor();
        on = {on[0] * factor.r, on[1] * factor.g, on[2] * factor.b};
    }
    using namespace gfx;
    TVRenderStateCache& cache = *m_deps.cache;
    TVTransformState& transforms = *m_deps.transforms;
    const TVCamera& eye = m_deps.cameras->GetViewCamera();
    cache.ResetStages();
    cache.SetTextureFactor(Packed(on[0], on[1], on[2]));
    // The texel weighs the two intensities: with on = 1, off = 0.2 and a texel of 0.5 the light is
    // 0.5 + 0.1 = 0.6.
    cache.SetStageConstant(Packed(m_off[0], m_off[1], m_off[2]));
    // Lerp: arg0 x arg1 + (1 - arg0) x arg2.
    cache.SetColorOp3(TextureArg::TFactor, TextureArg::Constant, TextureArg::Texture, Value(TextureOp::Lerp));
    cache.SetAlphaOp1(TextureArg::Texture, Value(TextureOp::SelectArg1));
    cache.SetFilters(Value(TextureFilter::Linear), Value(TextureFilter::Linear), Value(TextureFilter::None));
    // Border rather than clamp for u and v: clamping would smear the picture's edge texels over
    // everything outside it.
    cache.SetAddress(Value(TextureAddress::Border), Value(TextureAddress::Border), Value(TextureAddress::Clamp));
    cache.SetTexCoordIndex(TexCoordIndex::CameraSpacePosition);
    cache.SetTextureTransformFlags(TextureTransformFlags::Count3 | TextureTransformFlags::Projected);
    cache.NextStage();
    cache.SetBlend(Value(Blend::One), Value(Blend::One), Value(BlendOp::Add));
    // The stage generates camera-space positions, so the eye's world matrix first takes them back
    // to world space, then the lamp's view and projection follow. A point on the lamp's axis has x
    // = y = 0 and lands on u = v = 0.5; one at x = -w lands on u = 0.
    transforms.SetTextureTransform(0, eye.World() * m_lamp.View() * m_lamp.Projection() * kSpotBias);
    {
        TVStatePush lighting(cache, TVPushedState::Lighting, 0);
        // The extra pass only adds colour, so the depth values already there are kept.
        TVStatePush zWrite(cache, TVPushedState::ZWriteEnable, 0);
        m_deps.device->SetTexture(0, m_spot->DeviceTexture());
        for (const TVNodeDrawable* geometry : geometries)
            if (!BehindTheLamp(*geometry))
                DrawGeometryWithCurrentStates(*geometry, transforms, cache);
    }
    // Put back so that later draws on stage 0 don't inherit the projection.
    transforms.SetTextureTransform(0, kIdentityMatrix);
    if (m_deps.statesReplaced)
        m_deps.statesReplaced();
}

}  // namespace vt
