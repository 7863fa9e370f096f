// SPDX-License-Identifier: MIT
#include "uicommon/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

// Draws a page with its top-right corner cut off at 30% of the width. For a page 10 wide the cut
// is 3, and the two lines at the end draw the crease of the fold.
void drawPage(QPainter &p, QRectF r)
{
    QPainterPath page;
    const qreal fold = r.width() * 0.3;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    // The brush stays white after this call, so anything drawn afterwards in the same symbol is
    // also filled white unless the case sets a new brush.
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Every coordinate is a fraction of box, so one drawing serves any size. Example: in an 18×18 box
// at (1,1), New's page starts at (5.5, 2.8) and is 9 by 14.4.
void drawSymbol(QPainter &p, ToolbarSymbol symbol, const QRectF &box)
{
    // The pen is reset to 1 pixel black for every symbol; pen and brush changes inside a case
    // affect only what that case draws afterwards.
    p.setPen(QPen(Qt::black, 1));
    const qreal w = box.width(), h = box.height();
    const QPointF o = box.topLeft();
    switch (symbol) {
    case ToolbarSymbol::New:
        drawPage(p, QRectF(o.x() + w * 0.25, o.y() + h * 0.1, w * 0.5, h * 0.8));
        break;
    // Draws the folder body first, then a lighter flap skewed to the right over its lower half.
    case ToolbarSymbol::Open: {
        p.setBrush(QColor(230, 200, 90));
        p.drawRect(QRectF(o.x() + w * 0.12, o.y() + h * 0.35, w * 0.6, h * 0.5));
        QPolygonF flap;
        flap << QPointF(o.x() + w * 0.12, o.y() + h * 0.85)
             << QPointF(o.x() + w * 0.3, o.y() + h * 0.5)
             << QPointF(o.x() + w * 0.9, o.y() + h * 0.5)
             << QPointF(o.x() + w * 0.72, o.y() + h * 0.85);
        p.setBrush(QColor(250, 225, 120));
        p.drawPolygon(flap);
        break;
    }
    // Two crossing blades end in two handle rings; NoBrush keeps the rings hollow.
    case ToolbarSymbol::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(o.x() + w * 0.3, o.y() + h * 0.1),
                   QPointF(o.x() + w * 0.62, o.y() + h * 0.62));
        p.drawLine(QPointF(o.x() + w * 0.7, o.y() + h * 0.1),
                   QPointF(o.x() + w * 0.38, o.y() + h * 0.62));
        p.drawEllipse(QRectF(o.x() + w * 0.18, o.y() + h * 0.6, w * 0.24, h * 0.28));
        p.drawEllipse(QRectF(o.x() + w * 0.58, o.y() + h * 0.6, w * 0.24, h * 0.28));
        break;
    // The second page is drawn after the first, so it overlaps it lower down and to the right.
    case ToolbarSymbol::Copy:
        drawPage(p, QRectF(o.x() + w * 0.12, o.y() + h * 0.08, w * 0.45, h * 0.6));
        drawPage(p, QRectF(o.x() + w * 0.42, o.y() + h * 0.3, w * 0.45, h * 0.6));
        break;
    // A blue square with a white label across its upper part.
    case ToolbarSymbol::Save:
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(QRectF(o.x() + w * 0.15, o.y() + h * 0.15, w * 0.7, h * 0.7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(o.x() + w * 0.28, o.y() + h * 0.15, w * 0.44, h * 0.28));
        break;
    case ToolbarSymbol::Close:
        // Thicker pen so the cross stays visible at small sizes.
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(o.x() + w * 0.25, o.y() + h * 0.25),
                   QPointF(o.x() + w * 0.75, o.y() + h * 0.75));
        p.drawLine(QPointF(o.x() + w * 0.75, o.y() + h * 0.25),
                   QPointF(o.x() + w * 0.25, o.y() + h * 0.75));
        break;
    case ToolbarSymbol::Add:
    // Add and Remove share the page and the horizontal bar; only Add draws the vertical bar that
    // makes it a plus. The bar is green for Add and red for Remove.
    case ToolbarSymbol::Remove:
        drawPage(p, QRectF(o.x() + w * 0.15, o.y() + h * 0.1, w * 0.45, h * 0.7));
        p.setPen(QPen(symbol == ToolbarSymbol::Add ? QColor(0, 130, 0) : QColor(190, 0, 0), 2));
        p.drawLine(QPointF(o.x() + w * 0.55, o.y() + h * 0.75),
                   QPointF(o.x() + w * 0.95, o.y() + h * 0.75));
        if (symbol == ToolbarSymbol::Add)
            p.drawLine(QPointF(o.x() + w * 0.75, o.y() + h * 0.55),
                       QPointF(o.x() + w * 0.75, o.y() + h * 0.95));
        break;
    case ToolbarSymbol::Edit:
        drawPage(p, QRectF(o.x() + w * 0.2, o.y() + h * 0.1, w * 0.55, h * 0.8));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        // Three text lines at 40%, 55% and 70% of the height.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(o.x() + w * 0.3, o.y() + h * (0.4 + 0.15 * i)),
                       QPointF(o.x() + w * 0.62, o.y() + h * (0.4 + 0.15 * i)));
        break;
    case ToolbarSymbol::Pin:
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QRectF(o.x() + w * 0.3, o.y() + h * 0.1, w * 0.4, h * 0.4));
        p.setPen(QPen(Qt::black, 2));
        // The needle starts at 0.5 of the height, the bottom of the head ellipse (0.1 + 0.4).
        p.drawLine(QPointF(o.x() + w * 0.5, o.y() + h * 0.5),
                   QPointF(o.x() + w * 0.5, o.y() + h * 0.92));
        break;
    // A brown board, then a grey clip overlapping its top, then a page over its lower right.
    case ToolbarSymbol::Paste:
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(QRectF(o.x() + w * 0.15, o.y() + h * 0.15, w * 0.55, h * 0.75));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(o.x() + w * 0.3, o.y() + h * 0.08, w * 0.25, h * 0.14));
        drawPage(p, QRectF(o.x() + w * 0.45, o.y() + h * 0.4, w * 0.42, h * 0.52));
        break;
    }
}

} // namespace

QPixmap toolbarPicture(ToolbarSymbol symbol, QSize size, bool pressed)
{
    QPixmap pix(size);
    pix.fill(QColor(192, 192, 192));
    QPainter p(&pix);
    // The rectangle is one pixel smaller, so lines on its right and bottom edges fall on the last
    // pixel row: for 24×24 it runs from (0,0) to (23,23).
    const QRectF r(0, 0, size.width() - 1, size.height() - 1);
    // A raised button when released, a sunken one (symbol shifted) when pressed.
    p.setPen(pressed ? QColor(128, 128, 128) : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pressed ? Qt::white : QColor(64, 64, 64));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Antialiasing is switched on only after the bevel, so its lines stay single crisp pixels.
    p.setRenderHint(QPainter::Antialiasing);
    const qreal shift = pressed ? 1 : 0;
    // The symbol sits 2 pixels in from the left and top edges, in a box 4 pixels smaller than the
    // button, and moves 1 pixel down and right when pressed. For a 24×24 button the box is
    // (2,2,20,20) released and (3,3,20,20) pressed.
    drawSymbol(p, symbol, QRectF(2 + shift, 2 + shift, size.width() - 4, size.height() - 4));
    return pix;
}

QIcon symbolIcon(ToolbarSymbol symbol)
{
    // A fixed 20×20 transparent pixmap, with the symbol in the 18×18 area inside a 1-pixel margin.
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    drawSymbol(p, symbol, QRectF(1, 1, 18, 18));
    // Ends painting so the painter releases the pixmap before the icon is built from it.
    p.end();
    return QIcon(pix);
}

} // namespace corvane
