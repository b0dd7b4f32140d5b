/*
 * Keeps the current matrices and passes each accepted change to the sink, storing first so that
 * the getters work with no sink attached. SetSink sends nothing by itself, so matrices stored
 * earlier reach a new sink only when set again.
 */
#include "core/hierarchy/transform_state.h"

namespace vt {

void TVTransformState::Send(TVTransformKind kind, const Matrix& m)
{
    if (m_sink != nullptr)
        m_sink->SetTransform(kind, m);
}

void TVTransformState::SetWorld(const Matrix& m)
{
    m_world = m;
    Send(TVTransformKind::World, m_world);
}

void TVTransformState::SetView(const Matrix& m)
{
    m_view = m;
    Send(TVTransformKind::View, m_view);
}

void TVTransformState::SetProjection(const Matrix& m)
{
    const float offsetX = m_projection.m[2][0];
    const float offsetY = m_projection.m[2][1];
    m_projection = m;
    m_projection.m[2][0] = offsetX;
    m_projection.m[2][1] = offsetY;
    Send(TVTransformKind::Projection, m_projection);
}

void TVTransformState::SetTextureTransform(std::uint32_t stage, const Matrix& m)
{
    if (stage >= kTextureStages)
        return;
    m_texture[stage] = m;
    Send(TextureTransformKind(stage), m_texture[stage]);
}

void TVTransformState::Reset()
{
    // The projection's pixel offset is cleared too and has to be set again with SetPixelOffset.
    m_world = kIdentityMatrix;
    m_view = kIdentityMatrix;
    m_projection = kIdentityMatrix;
    m_texture.fill(kIdentityMatrix);
}

void TVTransformState::SetPixelOffset(std::uint32_t width, std::uint32_t height)
{
    // A zero size has no pixels to centre on; the offset then stays as it was.
    if (width == 0 || height == 0)
        return;
    // With scale 1 and 800 x 600 this gives 0.00125 and about -0.00167; with scale 0 both are
    // zero.
    m_projection.m[2][0] = static_cast<float>(m_pixelOffsetScale / static_cast<double>(width));
    m_projection.m[2][1] = static_cast<float>(-m_pixelOffsetScale / static_cast<double>(height));
    Send(TVTransformKind::Projection, m_projection);
}

}  // namespace vt
