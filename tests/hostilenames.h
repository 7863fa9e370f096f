// SPDX-License-Identifier: MIT
#pragma once

// The names the shell tests give documents, classes, directories and type
// libraries: each would run something, split into several arguments or be
// read as an option if it reached sh or a tool unquoted. A test takes each
// one as a row of its table and checks that the tool gets it as one
// argument and that no file named pwned appears.

#include <QList>
#include <QString>

namespace testing {

struct HostileName
{
    const char *row; // the row's name in a data table
    QString name;
};

inline const QList<HostileName> &hostileNames()
{
    static const QList<HostileName> names = {
        {"blanks", QStringLiteral("a b  c")},
        {"quotes", QStringLiteral("it's \"q\"")},
        {"semicolon", QStringLiteral("a;touch pwned;")},
        {"command substitution", QStringLiteral("$(touch pwned)")},
        {"backticks", QStringLiteral("`touch pwned`")},
        {"pipe and background", QStringLiteral("x|touch pwned&")},
        {"redirection", QStringLiteral("x >pwned")},
        // A tool must not read it as an option: it gets "./-J-Dpwned=1".
        {"leading dash", QStringLiteral("-J-Dpwned=1")},
    };
    return names;
}

} // namespace testing
