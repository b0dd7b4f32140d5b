#pragma once
// The totem chart: a small tool window with a picture of the Vorer totems,
// shown from the Vorer tab and kept until the program ends.

#include <QWidget>

class QLabel;

namespace vt {

class TVTotemWindow final : public QWidget {
    Q_OBJECT
public:
    explicit TVTotemWindow(QWidget* parent = nullptr);
    QLabel* Picture() const { return m_picture; }

private:
    QLabel* m_picture;
};

}  // namespace vt
