// Serves "aijournal" and "aijournalinterface".

#include "game/interface/journal.h"

#include "core/log.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"
#include "render/video/video_procedures.h"

namespace vt {

namespace {

// Matched by index with m_hiddenElements, whose size of 6 bounds the loop in BindMembers; change
// the names and the array size together.
constexpr const char* kHiddenElements[] = {"m_titlePageText",   "m_rightPageText",     "m_rightPageTextOnly",
                                           "m_fullScreenBlack", "m_fullScreenPicture", "m_wideScreenPicture"};
// Name stems, in the order of m_buttons: BindMembers adds "Panel" and "State", so the first gives
// "m_nextButtonPanel" and "m_nextButtonState".
constexpr const char* kButtons[] = {"m_nextButton", "m_previousButton", "m_fullScreenButton", "m_deleteButton"};

}  // namespace

TVAIJournal::TVAIJournal(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

// Copies the settings out of the property lines once; the numeric ones fall back to 0.
void TVAIJournal::BindMembers()
{
    m_journalWorld = MemberOr<std::int32_t>("m_journalWorld", 0);
    m_journalZone = MemberOr<std::int32_t>("m_journalZone", 0);
    m_journalNode = MemberOr<std::int32_t>("m_journalNode", 0);
    m_nbrPicturePages = MemberOr<std::int32_t>("m_nbrPicturePages", 0);
    m_compression = MemberOr<std::int32_t>("m_compression", 0);
    m_pictureDirectory = GetMemberString("m_pictureDirectory");
}

// Needs BindMembers to have run, since both references are dereferenced. A panel that resolves to
// nothing is skipped.
void TVAIJournalInterface::PanelState::Show() const
{
    if (TVVideoSurface* surface = panel->Get())
        surface->SetSource(source->Resolve());
}

TVAIJournalInterface::TVAIJournalInterface(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void TVAIJournalInterface::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
    SubscribeStop();
}

void TVAIJournalInterface::BindMembers()
{
    // The page counter, the contextual states, the fading times, the noise
    // video and the typing sound serve the journal's page turning, which the
    // viewer does not offer; they stay unbound.
    for (std::size_t i = 0; i < m_hiddenElements.size(); ++i)
        BindRef(m_hiddenElements[i], kHiddenElements[i]);
    BindRef(m_rightPagePicture, "m_rightPagePicture");
    BindRef(m_noiseWidget, "m_noise_widget");
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const std::string button = kButtons[i];
        BindRef(m_buttons[i].panel, button + "Panel");
        BindRef(m_buttons[i].source, button + "State");
    }
    BindRef(m_fullPanel.panel, "m_fullPanel");
    BindRef(m_fullPanel.source, "m_fullPanelState");
    BindRef(m_handleIntro.panel, "m_manettePanel");
    BindRef(m_handleIntro.source, "m_manettePanelStateIntro");
    BindRef(m_handleNormal, "m_manettePanelStateNorm");
    m_slider.BindMembers(*this, "m_slider.");

    // The handler is tied to the texture the reference resolves to now. When there is none,
    // nothing is subscribed and no warning is logged.
    TVBase* texture = m_fullPanel.source->Resolve();
    if (texture != nullptr &&
        !texture->SubscribeVideoStop(TVNotifyEvent::Bind<&TVAIJournalInterface::OnFullPanelStopped>(this)))
        TVLog::WarningLine(Name() + ".m_fullPanelState: \"" + texture->Name() +
                           "\" is no animated texture; the page slider is not reset");
}

// Puts the book back into its first state at every showing, whatever the last visit left behind:
// elements are hidden and first sources set before the two videos start.
void TVAIJournalInterface::Start()
{
    for (const auto& element : m_hiddenElements)
        SetWidgetVisible(element->Get(), false);
    for (const PanelState& button : m_buttons)
        button.Show();
    m_fullPanel.Show();
    m_handleIntro.Show();
    SetWidgetVisible(m_rightPagePicture->Get(), false);
    SetWidgetVisible(m_noiseWidget->Get(), false);
    VideoPlayOrResume(m_handleIntro.source->Resolve(), false);
    // The opening continues from this video: when the full panel's texture reports its stop,
    // OnFullPanelStopped takes over.
    VideoPlayOrResume(m_fullPanel.source->Resolve(), false);
}

// Second half of the opening: the handle changes from its intro source to the normal one, then the
// slider goes to position 0. The argument is unused because only one texture is subscribed.
void TVAIJournalInterface::OnFullPanelStopped(TVBase* /*texture*/)
{
    if (TVVideoSurface* handle = m_handleIntro.panel->Get())
        handle->SetSource(m_handleNormal->Resolve());
    m_slider.ReturnToFirstPage();
}

}  // namespace vt
