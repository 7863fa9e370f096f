// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

namespace corvane {

class MSJDKRun : public ToolDialog
{
    Q_OBJECT

public:
    MSJDKRun(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

class MSJDKRunWJView : public ToolDialog
{
    Q_OBJECT

public:
    MSJDKRunWJView(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

class JDKrun : public ToolDialog
{
    Q_OBJECT

public:
    JDKrun(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

} // namespace corvane
