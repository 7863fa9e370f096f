// SPDX-License-Identifier: MIT
#pragma once

#include "tools/core/diagnostics.h"
#include "tools/core/runstatus.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace corvane {

class ResultsView;

// The results window "Results": the output file of the last tool run in its
// text box RT1. A tool window of the main window, kept above it. It exists
// once; closing it destroys it and the next run
// loads it afresh. Its parked button Command2 reloads the output file.
// After a run it shows how the tool ended, as a line after the output and in
// its label Outcome, and makes every compiler diagnostic that names an
// existing file a link that opens the file at that place (through the
// ToolHost, the main window).
class ResultsWindow : public QWidget
{
    Q_OBJECT

public:
    ~ResultsWindow() override;

    // The open results window, or nullptr.
    static ResultsWindow *instance();

    // Shows the results window (loading it first if it is not open) and
    // reloads the output file, with nothing said about a run.
    static ResultsWindow *showResults();

    // The end of a tool run that ran in workDir: the output file, then the
    // outcome line, then note when there is one.
    static ResultsWindow *showRunResults(const QString &workDir, const ToolOutcome &outcome,
                                         const QString &note = {});

    // The same for a run whose output need not be shown: only a results
    // window already on the screen takes it (so an earlier run's verdict does
    // not stand there), without coming to the front.
    static void updateRunResultsIfShown(const QString &workDir, const ToolOutcome &outcome,
                                        const QString &note = {});

    // Shows the results window with message in place of the output, for a
    // run that could not take place.
    static ResultsWindow *showMessage(const QString &message);

    // Loads the output file into RT1, followed by the outcome of the run that
    // wrote it; a file that cannot be read (missing, not a regular file)
    // leaves the text as it was.
    void reload();

    // The diagnostic on RT1's line (0-based), if it is a link.
    std::optional<Diagnostic> linkAt(int lineIndex) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ResultsWindow();
    static ResultsWindow *load();
    void present();
    void placeCaret();
    void takeRun(const QString &workDir, const ToolOutcome &outcome, const QString &note);
    void showContent(QByteArray bytes);
    void setOutcome(const std::optional<ToolOutcome> &outcome);
    bool openLinkAt(int lineIndex) const;
    void layOut();

    ResultsView *m_text = nullptr;
    QPushButton *m_reload = nullptr;
    QLabel *m_verdict = nullptr;
    std::optional<ToolOutcome> m_outcome;
    QString m_workDir;
    QString m_note;
    QList<DiagnosticAt> m_links;
    int m_firstLink = -1;
};

} // namespace corvane
