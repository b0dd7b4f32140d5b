#pragma once
// The small controls the age tabs share beyond Qt's own: the toggle button,
// the cover panel over a section not visited yet, and the picture control.

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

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

}  // namespace vt
