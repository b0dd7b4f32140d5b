#pragma once
// "ares::Light", a light record (the device's light: type, colours, position,
// direction, range, falloff, attenuation, cone angles) with the light's
// matrix, and "atlas::Light", a scene-graph node's reference to one.
//
// The record reads neither position nor direction: a light takes them from
// its matrix, the position from its translation and the direction from its
// negated third row (lights shine along their -Z axis, as the cameras look).

#include <cstdint>

#include "core/math/math_matrix.h"
#include "core/object/resource.h"
#include "platform/gfx/types.h"
#include "render/mesh/scene_graph_resources.h"

namespace vt {

class TVClassRegistry;

// The light as the record stores it; a type outside 1..3 is kept as read.
struct TVLightRecord {
    std::uint32_t type = 0;
    gfx::ColorValue diffuse;
    gfx::ColorValue specular;
    gfx::ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0;
    float attenuation1 = 0;
    float attenuation2 = 0;
    float theta = 0;
    float phi = 0;
};

class TVLight final : public TVResource {
public:
    // The light kind words of the record.
    static constexpr std::uint32_t kPointKind = 0x42700192;
    static constexpr std::uint32_t kDirectionalKind = 0x42700193;
    static constexpr std::uint32_t kSpotKind = 0x42700194;

    TVLight() = default;
    TVLight(const TVLight& source) = default;

    // Name (always), the kind word, 4 bytes and three words passed over, the
    // matrix (stored transposed), then the ambient, diffuse and specular
    // colours, range and attenuations unless directional, theta, phi and
    // falloff unless a point light; each colour and value behind two words
    // passed over. Throws TVStreamError on a short record.
    void LoadFromStream(TVStream& stream) override;

    const TVLightRecord& Record() const { return m_record; }
    TVLightRecord& Record() { return m_record; }
    const Matrix& LightMatrix() const { return m_matrix; }
    void SetLightMatrix(const Matrix& m) { m_matrix = m; }

    // The device's light, its position and direction from the matrix. False
    // for a type outside point, spot and directional, and for a spot or
    // directional light whose direction is zero or not finite: such a light
    // would light with NaN.
    bool ToDeviceLight(gfx::Light& light) const;

private:
    TVLightRecord m_record;
    Matrix m_matrix = kIdentityMatrix;
};

// "atlas::Light": a node's light.
class TVSceneLight final : public TVNodeLight {
public:
    explicit TVSceneLight(TVClassRegistry* registry = nullptr) : m_registry(registry) {}

    // Name (always), then one object reference; an object of another class
    // than "ares::Light" is released and the node has no light.
    void LoadFromStream(TVStream& stream) override;

    TVLight* Light() const { return m_light.Get(); }
    void SetLight(TVResourceRef<TVLight> light) { m_light = std::move(light); }

    // Sets the light on the device's slot and enables it; a light that
    // cannot be lit (see ToDeviceLight), or none, disables the slot instead.
    // True when the slot lights.
    template <class Device>
    bool ApplyTo(Device& device, std::uint32_t index) const
    {
        gfx::Light light;
        if (m_light && m_light->ToDeviceLight(light) && device.SetLight(index, light))
            return device.LightEnable(index, true);
        device.LightEnable(index, false);
        return false;
    }

private:
    TVClassRegistry* m_registry;
    TVResourceRef<TVLight> m_light;
};

}  // namespace vt
