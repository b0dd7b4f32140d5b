#pragma once
// The six faces of a panorama cube and the tiles its cube.dsc slicing cuts
// them into. Each face covers one side of a cube of half-size 1 around the
// camera, seen from inside; its tiles run in row-major order, column 0 at the
// picture's left, row 0 at its top. A face tests itself against the view
// camera on every camera change and, when it crosses the view, tests each
// tile; a tile draws one textured quad with the textures its layer gave it.
//
// The world the camera controller looks at: +Z up, yaw 0 along +Y (the front
// face), yaw 90 along -X (the left face), yaw 270 along +X (the right face).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "render/frame/drawable.h"
#include "render/panorama/cube_layers.h"

namespace vt {

class TVCamera;

// Face numbers, as every face-indexed operation uses them.
enum class TVCubeFaceId : std::uint32_t { Back = 0, Front = 1, Left = 2, Right = 3, Top = 4, Bottom = 5 };
inline constexpr std::uint32_t kCubeFaceCount = 6;
// The slicing a face keeps when cube.dsc does not give one.
inline constexpr std::uint32_t kDefaultCubeSlicing = 6;
// Tile names hold column and row in two digits each.
inline constexpr std::uint32_t kMaxCubeSlicing = 99;

// "back", "front", "left", "right", "top", "bottom"; empty above 5.
std::string_view CubeFaceWord(std::uint32_t face);
// The face word and a six-character suffix, "_<column>_<row>" in two decimal
// digits each: "front_01_00" is column 1 of row 0.
std::string CubeTileName(std::uint32_t face, std::uint32_t column, std::uint32_t row);
// The face's matrix: row 0 the picture's right, row 1 its up, row 2 the
// inward normal, row 3 the face's centre; a point (u, v, 0) of the face's
// own square -1..1 lands on the face. Identity above 5.
Matrix CubeFaceMatrix(std::uint32_t face);

// Where a box lies against the camera's view volume.
enum class TVViewTest : std::uint8_t { Outside = 0, Crossing = 1, Inside = 2 };
TVViewTest TestBoxInView(const TVCamera& camera, const Vector3& minimum, const Vector3& maximum);

class TVCubeFaceTile final : public TVDrawable {
public:
    // The tile (column, row) of a face of `columns` x `rows` tiles.
    TVCubeFaceTile(TVPanoramaContext& context, TVEventRegistry& events, std::uint32_t face, std::uint32_t column,
                   std::uint32_t row, std::uint32_t columns, std::uint32_t rows);

    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

    // Releases every texture the tile holds, remembers the layer and takes
    // the textures it gives for the tile's name; visible exactly when there
    // are any.
    void SetLayer(TVCubeLayer* layer);
    TVCubeLayer* Layer() const { return m_layer; }
    const TVTileTextures& Textures() const { return m_textures; }
    // The texture of the layer's first light set (the one heat patches write
    // into); null when the tile holds none.
    TVTexture* FirstTexture() const { return m_textures.empty() ? nullptr : m_textures.front().Get(); }

    const std::string& TileName() const { return m_tileName; }
    std::uint32_t FaceNumber() const { return m_face; }
    std::uint32_t Column() const { return m_column; }
    std::uint32_t Row() const { return m_row; }

    // The last view test; in view until the first.
    bool InView() const { return m_inView; }
    void SetInView(bool inView) { m_inView = inView; }
    void TestView(const TVCamera& camera);
    Vector3 BoxMinimum() const { return m_boxMin; }
    Vector3 BoxMaximum() const { return m_boxMax; }
    // The corners on the cube, in order around the tile.
    const std::array<Vector3, 4>& Corners() const { return m_corners; }

    // Overlay tiles draw their first texture through the overlay material,
    // blended over what is there, leaving the target's alpha alone.
    void SetOverlay(bool overlay) { m_overlay = overlay; }
    bool IsOverlay() const { return m_overlay; }

protected:
    void DrawVisible() override;

private:
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
        std::array<std::array<float, 2>, 8> uv;
    };

    void DrawQuad();

    TVPanoramaContext& m_context;
    std::uint32_t m_face;
    std::uint32_t m_column;
    std::uint32_t m_row;
    std::string m_tileName;
    Matrix m_faceMatrix;
    std::array<Vertex, 6> m_vertices{};
    Vector3 m_boxMin;
    Vector3 m_boxMax;
    std::array<Vector3, 4> m_corners{};
    TVTileTextures m_textures;
    TVCubeLayer* m_layer = nullptr;
    bool m_inView = true;
    bool m_overlay = false;
};

class TVCubeFace final : public TVDrawable {
public:
    // A face tracks the view (through the host's camera controller) and is
    // visible, but stays in no render layer: the cube node draws it.
    TVCubeFace(TVPanoramaContext& context, TVEventRegistry& events);

    void SetAlpha(float) override {}
    void SetBlendMode(std::uint32_t, std::uint32_t) override {}

    // Counts outside 1..99 keep the default of 6.
    void SetSlicing(std::uint32_t across, std::uint32_t down);
    std::uint32_t SlicingX() const { return m_slicingX; }
    std::uint32_t SlicingY() const { return m_slicingY; }

    // Makes the face `face` (0..5; any other number gives no tiles) with
    // slicing X x slicing Y new tiles, in no layer.
    void SetUp(std::uint32_t face);
    // Lets every tile draw as an overlay.
    void PrepareOverlay();
    std::uint32_t FaceNumber() const { return m_face; }
    const Matrix& FaceMatrix() const { return m_matrix; }

    // The tile at (column, row), each index clamped into its range (a
    // negative one counts as 0, one past the end as the last); null for a
    // face without tiles.
    TVCubeFaceTile* GetTile(std::int64_t column, std::int64_t row) const;
    std::size_t TileCount() const { return m_tiles.size(); }
    std::span<const std::unique_ptr<TVCubeFaceTile>> Tiles() const { return m_tiles; }
    TVCubeFaceTile& TileAt(std::size_t index) const { return *m_tiles[index]; }

    // The cube's current layer, for the face and every tile.
    void SetLayer(TVCubeLayer* layer);
    TVCubeLayer* Layer() const { return m_layer; }

    // The view test against the host's view camera; without a camera
    // controller the face stays as it is.
    void OnViewChanged() override;
    // Outside: nothing of the face is drawn. Crossing: each tile is tested.
    // Inside: every tile is in view.
    void TestView(const TVCamera& camera);
    // The last view test: false once the face is outside the view.
    bool InView() const { return IsDirty(); }

protected:
    void DrawVisible() override;

private:
    TVPanoramaContext& m_context;
    std::vector<std::unique_ptr<TVCubeFaceTile>> m_tiles;
    Matrix m_matrix = kIdentityMatrix;
    std::uint32_t m_slicingX = kDefaultCubeSlicing;
    std::uint32_t m_slicingY = kDefaultCubeSlicing;
    std::uint32_t m_face = 0;
    Vector3 m_boxMin;
    Vector3 m_boxMax;
    TVCubeLayer* m_layer = nullptr;
};

}  // namespace vt
