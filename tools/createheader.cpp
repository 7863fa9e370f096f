// SPDX-License-Identifier: MIT
#include "tools/createheader.h"

namespace corvane {

// Window name and caption match the table's MsdkHeader row, with a size of 400 by 300.
CreateHeader::CreateHeader(const QString &documentTitle, const KitSettings &kit, QWidget *parent)
    : ToolDialog(QStringLiteral("CreateHeader"), QStringLiteral("Create Headers"), QSize(400, 300),
                 kit, parent)
{
    // The title is not used by this dialog.
    Q_UNUSED(documentTitle);
    finishLoad();
}

// Window name and caption match the table's JdkHeader row.
CreateHeaderJVC::CreateHeaderJVC(const QString &documentTitle, const KitSettings &kit,
                                 QWidget *parent)
    : ToolDialog(QStringLiteral("CreateHeaderJVC"), QStringLiteral("Create Headers-JVC"),
                 QSize(400, 300), kit, parent)
{
    // The title is not used here either.
    Q_UNUSED(documentTitle);
    finishLoad();
}

} // namespace corvane
