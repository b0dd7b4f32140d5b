#pragma once
// A pixel shader of the device: the assembler's GLSL object, compiled once
// when the shader is made, and linked with the vertex part of each program
// that draws with it. The device numbers its shaders so that programs are
// cached by shader without holding pointers.

#include <cstdint>
#include <string>

#include "platform/gfx/device_child.h"
#include "platform/gfx/pixel_shader_assembler.h"

namespace vt::gfx {

class PixelShader final : public DeviceChild {
public:
    // Made by Device::CreatePixelShader, which checks that it compiled.
    PixelShader(Device& device, PixelShaderCode code, std::uint32_t serial);
    ~PixelShader() override;

    std::uint32_t Serial() const { return m_serial; }
    const PixelShaderCode& Code() const { return m_code; }
    std::uint32_t Version() const { return m_code.version; }
    std::uint32_t TexCoordMask() const { return m_code.texCoordMask; }
    std::uint32_t ProjectedTexCoordMask() const { return m_code.projectedTexCoordMask; }
    // The compiled GL shader object; 0 when compiling failed or the device is gone.
    std::uint32_t GlShader() const { return m_shader; }
    const std::string& CompileLog() const { return m_log; }

private:
    void ReleaseGl() override;

    PixelShaderCode m_code;
    std::uint32_t m_serial;
    std::uint32_t m_shader = 0;
    std::string m_log;
};

}  // namespace vt::gfx
