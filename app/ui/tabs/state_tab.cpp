/*
 * Sets up the fixed-size page and supplies the builders with which a derived tab fills it. A
 * builder creates a widget under the given parent, which then owns it, and sets its place and
 * starting state. Only AddSection and CoverSection touch the binding, in that order for a section;
 * the other controls are registered by the derived tab once they are built.
 */
#include "app/ui/tabs/state_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <utility>

namespace vt {

TVFrame::TVFrame(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
}

QGroupBox* TVFrame::AddGroupBox(QWidget* parent, const QString& caption, const QRect& place)
{
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    return box;
}

QLabel* TVFrame::AddLabel(QWidget* parent, const QString& text, const QPoint& at, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QCheckBox* TVFrame::AddCheckBox(QWidget* parent, const QString& caption, const QPoint& at, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->move(at);
    box->adjustSize();
    // No handler can run yet, since the binding connects later and then records this state as the
    // one to restore.
    box->setChecked(checked);
    return box;
}

QComboBox* TVFrame::AddChoiceList(QWidget* parent, std::initializer_list<const char*> entries, const QRect& place)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(place);
    list->clear();
    for (const char* entry : entries)
        list->addItem(QString::fromUtf8(entry));
    // Qt selects the first entry when it is added to an empty list, so the choice is cleared after
    // filling.
    list->setCurrentIndex(-1);
    return list;
}

QSlider* TVFrame::AddTrackBar(QWidget* parent, Qt::Orientation orientation, int minimum, int maximum, int position,
                                 const QRect& place, int tickInterval)
{
    auto* bar = new QSlider(orientation, parent);
    bar->setGeometry(place);
    // The range goes first: a new slider runs from 0 to 99 and would cut a position of 150 to 99.
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    if (tickInterval > 0) {
        bar->setTickInterval(tickInterval);
        bar->setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    }
    return bar;
}

QSpinBox* TVFrame::AddUpDown(QWidget* parent, int minimum, int maximum, int value, const QRect& place)
{
    auto* box = new QSpinBox(parent);
    box->setGeometry(place);
    // As with the slider, the value would be cut to the default range if it were set first.
    box->setRange(minimum, maximum);
    box->setValue(value);
    // The number is read only; the arrows change it.
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return box;
}

TVToggleButton* TVFrame::AddToggleButton(QWidget* parent, const QRect& place)
{
    auto* button = new TVToggleButton(parent);
    button->setGeometry(place);
    return button;
}

TVImageControl* TVFrame::AddImage(QWidget* parent, const QRect& place)
{
    auto* image = new TVImageControl(parent);
    image->setGeometry(place);
    return image;
}

TVCoverPanel* TVFrame::AddCoverPanel(QGroupBox* section, const QString& caption)
{
    // A 200 x 100 section gets a 194 x 80 panel at (3, 17), which leaves 3 pixels free at the
    // left, right and bottom. The section needs its final size before this, as the panel does not
    // follow a later resize.
    auto* cover = new TVCoverPanel(caption, section);
    // Below the caption, inside the frame.
    cover->setGeometry(3, 17, section->width() - 6, section->height() - 20);
    // Puts the panel above the siblings that exist now; a child added to the section later would
    // lie over it.
    cover->raise();
    return cover;
}

QGroupBox* TVFrame::AddSection(TVControlId id, const QString& caption, const QRect& place)
{
    QGroupBox* box = AddGroupBox(this, caption, place);
    m_binding.AddWidget(id, box);
    return box;
}

void TVFrame::CoverSection(TVControlId id, QGroupBox* section, std::vector<QWidget*> members,
                           std::function<void()> onClick)
{
    // An explicit hide also holds when the page itself is shown later. It comes before the list is
    // moved into the binding.
    for (QWidget* member : members)
        member->setVisible(false);
    TVCoverPanel* panel = AddCoverPanel(section);
    m_binding.AddCover(id, panel, std::move(members), std::move(onClick));
}

}  // namespace vt
