#pragma once
// TVPrimitive, the base of the drawable primitives (the indexed triangle list
// and the interleaved primitive): its bounding volume (a local box with its
// eight corners, the world box after the last transform and an oriented box
// for picking), the visibility test against a camera, and the draw protocol
// that render tasks drive: BeginDraw, Draw, EndDraw.
//
// TVPrimitiveContext holds what the primitives and render tasks of one device
// share; OfferPrimitiveClasses offers the whole family to the
// class registry.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/math/math_geometry.h"
#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/resource.h"
#include "render/material/internal_effect.h"
#include "render/mesh/vertex_buffer.h"

namespace vt {

namespace gfx {
class Device;
}

class TVCamera;
class TVCameraController;
class TVClassCatalog;
class TVRenderStateCache;
class TVTransformState;

// An axis-aligned box.
struct TVBox {
    Vector3 minimum;
    Vector3 maximum;
    friend constexpr bool operator==(const TVBox&, const TVBox&) = default;
};

// Corner i takes x from the maximum when bit 0 of i is set, y when bit 1 is,
// z when bit 2 is; the minimum otherwise.
std::array<Vector3, 8> BoxCorners(const TVBox& box);
// The axis-aligned box of the corners, each transformed as a point.
TVBox TransformBoxBounds(const std::array<Vector3, 8>& corners, const Matrix& m);
// False when the box lies wholly outside one of the camera's six planes
// (normals pointing out): per plane, the box vertex nearest the inside is
// tested, and a distance of exactly 0 still counts as inside.
bool BoxInFrustum(const TVCamera& camera, const TVBox& box);

// What the primitives and render tasks of one device share. The
// services are not owned and must outlive everything made with the context;
// any of them may be missing:
// - without a device, arrays and primitives live in system memory only and
//   draw nothing (tools, fuzzing);
// - without a render-state cache or transform state, tasks draw nothing;
// - without a camera controller, tasks keep the visibility they have.
class TVPrimitiveContext {
public:
    explicit TVPrimitiveContext(gfx::Device* device = nullptr);
    TVPrimitiveContext(const TVPrimitiveContext&) = delete;
    TVPrimitiveContext& operator=(const TVPrimitiveContext&) = delete;
    ~TVPrimitiveContext();

    gfx::Device* Device() const { return m_device; }
    // Where the vertex arrays get their device buffers; null without a device.
    TVVertexBufferDevice* VertexBuffers() const { return m_vertexBuffers.get(); }

    TVRenderStateCache* Cache() const { return m_cache; }
    void SetCache(TVRenderStateCache* cache) { m_cache = cache; }
    TVTransformState* Transforms() const { return m_transforms; }
    void SetTransforms(TVTransformState* transforms) { m_transforms = transforms; }
    TVCameraController* Cameras() const { return m_cameras; }
    void SetCameras(TVCameraController* cameras) { m_cameras = cameras; }

    // The serial number of the next render task read, counting up from 0.
    std::uint32_t NextTaskSerial() { return m_taskSerial++; }

private:
    gfx::Device* m_device;
    std::unique_ptr<TVVertexBufferDevice> m_vertexBuffers;
    TVRenderStateCache* m_cache = nullptr;
    TVTransformState* m_transforms = nullptr;
    TVCameraController* m_cameras = nullptr;
    std::uint32_t m_taskSerial = 0;
};

class TVPrimitive : public TVResource, public TVTexCoordSource {
public:
    // The result of Pick when nothing is hit.
    static constexpr float kNoHit = -1.0f;

    explicit TVPrimitive(TVPrimitiveContext& context) : m_context(&context) {}
    ~TVPrimitive() override;

    // --- the draw protocol: a render task calls BeginDraw, applies the
    // render-state cache, then calls Draw and EndDraw ---
    virtual void BeginDraw() {}
    virtual void Draw() = 0;
    virtual void EndDraw() {}

    // The distance from the eye (at the world origin) to the primitive under
    // the world matrix, along the ray from the eye towards `viewPoint` (a
    // world point, the one under the cursor); kNoHit when the ray misses.
    // Without `precise` the distance to the bounding box is enough.
    virtual float Pick(const Matrix& world, bool precise, const Vector3& viewPoint) const;
    // The alpha of the vertices' diffuse colours (0..1); nothing for a
    // primitive without vertex colours.
    virtual void SetVertexDiffuseAlpha(float /*alpha*/) {}
    // The vertex coordinate index that carries the material's coordinate set
    // (the channel id); 0 when the primitive has none of that id.
    virtual std::uint32_t FindTexCoordChannel(std::uint32_t id) const;
    std::uint32_t TexCoordIndexOf(std::uint32_t set) const override { return FindTexCoordChannel(set); }

    // --- bounds ---
    // The world box becomes the box of the local corners under the matrix.
    void SetTransform(const Matrix& m);
    bool IsVisible(const TVCamera& camera) const { return BoxInFrustum(camera, m_worldBox); }
    // The centre of the world box.
    Vector3 GetCentre() const;
    const TVBox& WorldBox() const { return m_worldBox; }
    const std::array<Vector3, 8>& LocalCorners() const { return m_corners; }
    const OrientedBox& PickBox() const { return m_orientedBox; }
    TVBox LocalBox() const { return {m_corners[0], m_corners[7]}; }

    // Set by a primitive kind whose BeginDraw changed a device state that its
    // EndDraw must take back.
    bool DrawStateFlag() const { return m_drawState; }

    TVPrimitiveContext& Context() const { return *m_context; }

protected:
    // The copy of a kind: the name, the draw-state flag and the context; the
    // kind sets its bounds itself.
    TVPrimitive(const TVPrimitive& source);

    // The local box (its corners), the world box equal to it, and an oriented
    // box along the axes around it.
    void SetLocalBounds(const TVBox& box);
    void SetOrientedBox(const OrientedBox& box) { m_orientedBox = box; }
    void SetDrawStateFlag(bool flag) { m_drawState = flag; }

private:
    TVPrimitiveContext* m_context;
    TVBox m_worldBox;
    std::array<Vector3, 8> m_corners{};
    OrientedBox m_orientedBox{{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}, {}, {}};
    bool m_drawState = false;
};

// The local-space ray of a pick: from the eye (the world origin) under the
// inverse of the world matrix, towards the view point. The direction is
// normalised (zero when the view point lies at the eye).
struct TVPickRay {
    Vector3 origin;
    Vector3 direction;
};
TVPickRay LocalPickRay(const Matrix& world, const Vector3& viewPoint);

// The pick of a triangle mesh: the ray against the oriented box, and when it
// hits and `precise` is set, a segment of 1024 units along it against the
// triangles in order; the first triangle hit gives the distance from the eye
// to the hit point in world space. `positions` holds 12 bytes (x, y, z as
// f32) per vertex; a triangle naming a vertex past them is passed over.
float PickTriangles(const Matrix& world, bool precise, const Vector3& viewPoint, const OrientedBox& box,
                    std::span<const std::byte> positions, std::span<const std::uint16_t> indices);

// Offers the classes of this family to the class registry: the vertex arrays
// ("ares::ArrayVertexPos", "ares::ArrayVertexNormal", "ares::ArrayVertexColor",
// "ares::ArrayVertexTexCoord", "ares::ArrayVertexIndex",
// "ares::ArrayVertexBlendingIndex", "ares::ArrayVertexBlendingWeight",
// "ares::UserArray"), "ares::SkinningParameters", the primitives
// ("ares::IndexedTriangleList", "ares::InterleavedPrimitive"),
// "ares::RenderTask", the geometric instances ("atlas::GeometricInstance",
// "atlas::GeometricInstanceLOD"), the lights ("ares::Light", "atlas::Light"),
// and "atlas::CameraPerspective". The context outlives every registry filled
// from the catalog.
void OfferPrimitiveClasses(TVClassCatalog& catalog, TVPrimitiveContext& context);

}  // namespace vt
