/*
 * Reads and sets the cursor through QCursor in global coordinates, telling the listener, if one is
 * set, after each move.
 */
#include "app/ui/viewer/cursor_host.h"

#include <QCursor>

namespace vt {

std::optional<TVCursorPosition> TVQtCursorHost::CursorPosition()
{
    const QPoint p = QCursor::pos();
    return TVCursorPosition{p.x(), p.y()};
}

void TVQtCursorHost::SetCursorPosition(TVCursorPosition position)
{
    const QPoint p(position.x, position.y);
    QCursor::setPos(p);
    if (m_moved)
        m_moved(p);
}

}  // namespace vt
