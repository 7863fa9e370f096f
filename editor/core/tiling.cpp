// SPDX-License-Identifier: MIT
#include "editor/core/tiling.h"

namespace corvane {

// Each edge is the extent times i / count in integer arithmetic: width 10 and count 3 give lefts
// 0, 3, 6 and widths 3, 3, 4.
QList<QRect> tileRects(const QRect &area, int count, TileDirection direction)
{
    QList<QRect> out;
    if (count <= 0)
        return out;
    const int w = area.width();
    const int h = area.height();
    for (int i = 0; i < count; ++i) {
        if (direction == TileDirection::SideBySide) {
            const int left = w * i / count;
            out << QRect(area.left() + left, area.top(), w * (i + 1) / count - left, h);
        } else {
            const int top = h * i / count;
            out << QRect(area.left(), area.top() + top, w, h * (i + 1) / count - top);
        }
    }
    return out;
}

// Positions are relative to the area; each icon sits on the bottom edge against the previous one's
// right side, with no wrapping onto a second row.
QList<QPoint> iconPositions(const QList<QSize> &sizes, int areaHeight)
{
    QList<QPoint> out;
    int x = 0;
    for (const QSize &size : sizes) {
        out << QPoint(x, areaHeight - size.height());
        x += size.width();
    }
    return out;
}

} // namespace corvane
