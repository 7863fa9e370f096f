// SPDX-License-Identifier: MIT
#include "tools/classconvert.h"

namespace corvane {

// Builds a bare 400 by 300 dialog titled Class Converter; the document title is accepted but not
// used, and no controls are added before finishLoad.
ClassConvert::ClassConvert(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("ClassConvert"), QStringLiteral("Class Converter"), QSize(400, 300),
                 kit, parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

// The same bare dialog under the object name frmmkexe, with the title Make Exe.
frmmkexe::frmmkexe(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("frmmkexe"), QStringLiteral("Make Exe"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

} // namespace corvane
