// SPDX-License-Identifier: MIT
#pragma once

// Name functions that split paths as the text utility server does, for the
// tests of derivations without a server.

#include "platform/paths.h"
#include "tools/core/namefunctions.h"

#include <QSet>
#include <QString>

#include <optional>

namespace testing {

// The last separator counts unless it is the first character.
inline qsizetype lastSeparator(const QString &text, QChar separator)
{
    const qsizetype at = text.lastIndexOf(separator);
    return at >= 1 ? at : -1;
}

// FindFileName, FindFilePath and ChangeFileExt as the server answers them
// (an empty text fails; a name without a dot gets one), and the real short
// form of a path.
inline corvane::NameFunctions serverLikeNames()
{
    corvane::NameFunctions f;
    f.fileName = [](const QString &p) -> std::optional<QString> {
        if (p.isEmpty())
            return std::nullopt;
        const qsizetype at = lastSeparator(p, u'/');
        return at < 0 ? p : p.mid(at + 1);
    };
    f.filePath = [](const QString &p) -> std::optional<QString> {
        if (p.isEmpty())
            return std::nullopt;
        const qsizetype at = lastSeparator(p, u'/');
        return at < 0 ? QString() : p.left(at + 1);
    };
    f.changeFileExt = [](const QString &name, const QString &ext) -> std::optional<QString> {
        if (name.isEmpty())
            return std::nullopt;
        const qsizetype at = lastSeparator(name, u'.');
        return (at < 0 ? name + u'.' : name.left(at + 1)) + ext;
    };
    f.shortPath = [](const QString &p) {
        return corvane::ShortPath(p);
    };
    return f;
}

// The same, with only the paths in existing counting as existing files.
inline corvane::NameFunctions serverLikeNames(const QSet<QString> &existing)
{
    corvane::NameFunctions f = serverLikeNames();
    f.shortPath = [existing](const QString &p) {
        return existing.contains(p) ? p : QString();
    };
    return f;
}

// Calls that all fail, as when the server cannot be reached; the short form
// still comes from the file system.
inline corvane::NameFunctions failingNames()
{
    corvane::NameFunctions f = serverLikeNames();
    f.fileName = f.filePath = [](const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    f.changeFileExt = [](const QString &, const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    return f;
}

} // namespace testing
