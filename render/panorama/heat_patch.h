#pragma once
// Heat patches make parts of a panorama shimmer. A heat object (type 42) is
// bound to a cube node and owns patch sets (45), one per group of light-set
// states; the set that matches the cube's state is applied and, at its rate
// and while the "Water" toggle is on, redraws run-length-coded pixel patches
// into the cube's tile textures, each row shifted by a moving distortion
// (44). Heat settings (43) are kept for the set.
//
// A face file ("back.rle" ... "bottom.rle" in the set's archive), after 8
// bytes that are not read, little-endian:
//   u32 face index (0 back, 1 front, 2 left, 3 right, 4 top, 5 bottom)
//   u32 face width, u32 face height (pixels)
//   u32 tile width, u32 tile height (pixels; tiles across = width / tile width)
//   u32 block count, then per block:
//     u32 x, u32 y, u32 width, u32 height (pixels of the face; the block lies
//       within one tile)
//     u32 span count, then per span (one row of runs):
//       u32 row (from the block's top), u32 run count, then per run:
//         u16 x (from the block's left), u16 length, length x u16 R5G6B5 pixels
// A run's pixels are the patch's undisturbed picture; where runs lie the
// distortion moves the picture, elsewhere the tile keeps its own.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/base.h"
#include "core/object/base_ref.h"
#include "render/texture/texture.h"

namespace vt {

class TM4BFileSystem;
class TVClassRegistry;
class TVCubeFace;
class TVCubeFaceTile;
class TVCubeNode;
class TVPanoramaContext;
class TVScene;
class TVStream;

// --- the face files ---------------------------------------------------------------------

struct TVHeatRun {
    std::uint16_t x = 0;
    // Index of the run's first pixel in the block's pixel list.
    std::uint32_t first = 0;
    std::uint16_t length = 0;
};

struct TVHeatSpan {
    std::uint32_t row = 0;
    std::vector<TVHeatRun> runs;
};

struct TVHeatBlock {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<TVHeatSpan> spans;
    std::vector<std::uint16_t> pixels;  // R5G6B5
    // The set's face flag byte for the block's face; kept, with no effect.
    std::uint8_t faceFlag = 0;

    // --- while the set is applied ---
    std::uint32_t column = 0;
    std::uint32_t tileRow = 0;
    TVCubeFaceTile* tile = nullptr;
    // The texture the block writes into, held while the block points at it.
    TVTextureRef<TVTexture> texture;
    bool decoded = false;  // its picture is in the face buffer
    bool drawn = false;    // it has written into the texture
};

struct TVHeatFacePatch {
    std::uint32_t face = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t tileWidth = 0;
    std::uint32_t tileHeight = 0;
    std::vector<TVHeatBlock> blocks;
    // The cube face while the set is applied.
    TVCubeFace* cubeFace = nullptr;
};

// Faces larger than this, in either direction, are refused.
inline constexpr std::uint32_t kMaxHeatFaceSize = 2048;

// Reads one face record (the 8 unread bytes included). A record cut short, or
// a count larger than what remains, throws TVStreamError; a record whose
// values cannot describe a face (a face index above 5, a zero or oversized
// size, a tile larger than the face, a block outside the face or across
// tiles, a span or run outside its block) gives nothing, with the reason in
// `error`. Nothing of a bad record is kept.
std::optional<TVHeatFacePatch> ReadHeatFacePatch(TVStream& stream, std::string& error);

// One face's pixels while a set is applied: the undisturbed picture of the
// patches' blocks, from which every redraw samples.
class TVHeatFaceBuffer {
public:
    void Reset();
    // Sized for a face of width x height pixels in tiles of the given size.
    void SetUp(std::uint32_t width, std::uint32_t height, std::uint32_t tileWidth, std::uint32_t tileHeight);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::uint32_t TilesAcross() const { return m_tilesAcross; }
    std::uint32_t TilesDown() const { return m_tilesDown; }
    bool IsAllocated() const { return !m_pixels.empty(); }
    std::span<std::uint32_t> Pixels() { return m_pixels; }
    std::span<const std::uint32_t> Pixels() const { return m_pixels; }

    std::uint32_t face = 0;
    // The faces beside this one: back (3, 2), front (2, 3), left (0, 1),
    // right (1, 0); top and bottom have none.
    std::array<TVHeatFaceBuffer*, 2> neighbours{};

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_tilesAcross = 0;
    std::uint32_t m_tilesDown = 0;
    std::vector<std::uint32_t> m_pixels;
};

// --- the node objects ---------------------------------------------------------------------

class TVHeatSettings final : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 43;
    explicit TVHeatSettings(TVEventRegistry& events);
    // Skip 4; the name; a u8; eight u32.
    void LoadFromStream(TVStream& stream) override;

    std::uint8_t Mode() const { return m_mode; }
    const std::array<std::uint32_t, 8>& Values() const { return m_values; }

private:
    std::uint8_t m_mode = 0;
    std::array<std::uint32_t, 8> m_values{};
};

// The moving distortion. Each face line y is shifted sideways by
//   gain x sum over i of amplitude[i] x sin((i + 1) x angle + 2 pi y frequency[i] / wavelength)
// pixels and takes its picture from the line
//   y + round(vertical x sin(angle + 2 pi y / wavelength))
// with gain = value 0, wavelength = 32 x value 1 lines, vertical = value 2,
// period = value 3 seconds (the angle runs once round per period), values 4
// and 5 kept.
class TVHeatDistortion final : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 44;
    static constexpr std::size_t kWaves = 5;
    static constexpr std::size_t kLineBuffers = 7;
    // The line buffers: 0 the sideways shift, 1 the source line's offset,
    // 2..6 each wave's share of the shift.
    static constexpr std::size_t kShiftBuffer = 0;
    static constexpr std::size_t kLineBuffer = 1;

    explicit TVHeatDistortion(TVEventRegistry& events);
    // Skip 4; the name; a u8; six f32; five f32 amplitudes; five f32
    // frequencies.
    void LoadFromStream(TVStream& stream) override;

    // Line buffers for faces of up to `lines` lines (each lines + 8 entries).
    void AllocateBuffers(std::uint32_t lines);
    void FreeBuffers();
    std::uint32_t BufferLines() const { return m_lines; }
    bool HasBuffers() const { return m_lines > 0; }

    // phase := (phase + dt) reduced by whole periods; angle := 2 pi phase /
    // period. A period that is not positive leaves both at 0.
    void Advance(double dt);
    // Fills the line buffers for a face of `height` lines (at most the
    // buffers' size).
    void ComputeLines(std::uint32_t height);
    // After ComputeLines.
    std::int16_t Shift(std::uint32_t line) const { return m_buffers[kShiftBuffer][line]; }
    std::int16_t LineOffset(std::uint32_t line) const { return m_buffers[kLineBuffer][line]; }

    std::uint8_t Mode() const { return m_mode; }
    const std::array<float, 6>& Values() const { return m_values; }
    const std::array<float, kWaves>& Amplitudes() const { return m_amplitudes; }
    const std::array<float, kWaves>& Frequencies() const { return m_frequencies; }
    float Period() const { return m_values[3]; }
    double Phase() const { return m_phase; }
    double Angle() const { return m_angle; }
    void SetValues(const std::array<float, 6>& values) { m_values = values; }
    void SetWaves(const std::array<float, kWaves>& amplitudes, const std::array<float, kWaves>& frequencies)
    {
        m_amplitudes = amplitudes;
        m_frequencies = frequencies;
    }

private:
    std::uint8_t m_mode = 0;
    std::array<float, 6> m_values = {1.0f, 1.0f, 1.0f, 0.625f, 1.0f, 1.0f};
    std::array<float, kWaves> m_amplitudes = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::array<float, kWaves> m_frequencies = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    double m_phase = 0;
    double m_angle = 0;
    std::uint32_t m_lines = 0;
    std::array<std::vector<std::int16_t>, kLineBuffers> m_buffers;
};

// A locked 32-bit texture level (or any rectangle of such pixels).
struct TVPixelTarget {
    std::byte* bits = nullptr;
    std::int32_t pitch = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A block's picture into the face buffer: the tile's pixels under the block
// (when `tile` holds them), then the runs' pixels over them.
void DecodeHeatBlock(const TVHeatBlock& block, TVHeatFaceBuffer& buffer, const TVPixelTarget* tile,
                     std::uint32_t tileLeft, std::uint32_t tileTop);
// Writes the block's run pixels into the tile picture (whose top-left is face
// pixel (tileLeft, tileTop)), each taken from the face buffer through the
// distortion (or undisturbed without one), kept within the block; the
// picture's alpha stays as it was.
void DrawHeatBlock(const TVHeatBlock& block, const TVHeatFaceBuffer& buffer, const TVHeatDistortion* distortion,
                   const TVPixelTarget& tile, std::uint32_t tileLeft, std::uint32_t tileTop);
// 0xFFRRGGBB of a R5G6B5 pixel.
std::uint32_t ExpandR5G6B5(std::uint16_t pixel);

class TVHeatPatchSet final : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 45;
    static constexpr std::array<std::string_view, 6> kFaceFiles = {"back.rle", "front.rle", "left.rle",
                                                                   "right.rle", "top.rle", "bottom.rle"};

    TVHeatPatchSet(TVPanoramaContext& context, TVClassRegistry& registry);
    ~TVHeatPatchSet() override;

    // Skip 4; the name; u32 n and n state names; the rate (f32); the archive
    // name; u32 child count and the children by type id; the face files; six
    // face flag bytes.
    void LoadFromStream(TVStream& stream) override;
    // Mounts the set's archive (from "/node/<archive>", or the path itself
    // when it begins with "/") at a folder of the set's own, reads the face
    // files found there in face-file order and unmounts the folder again.
    void LoadFaceFiles();

    void Update() override;
    bool MatchesState(std::string_view name) const;
    // Sets the face buffers up and binds every block to its cube tile and
    // that tile's texture; without face patches nothing happens.
    void Apply(TVCubeNode& cube);
    // Undoes Apply; `restore` writes the blocks' undisturbed pictures back
    // into the textures they drew into.
    void Remove(bool restore = true);
    bool IsApplied() const { return m_applied; }

    const std::vector<std::string>& StateNames() const { return m_stateNames; }
    float Rate() const { return m_rate; }
    const std::string& ArchiveName() const { return m_archive; }
    const std::string& MountFolder() const { return m_mountFolder; }
    std::span<const TVHeatFacePatch> FacePatches() const { return m_patches; }
    TVHeatDistortion* Distortion() const { return m_distortion; }
    TVHeatSettings* Settings() const { return m_settings; }
    const TVHeatFaceBuffer& FaceBuffer(std::uint32_t face) const { return m_buffers.at(face); }
    double Elapsed() const { return m_elapsed; }
    // Redraws done (every redraw draws the blocks in view).
    std::uint64_t RedrawCount() const { return m_redraws; }
    std::uint64_t BlocksDrawn() const { return m_blocksDrawn; }

    // A redraw now, as Update does when its time has come.
    void Redraw();

private:
    void DrawBlock(TVHeatFacePatch& patch, TVHeatBlock& block);
    void RestoreBlock(const TVHeatFacePatch& patch, TVHeatBlock& block);

    TVPanoramaContext& m_context;
    TVClassRegistry& m_registry;
    std::vector<std::string> m_stateNames;
    float m_rate = 1.0f;
    std::vector<TVHeatFacePatch> m_patches;
    TVHeatDistortion* m_distortion = nullptr;
    TVHeatSettings* m_settings = nullptr;
    std::string m_archive;
    std::string m_mountFolder;
    std::array<TVHeatFaceBuffer, 6> m_buffers;
    double m_elapsed = 0;
    bool m_applied = false;
    std::uint64_t m_redraws = 0;
    std::uint64_t m_blocksDrawn = 0;
};

class TVHeatObject final : public TVBase {
public:
    static constexpr std::int32_t kTypeId = 42;

    TVHeatObject(TVPanoramaContext& context, TVClassRegistry& registry);
    ~TVHeatObject() override;

    // Skip 4; the name; the target's name; the mode (u8); value A and value
    // B (f32); u32 child count and the children (the patch sets) by type id.
    // Then the heat object joins the scene's heat objects and, when its cube
    // has a current layer, selects that layer's patch set.
    void LoadFromStream(TVStream& stream) override;
    void Update() override;
    // Takes the current set off, then applies the last child set that
    // matches the state (none without a target cube).
    void SelectPatchSet(std::string_view stateName);

    TVHeatPatchSet* CurrentPatchSet() const { return m_current; }
    TVCubeNode* Target() const { return m_target; }
    const std::string& TargetName() const { return m_targetName; }
    std::uint8_t Mode() const { return m_mode; }
    float ValueA() const { return m_valueA; }
    float ValueB() const { return m_valueB; }

private:
    void FindTarget();
    void OnTargetDestroyed();

    TVPanoramaContext& m_context;
    TVClassRegistry& m_registry;
    std::uint8_t m_mode = 0;
    float m_valueA = 0.9f;
    float m_valueB = 0.5f;
    TVHeatPatchSet* m_current = nullptr;
    TVCubeNode* m_target = nullptr;
    std::string m_targetName;
};

using TVHeatRef = TVTypedRef<TVHeatObject>;

}  // namespace vt
