/*
 * Builds the jvc compile dialog on CompileDialog. It adds the Warning Level label and a five-row
 * level list with its help text. It connects the list, the source path and the console title so
 * that each change rebuilds the command. buildCommand fills the shared options from the kit's
 * MSDKPath, adds the extensions switch and the selected level, and writes the string to the
 * command field while m_building is set. The Browse handlers fill the source, class path and
 * output fields through the server pickers; setting the source path rebuilds through its
 * connection.
 */
#include "tools/jvcomp.h"

#include "app/core/kitsettings.h"
#include "tools/core/compilecommands.h"
#include "tools/core/toolfiles.h"
#include "tools/helplabel.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

namespace corvane {

JVComp::JVComp(const QString &documentTitle, QWidget *parent)
    : CompileDialog(
          documentTitle,
          {QStringLiteral("JVC -   Compile"), QStringLiteral("File:"), true, 1, 10, false}, parent)
{
    setObjectName(QStringLiteral("JVComp"));
    auto *levelLabel = new QLabel(QStringLiteral("Warning Level"), this);
    levelLabel->setObjectName(QStringLiteral("Label1"));
    levelLabel->setGeometry(270, 160, 140, 20);
    m_warningLevel = new QListWidget(this);
    m_warningLevel->setObjectName(QStringLiteral("List1"));
    m_warningLevel->setGeometry(270, 182, 80, 84);
    // Hovering the list, or its viewport, shows this text in the help label.
    m_helpLabel->setHelp(
        m_warningLevel,
        QStringLiteral("0--turns of all warning messages, 1--Severe warning messages, 2--less "
                       "severe the level 1, 3-- less sevfere than level level 2 including use of "
                       "methods with no defined type, no return statements, incorrect data "
                       "conversions, 4--least severe level of warnings."));
    for (int level = 0; level <= 4; ++level)
        m_warningLevel->addItem(QString::number(level));
    // Row 2 starts current and selected, so the first build reads level 2.
    m_warningLevel->setCurrentRow(2);

    const auto rebuild = [this] {
        // Skips while a build is under way, because setField's change to a watched field would
        // re-enter. It also skips before the dialog is loaded, so the constructor's own setup
        // builds nothing.
        if (!m_building && m_loaded)
            buildCommand();
    };
    connect(m_warningLevel, &QListWidget::currentRowChanged, this, rebuild);
    connect(m_sourcePath, &QLineEdit::textChanged, this, rebuild);
    connect(m_consoleTitle, &QLineEdit::textChanged, this, rebuild);
    finishLoad();
}

void JVComp::buildCommand()
{
    // The flag is restored when the scope ends, whatever path leaves the function.
    QScopedValueRollback building(m_building, true);
    JVCompOptions o;
    fillCommonOptions(o, kitSettings().MSDKPath);
    o.disableExtensions = m_disableExtensions->isChecked();
    const QListWidgetItem *level = m_warningLevel->currentItem();
    // A current but deselected item gives an empty level.
    o.warningLevel = level && level->isSelected() ? level->text() : QString();
    setField(m_command, buildJVCompCommand(o));
}

void JVComp::browseSource()
{
    const QString path = chooseSourceFile(QStringLiteral("Java Files (*.java)|*.java"));
    // An empty path means the picker was cancelled. A chosen path rebuilds through the source
    // path's textChanged connection.
    if (!path.isEmpty())
        m_sourcePath->setText(path);
}

void JVComp::browseClassPath()
{
    if (const auto dir = serverPathBrowser(QDir::currentPath(), QStringLiteral("Set Classpath")))
        m_classPath->setText(*dir);
}

void JVComp::browseOutput()
{
    // The output browse starts in the directory serverFilePath derives from the source path, or
    // with an empty start when it yields none.
    const QString start = serverFilePath(m_sourcePath->text()).value_or(QString());
    if (const auto dir = serverPathBrowser(start, QStringLiteral("Assign Output Path")))
        m_outputDir->setText(*dir);
}

} // namespace corvane
