// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace corvane {

// The main window `MainWindow`, registered when it is built; nullptr before.
QWidget *mainWindow();
void setMainWindow(QWidget *window);

// Places a dialog over the centre of the main window: its left edge at the
// main window's left + width / 2 − the dialog's inner width / 2, likewise for
// the top, with the main window's outer size; then, as placeOnScreen does,
// the whole dialog is kept on the screen. Call it before the dialog is shown.
void centreOnMainWindow(QWidget *dialog);

// Moves a window to topLeft (its frame's corner), or as little from there as
// keeps the whole window, frame and title bar included, on the available
// area of the main window's screen. A window not yet shown has no frame of
// its own yet: the main window's frame stands in for it.
void placeOnScreen(QWidget *window, QPoint topLeft);

// The corner that puts frame wholly inside available, moved as little as
// possible; a frame wider or higher than the area keeps its left or top edge
// on it, so that the title bar can still be grabbed.
QPoint positionOnScreen(const QRect &frame, const QRect &available);

// Converts a filter written "Desc|pattern|Desc|pattern" into Qt's
// "Desc (pattern);;Desc (pattern)". A description that already names its
// pattern in brackets is kept as it stands.
QString qtFileFilter(const QString &filter);

// The title of message boxes that name no other title.
inline QString applicationTitle()
{
    return QStringLiteral("Corvane");
}

// The hourglass: shown while the guard lives, restored on every way out.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace corvane
