/*
 * Keeps a CPU-side copy of the GL context's state and drops calls that would set what is already
 * set. A setter compares the wanted value with the copy, returns on a match, and otherwise updates
 * the copy and calls GL. This holds only while the copy agrees with the context: after GL calls
 * that bypass this class, Invalidate or the matching Forget method must run before the setters are
 * relied on again. Unknown entries match no ordinary value, so the next setter call reaches GL.
 */
#include "platform/gfx/gl_state.h"

#include <epoxy/gl.h>

namespace vt::gfx {

namespace {

// Maps a capability to its slot in m_capabilities; -1 marks one that is not cached.
int CapabilityIndex(std::uint32_t capability)
{
    switch (capability) {
    case GL_BLEND:
        return 0;
    case GL_DEPTH_TEST:
        return 1;
    case GL_STENCIL_TEST:
        return 2;
    case GL_CULL_FACE:
        return 3;
    case GL_SCISSOR_TEST:
        return 4;
    default:
        return -1;
    }
}

GLenum Face(int face) { return face == 0 ? GL_FRONT : GL_BACK; }

}  // namespace

void GlState::Invalidate()
{
    // Slots hold 0 for off and 1 for on, so 2 equals neither and forces the next call through.
    m_capabilities.fill(2);
    m_blendFunc.fill(kUnknown);
    m_blendEquation.fill(kUnknown);
    m_blendColorKnown = false;
    m_depthFunc = kUnknown;
    m_depthMask = kUnknown;
    // GL depth ranges lie in 0..1, so -1 cannot match a normal request.
    m_depthNear = m_depthFar = -1;
    m_stencilFuncKnown = {false, false};
    for (auto& op : m_stencilOp)
        op.fill(kUnknown);
    // Any 32-bit mask is legal, so no value could mean unknown; a separate flag does. The blend
    // colour, stencil function, scissor and viewport use flags too.
    m_stencilWriteMaskKnown = false;
    m_cullFace = m_frontFace = m_polygonMode = m_colorMask = kUnknown;
    m_scissorKnown = m_viewportKnown = false;
    m_program = m_vao = m_arrayBuffer = m_drawFramebuffer = m_activeUnit = kUnknown;
    m_textures.fill(kUnknown);
    m_samplers.fill(kUnknown);
}

void GlState::SetCapability(std::uint32_t capability, bool on)
{
    const int index = CapabilityIndex(capability);
    const std::uint8_t wanted = on ? 1 : 0;
    if (index >= 0 && m_capabilities[static_cast<std::size_t>(index)] == wanted)
        return;
    if (index >= 0)
        m_capabilities[static_cast<std::size_t>(index)] = wanted;
    // An uncached capability gets here on every call, even when its state does not change.
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void GlState::BlendFunc(std::uint32_t src, std::uint32_t dst, std::uint32_t srcAlpha, std::uint32_t dstAlpha)
{
    const std::array<std::uint32_t, 4> wanted{src, dst, srcAlpha, dstAlpha};
    if (wanted == m_blendFunc)
        return;
    m_blendFunc = wanted;
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}

void GlState::BlendEquation(std::uint32_t rgb, std::uint32_t alpha)
{
    const std::array<std::uint32_t, 2> wanted{rgb, alpha};
    if (wanted == m_blendEquation)
        return;
    m_blendEquation = wanted;
    glBlendEquationSeparate(rgb, alpha);
}

void GlState::BlendColor(std::uint32_t argb)
{
    if (m_blendColorKnown && m_blendColor == argb)
        return;
    m_blendColorKnown = true;
    m_blendColor = argb;
    // Takes one byte of the ARGB value and scales it to 0..1. For 0x80FF0000, shift 16 gives red
    // 255/255 = 1.0 and shift 24 gives alpha 128/255, about 0.502.
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    glBlendColor(channel(16), channel(8), channel(0), channel(24));
}

void GlState::DepthFunc(std::uint32_t func)
{
    if (m_depthFunc == func)
        return;
    m_depthFunc = func;
    glDepthFunc(func);
}

void GlState::DepthMask(bool on)
{
    if (m_depthMask == static_cast<std::uint32_t>(on))
        return;
    m_depthMask = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlState::DepthRange(float nearZ, float farZ)
{
    if (m_depthNear == nearZ && m_depthFar == farZ)
        return;
    m_depthNear = nearZ;
    m_depthFar = farZ;
    glDepthRange(nearZ, farZ);
}

void GlState::StencilFunc(int face, std::uint32_t func, std::int32_t ref, std::uint32_t mask)
{
    // The face indexes the per-face arrays unchecked, so it must be 0 for front or 1 for back.
    const auto f = static_cast<std::size_t>(face);
    // The cast only lets the reference share an array with the other two values; GL still receives
    // the signed one.
    const std::array<std::uint32_t, 3> wanted{func, static_cast<std::uint32_t>(ref), mask};
    if (m_stencilFuncKnown[f] && m_stencilFunc[f] == wanted)
        return;
    m_stencilFuncKnown[f] = true;
    m_stencilFunc[f] = wanted;
    glStencilFuncSeparate(Face(face), func, ref, mask);
}

void GlState::StencilOp(int face, std::uint32_t fail, std::uint32_t zfail, std::uint32_t pass)
{
    const auto f = static_cast<std::size_t>(face);
    const std::array<std::uint32_t, 3> wanted{fail, zfail, pass};
    if (m_stencilOp[f] == wanted)
        return;
    m_stencilOp[f] = wanted;
    glStencilOpSeparate(Face(face), fail, zfail, pass);
}

void GlState::StencilWriteMask(std::uint32_t mask)
{
    if (m_stencilWriteMaskKnown && m_stencilWriteMask == mask)
        return;
    m_stencilWriteMaskKnown = true;
    m_stencilWriteMask = mask;
    glStencilMask(mask);
}

void GlState::CullFace(std::uint32_t face)
{
    if (m_cullFace == face)
        return;
    m_cullFace = face;
    glCullFace(face);
}

void GlState::FrontFace(std::uint32_t winding)
{
    if (m_frontFace == winding)
        return;
    m_frontFace = winding;
    glFrontFace(winding);
}

void GlState::PolygonMode(std::uint32_t mode)
{
    if (m_polygonMode == mode)
        return;
    m_polygonMode = mode;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlState::ColorMask(std::uint32_t rgbaBits)
{
    if (m_colorMask == rgbaBits)
        return;
    m_colorMask = rgbaBits;
    // Bits 0 to 3 enable red, green, blue and alpha: 7 writes colour and leaves the alpha channel
    // alone.
    glColorMask(rgbaBits & 1 ? GL_TRUE : GL_FALSE, rgbaBits & 2 ? GL_TRUE : GL_FALSE, rgbaBits & 4 ? GL_TRUE : GL_FALSE,
                rgbaBits & 8 ? GL_TRUE : GL_FALSE);
}

void GlState::Scissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    const std::array<std::int32_t, 4> wanted{x, y, width, height};
    if (m_scissorKnown && m_scissor == wanted)
        return;
    m_scissorKnown = true;
    m_scissor = wanted;
    glScissor(x, y, width, height);
}

void GlState::Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    const std::array<std::int32_t, 4> wanted{x, y, width, height};
    if (m_viewportKnown && m_viewport == wanted)
        return;
    m_viewportKnown = true;
    m_viewport = wanted;
    glViewport(x, y, width, height);
}

void GlState::UseProgram(std::uint32_t program)
{
    if (m_program == program)
        return;
    m_program = program;
    glUseProgram(program);
}

void GlState::BindVertexArray(std::uint32_t vao)
{
    if (m_vao == vao)
        return;
    m_vao = vao;
    // The GL_ARRAY_BUFFER binding is not part of a vertex array object, so m_arrayBuffer stays
    // valid across this switch.
    glBindVertexArray(vao);
}

void GlState::BindArrayBuffer(std::uint32_t buffer)
{
    if (m_arrayBuffer == buffer)
        return;
    m_arrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::BindDrawFramebuffer(std::uint32_t framebuffer)
{
    if (m_drawFramebuffer == framebuffer)
        return;
    m_drawFramebuffer = framebuffer;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GlState::ActiveUnit(std::uint32_t unit)
{
    if (m_activeUnit == unit)
        return;
    m_activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
}

// Tracks one GL_TEXTURE_2D binding per unit. On a match it returns without touching the active
// unit, so callers cannot assume that `unit` is active afterwards.
void GlState::BindTexture(std::uint32_t unit, std::uint32_t texture)
{
    if (m_textures[unit] == texture)
        return;
    // glBindTexture acts on the active unit, so the unit has to be selected first.
    ActiveUnit(unit);
    m_textures[unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::BindSampler(std::uint32_t unit, std::uint32_t sampler)
{
    if (m_samplers[unit] == sampler)
        return;
    m_samplers[unit] = sampler;
    // glBindSampler takes the unit itself, so the active unit is left alone.
    glBindSampler(unit, sampler);
}

void GlState::BindTextureForUpload(std::uint32_t texture)
{
    BindTexture(kUploadUnit, texture);
    // BindTexture skips the unit switch when the texture is already bound there; without this line
    // an upload could then write to another unit's texture.
    ActiveUnit(kUploadUnit);
}

// For use when a texture is deleted. GL may hand the same name out again, and a stale entry would
// make BindTexture skip binding the new texture. One texture can sit in several units, so the
// whole array is searched.
void GlState::ForgetTexture(std::uint32_t texture)
{
    for (auto& t : m_textures)
        if (t == texture)
            t = kUnknown;
}

void GlState::ForgetFramebuffer(std::uint32_t framebuffer)
{
    if (m_drawFramebuffer == framebuffer)
        m_drawFramebuffer = kUnknown;
}

void GlState::ForgetProgram(std::uint32_t program)
{
    if (m_program == program)
        m_program = kUnknown;
}

// Makes the next UseProgram call glUseProgram even for the program that was current, whichever
// that was.
void GlState::ForgetCurrentProgram() { m_program = kUnknown; }

void GlState::ForgetBuffer(std::uint32_t buffer)
{
    if (m_arrayBuffer == buffer)
        m_arrayBuffer = kUnknown;
}

}  // namespace vt::gfx
