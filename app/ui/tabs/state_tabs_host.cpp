/*
 * Puts the four age tabs on the main window's pages, each with its own context over one shared
 * slot table, and refreshes them to suit the edition. The pages own the tabs and may delete them
 * before the host goes, so the host watches them through QPointer and tests each before a refresh.
 */
#include "app/ui/tabs/state_tabs_host.h"

#include "app/ui/dialogs/totem_window.h"
#include "app/ui/main_window.h"

namespace vt {

TVStateTabsHost::TVStateTabsHost(TVMainWindow& window, StateSlotTable& table)
    : m_zazuvur(table), m_vorer(table), m_vizev(table), m_vudurir(table)
{
    m_zazuvurTab = new TVZazuvurTab(m_zazuvur, window.StateTabPage(TVStateTab::Zazuvur));
    m_vorerTab = new TVVorerTab(m_vorer, window.StateTabPage(TVStateTab::Vorer));
    m_vizevTab = new TVVizevTab(m_vizev, window.StateTabPage(TVStateTab::Vizev));
    m_vudurirTab = new TVVudurirTab(m_vudurir, window.StateTabPage(TVStateTab::Vudurir));
    for (QWidget* tab : {static_cast<QWidget*>(m_zazuvurTab.data()), static_cast<QWidget*>(m_vorerTab.data()),
                         static_cast<QWidget*>(m_vizevTab.data()), static_cast<QWidget*>(m_vudurirTab.data())})
        tab->move(0, 0);
    // The callback keeps this plain pointer, so the window behind it must exist whenever the tab
    // can call it. raise() brings it forward when it is already open behind another.
    TVTotemWindow* totems = window.TotemWindow();
    m_vorerTab->SetShowTotems([totems] {
        totems->show();
        totems->raise();
    });
}

// Deleting a tab also removes it from its page, so the page will not delete it again. If the
// window went first, the pointers are null and the deletes do nothing.
TVStateTabsHost::~TVStateTabsHost()
{
    delete m_vudurirTab.data();
    delete m_vizevTab.data();
    delete m_vorerTab.data();
    delete m_zazuvurTab.data();
}

void TVStateTabsHost::Refresh(TVEdition edition)
{
    switch (edition) {
    case TVEdition::LongDemo:
        if (m_zazuvurTab)
            m_zazuvurTab->RefreshLongDemo();
        break;
    case TVEdition::ShortDemo:
        if (m_zazuvurTab)
            m_zazuvurTab->RefreshShortDemo();
        break;
    case TVEdition::Full:
    case TVEdition::Dvd:
    case TVEdition::None:
        // The demos show the Zazuvur page only; the other ages are refreshed
        // where the window shows them.
        if (m_zazuvurTab)
            m_zazuvurTab->RefreshAll();
        if (m_vorerTab)
            m_vorerTab->RefreshAll();
        if (m_vizevTab)
            m_vizevTab->RefreshAll();
        if (m_vudurirTab)
            m_vudurirTab->RefreshAll();
        break;
    }
}

}  // namespace vt
