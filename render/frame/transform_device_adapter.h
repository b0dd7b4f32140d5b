#pragma once
// Hands the transform state's matrices to the graphics device. Both keep the
// game's layout (row-major, row vectors), so the matrix passes unchanged and
// the kinds share their numbers. The projection arrives with no half-pixel
// offset: this device's pixel centres need none, so the transform state's
// pixel-offset scale stays 0.

#include "core/hierarchy/transform_state.h"

namespace vt {

namespace gfx {
class Device;
}

class TVTransformDeviceAdapter final : public TVTransformSink {
public:
    // The device is not owned and must outlive the adapter.
    explicit TVTransformDeviceAdapter(gfx::Device& device) : m_device(device) {}
    void SetTransform(TVTransformKind kind, const Matrix& matrix) override;

private:
    gfx::Device& m_device;
};

}  // namespace vt
