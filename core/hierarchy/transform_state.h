#pragma once
// The one path by which world, view, projection and texture matrices reach the
// device. It keeps the last matrix of each kind (so readers never touch the
// device) and hands every change to the sink the graphics device fills.

#include <array>
#include <cstdint>

#include "core/math/math_matrix.h"

namespace vt {

// The device's transform-state codes.
enum class TVTransformKind : std::uint32_t {
    View = 2,
    Projection = 3,
    Texture0 = 16,  // Texture0 + stage, stages 0..7
    World = 256,
};

constexpr TVTransformKind TextureTransformKind(std::uint32_t stage)
{
    return static_cast<TVTransformKind>(static_cast<std::uint32_t>(TVTransformKind::Texture0) + stage);
}

// Filled by the graphics device: receives each matrix as stored (row-major,
// row vectors from the left).
class TVTransformSink {
public:
    virtual ~TVTransformSink() = default;
    virtual void SetTransform(TVTransformKind kind, const Matrix& matrix) = 0;
};

class TVTransformState {
public:
    static constexpr std::uint32_t kTextureStages = 8;

    TVTransformState() { Reset(); }

    // Not owned; nullptr while no device exists (matrices are then only stored).
    void SetSink(TVTransformSink* sink) { m_sink = sink; }

    void SetWorld(const Matrix& m);
    void SetView(const Matrix& m);
    // Everything but m20 and m21, which hold the pixel offset.
    void SetProjection(const Matrix& m);
    // Stages 0..7 only; other stages are ignored.
    void SetTextureTransform(std::uint32_t stage, const Matrix& m);
    // Identity everywhere, without telling the device.
    void Reset();

    // How much of the classic half-pixel offset SetPixelOffset puts into the
    // projection: 1 for a device whose pixel centres sit on integer
    // coordinates, 0 (the default) for ours, whose centres need none.
    void SetPixelOffsetScale(float scale) { m_pixelOffsetScale = scale; }
    float PixelOffsetScale() const { return m_pixelOffsetScale; }
    // Stores the offset for a back buffer of this size in the projection and
    // sets the projection on the device again.
    void SetPixelOffset(std::uint32_t width, std::uint32_t height);

    const Matrix& World() const { return m_world; }
    const Matrix& View() const { return m_view; }
    const Matrix& Projection() const { return m_projection; }
    // Stages 0..7.
    const Matrix& TextureTransform(std::uint32_t stage) const { return m_texture.at(stage); }

private:
    void Send(TVTransformKind kind, const Matrix& m);

    TVTransformSink* m_sink = nullptr;
    Matrix m_world;
    Matrix m_view;
    Matrix m_projection;
    std::array<Matrix, kTextureStages> m_texture{};
    float m_pixelOffsetScale = 0;
};

}  // namespace vt
