#pragma once
// The loaded game and what works on it, owned by the program: the saved game
// and its state slots, the game flows with the saved-games dialog, the state
// tabs, and the adapters over the window and the engine. It gives the window
// the File menu's commands, the close question and the saved variables that
// the node loader's state rules set, and takes them back when it goes.

#include <QPointer>

#include <memory>

#include "app/model/savegame/game_flows.h"
#include "app/model/savegame/savegame.h"
#include "app/model/savegame/state_slot_table.h"
#include "app/ui/dialogs/saved_games_dialog.h"
#include "app/ui/game_flow_host.h"
#include "app/ui/main_window.h"
#include "app/ui/tabs/state_tabs_host.h"

namespace vt {

class TVGameSession final : public TVFileCommands, public TVNodeRuleVariables {
public:
    // Services and boxes must outlive the session. Without a dialog, the
    // program's own (a child of the window). Must go before the services'
    // shut-down; it may outlive the window.
    TVGameSession(Services& services, TVMainWindow& window, win::TVMessageBoxes& boxes,
                  TVSavedGamesDialog* dialog = nullptr, TVUtcClock clock = {});
    ~TVGameSession() override;
    TVGameSession(const TVGameSession&) = delete;
    TVGameSession& operator=(const TVGameSession&) = delete;

    // --- TVFileCommands ---
    bool NewGame(bool askToSaveFirst) override { return m_flows->NewGame(askToSaveFirst); }
    bool OpenGame() override { return m_flows->OpenGame(); }
    bool SaveGame() override { return m_flows->SaveGame(); }
    bool ConfirmQuit() override { return m_flows->ConfirmQuit(); }
    bool IsGameLoaded() const override { return m_flows->IsGameLoaded(); }
    void ClearGame() override { m_flows->ClearGame(); }

    // --- TVNodeRuleVariables ---
    TVValue* NodeRuleVariable(TVNodeRuleVariable which) override;
    void ApplyNodeRuleVariable(TVNodeRuleVariable which) override;
    TVValue* SavedVariable(std::string_view group, std::string_view name) override;
    void ApplySavedVariable(std::string_view group, std::string_view name) override;

    TVGameFlows& Flows() { return *m_flows; }
    TVSavegame& Savegame() { return m_savegame; }
    StateSlotTable& Slots() { return m_slots; }
    TVStateTabsHost& Tabs() { return *m_tabs; }
    TVShellLiveGame& Live() { return m_live; }
    // The program's own dialog; null when the session was given another.
    TVQtSavedGamesDialog* Dialog() const { return m_qtDialog.data(); }

private:
    QPointer<TVMainWindow> m_window;
    StateSlotTable m_slots;
    TVSavegame m_savegame;
    std::unique_ptr<TVStateTabsHost> m_tabs;
    TVShellLiveGame m_live;
    TVShellFlowHost m_host;
    QPointer<TVQtSavedGamesDialog> m_qtDialog;
    std::unique_ptr<TVGameFlows> m_flows;
};

// The saved variable behind each of the node loader's state-rule variables.
TVStateSlot NodeRuleSlot(TVNodeRuleVariable which);

}  // namespace vt
