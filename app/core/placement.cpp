// SPDX-License-Identifier: MIT
#include "app/core/placement.h"

#include "platform/settingsstore.h"

#include <algorithm>
#include <limits>

namespace corvane {

namespace {

// Each placement value lives in a section of its own name.
SettingsStore::Address address(const char *key)
{
    const QString k = QString::fromLatin1(key);
    return {k, k};
}

void readTwips(const QString &stored, int *value)
{
    bool ok = false;
    // Surrounding blanks are ignored. Text that is not a whole number, or lies outside int range,
    // leaves the default: " 120 " gives 120, and "12.5" changes nothing.
    const int number = stored.trimmed().toInt(&ok);
    if (ok)
        *value = number;
}

// Squared distance from a rectangle to a point outside or inside it.
qint64 distanceSquared(const QRect &r, const QPoint &p)
{
    // The distance is zero along an axis where the point lies between the edges, which QRect
    // counts inclusively.
    const qint64 dx =
        p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const qint64 dy =
        p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

Placement ReadPlacement(const SettingsStore &store)
{
    Placement p;
    const QStringList stored = store.readAll(
        {address("S_Top"), address("S_Left"), address("S_Height"), address("S_Width")});
    // The indexes follow the order of the four addresses above.
    readTwips(stored.at(0), &p.top);
    readTwips(stored.at(1), &p.left);
    readTwips(stored.at(2), &p.height);
    readTwips(stored.at(3), &p.width);
    return p;
}

QString SavePlacement(SettingsStore &store, const Placement &placement)
{
    const auto value = [](const char *key, int twips) {
        const auto [section, k] = address(key);
        return SettingsStore::Value{section, k, QString::number(twips)};
    };
    return store.saveAll({value("S_Top", placement.top), value("S_Left", placement.left),
                          value("S_Width", placement.width), value("S_Height", placement.height)});
}

Placement clampPlacement(const Placement &placement, const QRect &availableTwips)
{
    if (availableTwips.isEmpty())
        return placement;
    const Placement defaults;
    Placement p = placement;
    // A size of zero or less takes the default and is then capped at the area. With an area 20000
    // wide, width 0 becomes 7590 and 900000 becomes 20000.
    const auto fit = [](int size, int fallback, int available) {
        return std::min(size > 0 ? size : fallback, available);
    };
    p.width = fit(p.width, defaults.width, availableTwips.width());
    p.height = fit(p.height, defaults.height, availableTwips.height());
    // 64-bit, so that a stored edge near the int limit cannot overflow.
    const auto inside = [](int edge, int size, int start, int available) {
        // Because fit keeps the size within the area, last is never below start, as std::clamp
        // needs. With start 0, an area of 19200 and a width of 7590, a left edge of 30000 becomes
        // 11610.
        const qint64 last = qint64(start) + available - size;
        return int(std::clamp<qint64>(edge, start, last));
    };
    p.left = inside(p.left, p.width, availableTwips.left(), availableTwips.width());
    p.top = inside(p.top, p.height, availableTwips.top(), availableTwips.height());
    return p;
}

QRect keepOnScreens(const QRect &frame, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return frame;
    for (const QRect &s : screens) {
        if (s.intersects(frame))
            return frame;
    }
    const QRect *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &s : screens) {
        // The distance is measured from the frame's centre. On a tie the earlier screen stays,
        // since only a strictly smaller distance replaces it.
        const qint64 d = distanceSquared(s, frame.center());
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    QRect moved = frame;
    // Keep the size; bring the top-left corner inside the screen so that the
    // caption can be reached.
    const int maxLeft = std::max(nearest->left(), nearest->right() - frame.width() + 1);
    const int maxTop = std::max(nearest->top(), nearest->bottom() - frame.height() + 1);
    moved.moveTo(std::clamp(frame.left(), nearest->left(), maxLeft),
                 std::clamp(frame.top(), nearest->top(), maxTop));
    return moved;
}

QPoint besideMainWindow(const QRect &main, const QSize &size, int gap, const QRect &available)
{
    const QPoint right(main.right() + 1 + gap, main.top());
    if (available.isEmpty())
        return right;
    const int lastLeft = std::max(available.left(), available.right() + 1 - size.width());
    const int lastTop = std::max(available.top(), available.bottom() + 1 - size.height());
    const int leftOfMain = main.left() - gap - size.width();
    int x = right.x();
    // With the area 0 to 1919, main spanning 900 to 1500, a gap of 8 and a width of 600, the right
    // side's 1509 passes lastLeft 1320, so the window goes to 292 on the left.
    if (x > lastLeft)
        x = leftOfMain >= available.left() ? leftOfMain : lastLeft;
    return {std::clamp(x, available.left(), lastLeft),
            std::clamp(right.y(), available.top(), lastTop)};
}

} // namespace corvane
