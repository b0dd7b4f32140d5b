#pragma once
// "w2_z06_n180", the view through the lakehouse's telescope. While the node
// is active the panorama camera is held to the telescope's narrow limits,
// the hand cursor is hidden and the lens effect draws the lens; each click
// zooms in or back by playing one of two field-of-view interpolators, the
// clicks alternating and ignored while a zoom runs. Leaving the node puts
// the limits, the field of view, the hand and the lens back.
//
// The click handler stays in the dispatcher until Deactivate; an edition
// switch frees the object without deactivating it, and then the dispatcher
// drops the handler with the object and the switch's teardown puts the
// camera, the hand and the lens back.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/animation/interpolator.h"
#include "core/animation/interpolator_object.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/hierarchy/hierarchy_link.h"

namespace vt {

class w2_z06_n180 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n180";

    explicit w2_z06_n180(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

    // A click on the view while the node is active.
    void OnClick();
    bool Ready() const { return m_ready; }
    bool ZoomInNext() const { return m_zoomInNext; }

private:
    void OnZoomInValue(TVInterpolatorValueKind kind, const void* value);
    void OnZoomBackValue(TVInterpolatorValueKind kind, const void* value);
    void OnZoomFinished(TVBase* sender);
    void SetFieldOfView(TVInterpolatorValueKind kind, const void* value);
    void ShowLens();
    void HideLens();
    void SetHandShown(bool shown);

    struct Limits {
        float pitchMin = 0;
        float pitchMax = 0;
        float yawMin = 0;
        float yawMax = 0;
    };

    float m_MinPitch = 0;
    float m_MaxPitch = 0;
    float m_MinYaw = 0;
    float m_MaxYaw = 0;
    float m_InitialYaw = 0;
    float m_InitialPitch = 0;
    float m_MinFOV = 0;
    float m_MaxFOV = 0;
    float m_Inertia = 0;
    float m_MouseSensitivity = 0;
    std::unique_ptr<TVInterpolatorRef> m_fovinterpolator;
    std::unique_ptr<TVInterpolatorRef> m_fovinterpolatorR;
    float m_shakeAmplitude = 0;
    float m_shakeFrequency = 0;
    float m_shakeTheta = 0;
    float m_shakeChaos = 0;
    std::uint8_t m_world = 0;
    std::uint8_t m_zone = 0;
    std::uint8_t m_node = 0;
    std::unique_ptr<TVLinkNodeRef> m_lensGeometry;
    std::unique_ptr<TVLinkNodeRef> m_lensGeometryHighLight;
    float m_lensCameraDistance = 0;

    Limits m_savedLimits;
    float m_savedFieldOfView = 0;
    bool m_ready = true;
    bool m_zoomInNext = true;
    // Between Activate and Deactivate. A zoom left running by the leaving
    // must not set the field of view that Deactivate put back.
    bool m_active = false;
};

}  // namespace vt
