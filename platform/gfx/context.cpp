/*
 * Makes a desktop GL 3.3 core context on EGL without a window and gives it an offscreen
 * framebuffer that stands in for the back buffer. Create goes through EGL step by step and stops
 * at the first failure; once the display is initialised, a HeadlessContext owns what has been
 * made, so an early return releases it through the destructor. The back buffer calls need this
 * context to be current on the calling thread, which Create sees to and Resize, Present and
 * Renderer take for granted.
 */
#include "platform/gfx/context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/gfx/gl_check.h"

namespace vt::gfx {

namespace {

// Finds name as a whole word in a space-separated list; a null list counts as empty. A plain
// strstr would also hit a longer name that contains this one, so both neighbours of a hit must be
// a space or an end of the list.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::uint32_t width, std::uint32_t height,
                                                         std::string* error, bool* noDisplay)
{
    if (noDisplay)
        *noDisplay = false;
    // Failures up to eglInitialize mean there is no display and set the flag; later ones go
    // through fail, which leaves it false.
    auto noDisplayAt = [error, noDisplay](const std::string& why) -> std::unique_ptr<HeadlessContext> {
        if (noDisplay)
            *noDisplay = true;
        if (error)
            *error = why;
        return nullptr;
    };
    auto fail = [error](const std::string& why) -> std::unique_ptr<HeadlessContext> {
        if (error)
            *error = why;
        return nullptr;
    };
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(clientExtensions, "EGL_EXT_platform_base"))
        return noDisplayAt("EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");

    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return noDisplayAt("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return noDisplayAt("eglInitialize failed on the surfaceless display");

    // Owned from here on, so the returns below destroy it. With m_context still null the
    // destructor makes no GL call.
    std::unique_ptr<HeadlessContext> context(new HeadlessContext);
    context->m_display = display;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(displayExtensions, "EGL_KHR_surfaceless_context") ||
        !HasExtension(displayExtensions, "EGL_KHR_no_config_context") || !eglBindAPI(EGL_OPENGL_API))
        return fail("the EGL display cannot make a surfaceless desktop GL context");

    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext glContext = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (glContext == EGL_NO_CONTEXT)
        return fail("no OpenGL 3.3 core context on the EGL display");
    context->m_context = glContext;
    if (!context->MakeCurrent())
        return fail("eglMakeCurrent failed");
    context->m_width = width;
    context->m_height = height;
    context->MakeBackBuffer();
    DebugCheckGl("HeadlessContext::Create");
    return context;
}

HeadlessContext::~HeadlessContext()
{
    if (!m_display)
        return;
    if (m_context) {
        // The framebuffer and renderbuffers belong to this context, so it must be current while
        // they are deleted. It is released before it is destroyed.
        MakeCurrent();
        FreeBackBuffer();
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    // The display is shared by every context of the process; it is left
    // initialised, as terminating it would pull it from under the others.
}

bool HeadlessContext::MakeCurrent()
{
    return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

void HeadlessContext::MakeBackBuffer()
{
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
    glGenRenderbuffers(1, &m_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(m_width),
                          static_cast<GLsizei>(m_height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Attaching needs the new framebuffer bound; the earlier draw binding is noted first and put
    // back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void HeadlessContext::FreeBackBuffer()
{
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_colour);
    glDeleteRenderbuffers(1, &m_depthStencil);
    // Zeroed names make a second call harmless, as GL ignores 0 in these deletes.
    m_framebuffer = m_colour = m_depthStencil = 0;
}

void HeadlessContext::Resize(std::uint32_t width, std::uint32_t height)
{
    // The size fields change between the two calls because MakeBackBuffer allocates from them. The
    // GL names may differ afterwards, so a BackBufferTarget taken earlier is out of date.
    FreeBackBuffer();
    m_width = width;
    m_height = height;
    MakeBackBuffer();
}

BackBufferTarget HeadlessContext::BackBuffer() const
{
    return {m_framebuffer, m_width, m_height, true, m_depthStencil};
}

// Nothing is swapped, since there is no window; glFlush just hands the queued commands to the
// driver.
void HeadlessContext::Present() { glFlush(); }

std::string HeadlessContext::Renderer() const
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

}  // namespace vt::gfx
