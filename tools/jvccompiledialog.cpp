// SPDX-License-Identifier: MIT
#include "tools/jvccompiledialog.h"

#include "tools/core/compilecommands.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace corvane {

JvcCompileDialog::JvcCompileDialog(const QString &documentTitle, const KitSettings &kit,
                                   QWidget *parent)
    : CompileDialog(documentTitle, {Tool::JvcCompile, QStringLiteral("File:"), true, 1, 10, false},
                    kit, parent)
{
    // The label sits at x 270, just above the list, which starts at y 182.
    addControl(controls::Label{u"Label1"_s, u"Warning Level"_s, {270, 160, 140, 20}});
    m_warningLevel = addControl(controls::List{
        u"List1"_s,
        {270, 182, 80, 84},
        u"0--turns of all warning messages, 1--Severe warning messages, 2--less severe the level "
        u"1, 3-- less sevfere than level level 2 including use of methods with no defined type, "
        u"no return statements, incorrect data conversions, 4--least severe level of warnings."_s});
    // Adds rows 0 to 4; each row's index equals the warning level it shows.
    for (int level = 0; level <= 4; ++level)
        m_warningLevel->addItem(QString::number(level));
    // Level 2 is both current and selected when the dialog opens, so the first build reads "2".
    m_warningLevel->setCurrentRow(2);
    // Tab reaches the list beside the switches after them, before "Compile".
    QWidget::setTabOrder(m_optimize, m_warningLevel);

    // A change to the level, the source path or the console title rebuilds the command;
    // browseSource relies on the source path connection.
    rebuildOn(m_warningLevel);
    rebuildOn(m_sourcePath);
    rebuildOn(m_consoleTitle);
    // finishLoad comes after the list and the connections exist.
    finishLoad();
}

void JvcCompileDialog::buildCommand()
{
    JVCompOptions o;
    // This jvc command takes its tool directory from the kit's MSDKPath rather than JSDKPath.
    fillCommonOptions(o, kit().MSDKPath);
    o.disableExtensions = m_disableExtensions->isChecked();
    const QListWidgetItem *level = m_warningLevel->currentItem();
    // An item that is current but deselected (ctrl-click in the list) yields an empty warning
    // level, just as having no current item does.
    o.warningLevel = level && level->isSelected() ? level->text() : QString();
    setField(m_command, buildJVCompCommand(o));
}

void JvcCompileDialog::browseSource()
{
    // The change of the source path rebuilds the command and the File field.
    if (const auto path = pickFile(this, QStringLiteral("Java Files (*.java)|*.java")))
        m_sourcePath->setText(*path);
}

void JvcCompileDialog::browseClassPath()
{
    // No start directory is passed here, unlike the output Browse.
    pickDirectory(QStringLiteral("Set Classpath"), m_classPath);
}

void JvcCompileDialog::browseOutput()
{
    // The output Browse starts in the source's directory, or with an empty start when sourceNames
    // has no directory.
    const QString start = sourceNames().directory.value_or(QString());
    pickDirectory(QStringLiteral("Assign Output Path"), m_outputDir, start);
}

} // namespace corvane
