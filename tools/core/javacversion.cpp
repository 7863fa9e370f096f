// SPDX-License-Identifier: MIT
#include "tools/core/javacversion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace corvane {

namespace {

// A version answer is one short line; a program that prints more is not
// javac and is not kept in memory.
constexpr qsizetype MaxOutput = 4096;

} // namespace

std::optional<int> parseJavacVersion(const QByteArray &output)
{
    // The line must start with "javac" and a major number, optionally followed by a minor one
    // after a dot and then any suffix begun by '.', '-', '_' or '+'; "javac 17.0.2" gives 17, and
    // "javac 1.8.0_292" gives 8.
    static const QRegularExpression answer(
        QStringLiteral("^javac\\s+(\\d+)(?:\\.(\\d+))?(?:[.\\-_+].*)?\\s*$"));
    // Lines are tried in turn and the first that matches with a usable number wins, so other lines
    // printed before the version line are passed over; trimming also drops a '\r'.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = answer.match(line.trimmed());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        int major = m.captured(1).toInt(&ok);
        if (!ok)
            continue;
        // Up to JDK 8 the versions were written 1.x.
        if (major == 1 && m.hasCaptured(2))
            major = m.captured(2).toInt(&ok);
        // A major of 0, or a number too large for an int (toInt fails), skips the line.
        if (ok && major > 0)
            return major;
    }
    return std::nullopt;
}

std::optional<int> askJavacVersion(const QString &javac, const VersionQuestion &q)
{
    QProcess process;
    process.setProgram(javac);
    process.setArguments({QStringLiteral("-version")});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(q.timeoutMs))
        return std::nullopt;
    QByteArray output;
    // Output is read on every poll even past MaxOutput, so the pipe keeps draining, but only the
    // first MaxOutput bytes are kept.
    const auto take = [&] {
        const QByteArray more = process.readAll();
        if (output.size() < MaxOutput)
            output += more.left(MaxOutput - output.size());
    };
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(q.pollMs)) {
        take();
        if (process.state() == QProcess::NotRunning)
            break;
        // The clock starts after waitForStarted, so the whole question can take up to about twice
        // timeoutMs plus a poll.
        if (clock.elapsed() >= q.timeoutMs || (q.stop && q.stop())) {
            process.kill();
            process.waitForFinished(1000);
            return std::nullopt;
        }
        if (q.between)
            q.between();
    }
    take();
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return parseJavacVersion(output);
}

std::optional<int> JavacVersionCache::version(const QString &javac, const VersionQuestion &question)
{
    const QFileInfo info(javac);
    // Paths that are not executable files give no answer and are not cached.
    if (!info.isFile() || !info.isExecutable())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(javac);
        // A cached answer, an empty one included, is reused only while the file's modification
        // time and size are unchanged, so a replaced javac is asked again.
        if (it != m_entries.cend() && it->modified == modified && it->size == size)
            return it->version;
    }
    // Asked without the lock: a slow javac must not hold up the others.
    const std::optional<int> answer = askJavacVersion(javac, question);
    // A question given up by stop() is no answer to keep.
    if (question.stop && question.stop())
        return answer;
    QMutexLocker lock(&m_mutex);
    m_entries.insert(javac, {modified, size, answer});
    return answer;
}

void JavacVersionCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

JavacVersionCache &javacVersions()
{
    // A function-local static is built once, on first use, even when several threads call at once.
    static JavacVersionCache cache;
    return cache;
}

} // namespace corvane
