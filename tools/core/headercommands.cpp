// SPDX-License-Identifier: MIT
#include "tools/core/headercommands.h"

#include "platform/savefile.h"
#include "tools/core/commandparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

// A field counts only when it holds more than one character.
bool counts(const QString &field)
{
    // A one-character field, such as ".", is treated like an empty one by every option test below.
    return field.size() > 1;
}

} // namespace

QString buildMsjavahCommand(const MsjavahOptions &o)
{
    // Switches are added in a fixed order, each only when its box is ticked and, for those taking
    // a value, its field counts; the class name comes last, then the redirection.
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

QString buildJavacHeaderCommand(const JavacHeaderOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("javac"));
    if (o.verbose)
        c.flag(QStringLiteral("-verbose"));
    // -h and -d are always given: -h gets the output directory or ".", and -d sends the class
    // files javac compiles on the way to scratchDirectory. The output file and the temp directory
    // have no switch here (see javacHeaderName and javacTempDirectory).
    c.option(QStringLiteral("-h"), javacHeaderDirectory(o));
    c.option(QStringLiteral("-d"), o.scratchDirectory);
    if (o.setClassPath && counts(o.classPath))
        c.option(QStringLiteral("-cp"), o.classPath);
    c.name(o.sourceFile);
    return c.redirectTo(o.resultsFile).text();
}

QString javacHeaderDirectory(const JavahOptions &o)
{
    return o.setOutputDirectory && counts(o.outputDirectory) ? o.outputDirectory
                                                             : QStringLiteral(".");
}

QString javacHeaderName(const JavahOptions &o)
{
    return o.setOutputFile && counts(o.outputFile) ? o.outputFile : QString();
}

QString javacTempDirectory(const JavahOptions &o)
{
    return o.setTempDirectory && counts(o.tempDirectory) ? o.tempDirectory : QString();
}

QString javacHeaderRefusal(const JavahOptions &o)
{
    // Only the stubs box leads to a refusal; an empty text means the command may run.
    if (!o.stubs)
        return {};
    return QStringLiteral("Nothing was run: this JDK has no javah, and \"javac -h\", which "
                          "stands in for it, writes header files only. It cannot carry out "
                          "\"Produce Stubs instead of header files\".\n\nUntick that box to "
                          "make the header file, or set a JDK that has javah in Run > "
                          "Environment.");
}

HeaderStamps headerStamps(const QString &directory)
{
    HeaderStamps stamps;
    // An empty directory means the current one, matching the "." that javacHeaderDirectory gives.
    // Stamps are keyed by bare file name, the form writtenJavacHeader uses to look them up.
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    const QStringList names = dir.entryList({QStringLiteral("*.h")}, QDir::Files);
    for (const QString &name : names)
        stamps.insert(name, fileStamp(dir.filePath(name)));
    return stamps;
}

QString writtenJavacHeader(const QString &headerDirectory, const QString &className,
                           const HeaderStamps &before)
{
    const QDir dir(headerDirectory.isEmpty() ? QStringLiteral(".") : headerDirectory);
    const QString plain = className + QStringLiteral(".h");
    // A header counts as written when it exists now and its stamp differs from the one taken
    // before; a name absent from before is compared with a default FileStamp, which QHash::value
    // returns for a missing key.
    const auto written = [&](const QString &name) {
        const FileStamp now = fileStamp(dir.filePath(name));
        return now.exists && before.value(name) != now;
    };
    // The class's own name is tried first; only then are headers ending in "_Native1.h" tried, the
    // form javac gives a class in a package, e.g. "pkg_Native1.h".
    if (written(plain))
        return dir.filePath(plain);
    const QStringList packaged = dir.entryList({QStringLiteral("*_") + plain}, QDir::Files);
    for (const QString &name : packaged) {
        if (written(name))
            return dir.filePath(name);
    }
    return {};
}

bool moveHeaderTo(const QString &written, const QString &chosen)
{
    const QFileInfo from(written);
    const QFileInfo to(chosen);
    // The exists test is needed because canonicalFilePath is empty for a missing file: without it,
    // a missing written and a missing chosen would compare equal and count as moved.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    QByteArray header;
    if (readWholeFile(written, &header) != ReadResult::Ok)
        return false;
    // The written header is removed only after the copy is saved, so a failed save leaves it in
    // place; a failed removal still returns true.
    if (!saveToFile(chosen, header).isEmpty())
        return false;
    QFile::remove(written);
    return true;
}

JavahDerived deriveJavahFields(const QString &className, const QString &shortDirectory,
                               const QString &classLibrary)
{
    JavahDerived d;
    d.directory = shortDirectory;
    // chop(1) takes off the trailing '/', so "/work/" becomes "/work"; an empty directory stays
    // empty.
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
    // A missing header, or one with the stamp it had before the run, means this run wrote none,
    // and the results file is left untouched.
    if (!now.exists || now == before)
        return false;
    QByteArray header;
    if (readWholeFile(headerPath, &header) != ReadResult::Ok)
        return false;
    return saveToFile(resultsFile, header).isEmpty();
}

} // namespace corvane
