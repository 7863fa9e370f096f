// SPDX-License-Identifier: MIT
#include "tools/core/batch.h"

#include "tools/core/commandparts.h"
#include "tools/core/shellquote.h"

namespace corvane {

// Only a trailing '/' on a string longer than one character is dropped, so "/home/u/" gives
// "/home/u" while the root "/" stays whole and an empty string comes back empty.
QString workDirOf(const QString &directoryWithSlash)
{
    if (directoryWithSlash.size() > 1 && directoryWithSlash.endsWith(QLatin1Char('/')))
        return directoryWithSlash.chopped(1);
    return directoryWithSlash;
}

QString batchFilePath(const QString &workDir)
{
    // This avoids a doubled '/': "/work/" and "/work" both give "/work/temp1.bat". An empty
    // workDir gives "/temp1.bat".
    if (workDir.endsWith(QLatin1Char('/')))
        return workDir + batchFileName();
    return workDir + QLatin1Char('/') + batchFileName();
}

QString makeBatchRequest(const BatchRequest &request)
{
    // The directory is quoted with shellQuoteText so that a ';' inside its name stays within the
    // quotes. The command follows unquoted, and parseBatchRequest drops the final ';' again.
    return shellQuoteText(request.workDir) + QLatin1Char(';') + request.command + QLatin1Char(';');
}

bool parseBatchRequest(const QString &text, BatchRequest *request, QString *error)
{
    QString dir;
    qsizetype used = 0;
    // The code treats text[used] as the separator after the directory, because the command starts
    // at used + 1.
    if (!readShellWord(text, QLatin1Char(';'), &dir, &used)) {
        *error = QStringLiteral("The quoted working directory of the request is not closed.");
        return false;
    }
    // Used reaching the end means nothing follows the directory, as in a bare "/tmp".
    if (used >= text.size()) {
        *error = QStringLiteral("The request has no \";\" after the working directory: "
                                "it must read WORKDIR;command;");
        return false;
    }
    if (dir.isEmpty()) {
        *error = QStringLiteral("The request names no working directory: "
                                "it must read WORKDIR;command;");
        return false;
    }
    // Everything after the first separator is the command, so "/w;a;b;" gives the command "a;b".
    // Only one final ';' is removed.
    QString command = text.mid(used + 1);
    if (command.endsWith(QLatin1Char(';')))
        command.chop(1);
    // A command of only blanks is refused. Any other command keeps its blanks as they are.
    if (command.trimmed().isEmpty()) {
        *error = QStringLiteral("The request names no command: it must read WORKDIR;command;");
        return false;
    }
    // The request is written only here, so after a failure it keeps its earlier values.
    request->workDir = dir;
    request->command = command;
    return true;
}

QByteArray batchFileContent(const BatchRequest &request)
{
    // The "--" stops a directory whose name begins with '-' from being read as an option of cd.
    const QString changeDir =
        CommandParts(QStringLiteral("cd")).flag(QStringLiteral("--")).word(request.workDir).text();
    // The whole command is one word for sh -c. The appended " 2>&1" sends standard error where
    // standard output goes.
    const QString run = CommandParts(QStringLiteral("/bin/sh"))
                            .flag(QStringLiteral("-c"))
                            .word(request.command + QStringLiteral(" 2>&1"))
                            .text();
    // This is added as a flag so that the already single-quoted title escape sequence goes in
    // unquoted. The title itself is quoted as a word.
    const QString markFinished = CommandParts(QStringLiteral("printf"))
                                     .flag(QStringLiteral("'\\033]0;%s\\007'"))
                                     .word(completionTitle())
                                     .text();
    // The many-argument arg fills %1, %2 and %3 in one pass, so a "%1" inside the command is not
    // replaced again. The script's own "%s" is no arg placeholder.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "# Written by mulvane for Corvane: runs one tool command in its working\n"
                       "# directory, writes the command's exit status into the file named by the\n"
                       "# first argument, if any, then marks the console as finished and keeps\n"
                       "# it open.\n"
                       "if %1; then\n"
                       "    %2\n"
                       "    status=$?\n"
                       "else\n"
                       "    status=$?\n"
                       "fi\n"
                       "if [ -n \"${1-}\" ]; then\n"
                       "    printf '%s\\n' \"$status\" >\"$1\"\n"
                       "fi\n"
                       "%3\n"
                       "while :; do sleep 3600; done\n")
            .arg(changeDir, run, markFinished);
    return script.toUtf8();
}

} // namespace corvane
