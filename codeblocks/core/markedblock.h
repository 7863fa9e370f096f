// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// A marked block is a skeleton framed by two comment lines that repeat its
// declaration line:
//   /*(BEGIN) <declaration>*/
//   <declaration>
//   (the body)
//   }
//   /*(END) <declaration>*/
// The insert dialog writes them and the object browser finds them; both go
// through this one module.

// "/*(BEGIN) ", the begin marker as written, with its space.
QString beginMarker();
// "/*(END) ", the end marker as written, with its space.
QString endMarker();
// "/*(BEGIN)", the nine characters the browser searches for (any case).
QString beginMarkerKey();

// The position of the next begin marker key at or after from, ignoring case;
// -1 when there is none.
qsizetype findBeginMarker(const QString &text, qsizetype from);

// The texts a declaration line is built from, as typed: nothing is trimmed.
struct Declaration
{
    QString access;     // public, private, protected or anything typed
    QString modifier;   // abstract, static, ...
    QString resultType; // void, int, ..., or a word such as class
    QString name;
    QString parameters; // the parameter list as written in the source
};

// Access, further modifier and result type, each followed by one space when
// not empty, then the name, "(", the parameters and "){".
QString declarationLine(const Declaration &declaration);

// The five lines of a marked block for the declaration line, each ended by
// lineEnd (CR LF unless told otherwise), the last one included.
QString markedBlockText(const QString &declaration,
                        const QString &lineEnd = QStringLiteral("\r\n"));

// The items offered for the three choices, in order.
QStringList accessModifierItems();
QStringList furtherModifierItems();
QStringList resultTypeItems();

} // namespace corvane
