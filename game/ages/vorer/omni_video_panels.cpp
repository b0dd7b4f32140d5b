// Serves the omni panels' base and the keys "w2_z03_n020_070_072",
// "w2_z03_n071" and "w2_z03_n030".
#include "game/ages/vorer/omni_video_panels.h"

#include "core/loading/node_loader.h"
#include "core/math/program_random.h"
#include "core/object/event.h"
#include "game/kit/behaviour_context.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Panels 1 and 2 always get a clip; the index each state gives them.
constexpr std::array<std::size_t, 6> kPanel1Of = {0, 4, 1, 2, 3, 0};
// Both tables are indexed by state and must keep the same length, as PlayOmniVideos checks the
// state against kPanel1Of only. State 3, for example, gives clip 2 on panel 1 and clip 3 on panel
// 2.
constexpr std::array<std::size_t, 6> kPanel2Of = {4, 0, 1, 3, 2, 4};
// State 1 pays an owed clip 6 on panel 0; otherwise it plays clip 5 (and
// owes clip 6) or clip 3.
constexpr std::uint32_t kOwedState = 1;
// These three are indexes into m_videoOmni1, panel 0's clips, so that array needs at least seven
// entries.
constexpr std::size_t kOwedClip = 6;
constexpr std::size_t kLongClip = 5;
constexpr std::size_t kShortClip = 3;

}  // namespace

// --- the shared panels ------------------------------------------------------------------

OmniVideoBase::OmniVideoBase(const TVBehaviourContext& context) : VorerNode(context) {}

void OmniVideoBase::BindReferences()
{
    BindRef(m_isPlayerSendWarningVariable, "m_isPlayerSendWarningVariable");
    BindRefArray<TVVideoSurfaceRef>(m_panelOmni, "m_panelOmni");
    BindRefArray<TVBaseRef>(m_videoOmni1, "m_videoOmni1");
    BindRefArray<TVBaseRef>(m_videoOmni2, "m_videoOmni2");
    BindRefArray<TVBaseRef>(m_videoOmni3, "m_videoOmni3");
}

// Joins the stop signals before the first choice, so the end of the first clip is already heard.
// Only panel 1's clips are joined: their ends time the rounds for all three panels.
void OmniVideoBase::Activate()
{
    for (std::size_t i = 0; i < kPanel1Clips; ++i)
        VideoWaitSignalStop(Target(m_videoOmni2[i]),
                            TVNotifyEvent::Bind<&OmniVideoBase::OnOmniVideoStop>(this, static_cast<std::uint32_t>(i)));
    ChooseAndPlayUnwarned();
}

bool OmniVideoBase::WarningSent() const
{
    return Bool(m_isPlayerSendWarningVariable);
}

// The warning is tested before the choice, so a warned round neither draws a state nor starts a
// clip. With no new clip on panel 1, the chain of rounds stops by itself.
void OmniVideoBase::ChooseAndPlayUnwarned()
{
    if (WarningSent())
        return;
    ChooseNextState();
    PlayOmniVideos();
}

void OmniVideoBase::DrawState()
{
    // An owed clip forces state 1 without using a random number. After clip 5 the next round is
    // therefore state 1 and plays clip 6, and the round after that draws freely again.
    m_state = m_pending ? kOwedState : m_context.random.Next(3);
}

// A stop counts only when its sender is still the video on panel 1. Without this test, a clip
// already replaced there could start an extra round and cut the current one short.
void OmniVideoBase::OnOmniVideoStop(TVBase* sender, std::uint32_t)
{
    TVVideoSurface* panel = Target(m_panelOmni[1]);
    if (panel != nullptr && GetPanelVideo(panel) != sender)
        return;
    ChooseAndPlayUnwarned();
}

// Call this once per round: it may draw random numbers and it changes m_pending, so a second call
// could pay or owe a clip too many.
TVBase* OmniVideoBase::PanelZeroClip()
{
    switch (m_state) {
    case 0: return Target(m_videoOmni1[m_context.random.Next(2)]);
    case 1:
        if (m_pending) {
            m_pending = false;
            return Target(m_videoOmni1[kOwedClip]);
        }
        if (m_context.random.NextFloat() < kLongClipChance) {
            m_pending = true;
            return Target(m_videoOmni1[kLongClip]);
        }
        return Target(m_videoOmni1[kShortClip]);
    case 2: return Target(m_videoOmni1[2]);
    // While clip 6 is owed, states 3 and 4 return null, which tells the caller to leave panel 0 as
    // it is.
    case 3: return m_pending ? nullptr : Target(m_videoOmni1[4]);
    case 4: return m_pending ? nullptr : Target(m_videoOmni1[5]);
    default: return Target(m_videoOmni1[0]);
    }
}

void OmniVideoBase::PlayOmniVideos()
{
    // The state is only ever set by ChooseNextState, inside 0..5.
    const std::size_t state = m_state < kPanel1Of.size() ? m_state : 0;
    // A null clip skips panel 0 only; the other two panels still get their clips, so the rounds go
    // on.
    if (TVBase* clip = PanelZeroClip())
        ShowAndPlay(Target(m_panelOmni[0]), clip);
    ShowAndPlay(Target(m_panelOmni[1]), Target(m_videoOmni2[kPanel1Of[state]]));
    ShowAndPlay(Target(m_panelOmni[2]), Target(m_videoOmni3[kPanel2Of[state]]));
}

// --- w2_z03_n020_070_072 -------------------------------------------------------------

w2_z03_n020_070_072::w2_z03_n020_070_072(const TVBehaviourContext& context) : OmniVideoBase(context)
{
    SubscribeStart();
}

// Clearing m_pending before the choice drops any clip still owed, so DrawState makes a real draw.
// The state is chosen even when the warning has been sent; only the playing is held back.
void w2_z03_n020_070_072::Start()
{
    m_state = 0;
    m_choices = 0;
    m_pending = false;
    ChooseNextState();
    if (!WarningSent())
        PlayOmniVideos();
}

void w2_z03_n020_070_072::ChooseNextState() { DrawState(); }

// --- w2_z03_n071 ------------------------------------------------------------------------

w2_z03_n071::w2_z03_n071(const TVBehaviourContext& context) : OmniVideoBase(context) {}

void w2_z03_n071::ChooseNextState()
{
    // While m_choices is 0 the state is fixed and no random number is used. Storing kChosen lets
    // later rounds reach DrawState.
    if (m_choices == 0) {
        m_state = kFirstState;
        m_choices = kChosen;
        return;
    }
    DrawState();
}

// --- w2_z03_n030 ------------------------------------------------------------------------

w2_z03_n030::w2_z03_n030(const TVBehaviourContext& context) : VorerNode(context) {}

void w2_z03_n030::BindReferences()
{
    BindRefArray<TVVideoSurfaceRef>(m_omni_panel, "m_omni_panel");
    BindRefArray<TVBaseRef>(m_omni_panel_state, "m_omni_panel_state");
    BindRef(m_plante_panel, "m_plante_panel");
    BindRef(m_last_node_variable, "m_last_node_variable");
    BindRef(m_comm1_puzzle_resolved_variable, "m_comm1_puzzle_resolved_variable");
}

void w2_z03_n030::Activate()
{
    // Once the puzzle variable is set, the panels are left untouched, whichever node the player
    // comes from.
    if (m_context.nodes == nullptr || Bool(m_comm1_puzzle_resolved_variable))
        return;
    const std::string& previous = m_context.nodes->PreviousNodeName();
    // Entry i of kFrom belongs to panel i and its state video. A previous node that is not listed
    // changes no panel.
    for (std::size_t i = 0; i < kPanels; ++i)
        if (previous == kFrom[i])
            PanelSetStateVideo(Target(m_omni_panel[i]), Target(m_omni_panel_state[i]));
}

}  // namespace vt
