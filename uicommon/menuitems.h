// SPDX-License-Identifier: MIT
#pragma once

class QMenu;

namespace corvane {

// Keeps the hidden items of menu out of it, so that assistive technology,
// which lists every item a menu holds, offers only the items a user can
// choose. An item that is shown comes back in its place, and goes again when
// it is hidden; it stays a child of the menu, found by its name as before.
// Looks after the items the menu holds when it is called.
void offerOnlyShownItems(QMenu *menu);

} // namespace corvane
