// SPDX-License-Identifier: MIT
#pragma once

#include "tools/compiledialog.h"

class QListWidget;

namespace corvane {

// The MSDK compile dialog: compiles one source with the Microsoft SDK compiler
// jvc (the kit's MSDKPath). Opened modally with the title of the active
// document window (the document's full path).
class JvcCompileDialog : public CompileDialog
{
    Q_OBJECT

public:
    JvcCompileDialog(const QString &documentTitle, const KitSettings &kit,
                     QWidget *parent = nullptr);

protected:
    void buildCommand() override;
    void browseSource() override;
    void browseClassPath() override;
    void browseOutput() override;

private:
    QListWidget *m_warningLevel = nullptr; // List1
};

} // namespace corvane
