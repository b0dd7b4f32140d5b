/*
 * Makes areas of a panorama cube's pictures waver. Patch files describe blocks of pixels on the
 * cube faces, and a distortion's sine waves give each face line a shift that decides where a
 * block's pixels are fetched from. A heat object finds its cube node, picks the child patch set
 * that matches the cube's layer name and applies it, which decodes the blocks into one 32-bit
 * buffer per face. Later updates advance the phase and, at the set's rate, redraw the blocks in
 * view from these buffers into the locked tile textures. The buffers stay undistorted, so a redraw
 * does not build on the one before, and removing a set can draw its blocks once more without
 * shifts. A set has to let go of the tiles before they die or another set takes over.
 */
#include "render/panorama/heat_patch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/clock/clock.h"
#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/loading/class_registry.h"
#include "core/log.h"
#include "core/object/scene.h"
#include "render/panorama/cube_face.h"
#include "render/panorama/cube_node.h"

namespace vt {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A relative archive name is taken below "/node", so "a/b" gives "/node/a/b"; one that begins with
// "/" is used as it stands.
std::string NodeItemPath(std::string_view archive)
{
    if (!archive.empty() && archive.front() == '/')
        return std::string(archive);
    return "/node/" + std::string(archive);
}

// Rounds to the nearest whole pixel and holds the result to 16 bits: 2.5 gives 3, 40000 gives
// 32767.
std::int16_t ToShift(double value)
{
    // Rounding a NaN or an infinity to an integer has no defined result, so such a value means no
    // shift.
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int16_t>(std::clamp(std::lround(value), -32767L, 32767L));
}

std::uint32_t* PixelAt(const TVPixelTarget& target, std::uint32_t x, std::uint32_t y)
{
    // The pitch counts bytes, so the row is stepped to on the byte pointer before the cast; x then
    // counts whole 32-bit pixels.
    return reinterpret_cast<std::uint32_t*>(target.bits + static_cast<std::ptrdiff_t>(y) * target.pitch) + x;
}

// Reads the block and checks it against its face; false (with the reason) for
// a block whose values leave the face, cross tiles or place spans outside it.
bool ReadBlock(TVStream& stream, const TVHeatFacePatch& patch, TVHeatBlock& block, std::string& error)
{
    block.x = stream.ReadU32();
    block.y = stream.ReadU32();
    block.width = stream.ReadU32();
    block.height = stream.ReadU32();
    const std::uint32_t spanCount = stream.ReadU32();
    // A span takes at least its row and its run count, two u32. Checking the count against the
    // bytes left keeps a damaged one from reserving a huge vector below.
    stream.RequireRecords(spanCount, 8);
    // Added in 64 bits: in 32 bits a large x plus a width could wrap round to a small number and
    // pass the check against the face.
    const std::uint64_t right = std::uint64_t{block.x} + block.width;
    const std::uint64_t bottom = std::uint64_t{block.y} + block.height;
    if (block.width == 0 || block.height == 0 || right > patch.width || bottom > patch.height) {
        error = "a block outside its face";
        return false;
    }
    // The first and the last pixel must fall into the same tile, because Apply gives a block one
    // tile and one texture. With tiles 256 wide, x 250 and width 10 cover columns 250 to 259,
    // tiles 0 and 1, and the block is refused.
    if (block.x / patch.tileWidth != (right - 1) / patch.tileWidth ||
        block.y / patch.tileHeight != (bottom - 1) / patch.tileHeight) {
        error = "a block across tiles";
        return false;
    }
    block.spans.reserve(spanCount);
    for (std::uint32_t s = 0; s < spanCount; ++s) {
        TVHeatSpan span;
        span.row = stream.ReadU32();
        const std::uint32_t runCount = stream.ReadU32();
        stream.RequireRecords(runCount, 4);
        // A span's row counts from the top of its block, not of the face.
        if (span.row >= block.height) {
            error = "a span below its block";
            return false;
        }
        span.runs.reserve(runCount);
        for (std::uint32_t r = 0; r < runCount; ++r) {
            TVHeatRun run;
            run.x = stream.ReadU16();
            run.length = stream.ReadU16();
            stream.RequireRecords(run.length, 2);
            if (std::uint32_t{run.x} + run.length > block.width) {
                error = "a run beyond its block";
                return false;
            }
            // All runs of a block share one pixel vector. A run keeps an index into it, not a
            // pointer, so it stays right when the vector grows or the block is moved.
            run.first = static_cast<std::uint32_t>(block.pixels.size());
            for (std::uint16_t k = 0; k < run.length; ++k)
                block.pixels.push_back(stream.ReadU16());
            span.runs.push_back(run);
        }
        block.spans.push_back(std::move(span));
    }
    return true;
}

}  // namespace

// --- the face files ------------------------------------------------------------------------------

// The header's values in the order the record describes them: the face, its
// size in pixels, its tile size in pixels, then the blocks.
std::optional<TVHeatFacePatch> ReadHeatFacePatch(TVStream& stream, std::string& error)
{
    // Any error in the header or in a block gives up the whole face, since a block that failed
    // halfway leaves the stream at no known record start.
    stream.Skip(8);
    TVHeatFacePatch patch;
    patch.face = stream.ReadU32();
    patch.width = stream.ReadU32();
    patch.height = stream.ReadU32();
    patch.tileWidth = stream.ReadU32();
    patch.tileHeight = stream.ReadU32();
    const std::uint32_t blockCount = stream.ReadU32();
    // The face number later indexes the six face buffers unchecked, so it has to be held to 0..5
    // here.
    if (patch.face >= 6) {
        error = "face index " + std::to_string(patch.face);
        return std::nullopt;
    }
    // The tile sizes are divisors in ReadBlock and Apply, so zero must be refused before the first
    // block is read.
    if (patch.width == 0 || patch.height == 0 || patch.tileWidth == 0 || patch.tileHeight == 0) {
        error = "a zero face or tile size";
        return std::nullopt;
    }
    // The limit also bounds the face buffer, which takes width x height pixels of four bytes when
    // the patch is applied.
    if (patch.width > kMaxHeatFaceSize || patch.height > kMaxHeatFaceSize || patch.tileWidth > patch.width ||
        patch.tileHeight > patch.height) {
        error = "a face of " + std::to_string(patch.width) + " x " + std::to_string(patch.height) +
                " pixels in tiles of " + std::to_string(patch.tileWidth) + " x " + std::to_string(patch.tileHeight);
        return std::nullopt;
    }
    // A block starts with five u32 (x, y, width, height, span count), so it takes at least 20
    // bytes.
    stream.RequireRecords(blockCount, 20);
    patch.blocks.reserve(blockCount);
    for (std::uint32_t b = 0; b < blockCount; ++b) {
        TVHeatBlock block;
        if (!ReadBlock(stream, patch, block, error))
            return std::nullopt;
        patch.blocks.push_back(std::move(block));
    }
    return patch;
}

void TVHeatFaceBuffer::Reset()
{
    m_width = m_height = m_tilesAcross = m_tilesDown = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

void TVHeatFaceBuffer::SetUp(std::uint32_t width, std::uint32_t height, std::uint32_t tileWidth,
                             std::uint32_t tileHeight)
{
    m_width = width;
    m_height = height;
    // Only whole tiles count: a face 1000 wide with tiles of 256 has 3 across.
    m_tilesAcross = tileWidth ? width / tileWidth : 0;
    m_tilesDown = tileHeight ? height / tileHeight : 0;
    m_pixels.assign(std::size_t{width} * height, 0);
}

// Widens each channel to 8 bits by repeating its top bits at the bottom, so that full stays full:
// red 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. Alpha is set to 255.
std::uint32_t ExpandR5G6B5(std::uint16_t pixel)
{
    const std::uint32_t r = (pixel >> 11) & 0x1F;
    const std::uint32_t g = (pixel >> 5) & 0x3F;
    const std::uint32_t b = pixel & 0x1F;
    return 0xFF000000 | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Fills the block's part of the face buffer in two passes, first the tile's picture and then the
// block's own pixels over it; the other way round the picture would wipe them out. Spans and runs
// are not checked again here, they must have passed ReadBlock. tileLeft and tileTop are the tile's
// corner in face pixels.
void DecodeHeatBlock(const TVHeatBlock& block, TVHeatFaceBuffer& buffer, const TVPixelTarget* tile,
                     std::uint32_t tileLeft, std::uint32_t tileTop)
{
    if (!buffer.IsAllocated() || std::uint64_t{block.x} + block.width > buffer.Width() ||
        std::uint64_t{block.y} + block.height > buffer.Height())
        return;
    const std::span<std::uint32_t> pixels = buffer.Pixels();
    const std::size_t width = buffer.Width();
    if (tile && tile->bits) {
        // The whole block is copied, not only the runs, because a shifted fetch in DrawHeatBlock
        // may land on any pixel of the block.
        for (std::uint32_t y = block.y; y < block.y + block.height; ++y)
            for (std::uint32_t x = block.x; x < block.x + block.width; ++x)
                if (x >= tileLeft && y >= tileTop && x - tileLeft < tile->width && y - tileTop < tile->height)
                    pixels[y * width + x] = *PixelAt(*tile, x - tileLeft, y - tileTop);
    }
    for (const TVHeatSpan& span : block.spans) {
        const std::size_t y = block.y + span.row;
        for (const TVHeatRun& run : span.runs)
            for (std::uint16_t k = 0; k < run.length; ++k) {
                std::uint32_t& out = pixels[y * width + block.x + run.x + k];
                // A run brings colour only; the alpha stays the one copied from the picture, or
                // the buffer's own where there was no picture.
                out = (out & 0xFF000000) | (ExpandR5G6B5(block.pixels[run.first + k]) & 0x00FFFFFF);
            }
    }
}

// Writes the pixels the runs cover into the tile, each fetched from the buffer at a shifted place.
// The buffer is only read, so the order of the pixels does not matter. Without a distortion every
// pixel comes from its own place, which is how RestoreBlock uses it.
void DrawHeatBlock(const TVHeatBlock& block, const TVHeatFaceBuffer& buffer, const TVHeatDistortion* distortion,
                   const TVPixelTarget& tile, std::uint32_t tileLeft, std::uint32_t tileTop)
{
    if (!buffer.IsAllocated() || !tile.bits || std::uint64_t{block.x} + block.width > buffer.Width() ||
        std::uint64_t{block.y} + block.height > buffer.Height())
        return;
    const std::span<const std::uint32_t> pixels = buffer.Pixels();
    const std::size_t width = buffer.Width();
    const std::int64_t left = block.x;
    const std::int64_t lastColumn = left + block.width - 1;
    const std::int64_t top = block.y;
    const std::int64_t lastRow = top + block.height - 1;
    for (const TVHeatSpan& span : block.spans) {
        const std::uint32_t y = block.y + span.row;
        // The first test has to come first: y - tileTop is unsigned and would wrap for a row above
        // the tile.
        if (y < tileTop || y - tileTop >= tile.height)
            continue;
        std::int64_t shift = 0;
        std::int64_t sourceRow = y;
        // The distortion's lines are counted from the top of the face, as y is. A row it has no
        // line for is drawn unshifted.
        if (distortion && y < distortion->BufferLines()) {
            shift = distortion->Shift(y);
            // Held to the block's rows, since only the block's own area of the buffer is sure to
            // have been decoded for it.
            sourceRow = std::clamp<std::int64_t>(y + std::int64_t{distortion->LineOffset(y)}, top, lastRow);
        }
        for (const TVHeatRun& run : span.runs)
            for (std::uint16_t k = 0; k < run.length; ++k) {
                const std::uint32_t x = block.x + run.x + k;
                if (x < tileLeft || x - tileLeft >= tile.width)
                    continue;
                // A positive shift fetches from the left, which moves the picture right. For a
                // block at x 100, 50 wide, pixel 110 with shift 5 reads column 105, while pixel
                // 102 would read 97 and is held to 100.
                const std::int64_t sourceColumn = std::clamp<std::int64_t>(std::int64_t{x} - shift, left, lastColumn);
                const std::uint32_t source = pixels[static_cast<std::size_t>(sourceRow) * width +
                                                    static_cast<std::size_t>(sourceColumn)];
                // The tile keeps its own alpha; only the colour is replaced.
                std::uint32_t* out = PixelAt(tile, x - tileLeft, y - tileTop);
                *out = (*out & 0xFF000000) | (source & 0x00FFFFFF);
            }
    }
}

// --- TVHeatSettings and TVHeatDistortion ----------------------------------------------------------------

TVHeatSettings::TVHeatSettings(TVEventRegistry& events) : TVBase(events) {}

void TVHeatSettings::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    m_mode = stream.ReadU8();
    for (std::uint32_t& value : m_values)
        value = stream.ReadU32();
}

TVHeatDistortion::TVHeatDistortion(TVEventRegistry& events) : TVBase(events) {}

void TVHeatDistortion::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    m_mode = stream.ReadU8();
    // As Advance and ComputeLines use them: [0] is the gain of the sideways waves, [1] the
    // wavelength in units of 32 lines, [2] the height of the vertical wave in lines, [3] the
    // period of the phase.
    for (float& value : m_values)
        value = stream.ReadF32();
    for (float& value : m_amplitudes)
        value = stream.ReadF32();
    for (float& value : m_frequencies)
        value = stream.ReadF32();
}

void TVHeatDistortion::AllocateBuffers(std::uint32_t lines)
{
    m_lines = lines;
    for (auto& buffer : m_buffers)
        buffer.assign(std::size_t{lines} + 8, 0);
}

void TVHeatDistortion::FreeBuffers()
{
    m_lines = 0;
    for (auto& buffer : m_buffers) {
        buffer.clear();
        buffer.shrink_to_fit();
    }
}

// Keeps the phase within one period and derives the angle from it. With period 4, phase 3.5 and a
// step of 1 the phase becomes 0.5 and the angle an eighth of a turn.
void TVHeatDistortion::Advance(double dt)
{
    const double period = m_values[3];
    // Written as a negated comparison so that a NaN period is caught too; the waves then stand
    // still at angle 0.
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(dt)) {
        m_phase = m_angle = 0;
        return;
    }
    m_phase = std::fmod(m_phase + dt, period);
    // fmod keeps the sign of its first operand, so a negative step needs folding back into the
    // period.
    if (m_phase < 0)
        m_phase += period;
    m_angle = m_phase / period * kTwoPi;
}

// Fills the line tables for the angle Advance left behind, for no more lines than AllocateBuffers
// made room for.
void TVHeatDistortion::ComputeLines(std::uint32_t height)
{
    const std::uint32_t lines = std::min(height, m_lines);
    const double gain = m_values[0];
    double wavelength = 32.0 * m_values[1];
    // A wavelength that is zero, negative or not finite falls back to 32 lines, which keeps the
    // division below defined.
    if (!(wavelength > 0) || !std::isfinite(wavelength))
        wavelength = 32.0;
    const double vertical = m_values[2];
    for (std::uint32_t y = 0; y < lines; ++y) {
        const double along = kTwoPi * y / wavelength;
        double total = 0;
        for (std::size_t i = 0; i < kWaves; ++i) {
            const double share = gain * m_amplitudes[i] *
                                 std::sin(static_cast<double>(i + 1) * m_angle + along * m_frequencies[i]);
            m_buffers[2 + i][y] = ToShift(share);
            total += share;
        }
        // The sum is rounded once, not added up from rounded shares: 0.4 and 0.4 would each round
        // to 0, but together give 1.
        m_buffers[kShiftBuffer][y] = ToShift(total);
        m_buffers[kLineBuffer][y] = ToShift(vertical * std::sin(m_angle + along));
    }
}

// --- TVHeatPatchSet ---------------------------------------------------------------------------------------

TVHeatPatchSet::TVHeatPatchSet(TVPanoramaContext& context, TVClassRegistry& registry)
    : TVBase(registry.Events()), m_context(context), m_registry(registry)
{
    for (std::uint32_t face = 0; face < m_buffers.size(); ++face)
        m_buffers[face].face = face;
    // These pointers aim into the set's own array, so they hold only while the set stays where it
    // is. Faces 4 and 5 get none here.
    m_buffers[0].neighbours = {&m_buffers[3], &m_buffers[2]};
    m_buffers[1].neighbours = {&m_buffers[2], &m_buffers[3]};
    m_buffers[2].neighbours = {&m_buffers[0], &m_buffers[1]};
    m_buffers[3].neighbours = {&m_buffers[1], &m_buffers[0]};
}

TVHeatPatchSet::~TVHeatPatchSet() = default;

void TVHeatPatchSet::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    const std::uint32_t stateCount = stream.ReadU32();
    stream.RequireRecords(stateCount, 4);
    for (std::uint32_t i = 0; i < stateCount; ++i)
        m_stateNames.push_back(ReadCryptedString(stream));
    m_rate = stream.ReadF32();
    m_archive = ReadCryptedString(stream);
    const std::uint32_t childCount = stream.ReadU32();
    stream.RequireRecords(childCount, 4);
    for (std::uint32_t i = 0; i < childCount; ++i) {
        TVBase* child = m_registry.ReadDataEntry(stream, Children(), this);
        // With several children of one kind, the last one read is used.
        if (auto* distortion = dynamic_cast<TVHeatDistortion*>(child))
            m_distortion = distortion;
        else if (auto* settings = dynamic_cast<TVHeatSettings*>(child))
            m_settings = settings;
    }
    // Must come before the flags are read, which are stored into the blocks the face files bring.
    LoadFaceFiles();
    for (std::uint32_t face = 0; face < 6; ++face) {
        // Read for all six faces, even one without a patch, so that the stream stays in step.
        const std::uint8_t flag = stream.ReadU8();
        for (TVHeatFacePatch& patch : m_patches)
            if (patch.face == face)
                for (TVHeatBlock& block : patch.blocks)
                    block.faceFlag = flag;
    }
}

void TVHeatPatchSet::LoadFaceFiles()
{
    m_patches.clear();
    if (m_archive.empty())
        return;
    TM4BFileSystem& files = m_registry.Files();
    // A folder of the set's own: unmounting it touches nothing anyone else
    // mounted.
    m_mountFolder = "/loading/heat_" + std::to_string(m_context.NextMountSerial());
    files.ForceFolder(m_mountFolder);
    files.Unmount(m_mountFolder);
    // On a failed mount the set stays without patches, and Apply then does nothing.
    if (!files.MountInternal(NodeItemPath(m_archive), m_mountFolder))
        return;
    for (std::string_view file : kFaceFiles) {
        const std::string path = m_mountFolder + "/" + std::string(file);
        const TM4BItem* item = files.FindItem(path);
        if (!item)
            continue;
        TVStream stream = TM4BFileSystem::OpenItem(*item, path);
        // A damaged file costs only its own patch: bad values come back as a reason, a truncated
        // stream as an exception, and both are logged before the next file is tried.
        try {
            std::string error;
            if (std::optional<TVHeatFacePatch> patch = ReadHeatFacePatch(stream, error))
                m_patches.push_back(std::move(*patch));
            else
                TVLog::WarningLine("Heat patches \"" + path + "\" are skipped: " + error);
        } catch (const TVStreamError& e) {
            TVLog::WarningLine("Error loading heat patches \"" + path + "\": " + e.what());
        }
    }
    files.Unmount(m_mountFolder);
}

bool TVHeatPatchSet::MatchesState(std::string_view name) const
{
    return name == Name() || std::find(m_stateNames.begin(), m_stateNames.end(), name) != m_stateNames.end();
}

void TVHeatPatchSet::Apply(TVCubeNode& cube)
{
    // The earlier cube's tiles must be redrawn from the old buffers before these are filled anew,
    // or the decoding below could pick up distorted pixels.
    if (m_applied)
        Remove();
    if (m_patches.empty())
        return;
    // Every face's lines must fit, not only the first record's.
    std::uint32_t lines = 0;
    for (const TVHeatFacePatch& patch : m_patches)
        lines = std::max(lines, patch.height);
    if (m_distortion)
        m_distortion->AllocateBuffers(lines);
    std::array<bool, 6> setUp{};
    for (TVHeatFacePatch& patch : m_patches) {
        TVHeatFaceBuffer& buffer = m_buffers[patch.face];
        // Two patches may share a face and its buffer if their sizes agree. One of another size is
        // skipped, as setting the buffer up again would throw away the blocks already decoded.
        if (setUp[patch.face] && (buffer.Width() != patch.width || buffer.Height() != patch.height)) {
            TVLog::WarningLine("Heat patches \"" + Name() + "\": two sizes for face " + std::to_string(patch.face) +
                               "; the second is skipped");
            continue;
        }
        if (!setUp[patch.face]) {
            buffer.Reset();
            buffer.SetUp(patch.width, patch.height, patch.tileWidth, patch.tileHeight);
            setUp[patch.face] = true;
        }
        patch.cubeFace = cube.GetFace(patch.face);
        for (TVHeatBlock& block : patch.blocks) {
            block.column = block.x / patch.tileWidth;
            block.tileRow = block.y / patch.tileHeight;
            const TVCubeFace* face = patch.cubeFace;
            // The cube's slicing comes from elsewhere than the patch file, so the file may name a
            // tile the face does not have; such a block gets no tile and is not drawn.
            block.tile = face && block.column < face->SlicingX() && block.tileRow < face->SlicingY()
                             ? face->GetTile(block.column, block.tileRow)
                             : nullptr;
            auto* image = block.tile ? dynamic_cast<TVImageTexture*>(block.tile->FirstTexture()) : nullptr;
            // Drawing addresses 32-bit pixels and takes the tile's corner as column x tile width,
            // so the picture must have exactly that format and size. Column 2 of 256-wide tiles
            // starts at 512.
            if (image && (image->BytesPerPixel() != 4 || image->Width() != patch.tileWidth ||
                          image->Height() != patch.tileHeight)) {
                TVLog::WarningLine("Heat patches \"" + Name() + "\": the picture of tile " +
                                   block.tile->TileName() + " does not take them");
                image = nullptr;
            }
            block.texture = TVTextureRef<TVTexture>(image);
            gfx::LockedRect locked;
            if (image && image->Lock(locked, gfx::Lock::ReadOnly)) {
                const TVPixelTarget picture{static_cast<std::byte*>(locked.bits), locked.pitch, image->Width(),
                                            image->Height()};
                DecodeHeatBlock(block, buffer, &picture, block.column * patch.tileWidth,
                                block.tileRow * patch.tileHeight);
                image->Unlock();
            } else {
                DecodeHeatBlock(block, buffer, nullptr, 0, 0);
            }
            block.decoded = true;
        }
    }
    m_elapsed = 0;
    m_applied = true;
}

// Puts undistorted pixels back into the blocks that were drawn, then drops every tie to the cube.
// The redraw needs both the block's texture and the face buffer, so it comes before they are
// cleared. Callers pass false when the tiles must not be touched.
void TVHeatPatchSet::Remove(bool restore)
{
    for (TVHeatFacePatch& patch : m_patches) {
        for (TVHeatBlock& block : patch.blocks) {
            if (restore && block.drawn)
                RestoreBlock(patch, block);
            block.tile = nullptr;
            block.texture = {};
            block.decoded = false;
            block.drawn = false;
        }
        patch.cubeFace = nullptr;
    }
    for (TVHeatFaceBuffer& buffer : m_buffers)
        buffer.Reset();
    if (m_distortion)
        m_distortion->FreeBuffers();
    m_applied = false;
}

// The phase advances on every update, but the tiles are redrawn only at the set's rate. At rate 10
// with steps of 0.04 the elapsed time reaches 0.12 on the third update, past 0.1, and starts again
// from zero.
void TVHeatPatchSet::Update()
{
    if (!m_applied || !m_distortion || !m_distortion->Shown())
        return;
    const double dt = m_context.Services().clock ? m_context.Services().clock->Step() : 0.0;
    m_elapsed += dt;
    m_distortion->Advance(dt);
    // A rate that is not positive never comes round.
    if (!(m_rate > 0) || !std::isfinite(m_rate) || m_elapsed < 1.0 / m_rate)
        return;
    m_elapsed = 0;
    // With water switched off the tiles keep what was drawn last, while the phase runs on.
    if (m_context.WaterEnabled())
        Redraw();
}

void TVHeatPatchSet::Redraw()
{
    if (!m_applied)
        return;
    ++m_redraws;
    for (TVHeatFacePatch& patch : m_patches) {
        if (!patch.cubeFace || !patch.cubeFace->InView())
            continue;
        // The patches share one set of line tables, so they are computed for this face's height
        // just before its blocks are drawn.
        if (m_distortion)
            m_distortion->ComputeLines(patch.height);
        for (TVHeatBlock& block : patch.blocks)
            if (block.tile && block.tile->InView() && block.tile->IsVisible())
                DrawBlock(patch, block);
    }
}

void TVHeatPatchSet::DrawBlock(TVHeatFacePatch& patch, TVHeatBlock& block)
{
    auto* image = dynamic_cast<TVImageTexture*>(block.texture.Get());
    gfx::LockedRect locked;
    if (!image || !block.decoded || !image->Lock(locked, gfx::Lock::None))
        return;
    const TVPixelTarget picture{static_cast<std::byte*>(locked.bits), locked.pitch, image->Width(), image->Height()};
    DrawHeatBlock(block, m_buffers[patch.face], m_distortion, picture, block.column * patch.tileWidth,
                  block.tileRow * patch.tileHeight);
    image->Unlock();
    // Set only after a successful lock, so that Remove redraws just the blocks whose pictures were
    // changed.
    block.drawn = true;
    ++m_blocksDrawn;
}

void TVHeatPatchSet::RestoreBlock(const TVHeatFacePatch& patch, TVHeatBlock& block)
{
    auto* image = dynamic_cast<TVImageTexture*>(block.texture.Get());
    gfx::LockedRect locked;
    if (!image || !block.decoded || !image->Lock(locked, gfx::Lock::None))
        return;
    const TVPixelTarget picture{static_cast<std::byte*>(locked.bits), locked.pitch, image->Width(), image->Height()};
    // The null distortion writes the decoded pixels back without shifts.
    DrawHeatBlock(block, m_buffers[patch.face], nullptr, picture, block.column * patch.tileWidth,
                  block.tileRow * patch.tileHeight);
    image->Unlock();
}

// --- TVHeatObject -------------------------------------------------------------------------------------------

TVHeatObject::TVHeatObject(TVPanoramaContext& context, TVClassRegistry& registry)
    : TVBase(registry.Events()), m_context(context), m_registry(registry)
{
    SetPathContainer(true);
}

TVHeatObject::~TVHeatObject()
{
    // No texture is locked here; the tiles keep the pixels drawn last.
    if (m_current)
        m_current->Remove(false);
    m_current = nullptr;
}

void TVHeatObject::LoadFromStream(TVStream& stream)
{
    stream.Skip(4);
    SetName(ReadCryptedString(stream));
    m_targetName = ReadCryptedString(stream);
    m_mode = stream.ReadU8();
    m_valueA = stream.ReadF32();
    m_valueB = stream.ReadF32();
    const std::uint32_t childCount = stream.ReadU32();
    stream.RequireRecords(childCount, 4);
    for (std::uint32_t i = 0; i < childCount; ++i)
        m_registry.ReadDataEntry(stream, Children(), this);
    // Once listed in the scene, the object can be reached when the cube's state changes.
    m_registry.Scene().HeatObjects().AddReference(*this);
    FindTarget();
    // The cube may have taken its layer before this object was loaded, so the object catches up
    // here; its children must have been read by then.
    if (m_target && m_target->CurrentLayer())
        SelectPatchSet(m_target->CurrentLayer()->Name());
}

// Looks among the scene's cube nodes by name first and then takes the name as a path. A target
// already found is kept, so the destroy subscription is made once per target.
void TVHeatObject::FindTarget()
{
    if (m_target)
        return;
    TVCubeNode* found = nullptr;
    for (TVBase* object : m_registry.Scene().CubeNodes())
        if (object->Name() == m_targetName && (found = dynamic_cast<TVCubeNode*>(object)) != nullptr)
            break;
    if (!found)
        found = dynamic_cast<TVCubeNode*>(m_registry.Scene().ResolvePath(m_targetName));
    if (!found)
        return;
    m_target = found;
    found->SubscribeDestroy<&TVHeatObject::OnTargetDestroyed>(this);
}

void TVHeatObject::OnTargetDestroyed()
{
    // The cube's tiles are gone already: only let go of them.
    if (m_current)
        m_current->Remove(false);
    m_current = nullptr;
    m_target = nullptr;
}

void TVHeatObject::SelectPatchSet(std::string_view stateName)
{
    // The old set restores its tiles before the new one decodes them, since both may cover the
    // same picture.
    if (m_current)
        m_current->Remove();
    m_current = nullptr;
    // Tried again on each selection, because the cube may not have existed when this object was
    // loaded.
    FindTarget();
    if (!m_target)
        return;
    // When several sets match, the last one is current; only it is applied.
    TVHeatPatchSet* chosen = nullptr;
    for (TVBase* child : Children())
        if (auto* set = dynamic_cast<TVHeatPatchSet*>(child); set && set->MatchesState(stateName))
            chosen = set;
    if (!chosen)
        return;
    m_current = chosen;
    chosen->Apply(*m_target);
}

void TVHeatObject::Update()
{
    // While the object is hidden, its set's phase stands still as well.
    if (Shown() && m_current)
        m_current->Update();
}

}  // namespace vt
