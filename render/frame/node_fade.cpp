/*
 * Keeps a copy of the back buffer and later lays it over the frame as a quad with a given opacity.
 * The constructor sizes the capture texture and builds the quad once; a changed screen size
 * replaces the texture and drops the picture in it. CaptureFrame has to succeed before DrawFade
 * draws anything. DrawFade lets the effect set the states, then draws the quad through the screen
 * camera and switches back to the view camera.
 */
#include "render/frame/node_fade.h"

#include "core/camera/camera_controller.h"
#include "core/camera/screen_size.h"
#include "core/hierarchy/transform_state.h"
#include "core/log.h"
#include "platform/gfx/device.h"
#include "render/frame/render_state_cache.h"

namespace vt {

bool TVOneStageFadeEffect::BeginPass(std::uint32_t /*pass*/)
{
    using namespace gfx;
    const std::uint32_t modulate = Value(TextureOp::Modulate);
    // The stage calls that follow name no stage, so they rely on their place between ResetStages
    // and NextStage.
    m_cache.ResetStages();
    m_cache.SetColorOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
    m_cache.SetAlphaOp2(TextureArg::Texture, TextureArg::Diffuse, modulate);
    m_cache.SetAddress(Value(TextureAddress::Wrap), Value(TextureAddress::Wrap), Value(TextureAddress::Clamp));
    const std::uint32_t linear = Value(TextureFilter::Linear);
    m_cache.SetFilters(linear, linear, linear);
    m_cache.SetTexCoordIndex(0);
    m_cache.SetTextureTransformFlags(TextureTransformFlags::Count2);
    m_cache.NextStage();

    // With lighting on, the emissive colour alone gives a vertex colour of one, and the vertex
    // alpha comes from the diffuse alpha. The quad's vertices have no normals; black diffuse and
    // specular keep that out of the result. At opacity 0.25 an opaque texel gives 0.25 x old
    // picture + 0.75 x new frame.
    Material material;
    material.emissive = {1, 1, 1, 1};
    material.ambient = {0, 0, 0, 1};
    material.diffuse = {0, 0, 0, m_opacity};
    material.specular = {0, 0, 0, 1};
    material.power = 0;
    m_device.SetMaterial(material);
    m_cache.SetBlend(Value(Blend::SrcAlpha), Value(Blend::InvSrcAlpha), Value(BlendOp::Add));
    // Count2 switches the texture matrix on, so a matrix left by an earlier draw would move the
    // picture; identity keeps the 0 to 1 coordinates.
    m_transforms.SetTextureTransform(0, kIdentityMatrix);
    m_cache.SetLighting(1, true);
    return false;
}

TVNodeFadeRenderer::TVNodeFadeRenderer(gfx::Device& device, TVRenderStateCache& cache, TVTransformState& transforms,
                                       TVCameraController& cameras, TVScreenSize* screen,
                                       std::unique_ptr<TVFadeEffect> effect)
    : m_device(device),
      m_cache(cache),
      m_transforms(transforms),
      m_cameras(cameras),
      m_screen(screen),
      m_effect(std::move(effect))
{
    if (!m_effect)
        m_effect = std::make_unique<TVOneStageFadeEffect>(cache, device, transforms);
    std::uint32_t width = 0, height = 0;
    if (m_screen) {
        width = m_screen->Width();
        height = m_screen->Height();
        // The subscription holds this object's address, which is why the destructor has to end it.
        m_screen->Subscribe<&TVNodeFadeRenderer::OnScreenSizeChanged>(this);
    }
    // One zero side is enough to take both from the back buffer: 800 x 0 is not mixed with the
    // buffer's height.
    if ((width == 0 || height == 0) && device.GetBackBuffer()) {
        width = device.GetBackBuffer()->GetDesc().width;
        height = device.GetBackBuffer()->GetDesc().height;
    }
    MakeCapture(width, height);
    MakeQuad();
}

TVNodeFadeRenderer::~TVNodeFadeRenderer()
{
    if (m_screen)
        m_screen->Unsubscribe<&TVNodeFadeRenderer::OnScreenSizeChanged>(this);
}

void TVNodeFadeRenderer::MakeCapture(std::uint32_t width, std::uint32_t height)
{
    // The old texture goes before the new one is made, and its picture with it. On every early
    // return or failure below the capture stays null, and CaptureFrame and DrawFade then do
    // nothing.
    m_capture.reset();
    m_hasCapture = false;
    if (width == 0 || height == 0 || !m_device.GetBackBuffer())
        return;
    const gfx::Format format = m_device.GetBackBuffer()->GetDesc().format;
    m_capture = m_device.CreateTexture(width, height, 1, gfx::Usage::RenderTarget, format, gfx::Pool::Default);
    if (!m_capture)
        TVLog::ErrorLine("Node transition: the device could not create a capture texture of " +
                         std::to_string(width) + " x " + std::to_string(height));
}

void TVNodeFadeRenderer::MakeQuad()
{
    // The screen camera shows view-space x and y from -1 to 1. The quad lies
    // in front of it, its corners taken through the camera's world matrix so
    // that the picture's top-left texel lands in the screen's top-left corner,
    // wound so that it faces the camera under the default culling.
    const Matrix& world = m_cameras.GetScreenCamera().World();
    auto corner = [&](float x, float y, float u, float v) {
        const Vector3 p = Vec3TransformPoint({x, y, -1}, world);
        return QuadVertex{p.x, p.y, p.z, u, v};
    };
    const QuadVertex topLeft = corner(-1, 1, 0, 0);
    const QuadVertex topRight = corner(1, 1, 1, 0);
    const QuadVertex bottomLeft = corner(-1, -1, 0, 1);
    const QuadVertex bottomRight = corner(1, -1, 1, 1);
    // Two triangles, each counter-clockwise as seen on the screen: top left, bottom left, top
    // right, then top right, bottom left, bottom right.
    m_quad = {topLeft, bottomLeft, topRight, topRight, bottomLeft, bottomRight};

    // The coordinates start at byte 12, after three 4-byte floats; this must match QuadVertex,
    // whose size DrawFade passes as the stride.
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::DeclType::Float3, gfx::DeclMethod::Default, gfx::DeclUsage::Position, 0},
        {0, 12, gfx::DeclType::Float2, gfx::DeclMethod::Default, gfx::DeclUsage::TexCoord, 0},
    };
    m_declaration = m_device.CreateVertexDeclaration(elements);
}

void TVNodeFadeRenderer::OnScreenSizeChanged(std::uint32_t width, std::uint32_t height)
{
    // An unchanged size keeps the texture and the picture already captured.
    if (m_capture && m_capture->Width() == width && m_capture->Height() == height)
        return;
    MakeCapture(width, height);
}

void TVNodeFadeRenderer::CaptureFrame()
{
    if (!m_capture)
        return;
    // A failed copy also clears the flag, so an earlier picture is not shown in its place.
    m_hasCapture = m_device.StretchRect(m_device.GetBackBuffer(), nullptr, m_capture->GetSurfaceLevel(0), nullptr,
                                        gfx::TextureFilter::None);
}

void TVNodeFadeRenderer::DrawFade(float opacity)
{
    if (!m_hasCapture || !m_declaration)
        return;
    m_effect->SetOpacity(opacity);
    m_effect->BeginPass(0);
    // Bound after BeginPass, so whatever the effect may have put in stage 0 gives way to the
    // capture.
    m_device.SetTexture(0, m_capture.get());
    m_cameras.UseScreenCamera();
    // The corners were already taken to world space in MakeQuad; another world matrix would move
    // them a second time.
    m_transforms.SetWorld(kIdentityMatrix);
    m_cache.Apply();
    m_device.SetVertexDeclaration(m_declaration.get());
    m_device.DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 2, m_quad.data(), sizeof(QuadVertex));
    m_cameras.UseViewCamera(false);
}

}  // namespace vt
