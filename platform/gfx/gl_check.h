#pragma once
// GL error checking. Errors of this layer's own GL calls are programming
// errors: debug builds report each one with the place that found it and stop;
// release builds skip the check (glGetError stalls some drivers).

#include <string>
#include <vector>

namespace vt::gfx {

// Every error the context has recorded since the last call, oldest first, as
// names ("GL_INVALID_ENUM"); empty when there were none.
std::vector<std::string> TakeGlErrors();

// Debug builds: reports the pending errors with `where` on stderr and aborts.
// Release builds: nothing.
void DebugCheckGl(const char* where);

}  // namespace vt::gfx
