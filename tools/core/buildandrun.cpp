// SPDX-License-Identifier: MIT
#include "tools/core/buildandrun.h"

#include "tools/core/compilecommands.h"
#include "tools/core/runcommands.h"

#include <QFileInfo>

namespace corvane {

BuildAndRunCommands buildAndRunCommands(const KitSettings &kit, const QString &sourcePath,
                                        const QString &outputFile)
{
    // For "/src/Hello.java", absolutePath gives "/src" and the '/' is appended to make "/src/".
    // The root directory already ends with '/' and gets no second one.
    const QFileInfo source(sourcePath);
    BuildAndRunCommands c;
    c.directory = source.absolutePath();
    if (!c.directory.endsWith(u'/'))
        c.directory += u'/';
    const QString name = source.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot splits the name, so "a.b.java" gives "a.b" and a name without a dot stays
    // whole. ".java" gives an empty class name.
    c.className = dot < 0 ? name : name.first(dot);

    JJVCompOptions compile;
    compile.kitPath = kit.JSDKPath;
    compile.fileName = name;
    compile.outputFile = outputFile;
    // The compile command names only the file, not its path, so it must run in c.directory.
    c.compileCommand = buildJJVCompCommand(compile);

    JDKRunOptions run;
    run.kitPath = kit.JSDKPath;
    run.className = c.className;
    c.runCommand = buildJDKRunCommand(run);
    return c;
}

bool runsAfterCompile(const std::optional<ToolOutcome> &compile)
{
    // An empty optional, such as a cancelled run, counts as no success.
    return compile && compile->succeeded();
}

QString buildAndRunUnavailableReason(const KitSettings &kit, const QString &documentPath)
{
    // The kit is checked first, so an untitled document without a selected JDK reports the missing
    // JDK.
    if (!kit.jsdkSelected())
        return QStringLiteral("Build and Run needs the JDK: select it under Run > Environment.");
    if (documentPath.isEmpty())
        return QStringLiteral("Build and Run needs a file: save the document first.");
    // The match is case-sensitive, so "Hello.JAVA" is refused.
    if (!documentPath.endsWith(QLatin1String(".java")))
        return QStringLiteral("Build and Run compiles Java sources; %1 is not a .java file.")
            .arg(QFileInfo(documentPath).fileName());
    return QString();
}

} // namespace corvane
