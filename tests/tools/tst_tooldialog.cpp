// SPDX-License-Identifier: MIT
// What every tool dialog gets from its base, shown on a small dialog of its
// own: controls from a table, parked controls, the help label, the command
// rebuilt once per change, option groups, the names taken from a document
// path, and the run with its buttons.
#include "toolstest.h"

#include "platform/quorlitclient/quorlitclient.h"
#include "tools/core/javacversion.h"
#include "tools/dialogregistry.h"
#include "tools/resultswindow.h"
#include "tools/serverpaths.h"
#include "tools/tooldialog.h"
#include "uicommon/ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <signal.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace toolstest;

Q_DECLARE_METATYPE(corvane::AfterTool)

namespace {

using Kind = ToolControl::Kind;

// A dialog with a field that the builder rewrites, a switch, two options,
// a run button, the help label and a parked command field.
// A dialog of no menu, named and captioned "Sample".
const ToolEntry &sampleEntry()
{
    static const ToolEntry entry{
        ToolMenu::Run, Tool::None, {}, {}, QStringLiteral("Sample"), QStringLiteral("Sample")};
    return entry;
}

class SampleDialog : public ToolDialog
{
public:
    explicit SampleDialog(const KitSettings &kit)
        : ToolDialog(sampleEntry(), QSize(300, 200), kit, nullptr)
    {
        const ToolControl controls[] = {
            {Kind::Label, QStringLiteral("Label2"), QStringLiteral("Name:"), {10, 10, 40, 24}},
            {Kind::Field,
             QStringLiteral("Text1"),
             QStringLiteral("start"),
             {56, 10, 200, 24},
             QStringLiteral("The field.")},
            {Kind::CheckBox,
             QStringLiteral("Check1"),
             QStringLiteral("Switch"),
             {10, 40, 200, 22},
             QString(),
             true},
            {Kind::Option, QStringLiteral("Option1(0)"), QStringLiteral("One"), {10, 64, 90, 22}},
            {Kind::Option, QStringLiteral("Option1(1)"), QStringLiteral("Two"), {100, 64, 90, 22}},
            {Kind::Button, QStringLiteral("Command1"), QStringLiteral("Run"), {10, 90, 80, 26}},
            {Kind::Label, QStringLiteral("Label1"), QStringLiteral("Plain"), {100, 90, 80, 26}},
            {Kind::HelpLabel, QStringLiteral("Label3"), {}, {10, 120, 280, 40}},
            {Kind::ProgressBar, QStringLiteral("ProgressBar1"), {}, {10, 170, 280, 16}},
            {Kind::Field, QStringLiteral("Text2"), QStringLiteral("Text2")},
            {Kind::Field, QStringLiteral("Text3"), QStringLiteral("Text3")},
        };
        addControls(controls);
        field = control<QLineEdit>(QStringLiteral("Text1"));
        command = control<QLineEdit>(QStringLiteral("Text2"));
        rebuildOn(field);
        rebuildOn(control<QCheckBox>(QStringLiteral("Check1")));
        optionGroup({control<QRadioButton>(QStringLiteral("Option1(0)")),
                     control<QRadioButton>(QStringLiteral("Option1(1)"))});
        auto *run = control<QPushButton>(QStringLiteral("Command1"));
        setRunButtons({run});
        connect(run, &QPushButton::clicked, this, [this] { result = runTool(*this, request); });
        finishLoad();
    }

    // Like a builder that normalises a field: writing it raises its change.
    void buildCommand() override
    {
        ++builds;
        field->setText(field->text().toUpper());
        command->setText(kit().JSDKPath + QStringLiteral("tool ") + field->text());
    }

    using ToolDialog::deriveFromDocument;

    QLineEdit *field = nullptr;
    QLineEdit *command = nullptr;
    int builds = 0;
    ToolRunRequest request;
    RunResult result;
};

KitSettings sampleKit()
{
    KitSettings kit;
    kit.JSDKPath = QStringLiteral("/jdk/bin/");
    return kit;
}

// Where a control of dialog is, in the dialog's coordinates.
QRect placeIn(const QWidget *dialog, const QWidget *control)
{
    return {control->mapTo(dialog, QPoint()), control->size()};
}

// The text of every box that shows what the dialog builds: the parked
// fields (the command among them) and the page boxes, by object name.
QHash<QString, QString> builtTexts(const QWidget *dialog)
{
    QHash<QString, QString> texts;
    for (const QLineEdit *e : dialog->findChildren<QLineEdit *>()) {
        if (!e->objectName().isEmpty() && !dialog->rect().intersects(placeIn(dialog, e)))
            texts.insert(e->objectName(), e->text());
    }
    for (const QPlainTextEdit *e : dialog->findChildren<QPlainTextEdit *>()) {
        if (!e->objectName().isEmpty())
            texts.insert(e->objectName(), e->toPlainText());
    }
    return texts;
}

// Changes the controls of dialog that the user sees, one at a time (types
// into a field, clicks a check box), until one of them changes what the
// dialog builds: "control -> box", or empty when none does.
QString firstRebuild(QWidget *dialog)
{
    QList<QWidget *> controls;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        const auto *field = qobject_cast<QLineEdit *>(w);
        if ((field && !field->isReadOnly()) || qobject_cast<QCheckBox *>(w))
            controls << w;
    }
    for (QWidget *control : std::as_const(controls)) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(dialog) ||
            !control->isEnabled() || !dialog->rect().contains(placeIn(dialog, control)))
            continue;
        const QHash<QString, QString> before = builtTexts(dialog);
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->click();
        else
            QTest::keyClicks(control, QStringLiteral("Zq"));
        const QHash<QString, QString> after = builtTexts(dialog);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.key() != control->objectName() && before.value(it.key()) != it.value())
                return control->objectName() + QStringLiteral(" -> ") + it.key();
        }
    }
    return {};
}

} // namespace

class TestToolDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAndParkedControls();
    void buildsOncePerChange();
    void helpTexts_data();
    void helpTexts();
    void optionsExcludeEachOther();
    void deriveFromDocument_data();
    void deriveFromDocument();
    void failedRunLeavesButtonsOn_data();
    void failedRunLeavesButtonsOn();
    void lostServerStopsTheDerivation_data();
    void lostServerStopsTheDerivation();
    void everyRegisteredDialog_data();
    void everyRegisteredDialog();
    void stoppedServerOpensNothing();
    void missingKitProgramSaidFirst_data();
    void missingKitProgramSaidFirst();
};

void TestToolDialog::initTestCase()
{
    QVERIFY(registerServer());
}

void TestToolDialog::windowAndParkedControls()
{
    SampleDialog d(sampleKit());
    QCOMPARE(d.objectName(), QStringLiteral("Sample"));
    QVERIFY(d.windowFlags() & Qt::Tool);
    QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(d.minimumSize(), QSize(300, 200));
    QCOMPARE(d.maximumSize(), QSize(300, 200));
    CHILD_OR_FAIL(text1, QWidget, &d, QStringLiteral("Text1"));
    CHILD_OR_FAIL(text2, QWidget, &d, QStringLiteral("Text2"));
    CHILD_OR_FAIL(text3, QWidget, &d, QStringLiteral("Text3"));
    CHILD_OR_FAIL(check1, QCheckBox, &d, QStringLiteral("Check1"));
    CHILD_OR_FAIL(command1, QPushButton, &d, QStringLiteral("Command1"));
    QCOMPARE(text1->geometry(), QRect(56, 10, 200, 24));
    QVERIFY(check1->isChecked());
    QVERIFY(!command1->autoDefault());
    const QRect parked[] = {text2->geometry(), text3->geometry()};
    for (const QRect &r : parked)
        QVERIFY(!d.rect().intersects(r));
    QVERIFY(!parked[0].intersects(parked[1]));
    QCOMPARE(text2->focusPolicy(), Qt::NoFocus);
    // Accessible names come from the captions.
    QCOMPARE(accessibleNameOf(&d, QStringLiteral("Text1")), QStringLiteral("Name:"));
    QCOMPARE(namelessControls(&d), QStringList());
}

// The builder writes the field it rebuilds on: it runs once per change, never
// from inside itself, and not before loading is done.
void TestToolDialog::buildsOncePerChange()
{
    SampleDialog d(sampleKit());
    CHILD_OR_FAIL(check1, QCheckBox, &d, QStringLiteral("Check1"));
    QCOMPARE(d.builds, 1);
    QCOMPARE(d.field->text(), QStringLiteral("START"));
    QCOMPARE(d.command->text(), QStringLiteral("/jdk/bin/tool START"));
    QTest::keyClicks(d.field, QStringLiteral("x"));
    QCOMPARE(d.builds, 2);
    QCOMPARE(d.field->text(), QStringLiteral("STARTX"));
    QCOMPARE(d.command->text(), QStringLiteral("/jdk/bin/tool STARTX"));
    check1->click();
    QCOMPARE(d.builds, 3);
}

void TestToolDialog::helpTexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("help"); // "=": the label keeps its text
    QTest::newRow("control with a text") << "Text1"
                                         << "The field.";
    QTest::newRow("control with an empty text clears") << "Check1"
                                                       << "";
    QTest::newRow("control without one") << "Command1"
                                         << "=";
    QTest::newRow("the help label itself") << "Label3"
                                           << "";
    QTest::newRow("a label") << "Label1"
                             << "=";
}

void TestToolDialog::helpTexts()
{
    QFETCH(QString, control);
    QFETCH(QString, help);
    SampleDialog d(sampleKit());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    CHILD_OR_FAIL(label, QLabel, &d, QStringLiteral("Label3"));
    CHILD_OR_FAIL(target, QWidget, &d, control);
    label->setText(QStringLiteral("before"));
    hover(target);
    QCOMPARE(label->text(), help == QLatin1String("=") ? QStringLiteral("before") : help);
}

void TestToolDialog::optionsExcludeEachOther()
{
    SampleDialog d(sampleKit());
    CHILD_OR_FAIL(one, QRadioButton, &d, QStringLiteral("Option1(0)"));
    CHILD_OR_FAIL(two, QRadioButton, &d, QStringLiteral("Option1(1)"));
    QVERIFY(!one->isChecked() && !two->isChecked());
    two->click();
    QVERIFY(two->isChecked() && !one->isChecked());
    two->click(); // a selected option stays selected
    QVERIFY(two->isChecked());
    one->click();
    QVERIFY(one->isChecked() && !two->isChecked());
    one->setChecked(false); // the program may clear the whole group
    QVERIFY(!one->isChecked() && !two->isChecked());
}

void TestToolDialog::deriveFromDocument_data()
{
    QTest::addColumn<QString>("path");       // DIR: an existing directory of the test
    QTest::addColumn<QStringList>("fields"); // name, class, directory, short path, short directory
    QTest::newRow("existing source")
        << QStringLiteral("DIR/Hello.java")
        << QStringList{QStringLiteral("Hello.java"), QStringLiteral("Hello"),
                       QStringLiteral("DIR/"), QStringLiteral("DIR/Hello.java"),
                       QStringLiteral("DIR/")};
    QTest::newRow("two dots") << QStringLiteral("DIR/a.b.java")
                              << QStringList{QStringLiteral("a.b.java"), QStringLiteral("a.b"),
                                             QStringLiteral("DIR/"), QStringLiteral("DIR/a.b.java"),
                                             QStringLiteral("DIR/")};
    QTest::newRow("missing file: its short directory keeps the old value")
        << QStringLiteral("/nonexistent/Hello.java")
        << QStringList{QStringLiteral("Hello.java"), QStringLiteral("Hello"),
                       QStringLiteral("/nonexistent/"), QStringLiteral(""), QStringLiteral("old")};
    QTest::newRow("untitled document")
        << QStringLiteral("Untitled")
        << QStringList{QStringLiteral("Untitled"), QStringLiteral("Untitled"), QStringLiteral(""),
                       QStringLiteral(""), QStringLiteral("old")};
}

// Each step that fails leaves its field as it was.
void TestToolDialog::deriveFromDocument()
{
    QFETCH(QString, path);
    QFETCH(QStringList, fields);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    path.replace(QStringLiteral("DIR"), dir.path());
    if (path.startsWith(dir.path()))
        QVERIFY(writeBytes(path, "class Hello {}\n"));
    for (QString &f : fields)
        f.replace(QStringLiteral("DIR"), dir.path());

    QLineEdit boxes[5];
    for (QLineEdit &box : boxes)
        box.setText(QStringLiteral("old"));
    SampleDialog d(sampleKit());
    d.deriveFromDocument(path, {.fileName = &boxes[0],
                                .className = &boxes[1],
                                .directory = &boxes[2],
                                .shortPath = &boxes[3],
                                .shortDirectory = &boxes[4]});
    QStringList got;
    for (const QLineEdit &box : boxes)
        got << box.text();
    QCOMPARE(got, fields);
}

void TestToolDialog::failedRunLeavesButtonsOn_data()
{
    QTest::addColumn<AfterTool>("after");
    QTest::addColumn<bool>("waits");
    QTest::newRow("wait, close and show Results") << AfterTool::CloseAndShowResults << true;
    QTest::newRow("wait, stay open") << AfterTool::StayOpen << true;
    QTest::newRow("no wait, stay open") << AfterTool::StayOpen << false;
    QTest::newRow("no wait, nothing") << AfterTool::Nothing << false;
}

// A run with no directory to run in fails at once: the dialog says so where
// the request asks, and its run button is usable again if it stays open.
void TestToolDialog::failedRunLeavesButtonsOn()
{
    QFETCH(AfterTool, after);
    QFETCH(bool, waits);
    AppDir app;
    QVERIFY(app.isValid());
    SampleDialog d(sampleKit());
    d.request = {.command = QStringLiteral("true"),
                 .directory = QString(),
                 .after = after,
                 .wait = waits ? ToolWait::RunToolAndWait : ToolWait::RunToolNoWait};
    QString box;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, &d, [&] {
        if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box = message->text();
            message->accept();
        }
    });
    answer.start();
    CHILD_OR_FAIL(run, QPushButton, &d, QStringLiteral("Command1"));
    QTimer::singleShot(0, &d, [&] { run->click(); });
    QTimer::singleShot(0, &d, [&] {
        if (d.isVisible())
            d.reject();
    });
    const int shown = d.exec();
    answer.stop();

    QCOMPARE(int(d.result.outcome), int(RunOutcome::Failed));
    QVERIFY(d.result.message.contains(QStringLiteral("no directory")));
    QVERIFY(run->isEnabled());
    const bool closesWithResults = after == AfterTool::CloseAndShowResults;
    QCOMPARE(shown, int(closesWithResults ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(box.contains(QStringLiteral("no directory")), after == AfterTool::StayOpen);
    QCOMPARE(ResultsWindow::instance() != nullptr, closesWithResults);
    delete ResultsWindow::instance();
}

void TestToolDialog::lostServerStopsTheDerivation_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("stops");
    QTest::newRow("no answer in time") << 462 << true;
    QTest::newRow("cannot be started") << 429 << true;
    QTest::newRow("wrong interface") << 430 << true;
    QTest::newRow("the call's own error") << 5 << false;
    QTest::newRow("file not found") << 53 << false;
}

// A server that is gone costs one call, not one per name: the derivation
// asks nothing more once a call found it gone. An error of the call itself
// only fails that step.
void TestToolDialog::lostServerStopsTheDerivation()
{
    QFETCH(int, error);
    QFETCH(bool, stops);
    QStringList asked;
    ServerDerivation server([&](const QString &method, const QStringList &) {
        asked << method;
        return ServerResult{{}, error, QStringLiteral("%1: it failed").arg(error)};
    });
    const DocumentNames names =
        deriveDocumentNames(QStringLiteral("/src/Hello.java"), server.names(),
                            {.fileName = true,
                             .className = true,
                             .directory = true,
                             .shortPath = true,
                             .shortDirectory = true});
    QVERIFY(!server.call(QStringLiteral("TextFileOpener"), {QStringLiteral("/src/x.html")}));
    QVERIFY(!names.fileName && !names.directory && !names.shortDirectory);
    QCOMPARE(server.serverLost(), stops);
    if (stops) {
        QCOMPARE(asked, QStringList{QStringLiteral("FindFileName")});
        const QString message = serverLostMessage(server.failure());
        QVERIFY2(message.contains(QStringLiteral("quorlit")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("%1: it failed").arg(error)), qPrintable(message));
    } else {
        QCOMPARE(asked,
                 (QStringList{QStringLiteral("FindFileName"), QStringLiteral("FindFilePath"),
                              QStringLiteral("FindFilePath"), QStringLiteral("TextFileOpener")}));
    }
}

void TestToolDialog::everyRegisteredDialog_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("fixedSize");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("rebuilds");
    for (const ToolEntry &e : toolEntries()) {
        // Separators, Profiling, the kit's GuidGen program and the code
        // blocks' insert dialog are no tool dialogs.
        if (e.tool == Tool::None || e.tool == Tool::GuidGen || e.tool == Tool::InsertBlock)
            continue;
        // The JDK run window is sizable (enlarging it shows its parked
        // fields); the windowed MSDK run opens where it was designed. Some
        // dialogs build nothing while their controls change: the MSDK runs
        // build their command when RUN is clicked, Make Exe when Compile
        // is, the applet pages and the environment build no command.
        const bool rebuilds = e.tool != Tool::JviewRun && e.tool != Tool::WjviewRun &&
                              e.tool != Tool::Executable && e.tool != Tool::MsdkAppletPage &&
                              e.tool != Tool::JdkAppletPage && e.tool != Tool::Environment;
        QTest::newRow(qPrintable(e.dialogName))
            << int(e.tool) << (e.tool != Tool::JavaRun) << (e.tool != Tool::WjviewRun) << rebuilds;
    }
}

// What the menus rely on for every entry of the registry: opening it shows
// one modal dialog named and captioned as its entry says, a tool window of
// fixed size without minimize and maximize buttons (the sizable JDK run
// window is an ordinary window), centred on the main window, and nothing
// else; a dialog that builds its command as its controls change rebuilds it
// when one of them changes.
void TestToolDialog::everyRegisteredDialog()
{
    QFETCH(int, tool);
    QFETCH(bool, fixedSize);
    QFETCH(bool, centred);
    QFETCH(bool, rebuilds);
    const ToolEntry &entry = toolEntry(Tool(tool));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("Hello.java"));
    QVERIFY(writeBytes(source, "class Hello {}\n"));

    QWidget main;
    main.setGeometry(120, 90, 900, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    setMainWindow(&main);

    struct Seen
    {
        bool shown = false;
        QString description;
        QString name;
        QString caption;
        bool modal = false;
        Qt::WindowFlags flags;
        QSize minimum;
        QSize maximum;
        QRect geometry;
    };
    Seen seen;
    testing::answerModals({[&seen](QWidget *w) {
                              seen.shown = true;
                              seen.description = testing::describeModal(w);
                              seen.name = w->objectName();
                              seen.caption = w->windowTitle();
                              seen.modal = w->isModal();
                              seen.flags = w->windowFlags();
                              seen.minimum = w->minimumSize();
                              seen.maximum = w->maximumSize();
                              seen.geometry = w->geometry();
                              testing::dismissModal(w);
                          }},
                          Long);
    // Every kit program is there, so no item stops at the kit check.
    KitSettings kit;
    kit.MSDKPath = testing::writeStandInKit(dir.filePath(QStringLiteral("kit")));
    QVERIFY(!kit.MSDKPath.isEmpty());
    kit.JSDKPath = kit.MSDKPath;
    openTool(entry, source, kit, &main);
    setMainWindow(nullptr);

    QVERIFY2(seen.shown, "no dialog was shown");
    QVERIFY2(seen.name == entry.dialogName, qPrintable(seen.description));
    QCOMPARE(seen.caption, entry.dialogCaption);
    QVERIFY(seen.modal);
    QCOMPARE(seen.minimum == seen.maximum, fixedSize);
    QCOMPARE(seen.flags.testFlag(Qt::Tool), fixedSize);
    if (fixedSize) {
        QVERIFY(!(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }
    if (centred) {
        const QPoint offset = seen.geometry.center() - main.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1 px off the centre").arg(offset.manhattanLength())));
    }

    if (rebuilds) {
        testing::ModalGuard guard;
        const std::unique_ptr<ToolDialog> dialog = createToolDialog(entry, source, kit, &main);
        QVERIFY(dialog);
        const QString rebuild = firstRebuild(dialog.get());
        QVERIFY2(!rebuild.isEmpty(), "no field changes the command");
        if (qEnvironmentVariableIsSet("CORVANE_TEST_TRACE"))
            qDebug() << "rebuilt:" << rebuild;
    }
}

// A dialog that takes names from the document while the server is stopped
// says once that the server does not answer and is not shown: one time
// limit, not one per field.
void TestToolDialog::stoppedServerOpensNothing()
{
    QuorlitClient &client = QuorlitClient::instance();
    QVERIFY(client.FindFileName(QStringLiteral("/started/by/this/call")).ok());
    const QDBusReply<uint> pid =
        QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("Quorlib.Quorlit"));
    QVERIFY(pid.isValid());
    QCOMPARE(::kill(pid_t(pid.value()), SIGSTOP), 0);
    client.setBaseTimeLimit(1000);
    const auto restore = qScopeGuard([&client, &pid] {
        ::kill(pid_t(pid.value()), SIGCONT);
        client.setBaseTimeLimit(QuorlitClient::BaseTimeLimitMs);
    });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("Hello.java"));
    QVERIFY(writeBytes(source, "class Hello {}\n"));
    testing::ModalRecorder seen(QMessageBox::Ok);
    KitSettings kit;
    openTool(toolEntry(Tool::JavacCompile), source, kit, nullptr);
    QCOMPARE(seen.texts.size(), 1);
    QVERIFY2(seen.texts[0].contains(QStringLiteral("quorlit")), qPrintable(seen.texts[0]));
}

void TestToolDialog::missingKitProgramSaidFirst_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QStringList>("programs"); // in the kit; javac=N answers version N
    QTest::addColumn<QStringList>("seen");     // a message (its start) or a dialog's name

    QTest::newRow("JDK 17 AppletViewer: said, then the page dialog")
        << int(Tool::JdkAppletPage) << QStringList{u"javac=17"_s, u"java"_s}
        << QStringList{u"This JDK has no appletviewer"_s, u"AppletizeJSDK"_s};
    QTest::newRow("javac missing: said, nothing opens")
        << int(Tool::JavacCompile) << QStringList{u"java"_s}
        << QStringList{u"This JDK has no javac"_s};
    QTest::newRow("JDK 17 Make Header: javac -h stands in")
        << int(Tool::JdkHeader) << QStringList{u"javac=17"_s} << QStringList{u"CreateHeaderJVC"_s};
    QTest::newRow("JDK 9 without javah: said") << int(Tool::JdkHeader) << QStringList{u"javac=9"_s}
                                               << QStringList{u"This JDK has no javah"_s};
    QTest::newRow("javah there") << int(Tool::JdkHeader) << QStringList{u"javah"_s}
                                 << QStringList{u"CreateHeaderJVC"_s};
    QTest::newRow("jvc missing") << int(Tool::JvcCompile) << QStringList{u"jview"_s}
                                 << QStringList{u"This Microsoft SDK for Java has no jvc"_s};
    QTest::newRow("jvc there") << int(Tool::JvcCompile) << QStringList{u"jvc"_s}
                               << QStringList{u"JVComp"_s};
    QTest::newRow("guidgen missing: said, nothing started")
        << int(Tool::GuidGen) << QStringList{}
        << QStringList{u"This Microsoft SDK for Java has no guidgen"_s};
}

// The menus' one way into the tools checks the kit first: a missing program
// is said before anything runs, and only the page dialog still opens.
void TestToolDialog::missingKitProgramSaidFirst()
{
    QFETCH(int, tool);
    QFETCH(QStringList, programs);
    QFETCH(QStringList, seen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kitDir = dir.filePath(QStringLiteral("kit")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(kitDir));
    for (const QString &p : std::as_const(programs)) {
        const QString name = p.section(QLatin1Char('='), 0, 0);
        const QString version = p.section(QLatin1Char('='), 1);
        // Each program notes that it ran.
        QByteArray body = "touch \"$0.ran\"\n";
        if (!version.isEmpty())
            body += "echo 'javac " + version.toUtf8() + ".0.1'\n";
        QVERIFY(writeScript(kitDir + name, body));
    }
    const QString source = dir.filePath(QStringLiteral("Hello.java"));
    QVERIFY(writeBytes(source, "class Hello {}\n"));
    javacVersions().clear();
    KitSettings kit;
    kit.JSDKPath = kitDir;
    kit.MSDKPath = kitDir;
    {
        testing::ModalRecorder modals(QMessageBox::Ok);
        openTool(toolEntry(Tool(tool)), source, kit, nullptr);
        QCOMPARE(modals.texts.size(), seen.size());
        for (int i = 0; i < seen.size(); ++i)
            QVERIFY2(modals.texts.at(i).startsWith(seen.at(i)), qPrintable(modals.texts.at(i)));
        if (seen.first().startsWith(QLatin1String("This ")))
            QVERIFY2(modals.texts.first().contains(kitDir), qPrintable(modals.texts.first()));
    }
    // Nothing of the kit ran but javac, asked for its version.
    const QStringList ran = QDir(kitDir).entryList({QStringLiteral("*.ran")}, QDir::Files);
    QVERIFY2(ran.isEmpty() || ran == QStringList{QStringLiteral("javac.ran")},
             qPrintable(ran.join(u' ')));
}

QTEST_MAIN(TestToolDialog)
#include "tst_tooldialog.moc"
