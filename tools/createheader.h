// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

namespace corvane {

// The ToolDialog whose window name is CreateHeader, the dialog of the MsdkHeader item.
class CreateHeader : public ToolDialog
{
    Q_OBJECT

public:
    CreateHeader(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

// The ToolDialog whose window name is CreateHeaderJVC, the dialog of the JdkHeader item.
class CreateHeaderJVC : public ToolDialog
{
    Q_OBJECT

public:
    CreateHeaderJVC(const QString &documentTitle, const KitSettings &kit,
                    QWidget *parent = nullptr);
};

} // namespace corvane
