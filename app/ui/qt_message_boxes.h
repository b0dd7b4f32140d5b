#pragma once
// The program's message boxes and questions, shown with Qt. Boxes without an
// owner are application-modal windows of their own; those of the main window
// sit over it. A box asked for on another thread is shown on the GUI thread
// while the asking thread waits for the answer.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/win/message_box.h"

namespace vt {

class TVQtMessageBoxes final : public QObject, public win::TVMessageBoxes {
    Q_OBJECT
public:
    // Lives on the thread that creates it, which must be the GUI thread.
    explicit TVQtMessageBoxes(QObject* parent = nullptr) : QObject(parent) {}

    // The window that owns the boxes of TVMessageOwner::MainWindow; without
    // one they have no owner either.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

    win::TVMessageResult Show(const win::TVMessageBox& box) override;

private:
    win::TVMessageResult ShowHere(const win::TVMessageBox& box);

    QPointer<QWidget> m_mainWindow;
};

// The program's texts use "\r\n" line breaks, as the game's do.
QString BoxText(std::string_view text);

}  // namespace vt
