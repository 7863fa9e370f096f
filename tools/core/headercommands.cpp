// SPDX-License-Identifier: MIT
#include "tools/core/headercommands.h"

#include "platform/savefile.h"
#include "tools/core/commandparts.h"

namespace corvane {

namespace {

// A field counts only when it holds more than one character.
bool counts(const QString &field)
{
    return field.size() > 1;
}

} // namespace

QString buildMsjavahCommand(const MsjavahOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("msjavah"));
    if (o.verbose)
        c.flag(QStringLiteral("/v"));
    if (o.setClassPath && counts(o.classPath))
        c.option(QStringLiteral("/classpath"), o.classPath);
    if (o.setOutputFile && counts(o.outputFile))
        c.option(QStringLiteral("/o"), o.outputFile);
    if (o.noLogo)
        c.flag(QStringLiteral("/nologo"));
    c.name(o.className);
    // Captured like javah's, so that the results window shows this run's
    // messages and not what an earlier run left in the file.
    return c.redirectTo(o.resultsFile).text();
}

QString buildJavahCommand(const JavahOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("javah"));
    if (o.verbose)
        c.flag(QStringLiteral("-v"));
    if (o.setClassPath && counts(o.classPath))
        c.option(QStringLiteral("-classpath"), o.classPath);
    if (o.setOutputFile && counts(o.outputFile))
        c.option(QStringLiteral("-o"), o.outputFile);
    if (o.setOutputDirectory && counts(o.outputDirectory))
        c.option(QStringLiteral("-d"), o.outputDirectory);
    if (o.stubs)
        c.flag(QStringLiteral("-stubs"));
    if (o.setTempDirectory && counts(o.tempDirectory))
        c.option(QStringLiteral("-td"), o.tempDirectory);
    c.name(o.className);
    return c.redirectTo(o.resultsFile).text();
}

JavahDerived deriveJavahFields(const QString &className, const QString &shortDirectory,
                               const QString &classLibrary)
{
    JavahDerived d;
    d.directory = shortDirectory;
    if (!d.directory.isEmpty())
        d.directory.chop(1);
    d.classPath = joinClassPath(classLibrary, d.directory);
    d.outputFile = className + QStringLiteral(".h");
    return d;
}

QString generatedHeaderPath(const QString &outputDirectory, const QString &outputFile)
{
    return outputDirectory + QLatin1Char('/') + outputFile;
}

bool copyHeaderToResults(const QString &headerPath, const FileStamp &before,
                         const QString &resultsFile)
{
    const FileStamp now = fileStamp(headerPath);
    if (!now.exists || now == before)
        return false;
    QByteArray header;
    if (readWholeFile(headerPath, &header) != ReadResult::Ok)
        return false;
    return saveToFile(resultsFile, header).isEmpty();
}

} // namespace corvane
