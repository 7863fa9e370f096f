// SPDX-License-Identifier: MIT
// Unsaved text survives kill -9: an IDE that had typed text in Hello.java is
// killed once its recovery copy is on the disk, and the next start offers the
// document and brings the text back under Hello.java's path, changed. A
// running IDE's copies are never offered to another start.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "editor/core/recoverystore.h"
#include "editor/documentwindow.h"
#include "editor/editor.h"
#include "editor/recoveryoffer.h"
#include "platform/settingsstore.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace corvane;

namespace {

// The test program doubles as the IDE, started as the real one starts:
//   --ide-type SETTINGS FILE LINE   opens FILE, types LINE at its end and
//                                   runs until it is killed;
//   --ide-report SETTINGS BUTTON [FILE]   starts (on FILE when given),
//                                   answers the recovery offer with BUTTON and
//                                   prints what it offered and the documents
//                                   it then has, one line each, and ends.
const char TypeArg[] = "--ide-type";
const char ReportArg[] = "--ide-report";

QString escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

int runTypingIde(int argc, char **argv)
{
    QApplication app(argc, argv);
    SettingsStore store(QFile::decodeName(argv[2]));
    Startup startup(store);
    startup.run(QFile::decodeName(argv[3]));
    DocumentWindow *doc = startup.mainForm().editor().activeDocument();
    if (!doc || doc->windowTitle() != QFile::decodeName(argv[3]))
        return 2;
    doc->textBox()->moveCursor(QTextCursor::End);
    QTest::keyClicks(doc->textBox(), QString::fromUtf8(argv[4]));
    QTest::keyClick(doc->textBox(), Qt::Key_Return);
    return QApplication::exec();
}

int runReportingIde(int argc, char **argv)
{
    QApplication app(argc, argv);
    SettingsStore store(QFile::decodeName(argv[2]));
    const QString button = QString::fromUtf8(argv[3]);
    QStringList report;
    // Answers the offer (and dismisses any other question) as soon as it shows.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *dialog = qobject_cast<RecoveryDialog *>(modal)) {
            report << QStringLiteral("offer: ") + dialog->windowTitle();
            for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i)
                report << QStringLiteral("offered: ") + dialog->list()->topLevelItem(i)->text(0);
            if (auto *b = dialog->findChild<QPushButton *>(button))
                b->click();
            else
                dialog->reject();
        } else {
            report << QStringLiteral("other: ") + modal->windowTitle();
            modal->close();
        }
    });
    answerer.start(10);
    Startup startup(store);
    startup.run(argc > 4 ? QFile::decodeName(argv[4]) : QString());
    // Queued after the offer, which the start leaves for its first events;
    // while the offer is up it waits for the answer.
    std::function<void()> finish = [&] {
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(10, finish);
            return;
        }
        Editor &editor = startup.mainForm().editor();
        for (DocumentWindow *w : editor.openWindows())
            report << QStringLiteral("document: %1\t%2\t%3")
                          .arg(w->windowTitle(),
                               editor.table().state(w->slot()).Changed ? u"changed" : u"clean",
                               escaped(w->text()));
        QApplication::exit(0);
    };
    QTimer::singleShot(0, finish);
    const int rc = QApplication::exec();
    std::fputs(qPrintable(report.join(u'\n') + u'\n'), stdout);
    return rc;
}

QStringList copiesIn(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

} // namespace

class TestRecoveryProcess : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_hello;

    // Starts an IDE that types line into Hello.java and waits until its
    // recovery copy is on the disk.
    bool startTypingIde(QProcess &ide, const QString &settings, const QString &line)
    {
        const QStringList before = copiesIn(recoveryDirectory());
        ide.setProcessChannelMode(QProcess::ForwardedChannels);
        ide.setWorkingDirectory(m_dir.path());
        ide.start(QCoreApplication::applicationFilePath(),
                  {QLatin1String(TypeArg), m_dir.filePath(settings), m_hello, line});
        if (!ide.waitForStarted(30000))
            return false;
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && ide.state() == QProcess::Running) {
            for (const QString &name : copiesIn(recoveryDirectory())) {
                if (!before.contains(name) &&
                    readRecoveryCopy(recoveryDirectory() + u'/' + name).copy.text.contains(line))
                    return true;
            }
            ide.waitForFinished(50); // returns early only when the IDE ended
        }
        return false;
    }

    QStringList report(const QString &button, const QString &file = QString())
    {
        QProcess ide;
        ide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ide.setWorkingDirectory(m_dir.path());
        QStringList args{QLatin1String(ReportArg), m_dir.filePath(QStringLiteral("report.ini")),
                         button};
        if (!file.isEmpty())
            args << file;
        ide.start(QCoreApplication::applicationFilePath(), args);
        if (!ide.waitForFinished(60000) || ide.exitCode() != 0) {
            ide.kill();
            ide.waitForFinished();
            return {QStringLiteral("the reporting IDE failed")};
        }
        return QString::fromUtf8(ide.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_hello = m_dir.filePath(QStringLiteral("Hello.java"));
        QVERIFY(testing::writeBytes(m_hello, "class Hello {\n}\n"));
    }
    void cleanup() { QDir(recoveryDirectory()).removeRecursively(); }

    void killedIdesTextIsRecovered_data()
    {
        QTest::addColumn<bool>("withFileArgument");
        QTest::newRow("start without argument") << false;
        QTest::newRow("start with the file") << true;
    }
    void killedIdesTextIsRecovered()
    {
        QFETCH(bool, withFileArgument);
        const QString line = QStringLiteral("// typed before the kill");
        QProcess ide;
        QVERIFY(startTypingIde(ide, QStringLiteral("typing.ini"), line));
        ide.kill(); // SIGKILL: no close prompt, no destructor
        QVERIFY(ide.waitForFinished(30000));

        const QStringList out =
            report(QStringLiteral("Recover"), withFileArgument ? m_hello : QString());
        const QString all = out.join(u'\n');
        QVERIFY2(out.contains(QStringLiteral("offer: Recover Unsaved Documents")), qPrintable(all));
        QVERIFY2(out.contains(QStringLiteral("offered: ") + m_hello), qPrintable(all));
        const QString recovered =
            QStringLiteral("document: %1\tchanged\t%2")
                .arg(m_hello, escaped(QStringLiteral("class Hello {\n}\n") + line + u'\n'));
        QVERIFY2(out.contains(recovered), qPrintable(all));

        // Taken over by the recovering IDE, which ended as a test ends: no
        // start offers the text twice.
        const QStringList again = report(QStringLiteral("Later"));
        QVERIFY2(again.filter(QStringLiteral("offer")).isEmpty(), qPrintable(again.join(u'\n')));
    }

    void discardedCopiesAreGone()
    {
        QProcess ide;
        QVERIFY(startTypingIde(ide, QStringLiteral("typing.ini"), QStringLiteral("x = 1;")));
        ide.kill();
        QVERIFY(ide.waitForFinished(30000));
        QVERIFY(!copiesIn(recoveryDirectory()).isEmpty());

        const QStringList out = report(QStringLiteral("Discard"));
        QVERIFY2(out.contains(QStringLiteral("offered: ") + m_hello), qPrintable(out.join(u'\n')));
        QVERIFY2(out.filter(QStringLiteral("document: ") + m_hello).isEmpty(),
                 qPrintable(out.join(u'\n')));
        QCOMPARE(copiesIn(recoveryDirectory()), QStringList());
    }

    void runningIdesCopiesAreNotOffered()
    {
        QProcess running;
        QVERIFY(startTypingIde(running, QStringLiteral("running.ini"),
                               QStringLiteral("// still being typed")));
        const QStringList copies = copiesIn(recoveryDirectory());

        const QStringList out = report(QStringLiteral("Recover"));
        QVERIFY2(out.filter(QStringLiteral("offer")).isEmpty(), qPrintable(out.join(u'\n')));
        QVERIFY2(out.filter(QStringLiteral("document: ") + m_hello).isEmpty(),
                 qPrintable(out.join(u'\n')));
        QCOMPARE(copiesIn(recoveryDirectory()), copies);
        QCOMPARE(running.state(), QProcess::Running);
        running.kill();
        QVERIFY(running.waitForFinished(30000));
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], TypeArg) == 0)
        return runTypingIde(argc, argv);
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], ReportArg) == 0)
        return runReportingIde(argc, argv);
    QCoreApplication app(argc, argv);
    TestRecoveryProcess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoveryprocess.moc"
