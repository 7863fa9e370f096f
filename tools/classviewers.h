// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

namespace corvane {

class Clasvueer : public ToolDialog
{
    Q_OBJECT

public:
    Clasvueer(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

class JavDisassemblerJDK : public ToolDialog
{
    Q_OBJECT

public:
    JavDisassemblerJDK(const QString &documentTitle, const KitSettings &kit,
                       QWidget *parent = nullptr);
};

} // namespace corvane
