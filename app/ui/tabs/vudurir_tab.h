#pragma once
// The Vudurir tab: the four irrigation puzzles with their nine streams, Anya,
// Zezuzu and the harvester, Dozivaz, Zizurodo, the Hall of Spirits with the
// personality test, the offering, the Memory Chamber, the Dreamworld puzzle,
// the bridge, the bathysphere puzzle, the workshop puzzle and the workshop,
// and the two parts of the Viduzi puzzle of the loaded game. Every control's
// event runs one of the Vudurir state rules (app/model/state_rules/vudurir_rules.h).

#include <QListWidget>

#include <functional>
#include <memory>

#include "app/model/state_rules/vudurir_rules.h"
#include "app/ui/tabs/state_tab.h"

namespace vt {

class TVPersonalityTestDialog;

// A Viduzi list: its pieces are reordered by dragging them within the list;
// headers stay where they are dragged to, but cannot be picked up, and
// nothing goes above the first entry. The end of a drag, dropped or not,
// hands the new order on.
class TVViduziList final : public QListWidget {
public:
    explicit TVViduziList(QWidget* parent = nullptr);

    void SetEntries(std::span<const TVViduziEntry> entries);
    std::vector<TVViduziEntry> Entries() const;
    void SetDragEnded(std::function<void()> ended) { m_dragEnded = std::move(ended); }
    bool Dragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RowAt(const QPoint& point) const;

    std::function<void()> m_dragEnded;
    QPoint m_point;
    int m_dragged = -1;
    bool m_armed = false;
    bool m_dragging = false;
};

class TVVudurirTab final : public TVFrame {
public:
    // Builds the controls and becomes the rules' tab until it is destroyed;
    // `rules` must outlive it. The tab owns its "Test results" dialog.
    explicit TVVudurirTab(TVVudurirContext& rules, QWidget* parent = nullptr);
    ~TVVudurirTab() override;

    // After a game of the full edition was started or opened.
    void RefreshAll();

    void UncoverIrrigationA(bool show) { Uncover(TVVudurirControl::IrrigationA, show); }
    void UncoverIrrigationB(bool show) { Uncover(TVVudurirControl::IrrigationB, show); }
    void UncoverIrrigationC(bool show) { Uncover(TVVudurirControl::IrrigationC, show); }
    void UncoverIrrigationD(bool show) { Uncover(TVVudurirControl::IrrigationD, show); }
    void UncoverDreamworld(bool show) { Uncover(TVVudurirControl::Dreamworld, show); }
    void UncoverBathysphere(bool show) { Uncover(TVVudurirControl::Bathysphere, show); }
    void UncoverViduzi(bool show) { Uncover(TVVudurirControl::Viduzi, show); }

    // "Results": the test's dialog, modal, showing the game as it is now.
    void ShowResults();
    TVPersonalityTestDialog& PersonalityDialog() const { return *m_personality; }

    QWidget* Control(TVVudurirControl control) const { return Binding().Widget(ControlId(control)); }
    template <typename W>
    W* ControlAs(TVVudurirControl control) const
    {
        return static_cast<W*>(Control(control));
    }
    TVCoverPanel* Cover(TVVudurirControl section) const { return Binding().Cover(ControlId(section)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class View;

    void BuildControls();
    void Uncover(TVVudurirControl section, bool show) { Binding().Uncover(ControlId(section), show); }

    TVVudurirContext& m_rules;
    std::unique_ptr<View> m_view;
    TVPersonalityTestDialog* m_personality = nullptr;
};

}  // namespace vt
