#pragma once
// Converts decoded pixels between the eight pixel layouts, one row at a time.
// The image loader converts whole pictures (TVPixelConverter); the texture
// classes convert the same rows straight into a locked texture's pitch.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/image/image_info.h"

namespace vt {

// Converts `pixelCount` pixels of one row; reads and writes nothing beyond
// the row (pixelCount x each layout's bytes per pixel).
using TVRowConverter = void (*)(const std::byte* source, std::byte* destination, std::size_t pixelCount);

// Luminance of a colour pixel: round(0.3 R + 0.59 G + 0.11 B) in extended
// precision, halves to even.
std::uint8_t Luminance(std::uint8_t b, std::uint8_t g, std::uint8_t r);

class TPixelConverter {
public:
    // The decoded pixels (not owned; they must outlive the conversion).
    void SetSource(std::span<const std::byte> pixels) { m_source = pixels; }
    void SetInfo(const TVImageInfo& info) { m_info = info; }
    std::span<const std::byte> Source() const { return m_source; }
    const TVImageInfo& Info() const { return m_info; }

    // The row routine between two layouts; nullptr when either is above 7.
    static TVRowConverter GetRowConverter(TVPixelLayout source, TVPixelLayout destination);

    // Converts every row of the source picture into `destination`, rows
    // `pitch` bytes apart. False, converting nothing, when the source holds
    // fewer bytes than its info describes, the info's bits per pixel do not
    // match its format, or the destination is too small for the rows.
    bool ConvertRows(std::span<std::byte> destination, std::size_t pitch, TVPixelLayout layout) const;

protected:
    std::span<const std::byte> m_source;
    TVImageInfo m_info;
};

class TVPixelConverter : public TPixelConverter {
public:
    // Converts the whole picture into `target`, packed rows in `layout`.
    // `target` keeps its memory when that is between the new size and 8 KiB
    // more, and is sized anew otherwise. False, with `target` emptied, when
    // the source cannot be converted.
    bool ConvertInto(std::vector<std::byte>& target, TVPixelLayout layout) const;
};

}  // namespace vt
