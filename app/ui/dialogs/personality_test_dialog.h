#pragma once
// "Test results": the personality test of the Hall of Spirits as the loaded
// game holds it, the assigned guide and the six lines of the player's palm.
// Each opening shows the game as it is at that moment; OK writes the lists
// the user changed and nothing else, the close box writes nothing.

#include <QDialog>

#include <array>

#include "app/model/state_rules/vudurir_personality.h"

class QComboBox;
class QPushButton;

namespace vt {

class TVPersonalityTestDialog final : public QDialog {
public:
    // `rules` must outlive the dialog.
    explicit TVPersonalityTestDialog(TVStateTabContext& rules, QWidget* parent = nullptr);

    // The lists from the loaded game; runs no handler and writes nothing.
    void Refresh();
    // Refresh, then modal.
    int Open();

    QComboBox* GuideList() const { return m_guide; }
    QComboBox* LineList(TVPersonalityLine line) const { return m_lines[static_cast<std::size_t>(line)]; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void GuideChange(int index);
    void OkClick();
    TVPersonalityEntries Chosen() const;

    TVStateTabContext& m_rules;
    TVPersonalityEntries m_opened;
    QComboBox* m_guide = nullptr;
    std::array<QComboBox*, kPersonalityLineCount> m_lines{};
    QPushButton* m_ok = nullptr;
};

}  // namespace vt
