// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>

class QMenu;

namespace corvane {

// Keeps the hidden items of menu out of it, so that assistive technology,
// which lists every item a menu holds, offers only the items a user can
// choose. An item that is shown comes back in its place, and goes again when
// it is hidden; it stays a child of the menu, found by its name as before.
// Looks after the items the menu holds when it is called.
void offerOnlyShownItems(QMenu *menu);

// The keys of a standard command: the usual ones first, those a user of any
// desktop expects, then the others the platform binds to it.
QList<QKeySequence> platformKeys(QKeySequence::StandardKey key, const QKeySequence &usual,
                                 const QKeySequence &alsoUsual = QKeySequence());

} // namespace corvane
