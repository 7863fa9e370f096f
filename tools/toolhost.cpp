// SPDX-License-Identifier: MIT
#include "tools/toolhost.h"

#include "uicommon/ui.h"

#include <QWidget>

namespace corvane {

// dynamic_cast turns a null main window into nullptr as well.
ToolHost *toolHost()
{
    return dynamic_cast<ToolHost *>(mainWindow());
}

} // namespace corvane
