// SPDX-License-Identifier: MIT
// The IDE never loses a byte: a save cut off by kill -9 is offered back at
// the next open and the next start; a change on disk that keeps size and
// time is not overwritten unasked; settings that cannot be written are said;
// names that are not UTF-8 keep their bytes; Save Project leaves FIFOs and
// devices alone.
#include "filestampclock.h"
#include "idefixture.h"
#include "platform/fsfixtures.h"
#include "testhelpers.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/recentmenu.h"
#include "platform/safetycopy.h"
#include "platform/savefile.h"
#include "platform/settingsstore.h"
#include "project/projectlist.h"
#include "project/projectwindow.h"
#include "tools/core/kitsettings.h"
#include "tools/environmentdialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace corvane;
using testing::readBytes;
using testing::writeBytes;

namespace {

// The test program doubles as the IDE that is killed while it saves:
// --ide-save SETTINGS FILE SIZE starts the IDE on FILE, puts SIZE bytes of
// text into its document and saves it.
const char IdeSaveArg[] = "--ide-save";

QByteArray bigText(qint64 size)
{
    QByteArray line(79, 'n');
    line += '\n';
    QByteArray out = line.repeated(size / line.size() + 1);
    out.truncate(size - 1);
    return out + '\n';
}

int runSavingIde(int argc, char **argv)
{
    QApplication app(argc, argv);
    SettingsStore store(QFile::decodeName(argv[2]));
    Startup startup(store);
    startup.run(QFile::decodeName(argv[3]));
    DocumentWindow *doc = startup.mainForm().editor().activeDocument();
    if (!doc || doc->windowTitle() != QFile::decodeName(argv[3]))
        return 2;
    doc->textBox()->setPlainText(QString::fromLatin1(bigText(QByteArray(argv[4]).toLongLong())));
    return startup.mainForm().editor().Save(doc) ? 0 : 1;
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

bool hardLink(const QString &existing, const QString &newName)
{
    return ::link(QFile::encodeName(existing).constData(),
                  QFile::encodeName(newName).constData()) == 0;
}

QStringList recordFiles()
{
    return QDir(interruptedSavesDirectory()).entryList({QStringLiteral("*.record")}, QDir::Files);
}

// An interrupted save of target as a cut-off save leaves it.
bool plantInterruptedSave(const QString &target, const QByteArray &old, const QByteArray &written)
{
    const QString copy = QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                         QFileInfo(target).fileName() + QStringLiteral(".copy-planted");
    if (!writeBytes(copy, old))
        return false;
    const struct stat st = statOf(target);
    SafetyCopyRecord record;
    return record
        .create(QFileInfo(target).absoluteFilePath(), copy, quint64(st.st_dev), quint64(st.st_ino),
                old.size(), written)
        .isEmpty();
}

// Clicks the button named button in the interrupted-save question,
// remembering its texts.
testing::Answer interruptedSaveAnswer(const QString &button, QString *text = nullptr)
{
    return [button, text](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || box->objectName() != u"InterruptedSave") {
            testing::dismissModal(w);
            return;
        }
        if (text)
            *text = box->text() + u'\n' + box->informativeText();
        if (auto *b = box->findChild<QPushButton *>(button))
            b->click();
        else
            testing::dismissModal(box);
    };
}

QString documentText(corvane::MainWindow &main)
{
    DocumentWindow *doc = main.editor().activeDocument();
    return doc ? doc->textBox()->toPlainText() : QStringLiteral("<no document>");
}

} // namespace

class tst_Reliability : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedSaveIsOfferedAtNextOpen();
    void interruptedSaveIsOfferedAtStart_data();
    void interruptedSaveIsOfferedAtStart();
    void changeKeepingSizeAndTimeIsAskedAbout();
    void recentEntryThatIsNotUtf8KeepsItsBytes();
    void settingsThatCannotBeSavedAreSaid();
    void environmentDialogStaysOpenWhenSaveFails();
    void saveProjectLeavesNonRegularTargets_data();
    void saveProjectLeavesNonRegularTargets();

private:
    testing::IdeFixture m_ide;
};

void tst_Reliability::init()
{
    QVERIFY(m_ide.dir.isValid());
    m_ide.newStore();
}

void tst_Reliability::cleanup()
{
    m_ide.stop();
    QDir(interruptedSavesDirectory()).removeRecursively();
}

// kill -9 of an IDE in the middle of saving a hard-linked file used to leave
// both names cut short, and the safety copy was never mentioned again.
void tst_Reliability::killedSaveIsOfferedAtNextOpen()
{
    const QString path = m_ide.dir.filePath(QStringLiteral("Big.java"));
    const QString other = m_ide.dir.filePath(QStringLiteral("Linked.java"));
    const QByteArray old = QByteArray("// the old text\n").repeated(4000);
    const qint64 size = 32 * 1024 * 1024;
    bool interrupted = false;
    // The IDE that opens the file next runs already: a start would offer
    // the copy before any open.
    QVERIFY(m_ide.start());

    for (int round = 0; round < 8 && !interrupted; ++round) {
        QVERIFY(writeBytes(path, old));
        QFile::remove(other);
        QVERIFY(hardLink(path, other));
        QProcess ide;
        ide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ide.start(QCoreApplication::applicationFilePath(),
                  {QLatin1String(IdeSaveArg), m_ide.dir.filePath(QStringLiteral("child.ini")), path,
                   QString::number(size)});
        QVERIFY(ide.waitForStarted(30000));
        // Killed once the new text has grown past the old (in the middle of
        // writing), or as soon as the save has made its safety copy.
        const QDeadlineTimer deadline(120000);
        bool underWay = false;
        while (!underWay && ide.state() == QProcess::Running && !deadline.hasExpired()) {
            underWay =
                round % 2 == 0 ? statOf(path).st_size > old.size() : !recordFiles().isEmpty();
            if (!underWay)
                ide.waitForFinished(1);
        }
        QVERIFY2(underWay, "the IDE ended before it saved");
        ::kill(pid_t(ide.processId()), SIGKILL);
        QVERIFY(ide.waitForFinished(30000));

        const QByteArray now = readBytes(path);
        QCOMPARE(readBytes(other), now);
        interrupted = !interruptedSaves().isEmpty();
        if (!interrupted)
            QVERIFY2(now == old || now.size() == size, "a cut file without a safety copy");
    }
    QVERIFY2(interrupted, "no kill landed inside the save");

    // The next open of the file (under its other name) offers the copy.
    QString question;
    testing::answerModals({interruptedSaveAnswer(QStringLiteral("PutBack"), &question)});
    m_ide.main().editor().OpenRequestPath = other;
    m_ide.main().editor().OpenRequestedFile(true);
    QVERIFY2(question.contains(QFileInfo(path).canonicalFilePath()), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("did not finish")), qPrintable(question));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(readBytes(other), old);
    QCOMPARE(documentText(m_ide.main()), QString::fromLatin1(old));
    QCOMPARE(recordFiles(), QStringList());
    QCOMPARE(
        QDir(m_ide.dir.path()).entryList({QStringLiteral(".*.copy-*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

void tst_Reliability::interruptedSaveIsOfferedAtStart_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<bool>("copyKept");
    QTest::newRow("Put Back Saved Copy") << "PutBack" << QByteArray("old text\r\n") << false;
    QTest::newRow("Keep File As It Is") << "Keep" << QByteArray("new t") << false;
    QTest::newRow("Ask Later") << "Later" << QByteArray("new t") << true;
}

void tst_Reliability::interruptedSaveIsOfferedAtStart()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, fileAfter);
    QFETCH(bool, copyKept);
    const QString path = m_ide.dir.filePath(QStringLiteral("Project1.vjp"));
    const QString copy = m_ide.dir.filePath(QStringLiteral(".Project1.vjp.copy-planted"));
    QVERIFY(writeBytes(path, "new t"));
    QVERIFY(plantInterruptedSave(path, "old text\r\n", "new text\r\n"));

    QString question;
    testing::answerModals({interruptedSaveAnswer(button, &question)});
    QVERIFY(m_ide.start());
    QVERIFY2(question.contains(path), qPrintable(question));
    QVERIFY2(question.contains(copy), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("cut short")), qPrintable(question));
    QCOMPARE(readBytes(path), fileAfter);
    QCOMPARE(QFileInfo::exists(copy), copyKept);
    QCOMPARE(recordFiles().size(), copyKept ? 1 : 0);
    if (!copyKept)
        return;

    // Asked again when the file is opened.
    question.clear();
    testing::answerModals({interruptedSaveAnswer(QStringLiteral("PutBack"), &question)});
    m_ide.main().editor().OpenRequestPath = path;
    m_ide.main().editor().OpenRequestedFile(true);
    QVERIFY2(question.contains(path), qPrintable(question));
    QCOMPARE(readBytes(path), QByteArray("old text\r\n"));
    QCOMPARE(documentText(m_ide.main()), QStringLiteral("old text\n"));
    QVERIFY(!QFileInfo::exists(copy));
}

// A program that wrote as many bytes and put the modification time back used
// to go unseen, and Save overwrote its change without a question.
void tst_Reliability::changeKeepingSizeAndTimeIsAskedAbout()
{
    const QString path = m_ide.dir.filePath(QStringLiteral("A.java"));
    QVERIFY(writeBytes(path, "class A {}\n"));
    QVERIFY(m_ide.start(path));
    DocumentWindow *doc = m_ide.main().editor().activeDocument();
    QVERIFY(doc && doc->windowTitle() == path);
    QVERIFY(testing::waitForFileClockPast(m_ide.dir.path(), testing::changedNsOf(path)));
    QVERIFY(testing::rewriteKeepingTime(path, "class B {}\n"));

    QString question;
    testing::answerModals({testing::questionBox(QMessageBox::No, &question)});
    QVERIFY(!m_ide.main().editor().Save(doc));
    QVERIFY2(question.contains(QStringLiteral("was changed by another program")),
             qPrintable(question));
    QCOMPARE(readBytes(path), QByteArray("class B {}\n"));
}

// An entry of the recent-file list whose name is not UTF-8 used to come
// back as U+FFFD after the next shift of the list.
void tst_Reliability::recentEntryThatIsNotUtf8KeepsItsBytes()
{
    const QByteArray name = QFile::encodeName(m_ide.dir.path()) + "/caf\xe9.java";
    QVERIFY(writeBytes(m_ide.store->filePath(), "[RecentFiles]\nRecentFile1=" + name + "\n"));
    const QString opened = m_ide.dir.filePath(QStringLiteral("New.java"));
    QVERIFY(writeBytes(opened, "class New {}\n"));
    QVERIFY(m_ide.start());
    m_ide.main().editor().OpenRequestPath = opened;
    m_ide.main().editor().OpenRequestedFile(true);

    QCOMPARE(readBytes(m_ide.store->filePath()),
             "[RecentFiles]\nRecentFile1=" + QFile::encodeName(opened) + "\nRecentFile2=" + name +
                 "\n");
    // The menu shows the name as the file system's names are shown.
    const QList<QAction *> items =
        m_ide.main().findChildren<QAction *>(QStringLiteral("mnuRecentFile(2)"));
    QVERIFY(!items.isEmpty());
    QCOMPARE(items.first()->text(), QFile::decodeName(name));
    QVERIFY(items.first()->isVisible());
}

// A full disk used to lose the recent-file list and the window placement
// without a word.
void tst_Reliability::settingsThatCannotBeSavedAreSaid()
{
    testing::FullDisk disk;
    if (!disk.isMounted())
        QSKIP("mounting a small tmpfs is refused here (needs root)");
    m_ide.store = std::make_unique<SettingsStore>(disk.filePath(QStringLiteral("settings.ini")));
    QCOMPARE(
        m_ide.store->save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), QStringLiteral("795")),
        QString());
    const QByteArray before = readBytes(m_ide.store->filePath());
    QVERIFY(m_ide.start());
    QVERIFY(disk.fill(1));

    const QString opened = m_ide.dir.filePath(QStringLiteral("A.java"));
    QVERIFY(writeBytes(opened, "class A {}\n"));
    QSignalSpy said(&m_ide.main().editor(), &Editor::statusMessage);
    m_ide.main().editor().OpenRequestPath = opened;
    m_ide.main().editor().OpenRequestedFile(true);
    QCOMPARE(said.size(), 1);
    const QString recent = said.first().first().toString();
    QVERIFY2(recent.contains(QStringLiteral("No space left on device")), qPrintable(recent));
    QVERIFY2(recent.contains(m_ide.store->filePath()), qPrintable(recent));
    QCOMPARE(m_ide.main().statusBar()->currentMessage(), recent);

    // The placement is written as the main window closes.
    m_ide.main().statusBar()->clearMessage();
    testing::ModalRecorder noQuestions(QMessageBox::No);
    QVERIFY(m_ide.main().close());
    const QString placement = m_ide.main().statusBar()->currentMessage();
    QVERIFY2(placement.contains(QStringLiteral("No space left on device")), qPrintable(placement));
    QCOMPARE(readBytes(m_ide.store->filePath()), before);
}

// Save used to close the dialog as if the kit had been stored.
void tst_Reliability::environmentDialogStaysOpenWhenSaveFails()
{
    testing::FullDisk disk;
    if (!disk.isMounted())
        QSKIP("mounting a small tmpfs is refused here (needs root)");
    const testing::ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
    SettingsStore store;
    QCOMPARE(
        store.save(QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel"), QStringLiteral("False")),
        QString());
    const QByteArray before = readBytes(store.filePath());
    QVERIFY(disk.fill(1));

    EnvironmentDialog dialog(kitSettings());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CHILD_OR_FAIL(jdkPath, QLineEdit, &dialog, QStringLiteral("Text1(1)"));
    CHILD_OR_FAIL(jdk, QRadioButton, &dialog, QStringLiteral("Option1(1)"));
    CHILD_OR_FAIL(save, QPushButton, &dialog, QStringLiteral("Command2"));
    const QString typed = QStringLiteral("/opt/jdk-17/bin/") + QString(4000, u'x') + u'/';
    jdkPath->setText(typed);
    jdk->setChecked(true);

    QString warning;
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &warning)});
    save->click();
    QVERIFY2(warning.contains(QStringLiteral("could not be saved")), qPrintable(warning));
    QVERIFY2(warning.contains(store.filePath()), qPrintable(warning));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(jdkPath->text(), typed);
    QVERIFY(jdk->isChecked());
    QCOMPARE(readBytes(store.filePath()), before);
}

void tst_Reliability::saveProjectLeavesNonRegularTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device node") << "device";
    QTest::newRow("/dev/null") << "/dev/null";
}

// Save Project used to ask whether to replace the "changed" file and then
// put an empty regular file in the place of a FIFO or a device.
void tst_Reliability::saveProjectLeavesNonRegularTargets()
{
    QFETCH(QString, kind);
    QString target = m_ide.dir.filePath(kind + QStringLiteral(".vjp"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(testing::makeFifo(target));
    } else if (kind == QLatin1String("device")) {
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    } else {
        target = kind;
        // Nothing is saved unless the save helper refuses it first.
        QVERIFY(!saveTargetRefusal(target).isEmpty());
    }
    const mode_t type = statOf(target).st_mode & S_IFMT;
    QVERIFY(m_ide.start());
    ProjectWindow *project = projectWindow();
    project->addEntry(QStringLiteral("/src/A.java"));
    ProjectPath() = target;

    testing::ModalRecorder answers(QMessageBox::Ok, testing::fileDialog(QString()));
    {
        testing::HangGuard guard;
        project->SaveProject();
    }
    QVERIFY2(answers.texts.size() >= 2, qPrintable(answers.texts.join(u'|')));
    QVERIFY2(answers.texts.first().contains(QStringLiteral("it is not a regular file")),
             qPrintable(answers.texts.first()));
    QVERIFY2(answers.texts.first().contains(target), qPrintable(answers.texts.first()));
    for (const QString &text : std::as_const(answers.texts))
        QVERIFY2(!text.contains(QStringLiteral("has changed since")), qPrintable(text));
    QCOMPARE(statOf(target).st_mode & S_IFMT, type);
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], IdeSaveArg) == 0)
        return runSavingIde(argc, argv);
    QApplication app(argc, argv);
    tst_Reliability test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability.moc"
