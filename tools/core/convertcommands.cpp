// SPDX-License-Identifier: MIT
#include "tools/core/convertcommands.h"

#include "tools/core/commandparts.h"
#include "tools/core/shellquote.h"

namespace corvane {

namespace {

const QChar Blank = u' ';

struct Padded
{
    QString before;
    QString core;
    QString after;
};

// Splits a field into the blanks around it and what they enclose.
Padded splitBlanks(const QString &field)
{
    qsizetype first = 0;
    while (first < field.size() && field.at(first) == Blank)
        ++first;
    qsizetype last = field.size();
    while (last > first && field.at(last - 1) == Blank)
        --last;
    return {field.left(first), field.mid(first, last - first), field.mid(last)};
}

// A field naming a file or directory: its surrounding blanks only separate
// words, as on the command line they came from; the name is one argument.
QString nameField(const QString &field)
{
    const Padded p = splitBlanks(field);
    return p.before + shellQuote(p.core) + p.after;
}

// The same for a field that holds one word but no file name.
QString wordField(const QString &field)
{
    const Padded p = splitBlanks(field);
    return p.before + shellQuoteText(p.core) + p.after;
}

} // namespace

QString typeLibraryPath(const QString &field)
{
    return splitBlanks(field).core;
}

QString buildClassConvertCommand(const ClassConvertOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("javatlb"));
    // This order is not the order of the boxes on the screen.
    if (o.rootDirectory)
        c.flag(QStringLiteral("/d")).typed(nameField(o.root));
    if (o.unassemble)
        c.flag(QStringLiteral("/U")).typed(nameField(o.classFile));
    if (o.packageName)
        c.flag(QStringLiteral("/p")).typed(wordField(o.package));
    if (o.signatureFile)
        c.flag(QStringLiteral("/U:T"));
    c.flag(o.basenameAsPackage ? QStringLiteral("/p:b") : QStringLiteral("/p:b-"));
    c.flag(o.marshalCom ? QStringLiteral("/X:m") : QStringLiteral("/X:m-"));
    c.typed(nameField(o.typeLibrary));
    return c.redirectTo(o.outputFile).text();
}

QString buildMakeExeCommand(const MakeExeOptions &o)
{
    CommandParts c = CommandParts::tool(o.kitPath, QStringLiteral("jexegen"));
    c.flagWithValue(QStringLiteral("/OUT:"), o.outputFile);
    c.flagWithValue(QStringLiteral("/MAIN:"), o.mainClass);
    // The glob stays bare so that sh expands it in the tool's directory.
    if (o.allClassFiles)
        c.typed(QStringLiteral(" *.class"));
    else
        c.typed(Blank + (o.classFilesTyped ? o.classFiles : nameField(o.classFiles)));
    return c.text();
}

std::optional<MakeExeFields> deriveMakeExeFields(const QString &documentTitle,
                                                 const NameFunctions &names)
{
    const std::optional<QString> name = names.fileName(documentTitle);
    if (!name)
        return std::nullopt;
    const std::optional<QString> upToDot = names.changeFileExt(*name, QString());
    // A name without a dot of its own gets one appended: then it has no
    // extension to take off, and no base name.
    if (!upToDot || upToDot->size() < 2 || !upToDot->endsWith(u'.') || !name->startsWith(*upToDot))
        return std::nullopt;
    const std::optional<QString> exe = names.changeFileExt(*name, QStringLiteral("exe"));
    if (!exe)
        return std::nullopt;
    MakeExeFields fields;
    fields.mainClass = upToDot->chopped(1);
    fields.outputFile = *exe;
    fields.classFiles = fields.mainClass + QStringLiteral(".class");
    return fields;
}

} // namespace corvane
