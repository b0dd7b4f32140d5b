#pragma once
// GLSL for the fixed-function pipeline: one vertex and one fragment shader per
// program key. The vertex shader transforms (with Direct3D's clip-space depth
// 0..w turned into GL's -w..w and the y flip of texture targets), lights and
// generates and transforms texture coordinates; the fragment shader runs the
// texture-stage combiner, adds specular and makes the alpha test.

#include <string>

#include "platform/gfx/ff_program_key.h"

namespace vt::gfx {

struct FfShaderSource {
    std::string vertex;
    std::string fragment;
};

FfShaderSource GenerateFfProgram(const FfProgramKey& key);

}  // namespace vt::gfx
