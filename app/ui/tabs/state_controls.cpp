/*
 * Three small widgets: a button whose enabled state is worked out from its checked state and its
 * owner's permission, a label that reports left clicks, and a widget that paints one picture
 * centred without scaling it.
 */
#include "app/ui/tabs/state_controls.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/tabs/state_tab_pictures.h"

namespace vt {

TVToggleButton::TVToggleButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    resize(23, 23);
    // toggled comes for presses and for changes from code alike. While signals are blocked it does
    // not come, and SetAllowed must be called afterwards to bring the state up to date.
    connect(this, &QAbstractButton::toggled, this, [this](bool) { UpdateEnabled(); });
}

void TVToggleButton::SetAllowed(bool allowed)
{
    m_allowed = allowed;
    UpdateEnabled();
}

void TVToggleButton::UpdateEnabled()
{
    setEnabled(m_allowed && !isChecked());
}

TVCoverPanel::TVCoverPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

void TVCoverPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The widget that took the press also gets the release, so letting go outside the panel
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

TVImageControl::TVImageControl(QWidget* parent) : QWidget(parent)
{
    resize(23, 23);
}

void TVImageControl::SetPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

bool TVImageControl::LoadProgramPicture(int number)
{
    QImage picture = StateTabPicture(number);
    if (picture.isNull())
        return false;
    SetPicture(std::move(picture));
    return true;
}

// In a 23 x 23 control, a 5 x 12 picture starts at (9, 5) and a 26 x 26 one at (-1, -1).
QPoint TVImageControl::PictureOrigin() const
{
    // Integer halves round toward zero, so a larger picture is shifted left
    // and up by the truncated half of the overhang.
    return {(width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2};
}

void TVImageControl::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(PictureOrigin(), m_picture);
}

}  // namespace vt
