// SPDX-License-Identifier: MIT
#pragma once

// The base of every tool dialog: a fixed-size tool window centred on the
// main window, named and captioned by its entry in the tool table, its
// controls made from rows, parked scratch controls, the help label, the
// command rebuilt on every change, the names derived from a document path
// and the tool run.

#include "platform/desktop/process.h"
#include "tools/core/kitsettings.h"
#include "tools/core/tooltable.h"
#include "tools/dialogrun.h"
#include "tools/toolrunner.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAbstractButton;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace corvane {

class HelpLabel;
class ServerDerivation;

// The rows a dialog makes its controls from. Each kind of row makes one kind
// of control, which addControl returns. A row without a geometry parks its
// control beyond the right edge; a row without a help text leaves the help
// label alone when the mouse moves over its control.
namespace controls {

using Help = std::optional<QString>;

struct Label
{
    QString name; // objectName, as the system names it: "Label1"
    QString caption = {};
    QRect geometry = {};
};

struct Field
{
    QString name; // "Text1(0)"
    QString text = {};
    QRect geometry = {};
    Help help = std::nullopt;
};

struct CheckBox
{
    QString name; // "Check1(0)"
    QString caption = {};
    QRect geometry = {};
    Help help = std::nullopt;
    bool ticked = false;
};

// An option button that stays selected when clicked again; group them
// with ToolDialog::optionGroup.
struct Option
{
    QString name;
    QString caption = {};
    QRect geometry = {};
    Help help = std::nullopt;
    bool ticked = false;
};

// A button, never a default button.
struct Button
{
    QString name; // "Command1"
    QString caption = {};
    QRect geometry = {};
    Help help = std::nullopt;
};

struct List
{
    QString name;
    QRect geometry = {};
    Help help = std::nullopt;
};

// The multi-line label that shows the help texts.
struct HelpArea
{
    QString name;
    QRect geometry = {};
};

// The progress bar of a run.
struct Progress
{
    QString name;
    QRect geometry = {};
};

// A sunken horizontal line.
struct Rule
{
    QString name;
    QRect geometry = {};
};

} // namespace controls

// The rows of the dialogs not yet moved to typed rows.
struct ToolControl
{
    enum class Kind
    {
        Label,
        Field,
        Button,
        CheckBox,
        Option,
        List,
        HelpLabel,
        ProgressBar,
        Rule
    };
    Kind kind = Kind::Label;
    QString name = {};
    QString caption = {};
    QRect geometry = {};
    std::optional<QString> help = std::nullopt;
    bool ticked = false;
};

// Which fields a document path fills; null fields are left out.
struct DocumentFields
{
    QLineEdit *fileName = nullptr;
    QLineEdit *className = nullptr;
    QLineEdit *directory = nullptr;
    QLineEdit *shortPath = nullptr;
    QLineEdit *shortDirectory = nullptr;
};

class ToolDialog : public QDialog
{
    Q_OBJECT

public:
    ~ToolDialog() override;

    // The kit values the dialog builds its commands with.
    const KitSettings &kit() const { return m_kit; }

    // Why the dialog must not be shown: the text utility server did not
    // answer while the dialog loaded (said once, by whoever opens it).
    // Empty when the dialog may open.
    const QString &openRefusal() const { return m_openRefusal; }

    QProgressBar *progressBar() const { return m_progress; }
    // Turns the buttons that start a run off while a run waits.
    void setRunning(bool running);

    // The title of the dialog's message boxes.
    static QString messageTitle();

protected:
    // A dialog named and captioned as its entry of the tool table says.
    ToolDialog(const ToolEntry &entry, QSize size, const KitSettings &kit, QWidget *parent);
    void addControls(std::span<const ToolControl> controls);
    QWidget *addControl(const ToolControl &control);
    template <typename T> T *control(const QString &name) const
    {
        // A missing control is a fault in the dialog's code: stop with its
        // name, in release builds too, rather than go on with a null pointer.
        T *w = findChild<T *>(name);
        if (!w)
            qFatal("ToolDialog::control: %s has no control %s", qPrintable(objectName()),
                   qPrintable(name));
        return w;
    }
    // Fills the fields given from a document path, through derive.
    void deriveFromDocument(const QString &path, const DocumentFields &fields);

    QLabel *addControl(const controls::Label &row);
    QLineEdit *addControl(const controls::Field &row);
    QCheckBox *addControl(const controls::CheckBox &row);
    QRadioButton *addControl(const controls::Option &row);
    QPushButton *addControl(const controls::Button &row);
    // A button that runs action when it is clicked.
    QPushButton *addControl(const controls::Button &row, std::function<void()> action);
    QListWidget *addControl(const controls::List &row);
    QLabel *addControl(const controls::HelpArea &row);
    QProgressBar *addControl(const controls::Progress &row);
    QFrame *addControl(const controls::Rule &row);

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
    // The same for a derived name; no value leaves the field as it was.
    static void setDerived(QLineEdit *field, const std::optional<QString> &text);

    // Runs derivation with the text utility server's name functions, once,
    // when the path it derives from has changed. The first call that finds
    // the server not answering stops the derivation (every later call gives
    // nothing at once); a dialog that is still loading then does not open
    // (openRefusal), one that is open says so once. The dialog asks the
    // server nothing more after that: later derivations get no values.
    void derive(const std::function<void(ServerDerivation &server)> &derivation);

    // Buttons that start a run; off while a run waits.
    void setRunButtons(const QList<QAbstractButton *> &buttons);

    // Enter presses the button that has the keyboard, as Space does. No
    // button is a default button, so Enter anywhere else presses nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    template <typename W>
    W *place(W *widget, const QString &name, const QRect &geometry, const controls::Help &help);
    void park(QWidget *widget);

    KitSettings m_kit;
    QLabel *m_help = nullptr;
    HelpLabel *m_helpLabel = nullptr;
    QList<std::pair<QWidget *, QString>> m_helpTexts; // given before the label was made
    QString m_backgroundHelp;
    QProgressBar *m_progress = nullptr;
    QList<QAbstractButton *> m_runButtons;
    QString m_openRefusal;
    std::unique_ptr<ServerDerivation> m_server; // made by the first derive
    int m_parked = 0;
    bool m_building = false;
    bool m_loaded = false;
};

// A tool dialog whose controls fill an options value: a row may name the
// member of Options (or of a base of it) that its control fills, and the
// dialog's pure builder turns the options into the command whenever a
// bound control changes.
template <typename Options> class BoundToolDialog : public ToolDialog
{
public:
    using Builder = QString (*)(const Options &);

    // The command the builder makes of the options.
    QString command() const { return m_builder ? m_builder(options()) : QString(); }

    // The options as the controls stand, completed by completeOptions.
    Options options() const
    {
        Options o;
        for (const auto &read : m_readers)
            read(o);
        completeOptions(o);
        return o;
    }

protected:
    BoundToolDialog(const ToolEntry &entry, QSize size, const KitSettings &kit, QWidget *parent,
                    Builder builder)
        : ToolDialog(entry, size, kit, parent), m_builder(builder)
    {
    }

    using ToolDialog::addControl;

    template <typename Base>
    QLineEdit *addControl(const controls::Field &row, QString Base::*member)
    {
        QLineEdit *field = addControl(row);
        bind(field, [field, member](Options &o) { o.*member = field->text(); });
        return field;
    }
    template <typename Base>
    QCheckBox *addControl(const controls::CheckBox &row, bool Base::*member)
    {
        QCheckBox *box = addControl(row);
        bind(box, [box, member](Options &o) { o.*member = box->isChecked(); });
        return box;
    }
    // A control that fills the options in a way of its own.
    template <typename Control> Control *bind(Control *control, std::function<void(Options &)> read)
    {
        m_readers.append(std::move(read));
        rebuildOn(control);
        return control;
    }

    // The parked field the builder writes the command into.
    QLineEdit *addCommandField(const controls::Field &row)
    {
        m_command = addControl(row);
        return m_command;
    }
    QLineEdit *commandField() const { return m_command; }

    // What no control holds: the kit's directory, the output file, derived
    // names.
    virtual void completeOptions(Options &options) const { Q_UNUSED(options); }

    void buildCommand() override
    {
        if (m_builder && m_command)
            setField(m_command, m_builder(options()));
    }

private:
    Builder m_builder;
    QLineEdit *m_command = nullptr;
    QList<std::function<void(Options &)>> m_readers;
};

} // namespace corvane
