// SPDX-License-Identifier: MIT
// The class viewer and the disassembler as windows: their controls, the
// fields they take from a path, the help label, the Browse buttons, and
// their runs across real processes (a stand-in classvue, the real javap).
#include "pickercloser.h"
#include "toolstest.h"

#include "platform/desktop/process.h"
#include "platform/desktop/x11windows.h"
#include "tools/classviewers.h"
#include "tools/core/kitsettings.h"
#include "tools/core/shellquote.h"
#include "tools/resultswindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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

// A file dialog answer that remembers the dialog's title and filters.
testing::Answer chooseFile(const QString &path, QString *title, QString *filters)
{
    // The returned answer copies the path and the two result pointers, so the caller's strings
    // must outlive the click that opens the dialog. The title and filters are recorded only when
    // the widget is a QFileDialog; the choice itself is then left to testing::fileDialog(path).
    return [=](QWidget *w) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            *title = dialog->windowTitle();
            *filters = dialog->nameFilters().join(QStringLiteral(";;"));
        }
        testing::fileDialog(path)(w);
    };
}

// Clicks OK once the dialog runs modally; returns the dialog's result.
int okModally(QDialog *dialog)
{
    // A zero-delay timer fires only once the event loop runs, and here that loop is the one exec()
    // starts, so the click lands on the open modal dialog. Without an OK button the dialog is
    // rejected so that exec() still returns. Giving the dialog as context cancels the timer if the
    // dialog goes first.
    QTimer::singleShot(0, dialog, [dialog] {
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Command1")))
            ok->click();
        else
            dialog->reject();
    });
    // Returns QDialog::Accepted or Rejected, whichever OK or the fallback reject produced.
    return dialog->exec();
}

// A stand-in classvue: records its working directory and arguments beside
// itself and, unless told not to, writes the report for the class file it
// was given as classvue does; told to fail, it says why on standard error
// and exits with status 3.
const QByteArray StandInClassVue = "d=$(dirname \"$0\")\n"
                                   "pwd > \"$d/pwd\"\n"
                                   "printf '%s\\n' \"$#\" \"$@\" > \"$d/args\"\n"
                                   "for a; do last=$a; done\n"
                                   "[ -e \"$d/no-report\" ] || printf 'report of %s\\n' "
                                   "\"${last##*/}\" > \"${last%.class}.CVue\"\n"
                                   "[ -e \"$d/fail\" ] || exit 0\n"
                                   "echo \"classvue: ${last##*/} is no class file\" >&2\n"
                                   "exit 3\n";

} // namespace

class TestClassviewers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewerControls();
    void viewerHelpLabel_data();
    void viewerHelpLabel();
    void viewerBrowse_data();
    void viewerBrowse();
    void viewerNoClassFile_data();
    void viewerNoClassFile();
    void viewerRun_data();
    void viewerRun();

    void disassemblerControls();
    void disassemblerOpening_data();
    void disassemblerOpening();
    void disassemblerBrowseClass();
    void disassemblerBrowseClassPath();
    void disassemblerRealJavap_data();
    void disassemblerRealJavap();
    void disassemblerUntitled();

private:
    ToolFixture m_fx;

    // Same as in the command tests, but against the fixture's root, which is new for each test
    // because init calls setUp again.
    QString expand(QString text) const
    {
        return text.replace(QStringLiteral("ROOT"), m_fx.root->path());
    }
};

// The dialogs need a display and the registered server. If either check fails, QtTest skips every
// test in the class.
void TestClassviewers::initTestCase()
{
    QVERIFY(desktop::displayAvailable());
    QVERIFY(registerServer());
}

void TestClassviewers::init()
{
    QVERIFY(m_fx.setUp());
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/classvue"), StandInClassVue));
    // The trailing slash matters because the command is the kit path followed directly by
    // "classvue".
    kitSettings().MSDKPath = m_fx.kit + QLatin1Char('/');
}

// Runs after each test, whether it passed or failed, so files from a failed row do not leak into
// the next one.
void TestClassviewers::cleanup()
{
    m_fx.tearDown();
}

void TestClassviewers::viewerControls()
{
    ClassViewerDialog dlg(QStringLiteral("/src/Hello.java"), kitSettings());

    // Caption i belongs to the check box named Check1(i), and the loop relies on that order.
    const QStringList captions = {QStringLiteral("Display D1 Level Only"),
                                  QStringLiteral("Display D1,D2,D3 Only"),
                                  QStringLiteral("Suppress Display Constant Pooling"),
                                  QStringLiteral("Display in table form"),
                                  QStringLiteral("Generate informal Virtual Machine Asem Lang"),
                                  QStringLiteral("Display output sent to file. (CVUE)"),
                                  QStringLiteral("Quiet Mode")};
    for (int i = 0; i < captions.size(); ++i) {
        CHILD_OR_FAIL(box, QCheckBox, &dlg, QStringLiteral("Check1(%1)").arg(i));
        QCOMPARE(box->text(), captions[i]);
        // Only index 5, the report-file box, starts partially checked and disabled. All the others
        // start unchecked and enabled.
        QCOMPARE(box->checkState(), i == 5 ? Qt::PartiallyChecked : Qt::Unchecked);
        QCOMPARE(box->isEnabled(), i != 5);
    }
    QCOMPARE(textOf(&dlg, QStringLiteral("Label1")), QStringLiteral("Class Filename"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command3")), QStringLiteral("Browse"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command1")), QStringLiteral("OK"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command2")), QStringLiteral("Cancel/Exit"));
    CHILD_OR_FAIL(directory, QLineEdit, &dlg, QStringLiteral("Text3"));
    QVERIFY(!directory->isEnabled());
    CHILD_OR_FAIL(report, QPlainTextEdit, &dlg, QStringLiteral("RT1"));
    QVERIFY(report->toPlainText().isEmpty());
    QVERIFY(dlg.findChild<QProgressBar *>(QStringLiteral("ProgressBar1")));

    // Nothing is filled from the document; the scratch fields lie beyond the
    // right edge.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1")), QString());
    QCOMPARE(directory->text(), QString());
    // These scratch controls exist but sit at or beyond the dialog's width, so they are off the
    // visible area to the right.
    for (const char *name : {"Text4", "Text5", "Text2", "Command4"}) {
        CHILD_OR_FAIL(w, QWidget, &dlg, QString::fromLatin1(name));
        QVERIFY2(w->x() >= dlg.width(), name);
    }
    // Before any file is chosen, Text2 holds only the quoted program path and " /v /CVue ", ending
    // in a blank where the file will go.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text2")),
             shellQuote(m_fx.kit + QStringLiteral("/classvue")) + QStringLiteral(" /v /CVue "));
}

// The word KEEP in the shown column means the label must still read "before", the text the test
// puts there first.
void TestClassviewers::viewerHelpLabel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown"); // KEEP: the label keeps its text
    QTest::newRow("first switch") << "Check1(0)"
                                  << "Overview information";
    QTest::newRow("second switch")
        << "Check1(1)"
        << "D1--Overview information , D2--Methods, Fields, and Classes, D3--Root Data Structures";
    QTest::newRow("constant pool") << "Check1(2)"
                                   << "Suppress display of constant pooling.";
    QTest::newRow("tables") << "Check1(3)"
                            << "Display items in a table form";
    QTest::newRow("assembly") << "Check1(4)"
                              << "Generate informal Virtual Machine Assembley Language.";
    // Hovering the greyed report box leaves the label alone.
    QTest::newRow("greyed report switch") << "Check1(5)"
                                          << "KEEP";
    QTest::newRow("quiet") << "Check1(6)"
                           << "Suppress copyright banner.";
    QTest::newRow("class file name")
        << "Text1"
        << "Enter the name and path(if not in current directory) of the Java .Class file to view.";
    QTest::newRow("browse") << "Command3"
                            << "Find the class file";
    QTest::newRow("ok") << "Command1"
                        << "View the classes";
    QTest::newRow("cancel") << "Command2"
                            << "Close this form and cancel settings";
    // Hovering the help label itself shows the first switch's help text.
    QTest::newRow("the help label itself") << "Label2"
                                           << "Overview information";
    // An empty control means the test hovers a bare spot of the dialog, which must also leave the
    // label alone.
    QTest::newRow("background") << ""
                                << "KEEP";
}

void TestClassviewers::viewerHelpLabel()
{
    QFETCH(QString, control);
    QFETCH(QString, shown);
    ClassViewerDialog dlg(QString(), kitSettings());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CHILD_OR_FAIL(label, QLabel, &dlg, QStringLiteral("Label2"));
    // A known text goes in first so that a hover which updates nothing is told apart from one that
    // writes the expected text.
    label->setText(QStringLiteral("before"));
    if (control.isEmpty()) {
        // A point of the dialog with no control under it.
        const QPoint empty(dlg.width() - 4, 190);
        QVERIFY(!dlg.childAt(empty));
        hover(&dlg, empty);
    } else {
        CHILD_OR_FAIL(w, QWidget, &dlg, control);
        hover(w);
    }
    QCOMPARE(label->text(), shown == QLatin1String("KEEP") ? QStringLiteral("before") : shown);
}

void TestClassviewers::viewerBrowse_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "work"
                           << "Hello.class";
    QTest::newRow("blanks and shell characters") << "it's; $(touch pwned) `touch pwned`"
                                                 << "a b.class";
    // An empty file leaves the path empty, and an empty answer makes the file dialog act as
    // cancelled.
    QTest::newRow("cancelled") << ""
                               << "";
}

void TestClassviewers::viewerBrowse()
{
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QString path;
    if (!file.isEmpty()) {
        path = m_fx.makeDir(directory) + QLatin1Char('/') + file;
        QVERIFY(writeBytes(path, "x"));
    }
    ClassViewerDialog dlg(QString(), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &dlg, QStringLiteral("Command3"));
    QString title, filters;
    // The answer is queued before the click because the click opens a modal dialog that would
    // otherwise block the test.
    testing::answerModals({chooseFile(path, &title, &filters)});
    browse->click();
    QCOMPARE(title, QStringLiteral("Class Files"));
    // The viewer's dialog must offer no class-file filter, unlike the disassembler's
    // "Classes(*.class)" filters checked further down.
    QVERIFY2(!filters.contains(QStringLiteral("class")), qPrintable(filters));
    // After a real choice, the directory carries a trailing slash; after a cancel every field
    // stays empty, as the dialog started.
    const QString dir =
        file.isEmpty() ? QString() : m_fx.root->filePath(directory) + QLatin1Char('/');
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1")), file);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text3")), dir);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text4")), dir);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text5")), dir);
    // Browse also rewrites Text2: the program prefix followed by the directory and file joined and
    // quoted as one word.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text2")),
             shellQuote(m_fx.kit + QStringLiteral("/classvue")) + QStringLiteral(" /v /CVue ") +
                 shellQuote(dir + file));
}

void TestClassviewers::viewerNoClassFile_data()
{
    // ROOT: the test's directory, also the current directory.
    QTest::addColumn<QString>("typed");
    // A missing name must point at Browse. A bare or relative name is named as resolved against
    // the current directory, an absolute path appears in double quotes, and a typed directory is
    // refused as well.
    QTest::addColumn<QString>("named"); // what the message must name
    QTest::newRow("nothing typed") << ""
                                   << "Browse";
    QTest::newRow("name not in the current directory") << "Hello.class"
                                                       << "ROOT/Hello.class";
    QTest::newRow("relative path to nothing") << "work/Gone.class"
                                              << "ROOT/work/Gone.class";
    QTest::newRow("absolute path to nothing") << "ROOT/work/Gone.class"
                                              << "\"ROOT/work/Gone.class\"";
    QTest::newRow("a directory") << "work"
                                 << "ROOT/work";
}

// OK with no existing class file to view runs nothing and says what it
// looked for.
void TestClassviewers::viewerNoClassFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, named);
    m_fx.makeDir(QStringLiteral("work"));
    ClassViewerDialog dlg(QString(), kitSettings());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CHILD_OR_FAIL(ok, QPushButton, &dlg, QStringLiteral("Command1"));
    CHILD_OR_FAIL(name, QLineEdit, &dlg, QStringLiteral("Text1"));
    name->setText(expand(typed));
    QString text, title;
    // The message box is answered with Ok, and its text and title are kept for the checks below.
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &text, &title)});
    ok->click();
    QCOMPARE(title, QStringLiteral("Corvane"));
    QVERIFY2(text.contains(expand(named)), qPrintable(text));
    // The dialog stays open after the message so that the name can be corrected.
    QVERIFY(dlg.isVisible());
    QVERIFY(!QFile::exists(m_fx.kit + QStringLiteral("/args")));
    // No window with this title may exist; it is the same title viewerRun waits to go away after a
    // run.
    QCOMPARE(windowsTitled(QStringLiteral("temp1")), 0);
}

void TestClassviewers::viewerRun_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    // How the class file is given: "browse", or typed as an "absolute"
    // path, a path "relative" to the current directory or a "bare" name in
    // it.
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("writesReport");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("kitExists");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("ending"); // how classvue ended; "" when it succeeded
    QTest::newRow("report written") << "work"
                                    << "Hello.class"
                                    << "browse" << true << false << true << false << "";
    QTest::newRow("report written, quiet") << "work"
                                           << "Hello.class"
                                           << "browse" << true << true << true << false << "";
    QTest::newRow("blanks and shell characters")
        << "it's; $(touch pwned) `touch pwned`"
        << "a b.class"
        << "browse" << true << false << true << false << "";
    QTest::newRow("no report") << "work"
                               << "Hello.class"
                               << "browse" << false << false << true << false << "";
    QTest::newRow("typed absolute path") << "work"
                                         << "Hello.class"
                                         << "absolute" << true << false << true << false << "";
    QTest::newRow("typed relative path with shell characters")
        << "it's; $(touch pwned) `touch pwned`"
        << "a b.class"
        << "relative" << true << false << true << false << "";
    QTest::newRow("typed name in the current directory")
        << "work"
        << "Hello.class"
        << "bare" << true << false << true << false << "";
    // A failing classvue that writes no report must be named with its exit status 3 and must still
    // report "Not found".
    QTest::newRow("classvue fails, no report")
        << "work"
        << "Hello.class"
        << "browse" << false << false << true << true << "— exit status 3 after ";
    QTest::newRow("classvue fails after writing a report")
        << "work"
        << "Hello.class"
        << "absolute" << true << false << true << true << "— exit status 3 after ";
    // A kit directory that does not exist means sh cannot find the program and ends with status
    // 127, the shell's status for a command not found.
    QTest::newRow("kit directory that does not exist")
        << "work"
        << "Hello.class"
        << "browse" << false << false << false << false << "— exit status 127 after ";
}

// The dialog stays open, classvue ran in the class file's directory with the
// class file as one argument, and the text pane shows its report; without a
// report the pane keeps its text and the message says so. A classvue that
// failed is named with how it ended.
void TestClassviewers::viewerRun()
{
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QFETCH(QString, given);
    QFETCH(bool, writesReport);
    QFETCH(bool, quiet);
    QFETCH(bool, kitExists);
    QFETCH(bool, fails);
    QFETCH(QString, ending);
    if (!kitExists)
        kitSettings().MSDKPath =
            m_fx.root->filePath(QStringLiteral("no such kit")) + QLatin1Char('/');
    const QString dir = m_fx.makeDir(directory);
    const QString classFile = dir + QLatin1Char('/') + file;
    QVERIFY(writeBytes(classFile, "\xca\xfe\xba\xbe"));
    if (!writesReport)
        QVERIFY(writeBytes(m_fx.kit + QStringLiteral("/no-report"), ""));
    if (fails)
        QVERIFY(writeBytes(m_fx.kit + QStringLiteral("/fail"), ""));
    const QString report = classFile.chopped(6) + QStringLiteral(".CVue");

    ClassViewerDialog dlg(QString(), kitSettings());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    CHILD_OR_FAIL(browse, QPushButton, &dlg, QStringLiteral("Command3"));
    CHILD_OR_FAIL(ok, QPushButton, &dlg, QStringLiteral("Command1"));
    CHILD_OR_FAIL(quietBox, QCheckBox, &dlg, QStringLiteral("Check1(6)"));
    CHILD_OR_FAIL(pane, QPlainTextEdit, &dlg, QStringLiteral("RT1"));
    CHILD_OR_FAIL(name, QLineEdit, &dlg, QStringLiteral("Text1"));
    if (given == QLatin1String("browse")) {
        testing::answerModals({testing::fileDialog(classFile)});
        browse->click();
        QCOMPARE(name->text(), file);
    } else if (given == QLatin1String("absolute")) {
        name->setText(classFile);
    } else if (given == QLatin1String("relative")) {
        name->setText(directory + QLatin1Char('/') + file);
    } else {
        // A bare name resolves only against the current directory, so the test moves there first.
        QDir::setCurrent(dir);
        name->setText(file);
    }
    quietBox->setChecked(quiet);
    // Seeding the pane shows whether a run without a report leaves it untouched.
    pane->setPlainText(QStringLiteral("earlier report"));

    QString text;
    // The message box comes only after classvue finishes, so the answer waits the Long timeout.
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &text)}, Long);
    ok->click();
    // The text is filled in only when the queued answer meets the message box, and QTRY spins the
    // event loop until then.
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), Long);
    QVERIFY(dlg.isVisible());
    // A typed name is split as Browse splits a chosen file.
    QCOMPARE(name->text(), file);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text3")), dir + QLatin1Char('/'));

    QStringList args = {QStringLiteral("/v"), QStringLiteral("/CVue")};
    if (quiet)
        args << QStringLiteral("/q");
    args << classFile;
    if (kitExists) {
        QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/args"))),
                 QString::number(args.size()) + QLatin1Char('\n') + args.join(QLatin1Char('\n')) +
                     QLatin1Char('\n'));
        // pwd proves that classvue ran in the class file's directory, not in the current one.
        QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/pwd"))),
                 dir + QLatin1Char('\n'));
    } else {
        QVERIFY(!QFile::exists(m_fx.kit + QStringLiteral("/args")));
    }
    // Every message, whether the run succeeded or failed, starts with "Finished ", a line break,
    // the report path and another line break.
    const QString start = QStringLiteral("Finished \n") + report + QLatin1Char('\n');
    // The exact text is pinned only for a clean success with a report. The other cases are checked
    // by the pieces they must and must not contain.
    if (writesReport && ending.isEmpty())
        QCOMPARE(text, start + QStringLiteral("Created"));
    QVERIFY2(text.startsWith(start), qPrintable(text));
    if (writesReport) {
        QVERIFY2(text.contains(QStringLiteral("Created")), qPrintable(text));
        QCOMPARE(pane->toPlainText(), QStringLiteral("report of %1\n").arg(file));
    } else {
        QVERIFY2(text.contains(QStringLiteral("Not found")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Created")), qPrintable(text));
        QCOMPARE(pane->toPlainText(), QStringLiteral("earlier report"));
    }
    if (ending.isEmpty())
        QVERIFY2(!text.contains(QStringLiteral("exit status")), qPrintable(text));
    else
        QVERIFY2(text.contains(QStringLiteral("classvue ") + ending), qPrintable(text));
    // The report is classvue's answer: its console output is not captured.
    QVERIFY(!ResultsWindow::instance());
    // OK is enabled again once the run has ended.
    QVERIFY(ok->isEnabled());
    // The quoting is checked in both the class file's directory and the root, where a stray touch
    // could land.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("pwned"))));
    // The window titled "Finished - temp1" must close on its own within the Long timeout.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 0, Long);
}

void TestClassviewers::disassemblerControls()
{
    DisassemblerDialog dlg(QStringLiteral("/src/Hello.java"), kitSettings());
    // Only Classpath and Verbose start checked, matching the command rows, which show -classpath
    // and -v with no other switch.
    const QList<std::tuple<QString, bool>> boxes = {
        {QStringLiteral("Print: Private and Public Methods"), false},
        {QStringLiteral("Print: Actual Compiled ByteCodes"), false},
        {QStringLiteral("Classpath"), true},
        {QStringLiteral("Create C header Info"), false},
        {QStringLiteral("Verbose"), true},
        {QStringLiteral("Verify"), false},
        {QStringLiteral("Version Info."), false}};
    for (int i = 0; i < boxes.size(); ++i) {
        CHILD_OR_FAIL(box, QCheckBox, &dlg, QStringLiteral("Check1(%1)").arg(i));
        QCOMPARE(box->text(), std::get<0>(boxes[i]));
        QCOMPARE(box->isChecked(), std::get<1>(boxes[i]));
    }
    // The four switches stand in one row.
    for (int i = 4; i <= 6; ++i)
        QCOMPARE(child<QWidget>(&dlg, QStringLiteral("Check1(%1)").arg(i))->y(),
                 child<QWidget>(&dlg, QStringLiteral("Check1(3)"))->y());
    QCOMPARE(textOf(&dlg, QStringLiteral("Label1")), QStringLiteral("Class Name"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command1")), QStringLiteral("OK"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command2")), QStringLiteral("Cancel/Exit"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Command5")), QStringLiteral("Create Text"));
    // Unlike the viewer, the disassembler has no help label.
    QVERIFY(!dlg.findChild<QLabel *>(QStringLiteral("Label2")));
    // Even "Create Text", Command5, lies beyond the right edge with the scratch fields.
    for (const char *name :
         {"Text2", "Text3", "Text4(0)", "Text4(1)", "Text4(2)", "Text5", "Text6", "Command5"}) {
        CHILD_OR_FAIL(w, QWidget, &dlg, QString::fromLatin1(name));
        QVERIFY2(w->x() >= dlg.width(), name);
    }
}

void TestClassviewers::disassemblerOpening_data()
{
    // ROOT: the test's directory, where the named files exist; OUT: the
    // output file.
    QTest::addColumn<QString>("document");
    // The library is the class library setting, JSDKClsPath, and it always leads the class path.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("classPath");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("command");

    QTest::newRow("source") << "ROOT/work/Hello.java"
                            << "/jdk/lib/classes.zip"
                            << "Hello"
                            << "/jdk/lib/classes.zip:ROOT/work"
                            << "ROOT/work/"
                            << "javap -classpath /jdk/lib/classes.zip:ROOT/work -v Hello >OUT";
    QTest::newRow("blanks and shell characters")
        << "ROOT/it's; $(touch pwned)/a b.java"
        << "/jdk/lib/classes.zip"
        << "a b"
        << "/jdk/lib/classes.zip:ROOT/it's; $(touch pwned)"
        << "ROOT/it's; $(touch pwned)/"
        << "javap -classpath '/jdk/lib/classes.zip:ROOT/it'\\''s; $(touch pwned)' -v 'a b' >OUT";
    QTest::newRow("no class library") << "ROOT/work/Hello.java"
                                      << ""
                                      << "Hello"
                                      << ":ROOT/work"
                                      << "ROOT/work/"
                                      << "javap -classpath :ROOT/work -v Hello >OUT";
    // A name without an extension gives an empty class name, which leaves two blanks between -v
    // and the >.
    QTest::newRow("name without an extension") << "ROOT/work/Hello"
                                               << "/jdk/lib/classes.zip"
                                               << ""
                                               << "/jdk/lib/classes.zip:ROOT/work"
                                               << "ROOT/work/"
                                               << "javap -classpath /jdk/lib/classes.zip:ROOT/work "
                                                  "-v  >OUT";
    // Without a directory the class path still starts with the class library.
    QTest::newRow("untitled document") << "Untitled"
                                       << "/jdk/lib/classes.zip"
                                       << ""
                                       << "/jdk/lib/classes.zip:"
                                       << ""
                                       << "javap -classpath /jdk/lib/classes.zip: -v  >OUT";
    // With neither a library nor a directory, the class path is a lone colon.
    QTest::newRow("untitled document, no class library") << "Untitled"
                                                         << ""
                                                         << ""
                                                         << ":"
                                                         << ""
                                                         << "javap -classpath : -v  >OUT";
}

void TestClassviewers::disassemblerOpening()
{
    QFETCH(QString, document);
    QFETCH(QString, library);
    QFETCH(QString, className);
    QFETCH(QString, classPath);
    QFETCH(QString, directory);
    QFETCH(QString, command);
    document = expand(document);
    // Only an expanded real path is written. "Untitled" stays a name with no file behind it.
    if (document.startsWith(QLatin1Char('/')))
        QVERIFY(writeBytes(document, "class Hello {}\n"));
    // The setting is changed before the dialog is built, since the dialog takes its fields from it
    // on construction.
    kitSettings().JSDKClsPath = library;
    DisassemblerDialog dlg(document, kitSettings());
    QCOMPARE(textOf(&dlg, QStringLiteral("Text2")), document);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(0)")), className);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(1)")), expand(classPath));
    QCOMPARE(textOf(&dlg, QStringLiteral("Text5")), expand(directory));
    // OUT becomes the app's output file, quoted the way the command quotes it.
    command = expand(command).replace(QStringLiteral("OUT"), shellQuote(m_fx.app->outputFile()));
    QCOMPARE(textOf(&dlg, QStringLiteral("Text3")), command);
}

void TestClassviewers::disassemblerBrowseClass()
{
    kitSettings().JSDKClsPath = QStringLiteral("/jdk/lib/classes.zip");
    const QString work = m_fx.makeDir(QStringLiteral("work"));
    QVERIFY(writeBytes(work + QStringLiteral("/Hello.java"), "class Hello {}\n"));
    const QString classes = m_fx.makeDir(QStringLiteral("my classes"));
    QVERIFY(writeBytes(classes + QStringLiteral("/Other.class"), "x"));
    DisassemblerDialog dlg(work + QStringLiteral("/Hello.java"), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &dlg, QStringLiteral("Command3"));

    // Cancel leaves everything as it was.
    testing::answerModals({testing::fileDialog(QString())});
    browse->click();
    // After the cancel, the class path still has its opening value: the library, a colon and the
    // document's directory.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(1)")),
             QStringLiteral("/jdk/lib/classes.zip:") + work);

    QString title, filters;
    testing::answerModals({chooseFile(classes + QStringLiteral("/Other.class"), &title, &filters)});
    browse->click();
    QCOMPARE(title, QStringLiteral("Classes"));
    QCOMPARE(filters, QStringLiteral("Classes(*.class);;ALL (*.*)"));
    // Choosing a class file replaces the document path and takes the class name from the file name
    // without .class.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text2")), classes + QStringLiteral("/Other.class"));
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(0)")), QStringLiteral("Other"));
    // The class path is the class file's directory alone.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(1)")), classes + QLatin1Char('/'));
    QCOMPARE(textOf(&dlg, QStringLiteral("Text5")), classes + QLatin1Char('/'));
    QCOMPARE(textOf(&dlg, QStringLiteral("Text3")),
             QStringLiteral("javap -classpath ") + shellQuote(classes + QLatin1Char('/')) +
                 QStringLiteral(" -v Other >") + shellQuote(m_fx.app->outputFile()));
}

// The server's directory picker starts in the current directory; closing it
// gives that directory back, which joins the class library.
void TestClassviewers::disassemblerBrowseClassPath()
{
    // The setting is made so the check below can show the library joined in front of the picked
    // directory.
    kitSettings().JSDKClsPath = QStringLiteral("/jdk/lib/classes.zip");
    const QString current = m_fx.makeDir(QStringLiteral("current dir"));
    // The picker starts in the current directory, so the test makes that a known directory with a
    // blank in its name.
    QDir::setCurrent(current);
    DisassemblerDialog dlg(QStringLiteral("Untitled"), kitSettings());
    CHILD_OR_FAIL(browse, QPushButton, &dlg, QStringLiteral("Command4"));
    // The closer is armed before the click, since the click waits until the picker titled
    // ClassPath is closed.
    testing::PickerCloser closer(QStringLiteral("ClassPath"));
    browse->click();
    QVERIFY(closer.closed());
    // The picked directory comes back without a trailing slash and is joined to the library with a
    // colon.
    QCOMPARE(textOf(&dlg, QStringLiteral("Text4(2)")), current);
    QCOMPARE(textOf(&dlg, QStringLiteral("Text1(1)")),
             QStringLiteral("/jdk/lib/classes.zip:") + current);
    QVERIFY(textOf(&dlg, QStringLiteral("Text3"))
                .contains(QStringLiteral(" -classpath ") +
                          shellQuote(QStringLiteral("/jdk/lib/classes.zip:") + current) +
                          QStringLiteral(" -v")));
}

void TestClassviewers::disassemblerRealJavap_data()
{
    QTest::addColumn<QString>("directory");
    QTest::newRow("plain") << "work";
    // The trailing " -x" would turn into a separate javap option if the class path were split at
    // blanks.
    QTest::newRow("blanks and shell characters") << "it's; $(touch pwned) `touch pwned` -x";
}

// A compiled Hello, the real javap: the dialog closes and Results shows the
// verbose listing with the class's constant pool.
void TestClassviewers::disassemblerRealJavap()
{
    QFETCH(QString, directory);
    // Both javac and javap must be on PATH; the test fails rather than skips when they are not.
    const QString javac = desktop::findProgram(QStringLiteral("javac"));
    QVERIFY(!javac.isEmpty());
    QVERIFY(!desktop::findProgram(QStringLiteral("javap")).isEmpty());
    const QString dir = m_fx.makeDir(directory);
    const QString source = dir + QStringLiteral("/Hello.java");
    QVERIFY(writeBytes(source, "public class Hello {\n"
                               "    public static void main(String[] args) {\n"
                               "        System.out.println(\"hi\");\n"
                               "    }\n"
                               "}\n"));
    QProcess compile;
    compile.setWorkingDirectory(dir);
    compile.start(javac, {QStringLiteral("Hello.java")});
    // Two minutes for javac, which can start slowly.
    QVERIFY(compile.waitForFinished(120000));
    QCOMPARE(compile.exitCode(), 0);
    // Hello.class is what javap will find through the directory part of the class path.
    QVERIFY(QFile::exists(dir + QStringLiteral("/Hello.class")));

    kitSettings().JSDKClsPath = m_fx.root->filePath(QStringLiteral("lib/classes.zip"));
    DisassemblerDialog dlg(source, kitSettings());
    // OK runs javap and accepts the dialog. okModally returns only after exec() ends.
    QCOMPARE(okModally(&dlg), int(QDialog::Accepted));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    const QString shown = resultsText();
    // javap -v writes the constant pool and shows the string constant "hi" in a comment, so all
    // three texts appear only in a real verbose listing.
    QVERIFY2(shown.contains(QStringLiteral("Constant pool:")), qPrintable(shown.left(2000)));
    QVERIFY2(shown.contains(QStringLiteral("class Hello")), qPrintable(shown.left(2000)));
    QVERIFY2(shown.contains(QStringLiteral("// hi")), qPrintable(shown.left(2000)));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("pwned"))));
    // The run's window titled "Finished - temp1" must close within the Long timeout.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 0, Long);
}

// An untitled document has no directory: the run starts nothing and Results
// says why.
void TestClassviewers::disassemblerUntitled()
{
    DisassemblerDialog dlg(QStringLiteral("Untitled"), kitSettings());
    // OK still accepts the dialog even though nothing can run.
    QCOMPARE(okModally(&dlg), int(QDialog::Accepted));
    QVERIFY2(resultsText().contains(QStringLiteral("no directory")), qPrintable(resultsText()));
    // No window titled temp1 appears, which shows no run was started.
    QCOMPARE(windowsTitled(QStringLiteral("temp1")), 0);
}

QTEST_MAIN(TestClassviewers)
#include "tst_classviewers.moc"
