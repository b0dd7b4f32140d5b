/*
 * Reads one camera record completely into local values and only then stores them in the object, so
 * a short record that throws part way leaves the camera as it was.
 */
#include "render/mesh/camera_record.h"

#include "core/file/game_strings.h"
#include "core/file/stream.h"
#include "core/file/string_forms.h"
#include "core/loading/class_registry.h"

namespace vt {

void TVCameraPerspective::LoadFromStream(TVStream& stream)
{
    // Without a registry to ask, the record is read as version 14, which has a name.
    LoadFromStream(stream, m_registry ? m_registry->FileVersion() : 14);
}

void TVCameraPerspective::LoadFromStream(TVStream& stream, std::int32_t fileVersion)
{
    std::string name;
    if (fileVersion >= 5)
        name = ReadStringField(stream, TVStringField::GeometryName);
    Matrix matrix;
    for (auto& row : matrix.m)
        for (float& value : row)
            value = stream.ReadF32();
    std::array<std::uint32_t, kWordCount> words{};
    for (std::uint32_t& word : words)
        word = stream.ReadU32();
    std::array<std::uint8_t, 2> bytes{};
    for (std::uint8_t& byte : bytes)
        byte = stream.ReadU8();
    std::array<std::uint32_t, kTrailingWordCount> trailing{};
    for (std::uint32_t& word : trailing)
        word = stream.ReadU32();
    // A record older than version 5 has no name, so the camera keeps the one it had.
    if (fileVersion >= 5)
        SetName(std::move(name));
    m_matrix = matrix;
    m_words = words;
    m_bytes = bytes;
    m_trailing = trailing;
}

}  // namespace vt
