#include "render/texture/render_target.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "core/log.h"

namespace vt {

namespace {

std::string SizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// --- TVRenderTargetContext ------------------------------------------------------

TVRenderTargetContext::TVRenderTargetContext(gfx::Device& device, TVTransformState& transform,
                                             TVScreenSize* screenSize)
    : m_device(device), m_transform(transform), m_screenSize(screenSize)
{
    if (m_screenSize != nullptr)
        m_screenSize->Subscribe<&TVRenderTargetContext::OnScreenSizeChanged>(this);
}

TVRenderTargetContext::~TVRenderTargetContext()
{
    assert(m_targets.empty() && "render targets outlive their context");
    if (m_screenSize != nullptr)
        m_screenSize->Unsubscribe<&TVRenderTargetContext::OnScreenSizeChanged>(this);
}

void TVRenderTargetContext::Register(TVRenderTarget& target)
{
    if (!m_screenRecorded) {
        // The first target measures the screen; the change event keeps the
        // size from then on.
        m_screenRecorded = true;
        if (m_screenSize != nullptr && m_screenSize->Width() != 0 && m_screenSize->Height() != 0) {
            m_screenWidth = m_screenSize->Width();
            m_screenHeight = m_screenSize->Height();
        } else if (const gfx::Surface* backBuffer = m_device.GetBackBuffer()) {
            m_screenWidth = backBuffer->GetDesc().width;
            m_screenHeight = backBuffer->GetDesc().height;
        }
        m_currentWidth = m_screenWidth;
        m_currentHeight = m_screenHeight;
        m_transform.SetPixelOffset(m_screenWidth, m_screenHeight);
    }
    m_targets.push_back(&target);
}

void TVRenderTargetContext::Unregister(TVRenderTarget& target)
{
    std::erase(m_targets, &target);
}

void TVRenderTargetContext::UseSize(std::uint32_t width, std::uint32_t height)
{
    if (width == m_currentWidth && height == m_currentHeight)
        return;
    m_currentWidth = width;
    m_currentHeight = height;
    m_transform.SetPixelOffset(width, height);
}

void TVRenderTargetContext::OnScreenSizeChanged(std::uint32_t width, std::uint32_t height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    if (!m_screenRecorded)
        return;
    // Drawing into a target keeps that target's offset; the outermost
    // EndRender returns to the new screen size.
    if (m_active.empty())
        UseSize(width, height);
    // A follower may not be remade while drawn into: its request waits for
    // its next BeginRender. The list is copied as a follower's owner could
    // react to the change by dropping a target.
    const std::vector<TVRenderTarget*> targets = m_targets;
    for (TVRenderTarget* target : targets) {
        if (target->m_followsScreen) {
            target->SetWidth(width);
            target->SetHeight(height);
        }
    }
}

// --- TVRenderTarget -----------------------------------------------------------------

TVRenderTarget::TVRenderTarget(TVRenderTargetContext& context) : TVTexture(&context.Device()), m_context(context)
{
    m_context.Register(*this);
}

TVRenderTarget::~TVRenderTarget()
{
    EndRender();
    m_context.Unregister(*this);
}

void TVRenderTarget::MarkSizeOrFormatChanged()
{
    m_textureDirty = true;
    // The depth surface must match the colour surface's size. A target that
    // wanted depth but could not make it also tries again.
    if (m_hasDepth)
        m_depthDirty = true;
}

void TVRenderTarget::SetWidth(std::uint32_t width)
{
    if (width != m_width)
        MarkSizeOrFormatChanged();
    m_requestedWidth = width;
}

void TVRenderTarget::SetHeight(std::uint32_t height)
{
    if (height != m_height)
        MarkSizeOrFormatChanged();
    m_requestedHeight = height;
}

void TVRenderTarget::SetFormat(gfx::Format format)
{
    if (format != m_format)
        MarkSizeOrFormatChanged();
    m_requestedFormat = format;
}

void TVRenderTarget::SetDepthBuffer(bool wanted)
{
    if (m_depthDirty || wanted != m_hasDepth)
        m_depthDirty = true;
    m_depthWanted = wanted;
}

void TVRenderTarget::SetFollowsScreenSize(bool follow)
{
    m_followsScreen = follow;
    if (follow) {
        SetWidth(m_context.ScreenWidth());
        SetHeight(m_context.ScreenHeight());
    }
}

TVTextureRef<TVRenderTarget> MakeScreenColourTarget(TVRenderTargetContext& context)
{
    auto target = MakeResource<TVRenderTarget>(context);
    target->SetFormat(gfx::Format::A8R8G8B8);
    target->SetDepthBuffer(false);
    target->SetFollowsScreenSize(true);
    return target;
}

void TVRenderTarget::Recreate()
{
    if (m_active)
        return;
    gfx::Device& device = m_context.Device();
    if (m_textureDirty) {
        m_textureDirty = false;
        m_texture.reset();
        m_width = m_requestedWidth;
        m_height = m_requestedHeight;
        m_format = m_requestedFormat;
        m_alpha = gfx::HasAlpha(m_format) ? 1 : 0;
        m_bitsPerPixel = static_cast<std::uint8_t>(gfx::BytesPerPixel(m_format) * 8);
        m_texture = device.CreateTexture(m_width, m_height, 1, gfx::Usage::RenderTarget, m_format, gfx::Pool::Default);
        if (!m_texture) {
            TVLog::ErrorLine("Render target: a target of " + SizeText(m_width, m_height) + " in format " +
                             std::to_string(gfx::Value(m_format)) + " cannot be created");
        }
    }
    if (m_depthDirty) {
        m_depthDirty = false;
        m_hasDepth = m_depthWanted;
        m_depth.reset();
        if (m_hasDepth) {
            // As deep as the back buffer's own depth-stencil surface.
            const gfx::Surface* automatic = device.GetAutoDepthStencilSurface();
            const gfx::Format format = automatic ? automatic->GetDesc().format : gfx::Format::D24S8;
            m_depth = device.CreateDepthStencilSurface(m_width, m_height, format);
            if (!m_depth) {
                TVLog::ErrorLine("Render target: a depth surface of " + SizeText(m_width, m_height) +
                                 " cannot be created");
            }
        }
    }
}

bool TVRenderTarget::Usable() const { return m_texture && (!m_hasDepth || m_depth); }

bool TVRenderTarget::BeginRender()
{
    if (m_active)
        return true;
    Recreate();
    if (!Usable())
        return false;
    gfx::Device& device = m_context.Device();
    gfx::Surface* const colour = m_texture->GetSurfaceLevel(0);
    gfx::Surface* const savedColour = device.GetRenderTarget(0);
    if (!device.SetRenderTarget(0, colour))
        return false;
    m_savedColour = savedColour;
    gfx::Surface* const depth = device.GetDepthStencilSurface();
    if (m_hasDepth) {
        m_savedDepth = depth;
        device.SetDepthStencilSurface(m_depth.get());
    } else if (depth != nullptr && (depth->GetDesc().width < m_width || depth->GetDesc().height < m_height)) {
        // A target without depth of its own shares the depth surface in use,
        // as long as that covers it; a smaller one would cut the drawing to
        // its own size, so the target is drawn without depth instead.
        m_savedDepth = depth;
        m_depthDetached = true;
        device.SetDepthStencilSurface(nullptr);
    }
    m_active = true;
    m_savedWidth = m_context.CurrentWidth();
    m_savedHeight = m_context.CurrentHeight();
    m_context.m_active.push_back(this);
    m_context.UseSize(m_width, m_height);
    return true;
}

void TVRenderTarget::Restore()
{
    gfx::Device& device = m_context.Device();
    device.SetRenderTarget(0, m_savedColour);
    if (m_hasDepth || m_depthDetached)
        device.SetDepthStencilSurface(m_savedDepth);
    m_savedColour = nullptr;
    m_savedDepth = nullptr;
    m_depthDetached = false;
    m_active = false;
}

void TVRenderTarget::EndRender()
{
    if (!m_active)
        return;
    std::vector<TVRenderTarget*>& stack = m_context.m_active;
    // Targets begun inside this one end first, innermost first, so that each
    // puts back a surface that still exists.
    while (!stack.empty()) {
        TVRenderTarget* target = stack.back();
        stack.pop_back();
        target->Restore();
        if (stack.empty())
            m_context.UseSize(m_context.ScreenWidth(), m_context.ScreenHeight());
        else
            m_context.UseSize(target->m_savedWidth, target->m_savedHeight);
        if (target == this)
            break;
    }
}

}  // namespace vt
