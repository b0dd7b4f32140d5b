/*
 * Gives a stand-alone depth-stencil surface its GL renderbuffer and frees it again; the other
 * kinds only carry a description and an optional container.
 */
#include "platform/gfx/surface.h"

#include <epoxy/gl.h>

namespace vt::gfx {

Surface::Surface(Device& device, SurfaceKind kind, const SurfaceDesc& desc, Texture* container)
    : DeviceChild(device), m_kind(kind), m_desc(desc), m_container(container)
{
    if (kind != SurfaceKind::DepthStencil)
        return;
    glGenRenderbuffers(1, &m_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    const GLenum internal = desc.format == Format::D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(desc.width),
                          static_cast<GLsizei>(desc.height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

Surface::~Surface()
{
    // Without a device no GL call is made. ReleaseGl zeroes the name, so running it twice deletes
    // once.
    if (GetDevice())
        ReleaseGl();
}

void Surface::ReleaseGl()
{
    if (m_renderbuffer)
        glDeleteRenderbuffers(1, &m_renderbuffer);
    m_renderbuffer = 0;
}

}  // namespace vt::gfx
