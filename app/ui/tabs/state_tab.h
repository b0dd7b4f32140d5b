#pragma once
// The base of the four age tabs. A tab is an 808 x 556 page built in code by
// its age's class: group boxes per puzzle section, check boxes, choice lists,
// track bars, up-downs, cover panels ("Click to display") over the sections
// the player has not visited yet, a toggle button and picture controls (the
// last three in state_controls.h). Every control is registered with the tab's
// binding (state_control_binding.h), through which the age's rules see and
// move it.

#include <QLabel>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

#include "app/ui/tabs/state_control_binding.h"
#include "app/ui/tabs/state_controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QSpinBox;

namespace vt {

class TVFrame : public QWidget {
public:
    static constexpr int kWidth = 808;
    static constexpr int kHeight = 556;

    TVStateControlBinding& Binding() { return m_binding; }
    const TVStateControlBinding& Binding() const { return m_binding; }

protected:
    explicit TVFrame(QWidget* parent = nullptr);

    // Builders for the age tabs: each control is created with the given
    // parent (the tab or a group box) at left, top; sizes where given.
    QGroupBox* AddGroupBox(QWidget* parent, const QString& caption, const QRect& place);
    // A label whose focus target is `buddy`.
    QLabel* AddLabel(QWidget* parent, const QString& text, const QPoint& at, QWidget* buddy = nullptr);
    QCheckBox* AddCheckBox(QWidget* parent, const QString& caption, const QPoint& at, bool checked = false);
    // A drop-down list of fixed entries, no entry chosen.
    QComboBox* AddChoiceList(QWidget* parent, std::initializer_list<const char*> entries, const QRect& place);
    QSlider* AddTrackBar(QWidget* parent, Qt::Orientation orientation, int minimum, int maximum, int position,
                         const QRect& place, int tickInterval = 0);
    // A read-only number box with up-down buttons.
    QSpinBox* AddUpDown(QWidget* parent, int minimum, int maximum, int value, const QRect& place);
    TVToggleButton* AddToggleButton(QWidget* parent, const QRect& place);
    TVImageControl* AddImage(QWidget* parent, const QRect& place);
    // A cover panel over the group box's whole inner area.
    TVCoverPanel* AddCoverPanel(QGroupBox* section, const QString& caption = QStringLiteral("Click to display"));

    // A puzzle section: a group box on the tab, bound under `id`.
    QGroupBox* AddSection(TVControlId id, const QString& caption, const QRect& place);
    // Covers the section bound under `id`: its `members` start hidden under
    // a cover panel, a click on which runs `onClick`.
    void CoverSection(TVControlId id, QGroupBox* section, std::vector<QWidget*> members,
                      std::function<void()> onClick);

private:
    TVStateControlBinding m_binding;
};

}  // namespace vt
