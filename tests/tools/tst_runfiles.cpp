// SPDX-License-Identifier: MIT
// The output file of the tool runs lives in the IDE's own private run
// directory, never in the application directory; a run that could not keep
// its output starts nothing and says why in the results window. Each case
// runs in a program of its own (this test started again), since a program
// fixes its run directory at its first run.
#include "platform/fsfixtures.h"
#include "testhelpers.h"
#include "tools/core/toolfiles.h"
#include "tools/resultswindow.h"
#include "tools/toolrunner.h"
#include "toolstest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

struct ChildRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

// This test started again as the child `mode`, with env changed by changes
// (an empty value removes the variable).
ChildRun runChild(const QString &mode, const QList<std::pair<QString, QString>> &changes)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : changes) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {mode});
    ChildRun run;
    run.finished = p.waitForFinished(toolstest::Long);
    run.exitCode = p.exitCode();
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    run.errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace

class tst_RunFiles : public QObject
{
    Q_OBJECT

private slots:
    void outputFileIsPrivateToTheRunningProgram();
    void runThatCannotKeepItsOutputSaysWhy_data();
    void runThatCannotKeepItsOutputSaysWhy();
};

void tst_RunFiles::outputFileIsPrivateToTheRunningProgram()
{
    const ChildRun run = runChild(QStringLiteral("--paths"), {});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.errors));
    const QStringList lines = run.output.split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 3);
    const QString pid = lines.at(0);
    const QString output = lines.at(1);
    QCOMPARE(output, qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/corvane/") + pid +
                         QStringLiteral("/Temp"));
    QCOMPARE(lines.at(2), QString()); // nothing stands in the way of a run
    QVERIFY(!output.startsWith(toolstest::builtAppDir()));
}

void tst_RunFiles::runThatCannotKeepItsOutputSaysWhy_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("said");
    QTest::newRow("no private directory anywhere")
        << "nowhere"
        << "The tool was not run: there is no private directory for its output.";
    QTest::newRow("full disk") << "full"
                               << "No space left on device";
}

void tst_RunFiles::runThatCannotKeepItsOutputSaysWhy()
{
    QFETCH(QString, place);
    QFETCH(QString, said);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    testing::FullDisk disk;
    QList<std::pair<QString, QString>> env;
    if (place == QLatin1String("nowhere")) {
        // No runtime directory, and a cache "directory" that is a file.
        const QString cache = root.filePath(QStringLiteral("cache"));
        QVERIFY(toolstest::writeBytes(cache, "x"));
        env = {{QStringLiteral("XDG_RUNTIME_DIR"), QString()},
               {QStringLiteral("XDG_CACHE_HOME"), cache}};
    } else {
        if (!disk.isMounted())
            QSKIP("A full disk needs a tmpfs mount, which only root may make.");
        QVERIFY(disk.fill());
        env = {{QStringLiteral("XDG_RUNTIME_DIR"), disk.path()}};
    }
    const QString work = root.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    env.append({QStringLiteral("CORVANE_TEST_WORK"), work});

    const ChildRun run = runChild(QStringLiteral("--run"), env);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.errors));
    // The results window shows the reason instead of an empty output.
    QVERIFY2(run.output.contains(said), qPrintable(run.output));
    // Nothing was started: no batch file was written.
    QVERIFY(!QFileInfo::exists(work + QStringLiteral("/temp1.bat")));
}

namespace {

// Child: its process id, output file and what stands in the way of a run.
int printPaths(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("%lld\n%s\n%s\n", qlonglong(::getpid()), qUtf8Printable(corvane::toolOutputFile()),
                qUtf8Printable(corvane::toolOutputProblem()));
    return 0;
}

// Child: a compile through the run protocol; prints what the results window
// shows.
int runTool(int argc, char *argv[])
{
    QApplication app(argc, argv);
    toolstest::AppDir appDir;
    if (!appDir.isValid())
        return 1;
    const QString work = qEnvironmentVariable("CORVANE_TEST_WORK");
    const corvane::RunResult result =
        corvane::RunToolAndWait(QStringLiteral("echo compiled >") + corvane::toolOutputFile(),
                                work + QLatin1Char('/'), nullptr, 1, 10, nullptr);
    std::printf("%s\n", qUtf8Printable(toolstest::resultsText()));
    return result.outcome == corvane::RunOutcome::Failed ? 0 : 3;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--paths") == 0)
        return printPaths(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--run") == 0)
        return runTool(argc, argv);
    QApplication app(argc, argv);
    tst_RunFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_runfiles.moc"
