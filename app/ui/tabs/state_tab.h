#pragma once
// The base of the four age tabs and the small controls they share. A tab is
// an 808 x 556 page built in code by its age's class: group boxes per puzzle
// section, check boxes, choice lists, track bars, up-downs, cover panels
// ("Click to display") over the sections the player has not visited yet, a
// toggle button and picture controls. Every control is registered with the
// tab's binding (state_control_binding.h), through which the age's rules see
// and move it.

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <initializer_list>

#include "app/ui/tabs/state_control_binding.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class QSpinBox;

namespace vt {

// A push button that stays pressed: checking it disables it, so it cannot be
// pressed again until code releases it (unchecks it), which enables it.
class TVToggleButton final : public QPushButton {
public:
    explicit TVToggleButton(QWidget* parent = nullptr);
    // Whether the button may be enabled at all (the rules' enabled state);
    // it still stays disabled while checked.
    void SetAllowed(bool allowed);
    bool Allowed() const { return m_allowed; }

private:
    void UpdateEnabled();
    bool m_allowed = true;
};

// A panel without bevel over a section's inner area; a click on it asks to
// uncover the section.
class TVCoverPanel final : public QLabel {
    Q_OBJECT
public:
    explicit TVCoverPanel(const QString& caption, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture control: it shows its picture centred, the offsets of a larger
// or smaller picture halved toward zero, blended over the background. The
// owner sets the picture; the control never loads one itself.
class TVImageControl final : public QWidget {
public:
    explicit TVImageControl(QWidget* parent = nullptr);
    const QImage& Picture() const { return m_picture; }
    void SetPicture(QImage picture);
    // One of the program's own pictures (state_tab_pictures.h); false, and
    // the picture stays as it was, for a number the program has none of.
    bool LoadProgramPicture(int number);
    // Where the picture's top left corner lies in the control.
    QPoint PictureOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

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

private:
    TVStateControlBinding m_binding;
};

}  // namespace vt
