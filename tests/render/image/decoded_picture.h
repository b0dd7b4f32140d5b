#pragma once
// A picture file decoded by a fresh decoder of its type, with what the decoder
// said and gave, for the decoder tests to compare.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/file/stream.h"
#include "render/image/image_decoder.h"

namespace vt::testing {

struct DecodedPicture {
    bool ok = false;
    TVImageInfo info;
    std::vector<std::uint8_t> pixels;
};

inline DecodedPicture DecodePicture(const std::vector<std::byte>& file, TVPictureType type)
{
    TVStream stream = TVStream::FromBytes(file, "picture");
    auto decoder = CreateImageDecoder(type);
    DecodedPicture d;
    d.ok = decoder->LoadFromStream(stream, file.size());
    d.info = decoder->GetInfo();
    for (auto b : decoder->Pixels())
        d.pixels.push_back(std::to_integer<std::uint8_t>(b));
    return d;
}

}  // namespace vt::testing
