// SPDX-License-Identifier: MIT
// The companion programs as separate processes: mulvane's batch file, byte
// for byte and run by sh, its refusals, and tarnwell.
#include "batchrun.h"
#include "testfiles.h"
#include "tools/core/batch.h"
#include "tools/core/runstatus.h"
#include "tools/core/shellquote.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace corvane;

namespace {

// Runs mulvane and tarnwell as child processes from the directory in CORVANE_APP_DIR and checks
// what they leave on disk. runProgram gives each run's exit code and standard error, and each test
// works in its own QTemporaryDir. A request is one argument of the form directory;command;,
// written by hand or built by makeBatchRequest, and mulvane answers it with temp1.bat in that
// directory. The later tests run that batch under sh through testing::runBatchUntilFinished to see
// the tool's arguments, its working directory, its output and the status it records.
QString appDir()
{
    return qEnvironmentVariable("CORVANE_APP_DIR");
}

// status stays -1 for a run that did not end normally or did not end in time, so it never matches
// a real exit code; error holds the process's standard error.
struct Run
{
    int status = -1;
    QString error;
};

// Waits up to 20 s; on a timeout the default Run comes back, with status -1 and an empty error.
Run runProgram(const QString &name, const QStringList &args)
{
    QProcess p;
    p.start(appDir() + QLatin1Char('/') + name, args);
    Run r;
    if (!p.waitForFinished(20000))
        return r;
    // A crash or a signal counts as -1, not as whatever exitCode() would report.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.error = QString::fromUtf8(p.readAllStandardError());
    return r;
}

using testing::writeScript;

} // namespace

class TestMulvane : public QObject
{
    Q_OBJECT

private slots:
    void batchByteForByte();
    void refusesBadRequests_data();
    void refusesBadRequests();
    void unwritableDirectory_data();
    void unwritableDirectory();
    void replacesWhatIsAtTheName_data();
    void replacesWhatIsAtTheName();
    void failedRenameLeavesNothing();
    void batchRunsCommandInItsDirectory_data();
    void batchRunsCommandInItsDirectory();
    void batchRecordsTheCommandsStatus_data();
    void batchRecordsTheCommandsStatus();
    void tarnwell();
};

void TestMulvane::batchByteForByte()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.path();
    // The command is taken verbatim between the two semicolons, redirection included, and
    // reappears inside the batch's sh -c line below.
    const QString request = work + QStringLiteral(";javac -g -O -verbose Hello.java >/ide/Temp;");
    const Run r = runProgram(QStringLiteral("mulvane"), {request});
    QCOMPARE(r.status, 0);
    QVERIFY(r.error.isEmpty());

    // The whole batch: cd with -- into the directory, the command through /bin/sh -c with standard
    // error joined to standard output, its status or cd's failure status kept, the status written
    // to the file named by $1 only when given, a terminal title marking the end, and an endless
    // sleep that keeps the console open.
    const QByteArray expected = "#!/bin/sh\n"
                                "# Written by mulvane for Corvane: runs one tool command in its "
                                "working\n"
                                "# directory, writes the command's exit status into the file "
                                "named by the\n"
                                "# first argument, if any, then marks the console as finished "
                                "and keeps\n"
                                "# it open.\n"
                                "if cd -- " +
                                work.toUtf8() +
                                "; then\n"
                                "    /bin/sh -c 'javac -g -O -verbose Hello.java >/ide/Temp "
                                "2>&1'\n"
                                "    status=$?\n"
                                "else\n"
                                "    status=$?\n"
                                "fi\n"
                                "if [ -n \"${1-}\" ]; then\n"
                                "    printf '%s\\n' \"$status\" >\"$1\"\n"
                                "fi\n"
                                "printf '\\033]0;%s\\007' 'Finished - temp1'\n"
                                "while :; do sleep 3600; done\n";
    QCOMPARE(testing::readBytes(work + QStringLiteral("/temp1.bat")), expected);

    // A second request replaces the batch as a whole.
    QCOMPARE(runProgram(QStringLiteral("mulvane"), {work + QStringLiteral(";x;")}).status, 0);
    // The batch now holds the second command, so the first was not kept or appended to.
    QVERIFY(
        testing::readBytes(work + QStringLiteral("/temp1.bat")).contains("/bin/sh -c 'x 2>&1'\n"));
}

void TestMulvane::refusesBadRequests_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no argument") << QStringList{};
    QTest::newRow("two arguments") << QStringList{QStringLiteral("a;b;"), QStringLiteral("c")};
    QTest::newRow("no separator") << QStringList{QStringLiteral("garbage")};
    QTest::newRow("empty directory") << QStringList{QStringLiteral(";javac x;")};
    QTest::newRow("empty text") << QStringList{QString()};
    // Latin-1 control bytes, a 0xff byte and a single quote, none of which form a valid request.
    QTest::newRow("binary garbage") << QStringList{QString::fromLatin1("\x01\x02\xff'")};
}

void TestMulvane::refusesBadRequests()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(appDir() + QStringLiteral("/mulvane"), args);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).startsWith(QStringLiteral("mulvane: ")));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestMulvane::unwritableDirectory_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing directory") << "missing";
    QTest::newRow("a file in place of the directory") << "file";
}

void TestMulvane::unwritableDirectory()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Run r = runProgram(QStringLiteral("mulvane"),
                             {dir.filePath(relative) + QStringLiteral(";javac x;")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.error.contains(QStringLiteral("temp1.bat")), qPrintable(r.error));
    // The file standing in for the directory is still empty, so mulvane wrote nothing into it.
    QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("file"))), QByteArray());
}

void TestMulvane::replacesWhatIsAtTheName_data()
{
    QTest::addColumn<QString>("planted"); // what is at temp1.bat before the run
    QTest::newRow("link to another user's file") << "link to file";
    QTest::newRow("link to a missing file") << "dangling link";
    QTest::newRow("link to a directory") << "link to directory";
    QTest::newRow("read-only file of an earlier run") << "read-only file";
}

// In a shared directory the name temp1.bat may hold anything: mulvane puts
// a new regular file there and never writes through a link.
void TestMulvane::replacesWhatIsAtTheName()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("shared"));
    const QString other = dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(other));
    const QString victim = other + QStringLiteral("/victim");
    // The explicit size of 16 keeps the embedded NUL and the 0xff byte, which a C string would cut
    // off.
    const QByteArray victimBytes("precious data\n\x00\xff", 16);
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    QCOMPARE(v.write(victimBytes), qint64(victimBytes.size()));
    v.close();

    const QString batch = work + QStringLiteral("/temp1.bat");
    const QString missing = other + QStringLiteral("/missing");
    // Plants one of four things at temp1.bat: a link to the victim file, a link to a name that
    // does not exist, a link to a directory, or a file of the owner's that only the owner may
    // read.
    if (planted == QLatin1String("link to file"))
        QVERIFY(QFile::link(victim, batch));
    else if (planted == QLatin1String("dangling link"))
        QVERIFY(QFile::link(missing, batch));
    else if (planted == QLatin1String("link to directory"))
        QVERIFY(QFile::link(other, batch));
    else {
        QFile old(batch);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old batch\n");
        old.close();
        // Owner read only: opening this file in place for writing would fail, so mulvane has to
        // put a new file at the name.
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner));
    }

    const Run r = runProgram(QStringLiteral("mulvane"), {work + QStringLiteral(";javac x;")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));

    const QFileInfo written(batch);
    // A regular file, not a link, that the owner can read and write.
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile());
    QVERIFY(testing::readBytes(batch).contains("/bin/sh -c 'javac x 2>&1'\n"));
    QVERIFY(written.permissions() & QFileDevice::ReadOwner);
    QVERIFY(written.permissions() & QFileDevice::WriteOwner);
    // Through none of the links was anything written: the victim keeps its bytes, the dangling
    // target was not created, and other holds only the victim.
    QCOMPARE(testing::readBytes(victim), victimBytes);
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("victim")});
    // Only temp1.bat is in the shared directory, so no temporary file of the write is left behind.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("temp1.bat")});
}

// A batch that cannot take its name (a directory is there) fails with a
// message, and no temporary file is left beside it.
void TestMulvane::failedRenameLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A directory with an entry inside stands at the batch's name, so the batch cannot be renamed
    // onto it.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("temp1.bat/inside"))));
    const Run r = runProgram(QStringLiteral("mulvane"), {dir.path() + QStringLiteral(";javac x;")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.error.startsWith(QStringLiteral("mulvane: ")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("temp1.bat")), qPrintable(r.error));
    // temp1.bat, still the directory, is the only entry, so the temporary file was removed after
    // the failed rename.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("temp1.bat")});
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("temp1.bat"))).isDir());
}

void TestMulvane::batchRunsCommandInItsDirectory_data()
{
    QTest::addColumn<QString>("subdir");
    QTest::addColumn<QString>("source");
    QTest::newRow("plain") << "src"
                           << "Hello.java";
    QTest::newRow("blank in name") << "src"
                                   << "a b.java";
    QTest::newRow("command in name") << "src"
                                     << "$(touch pwned).java";
    QTest::newRow("quote in name") << "src"
                                   << "it's.java";
    // The semicolon in the directory is also the character that separates the parts of a request.
    QTest::newRow("blank and semicolon in directory") << "my src;touch pwned"
                                                      << "Hello.java";
    QTest::newRow("quote in directory") << "it's"
                                        << "Hello.java";
}

// The tool sees exactly the source name as one argument, runs in the
// working directory, and its messages on standard error land in the output
// file; nothing else runs.
void TestMulvane::batchRunsCommandInItsDirectory()
{
    QFETCH(QString, subdir);
    QFETCH(QString, source);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(subdir);
    QVERIFY(QDir().mkpath(work));
    const QString tool = dir.filePath(QStringLiteral("tool"));
    // The fake tool writes its working directory to tool.pwd and its argument count followed by
    // each argument, one per line, to tool.args, then prints one line to standard output and one
    // to standard error.
    QVERIFY(writeScript(tool, "pwd > \"$0.pwd\"\n"
                              "printf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n"
                              "echo to-stdout\n"
                              "echo to-stderr >&2\n"));
    const QString output = dir.filePath(QStringLiteral("Temp"));
    // Every part is passed through shellQuote, so the source name reaches the tool as a single
    // argument whatever characters it holds.
    const QString command = shellQuote(tool) + QLatin1Char(' ') + shellQuote(source) +
                            QStringLiteral(" >") + shellQuote(output);
    const Run r = runProgram(QStringLiteral("mulvane"), {makeBatchRequest({work, command})});
    QCOMPARE(r.status, 0);
    const QString batch = work + QStringLiteral("/temp1.bat");
    QVERIFY(QFile::exists(batch));

    // Returns what the batch printed; the finish title in it shows the batch got past the command.
    const QByteArray printed = testing::runBatchUntilFinished(batch);
    QVERIFY(printed.contains("\033]0;Finished - temp1\007"));
    // "1" first: exactly one argument, and it is the source name byte for byte.
    QCOMPARE(testing::readBytes(tool + QStringLiteral(".args")), "1\n" + source.toUtf8() + "\n");
    QCOMPARE(testing::readBytes(tool + QStringLiteral(".pwd")), work.toUtf8() + "\n");
    // Both lines are in the output file, the standard error line after the standard output one,
    // because the batch joins the two streams.
    QCOMPARE(testing::readBytes(output), QByteArray("to-stdout\nto-stderr\n"));
    QVERIFY(!QFile::exists(work + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestMulvane::batchRecordsTheCommandsStatus_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("directoryExists");
    QTest::addColumn<QByteArray>("recorded");
    QTest::newRow("success") << "true >Temp" << true << QByteArray("0\n");
    QTest::newRow("failure") << "exit 1" << true << QByteArray("1\n");
    // The status of the tool, not of the redirection that follows it.
    QTest::newRow("failure with redirection")
        << "sh -c 'exit 3' >Temp" << true << QByteArray("3\n");
    // 127 is the shell's status for a command it cannot find.
    QTest::newRow("missing tool") << "no-such-tool-here >Temp" << true << QByteArray("127\n");
    // The shell reports a TERM signal as 128 + 15 = 143.
    QTest::newRow("ended by a signal")
        << "sh -c 'kill -TERM $$' >Temp" << true << QByteArray("143\n");
    // The shell's own status for a failed cd (dash and bash differ).
    QTest::newRow("working directory gone") << "true" << false << QByteArray();
}

// The batch writes the exit status of the tool's command into the file it is
// given, after the tool's own output is complete; without that argument it
// writes none.
void TestMulvane::batchRecordsTheCommandsStatus()
{
    QFETCH(QString, command);
    QFETCH(bool, directoryExists);
    QFETCH(QByteArray, recorded);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QCOMPARE(runProgram(QStringLiteral("mulvane"), {makeBatchRequest({work, command})}).status, 0);
    const QString batch = dir.filePath(QStringLiteral("temp1.bat"));
    // Moves the batch out of work so that it survives when work is removed for the row whose
    // directory is gone.
    QVERIFY(QFile::rename(work + QStringLiteral("/temp1.bat"), batch));
    if (!directoryExists)
        QVERIFY(QDir(work).removeRecursively());

    const QString status = dir.filePath(QStringLiteral("Temp.status"));
    // The status file's path is the batch's first argument, and the batch runs with dir as its
    // working directory.
    QVERIFY(testing::runBatchUntilFinished(batch, dir.path(), {status})
                .contains(testing::batchFinishedTitle()));
    const QByteArray written = testing::readBytes(status);
    if (recorded.isEmpty())
        QVERIFY2(written != "0\n" && parseExitStatus(written), written.constData());
    else
        QCOMPARE(written, recorded);

    // A second run without the argument must not create the status file again.
    QVERIFY(QFile::remove(status));
    QVERIFY(
        testing::runBatchUntilFinished(batch, dir.path()).contains(testing::batchFinishedTitle()));
    QVERIFY(!QFile::exists(status));
}

void TestMulvane::tarnwell()
{
    // With one argument tarnwell succeeds; with none it fails and names itself in its message.
    QCOMPARE(runProgram(QStringLiteral("tarnwell"), {QStringLiteral("Temp")}).status, 0);
    const Run bare = runProgram(QStringLiteral("tarnwell"), {});
    QVERIFY(bare.status != 0);
    QVERIFY(bare.error.contains(QStringLiteral("tarnwell")));
}

QTEST_GUILESS_MAIN(TestMulvane)
#include "tst_mulvane.moc"
