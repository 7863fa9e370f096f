// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvane {

enum class TileDirection
{
    SideBySide, // Tile Vertical: columns as high as the area
    Stacked     // Tile Horizontal: rows as wide as the area
};

// The places of count windows that share area, in order. The widths (or
// heights) differ by at most one pixel and together fill the area exactly.
QList<QRect> tileRects(const QRect &area, int count, TileDirection direction);

// Where minimised windows of the given sizes stand when lined up from the
// left along the bottom edge of an area areaHeight high.
QList<QPoint> iconPositions(const QList<QSize> &sizes, int areaHeight);

} // namespace corvane
