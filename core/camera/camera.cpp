/*
 * Builds view, world and projection matrices and derives the combined matrix and the clip planes
 * from them. Points are row vectors, so products read left to right and a translation sits in row
 * 3. LookAt and SetWorldMatrix keep view and world as inverses of each other, and like
 * SetPerspective they end in UpdateFrustum. The orthographic setters do not, so ProjectPoint and
 * the planes follow such a projection only after the next UpdateFrustum.
 */
#include "core/camera/camera.h"

#include <cmath>
#include <numbers>

#include "core/hierarchy/transform_state.h"

namespace vt {

TVCamera::TVCamera()
{
    LookAt({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    m_defaultView = m_view;
    // LookAt raises this flag, so it has to be cleared after the call.
    m_lookAtUsed = false;
}

void TVCamera::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // Points from the target back to the eye, because the camera looks along -Z. The eye must
    // differ from the target, and up must not be parallel to this axis, or a zero vector gets
    // normalised. The constructor's call gives z = (0, -1, 0), x = (1, 0, 0) and y = (0, 0, 1).
    const Vector3 z = Vec3Normalize(eye - target);
    const Vector3 x = Vec3Normalize(Vec3Cross(up, z));
    const Vector3 y = Vec3Cross(z, x);
    m_view = MatMake(x.x, y.x, z.x, 0,  //
                     x.y, y.y, z.y, 0,  //
                     x.z, y.z, z.z, 0,  //
                     -Vec3Dot(x, eye), -Vec3Dot(y, eye), -Vec3Dot(z, eye), 1);
    m_world = MatInverse(m_view);
    m_lookAtUsed = true;
    UpdateFrustum();
}

void TVCamera::SetPerspective(float heightOverWidth, float horizontalFovDegrees, float nearPlane, float farPlane)
{
    // Half the angle in radians, hence 360 and not 180: 90 degrees gives pi / 4 and a cotangent of
    // 1.
    const double halfFov = horizontalFovDegrees * std::numbers::pi / 360.0;
    const double cot = 1.0 / std::tan(halfFov);
    const double n = nearPlane;
    const double f = farPlane;
    m_projection = Matrix{};
    m_projection.m[0][0] = static_cast<float>(cot);
    m_projection.m[1][1] = static_cast<float>(cot / heightOverWidth);
    // With the term in row 3 this maps view z = -near to depth 0 and z = -far to depth 1 after the
    // division by w = -z. Near and far must differ.
    m_projection.m[2][2] = static_cast<float>(f / (n - f));
    m_projection.m[2][3] = -1;
    m_projection.m[3][2] = static_cast<float>(n * f / (n - f));
    // Half the width of the near plane, near * tan(halfFov), as the scale is the cotangent.
    m_right = nearPlane / m_projection.m[0][0];
    m_left = -m_right;
    m_top = nearPlane / m_projection.m[1][1];
    m_bottom = -m_top;
    m_near = nearPlane;
    m_far = farPlane;
    UpdateFrustum();
}

void TVCamera::SetOrtho(float width, float height, float nearPlane, float farPlane)
{
    const double n = nearPlane;
    const double f = farPlane;
    m_projection = kIdentityMatrix;
    m_projection.m[0][0] = 2 / width;
    m_projection.m[1][1] = 2 / height;
    m_projection.m[2][2] = static_cast<float>(1 / (n - f));
    m_projection.m[3][2] = static_cast<float>(n / (n - f));
}

void TVCamera::SetOrthoOffCenter(float left, float top, float right, float bottom, float nearPlane, float farPlane)
{
    const double l = left, t = top, r = right, b = bottom, n = nearPlane, f = farPlane;
    m_projection = kIdentityMatrix;
    m_projection.m[0][0] = static_cast<float>(2 / (r - l));
    m_projection.m[1][1] = static_cast<float>(2 / (t - b));
    m_projection.m[2][2] = static_cast<float>(1 / (n - f));
    // Moves the centre of the range to 0. With left 0 and right 800 the scale is 0.0025 and the
    // offset -1, so x = 0 lands on -1 and x = 800 on +1.
    m_projection.m[3][0] = static_cast<float>((l + r) / (l - r));
    m_projection.m[3][1] = static_cast<float>((t + b) / (b - t));
    m_projection.m[3][2] = static_cast<float>(n / (n - f));
}

void TVCamera::SetWorldMatrix(const Matrix& m)
{
    // The base is read here only, so new base axes take effect at the next SetWorldMatrix; LookAt
    // ignores them.
    m_world = m * m_base;
    m_view = MatInverse(m_world);
    UpdateFrustum();
}

void TVCamera::SetBaseAxes(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 axes[3] = {Vec3Normalize(a), Vec3Normalize(b), Vec3Normalize(c)};
    for (std::size_t i = 0; i < 3; ++i)
        m_base.m[i] = {axes[i].x, axes[i].y, axes[i].z, 0.0f};
}

void TVCamera::UpdateFrustum()
{
    m_viewProjection = m_view * m_projection;
    const auto& vp = m_viewProjection.m;
    // Column j dotted with a world point gives its clip coordinate j, so the planes below are in
    // world space.
    auto column = [&](std::size_t j) { return std::array<double, 4>{vp[0][j], vp[1][j], vp[2][j], vp[3][j]}; };
    const auto c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    // -(c3 + s * c): the outward plane of the clip bound c <= c3 (s = -1) or
    // -c3 <= c (s = +1).
    auto plane = [&](const std::array<double, 4>& c, double s) {
        return PlaneNormalize({static_cast<float>(-(c3[0] + s * c[0])), static_cast<float>(-(c3[1] + s * c[1])),
                               static_cast<float>(-(c3[2] + s * c[2])), static_cast<float>(-(c3[3] + s * c[3]))});
    };
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Left)] = plane(c0, +1);
    // With an identity matrix this is (1, 0, 0, -1): a point at x = 2 has distance 1 and lies
    // outside.
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Right)] = plane(c0, -1);
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Top)] = plane(c1, -1);
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Bottom)] = plane(c1, +1);
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Near)] = plane(c2, +1);
    m_planes[static_cast<std::size_t>(TVFrustumPlane::Far)] = plane(c2, -1);
}

void TVCamera::Apply(TVTransformState& state) const
{
    state.SetView(m_view);
    state.SetProjection(m_projection);
}

void TVCamera::ApplyView(TVTransformState& state) const { state.SetView(m_view); }

void TVCamera::ApplyDefaultView(TVTransformState& state) const { state.SetView(m_defaultView); }

bool TVCamera::IsBehind(const Vector4& p) const { return Vec4Transform(p, m_view).z > 0; }

Vector3 TVCamera::ProjectPoint(const Vector4& p) const
{
    // Under a perspective projection a point behind the eye has a negative w and comes out
    // mirrored, so test IsBehind first where that matters.
    const Vector4 q = Vec4Transform(p, m_viewProjection);
    const float w = q.w == 0 ? 1e-5f : q.w;
    return {q.x / w, q.y / w, q.z / w};
}

Vector3 TVCamera::GetViewDirection() const
{
    // Row 2 of the world matrix is the camera's +Z axis, which points backwards.
    return {-m_world.m[2][0], -m_world.m[2][1], -m_world.m[2][2]};
}

Vector3 TVCamera::GetNegatedUp() const { return {-m_world.m[1][0], -m_world.m[1][1], -m_world.m[1][2]}; }

Vector3 TVCamera::GetPosition() const { return {m_world.m[3][0], m_world.m[3][1], m_world.m[3][2]}; }

}  // namespace vt
