// SPDX-License-Identifier: MIT
// The run dialogs' command builders: the MSDK interpreters' class path
// switches and arguments, the JDK interpreter's switches in index order, the
// blanks of unfilled fields, and names that must reach the tool as one
// argument while typed text goes in as typed.
#include "hostilenames.h"
#include "tools/core/runcommands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;

// Checks that the run-command builders turn dialog options into the exact shell text expected, for
// the MSDK jview and wjview interpreters and for the JDK java interpreter. Data-driven rows pair
// an options value with the expected command string. A per-index test confirms that each JDK
// switch adds only its own part. A final test runs each built command under /bin/sh against
// recording scripts to see how many arguments arrive and what they are. The metatype declarations
// let the options structs be used as QTest data columns.
Q_DECLARE_METATYPE(corvane::MSDKRunOptions)
Q_DECLARE_METATYPE(corvane::JDKRunOptions)

namespace {

// Builds MSDK options with only the kit directory and class name set, so each row states just the
// boxes it ticks.
MSDKRunOptions msdk(const QString &kit, const QString &className)
{
    MSDKRunOptions o;
    o.kitPath = kit;
    o.className = className;
    return o;
}

// Marks each listed index as ticked. The indices are used directly as array positions, so each one
// must be below JDKRunSwitchCount. The rows use 0 through 14.
JDKRunOptions jdk(const QString &kit, const QString &className, std::initializer_list<int> ticked)
{
    JDKRunOptions o;
    o.kitPath = kit;
    o.className = className;
    for (const int i : ticked)
        o.ticked[size_t(i)] = true;
    return o;
}

} // namespace

class TestRunCommands : public QObject
{
    Q_OBJECT

private slots:
    void msdkCommand_data();
    void msdkCommand();
    void jdkCommand_data();
    void jdkCommand();
    void eachJdkSwitch_data();
    void eachJdkSwitch();
    void namesRunNothingInShell_data();
    void namesRunNothingInShell();
};

void TestRunCommands::msdkCommand_data()
{
    QTest::addColumn<MSDKRunOptions>("options");
    QTest::addColumn<QString>("jview");

    // The kit path is prefixed to the tool name as given, so it needs its own trailing slash. An
    // empty kit leaves the bare tool name.
    QTest::newRow("defaults") << msdk(QStringLiteral("/sdk/bin/"), QStringLiteral("Hello"))
                              << QStringLiteral("/sdk/bin/jview Hello");
    QTest::newRow("empty kit path")
        << msdk(QStringLiteral(""), QStringLiteral("Hello")) << QStringLiteral("jview Hello");
    // Shell-unsafe paths get single quotes around the whole program path, tool name included.
    QTest::newRow("kit path with a blank")
        << msdk(QStringLiteral("/my sdk/bin/"), QStringLiteral("Hello"))
        << QStringLiteral("'/my sdk/bin/jview' Hello");
    {
        MSDKRunOptions o = msdk(QStringLiteral("/sdk/"), QStringLiteral("Hello"));
        o.verify = true;
        QTest::newRow("verify") << o << "/sdk/jview /v Hello";
    }
    {
        // Ticked in screen order (insert, append, class path): the command
        // keeps /cp, /cp:a, /cp:p.
        MSDKRunOptions o = msdk(QStringLiteral("/sdk/"), QStringLiteral("Hello"));
        o.insertPath = true;
        o.insertedPath = {QStringLiteral("/first/"), false};
        o.appendPath = true;
        o.appendedPath = {QStringLiteral("/last/"), false};
        o.classPath = true;
        o.classPathText = {QStringLiteral("/classes/"), false};
        o.verify = true;
        o.arguments = true;
        o.argumentsText = QStringLiteral("one two");
        QTest::newRow("every switch, fixed order")
            << o << "/sdk/jview /cp /classes/ /cp:a /last/ /cp:p /first/ /v Hello one two";
    }
    {
        MSDKRunOptions o = msdk(QStringLiteral(""), QStringLiteral("Hello"));
        o.classPath = true;
        // A ticked box with an empty field still emits its switch and separator, which leaves two
        // blanks before the class.
        QTest::newRow("class path ticked, field empty") << o << "jview /cp  Hello";
    }
    {
        MSDKRunOptions o = msdk(QStringLiteral(""), QStringLiteral("Hello"));
        o.arguments = true;
        // Ticked arguments with empty text still append the separating blank, so the command ends
        // in a space.
        QTest::newRow("arguments ticked, field empty") << o << "jview Hello ";
    }
    {
        // Unticked boxes leave their fields out.
        MSDKRunOptions o = msdk(QStringLiteral(""), QStringLiteral("Hello"));
        o.classPathText = {QStringLiteral("x"), false};
        o.appendedPath = {QStringLiteral("y"), true};
        o.argumentsText = QStringLiteral("z");
        // The fields hold text, but their boxes stay unticked, so nothing from them may appear.
        QTest::newRow("fields of unticked boxes") << o << "jview Hello";
    }
    {
        // Typed text is the user's own: several entries, a variable.
        MSDKRunOptions o = msdk(QStringLiteral(""), QStringLiteral("Hello"));
        o.classPath = true;
        o.classPathText = {QStringLiteral("a:b $HOME/c"), false};
        o.arguments = true;
        o.argumentsText = QStringLiteral("\"two words\" > out.txt");
        // Entries whose second member is false are passed unquoted, so separators, variables,
        // quotes and redirections reach the shell as typed.
        QTest::newRow("typed text as typed")
            << o << "jview /cp a:b $HOME/c Hello \"two words\" > out.txt";
    }
    {
        MSDKRunOptions o = msdk(QStringLiteral(""), QStringLiteral("Hello"));
        o.appendPath = true;
        o.appendedPath = {QStringLiteral("/my dir/it's/"), true};
        o.insertPath = true;
        o.insertedPath = {QStringLiteral("/plain/"), true};
        // Entries whose second member is true are quoted only when needed. The apostrophe becomes
        // the close-quote, escaped quote, reopen sequence '\'', while /plain/ stays bare.
        QTest::newRow("picked directories quoted")
            << o << "jview /cp:a '/my dir/it'\\''s/' /cp:p /plain/ Hello";
    }
    QTest::newRow("class name with blanks")
        << msdk(QStringLiteral(""), QStringLiteral("a b")) << QStringLiteral("jview 'a b'");
    // A leading dash gets a ./ prefix so the tool cannot read the class name as an option.
    QTest::newRow("class name like an option")
        << msdk(QStringLiteral(""), QStringLiteral("-x")) << QStringLiteral("jview ./-x");
    // Single quotes keep the command substitution literal, so it is never run.
    QTest::newRow("class name with a command")
        << msdk(QStringLiteral(""), QStringLiteral("$(touch pwned)"))
        << QStringLiteral("jview '$(touch pwned)'");
}

void TestRunCommands::msdkCommand()
{
    QFETCH(MSDKRunOptions, options);
    QFETCH(QString, jview);
    QCOMPARE(buildJViewCommand(options), jview);
    // The windowed interpreter takes the same command under its own name.
    QString wjview = jview;
    // This replaces only the first "jview", which is the program name, because no row's class name
    // or fields contain that text. For example, "/sdk/bin/jview Hello" becomes "/sdk/bin/wjview
    // Hello".
    wjview.replace(wjview.indexOf(QLatin1String("jview")), 5, QStringLiteral("wjview"));
    QCOMPARE(buildWJViewCommand(options), wjview);
}

void TestRunCommands::jdkCommand_data()
{
    QTest::addColumn<JDKRunOptions>("options");
    QTest::addColumn<QString>("command");

    QTest::newRow("defaults") << jdk(QStringLiteral("/jdk/bin/"), QStringLiteral("Hello"), {})
                              << QStringLiteral("/jdk/bin/java Hello");
    QTest::newRow("empty kit path")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"), {}) << QStringLiteral("java Hello");
    QTest::newRow("kit path with a blank")
        << jdk(QStringLiteral("/my jdk/"), QStringLiteral("Hello"), {})
        << QStringLiteral("'/my jdk/java' Hello");
    // Screen order is Debug, Verbose, Version; the command keeps index order.
    QTest::newRow("index order, not screen order")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"), {2, 1, 0})
        << QStringLiteral("java -version -verbose -debug Hello");
    // Each ticked switch appears in index order. Size switches with empty sizes keep their blank,
    // and the empty unpicked class path keeps its surrounding blanks exactly.
    QTest::newRow("every switch")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"),
               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        << "java -version -verbose -debug -noasyncgc -verbosegc -checksource -ss  -oss  -ms  "
           "-mx  -classpath   -prof -verify -verifyremote -noverify Hello";
    QTest::newRow("unfilled C stack size keeps the field's blank")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"), {6})
        << QStringLiteral("java -ss  Hello");
    QTest::newRow("unfilled class path keeps the field's blank")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"), {10})
        << QStringLiteral("java -classpath   Hello");
    // Conflicting switches are not filtered out, so both appear in index order.
    QTest::newRow("verify and no verification together")
        << jdk(QStringLiteral(""), QStringLiteral("Hello"), {12, 14})
        << QStringLiteral("java -verify -noverify Hello");
    {
        JDKRunOptions o = jdk(QStringLiteral(""), QStringLiteral("Hello"), {6, 7, 8, 9});
        o.sizes = {QStringLiteral("64k"), QStringLiteral("400k"), QStringLiteral("8m"),
                   QStringLiteral("64m")};
        // The four sizes belong to indices 6 to 9 in order. They are joined to the switch with no
        // blank, for example -ss64k.
        QTest::newRow("sizes follow their switches directly")
            << o << "java -ss64k -oss400k -ms8m -mx64m Hello";
    }
    {
        JDKRunOptions o = jdk(QStringLiteral(""), QStringLiteral("Hello"), {});
        o.sizes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                   QStringLiteral("4")};
        o.classPath = {QStringLiteral("/x"), true};
        QTest::newRow("fields of unticked boxes") << o << "java Hello";
    }
    {
        JDKRunOptions o = jdk(QStringLiteral(""), QStringLiteral("Hello"), {10});
        o.classPath = {QStringLiteral("lib/a.jar:classes"), false};
        QTest::newRow("typed class path") << o << "java -classpath lib/a.jar:classes Hello";
    }
    {
        JDKRunOptions o = jdk(QStringLiteral(""), QStringLiteral("Hello"), {10, 1});
        o.classPath = {QStringLiteral("/my classes; rm x"), true};
        // Index 1 comes before 10 in the output even though 10 is listed first. The picked path is
        // quoted so the semicolon stays inside one argument.
        QTest::newRow("picked class path quoted")
            << o << "java -verbose -classpath '/my classes; rm x' Hello";
    }
    QTest::newRow("class name with a quote")
        << jdk(QStringLiteral(""), QStringLiteral("it's"), {}) << QStringLiteral("java 'it'\\''s'");
    QTest::newRow("class name like an option")
        << jdk(QStringLiteral(""), QStringLiteral("-version"), {})
        << QStringLiteral("java ./-version");
}

void TestRunCommands::jdkCommand()
{
    QFETCH(JDKRunOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildJDKRunCommand(options), command);
}

void TestRunCommands::eachJdkSwitch_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("part");
    // Each expected part starts with its own leading blank. Size indices 6 to 9 show the sizes 5
    // to 8 set in eachJdkSwitch, and index 10 shows the typed class path "cp".
    const char *const parts[JDKRunSwitchCount] = {
        " -version",      " -verbose", " -debug",  " -noasyncgc",    " -verbosegc",
        " -checksource",  " -ss5",     " -oss6",   " -ms7",          " -mx8",
        " -classpath cp", " -prof",    " -verify", " -verifyremote", " -noverify"};
    for (int i = 0; i < JDKRunSwitchCount; ++i)
        QTest::addRow("Check1(%d)", i) << i << QString::fromLatin1(parts[i]);
}

// Each box adds exactly its own part, between the program and the class.
void TestRunCommands::eachJdkSwitch()
{
    QFETCH(int, index);
    QFETCH(QString, part);
    // The short kit "/k/" and class "C" make the expected command "/k/java" plus the part plus "
    // C". Any extra or missing blank would fail the comparison.
    JDKRunOptions o = jdk(QStringLiteral("/k/"), QStringLiteral("C"), {index});
    o.sizes = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    o.classPath = {QStringLiteral("cp"), false};
    QCOMPARE(buildJDKRunCommand(o), QStringLiteral("/k/java") + part + QStringLiteral(" C"));
}

void TestRunCommands::namesRunNothingInShell_data()
{
    QTest::addColumn<QString>("name");
    for (const auto &[row, name] : testing::hostileNames())
        QTest::addRow("%s", row) << name;
}

// Every part taken from a name (kit directory, class, picked directories)
// reaches a stand-in tool as one argument under sh, and nothing else runs.
void TestRunCommands::namesRunNothingInShell()
{
    QFETCH(QString, name);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The name becomes a real directory under the temporary root, so the kit path in the built
    // command contains the name.
    const QString kit = root.filePath(name) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(kit));
    // The shell runs in a separate work directory, so any file created by a stray relative command
    // lands in a known place that the checks look in.
    const QString work = root.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    // The script writes the argument count and then each argument, one per line, to "args" beside
    // the script itself. The test reads that file back.
    const QByteArray record =
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n";
    for (const char *tool : {"jview", "wjview", "java"}) {
        QFile f(kit + QLatin1String(tool));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record);
        f.close();
        // The scripts must be executable by their owner, or sh could not run them as the program.
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }

    MSDKRunOptions m = msdk(kit, name);
    m.classPath = true;
    m.classPathText = {name, true};
    m.appendPath = true;
    m.appendedPath = {name, true};
    JDKRunOptions j = jdk(kit, name, {10});
    j.classPath = {name, true};
    // The expected argument for the name matches the builders' rule: a leading dash gains ./, and
    // anything else arrives unchanged.
    const QString asArg = name.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + name : name;
    const struct
    {
        QString command;
        QStringList args;
    } cases[] = {
        {buildJViewCommand(m),
         {QStringLiteral("/cp"), asArg, QStringLiteral("/cp:a"), asArg, asArg}},
        {buildWJViewCommand(m),
         {QStringLiteral("/cp"), asArg, QStringLiteral("/cp:a"), asArg, asArg}},
        {buildJDKRunCommand(j), {QStringLiteral("-classpath"), asArg, asArg}},
    };
    for (const auto &c : cases) {
        // The output file from the previous case is removed first, so a tool that did not run
        // cannot pass by leaving an old file behind.
        QFile::remove(kit + QStringLiteral("args"));
        QProcess sh;
        sh.setWorkingDirectory(work);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.command});
        QVERIFY(sh.waitForFinished(20000));
        QCOMPARE(sh.exitCode(), 0);
        QFile args(kit + QStringLiteral("args"));
        QVERIFY2(args.open(QIODevice::ReadOnly), qPrintable(c.command));
        const QStringList got =
            QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line must be the count, followed by exactly the expected arguments. Skipping
        // empty parts drops the final newline's empty piece.
        QCOMPARE(got, QStringList{QString::number(c.args.size())} + c.args);
        // Both the work directory and the root are checked for the file that the
        // command-substitution rows would create if they were ever run.
        QVERIFY(!QFile::exists(work + QStringLiteral("/pwned")));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("pwned"))));
    }
}

// No GUI application is needed. The moc include is required because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestRunCommands)
#include "tst_runcommands.moc"
