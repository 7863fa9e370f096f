// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace corvane {

// The main window `MainWindow`, registered when it is built; nullptr before.
QWidget *mainWindow();
void setMainWindow(QWidget *window);

// Places a dialog over the centre of the main window: its left edge at the
// main window's left + width / 2 − the dialog's inner width / 2, likewise for
// the top, with the main window's outer size. No correction keeps the dialog
// on the screen. Call it before the dialog is shown.
void centreOnMainWindow(QWidget *dialog);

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
