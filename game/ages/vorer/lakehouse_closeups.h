#pragma once
// The lakehouse objects that open into close-up nodes. Each rebuilds its
// object's look when activated and does nothing afterwards: closed and idle
// when the player comes from elsewhere, already open (its close-up's way
// enabled) when the player comes back from the object's own close-up.
//
//   w2_z06_n090  the canvas, lifted or swaying
//   w2_z06_n120  the chest with the draggable lid
//   w2_z06_n140  the rolled drawing
//   w2_z06_n150  the second chest
//   w2_z06_n170  the telescope, risen or down, and the notebook
//
// Dragging, the open flags and when the close-ups open are the node data's:
// these classes only restore the look. Every member the node data names is
// bound, also those no step uses; none of them writes a variable.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/base_ref.h"
#include "game/ages/vorer/vorer_node.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"

namespace vt {

// The canvas: lifted (its rail and grab node off, the way to 094 only) when
// it is and the player comes from node 091, 093 or 094; otherwise swaying
// (the way to 092 only).
class w2_z06_n090 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n090";
    // The video manager keeps the swaying canvas.
    static constexpr std::uint32_t kSwayOptimizationType = 3;

    explicit w2_z06_n090(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    bool ComesFromLiftedSide() const;

    std::unique_ptr<TVVideoSurfaceRef> m_toile_panel;
    std::unique_ptr<TVBaseRef> m_toileBalance_panel_video;
    std::unique_ptr<TVBaseRef> m_toileSouleve_panel_video;
    std::unique_ptr<TVHotspotRef> m_hotspotDessin;
    std::unique_ptr<TVHotspotRef> m_hotspotToile;
    std::unique_ptr<TVRailRef> m_r_toile;
    std::unique_ptr<TVLinkNodeRef> m_hs_toile;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n092;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n094;
    float m_posStayOpen = 0;
    float m_rail_sensibility = 0;
    std::unique_ptr<TVVariableRef> m_toileOpen_variable;
    std::unique_ptr<TVVariableRef> m_toileSouleve_panel_video_kf_HalfOpen;
    std::unique_ptr<TVVariableRef> m_toileSouleve_panel_video_kf_Open;
};

// The chest: open at its last rail point from node 121, closed at point 0
// from elsewhere.
class w2_z06_n120 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n120";
    static constexpr std::size_t kStateKeyFrames = 2;
    static constexpr std::size_t kOpenKeyFrame = 1;

    explicit w2_z06_n120(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_coffre_panel;
    std::unique_ptr<TVBaseRef> m_coffre_panel_video;
    std::array<std::unique_ptr<TVVariableRef>, kStateKeyFrames> m_coffre_panel_state_kf;
    std::unique_ptr<TVRailRef> m_rail;
    std::unique_ptr<TVLinkNodeRef> m_hotspotRail;
    std::unique_ptr<TVVariableRef> m_lastNodeVariable;
    float m_rail_critical_position = 0;
    float m_rail_sensibility = 0;
    float m_fps_acceleration = 0;
    std::unique_ptr<TVHotspotRef> m_hs_to_w2_z06_n121;
};

// The drawing: shown unrolled on return from node 143.
class w2_z06_n140 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n140";
    static constexpr std::uint32_t kDrawingOptimizationType = 1;

    explicit w2_z06_n140(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n143;
    std::unique_ptr<TVVideoSurfaceRef> m_dessin_panel;
    std::unique_ptr<TVBaseRef> m_dessinDeRoule_panel_video;
    std::unique_ptr<TVLinkNodeRef> m_dessin_hotspot;
    std::unique_ptr<TVRailRef> m_dessin_rail;
    float m_posStayOpen = 0;
};

// The second chest: open on return from node 152; its lid drags with a
// fixed sensitivity.
class w2_z06_n150 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n150";
    static constexpr float kLidSensitivity = 0.07f;

    explicit w2_z06_n150(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    std::unique_ptr<TVVideoSurfaceRef> m_coffre_panel;
    std::unique_ptr<TVBaseRef> m_coffreOuvre_panel_video;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n152;
    std::unique_ptr<TVLinkNodeRef> m_coffre_hs;
    std::unique_ptr<TVRailRef> m_coffre_rail;
    float m_posStayOpen = 0;
};

// The telescope and the notebook: back from the telescope view (node 180)
// the telescope comes down from its risen frame and the view turns to the
// members' direction; the notebook shows open when it is and the player
// comes from node 171 or 180.
class w2_z06_n170 final : public VorerNode {
public:
    static constexpr std::string_view kKey = "w2_z06_n170";

    explicit w2_z06_n170(const TVBehaviourContext& context);
    void BindReferences() override;
    void Activate() override;

private:
    void ShowTelescope(bool fromView);
    bool NotebookShownOpen() const;

    std::unique_ptr<TVVideoSurfaceRef> m_telescope_panel;
    std::unique_ptr<TVBaseRef> m_telescopeUp_panel_video;
    std::unique_ptr<TVVariableRef> m_telescopeUp_panel_video_kf_Up;
    std::unique_ptr<TVHotspotRef> m_telescopeHotspot;
    std::unique_ptr<TVVideoSurfaceRef> m_carnet_panel;
    std::unique_ptr<TVBaseRef> m_carnet_panel_video;
    std::unique_ptr<TVHotspotRef> m_h_to_w2_z06_n171;
    std::unique_ptr<TVLinkNodeRef> m_carnet_hs;
    std::unique_ptr<TVRailRef> m_carnet_rail;
    float m_posStayOpen = 0;
    float m_yaw = 0;
    float m_pitch = 0;
    std::unique_ptr<TVVariableRef> m_carnetOpen_variable;
};

}  // namespace vt
