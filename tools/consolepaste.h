// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QProgressBar;

namespace corvane {

// The older way of the compile dialogs to run their command: an interactive
// console titled "MS-DOS Prompt" is opened in the source directory, the
// command is typed into it, and once the command has ended tarnwell is
// started with "Temp" and the console is closed. The dialog stays open and
// the results window is not shown. Closing caller stops the method and
// closes the console.
struct ConsolePaste
{
    QString command;
    QString directory; // the source directory with its trailing '/'
    QString fileName;  // the File field: the source's name
    QProgressBar *progressBar = nullptr;
    QLineEdit *titleBox = nullptr; // receives the console's title
    QDialog *caller = nullptr;
    bool showLength = false; // show the progress range in a message box first
    QString boxTitle;        // the title of its message boxes
};

void RunConsolePaste(const ConsolePaste &run);

} // namespace corvane
