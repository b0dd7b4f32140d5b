/*
 * Drains the GL error flags into readable names and, in debug builds, turns leftover errors into a
 * stderr report and an abort. DebugCheckGl empties the queue through TakeGlErrors, so errors it
 * reports may come from any GL call since the previous drain.
 */
#include "platform/gfx/gl_check.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

namespace vt::gfx {

namespace {

std::string ErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "GL error " + std::to_string(error);
    }
}

}  // namespace

std::vector<std::string> TakeGlErrors()
{
    std::vector<std::string> errors;
    // A lost context reports errors forever; a bound keeps this finite.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one recorded error and clears it, so reading has to repeat until
        // GL_NO_ERROR.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        errors.push_back(ErrorName(error));
    }
    return errors;
}

void DebugCheckGl([[maybe_unused]] const char* where)
{
#ifndef NDEBUG
    const auto errors = TakeGlErrors();
    if (errors.empty())
        return;
    for (const auto& e : errors)
        std::fprintf(stderr, "vt::gfx: %s after %s\n", e.c_str(), where);
    std::abort();
#endif
}

}  // namespace vt::gfx
