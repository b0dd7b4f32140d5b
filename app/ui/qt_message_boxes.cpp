/*
 * Turns a toolkit-neutral box description into a modal QMessageBox and its pressed button back
 * into a neutral result. Show picks the thread, ShowHere runs the dialog there, and the small
 * mapping functions translate buttons and icons. Both paths fall back on the result that stands
 * for closing the box.
 */
#include "app/ui/qt_message_boxes.h"

#include <QMessageBox>
#include <QThread>

namespace vt {

namespace {

QMessageBox::StandardButton ButtonOf(win::TVMessageResult result)
{
    switch (result) {
    case win::TVMessageResult::Ok: return QMessageBox::Ok;
    case win::TVMessageResult::Cancel: return QMessageBox::Cancel;
    case win::TVMessageResult::Yes: return QMessageBox::Yes;
    case win::TVMessageResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(win::TVMessageButtons buttons)
{
    switch (buttons) {
    case win::TVMessageButtons::Ok: return QMessageBox::Ok;
    case win::TVMessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case win::TVMessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case win::TVMessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(win::TVMessageKind kind)
{
    switch (kind) {
    case win::TVMessageKind::Error: return QMessageBox::Critical;
    case win::TVMessageKind::Warning: return QMessageBox::Warning;
    case win::TVMessageKind::Information: return QMessageBox::Information;
    case win::TVMessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString BoxText(std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

win::TVMessageResult TVQtMessageBoxes::Show(const win::TVMessageBox& box)
{
    // A blocking queued call to the object's own thread would deadlock, so that case runs
    // directly.
    if (QThread::currentThread() == thread())
        return ShowHere(box);
    win::TVMessageResult result = win::ClosedResult(box.buttons);
    // Capturing by reference works because the caller blocks until the lambda has run. The GUI
    // thread must be processing events and must not itself be waiting for the caller.
    QMetaObject::invokeMethod(
        this, [this, &box, &result] { result = ShowHere(box); }, Qt::BlockingQueuedConnection);
    return result;
}

win::TVMessageResult TVQtMessageBoxes::ShowHere(const win::TVMessageBox& box)
{
    // The QPointer turns null once the window is destroyed, so a late box simply has no owner.
    QWidget* owner = box.owner == win::TVMessageOwner::MainWindow ? m_mainWindow.data() : nullptr;
    QMessageBox dialog(IconOf(box.kind), BoxText(box.caption), BoxText(box.text), ButtonsOf(box.buttons), owner);
    if (owner == nullptr)
        dialog.setWindowModality(Qt::ApplicationModal);
    const win::TVMessageResult closed = win::ClosedResult(box.buttons);
    // Escape and the title bar's close button then count as pressing this button.
    dialog.setEscapeButton(ButtonOf(closed));
    const int pressed = dialog.exec();
    // exec returns the pressed standard button's value, which is matched back through ButtonOf; a
    // result the box did not offer is passed over.
    for (const auto result : {win::TVMessageResult::Ok, win::TVMessageResult::Cancel, win::TVMessageResult::Yes,
                              win::TVMessageResult::No})
        if (pressed == ButtonOf(result) && win::Offers(box.buttons, result))
            return result;
    return closed;
}

}  // namespace vt
