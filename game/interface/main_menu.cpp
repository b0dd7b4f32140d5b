// Serves "aimainmenu" and "ailoading".

#include "game/interface/main_menu.h"

#include "core/services/shell_services.h"
#include "game/interface/current_instance.h"
#include "game/interface/interface_bar.h"
#include "game/kit/behaviour_context.h"
#include "render/render_procedures.h"

namespace vt {

TVAIMainMenu::TVAIMainMenu(const TVBehaviourContext& context) : TVAIObject(context.scene), m_context(context) {}

void TVAIMainMenu::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
    SubscribeStop();
}

void TVAIMainMenu::BindMembers()
{
    // Of the menu's members only these three do anything in the viewer: the
    // other buttons, popups, fades and destinations serve the game's own
    // menu flow, which the editor's menus replace.
    BindRef(m_blackCanvas, "m_black_canvas");
    BindRef(m_saveGameButton, "m_saveGameButton");
    BindRef(m_resumeGameButton, "m_resumeGameButton");
}

void TVAIMainMenu::Start()
{
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(false);
    if (!m_blackCanvas)
        return;
    WidgetSetAlpha(m_blackCanvas->Get(), 0.0f);
    const bool gameLoaded = m_context.shell != nullptr && m_context.shell->IsGameLoaded();
    if (gameLoaded)
        return;
    if (TVStatePanel* resume = m_resumeGameButton->Get())
        resume->SetState(kNoGameState);
    if (TVStatePanel* save = m_saveGameButton->Get())
        save->SetState(kNoGameState);
}

void TVAIMainMenu::Stop()
{
    if (auto* bar = CurrentInstanceOf<TVAIGameInterfaceBar>(m_context))
        bar->SetFrameVisible(true);
}

TVAILoading::TVAILoading(const TVBehaviourContext& context) : TVAIObject(context.scene) {}

void TVAILoading::Create(std::string_view name)
{
    TVAIObject::Create(name);
    SubscribeStart();
}

void TVAILoading::BindMembers() { BindRef(m_loadingIcon, "m_loadingIcon"); }

void TVAILoading::Start()
{
    if (m_loadingIcon)
        SetWidgetVisible(m_loadingIcon->Get(), false);
}

}  // namespace vt
