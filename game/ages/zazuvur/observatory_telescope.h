#pragma once
// The observatory of Zazuvur by night, zone 2: its entrance ("w1_z02_n010"),
// which shows the lever and the iris halves in their first states with the
// iris's hotspot off; a slider ("w1_z02_n030") shown at the saved position;
// and the telescope view ("w1_z02_n150"), which holds its screen panels
// fixed before the eye, limits the camera's pitch, turns the view to its
// start, puts the lens on and, from the next frame, keeps the mouse free of
// looking around, until the node is left. None writes a variable.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/ages/zazuvur/night_references.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/hierarchy/node_drawable.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

class w1_z02_n010 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z02_n010";
    static constexpr std::size_t kIrisHalves = 2;

    explicit w1_z02_n010(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_lever_panel;
    std::unique_ptr<TVBaseRef> m_lever_panel_video;
    std::vector<std::unique_ptr<TVVideoSurfaceRef>> m_iris_panel;
    std::vector<std::unique_ptr<TVBaseRef>> m_iris_panel_video;
    std::unique_ptr<TVHotspotRef> m_irisHotspot;
    NightRefList m_unused;
    std::uint32_t m_timer_length = 0;
    float m_railSensitivity = 0;
};

class w1_z02_n030 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z02_n030";

    explicit w1_z02_n030(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_slider_panel;
    std::unique_ptr<TVBaseRef> m_slider_panel_video;
    std::unique_ptr<TVVariableRef> m_sliderPosition_variable;
};

class w1_z02_n150 final : public TVAIObject {
public:
    static constexpr std::string_view kKey = "w1_z02_n150";
    static constexpr float kStartPitch = 30.0f;
    static constexpr float kStartYaw = 0.0f;

    explicit w1_z02_n150(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;
    void Deactivate() override;

private:
    // The first frame after the activation: mouse look is suspended from
    // then on and the mouse let go.
    void ReleaseMouseOnce();
    // What stays before the eye whichever way the camera turns.
    std::vector<TVDrawable*> FixedDrawables() const;

    const TVBehaviourContext& m_context;
    std::unique_ptr<TVVideoSurfaceRef> m_main_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_vert_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_horiz_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_needle_vert_panel;
    std::unique_ptr<TVVideoSurfaceRef> m_needle_horiz_panel;
    std::unique_ptr<TVBaseRef> m_main_panel_video;
    std::unique_ptr<TVBaseRef> m_vert_panel_video;
    std::unique_ptr<TVBaseRef> m_horiz_panel_video;
    std::unique_ptr<TVBaseRef> m_needle_vert_panel_video;
    std::unique_ptr<TVBaseRef> m_needle_horiz_panel_video;
    std::unique_ptr<TVVideoSurfaceRef> m_crystal_button;
    std::unique_ptr<TVBaseRef> m_crystal_button_state;
    std::unique_ptr<TVVariableRef> m_crystal_button_state_pressedIn;
    std::unique_ptr<TVVariableRef> m_antennaActivated_variable;
    // The hierarchy's nodes: the glow, the side hotspots and the lens's
    // three geometries, link nodes or hotspots alike.
    std::unique_ptr<TVNodeDrawableRef> m_buttonGlow;
    std::unique_ptr<TVNodeDrawableRef> m_hotspotLeft;
    std::unique_ptr<TVNodeDrawableRef> m_hotspotRight;
    std::unique_ptr<TVNodeDrawableRef> m_lensGeometry;
    std::unique_ptr<TVNodeDrawableRef> m_lensGeometryHighLight;
    std::unique_ptr<TVNodeDrawableRef> m_lensGeometryMoonHighLight;
    float m_minPitch = 0;
    float m_maxPitch = 0;
    NightRefList m_unused;
    std::vector<std::uint32_t> m_unusedCounts;
    std::vector<float> m_unusedFactors;

    float m_savedPitch = 0;
    float m_savedYaw = 0;
};

}  // namespace vt
