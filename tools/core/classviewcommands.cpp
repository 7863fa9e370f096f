// SPDX-License-Identifier: MIT
#include "tools/core/classviewcommands.h"

#include "tools/core/commandparts.h"

#include <QDir>

namespace corvane {

// The switches always come out in this order whatever the dialog's layout, and /v is written every
// time.
QString buildClassVueCommand(const ClassVueOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("classvue"));
    if (o.overviewOnly)
        c.flag(QStringLiteral("/min"));
    if (o.limitedLevels)
        c.flag(QStringLiteral("/ltd"));
    c.flag(QStringLiteral("/v"));
    if (o.noConstantPool)
        c.flag(QStringLiteral("/cpno"));
    if (o.tables)
        c.flag(QStringLiteral("/tables"));
    if (o.assembly)
        c.flag(QStringLiteral("/ivmal"));
    if (o.reportFile)
        c.flag(QStringLiteral("/CVue"));
    if (o.quiet)
        c.flag(QStringLiteral("/q"));
    // Directory and name are joined without a separator before quoting, so directory needs its
    // trailing '/': "/dir/" and "Hello.class" give "/dir/Hello.class".
    return c.name(o.directory + o.fileName).text();
}

QString classVueReportName(const QString &classFile)
{
    // The ending is cut by length without checking that it reads ".class". "Hello.class" (11
    // characters) gives "Hello" + ".CVue", and "a.class" gives "a.CVue".
    constexpr qsizetype ClassExtension = 6; // ".class"
    if (classFile.size() <= ClassExtension)
        return classFile;
    return classFile.left(classFile.size() - ClassExtension) + QStringLiteral(".CVue");
}

void deriveClassFileFields(const QString &chosen, const NameFunctions &names,
                           ClassFileFields &fields)
{
    // Each step stands on its own: a failed fileName leaves fields.fileName as it was but still
    // goes on to the directory.
    if (const auto name = names.fileName(chosen))
        fields.fileName = *name;
    const QString shortPath = names.shortPath(chosen);
    // An empty short path ends here, before filePath, so shortDirectory keeps its earlier value.
    if (shortPath.isEmpty())
        return;
    if (const auto dir = names.filePath(shortPath))
        fields.shortDirectory = *dir;
}

QString classFileOf(const QString &fileName, const QString &directory,
                    const QString &currentDirectory)
{
    if (fileName.isEmpty())
        return {};
    // A bare name is appended directly to directory, which relies on its trailing '/'.
    if (!fileName.contains(QLatin1Char('/')) && !directory.isEmpty())
        return directory + fileName;
    // QDir::filePath returns an absolute fileName unchanged and joins a relative one onto
    // currentDirectory.
    return QDir(currentDirectory).filePath(fileName);
}

QString buildJavapCommand(const JavapOptions &o)
{
    // The bare name: the console finds javap on its search path.
    CommandParts c(QStringLiteral("javap"));
    // The switches follow a fixed order: -p, -c, -classpath, -h, -v, -verify, -version, then the
    // class name.
    if (o.privateToo)
        c.flag(QStringLiteral("-p"));
    if (o.byteCodes)
        c.flag(QStringLiteral("-c"));
    // The class path is one argument, so directories with blanks or shell
    // characters in their names reach javap as they are and run nothing.
    if (o.setClassPath)
        c.option(QStringLiteral("-classpath"), o.classPath);
    if (o.headerInfo)
        c.flag(QStringLiteral("-h"));
    if (o.verbose)
        c.flag(QStringLiteral("-v"));
    if (o.verify)
        c.flag(QStringLiteral("-verify"));
    if (o.version)
        c.flag(QStringLiteral("-version"));
    c.name(o.className);
    // The redirection comes last, after the class name, so the listing lands in outputFile.
    return c.redirectTo(o.outputFile).text();
}

void deriveDisassemblerFields(const QString &path, const NameFunctions &names,
                              DisassemblerFields &fields)
{
    if (const auto name = names.fileName(path)) {
        // "Hello.java" gives "Hello." and then "Hello"; a name without an
        // extension comes back longer than it went in and is no class name.
        const auto bare = names.changeFileExt(*name, QString());
        // The check for an empty bare name makes sure chopped(1) has a trailing '.' to drop:
        // "Hello." gives "Hello".
        if (bare && !bare->isEmpty() && bare->size() <= name->size())
            fields.className = bare->chopped(1);
    }
    const QString shortPath = names.shortPath(path);
    if (shortPath.isEmpty())
        return;
    fields.shortPath = shortPath;
    // classPath and directory receive the same value, keeping its trailing '/'.
    if (const auto dir = names.filePath(shortPath)) {
        fields.classPath = *dir;
        fields.directory = *dir;
    }
}

std::optional<QString> classPathDirectory(const QString &path, const NameFunctions &names)
{
    const QString shortPath = names.shortPath(path);
    if (shortPath.isEmpty())
        return std::nullopt;
    auto dir = names.filePath(shortPath);
    // Only the trailing '/' is cut: "/work/" gives "/work". An empty directory is returned as it
    // is, and a failed filePath passes through as no value.
    if (dir && !dir->isEmpty())
        dir->chop(1);
    return dir;
}

} // namespace corvane
