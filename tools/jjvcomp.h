#pragma once

#include "tools/compiledialog.h"

namespace corvane {

// "JavaJVC -   Compile": compiles one source with the JDK compiler javac.
// Opened modally with the title of the active document window.
class JJVComp : public CompileDialog
{
    Q_OBJECT

public:
    explicit JJVComp(const QString &documentTitle, QWidget *parent = nullptr);

protected:
    void buildCommand() override;
    void browseSource() override;
    void browseClassPath() override;
    void browseOutput() override;

private:
    // A directory picked with Browse: index 0 its long form, index 1 its short form.
    QLineEdit *m_classPathPicked[2] = {}; // Text6(0), Text6(1)
    QLineEdit *m_outputDirPicked[2] = {}; // Text7(0), Text7(1)
};

} // namespace corvane
