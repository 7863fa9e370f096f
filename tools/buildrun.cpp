// SPDX-License-Identifier: MIT
#include "tools/buildrun.h"

#include "tools/compilereport.h"
#include "tools/core/buildandrun.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"
#include "uicommon/ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

bool g_running = false;

// The window that shows the compile waiting. Being modal, it also keeps the
// menus, and with them a second run, away while the compile runs.
class BuildProgress : public QDialog
{
public:
    BuildProgress(const QString &fileName, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("BuildAndRun"));
        setWindowTitle(QStringLiteral("Build and Run"));
        setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("Compiling %1…").arg(fileName), this);
        label->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(label);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("ProgressBar1"));
        m_bar->setTextVisible(false);
        m_bar->setAccessibleName(label->text());
        layout->addWidget(m_bar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        resize(320, sizeHint().height());
    }

    QProgressBar *bar() const { return m_bar; }

private:
    QProgressBar *m_bar;
};

// The run protocol's own progress constants for the javac compile.
constexpr int ProgressStep = 1;
constexpr int ProgressMargin = 1;

} // namespace

BuildRunResult BuildAndRun(const QString &sourcePath, const KitSettings &kit, QWidget *parent)
{
    BuildRunResult result;
    // The compile waits with the event loop running: a second press must not
    // start a second run over the same output file.
    if (g_running)
        return result;
    g_running = true;
    result.started = true;
    const BuildAndRunCommands c = buildAndRunCommands(kit, sourcePath, toolOutputFile());

    QPointer<BuildProgress> progress = new BuildProgress(QFileInfo(sourcePath).fileName(), parent);
    centreOnMainWindow(progress);
    progress->show();
    result.compile = RunToolAndWait(c.compileCommand, c.directory, progress->bar(), ProgressStep,
                                    ProgressMargin, progress, AfterRun::Nothing);
    delete progress;

    reportCompile(sourcePath, result.compile);
    const RunResult &compile = result.compile;
    if (runsAfterCompile(compile.tool)) {
        // Results stays closed; one left open from an earlier, failed build
        // now says this one succeeded.
        ResultsWindow::updateRunResultsIfShown(compile.workDir, *compile.tool, compile.message);
        result.run = RunToolNoWait(c.runCommand, c.directory);
        if (result.run->outcome == RunOutcome::Failed)
            ResultsWindow::showMessage(result.run->message);
    } else if (compile.outcome == RunOutcome::Failed) {
        ResultsWindow::showMessage(compile.message);
    } else if (compile.outcome != RunOutcome::Cancelled || compile.tool) {
        // The output opens at its first diagnostic.
        ResultsWindow::showRunResults(compile.workDir, compile.tool.value_or(ToolOutcome{}),
                                      compile.message);
    }
    g_running = false;
    return result;
}

} // namespace corvane
