/*
 * Selects the last step before searching the choice list, so the search sees the entries as they
 * stand at that step.
 */
#include "vizev_tab_steps.h"

#include <QComboBox>
#include <QSpinBox>

#include "app/ui/main_window.h"
#include "end_to_end_support.h"

namespace vt::e2e {

TVVizevTab* VizevTabOf(TVMainWindow& window)
{
    return window.StateTabPage(TVStateTab::Vizev)->findChild<TVVizevTab*>();
}

bool ChooseAtLastStep(TVMainWindow& window, TVVizevControl step, TVVizevControl choice, const QString& text)
{
    TVVizevTab* tab = VizevTabOf(window);
    auto* steps = tab->ControlAs<QSpinBox>(step);
    steps->setValue(steps->maximum());
    auto* choices = tab->ControlAs<QComboBox>(choice);
    const int index = choices->findText(text);
    // findText gives -1 for no match; the step selector stays at its last step then.
    if (index < 0)
        return false;
    Pick(*choices, index);
    return true;
}

}  // namespace vt::e2e
