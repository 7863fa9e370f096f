// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// How the start-up reads the argument text A (everything after the program's
// name, used unchanged).
struct StartRequest
{
    enum class Mode
    {
        NoArgument,
        Project,
        File
    };
    Mode mode = Mode::NoArgument;
    QString path; // the project path in project mode, the whole of A in file mode
};

// The argument text: the program's arguments after its name joined by single
// blanks, so `corvane /p x.vjp` and `corvane "/p x.vjp"` give the same text.
QString argumentText(const QStringList &argumentsAfterProgram);

// Empty A: no-argument start. A longer than 3 characters whose first two
// characters, lower-cased, are "/p": project mode with A from its 4th
// character on (the 3rd is dropped whatever it is). Anything else: file mode.
// Here every absolute path begins with "/", so one below /proc, /pub or
// /projects begins like the switch: unless its 3rd character is the blank of
// "/p name", A that isFile says is an existing file is that file.
StartRequest parseArgumentText(const QString &a,
                               const std::function<bool(const QString &)> &isFile = {});

// The request with a relative file or project path made absolute against the
// directory the program was started in. The main window makes its own
// directory the current one before the file is opened, so a name typed
// relative to the shell's directory must be resolved first.
StartRequest resolvedAgainst(StartRequest request, const QString &startDirectory);

} // namespace corvane
