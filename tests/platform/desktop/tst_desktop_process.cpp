// SPDX-License-Identifier: MIT
// Starting programs: arguments reach them as given, without a shell; the
// process id comes back; failures give 0; ended processes count as ended.

#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "testwait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane::desktop;

// Lets WindowStyle be used as a column type in data rows.
Q_DECLARE_METATYPE(corvane::desktop::WindowStyle)

namespace {

// Every wait in this file uses the shared test wait.
constexpr int timeoutMs = testing::WaitMs;

// A program that writes its process id, its working directory and its
// arguments, NUL-separated, to "<itself>.out" (complete or not at all).
QString writeRecorder(const QString &dir)
{
    // The script is written to dir/record and made executable by its owner. An empty path is
    // returned if the file cannot be created.
    const QString path = dir + QStringLiteral("/record");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // $$ is the shell's own pid, so it equals the pid returned by startProgram only when the
    // script itself is that process. Writing to .tmp and then renaming makes .out appear with its
    // whole contents at once. Each field ends in NUL, so arguments may hold blanks or quotes, or
    // be empty.
    file.write(
        "#!/bin/sh\n"
        "printf '%s\\0' \"$$\" \"$(pwd)\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

struct Record
{
    qint64 pid = 0;
    QString workingDirectory;
    QStringList arguments;
};

// Waits for the recorder's output.
std::optional<Record> readRecord(const QString &recorder)
{
    // Waits up to timeoutMs for the .out file. Returns nullopt on timeout or when the file cannot
    // be opened.
    QFile out(recorder + QStringLiteral(".out"));
    if (!waitFor([&] { return out.exists(); }, timeoutMs) || !out.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Example: pid 4242, directory /tmp/x and arguments "a" and "" give "4242\0/tmp/x\0a\0\0".
    // That splits into "4242", "/tmp/x", "a", "" and "", and the last piece is then dropped. Pid
    // and directory alone already split into 3 pieces, so fewer than 3 means the record is
    // incomplete.
    QList<QByteArray> fields = out.readAll().split('\0');
    if (fields.size() < 3)
        return std::nullopt;
    fields.removeLast(); // after the last NUL
    Record r;
    r.pid = fields.takeFirst().toLongLong();
    r.workingDirectory = QString::fromLocal8Bit(fields.takeFirst());
    for (const QByteArray &field : std::as_const(fields))
        r.arguments.append(QString::fromLocal8Bit(field));
    return r;
}

} // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void argumentsAndStyle_data();
    void argumentsAndStyle();
    void workingDirectory_data();
    void workingDirectory();
    void startFailures_data();
    void startFailures();
    void startedProgramIsNotOurChild();
    void commandLineRunsThroughShell();
    void processAlive_data();
    void processAlive();
    void reapedLaterStillCountsAsEnded();
    void findProgram_data();
    void findProgram();
    void childProcessesOfAShell();
    void terminateProcess_data();
    void terminateProcess();
    void runProgramEnds_data();
    void runProgramEnds();
};

// Each row pairs a window style with the arguments the program should receive. The minimised
// styles put -iconic before the given arguments; all other styles pass them unchanged.
void TestProcess::argumentsAndStyle_data()
{
    QTest::addColumn<WindowStyle>("style");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QStringList args{QStringLiteral("-T"), QStringLiteral("two words"), QStringLiteral("-e")};
    const QStringList iconic = QStringList{QStringLiteral("-iconic")} + args;
    QTest::newRow("hidden") << WindowStyle::Hidden << args << args;
    QTest::newRow("normal, focus") << WindowStyle::NormalFocus << args << args;
    QTest::newRow("minimised, focus") << WindowStyle::MinimizedFocus << args << iconic;
    QTest::newRow("maximised, focus") << WindowStyle::MaximizedFocus << args << args;
    QTest::newRow("normal, no focus") << WindowStyle::NormalNoFocus << args << args;
    QTest::newRow("minimised, no focus") << WindowStyle::MinimizedNoFocus << args << iconic;
    QTest::newRow("no arguments") << WindowStyle::NormalFocus << QStringList() << QStringList();
    QTest::newRow("minimised, no arguments")
        << WindowStyle::MinimizedFocus << QStringList() << QStringList{QStringLiteral("-iconic")};
    // Each text holds shell syntax: separators, command substitution, globbing, quoting or
    // redirection. A file named pwned in the working directory would show that a shell ran them.
    // The empty string must also arrive as an argument of its own.
    const QStringList shellish{QStringLiteral("a b; touch pwned"),
                               QStringLiteral("$(touch pwned)"),
                               QStringLiteral("`touch pwned`"),
                               QStringLiteral("*"),
                               QStringLiteral("'quoted' \"twice\""),
                               QStringLiteral("> pwned"),
                               QString()};
    QTest::newRow("shell characters are plain text")
        << WindowStyle::NormalFocus << shellish << shellish;
}

void TestProcess::argumentsAndStyle()
{
    QFETCH(WindowStyle, style);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recorder = writeRecorder(dir.path());
    // The working directory is the temporary directory, which is where the pwned check looks.
    const qint64 pid = startProgram(recorder, arguments, style, dir.path());
    QVERIFY(pid > 0);
    const auto record = readRecord(recorder);
    QVERIFY(record);
    // The returned pid must be the pid the script reports for itself.
    QCOMPARE(record->pid, pid);
    QCOMPARE(record->arguments, expected);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestProcess::workingDirectory_data()
{
    QTest::addColumn<QString>("subdirectory");
    // An empty working directory means the program inherits the test's current directory.
    QTest::newRow("ours") << QString();
    QTest::newRow("given") << QStringLiteral("work");
    QTest::newRow("given, with blanks and quotes") << QStringLiteral("my 'work' dir");
}

void TestProcess::workingDirectory()
{
    QFETCH(QString, subdirectory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recorder = writeRecorder(dir.path());
    QString workingDirectory;
    if (!subdirectory.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(subdirectory));
        workingDirectory = dir.filePath(subdirectory);
    }
    QVERIFY(startProgram(recorder, {}, WindowStyle::NormalFocus, workingDirectory) > 0);
    const auto record = readRecord(recorder);
    QVERIFY(record);
    const QString expected = workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory;
    // Canonical paths compare equal even when a path reaches the same place through a symbolic
    // link.
    QCOMPARE(QFileInfo(record->workingDirectory).canonicalFilePath(),
             QFileInfo(expected).canonicalFilePath());
}

// Every row must make startProgram return 0. Names starting with @ are replaced in startFailures
// by paths inside the test's temporary directory.
void TestProcess::startFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDirectory");

    QTest::newRow("empty name") << QString() << QString();
    QTest::newRow("name not on PATH") << QStringLiteral("corvane-no-such-program") << QString();
    QTest::newRow("missing path") << QStringLiteral("/nonexistent/program") << QString();
    QTest::newRow("directory") << QStringLiteral("@dir") << QString();
    QTest::newRow("file that is not executable") << QStringLiteral("@plain") << QString();
    QTest::newRow("missing working directory")
        << QStringLiteral("@recorder") << QStringLiteral("/nonexistent/directory");
}

void TestProcess::startFailures()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDirectory);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recorder = writeRecorder(dir.path());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // plain holds a script line but is never given execute permission.
    plain.write("#!/bin/sh\n");
    plain.close();
    program.replace(QStringLiteral("@dir"), dir.path());
    program.replace(QStringLiteral("@plain"), plain.fileName());
    program.replace(QStringLiteral("@recorder"), recorder);

    // Each failure is tried both without and with the -iconic prefix that minimised styles add.
    QCOMPARE(startProgram(program, {}, WindowStyle::NormalFocus, workingDirectory), qint64(0));
    QCOMPARE(startProgram(program, {}, WindowStyle::MinimizedFocus, workingDirectory), qint64(0));
    // For the missing working directory, the recorder must not have run at all.
    QVERIFY(!QFile::exists(recorder + QStringLiteral(".out")));
}

void TestProcess::startedProgramIsNotOurChild()
{
    const qint64 pid =
        startProgram(QStringLiteral("sleep"), {QStringLiteral("60")}, WindowStyle::Hidden);
    QVERIFY(pid > 0);
    QVERIFY(::corvane::desktop::processAlive(pid));
    // Not our child, so it can never linger as our zombie.
    QCOMPARE(::waitpid(pid_t(pid), nullptr, WNOHANG), -1);
    QCOMPARE(errno, ECHILD);
    ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!::corvane::desktop::processAlive(pid), timeoutMs);
}

void TestProcess::commandLineRunsThroughShell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Minimised style: nothing is put in front of the shell's own options.
    const qint64 pid =
        startCommandLine(QStringLiteral("echo $((2 + 3)) > sum.tmp && mv sum.tmp sum"),
                         WindowStyle::MinimizedFocus, dir.path());
    QVERIFY(pid > 0);
    QFile sum(dir.filePath(QStringLiteral("sum")));
    QTRY_VERIFY_WITH_TIMEOUT(sum.exists(), timeoutMs);
    QVERIFY(sum.open(QIODevice::ReadOnly));
    QCOMPARE(sum.readAll(), QByteArray("5\n"));

    // An empty command line starts nothing and returns 0.
    QCOMPARE(startCommandLine(QString(), WindowStyle::NormalFocus), qint64(0));
}

void TestProcess::processAlive_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<bool>("alive");
    // kill gives 0 and -1 group meanings, so processAlive must report false for them.
    QTest::newRow("0 (a process group for kill)") << qint64(0) << false;
    QTest::newRow("-1 (every process for kill)") << qint64(-1) << false;
    QTest::newRow("ourselves") << qint64(::getpid()) << true;
    // pid_max is the first id that is never given out.
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    // Without a readable pid_max this row is simply left out.
    if (pidMax.open(QIODevice::ReadOnly))
        QTest::newRow("pid_max") << pidMax.readAll().trimmed().toLongLong() << false;
    // 2^40 does not fit a 32-bit pid_t and must not be read as a real process.
    QTest::newRow("beyond the pid type") << (qint64(1) << 40) << false;
}

void TestProcess::processAlive()
{
    QFETCH(qint64, pid);
    QFETCH(bool, alive);
    QCOMPARE(::corvane::desktop::processAlive(pid), alive);
}

void TestProcess::reapedLaterStillCountsAsEnded()
{
    // A real child of the test, which the test reaps itself.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(0);
    // The child has ended but is not reaped yet: a zombie, which has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!::corvane::desktop::processAlive(child), timeoutMs);
    // waitpid still returns the child, so processAlive reported it ended without reaping it.
    QCOMPARE(::waitpid(child, nullptr, 0), child);
}

void TestProcess::findProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("on PATH") << QStringLiteral("sh") << true;
    QTest::newRow("not on PATH") << QStringLiteral("corvane-no-such-program") << false;
    QTest::newRow("empty") << QString() << false;
    // findProgram only looks names up on PATH; a path with a slash is not found.
    QTest::newRow("a path, not a name") << QStringLiteral("/bin/sh") << false;
}

void TestProcess::findProgram()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    const QString path = ::corvane::desktop::findProgram(name);
    QCOMPARE(!path.isEmpty(), found);
    if (found) {
        QVERIFY(QFileInfo(path).isAbsolute());
        QVERIFY(QFileInfo(path).isExecutable());
    }
}

// A shell that runs a command shows that command as its child, and the
// command's own children are not counted as the shell's.
void TestProcess::childProcessesOfAShell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // sleep runs in the background. Its pid ($!) goes to pid through pid.tmp and mv so the file
    // appears whole, and wait keeps the shell alive until sleep ends.
    const qint64 shell =
        startCommandLine(QStringLiteral("sleep 60 & echo $! > pid.tmp && mv pid.tmp pid; wait"),
                         WindowStyle::Hidden, dir.path());
    QVERIFY(shell > 0);
    QVERIFY(waitFor([&] { return QFile::exists(pidFile); }, timeoutMs));
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 sleeper = f.readAll().trimmed().toLongLong();
    // The pid file appears while mv may still be ending as the shell's child.
    QTRY_COMPARE_WITH_TIMEOUT(childProcesses(shell), QList<qint64>{sleeper}, timeoutMs);
    QCOMPARE(childProcesses(sleeper), QList<qint64>());
    // Ending the sleeper lets wait return, so the shell exits and then has no children.
    QVERIFY(::corvane::desktop::terminateProcess(sleeper));
    QTRY_VERIFY_WITH_TIMEOUT(!::corvane::desktop::processAlive(shell), timeoutMs);
    QCOMPARE(childProcesses(shell), QList<qint64>());
}

void TestProcess::terminateProcess_data()
{
    QTest::addColumn<qint64>("pid"); // -2: a sleeping program started for the test
    QTest::addColumn<bool>("ended");
    QTest::newRow("a live program") << qint64(-2) << true;
    QTest::newRow("0 (a process group for kill)") << qint64(0) << false;
    QTest::newRow("-1 (every process for kill)") << qint64(-1) << false;
    QTest::newRow("beyond the pid type") << (qint64(1) << 40) << false;
}

void TestProcess::terminateProcess()
{
    QFETCH(qint64, pid);
    QFETCH(bool, ended);
    // The -2 row starts a sleeper here, so the pid is real and alive.
    if (pid == -2) {
        pid = startProgram(QStringLiteral("sleep"), {QStringLiteral("60")}, WindowStyle::Hidden);
        QVERIFY(pid > 0);
    }
    QCOMPARE(::corvane::desktop::terminateProcess(pid), ended);
    if (ended)
        QTRY_VERIFY_WITH_TIMEOUT(!::corvane::desktop::processAlive(pid), timeoutMs);
    // The test process must survive every row, including 0 and -1, which kill would apply to the
    // process group or to every process.
    QVERIFY(::corvane::desktop::processAlive(::getpid()));
}

void TestProcess::runProgramEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardError");
    using End = ProgramRun::End;
    const QString sh = QStringLiteral("/bin/sh");
    const QString c = QStringLiteral("-c");
    QTest::newRow("exits well") << sh << QStringList{c, QStringLiteral("exit 0")} << timeoutMs
                                << false << int(End::Exited) << 0 << "";
    QTest::newRow("exit status and standard error")
        << sh << QStringList{c, QStringLiteral("echo said >&2; exit 3")} << timeoutMs << false
        << int(End::Exited) << 3 << "said\n";
    // "x" becomes $0 and "$(echo no); a b" becomes $1, which is printed unchanged. This shows the
    // extra arguments are never parsed by a shell.
    QTest::newRow("arguments are not read by a shell")
        << sh
        << QStringList{c, QStringLiteral("printf '%s' \"$1\" >&2"), QStringLiteral("x"),
                       QStringLiteral("$(echo no); a b")}
        << timeoutMs << false << int(End::Exited) << 0 << "$(echo no); a b";
    // SIGKILL ends the shell, which counts as Crashed with exit code -1.
    QTest::newRow("killed by a signal") << sh << QStringList{c, QStringLiteral("kill -9 $$")}
                                        << timeoutMs << false << int(End::Crashed) << -1 << "";
    // read must not wait for input, so the script goes on to exit 4.
    QTest::newRow("no input") << sh << QStringList{c, QStringLiteral("read x; exit 4")} << timeoutMs
                              << false << int(End::Exited) << 4 << "";
    // A 200 ms limit against sleep 60 ends with TimedOut, and the program is killed.
    QTest::newRow("time limit") << QStringLiteral("sleep") << QStringList{QStringLiteral("60")}
                                << 200 << false << int(End::TimedOut) << -1 << "";
    // With a limit of -1 this row can only end through the stop callback.
    QTest::newRow("stopped") << QStringLiteral("sleep") << QStringList{QStringLiteral("60")} << -1
                             << true << int(End::Stopped) << -1 << "";
    QTest::newRow("missing program") << QStringLiteral("/nonexistent/program") << QStringList{}
                                     << timeoutMs << false << int(End::NotStarted) << -1 << "";
}

// The program's end is told apart, and a program that is still running when
// the wait ends is killed.
void TestProcess::runProgramEnds()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, limitMs);
    QFETCH(bool, stop);
    QFETCH(int, end);
    QFETCH(int, exitCode);
    QFETCH(QString, standardError);
    // With stop set, the callback first returns true on its fourth call, when looks reaches 4.
    // With stop unset it never asks to stop.
    int looks = 0;
    const ProgramRun run =
        runProgram(program, arguments, limitMs, 5, [&] { return stop && ++looks > 3; });
    QCOMPARE(int(run.end), end);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.standardError, standardError);
    // NotStarted must give pid 0 and an error text. Every other kind of end must leave a real pid
    // that is no longer alive, so programs still running were killed.
    if (run.end == ProgramRun::End::NotStarted) {
        QCOMPARE(run.pid, qint64(0));
        QVERIFY(!run.error.isEmpty());
    } else {
        QVERIFY(run.pid > 0);
        QVERIFY(!::corvane::desktop::processAlive(run.pid));
    }
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_desktop_process.moc"
