#pragma once
// Serves "aijournal" and "aijournalinterface". The first holds the journal's
// settings for the game data; the second prepares the journal book's node
// when it is shown: every page element hidden, the buttons and panels in
// their first state, the book's handle playing its opening, and the page
// slider back at its start once the full panel's videos have all stopped.
// The journal's entries and pictures belong to the saved game.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/object/ai_object.h"
#include "core/object/base_ref.h"
#include "game/kit/rail_slider.h"
#include "render/frame/drawable.h"
#include "render/video/video_surface.h"

namespace vt {

struct TVBehaviourContext;

inline constexpr std::string_view kJournalKey = "aijournal";
inline constexpr std::string_view kJournalInterfaceKey = "aijournalinterface";

class TVAIJournal final : public TVAIObject {
public:
    explicit TVAIJournal(const TVBehaviourContext& context);
    void BindMembers() override;

    std::int32_t JournalWorld() const { return m_journalWorld; }
    std::int32_t JournalZone() const { return m_journalZone; }
    std::int32_t JournalNode() const { return m_journalNode; }
    std::int32_t PicturePageCount() const { return m_nbrPicturePages; }
    std::int32_t Compression() const { return m_compression; }
    const std::string& PictureDirectory() const { return m_pictureDirectory; }

private:
    std::int32_t m_journalWorld = 0;
    std::int32_t m_journalZone = 0;
    std::int32_t m_journalNode = 0;
    std::int32_t m_nbrPicturePages = 0;
    std::int32_t m_compression = 0;
    std::string m_pictureDirectory;
};

// The journal's page slider: the pages are turned by moving it along its rail.
class TVJournalPageSlider final : public RailSlider {
public:
    void ReturnToFirstPage() { SetPosition(0.0f); }
};

class TVAIJournalInterface final : public TVAIObject {
public:
    explicit TVAIJournalInterface(const TVBehaviourContext& context);
    // Start at node loaded, Stop at node leaving.
    void Create(std::string_view name) override;
    // Also subscribes the end handler to the full panel's texture, which
    // must be an animated texture: another object is warned about and heard
    // nothing from.
    void BindMembers() override;
    void Start() override;

    const TVJournalPageSlider& Slider() const { return m_slider; }

private:
    // A panel and the source it shows in its first state.
    struct PanelState {
        std::unique_ptr<TVVideoSurfaceRef> panel;
        std::unique_ptr<TVBaseRef> source;
        void Show() const;
    };

    void OnFullPanelStopped(TVBase* texture);

    // Title, right page text and text only, full-screen black, picture and
    // wide picture: hidden at every opening.
    std::array<std::unique_ptr<TVDrawableRef>, 6> m_hiddenElements;
    std::unique_ptr<TVDrawableRef> m_rightPagePicture;
    std::unique_ptr<TVDrawableRef> m_noiseWidget;
    // Next, previous, full-screen and delete.
    std::array<PanelState, 4> m_buttons;
    PanelState m_fullPanel;
    PanelState m_handleIntro;
    std::unique_ptr<TVBaseRef> m_handleNormal;
    TVJournalPageSlider m_slider;
};

}  // namespace vt
