#pragma once
// The projector: a lamp that throws a spot of light on its geometries. After
// the layer groups, before the chain, each geometry is drawn once more,
// additively, with the spot picture projected from the lamp: the picture's
// texel t at a point gives the light added there, on x t + off x (1 - t), so
// the "on" intensity lights the spot and the "off" intensity the rest of the
// geometry. The lamp stands at its position and looks along its pitch and yaw
// (degrees; 0, 0 looks along +y with +z up) with its field of view. With a
// lightset the "on" intensity follows the lightset's colour factor too. A
// geometry wholly behind the lamp takes no light, nor any where the device
// cannot project textures.
//
// The spot picture is the program's own, read from its archive on first use.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/camera/camera.h"
#include "core/math/math_vector.h"
#include "render/effects/effect_deps.h"
#include "render/effects/held_object.h"
#include "render/texture/texture.h"

namespace vt {

class TVDrawable;
class TVLightset;
class TVNodeDrawable;

class TVProjectorEffect {
public:
    using Intensity = std::array<float, 3>;
    static constexpr std::string_view kSpotPicture = "/effects/projector_spot.png";
    static constexpr float kDefaultFov = 45.0f;

    explicit TVProjectorEffect(const TVScreenEffectDeps& deps);
    ~TVProjectorEffect();

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // Only drawables with geometry (a node drawable with a scene node) take
    // the light; others, null and those listed already are passed over.
    void AddGeometry(TVDrawable* drawable);
    void RemoveAllGeometries();
    std::vector<TVNodeDrawable*> Geometries() const;
    // Each channel 0..1 (NaN: 0).
    void SetIntensityOn(float r, float g, float b);
    void SetIntensityOff(float r, float g, float b);
    void SetPosition(float x, float y, float z);
    void SetOrientation(float pitch, float yaw);
    float Pitch() const { return m_pitch; }
    float Yaw() const { return m_yaw; }
    // Taken into 1..179 degrees.
    void SetFov(float degrees);
    void SetLightset(TVLightset* lightset);
    const Intensity& IntensityOn() const { return m_on; }
    const Intensity& IntensityOff() const { return m_off; }
    // Off, no geometries, no lightset, the default lamp.
    void Reset();

    // The lamp's camera: where it stands and what it shows.
    const TVCamera& LampCamera() const { return m_lamp; }
    bool HasSpotPicture() const;

    // After the layer groups, with the view camera current.
    void DrawOverFrame();

private:
    void UpdateLamp();
    bool BehindTheLamp(const TVNodeDrawable& geometry) const;
    bool LoadSpotPicture();

    TVScreenEffectDeps m_deps;
    std::vector<std::unique_ptr<TVHeld<TVNodeDrawable>>> m_geometries;
    TVHeld<TVLightset> m_lightset;
    TVTextureRef<TVImageTexture> m_spot;
    bool m_spotTried = false;
    TVCamera m_lamp;
    Vector3 m_position;
    float m_pitch = 0;
    float m_yaw = 0;
    float m_fov = kDefaultFov;
    Intensity m_on = {1, 1, 1};
    Intensity m_off = {0, 0, 0};
    bool m_enabled = false;
};

}  // namespace vt
