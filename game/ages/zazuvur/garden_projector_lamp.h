#pragma once
// The projector lamp of Zazuvur's garden by night: the lamp on its rails
// ("w1_z04_n130"), whose light is the projector's spot and, where the device
// projects textures, a volumetric cone whose two texture stages scroll, and
// the node beside it ("w1_z04_n131"), which only points and lights the
// projector. Both show the saved state; neither writes a variable.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/math/math_matrix.h"
#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "core/services/sound_services.h"
#include "game/ages/zazuvur/night_references.h"
#include "game/kit/saved_fraction.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;
class TVNodeDrawable;

class w1_z04_n130 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n130";
    // The lamp's frames the second rail follows; past them its hotspot opens.
    static constexpr std::uint32_t kSecondRailFrames = 60;
    static constexpr Vector3 kLampPivot{-8.3581f, 24.566389f, 6.27471f};
    static constexpr Matrix kAxis = MatMake(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    static constexpr Matrix kTextureBias = MatMake(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1);
    // Read with the lamp's other lines; nothing turns by them.
    static constexpr std::array<std::string_view, 7> kRailAngleMembers = {
        "m_YAW_AT_1", "m_PITCH_AT_1", "m_YAW_AT_050_from_1", "m_YAW_AT_050_from_0", "m_PITCH_AT_050", "m_YAW_AT_0",
        "m_PITCH_AT_0"};
    // The stages' texture coordinates: projected camera-space positions.
    static constexpr std::uint32_t kProjectedPositions = 2;

    struct Offset {
        float u = 0;
        float v = 0;
    };

    explicit w1_z04_n130(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    // The cone's stages scroll on, with projected textures only.
    void Tick() override;

    bool ProjectedTextures() const { return m_projectedTextures; }
    const Matrix& StageMatrix(std::size_t stage) const { return stage == 0 ? m_m0 : m_m1; }
    const Offset& StageOffset(std::size_t stage) const { return stage == 0 ? m_off0 : m_off1; }
    // The cone's placement: rows right, up, forward and the pivot, from the
    // lamp's pitch and yaw (radians) towards the node's origin.
    static Matrix ConeMatrix(const Vector3& pivot, float pitch, float yaw);
    // The texture projection of the stages before their own matrices.
    Matrix ProjectionMatrix() const;

private:
    void OrientLightCone();
    // The cone's object as the drawable whose materials have the two stages;
    // null (logged once) for anything else.
    TVNodeDrawable* ConeDrawable();
    float Degrees(const std::unique_ptr<TVVariableRef>& variable, std::string_view member);

    const TVBehaviourContext& m_context;
    bool m_projectedTextures = false;
    TVSavedFractionReader m_fractions{std::string(kKey)};

    std::unique_ptr<TVVideoSurfaceRef> m_lampPanel;
    std::unique_ptr<TVVideoSurfaceRef> m_buttonPanel;
    std::unique_ptr<TVBaseRef> m_lampPanelState;
    std::unique_ptr<TVBaseRef> m_buttonPanelState;
    std::unique_ptr<TVRailRef> m_lampRail;
    std::unique_ptr<TVRailRef> m_lampRail2;
    std::unique_ptr<TVLinkNodeRef> m_lampHotspot2;
    std::unique_ptr<TVVariableRef> m_lampPositionVariable;
    std::unique_ptr<TVVariableRef> m_lampIsOnVariable;
    std::unique_ptr<TVVariableRef> m_lampPitchVariable;
    std::unique_ptr<TVVariableRef> m_lampYawVariable;
    std::unique_ptr<TVTypedRef<TVSoundObject>> m_soundLight;
    std::unique_ptr<TVLinkNodeRef> m_volumetricLight;
    std::unique_ptr<TVStaticRef> m_volumetricLightEffect;
    NightRefList m_unused;
    std::array<float, kRailAngleMembers.size()> m_railAngles{};
    float m_stage0Scale = 0;
    float m_stage0Rotation = 0;
    Vector2 m_stage0Speed{};
    Vector2 m_stage1Speed{};
    float m_projectionPitch = 0;
    float m_projectionYaw = 0;
    float m_scale = 0;

    float m_lampPosition = 0;
    bool m_lampOn = false;
    Offset m_off0;
    Offset m_off1;
    Matrix m_m0 = kIdentityMatrix;
    Matrix m_m1 = kIdentityMatrix;
    bool m_warnedCone = false;
    bool m_warnedAngle = false;
};

// Points the projector along the lamp and lights it with the lamp.
class w1_z04_n131 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z04_n131";

    explicit w1_z04_n131(const TVBehaviourContext& context);
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVariableRef> m_lampIsOnVariable;
    std::unique_ptr<TVVariableRef> m_lampPitchVariable;
    std::unique_ptr<TVVariableRef> m_lampYawVariable;
    NightRefList m_unused;
    bool m_warnedAngle = false;
};

}  // namespace vt
