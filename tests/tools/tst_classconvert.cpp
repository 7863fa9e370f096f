// SPDX-License-Identifier: MIT
// The type library converter and the executable maker as windows: their
// controls and help texts, the fields taken from the document, the Browse
// buttons, and real runs of stand-in javatlb and jexegen tools (javatlb
// through the run protocol and the results window, jexegen in a minimised
// console of its own).
#include "hostilenames.h"
#include "pickercloser.h"
#include "toolstest.h"
#include "windowmanager.h"

#include "platform/desktop/consoles.h"
#include "platform/desktop/process.h"
#include "platform/desktop/x11windows.h"
#include "tools/core/kitsettings.h"
#include "tools/resultswindow.h"
#include "tools/toolrunner.h"
#include "tools/typelibrarydialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace toolstest;

namespace {

using testing::child;
using testing::textOf;

// Clicks button once the dialog runs modally; returns the dialog's result.
int clickModally(QDialog *dialog, const QString &button)
{
    // A zero-delay timer fires only once an event loop runs, and here that is the one inside
    // exec(), so the click reaches the modal dialog. With dialog as the context, the call is
    // dropped if the dialog is destroyed first. A missing button rejects the dialog, so exec
    // returns instead of blocking.
    QTimer::singleShot(0, dialog, [dialog, button] {
        if (auto *b = dialog->findChild<QPushButton *>(button))
            b->click();
        else
            dialog->reject();
    });
    return dialog->exec();
}

// Reads a process's arguments from Linux's /proc. They are separated by NUL bytes and end with
// one, so splitting leaves an empty last element, which is removed. A process that is gone gives
// an empty list.
QStringList commandLineOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList parts = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    // Only the trailing empty element is removed; an empty argument in the middle stays in place.
    if (!parts.isEmpty() && parts.constLast().isEmpty())
        parts.removeLast();
    return parts;
}

} // namespace

class TestClassConvert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void converterControls();
    void converterHelp_data();
    void converterHelp();
    void converterRebuilds_data();
    void converterRebuilds();
    void converterRuns_data();
    void converterRuns();
    void converterWithoutDirectory_data();
    void converterWithoutDirectory();
    void browseTypeLibrary();
    void browseRootDirectory();

    void makeExeOpening_data();
    void makeExeOpening();
    void makeExeControls();
    void makeExeCompiles_data();
    void makeExeCompiles();
    void makeExeStaysOpenForMore();
    void makeExeConsoleIsMinimised();
    void makeExeWithoutTool_data();
    void makeExeWithoutTool();
    void makeExeBrowse_data();
    void makeExeBrowse();

private:
    // Fixture with the kit directory, the scratch root and the application; it is set up per test
    // in init and torn down in cleanup.
    ToolFixture m_fx;
    // Ids of the consoles each Compile started. They are process ids, since cleanup polls them
    // with processAlive and commandLineOf reads them under /proc.
    QList<qint64> m_consoles;

    QString recorded(const char *file) const;
    void compile(QDialog *dialog);
};

void TestClassConvert::initTestCase()
{
    // The run checks need an X display and a registered server. ExecutableDialog starts jexegen in
    // xterm, so xterm must be on PATH.
    QVERIFY(desktop::displayAvailable());
    QVERIFY(registerServer());
    QVERIFY(!desktop::findProgram(QStringLiteral("xterm")).isEmpty());
}

void TestClassConvert::init()
{
    QVERIFY(m_fx.setUp());
    // Both tools are recording scripts in the kit directory. Each writes the file "args" (the
    // argument count, then one argument per line) and "pwd" there, and prints one line to each
    // output stream.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javatlb"), RecordingTool));
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/jexegen"), RecordingTool));
    // The trailing slash matters: the dialogs build the tool path by appending "javatlb" or
    // "jexegen" to MSDKPath.
    kitSettings().MSDKPath = m_fx.kit + QLatin1Char('/');
}

void TestClassConvert::cleanup()
{
    // closeConsoles asks every console to close first. The loop below only repeats the request for
    // those still alive.
    closeConsoles();
    // A console still coming up may miss a close request: ask until it is gone.
    for (const qint64 pid : std::as_const(m_consoles)) {
        QElapsedTimer clock;
        clock.start();
        // Repeats the close request every 100 ms until the process ends or Long has passed.
        while (desktop::processAlive(pid) && !clock.hasExpired(Long)) {
            desktop::closeConsole(pid, {ExecutableDialog::consoleTitle()});
            QTest::qWait(100);
        }
        // A console still alive after Long fails the test rather than leaking into the next one.
        QVERIFY(!desktop::processAlive(pid));
    }
    m_consoles.clear();
    // The fixture is torn down only after the consoles are gone, since they run in its
    // directories.
    m_fx.tearDown();
}

QString TestClassConvert::recorded(const char *file) const
{
    // Reads one of the files the recording tool writes into the kit directory. The result is empty
    // if the file does not exist.
    return QString::fromUtf8(readBytes(m_fx.kit + QLatin1Char('/') + QLatin1String(file)));
}

// Clicks "Compile" and waits until the stand-in jexegen has recorded its
// arguments; remembers the console for the clean-up.
void TestClassConvert::compile(QDialog *dialog)
{
    // Deletes the previous record so the wait below sees only this Compile. Without this, the
    // second Compile in makeExeStaysOpenForMore would pass at once on the first run's file.
    QFile::remove(m_fx.kit + QStringLiteral("/args"));
    // ToolTaskId changes when a task is started, so comparing it proves Compile started a process,
    // whose id is kept for cleanup.
    const qint64 before = ToolTaskId;
    CHILD_OR_FAIL(button, QPushButton, dialog, QStringLiteral("Command2"));
    button->click();
    QVERIFY(ToolTaskId != before);
    m_consoles << ToolTaskId;
    // The tool runs asynchronously in its console, so the record file can appear only after
    // click() returns.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_fx.kit + QStringLiteral("/args")), Long);
}

void TestClassConvert::converterControls()
{
    // A document path is given, yet the checks below expect every field at its starting blank.
    ClassConverterDialog d(QStringLiteral("/src/Hello.java"), kitSettings());

    QCOMPARE(textOf(&d, QStringLiteral("Label1")),
             QStringLiteral("Name of Type Library (*.tlb, *.ocx, *.olb, *.dll, *.exe)"));
    // Nothing is taken from the document: every field holds its blank.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(textOf(&d, QStringLiteral("Text1(%1)").arg(i)), QStringLiteral(" "));
    // Of the six boxes, only the basename and marshalling boxes start ticked, matching the default
    // switches "/p:b /X:m" in Text2.
    const QList<std::tuple<int, QString, bool>> boxes = {
        {0, QStringLiteral("Specify Root Directory"), false},
        {1, QStringLiteral("Unassemble class files"), false},
        {2, QStringLiteral("Gen .class and Signature text file"), false},
        {3, QStringLiteral("Specify Package name"), false},
        {4, QStringLiteral("Include basename as package"), true},
        {5, QStringLiteral("Automatically marshal COM parameters"), true}};
    for (const auto &[index, caption, ticked] : boxes) {
        CHILD_OR_FAIL(box, QCheckBox, &d, QStringLiteral("Check1(%1)").arg(index));
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->isChecked(), ticked);
    }
    for (const char *name : {"Command4", "Command1"})
        QCOMPARE(textOf(&d, QLatin1String(name)), QStringLiteral("Browse"));
    QCOMPARE(textOf(&d, QStringLiteral("Command2")), QStringLiteral("OK"));
    QCOMPARE(textOf(&d, QStringLiteral("Command3")), QStringLiteral("Cancel"));
    // The progress bar must lie inside the visible area of the dialog.
    CHILD_OR_FAIL(bar, QProgressBar, &d, QStringLiteral("ProgressBar1"));
    QVERIFY(d.rect().contains(bar->geometry()));

    // Text2, Text3 and Command5 exist but lie outside the dialog's rectangle and take no focus.
    // They carry the command and the working directory that the tests read through textOf.
    for (const char *name : {"Text2", "Text3", "Command5"}) {
        CHILD_OR_FAIL(w, QWidget, &d, QLatin1String(name));
        QVERIFY2(!d.rect().intersects(w->geometry()), name);
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    // The switches " /p:b /X:m" plus the library's "  " (a separator and the field's blank) plus "
    // >" give the three blanks before ">".
    QCOMPARE(textOf(&d, QStringLiteral("Text2")),
             m_fx.kit + QStringLiteral("/javatlb /p:b /X:m   >") + m_fx.app->outputFile());
    QCOMPARE(textOf(&d, QStringLiteral("Text3")), QString());

    d.show();
    // Once shown, every control has an accessible name. The root directory field takes the caption
    // of the box that enables it.
    QCOMPARE(namelessControls(&d), QStringList());
    QCOMPARE(accessibleNameOf(&d, QStringLiteral("Text1(1)")),
             QStringLiteral("Specify Root Directory"));
}

void TestClassConvert::converterHelp_data()
{
    QTest::addColumn<QString>("control");
    // The help column is checked against Label2, the dialog's help line.
    QTest::addColumn<QString>("help"); // "=" for "unchanged"
    const auto row = [](const char *control, const char *help) {
        QTest::newRow(control) << control << help;
    };
    row("Text1(0)", "Name of the type library to convert to a class file.");
    row("Command4", "Browse for ta type library.");
    row("Check1(0)", "Use the box below to a path for the generated class files  ");
    row("Text1(1)", "Path for the generated class files  ");
    row("Command1", "Browse for path to place generated class files.");
    row("Check1(1)", "Use the box below to  define a class file to unassemble.");
    row("Text1(2)", "Define a class file to unassemble.");
    row("Check1(3)", "Use the box below to specify the package name to place the class in.");
    row("Text1(3)", "Specify the package name to place the class in.");
    row("Check1(2)", "Generates class files and writes the signature info to a text file.");
    row("Check1(4)", "include basename as package");
    row("Check1(5)", "Automatically marshal COM parameters");
    row("Command2", "Convert to classes");
    row("Command3", "Cancel and return to editor.");
    // Hovering Label2 itself or the bare background clears the help line to an empty string.
    row("Label2", "");
    row("background", "");
    // Label1 and ProgressBar1 leave the help line as it was, so "=" expects the preset "before".
    row("Label1", "=");
    row("ProgressBar1", "=");
}

void TestClassConvert::converterHelp()
{
    QFETCH(QString, control);
    QFETCH(QString, help);
    ClassConverterDialog d(QString(), kitSettings());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    CHILD_OR_FAIL(label, QLabel, &d, QStringLiteral("Label2"));
    // The preset "before" tells "left unchanged" apart from "cleared to empty".
    label->setText(QStringLiteral("before"));
    if (control == QLatin1String("background")) {
        const QPoint spot(440, 250 + 30);
        // The test first checks that no control sits at this point, so the hover lands on the
        // dialog's own background.
        QVERIFY(!d.childAt(spot));
        hover(&d, spot);
    } else {
        CHILD_OR_FAIL(w, QWidget, &d, control);
        hover(w);
    }
    QCOMPARE(label->text(), help == QLatin1String("=") ? QStringLiteral("before") : help);
}

void TestClassConvert::converterRebuilds_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("switches"); // between the tool and the type library
    QTest::addColumn<QString>("library");  // the command's end before " >"
    QTest::addColumn<QString>("directory");

    // A ticked option adds its switch before the defaults. The three options with a field of their
    // own (root directory, unassemble, package) are followed by that field's blank, here giving
    // three blanks after "/d".
    QTest::newRow("root directory at its blank") << "Check1(0)"
                                                 << ""
                                                 << " /d   /p:b /X:m"
                                                 << "  "
                                                 << "";
    QTest::newRow("unassemble at its blank") << "Check1(1)"
                                             << ""
                                             << " /U   /p:b /X:m"
                                             << "  "
                                             << "";
    QTest::newRow("package at its blank") << "Check1(3)"
                                          << ""
                                          << " /p   /p:b /X:m"
                                          << "  "
                                          << "";
    // The signature option has no field, so "/U:T" is followed by a single blank.
    QTest::newRow("signature file") << "Check1(2)"
                                    << ""
                                    << " /U:T /p:b /X:m"
                                    << "  "
                                    << "";
    // Unticking a box that starts ticked turns its default switch off with a trailing "-", here
    // "/p:b-".
    QTest::newRow("no basename package") << "Check1(4)"
                                         << ""
                                         << " /p:b- /X:m"
                                         << "  "
                                         << "";
    QTest::newRow("no marshalling") << "Check1(5)"
                                    << ""
                                    << " /p:b /X:m-"
                                    << "  "
                                    << "";
    // A path with a blank reaches the command as one single-quoted word. Text3 becomes the path's
    // directory with its trailing slash.
    QTest::newRow("type library with its directory") << "Text1(0)"
                                                     << "/w d/Ctl.ocx"
                                                     << " /p:b /X:m"
                                                     << " '/w d/Ctl.ocx'"
                                                     << "/w d/";
    // A leading blank typed into the field stays in the command, yet the directory is still found
    // as "/w/".
    QTest::newRow("typed after the blank") << "Text1(0)"
                                           << " /w/Ctl.ocx"
                                           << " /p:b /X:m"
                                           << "  /w/Ctl.ocx"
                                           << "/w/";
    // A bare name has no directory, so Text3 stays empty.
    QTest::newRow("name without a directory") << "Text1(0)"
                                              << "Ctl.ocx"
                                              << " /p:b /X:m"
                                              << " Ctl.ocx"
                                              << "";
}

// Every option and field rebuilds the command and the working directory.
void TestClassConvert::converterRebuilds()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, switches);
    QFETCH(QString, library);
    QFETCH(QString, directory);
    ClassConverterDialog d(QString(), kitSettings());
    CHILD_OR_FAIL(w, QWidget, &d, control);
    // A box is clicked, which toggles it from its default. A line edit is filled with setText,
    // with no typing.
    if (auto *box = qobject_cast<QCheckBox *>(w))
        box->click();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(value);
    QCOMPARE(textOf(&d, QStringLiteral("Text2")), m_fx.kit + QStringLiteral("/javatlb") + switches +
                                                      library + QStringLiteral(" >") +
                                                      m_fx.app->outputFile());
    QCOMPARE(textOf(&d, QStringLiteral("Text3")), directory);
}

void TestClassConvert::converterRuns_data()
{
    QTest::addColumn<QString>("subdir");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("argument"); // what the tool gets for the library
    // "DIR" is replaced by the created directory before the comparison, so the tool must receive
    // the full path the field was given.
    QTest::newRow("plain") << "work"
                           << "Ctl.ocx"
                           << "DIR/Ctl.ocx";
    // Each row uses the name both in the directory and in the library file, so it reaches the
    // shell as the working directory and as an argument.
    for (const auto &[row, name] : testing::hostileNames()) {
        QTest::addRow("%s", row) << (name + QStringLiteral(" dir"))
                                 << (name + QStringLiteral(".ocx"))
                                 << (QStringLiteral("DIR/") + name + QStringLiteral(".ocx"));
    }
}

// OK runs javatlb in the type library's directory with exactly one argument
// for the library, closes the dialog and shows the tool's output.
void TestClassConvert::converterRuns()
{
    QFETCH(QString, subdir);
    QFETCH(QString, library);
    QFETCH(QString, argument);
    const QString dir = m_fx.makeDir(subdir);
    const QString path = dir + QLatin1Char('/') + library;
    QVERIFY(writeBytes(path, "library"));

    ClassConverterDialog d(QString(), kitSettings());
    CHILD_OR_FAIL(field, QLineEdit, &d, QStringLiteral("Text1(0)"));
    field->setText(path);
    // Text3 follows the field at once: the library's directory with a trailing slash.
    QCOMPARE(textOf(&d, QStringLiteral("Text3")), dir + QLatin1Char('/'));
    // OK runs the tool and accepts the dialog, so exec returns Accepted.
    QCOMPARE(clickModally(&d, QStringLiteral("Command2")), int(QDialog::Accepted));

    argument.replace(QStringLiteral("DIR"), dir);
    // Exactly three arguments, the two default switches and the library as one word. A name split
    // at a blank or shell character would change the count.
    QCOMPARE(recorded("args"), QStringLiteral("3\n/p:b\n/X:m\n") + argument + QLatin1Char('\n'));
    // The tool ran in the library's directory.
    QCOMPARE(recorded("pwd"), dir + QLatin1Char('\n'));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    // The results window shows the tool's standard output and standard error.
    QCOMPARE(resultsOutput(), QStringLiteral("stand-in output\nstand-in error\n"));
    // No file named pwned appears in either place, so no shell fragment in any name was run.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("pwned"))));
}

void TestClassConvert::converterWithoutDirectory_data()
{
    QTest::addColumn<QString>("library");
    // None of these rows holds a slash, so no directory can be taken from them.
    QTest::newRow("starting blank") << " ";
    QTest::newRow("emptied") << "";
    QTest::newRow("name without a directory") << "Ctl.ocx";
    QTest::newRow("name between blanks") << "  Ctl.ocx ";
}

// With no directory to run in, OK says so, starts nothing and stays open.
void TestClassConvert::converterWithoutDirectory()
{
    QFETCH(QString, library);
    // A Ctl.ocx exists in the scratch root, so the refusal is not about a missing file.
    QVERIFY(writeBytes(m_fx.root->filePath(QStringLiteral("Ctl.ocx")), "library"));
    ClassConverterDialog d(QString(), kitSettings());
    d.show();
    CHILD_OR_FAIL(field, QLineEdit, &d, QStringLiteral("Text1(0)"));
    field->setText(library);
    CHILD_OR_FAIL(ok, QPushButton, &d, QStringLiteral("Command2"));
    const qint64 before = ToolTaskId;
    QString message, title;
    // The next modal message box is answered with Ok, and its text and title are captured.
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &message, &title)});
    ok->click();
    QVERIFY2(message.contains(QStringLiteral("type library")), qPrintable(message));
    QCOMPARE(title, QStringLiteral("Corvane"));
    QVERIFY(d.isVisible());
    QVERIFY(ok->isEnabled());
    // ToolTaskId is unchanged: no process was started.
    QCOMPARE(ToolTaskId, before);
    QVERIFY(!QFile::exists(m_fx.kit + QStringLiteral("/args")));
    // No batch file was written either.
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("temp1.bat"))));
    // No results window was ever created.
    QVERIFY(!ResultsWindow::instance());
}

// The open dialog has its own title and filter; Cancel changes nothing.
void TestClassConvert::browseTypeLibrary()
{
    const QString other = m_fx.makeDir(QStringLiteral("other dir"));
    const QString path = other + QStringLiteral("/Ctl.ocx");
    QVERIFY(writeBytes(path, "library"));
    ClassConverterDialog d(QString(), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &d, QStringLiteral("Command4"));

    // Cancelling the picker leaves the field at its starting blank.
    testing::answerModals({testing::fileDialog(QString())});
    browse->click();
    QCOMPARE(textOf(&d, QStringLiteral("Text1(0)")), QStringLiteral(" "));

    QString title, filters;
    // Captures the picker's title and filters before choosing path in it.
    testing::answerModals({[&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters().join(QStringLiteral(";;"));
        }
        testing::fileDialog(path)(w);
    }});
    browse->click();
    QCOMPARE(title, QStringLiteral("Library Files"));
    QCOMPARE(filters, QStringLiteral("Exe (*.exe);;TLB (*.tlb);;OCX (*.ocx);;OLB (*.olb);;DLL "
                                     "(*.dll)"));
    QCOMPARE(textOf(&d, QStringLiteral("Text1(0)")), path);
    // A path chosen in the picker also updates the working directory.
    QCOMPARE(textOf(&d, QStringLiteral("Text3")), other + QLatin1Char('/'));
}

// The server's picker, closed by its close box, gives back the current
// directory.
void TestClassConvert::browseRootDirectory()
{
    ClassConverterDialog d(QString(), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &d, QStringLiteral("Command1"));
    {
        // The closer waits for the picker with this title and closes it by its close box. The
        // scope ends it before the field is read.
        testing::PickerCloser closer(QStringLiteral("Specify Class Root Directory"));
        browse->click();
        QVERIFY(closer.closed());
    }
    // Closing the picker without a choice puts the current directory in the field.
    QCOMPARE(textOf(&d, QStringLiteral("Text1(1)")), QDir::currentPath());
}

void TestClassConvert::makeExeOpening_data()
{
    QTest::addColumn<QString>("title");
    // An empty list means the dialog must report "No current file loaded" and leave all three
    // fields empty.
    QTest::addColumn<QStringList>("fields"); // empty: "No current file loaded"
    QTest::newRow("normal") << QStringLiteral("/work/Hello.java")
                            << QStringList{QStringLiteral("Hello"), QStringLiteral("Hello.exe"),
                                           QStringLiteral("Hello.class")};
    QTest::newRow("another directory")
        << QStringLiteral("/other dir/src/World.java")
        << QStringList{QStringLiteral("World"), QStringLiteral("World.exe"),
                       QStringLiteral("World.class")};
    QTest::newRow("blanks and shell characters")
        << QStringLiteral("/w/a b;$(c).java")
        << QStringList{QStringLiteral("a b;$(c)"), QStringLiteral("a b;$(c).exe"),
                       QStringLiteral("a b;$(c).class")};
    // Titles without a ".java" file name count as no file: untitled documents, and
    // "/my.dir/readme", whose only dot lies in the directory.
    QTest::newRow("untitled") << "Untitled" << QStringList();
    QTest::newRow("untitled numbered") << "Untitled:2" << QStringList();
    QTest::newRow("dot only in the directory") << "/my.dir/readme" << QStringList();
}

void TestClassConvert::makeExeOpening()
{
    QFETCH(QString, title);
    QFETCH(QStringList, fields);
    QStringList messages;
    // The message appears while the dialog is constructed, so construction happens inside the
    // recorder's scope, and the pointer keeps the dialog alive after it.
    std::unique_ptr<ExecutableDialog> d;
    {
        // Answers every modal with Ok and keeps its text until the recorder goes out of scope.
        testing::ModalRecorder recorder(QMessageBox::Ok);
        d = std::make_unique<ExecutableDialog>(title, kitSettings());
        messages = recorder.texts;
    }
    if (fields.isEmpty()) {
        QCOMPARE(messages, QStringList{QStringLiteral("No current file loaded")});
        // The three field checks below then expect empty text.
        fields = QStringList{QString(), QString(), QString()};
    } else {
        QCOMPARE(messages, QStringList());
    }
    QCOMPARE(textOf(d.get(), QStringLiteral("Text1")), fields.at(0));
    QCOMPARE(textOf(d.get(), QStringLiteral("Text2")), fields.at(1));
    QCOMPARE(textOf(d.get(), QStringLiteral("Text3")), fields.at(2));
}

void TestClassConvert::makeExeControls()
{
    ExecutableDialog d(QStringLiteral("/work/Hello.java"), kitSettings());
    const QList<std::pair<const char *, const char *>> captions = {
        {"Label1", "Main Class:"},
        {"Command3", "Browse"},
        {"Label2", "OutPut Filename"},
        {"Command1", "Browse"},
        {"Check1", "Compile All Class Files"},
        {"Label3", "Or These Class Files"},
        {"Command2", "Compile"},
        {"Command4", "Cancel"}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(textOf(&d, QLatin1String(name)), QLatin1String(caption));
    CHILD_OR_FAIL(all, QCheckBox, &d, QStringLiteral("Check1"));
    // The "all class files" box starts unticked, and this dialog has no progress bar.
    QVERIFY(!all->isChecked());
    QVERIFY(!d.findChild<QProgressBar *>());
    // The class name is the file name without ".java", with ".exe" and ".class" added for the
    // other two fields.
    QCOMPARE(d.command(),
             m_fx.kit + QStringLiteral("/jexegen /OUT:Hello.exe /MAIN:Hello  Hello.class"));
    // Ticking the box replaces the class list with the pattern "*.class".
    all->click();
    QCOMPARE(d.command(),
             m_fx.kit + QStringLiteral("/jexegen /OUT:Hello.exe /MAIN:Hello  *.class"));
    d.show();
    QCOMPARE(namelessControls(&d), QStringList());
}

void TestClassConvert::makeExeCompiles_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("allClassFiles");
    QTest::addColumn<QString>("typed"); // typed into the class files; "" leaves them
    QTest::addColumn<QStringList>("arguments");

    // Gives the three arguments for a base name: "/OUT:base.exe", "/MAIN:base" and the class file.
    const auto derived = [](const QString &base, const QString &classFile) {
        return QStringList{QStringLiteral("/OUT:") + base + QStringLiteral(".exe"),
                           QStringLiteral("/MAIN:") + base, classFile};
    };
    QTest::newRow("opening defaults")
        << "Hello" << false << ""
        << derived(QStringLiteral("Hello"), QStringLiteral("Hello.class"));
    // The shell expands "*.class" in the directory to the three class files in sorted order. "B
    // c.class" stays one argument, and Hello.java is not matched.
    QTest::newRow("all class files of the directory")
        << QStringLiteral("Hello") << true << QStringLiteral("")
        << QStringList{QStringLiteral("/OUT:Hello.exe"), QStringLiteral("/MAIN:Hello"),
                       QStringLiteral("A.class"), QStringLiteral("B c.class"),
                       QStringLiteral("Hello.class")};
    // Blanks separate the typed names, and the double blank gives no empty argument.
    QTest::newRow("typed class files, as typed")
        << QStringLiteral("Hello") << false << QStringLiteral("A.class  Hello.class")
        << QStringList{QStringLiteral("/OUT:Hello.exe"), QStringLiteral("/MAIN:Hello"),
                       QStringLiteral("A.class"), QStringLiteral("Hello.class")};
    for (const auto &[row, name] : testing::hostileNames()) {
        // A name starting with '-' reaches the tool as "./name.class" so that it is not read as an
        // option. /OUT and /MAIN keep the bare name.
        const QString classFile = name.startsWith(u'-') ? QStringLiteral("./") + name : name;
        QTest::addRow("%s", row) << name << false << ""
                                 << derived(name, classFile + QStringLiteral(".class"));
    }
}

// Compile runs jexegen in the current directory, in a console of its own,
// started minimised; every name reaches it as one argument and runs nothing.
void TestClassConvert::makeExeCompiles()
{
    QFETCH(QString, base);
    QFETCH(bool, allClassFiles);
    QFETCH(QString, typed);
    QFETCH(QStringList, arguments);
    const QString dir = m_fx.makeDir(QStringLiteral("src dir"));
    for (const char *file : {"A.class", "B c.class", "Hello.class", "Hello.java"})
        QVERIFY(writeBytes(dir + QLatin1Char('/') + QLatin1String(file), "x"));
    // jexegen runs in the current directory, not the source's, so the test makes them the same.
    QDir::setCurrent(dir);

    ExecutableDialog d(dir + QLatin1Char('/') + base + QStringLiteral(".java"), kitSettings());
    d.show();
    if (allClassFiles) {
        CHILD_OR_FAIL(all, QCheckBox, &d, QStringLiteral("Check1"));
        all->click();
    }
    if (!typed.isEmpty()) {
        CHILD_OR_FAIL(files, QLineEdit, &d, QStringLiteral("Text3"));
        // Selecting all first makes the typed text replace the field's contents.
        files->selectAll();
        QTest::keyClicks(files, typed);
    }
    compile(&d);
    // A failed check inside compile() returns only from that helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    // The record format is the argument count, then each argument on its own line.
    QCOMPARE(recorded("args"), QString::number(arguments.size()) + QLatin1Char('\n') +
                                   arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(recorded("pwd"), dir + QLatin1Char('\n'));
    QVERIFY(d.isVisible());
    // Unlike the converter, jexegen leaves the dialog open and opens no results window.
    QVERIFY(!ResultsWindow::instance());

    // The console's own command line is xterm, started with -iconic, minimised. Its last three
    // words are /bin/sh, -c and the command exactly as the dialog shows it.
    const QStringList console = commandLineOf(m_consoles.constLast());
    QCOMPARE(QFileInfo(console.value(0)).fileName(), QStringLiteral("xterm"));
    QVERIFY2(console.contains(QStringLiteral("-iconic")), qPrintable(console.join(u' ')));
    QCOMPARE(console.mid(console.size() - 3),
             (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), d.command()}));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("pwned"))));
}

// The dialog stays open after Compile, so that another executable can be
// made with other fields.
void TestClassConvert::makeExeStaysOpenForMore()
{
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    QDir::setCurrent(dir);
    ExecutableDialog d(dir + QStringLiteral("/Hello.java"), kitSettings());
    d.show();
    compile(&d);
    CHILD_OR_FAIL(output, QLineEdit, &d, QStringLiteral("Text2"));
    // A second Compile from the same dialog uses a different output name.
    output->setText(QStringLiteral("Other.exe"));
    compile(&d);
    // The record holds only the second run, because compile() deletes it first.
    QCOMPARE(recorded("args"), QStringLiteral("3\n/OUT:Other.exe\n/MAIN:Hello\nHello.class\n"));
    // Each Compile opened a console of its own.
    QCOMPARE(m_consoles.size(), 2);
    QVERIFY(d.isVisible());
}

// Under a window manager the console comes up minimised.
void TestClassConvert::makeExeConsoleIsMinimised()
{
    // WM_STATE is set by a window manager, so one is started for this check.
    testing::WindowManager wm;
    QVERIFY(wm.start());
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    QDir::setCurrent(dir);
    ExecutableDialog d(dir + QStringLiteral("/Hello.java"), kitSettings());
    d.show();
    compile(&d);
    desktop::WindowId window = 0;
    // Polls until the console process has mapped a window with the console title.
    QTRY_VERIFY_WITH_TIMEOUT((window = desktop::processWindowTitled(
                                  m_consoles.constLast(), ExecutableDialog::consoleTitle())),
                             Long);
    QProcess xprop;
    // xprop prints the window's WM_STATE. "Iconic" means the window is minimised.
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
    QVERIFY(xprop.waitForFinished(10000));
    const QString state = QString::fromUtf8(xprop.readAllStandardOutput());
    QVERIFY2(state.contains(QStringLiteral("Iconic")), qPrintable(state));
}

void TestClassConvert::makeExeWithoutTool_data()
{
    // "KIT" is replaced by a freshly made empty directory. The second row's directory does not
    // exist.
    QTest::addColumn<QString>("kitPath"); // KIT: a kit directory without jexegen
    QTest::newRow("kit without the tool") << "KIT/";
    QTest::newRow("missing kit directory") << "/nonexistent kit/";
}

// A kit without jexegen: a message naming it, and nothing started.
void TestClassConvert::makeExeWithoutTool()
{
    QFETCH(QString, kitPath);
    kitPath.replace(QStringLiteral("KIT"), m_fx.makeDir(QStringLiteral("empty kit")));
    // Changes the shared kit settings for this test only; init sets MSDKPath again before the next
    // test.
    kitSettings().MSDKPath = kitPath;
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    QDir::setCurrent(dir);
    ExecutableDialog d(dir + QStringLiteral("/Hello.java"), kitSettings());
    d.show();
    CHILD_OR_FAIL(button, QPushButton, &d, QStringLiteral("Command2"));
    const qint64 before = ToolTaskId;
    QString message;
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &message)});
    button->click();
    // The message names the full tool path, the kit path followed by "jexegen".
    QCOMPARE(message, QStringLiteral("The program %1jexegen could not be started.").arg(kitPath));
    QCOMPARE(ToolTaskId, before);
    // No console window appeared, and no task id was issued.
    QCOMPARE(windowsTitled(ExecutableDialog::consoleTitle()), 0);
    QVERIFY(d.isVisible());
}

void TestClassConvert::makeExeBrowse_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    // The output field may take a file that does not exist yet; the main class field requires an
    // existing one.
    QTest::addColumn<bool>("takesNewName"); // the file is one the tool writes
    QTest::newRow("main class") << "Command3"
                                << "Text1" << false;
    QTest::newRow("output file") << "Command1"
                                 << "Text2" << true;
}

// The chosen full path goes into the field; Cancel leaves it. The output
// file may be a name that does not exist yet; the main class, which is read,
// must exist: the picker refuses a missing one and stays open.
void TestClassConvert::makeExeBrowse()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(bool, takesNewName);
    const QString dir = m_fx.makeDir(QStringLiteral("other dir"));
    const QString path = dir + QStringLiteral("/Main.class");
    QVERIFY(writeBytes(path, "x"));
    // The document lies in the scratch root, while the picked files are in "other dir".
    ExecutableDialog d(m_fx.root->filePath(QStringLiteral("Hello.java")), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &d, button);
    const QString before = textOf(&d, field);

    // Cancel leaves the field as it was.
    testing::answerModals({testing::fileDialog(QString())});
    browse->click();
    QCOMPARE(textOf(&d, field), before);

    // An existing file is accepted by both pickers, and its full path fills the field.
    testing::answerModals({testing::fileDialog(path)});
    browse->click();
    QCOMPARE(textOf(&d, field), path);

    // Fresh.exe does not exist.
    const QString fresh = dir + QStringLiteral("/Fresh.exe");
    QString refusal;
    bool stayedOpen = false;
    // For the main class, the picker's accept shows a refusal and the picker stays open, so the
    // handler dismisses it to let the click return. For the output file the picker just closes.
    testing::answerModals({[&](QWidget *w) {
        // The refusal runs modally inside the picker's accept.
        if (!takesNewName)
            testing::answerModals({testing::messageBox(QMessageBox::Ok, &refusal)});
        testing::fileDialog(fresh)(w);
        stayedOpen = w->isVisible();
        if (stayedOpen)
            testing::dismissModal(w);
    }});
    browse->click();
    QCOMPARE(stayedOpen, !takesNewName);
    // The output field takes the new name, while the main class field keeps the earlier path.
    QCOMPARE(textOf(&d, field), takesNewName ? fresh : path);
    QCOMPARE(refusal.isEmpty(), takesNewName);
    // Choosing an output name creates no file.
    QVERIFY(!QFile::exists(fresh));
}

// QTEST_MAIN creates a QApplication, which the dialogs and widgets need.
QTEST_MAIN(TestClassConvert)
#include "tst_classconvert.moc"
