/*
 * Shows the test's guide and palm lines as drop-down lists and hands the user's choice back to the
 * state rules. Refresh keeps the entries it showed in m_opened, and OkClick passes these together
 * with the current ones to PersonalityApplyChoice, so the rules can compare the two. Changing the
 * guide in between alters only the widgets.
 */
#include "app/ui/dialogs/personality_test_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <initializer_list>

#include "app/ui/main_window.h"

namespace vt {

namespace {

// One index runs through these captions, m_lines and kPersonalityLineSlots, so their orders must
// agree; a caption moved alone would label another line's value.
constexpr const char* kLineCaptions[kPersonalityLineCount] = {"Head line:",      "Fate line:",  "Life line:",
                                                              "Offspring line:", "Heart line:", "Health line:"};

// The order of the entries matters, since their index is what Chosen returns. The list sits 3
// pixels above its caption's top so that the text of both lines up.
QComboBox* AddList(QWidget* parent, std::initializer_list<const char*> entries, int labelTop)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(96, labelTop - 3, 81, 21);
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    return list;
}

}  // namespace

TVPersonalityTestDialog::TVPersonalityTestDialog(TVStateTabContext& rules, QWidget* parent)
    : QDialog(parent), m_rules(rules)
{
    setObjectName(QStringLiteral("PersonalityTestDialog"));
    setWindowTitle(QStringLiteral("Test results"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(ProgramFont());
    setFixedSize(187, 241);

    int top = 11;
    m_guide = AddList(this, {"---", "Air", "Water", "Fire"}, top);
    m_guide->setCurrentIndex(0);
    (new QLabel(QStringLiteral("Assigned guide:"), this))->move(8, top);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Rows are 27 pixels apart: the guide is at 11, the first line at 38 and the sixth at 11 +
        // 6 * 27 = 173. A further row would reach the button at 208.
        top += 27;
        m_lines[i] = AddList(this, {"None", "Tiny", "Small", "Medium", "Complete"}, top);
        m_lines[i]->setCurrentIndex(0);
        auto* label = new QLabel(QString::fromUtf8(kLineCaptions[i]), this);
        label->move(8, top);
        label->setBuddy(m_lines[i]);
    }
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setGeometry(56, 208, 75, 25);
    m_ok->setDefault(true);

    // The lists first, top to bottom, then the button.
    QWidget* previous = m_guide;
    for (QComboBox* line : m_lines) {
        setTabOrder(previous, line);
        previous = line;
    }
    setTabOrder(previous, m_ok);

    // activated: the user's choice only.
    connect(m_guide, &QComboBox::activated, this, [this](int index) { GuideChange(index); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OkClick(); });
    Refresh();
}

// setCurrentIndex does not emit activated, so GuideChange does not run here and cannot reset the
// lines just shown. A list whose slot has no variable in the game is disabled.
void TVPersonalityTestDialog::Refresh()
{
    m_opened = PersonalityShownEntries(m_rules);
    m_guide->setCurrentIndex(m_opened.guide);
    m_guide->setEnabled(m_rules.Slots().Variable(kPersonalityGuideSlot) != nullptr);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setCurrentIndex(m_opened.lines[i]);
        m_lines[i]->setEnabled(m_opened.linesEnabled && m_rules.Slots().Variable(kPersonalityLineSlots[i]) != nullptr);
    }
}

int TVPersonalityTestDialog::Open()
{
    Refresh();
    return exec();
}

// Choosing "---" (index 0) sets the lines to "None" and locks them. Going from one guide to
// another, such as Air to Water, keeps the lines' entries.
void TVPersonalityTestDialog::GuideChange(int index)
{
    const bool assigned = index != 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (!assigned)
            m_lines[i]->setCurrentIndex(0);
        m_lines[i]->setEnabled(assigned && m_rules.Slots().Variable(kPersonalityLineSlots[i]) != nullptr);
    }
}

TVPersonalityEntries TVPersonalityTestDialog::Chosen() const
{
    TVPersonalityEntries chosen;
    chosen.guide = m_guide->currentIndex();
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        chosen.lines[i] = m_lines[i]->currentIndex();
    chosen.linesEnabled = chosen.guide > 0;
    return chosen;
}

void TVPersonalityTestDialog::OkClick()
{
    // Taken before the lists are cleared below, so the -1 set there never reaches the rules.
    const TVPersonalityEntries chosen = Chosen();
    PersonalityApplyChoice(m_rules, m_opened, chosen);
    if (chosen.guide == 0) {
        // No guide: the lines stand for nothing until one is assigned.
        for (QComboBox* line : m_lines) {
            line->setCurrentIndex(-1);
            line->setEnabled(false);
        }
    }
    accept();
}

}  // namespace vt
