#pragma once
// "atlas::CameraPerspective": the camera record a scene-graph node keeps. Its
// matrix and the values after it are kept as read; nothing in the engine
// reads them.

#include <array>
#include <cstdint>

#include "core/math/math_matrix.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

class TVClassRegistry;

class TVCameraPerspective final : public TVNodeCamera {
public:
    static constexpr std::size_t kWordCount = 14;
    static constexpr std::size_t kTrailingWordCount = 4;

    explicit TVCameraPerspective(TVClassRegistry* registry = nullptr) : m_registry(registry) {}

    void LoadFromStream(TVStream& stream) override;
    // The name from version 5 on, the matrix (16 f32, row after row),
    // fourteen 32-bit words, two bytes, four more words. Throws TVStreamError
    // on a short record; the camera is then unchanged.
    void LoadFromStream(TVStream& stream, std::int32_t fileVersion);

    const Matrix& CameraMatrix() const { return m_matrix; }
    const std::array<std::uint32_t, kWordCount>& Words() const { return m_words; }
    const std::array<std::uint8_t, 2>& Bytes() const { return m_bytes; }
    const std::array<std::uint32_t, kTrailingWordCount>& TrailingWords() const { return m_trailing; }

private:
    TVClassRegistry* m_registry;
    Matrix m_matrix = kIdentityMatrix;
    std::array<std::uint32_t, kWordCount> m_words{};
    std::array<std::uint8_t, 2> m_bytes{};
    std::array<std::uint32_t, kTrailingWordCount> m_trailing{};
};

}  // namespace vt
