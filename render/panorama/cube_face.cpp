/*
 * Places six square faces around the camera, cuts them into tiles and draws those in view. SetUp
 * builds a face's tiles with vertices in the face's own square, and the face matrix carries them
 * onto the cube when they are drawn. A layer gives each tile its textures. View changes test the
 * face's box first, and the tiles' boxes only when the face crosses the view. The face sets the
 * world matrix once for its tiles, except under the context's alternate draw, where each tile sets
 * it.
 */
#include "render/panorama/cube_face.h"

#include <algorithm>
#include <cstdio>

#include "core/camera/camera.h"
#include "core/camera/camera_controller.h"
#include "core/hierarchy/transform_state.h"
#include "platform/gfx/device.h"
#include "render/frame/hit_mask.h"
#include "render/frame/render_state_cache.h"
#include "render/frame/stage_values.h"

namespace vt {

namespace {

// A face number indexes this table and kFrames alike, so both must keep the order of TVCubeFaceId.
constexpr std::array<std::string_view, kCubeFaceCount> kFaceWords = {"back", "front", "left", "right", "top", "bottom"};

using namespace stage;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// In each row of kFrames, inward is the cross product of right and up and the negative of centre.
// A right or up with the wrong sign would mirror the picture and turn the winding.
struct FaceFrame {
    Vector3 right;
    Vector3 up;
    Vector3 inward;
    Vector3 centre;
};

// Each face as the camera sees it from the centre: the picture's right and up
// on the screen when the face is looked at straight on (the top face looked at
// from yaw 0, its bottom edge along the front face's top edge; the bottom face
// likewise, its top edge along the front face's bottom edge).
constexpr std::array<FaceFrame, kCubeFaceCount> kFrames = {{
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}},    // front
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}},    // left
    {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}},   // right
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}},   // top
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}},    // bottom
}};

// Starts from points.front(), so points must not be empty. A face or tile lies in one plane, so
// its box is flat.
void BoundsOf(std::span<const Vector3> points, Vector3& minimum, Vector3& maximum)
{
    minimum = maximum = points.front();
    for (const Vector3& p : points) {
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
    }
}

}  // namespace

std::string_view CubeFaceWord(std::uint32_t face) { return face < kCubeFaceCount ? kFaceWords[face] : std::string_view{}; }

std::string CubeTileName(std::uint32_t face, std::uint32_t column, std::uint32_t row)
{
    char suffix[16];
    // The remainder by 100 keeps each number to two digits, so the suffix has six characters,
    // which the light sets cut off again to get the face word. Column 7, row 12 gives "_07_12".
    std::snprintf(suffix, sizeof suffix, "_%02u_%02u", column % 100, row % 100);
    return std::string(CubeFaceWord(face)) + suffix;
}

Matrix CubeFaceMatrix(std::uint32_t face)
{
    if (face >= kCubeFaceCount)
        return kIdentityMatrix;
    const FaceFrame& f = kFrames[face];
    // The basis goes in the rows, so a point (u, v, 0) becomes u * right + v * up + centre: on the
    // front face (0.5, -0.5, 0) lands at (0.5, 1, -0.5).
    return MatMake(f.right.x, f.right.y, f.right.z, 0,     //
                   f.up.x, f.up.y, f.up.z, 0,              //
                   f.inward.x, f.inward.y, f.inward.z, 0,  //
                   f.centre.x, f.centre.y, f.centre.z, 1);
}

// Treats the positive side of each frustum plane as outside. The test is conservative: a box past
// the view's corner, yet not wholly beyond any single plane, counts as Crossing.
TVViewTest TestBoxInView(const TVCamera& camera, const Vector3& minimum, const Vector3& maximum)
{
    bool crossing = false;
    for (std::size_t i = 0; i < 6; ++i) {
        const Plane& plane = camera.GetFrustumPlane(i);
        // The corner deepest inside the plane, and the one farthest out.
        const Vector3 inner{plane.a > 0 ? minimum.x : maximum.x, plane.b > 0 ? minimum.y : maximum.y,
                            plane.c > 0 ? minimum.z : maximum.z};
        const Vector3 outer{plane.a > 0 ? maximum.x : minimum.x, plane.b > 0 ? maximum.y : minimum.y,
                            plane.c > 0 ? maximum.z : minimum.z};
        if (PlaneDistance(plane, inner) > 0)
            return TVViewTest::Outside;
        // Part of the box sticks out here, but a later plane may still reject the whole box, so
        // the loop goes on.
        if (PlaneDistance(plane, outer) > 0)
            crossing = true;
    }
    return crossing ? TVViewTest::Crossing : TVViewTest::Inside;
}

// --- TVCubeFaceTile ---------------------------------------------------------------------------

TVCubeFaceTile::TVCubeFaceTile(TVPanoramaContext& context, TVEventRegistry& events, std::uint32_t face,
                               std::uint32_t column, std::uint32_t row, std::uint32_t columns, std::uint32_t rows)
    : TVDrawable(events, TVDrawableDeps{}),
      m_context(context),
      m_face(face),
      m_column(column),
      m_row(row),
      m_tileName(CubeTileName(face, column, row)),
      m_faceMatrix(CubeFaceMatrix(face))
{
    const auto across = static_cast<float>(columns);
    const auto down = static_cast<float>(rows);
    // With 6 columns, column 0 spans -1 to -2/3. Its right edge comes from the same expression as
    // column 1's left edge, so neighbours meet exactly. Rows go down while v goes up, hence the
    // opposite signs below.
    const float left = -1.0f + 2.0f * static_cast<float>(column) / across;
    const float right = -1.0f + 2.0f * static_cast<float>(column + 1) / across;
    const float top = 1.0f - 2.0f * static_cast<float>(row) / down;
    const float bottom = 1.0f - 2.0f * static_cast<float>(row + 1) / down;
    const auto corner = [](float u, float v, float s, float t) {
        Vertex vertex{u, v, 0.0f, kWhite, {}};
        // All eight sets hold the same coordinates, as each texture stage of a layer reads the set
        // of its own number.
        vertex.uv.fill({s, t});
        return vertex;
    };
    const Vertex tl = corner(left, top, 0, 0), tr = corner(right, top, 1, 0), bl = corner(left, bottom, 0, 1),
                 br = corner(right, bottom, 1, 1);
    // Counter-clockwise on the screen when seen from inside the cube: the
    // winding the render-state cache keeps.
    m_vertices = {tl, bl, tr, tr, bl, br};
    const std::array<Vector3, 4> corners = {
        Vec3TransformPoint({left, top, 0}, m_faceMatrix), Vec3TransformPoint({right, top, 0}, m_faceMatrix),
        Vec3TransformPoint({left, bottom, 0}, m_faceMatrix), Vec3TransformPoint({right, bottom, 0}, m_faceMatrix)};
    BoundsOf(corners, m_boxMin, m_boxMax);
    // The array above runs row by row; swapping its last two entries makes the order go around the
    // tile.
    m_corners = {corners[0], corners[1], corners[3], corners[2]};
    SetVisible(false);
}

void TVCubeFaceTile::SetLayer(TVCubeLayer* layer)
{
    // Every texture of the old layer goes, not only the first.
    m_textures.clear();
    // The tile does not own the layer yet calls it while drawing, so the layer must be replaced
    // here before it is destroyed.
    m_layer = layer;
    if (layer)
        layer->GetTileTextures(m_tileName, m_textures);
    SetVisible(!m_textures.empty());
}

void TVCubeFaceTile::TestView(const TVCamera& camera)
{
    m_inView = TestBoxInView(camera, m_boxMin, m_boxMax) != TVViewTest::Outside;
}

void TVCubeFaceTile::DrawVisible()
{
    if (!m_inView || !m_context.RenderingDevice())
        return;
    const TVPanoramaDeps& services = m_context.Services();
    TVRenderStateCache& cache = *services.cache;
    if (m_context.AlternateDraw())
        services.transforms->SetWorld(m_faceMatrix);
    TVMaskMaterial* overlay = m_overlay ? m_context.OverlayMaterial() : nullptr;
    if (overlay) {
        overlay->SetTextureImage(0, FirstTexture());
        overlay->BeginPass(0);
        cache.Apply();
    } else if (m_layer) {
        m_layer->SetStates(m_textures);
    } else {
        return;
    }
    DrawQuad();
}

// The vertices go to the device straight from the tile, 80 bytes each, in the layout
// TileDeclaration describes; the two must change together. Only quads really issued are counted.
void TVCubeFaceTile::DrawQuad()
{
    gfx::VertexDeclaration* declaration = m_context.TileDeclaration();
    if (!declaration)
        return;
    gfx::Device& device = *m_context.Services().device;
    device.SetVertexDeclaration(declaration);
    device.DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 2, m_vertices.data(), sizeof(Vertex));
    m_context.CountTileDrawn();
}

// --- TVCubeFace ---------------------------------------------------------------------------------

TVCubeFace::TVCubeFace(TVPanoramaContext& context, TVEventRegistry& events)
    : TVDrawable(events, TVDrawableDeps{nullptr, context.Services().host.cameras}), m_context(context)
{
    SetVisible(true);
    SetViewTracking(true);
}

// Each axis falls back on its own: (0, 8) gives 6 x 8. Call this before SetUp, which cuts the
// tiles by these counts; GetTile computes its index from them too.
void TVCubeFace::SetSlicing(std::uint32_t across, std::uint32_t down)
{
    const auto valid = [](std::uint32_t n) { return n >= 1 && n <= kMaxCubeSlicing; };
    m_slicingX = valid(across) ? across : kDefaultCubeSlicing;
    m_slicingY = valid(down) ? down : kDefaultCubeSlicing;
}

void TVCubeFace::SetUp(std::uint32_t face)
{
    m_tiles.clear();
    m_face = face;
    m_matrix = CubeFaceMatrix(face);
    if (face >= kCubeFaceCount)
        return;
    m_tiles.reserve(std::size_t{m_slicingX} * m_slicingY);
    // Rows outside, columns inside: GetTile relies on the index being row * m_slicingX + column.
    for (std::uint32_t row = 0; row < m_slicingY; ++row)
        for (std::uint32_t column = 0; column < m_slicingX; ++column)
            m_tiles.push_back(
                std::make_unique<TVCubeFaceTile>(m_context, Events(), face, column, row, m_slicingX, m_slicingY));
    const std::array<Vector3, 4> corners = {
        Vec3TransformPoint({-1, 1, 0}, m_matrix), Vec3TransformPoint({1, 1, 0}, m_matrix),
        Vec3TransformPoint({-1, -1, 0}, m_matrix), Vec3TransformPoint({1, -1, 0}, m_matrix)};
    BoundsOf(corners, m_boxMin, m_boxMax);
    for (const auto& tile : m_tiles)
        tile->SetLayer(m_layer);
}

// SetUp makes tiles with the overlay flag off, so this has to follow it each time.
void TVCubeFace::PrepareOverlay()
{
    for (const auto& tile : m_tiles)
        tile->SetOverlay(true);
}

TVCubeFaceTile* TVCubeFace::GetTile(std::int64_t column, std::int64_t row) const
{
    if (m_tiles.empty())
        return nullptr;
    // Signed indices let -1 clamp to 0 instead of wrapping. On 6 x 6 tiles, column 8, row -1 gives
    // index 0 * 6 + 5 = 5.
    const std::int64_t c = std::clamp<std::int64_t>(column, 0, std::int64_t{m_slicingX} - 1);
    const std::int64_t r = std::clamp<std::int64_t>(row, 0, std::int64_t{m_slicingY} - 1);
    return m_tiles[static_cast<std::size_t>(r * m_slicingX + c)].get();
}

void TVCubeFace::SetLayer(TVCubeLayer* layer)
{
    m_layer = layer;
    for (const auto& tile : m_tiles)
        tile->SetLayer(layer);
}

void TVCubeFace::OnViewChanged()
{
    if (TVCameraController* cameras = Host().cameras)
        TestView(cameras->GetViewCamera());
}

void TVCubeFace::TestView(const TVCamera& camera)
{
    if (m_tiles.empty()) {
        SetDirty(false);
        return;
    }
    const TVViewTest result = TestBoxInView(camera, m_boxMin, m_boxMax);
    // The base's dirty flag holds the result for InView. When the face is outside, its tiles keep
    // their old flags, since DrawVisible stops at the face.
    SetDirty(result != TVViewTest::Outside);
    if (result == TVViewTest::Crossing) {
        for (const auto& tile : m_tiles)
            tile->TestView(camera);
    } else if (result == TVViewTest::Inside) {
        // An earlier crossing may have left some tiles marked out of view.
        for (const auto& tile : m_tiles)
            tile->SetInView(true);
    }
}

void TVCubeFace::DrawVisible()
{
    if (!InView() || !m_context.RenderingDevice())
        return;
    if (!m_context.AlternateDraw()) {
        const TVPanoramaDeps& services = m_context.Services();
        services.transforms->SetWorld(m_matrix);
        if (!m_tiles.empty())
            services.cache->SetAddress(kClamp, kClamp, kClamp);
    }
    for (const auto& tile : m_tiles)
        tile->Draw();
}

}  // namespace vt
