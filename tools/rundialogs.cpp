// SPDX-License-Identifier: MIT
#include "tools/rundialogs.h"

namespace corvane {

MSJDKRun::MSJDKRun(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("MSJDKRun"), QStringLiteral("DOS Run (MSDK)"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

MSJDKRunWJView::MSJDKRunWJView(const QString &documentTitle, const KitSettings &kit,
                               QWidget *parent)
    : ToolDialog(QStringLiteral("MSJDKRunWJView"), QStringLiteral("Windows Run (MSDK)"),
                 QSize(400, 300), kit, parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

JDKrun::JDKrun(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("JDKrun"), QStringLiteral("DOS Run (JDSK)"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

} // namespace corvane
