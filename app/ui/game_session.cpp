/*
 * Joins the saved game, its slots, the state tabs, the adapters and the flows, then registers
 * itself with the window as its File commands and node rule variables. Saved variables are reached
 * only while a savegame is loaded: a caller can change a value through the returned pointer and
 * then apply it to the game.
 */
#include "app/ui/game_session.h"

#include "app/model/services.h"
#include "app/ui/dialogs/saved_games_dialog.h"
#include "game/interface/options_manager.h"

namespace vt {

TVStateSlot NodeRuleSlot(TVNodeRuleVariable which)
{
    switch (which) {
    case TVNodeRuleVariable::ZoneLevel: return StateSlot("rockship_puzzle", "rockship_zone");
    case TVNodeRuleVariable::ZoneFlag: return StateSlot("sound", "rockship_island");
    case TVNodeRuleVariable::PassageChoice: return StateSlot("final_puzzle", "final_puzzle_state");
    case TVNodeRuleVariable::Passage: break;
    }
    // Passage leaves the switch to end here, as would a value outside the enumeration.
    return StateSlot("game", "last_node");
}

TVGameSession::TVGameSession(Services& services, TVMainWindow& window, win::TVMessageBoxes& boxes,
                             TVSavedGamesDialog* dialog, TVUtcClock clock)
    : m_window(&window),
      m_tabs(std::make_unique<TVStateTabsHost>(window, m_slots)),
      m_live(services, window),
      m_host(services, window, m_tabs.get())
{
    if (dialog == nullptr) {
        m_qtDialog = new TVQtSavedGamesDialog(&window);
        dialog = m_qtDialog.data();
    }
    // The dialog must be settled by now, as it is dereferenced. Being declared last, m_flows is
    // destroyed before the savegame, slots and adapters it was given.
    m_flows = std::make_unique<TVGameFlows>(m_savegame, m_slots, m_live, m_host, boxes, *dialog,
                                            &EncodeThumbnailJpeg, std::move(clock));
    window.SetFileCommands(this);
    window.SetNodeRuleVariables(this);
    // The manager is looked up when the source is called, so a scene made later is found.
    window.SetOptionsManagerSource([&services]() -> const TVOptionsManager* {
        return services.scene ? FindLiveOptionsManager(*services.scene) : nullptr;
    });
}

TVGameSession::~TVGameSession()
{
    // The QPointer turns null when the window goes first. The dialog, its child, has then gone
    // too, and the delete below gets null and does nothing.
    if (m_window) {
        m_window->SetFileCommands(nullptr);
        m_window->SetNodeRuleVariables(nullptr);
        m_window->SetOptionsManagerSource({});
    }
    delete m_qtDialog.data();
}

TVValue* TVGameSession::NodeRuleVariable(TVNodeRuleVariable which)
{
    return m_savegame.IsLoaded() ? m_slots.Cell(NodeRuleSlot(which)) : nullptr;
}

void TVGameSession::ApplyNodeRuleVariable(TVNodeRuleVariable which)
{
    if (TVSavedVariable* variable = m_savegame.IsLoaded() ? m_slots.Variable(NodeRuleSlot(which)) : nullptr)
        variable->ApplyToGame();
}

TVValue* TVGameSession::SavedVariable(std::string_view group, std::string_view name)
{
    TVSavedVariable* variable = m_savegame.IsLoaded() ? m_savegame.FindVariable(group, name) : nullptr;
    return variable != nullptr ? &variable->Value() : nullptr;
}

void TVGameSession::ApplySavedVariable(std::string_view group, std::string_view name)
{
    if (TVSavedVariable* variable = m_savegame.IsLoaded() ? m_savegame.FindVariable(group, name) : nullptr)
        variable->ApplyToGame();
}

}  // namespace vt
