/*
 * Compiles the assembled GLSL into a fragment shader object once, in the constructor, and keeps
 * that object on success or GL's message on failure.
 */
#include "platform/gfx/pixel_shader.h"

#include <epoxy/gl.h>

#include <utility>

namespace vt::gfx {

PixelShader::PixelShader(Device& device, PixelShaderCode code, std::uint32_t serial)
    : DeviceChild(device), m_code(std::move(code)), m_serial(serial)
{
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = m_code.glsl.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A reported length of 0 still gives one zero byte.
        m_log.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, m_log.data());
        glDeleteShader(shader);
        return;
    }
    m_shader = shader;
}

PixelShader::~PixelShader() { ReleaseGl(); }

void PixelShader::ReleaseGl()
{
    if (m_shader)
        glDeleteShader(m_shader);
    // Zeroed so that a repeated call, such as the destructor's, deletes nothing.
    m_shader = 0;
}

}  // namespace vt::gfx
