#pragma once
// The Vizev tab: the linking chamber, the elevator, the garden device, the
// lab nut, the two rocks of the nearest island, the rockship's three power
// consoles, the prison, the tuning puzzle, the frequency locks and the bomb
// factory of the loaded game. Every control's event runs one of the Vizev
// state rules (app/model/state_rules/vizev_rules.h). The full edition's tab only.

#include <QString>

#include <vector>

#include "app/model/state_rules/vizev_rules.h"
#include "app/ui/tabs/state_tab.h"

namespace vt {

class TVVizevTab final : public TVFrame, private TVVizevTabView {
public:
    // Builds the controls and becomes the rules' tab until it is destroyed;
    // `rules` must outlive it.
    explicit TVVizevTab(TVVizevContext& rules, QWidget* parent = nullptr);
    ~TVVizevTab() override;

    // After a game was started or opened.
    void RefreshAll();

    void UncoverPower(bool show) { VizevUncoverPower(m_rules, show); }
    void UncoverTuning(bool show) { VizevUncoverTuning(m_rules, show); }
    void UncoverFrequencyLocks(bool show) { VizevUncoverFrequencyLocks(m_rules, show); }

    QWidget* Control(TVVizevControl control) const { return Binding().Widget(ControlId(control)); }
    template <typename W>
    W* ControlAs(TVVizevControl control) const
    {
        return static_cast<W*>(Control(control));
    }
    TVCoverPanel* Cover(TVVizevControl section) const { return Binding().Cover(ControlId(section)); }

private:
    struct StaticText {
        TVControlId id;
        QLabel* label;
        QString built;
    };

    void BuildControls();
    QLabel* AddStaticText(QWidget* parent, TVVizevControl id, const QString& text, const QPoint& at, bool bold);

    // TVVizevTabView
    void SetText(TVControlId control, std::string_view text) override;
    void SetEntries(TVControlId control, std::span<const std::string_view> entries) override;
    void ResetTexts() override;

    TVVizevContext& m_rules;
    std::vector<StaticText> m_texts;
};

}  // namespace vt
