#pragma once
// Writes "ares::Texture" records as the game's resource streams hold them, for
// tests, fuzz seeds and the sample installation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt {
class TVStreamWriter;
}

namespace vt::testkit {

struct TextureRecord {
    std::string name;             // written from file version 5 on
    std::string format = "PNG";   // "PNG", "TGA", "JPG", "JPEG", "JFIF" or "ZAP"
    std::uint32_t channelKind = 0;  // written from file version 10 on: 0 as the picture, 1 A8, 2 L8
    std::vector<std::byte> picture;
    // A data size other than the picture's own (a lying record).
    std::optional<std::uint32_t> claimedSize;
};

// Appends the record's fields in the layout of an object file of that version.
void WriteTextureRecord(TVStreamWriter& out, const TextureRecord& record, std::int32_t fileVersion);
std::vector<std::byte> WriteTextureRecord(const TextureRecord& record, std::int32_t fileVersion);

}  // namespace vt::testkit
