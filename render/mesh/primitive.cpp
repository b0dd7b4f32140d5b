/*
 * Supplies the bounding box and picking maths that primitives share, the default behaviour of the
 * primitive base class, and the factories that make mesh classes by name. SetLocalBounds stores
 * the corners of the local box, and SetTransform derives the world box from them. PickTriangles
 * carries the view ray into local space, tests the oriented box and then, if asked, the triangles.
 * OfferPrimitiveClasses fills the catalog with factories, many of which hold a reference to the
 * context, so the context must outlive their use.
 */
#include "render/mesh/primitive.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/camera/camera.h"
#include "core/loading/class_catalog.h"
#include "core/loading/class_registry.h"
#include "platform/gfx/device.h"
#include "render/mesh/geometric_instance.h"
#include "render/mesh/indexed_triangle_list.h"
#include "render/mesh/interleaved_primitive.h"
#include "render/mesh/camera_record.h"
#include "render/mesh/render_task.h"
#include "render/mesh/scene_light.h"
#include "render/mesh/vertex_buffer_texcoord.h"

namespace vt {

// The bits of the corner number choose the ends: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
// (binary 101) is maximum x, minimum y, maximum z.
std::array<Vector3, 8> BoxCorners(const TVBox& box)
{
    std::array<Vector3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = {(i & 1) ? box.maximum.x : box.minimum.x, (i & 2) ? box.maximum.y : box.minimum.y,
                      (i & 4) ? box.maximum.z : box.minimum.z};
    }
    return corners;
}

// The result is the axis-aligned box around the moved corners, so a rotation can enlarge it: a
// cube from -1 to 1 turned 45 degrees about z spans about -1.414 to 1.414 in x and y.
TVBox TransformBoxBounds(const std::array<Vector3, 8>& corners, const Matrix& m)
{
    TVBox box;
    // Seeding both ends with a real corner avoids sentinel values, and the loop can start at 1.
    box.minimum = box.maximum = Vec3TransformPoint(corners[0], m);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector3 p = Vec3TransformPoint(corners[i], m);
        box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z)};
        box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z)};
    }
    return box;
}

// The planes face outwards: a positive distance lies outside. The test is conservative, as a box
// beyond an edge of the frustum can still pass when no single plane excludes it.
bool BoxInFrustum(const TVCamera& camera, const TVBox& box)
{
    for (std::size_t i = 0; i < 6; ++i) {
        const Plane& plane = camera.GetFrustumPlane(i);
        // Takes the corner that lies furthest to the inner side of the plane; if even that one is
        // outside, the whole box is. For a plane at x = 10 facing +x, a box from 12 to 20 is
        // judged by x = 12 and rejected, one from 8 to 20 by x = 8 and kept.
        const Vector3 nearest{plane.a > 0 ? box.minimum.x : box.maximum.x, plane.b > 0 ? box.minimum.y : box.maximum.y,
                              plane.c > 0 ? box.minimum.z : box.maximum.z};
        if (PlaneDistance(plane, nearest) > 0)
            return false;
    }
    return true;
}

// The matrix must lead from local space to a space with the eye at its origin, and the view point
// is given in that same space.
TVPickRay LocalPickRay(const Matrix& world, const Vector3& viewPoint)
{
    const Matrix inverse = MatInverse(world);
    TVPickRay ray;
    // The translation row of the inverse is where the origin, and so the eye, lands in local
    // space.
    ray.origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    ray.direction = Vec3Normalize(Vec3TransformPoint(viewPoint, inverse) - ray.origin);
    return ray;
}

float PickTriangles(const Matrix& world, bool precise, const Vector3& viewPoint, const OrientedBox& box,
                    std::span<const std::byte> positions, std::span<const std::uint16_t> indices)
{
    const TVPickRay ray = LocalPickRay(world, viewPoint);
    // A miss here ends the pick even in precise mode, so the box has to enclose the triangles or
    // they cannot be hit.
    const std::optional<double> boxDistance = RayIntersectsOrientedBox(ray.origin, ray.direction, box);
    if (!boxDistance)
        return TVPrimitive::kNoHit;
    if (!precise)
        return static_cast<float>(*boxDistance);

    // The reach is in local units: under a matrix that scales by 2 it covers 2048 units outside.
    constexpr float kSegmentLength = 1024.0f;
    const std::array<Vector3, 2> segment = {ray.origin, ray.origin + ray.direction * kSegmentLength};
    // Positions are packed as three floats of 4 bytes. An incomplete one at the end is not
    // counted: 30 bytes hold 2.
    const std::size_t vertexCount = positions.size() / 12;
    auto position = [&](std::uint16_t index) {
        Vector3 p;
        std::memcpy(&p, positions.data() + static_cast<std::size_t>(index) * 12, sizeof p);
        return p;
    };
    // Adding 3 to the counter, and not taking it from the size, keeps an empty index list from
    // wrapping around. With 8 indices the loop runs at 0 and 3 and leaves the last two.
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        // A triangle with an index out of range is skipped, which keeps the position lookup inside
        // the span for callers that did not check their indices.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
            continue;
        const std::array<Vector3, 3> triangle = {position(indices[i]), position(indices[i + 1]),
                                                 position(indices[i + 2])};
        const TrianglePlaneCrossing crossing = SegmentCrossesTrianglePlane(triangle, segment);
        if (!crossing.crosses)
            continue;
        const Vector3 hit = IntersectSegmentPlane(crossing.normal, segment, crossing.d);
        // The segment may cross the plane of the triangle outside its edges, so the crossing point
        // needs its own test.
        if (!PointInTriangle(hit, triangle[0], triangle[1], triangle[2]))
            continue;
        // The hit goes back through the matrix because a scale changes lengths: a point 3 units
        // from the local origin is 6 away under a pure scale of 2. The eye is at the origin there,
        // so the length is the distance. The first hit in index order ends the search.
        return Vec3Length(Vec3TransformPoint(hit, world));
    }
    return TVPrimitive::kNoHit;
}

// --- context ---------------------------------------------------------------------------

TVPrimitiveContext::TVPrimitiveContext(gfx::Device* device) : m_device(device)
{
    // The wrapper is built from a device reference, so without a device none is made.
    if (device)
        m_vertexBuffers = std::make_unique<TVGfxVertexBufferDevice>(*device);
}

TVPrimitiveContext::~TVPrimitiveContext() = default;

// --- primitive ---------------------------------------------------------------------------

TVPrimitive::TVPrimitive(const TVPrimitive& source)
    : TVResource(source), TVTexCoordSource(source), m_context(source.m_context), m_drawState(source.m_drawState)
{
}

TVPrimitive::~TVPrimitive() = default;

// The fallback for kinds that have no pick test of their own: they are never hit.
float TVPrimitive::Pick(const Matrix& /*world*/, bool /*precise*/, const Vector3& /*viewPoint*/) const
{
    return kNoHit;
}

std::uint32_t TVPrimitive::FindTexCoordChannel(std::uint32_t /*id*/) const { return 0; }

// Starting from the local corners each time keeps repeated calls from growing the box, as
// transforming the last world box would. The oriented box stays local, because the pick ray is
// brought to it.
void TVPrimitive::SetTransform(const Matrix& m) { m_worldBox = TransformBoxBounds(m_corners, m); }

Vector3 TVPrimitive::GetCentre() const
{
    return {(m_worldBox.minimum.x + m_worldBox.maximum.x) / 2, (m_worldBox.minimum.y + m_worldBox.maximum.y) / 2,
            (m_worldBox.minimum.z + m_worldBox.maximum.z) / 2};
}

// Until the next SetTransform the world box equals the local one, so a primitive that has moved
// needs its transform set again.
void TVPrimitive::SetLocalBounds(const TVBox& box)
{
    m_corners = BoxCorners(box);
    m_worldBox = box;
    m_orientedBox.axes = {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    // Widened before the subtraction, so the difference is not rounded to float. An x range from
    // -1 to 3 gives a half extent of 2 and a centre of 1.
    m_orientedBox.halfExtents = {(static_cast<double>(box.maximum.x) - box.minimum.x) / 2,
                                 (static_cast<double>(box.maximum.y) - box.minimum.y) / 2,
                                 (static_cast<double>(box.maximum.z) - box.minimum.z) / 2};
    m_orientedBox.centre = {(box.minimum.x + box.maximum.x) / 2, (box.minimum.y + box.maximum.y) / 2,
                            (box.minimum.z + box.maximum.z) / 2};
}

// --- the classes offered ------------------------------------------------------------------

namespace {

// The vertex arrays read their record by the version of the object file
// being read.
template <class T>
TVDataFactory VertexArrayFactory(TVPrimitiveContext& context)
{
    return [&context](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
        auto array = MakeResource<T>(context.VertexBuffers());
        // A negative file version becomes 0; cast directly, -1 would turn into 4294967295 and pass
        // for a very new version.
        array->SetStreamVersion(static_cast<std::uint32_t>(std::max(registry.FileVersion(), 0)));
        return array;
    };
}

// Requires a constructor that takes the context and a registry pointer, which is why
// TVInterleavedPrimitive accepts a registry it does not use.
template <class T>
TVDataFactory ContextFactory(TVPrimitiveContext& context)
{
    return [&context](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
        return MakeResource<T>(context, &registry);
    };
}

template <class T>
TVDataFactory RegistryFactory()
{
    return [](TVClassRegistry& registry) -> TVResourceRef<TVResource> { return MakeResource<T>(&registry); };
}

}  // namespace

// The strings do not always mirror the C++ names: "ares::Light" makes a TVLight, whereas
// "atlas::Light" makes a TVSceneLight.
void OfferPrimitiveClasses(TVClassCatalog& catalog, TVPrimitiveContext& context)
{
    catalog.AddObjectClass("ares::ArrayVertexPos", VertexArrayFactory<TVArrayVertexPos>(context));
    catalog.AddObjectClass("ares::ArrayVertexNormal", VertexArrayFactory<TVArrayVertexNormal>(context));
    catalog.AddObjectClass("ares::ArrayVertexColor", VertexArrayFactory<TVArrayVertexColor>(context));
    catalog.AddObjectClass("ares::ArrayVertexTexCoord", VertexArrayFactory<TVArrayVertexTexCoord>(context));
    catalog.AddObjectClass("ares::ArrayVertexBlendingIndex", VertexArrayFactory<TVArrayVertexBlendingIndex>(context));
    catalog.AddObjectClass("ares::ArrayVertexBlendingWeight",
                           VertexArrayFactory<TVArrayVertexBlendingWeight>(context));
    // The index array is built from the device itself and not from the vertex buffer wrapper, so
    // VertexArrayFactory does not fit; the version is clamped the same way.
    catalog.AddObjectClass("ares::ArrayVertexIndex", [&context](TVClassRegistry& registry) -> TVResourceRef<TVResource> {
        auto array = MakeResource<TVArrayVertexIndex>(context.Device());
        array->SetStreamVersion(static_cast<std::uint32_t>(std::max(registry.FileVersion(), 0)));
        return array;
    });
    catalog.AddObjectClass("ares::UserArray", [](TVClassRegistry&) -> TVResourceRef<TVResource> {
        return MakeResource<TVUserArray>();
    });
    catalog.AddObjectClass("ares::SkinningParameters", RegistryFactory<TVSkinningParameters>());
    catalog.AddObjectClass("ares::IndexedTriangleList", ContextFactory<TVIndexedTriangleList>(context));
    catalog.AddObjectClass("ares::InterleavedPrimitive", ContextFactory<TVInterleavedPrimitive>(context));
    catalog.AddObjectClass("ares::RenderTask", ContextFactory<TVRenderTask>(context));
    catalog.AddObjectClass("atlas::GeometricInstance", RegistryFactory<TVGeometricInstance>());
    catalog.AddObjectClass("atlas::GeometricInstanceLOD", RegistryFactory<TVGeometricInstanceLOD>());
    catalog.AddObjectClass("ares::Light", [](TVClassRegistry&) -> TVResourceRef<TVResource> {
        return MakeResource<TVLight>();
    });
    catalog.AddObjectClass("atlas::Light", RegistryFactory<TVSceneLight>());
    catalog.AddObjectClass("atlas::CameraPerspective", RegistryFactory<TVCameraPerspective>());
}

}  // namespace vt
