// SPDX-License-Identifier: MIT
#include "tools/dialogrun.h"

#include "platform/paths.h"
#include "tools/resultswindow.h"
#include "tools/tooldialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace corvane {

RunResult runTool(ToolDialog &dialog, const ToolRunRequest &r)
{
    // The guard turns null if the dialog is destroyed while the run lets events run. After that
    // the dialog must not be touched.
    QPointer<ToolDialog> self(&dialog);
    dialog.setRunning(true);
    RunResult result;
    if (r.wait == ToolWait::RunToolAndWait) {
        // The progress bar and the dialog go to the waiting run, and AfterTool is mapped onto
        // AfterRun.
        result = RunToolAndWait(
            r.command, r.directory, dialog.progressBar(), r.progressStep, r.progressMargin, &dialog,
            r.after == AfterTool::CloseAndShowResults ? AfterRun::ShowResults : AfterRun::Nothing);
    } else {
        result = RunToolNoWait(r.command, r.directory);
        // In the no-wait branch, a failure goes to the results window only when the dialog closes.
        // accept is skipped if the dialog is already gone.
        if (r.after == AfterTool::CloseAndShowResults) {
            if (result.outcome == RunOutcome::Failed)
                ResultsWindow::showMessage(result.message);
            if (self)
                dialog.accept();
        }
    }
    // With the dialog gone, setRunning(false) is skipped.
    if (!self)
        return result;
    dialog.setRunning(false);
    // Only a dialog that stays open shows the failure in a message box. A closing dialog sends it
    // to the results window instead.
    if (r.after == AfterTool::StayOpen && result.outcome == RunOutcome::Failed)
        QMessageBox::warning(&dialog, ToolDialog::messageTitle(), result.message);
    return result;
}

bool checkRunDirectory(QWidget *dialog, const QString &path, const QString &directory)
{
    const QString shortPath = ShortPath(path);
    // Keeps everything up to and including the last '/': a short path "/a/b/Foo.java" gives
    // "/a/b/". A path with no '/' gives empty text and is refused.
    const QString derived = shortPath.left(shortPath.lastIndexOf(QLatin1Char('/')) + 1);
    // directory has to equal that prefix exactly, trailing '/' included, and exist as a directory.
    if (!shortPath.isEmpty() && QFileInfo(shortPath).isAbsolute() && !derived.isEmpty() &&
        derived == directory && QFileInfo(directory).isDir())
        return true;
    QMessageBox::warning(dialog, ToolDialog::messageTitle(),
                         QStringLiteral("Nothing was run: \"%1\" is not an existing file, so "
                                        "there is no directory to run it in.\n\nSave the "
                                        "document, or choose an existing file with Browse.")
                             .arg(path));
    return false;
}

qint64 startCommand(QWidget *dialog, const QString &commandLine, desktop::WindowStyle style)
{
    const qint64 pid = desktop::startCommandLine(commandLine, style);
    // A pid of 0 means the start failed. ToolTaskId is set only on success and otherwise keeps its
    // earlier value.
    if (pid == 0) {
        QMessageBox::warning(
            dialog, ToolDialog::messageTitle(),
            QStringLiteral("The command could not be started:\n\n%1").arg(commandLine));
        return 0;
    }
    ToolTaskId = pid;
    return pid;
}

} // namespace corvane
