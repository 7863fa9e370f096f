// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace corvane {

// Corvane's own icon (the raven over a source page on a rounded tile, the
// picture installed for the desktop) at the sizes window managers show,
// drawn rather than read: with an application icon set, no window falls
// back on the style's picture, so no image file is decoded at start-up.
QIcon applicationIcon();

// Makes it every window's icon; call once, after the QApplication.
void useApplicationIcon();

} // namespace corvane
