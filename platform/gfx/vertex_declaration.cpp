/*
 * Translates Direct3D vertex elements into GL attributes once, at construction, so that drawing
 * code only reads the results. Each element passes through GlFormatOf for its data layout and
 * LocationOf for its slot; if either has no answer, the element stays in the stored list but
 * yields no attribute. Accepted elements update the attribute list, the location and stream masks
 * and the input summary together, so these describe the same set. The generated programs depend on
 * that agreement.
 */
#include "platform/gfx/vertex_declaration.h"

#include <epoxy/gl.h>

#include <optional>

namespace vt::gfx {

GlAttributeFormat GlFormatOf(DeclType type)
{
    switch (type) {
    case DeclType::Float1:
        return {1, GL_FLOAT, false, 1};
    case DeclType::Float2:
        return {2, GL_FLOAT, false, 2};
    case DeclType::Float3:
        return {3, GL_FLOAT, false, 3};
    case DeclType::Float4:
        return {4, GL_FLOAT, false, 4};
    case DeclType::Color:
        // GL takes GL_BGRA in place of a size, and for this only with normalised data; the
        // component count is therefore carried separately.
        return {GL_BGRA, GL_UNSIGNED_BYTE, true, 4};
    case DeclType::UByte4:
        return {4, GL_UNSIGNED_BYTE, false, 4};
    case DeclType::Short2:
        return {2, GL_SHORT, false, 2};
    case DeclType::Short4:
        return {4, GL_SHORT, false, 4};
    case DeclType::UByte4N:
        return {4, GL_UNSIGNED_BYTE, true, 4};
    case DeclType::Short2N:
        return {2, GL_SHORT, true, 2};
    case DeclType::Short4N:
        return {4, GL_SHORT, true, 4};
    case DeclType::UShort2N:
        return {2, GL_UNSIGNED_SHORT, true, 2};
    case DeclType::UShort4N:
        return {4, GL_UNSIGNED_SHORT, true, 4};
    case DeclType::UDec3:
        // GL requires size 4 for this packed type, although only three components are meaningful;
        // the programs are told 3.
        return {4, GL_UNSIGNED_INT_2_10_10_10_REV, false, 3};
    case DeclType::Dec3N:
        return {4, GL_INT_2_10_10_10_REV, true, 3};
    case DeclType::Float16_2:
        return {2, GL_HALF_FLOAT, false, 2};
    case DeclType::Float16_4:
        return {4, GL_HALF_FLOAT, false, 4};
    default:
        // Size 0 is the signal on which the constructor skips the element.
        return {};
    }
}

namespace {

std::optional<std::uint32_t> LocationOf(const VertexElement& e)
{
    switch (e.usage) {
    // Both kinds of position share one slot, so a declaration feeds whichever comes first.
    case DeclUsage::Position:
    case DeclUsage::PositionT:
        return e.usageIndex == 0 ? std::optional<std::uint32_t>(AttributeLocation::Position) : std::nullopt;
    case DeclUsage::BlendWeight:
        return e.usageIndex == 0 ? std::optional<std::uint32_t>(AttributeLocation::BlendWeight) : std::nullopt;
    case DeclUsage::BlendIndices:
        return e.usageIndex == 0 ? std::optional<std::uint32_t>(AttributeLocation::BlendIndices) : std::nullopt;
    case DeclUsage::Normal:
        return e.usageIndex == 0 ? std::optional<std::uint32_t>(AttributeLocation::Normal) : std::nullopt;
    case DeclUsage::Color:
        if (e.usageIndex < 2)
            return AttributeLocation::Color0 + e.usageIndex;
        // A third colour would compute 4 + 2 = 6, which is the slot of TexCoord0.
        return std::nullopt;
    case DeclUsage::TexCoord:
        if (e.usageIndex < 8)
            return AttributeLocation::TexCoord0 + e.usageIndex;
        return std::nullopt;
    case DeclUsage::PSize:
        // Any usage index maps to the one slot; the location mask then lets only the first
        // through.
        return AttributeLocation::PointSize;
    default:
        return std::nullopt;
    }
}

}  // namespace

VertexDeclaration::VertexDeclaration(Device& device, std::span<const VertexElement> elements)
    : DeviceChild(device), m_elements(elements.begin(), elements.end())
{
    for (const VertexElement& e : m_elements) {
        const GlAttributeFormat format = GlFormatOf(e.type);
        const auto location = LocationOf(e);
        // The test for a missing location must precede the shift that dereferences it. The mask
        // test makes the first of several elements for one location win.
        if (format.size == 0 || !location || e.stream >= kMaxStreams || (m_locationMask & (1u << *location)))
            continue;
        m_attributes.push_back({*location, e.stream, e.offset, format});
        m_locationMask |= 1u << *location;
        m_streamMask |= 1u << e.stream;
        switch (e.usage) {
        case DeclUsage::Position:
            m_inputs.position = format.components;
            break;
        case DeclUsage::PositionT:
            m_inputs.position = format.components;
            m_inputs.positionT = true;
            break;
        case DeclUsage::Normal:
            m_inputs.normal = true;
            break;
        case DeclUsage::Color:
            (e.usageIndex == 0 ? m_inputs.color0 : m_inputs.color1) = true;
            break;
        case DeclUsage::BlendWeight:
            m_inputs.blendWeights = format.components;
            break;
        case DeclUsage::BlendIndices:
            m_inputs.blendIndices = true;
            // True for D3DCOLOR indices, where byte 3 arrives as 3/255 and has to be scaled back,
            // and false for UByte4.
            m_inputs.blendIndicesNormalized = format.normalized;
            break;
        case DeclUsage::TexCoord:
            // The index is below 8 here, because LocationOf has rejected larger ones.
            m_inputs.texCoords[e.usageIndex] = format.components;
            break;
        default:
            break;
        }
    }
}

}  // namespace vt::gfx
