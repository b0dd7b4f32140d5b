#pragma once
// A vertex declaration: the element records of an interleaved layout, mapped
// once to GL attribute formats at fixed attribute locations. D3DCOLOR
// elements are read as BGRA bytes, so colours keep their packed order.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/device_child.h"
#include "platform/gfx/types.h"

namespace vt::gfx {

// Attribute locations of the generated programs.
namespace AttributeLocation {
inline constexpr std::uint32_t Position = 0;
inline constexpr std::uint32_t BlendWeight = 1;
inline constexpr std::uint32_t BlendIndices = 2;
inline constexpr std::uint32_t Normal = 3;
inline constexpr std::uint32_t Color0 = 4;
inline constexpr std::uint32_t Color1 = 5;
inline constexpr std::uint32_t TexCoord0 = 6;  // 6..13
inline constexpr std::uint32_t PointSize = 14;
inline constexpr std::uint32_t Count = 15;
}  // namespace AttributeLocation

// How one declaration type reaches GL.
struct GlAttributeFormat {
    std::int32_t size = 0;  // 1..4, or GL_BGRA
    std::uint32_t type = 0;
    bool normalized = false;
    // Components as Direct3D sees them (UDEC3 and DEC3N carry three).
    std::uint8_t components = 0;
};
// Unused and unknown types give a format of size 0.
GlAttributeFormat GlFormatOf(DeclType type);

struct GlAttribute {
    std::uint32_t location = 0;
    std::uint32_t stream = 0;
    std::uint32_t offset = 0;
    GlAttributeFormat format;
};

// What the generated programs need to know of the vertices: which inputs
// exist and how many components each has (0 = absent).
struct VertexInputs {
    std::uint8_t position = 0;
    bool positionT = false;
    bool normal = false;
    bool color0 = false;
    bool color1 = false;
    std::uint8_t blendWeights = 0;
    bool blendIndices = false;
    // Indices given as normalised bytes (D3DCOLOR): scaled back by 255.
    bool blendIndicesNormalized = false;
    std::array<std::uint8_t, 8> texCoords{};
    friend bool operator==(const VertexInputs&, const VertexInputs&) = default;
};

class VertexDeclaration final : public DeviceChild {
public:
    // Made by Device::CreateVertexDeclaration. Elements GL has no place for
    // (tangents, binormals, a second position) are kept but not fed.
    VertexDeclaration(Device& device, std::span<const VertexElement> elements);
    ~VertexDeclaration() override = default;

    std::span<const VertexElement> Elements() const { return m_elements; }
    std::span<const GlAttribute> Attributes() const { return m_attributes; }
    const VertexInputs& Inputs() const { return m_inputs; }
    // Bit per attribute location fed by this declaration.
    std::uint32_t LocationMask() const { return m_locationMask; }
    // Bit per stream read.
    std::uint32_t StreamMask() const { return m_streamMask; }

private:
    void ReleaseGl() override {}

    std::vector<VertexElement> m_elements;
    std::vector<GlAttribute> m_attributes;
    VertexInputs m_inputs;
    std::uint32_t m_locationMask = 0;
    std::uint32_t m_streamMask = 0;
};

}  // namespace vt::gfx
