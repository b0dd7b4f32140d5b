#pragma once
// Our assembler of Direct3D pixel-shader assembly text (versions 1.1, 1.2,
// 1.3, 1.4 and 2.0), translated into a GLSL fragment-shader object that the
// device links with the vertex part of each program. The text is read as the
// game ships it: one instruction a line, "//" and ";" comments, C block
// comments, case-insensitive names, "ps.1.1" or "ps_1_1" version lines.
//
// The GLSL object defines `vec4 vt_pixel_shader()` and reads what the device
// provides: v_diffuse, v_specular, v_tc0..v_tc7, u_sampler0..u_sampler7 and
// u_psConst[32]. Texture loads of 1.1 to 1.3, which follow each stage's
// projection flag, call `vec4 vt_projected_tcN()`, which the device defines
// per program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt::gfx {

struct PixelShaderCode {
    std::uint32_t version = 0;  // major << 8 | minor: 0x101 .. 0x200
    std::string glsl;
    std::uint32_t texCoordMask = 0;           // texture-coordinate registers read
    std::uint32_t projectedTexCoordMask = 0;  // ... read through the stage's projection
    std::uint32_t samplerMask = 0;            // samplers read
    std::uint32_t arithmeticCount = 0;
    std::uint32_t textureCount = 0;
};

struct ShaderAssemblyError {
    std::uint32_t line = 0;  // 1-based; 0 when the text as a whole is wrong
    std::string message;
    // "(line): message", the form a caller logs.
    std::string Text() const;
};

// The assembled shader, or nothing with the first error found.
std::optional<PixelShaderCode> AssemblePixelShader(std::string_view source, ShaderAssemblyError* error = nullptr);

}  // namespace vt::gfx
