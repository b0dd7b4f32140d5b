#pragma once
// The state tabs on the main window's age pages: the rules' context of each
// age over the loaded game's state slots, the tab on its page, and the
// refresh-all of the edition after a game was started or opened. An age is
// added with its context, its tab in the constructor and a line in Refresh.

#include <QPointer>

#include "app/model/game_installation.h"
#include "app/model/state_rules/vizev_rules.h"
#include "app/model/state_rules/vorer_rules.h"
#include "app/model/state_rules/vudurir_rules.h"
#include "app/model/state_rules/zazuvur_rules.h"
#include "app/ui/tabs/vizev_tab.h"
#include "app/ui/tabs/vorer_tab.h"
#include "app/ui/tabs/vudurir_tab.h"
#include "app/ui/tabs/zazuvur_tab.h"

namespace vt {

class StateSlotTable;
class TVMainWindow;

class TVStateTabsHost {
public:
    // The tabs go on the window's pages, which own them; `table` must outlive
    // the host.
    TVStateTabsHost(TVMainWindow& window, StateSlotTable& table);
    // The tabs still alive go first, while their contexts exist.
    ~TVStateTabsHost();
    TVStateTabsHost(const TVStateTabsHost&) = delete;
    TVStateTabsHost& operator=(const TVStateTabsHost&) = delete;

    // The refresh-all of every tab the edition shows.
    void Refresh(TVEdition edition);

    TVZazuvurContext& Zazuvur() { return m_zazuvur; }
    // Null once the window has gone.
    TVZazuvurTab* ZazuvurTab() const { return m_zazuvurTab.data(); }
    TVVorerTab* VorerTab() const { return m_vorerTab.data(); }
    TVVizevTab* VizevTab() const { return m_vizevTab.data(); }
    TVVudurirTab* VudurirTab() const { return m_vudurirTab.data(); }

private:
    TVZazuvurContext m_zazuvur;
    TVVorerContext m_vorer;
    TVVizevContext m_vizev;
    TVVudurirContext m_vudurir;
    QPointer<TVZazuvurTab> m_zazuvurTab;
    QPointer<TVVorerTab> m_vorerTab;
    QPointer<TVVizevTab> m_vizevTab;
    QPointer<TVVudurirTab> m_vudurirTab;
};

}  // namespace vt
