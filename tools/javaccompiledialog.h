// SPDX-License-Identifier: MIT
#pragma once

#include "tools/compiledialog.h"

namespace corvane {

// The JDK compile dialog: compiles one source with the JDK compiler javac
// (the kit's JSDKPath). Opened modally with the title of the active document
// window.
class JavacCompileDialog : public CompileDialog
{
    Q_OBJECT

public:
    JavacCompileDialog(const QString &documentTitle, const KitSettings &kit,
                       QWidget *parent = nullptr);

protected:
    void buildCommand() override;
    void browseSource() override;
    void browseClassPath() override;
    void browseOutput() override;

private:
    QLineEdit *m_classPathPick[2] = {}; // Text6(0), Text6(1)
    QLineEdit *m_outputPick[2] = {};    // Text7(0), Text7(1)
};

} // namespace corvane
