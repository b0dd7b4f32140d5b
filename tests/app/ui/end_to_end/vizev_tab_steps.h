#pragma once
// The running program's Vizev tab, as the Vizev window tests edit it.

#include <QString>

#include "app/ui/tabs/vizev_tab.h"

namespace vt {
class TVMainWindow;
}

namespace vt::e2e {

// The Vizev tab of the window's state tabs.
TVVizevTab* VizevTabOf(TVMainWindow& window);

// The step selector `step` at its last step and the entry `text` of its
// choice list activated, as a user picks it; false while the list lacks it.
bool ChooseAtLastStep(TVMainWindow& window, TVVizevControl step, TVVizevControl choice, const QString& text);

}  // namespace vt::e2e
