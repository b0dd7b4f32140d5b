// Serves the keys "w4_z05_n030", "w4_z05_n050", "w4_z05_n060", "w4_z05_n121",
// "w4_z05_n130" and "w4_z05_stenope".
#include "game/ages/vudurir/zone05_nodes.h"

#include <string>

#include "core/camera/camera_controller.h"
#include "core/log.h"
#include "core/object/value.h"
#include "game/kit/behaviour_context.h"
#include "render/effects/projector_effect.h"
#include "render/effects/screen_effects.h"
#include "render/render_contexts.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- Zizurodo at node 030 ----------------------------------------------------------------

w4_z05_n030::w4_z05_n030(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z05_n030::BindMembers()
{
    m_zizurodoPanel = Bind("m_zizurodo_panel");
    m_zizurodoPanelState = Bind("m_zizurodo_panel_state");
    m_zizurodoHere = Bind("m_is_zizurodo_n130_variable");
    m_keySolved = Bind("m_dozivaz_key_puzzle_is_resolvedVariable");
}

void w4_z05_n030::Start()
{
    // Both variables must be true before the panel is even looked up: the && chain stops at the
    // first false one, so a node without Zizurodo never asks for his panel.
    if (ReadBool(*m_zizurodoHere) && ReadBool(*m_keySolved) && Expect(*m_zizurodoPanel) != nullptr)
        Run(*m_zizurodoPanel, *m_zizurodoPanelState);
}

// --- Dozivaz's lever -----------------------------------------------------------------------

w4_z05_n050::w4_z05_n050(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z05_n050::BindMembers()
{
    m_lever = Bind("m_manette_panel");
    m_leverVideo = Bind("m_manette_panel_video");
    m_rail = Bind("m_rail");
    BindUnusedArray("m_dozivaz_panel", 2);
    BindUnusedArray("m_dozivaz_panel_state", 2);
    BindUnusedArray("m_hotSpots", 3);
    BindUnused({"m_dozivaz_n050", "m_w4_z06_n140_bridgeUp_variable", "m_doorOpen_sound", "m_doorClose_sound",
                "m_w4_z06_n030_n040_trappe_variable"});
    ReadUnusedFloats({"m_liveActionMinPitch"});
}

// Nothing saved is read here: on each start the lever video goes back to frame 1 and the rail to
// point 0 and time 0.
void w4_z05_n050::Start()
{
    if (Expect(*m_lever) != nullptr)
        Show(*m_lever, *m_leverVideo);
    // Stands outside the panel check, so the video is sent to its frame even when the lever panel
    // is missing.
    VideoGotoFrame(m_leverVideo->Resolve(), 1);
    // A missing rail ends the method here. A step that does not need the rail belongs above this
    // line.
    if (Expect(*m_rail) == nullptr)
        return;
    SetRailPoint(*m_rail, 0);
    SetRailTime(*m_rail, 0.0f);
}

// --- the falls and the trap door ---------------------------------------------------------------

w4_z05_n060::w4_z05_n060(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z05_n060::BindMembers()
{
    m_lever = Bind("m_manette_panel");
    m_leverVideo = Bind("m_manette_panel_video");
    m_trapPanel = Bind("m_trappe_panel");
    m_trapClosedVideo = Bind("m_trappeFerme_video");
    m_trapOpenVideo = Bind("m_trappeOuvre_video");
    m_fallsPanel = Bind("m_chutePanel");
    m_fallsVideo = Bind("m_chuteVideo");
    m_vortexPanel = Bind("m_vortexPanel");
    m_vortexVideo = Bind("m_vortexVideo");
    m_toN040 = Bind("m_h_to_w4_z05_n040");
    m_toN070 = Bind("m_h_to_w4_z05_n070");
    m_toN080 = Bind("m_h_to_w4_z05_n080");
    m_toN090 = Bind("m_h_to_w4_z05_n090");
    m_trapVariable = Bind("m_w4_z06_n030_n040_trappe_variable");
    m_irrigationClosed = Bind("m_irrigClosed_variable");
    m_filledHead = GetMemberString("m_layer_tete_remplie");
    BindUnused({"m_rail"});
}

// Each hotspot is checked on its own, so a missing one does not keep Start from disabling the
// others.
void w4_z05_n060::Disable(TVBaseRef& hotspot) const
{
    if (Expect(hotspot) != nullptr)
        Enable(hotspot, false);
}

// The trap variable false keeps the way to node 040 shut and the trap shown
// open; true shows it closed and leaves the way.
void w4_z05_n060::Start()
{
    // While the irrigation is not closed, three ways are shut, the vortex and falls run and the
    // layer takes the state named by m_filledHead. With it closed this method touches none of
    // these, so they stay as the node was set up.
    if (!ReadBool(*m_irrigationClosed)) {
        Disable(*m_toN070);
        Disable(*m_toN080);
        Disable(*m_toN090);
        if (Expect(*m_vortexPanel) != nullptr)
            Run(*m_vortexPanel, *m_vortexVideo);
        LayerSetState(m_context.scene, m_context.render, nullptr, false, m_filledHead);
        if (Expect(*m_fallsPanel) != nullptr)
            Run(*m_fallsPanel, *m_fallsVideo);
    }
    if (Expect(*m_lever) != nullptr)
        Show(*m_lever, *m_leverVideo);
    // Read once, so that the way to node 040 and the trap door's picture below cannot disagree.
    const bool trap = ReadBool(*m_trapVariable);
    if (!trap)
        Disable(*m_toN040);
    if (Expect(*m_trapPanel) != nullptr)
        Show(*m_trapPanel, trap ? *m_trapClosedVideo : *m_trapOpenVideo);
}

// --- the luminous panel ----------------------------------------------------------------------

w4_z05_n121::w4_z05_n121(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z05_n121::BindMembers()
{
    m_winPanel = Bind("m_luminouWin1_panel");
    m_winVideo = Bind("m_luminouWin1_panel_video");
    BindUnused({"m_AgeKeyWinState", "m_luminouReset_panel", "m_luminouReset_panel_video", "m_luminouWait_panel",
                "m_luminouWait_panel_video"});
    ReadUnusedNumbers({"m_prevNode[0]", "m_prevNode[1]", "m_prevNode[2]"});
}

void w4_z05_n121::Start()
{
    if (Expect(*m_winPanel) != nullptr)
        Show(*m_winPanel, *m_winVideo);
}

// --- Zizurodo's scene ------------------------------------------------------------------------

w4_z05_n130::w4_z05_n130(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
    SubscribeStop();
}

void w4_z05_n130::BindMembers()
{
    m_zizurodoPanel = Bind("m_zizurodo_panel");
    // Element 0 is the video of the first visit, element 1 the one shown on later visits.
    m_zizurodoPanelState = BindArray("m_zizurodo_panel_state", 2);
    m_zizurodoHere = Bind("m_is_zizurodo_n130_variable");
    m_firstTime = Bind("m_is_zizurodo_first_time_n130_variable");
    m_keySolved = Bind("m_dozivaz_key_puzzle_is_resolvedVariable");
    m_toN131 = Bind("m_h_w4_z05_n131");
    BindUnused({"m_testPeronalityBeginVariable", "m_h_w4_z05_n030"});
    ReadUnusedFloats({"m_liveActionMinPitch"});
}

void w4_z05_n130::Start()
{
    // Without Zizurodo or the solved key nothing changes, and the way to node 131 is left as it
    // was. Stop still runs its reset in that case.
    if (!ReadBool(*m_zizurodoHere) || !ReadBool(*m_keySolved))
        return;
    if (Expect(*m_toN131) != nullptr)
        Enable(*m_toN131, false);
    // Resolved once for both uses. It is set to loop even on a first visit, where it is neither
    // shown nor played.
    TVBase* later = m_zizurodoPanelState[1]->Resolve();
    Loop(later);
    // The variable is read here but not cleared, so whatever ends the first visit has to happen
    // outside Start.
    if (ReadBool(*m_firstTime)) {
        if (Expect(*m_zizurodoPanel) != nullptr)
            Show(*m_zizurodoPanel, *m_zizurodoPanelState[0]);
        // Kept after the node is left, as the game does.
        if (m_context.cameras != nullptr)
            m_context.cameras->SetFieldOfView(kFirstVisitFieldOfView);
        // Returning here keeps the later video from taking the panel over from the first one.
        return;
    }
    if (Expect(*m_zizurodoPanel) != nullptr)
        Show(*m_zizurodoPanel, *m_zizurodoPanelState[1]);
    Play(later);
}

// Undoes angle limits whoever set them, as Start sets none itself. The field of view is left
// alone, which is why the first visit's value outlives the node.
void w4_z05_n130::Stop()
{
    if (m_context.cameras != nullptr)
        m_context.cameras->ResetAngleLimits();
}

// --- the pinhole camera ------------------------------------------------------------------------

w4_z05_stenope::w4_z05_stenope(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z05_stenope::BindMembers()
{
    m_positionVariable = Bind("m_stenopePosName");
    m_irrigationClosed = Bind("m_irrigClosedName");
    m_panel = Bind("m_stenopePanel");
    m_video = Bind("m_stenopeVideo");
    m_rail = Bind("m_stenopeRail");
    // The zeros are fallbacks. With all three yaws at 0, YawAt gives 0 for each position and the
    // projection does not turn.
    m_pitch = MemberOr<float>("m_pitch", 0.0f);
    m_yawStart = MemberOr<float>("m_yawStart", 0.0f);
    m_yawMid = MemberOr<float>("m_yawMid", 0.0f);
    m_yawEnd = MemberOr<float>("m_yawEnd", 0.0f);
    BindUnused({"m_stenopeVideoOmbre"});
}

// Two straight pieces that meet at p = 0.5. With start 10, mid 30 and end 90, p = 0.25 gives 10 +
// 0.5 * 20 = 20, and p = 0.75 gives 90 - 0.5 * 60 = 60. p is not clamped here: -0.5 would give
// -10, so callers must pass 0..1.
float w4_z05_stenope::YawAt(float p, float start, float mid, float end)
{
    if (p < 0.5f)
        return start + 2.0f * p * (mid - start);
    // Measured back from the end, so p = 1 gives the end yaw itself and p = 0.5 gives mid, the
    // value the first half runs up to.
    return end - 2.0f * (1.0f - p) * (end - mid);
}

float w4_z05_stenope::ReadPosition() const
{
    const float saved = GetF32Value(CellOf(*m_positionVariable));
    // A NaN fails both comparisons and so falls through to the correction below, as an
    // out-of-range number does.
    if (saved >= 0.0f && saved <= 1.0f)
        return saved;
    // 1.7 becomes 1, while -0.2 and NaN become 0, since neither is greater than 1.
    const float position = saved > 1.0f ? 1.0f : 0.0f;
    // The corrected value is not written back to the variable, so a bad save gives this warning
    // again at the next start.
    TVLog::WarningLine(Name() + ": the saved pinhole position " + std::to_string(saved) + " is outside 0..1; " +
                       std::to_string(position) + " is used");
    return position;
}

// One position drives the projector's yaw, the panel's video and the rail, so the three agree. It
// has to be settled before the first of them is set.
void w4_z05_stenope::Start()
{
    float p = ReadPosition();
    TVBase* rail = m_rail->Resolve();
    // While the irrigation is not closed, position 0 is used in place of the saved one. The saved
    // variable itself is not changed.
    if (!ReadBool(*m_irrigationClosed)) {
        p = 0.0f;
        if (rail != nullptr)
            SetRailTime(*m_rail, 0.0f);
    }
    // Stored after the override, so Position() returns what the node really uses: 0 with the
    // irrigation open, even if 0.8 was saved.
    m_position = p;
    if (m_context.render != nullptr)
        m_context.render->Effects().Projector().SetOrientation(m_pitch, YawAt(p, m_yawStart, m_yawMid, m_yawEnd));
    // The panel is optional here: it is resolved without Expect, and the projector and rail are
    // set with or without it.
    if (m_panel->Resolve() != nullptr) {
        Show(*m_panel, *m_video);
        VideoGotoFraction(m_video->Resolve(), p);
    }
    if (rail != nullptr)
        SetRailTime(*m_rail, p);
}

}  // namespace vt
