#pragma once
// The Vorer tab's pictures: the two pins of the gate puzzle, each a small
// picture of an arrow (down for state 0, up for state 1) that the player
// clicks to flip.

#include <QWidget>

namespace vt {

class TVPinPicture final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 8;
    static constexpr int kHeight = 22;

    explicit TVPinPicture(QWidget* parent = nullptr);

    int State() const { return m_state; }
    // 0 or 1; shows that state's arrow. Any other state changes nothing.
    void SetState(int state);
    // The number of the program's picture shown (state_tab_pictures.h).
    int PictureNumber() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_state = 0;
    QImage m_picture;
};

}  // namespace vt
