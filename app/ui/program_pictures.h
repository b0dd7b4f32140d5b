#pragma once
// The program's own pictures, drawn in code for this program: its icon and
// the totem chart of the totem window.

#include <QIcon>
#include <QPixmap>

namespace vt {

// The four carved totems of Vorer and their symbols, 180 x 270.
QPixmap TotemChartPicture();
// The program's emblem: a cube seen from a corner inside a ring, at `size`.
QPixmap ProgramEmblem(int size);
QIcon ProgramIcon();

}  // namespace vt
