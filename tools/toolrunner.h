// SPDX-License-Identifier: MIT
#pragma once

// The run protocol: a tool dialog's command line goes to mulvane, which
// writes temp1.bat into the working directory; the batch runs in its own
// console (xterm); for tools whose output is wanted the IDE waits until that
// console is titled "Finished - temp1", closes it and shows the output file
// in the results window.

#include "platform/desktop/x11windows.h"
#include "tools/core/runstatus.h"

#include <QString>

#include <optional>

class QDialog;
class QProgressBar;
class QWidget;

namespace corvane {

// The task identifier (process id) of the most recent process started for a
// tool: mulvane, then the console of the batch, or a program a run dialog
// started.
extern qint64 ToolTaskId;

// The top-level window titled exactly title; 0 when there is none.
desktop::WindowId FindWindowByTitle(const QString &title);

enum class RunOutcome
{
    Finished,      // the batch ended and its console was closed
    Cancelled,     // the caller was closed while the run waited
    ConsoleClosed, // the console was closed before the tool had finished; the
                   // output file holds what the tool wrote until then
    Failed         // the run could not start or its console went away; see message
};

struct RunResult
{
    RunOutcome outcome = RunOutcome::Failed;
    QString message; // for Failed and ConsoleClosed: a sentence for the user
    // How the tool itself ended, once its console had started: the exit
    // status the batch recorded and how long the run took.
    std::optional<ToolOutcome> tool;
    QString workDir; // where the tool ran; relative paths in its output start here
};

// What RunToolAndWait does once the run has ended.
enum class AfterRun
{
    ShowResults, // close the caller and show the results window (the output, a
                 // note after it, or the failure in its place)
    Nothing      // the caller shows its own output
};

// Runs command in directory (given with its trailing '/') and waits for it:
// mulvane writes the batch (its end is awaited, a few seconds at most), the
// batch runs in a minimised console, and the wait looks every few
// milliseconds, sleeping in between, for the completion title on that very
// console, animating progressBar with step and margin. Closing caller (its
// Cancel button, Esc, its close box) ends the wait and closes the console.
// While it waits the user interface stays responsive. The batch records the
// tool command's exit status beside the output file; the result carries it
// with the run's duration, and the results window shows them after the
// output.
RunResult RunToolAndWait(const QString &command, const QString &directory,
                         QProgressBar *progressBar, int step, int margin, QDialog *caller,
                         AfterRun after = AfterRun::ShowResults);

// Runs command in directory in a console that stays open for the user, and
// returns as soon as the console has been started.
RunResult RunToolNoWait(const QString &command, const QString &directory);

// The Kill action of the compile dialogs: asks the window of class
// "KERNEL32.DLL" titled "Finished - JVCbat" to close, if there is one.
void KillJvcBatchWindow();

} // namespace corvane
