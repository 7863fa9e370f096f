// SPDX-License-Identifier: MIT
// The header dialogs' logic without windows: the msjavah and javah command
// builders, the fields derived from a document, and the copy of the
// generated header into the output file.
#include "hostilenames.h"
#include "testfiles.h"

#include "platform/filestamp.h"
#include "tools/core/commandparts.h"
#include "tools/core/headercommands.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

// Registering the three option structs lets QTest::addColumn and QFETCH carry them through the
// data tables; without these declarations those templates do not compile for these types.
Q_DECLARE_METATYPE(corvane::MsjavahOptions)
Q_DECLARE_METATYPE(corvane::JavahOptions)
Q_DECLARE_METATYPE(corvane::JavacHeaderOptions)

namespace {

// A stand-in tool: records its working directory and arguments beside
// itself.
const QByteArray RecordingTool = "#!/bin/sh\n"
                                 "pwd > \"$0.pwd\"\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n"
                                 "echo tool output\n";

// Writes the recording script to path and adds owner-execute to its existing permission bits so
// /bin/sh can run it by path. Returns false if either the write or the permission change fails.
// Run with $0 as its own path, the script leaves <path>.pwd and <path>.args beside itself. The
// .args file holds the argument count and then each argument, one per line. Its "tool output" line
// goes to standard output, which the built command redirects into the results file.
bool writeTool(const QString &path)
{
    if (!testing::writeBytes(path, RecordingTool))
        return false;
    QFile f(path);
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

// Each *_data slot fills a table of named rows. QtTest runs the matching slot once per row, and
// that slot fetches the row's columns by name.
class TestHeaderCommands : public QObject
{
    Q_OBJECT

private slots:
    void msjavahCommand_data();
    void msjavahCommand();
    void javahCommand_data();
    void javahCommand();
    void javacHeaderCommand_data();
    void javacHeaderCommand();
    void javacHeaderTakesTheChosenName_data();
    void javacHeaderTakesTheChosenName();
    void builtCommandsRunNothingElse_data();
    void builtCommandsRunNothingElse();
    void derivedFields_data();
    void derivedFields();
    void headerCopy_data();
    void headerCopy();
};

// Each row starts from base and changes one thing. The expected strings fix the layout: the kit
// path is glued straight onto the program name, so it must end with '/'. The switches come in the
// order /v /classpath /o /nologo, then the class name. The results file follows '>' with no blank.
void TestHeaderCommands::msjavahCommand_data()
{
    QTest::addColumn<MsjavahOptions>("options");
    QTest::addColumn<QString>("command");

    MsjavahOptions base;
    base.kitPath = QStringLiteral("/sdk/bin/");
    base.className = QStringLiteral("Native1");
    base.classPath = QStringLiteral("/work/");
    base.resultsFile = QStringLiteral("/ide/Temp");

    // base only sets strings, and the output shows no switch, so every box of MsjavahOptions
    // starts unticked.
    QTest::newRow("opening defaults") << base << "/sdk/bin/msjavah Native1 >/ide/Temp";
    MsjavahOptions o = base;
    o.kitPath.clear();
    // An empty kit path leaves the bare program name, which sh then looks up on its search path.
    QTest::newRow("empty kit path") << o << "msjavah Native1 >/ide/Temp";
    o = base;
    o.verbose = true;
    o.setClassPath = true;
    o.setOutputFile = true;
    o.outputFile = QStringLiteral("/out/n.h");
    o.noLogo = true;
    QTest::newRow("every switch")
        << o << "/sdk/bin/msjavah /v /classpath /work/ /o /out/n.h /nologo Native1 >/ide/Temp";
    o = base;
    o.outputFile = QStringLiteral("/out/n.h");
    // A filled field whose box is left unticked adds nothing.
    QTest::newRow("fields without their boxes") << o << "/sdk/bin/msjavah Native1 >/ide/Temp";
    o = base;
    o.setClassPath = true;
    o.classPath = QStringLiteral("x");
    o.setOutputFile = true;
    o.outputFile = QStringLiteral("/");
    // Even with its box ticked, a field of one character ("x" or "/") is dropped.
    QTest::newRow("single characters count for nothing")
        << o << "/sdk/bin/msjavah Native1 >/ide/Temp";
    o.classPath.clear();
    o.outputFile.clear();
    // setClassPath and setOutputFile are still ticked from the row before, so only the emptiness
    // of the fields keeps them out.
    QTest::newRow("empty fields count for nothing") << o << "/sdk/bin/msjavah Native1 >/ide/Temp";
    o.classPath = QStringLiteral("ab");
    o.outputFile = QStringLiteral("cd");
    // Two characters are the shortest field that goes in: "ab" and "cd" both appear.
    QTest::newRow("two characters count")
        << o << "/sdk/bin/msjavah /classpath ab /o cd Native1 >/ide/Temp";
    o = base;
    o.className.clear();
    // With no class name the program and the redirect keep their separating blanks, leaving two
    // blanks in a row.
    QTest::newRow("no class name keeps its blank") << o << "/sdk/bin/msjavah  >/ide/Temp";
    o = base;
    o.kitPath = QStringLiteral("/my sdk/bin/");
    o.className = QStringLiteral("My Native");
    o.setClassPath = true;
    o.classPath = QStringLiteral("/my work/");
    o.resultsFile = QStringLiteral("/my ide/Temp");
    // Any word with a blank is single-quoted whole, including the kit path joined to the program
    // and the redirect target after '>'.
    QTest::newRow("names with blanks")
        << o << "'/my sdk/bin/msjavah' /classpath '/my work/' 'My Native' >'/my ide/Temp'";
    o = base;
    o.className = QStringLiteral("-x");
    o.setOutputFile = true;
    o.outputFile = QStringLiteral("$(touch p);`touch q`");
    // A class name starting with '-' gets "./" in front so the tool cannot read it as an option.
    // The $( ) and backquote forms are single-quoted so sh passes them as text instead of running
    // them.
    QTest::newRow("hostile names")
        << o << "/sdk/bin/msjavah /o '$(touch p);`touch q`' ./-x >/ide/Temp";
}

// The built command must match the expected string character for character.
void TestHeaderCommands::msjavahCommand()
{
    QFETCH(MsjavahOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildMsjavahCommand(options), command);
}

// The javah builder uses '-' switches in the order -v -classpath -o -d -stubs -td. The opening row
// shows that verbose and setClassPath start ticked here, unlike msjavah.
void TestHeaderCommands::javahCommand_data()
{
    QTest::addColumn<JavahOptions>("options");
    QTest::addColumn<QString>("command");

    JavahOptions base;
    base.kitPath = QStringLiteral("/jdk/bin/");
    base.className = QStringLiteral("Native1");
    base.classPath = QStringLiteral("/jdk/lib/classes.zip:/work");
    base.outputFile = QStringLiteral("Native1.h");
    base.outputDirectory = QStringLiteral("/work");
    base.resultsFile = QStringLiteral("/ide/Temp");

    QTest::newRow("opening defaults")
        << base << "/jdk/bin/javah -v -classpath /jdk/lib/classes.zip:/work Native1 >/ide/Temp";
    JavahOptions o = base;
    o.kitPath.clear();
    QTest::newRow("empty kit path")
        << o << "javah -v -classpath /jdk/lib/classes.zip:/work Native1 >/ide/Temp";
    o = base;
    o.verbose = false;
    o.setClassPath = false;
    // Unticking verbose and setClassPath leaves only the class name and the redirect.
    QTest::newRow("switches cleared") << o << "/jdk/bin/javah Native1 >/ide/Temp";
    o = base;
    o.setOutputFile = true;
    o.setOutputDirectory = true;
    o.stubs = true;
    o.setTempDirectory = true;
    o.tempDirectory = QStringLiteral("/tmp/h/");
    QTest::newRow("every switch") << o
                                  << "/jdk/bin/javah -v -classpath /jdk/lib/classes.zip:/work -o "
                                     "Native1.h -d /work -stubs -td /tmp/h/ Native1 >/ide/Temp";
    o = base;
    o.tempDirectory = QStringLiteral("/tmp/h/");
    o.stubs = true;
    // -stubs has no field of its own and goes in whenever it is set. The temporary directory stays
    // out because its box is unticked.
    QTest::newRow("fields without their boxes") << o
                                                << "/jdk/bin/javah -v -classpath "
                                                   "/jdk/lib/classes.zip:/work -stubs Native1 "
                                                   ">/ide/Temp";
    o = base;
    o.classPath = QStringLiteral(":");
    o.setOutputFile = true;
    o.outputFile = QStringLiteral("x");
    o.setOutputDirectory = true;
    o.outputDirectory = QStringLiteral("/");
    o.setTempDirectory = true;
    o.tempDirectory = QStringLiteral("t");
    // The one-character class path ":" is dropped even though its box is ticked by default. The
    // same happens to "x", "/" and "t" for the three ticked fields.
    QTest::newRow("single characters count for nothing")
        << o << "/jdk/bin/javah -v Native1 >/ide/Temp";
    o = base;
    o.kitPath = QStringLiteral("/my jdk/bin/");
    o.className = QStringLiteral("My Native");
    o.classPath = QStringLiteral("/jdk/lib/classes.zip:/my work");
    o.resultsFile = QStringLiteral("/my ide/Temp");
    QTest::newRow("names with blanks") << o
                                       << "'/my jdk/bin/javah' -v -classpath "
                                          "'/jdk/lib/classes.zip:/my work' 'My Native' "
                                          ">'/my ide/Temp'";
    o = base;
    o.className = QStringLiteral("-x");
    o.classPath = QStringLiteral("/lib:/w/it's; touch p");
    o.setOutputDirectory = true;
    o.outputDirectory = QStringLiteral("`touch q`");
    // An embedded single quote is written as '\'' (close the quote, an escaped quote, reopen). So
    // "it's" inside the class path becomes 'it'\''s ...'. The backquoted directory is quoted, and
    // -x becomes ./-x.
    QTest::newRow("hostile names") << o
                                   << "/jdk/bin/javah -v -classpath '/lib:/w/it'\\''s; touch p' -d "
                                      "'`touch q`' ./-x >/ide/Temp";
}

// The built command must match the expected string character for character.
void TestHeaderCommands::javahCommand()
{
    QFETCH(JavahOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildJavahCommand(options), command);
}

// javac -h takes the place of javah. The command gets -h with the header directory and -d with the
// scratch directory for class files, and the source file replaces the class name. The output file
// name and the temporary directory never enter the command. They are read back through
// javacHeaderName and javacTempDirectory. Options javac cannot honour are reported by
// javacHeaderRefusal.
void TestHeaderCommands::javacHeaderCommand_data()
{
    QTest::addColumn<JavacHeaderOptions>("options");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // the header's name afterwards; "": javac's own
    QTest::addColumn<QString>("temp"); // the directory for temporary files; "": none
    QTest::addColumn<bool>("refused");

    // The dialog's opening state: "Verbose Output" and "Classpath" ticked,
    // the output file and directory filled in but not ticked.
    JavacHeaderOptions base;
    base.kitPath = QStringLiteral("/jdk/bin/");
    base.className = QStringLiteral("Native1");
    base.classPath = QStringLiteral("/jdk/lib/classes.zip:/work");
    base.outputFile = QStringLiteral("Native1.h");
    base.outputDirectory = QStringLiteral("/work");
    base.scratchDirectory = QStringLiteral("/run/ide/classes");
    base.sourceFile = QStringLiteral("Native1.java");
    base.resultsFile = QStringLiteral("/ide/Temp");

    // The output directory is unticked, so -h gets "." (the working directory). -d always gets the
    // scratch directory, and -cp appears because the class path starts ticked.
    QTest::newRow("opening defaults")
        << base
        << "/jdk/bin/javac -verbose -h . -d /run/ide/classes -cp /jdk/lib/classes.zip:/work "
           "Native1.java >/ide/Temp"
        << ""
        << "" << false;
    JavacHeaderOptions o = base;
    o.kitPath.clear();
    o.verbose = false;
    QTest::newRow("empty kit path, not verbose")
        << o
        << "javac -h . -d /run/ide/classes -cp /jdk/lib/classes.zip:/work Native1.java "
           ">/ide/Temp"
        << ""
        << "" << false;
    o = base;
    o.verbose = false;
    o.setClassPath = false;
    o.outputFile = QStringLiteral("mine.h");
    o.outputDirectory = QStringLiteral("/elsewhere");
    o.tempDirectory = QStringLiteral("/tmp/h/");
    // None of mine.h, /elsewhere or /tmp/h/ reaches the command or the two read-back values while
    // their boxes are unticked. Unticking setClassPath also drops -cp.
    QTest::newRow("fields without their boxes")
        << o << "/jdk/bin/javac -h . -d /run/ide/classes Native1.java >/ide/Temp"
        << ""
        << "" << false;
    o.setOutputFile = true;
    o.setOutputDirectory = true;
    o.setTempDirectory = true;
    // o keeps setClassPath false from the row before, so -cp is still absent. Ticking the boxes
    // puts /elsewhere after -h and returns mine.h and /tmp/h/ from the two read-back functions.
    QTest::newRow("output file, directory and temporary directory ticked")
        << o << "/jdk/bin/javac -h /elsewhere -d /run/ide/classes Native1.java >/ide/Temp"
        << "mine.h"
        << "/tmp/h/" << false;
    o = base;
    o.setClassPath = true;
    o.classPath = QStringLiteral(":");
    o.setOutputFile = true;
    o.outputFile = QStringLiteral("x");
    o.setOutputDirectory = true;
    o.outputDirectory = QStringLiteral("/");
    o.setTempDirectory = true;
    o.tempDirectory = QStringLiteral("t");
    // Every ticked one-character field is dropped, so -h falls back to "." and both read-back
    // values are empty.
    QTest::newRow("single characters count for nothing")
        << o << "/jdk/bin/javac -verbose -h . -d /run/ide/classes Native1.java >/ide/Temp"
        << ""
        << "" << false;
    o = base;
    o.stubs = true;
    // Stubs change nothing in the command. They only make javacHeaderRefusal return a message.
    QTest::newRow("stubs cannot be made")
        << o
        << "/jdk/bin/javac -verbose -h . -d /run/ide/classes -cp /jdk/lib/classes.zip:/work "
           "Native1.java >/ide/Temp"
        << ""
        << "" << true;
    o = base;
    o.kitPath = QStringLiteral("/my jdk/bin/");
    o.setOutputDirectory = true;
    o.outputDirectory = QStringLiteral("/my work");
    o.scratchDirectory = QStringLiteral("/run/my ide/classes");
    o.classPath = QStringLiteral("/jdk/lib/classes.zip:/my work");
    o.sourceFile = QStringLiteral("My Native.java");
    o.resultsFile = QStringLiteral("/my ide/Temp");
    QTest::newRow("names with blanks")
        << o
        << "'/my jdk/bin/javac' -verbose -h '/my work' -d '/run/my ide/classes' -cp "
           "'/jdk/lib/classes.zip:/my work' 'My Native.java' >'/my ide/Temp'"
        << ""
        << "" << false;
    o = base;
    o.setOutputDirectory = true;
    o.outputDirectory = QStringLiteral("-h");
    o.classPath = QStringLiteral("/lib:/w/it's; touch p");
    o.sourceFile = QStringLiteral("$(touch q).java");
    // An output directory of "-h" becomes ./-h so javac cannot take it as a second -h switch. The
    // source file is quoted as one word.
    QTest::newRow("hostile names")
        << o
        << "/jdk/bin/javac -verbose -h ./-h -d /run/ide/classes -cp '/lib:/w/it'\\''s; touch p' "
           "'$(touch q).java' >/ide/Temp"
        << ""
        << "" << false;
}

// Each box counts for javac as it does for javah: a field goes in only when
// its box is ticked; what javac cannot do is refused by name.
void TestHeaderCommands::javacHeaderCommand()
{
    // The row name says each row tests one of these four results.
    QFETCH(JavacHeaderOptions, options);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QString, temp);
    QFETCH(bool, refused);
    QCOMPARE(buildJavacHeaderCommand(options), command);
    QCOMPARE(javacHeaderName(options), name);
    QCOMPARE(javacTempDirectory(options), temp);
    const QString refusal = javacHeaderRefusal(options);
    // Refused exactly when the refusal text is non-empty.
    QCOMPARE(!refusal.isEmpty(), refused);
    // The refusal must name the option by its label, so the user can tell which box to untick.
    if (refused)
        QVERIFY2(refusal.contains(QStringLiteral("Produce Stubs instead of header files")),
                 qPrintable(refusal));
}

// Files listed in before are backdated an hour before the stamps are taken. Files in written are
// created after the stamps, as a javac run would create them.
void TestHeaderCommands::javacHeaderTakesTheChosenName_data()
{
    QTest::addColumn<QStringList>("before");  // headers there before the run
    QTest::addColumn<QStringList>("written"); // headers the run writes
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("found"); // what counts as the class's header; "" none

    QTest::newRow("named after the class, kept")
        << QStringList{} << QStringList{u"Native1.h"_s} << "Native1.h"
        << "Native1.h";
    QTest::newRow("renamed to the chosen name")
        << QStringList{} << QStringList{u"Native1.h"_s} << "mine.h"
        << "Native1.h";
    // javac names a packaged class's header with the package and an underscore. Only
    // pkg_Native1.h, written during this run, counts, and the older other_Native1.h is passed
    // over.
    QTest::newRow("a class in a package")
        << QStringList{u"other_Native1.h"_s} << QStringList{u"pkg_Native1.h"_s} << "Native1.h"
        << "pkg_Native1.h";
    // A Native1.h that was not rewritten since the stamps counts for nothing, so no header is
    // found.
    QTest::newRow("only an earlier run's header")
        << QStringList{u"Native1.h"_s} << QStringList{} << "mine.h"
        << "";
    // Native1.h was rewritten, so it is found. Moving it onto mine.h replaces the earlier mine.h.
    QTest::newRow("rewritten over an earlier one")
        << QStringList{u"Native1.h"_s, u"mine.h"_s} << QStringList{u"Native1.h"_s} << "mine.h"
        << "Native1.h";
    // A newly written header whose name does not end with the class name is not taken.
    QTest::newRow("another class's header only")
        << QStringList{} << QStringList{u"Other.h"_s} << "Native1.h"
        << "";
}

// javac -h names the header after the class: the header this run wrote is
// found and given the name the user chose, replacing what was there.
void TestHeaderCommands::javacHeaderTakesTheChosenName()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, written);
    QFETCH(QString, chosen);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The blank in the directory name checks that paths with spaces pass through the search and
    // the move.
    const QString dir = root.filePath(QStringLiteral("h dir"));
    for (const QString &name : std::as_const(before)) {
        QVERIFY(testing::writeBytes(dir + QLatin1Char('/') + name, "/* earlier */\n"));
        QFile f(dir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Backdating by an hour keeps a rewrite within the same second from looking unchanged.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    }
    // Creates the directory for rows with no earlier headers, so the stamps are taken of an
    // existing directory.
    QDir().mkpath(dir);
    const HeaderStamps stamps = headerStamps(dir);
    for (const QString &name : std::as_const(written))
        QVERIFY(testing::writeBytes(dir + QLatin1Char('/') + name, "JNIEXPORT " + name.toUtf8()));

    // Returns the full path of the header for class Native1 that changed since stamps, or an empty
    // string when there is none.
    const QString header = writtenJavacHeader(dir, QStringLiteral("Native1"), stamps);
    if (found.isEmpty()) {
        QCOMPARE(header, QString());
        return;
    }
    QCOMPARE(header, dir + QLatin1Char('/') + found);
    const QString target = dir + QLatin1Char('/') + chosen;
    QVERIFY(moveHeaderTo(header, target));
    // The target holds the found file's bytes, so any earlier file of the chosen name was
    // replaced.
    QCOMPARE(testing::readBytes(target), "JNIEXPORT " + found.toUtf8());
    // The found file is gone after the move unless it already had the chosen name.
    QCOMPARE(QFile::exists(header), found == chosen);
}

void TestHeaderCommands::builtCommandsRunNothingElse_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("directory"); // below the test's root
    QTest::addColumn<QString>("kit");
    QTest::addColumn<QString>("argument"); // what the tool gets for the class

    QTest::newRow("plain") << "Native1"
                           << "work"
                           << "kit"
                           << "Native1";
    // The name is the class, the working directory and part of the kit's.
    for (const auto &[row, name] : testing::hostileNames()) {
        // Each hostile name serves as the class, the working directory and, with a "k" prefix, the
        // kit directory, which keeps the kit apart from the working directory. The argument the
        // tool should see gets "./" in front when the name starts with '-'.
        QTest::addRow("%s", row) << name << name << (QStringLiteral("k") + name)
                                 << (name.startsWith(u'-') ? QStringLiteral("./") + name : name);
    }
}

// The commands, run by sh as the console runs them, reach the stand-in tool
// with each name as one argument and start nothing else.
void TestHeaderCommands::builtCommandsRunNothingElse()
{
    // Builds all three commands from the same names, runs each through /bin/sh -c in the working
    // directory, and checks the exact argument list the recording script received.
    QFETCH(QString, className);
    QFETCH(QString, directory);
    QFETCH(QString, kit);
    QFETCH(QString, argument);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString kitDir = root.filePath(kit);
    const QString work = root.filePath(directory);
    QVERIFY(QDir().mkpath(kitDir));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(writeTool(kitDir + QStringLiteral("/javah")));
    QVERIFY(writeTool(kitDir + QStringLiteral("/msjavah")));
    const QString results = root.filePath(QStringLiteral("Temp"));
    // The class path joins the library and the working directory, so the hostile name also appears
    // inside it.
    const QString classPath = joinClassPath(QStringLiteral("/jdk/lib/classes.zip"), work);

    JavahOptions javah;
    javah.kitPath = kitDir + QLatin1Char('/');
    javah.className = className;
    javah.classPath = classPath;
    javah.setOutputDirectory = true;
    javah.outputDirectory = work;
    javah.resultsFile = results;
    MsjavahOptions msjavah;
    msjavah.kitPath = kitDir + QLatin1Char('/');
    msjavah.className = className;
    msjavah.setClassPath = true;
    // msjavah is given the working directory with a trailing '/'.
    msjavah.classPath = work + QLatin1Char('/');
    msjavah.resultsFile = results;

    QVERIFY(writeTool(kitDir + QStringLiteral("/javac")));
    JavacHeaderOptions javac;
    javac.kitPath = kitDir + QLatin1Char('/');
    // verbose is off, so the expected javac arguments start at -h.
    javac.verbose = false;
    javac.setOutputDirectory = true;
    javac.outputDirectory = work;
    javac.scratchDirectory = root.filePath(QStringLiteral("scratch"));
    javac.classPath = classPath;
    javac.sourceFile = className + QStringLiteral(".java");
    javac.resultsFile = results;
    // The source file takes the same "./" prefix as the class argument, so "-x" gives ./-x.java.
    const QString source = argument + QStringLiteral(".java");

    // Each pair is a command and the argv it must deliver. The redirect is consumed by sh and
    // never reaches the tool.
    const QList<std::pair<QString, QStringList>> runs = {
        {buildJavacHeaderCommand(javac),
         {QStringLiteral("-h"), work, QStringLiteral("-d"), javac.scratchDirectory,
          QStringLiteral("-cp"), classPath, source}},
        {buildJavahCommand(javah),
         {QStringLiteral("-v"), QStringLiteral("-classpath"), classPath, QStringLiteral("-d"), work,
          argument}},
        {buildMsjavahCommand(msjavah),
         {QStringLiteral("/classpath"), work + QLatin1Char('/'), argument}}};
    for (const auto &[command, expected] : runs) {
        // Removing the results file stops a file left by the run before from passing the check
        // below.
        QFile::remove(results);
        QProcess sh;
        sh.setWorkingDirectory(work);
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        // Waits up to 20 seconds for sh to finish.
        QVERIFY(sh.waitForFinished(20000));
        QCOMPARE(sh.exitCode(), 0);
        // "msjavah" is tested first because it also contains "javah".
        const QString tool = command.contains(QLatin1String("msjavah")) ? QStringLiteral("msjavah")
                             : command.contains(QLatin1String("javah")) ? QStringLiteral("javah")
                                                                        : QStringLiteral("javac");
        const QString args = QString::fromUtf8(
            testing::readBytes(kitDir + QLatin1Char('/') + tool + QStringLiteral(".args")));
        // The expected text mirrors the script's printf: the count, then each argument, each line
        // ending in a newline. For example, msjavah in /r/w gives
        // "3\n/classpath\n/r/w/\nNative1\n".
        QCOMPARE(
            args,
            (QStringList{QString::number(expected.size())} + expected).join(QLatin1Char('\n')) +
                QLatin1Char('\n'));
        // The tool's standard output must land in the results file, which shows that the redirect
        // target was read as one word.
        QCOMPARE(testing::readBytes(results), QByteArray("tool output\n"));
    }
    // Any file named pwned anywhere under the root fails the test with its path, as a sign that a
    // command started something besides the tool.
    QDirIterator it(root.path(), QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY2(!it.next().endsWith(QLatin1String("/pwned")), qPrintable(it.filePath()));
}

// The derived directory is shortDirectory without its trailing '/'. The class path is the library,
// ':', then that directory, and the output file is the class name plus ".h".
void TestHeaderCommands::derivedFields_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("shortDirectory");
    QTest::addColumn<QString>("classLibrary");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("classPath");
    QTest::addColumn<QString>("outputFile");

    QTest::newRow("normal") << "Native1"
                            << "/work/"
                            << "/jdk/lib/classes.zip"
                            << "/work"
                            << "/jdk/lib/classes.zip:/work"
                            << "Native1.h";
    // An untitled document with empty inputs still gives the separator (a class path ending in
    // ':') and a bare ".h".
    QTest::newRow("untitled") << ""
                              << ""
                              << "/jdk/lib/classes.zip"
                              << ""
                              << "/jdk/lib/classes.zip:"
                              << ".h";
    QTest::newRow("another directory") << "Native2"
                                       << "/home/ann/src/jni/"
                                       << "/jdk/lib/classes.zip"
                                       << "/home/ann/src/jni"
                                       << "/jdk/lib/classes.zip:/home/ann/src/jni"
                                       << "Native2.h";
    // Blanks stay unquoted here because these are field values, not shell words.
    QTest::newRow("blanks") << "My Native"
                            << "/my work/"
                            << "/my jdk/classes.zip"
                            << "/my work"
                            << "/my jdk/classes.zip:/my work"
                            << "My Native.h";
    // For a document in "/", removing the slash leaves an empty directory, so the class path ends
    // in ':'.
    QTest::newRow("document in the root") << "Native1"
                                          << "/"
                                          << "/jdk/lib/classes.zip"
                                          << ""
                                          << "/jdk/lib/classes.zip:"
                                          << "Native1.h";
    // With no class library, the class path starts with ':'.
    QTest::newRow("no class library") << "Native1"
                                      << "/work/"
                                      << ""
                                      << "/work"
                                      << ":/work"
                                      << "Native1.h";
}

// deriveJavahFields fills all three fields from the class name, the document's directory and the
// class library at once.
void TestHeaderCommands::derivedFields()
{
    QFETCH(QString, className);
    QFETCH(QString, shortDirectory);
    QFETCH(QString, classLibrary);
    QFETCH(QString, directory);
    QFETCH(QString, classPath);
    QFETCH(QString, outputFile);
    const JavahDerived d = deriveJavahFields(className, shortDirectory, classLibrary);
    QCOMPARE(d.directory, directory);
    QCOMPARE(d.classPath, classPath);
    QCOMPARE(d.outputFile, outputFile);
}

// The header is copied only when it changed after the stamp. Contents are compared as raw bytes.
void TestHeaderCommands::headerCopy_data()
{
    QTest::addColumn<QByteArray>("before");  // the header before the run; "-" for none
    QTest::addColumn<QByteArray>("written"); // what the run writes; "-" for nothing
    QTest::addColumn<bool>("copied");

    QTest::newRow("written by the run")
        << QByteArray("-") << QByteArray("#include <jni.h>\n") << true;
    QTest::newRow("rewritten by the run")
        << QByteArray("old\n") << QByteArray("#include <jni.h>\n/* new */\n") << true;
    // Non-UTF-8 bytes and a CR LF ending must survive the copy unchanged.
    QTest::newRow("bytes that are not UTF-8 kept")
        << QByteArray("-") << QByteArray("/* \xff\xfe\x80 */\r\n") << true;
    // A header written empty still counts as written: the results file becomes empty.
    QTest::newRow("empty header") << QByteArray("-") << QByteArray("") << true;
    // A header that existed but was not rewritten is not copied.
    QTest::newRow("left by an earlier run") << QByteArray("old\n") << QByteArray("-") << false;
    QTest::newRow("never written") << QByteArray("-") << QByteArray("-") << false;
}

// The results file gets the header's bytes only when the run wrote it;
// otherwise it keeps the tool's output.
void TestHeaderCommands::headerCopy()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, written);
    QFETCH(bool, copied);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The header path is the directory and the file name joined with '/'.
    const QString header = generatedHeaderPath(root.path(), QStringLiteral("Native1.h"));
    QCOMPARE(header, root.path() + QStringLiteral("/Native1.h"));
    const QString results = root.filePath(QStringLiteral("Temp"));
    // The results file starts with the tool's output, which must remain when nothing is copied.
    QVERIFY(testing::writeBytes(results, "tool output\n"));
    if (before != "-") {
        QVERIFY(testing::writeBytes(header, before));
        // An hour back, so that a rewrite always shows in the stamp.
        QFile f(header);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    }
    // The stamp is taken before the simulated run, including when no header exists yet.
    const FileStamp stamp = fileStamp(header);
    if (written != "-")
        QVERIFY(testing::writeBytes(header, written));

    // Returns whether the header was copied. When it was, the results file must hold exactly the
    // bytes written.
    QCOMPARE(copyHeaderToResults(header, stamp, results), copied);
    QCOMPARE(testing::readBytes(results), copied ? written : QByteArray("tool output\n"));
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestHeaderCommands)
#include "tst_headercommands.moc"
