/*
 * Forwards a matrix to the graphics device, copying it element by element into the device's matrix
 * type and casting the kind straight to the device's transform state.
 */
#include "render/frame/transform_device_adapter.h"

#include "platform/gfx/device.h"

namespace vt {

// The cast in SetTransform relies on these equal numbers. If either enum changes, the build stops
// here instead of a matrix landing in the wrong slot.
static_assert(static_cast<std::uint32_t>(TVTransformKind::View) == gfx::Value(gfx::TransformState::View));
static_assert(static_cast<std::uint32_t>(TVTransformKind::Projection) ==
              gfx::Value(gfx::TransformState::Projection));
static_assert(static_cast<std::uint32_t>(TVTransformKind::Texture0) == gfx::Value(gfx::TransformState::Texture0));
static_assert(static_cast<std::uint32_t>(TVTransformKind::World) == gfx::Value(gfx::TransformState::World));

void TVTransformDeviceAdapter::SetTransform(TVTransformKind kind, const Matrix& matrix)
{
    gfx::Matrix4 m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m.at(row, column) = matrix.m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    m_device.SetTransform(static_cast<gfx::TransformState>(static_cast<std::uint32_t>(kind)), m);
}

}  // namespace vt
