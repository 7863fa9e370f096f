// SPDX-License-Identifier: MIT
#include "codeblocks/core/markedblock.h"

namespace corvane {

QString beginMarker()
{
    return QStringLiteral("/*(BEGIN) ");
}

QString endMarker()
{
    return QStringLiteral("/*(END) ");
}

QString beginMarkerKey()
{
    return QStringLiteral("/*(BEGIN)");
}

qsizetype findBeginMarker(const QString &text, qsizetype from)
{
    return text.indexOf(beginMarkerKey(), from, Qt::CaseInsensitive);
}

QString declarationLine(const Declaration &d)
{
    QString line;
    // Words are joined in the order access, modifier, result type, and an empty word adds nothing,
    // so no double blanks appear: access "public", no modifier, type "void", name "f" and
    // parameters "int x" give "public void f(int x){".
    for (const QString *word : {&d.access, &d.modifier, &d.resultType}) {
        if (!word->isEmpty())
            line += *word + QLatin1Char(' ');
    }
    line += d.name + QLatin1Char('(') + d.parameters + QStringLiteral("){");
    return line;
}

QString markedBlockText(const QString &declaration, const QString &lineEnd)
{
    const QString close = QStringLiteral("*/");
    return beginMarker() + declaration + close + lineEnd + declaration + lineEnd + lineEnd +
           QLatin1Char('}') + lineEnd + endMarker() + declaration + close + lineEnd;
}

QStringList accessModifierItems()
{
    // The closing empty item lets the user choose no access word, which declarationLine then
    // leaves out.
    return {QStringLiteral("public"), QStringLiteral("private"), QStringLiteral("protected"),
            QString()};
}

QStringList furtherModifierItems()
{
    return {QStringLiteral("abstract"), QStringLiteral("static"), QStringLiteral("native"),
            QStringLiteral("final"), QStringLiteral("synchronized")};
}

QStringList resultTypeItems()
{
    return {QStringLiteral("void"), QStringLiteral("byte"),   QStringLiteral("short"),
            QStringLiteral("int"),  QStringLiteral("float"),  QStringLiteral("double"),
            QStringLiteral("char"), QStringLiteral("boolean")};
}

} // namespace corvane
