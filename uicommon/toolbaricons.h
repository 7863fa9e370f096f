// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

namespace corvane {

enum class ToolbarSymbol
{
    New,
    Open,
    Cut,
    Copy,
    Paste,
    Save,
    Close,
    Add,
    Remove,
    Edit,
    Pin
};

// The released (pressed = false) or pressed picture of a toolbar button.
QPixmap toolbarPicture(ToolbarSymbol symbol, QSize size, bool pressed);

// The symbol alone on a clear background, for tool buttons and window icons.
// Drawn rather than loaded from the icon theme, which is slow at start-up.
QIcon symbolIcon(ToolbarSymbol symbol);

} // namespace corvane
