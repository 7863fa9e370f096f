// SPDX-License-Identifier: MIT
#include "tools/javaccompiledialog.h"

#include "tools/core/compilecommands.h"
#include "tools/serverpaths.h"

#include <QLineEdit>

namespace corvane {

JavacCompileDialog::JavacCompileDialog(const QString &documentTitle, const KitSettings &kit,
                                       QWidget *parent)
    : CompileDialog(documentTitle, {Tool::JavacCompile, QStringLiteral("File"), false, 1, 1, true},
                    kit, parent)
{
    // A directory picked with Browse: index 0 its long form, index 1 its short form.
    using Kind = ToolControl::Kind;
    const ToolControl parked[] = {
        {Kind::Field, QStringLiteral("Text6(0)"), QStringLiteral("Text6")},
        {Kind::Field, QStringLiteral("Text6(1)"), QStringLiteral("Text6")},
        {Kind::Field, QStringLiteral("Text7(0)"), QStringLiteral("Text7")},
        {Kind::Field, QStringLiteral("Text7(1)"), QStringLiteral("Text7")},
    };
    addControls(parked);
    finishLoad();
}

void JavacCompileDialog::buildCommand()
{
    JJVCompOptions o;
    fillCommonOptions(o, kit().JSDKPath);
    setField(m_command, buildJJVCompCommand(o));
}

void JavacCompileDialog::browseSource()
{
    const auto path = pickFile(this, QString());
    if (!path)
        return;
    m_sourcePath->setText(*path);
    deriveFromDocument(*path, {.fileName = m_file});
    // The File field may already hold that name; the source's directory changed anyway.
    rebuild();
}

void JavacCompileDialog::browseClassPath()
{
    pickShortDirectory(QStringLiteral("Set Classpath"), m_classPath,
                       control<QLineEdit>(QStringLiteral("Text6(1)")),
                       control<QLineEdit>(QStringLiteral("Text6(0)")));
}

void JavacCompileDialog::browseOutput()
{
    pickShortDirectory(QStringLiteral("Assign Output Path"), m_outputDir,
                       control<QLineEdit>(QStringLiteral("Text7(1)")),
                       control<QLineEdit>(QStringLiteral("Text7(0)")));
}

} // namespace corvane
