#pragma once
// The renderer's pixel-shader assembly: the assembler binding, the assembled
// shader objects the shader loader keeps by name, and the selection of the
// current one on the device. The original bound a Direct3D extension library
// at run time and switched lightsets off without it; our assembler is part of
// the program, so binding always succeeds, but keeps the same protocol (the
// first call acts, later calls answer what it found, unbinding forgets).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/pixel_shader_assembler.h"

namespace vt::gfx {

class Device;
class PixelShader;
class ShaderSelection;

class ShaderAssembler {
public:
    // Returns whether the assembler is available; only the first call
    // after construction or Unbind acts.
    bool Bind();
    void Unbind();
    bool IsAvailable() const { return m_available; }
    bool WasTried() const { return m_tried; }
    // How often a Bind call acted.
    std::uint32_t BindCount() const { return m_bindCount; }

    // Nothing, with the reason in `error`, while unbound or when the text
    // cannot be assembled.
    std::optional<PixelShaderCode> Assemble(std::string_view source, ShaderAssemblyError* error = nullptr) const;

private:
    bool m_tried = false;
    bool m_available = false;
    std::uint32_t m_bindCount = 0;
};

// An assembled shader: a name, the assembled code and the device's pixel
// shader made from it. Without a shader (never assembled, or its text
// failed) selecting it does nothing.
class AssembledShader {
public:
    explicit AssembledShader(std::string name) : m_name(std::move(name)) {}
    ~AssembledShader();
    AssembledShader(const AssembledShader&) = delete;
    AssembledShader& operator=(const AssembledShader&) = delete;

    const std::string& Name() const { return m_name; }
    bool HasShader() const { return m_shader != nullptr; }
    const PixelShaderCode* Code() const { return m_code ? &*m_code : nullptr; }
    PixelShader* Shader() const { return m_shader.get(); }

    // Assembles the text and makes the device's shader from it, replacing
    // what the object held. On failure the object is left without code and
    // shader, and `error` says why ("(line): message" for the text's faults).
    bool Assemble(const ShaderAssembler& assembler, Device& device, std::string_view source,
                  std::string* error = nullptr);

    // Sets the shader on the device and makes this object the current one;
    // nothing when the object has no shader.
    void Select(Device& device, ShaderSelection& selection);

private:
    friend class ShaderSelection;
    std::string m_name;
    std::optional<PixelShaderCode> m_code;
    std::unique_ptr<PixelShader> m_shader;
    ShaderSelection* m_selectedIn = nullptr;
};

// Which assembled shader is selected on the device, none at first.
class ShaderSelection {
public:
    ShaderSelection() = default;
    ~ShaderSelection();
    ShaderSelection(const ShaderSelection&) = delete;
    ShaderSelection& operator=(const ShaderSelection&) = delete;

    AssembledShader* Current() const { return m_current; }
    // Sets no pixel shader on the device; the current shader becomes none.
    void Deselect(Device& device);

private:
    friend class AssembledShader;
    void Forget();
    AssembledShader* m_current = nullptr;
};

}  // namespace vt::gfx
