// SPDX-License-Identifier: MIT
// The class viewer's and the disassembler's commands and the fields they
// take from a path, without windows.
#include "servernames.h"
#include "testfiles.h"
#include "tools/core/classviewcommands.h"
#include "tools/core/commandparts.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using testing::failingNames;
using testing::serverLikeNames;

// Registers both option structs with Qt's meta-type system so that QTest::addColumn can hold them
// as row data; without it the _data slots below would not compile.
Q_DECLARE_METATYPE(corvane::ClassVueOptions)
Q_DECLARE_METATYPE(corvane::JavapOptions)

namespace {

} // namespace

// Each slot with a _data partner is data-driven: QtTest calls the _data slot to build named rows
// and then runs the test once per row. All rows share one temporary directory filled in
// initTestCase.
class TestClassviewcommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void classVueCommand_data();
    void classVueCommand();
    void reportName_data();
    void reportName();
    void javapCommand_data();
    void javapCommand();
    void javapArgumentsInShell_data();
    void javapArgumentsInShell();

    void disassemblerFields_data();
    void disassemblerFields();
    void classFileFields_data();
    void classFileFields();
    void classFileOfName_data();
    void classFileOfName();
    void openingClassPath_data();
    void openingClassPath();

private:
    // Lives as long as the test object, so files written in initTestCase stay for every test. Its
    // path is random, which is why the data rows write ROOT and let expand() put the real path in.
    QTemporaryDir m_root;
    QString root() const { return m_root.path(); }
    // Takes the text by value and replaces every ROOT in that copy. For example, "ROOT/work/"
    // becomes "<temporary path>/work/". Texts without ROOT, such as "old dir/", come back
    // unchanged, so expected values that must stay literal are safe to expand.
    QString expand(QString text) const { return text.replace(QStringLiteral("ROOT"), root()); }
};

// Runs once before any test. If it fails, QtTest skips the rest, since the field and class-path
// rows depend on these files existing.
void TestClassviewcommands::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Only the existence of these files matters; each holds one byte. Gone.java and Gone.class are
    // never written, so rows about deleted files rely on their absence. "work/Hello" has no
    // extension, and "x.y/Hello" has a dot only in its directory.
    for (const char *file : {"work/Hello.java", "work/Hello", "work/Hello.class", "my dir/a b.java",
                             "it's; $(touch pwned)/Hello.java", "x.y/Hello"})
        QVERIFY(testing::writeBytes(m_root.filePath(QString::fromUtf8(file)), "x"));
}

// Each row pins the whole command string, so one extra or missing blank fails the row. The program
// is the kit path followed directly by classvue, then the switches, then the directory and file
// name joined as one word.
void TestClassviewcommands::classVueCommand_data()
{
    QTest::addColumn<ClassVueOptions>("options");
    QTest::addColumn<QString>("command");

    // This is the baseline every other row copies. No switch is set, yet /v and /CVue still
    // appear; the "report box unchecked" row shows that /CVue follows reportFile, which is on here
    // by default.
    ClassVueOptions plain;
    plain.kitPath = QStringLiteral("/sdk/bin/");
    plain.directory = QStringLiteral("/work/");
    plain.fileName = QStringLiteral("Hello.class");
    QTest::newRow("no option") << plain << "/sdk/bin/classvue /v /CVue /work/Hello.class";

    ClassVueOptions all = plain;
    // The chained assignment sets all six flags. The expected string fixes the order /min /ltd /v
    // /cpno /tables /ivmal /CVue /q, so /v always comes between /ltd and /cpno and /q always comes
    // last.
    all.overviewOnly = all.limitedLevels = all.noConstantPool = all.tables = all.assembly =
        all.quiet = true;
    QTest::newRow("every switch, in order")
        << all << "/sdk/bin/classvue /min /ltd /v /cpno /tables /ivmal /CVue /q /work/Hello.class";

    ClassVueOptions some = plain;
    some.limitedLevels = some.quiet = true;
    QTest::newRow("two switches") << some << "/sdk/bin/classvue /ltd /v /CVue /q /work/Hello.class";

    ClassVueOptions noFile = plain;
    noFile.reportFile = false;
    QTest::newRow("report box unchecked") << noFile << "/sdk/bin/classvue /v /work/Hello.class";

    // With an empty kit path the bare program name is left for sh to look up on PATH.
    ClassVueOptions noKit = plain;
    noKit.kitPath.clear();
    QTest::newRow("empty kit path") << noKit << "classvue /v /CVue /work/Hello.class";

    // A blank anywhere in the program path makes the whole path a single-quoted word.
    ClassVueOptions blankKit = plain;
    blankKit.kitPath = QStringLiteral("/my sdk/bin/");
    QTest::newRow("kit path with a blank")
        << blankKit << "'/my sdk/bin/classvue' /v /CVue /work/Hello.class";

    // The directory and file name become one single-quoted word. The embedded quote is written as
    // '\'' (close the quote, an escaped quote, reopen), so "/it's" turns into '/it'\''s. Inside
    // single quotes sh expands nothing, so $(...) and backticks stay literal text.
    ClassVueOptions shell = plain;
    shell.directory = QStringLiteral("/it's; $(touch p)/");
    shell.fileName = QStringLiteral("`x` a.class");
    QTest::newRow("shell characters in directory and name")
        << shell << "/sdk/bin/classvue /v /CVue '/it'\\''s; $(touch p)/`x` a.class'";
}

void TestClassviewcommands::classVueCommand()
{
    QFETCH(ClassVueOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildClassVueCommand(options), command);
}

// The rows show that a name ending in .class, in any letter case, gets .CVue in place of that
// ending. A name too short for that ending, such as the five-character "x.cls", or an empty name
// comes back as it was.
void TestClassviewcommands::reportName_data()
{
    QTest::addColumn<QString>("classFile");
    QTest::addColumn<QString>("report");
    QTest::newRow("class file") << "/work/Hello.class"
                                << "/work/Hello.CVue";
    QTest::newRow("blanks") << "/my dir/a b.class"
                            << "/my dir/a b.CVue";
    QTest::newRow("upper-case extension") << "/work/A.CLASS"
                                          << "/work/A.CVue";
    // Seven characters is the shortest name that still has one character before ".class".
    QTest::newRow("seven characters") << "a.class"
                                      << "a.CVue";
    QTest::newRow("too short to replace") << "x.cls"
                                          << "x.cls";
    QTest::newRow("empty") << ""
                           << "";
}

void TestClassviewcommands::reportName()
{
    QFETCH(QString, classFile);
    QFETCH(QString, report);
    QCOMPARE(classVueReportName(classFile), report);
}

// The rows copy these defaults, in which setClassPath and verbose start on, as the "no switch" row
// shows by turning them off. The output always ends as ">file" with no blank after the >.
void TestClassviewcommands::javapCommand_data()
{
    QTest::addColumn<JavapOptions>("options");
    QTest::addColumn<QString>("command");

    JavapOptions defaults;
    defaults.className = QStringLiteral("Hello");
    defaults.classPath = QStringLiteral("/jdk/lib/classes.zip:/work");
    defaults.outputFile = QStringLiteral("/app/Temp");
    QTest::newRow("opening defaults")
        << defaults << "javap -classpath /jdk/lib/classes.zip:/work -v Hello >/app/Temp";

    JavapOptions all = defaults;
    // The expected string fixes the order -p -c -classpath <path> -h -v -verify -version <name>.
    // The class path stays right after -classpath, whatever other switches are set.
    all.privateToo = all.byteCodes = all.headerInfo = all.verify = all.version = true;
    QTest::newRow("every switch, in order")
        << all
        << "javap -p -c -classpath /jdk/lib/classes.zip:/work -h -v -verify -version Hello "
           ">/app/Temp";

    JavapOptions bare = defaults;
    // Turning setClassPath off drops both -classpath and its value, not just the switch.
    bare.setClassPath = bare.verbose = false;
    QTest::newRow("no switch") << bare << "javap Hello >/app/Temp";

    // An empty class path is written as nothing at all, so two blanks follow -classpath. The "no
    // class name" row leaves two blanks before > in the same way.
    JavapOptions emptyPath = defaults;
    emptyPath.classPath.clear();
    QTest::newRow("empty class path, as the field holds it")
        << emptyPath << "javap -classpath  -v Hello >/app/Temp";

    // However many blanks, quotes or substitutions it holds, the class path is one single-quoted
    // word; javapArgumentsInShell checks that sh really hands it over as one argument.
    JavapOptions shellPath = defaults;
    shellPath.classPath = QStringLiteral("/lib/c.zip:/it's; $(touch p) `x`");
    QTest::newRow("class path with shell characters is one argument")
        << shellPath
        << "javap -classpath '/lib/c.zip:/it'\\''s; $(touch p) `x`' -v Hello >/app/Temp";

    JavapOptions blankName = defaults;
    blankName.className = QStringLiteral("a b");
    blankName.outputFile = QStringLiteral("/my app/Temp");
    QTest::newRow("blanks in class name and output file")
        << blankName << "javap -classpath /jdk/lib/classes.zip:/work -v 'a b' >'/my app/Temp'";

    JavapOptions noName = defaults;
    noName.className.clear();
    QTest::newRow("no class name")
        << noName << "javap -classpath /jdk/lib/classes.zip:/work -v  >/app/Temp";
}

void TestClassviewcommands::javapCommand()
{
    QFETCH(JavapOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildJavapCommand(options), command);
}

// These rows go through a real /bin/sh, not a string comparison. The last row's class name is
// itself a command substitution.
void TestClassviewcommands::javapArgumentsInShell_data()
{
    QTest::addColumn<QString>("classPath");
    QTest::addColumn<QString>("className");
    QTest::newRow("plain") << "/lib/classes.zip:/work"
                           << "Hello";
    QTest::newRow("blanks") << "/lib/classes.zip:/my dir"
                            << "a b";
    QTest::newRow("quote, semicolon, substitution, backticks")
        << "/lib:/it's; touch pwned; $(touch pwned) `touch pwned`"
        << "$(touch pwned)";
}

// sh hands javap the class path and the class name as one argument each,
// and nothing else runs.
void TestClassviewcommands::javapArgumentsInShell()
{
    QFETCH(QString, classPath);
    QFETCH(QString, className);
    // A fresh directory per row, also used as sh's working directory, so a stray "touch pwned"
    // from any row would land here and be caught at the end.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // The fake javap prints each argument it receives on its own line, then "listing". An argument
    // that sh split apart would show up as extra lines.
    QVERIFY(testing::writeScript(bin + QStringLiteral("/javap"),
                                 "printf '%s\\n' \"$@\"\necho listing\n"));
    JavapOptions o;
    o.classPath = classPath;
    o.className = className;
    // A blank in the output file name checks the quoting after the > redirection.
    o.outputFile = dir.filePath(QStringLiteral("out put"));

    QProcess sh;
    sh.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Putting bin first on PATH makes the bare "javap" in the command resolve to the fake script
    // before any installed javap.
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    sh.setProcessEnvironment(env);
    // sh -c runs the built string exactly as a shell would, including the > redirection into the
    // output file.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), buildJavapCommand(o)});
    QVERIFY(sh.waitForFinished(20000));
    QCOMPARE(sh.exitCode(), 0);
    // Only the defaults are set, so the fake receives exactly these four arguments in order.
    // "listing" is then the script's own output, proving that stdout went into the file.
    const QStringList expected = {QStringLiteral("-classpath"), classPath, QStringLiteral("-v"),
                                  className, QStringLiteral("listing")};
    QCOMPARE(QString::fromUtf8(testing::readBytes(o.outputFile)),
             expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The file would exist only if some $(...) or backtick part had run.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestClassviewcommands::disassemblerFields_data()
{
    // ROOT stands for a directory where the named files exist; the fields
    // start as "old ..." so that a kept field shows.
    QTest::addColumn<QString>("path");
    // False passes failingNames() instead of serverLikeNames(). The "server unreachable" row shows
    // that only shortPath is then taken from the path.
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("shortPath");
    QTest::addColumn<QString>("classPath");
    QTest::addColumn<QString>("directory");

    // With the file present and names answered, className is the base name without its extension,
    // shortPath is the full path, and classPath and directory are both the directory with a
    // trailing slash.
    QTest::newRow("normal path") << "ROOT/work/Hello.java" << true << "Hello"
                                 << "ROOT/work/Hello.java"
                                 << "ROOT/work/"
                                 << "ROOT/work/";
    QTest::newRow("class file") << "ROOT/work/Hello.class" << true << "Hello"
                                << "ROOT/work/Hello.class"
                                << "ROOT/work/"
                                << "ROOT/work/";
    // Untitled documents, numbered or not, change no field.
    QTest::newRow("untitled document") << "Untitled" << true << "old name"
                                       << "old short"
                                       << "old path"
                                       << "old dir/";
    QTest::newRow("second untitled document") << "Untitled:2" << true << "old name"
                                              << "old short"
                                              << "old path"
                                              << "old dir/";
    // Without an extension the class name stays "old name", while the three path fields still
    // change. A dot only in the directory counts as no extension.
    QTest::newRow("name without an extension keeps the class name")
        << "ROOT/work/Hello" << true << "old name"
        << "ROOT/work/Hello"
        << "ROOT/work/"
        << "ROOT/work/";
    QTest::newRow("dot only in the directory") << "ROOT/x.y/Hello" << true << "old name"
                                               << "ROOT/x.y/Hello"
                                               << "ROOT/x.y/"
                                               << "ROOT/x.y/";
    QTest::newRow("blanks") << "ROOT/my dir/a b.java" << true << "a b"
                            << "ROOT/my dir/a b.java"
                            << "ROOT/my dir/"
                            << "ROOT/my dir/";
    QTest::newRow("shell characters") << "ROOT/it's; $(touch pwned)/Hello.java" << true << "Hello"
                                      << "ROOT/it's; $(touch pwned)/Hello.java"
                                      << "ROOT/it's; $(touch pwned)/"
                                      << "ROOT/it's; $(touch pwned)/";
    // A missing file still yields its class name, but the three path fields keep their old values.
    QTest::newRow("deleted file: only the name") << "ROOT/work/Gone.java" << true << "Gone"
                                                 << "old short"
                                                 << "old path"
                                                 << "old dir/";
    QTest::newRow("empty path") << "" << true << "old name"
                                << "old short"
                                << "old path"
                                << "old dir/";
    QTest::newRow("server unreachable") << "ROOT/work/Hello.java" << false << "old name"
                                        << "ROOT/work/Hello.java"
                                        << "old path"
                                        << "old dir/";
}

void TestClassviewcommands::disassemblerFields()
{
    QFETCH(QString, path);
    QFETCH(bool, serverAnswers);
    QFETCH(QString, className);
    QFETCH(QString, shortPath);
    QFETCH(QString, classPath);
    QFETCH(QString, directory);
    // The fields start as "old ..." so that any field the call leaves alone can be told apart from
    // one it rewrote.
    DisassemblerFields f{QStringLiteral("old name"), QStringLiteral("old short"),
                         QStringLiteral("old path"), QStringLiteral("old dir/")};
    // Expected values are expanded too, because the paths taken from a real file carry the
    // temporary root.
    deriveDisassemblerFields(expand(path), serverAnswers ? serverLikeNames() : failingNames(), f);
    QCOMPARE(f.className, expand(className));
    QCOMPARE(f.shortPath, expand(shortPath));
    QCOMPARE(f.classPath, expand(classPath));
    QCOMPARE(f.directory, expand(directory));
}

// The file name keeps its extension and the directory keeps a trailing slash. A file gone before
// it was read still gives its name but leaves the directory as it was.
void TestClassviewcommands::classFileFields_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("directory");
    QTest::newRow("class file") << "ROOT/work/Hello.class"
                                << "Hello.class"
                                << "ROOT/work/";
    QTest::newRow("blanks") << "ROOT/my dir/a b.java"
                            << "a b.java"
                            << "ROOT/my dir/";
    QTest::newRow("gone before it was read") << "ROOT/work/Gone.class"
                                             << "Gone.class"
                                             << "old dir/";
}

void TestClassviewcommands::classFileFields()
{
    QFETCH(QString, chosen);
    QFETCH(QString, fileName);
    QFETCH(QString, directory);
    ClassFileFields f{QStringLiteral("old.class"), QStringLiteral("old dir/")};
    deriveClassFileFields(expand(chosen), serverLikeNames(), f);
    // fileName is compared without expand because it never holds ROOT.
    QCOMPARE(f.fileName, fileName);
    QCOMPARE(f.shortDirectory, expand(directory));
}

// An absolute path wins over everything. A bare name uses the chosen directory, or the current one
// when none was chosen. A relative path with a slash always resolves against the current
// directory, and nothing typed gives nothing.
void TestClassviewcommands::classFileOfName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("directory"); // the one chosen before
    QTest::addColumn<QString>("classFile");
    QTest::newRow("absolute path") << "/work/Hello.class"
                                   << ""
                                   << "/work/Hello.class";
    QTest::newRow("absolute path over a chosen directory") << "/work/Hello.class"
                                                           << "/other/"
                                                           << "/work/Hello.class";
    QTest::newRow("bare name, nothing chosen") << "Hello.class"
                                               << ""
                                               << "/current dir/Hello.class";
    QTest::newRow("bare name in the chosen directory") << "Other.class"
                                                       << "/chosen/"
                                                       << "/chosen/Other.class";
    QTest::newRow("relative path") << "sub/a b.class"
                                   << "/chosen/"
                                   << "/current dir/sub/a b.class";
    QTest::newRow("nothing typed") << ""
                                   << "/chosen/"
                                   << "";
}

void TestClassviewcommands::classFileOfName()
{
    QFETCH(QString, typed);
    QFETCH(QString, directory);
    QFETCH(QString, classFile);
    // "/current dir" has no trailing slash, yet the results show one slash inserted, as in
    // "/current dir/Hello.class". The chosen "/chosen/" already ends in one and stays single.
    QCOMPARE(classFileOf(typed, directory, QStringLiteral("/current dir")), classFile);
}

// The derived directory has no trailing slash. joinClassPath always puts a colon between the
// library and the directory, so an empty library leaves a leading colon, as in ":ROOT/my dir".
void TestClassviewcommands::openingClassPath_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("derived");
    QTest::addColumn<QString>("classPath");
    QTest::newRow("library and directory")
        << "/jdk/lib/classes.zip"
        << "ROOT/work/Hello.java" << true << "/jdk/lib/classes.zip:ROOT/work";
    QTest::newRow("directory with blanks and shell characters")
        << "/jdk/lib/classes.zip"
        << "ROOT/it's; $(touch pwned)/Hello.java" << true
        << "/jdk/lib/classes.zip:ROOT/it's; $(touch pwned)";
    QTest::newRow("no library") << ""
                                << "ROOT/my dir/a b.java" << true << ":ROOT/my dir";
    QTest::newRow("untitled document") << "/jdk/lib/classes.zip"
                                       << "Untitled" << false << "";
    QTest::newRow("deleted file") << "/jdk/lib/classes.zip"
                                  << "ROOT/work/Gone.java" << false << "";
}

void TestClassviewcommands::openingClassPath()
{
    QFETCH(QString, library);
    QFETCH(QString, document);
    QFETCH(bool, derived);
    QFETCH(QString, classPath);
    // The result is an optional that stays empty for an untitled document or a missing file; only
    // then is derived false.
    const auto dir = classPathDirectory(expand(document), serverLikeNames());
    QCOMPARE(dir.has_value(), derived);
    // The joined path is compared only when a directory was derived, since dereferencing an empty
    // optional is undefined.
    if (dir)
        QCOMPARE(joinClassPath(library, *dir), expand(classPath));
}

QTEST_MAIN(TestClassviewcommands)
#include "tst_classviewcommands.moc"
