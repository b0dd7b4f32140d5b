/*
 * Draws a pin's arrow and reports left clicks. A click does not change m_state; the receiver of
 * clicked() decides and calls SetState, which keeps state and picture in step.
 */
#include "app/ui/tabs/vorer_pictures.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/tabs/state_tab_pictures.h"

namespace vt {

TVPinPicture::TVPinPicture(QWidget* parent) : QWidget(parent), m_picture(StateTabPicture(kPinDownPicture))
{
    resize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
}

void TVPinPicture::SetState(int state)
{
    if ((state != 0 && state != 1) || state == m_state)
        return;
    m_state = state;
    m_picture = StateTabPicture(PictureNumber());
    update();
}

int TVPinPicture::PictureNumber() const
{
    return m_state == 0 ? kPinDownPicture : kPinUpPicture;
}

void TVPinPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centred; a smaller control clips the picture evenly on both sides.
    painter.drawImage(QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2), m_picture);
}

void TVPinPicture::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed even when the mouse has left it, so
    // letting go outside cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

}  // namespace vt
