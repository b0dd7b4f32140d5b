#pragma once
// GLSL for the fixed-function pipeline: one vertex and one fragment shader per
// program key. The vertex shader transforms (blending world matrices when
// asked, with Direct3D's clip-space depth 0..w turned into GL's -w..w and the
// y flip of texture targets), lights, and generates and transforms texture
// coordinates; the fragment shader runs the texture-stage combiner, adds
// specular and makes the alpha test. Under a pixel shader the fragment
// shader only calls the shader's function and makes the alpha test.

#include <string>

#include "platform/gfx/ff_program_key.h"

namespace vt::gfx {

struct FfShaderSource {
    std::string vertex;
    std::string fragment;
};

FfShaderSource GenerateFfProgram(const FfProgramKey& key);

}  // namespace vt::gfx
