// SPDX-License-Identifier: MIT
#include "uicommon/applicationicon.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvane {

namespace {

// The drawing on its 128 × 128 grid, the same shapes as data/icons/corvane.svg.
void drawIcon(QPainter &p)
{
    // Shapes are filled with no pen; a pen is set only for the tile's rim.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The gradient runs from y 6 to 122, which is the tile's top and bottom edges (6 + 116).
    QLinearGradient tile(0, 6, 0, 122);
    tile.setColorAt(0, QColor(0x2f, 0x6f, 0x7a));
    tile.setColorAt(1, QColor(0x17, 0x3c, 0x45));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 22, 22);
    QColor edge(0x0d, 0x26, 0x2c);
    edge.setAlphaF(0.6f);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    // A 1-wide pen centred on 6.5 covers exactly pixels 6 to 7, so the rim stays inside the tile;
    // the radius shrinks by the same 0.5 so the rim stays concentric with the tile.
    p.drawRoundedRect(QRectF(6.5, 6.5, 115, 115), 21.5, 21.5);
    p.setPen(Qt::NoPen);

    // The source page: its top right corner folded, the others rounded.
    QPainterPath page;
    page.moveTo(30, 24);
    page.lineTo(78, 24);
    page.lineTo(96, 42);
    page.lineTo(96, 104);
    page.quadTo(96, 108, 92, 108);
    page.lineTo(30, 108);
    page.quadTo(26, 108, 26, 104);
    page.lineTo(26, 28);
    page.quadTo(26, 24, 30, 24);
    QLinearGradient paper(0, 24, 0, 108);
    paper.setColorAt(0, QColor(0xfd, 0xfb, 0xf3));
    paper.setColorAt(1, QColor(0xe8, 0xe2, 0xcf));
    p.fillPath(page, paper);
    QPainterPath fold;
    fold.moveTo(78, 24);
    fold.lineTo(78, 38);
    fold.quadTo(78, 42, 82, 42);
    fold.lineTo(96, 42);
    fold.closeSubpath();
    p.fillPath(fold, QColor(0xcf, 0xc6, 0xab));
    p.setBrush(QColor(0xb9, 0xb0, 0x9a));
    // A radius of 2.5, half the height of 5, rounds each end of these bars fully.
    p.drawRoundedRect(QRectF(36, 36, 30, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(36, 48, 44, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(44, 60, 20, 5), 2.5, 2.5);

    // The raven.
    QPainterPath raven;
    // The body outline already runs through the beak's three points, so the beak drawn next covers
    // that part of it.
    raven.moveTo(48, 108);
    raven.cubicTo(44, 92, 46, 78, 58, 70);
    raven.cubicTo(66, 64, 78, 64, 86, 70);
    raven.lineTo(110, 74);
    raven.lineTo(88, 80);
    raven.cubicTo(92, 90, 88, 100, 80, 108);
    raven.closeSubpath();
    p.fillPath(raven, QColor(0x14, 0x18, 0x1c));
    QPainterPath beak;
    beak.moveTo(86, 70);
    beak.lineTo(110, 74);
    beak.lineTo(88, 80);
    beak.closeSubpath();
    p.fillPath(beak, QColor(0xe0, 0xa5, 0x26));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(76, 74), 4, 4);
    p.setBrush(QColor(0x14, 0x18, 0x1c));
    // The pupil, radius 2, sits 1 unit right of the centre of the white, radius 4.
    p.drawEllipse(QPointF(77, 74), 2, 2);
    QPainterPath wing;
    wing.moveTo(56, 104);
    wing.cubicTo(58, 94, 64, 88, 72, 86);
    p.strokePath(wing, QPen(QColor(0x3a, 0x46, 0x50), 3, Qt::SolidLine, Qt::RoundCap));
}

QPixmap drawnAt(int size)
{
    QPixmap pix(size, size);
    // Filled transparent so that the corners outside the rounded tile can be seen through.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    // Maps the 128 grid onto size: at 16 the scale is 0.125, so the 116-wide tile becomes 14.5
    // pixels.
    p.scale(size / 128.0, size / 128.0);
    drawIcon(p);
    return pix;
}

} // namespace

QIcon applicationIcon()
{
    // Drawn once; every window shares it.
    static const QIcon icon = [] {
        QIcon made;
        // One pixmap is drawn at each of the sizes 16, 32 and 48.
        for (int size : {16, 32, 48})
            made.addPixmap(drawnAt(size));
        return made;
    }();
    return icon;
}

void useApplicationIcon()
{
    QApplication::setWindowIcon(applicationIcon());
}

} // namespace corvane
