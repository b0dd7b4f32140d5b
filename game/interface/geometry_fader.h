#pragma once
// Serves "aigeometryfader": a glow, flare or highlight that fades in as the
// view turns towards a target direction and out as it turns away. The target
// is a fixed pitch and yaw, or the direction of a target drawable; the
// drawable's colour is "m_constantIntensity", scaled by an interpolator or a
// lightset when one is named.
//
// The fade factor is worked out only when the view or the target moved; the
// alpha then moves towards its target at the configured speeds, except on
// the first frame after a destination is taken, which shows alpha 0.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/animation/interpolator.h"
#include "core/math/math_vector.h"
#include "core/object/ai_object.h"
#include "render/frame/drawable.h"

namespace vt {

struct TVBehaviourContext;
class TVCamera;
class TVLightset;

inline constexpr std::string_view kGeometryFaderKey = "aigeometryfader";

class TVAIGeometryFader final : public TVAIObject {
public:
    explicit TVAIGeometryFader(const TVBehaviourContext& context);
    ~TVAIGeometryFader() override;

    // The enable flag set, the three references unnamed.
    void Create(std::string_view name) override;
    void BindReferences() override;
    void Activate() override;
    void Tick() override;

    // Takes the drawable of that name, restoring the one before; false, and
    // nothing changed, when the name names no drawable.
    bool SetDestination(const std::string& name);
    // The interpolator object or lightset of that name scales the colour;
    // anything else leaves it unscaled.
    void SetColourSource(const std::string& name);

    // 0 beyond angleMin (the larger bound), 1 below angleMax, the power of
    // the fraction between; equal bounds give fraction 0, an infinite power 1.
    static float FadeFactor(float angle, float angleMin, float angleMax, float exponent);
    // Pitch and yaw (degrees) of the direction the drawable's +Y axis
    // points from the origin, yaw 0 along +Y and 90 along -X.
    static void DirectionAngles(const Matrix& world, float& pitch, float& yaw);

    float TargetPitch() const { return m_pitch; }
    float TargetYaw() const { return m_yaw; }
    float TargetAlpha() const { return m_targetAlpha; }
    float CurrentAlpha() const { return m_currentAlpha; }
    bool Dirty() const { return m_dirty; }
    const Vector3& ColourMultipliers() const { return m_multipliers; }
    // The alpha range the fade maps onto; a lamp that is off narrows it to 0.
    float AlphaMin() const { return m_alphaMin; }
    float AlphaMax() const { return m_alphaMax; }
    void SetAlphaRange(float alphaMin, float alphaMax)
    {
        m_alphaMin = alphaMin;
        m_alphaMax = alphaMax;
    }
    // The top of the range from a cue of the scene (a flare's brightness):
    // the next frame fades onto it.
    void SetAlphaMax(float alphaMax)
    {
        m_alphaMax = alphaMax;
        m_dirty = true;
    }

private:
    void OnViewChanged(TVCamera* camera);
    void OnInterpolatorValue(TVInterpolatorValueKind kind, const void* value);
    void OnLightsetChanged(TVLightset* sender, std::uint32_t lit, std::uint32_t complement);
    TVDrawable* TargetDrawable();

    const TVBehaviourContext& m_context;
    std::string m_destinationName;
    float m_targetPitchMember = 0;
    float m_targetYawMember = 0;
    std::string m_targetName;
    float m_angleMin = 0;
    float m_angleMax = 0;
    float m_speedIn = 0;
    float m_speedOut = 0;
    float m_exponent = 0;
    Vector3 m_constantIntensity{};
    std::string m_colourSourceName;
    std::uint32_t m_blendModeSrc = 0;
    std::uint32_t m_blendModeDest = 0;
    float m_alphaMin = 0;
    float m_alphaMax = 0;

    std::unique_ptr<TVDrawableRef> m_destination;
    std::unique_ptr<TVDrawableRef> m_target;
    float m_pitch = 0;
    float m_yaw = 0;
    float m_cameraPitch = 0;
    float m_cameraYaw = 0;
    float m_targetAlpha = 0;
    float m_currentAlpha = 0;
    std::unique_ptr<TVBaseRef> m_colourSource;
    bool m_dirty = true;
    bool m_savedVisibility = false;
    bool m_skipSmoothing = true;
    Vector3 m_multipliers{1, 1, 1};
};

}  // namespace vt
