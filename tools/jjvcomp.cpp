/*
 * Builds the javac compile dialog on top of CompileDialog. It parks four extra line edits that
 * keep the long and short forms of the class path and output directory picked through the server
 * browser. The command is rebuilt from the common options and the kit's JSDKPath. Browsing for a
 * source sets the source path and the File name, then rebuilds at once. The two directory Browse
 * buttons go through pickDirectory, which writes the short form with a trailing '/' into the
 * visible field.
 */
#include "tools/jjvcomp.h"

#include "app/core/kitsettings.h"
#include "platform/paths.h"
#include "tools/core/compilecommands.h"
#include "tools/core/toolfiles.h"
#include "tools/serverpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace corvane {

namespace {

// Picks a directory through the server into a long/short pair and puts the
// short form with '/' into field.
void pickDirectory(const QString &caption, QLineEdit *const picked[2], QLineEdit *field)
{
    // The browser starts at the process's current directory; a cancelled browse (an empty
    // optional) leaves all three fields unchanged.
    const auto dir = serverPathBrowser(QDir::currentPath(), caption);
    if (!dir)
        return;
    picked[0]->setText(*dir);
    // The short form is derived from the long form just stored, so the pair always describes the
    // same directory.
    picked[1]->setText(ShortPath(picked[0]->text()));
    field->setText(picked[1]->text() + QLatin1Char('/'));
}

} // namespace

JJVComp::JJVComp(const QString &documentTitle, QWidget *parent)
    : CompileDialog(
          documentTitle,
          {QStringLiteral("JavaJVC -   Compile"), QStringLiteral("File"), false, 1, 1, true},
          parent)
{
    setObjectName(QStringLiteral("JJVComp"));
    // Index i is parked at slot 8+i for the class path and 10+i for the output, so slots 8 to 11
    // hold the two pairs.
    for (int i = 0; i < 2; ++i) {
        m_classPathPicked[i] = new QLineEdit(QStringLiteral("Text6"), this);
        m_classPathPicked[i]->setObjectName(QStringLiteral("Text6(%1)").arg(i));
        park(m_classPathPicked[i], 8 + i);
        m_outputDirPicked[i] = new QLineEdit(QStringLiteral("Text7"), this);
        m_outputDirPicked[i]->setObjectName(QStringLiteral("Text7(%1)").arg(i));
        park(m_outputDirPicked[i], 10 + i);
    }
    finishLoad();
}

void JJVComp::buildCommand()
{
    // m_building is true for the whole build and goes back to its previous value on any exit from
    // the scope, so handlers that check it skip a nested build.
    QScopedValueRollback building(m_building, true);
    JJVCompOptions o;
    fillCommonOptions(o, kitSettings().JSDKPath);
    setField(m_command, buildJJVCompCommand(o));
}

void JJVComp::browseSource()
{
    const QString path = chooseSourceFile(QString());
    // An empty path means nothing was chosen; the fields stay as they were.
    if (path.isEmpty())
        return;
    m_sourcePath->setText(path);
    // When serverFileName yields nothing, the File field keeps its text.
    if (const auto name = serverFileName(path))
        m_file->setText(*name);
    // The File field may already hold that name; the source's directory changed anyway.
    buildCommand();
}

void JJVComp::browseClassPath()
{
    pickDirectory(QStringLiteral("Set Classpath"), m_classPathPicked, m_classPath);
}

void JJVComp::browseOutput()
{
    pickDirectory(QStringLiteral("Assign Output Path"), m_outputDirPicked, m_outputDir);
}

} // namespace corvane
