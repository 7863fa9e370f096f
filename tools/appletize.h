// SPDX-License-Identifier: MIT
#pragma once

#include "tools/tooldialog.h"

namespace corvane {

// Adds nothing to ToolDialog but its constructor, so all its behaviour comes from there.
class Appletize : public ToolDialog
{
    Q_OBJECT

public:
    Appletize(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

// Shares the Appletize title but keeps its own object name.
class AppletizeJSDK : public ToolDialog
{
    Q_OBJECT

public:
    AppletizeJSDK(const QString &documentTitle, const KitSettings &kit, QWidget *parent = nullptr);
};

} // namespace corvane
