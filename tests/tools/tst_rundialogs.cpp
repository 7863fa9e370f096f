// SPDX-License-Identifier: MIT
// The three run dialogs as real windows and across real processes: their
// controls, colours and frames, the class taken from the document or a
// picked class file, the path pickers, and RUN with stand-in interpreters
// and with the real JDK in consoles (xterm) that stay open.
#include "hostilenames.h"
#include "pickercloser.h"
#include "toolstest.h"

#include "platform/desktop/process.h"
#include "platform/desktop/x11windows.h"
#include "tools/core/kitsettings.h"
#include "tools/rundialogs.h"
#include "tools/toolrunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace corvane;
using namespace toolstest;
using testing::textOf;

namespace {

// The colour the dialogs, every check box and every label must report as their window colour;
// windowsAndColours also compares it with a pixel grabbed from each visible check box, so a
// palette that is set but not painted still fails.
const QColor Teal(0, 128, 128);

// A stand-in interpreter: records its working directory and arguments beside
// itself under its own name, and counts its runs.
const QByteArray NamedRecordingTool = "d=$(dirname \"$0\"); t=$(basename \"$0\")\n"
                                      "pwd > \"$d/$t.pwd\"\n"
                                      "printf '%s\\n' \"$#\" \"$@\" > \"$d/$t.args\"\n"
                                      "echo run >> \"$d/$t.runs\"\n";

// What a name handed to sh would run if it escaped its quotes.
const QByteArray MarkerTool = "touch \"$(dirname \"$0\")/pwned\"\n";

// The names of the controls that play the same part in the dialogs.
struct Names
{
    // Object name of the line edit that holds the class file path. It is Text2 in both MSDK
    // dialogs and Text4 in JavaRunDialog, and the tests both read it and type into it.
    QString classFile;
    // Object name of the field showing the class name taken from the class file, such as Hello for
    // src/Hello.java.
    QString className;
    // Object name of the RUN button. Command1 in the MSDK dialogs is RUN, while in JavaRunDialog
    // Command1 is a Browse button and RUN is Command3.
    QString run;
    // Object name of the parked button that rebuilds the command from what is typed: Command7
    // ("Create String") in the MSDK dialogs, Command5 in JavaRunDialog.
    QString builder;
};

// Only the kind "JDKrun" gets its own names; every other kind, both MSDK dialogs included, falls
// through to the shared set, so "MSJDKRunWJView" yields Text2, Text1(0), Command1 and Command7.
Names namesOf(const QString &kind)
{
    // JavaRunDialog numbers its controls differently, so sharing the MSDK names would find the
    // wrong widgets, for instance a Browse button instead of RUN.
    if (kind == QLatin1String("JDKrun"))
        return {QStringLiteral("Text4"), QStringLiteral("Text1"), QStringLiteral("Command3"),
                QStringLiteral("Command5")};
    // Shared by MSDKRun and MSJDKRunWJView, whose layouts controls_data lists as identical apart
    // from the Text5 fields.
    return {QStringLiteral("Text2"), QStringLiteral("Text1(0)"), QStringLiteral("Command1"),
            QStringLiteral("Command7")};
}

// Maps a kind string to a dialog class; any kind not matched, "JDKrun" included, becomes a
// JavaRunDialog. Each dialog gets the shared kitSettings, so kit paths must be set before this
// call: classFromDocument compares the command right after construction with one built from the
// kit directory set in init.
std::unique_ptr<QDialog> makeRunDialog(const QString &kind, const QString &title)
{
    // The title passed here is the document path the dialog derives its class name and directories
    // from, or a bare title such as Untitled.
    if (kind == QLatin1String("MSJDKRun"))
        return std::make_unique<JviewRunDialog>(title, kitSettings());
    if (kind == QLatin1String("MSJDKRunWJView"))
        return std::make_unique<WjviewRunDialog>(title, kitSettings());
    // Fallback for "JDKrun" and for any other unmatched kind.
    return std::make_unique<JavaRunDialog>(title, kitSettings());
}

// Reads Text3, the field holding the built command line. windowsAndColours shows it parked outside
// the visible area in every dialog, so the tests read it rather than see it.
QString command(QWidget *dialog)
{
    // Qualified as ::command at call sites inside the test class because each _data column named
    // command would otherwise hide this function.
    return textOf(dialog, QStringLiteral("Text3"));
}

QStringList linesOf(const QString &path)
{
    return QString::fromUtf8(readBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Picks path in the open-file dialog once it is up (cancels it for an empty
// path), remembering its title and filter.
void answerFileDialog(QObject *context, const QString &path, QString *title, QString *filter)
{
    // Re-arms itself every 50 ms until the active modal widget is a QFileDialog. The answer must
    // be scheduled before the Browse click, because the click blocks inside the picker until it
    // closes. Tying the timer to context means no poll fires once that object is destroyed.
    QTimer::singleShot(50, context, [=] {
        // qobject_cast yields null both when no modal widget is up and when the modal widget is
        // some other kind of dialog, and either case simply polls again.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return answerFileDialog(context, path, title, filter);
        *title = dialog->windowTitle();
        *filter = dialog->nameFilters().join(QStringLiteral(";;"));
        // An empty path cancels the picker; its title and filter have already been recorded, so
        // the cancel case can still check them.
        if (path.isEmpty()) {
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        // The directory, the selection and, when the dialog exposes an edit named fileNameEdit,
        // its typed text all carry the same path before accept, so the dialog finds the file
        // whichever of these it reads.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(path);
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // Accepting hands the selection back to the Browse handler, which then fills the class
        // file field.
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

// Each test gets a fresh fixture from init and a PATH that starts with the marker program's
// directory, and cleanup undoes both. The tests drive the dialogs only through child widgets found
// by object name, and they check runs through the record files the recording script leaves next to
// itself.
class TestRunDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void windowsAndColours_data();
    void windowsAndColours();
    void classFromDocument_data();
    void classFromDocument();
    void controlsReachTheCommand_data();
    void controlsReachTheCommand();
    void browseClassFile_data();
    void browseClassFile();
    void browsePaths_data();
    void browsePaths();

    void consoleRun_data();
    void consoleRun();
    void windowedRunInCurrentDirectory();
    void noDirectoryToRunIn_data();
    void noDirectoryToRunIn();
    void missingInterpreter_data();
    void missingInterpreter();
    void runRebuildsFromTypedFields_data();
    void runRebuildsFromTypedFields();
    void runPressedRepeatedly();
    void classThatNeverEnds();
    void realJdk_data();
    void realJdk();

private:
    // Holds the test's root directory and the kit directory where the recording interpreters live;
    // it is set up in init and torn down in cleanup for every test.
    ToolFixture m_fx;
    // The PATH override is held through a pointer so that cleanup can end it before the fixture is
    // torn down.
    std::unique_ptr<testing::ScopedEnv> m_path;
    // Directory of the evil marker program. It is put first on PATH, so a bare word evil that
    // reaches a shell starts it.
    QString m_bin;

    // Creates the directory under the root and writes a one-line class into the named file there,
    // returning the file's full path; the dialogs only read its name and location.
    QString makeSource(const QString &dir, const QString &name);
    // True only when neither bin/pwned nor any file named pwned anywhere under the root exists.
    bool nothingEscaped() const;
};

// A display, the server registration and xterm on PATH are needed by every console test, so any of
// them missing fails the whole run at the start rather than test by test.
void TestRunDialogs::initTestCase()
{
    QVERIFY(desktop::displayAvailable());
    QVERIFY(registerServer());
    QVERIFY(!desktop::findProgram(QStringLiteral("xterm")).isEmpty());
}

// Fresh per test: the recording interpreters, the marker program, the PATH override and the kit
// paths, so no record file or setting carries over from one test to the next.
void TestRunDialogs::init()
{
    QVERIFY(m_fx.setUp());
    // One script copied under three names. Because it names its record files after itself, a jview
    // run writes jview.args and a java run writes java.args, so each test knows which interpreter
    // the dialog picked.
    for (const char *tool : {"jview", "wjview", "java"})
        QVERIFY(writeScript(m_fx.kit + QLatin1Char('/') + QLatin1String(tool), NamedRecordingTool));
    // A program a hostile name would start if it reached sh unquoted.
    m_bin = m_fx.makeDir(QStringLiteral("bin"));
    // Placed in its own bin directory, away from the kit and the source directories, so that any
    // pwned file can be traced back to this program.
    QVERIFY(writeScript(m_bin + QStringLiteral("/evil"), MarkerTool));
    // The ':' keeps the old PATH after bin, so every other program still resolves while evil
    // resolves to the marker script first.
    m_path = std::make_unique<testing::ScopedEnv>("PATH", (m_bin + QLatin1Char(':')).toUtf8() +
                                                              qgetenv("PATH"));
    // The trailing slash is part of the setting, and the expected commands are the kit directory,
    // '/', then the tool: with the kit at /tmp/r/kit, "KIT/java Hello" becomes /tmp/r/kit/java
    // Hello.
    kitSettings().MSDKPath = m_fx.kit + QLatin1Char('/');
    kitSettings().JSDKPath = m_fx.kit + QLatin1Char('/');
}

void TestRunDialogs::cleanup()
{
    // PATH is restored first, then the fixture removes its directories.
    m_path.reset();
    m_fx.tearDown();
}

QString TestRunDialogs::makeSource(const QString &dir, const QString &name)
{
    // makeDir returns the path of the directory it made under the root; the file name is added to
    // that.
    const QString path = m_fx.makeDir(dir) + QLatin1Char('/') + name;
    writeBytes(path, "class Hello {}\n");
    return path;
}

bool TestRunDialogs::nothingEscaped() const
{
    // The marker program writes bin/pwned; a name of the shared table
    // that reached sh would leave a file pwned where it ran.
    QDirIterator it(m_fx.root->path(), {QStringLiteral("pwned")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Both places must be clear: the marker program's own directory and a recursive search of the
    // whole root.
    return !QFile::exists(m_bin + QStringLiteral("/pwned")) && !it.hasNext();
}

// One row per dialog and control: the text property expected at start, and whether the control
// lies wholly inside the dialog.
void TestRunDialogs::controls_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // a field's text, a label's or a button's caption
    QTest::addColumn<bool>("visible");    // false: parked beyond the edge

    // Row names read like "MSJDKRun Command3", which keeps rows of the same control in different
    // dialogs apart.
    const auto add = [](const char *dialog, const char *name, const char *caption, bool visible) {
        QTest::addRow("%s %s", dialog, name)
            << QString::fromLatin1(dialog) << QString::fromLatin1(name)
            << QString::fromLatin1(caption) << visible;
    };
    // The two MSDK dialogs share every row in this loop; only the Text5 fields differ between
    // them.
    for (const char *d : {"MSJDKRun", "MSJDKRunWJView"}) {
        add(d, "Label1", "Class to RUN:", true);
        add(d, "Command3", "Browse", true);
        add(d, "Check1(0)", "Command Line Arguments for Class", true);
        add(d, "Text1(1)", "", true);
        add(d, "Check1(1)", "Append Path to ClassPath", true);
        add(d, "Text1(2)", "", true);
        add(d, "Command5", "Browse", true);
        add(d, "Check1(2)", "Insert Path (at Beginning of ClassPath)", true);
        add(d, "Text1(3)", "", true);
        add(d, "Command6", "Browse", true);
        add(d, "Check1(3)", "Verify all methods", true);
        add(d, "Check1(4)", "ClassPath", true);
        add(d, "Text1(4)", "", true);
        add(d, "Command4", "Browse", true);
        add(d, "Command1", "RUN", true);
        add(d, "Command2", "CANCEL", true);
        add(d, "Label2", " ", true);
        add(d, "Command7", "Create String", false);
        // Each scratch field of a pair starts with its own base name, for example Text6(0) holds
        // "Text6", the first five characters of its object name.
        for (const char *pair :
             {"Text6(0)", "Text6(1)", "Text7(0)", "Text7(1)", "Text8(0)", "Text8(1)"})
            add(d, pair, QByteArray(pair).left(5).constData(), false);
    }
    // Only the jview dialog has Text5 fields; the wjview dialog has none, which classFromDocument
    // asserts.
    add("MSJDKRun", "Text5(0)", "", false);
    add("MSJDKRun", "Text5(1)", "Text5", false);
    // JavaRunDialog numbers its check boxes out of screen order; the command is built in index
    // order, as controlsReachTheCommand shows.
    add("JDKrun", "Command1", "Browse", true);
    add("JDKrun", "Check1(10)", "Set ClassPath", true);
    add("JDKrun", "Text2(4)", " ", true);
    add("JDKrun", "Command2", "Browse", true);
    add("JDKrun", "Check1(2)", "Debug", true);
    add("JDKrun", "Check1(1)", "Verbose", true);
    add("JDKrun", "Check1(0)", "Version", true);
    add("JDKrun", "Check1(3)", "No Asynchronous gc's", true);
    add("JDKrun", "Check1(4)", "Print Message when GCs occur", true);
    add("JDKrun", "Check1(5)", "Check for New when loading", true);
    add("JDKrun", "Check1(11)", "Allow Output profiling", true);
    add("JDKrun", "Check1(12)", "Verify All Classes", true);
    add("JDKrun", "Check1(13)", "Verify Remote classes ", true);
    add("JDKrun", "Check1(14)", "No Verification", true);
    add("JDKrun", "Check1(6)", "Set C Stack size of a process", true);
    add("JDKrun", "Text2(0)", " ", true);
    add("JDKrun", "Check1(7)", "Set JAVA Stack size of a process", true);
    add("JDKrun", "Text2(1)", " ", true);
    add("JDKrun", "Check1(8)", "Set Initial JAVA heap size", true);
    add("JDKrun", "Text2(2)", " ", true);
    add("JDKrun", "Check1(9)", "Set Maximum JAVA heap size", true);
    add("JDKrun", "Text2(3)", " ", true);
    add("JDKrun", "Command3", "RUN", true);
    add("JDKrun", "Command4", "CANCEL", true);
    add("JDKrun", "Label2", " ", true);
    // JavaRunDialog's builder button keeps its own object name as its caption.
    add("JDKrun", "Command5", "Command5", false);
    add("JDKrun", "Text5(1)", "Text5", false);
}

// Every control with its caption or starting text, every box cleared, and
// the scratch controls parked out of sight.
void TestRunDialogs::controls()
{
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    auto d = makeRunDialog(dialog, QStringLiteral("Untitled"));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(w, QWidget, d.get(), name);
    // The text property covers line edits, labels and buttons alike, so a single comparison checks
    // a caption or a starting text.
    QCOMPARE(w->property("text").toString(), caption);
    // A control counts as visible only when its whole geometry lies inside the dialog's rectangle;
    // a parked one, even partly beyond the edge, gives false.
    QCOMPARE(d->rect().contains(w->geometry()), visible);
    // Every check box must start unticked; other widget types skip this check.
    if (const auto *box = qobject_cast<QCheckBox *>(w))
        QVERIFY(!box->isChecked());
}

// frameWidth is the line width of the framed box Shape1: 3 in the MSDK dialogs, 4 in
// JavaRunDialog.
void TestRunDialogs::windowsAndColours_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("sizable");
    QTest::addColumn<int>("frameWidth"); // the lines of the framed box
    QTest::newRow("MSJDKRun") << "MSJDKRun" << false << 3;
    QTest::newRow("MSJDKRunWJView") << "MSJDKRunWJView" << false << 3;
    QTest::newRow("JDKrun") << "JDKrun" << true << 4;
}

// The teal background also behind every check box and label; the MSDK
// dialogs are fixed tool windows, JavaRunDialog is sizable and shows its parked
// fields when enlarged.
void TestRunDialogs::windowsAndColours()
{
    QFETCH(QString, dialog);
    QFETCH(bool, sizable);
    QFETCH(int, frameWidth);
    auto d = makeRunDialog(dialog, QStringLiteral("Untitled"));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Without auto-fill the palette's window colour would not be painted, so checking the colour
    // alone would not prove what the screen shows.
    QVERIFY(d->autoFillBackground());
    QCOMPARE(d->palette().color(QPalette::Window), Teal);
    int painted = 0;
    const QList<QWidget *> children = d->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Only check boxes and labels are examined here; fields and buttons keep their own
        // colours.
        if (!qobject_cast<QCheckBox *>(w) && !qobject_cast<QLabel *>(w))
            continue;
        QVERIFY2(w->autoFillBackground(), qPrintable(w->objectName()));
        QCOMPARE(w->palette().color(QPalette::Window), Teal);
        // What the screen shows: the right end of a check box, past its text.
        if (auto *box = qobject_cast<QCheckBox *>(w); box && box->isVisible()) {
            // A pixel two columns in from the right edge at half height lies past a check box's
            // text, so it shows the filled background rather than the glyph or the text.
            const QImage shown = box->grab().toImage();
            QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() / 2), Teal);
        }
        ++painted;
    }
    // A lower bound on how many widgets were examined, so the loop cannot pass on an empty child
    // list: at least 16 for JavaRunDialog, at least 7 for the MSDK dialogs.
    QVERIFY(painted >= (sizable ? 16 : 7));
    CHILD_OR_FAIL(frame, QFrame, d.get(), QStringLiteral("Shape1"));
    QCOMPARE(frame->lineWidth(), frameWidth);
    QCOMPARE(frame->palette().color(QPalette::WindowText), QColor(Qt::black));

    // Every control must carry an object name, because all these tests reach controls by name.
    QCOMPARE(namelessControls(d.get()), QStringList());

    // The command field is parked in every dialog, not intersecting the visible rectangle at all.
    CHILD_OR_FAIL(parked, QLineEdit, d.get(), QStringLiteral("Text3"));
    QVERIFY(!d->rect().intersects(parked->geometry()));
    // Enlarging the sizable window shows its parked fields.
    if (!sizable)
        return;
    // The maximum width must exceed the current width, or the resize below would be clamped and
    // the parked field could never come into view.
    QVERIFY(d->maximumSize().width() > d->width());
    // QTRY waits because the new geometry takes effect only after the resize events have been
    // handled.
    d->resize(d->width() + 800, d->height() + 200);
    QTRY_VERIFY_WITH_TIMEOUT(d->rect().contains(parked->geometry()), testing::WaitMs);
}

// The command column uses KIT in place of the kit directory, which is only known once init has
// run.
void TestRunDialogs::classFromDocument_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("directory"); // under the test's root; "" for no file
    QTest::addColumn<QString>("title");     // the document's name, or the whole title
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("command"); // KIT stands for the kit directory

    QTest::newRow("jview") << "MSJDKRun"
                           << "src"
                           << "Hello.java"
                           << "Hello"
                           << "KIT/jview Hello";
    QTest::newRow("wjview") << "MSJDKRunWJView"
                            << "src"
                            << "Hello.java"
                            << "Hello"
                            << "KIT/wjview Hello";
    QTest::newRow("java") << "JDKrun"
                          << "src"
                          << "Hello.java"
                          << "Hello"
                          << "KIT/java Hello";
    // A class name with a blank reaches the command single-quoted, as 'Two Words'.
    QTest::newRow("blanks") << "JDKrun"
                            << "my src"
                            << "Two Words.java"
                            << "Two Words"
                            << "KIT/java 'Two Words'";
    QTest::newRow("class file") << "MSJDKRun"
                                << "out"
                                << "Hello.class"
                                << "Hello"
                                << "KIT/jview Hello";
    // Only the last suffix is stripped: a.b.java gives the class a.b.
    QTest::newRow("two dots") << "JDKrun"
                              << "src"
                              << "a.b.java"
                              << "a.b"
                              << "KIT/java a.b";
    // With no directory, no file is made, and the bare title Untitled serves as both path and
    // class name.
    QTest::newRow("untitled") << "JDKrun"
                              << ""
                              << "Untitled"
                              << "Untitled"
                              << "KIT/java Untitled";
}

// The class name and the console's working directory come from the
// document's path; the command is built at once.
void TestRunDialogs::classFromDocument()
{
    QFETCH(QString, dialog);
    QFETCH(QString, directory);
    QFETCH(QString, title);
    QFETCH(QString, className);
    QFETCH(QString, command);
    // For the untitled row the dialog gets only a title, with nothing on disk behind it.
    const QString path = directory.isEmpty() ? title : makeSource(directory, title);
    const Names names = namesOf(dialog);
    auto d = makeRunDialog(dialog, path);
    QCOMPARE(textOf(d.get(), names.classFile), path);
    QCOMPARE(textOf(d.get(), names.className), className);
    // replace changes the fetched copy in place: "KIT/java Hello" becomes <kit>/java Hello before
    // the comparison.
    QCOMPARE(::command(d.get()), command.replace(QStringLiteral("KIT"), m_fx.kit));
    // The wjview dialog has no Text5 fields. The others hold the document path in Text5(0) and its
    // directory with a trailing slash in Text5(1), and an untitled document leaves Text5(0) empty.
    if (dialog == QLatin1String("MSJDKRunWJView")) {
        QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("Text5(1)")));
    } else if (directory.isEmpty()) {
        QCOMPARE(textOf(d.get(), QStringLiteral("Text5(0)")), QString());
    } else {
        QCOMPARE(textOf(d.get(), QStringLiteral("Text5(0)")), path);
        // makeDir is called again for the same name only to obtain the directory's path.
        QCOMPARE(textOf(d.get(), QStringLiteral("Text5(1)")),
                 m_fx.makeDir(directory) + QLatin1Char('/'));
    }
}

// Boxes are ticked in the order listed, yet the command follows the dialog's own order. In the
// jview row, ticking 2, 1, 4, 3, 0 still gives /cp, /cp:a, /cp:p, /v, the class, then the
// arguments.
void TestRunDialogs::controlsReachTheCommand_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("tick");
    QTest::addColumn<QStringList>("fields"); // name=text
    QTest::addColumn<QString>("command");    // after the kit directory

    QTest::newRow("jview, all")
        << QStringLiteral("MSJDKRun")
        << QStringList{QStringLiteral("Check1(2)"), QStringLiteral("Check1(1)"),
                       QStringLiteral("Check1(4)"), QStringLiteral("Check1(3)"),
                       QStringLiteral("Check1(0)")}
        << QStringList{QStringLiteral("Text1(1)=a b"), QStringLiteral("Text1(2)=/app/"),
                       QStringLiteral("Text1(3)=/ins/"), QStringLiteral("Text1(4)=/cls/")}
        << "jview /cp /cls/ /cp:a /app/ /cp:p /ins/ /v Hello a b";
    QTest::newRow("wjview, typed class")
        << QStringLiteral("MSJDKRunWJView") << QStringList{QStringLiteral("Check1(3)")}
        << QStringList{QStringLiteral("Text1(0)=Other")} << QStringLiteral("wjview /v Other");
    // Ticked 14, 2, 6, 10 and built as -debug, -ss64k, -classpath, -noverify, in index order. Size
    // flags join their field directly (-ss plus 64k), while -classpath is followed by a separator,
    // the field's starting " " and another separator, which makes three blanks.
    QTest::newRow("java, index order")
        << QStringLiteral("JDKrun")
        << QStringList{QStringLiteral("Check1(14)"), QStringLiteral("Check1(2)"),
                       QStringLiteral("Check1(6)"), QStringLiteral("Check1(10)")}
        << QStringList{QStringLiteral("Text2(0)=64k")}
        << QStringLiteral("java -debug -ss64k -classpath   -noverify Hello");
    // The unfilled size field holds its starting " ", so "-oss" is followed by that blank and a
    // separator before the class: two blanks in all.
    QTest::newRow("java, unfilled size")
        << QStringLiteral("JDKrun") << QStringList{QStringLiteral("Check1(7)")} << QStringList{}
        << QStringLiteral("java -oss  Hello");
}

// Each box and field feeds its own part of the command: ticking a box of
// JavaRunDialog rebuilds at once; the builder button rebuilds from what is typed.
void TestRunDialogs::controlsReachTheCommand()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, tick);
    QFETCH(QStringList, fields);
    QFETCH(QString, command);
    const QString path = makeSource(QStringLiteral("src"), QStringLiteral("Hello.java"));
    auto d = makeRunDialog(dialog, path);
    const Names names = namesOf(dialog);
    const QString before = ::command(d.get());
    for (const QString &name : std::as_const(tick)) {
        CHILD_OR_FAIL(box, QCheckBox, d.get(), name);
        box->click();
    }
    // Only JavaRunDialog is required to rebuild the command as soon as a box is clicked; the MSDK
    // rows are not checked here.
    if (dialog == QLatin1String("JDKrun"))
        QVERIFY(::command(d.get()) != before);
    for (const QString &field : std::as_const(fields)) {
        // The split is at the first '=', so a value may itself contain '='; "Text1(1)=a b" sets
        // the text "a b".
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        CHILD_OR_FAIL(edit, QLineEdit, d.get(), field.left(eq));
        // setText is not relied on to rebuild the command, so the builder button is clicked
        // afterwards in every row.
        edit->setText(field.mid(eq + 1));
    }
    CHILD_OR_FAIL(builder, QPushButton, d.get(), names.builder);
    builder->click();
    // The expected tail is appended to the kit directory and a '/', matching the kit path set in
    // init.
    QCOMPARE(::command(d.get()), m_fx.kit + QLatin1Char('/') + command);
}

// The picker titles and filters differ between the dialogs: the MSDK title begins with a blank,
// and the JavaRunDialog filter has no blank before the parenthesis.
void TestRunDialogs::browseClassFile_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file"); // "" cancels
    QTest::addColumn<QString>("className");

    QTest::newRow("jview") << "MSJDKRun"
                           << " Classname"
                           << "Class Files (*.class)"
                           << "out/Picked.class"
                           << "Picked";
    QTest::newRow("wjview") << "MSJDKRunWJView"
                            << " Classname"
                            << "Class Files (*.class)"
                            << "out/Picked.class"
                            << "Picked";
    QTest::newRow("java") << "JDKrun"
                          << "Select Class File"
                          << "Class Files(*.class)"
                          << "my out/Picked.class"
                          << "Picked";
    // An empty file cancels the picker, so the class name stays Hello from the source the dialog
    // was opened with.
    QTest::newRow("java, cancel") << "JDKrun"
                                  << "Select Class File"
                                  << "Class Files(*.class)"
                                  << ""
                                  << "Hello";
}

// Browse puts the chosen class file in the class file field, which
// refreshes the class name, the working directory and the command at once;
// Cancel changes nothing.
void TestRunDialogs::browseClassFile()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(QString, className);
    const QString source = makeSource(QStringLiteral("src"), QStringLiteral("Hello.java"));
    QString picked;
    if (!file.isEmpty()) {
        picked = m_fx.root->filePath(file);
        // The picked file must exist on disk before the picker can select it; its content plays no
        // part.
        QVERIFY(writeBytes(picked, "\xca\xfe\xba\xbe"));
    }
    auto d = makeRunDialog(dialog, source);
    const Names names = namesOf(dialog);
    const QString commandBefore = ::command(d.get());
    QString seenTitle, seenFilter;
    // Scheduled before the click, because the click only returns once the picker has been
    // answered.
    answerFileDialog(d.get(), picked, &seenTitle, &seenFilter);
    CHILD_OR_FAIL(browse, QPushButton, d.get(),
                  dialog == QLatin1String("JDKrun") ? QStringLiteral("Command1")
                                                    : QStringLiteral("Command3"));
    browse->click();
    QCOMPARE(seenTitle, title);
    // Only the first filter is compared, by prefix.
    QVERIFY2(seenFilter.startsWith(filter), qPrintable(seenFilter));
    QCOMPARE(textOf(d.get(), names.className), className);
    // A cancelled pick leaves the class file field, the class name and the command exactly as they
    // were.
    if (file.isEmpty()) {
        QCOMPARE(textOf(d.get(), names.classFile), source);
        QCOMPARE(::command(d.get()), commandBefore);
        return;
    }
    QCOMPARE(textOf(d.get(), names.classFile), picked);
    // Choosing the file rebuilt the command at once, with no builder click, and it now ends in the
    // new class, " Picked".
    QVERIFY(::command(d.get()).endsWith(QLatin1Char(' ') + className));
    QVERIFY(::command(d.get()) != commandBefore);
    // Both dialogs with Text5 fields take the picked file's directory with a trailing slash as the
    // directory to run in.
    if (dialog != QLatin1String("MSJDKRunWJView"))
        QCOMPARE(textOf(d.get(), QStringLiteral("Text5(1)")),
                 QFileInfo(picked).absolutePath() + QLatin1Char('/'));
}

// pair names the two scratch fields that mirror the picked directory in the MSDK dialogs;
// JavaRunDialog has none. flag is the option the ticked box adds to the command.
void TestRunDialogs::browsePaths_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption"); // of the server's directory picker
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pair"); // long and short form, "" for none
    QTest::addColumn<QString>("flag");

    QTest::newRow("appended") << "MSJDKRun"
                              << "Command5"
                              << "ClassPath"
                              << "Text1(2)"
                              << "Check1(1)"
                              << "Text6"
                              << "/cp:a";
    QTest::newRow("inserted") << "MSJDKRunWJView"
                              << "Command6"
                              << "ClassPath"
                              << "Text1(3)"
                              << "Check1(2)"
                              << "Text7"
                              << "/cp:p";
    QTest::newRow("class path") << "MSJDKRun"
                                << "Command4"
                                << "ClassPath"
                                << "Text1(4)"
                                << "Check1(4)"
                                << "Text8"
                                << "/cp";
    QTest::newRow("java class path") << "JDKrun"
                                     << "Command2"
                                     << "Select Class Path"
                                     << "Text2(4)"
                                     << "Check1(10)"
                                     << ""
                                     << "-classpath";
}

// The picker starts in the current directory (closing it keeps that
// directory); the MSDK dialogs take the short form with '/', JavaRunDialog the long
// form. The box is not ticked by this; once ticked, the picked directory
// reaches the command as one quoted name, and once edited it is typed text.
void TestRunDialogs::browsePaths()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, field);
    QFETCH(QString, box);
    QFETCH(QString, pair);
    QFETCH(QString, flag);
    // A current directory with a blank in its name, so that the quoting checked below is needed.
    const QString current = m_fx.makeDir(QStringLiteral("my classes"));
    QDir::setCurrent(current);
    auto d = makeRunDialog(dialog, makeSource(QStringLiteral("src"), QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(browse, QPushButton, d.get(), button);
    CHILD_OR_FAIL(check, QCheckBox, d.get(), box);
    CHILD_OR_FAIL(edit, QLineEdit, d.get(), field);
    {
        // The closer's scope covers only the Browse click that opens the picker with this caption.
        testing::PickerCloser closer(caption);
        browse->click();
        QVERIFY(closer.closed());
    }
    // The MSDK fields get a trailing slash and JavaRunDialog's does not: ".../my classes" becomes
    // ".../my classes/".
    const QString expected = pair.isEmpty() ? current : current + QLatin1Char('/');
    QCOMPARE(edit->text(), expected);
    if (!pair.isEmpty()) {
        // Both fields of the pair hold the directory without the slash.
        QCOMPARE(textOf(d.get(), pair + QStringLiteral("(0)")), current);
        QCOMPARE(textOf(d.get(), pair + QStringLiteral("(1)")), current);
    }
    // Picking a directory fills the field but leaves the box unticked; the box is ticked by hand
    // just below.
    QVERIFY(!check->isChecked());
    check->click();
    CHILD_OR_FAIL(builder, QPushButton, d.get(), namesOf(dialog).builder);
    builder->click();
    // The picked directory contains a blank, so it must appear as one single-quoted word between
    // the flag and the next part, for example " /cp:a '.../my classes/' ".
    QVERIFY2(::command(d.get()).contains(QLatin1Char(' ') + flag + QStringLiteral(" '") + expected +
                                         QStringLiteral("' ")),
             qPrintable(::command(d.get())));
    // Edited by hand, the field is the user's own text.
    edit->setText(QStringLiteral("a:b"));
    builder->click();
    QVERIFY2(::command(d.get()).contains(QLatin1Char(' ') + flag + QStringLiteral(" a:b ")),
             qPrintable(::command(d.get())));
}

// args lists what the interpreter receives after its own name; its .args record adds the count
// first.
void TestRunDialogs::consoleRun_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("args"); // what the interpreter gets

    QTest::newRow("jview") << QStringLiteral("MSJDKRun") << QStringLiteral("src")
                           << QStringLiteral("Hello.java") << QStringList{QStringLiteral("Hello")};
    QTest::newRow("java") << QStringLiteral("JDKrun") << QStringLiteral("src")
                          << QStringLiteral("Hello.java") << QStringList{QStringLiteral("Hello")};
    // Each name from the shared table of hostile names serves as the source's directory, in both a
    // console dialog of each family.
    for (const auto &[row, name] : testing::hostileNames()) {
        for (const char *dialog : {"MSJDKRun", "JDKrun"}) {
            QTest::addRow("%s in directory: %s", dialog, row)
                << QString::fromLatin1(dialog) << name << QStringLiteral("Hello.java")
                << QStringList{QStringLiteral("Hello")};
        }
    }
    // As class names these rows use JavaRunDialog only. A name starting with '-' is expected as
    // "./" plus the name, so the interpreter does not read it as an option.
    for (const auto &[row, name] : testing::hostileNames()) {
        QTest::addRow("hostile class name: %s", row)
            << QStringLiteral("JDKrun") << QStringLiteral("src") << name + QStringLiteral(".java")
            << QStringList{name.startsWith(u'-') ? QStringLiteral("./") + name : name};
    }
    // The MSDK dialog does the same: -version.java is run as ./-version rather than as the
    // -version option.
    QTest::newRow("class name like an option")
        << QStringLiteral("MSJDKRun") << QStringLiteral("src") << QStringLiteral("-version.java")
        << QStringList{QStringLiteral("./-version")};
}

// RUN starts the interpreter in a console in the source's directory, with
// the class as one argument; nothing else runs, the console stays open and
// so does the dialog.
void TestRunDialogs::consoleRun()
{
    QFETCH(QString, dialog);
    QFETCH(QString, directory);
    QFETCH(QString, source);
    QFETCH(QStringList, args);
    testing::ModalGuard guard;
    const QString path = makeSource(directory, source);
    const QString tool =
        dialog == QLatin1String("JDKrun") ? QStringLiteral("java") : QStringLiteral("jview");
    auto d = makeRunDialog(dialog, path);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // ToolTaskId is set by RUN; a changed value that still names a live process shows that the
    // console is still open.
    const qint64 before = ToolTaskId;
    CHILD_OR_FAIL(run, QPushButton, d.get(), namesOf(dialog).run);
    run->click();

    const QString recorded = m_fx.kit + QLatin1Char('/') + tool;
    // The record is the argument count followed by each argument, so for the plain rows it reads
    // "1", "Hello".
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(recorded + QStringLiteral(".args")),
                              QStringList{QString::number(args.size())} + args, Long);
    // pwd writes its directory and a newline, so the run took place in the source's directory.
    QCOMPARE(QString::fromUtf8(readBytes(recorded + QStringLiteral(".pwd"))),
             m_fx.makeDir(directory) + QLatin1Char('\n'));
    // The recording script exits at once, so exactly one console shows the finished title and
    // stays up.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    QVERIFY(ToolTaskId != before && desktop::processAlive(ToolTaskId));
    QVERIFY(d->isVisible());
    // RUN returns without closing the dialog or disabling the button.
    QVERIFY(run->isEnabled());
    // None of the hostile names started the marker program, either as a directory or as a class.
    QVERIFY(nothingEscaped());
    QVERIFY(guard.reports.isEmpty());
}

// wjview starts directly, without a console, in the IDE's current directory
// rather than the class's; its process is the tool task.
void TestRunDialogs::windowedRunInCurrentDirectory()
{
    testing::ModalGuard guard;
    // A ';' in the source's directory would end a shell command and start evil; this run must not
    // happen there at all.
    const QString path = makeSource(QStringLiteral("classes; evil"), QStringLiteral("Hello.java"));
    const QString current = m_fx.makeDir(QStringLiteral("ide dir"));
    QDir::setCurrent(current);
    auto d = makeRunDialog(QStringLiteral("MSJDKRunWJView"), path);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(args, QCheckBox, d.get(), QStringLiteral("Check1(0)"));
    args->click();
    CHILD_OR_FAIL(argsText, QLineEdit, d.get(), QStringLiteral("Text1(1)"));
    // The double quotes group "two three" into a single argument, giving three arguments in all.
    argsText->setText(QStringLiteral("one \"two three\""));
    // Cleared first so that a positive value proves this RUN set it.
    ToolTaskId = 0;
    CHILD_OR_FAIL(run, QPushButton, d.get(), QStringLiteral("Command1"));
    run->click();

    // Checked right after the click, with no waiting, so the process already exists when RUN
    // returns.
    QVERIFY(ToolTaskId > 0);
    const QString recorded = m_fx.kit + QStringLiteral("/wjview");
    // The class comes before the arguments: count 3, then Hello, one and "two three".
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(recorded + QStringLiteral(".args")),
                              (QStringList{QStringLiteral("3"), QStringLiteral("Hello"),
                                           QStringLiteral("one"), QStringLiteral("two three")}),
                              Long);
    QCOMPARE(QString::fromUtf8(readBytes(recorded + QStringLiteral(".pwd"))),
             current + QLatin1Char('\n'));
    // No batch file is written in the source's directory and no console window appears, since
    // wjview is started directly.
    QVERIFY(!QFile::exists(m_fx.makeDir(QStringLiteral("classes; evil")) +
                           QStringLiteral("/temp1.bat")));
    QCOMPARE(windowsTitled(QStringLiteral("temp1")) +
                 windowsTitled(QStringLiteral("Finished - temp1")),
             0);
    QVERIFY(d->isVisible());
    QVERIFY(nothingEscaped());
}

// Six rows: each console dialog, three ways of having no directory to run in.
void TestRunDialogs::noDirectoryToRunIn_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("when"); // untitled, deleted before, deleted after opening

    for (const char *dialog : {"MSJDKRun", "JDKrun"}) {
        for (const char *when : {"untitled", "deleted before", "deleted after"})
            QTest::addRow("%s, %s", dialog, when) << dialog << when;
    }
}

// With no directory to run in, RUN says so and starts nothing, whatever an
// earlier class file left in the directory field.
void TestRunDialogs::noDirectoryToRunIn()
{
    QFETCH(QString, dialog);
    QFETCH(QString, when);
    // Opening on the earlier file fills the directory field first, so the run must not fall back
    // on that leftover directory.
    const QString earlier = makeSource(QStringLiteral("earlier"), QStringLiteral("Old.java"));
    const QString source = makeSource(QStringLiteral("src"), QStringLiteral("Hello.java"));
    const Names names = namesOf(dialog);
    auto d = makeRunDialog(dialog, earlier);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(classFile, QLineEdit, d.get(), names.classFile);
    // Untitled has no directory at all; "deleted before" names a file that is already gone;
    // "deleted after" sets the field while the file exists, so the directory fields update to src,
    // and only then removes the file.
    if (when == QLatin1String("untitled")) {
        classFile->setText(QStringLiteral("Untitled"));
    } else if (when == QLatin1String("deleted before")) {
        QVERIFY(QFile::remove(source));
        classFile->setText(source);
    } else {
        classFile->setText(source);
        QVERIFY(QFile::remove(source));
    }

    // Each message box that appears is answered with Ok, and its title and text are recorded.
    testing::ModalRecorder boxes(QMessageBox::Ok);
    CHILD_OR_FAIL(run, QPushButton, d.get(), names.run);
    run->click();
    // Exactly one message is shown per RUN.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, testing::WaitMs);
    QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("Nothing was run")),
             qPrintable(boxes.texts.first()));
    QCOMPARE(boxes.titles.first(), QStringLiteral("Corvane"));
    QVERIFY(d->isVisible());
    QVERIFY(run->isEnabled());
    // Nothing was written or started anywhere: no batch file in either directory or in the root,
    // no console window, and no record from either interpreter.
    for (const QString &dir : {QStringLiteral("earlier"), QStringLiteral("src")})
        QVERIFY(!QFile::exists(m_fx.makeDir(dir) + QStringLiteral("/temp1.bat")));
    QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("temp1.bat"))));
    QCOMPARE(windowsTitled(QStringLiteral("temp1")) +
                 windowsTitled(QStringLiteral("Finished - temp1")),
             0);
    QVERIFY(linesOf(m_fx.kit + QStringLiteral("/java.runs")).isEmpty());
    QVERIFY(linesOf(m_fx.kit + QStringLiteral("/jview.runs")).isEmpty());
}

// "no such kit" is never created; "empty kit" exists but holds no interpreter.
void TestRunDialogs::missingInterpreter_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("kit");
    QTest::newRow("kit directory missing") << "JDKrun"
                                           << "no such kit";
    QTest::newRow("interpreter missing") << "MSJDKRun"
                                         << "empty kit";
}

// A missing interpreter is the console's to report: the console opens and
// the dialog shows no message of its own.
void TestRunDialogs::missingInterpreter()
{
    QFETCH(QString, dialog);
    QFETCH(QString, kit);
    testing::ModalGuard guard;
    // Only the empty kit directory is created.
    if (kit == QLatin1String("empty kit"))
        m_fx.makeDir(kit);
    // Both kit paths point at the same place with a trailing slash, replacing the kit set in init.
    kitSettings().MSDKPath = m_fx.root->filePath(kit) + QLatin1Char('/');
    kitSettings().JSDKPath = kitSettings().MSDKPath;
    // makeSource below makes the same directory again; this call only provides its path.
    const QString dir = m_fx.makeDir(QStringLiteral("src"));
    auto d = makeRunDialog(dialog, makeSource(QStringLiteral("src"), QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(run, QPushButton, d.get(), namesOf(dialog).run);
    run->click();
    // The batch file exists as soon as the click returns, since it is written before the console
    // starts.
    QVERIFY(QFile::exists(dir + QStringLiteral("/temp1.bat")));
    // The console opens and reaches its finished title even though the interpreter could not be
    // found.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    QVERIFY(d->isVisible());
    QVERIFY(guard.reports.isEmpty());
}

// The expected arguments show the order the dialogs use: JavaRunDialog puts options before the
// class, jview puts its arguments after it.
void TestRunDialogs::runRebuildsFromTypedFields_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("java stack size")
        << QStringLiteral("JDKrun") << QStringLiteral("Check1(6)") << QStringLiteral("Text2(0)")
        << QStringLiteral("64k") << QStringList{QStringLiteral("-ss64k"), QStringLiteral("Hello")};
    // Single quotes keep "b c" as one argument, so the run receives Hello, a and "b c".
    QTest::newRow("jview arguments")
        << QStringLiteral("MSJDKRun") << QStringLiteral("Check1(0)") << QStringLiteral("Text1(1)")
        << QStringLiteral("a 'b c'")
        << QStringList{QStringLiteral("Hello"), QStringLiteral("a"), QStringLiteral("b c")};
}

// What is typed after its box was ticked reaches the run, because RUN
// rebuilds the command first.
void TestRunDialogs::runRebuildsFromTypedFields()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, args);
    testing::ModalGuard guard;
    auto d = makeRunDialog(dialog, makeSource(QStringLiteral("src"), QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(check, QCheckBox, d.get(), box);
    check->click();
    CHILD_OR_FAIL(edit, QLineEdit, d.get(), field);
    // The text is typed after the tick and no builder click follows, so only RUN's own rebuild can
    // carry it into the run.
    edit->setText(typed);
    CHILD_OR_FAIL(run, QPushButton, d.get(), namesOf(dialog).run);
    run->click();
    const QString recorded =
        m_fx.kit + (dialog == QLatin1String("JDKrun") ? QStringLiteral("/java.args")
                                                      : QStringLiteral("/jview.args"));
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(recorded), QStringList{QString::number(args.size())} + args,
                              Long);
    QVERIFY(guard.reports.isEmpty());
}

// Ten quick RUNs give ten consoles, each running the class once, and the
// dialog stays usable.
void TestRunDialogs::runPressedRepeatedly()
{
    // Ten clicks in a row, each returning before the next; each run appends one line to java.runs.
    testing::ModalGuard guard;
    auto d = makeRunDialog(QStringLiteral("JDKrun"),
                           makeSource(QStringLiteral("src"), QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(run, QPushButton, d.get(), QStringLiteral("Command3"));
    constexpr int Runs = 10;
    for (int i = 0; i < Runs; ++i)
        QTest::mouseClick(run, Qt::LeftButton);
    // Ten lines in java.runs show that each click ran the class exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(m_fx.kit + QStringLiteral("/java.runs")).size(), Runs, Long);
    // Ten consoles stay up with the finished title.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), Runs, Long);
    QVERIFY(d->isVisible());
    QVERIFY(run->isEnabled());
    QVERIFY(guard.reports.isEmpty());
}

// A class that never ends keeps its console; RUN returns at once and the
// dialog stays usable for the next run.
void TestRunDialogs::classThatNeverEnds()
{
    testing::ModalGuard guard;
    // The script is rewritten for this test only: it writes its records as before, then loops
    // forever.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/java"),
                        NamedRecordingTool + "while :; do sleep 1; done\n"));
    auto d = makeRunDialog(QStringLiteral("JDKrun"),
                           makeSource(QStringLiteral("src"), QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(run, QPushButton, d.get(), QStringLiteral("Command3"));
    run->click();
    // The console of the first run, kept in order to check below that it is still alive after the
    // second run.
    const qint64 console = ToolTaskId;
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(m_fx.kit + QStringLiteral("/java.runs")).size(), 1, Long);
    QVERIFY(run->isEnabled());
    CHILD_OR_FAIL(verbose, QCheckBox, d.get(), QStringLiteral("Check1(1)"));
    verbose->click();
    // Ticking a box in JavaRunDialog rebuilds the command at once, so " -verbose " appears without
    // a builder click.
    QVERIFY(command(d.get()).contains(QStringLiteral(" -verbose ")));
    run->click();
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(m_fx.kit + QStringLiteral("/java.runs")).size(), 2, Long);
    // The second run overwrites java.args: the count 2, then -verbose and Hello.
    QCOMPARE(
        linesOf(m_fx.kit + QStringLiteral("/java.args")),
        (QStringList{QStringLiteral("2"), QStringLiteral("-verbose"), QStringLiteral("Hello")}));
    // Both consoles are up and neither has finished, because both interpreters still loop.
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("temp1")), 2, Long);
    QVERIFY(desktop::processAlive(console));
    QCOMPARE(windowsTitled(QStringLiteral("Finished - temp1")), 0);
    QVERIFY(guard.reports.isEmpty());
}

// Directories with blanks, shell characters and a leading dash, which the console must reach as
// one name.
void TestRunDialogs::realJdk_data()
{
    QTest::addColumn<QString>("directory");
    QTest::newRow("plain") << "src";
    QTest::newRow("blanks and shell characters") << "my src; evil $(evil) `evil` 'q'";
    QTest::newRow("leading dash") << "-src";
}

// A compiled Hello runs with the real JDK in a console in its source's
// directory: it prints "hi" there and leaves its mark in that directory.
void TestRunDialogs::realJdk()
{
    QFETCH(QString, directory);
    testing::ModalGuard guard;
    const QString javac = desktop::findProgram(QStringLiteral("javac"));
    // Without javac on PATH this test is skipped rather than failed.
    if (javac.isEmpty())
        QSKIP("no JDK on PATH");
    resetKit(); // the JDK on PATH
    const QString dir = m_fx.makeDir(directory);
    const QString source = dir + QStringLiteral("/Hello.java");
    // The program writes "ran" by a relative path, so the file lands in whatever directory the
    // console ran it in.
    QVERIFY(writeBytes(source,
                       "public class Hello {\n"
                       "    public static void main(String[] args) throws Exception {\n"
                       "        System.out.println(\"hi\");\n"
                       "        try (java.io.FileWriter w = new java.io.FileWriter(\"ran\")) {\n"
                       "            w.write(\"hi\");\n"
                       "        }\n"
                       "    }\n"
                       "}\n"));
    {
        // Compiled in the source's directory with up to 120 seconds allowed; it must exit with 0
        // and leave Hello.class behind.
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(javac, {QStringLiteral("Hello.java")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
    }
    QVERIFY(QFile::exists(dir + QStringLiteral("/Hello.class")));

    auto d = makeRunDialog(QStringLiteral("JDKrun"), source);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // After resetKit the command carries no kit directory, just "java Hello".
    QCOMPARE(command(d.get()), QStringLiteral("java Hello"));
    CHILD_OR_FAIL(run, QPushButton, d.get(), QStringLiteral("Command3"));
    run->click();
    // "ran" holding hi in the source's directory shows that the real JDK ran Hello in that
    // directory.
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(dir + QStringLiteral("/ran")), QByteArray("hi"), Long);
    QTRY_COMPARE_WITH_TIMEOUT(windowsTitled(QStringLiteral("Finished - temp1")), 1, Long);
    QVERIFY(d->isVisible());
    QVERIFY(nothingEscaped());
    QVERIFY(guard.reports.isEmpty());
}

// QTEST_MAIN builds the QApplication the dialogs, the pickers and the grabbed pixels all need.
QTEST_MAIN(TestRunDialogs)
#include "tst_rundialogs.moc"
