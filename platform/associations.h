// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace corvane {

// Registers Corvane as the opener of .java and .vjp files in the user's own
// XDG directories: Tolvex.desktop and TolvexProject.desktop, the
// application/x-vjp MIME type for *.vjp, and the two defaults in
// mimeapps.list (its other entries are kept). Only files whose content
// differs are written; failures are ignored; no process is started. appDir is
// the directory that holds the program `corvane`; when it is empty or
// relative nothing is written, so the user's associations are never pointed
// at a program that is not there. An installed copy (installedDataDirectory)
// writes nothing either: its install tree holds the desktop entries and the
// MIME type for every user.
struct AssociationResult
{
    bool mimeTypesChanged = false;      // the MIME package was (re)written
    bool desktopEntriesChanged = false; // a desktop entry was (re)written
};
AssociationResult writeFileAssociations(const QString &appDir);

// Refreshes the user's MIME database after the MIME package changed, in a
// detached process (never on the way to the first window).
void updateMimeDatabaseDetached();

// Refreshes the index of the user's desktop entries (mimeinfo.cache) after
// one changed, in a detached process: "Open With" lists are made from it, so
// Corvane stays offered there once the user picks another default.
void updateDesktopDatabaseDetached();

} // namespace corvane
