// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The project list's matching rule: the entry, lower-cased, is read as a
// wildcard pattern against the lower-cased path. '?' stands for any one
// character, '*' for any run of characters, '#' for any one digit, and
// "[set]" for any one character of the set ("[!set]": any one not in it);
// every other character stands for itself and the whole path must fit. For
// entries without these characters this is equality ignoring case.
bool entryMatchesPath(const QString &entry, const QString &path);

// The index of the first entry that matches the path, or -1.
int findMatchingEntry(const QStringList &entries, const QString &path);

} // namespace corvane
