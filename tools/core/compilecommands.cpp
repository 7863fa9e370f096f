#include "tools/core/compilecommands.h"

#include "tools/core/shellquote.h"

namespace corvane {

QString buildJVCompCommand(const JVCompOptions &o)
{
    QString s = shellQuote(o.kitPath + QStringLiteral("jvc"));
    if (o.setClassPath)
        s += QStringLiteral(" /cp ") + shellQuote(o.classPath);
    if (o.outputToDirectory)
        s += QStringLiteral(" /d ") + shellQuote(o.outputDirectory);
    s += o.generateDebugging ? QStringLiteral(" /g") : QStringLiteral(" /g-");
    // Ticked "Disable Extensions" gives /x-.
    s += o.disableExtensions ? QStringLiteral(" /x-") : QStringLiteral(" /x");
    s += o.optimizeCode ? QStringLiteral(" /O") : QStringLiteral(" /O-");
    if (o.showMessages)
        s += QStringLiteral(" /verbose");
    if (!o.warningLevel.isEmpty())
        s += QStringLiteral(" /w") + shellQuoteText(o.warningLevel);
    s += QLatin1Char(' ') + shellQuote(o.fileName);
    return s + QStringLiteral(" >") + shellQuote(o.outputFile);
}

QString buildJJVCompCommand(const JJVCompOptions &o)
{
    QString s = shellQuote(o.kitPath + QStringLiteral("javac"));
    if (o.setClassPath)
        s += QStringLiteral(" -classpath ") + shellQuote(o.classPath);
    if (o.outputToDirectory)
        s += QStringLiteral(" -d ") + shellQuote(o.outputDirectory);
    s += o.generateDebugging ? QStringLiteral(" -g") : QStringLiteral(" -ng");
    if (o.optimizeCode)
        s += QStringLiteral(" -O");
    if (o.showMessages)
        s += QStringLiteral(" -verbose");
    s += QLatin1Char(' ') + shellQuote(o.fileName);
    return s + QStringLiteral(" >") + shellQuote(o.outputFile);
}

} // namespace corvane
