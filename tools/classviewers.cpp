// SPDX-License-Identifier: MIT
#include "tools/classviewers.h"

namespace corvane {

Clasvueer::Clasvueer(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("Clasvueer"), QStringLiteral("ClassVue-er"), QSize(400, 300), kit,
                 parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

JavDisassemblerJDK::JavDisassemblerJDK(const QString &documentTitle, const KitSettings &kit,
                                       QWidget *parent)
    : ToolDialog(QStringLiteral("JavDisassemblerJDK"), QStringLiteral("Java Disassembler"),
                 QSize(400, 300), kit, parent)
{
    Q_UNUSED(documentTitle);
    finishLoad();
}

} // namespace corvane
