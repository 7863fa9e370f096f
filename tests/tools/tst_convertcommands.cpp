// SPDX-License-Identifier: MIT
// The type library converter's and the executable maker's command builders,
// what sh makes of their commands, and the fields taken from a document.
#include "hostilenames.h"
#include "servernames.h"
#include "tools/core/convertcommands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvane;

// Drives buildClassConvertCommand, buildMakeExeCommand, typeLibraryPath and deriveMakeExeFields
// through Qt Test data tables, comparing each result with an exact expected string or field. The
// two option structs are registered as metatypes so the _data slots can hold them in columns, and
// the convert and makeExe helpers fill the few fields that most rows then change one at a time.
// commandsInShell goes further: it writes an executable recorder script named after the tool into
// a temporary directory, runs the built command there with /bin/sh, and reads back the arguments
// the script received. The field tests feed document titles through serverLikeNames, whose
// functions two checks replace with ones that return nothing.
Q_DECLARE_METATYPE(corvane::ClassConvertOptions)
Q_DECLARE_METATYPE(corvane::MakeExeOptions)

namespace {

// Ends in a slash, so the tool name follows it directly: the expected commands read
// /sdk/bin/javatlb and /sdk/bin/jexegen.
const QString Kit = QStringLiteral("/sdk/bin/");
const QString Out = QStringLiteral("/app/Temp");

// Sets only the kit, type library and output; every other field keeps the struct's defaults, which
// the expected commands show as a blank root and with /p:b and /X:m ticked.
ClassConvertOptions convert(const QString &typeLibrary)
{
    ClassConvertOptions o;
    o.kitPath = Kit;
    o.typeLibrary = typeLibrary;
    o.outputFile = Out;
    return o;
}

// Gives the fields a document with base name main opens with: Hello gives Hello.exe and
// Hello.class.
MakeExeOptions makeExe(const QString &main = QStringLiteral("Hello"))
{
    MakeExeOptions o;
    o.kitPath = Kit;
    o.mainClass = main;
    o.outputFile = main + QStringLiteral(".exe");
    o.classFiles = main + QStringLiteral(".class");
    return o;
}

// Runs command with sh in directory; the stand-in tools there record their
// arguments, one a line, in "args".
QStringList runInShell(const QString &command, const QString &directory)
{
    // The 20000 ms bound stops a hanging command from stalling the run, and the bracketed strings
    // make QCOMPARE fail with a readable value.
    QProcess sh;
    sh.setWorkingDirectory(directory);
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!sh.waitForFinished(20000))
        return {QStringLiteral("<sh did not end>")};
    QFile args(directory + QStringLiteral("/args"));
    if (!args.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no arguments recorded>")};
    // printf ends every argument with a newline, so split leaves one empty string after the last
    // line, which removeLast drops.
    QStringList lines = QString::fromUtf8(args.readAll()).split(u'\n');
    lines.removeLast();
    return lines;
}

// Writes a script that prints each of its arguments on its own line into args in its working
// directory, which runInShell sets to the temporary directory; $(pwd) is expanded only when the
// script runs. Returns false if the file cannot be opened or made executable.
bool writeRecorder(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(pwd)/args\"\n");
    f.close();
    // sh runs the tool by its full path, so the owner execute bit is needed.
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

// Each _data slot fills a table, and Qt Test runs the slot of the same name once per row.
class TestConvertCommands : public QObject
{
    Q_OBJECT

private slots:
    void classConvertCommand_data();
    void classConvertCommand();
    void typeLibraryPath_data();
    void typeLibraryPath();
    void makeExeCommand_data();
    void makeExeCommand();
    void commandsInShell_data();
    void commandsInShell();
    void makeExeFields_data();
    void makeExeFields();
    void makeExeFieldsWhenTheServerFails();
};

void TestConvertCommands::classConvertCommand_data()
{
    QTest::addColumn<ClassConvertOptions>("options");
    QTest::addColumn<QString>("command");

    const QString lib = QStringLiteral("/work/Ctl.ocx");
    QTest::newRow("defaults") << convert(lib)
                              << "/sdk/bin/javatlb /p:b /X:m /work/Ctl.ocx >/app/Temp";
    // Every untouched field holds one blank, which the command keeps.
    QTest::newRow("untouched fields")
        << convert(QStringLiteral(" ")) << "/sdk/bin/javatlb /p:b /X:m   >/app/Temp";
    // With /d ticked and the root at its blank, the command holds /d, the blank root and a
    // separator, so three blanks follow /d; clearing root next leaves two.
    ClassConvertOptions o = convert(lib);
    o.rootDirectory = true;
    QTest::newRow("root directory left at its blank")
        << o << "/sdk/bin/javatlb /d   /p:b /X:m /work/Ctl.ocx >/app/Temp";
    o.root.clear();
    QTest::newRow("root directory emptied")
        << o << "/sdk/bin/javatlb /d  /p:b /X:m /work/Ctl.ocx >/app/Temp";

    o = convert(lib);
    o.basenameAsPackage = false;
    o.marshalCom = false;
    QTest::newRow("both defaults unticked")
        << o << "/sdk/bin/javatlb /p:b- /X:m- /work/Ctl.ocx >/app/Temp";

    // The fixed order: /d, /U, /p, /U:T, then /p:b and /X:m.
    o = convert(lib);
    // Each ticked switch adds its word and its field in the fixed order; /U:T takes no field of
    // its own in the expected command.
    o.rootDirectory = o.unassemble = o.packageName = o.signatureFile = true;
    o.root = QStringLiteral("/out");
    o.classFile = QStringLiteral("A.class");
    o.package = QStringLiteral("com.x");
    QTest::newRow("every switch")
        << o
        << "/sdk/bin/javatlb /d /out /U A.class /p com.x /U:T /p:b /X:m /work/Ctl.ocx "
           ">/app/Temp";
    // Typed after the starting blank: the blank only separates words.
    o.root = QStringLiteral(" /out");
    // The builder places each field as it stands after its separator, so a kept leading blank
    // shows up as a second blank before /out and before the library.
    o.typeLibrary = QStringLiteral(" /work/Ctl.ocx");
    QTest::newRow("typed after the blank")
        << o
        << "/sdk/bin/javatlb /d  /out /U A.class /p com.x /U:T /p:b /X:m  /work/Ctl.ocx "
           ">/app/Temp";

    o = convert(lib);
    // An empty kit path leaves the bare tool name, which sh looks up on PATH.
    o.kitPath.clear();
    QTest::newRow("no kit path") << o << "javatlb /p:b /X:m /work/Ctl.ocx >/app/Temp";
    // A path with blanks is single-quoted whole, the output after the redirection as well.
    o.kitPath = QStringLiteral("/my kit/");
    o.outputFile = QStringLiteral("/my app/Temp");
    QTest::newRow("kit and output with blanks")
        << o << "'/my kit/javatlb' /p:b /X:m /work/Ctl.ocx >'/my app/Temp'";

    // The library's outer blanks stay outside the quotes, and its apostrophe becomes '\'' inside
    // them; root and class file, starting with - and @, get ./ in front, and a;b is quoted.
    o = convert(QStringLiteral(" /w d/it's;$(x) `y`.ocx "));
    o.rootDirectory = o.unassemble = o.packageName = true;
    o.root = QStringLiteral("-out");
    o.classFile = QStringLiteral("@A.class");
    o.package = QStringLiteral("a;b");
    QTest::newRow("hostile names")
        << o
        << "/sdk/bin/javatlb /d ./-out /U ./@A.class /p 'a;b' /p:b /X:m  "
           "'/w d/it'\\''s;$(x) `y`.ocx'  >/app/Temp";
}

void TestConvertCommands::classConvertCommand()
{
    QFETCH(ClassConvertOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildClassConvertCommand(options), command);
}

void TestConvertCommands::typeLibraryPath_data()
{
    // Rows show typeLibraryPath trimming both ends: the lone blank and the empty field give an
    // empty path, while blanks inside the path survive.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("path");
    QTest::newRow("starting blank") << " "
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("chosen") << "/w/Ctl.ocx"
                            << "/w/Ctl.ocx";
    QTest::newRow("typed after the blank") << "  /w/Ctl.ocx "
                                           << "/w/Ctl.ocx";
    QTest::newRow("blanks inside") << " /my dir/a b.tlb"
                                   << "/my dir/a b.tlb";
}

void TestConvertCommands::typeLibraryPath()
{
    QFETCH(QString, field);
    QFETCH(QString, path);
    QCOMPARE(corvane::typeLibraryPath(field), path);
}

void TestConvertCommands::makeExeCommand_data()
{
    QTest::addColumn<MakeExeOptions>("options");
    QTest::addColumn<QString>("command");

    // Two blanks always come before the class files, so an empty class file field leaves the
    // command ending in them.
    QTest::newRow("opening defaults")
        << makeExe() << "/sdk/bin/jexegen /OUT:Hello.exe /MAIN:Hello  Hello.class";
    MakeExeOptions o = makeExe();
    o.allClassFiles = true;
    // *.class is left unquoted so that sh expands it; commandsInShell checks that expansion.
    QTest::newRow("all class files") << o << "/sdk/bin/jexegen /OUT:Hello.exe /MAIN:Hello  *.class";
    o = makeExe();
    o.kitPath.clear();
    QTest::newRow("no kit path") << o << "jexegen /OUT:Hello.exe /MAIN:Hello  Hello.class";
    o = makeExe();
    o.classFiles = QStringLiteral("A.class B.class");
    // A typed class file field goes in unquoted, so its blank splits it into two words, unlike the
    // quoted 'a b.class' of a derived name.
    o.classFilesTyped = true;
    QTest::newRow("typed class files") << o
                                       << "/sdk/bin/jexegen /OUT:Hello.exe /MAIN:Hello  "
                                          "A.class B.class";
    QTest::newRow("names with blanks")
        << makeExe(QStringLiteral("a b"))
        << "/sdk/bin/jexegen /OUT:'a b.exe' /MAIN:'a b'  'a b.class'";
    // Each apostrophe closes the quote, adds an escaped one and reopens, so $(x) and `y` stay
    // literal.
    QTest::newRow("names with shell characters")
        << makeExe(QStringLiteral("$(x);`y`'"))
        << "/sdk/bin/jexegen /OUT:'$(x);`y`'\\''.exe' /MAIN:'$(x);`y`'\\'''  "
           "'$(x);`y`'\\''.class'";
    // /OUT: and /MAIN: already begin with a slash, so only the class file needs ./ to stop it
    // reading as an option.
    QTest::newRow("name like an option")
        << makeExe(QStringLiteral("-x")) << "/sdk/bin/jexegen /OUT:-x.exe /MAIN:-x  ./-x.class";
    o = makeExe();
    // An empty main class gives a bare /MAIN:, and empty class files add nothing after the two
    // blanks.
    o.mainClass.clear();
    o.outputFile = QStringLiteral("/my dir/H.exe");
    o.classFiles.clear();
    QTest::newRow("empty fields, chosen output")
        << o << "/sdk/bin/jexegen /OUT:'/my dir/H.exe' /MAIN:  ";
}

void TestConvertCommands::makeExeCommand()
{
    QFETCH(MakeExeOptions, options);
    QFETCH(QString, command);
    QCOMPARE(buildMakeExeCommand(options), command);
}

void TestConvertCommands::commandsInShell_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name"); // the type library, or the document's base name
    QTest::addColumn<bool>("allClassFiles");
    QTest::addColumn<QStringList>("arguments"); // NAME stands for name

    // commandsInShell ticks rootDirectory with the root at its blank, so /d arrives with no
    // argument after it and the list holds four entries.
    const QStringList javatlb = {QStringLiteral("/d"), QStringLiteral("/p:b"),
                                 QStringLiteral("/X:m"), QStringLiteral("NAME")};
    const QStringList jexegen = {QStringLiteral("/OUT:NAME.exe"), QStringLiteral("/MAIN:NAME"),
                                 QStringLiteral("NAME.class")};
    QTest::newRow("javatlb plain") << "javatlb"
                                   << "plain" << false << javatlb;
    QTest::newRow("jexegen plain") << "jexegen"
                                   << "plain" << false << jexegen;
    // Each hostile name gives one javatlb row and one jexegen row, labelled with its row name.
    for (const auto &[row, name] : testing::hostileNames()) {
        // A name like an option reaches the tool as a path.
        const QString asPath =
            name.startsWith(u'-') ? QStringLiteral("./NAME") : QStringLiteral("NAME");
        // mid(0, 3) keeps /d, /p:b and /X:m and puts the type library, possibly behind ./, last.
        QTest::addRow("javatlb %s", row)
            << "javatlb" << name << false << (javatlb.mid(0, 3) + QStringList{asPath});
        // mid(0, 2) keeps /OUT and /MAIN as they are, since each starts with a slash whatever the
        // name.
        QTest::addRow("jexegen %s", row)
            << "jexegen" << name << false
            << (jexegen.mid(0, 2) + QStringList{asPath + QStringLiteral(".class")});
    }
    // sh expands the glob to the class files of the directory, in order.
    QTest::newRow("jexegen all class files")
        << "jexegen"
        << "Hello" << true
        << QStringList{QStringLiteral("/OUT:Hello.exe"), QStringLiteral("/MAIN:Hello"),
                       QStringLiteral("A.class"), QStringLiteral("B c.class"),
                       QStringLiteral("Hello.class")};
}

// What the tool gets: the root directory left at its blank gives /d no
// argument of its own, every name is exactly one argument, and nothing else
// runs.
void TestConvertCommands::commandsInShell()
{
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(bool, allClassFiles);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecorder(dir.filePath(tool)));
    // Empty files for the glob: three class files, one holding a blank, and notes.txt, which
    // *.class must not match.
    for (const char *file : {"A.class", "B c.class", "Hello.class", "notes.txt"}) {
        QFile f(dir.filePath(QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString command;
    if (tool == QLatin1String("javatlb")) {
        ClassConvertOptions o = convert(name);
        // Pointing the kit path at the temporary directory makes the command run the recorder
        // script written there.
        o.kitPath = dir.path() + u'/';
        o.rootDirectory = true;
        // The redirection target stays inside the temporary directory; the recorder writes its
        // output to args, not to this file.
        o.outputFile = dir.filePath(QStringLiteral("Temp"));
        command = buildClassConvertCommand(o);
    } else {
        MakeExeOptions o = makeExe(name);
        o.kitPath = dir.path() + u'/';
        o.allClassFiles = allClassFiles;
        command = buildMakeExeCommand(o);
    }
    arguments.replaceInStrings(QStringLiteral("NAME"), name);
    QCOMPARE(runInShell(command, dir.path()), arguments);
    // If any command text inside a name had run, it could have created this file, so its absence
    // shows the names stayed data.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestConvertCommands::makeExeFields_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("mainClass");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("classFiles");

    // Rows show the name taken as the file name before its last dot: a.b.java gives a.b and x.
    // gives x. A file name with no dot, a dot only in first place, a single character, the
    // Untitled forms or an empty title give no fields.
    QTest::newRow("normal") << "/work/Hello.java" << true << "Hello"
                            << "Hello.exe"
                            << "Hello.class";
    QTest::newRow("another directory") << "/other dir/src/World.java" << true << "World"
                                       << "World.exe"
                                       << "World.class";
    QTest::newRow("no directory") << "Hello.java" << true << "Hello"
                                  << "Hello.exe"
                                  << "Hello.class";
    QTest::newRow("two dots") << "/w/a.b.java" << true << "a.b"
                              << "a.b.exe"
                              << "a.b.class";
    QTest::newRow("ends in a dot") << "/w/x." << true << "x"
                                   << "x.exe"
                                   << "x.class";
    QTest::newRow("blanks and shell characters") << "/w/a b;$(c).java" << true << "a b;$(c)"
                                                 << "a b;$(c).exe"
                                                 << "a b;$(c).class";
    QTest::newRow("untitled first document") << "Untitled" << false << ""
                                             << ""
                                             << "";
    QTest::newRow("untitled numbered document") << "Untitled:3" << false << ""
                                                << ""
                                                << "";
    QTest::newRow("dot only in the directory") << "/my.dir/readme" << false << ""
                                               << ""
                                               << "";
    QTest::newRow("dot only as first character") << "/w/.profile" << false << ""
                                                 << ""
                                                 << "";
    QTest::newRow("one character") << "x" << false << ""
                                   << ""
                                   << "";
    QTest::newRow("no title") << "" << false << ""
                              << ""
                              << "";
}

void TestConvertCommands::makeExeFields()
{
    QFETCH(QString, title);
    QFETCH(bool, split);
    QFETCH(QString, mainClass);
    QFETCH(QString, outputFile);
    QFETCH(QString, classFiles);
    const std::optional<MakeExeFields> fields =
        deriveMakeExeFields(title, testing::serverLikeNames());
    // When no fields come back the row only checks that none were expected.
    QCOMPARE(fields.has_value(), split);
    if (!fields)
        return;
    QCOMPARE(fields->mainClass, mainClass);
    QCOMPARE(fields->outputFile, outputFile);
    QCOMPARE(fields->classFiles, classFiles);
}

// A failed call to the server leaves nothing to show.
void TestConvertCommands::makeExeFieldsWhenTheServerFails()
{
    NameFunctions noName = testing::serverLikeNames();
    // A fileName that always returns nothing must make the whole derivation return nothing.
    noName.fileName = [](const QString &) {
        return std::optional<QString>();
    };
    QVERIFY(!deriveMakeExeFields(QStringLiteral("/w/Hello.java"), noName));

    NameFunctions noExe = testing::serverLikeNames();
    // Copying the original function into the lambda keeps it callable after the member is
    // replaced; the lambda would otherwise call itself.
    const auto change = noExe.changeFileExt;
    // Only calls with a non-empty extension fail, so the name without its extension still
    // succeeds, yet deriving must still give nothing.
    noExe.changeFileExt = [change](const QString &name, const QString &extension) {
        return extension.isEmpty() ? change(name, extension) : std::optional<QString>();
    };
    QVERIFY(!deriveMakeExeFields(QStringLiteral("/w/Hello.java"), noExe));
}

QTEST_MAIN(TestConvertCommands)
#include "tst_convertcommands.moc"
