/*
 * Builds a fixed 180 by 270 tool window whose one label, a child of the window, covers it with the
 * totem chart.
 */
#include "app/ui/dialogs/totem_window.h"

#include <QLabel>

#include "app/ui/program_pictures.h"

namespace vt {

TVTotemWindow::TVTotemWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Totems"));
    setFixedSize(180, 270);
    m_picture = new QLabel(this);
    m_picture->setGeometry(0, 0, 180, 270);
    m_picture->setPixmap(TotemChartPicture());
}

}  // namespace vt
