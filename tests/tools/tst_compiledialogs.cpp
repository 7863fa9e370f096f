// SPDX-License-Identifier: MIT
// The two compile dialogs as windows: their controls, the command rebuilt
// on every change, the help label and the Browse buttons (the open-file
// dialog and the server's directory picker).
#include "pickercloser.h"
#include "toolstest.h"

#include "platform/desktop/x11windows.h"
#include "tools/core/kitsettings.h"
#include "tools/helplabel.h"
#include "tools/javaccompiledialog.h"
#include "tools/jvccompiledialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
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

QString command(QWidget *dialog)
{
    return textOf(dialog, QStringLiteral("Text2"));
}

// Selects path in a file dialog and accepts it. selectFile() leaves the
// name box alone while it has the focus, so the name is put there too.
void chooseIn(QFileDialog *dialog, const QString &path)
{
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectFile(path);
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
}

// Picks path in the open-file dialog CD1 once it is up, or cancels it.
void answerFileDialog(QObject *context, const QString &path, QString *filterSeen = nullptr)
{
    QTimer::singleShot(50, context, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return answerFileDialog(context, path, filterSeen);
        if (filterSeen)
            *filterSeen = dialog->nameFilters().join(QStringLiteral(";;"));
        if (path.isEmpty()) {
            static_cast<QDialog *>(dialog)->reject();
            return;
        }
        chooseIn(dialog, path);
    });
}

} // namespace

// Tests for the two compile dialogs, JVComp and JJVComp, each built fresh by makeDialog for a
// document title. Most tests are data-driven, so one test function runs once for each dialog, with
// the rows naming which dialog to build.
class TestCompileDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds initTestCase, init and cleanup by name. It calls the first once before
    // everything, and the other two around every data row of every test function.
    void initTestCase();
    void init();
    void cleanup();

    void loadsFromDocumentTitle_data();
    void loadsFromDocumentTitle();
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void everyControlRebuilds_data();
    void everyControlRebuilds();
    void fileFieldFollowsSourcePath_data();
    void fileFieldFollowsSourcePath();
    void helpLabel_data();
    void helpLabel();
    void browseSource_data();
    void browseSource();
    void browseDirectories_data();
    void browseDirectories();
    void controlsNamedByTheirCaptions_data();
    void controlsNamedByTheirCaptions();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

private:
    // Fixture that is set up and torn down for each row. The tests use its app, whose outputFile()
    // replaces OUT in expected commands, and its root, a directory they create files under.
    ToolFixture m_fx;
};

// If registerServer fails, QVERIFY stops the whole case here before any test function runs.
void TestCompileDialogs::initTestCase()
{
    QVERIFY(registerServer());
}

// Because init runs per row, no row sees check-box ticks or field text left by an earlier row.
void TestCompileDialogs::init()
{
    QVERIFY(m_fx.setUp());
}

// Runs after every row, including one that failed part-way, so the fixture is always torn down.
void TestCompileDialogs::cleanup()
{
    m_fx.tearDown();
}

// Each row gives the kit path and document title, then the expected File field (Text1(0)), parked
// source directory (Text4) and command. The kit path is put straight before the program name, e.g.
// "/sdk/bin/" + "jvc", and an empty kit path leaves the bare name.
void TestCompileDialogs::loadsFromDocumentTitle_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("kitPath");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("command"); // OUT stands for the output file

    // The default JVC flags follow the default controls: debugging ticked gives /g, Disable
    // Extensions ticked gives /x-, optimise gives /O, messages gives /verbose, and list item 2
    // gives /w2.
    QTest::newRow("jvc defaults") << "JVComp"
                                  << "/sdk/bin/"
                                  << "/src/Hello.java"
                                  << "Hello.java"
                                  << "/src/"
                                  << "/sdk/bin/jvc /g /x- /O /verbose /w2 Hello.java >OUT";
    QTest::newRow("jvc, empty kit path") << "JVComp"
                                         << ""
                                         << "/src/Hello.java"
                                         << "Hello.java"
                                         << "/src/"
                                         << "jvc /g /x- /O /verbose /w2 Hello.java >OUT";
    QTest::newRow("javac defaults") << "JJVComp"
                                    << "/jdk/bin/"
                                    << "/src/Hello.java"
                                    << "Hello.java"
                                    << "/src/"
                                    << "/jdk/bin/javac -g -O -verbose Hello.java >OUT";
    // A title with no directory leaves Text4 empty and is used whole as the file name in both the
    // field and the command.
    QTest::newRow("untitled document") << "JJVComp"
                                       << "/jdk/bin/"
                                       << "Untitled"
                                       << "Untitled"
                                       << ""
                                       << "/jdk/bin/javac -g -O -verbose Untitled >OUT";
    // A blank in the kit path makes the whole program path single-quoted. The next row shows the
    // same for a source name with a blank.
    QTest::newRow("kit path with a blank") << "JJVComp"
                                           << "/my jdk/bin/"
                                           << "/src/Hello.java"
                                           << "Hello.java"
                                           << "/src/"
                                           << "'/my jdk/bin/javac' -g -O -verbose Hello.java >OUT";
    QTest::newRow("source with blanks") << "JVComp"
                                        << ""
                                        << "/my src/a b.java"
                                        << "a b.java"
                                        << "/my src/"
                                        << "jvc /g /x- /O /verbose /w2 'a b.java' >OUT";
}

// Both kit settings take the row's path, so one row fits either dialog.
void TestCompileDialogs::loadsFromDocumentTitle()
{
    QFETCH(QString, dialog);
    QFETCH(QString, kitPath);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(QString, directory);
    QFETCH(QString, command);
    kitSettings().MSDKPath = kitPath;
    kitSettings().JSDKPath = kitPath;
    auto dlg = makeDialog(dialog, title);
    // Text3 keeps the full title, while Text1(0) shows only the name and Text4 the directory with
    // its trailing '/'.
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text3")), title);
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text1(0)")), file);
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text4")), directory);
    // The output file is known only at run time, so OUT is substituted here and not in the data.
    command.replace(QStringLiteral("OUT"), m_fx.app->outputFile());
    // The leading :: reaches the free helper, since the local QString named command hides it.
    QCOMPARE(::command(dlg.get()), command);
}

// Each row gives the window caption, the File label (Label2), and whether the JVC-only controls
// Check1(2) and List1 should exist at all.
void TestCompileDialogs::controlsAndCaptions_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("fileLabel");
    QTest::addColumn<bool>("jvcOnly");
    QTest::newRow("jvc") << "JVComp"
                         << "JVC -   Compile"
                         << "File:" << true;
    QTest::newRow("javac") << "JJVComp"
                           << "JavaJVC -   Compile"
                           << "File" << false;
}

void TestCompileDialogs::controlsAndCaptions()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QString, fileLabel);
    QFETCH(bool, jvcOnly);
    auto dlg = makeDialog(dialog, QStringLiteral("/src/Hello.java"));
    QDialog *d = dlg.get();
    QCOMPARE(d->windowTitle(), caption);
    QCOMPARE(textOf(d, QStringLiteral("Label2")), fileLabel);

    // Each tuple holds the n of Check1(n), its caption and its starting tick. Only the three
    // option switches start ticked, which is why the class path and output fields below start
    // empty.
    const QList<std::tuple<int, QString, bool>> boxes = {
        {0, QStringLiteral("Place Output Files in Directory"), false},
        {1, QStringLiteral("Set ClassPath"), false},
        {3, QStringLiteral("Show Messages"), true},
        {4, QStringLiteral("Optimize Code"), true},
        {5, QStringLiteral("Generate Debugging"), true}};
    for (const auto &[index, label, ticked] : boxes) {
        auto *box = child<QCheckBox>(d, QStringLiteral("Check1(%1)").arg(index));
        QVERIFY(box);
        QCOMPARE(box->text(), label);
        QCOMPARE(box->isChecked(), ticked);
    }
    // findChild is used instead of child, so a missing control counts as an answer rather than a
    // failure.
    QCOMPARE(d->findChild<QCheckBox *>(QStringLiteral("Check1(2)")) != nullptr, jvcOnly);
    QCOMPARE(d->findChild<QListWidget *>(QStringLiteral("List1")) != nullptr, jvcOnly);
    if (jvcOnly) {
        CHILD_OR_FAIL(list, QListWidget, d, QStringLiteral("List1"));
        // The list holds five warning levels, 0 to 4. Item "2" is current from the start, which
        // matches /w2 in the default JVC command.
        QCOMPARE(list->count(), 5);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), QStringLiteral("2"));
        QCOMPARE(textOf(d, QStringLiteral("Check1(2)")), QStringLiteral("Disable Extensions"));
        CHILD_OR_FAIL(extensions, QCheckBox, d, QStringLiteral("Check1(2)"));
        // Disable Extensions starts ticked, which is what puts /x- in the default command.
        QVERIFY(extensions->isChecked());
    }
    QCOMPARE(textOf(d, QStringLiteral("Command8")), QStringLiteral("Compile"));
    QCOMPARE(textOf(d, QStringLiteral("Command1")), QStringLiteral("Cancel/Exit"));
    QCOMPARE(textOf(d, QStringLiteral("Text1(1)")), QString());
    QCOMPARE(textOf(d, QStringLiteral("Text1(2)")), QString());
    QCOMPARE(textOf(d, QStringLiteral("Text8")), QStringLiteral("Te"));

    // The parked controls lie beyond the visible client area and take no focus.
    const QStringList parked = {QStringLiteral("Text3"),    QStringLiteral("Text4"),
                                QStringLiteral("Text2"),    QStringLiteral("Text8"),
                                QStringLiteral("Command2"), QStringLiteral("Command6"),
                                QStringLiteral("Command7")};
    for (const QString &name : parked) {
        auto *w = child<QWidget>(d, name);
        QVERIFY(w);
        // A geometry outside the dialog's rect puts the control out of sight. NoFocus keeps Tab
        // from ever reaching it, which tabFollowsTheLayout relies on.
        QVERIFY2(!d->rect().intersects(w->geometry()), qPrintable(name));
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(textOf(d, QStringLiteral("Command2")), QStringLiteral("Prepare String"));
    QCOMPARE(textOf(d, QStringLiteral("Command6")), QStringLiteral("Compile"));
    QCOMPARE(textOf(d, QStringLiteral("Command7")), QStringLiteral("Kill"));
    if (!jvcOnly) {
        // Only javac has the parked pairs Text6 and Text7, which browseDirectories checks are
        // filled with the current directory.
        for (const char *name : {"Text6(0)", "Text6(1)", "Text7(0)", "Text7(1)"}) {
            CHILD_OR_FAIL(w, QWidget, d, QLatin1String(name));
            QVERIFY2(!d->rect().intersects(w->geometry()), name);
        }
    }
}

// Each row changes one control away from its default and gives the whole expected command. Only
// the flags vary: for example, unticking Check1(5) turns jvc's /g into /g-, but javac's -g into
// -ng, and unticking javac's Check1(4) drops -O entirely.
void TestCompileDialogs::everyControlRebuilds_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("command");

    const QString jvc = QStringLiteral("jvc%1 Hello.java >OUT");
    // Ticking Set ClassPath with Text1(2) empty inserts "/cp " and an empty path, hence the two
    // blanks before /g.
    QTest::newRow("jvc set class path, empty")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(1)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /cp  /g /x- /O /verbose /w2"));
    // Text typed into the class path field while Check1(1) stays unticked leaves the command at
    // its defaults.
    QTest::newRow("jvc class path typed, box cleared")
        << QStringLiteral("JVComp") << QStringLiteral("Text1(2)") << QStringLiteral("/lib")
        << jvc.arg(QStringLiteral(" /g /x- /O /verbose /w2"));
    QTest::newRow("jvc output directory")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(0)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /d  /g /x- /O /verbose /w2"));
    QTest::newRow("jvc no debugging")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(5)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /g- /x- /O /verbose /w2"));
    // Check1(2) starts ticked, so one click clears it and /x- becomes /x.
    QTest::newRow("jvc extensions")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(2)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /g /x /O /verbose /w2"));
    QTest::newRow("jvc no messages")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(3)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /g /x- /O /w2"));
    QTest::newRow("jvc no optimising")
        << QStringLiteral("JVComp") << QStringLiteral("Check1(4)") << QStringLiteral("")
        << jvc.arg(QStringLiteral(" /g /x- /O- /verbose /w2"));
    // For List1 the value is the row index clicked, so "4" selects the fifth item and gives /w4.
    QTest::newRow("jvc warning level 4")
        << QStringLiteral("JVComp") << QStringLiteral("List1") << QStringLiteral("4")
        << jvc.arg(QStringLiteral(" /g /x- /O /verbose /w4"));
    QTest::newRow("jvc warning level 0")
        << QStringLiteral("JVComp") << QStringLiteral("List1") << QStringLiteral("0")
        << jvc.arg(QStringLiteral(" /g /x- /O /verbose /w0"));

    const QString javac = QStringLiteral("javac%1 Hello.java >OUT");
    QTest::newRow("javac set class path, empty")
        << QStringLiteral("JJVComp") << QStringLiteral("Check1(1)") << QStringLiteral("")
        << javac.arg(QStringLiteral(" -classpath  -g -O -verbose"));
    QTest::newRow("javac output directory")
        << QStringLiteral("JJVComp") << QStringLiteral("Check1(0)") << QStringLiteral("")
        << javac.arg(QStringLiteral(" -d  -g -O -verbose"));
    QTest::newRow("javac no debugging")
        << QStringLiteral("JJVComp") << QStringLiteral("Check1(5)") << QStringLiteral("")
        << javac.arg(QStringLiteral(" -ng -O -verbose"));
    QTest::newRow("javac no optimising")
        << QStringLiteral("JJVComp") << QStringLiteral("Check1(4)") << QStringLiteral("")
        << javac.arg(QStringLiteral(" -g -verbose"));
    QTest::newRow("javac no messages") << QStringLiteral("JJVComp") << QStringLiteral("Check1(3)")
                                       << QStringLiteral("") << javac.arg(QStringLiteral(" -g -O"));
}

// Each control rebuilds the command as soon as it changes.
void TestCompileDialogs::everyControlRebuilds()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, command);
    auto dlg = makeDialog(dialog, QStringLiteral("/src/Hello.java"));
    QWidget *w = child<QWidget>(dlg.get(), control);
    QVERIFY(w);
    // Each kind of control is changed its own way: a check box is clicked, which toggles it; a
    // line edit is given the row's value, which emits textChanged; a list needs a real mouse
    // press.
    if (auto *box = qobject_cast<QCheckBox *>(w))
        box->click();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(value);
    else if (auto *list = qobject_cast<QListWidget *>(w)) {
        // Clicked as the user does: the press makes the item current before
        // it is selected.
        dlg->show();
        // visualItemRect only gives a usable rectangle once the list is shown and laid out, hence
        // the show and wait first.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QRect item = list->visualItemRect(list->item(value.toInt()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // The selection is checked here so that a missed click fails at this line, not later as a
        // puzzling command mismatch.
        QVERIFY(list->item(value.toInt())->isSelected());
    }
    command.replace(QStringLiteral("OUT"), m_fx.app->outputFile());
    QCOMPARE(::command(dlg.get()), command);
}

// The second column tells whether changing the parked source path updates File and Text4 at once.
void TestCompileDialogs::fileFieldFollowsSourcePath_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("sourceChangeRebuilds");
    QTest::newRow("jvc") << "JVComp" << true;
    QTest::newRow("javac") << "JJVComp" << false;
}

// Text typed into the File field is replaced at once by the source's name;
// only the JVC dialog rebuilds when the parked source path changes.
void TestCompileDialogs::fileFieldFollowsSourcePath()
{
    QFETCH(QString, dialog);
    QFETCH(bool, sourceChangeRebuilds);
    auto dlg = makeDialog(dialog, QStringLiteral("/src/Hello.java"));
    CHILD_OR_FAIL(file, QLineEdit, dlg.get(), QStringLiteral("Text1(0)"));
    CHILD_OR_FAIL(source, QLineEdit, dlg.get(), QStringLiteral("Text3"));
    CHILD_OR_FAIL(prepare, QPushButton, dlg.get(), QStringLiteral("Command2"));
    // Typing an X into File is undone at once, so the command still names Hello.java and text
    // typed there never reaches it.
    QTest::keyClicks(file, QStringLiteral("X"));
    QCOMPARE(file->text(), QStringLiteral("Hello.java"));
    QVERIFY(command(dlg.get()).contains(QStringLiteral(" Hello.java >")));

    // Setting the parked Text3 does what Browse would. JVC re-derives File and Text4 from it at
    // once, while javac keeps the old values.
    source->setText(QStringLiteral("/other/World.java"));
    QCOMPARE(file->text(),
             sourceChangeRebuilds ? QStringLiteral("World.java") : QStringLiteral("Hello.java"));
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text4")),
             sourceChangeRebuilds ? QStringLiteral("/other/") : QStringLiteral("/src/"));
    // The parked "Prepare String" rebuilds from whatever the fields hold.
    prepare->click();
    // After Prepare String, both dialogs show World.java and /other/, so javac's values were only
    // stale until a rebuild, not lost.
    QCOMPARE(file->text(), QStringLiteral("World.java"));
    QCOMPARE(textOf(dlg.get(), QStringLiteral("Text4")), QStringLiteral("/other/"));
}

// Rows shared by both dialogs come from the loop; the JVC-only ones follow it. The help column
// holds the exact text Label3 should show after the hover. "" means the label is emptied, and "="
// means hovering leaves it as it was.
void TestCompileDialogs::helpLabel_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("help"); // "=" for "unchanged"
    const QStringList dialogs = {QStringLiteral("JVComp"), QStringLiteral("JJVComp")};
    for (const QString &d : dialogs) {
        // addRow names each row after its dialog and control, e.g. "JVComp Command4", so names
        // stay unique across the two dialogs.
        const auto row = [&](const char *control, const char *help) {
            QTest::addRow("%s %s", qPrintable(d), control) << d << control << help;
        };
        row("Text1(0)", "The name of one or more source files.");
        row("Command4", "Browse for (*.java) file to compile.");
        row("Check1(1)", "Use the box below to set the current class path for this compilation.");
        row("Text1(2)", "Set the current class path for this compilation.");
        row("Command5", "Browse for classpath.");
        row("Check1(0)", "Use the box below to change the directory where the class files for "
                         "the current compilation will be stored.");
        row("Text1(1)",
            "Use this directory instead of the current directory for output files (.class)");
        row("Command3", "Browse for a directory to place output files.");
        row("Check1(5)", "Check this box to generates debugging information.");
        row("Check1(3)", "Show messages about compilation.");
        row("Check1(4)", "Combine optimizing options to produce the fastest possible program");
        row("Command1", "Cancel settings and return to editor.");
        row("Command6", "Compile class with current settings.");
        row("Label3", "");
        row("background", "");
        row("Command8", "=");
        row("Label2", "=");
        row("ProgressBar1", "=");
    }
    QTest::newRow("JVComp Check1(2)")
        << "JVComp"
        << "Check1(2)"
        << "Check this box if you plan to port  your applications to other environments. This "
           "tells the compiler to treat extended keywords as simple inentifers and to disable the "
           "other microsoft extensions.";
    QTest::newRow("JVComp List1")
        << "JVComp"
        << "List1"
        << "0--turns of all warning messages, 1--Severe warning messages, 2--less severe the level "
           "1, 3-- less sevfere than level level 2 including use of methods with no defined type, "
           "no return statements, incorrect data conversions, 4--least severe level of warnings.";
    QTest::newRow("JVComp Label1") << "JVComp"
                                   << "Label1"
                                   << "=";
}

// Label3 is seeded with "before" so that a control that writes nothing can be told apart from one
// that writes an empty help text.
void TestCompileDialogs::helpLabel()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, help);
    auto dlg = makeDialog(dialog, QStringLiteral("/src/Hello.java"));
    QDialog *d = dlg.get();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    CHILD_OR_FAIL(label, QLabel, d, QStringLiteral("Label3"));
    label->setText(QStringLiteral("before"));
    // The childAt check proves the chosen spot is bare before it is hovered. If a layout change
    // ever covers it, the test fails there instead of quietly hovering a control.
    if (control == QLatin1String("background")) {
        // A spot of the dialog with no control on it: right of the Compile buttons.
        const QPoint spot(400, 286);
        QVERIFY(!d->childAt(spot));
        hover(d, spot);
    } else {
        QWidget *w = child<QWidget>(d, control);
        QVERIFY(w);
        // A list widget takes mouse events on its viewport, so the hover is sent there and not to
        // the list frame.
        if (auto *list = qobject_cast<QListWidget *>(w))
            w = list->viewport();
        hover(w);
    }
    QCOMPARE(label->text(), help == QLatin1String("=") ? QStringLiteral("before") : help);
}

// The filter column is the name filter the open-file dialog must show. An empty filter means
// javac's dialog may show filters, but none mentioning java.
void TestCompileDialogs::browseSource_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("filter");
    QTest::newRow("jvc") << "JVComp"
                         << "Java Files (*.java)";
    QTest::newRow("javac") << "JJVComp"
                           << "";
}

// A file of the same name in another directory changes the directory the
// compile runs in, too; Cancel changes nothing.
void TestCompileDialogs::browseSource()
{
    QFETCH(QString, dialog);
    QFETCH(QString, filter);
    // The directory name holds a blank, and it gets a file with the same name as the current
    // source. Choosing it can therefore change only the directory.
    const QString other = m_fx.root->filePath(QStringLiteral("other dir"));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(writeBytes(other + QStringLiteral("/Hello.java"), "class Hello {}\n"));

    auto dlg = makeDialog(dialog, QStringLiteral("/src/Hello.java"));
    QDialog *d = dlg.get();
    CHILD_OR_FAIL(browse, QPushButton, d, QStringLiteral("Command4"));
    const QString before = command(d);
    // The answer is armed before the click. The timer then fires while the modal file dialog is
    // up, and the checks after the click see the result of Cancel.
    answerFileDialog(d, QString());
    browse->click();
    QCOMPARE(textOf(d, QStringLiteral("Text3")), QStringLiteral("/src/Hello.java"));
    // Cancel leaves both the parked source path and the whole command exactly as they were.
    QCOMPARE(command(d), before);

    QString filterSeen;
    answerFileDialog(d, other + QStringLiteral("/Hello.java"), &filterSeen);
    browse->click();
    QCOMPARE(textOf(d, QStringLiteral("Text3")), other + QStringLiteral("/Hello.java"));
    QCOMPARE(textOf(d, QStringLiteral("Text1(0)")), QStringLiteral("Hello.java"));
    // Only the directory changes here: Text4 becomes the new folder with '/' appended, while the
    // name stays Hello.java.
    QCOMPARE(textOf(d, QStringLiteral("Text4")), other + QLatin1Char('/'));
    if (filter.isEmpty())
        QVERIFY(!filterSeen.contains(QStringLiteral("java")));
    else
        QCOMPARE(filterSeen, filter);
}

// In the expected column, CWD stands for the current directory and SRC for the source's. A
// trailing '/' shows where the dialog appends one: JVC's output row does, and both javac rows do,
// but JVC's class path row does not.
void TestCompileDialogs::browseDirectories_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected"); // CWD: the current directory, SRC: the source's
    QTest::newRow("jvc class path") << "JVComp"
                                    << "Command5"
                                    << "Set Classpath"
                                    << "Text1(2)"
                                    << "CWD";
    QTest::newRow("jvc output") << "JVComp"
                                << "Command3"
                                << "Assign Output Path"
                                << "Text1(1)"
                                << "SRC/";
    QTest::newRow("javac class path") << "JJVComp"
                                      << "Command5"
                                      << "Set Classpath"
                                      << "Text1(2)"
                                      << "CWD/";
    QTest::newRow("javac output") << "JJVComp"
                                  << "Command3"
                                  << "Assign Output Path"
                                  << "Text1(1)"
                                  << "CWD/";
}

// The picker is closed by its close box, which gives back its start
// directory: the current directory, or the source directory for the JVC
// output; javac's fields get the short form with '/' appended.
void TestCompileDialogs::browseDirectories()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    // Without a display the row is skipped, not failed, since no picker window can appear.
    if (!desktop::displayAvailable())
        QSKIP("the server's picker needs an X display");
    // The source directory is created under the fixture root so that the picker's start directory
    // for JVC output really exists.
    const QString src = m_fx.root->filePath(QStringLiteral("src"));
    QVERIFY(QDir().mkpath(src));
    auto dlg = makeDialog(dialog, src + QStringLiteral("/Hello.java"));
    CHILD_OR_FAIL(browse, QPushButton, dlg.get(), button);
    {
        // The block ends the closer's life as soon as the click returns. closed() must report that
        // it found and shut the picker with this caption, or the field check below would mean
        // nothing.
        testing::PickerCloser closer(caption);
        browse->click();
        QVERIFY(closer.closed());
    }
    // The placeholders are filled only now because both paths are known only at run time. For
    // example, "SRC/" becomes the root's src path followed by '/'.
    expected.replace(QStringLiteral("CWD"), QDir::currentPath());
    expected.replace(QStringLiteral("SRC"), src);
    QCOMPARE(textOf(dlg.get(), target), expected);
    // For javac, the parked pair for the target field (Text6 for class path, Text7 for output)
    // gets the full current directory in both members, with no '/' added.
    if (dialog == QLatin1String("JJVComp")) {
        const QString pair =
            target == QLatin1String("Text1(2)") ? QStringLiteral("Text6") : QStringLiteral("Text7");
        QCOMPARE(textOf(dlg.get(), pair + QStringLiteral("(0)")), QDir::currentPath());
        QCOMPARE(textOf(dlg.get(), pair + QStringLiteral("(1)")), QDir::currentPath());
    }
}

// The File field's name follows its label, so it is "File:" in JVC and "File" in javac. Only JVC
// gets a List1 row.
void TestCompileDialogs::controlsNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("JVComp file") << "JVComp"
                                 << "Text1(0)"
                                 << "File:";
    QTest::newRow("JJVComp file") << "JJVComp"
                                  << "Text1(0)"
                                  << "File";
    for (const QString &dialog : {QStringLiteral("JVComp"), QStringLiteral("JJVComp")}) {
        QTest::newRow(qPrintable(dialog + QStringLiteral(" class path"))) << dialog << "Text1(2)"
                                                                          << "Set ClassPath";
        QTest::newRow(qPrintable(dialog + QStringLiteral(" output directory")))
            << dialog << "Text1(1)"
            << "Place Output Files in Directory";
    }
    QTest::newRow("JVComp warning level") << "JVComp"
                                          << "List1"
                                          << "Warning Level";
}

// A screen reader names each field by the caption beside it, and no field
// the user can reach is left without a name.
void TestCompileDialogs::controlsNamedByTheirCaptions()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The title is a real path under the fixture root, not one of the made-up paths the other
    // tests use.
    auto d = makeDialog(dialog, m_fx.root->filePath(QStringLiteral("Hello.java")));
    d->show();
    QCOMPARE(accessibleNameOf(d.get(), control), name);
    // An empty list means every control the user can reach has a name, not only the one this row
    // checks.
    QCOMPARE(namelessControls(d.get()), QStringList());
}

// Each list is the exact focus order expected. Both dialogs share the top part, and JVC adds
// Check1(2) among the switches and List1 before the two buttons.
void TestCompileDialogs::tabFollowsTheLayout_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("order");
    // The lambda splits on single blanks, so names inside the strings must be separated by exactly
    // one space.
    const auto names = [](const char *list) {
        return QString::fromLatin1(list).split(QLatin1Char(' '));
    };
    const QStringList top =
        names("Text1(0) Command4 Check1(1) Text1(2) Command5 Check1(0) Text1(1) Command3");
    QTest::newRow("jvc") << "JVComp"
                         << top + names("Check1(5) Check1(2) Check1(3) Check1(4) List1 Command8 "
                                        "Command1");
    QTest::newRow("javac") << "JJVComp"
                           << top + names("Check1(5) Check1(3) Check1(4) Command8 Command1");
}

// Tab walks the visible controls from top to bottom, the warning level list
// beside the switches included, and comes round to the File field again.
void TestCompileDialogs::tabFollowsTheLayout()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);
    auto d = makeDialog(dialog, m_fx.root->filePath(QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Focus starts on the first name in the list. After exactly order.size() Tabs it must be back
    // there, which proves the chain wraps round without passing any other control.
    CHILD_OR_FAIL(first, QWidget, d.get(), order.first());
    first->setFocus();
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget *focus = d->focusWidget();
        QVERIFY(focus);
        visited << focus->objectName();
        // The key goes to the widget that has focus right now, so each Tab moves on from the
        // control just recorded.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited, order);
    QCOMPARE(d->focusWidget(), first);
}

// Return and keypad Enter on Cancel/Exit must close the dialog. Return in the File field or on
// Check1(5) must close nothing and change nothing.
void TestCompileDialogs::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    for (const QString &dialog : {QStringLiteral("JVComp"), QStringLiteral("JJVComp")}) {
        QTest::newRow(qPrintable(dialog + QStringLiteral(" Cancel/Exit, Return")))
            << dialog << "Command1" << int(Qt::Key_Return) << true;
        QTest::newRow(qPrintable(dialog + QStringLiteral(" Cancel/Exit, keypad Enter")))
            << dialog << "Command1" << int(Qt::Key_Enter) << true;
        QTest::newRow(qPrintable(dialog + QStringLiteral(" File field")))
            << dialog << "Text1(0)" << int(Qt::Key_Return) << false;
        QTest::newRow(qPrintable(dialog + QStringLiteral(" check box")))
            << dialog << "Check1(5)" << int(Qt::Key_Return) << false;
    }
}

// Enter presses the button that has the keyboard, as Space does; in a field
// or on a check box it presses nothing, since no button is a default one.
void TestCompileDialogs::enterPressesTheFocusedButton()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, closes);
    auto d = makeDialog(dialog, m_fx.root->filePath(QStringLiteral("Hello.java")));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    CHILD_OR_FAIL(w, QWidget, d.get(), control);
    const QString before = command(d.get());
    w->setFocus();
    // Keypad Enter is sent with KeypadModifier, as a real keypad press carries it; Return is sent
    // with no modifier.
    QTest::keyClick(w, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Closing rows must end hidden with a Rejected result. The others must stay open with the
    // command unchanged, which also shows that Return did not toggle the check box.
    QCOMPARE(d->isVisible(), !closes);
    if (closes)
        QCOMPARE(d->result(), int(QDialog::Rejected));
    else
        QCOMPARE(command(d.get()), before);
}

// QTEST_MAIN builds the application object and runs every private slot in the order declared. The
// moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCompileDialogs)
#include "tst_compiledialogs.moc"
