// SPDX-License-Identifier: MIT
#include "tools/core/runstatus.h"

#include <QLocale>

#include <csignal>

namespace corvane {

// Appends ".status" to the output file's path, so "/run/Temp" gives "/run/Temp.status".
// toolOutputProblem probes this same path before a run.
QString statusFileOf(const QString &outputFile)
{
    return outputFile + QStringLiteral(".status");
}

// Accepts at most one trailing newline, then one to three ASCII digits whose value is no more than
// 255. So "1\n" gives 1 and "007" gives 7, while "1\n\n", " 1", "-1", "256" and "" all give
// nullopt.
std::optional<int> parseExitStatus(const QByteArray &content)
{
    QByteArray text = content;
    if (text.endsWith('\n'))
        text.chop(1);
    // The three-character limit keeps toInt far from overflow, and the digit loop below rejects
    // signs and blanks before toInt could accept them.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const char c : std::as_const(text)) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int status = text.toInt();
    if (status > 255)
        return std::nullopt;
    return status;
}

// Only statuses 129 to 192 count as signals: 137 gives 9, while 128 and 193 give 0. So a result of
// 0 always means an ordinary exit, never a signal 0.
int signalOfStatus(int status)
{
    // A shell reports a command ended by signal N as 128 + N.
    if (status > 128 && status <= 128 + 64)
        return status - 128;
    return 0;
}

namespace {

// Only the signals listed here get a name. Any other number gives empty text, and outcomeLine then
// prints the number without parentheses.
QString signalName(int signal)
{
    switch (signal) {
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGQUIT:
        return QStringLiteral("SIGQUIT");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGKILL:
        return QStringLiteral("SIGKILL");
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGPIPE:
        return QStringLiteral("SIGPIPE");
    case SIGALRM:
        return QStringLiteral("SIGALRM");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGXCPU:
        return QStringLiteral("SIGXCPU");
    default:
        return {};
    }
}

// Converts milliseconds to seconds with one decimal: 1400 gives "1.4 s".
QString seconds(qint64 ms)
{
    // One decimal, with a point whatever the locale: the line is copied
    // into reports and mails.
    return QLocale::c().toString(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

} // namespace

// The " after …" suffix is built once and closes every branch. A signal status such as 137 gives
// "— ended by signal 9 (SIGKILL) after …", and an unnamed signal drops the parenthesis.
QString outcomeLine(const ToolOutcome &outcome)
{
    const QString after = QStringLiteral(" after ") + seconds(outcome.elapsedMs);
    switch (outcome.kind) {
    case ToolOutcome::Kind::Exited: {
        if (const int signal = signalOfStatus(outcome.status)) {
            const QString name = signalName(signal);
            return QStringLiteral("— ended by signal %1%2")
                       .arg(signal)
                       .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name)) +
                   after;
        }
        QString line = QStringLiteral("— exit status %1").arg(outcome.status) + after;
        // The hints for 127 and 126 come after the time, as in "— exit status 127 after 0.2 s
        // (command not found)". Both are below 129, so they never reach the signal branch.
        if (outcome.status == 127)
            line += QStringLiteral(" (command not found)");
        else if (outcome.status == 126)
            line += QStringLiteral(" (command not executable)");
        return line;
    }
    case ToolOutcome::Kind::NoStatus:
        return QStringLiteral("— no exit status was recorded") + after;
    case ToolOutcome::Kind::ConsoleClosed:
        return QStringLiteral("— no exit status: the console was closed") + after;
    case ToolOutcome::Kind::Cancelled:
        return QStringLiteral("— cancelled") + after;
    }
    // Reached only for a kind value outside the four enumerators the switch handles.
    return {};
}

// Tests 0 before signals, so 0 gives "Succeeded", 137 gives "Failed (signal 9)" and 1 gives
// "Failed (exit status 1)". Unlike outcomeLine, it never shows a signal name.
QString outcomeVerdict(const ToolOutcome &outcome)
{
    switch (outcome.kind) {
    case ToolOutcome::Kind::Exited:
        if (outcome.status == 0)
            return QStringLiteral("Succeeded");
        if (const int signal = signalOfStatus(outcome.status))
            return QStringLiteral("Failed (signal %1)").arg(signal);
        return QStringLiteral("Failed (exit status %1)").arg(outcome.status);
    case ToolOutcome::Kind::NoStatus:
        return QStringLiteral("No exit status");
    case ToolOutcome::Kind::ConsoleClosed:
        return QStringLiteral("Console closed");
    case ToolOutcome::Kind::Cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}

} // namespace corvane
