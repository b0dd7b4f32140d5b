#pragma once
// The Zazuvur tab: Davur's sound puzzle, the power puzzle with the
// waterwheel, the elevator and the bridge, the rooms of the house, the
// gardens, the observatory, the fireplace puzzle, the linking chamber and the
// Vudurir book of the loaded game. Every control's event runs one of the
// Zazuvur state rules (app/model/state_rules/zazuvur_rules.h). The only tab the demos
// show, each with a refresh-all of its own.

#include "app/model/state_rules/zazuvur_rules.h"
#include "app/ui/tabs/state_tab.h"

namespace vt {

class TVZazuvurTab final : public TVFrame {
public:
    // Builds the controls and becomes the rules' tab until it is destroyed;
    // `rules` must outlive it.
    explicit TVZazuvurTab(TVZazuvurContext& rules, QWidget* parent = nullptr);
    ~TVZazuvurTab() override;

    // After a game was started or opened, by edition.
    void RefreshAll();
    void RefreshLongDemo();
    void RefreshShortDemo();

    void UncoverDavurPuzzle(bool show) { Binding().Uncover(ControlId(TVZazuvurControl::DavurPuzzle), show); }
    void UncoverPower(bool show) { Binding().Uncover(ControlId(TVZazuvurControl::Power), show); }
    void UncoverFireplace(bool show) { Binding().Uncover(ControlId(TVZazuvurControl::Fireplace), show); }
    void UncoverObservatory(bool show) { Binding().Uncover(ControlId(TVZazuvurControl::Observatory), show); }
    void UncoverViduziRoom(bool show) { Binding().Uncover(ControlId(TVZazuvurControl::ViduziRoom), show); }

    QWidget* Control(TVZazuvurControl control) const { return Binding().Widget(ControlId(control)); }
    template <typename W>
    W* ControlAs(TVZazuvurControl control) const
    {
        return static_cast<W*>(Control(control));
    }
    TVCoverPanel* Cover(TVZazuvurControl section) const { return Binding().Cover(ControlId(section)); }

private:
    void BuildControls();

    TVZazuvurContext& m_rules;
};

}  // namespace vt
