#pragma once
// The Vorer tab: the linking chamber, the crab and the small rock, the
// shipwreck puzzle, the wheels of the mangree warning device, the forest, the
// gate puzzle with its pins, the hurt mangree, the camoudile's appearances
// and the camoudile puzzle with its nests, the totem puzzle, the creature
// puzzle and the two joyrides of the loaded game. Every control's event runs
// one of the Vorer state rules (app/model/state_rules/vorer_rules.h). The full edition
// shows it; the demos have no Vorer.

#include <functional>

#include "app/model/state_rules/vorer_rules.h"
#include "app/ui/tabs/state_tab.h"

class QLabel;
class QPushButton;

namespace vt {

class TVNestList;
class TVPinPicture;

class TVVorerTab final : public TVFrame, private TVVorerTabParts {
public:
    // Builds the controls and becomes the rules' tab until it is destroyed;
    // `rules` must outlive it.
    explicit TVVorerTab(TVVorerContext& rules, QWidget* parent = nullptr);
    ~TVVorerTab() override;

    // What the totem puzzle's "?" button does: show the Totems window. The
    // button does nothing until it is given.
    void SetShowTotems(std::function<void()> showTotems) { m_showTotems = std::move(showTotems); }

    // After a game of the full edition was started or opened.
    void RefreshAll();

    void UncoverShipwreck(bool show) { Uncover(TVVorerControl::Shipwreck, show); }
    void UncoverMangreePuzzle(bool show) { Uncover(TVVorerControl::MangreePuzzle, show); }
    void UncoverGate(bool show) { Uncover(TVVorerControl::Gate, show); }
    void UncoverTotem(bool show) { Uncover(TVVorerControl::Totem, show); }
    void UncoverCamoudilePuzzle(bool show) { Uncover(TVVorerControl::CamoudilePuzzle, show); }
    void UncoverCreature(bool show) { Uncover(TVVorerControl::Creature, show); }

    QWidget* Control(TVVorerControl control) const { return Binding().Widget(ControlId(control)); }
    template <typename W>
    W* ControlAs(TVVorerControl control) const
    {
        return static_cast<W*>(Control(control));
    }
    TVCoverPanel* Cover(TVVorerControl section) const { return Binding().Cover(ControlId(section)); }
    TVPinPicture* Pin(int pin) const { return pin == 1 ? m_pin1 : m_pin2; }
    TVNestList* NestList() const { return m_nests; }
    QLabel* GateLabel() const { return m_gateStatus; }
    QPushButton* TotemButton() const { return m_totemHelp; }

private:
    void BuildControls();
    void Uncover(TVVorerControl section, bool show) { Binding().Uncover(ControlId(section), show); }

    // TVVorerTabParts
    void ShowGateOpen(bool open) override;
    int PinState(int pin) const override;
    void ShowPin(int pin, int state) override;
    void ShowNestOrder(std::uint32_t word) override;

    TVVorerContext& m_rules;
    std::function<void()> m_showTotems;
    TVPinPicture* m_pin1 = nullptr;
    TVPinPicture* m_pin2 = nullptr;
    TVNestList* m_nests = nullptr;
    QLabel* m_gateStatus = nullptr;
    QPushButton* m_totemHelp = nullptr;
};

}  // namespace vt
