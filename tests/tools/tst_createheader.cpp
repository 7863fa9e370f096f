// SPDX-License-Identifier: MIT
// The two header dialogs as windows: their controls and starting state, the
// fields filled from the document, the command rebuilt on every change, the
// help label, the Browse buttons, and "OK" across real processes (mulvane, a
// real xterm console, stand-in tools) up to the results window.
#include "hostilenames.h"
#include "pickercloser.h"
#include "toolstest.h"

#include "platform/desktop/x11windows.h"
#include "tools/core/javacversion.h"
#include "tools/core/jdkfinder.h"
#include "tools/core/kitsettings.h"
#include "tools/core/shellquote.h"
#include "tools/core/toolfiles.h"
#include "tools/headerdialogs.h"
#include "tools/resultswindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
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

// A stand-in for msjavah and javah: records its working directory and
// arguments beside itself, writes a line of output, waits while a "hold"
// file stands beside it until a "release" file appears, and, unless a
// "noheader" file stands beside it, writes a header named after its last
// argument into its working directory.
const QByteArray HeaderTool =
    "d=$(dirname \"$0\")\n"
    "pwd > \"$d/pwd\"\n"
    "printf '%s\\n' \"$#\" \"$@\" > \"$d/args\"\n"
    "echo stand-in output\n"
    "if [ -e \"$d/hold\" ]; then\n"
    "  while [ ! -e \"$d/release\" ]; do sleep 0.05; done\n"
    "fi\n"
    "for a; do last=$a; done\n"
    "[ -e \"$d/noheader\" ] ||\n"
    "  printf '/* Header for class %s */\\n#include <jni.h>\\n' \"$last\" > \"$last.h\"\n";

QByteArray headerFor(const QString &className)
{
    return "/* Header for class " + className.toUtf8() + " */\n#include <jni.h>\n";
}

// Only the exact kind "CreateHeader" gives MsdkHeaderDialog; any other string, "CreateHeaderJVC"
// included, gives JdkHeaderDialog. The title is the document path or an untitled name. Both
// dialogs read kitSettings() as they are built, so init() must set the kit paths first.
std::unique_ptr<QDialog> makeHeaderDialog(const QString &kind, const QString &title)
{
    if (kind == QLatin1String("CreateHeader"))
        return std::make_unique<MsdkHeaderDialog>(title, kitSettings());
    return std::make_unique<JdkHeaderDialog>(title, kitSettings());
}

// The tests treat Text4 as the command line that the dialog rebuilds; every comparison of a
// finished command goes through this.
QString command(QWidget *dialog)
{
    return textOf(dialog, QStringLiteral("Text4"));
}

// Clicks "OK" once the dialog runs modally; returns the dialog's result.
int okModally(QDialog *dialog)
{
    // A zero-delay timer queued on the dialog fires only once exec() runs its own event loop; a
    // direct click would come before the dialog is modal. If Command3 is missing, reject() ends
    // exec() with Rejected, so the caller's comparison fails instead of hanging.
    QTimer::singleShot(0, dialog, [dialog] {
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Command3")))
            ok->click();
        else
            dialog->reject();
    });
    // Blocks until the OK handler, including any tool run it starts, has accepted or rejected the
    // dialog.
    return dialog->exec();
}

// Replaces the placeholders in one pass: a value is never searched again, so
// a temporary directory whose random name holds "OUT" or "KIT" stays whole.
QString expand(const QString &text, const QMap<QString, QString> &values)
{
    // Worked example: with KIT, LIB, OUT and ROOT, "KIT/msjavah Native1 >OUT" becomes the kit
    // path, then "/msjavah Native1 >" copied one character at a time, then the output file path.
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        auto it = values.cbegin();
        // Keys are tried in QMap order, which is alphabetical (CWD, KIT, LIB, OUT, ROOT), and the
        // first key that matches at position i wins.
        while (it != values.cend() && !QStringView(text).sliced(i).startsWith(it.key()))
            ++it;
        // No key starts here, so one character is copied and the scan moves on by one.
        if (it == values.cend()) {
            out += text.at(i++);
        } else {
            // The value is appended, and the scan skips past the key rather than the value, so
            // text inside the value is never matched again.
            out += it.value();
            i += it.key().size();
        }
    }
    return out;
}

} // namespace

// Each private slot is a test, and each _data slot fills a table that runs the test once per row.
// Every row gets a fresh fixture from init() and loses it in cleanup().
class TestCreateHeader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void fieldsFromDocument_data();
    void fieldsFromDocument();
    void everyControlRebuilds_data();
    void everyControlRebuilds();
    void helpLabel_data();
    void helpLabel();
    void browseOutputFile_data();
    void browseOutputFile();
    void browseDirectories_data();
    void browseDirectories();
    void javahShowsTheHeader_data();
    void javahShowsTheHeader();
    void msjavahShowsThisRunsOutput_data();
    void msjavahShowsThisRunsOutput();
    void progressWhileWaiting_data();
    void progressWhileWaiting();
    void cancelRunsNothing_data();
    void cancelRunsNothing();
    void untitledRunsNothing();
    void javacStandsInWithTheRealJdk_data();
    void javacStandsInWithTheRealJdk();
    void javacRefusesWhatItCannotDo_data();
    void javacRefusesWhatItCannotDo();

private:
    // Gives each test a kit directory for the scripts, a root temporary directory for documents,
    // and the application's output file.
    ToolFixture m_fx;
    // The class library path set in init(). Its directory name holds a blank, which forces the
    // quoting seen in the expected javah commands.
    QString m_lib;

    QString makeDocument(const QString &subdir, const QString &name);
    QMap<QString, QString> placeholders() const;
    void checkNothingRan();
};

// Runs once before all tests; every test depends on the server being registered.
void TestCreateHeader::initTestCase()
{
    QVERIFY(registerServer());
}

void TestCreateHeader::init()
{
    // A fresh fixture per row, so args, pwd, hold and noheader files left by one row can never
    // reach the next.
    QVERIFY(m_fx.setUp());
    // The same script serves as both javah and msjavah, so both dialogs can be checked through the
    // same args and pwd files.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javah"), HeaderTool));
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/msjavah"), HeaderTool));
    // A class library with a blank, so the joined class path must be quoted.
    m_lib = m_fx.root->filePath(QStringLiteral("jdk lib/classes.zip"));
    // The trailing '/' matters: the expected commands read "KIT/msjavah", so the dialogs add the
    // tool name directly to this path.
    kitSettings().JSDKPath = m_fx.kit + QLatin1Char('/');
    kitSettings().MSDKPath = m_fx.kit + QLatin1Char('/');
    // Becomes the "LIB:" part in front of the document directory in javah's Text2 class path.
    kitSettings().JSDKClsPath = m_lib;
}

void TestCreateHeader::cleanup()
{
    // Removes the fixture that init() made, so the files of each row go with it.
    m_fx.tearDown();
}

QString TestCreateHeader::makeDocument(const QString &subdir, const QString &name)
{
    // makeDir creates the subdirectory under root, even names with blanks, quotes, "$(...)" or a
    // leading dash, and the document goes inside it.
    const QString path = m_fx.makeDir(subdir) + QLatin1Char('/') + name;
    // One native method, so javac -h has a function to write, which javacStandsInWithTheRealJdk
    // finds as Java_Native1_f.
    writeBytes(path, "class Native1 { native void f(); }\n");
    return path;
}

QMap<QString, QString> TestCreateHeader::placeholders() const
{
    // The key set is also expand()'s search order; browseDirectories adds CWD to a copy.
    return {{QStringLiteral("ROOT"), m_fx.root->path()},
            {QStringLiteral("LIB"), m_lib},
            {QStringLiteral("KIT"), m_fx.kit},
            {QStringLiteral("OUT"), m_fx.app->outputFile()}};
}

// No stand-in tool was started and no hostile name ran anything.
void TestCreateHeader::checkNothingRan()
{
    // The HeaderTool script writes its args file before it does anything else, and the javac
    // script in javacRefusesWhatItCannotDo reaches that same code unless asked for the version, so
    // a missing args file means neither ran.
    QVERIFY(!QFile::exists(m_fx.kit + QStringLiteral("/args")));
}

void TestCreateHeader::controlsAndCaptions_data()
{
    // Each box row reads "name|caption|ticked", where "1" means ticked at start. The parked
    // widgets must lie wholly outside the dialog. progressOnTop chooses whether the bar sits above
    // Label1 or below Label2.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("boxes");   // name|caption|ticked
    QTest::addColumn<QStringList>("buttons"); // name|caption
    QTest::addColumn<QStringList>("parked");
    QTest::addColumn<bool>("progressOnTop");

    // msjavah: four boxes, none ticked, so its default command carries no switches, which
    // fieldsFromDocument confirms.
    QTest::newRow("msjavah") << QStringLiteral("CreateHeader") << QStringLiteral("Create Headers")
                             << QStringList{QStringLiteral("Check1(0)|Verbose Output|0"),
                                            QStringLiteral("Check1(1)|Classpath|0"),
                                            QStringLiteral("Check1(2)|Output File Name|0"),
                                            QStringLiteral("Check1(3)|No Logo|0")}
                             << QStringList{QStringLiteral("Command1|Browse"),
                                            QStringLiteral("Command2|Browse"),
                                            QStringLiteral("Command3|OK"),
                                            QStringLiteral("Command4|Cancel"),
                                            QStringLiteral("Command5|Create Command String"),
                                            QStringLiteral("Command6|Create dir info")}
                             << QStringList{QStringLiteral("Text6"),    QStringLiteral("Text8"),
                                            QStringLiteral("Text7"),    QStringLiteral("Text4"),
                                            QStringLiteral("Command5"), QStringLiteral("Command6")}
                             << true;
    // javah: six boxes with no Check1(3), and Check1(0) and Check1(1) start ticked, which is why
    // its default command already has "-v -classpath".
    QTest::newRow("javah")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("Create Headers-JVC")
        << QStringList{QStringLiteral("Check1(0)|Verbose Output|1"),
                       QStringLiteral("Check1(1)|Classpath|1"),
                       QStringLiteral("Check1(2)|Output FileName|0"),
                       QStringLiteral("Check1(4)|Output File Directory|0"),
                       QStringLiteral("Check1(5)|Produce Stubs instead of header files|0"),
                       QStringLiteral("Check1(6)|Use This Directory for Temp Files|0")}
        << QStringList{QStringLiteral("Command1|Browse"),
                       QStringLiteral("Command2|Browse"),
                       QStringLiteral("Command8|Browse"),
                       QStringLiteral("Command9|Browse"),
                       QStringLiteral("Command3|OK"),
                       QStringLiteral("Command4|Cancel/Exit"),
                       QStringLiteral("Command5|Create Command String"),
                       QStringLiteral("Command6|Create dir info")}
        << QStringList{QStringLiteral("Text6"),     QStringLiteral("Text13(0)"),
                       QStringLiteral("Text13(1)"), QStringLiteral("Text14(0)"),
                       QStringLiteral("Text14(1)"), QStringLiteral("Text14(2)"),
                       QStringLiteral("Text10(0)"), QStringLiteral("Text10(1)"),
                       QStringLiteral("Text10(2)"), QStringLiteral("Text11(0)"),
                       QStringLiteral("Text11(1)"), QStringLiteral("Text11(2)"),
                       QStringLiteral("Text12(0)"), QStringLiteral("Text12(1)"),
                       QStringLiteral("Text12(2)"), QStringLiteral("Text4"),
                       QStringLiteral("Command5"),  QStringLiteral("Command6")}
        << false;
}

void TestCreateHeader::controlsAndCaptions()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, parked);
    QFETCH(bool, progressOnTop);
    // The document must exist on disk so that the dialog's fields start from a real path.
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    QDialog *d = dlg.get();
    // The object name equals the kind string passed to makeHeaderDialog.
    QCOMPARE(d->objectName(), dialog);
    QCOMPARE(d->windowTitle(), caption);
    QCOMPARE(textOf(d, QStringLiteral("Label1")), QStringLiteral("ClassName"));

    for (const QString &row : std::as_const(boxes)) {
        const QStringList p = row.split(QLatin1Char('|'));
        CHILD_OR_FAIL(box, QCheckBox, d, p[0]);
        QCOMPARE(box->text(), p[1]);
        // The row name is the message, so a failure names the box whose starting state is wrong.
        QVERIFY2(box->isChecked() == (p[2] == QLatin1String("1")), qPrintable(p[0]));
    }
    for (const QString &row : std::as_const(buttons)) {
        const QStringList p = row.split(QLatin1Char('|'));
        QCOMPARE(textOf(d, p[0]), p[1]);
    }
    // Exactly the switches of the table: MsdkHeaderDialog has no Check1(4), the
    // javah dialog no Check1(3).
    QCOMPARE(d->findChildren<QCheckBox *>().size(), boxes.size());
    for (const QString &name : std::as_const(parked)) {
        CHILD_OR_FAIL(w, QWidget, d, name);
        // A parked control is kept out of sight by a geometry that does not touch the dialog's
        // rectangle, and with NoFocus it cannot be reached with Tab either.
        QVERIFY2(!d->rect().intersects(w->geometry()), qPrintable(name));
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    // These must lie wholly inside the dialog, not merely overlap it.
    for (const char *visible : {"Text1", "Text2", "Text3", "Label2", "Command3", "Command4"}) {
        CHILD_OR_FAIL(w, QWidget, d, QLatin1String(visible));
        QVERIFY2(d->rect().contains(w->geometry()), visible);
    }
    CHILD_OR_FAIL(bar, QProgressBar, d, QStringLiteral("ProgressBar1"));
    CHILD_OR_FAIL(label, QWidget, d, QStringLiteral("Label1"));
    CHILD_OR_FAIL(help, QWidget, d, QStringLiteral("Label2"));
    QVERIFY(d->rect().contains(bar->geometry()));
    // The two dialogs put the bar in different places: the msjavah bar ends above Label1's top,
    // and the javah bar starts below Label2's bottom.
    if (progressOnTop)
        QVERIFY(bar->geometry().bottom() < label->geometry().top());
    else
        QVERIFY(bar->geometry().top() > help->geometry().bottom());
    // The help label must hold at least two lines of text, since texts such as Text2's run longer
    // than one line.
    QVERIFY(help->height() >= 2 * help->fontMetrics().height());
    QCOMPARE(namelessControls(d), QStringList());
}

void TestCreateHeader::fieldsFromDocument_data()
{
    // The subdir column tells how the title is made: "" uses the file column as an untitled name,
    // "-" a path under a "gone" directory that is never made, anything else a real document made
    // in that subdirectory.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("subdir"); // "": the document is untitled; "-": not on disk
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("fields"); // name=value, with ROOT, LIB, OUT
    QTest::addColumn<QString>("command");

    // msjavah puts the directory with a trailing '/' in Text2 and Text7 and leaves Text3 empty, so
    // the output box adds nothing until a name is typed.
    QTest::newRow("msjavah, normal")
        << QStringLiteral("CreateHeader") << QStringLiteral("work")
        << QStringLiteral("Native1.java")
        << QStringList{QStringLiteral("Text1=Native1"), QStringLiteral("Text2=ROOT/work/"),
                       QStringLiteral("Text3="), QStringLiteral("Text7=ROOT/work/"),
                       QStringLiteral("Text8=ROOT/work/Native1.java")}
        << "KIT/msjavah Native1 >OUT";
    // An untitled name is not split: the whole "Untitled:2" becomes the class, every directory
    // field stays empty, and the colon needs no quoting.
    QTest::newRow("msjavah, untitled")
        << QStringLiteral("CreateHeader") << QStringLiteral("") << QStringLiteral("Untitled:2")
        << QStringList{QStringLiteral("Text1=Untitled:2"), QStringLiteral("Text2="),
                       QStringLiteral("Text7="), QStringLiteral("Text8=")}
        << "KIT/msjavah Untitled:2 >OUT";
    // A class name with a blank is single-quoted as one argument; the directory in Text2 keeps its
    // blank as typed.
    QTest::newRow("msjavah, blanks")
        << QStringLiteral("CreateHeader") << QStringLiteral("my work")
        << QStringLiteral("My Native.java")
        << QStringList{QStringLiteral("Text1=My Native"), QStringLiteral("Text2=ROOT/my work/")}
        << "KIT/msjavah 'My Native' >OUT";
    // javah joins LIB and the directory, without a trailing '/', with ':' in Text2, and offers the
    // class name plus ".h" in Text3. The joined path is quoted because LIB holds a blank.
    QTest::newRow("javah, normal")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("work")
        << QStringLiteral("Native1.java")
        << QStringList{QStringLiteral("Text1=Native1"),
                       QStringLiteral("Text2=LIB:ROOT/work"),
                       QStringLiteral("Text3=Native1.h"),
                       QStringLiteral("Text7=ROOT/work"),
                       QStringLiteral("Text8="),
                       QStringLiteral("Text13(0)=ROOT/work/Native1.java"),
                       QStringLiteral("Text13(1)=ROOT/work/"),
                       QStringLiteral("Text14(0)=ROOT/work/Native1.java"),
                       QStringLiteral("Text14(1)=ROOT/work/"),
                       QStringLiteral("Text14(2)=ROOT/work")}
        << "KIT/javah -v -classpath 'LIB:ROOT/work' Native1 >OUT";
    // With no directory the class path is still "LIB:" with an empty part after the colon.
    QTest::newRow("javah, untitled")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("") << QStringLiteral("Untitled:2")
        << QStringList{QStringLiteral("Text1=Untitled:2"),   QStringLiteral("Text2=LIB:"),
                       QStringLiteral("Text3=Untitled:2.h"), QStringLiteral("Text7="),
                       QStringLiteral("Text13(1)="),         QStringLiteral("Text14(2)=")}
        << "KIT/javah -v -classpath 'LIB:' Untitled:2 >OUT";
    // A nested subdirectory goes into Text2, Text7 and Text13(1) whole.
    QTest::newRow("javah, another directory")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("src/jni")
        << QStringLiteral("Native2.java")
        << QStringList{QStringLiteral("Text1=Native2"), QStringLiteral("Text2=LIB:ROOT/src/jni"),
                       QStringLiteral("Text3=Native2.h"), QStringLiteral("Text7=ROOT/src/jni"),
                       QStringLiteral("Text13(1)=ROOT/src/jni/")}
        << "KIT/javah -v -classpath 'LIB:ROOT/src/jni' Native2 >OUT";
    QTest::newRow("javah, blanks")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("my work")
        << QStringLiteral("My Native.java")
        << QStringList{QStringLiteral("Text1=My Native"), QStringLiteral("Text2=LIB:ROOT/my work"),
                       QStringLiteral("Text3=My Native.h"), QStringLiteral("Text7=ROOT/my work")}
        << "KIT/javah -v -classpath 'LIB:ROOT/my work' 'My Native' >OUT";
    // Only the last ".java" goes: "a.b.java" gives class "a.b" and header "a.b.h".
    QTest::newRow("javah, dotted name")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("work") << QStringLiteral("a.b.java")
        << QStringList{QStringLiteral("Text1=a.b"), QStringLiteral("Text3=a.b.h")}
        << "KIT/javah -v -classpath 'LIB:ROOT/work' a.b >OUT";
    // A path whose directory does not exist gives the same empty directory fields as an untitled
    // document, while the class name still comes from the file name.
    QTest::newRow("javah, document not on disk")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("-") << QStringLiteral("Gone.java")
        << QStringList{QStringLiteral("Text1=Gone"), QStringLiteral("Text2=LIB:"),
                       QStringLiteral("Text3=Gone.h"), QStringLiteral("Text7=")}
        << "KIT/javah -v -classpath 'LIB:' Gone >OUT";
}

void TestCreateHeader::fieldsFromDocument()
{
    QFETCH(QString, dialog);
    QFETCH(QString, subdir);
    QFETCH(QString, file);
    QFETCH(QStringList, fields);
    QFETCH(QString, command);
    // For an untitled row the file column is itself the title.
    QString title = file;
    if (subdir == QLatin1String("-"))
        title = m_fx.root->filePath(QStringLiteral("gone/") + file);
    else if (!subdir.isEmpty())
        title = makeDocument(subdir, file);
    auto dlg = makeHeaderDialog(dialog, title);
    // Text6 holds the title exactly as given.
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text6")), title);
    for (const QString &f : std::as_const(fields)) {
        // The split is at the first '=', so a value holding '=' would stay whole.
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        QCOMPARE(textOf(dlg.get(), f.left(eq)), expand(f.mid(eq + 1), placeholders()));
    }
    // The "::" is needed because QFETCH declared a local QString named command that hides the
    // helper.
    QCOMPARE(::command(dlg.get()), expand(command, placeholders()));
}

void TestCreateHeader::everyControlRebuilds_data()
{
    QTest::addColumn<QString>("dialog");
    // A name alone clicks that box, toggling it from its starting state; "name=value" sets that
    // field's text after placeholder expansion.
    QTest::addColumn<QStringList>("actions"); // a name clicks it, name=value types into it
    QTest::addColumn<QString>("command");

    // %1 receives the switches between the tool and the class name, or an empty string when the
    // row expects none.
    const QString ms = QStringLiteral("KIT/msjavah%1 Native1 >OUT");
    QTest::newRow("msjavah verbose")
        << QStringLiteral("CreateHeader") << QStringList{QStringLiteral("Check1(0)")}
        << ms.arg(QStringLiteral(" /v"));
    QTest::newRow("msjavah class path")
        << QStringLiteral("CreateHeader") << QStringList{QStringLiteral("Check1(1)")}
        << ms.arg(QStringLiteral(" /classpath ROOT/work/"));
    // A class path of one character ("x") with its box ticked leaves out /classpath entirely.
    QTest::newRow("msjavah class path of one character")
        << QStringLiteral("CreateHeader")
        << QStringList{QStringLiteral("Check1(1)"), QStringLiteral("Text2=x")}
        << ms.arg(QStringLiteral(""));
    QTest::newRow("msjavah output file")
        << QStringLiteral("CreateHeader")
        << QStringList{QStringLiteral("Check1(2)"), QStringLiteral("Text3=ROOT/out/n.h")}
        << ms.arg(QStringLiteral(" /o ROOT/out/n.h"));
    // Ticking the output box alone adds nothing, since msjavah's Text3 starts empty.
    QTest::newRow("msjavah output file box alone")
        << QStringLiteral("CreateHeader") << QStringList{QStringLiteral("Check1(2)")}
        << ms.arg(QStringLiteral(""));
    QTest::newRow("msjavah no logo")
        << QStringLiteral("CreateHeader") << QStringList{QStringLiteral("Check1(3)")}
        << ms.arg(QStringLiteral(" /nologo"));
    QTest::newRow("msjavah class name typed")
        << QStringLiteral("CreateHeader") << QStringList{QStringLiteral("Text1=Other")}
        << QStringLiteral("KIT/msjavah Other >OUT");

    const QString jv = QStringLiteral("KIT/javah%1 Native1 >OUT");
    const QString cp = QStringLiteral(" -v -classpath 'LIB:ROOT/work'");
    // Check1(0) starts ticked for javah, so clicking it removes -v.
    QTest::newRow("javah not verbose")
        << QStringLiteral("CreateHeaderJVC") << QStringList{QStringLiteral("Check1(0)")}
        << jv.arg(QStringLiteral(" -classpath 'LIB:ROOT/work'"));
    QTest::newRow("javah no class path")
        << QStringLiteral("CreateHeaderJVC") << QStringList{QStringLiteral("Check1(1)")}
        << jv.arg(QStringLiteral(" -v"));
    QTest::newRow("javah output file")
        << QStringLiteral("CreateHeaderJVC") << QStringList{QStringLiteral("Check1(2)")}
        << jv.arg(cp + QStringLiteral(" -o Native1.h"));
    QTest::newRow("javah output directory")
        << QStringLiteral("CreateHeaderJVC") << QStringList{QStringLiteral("Check1(4)")}
        << jv.arg(cp + QStringLiteral(" -d ROOT/work"));
    QTest::newRow("javah stubs") << QStringLiteral("CreateHeaderJVC")
                                 << QStringList{QStringLiteral("Check1(5)")}
                                 << jv.arg(cp + QStringLiteral(" -stubs"));
    // As with msjavah's class path, a one-character temporary directory ("t") adds no -td even
    // with its box ticked.
    QTest::newRow("javah temp directory of one character")
        << QStringLiteral("CreateHeaderJVC")
        << QStringList{QStringLiteral("Check1(6)"), QStringLiteral("Text8=t")} << jv.arg(cp);
    QTest::newRow("javah temp directory")
        << QStringLiteral("CreateHeaderJVC")
        << QStringList{QStringLiteral("Check1(6)"), QStringLiteral("Text8=ROOT/tmp/")}
        << jv.arg(cp + QStringLiteral(" -td ROOT/tmp/"));
    // A typed class path holding a semicolon is quoted into one word, so the shell never sees a
    // second command.
    QTest::newRow("javah typed class path with a semicolon")
        << QStringLiteral("CreateHeaderJVC") << QStringList{QStringLiteral("Text2=a; touch b")}
        << jv.arg(QStringLiteral(" -v -classpath 'a; touch b'"));
}

// Each switch and field rebuilds the command as soon as it changes.
void TestCreateHeader::everyControlRebuilds()
{
    // Command5 ("Create Command String") is never clicked, so the final comparison passes only if
    // every click or setText rebuilt the command by itself.
    QFETCH(QString, dialog);
    QFETCH(QStringList, actions);
    QFETCH(QString, command);
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    for (const QString &action : std::as_const(actions)) {
        const qsizetype eq = action.indexOf(QLatin1Char('='));
        if (eq < 0) {
            CHILD_OR_FAIL(box, QCheckBox, dlg.get(), action);
            box->click();
        } else {
            CHILD_OR_FAIL(edit, QLineEdit, dlg.get(), action.left(eq));
            // setText emits textChanged, the same signal typing raises, so a rebuild wired to
            // field changes is exercised without key events.
            edit->setText(expand(action.mid(eq + 1), placeholders()));
        }
    }
    QCOMPARE(::command(dlg.get()), expand(command, placeholders()));
}

void TestCreateHeader::helpLabel_data()
{
    // "=" means Label2 must keep the text set just before the hover.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("help"); // "=" for "unchanged"

    const QString output =
        QStringLiteral("Use the box below to place all resulting headers or stubs into specified "
                       "file.");
    // The rows every control shared by both dialogs must satisfy, named "<dialog> <control>".
    for (const QString &d : {QStringLiteral("CreateHeader"), QStringLiteral("CreateHeaderJVC")}) {
        const auto row = [&](const char *control, const QString &help) {
            QTest::addRow("%s %s", qPrintable(d), control) << d << control << help;
        };
        row("Text1", QStringLiteral("Class name without the .class extension."));
        row("Check1(0)", QStringLiteral("Print the status of generated files to standard output."));
        row("Check1(1)", QStringLiteral("Use box below to specify path directory to look for javah "
                                        "class files."));
        row("Text2", QStringLiteral("Use directory to look for  Class files. Multiple directories "
                                    "should be separated by colons"));
        row("Command1", QStringLiteral("Browse for classpath"));
        row("Check1(2)", output);
        row("Text3", QStringLiteral("Where to place resulting class header or stubs files"));
        row("Command2", QStringLiteral("Browse for Output filename and path"));
        row("Command3", QStringLiteral("Create Header File"));
        row("Command4", QStringLiteral("Return to Editor"));
        // Hovering Label2 itself, or bare background, empties the help label.
        row("Label2", QString());
        row("background", QString());
        // Hovering Label1 or the bar leaves the help text as it was.
        row("Label1", QStringLiteral("="));
        row("ProgressBar1", QStringLiteral("="));
    }
    // Only the msjavah dialog has Check1(3); its text differs from the others.
    QTest::newRow("CreateHeader Check1(3)") << "CreateHeader"
                                            << "Check1(3)"
                                            << "(Microsoft)  Suppresses the copyright message.";
    // javah's three extra boxes show the same text as Check1(2).
    for (const char *control : {"Check1(4)", "Check1(5)", "Check1(6)"})
        QTest::addRow("CreateHeaderJVC %s", control) << "CreateHeaderJVC" << control << output;
    // javah's directory fields and their Browse buttons leave the label alone.
    for (const char *control : {"Text7", "Command8", "Text8", "Command9"})
        QTest::addRow("CreateHeaderJVC %s", control) << "CreateHeaderJVC" << control << "=";
}

void TestCreateHeader::helpLabel()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, help);
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    QDialog *d = dlg.get();
    // The dialog is shown and exposed first, since hovering needs real geometry on screen.
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    CHILD_OR_FAIL(label, QLabel, d, QStringLiteral("Label2"));
    // A marker text set first tells "unchanged" apart from "cleared" or "replaced".
    label->setText(QStringLiteral("before"));
    if (control == QLatin1String("background")) {
        // Right of the OK and Cancel buttons, where no control stands.
        CHILD_OR_FAIL(ok, QWidget, d, QStringLiteral("Command3"));
        // x = 300 at the vertical centre of OK; the next line checks that no child covers the
        // spot, so the hover lands on the dialog itself.
        const QPoint spot(300, ok->geometry().center().y());
        QVERIFY(!d->childAt(spot));
        hover(d, spot);
    } else {
        CHILD_OR_FAIL(w, QWidget, d, control);
        hover(w);
    }
    QCOMPARE(label->text(), help == QLatin1String("=") ? QStringLiteral("before") : help);
}

void TestCreateHeader::browseOutputFile_data()
{
    QTest::addColumn<QString>("dialog");
    // chosen is expanded and typed into the picker; empty stands for Cancel. The expected Text7 is
    // compared only for javah rows.
    QTest::addColumn<QString>("chosen"); // as typed into the picker; empty: Cancel
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("outputDirectory"); // javah's Text7; "" for MsdkHeaderDialog

    QTest::newRow("msjavah, chosen") << "CreateHeader"
                                     << "ROOT/out dir/Other.h"
                                     << "ROOT/out dir/Other.h"
                                     << "";
    QTest::newRow("msjavah, cancelled") << "CreateHeader"
                                        << ""
                                        << ""
                                        << "";
    // A bare name that does not exist is resolved against ROOT, giving "ROOT/native_out.h" in
    // msjavah's Text3.
    QTest::newRow("msjavah, new name") << "CreateHeader"
                                       << "native_out.h"
                                       << "ROOT/native_out.h"
                                       << "";
    // javah splits the choice: Text3 gets just the file name and Text7 the directory with a
    // trailing '/'.
    QTest::newRow("javah, chosen") << "CreateHeaderJVC"
                                   << "ROOT/out dir/Other.h"
                                   << "Other.h"
                                   << "ROOT/out dir/";
    // Cancel leaves javah's defaults, "Native1.h" and the document directory without a trailing
    // '/'.
    QTest::newRow("javah, cancelled") << "CreateHeaderJVC"
                                      << ""
                                      << "Native1.h"
                                      << "ROOT/work";
    QTest::newRow("javah, new name") << "CreateHeaderJVC"
                                     << "native_out.h"
                                     << "native_out.h"
                                     << "ROOT/";
    QTest::newRow("javah, new name elsewhere") << "CreateHeaderJVC"
                                               << "ROOT/out dir/native_out.h"
                                               << "native_out.h"
                                               << "ROOT/out dir/";
}

// The open dialog offers every file and takes a name that does not exist
// yet (the tool writes it); a chosen file fills the output fields, Cancel
// changes nothing. Nothing is made by naming it.
void TestCreateHeader::browseOutputFile()
{
    // Output fields are checked after Browse, and the command only when Browse was cancelled.
    QFETCH(QString, dialog);
    QFETCH(QString, chosen);
    QFETCH(QString, outputFile);
    QFETCH(QString, outputDirectory);
    // An existing file for the "chosen" rows to pick.
    makeDocument(QStringLiteral("out dir"), QStringLiteral("Other.h"));
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    CHILD_OR_FAIL(browse, QPushButton, dlg.get(), QStringLiteral("Command2"));
    // Kept for the Cancel case, which must leave the command exactly as it was.
    const QString before = command(dlg.get());
    const QString typed = expand(chosen, placeholders());
    QString filters;
    // The handler notes the picker's name filters and then answers it through testing::fileDialog
    // with the typed text.
    testing::answerModals({[&](QWidget *w) {
        if (auto *fd = qobject_cast<QFileDialog *>(w))
            filters = fd->nameFilters().join(QStringLiteral(";;"));
        testing::fileDialog(typed)(w);
    }});
    browse->click();
    // Naming a file in the picker must not create it, neither under ROOT nor under "out dir".
    if (chosen.contains(QLatin1String("native_out.h"))) {
        QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("native_out.h"))));
        QVERIFY(!QFile::exists(m_fx.root->filePath(QStringLiteral("out dir/native_out.h"))));
    }
    // One filter only, so any file, headers or not, can be chosen.
    QCOMPARE(filters, QStringLiteral("All (*.*)"));
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text3")), expand(outputFile, placeholders()));
    if (!outputDirectory.isEmpty()) {
        QCOMPARE(textOf(dlg.get(), QStringLiteral("Text7")),
                 expand(outputDirectory, placeholders()));
    }
    if (chosen.isEmpty())
        QCOMPARE(command(dlg.get()), before);
}

void TestCreateHeader::browseDirectories_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    // Each row lists fields with the form the button writes into them; CWD stands for the current
    // directory set by the test.
    QTest::addColumn<QStringList>("fields"); // name=value; CWD the current directory, LIB

    QTest::newRow("msjavah class path")
        << QStringLiteral("CreateHeader") << QStringLiteral("Command1")
        << QStringList{QStringLiteral("Text2=CWD")};
    // Command1 for javah rewrites the Text10 fields, the directory forms of Text14 and the joined
    // Text2, but Text13(1) keeps the document's directory.
    QTest::newRow("javah class path")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("Command1")
        << QStringList{QStringLiteral("Text10(0)=CWD"),       QStringLiteral("Text10(1)=CWD"),
                       QStringLiteral("Text10(2)=CWD"),       QStringLiteral("Text14(1)=CWD/"),
                       QStringLiteral("Text14(2)=CWD"),       QStringLiteral("Text2=LIB:CWD"),
                       QStringLiteral("Text13(1)=ROOT/work/")};
    // Command8 fills the output directory fields and leaves the class path as it was.
    QTest::newRow("javah output directory")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("Command8")
        << QStringList{QStringLiteral("Text11(0)=CWD"), QStringLiteral("Text11(1)=CWD"),
                       QStringLiteral("Text11(2)=CWD"), QStringLiteral("Text7=CWD"),
                       QStringLiteral("Text2=LIB:ROOT/work")};
    // Command9 writes its Text12(2) and Text8 forms with a trailing '/'.
    QTest::newRow("javah temporary directory")
        << QStringLiteral("CreateHeaderJVC") << QStringLiteral("Command9")
        << QStringList{QStringLiteral("Text12(0)=CWD"), QStringLiteral("Text12(1)=CWD"),
                       QStringLiteral("Text12(2)=CWD/"), QStringLiteral("Text8=CWD/")};
}

// The picker starts in the current directory and, closed by its close box,
// gives that directory back, which goes into the fields in each button's
// form.
void TestCreateHeader::browseDirectories()
{
    // The picker belongs to the server, so without an X display the whole test is skipped.
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    if (!desktop::displayAvailable())
        QSKIP("the server's picker needs an X display");
    const QString cwd = m_fx.makeDir(QStringLiteral("current dir"));
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    // The current directory changes only after the dialog is built, so its starting fields still
    // come from the document while the picker opens in cwd.
    QDir::setCurrent(cwd);
    CHILD_OR_FAIL(browse, QPushButton, dlg.get(), button);
    {
        // The same window title is awaited for all three buttons. The block ends the closer before
        // the fields are read.
        testing::PickerCloser closer(QStringLiteral("Set Classpath Directory"));
        browse->click();
        QVERIFY(closer.closed());
    }
    // A copy, so the shared placeholder keys stay as they are for other tests.
    QMap<QString, QString> values = placeholders();
    values.insert(QStringLiteral("CWD"), cwd);
    for (const QString &f : std::as_const(fields)) {
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        QCOMPARE(textOf(dlg.get(), f.left(eq)), expand(f.mid(eq + 1), values));
    }
}

void TestCreateHeader::javahShowsTheHeader_data()
{
    // argument is the class as javah must receive it: a name starting with '-' is passed as
    // "./name", so it cannot be read as an option.
    QTest::addColumn<QString>("subdir");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("argument"); // what javah gets for the class
    QTest::addColumn<QString>("headerFile");
    QTest::addColumn<bool>("writesHeader");
    QTest::addColumn<bool>("staleHeader");
    QTest::addColumn<bool>("shown"); // Results shows the header, else the output

    // The plain case: the script writes a fresh header, so Results shows it.
    QTest::newRow("Native1") << "work"
                             << "Native1.java"
                             << "Native1"
                             << "Native1.h" << true << false << true;
    // A backdated header already exists and this run overwrites it; the new header is shown.
    QTest::newRow("header rewritten") << "work"
                                      << "Native1.java"
                                      << "Native1"
                                      << "Native1.h" << true << true << true;
    // noheader stops the script from writing, so Results shows the script's own output line.
    QTest::newRow("no header written") << "work"
                                       << "Native1.java"
                                       << "Native1"
                                       << "Native1.h" << false << false << false;
    // Only an older header exists; it must not be shown as this run's.
    QTest::newRow("only an earlier run's header") << "work"
                                                  << "Native1.java"
                                                  << "Native1"
                                                  << "Native1.h" << false << true << false;
    // Each hostile name is used as the subdirectory and the file stem alike, and each must produce
    // and show its header.
    for (const auto &[row, name] : testing::hostileNames()) {
        QTest::addRow("%s", row) << name << (name + QStringLiteral(".java"))
                                 << (name.startsWith(u'-') ? QStringLiteral("./") + name : name)
                                 << (name + QStringLiteral(".h")) << true << false << true;
    }
}

// OK runs javah in the document's directory with the joined class path;
// the dialog closes and Results shows the header written by this run, or
// javah's own output when it wrote none.
void TestCreateHeader::javahShowsTheHeader()
{
    // A run through a real console, checked by the args and pwd files the script leaves in the kit
    // directory.
    QFETCH(QString, subdir);
    QFETCH(QString, file);
    QFETCH(QString, argument);
    QFETCH(QString, headerFile);
    QFETCH(bool, writesHeader);
    QFETCH(bool, staleHeader);
    QFETCH(bool, shown);
    if (!desktop::displayAvailable())
        QSKIP("the console needs an X display");
    const QString document = makeDocument(subdir, file);
    const QString dir = m_fx.root->filePath(subdir);
    const QString header = dir + QLatin1Char('/') + headerFile;
    // The earlier header is set an hour into the past, so it is plainly older than anything this
    // run writes.
    if (staleHeader) {
        QVERIFY(writeBytes(header, "/* an earlier run's header */\n"));
        QFile f(header);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    }
    // Only the noheader file tells the script to skip writing the header.
    if (!writesHeader)
        QVERIFY(writeBytes(m_fx.kit + QStringLiteral("/noheader"), ""));
    // The output file starts with old text, so matching this run's bytes proves it was replaced.
    QVERIFY(writeBytes(m_fx.app->outputFile(), "an earlier run's output\n"));

    auto dlg = makeHeaderDialog(QStringLiteral("CreateHeaderJVC"), document);
    // The default Text3, the class name plus ".h", is the name looked for after the run.
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text3")), headerFile);
    QCOMPARE(okModally(dlg.get()), int(QDialog::Accepted));
    // OK must also close the dialog.
    QVERIFY(!dlg->isVisible());

    // The args file holds the count of arguments ($#) and then one argument per line: here 4, then
    // -v, -classpath, the joined path and the class.
    const QString classPath = m_lib + QLatin1Char(':') + dir;
    const QStringList args = {QStringLiteral("4"), QStringLiteral("-v"),
                              QStringLiteral("-classpath"), classPath, argument};
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/args"))),
             args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The script runs in the document's directory, which is where javah writes the header.
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/pwd"))),
             dir + QLatin1Char('\n'));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    // The output file ends with the new header when one was written, else with the script's echoed
    // line; the earlier text must be gone either way.
    const QByteArray expected =
        shown ? headerFor(argument) : QByteArrayLiteral("stand-in output\n");
    QCOMPARE(readBytes(m_fx.app->outputFile()), expected);
    QCOMPARE(resultsOutput(), QString::fromUtf8(expected));
    // The message also carries the run time, so only its start is compared.
    QVERIFY2(resultsOutcome().startsWith(QStringLiteral("— exit status 0 after ")),
             qPrintable(resultsText()));
    // A file named pwned anywhere under root would mean a command inside a name was run.
    QDirIterator it(m_fx.root->path(), QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(QLatin1String("/pwned")), qPrintable(it.filePath()));
}

void TestCreateHeader::msjavahShowsThisRunsOutput_data()
{
    QTest::addColumn<QString>("subdir");
    QTest::addColumn<QString>("file");
    // argument is what msjavah must get as its only argument.
    QTest::addColumn<QString>("argument");
    QTest::newRow("Native1") << "work"
                             << "Native1.java"
                             << "Native1";
    // The subdirectory holds a quote, a semicolon and "$(...)", and the file stem backquotes; both
    // must reach the tool as plain text.
    QTest::newRow("hostile names") << "it's; $(touch pwned)"
                                   << "`touch pwned`.java"
                                   << "`touch pwned`";
    // A leading dash in the directory does not matter; the class "-x" is passed as "./-x".
    QTest::newRow("leading dash") << "-work"
                                  << "-x.java"
                                  << "./-x";
}

// msjavah's output goes into the output file like javah's: Results shows
// this run's messages, not what an earlier run left there.
void TestCreateHeader::msjavahShowsThisRunsOutput()
{
    // Unlike javah, no header is looked for: Results must show this run's echoed line.
    QFETCH(QString, subdir);
    QFETCH(QString, file);
    QFETCH(QString, argument);
    if (!desktop::displayAvailable())
        QSKIP("the console needs an X display");
    const QString document = makeDocument(subdir, file);
    const QString dir = m_fx.root->filePath(subdir);
    // The earlier output would show up in Results if the file were not rewritten by this run.
    QVERIFY(writeBytes(m_fx.app->outputFile(), "an earlier run's output\n"));

    auto dlg = makeHeaderDialog(QStringLiteral("CreateHeader"), document);
    QCOMPARE(okModally(dlg.get()), int(QDialog::Accepted));
    // "1" is $#: by default msjavah gets the class and nothing else.
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/args"))),
             QStringLiteral("1\n") + argument + QLatin1Char('\n'));
    QCOMPARE(QString::fromUtf8(readBytes(m_fx.kit + QStringLiteral("/pwd"))),
             dir + QLatin1Char('\n'));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    QCOMPARE(resultsOutput(), QStringLiteral("stand-in output\n"));
    QDirIterator it(m_fx.root->path(), QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(QLatin1String("/pwned")), qPrintable(it.filePath()));
}

void TestCreateHeader::progressWhileWaiting_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QList<int>>("start"); // the values the bar shows first, in order
    QTest::addColumn<int>("step");         // every value is a multiple of it
    // msjavah climbs by 2 from 2; javah climbs by 200 and wraps from 400 back to 0. Every value
    // seen must be a multiple of the step between 0 and 490.
    QTest::newRow("msjavah") << "CreateHeader" << QList<int>{2, 4, 6, 8, 10} << 2;
    QTest::newRow("javah") << "CreateHeaderJVC" << QList<int>{200, 400, 0, 200, 400, 0} << 200;
}

// While the tool runs, the bar moves by the dialog's own step and margin.
void TestCreateHeader::progressWhileWaiting()
{
    QFETCH(QString, dialog);
    QFETCH(QList<int>, start);
    QFETCH(int, step);
    if (!desktop::displayAvailable())
        QSKIP("the console needs an X display");
    // The hold file makes the script wait until release exists, so the tool is still running while
    // the bar moves.
    QVERIFY(writeBytes(m_fx.kit + QStringLiteral("/hold"), ""));
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    CHILD_OR_FAIL(bar, QProgressBar, dlg.get(), QStringLiteral("ProgressBar1"));
    QList<int> seen;
    // Every value change is recorded in order, including ones after the first few.
    connect(bar, &QProgressBar::valueChanged, this, [&seen](int v) { seen << v; });
    // The tool is let go once the bar has shown its first values (or after
    // the deadline, which then fails the comparison below).
    QElapsedTimer clock;
    clock.start();
    QTimer release;
    // The timer checks every 20 ms. It fires inside okModally's exec() loop, so release can be
    // written while the dialog waits for the tool.
    connect(&release, &QTimer::timeout, this, [&] {
        if (seen.size() >= start.size() || clock.hasExpired(Long))
            writeBytes(m_fx.kit + QStringLiteral("/release"), "");
    });
    release.start(20);
    QCOMPARE(okModally(dlg.get()), int(QDialog::Accepted));
    release.stop();
    // Too few values would mean the bar did not move before the deadline let the tool go.
    QVERIFY2(seen.size() >= start.size(), qPrintable(QString::number(seen.size())));
    QCOMPARE(seen.mid(0, start.size()), start);
    for (const int v : std::as_const(seen)) {
        // Each value, not just the first ones, must keep to the step and to 0..490.
        QVERIFY2(v % step == 0 && v >= 0 && v <= 490, qPrintable(QString::number(v)));
    }
    // After the tool ends the bar returns to 0.
    QCOMPARE(bar->value(), 0);
}

void TestCreateHeader::cancelRunsNothing_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::newRow("msjavah") << "CreateHeader"
                             << "Cancel";
    QTest::newRow("javah") << "CreateHeaderJVC"
                           << "Cancel/Exit";
}

void TestCreateHeader::cancelRunsNothing()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    auto dlg = makeHeaderDialog(
        dialog, makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")));
    // Command4's caption differs between the dialogs ("Cancel" and "Cancel/Exit"), and both are
    // checked.
    CHILD_OR_FAIL(cancel, QPushButton, dlg.get(), QStringLiteral("Command4"));
    QCOMPARE(cancel->text(), caption);
    // The click is queued so it lands inside exec()'s loop.
    QTimer::singleShot(0, cancel, &QPushButton::click);
    QCOMPARE(dlg->exec(), int(QDialog::Rejected));
    checkNothingRan();
    // Cancel must not even create the Results window.
    QVERIFY(!ResultsWindow::instance());
}

// A document never saved has no directory to run in: nothing is started
// and Results says why.
void TestCreateHeader::untitledRunsNothing()
{
    // "Untitled:2" is no path, so there is no directory to run in.
    auto dlg = makeHeaderDialog(QStringLiteral("CreateHeaderJVC"), QStringLiteral("Untitled:2"));
    // OK still accepts; the refusal is told in Results rather than by keeping the dialog open.
    QCOMPARE(okModally(dlg.get()), int(QDialog::Accepted));
    checkNothingRan();
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    QVERIFY2(resultsText().contains(QStringLiteral("no directory")), qPrintable(resultsText()));
}

void TestCreateHeader::javacStandsInWithTheRealJdk_data()
{
    QTest::addColumn<QString>("subdir");
    // typed empty keeps Text3's default. outputFileBox decides whether the typed name is used.
    // header is the one .h name expected afterwards.
    QTest::addColumn<QString>("typed");      // typed into the output file; "" leaves it
    QTest::addColumn<bool>("outputFileBox"); // "Output FileName" ticked
    QTest::addColumn<bool>("tempDirectory"); // a directory for temporary files ticked
    QTest::addColumn<QString>("header");     // the header afterwards

    QTest::newRow("Native1") << "work"
                             << "" << false << false << "Native1.h";
    // Ticked: javac's header ends up under the typed name.
    QTest::newRow("a name of the user's own, ticked")
        << "work"
        << "my native.h" << true << false << "my native.h";
    // Typed but unticked: the typed name is ignored and javac's own Native1.h stays.
    QTest::newRow("a name typed, its box not ticked")
        << "work"
        << "my native.h" << false << false << "Native1.h";
    QTest::newRow("a directory for temporary files") << "work"
                                                     << "" << false << true << "Native1.h";
    // A directory with a quote, a semicolon and "$(...)" must reach javac unchanged in both -cp
    // and the working directory.
    QTest::newRow("quote, semicolon and substitution") << "it's; $(touch pwned)"
                                                       << "" << false << false << "Native1.h";
}

// A JDK without javah (10 and later): the dialog says that javac -h stands
// in, builds its command from the ticked boxes only, runs it through the
// run protocol, and Results shows the header: under the name chosen in the
// dialog when "Output FileName" is ticked, else under javac's own.
void TestCreateHeader::javacStandsInWithTheRealJdk()
{
    QFETCH(QString, subdir);
    QFETCH(QString, typed);
    QFETCH(bool, outputFileBox);
    QFETCH(bool, tempDirectory);
    QFETCH(QString, header);
    if (!desktop::displayAvailable())
        QSKIP("the console needs an X display");
    // Adapts javacVersions to the version callback that findJdk takes.
    const auto version = [](const QString &javac) {
        return javacVersions().version(javac, VersionQuestion{});
    };
    const std::optional<FoundJdk> jdk = findJdk(currentJdkSearch(), version);
    // Skipped unless a JDK of version 10 or later is found whose bin directory lacks javah; with
    // javah present the dialog would not use javac.
    if (!jdk || jdk->version < 10 || QFile::exists(jdk->binDirectory + QStringLiteral("javah")))
        QSKIP("needs an installed JDK 10 or later");
    // binDirectory ends with a separator, as the "javah" and "javac" names joined to it without
    // one assume.
    kitSettings().JSDKPath = jdk->binDirectory;
    const QString document = makeDocument(subdir, QStringLiteral("Native1.java"));
    const QString dir = m_fx.root->filePath(subdir);
    // The user's own directory for temporary files, with a file of theirs.
    const QString temp = m_fx.makeDir(QStringLiteral("tempfiles"));
    QVERIFY(writeBytes(temp + QStringLiteral("/keep.txt"), "mine\n"));

    // Built directly, not through makeHeaderDialog, so usesJavacHeaders() can be called on the
    // concrete type.
    auto dlg = std::make_unique<JdkHeaderDialog>(document, kitSettings());
    QVERIFY(dlg->usesJavacHeaders());
    QVERIFY2(textOf(dlg.get(), QStringLiteral("Label2")).contains(QStringLiteral("javac -h")),
             qPrintable(textOf(dlg.get(), QStringLiteral("Label2"))));
    if (!typed.isEmpty()) {
        CHILD_OR_FAIL(output, QLineEdit, dlg.get(), QStringLiteral("Text3"));
        output->setText(typed);
    }
    CHILD_OR_FAIL(outputBox, QCheckBox, dlg.get(), QStringLiteral("Check1(2)"));
    // Set either way, so "not ticked" holds whatever the default.
    outputBox->setChecked(outputFileBox);
    if (tempDirectory) {
        CHILD_OR_FAIL(tempField, QLineEdit, dlg.get(), QStringLiteral("Text8"));
        tempField->setText(temp);
        CHILD_OR_FAIL(tempBox, QCheckBox, dlg.get(), QStringLiteral("Check1(6)"));
        tempBox->setChecked(true);
    }
    // The expected command before OK: -verbose from the ticked Check1(0), "-h ." writing headers
    // into the working directory, class files sent to the scratch directory or the ticked temp
    // directory, the joined class path, the source file, and the output file. The typed output
    // name does not appear in it.
    QCOMPARE(command(dlg.get()),
             shellQuote(jdk->binDirectory + QStringLiteral("javac")) +
                 QStringLiteral(" -verbose -h . -d ") +
                 shellQuote(tempDirectory ? temp : toolScratchDirectory()) +
                 QStringLiteral(" -cp ") + shellQuote(m_lib + QLatin1Char(':') + dir) +
                 QStringLiteral(" Native1.java >") + shellQuote(m_fx.app->outputFile()));

    QCOMPARE(okModally(dlg.get()), int(QDialog::Accepted));
    QVERIFY(ResultsWindow::instance() && ResultsWindow::instance()->isVisible());
    // The header's text must reach Results, identified by the JNI export and the function javac
    // makes for f.
    const QString shown = resultsOutput();
    QVERIFY2(shown.contains(QStringLiteral("JNIEXPORT")) &&
                 shown.contains(QStringLiteral("Java_Native1_f")),
             qPrintable(resultsText()));
    // The header exists under the expected name in the document's directory and holds that
    // function.
    QVERIFY(readBytes(dir + QLatin1Char('/') + header).contains("Java_Native1_f"));
    // The header has one name only, and no other file stands under the
    // typed name.
    QCOMPARE(QDir(dir).entryList({QStringLiteral("*.h")}, QDir::Files), QStringList{header});
    // A typed name that was not used must not exist as a file.
    if (!typed.isEmpty() && typed != header)
        QVERIFY(!QFile::exists(dir + QLatin1Char('/') + typed));
    // The class file stayed out of the user's directories: it went into a
    // directory of its own, made for the run inside the one for temporary
    // files when that is ticked, and removed again.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/Native1.class")));
    // The scratch directory for class files must be gone after the run.
    QVERIFY(!QFileInfo::exists(toolScratchDirectory()));
    if (tempDirectory) {
        // After the run the command shows -d inside the temp directory with the prefix
        // "corvane-classes-", a directory made for this run.
        QVERIFY2(command(dlg.get()).contains(QStringLiteral(" -d ") + temp +
                                             QStringLiteral("/corvane-classes-")),
                 qPrintable(command(dlg.get())));
    }
    // Hidden entries count too, so any trace of the run's directory left in temp fails the test.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("keep.txt")});
    // Once more, a pwned file would mean the subdirectory name was run as a command.
    QDirIterator it(m_fx.root->path(), QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(QLatin1String("/pwned")), qPrintable(it.filePath()));
}

void TestCreateHeader::javacRefusesWhatItCannotDo_data()
{
    // box is ticked; field, when set, gets root joined to typed; option is the box's caption that
    // the message must name.
    QTest::addColumn<QString>("box");    // ticked
    QTest::addColumn<QString>("field");  // its field, and what is typed into it
    QTest::addColumn<QString>("typed");  // below the root
    QTest::addColumn<QString>("option"); // the option the message names

    QTest::newRow("stubs") << "Check1(5)"
                           << ""
                           << ""
                           << "Produce Stubs instead of header files";
    // "no such dir" is never created under root, so javac would have nowhere to put its temporary
    // files.
    QTest::newRow("no such directory for temporary files") << "Check1(6)"
                                                           << "Text8"
                                                           << "no such dir"
                                                           << "Use This Directory for Temp Files";
}

// What javac -h cannot carry out is not dropped in silence: OK says which
// option it is, runs nothing and leaves the dialog open to change it.
void TestCreateHeader::javacRefusesWhatItCannotDo()
{
    // Refusal happens inside OK's handler, before any process is started.
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, option);
    // A JDK 17 without javah: its javac answers the version question and
    // otherwise records what it was asked to do.
    QVERIFY(writeScript(m_fx.kit + QStringLiteral("/javac"),
                        "if [ \"$1\" = -version ]; then echo 'javac 17.0.9'; exit 0; fi\n" +
                            HeaderTool));
    // Without javah the dialog must fall back to javac -h, as the next check confirms.
    QVERIFY(QFile::remove(m_fx.kit + QStringLiteral("/javah")));
    auto dlg = std::make_unique<JdkHeaderDialog>(
        makeDocument(QStringLiteral("work"), QStringLiteral("Native1.java")), kitSettings());
    QVERIFY(dlg->usesJavacHeaders());
    // Shown so that isVisible() afterwards proves the dialog stayed open.
    dlg->show();
    if (!field.isEmpty()) {
        CHILD_OR_FAIL(edit, QLineEdit, dlg.get(), field);
        edit->setText(m_fx.root->filePath(typed));
    }
    CHILD_OR_FAIL(check, QCheckBox, dlg.get(), box);
    check->setChecked(true);
    CHILD_OR_FAIL(ok, QPushButton, dlg.get(), QStringLiteral("Command3"));
    {
        // The recorder answers each message box with Ok and keeps its text; exactly one message is
        // expected.
        testing::ModalRecorder recorder(QMessageBox::Ok);
        ok->click();
        QCOMPARE(recorder.texts.size(), 1);
        QVERIFY2(recorder.texts[0].contains(option), qPrintable(recorder.texts[0]));
        QVERIFY2(recorder.texts[0].startsWith(QStringLiteral("Nothing was run")),
                 qPrintable(recorder.texts[0]));
    }
    // The dialog stays open so the option can be changed, nothing ran, and no Results window was
    // made.
    QVERIFY(dlg->isVisible());
    checkNothingRan();
    QVERIFY(!ResultsWindow::instance());
}

// QTEST_MAIN makes the application object and runs the private slots in order, calling init() and
// cleanup() around each test function and each data row.
QTEST_MAIN(TestCreateHeader)
#include "tst_createheader.moc"
