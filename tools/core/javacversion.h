// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

// The major version a "javac -version" answer names: "javac 17.0.9" gives
// 17, "javac 1.8.0_392" gives 8, "javac 22-ea" gives 22. Lines before the
// answer (a JVM's "Picked up ..." notes) are passed over. Nothing when no
// line is such an answer.
std::optional<int> parseJavacVersion(const QByteArray &output);

// How long a version question may take and what the wait does between its
// looks at the process.
struct VersionQuestion
{
    int timeoutMs = 8000;
    int pollMs = 20;
    // Runs between looks (the user interface's events, when asked from it).
    std::function<void()> between = {};
    // Asked at every look; true gives up at once.
    std::function<bool()> stop = {};
};

// Runs "javac -version" (no input, its two output streams joined) and reads
// the version it answers. A program that cannot start, prints no version or
// is still running at the time limit (then killed) gives nothing.
std::optional<int> askJavacVersion(const QString &javac, const VersionQuestion &question);

// The answers of the javac programs asked so far, so each is asked once: an
// answer is kept until the file changes (its time or size); one that gave
// nothing is not asked again either. Safe to use from several threads.
class JavacVersionCache
{
public:
    std::optional<int> version(const QString &javac, const VersionQuestion &question);
    void clear();

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = -1;
        std::optional<int> version;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

// The one cache of the running IDE.
JavacVersionCache &javacVersions();

} // namespace corvane
