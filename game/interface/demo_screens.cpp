// Serves "aidemodownload", "aidemolong" and "aiframegrab".

#include "game/interface/demo_screens.h"

#include "core/camera/camera_controller.h"
#include "core/camera/mouse_input.h"
#include "core/loading/node_loader.h"
#include "core/script/engine_procedures.h"
#include "core/services/sound_services.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/checked_cast.h"
#include "game/kit/engine_store.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

// --- aidemodownload ---------------------------------------------------------------

TVAIDemoDownload::TVAIDemoDownload(const TVBehaviourContext& context)
    : TVAIObject(context.scene), m_context(context)
{
}

void TVAIDemoDownload::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

// The four references are made together here, so Start and Tick test m_davurSpeech alone as the
// sign that all of them exist. A reference added later belongs here too, or that test won't cover
// it.
void TVAIDemoDownload::BindMembers()
{
    BindRefArray<TVVideoSurfaceRef>(m_panelIntro, "m_panel_intro");
    BindRefArray<TVBaseRef>(m_panelIntroState, "m_panel_intro_state");
    BindRef(m_davurSpeech, "m_davur_speech");
    BindRef(m_hTo1_1_190, "m_h_to_1_1_190");
}

// Null when the context has no store, so callers test the result. The state lives in the store and
// not in this object, which is how a flag set in one node can be read by the behaviour in another.
TVDemoIntroState* TVAIDemoDownload::IntroState() const
{
    return m_context.store != nullptr ? &m_context.store->Get<TVDemoIntroState>() : nullptr;
}

// Without a node loader this is false for every node: Start then only subscribes Tick, and Tick
// only unsubscribes itself.
bool TVAIDemoDownload::AtNode(std::uint8_t world, std::uint8_t zone, std::uint16_t node) const
{
    return m_context.nodes != nullptr && m_context.nodes->Current() == TVNodeLocation{world, zone, node};
}

void TVAIDemoDownload::Start()
{
    // Comes before the early return, so Tick may run with no references bound and has to test
    // m_davurSpeech for itself.
    SubscribeTick();
    // Before BindMembers there is nothing to start.
    if (!m_davurSpeech)
        return;
    if (AtNode(6, 1, 12)) {
        // Both waits are set up now, and the bound number tells OnIntroStep which of the two
        // videos stopped.
        VideoWaitSignalStop(m_panelIntroState[0]->Resolve(),
                            TVNotifyEvent::Bind<&TVAIDemoDownload::OnIntroStep>(this, 0));
        VideoWaitSignalStop(m_panelIntroState[1]->Resolve(),
                            TVNotifyEvent::Bind<&TVAIDemoDownload::OnIntroStep>(this, 1));
    } else if (AtNode(6, 1, 73) || AtNode(6, 1, 74)) {
        TVDemoIntroState* state = IntroState();
        // viewSaved keeps the second still screen from saving the view the first one zeroed.
        // Arriving at node 73 with pitch 10 and yaw 120 saves 10 and 120, then turns the camera to
        // 0, 0; arriving at node 74 finds the flag set and leaves 10 and 120 alone.
        if (state != nullptr && !state->viewSaved && m_context.cameras != nullptr) {
            state->savedPitch = m_context.cameras->Pitch();
            state->savedYaw = m_context.cameras->Yaw();
        }
        if (state != nullptr)
            state->viewSaved = true;
        if (m_context.cameras != nullptr) {
            m_context.cameras->SetPitch(0);
            m_context.cameras->SetYaw(0);
        }
        if (m_context.input != nullptr)
            m_context.input->ReleaseCapture();
    } else if (AtNode(1, 3, 94)) {
        // A reference that doesn't resolve to a sound object can never report its end, so the
        // handler is called directly.
        if (auto* speech = CheckedCast<TVSoundObject>(m_davurSpeech->Resolve(), m_davurSpeech->Name()))
            speech->AddListener<&TVAIDemoDownload::OnSpeechEnded>(this, 0);
        else
            OnSpeechEnded(nullptr);
    } else if (AtNode(1, 1, 240)) {
        EnableObject(m_hTo1_1_190->Resolve(), false);
    }
}

void TVAIDemoDownload::Tick()
{
    // Unsubscribing first makes this a single run per Start, whichever way the method leaves.
    UnsubscribeTick();
    TVDemoIntroState* state = IntroState();
    if (!AtNode(1, 3, 94) || state == nullptr || !state->speechPending || !m_davurSpeech)
        return;
    if (auto* speech = CheckedCast<TVSoundObject>(m_davurSpeech->Resolve(), m_davurSpeech->Name()))
        speech->Play();
    // Cleared even if nothing could be played, so the line gets one attempt and a later return to
    // the node doesn't repeat it.
    state->speechPending = false;
}

void TVAIDemoDownload::OnIntroStep(TVBase* /*sender*/, std::uint32_t step)
{
    if (step == 0) {
        SetWidgetVisible(m_panelIntro[0]->Get(), false);
        // Resolved once and used twice, so the object the second panel shows is the very one that
        // is played.
        TVBase* second = m_panelIntroState[1]->Resolve();
        if (TVVideoSurface* panel = m_panelIntro[1]->Get())
            panel->SetSource(second);
        VideoPlayOrResume(second, false);
    } else if (step == 1) {
        // The game changes its context to w1_z03_n094 here; in the editor
        // the viewer's lists choose the node, so only the speech waits.
        if (TVDemoIntroState* state = IntroState())
            state->speechPending = true;
    }
}

// The game changes its context to w6_z06_n011 here; the editor does not.
void TVAIDemoDownload::OnSpeechEnded(TVBase* /*sender*/) {}

// --- aidemolong -------------------------------------------------------------------

TVAIDemoLong::TVAIDemoLong(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void TVAIDemoLong::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void TVAIDemoLong::BindMembers()
{
    BindRef(m_endScreenPanel, "m_endScreen_panel");
    BindRef(m_endScreenPanelState, "m_endScreen_panel_state");
}

void TVAIDemoLong::Start()
{
    // The panel and its state are bound one after the other, so this one test covers both.
    if (!m_endScreenPanel)
        return;
    if (TVVideoSurface* panel = m_endScreenPanel->Get())
        panel->SetSource(m_endScreenPanelState->Resolve());
}

// --- aiframegrab ------------------------------------------------------------------

TVAIFrameGrab::TVAIFrameGrab(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

// A frame count that is absent reads as 0. The values are only stored for the getters; no other
// method here uses them.
void TVAIFrameGrab::BindMembers()
{
    ReadMember(m_frameCount, "m_frameCount", 0);
    m_frameName = GetMemberString("m_frameName");
    m_format = GetMemberString("m_format");
}

}  // namespace vt
