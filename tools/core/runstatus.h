// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

// The file, beside the output file, into which the batch writes the exit
// status of the tool's command.
QString statusFileOf(const QString &outputFile);

// The exit status the batch wrote ("1\n"); nullopt for anything else, so a
// damaged or foreign file never passes for a status.
std::optional<int> parseExitStatus(const QByteArray &content);

// How a tool run through a console ended, as the results window reports it.
struct ToolOutcome
{
    enum class Kind
    {
        Exited,        // the batch recorded the command's exit status
        NoStatus,      // the batch ended but recorded no status
        ConsoleClosed, // the console was closed before the tool had finished
        Cancelled      // the user ended the wait
    };
    Kind kind = Kind::NoStatus;
    int status = 0;       // for Exited
    qint64 elapsedMs = 0; // from the console's start to the end of the wait

    bool succeeded() const { return kind == Kind::Exited && status == 0; }
};

// The signal that ended a command, read from its shell exit status (128 + N);
// 0 when the status is an ordinary exit.
int signalOfStatus(int status);

// The line shown after the tool's output, such as
// "— exit status 1 after 1.4 s" or "— ended by signal 9 (SIGKILL) after 0.3 s".
QString outcomeLine(const ToolOutcome &outcome);

// The short verdict shown above the output: "Succeeded", "Failed (exit status
// 1)", "Failed (signal 9)", "Cancelled", "Console closed", "No exit status".
QString outcomeVerdict(const ToolOutcome &outcome);

} // namespace corvane
