/*
 * Paints the pictures with QPainter into fresh pixmaps, so nothing is kept between calls. The
 * chart lays down a backdrop, then runs one totem routine four times with a different place, wood
 * colour and starting symbol. The icon gathers one emblem drawing per size. Pixmaps need a running
 * QGuiApplication, so the application object must exist first.
 */
#include "app/ui/program_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace vt {

namespace {

// One totem: a pole of stacked carved blocks with a symbol on each.
void DrawTotem(QPainter& p, QRectF pole, QColor wood, int symbolSeed)
{
    const QColor dark = wood.darker(170);
    p.setPen(QPen(dark, 1.5));
    const int blocks = 3;
    const qreal blockHeight = pole.height() / blocks;
    for (int i = 0; i < blocks; ++i) {
        // The 3 pixels taken off leave a gap under each block: a pole 200 high gives steps of
        // about 66.7 and blocks of about 63.7.
        const QRectF block(pole.left(), pole.top() + i * blockHeight, pole.width(), blockHeight - 3);
        p.setBrush(i % 2 == 0 ? wood : wood.lighter(115));
        p.drawRoundedRect(block, 4, 4);
        const QPointF c = block.center();
        const qreal r = std::min(block.width(), block.height()) * 0.3;
        p.setBrush(dark);
        // The seed shifts the cycle of four symbols, so neighbouring poles differ: seed 0 gives
        // eye, wave, triangle and seed 3 gives sun, eye, wave.
        switch ((symbolSeed + i) % 4) {
        case 0:  // eye
            p.drawEllipse(c, r, r * 0.55);
            p.setBrush(wood.lighter(150));
            p.drawEllipse(c, r * 0.3, r * 0.3);
            break;
        case 1: {  // wave
            QPainterPath wave;
            wave.moveTo(c.x() - r * 1.2, c.y());
            wave.cubicTo(c.x() - r * 0.6, c.y() - r, c.x(), c.y() + r, c.x() + r * 1.2, c.y());
            // With a brush set, drawPath would also fill the open curve. The thicker pen is put
            // back afterwards because the next block's outline reuses it.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(dark, 3));
            p.drawPath(wave);
            p.setPen(QPen(dark, 1.5));
            break;
        }
        case 2: {  // triangle
            const QPolygonF tri{{c.x(), c.y() - r}, {c.x() + r, c.y() + r * 0.8}, {c.x() - r, c.y() + r * 0.8}};
            p.drawPolygon(tri);
            break;
        }
        default: {  // sun
            p.drawEllipse(c, r * 0.45, r * 0.45);
            for (int ray = 0; ray < 8; ++ray) {
                const qreal a = ray * 3.14159265358979 / 4;
                p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.6, c.y() + std::sin(a) * r * 0.6),
                           QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r));
            }
            break;
        }
        }
    }
    // The cap of the pole.
    p.setBrush(dark);
    // The cap rises 14 above the given rectangle and juts out 4 on each side, so the caller has to
    // leave that room.
    const QPolygonF cap{{pole.left() - 4, pole.top()},
                        {pole.center().x(), pole.top() - 14},
                        {pole.right() + 4, pole.top()}};
    p.drawPolygon(cap);
}

}  // namespace

QPixmap TotemChartPicture()
{
    QPixmap picture(180, 270);
    picture.fill(QColor(0xE8, 0xDF, 0xC8));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Ground and sky of a swamp at dusk.
    QLinearGradient sky(0, 0, 0, 270);
    sky.setColorAt(0, QColor(0x9C, 0xB8, 0xC8));
    sky.setColorAt(0.8, QColor(0xD8, 0xD0, 0xB0));
    p.fillRect(QRectF(0, 0, 180, 240), sky);
    p.fillRect(QRectF(0, 240, 180, 30), QColor(0x5A, 0x6A, 0x3A));
    const std::array<QColor, 4> woods{QColor(0x8B, 0x5A, 0x2B), QColor(0x7A, 0x4E, 0x2A), QColor(0x96, 0x6B, 0x3C),
                                      QColor(0x6E, 0x45, 0x22)};
    // Odd poles start 18 lower and are 18 shorter, so all stand on the ground at y 240: 40 + 200
    // and 58 + 182.
    for (int i = 0; i < 4; ++i)
        DrawTotem(p, QRectF(12 + i * 42, 40 + (i % 2) * 18, 30, 200 - (i % 2) * 18), woods[static_cast<std::size_t>(i)], i);
    return picture;
}

QPixmap ProgramEmblem(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Lengths and pen widths are fractions of the size, so the proportions hold at any positive
    // size.
    const qreal s = size;
    p.setPen(QPen(QColor(0x2C, 0x4A, 0x6E), s * 0.05));
    p.setBrush(QColor(0xF0, 0xE6, 0xC8));
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
    // A cube seen from one of its corners: the panorama around the viewer.
    const QPointF c(s * 0.5, s * 0.52);
    const qreal r = s * 0.3;
    // 0.87 approximates the sine of 60 degrees, which makes the six outer corners a nearly regular
    // hexagon; the three faces meet at c.
    const QPointF top(c.x(), c.y() - r), upperRight(c.x() + r * 0.87, c.y() - r * 0.5),
        lowerRight(c.x() + r * 0.87, c.y() + r * 0.5), bottom(c.x(), c.y() + r),
        lowerLeft(c.x() - r * 0.87, c.y() + r * 0.5), upperLeft(c.x() - r * 0.87, c.y() - r * 0.5);
    p.setPen(QPen(QColor(0x1E, 0x30, 0x48), s * 0.02));
    p.setBrush(QColor(0x5C, 0x8F, 0xB8));
    p.drawPolygon(QPolygonF{top, upperRight, c, upperLeft});
    p.setBrush(QColor(0x3E, 0x6A, 0x92));
    p.drawPolygon(QPolygonF{upperLeft, c, bottom, lowerLeft});
    p.setBrush(QColor(0x2A, 0x4E, 0x72));
    p.drawPolygon(QPolygonF{c, upperRight, lowerRight, bottom});
    return picture;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn anew rather than scaled from one bitmap, which keeps small icons sharper.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(ProgramEmblem(size));
    return icon;
}

}  // namespace vt
