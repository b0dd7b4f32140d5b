#pragma once
// A view camera: view, projection and view-projection matrices with the six
// frustum planes derived from them. Right-handed: the camera looks along its
// -Z axis, +Y is up on screen.

#include <array>
#include <cstddef>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"

namespace vt {

class TVTransformState;

enum class TVFrustumPlane : std::size_t { Left, Right, Top, Bottom, Near, Far };

class TVCamera {
public:
    // Looks from the origin along +Y with +Z up; that view is the default view.
    TVCamera();

    void LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    // heightOverWidth is the viewport's height / width and the field of view is
    // horizontal, so a 90 degree camera shows 45 degrees to each side whatever
    // the window's shape, with square pixels.
    void SetPerspective(float heightOverWidth, float horizontalFovDegrees, float nearPlane, float farPlane);
    // These two change the projection only: extents and planes keep their values.
    void SetOrtho(float width, float height, float nearPlane, float farPlane);
    void SetOrthoOffCenter(float left, float top, float right, float bottom, float nearPlane, float farPlane);
    // Camera world := m * base; view := its inverse.
    void SetWorldMatrix(const Matrix& m);
    // Base rows 0..2 := the axes, each normalised.
    void SetBaseAxes(const Vector3& a, const Vector3& b, const Vector3& c);
    void UpdateFrustum();

    void Apply(TVTransformState& state) const;
    void ApplyView(TVTransformState& state) const;
    void ApplyDefaultView(TVTransformState& state) const;

    // Normals point out of the volume: a point is inside when it has a
    // distance <= 0 from all six.
    const Plane& GetFrustumPlane(TVFrustumPlane plane) const { return m_planes[static_cast<std::size_t>(plane)]; }
    const Plane& GetFrustumPlane(std::size_t index) const { return m_planes.at(index); }
    // True for points behind the eye (view-space z > 0).
    bool IsBehind(const Vector4& p) const;
    // p * view-projection divided by w; w = 0 is taken as 1e-5.
    Vector3 ProjectPoint(const Vector4& p) const;

    float GetNearWidth() const { return m_right - m_left; }
    float GetNearHeight() const { return m_top - m_bottom; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    Vector3 GetViewDirection() const;
    Vector3 GetNegatedUp() const;
    Vector3 GetPosition() const;

    const Matrix& View() const { return m_view; }
    const Matrix& World() const { return m_world; }
    const Matrix& Projection() const { return m_projection; }
    const Matrix& ViewProjection() const { return m_viewProjection; }
    const Matrix& DefaultView() const { return m_defaultView; }
    const Matrix& BaseMatrix() const { return m_base; }
    // Set by LookAt, cleared once at construction.
    bool WasLookAtUsed() const { return m_lookAtUsed; }

private:
    Matrix m_base = kIdentityMatrix;
    Matrix m_view = kIdentityMatrix;
    Matrix m_world = kIdentityMatrix;
    Matrix m_projection = kIdentityMatrix;
    Matrix m_viewProjection = kIdentityMatrix;
    Matrix m_defaultView = kIdentityMatrix;
    std::array<Plane, 6> m_planes{};
    float m_left = -1;
    float m_right = 1;
    float m_bottom = -1;
    // Starts at -1 like bottom, as the original did, until a perspective is set.
    float m_top = -1;
    float m_near = 0.1f;
    float m_far = 1000;
    bool m_lookAtUsed = false;
};

}  // namespace vt
