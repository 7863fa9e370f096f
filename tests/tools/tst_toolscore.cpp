// SPDX-License-Identifier: MIT
// The tool runner's logic without windows: quoting, command builders, the
// progress animation, the batch request and the environment rules.
#include "batchrun.h"
#include "platform/settingsstore.h"
#include "platform/textdecode.h"
#include "servernames.h"
#include "tools/core/batch.h"
#include "tools/core/compilecommands.h"
#include "tools/core/environmentrules.h"
#include "tools/core/kitsettings.h"
#include "tools/core/namefunctions.h"
#include "tools/core/progress.h"
#include "tools/core/runstatus.h"
#include "tools/core/shellquote.h"
#include "tools/core/toolfiles.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace corvane;

Q_DECLARE_METATYPE(corvane::JVCompOptions)
Q_DECLARE_METATYPE(corvane::JJVCompOptions)

class TestToolsCore : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each _data slot first to fill a table of rows, then runs the test slot of the
    // same name once per row, and QFETCH reads that row's columns. Slots without a _data partner,
    // such as the two kit settings tests, run once.
    void exitStatusFile_data();
    void exitStatusFile();
    void outcomeTexts_data();
    void outcomeTexts();
    void kitSettingsReadKeepsValuesForEmptyStore();
    void kitSettingsSaveOrderAndRoundTrip();
    void shellQuoting_data();
    void shellQuoting();
    void quotedPartsRunNothing_data();
    void quotedPartsRunNothing();
    void readShellWordBack();

    void jvcCommand_data();
    void jvcCommand();
    void javacCommand_data();
    void javacCommand();
    void builtCommandsInShell_data();
    void builtCommandsInShell();

    void progress_data();
    void progress();

    void requestRoundTrip_data();
    void requestRoundTrip();
    void badRequests_data();
    void badRequests();
    void workDirAndBatchPath_data();
    void workDirAndBatchPath();

    void classPath_data();
    void classPath();
    void truthValues_data();
    void truthValues();

    void fileTextDecoding();

    void documentNames_data();
    void documentNames();
};

// The rows set the quoting rule. A part made only of letters, digits and the characters / _ . + ,
// : = @ % - passes unchanged. Anything else, including a non-ASCII letter, wraps the whole part in
// single quotes. Each single quote inside becomes '\'' so that it closes, escapes and reopens the
// quoting.
void TestToolsCore::shellQuoting_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain name") << "Hello.java"
                                << "Hello.java";
    QTest::newRow("all plain characters") << "/a_b.c/d+e,f:g=h@i%j-k9"
                                          << "/a_b.c/d+e,f:g=h@i%j-k9";
    // Empty input gives empty output rather than '', so an empty value disappears as a shell word;
    // the command builders below rely on this when a class path is empty.
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("blank") << "a b.java"
                           << "'a b.java'";
    QTest::newRow("command substitution") << "$(touch x).java"
                                          << "'$(touch x).java'";
    QTest::newRow("single quote") << "it's.java"
                                  << "'it'\\''s.java'";
    QTest::newRow("semicolon") << "/tmp/a;b"
                               << "'/tmp/a;b'";
    QTest::newRow("tilde") << "~/x"
                           << "'~/x'";
    QTest::newRow("star") << "*.java"
                          << "'*.java'";
    QTest::newRow("non-ASCII letter") << "Müller.java"
                                      << "'Müller.java'";
    QTest::newRow("leading at sign") << "@x.java"
                                     << "./@x.java";
    QTest::newRow("leading dash") << "-x.java"
                                  << "./-x.java";
    // The "./" prefix comes first, and quoting then wraps the prefixed name as one word: "-x
    // y.java" becomes './-x y.java'.
    QTest::newRow("leading dash and a blank") << "-x y.java"
                                              << "'./-x y.java'";
    QTest::newRow("at sign inside") << "a@b.java"
                                    << "a@b.java";
    QTest::newRow("absolute name with a dash") << "/-x/y"
                                               << "/-x/y";
}

void TestToolsCore::shellQuoting()
{
    QFETCH(QString, part);
    QFETCH(QString, quoted);
    QCOMPARE(shellQuote(part), quoted);
}

// Each row holds characters that the shell would otherwise read as syntax. "touch pwned" would
// leave a marker file if any of that text were run as a command.
void TestToolsCore::quotedPartsRunNothing_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("blank") << "a b";
    QTest::newRow("command substitution") << "$(touch pwned)";
    QTest::newRow("backticks") << "`touch pwned`";
    QTest::newRow("quotes") << "it's \"x\"";
    QTest::newRow("separators") << "a;touch pwned&b|c";
    QTest::newRow("newline") << "a\ntouch pwned";
    QTest::newRow("backslash") << "a\\b\\'";
}

// The quoted part reaches a program as exactly one argument, as it was.
void TestToolsCore::quotedPartsRunNothing()
{
    QFETCH(QString, part);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess sh;
    // The shell runs inside the temporary directory, so a stray touch would create its file
    // exactly where the check at the end looks.
    sh.setWorkingDirectory(dir.path());
    // printf '%s|' prints each argument followed by a bar. Output equal to the part plus one bar
    // therefore proves the shell saw exactly one argument with its content unchanged; a split part
    // would print two bars.
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + shellQuote(part)});
    // waitForFinished returns false once its 10 s limit passes, which fails the test instead of
    // letting it hang.
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), part + QLatin1Char('|'));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

// readShellWord reads one shell word from the start of the text, removing its quoting, and stops
// at the first unquoted separator. It reports in used how many characters it consumed; the
// separator itself is not consumed, so text.mid(used) still begins with ";rest". The "''" entry is
// a part made of two quote characters, not an empty part.
void TestToolsCore::readShellWordBack()
{
    const QStringList parts = {QStringLiteral("/plain/dir"), QStringLiteral("/a b/c"),
                               QStringLiteral("/x;y/z"), QStringLiteral("it's"),
                               QStringLiteral("''")};
    for (const QString &part : parts) {
        const QString text = shellQuote(part) + QStringLiteral(";rest");
        QString word;
        qsizetype used = 0;
        QVERIFY(readShellWord(text, QLatin1Char(';'), &word, &used));
        QCOMPARE(word, part);
        QCOMPARE(text.mid(used), QStringLiteral(";rest"));
    }
    QString word;
    qsizetype used = 0;
    // The opening quote never closes, so both semicolons belong to the quoted text and no word can
    // end. The read must then report failure.
    QVERIFY(!readShellWord(QStringLiteral("'open;x;"), QLatin1Char(';'), &word, &used));
}

// The rows fix the jvc command layout. First comes the kit path with the tool name joined directly
// to it, since the path carries its own trailing slash. Then /cp and its value when setClassPath
// is set, and /d and its value when outputToDirectory is set. The struct's defaults add /g /x- /O
// /verbose /w2. Last come the quoted file name and a redirection into outputFile.
void TestToolsCore::jvcCommand_data()
{
    QTest::addColumn<JVCompOptions>("options");
    QTest::addColumn<QString>("command");

    JVCompOptions base;
    base.kitPath = QStringLiteral("/sdk/bin/");
    base.fileName = QStringLiteral("Hello.java");
    base.outputFile = QStringLiteral("/ide/Temp");

    QTest::newRow("defaults") << base
                              << "/sdk/bin/jvc /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    JVCompOptions o = base;
    o.kitPath.clear();
    QTest::newRow("empty kit path") << o << "jvc /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    o = base;
    o.setClassPath = true;
    // The empty class path quotes to nothing, but the separating blanks on either side of it
    // remain. The result is two blanks between /cp and the next switch.
    QTest::newRow("empty class path gives two blanks")
        << o << "/sdk/bin/jvc /cp  /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    o.outputToDirectory = true;
    QTest::newRow("empty class path and output directory")
        << o << "/sdk/bin/jvc /cp  /d  /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    o = base;
    o.setClassPath = true;
    o.classPath = QStringLiteral("/lib/classes");
    o.outputToDirectory = true;
    o.outputDirectory = QStringLiteral("/out");
    QTest::newRow("class path and output directory")
        << o
        << "/sdk/bin/jvc /cp /lib/classes /d /out /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    // Values in classPath and outputDirectory are ignored unless their flags are set.
    o = base;
    o.classPath = QStringLiteral("/ignored");
    o.outputDirectory = QStringLiteral("/ignored");
    QTest::newRow("fields without their boxes")
        << o << "/sdk/bin/jvc /g /x- /O /verbose /w2 Hello.java >/ide/Temp";
    o = base;
    o.generateDebugging = false;
    o.disableExtensions = false;
    o.optimizeCode = false;
    // The extensions switch runs the other way round from its neighbours: /x- stands for
    // disableExtensions being true, and /x appears when it is false.
    QTest::newRow("three switches cleared")
        << o << "/sdk/bin/jvc /g- /x /O- /verbose /w2 Hello.java >/ide/Temp";
    o = base;
    o.showMessages = false;
    QTest::newRow("no messages") << o << "/sdk/bin/jvc /g /x- /O /w2 Hello.java >/ide/Temp";
    // The warning level text goes right after /w as written, and an empty level drops the switch
    // entirely (see the next row).
    for (const char *level : {"0", "4"}) {
        o = base;
        o.warningLevel = QString::fromLatin1(level);
        QTest::addRow("warning level %s", level)
            << o
            << QStringLiteral("/sdk/bin/jvc /g /x- /O /verbose /w%1 Hello.java >/ide/Temp")
                   .arg(QLatin1String(level));
    }
    o = base;
    o.warningLevel.clear();
    QTest::newRow("no warning level")
        << o << "/sdk/bin/jvc /g /x- /O /verbose Hello.java >/ide/Temp";
    o = base;
    o.fileName = QStringLiteral("a b.java");
    o.kitPath = QStringLiteral("/my sdk/bin/");
    o.outputFile = QStringLiteral("/my ide/Temp");
    o.setClassPath = true;
    o.classPath = QStringLiteral("/class path");
    // The kit path and the tool name are quoted together as one word, '/my sdk/bin/jvc', so a
    // blank in the kit path cannot split the program name.
    QTest::newRow("names with blanks")
        << o
        << "'/my sdk/bin/jvc' /cp '/class path' /g /x- /O /verbose /w2 'a b.java' >'/my ide/Temp'";
    o = base;
    o.fileName = QStringLiteral("$(touch x).java");
    QTest::newRow("shell characters in the name")
        << o << "/sdk/bin/jvc /g /x- /O /verbose /w2 '$(touch x).java' >/ide/Temp";
}

void TestToolsCore::jvcCommand()
{
    QFETCH(JVCompOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildJVCompCommand(options), command);
}

// The javac layout uses -classpath, -d, -g, -O and -verbose in the same order as jvc. It has no
// warning level. When debugging and optimising are both off, a single -ng stands in place of -g
// and -O.
void TestToolsCore::javacCommand_data()
{
    QTest::addColumn<JJVCompOptions>("options");
    QTest::addColumn<QString>("command");

    JJVCompOptions base;
    base.kitPath = QStringLiteral("/jdk/bin/");
    base.fileName = QStringLiteral("Hello.java");
    base.outputFile = QStringLiteral("/ide/Temp");

    QTest::newRow("defaults") << base << "/jdk/bin/javac -g -O -verbose Hello.java >/ide/Temp";
    JJVCompOptions o = base;
    o.kitPath.clear();
    QTest::newRow("empty kit path") << o << "javac -g -O -verbose Hello.java >/ide/Temp";
    o = base;
    o.setClassPath = true;
    QTest::newRow("empty class path gives two blanks")
        << o << "/jdk/bin/javac -classpath  -g -O -verbose Hello.java >/ide/Temp";
    o = base;
    o.outputToDirectory = true;
    o.outputDirectory = QStringLiteral("/tmp/out/");
    // The output directory is written exactly as given, trailing slash included; a lone "/" is not
    // trimmed either.
    QTest::newRow("output directory in short form with its slash")
        << o << "/jdk/bin/javac -d /tmp/out/ -g -O -verbose Hello.java >/ide/Temp";
    o = base;
    o.outputToDirectory = true;
    o.outputDirectory = QStringLiteral("/");
    QTest::newRow("output directory that no longer exists")
        << o << "/jdk/bin/javac -d / -g -O -verbose Hello.java >/ide/Temp";
    o = base;
    o.setClassPath = true;
    o.classPath = QStringLiteral("/lib/");
    o.outputToDirectory = true;
    o.outputDirectory = QStringLiteral("/out/");
    QTest::newRow("class path and output directory")
        << o << "/jdk/bin/javac -classpath /lib/ -d /out/ -g -O -verbose Hello.java >/ide/Temp";
    o = base;
    o.generateDebugging = false;
    o.optimizeCode = false;
    QTest::newRow("no debugging, no optimising")
        << o << "/jdk/bin/javac -ng -verbose Hello.java >/ide/Temp";
    o = base;
    o.showMessages = false;
    QTest::newRow("no messages") << o << "/jdk/bin/javac -g -O Hello.java >/ide/Temp";
    o = base;
    o.fileName = QStringLiteral("a b.java");
    o.outputToDirectory = true;
    o.outputDirectory = QStringLiteral("/out dir/");
    QTest::newRow("names with blanks")
        << o << "/jdk/bin/javac -d '/out dir/' -g -O -verbose 'a b.java' >/ide/Temp";
}

void TestToolsCore::javacCommand()
{
    QFETCH(JJVCompOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildJJVCompCommand(options), command);
}

// The values in name, outputDirectory and classPath are created inside the work directory. The
// kit, output and work values are paths below the temporary root.
void TestToolsCore::builtCommandsInShell_data()
{
    // Every field that comes from a file or directory name; "" for the class
    // path and the output directory leaves their switch out.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<QString>("classPath");
    QTest::addColumn<QString>("kit");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("work");
    QTest::newRow("plain") << "Hello.java"
                           << ""
                           << ""
                           << "kit"
                           << "Temp"
                           << "work";
    QTest::newRow("plain, with every switch") << "Hello.java"
                                              << "out"
                                              << "classes"
                                              << "kit"
                                              << "Temp"
                                              << "work";
    // A class path starting with @ is turned by shellQuote into "./@cp". The check below then
    // resolves it against the work directory, so it must still name the directory that was
    // created.
    QTest::newRow("file of options") << "@x.java"
                                     << ""
                                     << "@cp"
                                     << "kit"
                                     << "Temp"
                                     << "work";
    QTest::newRow("option-like names") << "-x.java"
                                       << "-d"
                                       << "-cp"
                                       << "kit"
                                       << "Temp"
                                       << "work";
    QTest::newRow("output directory of options") << "Hello.java"
                                                 << "@out"
                                                 << ""
                                                 << "kit"
                                                 << "Temp"
                                                 << "work";
    QTest::newRow("blanks") << "a b  c.java"
                            << "out dir"
                            << "class path"
                            << "my kit"
                            << "out file"
                            << "my work";
    QTest::newRow("quotes") << "it's \"q\".java"
                            << "it's"
                            << "\"cp\""
                            << "kit's"
                            << "it's Temp"
                            << "work's";
    QTest::newRow("semicolons") << "a;touch pwned;.java"
                                << "o;touch pwned"
                                << "c;touch pwned"
                                << "k;touch pwned"
                                << "T;touch pwned"
                                << "w;touch pwned";
    QTest::newRow("command substitution") << "$(touch pwned).java"
                                          << "$(touch pwned)"
                                          << "$(touch pwned)c"
                                          << "$(touch pwned)k"
                                          << "$(touch pwned)T"
                                          << "$(touch pwned)w";
    QTest::newRow("backticks") << "`touch pwned`.java"
                               << "`touch pwned`"
                               << "`touch pwned`c"
                               << "`touch pwned`k"
                               << "`touch pwned`T"
                               << "`touch pwned`w";
    QTest::newRow("redirections and pipes") << "a>pwned.java"
                                            << "o|touch pwned"
                                            << "c&touch pwned"
                                            << "k<x"
                                            << "T >pwned"
                                            << "w&&touch pwned";
    // The leading dash gets "./" first, and the blank and $( ) then force single quotes around the
    // whole prefixed name.
    QTest::newRow("dash and shell characters") << "-a $(touch pwned).java"
                                               << ""
                                               << "-c $(touch pwned)"
                                               << "kit"
                                               << "Temp"
                                               << "work";
}

// What each builder makes, run through sh with stand-in tools that record
// their arguments and directory: every name arrives as one argument naming
// that file, standard output lands in the output file, and nothing else
// runs. The batch runs the compile commands in its working directory.
void TestToolsCore::builtCommandsInShell()
{
    QFETCH(QString, name);
    QFETCH(QString, outputDirectory);
    QFETCH(QString, classPath);
    QFETCH(QString, kit);
    QFETCH(QString, output);
    QFETCH(QString, work);
    // Kit, work directory and output file all live under one root. That lets the final search
    // cover every place a marker file could land.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString kitDir = root.filePath(kit);
    const QString workDir = root.filePath(work);
    QVERIFY(QDir().mkpath(kitDir));
    QVERIFY(QDir().mkpath(workDir));
    // Each script writes its working directory to <tool>.pwd and writes $# followed by each
    // argument, one per line, to <tool>.args. Both files sit beside the script through $0. It then
    // prints a line that the command's redirection must carry into the output file.
    for (const char *tool : {"jvc", "javac"}) {
        QFile script(kitDir + QLatin1Char('/') + QLatin1String(tool));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "pwd > \"$0.pwd\"\n"
                     "printf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n"
                     "echo tool output\n");
        script.close();
        // The new file lacks execute permission, and the shell needs it to run the tool by path.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    // The source file only has to exist. QFileInfo::canonicalFilePath returns an empty string for
    // a missing file, so the comparisons in sameFile depend on real files.
    const QString source = workDir + QLatin1Char('/') + name;
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Output directory and class path are made as real subdirectories of the work directory, so
    // their arguments can be resolved and compared too.
    for (const QString &dir : {outputDirectory, classPath}) {
        if (!dir.isEmpty())
            QVERIFY(QDir(workDir).mkdir(dir));
    }
    const QString outputFile = root.filePath(output);

    JVCompOptions jvc;
    JJVCompOptions javac;
    // Both option structs share the CompileOptions base, so one loop fills the common fields. Each
    // flag is set only when its value is non-empty, which matches "" meaning no switch in the data
    // table.
    for (CompileOptions *o : std::initializer_list<CompileOptions *>{&jvc, &javac}) {
        o->kitPath = kitDir + QLatin1Char('/');
        o->fileName = name;
        o->outputFile = outputFile;
        o->outputToDirectory = !outputDirectory.isEmpty();
        o->outputDirectory = outputDirectory;
        o->setClassPath = !classPath.isEmpty();
        o->classPath = classPath;
    }
    // The switches field counts the fixed switches each builder emits with default options: 5 for
    // jvc (/g /x- /O /verbose /w2) and 3 for javac (-g -O -verbose). The batch field chooses
    // between running through a generated batch file and running sh -c directly.
    struct Run
    {
        QString command;
        QString tool;
        QString outputSwitch;
        QString classPathSwitch;
        int switches;
        bool batch;
    };
    QList<Run> runs;
    for (const bool batch : {false, true}) {
        runs.append({buildJVCompCommand(jvc), QStringLiteral("jvc"), QStringLiteral("/d"),
                     QStringLiteral("/cp"), 5, batch});
        runs.append({buildJJVCompCommand(javac), QStringLiteral("javac"), QStringLiteral("-d"),
                     QStringLiteral("-classpath"), 3, batch});
    }
    // sameFile resolves a recorded argument against the work directory, as the tool itself saw it,
    // and compares canonical paths. That way "./-x.java" matches the absolute path of the source.
    const auto sameFile = [&](const QString &arg, const QString &path) {
        return QFileInfo(QDir(workDir), arg).canonicalFilePath() ==
               QFileInfo(path).canonicalFilePath();
    };

    for (const Run &run : runs) {
        // The output file is removed before each run so that the content check further down sees
        // only this run's output. The condition holds when the file is absent or its removal
        // succeeds.
        QVERIFY(!QFile::exists(outputFile) || QFile::remove(outputFile));
        if (run.batch) {
            const QString batch = root.filePath(QStringLiteral("temp1.bat"));
            QFile script(batch);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The batch file is built from the same work directory and command that a batch
            // request carries. The helper's returned text must contain the finished title for the
            // run to count as complete.
            script.write(batchFileContent({workDir, run.command}));
            script.close();
            QVERIFY(testing::runBatchUntilFinished(batch, root.path())
                        .contains(testing::batchFinishedTitle()));
        } else {
            QProcess sh;
            // The direct run sets the work directory itself, matching what the batch path is
            // expected to do. The .pwd check further down holds both variants to it.
            sh.setWorkingDirectory(workDir);
            sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), run.command});
            QVERIFY(sh.waitForFinished(10000));
            QCOMPARE(sh.exitCode(), 0);
        }

        const QString recorded = kitDir + QLatin1Char('/') + run.tool;
        QFile record(recorded + QStringLiteral(".args"));
        QVERIFY2(record.open(QIODevice::ReadOnly), qPrintable(run.command));
        // The record ends with a newline, so splitting leaves one trailing empty element, which is
        // checked and dropped. The first remaining line is $#.
        QStringList args = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(args.takeLast(), QString());
        const int count = args.takeFirst().toInt();
        // The count printed by the script must equal the number of lines, so no argument carried a
        // newline that would have split it. Then, for example, jvc with both directories expects 5
        // switches + 1 file + 2 + 2 = 10 arguments.
        QCOMPARE(count, int(args.size()));
        const int expected =
            run.switches + 1 + (outputDirectory.isEmpty() ? 0 : 2) + (classPath.isEmpty() ? 0 : 2);
        QVERIFY2(count == expected, qPrintable(run.command));

        // The source name is the last argument because the redirection never reaches the tool as
        // an argument. It must not start with - or @, which is the rule the "./" prefix enforces.
        const QString arg = args.last();
        QVERIFY2(!arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QLatin1Char('@')),
                 qPrintable(arg));
        QVERIFY2(sameFile(arg, source), qPrintable(run.command));
        const QList<std::pair<QString, QString>> named = {{run.outputSwitch, outputDirectory},
                                                          {run.classPathSwitch, classPath}};
        for (const auto &[option, dir] : named) {
            if (dir.isEmpty())
                continue;
            // indexOf finds the first argument equal to the switch, and its value must follow. A
            // value can never equal the switch, because shellQuote prefixes a leading dash, so
            // "-d" arrives as "./-d".
            const qsizetype at = args.indexOf(option);
            QVERIFY2(at >= 0 && at + 1 < args.size(), qPrintable(run.command));
            QVERIFY2(sameFile(args.at(at + 1), workDir + QLatin1Char('/') + dir),
                     qPrintable(run.command));
        }
        QFile out(outputFile);
        QVERIFY2(out.open(QIODevice::ReadOnly), qPrintable(run.command));
        // Getting exactly the script's line proves the redirection reached the intended file even
        // with blanks, quotes or shell characters in its name.
        QCOMPARE(out.readAll(), QByteArray("tool output\n"));
        QFile pwd(recorded + QStringLiteral(".pwd"));
        QVERIFY(pwd.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(pwd.readAll()), workDir + QLatin1Char('\n'));
        // The record is deleted so that the next run cannot pass by reading arguments left over
        // from this one.
        QVERIFY(record.remove());
    }
    // After all runs, the whole tree, hidden entries included, is searched for anything named
    // pwned*. Such a file appears only if some part of a name ran as a command or as a
    // redirection, as "a>pwned.java" would.
    QDirIterator it(root.path(), {QStringLiteral("pwned*")}, QDir::AllEntries | QDir::Hidden,
                    QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.next()));
}

// progressSequence(step, margin, count) returns count values. The rows fix them exactly: each
// value rises by twice the step, and after the highest value the margin allows, it restarts at 0.
// With margin 10 the climb stops at 490; with margin 1 it reaches 500.
void TestToolsCore::progress_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");

    QList<int> jvc;
    for (int v = 2; v <= 490; v += 2)
        jvc << v;
    jvc << 0 << 2 << 4;
    // The jvc row holds 245 rising values plus 0, 2, 4, for 248 in all; count equals the list
    // size, so the whole sequence is compared.
    QTest::newRow("S 1, K 10: 2 to 490, then 0") << 1 << 10 << int(jvc.size()) << jvc;

    QList<int> javac;
    for (int v = 2; v <= 500; v += 2)
        javac << v;
    javac << 0 << 2;
    QTest::newRow("S 1, K 1: climbs to 500") << 1 << 1 << int(javac.size()) << javac;

    QTest::newRow("S 100, K 100: 200, 400, 0")
        << 100 << 100 << 7 << QList<int>{200, 400, 0, 200, 400, 0, 200};
}

void TestToolsCore::progress()
{
    QFETCH(int, step);
    QFETCH(int, margin);
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    const QList<int> values = progressSequence(step, margin, count);
    QCOMPARE(values, expected);
    // Besides matching exactly, every value must stay between 0 and ProgressMaximum.
    for (int v : values)
        QVERIFY(v >= 0 && v <= ProgressMaximum);
}

// A request is shellQuote(workDir), a semicolon, the command as written, and a closing semicolon.
// Parsing reads the directory as one shell word up to its first unquoted semicolon. The command is
// what lies between that separator and the final semicolon, so semicolons inside the command
// survive, as "a; b;c" shows.
void TestToolsCore::requestRoundTrip_data()
{
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("request");
    QTest::newRow("plain") << "/src"
                           << "javac -g Hello.java >/ide/Temp"
                           << "/src;javac -g Hello.java >/ide/Temp;";
    QTest::newRow("root") << "/"
                          << "javac x"
                          << "/;javac x;";
    QTest::newRow("command with semicolons") << "/src"
                                             << "a; b;c"
                                             << "/src;a; b;c;";
    QTest::newRow("directory with blank") << "/my src"
                                          << "javac 'a b.java'"
                                          << "'/my src';javac 'a b.java';";
    QTest::newRow("directory with semicolon") << "/tmp/a;b"
                                              << "javac x"
                                              << "'/tmp/a;b';javac x;";
    QTest::newRow("directory with quote") << "/it's"
                                          << "javac x"
                                          << "'/it'\\''s';javac x;";
}

void TestToolsCore::requestRoundTrip()
{
    QFETCH(QString, workDir);
    QFETCH(QString, command);
    QFETCH(QString, request);
    QCOMPARE(makeBatchRequest({workDir, command}), request);
    BatchRequest parsed;
    QString error;
    QVERIFY2(parseBatchRequest(request, &parsed, &error), qPrintable(error));
    QCOMPARE(parsed.workDir, workDir);
    QCOMPARE(parsed.command, command);
}

// Each row must be rejected with a non-empty error text. The cases are an empty request, no
// separator, an empty directory, a command that is empty or only blanks, and a directory quote
// that never closes (the same failure as in readShellWordBack).
void TestToolsCore::badRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("empty") << "";
    QTest::newRow("no separator") << "/src javac x";
    QTest::newRow("empty directory") << ";javac x;";
    QTest::newRow("no command") << "/src;;";
    QTest::newRow("blank command") << "/src;  ;";
    QTest::newRow("unclosed quote") << "'/src;javac x;";
}

void TestToolsCore::badRequests()
{
    QFETCH(QString, request);
    BatchRequest parsed;
    QString error;
    QVERIFY(!parseBatchRequest(request, &parsed, &error));
    QVERIFY(!error.isEmpty());
}

// workDirOf drops one trailing slash but leaves "/" alone. batchFilePath adds temp1.bat after a
// slash without doubling the slash of "/". An empty directory gives "" and then "/temp1.bat".
void TestToolsCore::workDirAndBatchPath_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("batch");
    QTest::newRow("trailing slash dropped") << "/src/"
                                            << "/src"
                                            << "/src/temp1.bat";
    QTest::newRow("root stays root") << "/"
                                     << "/"
                                     << "/temp1.bat";
    QTest::newRow("no trailing slash kept") << "/src"
                                            << "/src"
                                            << "/src/temp1.bat";
    QTest::newRow("empty") << ""
                           << ""
                           << "/temp1.bat";
}

void TestToolsCore::workDirAndBatchPath()
{
    QFETCH(QString, directory);
    QFETCH(QString, workDir);
    QFETCH(QString, batch);
    QCOMPARE(workDirOf(directory), workDir);
    QCOMPARE(batchFilePath(workDirOf(directory)), batch);
}

// deriveClassPath needs at least five characters. It drops the last five and appends
// "/lib/classes.zip". For "/opt/jdk/bin/" that gives "/opt/jdk" plus the suffix. Without the
// trailing slash, the five dropped characters are "k/bin", which is why the row expects
// "/opt/jd/lib/classes.zip". "/bin" has only four characters and gives no value.
void TestToolsCore::classPath_data()
{
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<bool>("derived");
    QTest::addColumn<QString>("classPath");
    QTest::newRow("bin directory with slash")
        << "/opt/jdk/bin/" << true << "/opt/jdk/lib/classes.zip";
    QTest::newRow("typed without the slash") << "/opt/jdk/bin" << true << "/opt/jd/lib/classes.zip";
    QTest::newRow("five characters") << "/bin/" << true << "/lib/classes.zip";
    QTest::newRow("four characters") << "/bin" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestToolsCore::classPath()
{
    QFETCH(QString, jdk);
    QFETCH(bool, derived);
    QFETCH(QString, classPath);
    const std::optional<QString> value = deriveClassPath(jdk);
    QCOMPARE(value.has_value(), derived);
    if (derived)
        QCOMPARE(*value, classPath);
}

// readTruthValue accepts "True" and "true" as true, "False" as false, any non-zero number such as
// "-1" as true and "0" as false. Empty text gives false only when emptyIsFalse is set and no value
// otherwise. Other text such as "yes" gives no value even with emptyIsFalse.
void TestToolsCore::truthValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emptyIsFalse");
    QTest::addColumn<int>("expected"); // -1: no value
    QTest::newRow("True") << "True" << false << 1;
    QTest::newRow("False") << "False" << false << 0;
    QTest::newRow("small letters") << "true" << false << 1;
    QTest::newRow("number") << "-1" << false << 1;
    QTest::newRow("zero") << "0" << false << 0;
    QTest::newRow("empty reads as false") << "" << true << 0;
    QTest::newRow("empty cannot be read") << "" << false << -1;
    QTest::newRow("other text") << "yes" << true << -1;
}

void TestToolsCore::truthValues()
{
    QFETCH(QString, text);
    QFETCH(bool, emptyIsFalse);
    QFETCH(int, expected);
    const std::optional<bool> value = readTruthValue(text, emptyIsFalse);
    QCOMPARE(value.has_value() ? int(*value) : -1, expected);
}

void TestToolsCore::fileTextDecoding()
{
    // Valid UTF-8 is decoded as UTF-8, so the two bytes of é become one character.
    QCOMPARE(decodeUtf8OrLatin1(QByteArray("caf\xc3\xa9\n")), QStringLiteral("café\n"));
    // Not UTF-8: every byte kept as the Latin-1 character of the same value.
    const QByteArray latin("caf\xe9 \x80\xff", 7);
    const QString text = decodeUtf8OrLatin1(latin);
    // Seven bytes give seven characters, and converting back to Latin-1 gives the same bytes, so
    // no byte is lost or replaced.
    QCOMPARE(text.size(), 7);
    QCOMPARE(text.toLatin1(), latin);
}

// Each value is saved in a section named like its key. An empty stored path leaves the value
// already in the struct. MSDKSel stored as "true" does not count as selected, because selection
// compares against "True" exactly, unlike readTruthValue above.
void TestToolsCore::kitSettingsReadKeepsValuesForEmptyStore()
{
    QTemporaryDir dir;
    SettingsStore s(dir.filePath(QStringLiteral("kit.ini")));
    KitSettings kit;
    kit.JSDKPath = QStringLiteral("/old/");
    s.save(QStringLiteral("JSDKPath"), QStringLiteral("JSDKPath"), QString());
    s.save(QStringLiteral("MSDKSel"), QStringLiteral("MSDKSel"), QStringLiteral("true"));
    s.save(QStringLiteral("JSDKSel"), QStringLiteral("JSDKSel"), QStringLiteral("True"));
    ReadKitSettings(s, kit);
    QCOMPARE(kit.JSDKPath, QStringLiteral("/old/")); // an empty stored text never clears
    QVERIFY(!kit.msdkSelected());                    // compared case-sensitively
    QVERIFY(kit.jsdkSelected());
}

void TestToolsCore::kitSettingsSaveOrderAndRoundTrip()
{
    QTemporaryDir dir;
    SettingsStore s(dir.filePath(QStringLiteral("kit2.ini")));
    // The aggregate fills the paths, the two selection texts, the browser and the class path in
    // declaration order. Only the four path-like fields are compared after the round trip.
    KitSettings kit{
        QStringLiteral("/ms/"), QStringLiteral("/jdk/bin/"),        QStringLiteral("False"),
        QStringLiteral("True"), QStringLiteral("/usr/bin/firefox"), QStringLiteral("/jdk/lib")};
    SaveKitSettings(s, kit);
    KitSettings back;
    ReadKitSettings(s, back);
    QCOMPARE(back.MSDKPath, kit.MSDKPath);
    QCOMPARE(back.JSDKPath, kit.JSDKPath);
    QCOMPARE(back.Browser, kit.Browser);
    QCOMPARE(back.JSDKClsPath, kit.JSDKClsPath);
    QFile f(s.filePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Saving writes the sections in this order, which differs from the struct's field order. The
    // loop checks each of the five adjacent pairs.
    const char *order[] = {"[JSDKPath]", "[MSDKPath]", "[JSDKSel]",
                           "[MSDKSel]",  "[Browser]",  "[JSDKClsPath]"};
    for (int i = 0; i + 1 < 6; ++i)
        QVERIFY2(text.indexOf(order[i]) < text.indexOf(order[i + 1]), order[i]);
}

// parseExitStatus accepts only a single decimal number from 0 to 255, optionally followed by one
// newline. Leading blanks, signs, a second line, values above 255, text and an over-long run of
// zeros all give no value, even though that run of zeros would read as 0.
void TestToolsCore::exitStatusFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status"); // -1: no status
    QTest::newRow("zero") << QByteArray("0\n") << 0;
    QTest::newRow("failure") << QByteArray("1\n") << 1;
    QTest::newRow("signal") << QByteArray("137\n") << 137;
    QTest::newRow("highest") << QByteArray("255\n") << 255;
    QTest::newRow("without line end") << QByteArray("2") << 2;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("only a line end") << QByteArray("\n") << -1;
    QTest::newRow("out of range") << QByteArray("256\n") << -1;
    QTest::newRow("negative") << QByteArray("-1\n") << -1;
    QTest::newRow("two lines") << QByteArray("0\n1\n") << -1;
    QTest::newRow("blank before") << QByteArray(" 0\n") << -1;
    QTest::newRow("text") << QByteArray("ok\n") << -1;
    QTest::newRow("long") << QByteArray(4096, '0') << -1;
}

// Only what the batch writes passes for a status: a damaged file must not
// turn a failed run into a success.
void TestToolsCore::exitStatusFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    const std::optional<int> read = parseExitStatus(content);
    QCOMPARE(read.value_or(-1), status);
    // The status file path is the output file path with ".status" appended.
    QCOMPARE(statusFileOf(QStringLiteral("/ide/Temp")), QStringLiteral("/ide/Temp.status"));
}

// Kind is stored as an int column and cast back further down, because QTest columns need a
// registered metatype and the enum is not declared as one here.
void TestToolsCore::outcomeTexts_data()
{
    using Kind = ToolOutcome::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("succeeded");
    // Elapsed milliseconds are shown as seconds with one decimal: 1449 gives 1.4, 50 gives 0.1 and
    // 125000 stays 125.0 rather than turning into minutes. Only an Exited outcome with status 0
    // counts as success.
    QTest::newRow("success") << int(Kind::Exited) << 0 << qint64(1400)
                             << "— exit status 0 after 1.4 s"
                             << "Succeeded" << true;
    QTest::newRow("failure, rounded")
        << int(Kind::Exited) << 1 << qint64(1449) << "— exit status 1 after 1.4 s"
        << "Failed (exit status 1)" << false;
    // Statuses 126 and 127 carry a note in the line but still give the plain failed verdict.
    QTest::newRow("not executable") << int(Kind::Exited) << 126 << qint64(50)
                                    << "— exit status 126 after 0.1 s (command not executable)"
                                    << "Failed (exit status 126)" << false;
    QTest::newRow("not found") << int(Kind::Exited) << 127 << qint64(0)
                               << "— exit status 127 after 0.0 s (command not found)"
                               << "Failed (exit status 127)" << false;
    // Status 128 is a plain exit status. Above it, a status reads as 128 plus a signal number, so
    // 143 gives signal 15, named SIGTERM, and 168 gives signal 40 with no name. Status 200 lies
    // beyond the signal range and stays a plain exit status.
    QTest::newRow("status 128 is no signal")
        << int(Kind::Exited) << 128 << qint64(0) << "— exit status 128 after 0.0 s"
        << "Failed (exit status 128)" << false;
    QTest::newRow("SIGTERM") << int(Kind::Exited) << 143 << qint64(2000)
                             << "— ended by signal 15 (SIGTERM) after 2.0 s"
                             << "Failed (signal 15)" << false;
    QTest::newRow("unnamed signal")
        << int(Kind::Exited) << 128 + 40 << qint64(2000) << "— ended by signal 40 after 2.0 s"
        << "Failed (signal 40)" << false;
    QTest::newRow("beyond the signals")
        << int(Kind::Exited) << 200 << qint64(100) << "— exit status 200 after 0.1 s"
        << "Failed (exit status 200)" << false;
    // A cancelled run does not succeed even though its status field is 0.
    QTest::newRow("minutes stay seconds")
        << int(Kind::Cancelled) << 0 << qint64(125000) << "— cancelled after 125.0 s"
        << "Cancelled" << false;
    QTest::newRow("console closed") << int(Kind::ConsoleClosed) << 0 << qint64(300)
                                    << "— no exit status: the console was closed after 0.3 s"
                                    << "Console closed" << false;
    QTest::newRow("no status") << int(Kind::NoStatus) << 0 << qint64(300)
                               << "— no exit status was recorded after 0.3 s"
                               << "No exit status" << false;
}

void TestToolsCore::outcomeTexts()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(qint64, ms);
    QFETCH(QString, line);
    QFETCH(QString, verdict);
    QFETCH(bool, succeeded);
    const ToolOutcome outcome{ToolOutcome::Kind(kind), status, ms};
    QCOMPARE(outcomeLine(outcome), line);
    QCOMPARE(outcomeVerdict(outcome), verdict);
    QCOMPARE(outcome.succeeded(), succeeded);
}

// In the names column, an empty field means a value that is present but empty, while "-" means no
// value. The two cases differ for the untitled document and the empty path.
void TestToolsCore::documentNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("serverAnswers");
    // Name|class|directory|short path|short directory; "-" for no value.
    QTest::addColumn<QString>("names");
    QTest::newRow("existing source")
        << "/src/Hello.java" << true << "Hello.java|Hello|/src/|/src/Hello.java|/src/";
    // Only the last extension is dropped for the class name, so "a.b.java" gives "a.b". The short
    // path is empty because the shortPath function knows only /src/Hello.java, and the short
    // directory then has no value.
    QTest::newRow("two dots, no file") << "/src/a.b.java" << true << "a.b.java|a.b|/src/||-";
    QTest::newRow("no extension: the class name loses the added dot")
        << "/src/Makefile" << true << "Makefile|Makefile|/src/||-";
    QTest::newRow("untitled document") << "Untitled" << true << "Untitled|Untitled|||-";
    // With an empty path, file name, class name and directory have no value, yet the short path
    // still comes back empty from the lambda below.
    QTest::newRow("empty path: the server refuses it") << "" << true << "-|-|-||-";
    QTest::newRow("server fails: only the short path is known")
        << "/src/Hello.java" << false << "-|-|-|/src/Hello.java|-";
}

// Each name comes from its own step; a step that fails gives no value, and
// the others are still worked out.
void TestToolsCore::documentNames()
{
    QFETCH(QString, path);
    QFETCH(bool, serverAnswers);
    QFETCH(QString, names);
    const QSet<QString> existing = {QStringLiteral("/src/Hello.java")};
    // Both helpers supply the server-backed functions, and shortPath is replaced in either case.
    // That is why the failing row still knows its short path but not its short directory.
    NameFunctions fake = serverAnswers ? testing::serverLikeNames() : testing::failingNames();
    fake.shortPath = [existing](const QString &p) {
        return existing.contains(p) ? p : QString();
    };
    // The designated initializer chooses which names to derive. Each one corresponds to a field of
    // DocumentNames compared below.
    const DocumentNames got = deriveDocumentNames(path, fake,
                                                  {.fileName = true,
                                                   .className = true,
                                                   .directory = true,
                                                   .shortPath = true,
                                                   .shortDirectory = true});
    // shown turns no value into "-", so a present empty string prints as nothing between two bars.
    const auto shown = [](const std::optional<QString> &v) {
        return v.value_or(QStringLiteral("-"));
    };
    QCOMPARE((QStringList{shown(got.fileName), shown(got.className), shown(got.directory),
                          shown(got.shortPath), shown(got.shortDirectory)}
                  .join(QLatin1Char('|'))),
             names);

    // Parts not asked for cost no call and give no value.
    int calls = 0;
    // The copies wrap fileName and filePath to count calls, and fake is captured by value so each
    // wrapper calls the original function. Asking for the directory alone must make exactly one of
    // these calls and leave the other names without a value.
    NameFunctions counted = fake;
    counted.fileName = [&calls, fake](const QString &p) {
        ++calls;
        return fake.fileName(p);
    };
    counted.filePath = [&calls, fake](const QString &p) {
        ++calls;
        return fake.filePath(p);
    };
    const DocumentNames directoryOnly = deriveDocumentNames(path, counted, {.directory = true});
    QCOMPARE(calls, 1);
    QVERIFY(!directoryOnly.fileName && !directoryOnly.className && !directoryOnly.shortPath);
}

// QTEST_GUILESS_MAIN builds a main() with a QCoreApplication and no GUI. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestToolsCore)
#include "tst_toolscore.moc"
