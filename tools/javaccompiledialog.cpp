// SPDX-License-Identifier: MIT
#include "tools/javaccompiledialog.h"

#include "tools/core/compilecommands.h"
#include "tools/serverpaths.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace corvane {

JavacCompileDialog::JavacCompileDialog(const QString &documentTitle, const KitSettings &kit,
                                       QWidget *parent)
    : CompileDialog(documentTitle, {Tool::JavacCompile, QStringLiteral("File"), false, 1, 1, true},
                    kit, parent)
{
    // A directory picked with Browse: index 0 its long form, index 1 its short form.
    m_classPathPick[0] = addControl(controls::Field{u"Text6(0)"_s, u"Text6"_s});
    // Each pick is stored as a pair, with index 0 for the long form and index 1 for the short
    // form; the visible field receives the short form.
    m_classPathPick[1] = addControl(controls::Field{u"Text6(1)"_s, u"Text6"_s});
    m_outputPick[0] = addControl(controls::Field{u"Text7(0)"_s, u"Text7"_s});
    m_outputPick[1] = addControl(controls::Field{u"Text7(1)"_s, u"Text7"_s});
    // finishLoad runs last, after every control this dialog adds exists.
    finishLoad();
}

void JavacCompileDialog::buildCommand()
{
    JJVCompOptions o;
    // Fills the switches and paths common to the compile dialogs; the javac command takes its tool
    // directory from the kit's JSDKPath.
    fillCommonOptions(o, kit().JSDKPath);
    // The built string replaces the text of the command field.
    setField(m_command, buildJJVCompCommand(o));
}

void JavacCompileDialog::browseSource()
{
    const auto path = pickFile(this, QString());
    // No pick (an empty optional) leaves the source, the File field and the command untouched.
    if (!path)
        return;
    m_sourcePath->setText(*path);
    // The File field takes the file name that sourceNames derives from the newly set source path.
    setDerived(m_file, sourceNames().fileName);
    // The File field may already hold that name; the source's directory changed anyway.
    rebuild();
}

void JavacCompileDialog::browseClassPath()
{
    // Arguments go field, then short slot (index 1), then long slot (index 0); the visible class
    // path field receives the short form.
    pickShortDirectory(QStringLiteral("Set Classpath"), m_classPath, m_classPathPick[1],
                       m_classPathPick[0]);
}

void JavacCompileDialog::browseOutput()
{
    // Same pattern as the class path: the output field gets the short form, and the pair keeps
    // both forms.
    pickShortDirectory(QStringLiteral("Assign Output Path"), m_outputDir, m_outputPick[1],
                       m_outputPick[0]);
}

} // namespace corvane
