#include "app/core/placement.h"

#include "platform/settingsstore.h"

#include <limits>

namespace corvane {

namespace {

int readTwips(const SettingsStore &store, const QString &key, int fallback)
{
    bool ok = false;
    const int value = store.read(key, key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Squared distance from a rectangle to a point outside or inside it.
qint64 distanceSquared(const QRect &r, const QPoint &p)
{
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
    p.top = readTwips(store, QStringLiteral("S_Top"), p.top);
    p.left = readTwips(store, QStringLiteral("S_Left"), p.left);
    p.height = readTwips(store, QStringLiteral("S_Height"), p.height);
    p.width = readTwips(store, QStringLiteral("S_Width"), p.width);
    return p;
}

void SavePlacement(SettingsStore &store, const Placement &placement)
{
    const auto put = [&store](const char *key, int value) {
        const QString k = QString::fromLatin1(key);
        store.save(k, k, QString::number(value));
    };
    put("S_Top", placement.top);
    put("S_Left", placement.left);
    put("S_Width", placement.width);
    put("S_Height", placement.height);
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

} // namespace corvane
