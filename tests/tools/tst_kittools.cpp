// SPDX-License-Identifier: MIT
// What the kits lack, without windows: each kit item's program and the
// message when it is missing, the version a javac answers (asked of real
// processes, with a time limit, once per program), whether "javac -h"
// stands in for javah, and the search for a JDK over fake JDK trees.
#include "testfiles.h"

#include "tools/core/javacversion.h"
#include "tools/core/jdkfinder.h"
#include "tools/core/kittools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;
using testing::readBytes;
using testing::writeBytes;
using testing::writeScript;

namespace {

// A stand-in javac: counts its calls beside itself and answers as told.
QByteArray javacSaying(const QByteArray &answer)
{
    // Each run appends one line to <script>.calls beside the script, so callsOf can count runs,
    // and then carries out the given answer.
    return "echo x >> \"$0.calls\"\n" + answer + "\n";
}

QByteArray versionAnswer(const char *version)
{
    // Builds a shell line that prints "javac <version>", as a javac version query answers.
    return QByteArray("echo 'javac ") + version + "'";
}

// Counts the lines in the .calls file, which gives how many times the script ran.
int callsOf(const QString &javac)
{
    return int(readBytes(javac + QStringLiteral(".calls")).count('\n'));
}

// A 1.5-second limit keeps hanging rows short. The tests' own time bounds of 8 to 20 seconds leave
// room above it.
VersionQuestion quickQuestion()
{
    VersionQuestion q;
    q.timeoutMs = 1500;
    return q;
}

// A version lookup that calls askJavacVersion directly on each request, with no JavacVersionCache
// between. Repeated asking would therefore show in callsOf.
JavacVersionOf askedFresh()
{
    return [](const QString &javac) {
        return askJavacVersion(javac, quickQuestion());
    };
}

} // namespace

class TestKitTools : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and again for each data row, so every row gets a
    // fresh root.
    void init();

    void everyKitItemHasItsProgram();
    void missingProgramMessages_data();
    void missingProgramMessages();
    void javacStandsInForJavah_data();
    void javacStandsInForJavah();

    void parseVersion_data();
    void parseVersion();
    void askVersion_data();
    void askVersion();
    void versionAskedOncePerProgram();

    void findJdk_data();
    void findJdk();

private:
    // Held by pointer so that each init replaces the directory. The old QTemporaryDir is destroyed
    // and removes its tree.
    std::unique_ptr<QTemporaryDir> m_root;
    QString path(const QString &relative) const { return m_root->filePath(relative); }
    // A fake JDK home with bin/javac answering version (empty: no javac).
    QString makeJdk(const QString &home, const QByteArray &javacBody);
};

void TestKitTools::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Empties the shared version cache so that answers from earlier rows or tests cannot leak in.
    javacVersions().clear();
}

QString TestKitTools::makeJdk(const QString &home, const QByteArray &javacBody)
{
    const QString bin = path(home + QStringLiteral("/bin"));
    QDir().mkpath(bin);
    // An empty body leaves a bin directory without javac, like a JRE. Only a failed script write
    // returns an empty string.
    if (!javacBody.isEmpty() && !writeScript(bin + QStringLiteral("/javac"), javacBody))
        return {};
    return bin;
}

// Every item of the two kit menus runs one program, named once in the
// table; items of neither kit run none.
void TestKitTools::everyKitItemHasItsProgram()
{
    // appletviewer appears twice, once for each kit's applet page item.
    const QMap<Tool, QString> expected = {{Tool::JvcCompile, u"jvc"_s},
                                          {Tool::JviewRun, u"jview"_s},
                                          {Tool::WjviewRun, u"wjview"_s},
                                          {Tool::MsdkAppletPage, u"appletviewer"_s},
                                          {Tool::ClassViewer, u"classvue"_s},
                                          {Tool::ClassConverter, u"javatlb"_s},
                                          {Tool::GuidGen, u"guidgen"_s},
                                          {Tool::Executable, u"jexegen"_s},
                                          {Tool::MsdkHeader, u"msjavah"_s},
                                          {Tool::JavacCompile, u"javac"_s},
                                          {Tool::JavaRun, u"java"_s},
                                          {Tool::JdkHeader, u"javah"_s},
                                          {Tool::JdkAppletPage, u"appletviewer"_s},
                                          {Tool::Disassembler, u"javap"_s}};
    // An entry is a kit item exactly when it sits in the Msdk or Jsdk menu and has a tool. kitTool
    // must return a pointer for kit items and null for everything else.
    for (const ToolEntry &e : toolEntries()) {
        const KitTool *t = kitTool(e.tool);
        const bool kitItem =
            (e.menu == ToolMenu::Msdk || e.menu == ToolMenu::Jsdk) && e.tool != Tool::None;
        QVERIFY2(bool(t) == kitItem, qPrintable(e.itemName));
        if (!t)
            continue;
        QCOMPARE(t->program, expected.value(e.tool));
        // Programs looked up on the search path skip this check. All others must live in their own
        // menu's kit.
        if (t->home != ToolHome::SearchPath)
            QCOMPARE(t->home, e.menu == ToolMenu::Msdk ? ToolHome::Msdk : ToolHome::Jsdk);
    }
}

void TestKitTools::missingProgramMessages_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("kitDir"); // below the root; "" leaves the path empty
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("said"); // parts of the message; KIT is the kit path

    // tool travels as an int because Tool is not registered for the data table.
    const auto row = [](const char *name, Tool tool, const char *dir, bool present,
                        QStringList said) {
        QTest::newRow(name) << int(tool) << QString::fromLatin1(dir) << present << said;
    };
    // Every kit tool that is not looked up on the search path gets a "there" row and a "missing"
    // row.
    for (const KitTool &t : kitTools()) {
        if (t.home == ToolHome::SearchPath)
            continue;
        // The tool number keeps row names unique where two tools share a program, such as
        // appletviewer.
        const QByteArray name = t.program.toUtf8() + " item " + QByteArray::number(int(t.tool));
        row(QByteArray(name + " there").constData(), t.tool, "kit/", true, {});
        // The missing message must name the program, its full path, the kit directory, and which
        // kit lacks it.
        row(QByteArray(name + " missing").constData(), t.tool, "kit/", false,
            {t.program, QStringLiteral("KIT") + t.program, QStringLiteral("Kit directory: KIT"),
             t.home == ToolHome::Jsdk ? QStringLiteral("This JDK has no ") + t.program
                                      : QStringLiteral("Microsoft SDK for Java")});
    }
    row("javah says what stands in", Tool::JdkHeader, "kit/", false,
        {u"The JDK dropped javah in version 10"_s, u"\"javac -h\""_s});
    row("appletviewer says the Browser still works", Tool::JdkAppletPage, "kit/", false,
        {u"This JDK has no appletviewer"_s, u"The JDK dropped appletviewer in version 11"_s,
         u"Browser button still opens the page"_s});
    row("MSDK appletviewer names no JDK version", Tool::MsdkAppletPage, "kit/", false,
        {u"Microsoft SDK for Java has no appletviewer"_s});
    // "kit" without a slash is glued to the program as "kitjavac". The message must point out the
    // missing '/'.
    row("directory without its slash", Tool::JavacCompile, "kit", false,
        {u"KITjavac is not an executable file"_s, u"does not end with '/'"_s});
    row("no directory, not on the search path", Tool::JviewRun, "", false,
        {u"No Microsoft SDK for Java directory is set"_s,
         u"jview was not found on the search path"_s});
    // With no kit directory, java found on the search path is no problem.
    row("no directory, on the search path", Tool::JavaRun, "", true, {});
    row("javap on the search path", Tool::Disassembler, "kit/", true, {});
    row("javap missing from the search path", Tool::Disassembler, "kit/", false,
        {u"javap was not found on the search path"_s});
}

// A missing program is said with its name and place before anything runs;
// a present one is no problem.
void TestKitTools::missingProgramMessages()
{
    QFETCH(int, tool);
    QFETCH(QString, kitDir);
    QFETCH(bool, present);
    QFETCH(QStringList, said);
    const KitTool *t = kitTool(Tool(tool));
    QVERIFY(t);
    // An empty kitDir leaves the kit path as a null string. The KIT parts then expect nothing in
    // its place.
    const QString kitPath = kitDir.isEmpty() ? QString() : path(kitDir);
    QDir().mkpath(path(QStringLiteral("kit")));
    QDir().mkpath(path(QStringLiteral("onpath")));
    if (present) {
        // Search-path tools and rows with no kit directory get their script in onpath. The others
        // get it in the kit directory.
        const QString where = kitDir.isEmpty() || t->home == ToolHome::SearchPath
                                  ? path(QStringLiteral("onpath/"))
                                  : kitPath;
        QVERIFY(writeScript(where + t->program, "exit 0\n"));
    } else if (t->home != ToolHome::SearchPath) {
        // A file of the same name that may not be run does not count.
        QVERIFY(writeBytes(path(QStringLiteral("kit/")) + t->program, "exit 0\n"));
    }
    KitSettings kit;
    // Both kits point at the same directory, so one row setup serves tools of either kit.
    kit.JSDKPath = kitPath;
    kit.MSDKPath = kitPath;
    ToolLookup lookup;
    // Only the test's own onpath directory is searched, so programs installed on the host count
    // for nothing.
    lookup.searchPath = path(QStringLiteral("onpath"));
    // No javac version is ever known, so javac -h never stands in for javah and the javah row's
    // message appears.
    lookup.javacVersion = [](const QString &) {
        return std::optional<int>();
    };

    const QString problem = kitToolProblem(Tool(tool), kit, lookup);
    if (said.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    // part is copied so that the replacement does not change the table's own list.
    for (QString part : std::as_const(said)) {
        part.replace(QStringLiteral("KIT"), kitPath);
        QVERIFY2(problem.contains(part),
                 qPrintable(part + QStringLiteral("\n--- in:\n") + problem));
    }
}

void TestKitTools::javacStandsInForJavah_data()
{
    QTest::addColumn<bool>("javah");
    QTest::addColumn<QByteArray>("javac"); // its answer; empty: no javac
    QTest::addColumn<bool>("standsIn");

    // Any javac of major version 10 or above stands in for a missing javah.
    QTest::newRow("JDK 17 without javah") << false << versionAnswer("17.0.9") << true;
    QTest::newRow("JDK 10 without javah") << false << versionAnswer("10.0.2") << true;
    // "1.8.0_392" means major 8, which is below 10.
    QTest::newRow("JDK 8 without javah") << false << versionAnswer("1.8.0_392") << false;
    QTest::newRow("javah there") << true << versionAnswer("17") << false;
    QTest::newRow("no javac") << false << QByteArray() << false;
    QTest::newRow("javac printing nonsense") << false << QByteArray("echo hello") << false;
    // A javac that hangs gives no version once the 1.5-second limit passes.
    QTest::newRow("javac hanging") << false << QByteArray("exec sleep 30") << false;
}

// "javac -h" stands in exactly when javah is missing and javac answers 10 or
// later; the JDK header item is then no problem.
void TestKitTools::javacStandsInForJavah()
{
    QFETCH(bool, javah);
    QFETCH(QByteArray, javac);
    QFETCH(bool, standsIn);
    const QString bin =
        makeJdk(QStringLiteral("jdk"), javac.isEmpty() ? QByteArray() : javacSaying(javac));
    QVERIFY(!bin.isEmpty());
    if (javah)
        QVERIFY(writeScript(bin + QStringLiteral("/javah"), "exit 0\n"));
    KitSettings kit;
    // The JDK path ends in '/', as the kit paths need.
    kit.JSDKPath = bin + QLatin1Char('/');
    ToolLookup lookup;
    lookup.javacVersion = askedFresh();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(corvane::javacStandsInForJavah(kit, lookup), standsIn);
    // With a 1.5-second limit, even the hanging row must finish within 10 seconds.
    QVERIFY(clock.elapsed() < 10000);
    // The JDK header item reports no problem when javah exists or javac stands in for it.
    QCOMPARE(kitToolProblem(Tool::JdkHeader, kit, lookup).isEmpty(), javah || standsIn);
}

void TestKitTools::parseVersion_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("major"); // 0: none

    QTest::newRow("17") << QByteArray("javac 17.0.9\n") << 17;
    QTest::newRow("21 bare") << QByteArray("javac 21\n") << 21;
    // In the old "1.x" numbering the second number is the major, so 1.8 gives 8.
    QTest::newRow("8") << QByteArray("javac 1.8.0_392\n") << 8;
    QTest::newRow("early access") << QByteArray("javac 22-ea\n") << 22;
    // Output may begin with other lines. The first line starting with "javac" carries the version.
    QTest::newRow("after a JVM note")
        << QByteArray("Picked up JAVA_TOOL_OPTIONS: -Xmx1g\njavac 11.0.21\n") << 11;
    QTest::newRow("nonsense") << QByteArray("hello world\n") << 0;
    // The first word must be javac: a java version line gives nothing.
    QTest::newRow("java, not javac") << QByteArray("java 17.0.9\n") << 0;
    QTest::newRow("no number") << QByteArray("javac version\n") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestKitTools::parseVersion()
{
    QFETCH(QByteArray, output);
    QFETCH(int, major);
    // value_or(0) turns "no version" into 0 for comparison.
    QCOMPARE(parseJavacVersion(output).value_or(0), major);
}

void TestKitTools::askVersion_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: the program does not exist
    QTest::addColumn<int>("major");

    QTest::newRow("on standard output") << versionAnswer("17.0.2") << 17;
    // Older javac prints its version on standard error, so both streams are read.
    QTest::newRow("on standard error (JDK 8)") << QByteArray("echo 'javac 1.8.0_1' >&2") << 8;
    QTest::newRow("nonsense") << QByteArray("echo 'not javac'") << 0;
    // Endless output gives no version, and the program must still be ended within the time limit.
    QTest::newRow("endless nonsense") << QByteArray("yes nonsense") << 0;
    QTest::newRow("hangs") << QByteArray("exec sleep 60") << 0;
    // An answer followed by death from a signal counts as no answer.
    QTest::newRow("fails after answering") << QByteArray("echo 'javac 17'; kill -9 $$") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
}

// The question has a time limit: a hanging or babbling program gives no
// version and is ended.
void TestKitTools::askVersion()
{
    QFETCH(QByteArray, body);
    QFETCH(int, major);
    const QString javac = path(QStringLiteral("bin/javac"));
    if (!body.isEmpty())
        QVERIFY(writeScript(javac, body + "\n"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(askJavacVersion(javac, quickQuestion()).value_or(0), major);
    // Even the hanging and endless rows must end well inside 8 seconds.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
}

// Each javac is asked once; a changed program is asked again; a program
// that gave no answer is not asked again either.
void TestKitTools::versionAskedOncePerProgram()
{
    const QString a =
        makeJdk(QStringLiteral("a"), javacSaying(versionAnswer("17"))) + QStringLiteral("/javac");
    const QString hang =
        makeJdk(QStringLiteral("h"), javacSaying("exec sleep 60")) + QStringLiteral("/javac");
    JavacVersionCache cache;
    // Three rounds each for the working and the hanging javac.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(cache.version(a, quickQuestion()).value_or(0), 17);
        QCOMPARE(cache.version(hang, quickQuestion()).value_or(0), 0);
    }
    // Each program ran once, so a missing answer is remembered as well.
    QCOMPARE(callsOf(a), 1);
    QCOMPARE(callsOf(hang), 1);
    // The trailing shell comment makes the rewritten file longer, so it differs in size as well as
    // content from the one asked before.
    QVERIFY(writeScript(a, javacSaying(versionAnswer("21.0.1") + " # now longer")));
    QCOMPARE(cache.version(a, quickQuestion()).value_or(0), 21);
    QCOMPARE(callsOf(a), 2);
}

void TestKitTools::findJdk_data()
{
    QTest::addColumn<QStringList>("jdks");  // home=version ("" no javac, "x" nonsense, "h" hangs)
    QTest::addColumn<QString>("javaHome");  // below the root; "-" unset; "file" a plain file
    QTest::addColumn<QString>("pathJavac"); // home whose javac a link on PATH names; "" none
    QTest::addColumn<QString>("found");     // home found; "" none

    const QString none;
    QTest::newRow("nothing anywhere") << QStringList{} << "-" << none << none;
    // JAVA_HOME wins even though the javac on PATH belongs to a newer JDK.
    QTest::newRow("JAVA_HOME first") << QStringList{u"home17=17"_s, u"jvm/jdk-21=21"_s} << "home17"
                                     << "jvm/jdk-21"
                                     << "home17";
    QTest::newRow("JAVA_HOME nowhere, PATH next")
        << QStringList{u"jvm/jdk-17=17"_s, u"jvm/jdk-21=21"_s} << "gone"
        << "jvm/jdk-17"
        << "jvm/jdk-17";
    // A JAVA_HOME without javac is skipped, and the scan of the jvm roots finds jdk-11.
    QTest::newRow("JAVA_HOME a JRE")
        << QStringList{u"jre="_s, u"jvm/jdk-11=11"_s} << "jre" << none << "jvm/jdk-11";
    QTest::newRow("JAVA_HOME a file")
        << QStringList{u"jvm/jdk-11=11"_s} << "file" << none << "jvm/jdk-11";
    // The newest major wins (21, over 17 and 8), not the first name in directory order.
    QTest::newRow("newest of several")
        << QStringList{u"jvm/a-jdk-8=1.8.0_392"_s, u"jvm/b-jdk-21=21.0.1"_s,
                       u"jvm/c-jdk-17=17.0.9"_s}
        << "-" << none << "jvm/b-jdk-21";
    // A PATH javac whose answer gives no version is skipped. The scan then finds the good one.
    QTest::newRow("PATH javac printing nonsense")
        << QStringList{u"jvm/bad=x"_s, u"jvm/good=17"_s} << "-"
        << "jvm/bad"
        << "jvm/good";
    // A hanging PATH javac is given up on after its time limit and the scan goes on.
    QTest::newRow("PATH javac hanging") << QStringList{u"jvm/stuck=h"_s, u"jvm/good=17"_s} << "-"
                                        << "jvm/stuck"
                                        << "jvm/good";
    // A home with java but no javac is not a JDK, so nothing is found.
    QTest::newRow("only a JRE") << QStringList{u"jvm/jre-17="_s} << "-" << none << none;
}

// The search order, over fake JDK trees in the test's own directory.
void TestKitTools::findJdk()
{
    QFETCH(QStringList, jdks);
    QFETCH(QString, javaHome);
    QFETCH(QString, pathJavac);
    QFETCH(QString, found);
    QDir().mkpath(path(QStringLiteral("jvm")));
    for (const QString &jdk : std::as_const(jdks)) {
        // Splits "home=version" at the first '='. An empty version makes a home without javac.
        const QString home = jdk.section(QLatin1Char('='), 0, 0);
        const QString version = jdk.section(QLatin1Char('='), 1);
        QByteArray body;
        if (version == QLatin1String("x"))
            body = javacSaying("echo nonsense");
        else if (version == QLatin1String("h"))
            body = javacSaying("exec sleep 60");
        else if (!version.isEmpty())
            body = javacSaying(versionAnswer(version.toUtf8().constData()));
        QVERIFY(!makeJdk(home, body).isEmpty());
        // A JRE has java but no javac.
        QVERIFY(writeScript(path(home + QStringLiteral("/bin/java")), "exit 0\n"));
    }
    // Always created, so that a JAVA_HOME of "file" names an existing plain file.
    QVERIFY(writeBytes(path(QStringLiteral("file")), "a file\n"));
    // The PATH holds a link to javac, as the alternatives system makes it.
    QDir().mkpath(path(QStringLiteral("usrbin")));
    // The link on the search path names the chosen home's bin/javac.
    if (!pathJavac.isEmpty())
        QVERIFY(QFile::link(path(pathJavac + QStringLiteral("/bin/javac")),
                            path(QStringLiteral("usrbin/javac"))));

    JdkSearch search;
    search.javaHome = javaHome == QLatin1String("-") ? QString() : path(javaHome);
    // The search path starts with a directory that does not exist, which must be passed over.
    search.searchPath = QStringLiteral("/nonexistent:") + path(QStringLiteral("usrbin"));
    search.jvmRoots = {path(QStringLiteral("jvm"))};
    QElapsedTimer clock;
    clock.start();
    const std::optional<FoundJdk> jdk = corvane::findJdk(search, askedFresh());
    QVERIFY(clock.elapsed() < 20000);
    if (found.isEmpty()) {
        QVERIFY2(!jdk, qPrintable(jdk ? jdk->binDirectory : QString()));
        return;
    }
    QVERIFY(jdk);
    // The bin directory comes back with a cleaned path ending in '/'.
    QCOMPARE(jdk->binDirectory,
             QDir::cleanPath(path(found + QStringLiteral("/bin"))) + QLatin1Char('/'));
    // Each javac was asked at most once.
    for (const QString &jdkRow : std::as_const(jdks)) {
        // Every javac listed, whether or not it was found, must have been run at most once.
        const QString javac = path(jdkRow.section(QLatin1Char('='), 0, 0) + u"/bin/javac"_s);
        QVERIFY2(callsOf(javac) <= 1, qPrintable(javac));
    }
}

QTEST_GUILESS_MAIN(TestKitTools)
#include "tst_kittools.moc"
