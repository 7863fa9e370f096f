// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

namespace corvane {

// Adds nothing to ToolDialog but its constructor, like frmmkexe below.
class ClassConvert : public ToolDialog
{
    Q_OBJECT

public:
    ClassConvert(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

// Object name frmmkexe, shown to the user under the title Make Exe.
class frmmkexe : public ToolDialog
{
    Q_OBJECT

public:
    frmmkexe(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

} // namespace corvane
