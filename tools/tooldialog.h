// SPDX-License-Identifier: MIT
#pragma once

// The base of every tool dialog: a fixed-size tool window centred on the
// main window, its controls made from a table, parked scratch controls, the
// help label, the command rebuilt on every change, the file and directory
// pickers, the names taken from a document path, and the tool run.

#include "platform/desktop/process.h"
#include "tools/core/kitsettings.h"
#include "tools/toolrunner.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>
#include <span>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace corvane {

class HelpLabel;

// One control of a dialog's table.
struct ToolControl
{
    enum class Kind
    {
        Label,       // QLabel
        Field,       // QLineEdit; caption is its starting text
        Button,      // QPushButton, never a default button
        CheckBox,    // QCheckBox; ticked is its starting state
        Option,      // an option button (QRadioButton) that stays selected when
                     // clicked again; group them with optionGroup
        List,        // QListWidget
        HelpLabel,   // the multi-line label that shows the help texts
        ProgressBar, // the progress bar of a run
        Rule         // a sunken horizontal line
    };
    Kind kind = Kind::Label;
    QString name = {};    // objectName, as the system names it: "Text1(0)", "Command4"
    QString caption = {}; // text shown on it (or held by a field)
    QRect geometry = {};  // an empty rect parks it beyond the right edge
    std::optional<QString> help = std::nullopt; // none: moving over it leaves the label alone
    bool ticked = false;
};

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

// Which fields a document path fills; null fields are left out.
struct DocumentFields
{
    QLineEdit *fileName = nullptr;       // the name after the last '/'
    QLineEdit *className = nullptr;      // that name without its extension
    QLineEdit *directory = nullptr;      // up to and including the last '/'
    QLineEdit *shortPath = nullptr;      // ShortPath of the document
    QLineEdit *shortDirectory = nullptr; // the directory of that short path
};

class ToolDialog : public QDialog
{
    Q_OBJECT

public:
    // The kit values the dialog builds its commands with.
    const KitSettings &kit() const { return m_kit; }

protected:
    ToolDialog(const QString &objectName, const QString &caption, QSize size,
               const KitSettings &kit, QWidget *parent);

    // Makes the controls of a table, in order.
    void addControls(std::span<const ToolControl> controls);
    QWidget *addControl(const ToolControl &control);

    // The control named name, which the table made; never null for a name
    // the dialog made (a wrong name is a programming error and asserts).
    template <typename T> T *control(const QString &name) const
    {
        T *w = findChild<T *>(name);
        Q_ASSERT_X(w, "ToolDialog::control", qPrintable(name));
        return w;
    }

    // Moving over widget shows text in the help label.
    void setHelp(QWidget *widget, const QString &text);
    // What moving over the dialog's background (and the help label) shows;
    // empty unless a dialog says otherwise.
    void setBackgroundHelp(const QString &text);
    HelpLabel *helpLabel() const { return m_helpLabel; }

    // Choosing one of the options clears the others; none may be selected.
    void optionGroup(const QList<QAbstractButton *> &options);

    // buildCommand runs when any of these changes (once the dialog is loaded,
    // never from inside itself).
    void rebuildOn(QLineEdit *field);
    void rebuildOn(QAbstractButton *button);
    void rebuildOn(QListWidget *list);
    // Runs buildCommand unless it is running already or loading is not done.
    void rebuild();
    // The command builder: fills the parked command field from the controls.
    virtual void buildCommand() {}

    // The end of loading: centring, accessible names, help texts, then the
    // first build. A subclass calls it last in its constructor.
    void finishLoad();

    // Sets field to text unless it holds it already (no change is raised).
    static void setField(QLineEdit *field, const QString &text);

    // The open-file dialog CD1 in the current directory, filter written
    // "Desc|pattern|...", titled title when one is given; the chosen path,
    // nothing on Cancel.
    std::optional<QString> pickFile(const QString &filter, const QString &title = {});
    // The server's directory picker started at start (empty: the current
    // directory); field := the picked directory in long form. False when the
    // server gave nothing.
    bool pickDirectory(const QString &caption, QLineEdit *field, const QString &start = {});
    // As pickDirectory, in short form: longBox := the picked directory,
    // shortBox := its ShortPath, field := the short form and '/'. longBox may
    // be null.
    bool pickShortDirectory(const QString &caption, QLineEdit *field, QLineEdit *shortBox,
                            QLineEdit *longBox = nullptr);

    // Fills fields from a document path, each step through the server; a step
    // that fails leaves its field as it was.
    static void deriveFromDocument(const QString &path, const DocumentFields &fields);

    // Buttons that start a run; off while runTool waits.
    void setRunButtons(const QList<QAbstractButton *> &buttons);
    void setRunning(bool running);
    // Runs a tool as request says. The dialog may be gone when it returns
    // (CloseAndShowResults closes it; the user may close it during the wait):
    // check with a QPointer before using it.
    RunResult runTool(const ToolRunRequest &request);
    // Whether a console run for the file path may start in directory, the
    // directory (with its trailing '/') derived from path. When path names
    // no existing file (an untitled document, a deleted file) or directory
    // is not the directory of path, says so in a message box and gives
    // false: nothing may start in a directory an earlier path left behind.
    bool checkRunDirectory(const QString &path, const QString &directory);
    // Starts a command line the dialog built through sh, without the run
    // protocol and without waiting, in the IDE's current directory; its
    // process id becomes ToolTaskId. A start that fails is shown in a
    // message box and gives 0.
    qint64 startCommand(const QString &commandLine,
                        desktop::WindowStyle style = desktop::WindowStyle::NormalFocus);

    // The title of the dialog's message boxes.
    static QString messageTitle();

    QProgressBar *progressBar() const { return m_progress; }

private:
    void park(QWidget *widget);

    KitSettings m_kit;
    QLabel *m_help = nullptr;
    HelpLabel *m_helpLabel = nullptr;
    QList<std::pair<QWidget *, QString>> m_helpTexts; // given before the label was made
    QString m_backgroundHelp;
    QProgressBar *m_progress = nullptr;
    QList<QAbstractButton *> m_runButtons;
    int m_parked = 0;
    bool m_building = false;
    bool m_loaded = false;
};

} // namespace corvane
