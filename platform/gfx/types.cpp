/*
 * Stateless helpers for the renderer: bit casts between floats and state words, the row-vector
 * matrix product and per-format lookups.
 */
#include "platform/gfx/types.h"

#include <bit>

namespace vt::gfx {

std::uint32_t FloatBits(float f) { return std::bit_cast<std::uint32_t>(f); }
float BitsFloat(std::uint32_t bits) { return std::bit_cast<float>(bits); }

Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    // A separate result lets a caller assign the product back to a or b; its identity start is
    // overwritten cell by cell.
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(i, k) * b.at(k, j);
            r.at(i, j) = sum;
        }
    }
    return r;
}

std::uint32_t BytesPerPixel(Format format)
{
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 4;
    case Format::R5G6B5:
    case Format::A8L8:
        return 2;
    case Format::A8:
    case Format::L8:
        return 1;
    // Depth, index and unknown formats land here, so Texture::Pitch, which multiplies by this
    // value, gives 0 for them.
    default:
        return 0;
    }
}

bool HasAlpha(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::A8 || format == Format::A8L8;
}

}  // namespace vt::gfx
