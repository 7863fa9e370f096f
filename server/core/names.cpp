// SPDX-License-Identifier: MIT
#include "names.h"

#include "runtimeerror.h"

#include <QList>

namespace quorlit {

namespace {

const QChar PathSeparator = u'/';
const QChar ExtSeparator = u'.';

// Any empty name throws error 5 before it is searched.
void requireText(const QString &text)
{
    if (text.isEmpty())
        throw RunTimeError(InvalidArgument);
}

} // namespace

qsizetype lastSeparator(const QString &text, QChar separator)
{
    const qsizetype p = text.lastIndexOf(separator);
    // A separator at index 0 is treated as absent. So FindFileName("/x") gives "/x" and
    // FindFilePath("/x") gives empty.
    return p >= 1 ? p : -1;
}

QString FindFileName(const QString &PathandFile)
{
    requireText(PathandFile);
    const qsizetype p = lastSeparator(PathandFile, PathSeparator);
    // A trailing '/' gives an empty name: "a/" gives "".
    return p < 0 ? PathandFile : PathandFile.mid(p + 1);
}

QString FindFilePath(const QString &PathandFile)
{
    requireText(PathandFile);
    const qsizetype p = lastSeparator(PathandFile, PathSeparator);
    return p < 0 ? QString() : PathandFile.left(p + 1);
}

QString FindFileExt(const QString &PathandFile)
{
    requireText(PathandFile);
    const qsizetype p = lastSeparator(PathandFile, ExtSeparator);
    // The whole path is searched, so "dir.d/file" gives "d/file".
    return p < 0 ? PathandFile : PathandFile.mid(p + 1);
}

QString ChangeFileExt(const QString &FileNme, const QString &NewExt)
{
    requireText(FileNme);
    const qsizetype p = lastSeparator(FileNme, ExtSeparator);
    if (p < 0)
        return FileNme + ExtSeparator + NewExt;
    // "a.txt" with "md" gives "a.md", and "a." with "md" also gives "a.md".
    return FileNme.left(p + 1) + NewExt;
}

QString BrwsrRelPath(const QString &PathNext, const QString &curpath)
{
    if (PathNext.isEmpty())
        return {};
    const qsizetype p = lastSeparator(PathNext, PathSeparator);
    if (p < 0)
        return PathNext;
    if (curpath == PathNext)
        return PathNext.mid(p + 1);

    // A leading '/' gives an empty first component, which is compared like any other.
    QStringList next = PathNext.split(PathSeparator);
    QStringList cur = curpath.split(PathSeparator);
    const qsizetype nextSeparators = next.size() - 1;
    const qsizetype curSeparators = cur.size() - 1;

    // The shorter path is padded with one-space components.
    const qsizetype count = std::max(next.size(), cur.size());
    const QString pad(1, u' ');
    while (next.size() < count)
        next.append(pad);
    while (cur.size() < count)
        cur.append(pad);

    QList<bool> matching(count);
    QString joined;
    for (qsizetype i = 0; i < count; ++i) {
        // Components are compared only at the same position. Each PathNext component that differs
        // is joined back with '/', and pad components are left out.
        matching[i] = next[i] == cur[i];
        if (!matching[i] && next[i] != pad)
            joined += next[i] + PathSeparator;
    }
    // Reached when no real PathNext component differs. For example, PathNext "a/b" with curpath
    // "a/b/c": only the padded third position differs.
    if (joined.isEmpty())
        throw RunTimeError(InvalidArgument);
    joined.chop(1);

    // Count the components both paths share after the first one.
    const qsizetype b = count - 2;
    qsizetype j = 0;
    bool mismatchMet = false;
    for (qsizetype i = 1; i <= b; ++i) {
        if (!matching[i]) {
            mismatchMet = true;
            break;
        }
        ++j;
    }
    // When every inner position matches, c is 0 even though j counted them.
    const qsizetype c = mismatchMet ? j : 0;

    QString prefix;
    if (c != 0 && (nextSeparators == curSeparators || curSeparators == 0))
        prefix += QStringLiteral("../");
    // Worked through "r/a/b/x.html" from "r/a/c/y.html": count 4, joined "b/x.html", b 2, j 1, c
    // 1. The first test adds "../" and this one adds one more, giving "../../b/x.html".
    if (j == 1 || curSeparators > nextSeparators)
        prefix += QStringLiteral("../").repeated(b - c);
    return prefix + joined;
}

QString CharSearch(const QString &, const QString &)
{
    return {};
}

QString Relativity(const QString &, const QString &)
{
    return {};
}

} // namespace quorlit
