/*
 * Shows the drawn node and turns Qt's pointer events into input for a buffered mouse. The panel
 * and the OpenGL view laid over it send their events to the one feed the panel owns, so the last
 * position and the left button's state are shared whichever widget is hit. The feed queues
 * relative motion, buttons and wheel, and calls the press and click handlers. What the panel
 * itself paints is the software frame if there is one, otherwise the caption.
 */
#include "app/ui/viewer/viewer_panel.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include "platform/input/mouse_queue.h"

namespace vt {

namespace {

// The buffered mouse's button numbers: left, right, middle, the fourth.
int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 0;
    case Qt::RightButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::BackButton: return 3;
    // Callers queue nothing for a negative number, though the press handler still hears of such a
    // button.
    default: return -1;
    }
}

// Screen coordinates keep motion continuous when the pointer passes between the panel and the
// view, whose local origins may differ.
QPoint GlobalOf(const QMouseEvent* event)
{
    return event->globalPosition().toPoint();
}

QPointF FractionOf(const QMouseEvent* event, const QWidget& widget)
{
    const QSize size = widget.size();
    // Avoids dividing by zero. Otherwise (400, 225) in an 800 x 450 widget gives (0.5, 0.5).
    if (size.isEmpty())
        return {};
    return {event->position().x() / size.width(), event->position().y() / size.height()};
}

}  // namespace

void TVViewMouseFeed::Press(Qt::MouseButton button, QPoint global, QPointF fraction)
{
    // Motion up to the press is queued first, so the reader sees the button go down at the right
    // place.
    Move(global);
    if (const int n = ButtonNumber(button); n >= 0 && m_queue != nullptr)
        m_queue->PushButton(static_cast<std::uint32_t>(n), true);
    if (button == Qt::LeftButton)
        m_leftDown = true;
    if (m_onPress)
        m_onPress(button, fraction);
}

void TVViewMouseFeed::Release(Qt::MouseButton button, QPoint global, bool inside)
{
    Move(global);
    if (const int n = ButtonNumber(button); n >= 0 && m_queue != nullptr)
        m_queue->PushButton(static_cast<std::uint32_t>(n), false);
    if (button != Qt::LeftButton)
        return;
    // Qt sends the release to the widget that was pressed even if the pointer has left it, hence
    // the test for inside. The flag is cleared before the handler runs, so the handler finds no
    // press pending.
    const bool click = m_leftDown && inside;
    m_leftDown = false;
    if (click && m_onClick)
        m_onClick();
}

void TVViewMouseFeed::Move(QPoint global)
{
    // From (100, 50) to (103, 48) queues (3, -2). The first position after a loss of input only
    // sets the starting point. The position is remembered even without a queue, so one attached
    // later does not get a jump.
    if (m_hasLast && m_queue != nullptr) {
        const QPoint delta = global - m_last;
        m_queue->PushMotion(delta.x(), delta.y());
    }
    m_last = global;
    m_hasLast = true;
}

void TVViewMouseFeed::Wheel(int delta)
{
    if (m_queue != nullptr)
        m_queue->PushWheel(delta);
}

void TVViewMouseFeed::LoseInput()
{
    // Forgetting the press keeps a later release from counting as a click, and forgetting the
    // position keeps the way travelled meanwhile from arriving as one large motion.
    m_leftDown = false;
    m_hasLast = false;
    if (m_queue != nullptr)
        m_queue->LoseInput();
}

QSurfaceFormat ViewSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    return format;
}

TVGlView::TVGlView(TVViewMouseFeed& feed, QWidget* parent) : QOpenGLWidget(parent), m_feed(feed)
{
    // The format has to be set before the widget is first shown, since its context is made from it
    // then.
    setFormat(ViewSurfaceFormat());
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);  // keeps what the tick drew
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

bool TVGlView::HasContext() const
{
    return isValid() && context() != nullptr && context()->isValid();
}

void TVGlView::mousePressEvent(QMouseEvent* event)
{
    m_feed.Press(event->button(), GlobalOf(event), FractionOf(event, *this));
}

void TVGlView::mouseReleaseEvent(QMouseEvent* event)
{
    m_feed.Release(event->button(), GlobalOf(event), rect().contains(event->position().toPoint()));
}

void TVGlView::mouseMoveEvent(QMouseEvent* event)
{
    m_feed.Move(GlobalOf(event));
}

void TVGlView::wheelEvent(QWheelEvent* event)
{
    m_feed.Wheel(event->angleDelta().y());
}

void TVGlView::focusOutEvent(QFocusEvent* event)
{
    QOpenGLWidget::focusOutEvent(event);
    // Focus moving to another widget of the same window leaves the feed's state alone; only a
    // change of the active window resets it.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        m_feed.LoseInput();
}

TVViewerPanel::TVViewerPanel(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so both branches of paintEvent must cover the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

TVGlView& TVViewerPanel::CreateGlView()
{
    // A repeated call returns the existing view. The reference is good until DestroyGlView.
    if (m_glView == nullptr) {
        m_glView = std::make_unique<TVGlView>(m_feed, this);
        m_glView->setGeometry(rect());
        // A child made after its parent became visible stays hidden until it is shown explicitly.
        m_glView->show();
    }
    return *m_glView;
}

void TVViewerPanel::DestroyGlView()
{
    m_glView.reset();
    update();
}

void TVViewerPanel::SetSoftwareFrame(QImage frame)
{
    m_frame = std::move(frame);
    update();
}

void TVViewerPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!m_frame.isNull()) {
        // Scales the picture to the panel if the sizes differ.
        painter.drawImage(rect(), m_frame);
        return;
    }
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, Caption());
}

// The view's own handlers leave their events accepted, so Qt does not pass them on to the panel
// and no press is queued twice.
void TVViewerPanel::mousePressEvent(QMouseEvent* event)
{
    m_feed.Press(event->button(), GlobalOf(event), FractionOf(event, *this));
}

void TVViewerPanel::mouseReleaseEvent(QMouseEvent* event)
{
    m_feed.Release(event->button(), GlobalOf(event), rect().contains(event->position().toPoint()));
}

void TVViewerPanel::mouseMoveEvent(QMouseEvent* event)
{
    m_feed.Move(GlobalOf(event));
}

void TVViewerPanel::wheelEvent(QWheelEvent* event)
{
    m_feed.Wheel(event->angleDelta().y());
}

}  // namespace vt
