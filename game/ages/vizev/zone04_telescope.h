#pragma once
// "w3_z04_n200", the Vizev's zone 04 telescope: while its node is shown the
// camera keeps a fixed view within narrow limits, the mouse does not look
// around, the telescope's background and zoom panels show their states and
// the tension gauge shows the tension. Leaving the node gives the camera
// back its default limits and the view it had before.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "game/ages/vizev/vizev_node_behaviour.h"

namespace vt {

class w3_z04_n200 final : public VizevNodeBehaviour {
public:
    static constexpr std::string_view kKey = "w3_z04_n200";
    static constexpr std::size_t kBackgroundPanels = 8;
    static constexpr std::size_t kZoomPanels = 3;
    static constexpr std::size_t kTensionFrames = 9;
    static constexpr float kViewYaw = 32.8f;
    static constexpr float kViewPitch = 0.0f;

    explicit w3_z04_n200(const TVBehaviourContext& context);
    void BindMembers() override;
    void Start() override;
    void Stop() override;

private:
    void BindUnusedMembers();
    void ShowTension() const;

    float m_minYaw = 0;
    float m_maxYaw = 0;
    float m_minPitch = 0;
    float m_maxPitch = 0;
    RefList m_backgroundPanels;
    RefList m_backgroundStates;
    RefList m_zoomPanels;
    RefList m_zoomStates;
    std::unique_ptr<TVBaseRef> m_gauge;
    std::unique_ptr<TVBaseRef> m_gaugeVideo;
    RefList m_gaugeFrames;
    std::unique_ptr<TVBaseRef> m_tension;
    // The view before Start; a Stop without one gives pitch 0 and yaw 0.
    float m_savedPitch = 0;
    float m_savedYaw = 0;
};

}  // namespace vt
