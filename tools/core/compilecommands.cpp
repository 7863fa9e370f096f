// SPDX-License-Identifier: MIT
#include "tools/core/compilecommands.h"

#include "tools/core/commandparts.h"

namespace corvane {

QString buildJVCompCommand(const JVCompOptions &o)
{
    // The order is fixed: /cp, /d, /g, /x, /O, /verbose, /w, the file, then the redirection.
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("jvc"));
    if (o.setClassPath)
        c.option(QStringLiteral("/cp"), o.classPath);
    if (o.outputToDirectory)
        c.option(QStringLiteral("/d"), o.outputDirectory);
    // /g, /x and /O are always written in one form or the other, so the tool receives an explicit
    // choice for each.
    c.flag(o.generateDebugging ? QStringLiteral("/g") : QStringLiteral("/g-"));
    // Ticked "Disable Extensions" gives /x-.
    c.flag(o.disableExtensions ? QStringLiteral("/x-") : QStringLiteral("/x"));
    c.flag(o.optimizeCode ? QStringLiteral("/O") : QStringLiteral("/O-"));
    if (o.showMessages)
        c.flag(QStringLiteral("/verbose"));
    // An empty warning level leaves out /w altogether, while "2" gives "/w2".
    if (!o.warningLevel.isEmpty())
        c.flagWithValue(QStringLiteral("/w"), o.warningLevel);
    // The source name is quoted as one argument after all switches.
    c.name(o.fileName);
    return c.redirectTo(o.outputFile).text();
}

QString buildJJVCompCommand(const JJVCompOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("javac"));
    if (o.setClassPath)
        c.option(QStringLiteral("-classpath"), o.classPath);
    if (o.outputToDirectory)
        c.option(QStringLiteral("-d"), o.outputDirectory);
    // javac always gets either -g or -ng. -O and -verbose appear only when set, and -O has no
    // switch that turns it off.
    c.flag(o.generateDebugging ? QStringLiteral("-g") : QStringLiteral("-ng"));
    if (o.optimizeCode)
        c.flag(QStringLiteral("-O"));
    if (o.showMessages)
        c.flag(QStringLiteral("-verbose"));
    c.name(o.fileName);
    // Only standard output is redirected into outputFile, and the redirection comes last.
    return c.redirectTo(o.outputFile).text();
}

} // namespace corvane
