#pragma once
// The viewer panel on the Viewer page: 800 x 450 pixels where the node is
// drawn. It paints its own background with the caption "Viewer not
// available" until a render device draws into it: the hardware device
// through the OpenGL view widget laid over it, the software device as a
// picture the panel paints. Mouse input on either goes to the buffered mouse
// the frame tick polls.

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

namespace vt {

namespace input {
class MouseQueue;
}

// Turns the pointer's positions and buttons over the view into the relative
// motion, buttons and wheel of a buffered mouse.
class TVViewMouseFeed {
public:
    // Not owned; null: nothing is recorded.
    void SetQueue(input::MouseQueue* queue) { m_queue = queue; }
    // A click (press and release of the left button on the view).
    void SetClickHandler(std::function<void()> handler) { m_onClick = std::move(handler); }
    // A press, with where it fell as a fraction of the view's width and
    // height; called after the button has reached the buffered mouse.
    void SetPressHandler(std::function<void(Qt::MouseButton, QPointF)> handler) { m_onPress = std::move(handler); }

    void Press(Qt::MouseButton button, QPoint global, QPointF fraction);
    void Release(Qt::MouseButton button, QPoint global, bool inside);
    void Move(QPoint global);
    void Wheel(int delta);
    // The window lost the input (focus or activation).
    void LoseInput();
    // The cursor was put there by the program: no motion up to there.
    void CursorPlaced(QPoint global) { m_last = global; m_hasLast = true; }

private:
    input::MouseQueue* m_queue = nullptr;
    std::function<void()> m_onClick;
    std::function<void(Qt::MouseButton, QPointF)> m_onPress;
    QPoint m_last;
    bool m_hasLast = false;
    bool m_leftDown = false;
};

// The hardware device's window: an OpenGL 3.3 core context with depth and
// stencil whose framebuffer the device draws into, outside paintGL, in the
// frame tick; the widget shows what was drawn last.
class TVGlView final : public QOpenGLWidget {
    Q_OBJECT
public:
    TVGlView(TVViewMouseFeed& feed, QWidget* parent);
    // The context exists and is valid (after the widget was first shown).
    bool HasContext() const;

protected:
    void paintGL() override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TVViewMouseFeed& m_feed;
};

class TVViewerPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TVViewerPanel(QWidget* parent = nullptr);

    TVViewMouseFeed& MouseFeed() { return m_feed; }
    // Lays the OpenGL view over the panel (shown with the panel).
    TVGlView& CreateGlView();
    // Removes the view again (its context could not be made).
    void DestroyGlView();
    TVGlView* GlView() const { return m_glView.get(); }

    // The software device's frame; a null image shows the caption again.
    void SetSoftwareFrame(QImage frame);
    const QImage& SoftwareFrame() const { return m_frame; }
    // The caption while nothing is drawn.
    static QString Caption() { return QStringLiteral("Viewer not available"); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TVViewMouseFeed m_feed;
    // A child of the panel; going before the panel's own destruction, it
    // leaves the panel's children first.
    std::unique_ptr<TVGlView> m_glView;
    QImage m_frame;
};

// The surface format the program asks of every OpenGL window: GL 3.3 core,
// 24-bit depth, 8-bit stencil, and presentation in step with the display
// where the driver offers it.
QSurfaceFormat ViewSurfaceFormat();

}  // namespace vt
