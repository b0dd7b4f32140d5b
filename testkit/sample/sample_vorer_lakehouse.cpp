/*
 * Builds the four lakehouse close-ups, each as one behaviour with its panels, videos, rails, key
 * frames and tuning values, and writes them as files. A node name goes through ContentOf to its
 * building function; the item list and the file writer share that path, so both describe the same
 * objects. Frame numbers, view limits and fields of view come from the header's constants, so code
 * that includes the header can use the same values.
 */
#include "testkit/sample/sample_vorer_lakehouse.h"

#include "testkit/sample/sample_node_content.h"

namespace vt::testkit {

namespace {

constexpr std::string_view kGeneral = "global.state.dozivaz_general.";

using NodeContent = SampleNodeContent;

NodeContent Content(const std::string& nodeName)
{
    // No behaviour is begun here; the functions below do that with their own key before they add
    // any member.
    return NodeContent(nodeName, {"vorer_lake_", "vorer_lakehouse", kSampleLakehouseVideoFrames});
}

NodeContent Canvas(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z06_n090");
    c.Panel("m_toile_panel", "canvas_panel", "canvas_sway").Video("m_toileBalance_panel_video", "canvas_sway");
    c.Video("m_toileSouleve_panel_video", "canvas_lift");
    // Two pairs of members name the same two hotspots: the drawing and the way to n092 share the
    // left one, the canvas and the way to n094 the right one.
    c.Name("m_hotspotDessin", "hotspot_left").Name("m_hotspotToile", "hotspot_right");
    c.Rail("m_r_toile", "canvas_rail").Link("m_hs_toile", "canvas_grab");
    c.Name("m_h_to_w2_z06_n092", "hotspot_left").Name("m_h_to_w2_z06_n094", "hotspot_right");
    c.Lines().F32("m_posStayOpen", 0.9f).F32("m_rail_sensibility", 0.2f);
    c.Variable("m_toileOpen_variable", kGeneral, "w2_z06_n090_toileopened");
    // Integer division puts the half-open key at frame 10 for a lifted frame of 21. Both keys must
    // stay within the video's 30 frames.
    c.KeyFrame("m_toileSouleve_panel_video_kf_HalfOpen", "canvas_half_kf", kSampleCanvasLiftedFrame / 2);
    c.KeyFrame("m_toileSouleve_panel_video_kf_Open", "canvas_lifted_kf", kSampleCanvasLiftedFrame);
    return c;
}

NodeContent Chest(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z06_n120");
    c.Panel("m_coffre_panel", "chest_panel", "chest").Video("m_coffre_panel_video", "chest");
    // State 0 is closed at frame 1, state 1 open at frame 26 of 30.
    c.KeyFrame(Indexed("m_coffre_panel_state_kf", 0), "chest_closed_kf", 1);
    c.KeyFrame(Indexed("m_coffre_panel_state_kf", 1), "chest_open_kf", kSampleChestOpenFrame);
    // The point count is passed only for this rail; the canvas and notebook rails leave it out.
    c.Rail("m_rail", "chest_rail", kSampleChestRailPoints).Link("m_hotspotRail", "chest_grab");
    c.Lines().F32("m_rail_critical_position", 0.6f).F32("m_rail_sensibility", 0.15f).F32("m_fps_acceleration", 2.0f);
    c.Name("m_hs_to_w2_z06_n121", "hotspot_right");
    return c;
}

NodeContent Telescope(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z06_n170");
    c.Panel("m_telescope_panel", "telescope_panel", "telescope_up").Video("m_telescopeUp_panel_video", "telescope_up");
    c.KeyFrame("m_telescopeUp_panel_video_kf_Up", "telescope_risen_kf", kSampleTelescopeRisenFrame);
    c.Name("m_telescopeHotspot", "hotspot_right");
    c.Panel("m_carnet_panel", "notebook_panel", "notebook").Video("m_carnet_panel_video", "notebook");
    c.Name("m_h_to_w2_z06_n171", "hotspot_left");
    c.Link("m_carnet_hs", "notebook_grab").Rail("m_carnet_rail", "notebook_rail");
    c.Lines().F32("m_posStayOpen", 0.9f).F32("m_yaw", 80.0f).F32("m_pitch", -5.0f);
    // The variable carries the name of n171, the node the left hotspot leads to, although the
    // member belongs to n170.
    c.Variable("m_carnetOpen_variable", kGeneral, "w2_z06_n171_carnetopened");
    return c;
}

NodeContent TelescopeView(const std::string& nodeName)
{
    NodeContent c = Content(nodeName);
    c.Behaviour("w2_z06_n180");
    // The limits are read by position: minimum and maximum pitch, then minimum and maximum yaw.
    // The view starts inside them, with yaw 90 midway between 60 and 120 and pitch 5 between -15
    // and 15.
    c.Lines()
        .F32("m_MinPitch", kSampleTelescopeLimits[0])
        .F32("m_MaxPitch", kSampleTelescopeLimits[1])
        .F32("m_MinYaw", kSampleTelescopeLimits[2])
        .F32("m_MaxYaw", kSampleTelescopeLimits[3])
        .F32("m_InitialYaw", 90.0f)
        .F32("m_InitialPitch", 5.0f)
        .F32("m_MinFOV", kSampleTelescopeZoomedFov)
        .F32("m_MaxFOV", kSampleTelescopeFov)
        .F32("m_Inertia", 0.5f)
        .F32("m_MouseSensitivity", 0.3f);
    // The two interpolators mirror each other, 90 to 30 and 30 to 90 in 400 ms, so zooming back
    // ends at the field of view where zooming in began.
    c.Interpolator("m_fovinterpolator", "zoom_in",
                   {kSampleTelescopeFov, kSampleTelescopeZoomedFov, kSampleTelescopeZoomMilliseconds});
    c.Interpolator("m_fovinterpolatorR", "zoom_back",
                   {kSampleTelescopeZoomedFov, kSampleTelescopeFov, kSampleTelescopeZoomMilliseconds});
    // World 2, zone 6 and node 170 spell out w2_z06_n170, the telescope's node, and must change
    // along with its key. A u8 holds node numbers up to 255.
    c.Lines()
        .F32("m_shakeAmplitude", 0.2f)
        .F32("m_shakeFrequency", 1.0f)
        .F32("m_shakeTheta", 0.0f)
        .F32("m_shakeChaos", 0.1f)
        .Integer("m_world", "u8", 2)
        .Integer("m_zone", "u8", 6)
        .Integer("m_node", "u8", 170);
    c.Link("m_lensGeometry", "lens").Link("m_lensGeometryHighLight", "lens_highlight");
    c.Lines().F32("m_lensCameraDistance", 2.0f);
    return c;
}

NodeContent ContentOf(const std::string& nodeName)
{
    if (nodeName == kSampleLakehouseCanvasNode)
        return Canvas(nodeName);
    if (nodeName == kSampleLakehouseChestNode)
        return Chest(nodeName);
    if (nodeName == kSampleLakehouseTelescopeNode)
        return Telescope(nodeName);
    // The fallback for a name that matches no test above, so callers must pass a name from the
    // list below.
    return TelescopeView(nodeName);
}

}  // namespace

std::vector<std::string_view> SampleVorerLakehouseNodeNames()
{
    return {kSampleLakehouseCanvasNode, kSampleLakehouseChestNode, kSampleLakehouseTelescopeNode,
            kSampleLakehouseTelescopeViewNode};
}

std::vector<std::string> SampleVorerLakehouseItems()
{
    return ItemsOfSampleNodes(SampleVorerLakehouseNodeNames(), ContentOf);
}

void AddSampleVorerLakehouseNode(std::vector<M4BFile>& nodeFiles, const std::string& nodeName)
{
    ContentOf(nodeName).AddTo(nodeFiles);
}

}  // namespace vt::testkit
