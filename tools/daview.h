// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace corvane {

// The results window "Results": the output file of the last tool run in its
// text box RT1. It exists once; closing it destroys it and the next run
// loads it afresh. Its parked button Command2 reloads the output file.
class DaView : public QWidget
{
    Q_OBJECT

public:
    // The open results window, or nullptr.
    static DaView *instance();

    // Shows the results window (loading it first if it is not open) and
    // reloads the output file, as the end of a tool run does.
    static DaView *showResults();

    // Shows the results window with message in place of the output, for a
    // run that could not take place.
    static DaView *showMessage(const QString &message);

    // Shows the results window with what the output file holds, followed by
    // note, for a run whose output may be incomplete; just the note when the
    // file cannot be read.
    static DaView *showResultsWithNote(const QString &note);

    // Loads the output file into RT1; a file that cannot be read (missing,
    // not a regular file) leaves the text as it was.
    void reload();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DaView();
    static DaView *load();
    static std::optional<QString> readOutput();
    void present();

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_reload = nullptr;
};

} // namespace corvane
