// Serves the keys "w4_z03_bell", "w4_z03_n010", "w4_z03_n020", "w4_z03_n021",
// "w4_z03_n090" and "w4_z03_temple".
#include "game/ages/vudurir/bell_shaman_nodes.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/object/state_variable.h"
#include "core/object/value.h"
#include "game/ages/vudurir/ring_bell_timer.h"
#include "game/kit/behaviour_context.h"
#include "render/video/animated_texture.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- the bell ------------------------------------------------------------------------------

w4_z03_bell::w4_z03_bell(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

// Besides binding, this ties the bell to the ring-bell object, so that a ring reaches OnRing. The
// video is bound first because OnRing uses it.
void w4_z03_bell::BindMembers()
{
    m_bellPanel = Bind("m_bell_panel");
    m_bellVideo = Bind("m_bell_video");
    m_ringBellAi = Bind("m_ringBellAi");
    // Another class is logged by the cast; nothing at all is logged here. The
    // ring-bell then keeps running its own sound.
    auto* ringBell = As<w4_ring_bell>(*m_ringBellAi);
    // Either failure ends here, before the flag is set, so a ring-bell is marked as attached only
    // when this bell really listens to it.
    if (ringBell == nullptr) {
        if (m_ringBellAi->Resolve() == nullptr)
            TVLog::WarningLine(Name() + ": \"" + m_ringBellAi->Name() +
                               "\" names no ring-bell; the bell does not follow the rings");
        return;
    }
    // Flag and subscription belong together: the flag alone would claim a bell that does not
    // answer the rings.
    ringBell->BellAttached = true;
    ringBell->SubscribeRing<&w4_z03_bell::OnRing>(0, this);
}

void w4_z03_bell::Start()
{
    Expect(*m_bellPanel);
    // The bell is put on its panel here without a Play; playing is left to OnRing.
    Show(*m_bellPanel, *m_bellVideo);
}

void w4_z03_bell::OnRing()
{
    Play(m_bellVideo->Resolve());
}

// --- the shaman who greets -----------------------------------------------------------------

w4_z03_n010::w4_z03_n010(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z03_n010::BindMembers()
{
    m_shamanPanel = Bind("m_shaman_panel");
    m_shamanPanelState = Bind("m_shaman_panel_state");
    m_isShaman = Bind("m_isShaman_n10");
    BindUnusedArray("m_hotSpots", 2);
    BindUnused({"m_ringBellAi"});
    ReadUnusedNumbers({"m_liveActionMinPitch"});
    // Kept as the node's lines have it, though no step moves the shaman.
    m_moveShamanToNode20 = std::make_unique<TVBaseRef>(Scene(), "w4_z03_n010.moveshamantonode20");
    // The result is dropped: nothing here depends on whether the object is found.
    m_moveShamanToNode20->Resolve();
}

void w4_z03_n010::Start()
{
    // Left before the panel is expected, so a node without a shaman makes no demand on it.
    if (!ReadBool(*m_isShaman))
        return;
    Expect(*m_shamanPanel);
    Show(*m_shamanPanel, *m_shamanPanelState);
}

// --- the shaman who rings the bells ---------------------------------------------------------

w4_z03_n020::w4_z03_n020(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z03_n020::BindMembers()
{
    m_isShaman = Bind("m_isShaman_n20");
    m_corde = Bind("m_corde");
    m_cordeStatic = Bind("m_corde_static");
    m_shamanPanel = BindArray("m_shaman_panel", kHalves);
    m_shamanPanelState = BindArray("m_shaman_panel_state", kHalves);
    m_bellPanel = BindArray("m_bellPanel", kBells);
    m_bellVideo = BindArray("m_bellVideo", kBells);
    // Rings 2 to 5 fill entries 0 to 3, from "m_cloche2_kf" to "m_cloche5_kf". The first ring has
    // no entry. Each holds three frames: for the shaman, the first bell and the second bell.
    for (std::size_t ring = 0; ring < m_clocheKf.size(); ++ring)
        m_clocheKf[ring] = BindArray("m_cloche" + std::to_string(ring + 2) + "_kf", 3);
    BindUnused({"m_ringBellAi"});
    // Only an animated texture tells when it passes a frame: a half shown
    // by a plain video counts no rings.
    for (Ref& half : m_shamanPanelState) {
        // A half that is no animated texture is skipped without ending the loop, so the other half
        // can still be given its handlers.
        auto* texture = As<TVAnimatedTexture>(*half);
        if (texture == nullptr) {
            if (half->Resolve() == nullptr)
                TVLog::WarningLine(Name() + ": \"" + half->Name() + "\" names no animated texture; it counts no rings");
            continue;
        }
        for (std::uint32_t frame : kRingFrames)
            texture->AddFrameHandler<&w4_z03_n020::OnRingFrame>(frame, this);
    }
}

// The count lives in the record reached through the context, not in this object, and Start reads
// it back to choose where the videos go on. It runs 0 to 4: after 4 the remainder makes it 0
// again. Without a record nothing is counted.
void w4_z03_n020::OnRingFrame(TVBase* /*texture*/, std::int32_t /*frame*/)
{
    if (TVBellRingRecord* record = BellRingRecordOf(m_context))
        record->bellRingCount = (record->bellRingCount + 1) % kRingCycle;
}

// A negative number is raised to 0 before the cast, since -1 would turn into 4294967295 as an
// unsigned frame. A reference that is no state variable gives frame 0.
std::uint32_t w4_z03_n020::KeyFrame(const RefList& frames, std::size_t which) const
{
    auto* variable = As<TVStateVariable>(*frames[which]);
    return variable != nullptr ? static_cast<std::uint32_t>(std::max(GetS32Value(variable->Value()), 0)) : 0;
}

void w4_z03_n020::Start()
{
    Expect(*m_bellPanel[0]);
    Expect(*m_bellPanel[1]);
    for (std::size_t bell = 0; bell < kBells; ++bell)
        Show(*m_bellPanel[bell], *m_bellVideo[bell]);
    // Without the shaman the rope hangs still. The return also skips the playing at the end, so
    // the bells are shown but not started.
    if (!ReadBool(*m_isShaman)) {
        Expect(*m_corde);
        Show(*m_corde, *m_cordeStatic);
        return;
    }
    Expect(*m_shamanPanel[0]);
    Expect(*m_shamanPanel[1]);
    for (std::size_t half = 0; half < kHalves; ++half)
        Show(*m_shamanPanel[half], *m_shamanPanelState[half]);

    const TVBellRingRecord* record = BellRingRecordOf(m_context);
    const std::int32_t rings = record != nullptr ? record->bellRingCount : 0;
    // A count of 0 means the first ring, and the videos keep their place. A count of 3 takes entry
    // 2, the frames of "m_cloche4_kf". The test also keeps any other count from indexing past the
    // four entries.
    if (rings >= 1 && rings <= static_cast<std::int32_t>(m_clocheKf.size())) {
        const RefList& frames = m_clocheKf[static_cast<std::size_t>(rings - 1)];
        // Both halves go to the same frame, as they are two parts of one picture and would
        // otherwise drift apart.
        for (const Ref& half : m_shamanPanelState)
            VideoGotoFrame(half->Resolve(), KeyFrame(frames, 0));
        VideoGotoFrame(m_bellVideo[0]->Resolve(), KeyFrame(frames, 1));
        VideoGotoFrame(m_bellVideo[1]->Resolve(), KeyFrame(frames, 2));
    }
    // Each plays on from the frame it was set to, not from its range start.
    for (const RefList* videos : {&m_shamanPanelState, &m_bellVideo})
        for (const Ref& video : *videos) {
            // Reached for a count of 0 as well, so the videos run whether or not they were moved
            // above.
            Loop(video->Resolve());
            VideoPlayOrResume(video->Resolve(), true);
        }
}

// --- the panels on the rail -----------------------------------------------------------------

w4_z03_n021::w4_z03_n021(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z03_n021::BindMembers()
{
    m_panel = BindArray("m_panel", 2);
    m_video = BindArray("m_video", 2);
    m_rail = Bind("m_rail");
    BindUnused({"m_ringBellAi"});
}

void w4_z03_n021::Start()
{
    Expect(*m_panel[0]);
    Expect(*m_panel[1]);
    Expect(*m_rail);
    for (std::size_t i = 0; i < m_panel.size(); ++i)
        Show(*m_panel[i], *m_video[i]);
    // The rail goes back to its beginning in both time and point on every start, wherever it was
    // left.
    SetRailTime(*m_rail, 0.0f);
    SetRailPoint(*m_rail, 0);
}

// --- the shaman with the bowl -----------------------------------------------------------------

w4_z03_n090::w4_z03_n090(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z03_n090::BindMembers()
{
    m_shamanPanel = BindArray("m_shaman_panel", 2);
    m_shamanPanelState = BindArray("m_shaman_panel_state", 2);
    m_hotSpot = BindArray("m_hotSpot", kHotspots);
    m_panelBol = Bind("m_panelBol");
    m_stateBol = Bind("m_stateBol");
    m_isShaman = Bind("m_is_shaman_n90");
    m_isShamanFirstTime = Bind("m_is_shaman_first_time_n90");
    ReadUnusedNumbers({"m_liveActionMinPitch"});
}

void w4_z03_n090::Start()
{
    // Two flags make four cases. Shaman, first time: panel 0, hotspot 2 off. Shaman, later: panel
    // 1, played, hotspot 2 off. No shaman, first time: hotspot 2 off and nothing shown. No shaman,
    // later: the bowl, with the hotspot untouched.
    const bool firstTime = ReadBool(*m_isShamanFirstTime);
    if (ReadBool(*m_isShaman)) {
        Expect(*m_hotSpot[2]);
        Expect(*m_shamanPanel[firstTime ? 0 : 1]);
        Enable(*m_hotSpot[2], false);
        // Set before the branch, so the second video loops in both cases, though only the later
        // visit starts it here.
        Loop(m_shamanPanelState[1]->Resolve());
        if (!firstTime) {
            Show(*m_shamanPanel[1], *m_shamanPanelState[1]);
            Play(m_shamanPanelState[1]->Resolve());
        } else {
            Show(*m_shamanPanel[0], *m_shamanPanelState[0]);
        }
    } else if (firstTime) {
        Expect(*m_hotSpot[2]);
        Enable(*m_hotSpot[2], false);
    } else {
        Expect(*m_panelBol);
        Show(*m_panelBol, *m_stateBol);
    }
}

// --- the temple ---------------------------------------------------------------------------------

w4_z03_temple::w4_z03_temple(const TVBehaviourContext& context) : VudurirBehaviour(context)
{
    SubscribeStart();
}

void w4_z03_temple::BindMembers()
{
    m_testDone = Bind("m_testPersonalityDoneName");
    m_testResult = Bind("m_testPersonalityVarName");
    m_subNodeHotspot = Bind("m_subNodeHotspot");
    // Copied as a signed number at binding, not kept as a reference. The sign matters, because
    // Start compares it with a negative complement.
    m_guideAtNode = GetS8Value(GetMember("m_guideAtNode"));
}

// The way in stays as the node left it only when the complement of the
// test's result names this temple's guide: results 0..2 open the temples
// whose guide is written -1..-3.
void w4_z03_temple::Start()
{
    Expect(*m_subNodeHotspot);
    if (ReadBool(*m_testDone)) {
        // The complement of r is -r - 1, so a result of 1 gives -2 and matches a guide written -2.
        // The operator yields an int, hence the cast back to eight bits.
        const auto complement = static_cast<std::int8_t>(~GetS8Value(CellOf(*m_testResult)));
        if (complement == m_guideAtNode)
            return;
    }
    // Reached both when the test is not done, without its result being read, and when the result
    // names another guide.
    Enable(*m_subNodeHotspot, false);
}

}  // namespace vt
