// SPDX-License-Identifier: MIT
#include "project/core/pathmatch.h"

#include <QList>

namespace corvane {

namespace {

// Matches one "[...]" set at pattern[p] (p at '['). Returns the index after
// the closing bracket and whether c is accepted, or -1 when the set is not
// closed (then '[' stands for itself).
int matchSet(const QString &pattern, int p, QChar c, bool *accepted)
{
    int i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern.at(i) == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool found = false;
    const int first = i;
    for (; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        if (ch == QLatin1Char(']') && i > first)
            break;
        if (ch == QLatin1Char('-') && i > first && i + 1 < pattern.size() &&
            pattern.at(i + 1) != QLatin1Char(']')) {
            const QChar lo = pattern.at(i - 1);
            const QChar hi = pattern.at(i + 1);
            if (c >= lo && c <= hi)
                found = true;
            ++i;
            continue;
        }
        if (ch == c)
            found = true;
    }
    if (i >= pattern.size())
        return -1;
    *accepted = found != negate;
    return i + 1;
}

} // namespace

bool entryMatchesPath(const QString &entry, const QString &path)
{
    const QString pattern = entry.toLower();
    const QString text = path.toLower();
    // Iterative matching with one backtrack point for the last '*': linear in
    // practice and never recursive, so long entries cannot exhaust the stack.
    int p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const QChar pc = pattern.at(p);
            const QChar tc = text.at(t);
            if (pc == QLatin1Char('*')) {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc == QLatin1Char('?') || (pc == QLatin1Char('#') && tc.isDigit())) {
                ++p;
                ++t;
                continue;
            }
            if (pc == QLatin1Char('[')) {
                bool accepted = false;
                const int next = matchSet(pattern, p, tc, &accepted);
                if (next >= 0) {
                    if (accepted) {
                        p = next;
                        ++t;
                        continue;
                    }
                } else if (tc == pc) {
                    ++p;
                    ++t;
                    continue;
                }
            } else if (pc != QLatin1Char('#') && pc == tc) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

int findMatchingEntry(const QStringList &entries, const QString &path)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entryMatchesPath(entries.at(i), path))
            return i;
    }
    return -1;
}

} // namespace corvane
