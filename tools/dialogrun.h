// SPDX-License-Identifier: MIT
#pragma once

// A tool dialog's run: the run protocol (tools/toolrunner.h) started from a
// dialog, with its progress bar and its run buttons, and what the dialog
// does once the tool has run.

#include "platform/desktop/process.h"
#include "tools/toolrunner.h"

#include <QString>

class QWidget;

namespace corvane {

class ToolDialog;

// What runTool does once the tool has run.
enum class AfterTool
{
    CloseAndShowResults, // the dialog closes; Results shows the output or what went wrong
    StayOpen,            // the dialog stays open; a failure is shown in a message box
    Nothing              // the caller handles the RunResult itself
};

// Whether runTool waits for the tool (RunToolAndWait) or returns once its
// console is up (RunToolNoWait).
enum class ToolWait
{
    RunToolAndWait,
    RunToolNoWait
};

struct ToolRunRequest
{
    QString command;
    QString directory; // the working directory with its trailing '/'
    int progressStep = 1;
    int progressMargin = 10;
    AfterTool after = AfterTool::CloseAndShowResults;
    ToolWait wait = ToolWait::RunToolAndWait;
};

// Runs a tool from dialog as request says, its run buttons off meanwhile.
// The dialog may be gone when it returns (CloseAndShowResults closes it; the
// user may close it during the wait): check with a QPointer before using it.
RunResult runTool(ToolDialog &dialog, const ToolRunRequest &request);

// Whether a console run for the file path may start in directory, the
// directory (with its trailing '/') derived from path. When path names no
// existing file (an untitled document, a deleted file) or directory is not
// the directory of path, says so in a message box over dialog and gives
// false: nothing may start in a directory an earlier path left behind.
bool checkRunDirectory(QWidget *dialog, const QString &path, const QString &directory);

// Starts a command line the dialog built through sh, without the run
// protocol and without waiting, in the IDE's current directory; its process
// id becomes ToolTaskId. A start that fails is shown in a message box over
// dialog and gives 0.
qint64 startCommand(QWidget *dialog, const QString &commandLine,
                    desktop::WindowStyle style = desktop::WindowStyle::NormalFocus);

} // namespace corvane
