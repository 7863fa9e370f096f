// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// The batch file that mulvane writes into the working directory and the
// console runs.
inline QString batchFileName()
{
    return QStringLiteral("temp1.bat");
}

// The title the console of a batch carries once the batch has finished.
inline QString completionTitle()
{
    return QStringLiteral("Finished - temp1");
}

// The title the console carries while the batch runs.
inline QString batchConsoleTitle()
{
    return QStringLiteral("temp1");
}

// A working directory and the command to run in it.
struct BatchRequest
{
    QString workDir;
    QString command;
};

// The working directory of a source directory given with its trailing '/':
// the directory without that '/' ("/" stays "/"). A directory given without
// the trailing '/' is kept as it is.
QString workDirOf(const QString &directoryWithSlash);

// The path of the batch file in workDir.
QString batchFilePath(const QString &workDir);

// The one argument handed to mulvane: WORKDIR ";" command ";". The
// directory is shell-quoted when it needs to be, so that a ';' in its name
// cannot move the separator; the command is passed as it stands.
QString makeBatchRequest(const BatchRequest &request);

// Reads a request written by makeBatchRequest: the directory up to the first
// ';' (or a quoted directory), then the command up to a final ';'. The
// command may itself hold ';'. On failure returns false and a sentence in
// *error; a request without ';', with an empty directory or with no command
// is refused.
bool parseBatchRequest(const QString &text, BatchRequest *request, QString *error);

// The POSIX sh script of a request: it changes to the working directory,
// runs the command through sh with " 2>&1" appended (so that a tool's
// messages on standard error land where its standard output goes), writes
// the exit status of that command (a failed cd counts as the command's
// failure) into the file named by the script's first argument when it is
// given one, then sets its terminal's title to the completion title and
// stays until its window is closed.
QByteArray batchFileContent(const BatchRequest &request);

} // namespace corvane
