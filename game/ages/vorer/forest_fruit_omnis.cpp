// Serves the keys "w2_z12_n200", "w2_z12_n210" and "w2_z12_timer".
#include "game/ages/vorer/forest_fruit_omnis.h"

#include "core/math/program_random.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- w2_z12_n200: the fruit tree and the omnis ----------------------------------------------

w2_z12_n200::w2_z12_n200(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n200::BindReferences()
{
    BindRef(m_predFirstTimeName, "m_predFirstTimeName");
    BindRef(m_n200ActionStartName, "m_n200ActionStartName");
    BindRef(m_n200LeaveName, "m_n200LeaveName");
    BindRef(m_n200FruitOmniName, "m_n200FruitOmniName");
    BindRef(m_n200FruitOnGroundName, "m_n200FruitOnGroundName");
    BindRef(m_posFruitName, "m_posFruitName");
    BindRef(m_panelOmni1, "m_panelOmni1");
    BindRefArray<TVBaseRef>(m_videoOmni1, "m_videoOmni1");
    BindRef(m_panelOmni2, "m_panelOmni2");
    BindRefArray<TVBaseRef>(m_videoOmni2, "m_videoOmni2");
    BindRef(m_panelTree, "m_panelTree");
    BindRef(m_videoTree, "m_videoTree");
    BindRef(m_panelFruit, "m_panelFruit");
    BindRefArray<TVBaseRef>(m_videoFruit, "m_videoFruit");
    BindRef(m_rail, "m_rail");
    BindRef(m_hotspot, "m_hotspot");
}

void w2_z12_n200::ShowFruit(bool shown)
{
    // Only the panel's visibility changes here. Whether the fruit can be grabbed is switched
    // separately by EnableGrab, so a caller that wants the fruit fully present or fully gone has
    // to call both.
    GeometrySetVisibility(Target(m_panelFruit), shown);
}

void w2_z12_n200::EnableGrab(bool enabled)
{
    // The hotspot and the rail are switched as one pair, so the fruit is not left clickable
    // without a rail to slide on, or the other way round.
    EnableObjectPair(Target(m_hotspot), Target(m_rail), enabled);
}

void w2_z12_n200::Activate()
{
    // The tree is set before the predator check because it is the one thing shown in every case.
    // On the early return below, m_left and m_fruitOnGround are not read again and keep their
    // earlier values.
    PanelSetStateVideo(Target(m_panelTree), Target(m_videoTree));
    // Once the predator has come the scene is over: the tree alone.
    if (Bool(m_predFirstTimeName))
        return;
    // The fruit starts from a known state: video 1 on its panel, no grab, hidden. The hiding has
    // to come after the video is set, since setting a source shows the panel again. The branches
    // below then turn on only what they need.
    PanelSetStateVideo(Target(m_panelFruit), Target(m_videoFruit[1]));
    EnableGrab(false);
    ShowFruit(false);
    m_fruitOnGround = Bool(m_n200FruitOnGroundName);
    m_left = Bool(m_n200LeaveName);

    // With the omnis gone, no stop handler is registered and neither omni is played. The fruit is
    // then taken, on the ground, or neither; in the last case it keeps the hidden, ungrabbable
    // state set above.
    if (m_left) {
        if (Bool(m_n200FruitOmniName)) {
            // Showing a source shows its panel; the taken fruit stays out of
            // sight until the node's data shows it.
            PanelSetStateVideo(Target(m_panelFruit), Target(m_videoFruit[2]));
            ShowFruit(false);
        } else if (m_fruitOnGround) {
            EnableGrab(true);
            ShowFruit(true);
            m_fruitPosition = Fraction(m_posFruitName);
            RailSetPosition(Target(m_rail), m_fruitPosition);
        }
        return;
    }
    // Omni 1 is started only while the fruit is not on the ground, whereas omni 2 is started below
    // in both cases.
    if (!m_fruitOnGround) {
        EnableGrab(false);
        ShowAndPlay(Target(m_panelOmni1), Target(m_videoOmni1[1]));
        for (std::size_t i = 0; i < kOmni1Videos; ++i)
            VideoWaitSignalStop(Target(m_videoOmni1[i]),
                                TVNotifyEvent::Bind<&w2_z12_n200::OnOmni1Stopped>(this, static_cast<std::uint32_t>(i)));
    } else {
        EnableGrab(true);
        ShowFruit(true);
        m_fruitPosition = Fraction(m_posFruitName);
        VideoGotoFraction(Target(m_videoFruit[1]), m_fruitPosition);
    }
    // One handler serves all of omni 2's videos; the bound index tells it which one ended.
    for (std::size_t i = 0; i < kOmni2Videos; ++i)
        VideoWaitSignalStop(Target(m_videoOmni2[i]),
                            TVNotifyEvent::Bind<&w2_z12_n200::OnOmni2Stopped>(this, static_cast<std::uint32_t>(i)));
    ShowAndPlay(Target(m_panelOmni2), Target(m_videoOmni2[0]));
}

void w2_z12_n200::OnOmni1Stopped(TVBase*, std::uint32_t index)
{
    // Video 0 leads to video 1, and video 1 leads back to 0 or repeats. An index of 2 or 3 starts
    // nothing, so the chain would rest there.
    if (index == 0) {
        ShowAndPlay(Target(m_panelOmni1), Target(m_videoOmni1[1]));
    } else if (index == 1) {
        // About one time in three the same move again.
        const bool again = static_cast<std::int32_t>(m_context.random.NextFloat() * 3.0) == 0;
        // The cast truncates: a draw of 0.2 gives 0.6, hence 0, and video 1 repeats; a draw of 0.5
        // gives 1.5, hence 1, and video 0 follows.
        ShowAndPlay(Target(m_panelOmni1), Target(m_videoOmni1[again ? 1 : 0]));
    }
}

void w2_z12_n200::OnOmni2Stopped(TVBase*, std::uint32_t index)
{
    if (index == 1 || index == 2)
        EnableObject(Target(m_panelOmni2), true);
    // Whichever of the three videos ended, video 0 comes next, so omni 2 keeps idling on it. The
    // bound keeps a foreign tag from starting anything.
    if (index < kOmni2Videos)
        ShowAndPlay(Target(m_panelOmni2), Target(m_videoOmni2[0]));
}

// --- w2_z12_n210 and w2_z12_timer: bound, nothing more -------------------------------------

w2_z12_n210::w2_z12_n210(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_n210::BindReferences()
{
    BindRef(m_predFirstTimeName, "m_predFirstTimeName");
    BindRef(m_omniLeave, "m_omniLeave");
    BindRef(m_panelOmni1, "m_panelOmni1");
    BindRef(m_videoOmni1, "m_videoOmni1");
    BindRef(m_panelOmni2, "m_panelOmni2");
    BindRef(m_videoOmni2, "m_videoOmni2");
    BindRef(m_panelPred, "m_panelPred");
    BindRef(m_videoPred, "m_videoPred");
    BindRef(m_predKeyFrame, "m_predKeyFrame");
    BindRef(m_omni2KeyFrame, "m_omni2KeyFrame");
    BindRef(m_vegetOmni2KeyFrame, "m_vegetOmni2KeyFrame");
    BindRef(m_vegetPredKeyFrame, "m_vegetPredKeyFrame");
    BindRef(m_commandBlockVeget, "m_commandBlockVeget");
    BindRef(m_hotspot, "m_hotspot");
    ReadMember(m_posYaw, "m_posYaw", 0);
    ReadMember(m_posPitch, "m_posPitch", 0);
}

w2_z12_timer::w2_z12_timer(const TVBehaviourContext& context) : ForestNode(context) {}

void w2_z12_timer::BindReferences()
{
    BindRef(m_n200LeaveName, "m_n200LeaveName");
    BindRef(m_n200ActionStartName, "m_n200ActionStartName");
    ReadMember(m_time, "m_time", 0);
}

}  // namespace vt
