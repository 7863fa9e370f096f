#pragma once

#include <QPixmap>

namespace corvane {

enum class ToolbarSymbol
{
    New,
    Open,
    Cut,
    Copy,
    Paste
};

// The released (pressed = false) or pressed picture of a toolbar button.
QPixmap toolbarPicture(ToolbarSymbol symbol, QSize size, bool pressed);

} // namespace corvane
