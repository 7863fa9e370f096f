// SPDX-License-Identifier: MIT
// The applet page dialogs' logic: the page name a source path gives, the
// page text of the box, and how the applet viewer and the browser are
// started.
#include "hostilenames.h"
#include "servernames.h"
#include "tools/core/appletcommands.h"

#include <QSet>
#include <QTest>

using namespace corvane;

// Each test slot has a _data slot whose rows QTest feeds to it one by one through QFETCH.
class TestAppletCommands : public QObject
{
    Q_OBJECT

private slots:
    void pageNames_data();
    void pageNames();
    void failingStepKeepsItsField_data();
    void failingStepKeepsItsField();
    void pageLocation_data();
    void pageLocation();
    void pageTextFromBox_data();
    void pageTextFromBox();
    void appletviewer_data();
    void appletviewer();
    void browser_data();
    void browser();
    void twins_data();
    void twins();
};

void TestAppletCommands::pageNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("existing");
    // Each list holds the four fields in the order given here. before is what the dialog held, and
    // after is what derivePageNames must leave. With serverLikeNames(existing), a path has a short
    // form only if it is in existing, and the short form is the path itself.
    QTest::addColumn<QStringList>("before"); // short path, short dir, Path, File
    QTest::addColumn<QStringList>("after");

    // The fields of a dialog that has not derived a page yet.
    const QStringList empty{QString(), QString(), QString(), QString()};
    // The fields after deriving from /work/Applet1.java. Several rows start from these to show
    // which fields are kept.
    const QStringList work{QStringLiteral("/work/Applet1.java"), QStringLiteral("/work/"),
                           QStringLiteral("/work/"), QStringLiteral("Applet1.html")};

    // The directory is the source up to and including its last slash. The name Applet1.java keeps
    // everything up to its last dot ("Applet1.") and gets "html".
    QTest::newRow("normal") << QStringLiteral("/work/Applet1.java")
                            << QStringList{QStringLiteral("/work/Applet1.java")} << empty << work;
    // Only the text after the last dot is replaced, so ".htm" gives ".html" and not ".htm.html".
    QTest::newRow("Index.htm gives Index.html")
        << QStringLiteral("/work/Index.htm") << QStringList{QStringLiteral("/work/Index.htm")}
        << work
        << QStringList{QStringLiteral("/work/Index.htm"), QStringLiteral("/work/"),
                       QStringLiteral("/work/"), QStringLiteral("Index.html")};
    QTest::newRow("another directory")
        << QStringLiteral("/other/dir/Page.html")
        << QStringList{QStringLiteral("/other/dir/Page.html")} << work
        << QStringList{QStringLiteral("/other/dir/Page.html"), QStringLiteral("/other/dir/"),
                       QStringLiteral("/other/dir/"), QStringLiteral("Page.html")};
    // An untitled document does not exist: its short path is empty, the
    // Path field keeps what the scratch directory held, and the name without
    // a dot gets one.
    QTest::newRow("untitled") << QStringLiteral("Untitled:1") << QStringList{} << empty
                              << QStringList{QString(), QString(), QString(),
                                             QStringLiteral("Untitled:1.html")};
    // "Untitled" has no slash, so its path part is empty. The row expects both directory fields to
    // keep "/work/", while File still follows the name.
    QTest::newRow("untitled after a page")
        << QStringLiteral("Untitled") << QStringList{} << work
        << QStringList{QString(), QStringLiteral("/work/"), QStringLiteral("/work/"),
                       QStringLiteral("Untitled.html")};
    // The source is not in existing, so its short path is empty. The row expects the directories
    // to stay "/work/" rather than become "/gone/", while File becomes Applet2.html.
    QTest::newRow("source gone: Path kept, File follows")
        << QStringLiteral("/gone/Applet2.java") << QStringList{} << work
        << QStringList{QString(), QStringLiteral("/work/"), QStringLiteral("/work/"),
                       QStringLiteral("Applet2.html")};
    // Only the last dot counts: "a.b.java" keeps "a.b." and gives "a.b.html".
    QTest::newRow("several dots") << QStringLiteral("/w/a.b.java")
                                  << QStringList{QStringLiteral("/w/a.b.java")} << empty
                                  << QStringList{QStringLiteral("/w/a.b.java"),
                                                 QStringLiteral("/w/"), QStringLiteral("/w/"),
                                                 QStringLiteral("a.b.html")};
    // A name with no dot gets one: "README" becomes "README." + "html".
    QTest::newRow("no extension") << QStringLiteral("/w/README")
                                  << QStringList{QStringLiteral("/w/README")} << empty
                                  << QStringList{QStringLiteral("/w/README"), QStringLiteral("/w/"),
                                                 QStringLiteral("/w/"),
                                                 QStringLiteral("README.html")};
    // The name is split from the path before the dot is sought, so the dot in "my.dir" never
    // counts.
    QTest::newRow("dot in the directory only")
        << QStringLiteral("/my.dir/readme") << QStringList{QStringLiteral("/my.dir/readme")}
        << empty
        << QStringList{QStringLiteral("/my.dir/readme"), QStringLiteral("/my.dir/"),
                       QStringLiteral("/my.dir/"), QStringLiteral("readme.html")};
    // Every step is pure string work, so quotes, blanks and shell signs pass through unchanged.
    QTest::newRow("hostile name") << QStringLiteral("/w/-a b'c;$(x)`y`.java")
                                  << QStringList{QStringLiteral("/w/-a b'c;$(x)`y`.java")} << empty
                                  << QStringList{QStringLiteral("/w/-a b'c;$(x)`y`.java"),
                                                 QStringLiteral("/w/"), QStringLiteral("/w/"),
                                                 QStringLiteral("-a b'c;$(x)`y`.html")};
    // The name after the last slash of "/w/" is empty. serverLikeNames fails an extension change
    // of an empty name, so File keeps Applet1.html, while the short path and the directories still
    // follow "/w/".
    QTest::newRow("directory: File kept")
        << QStringLiteral("/w/") << QStringList{QStringLiteral("/w/")} << work
        << QStringList{QStringLiteral("/w/"), QStringLiteral("/w/"), QStringLiteral("/w/"),
                       QStringLiteral("Applet1.html")};
    // An empty source fails every name step. It is not in existing, so only the short path
    // changes, and it becomes empty.
    QTest::newRow("empty source keeps all but the short path")
        << QStringLiteral("") << QStringList{} << work
        << QStringList{QString(), QStringLiteral("/work/"), QStringLiteral("/work/"),
                       QStringLiteral("Applet1.html")};
}

void TestAppletCommands::pageNames()
{
    QFETCH(QString, source);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    const PageNames names =
        derivePageNames(source, {before[0], before[1], before[2], before[3]},
                        testing::serverLikeNames(QSet<QString>(existing.begin(), existing.end())));
    // Compared in the same order as the data columns.
    QCOMPARE((QStringList{names.shortPath, names.shortDirectory, names.directory, names.fileName}),
             after);
}

void TestAppletCommands::failingStepKeepsItsField_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("after");
    // The directory step fails, so both directory fields keep "/old/". The short path and File
    // still come from /new/B.java.
    QTest::newRow("FindFilePath") << QStringLiteral("filePath")
                                  << QStringList{QStringLiteral("/new/B.java"),
                                                 QStringLiteral("/old/"), QStringLiteral("/old/"),
                                                 QStringLiteral("B.html")};
    // The name step fails, so File keeps A.html even though the extension step would work. The
    // directories still move to "/new/".
    QTest::newRow("FindFileName") << QStringLiteral("fileName")
                                  << QStringList{QStringLiteral("/new/B.java"),
                                                 QStringLiteral("/new/"), QStringLiteral("/new/"),
                                                 QStringLiteral("A.html")};
    // The extension step fails, so File keeps A.html as well.
    QTest::newRow("ChangeFileExt")
        << QStringLiteral("changeFileExt")
        << QStringList{QStringLiteral("/new/B.java"), QStringLiteral("/new/"),
                       QStringLiteral("/new/"), QStringLiteral("A.html")};
}

// A step that fails is skipped; the steps after it still run.
void TestAppletCommands::failingStepKeepsItsField()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, after);
    // Only the source exists, so the short path is always /new/B.java.
    NameFunctions f = testing::serverLikeNames({QStringLiteral("/new/B.java")});
    const auto none = [](const QString &) -> std::optional<QString> {
        return std::nullopt;
    };
    // Exactly one function is replaced by one that always fails. changeFileExt takes two
    // arguments, so it needs a lambda of its own.
    if (failing == QLatin1String("filePath"))
        f.filePath = none;
    else if (failing == QLatin1String("fileName"))
        f.fileName = none;
    else
        f.changeFileExt = [](const QString &, const QString &) -> std::optional<QString> {
            return std::nullopt;
        };
    const PageNames names = derivePageNames(QStringLiteral("/new/B.java"),
                                            {QStringLiteral("/old/A.java"), QStringLiteral("/old/"),
                                             QStringLiteral("/old/"), QStringLiteral("A.html")},
                                            f);
    QCOMPARE((QStringList{names.shortPath, names.shortDirectory, names.directory, names.fileName}),
             after);
}

void TestAppletCommands::pageLocation_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << "/w/"
                              << "Applet1.html"
                              << "/elsewhere"
                              << "/w/Applet1.html";
    // With no directory, the page lies in the current directory: "/cur" + "/" + name.
    QTest::newRow("no directory: the current one") << ""
                                                   << "Untitled.html"
                                                   << "/cur"
                                                   << "/cur/Untitled.html";
    // When the current directory is the root, the slash is not doubled: "/p.html", not "//p.html".
    QTest::newRow("current is the root") << ""
                                         << "p.html"
                                         << "/"
                                         << "/p.html";
    // A relative directory is joined onto the current one.
    QTest::newRow("relative directory") << "sub/"
                                        << "p.html"
                                        << "/cur"
                                        << "/cur/sub/p.html";
    // The page's location always starts with a directory, so a name starting with a dash never
    // stands alone where it could be read as an option.
    QTest::newRow("leading dash stays inside the directory") << ""
                                                             << "-p.html"
                                                             << "/cur"
                                                             << "/cur/-p.html";
}

void TestAppletCommands::pageLocation()
{
    QFETCH(QString, directory);
    QFETCH(QString, fileName);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    QCOMPARE(corvane::pageLocation(directory, fileName, current), expected);
}

void TestAppletCommands::pageTextFromBox_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line") << "<applet>"
                              << "<applet>";
    // Each U+2029 paragraph separator becomes "\r\n", including one at the very end.
    QTest::newRow("blocks") << QStringLiteral("a\u2029b\u2029") << "a\r\nb\r\n";
    // Leading separators give empty lines; they are not dropped.
    QTest::newRow("empty lines") << QStringLiteral("\u2029\u2029x") << "\r\n\r\nx";
    QTest::newRow("empty") << ""
                           << "";
    // Characters outside ASCII pass through untouched; only the separator changes.
    QTest::newRow("latin-1 kept") << QStringLiteral("caf\u00e9\u2029\u00a0")
                                  << "caf\u00e9\r\n\u00a0";
}

void TestAppletCommands::pageTextFromBox()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    QCOMPARE(corvane::pageTextFromBox(raw), expected);
}

void TestAppletCommands::appletviewer_data()
{
    QTest::addColumn<QString>("kitDirectory");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("kit directory")
        << QStringLiteral("/sdk/bin/") << QStringLiteral("Applet1.html")
        << QStringLiteral("/sdk/bin/appletviewer") << QStringList{QStringLiteral("Applet1.html")};
    // With no kit directory the program is the bare name, so it is looked up on PATH.
    QTest::newRow("no kit directory: on PATH")
        << QStringLiteral("") << QStringLiteral("Applet1.html") << QStringLiteral("appletviewer")
        << QStringList{QStringLiteral("Applet1.html")};
    // The program path is passed as it is, blanks and all, with no quoting.
    QTest::newRow("kit directory with blanks")
        << QStringLiteral("/opt/my sdk/bin/") << QStringLiteral("a.html")
        << QStringLiteral("/opt/my sdk/bin/appletviewer") << QStringList{QStringLiteral("a.html")};
    // Each hostile name gives one row, named after it. The page stays one argument, and only a
    // leading dash gets a "./" in front.
    for (const auto &[row, name] : testing::hostileNames()) {
        // One argument each; a page name like an option goes as a path.
        const QString page = name + QStringLiteral(".html");
        QTest::addRow("%s", row) << QStringLiteral("/k/") << page
                                 << QStringLiteral("/k/appletviewer")
                                 << QStringList{name.startsWith(u'-') ? QStringLiteral("./") + page
                                                                      : page};
    }
    // A leading "@" is also given "./", like a dash.
    QTest::newRow("leading at") << QStringLiteral("/k/") << QStringLiteral("@args")
                                << QStringLiteral("/k/appletviewer")
                                << QStringList{QStringLiteral("./@args")};
    // An empty page name gives no argument at all, not an empty one.
    QTest::newRow("no page") << "/k/"
                             << ""
                             << "/k/appletviewer" << QStringList{};
}

void TestAppletCommands::appletviewer()
{
    QFETCH(QString, kitDirectory);
    QFETCH(QString, fileName);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const ProgramStart start = appletviewerStart(kitDirectory, fileName);
    QCOMPARE(start.program, program);
    QCOMPARE(start.arguments, arguments);
}

void TestAppletCommands::browser_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("browser") << QStringLiteral("/usr/bin/firefox")
                             << QStringLiteral("/w/Applet1.html")
                             << QStringList{QStringLiteral("/w/Applet1.html")}
                             << "The browser could not be started.\nCommand tried: "
                                "/usr/bin/firefox /w/Applet1.html";
    // In the message, a word with blanks or quotes goes in single quotes, and each quote inside it
    // becomes '\''. A plain word stays bare.
    QTest::newRow("blanks and quotes are quoted in the message")
        << QStringLiteral("/opt/My Browser/run") << QStringLiteral("/w/it's here.html")
        << QStringList{QStringLiteral("/w/it's here.html")}
        << "The browser could not be started.\nCommand tried: '/opt/My Browser/run' "
           "'/w/it'\\''s here.html'";
    // With no browser, the program is empty and the reason is added to the message. The command
    // tried shows only the page.
    QTest::newRow("no browser set")
        << QStringLiteral("") << QStringLiteral("/w/Applet1.html")
        << QStringList{QStringLiteral("/w/Applet1.html")}
        << "The browser could not be started: no browser is set in the Java environment.\n"
           "Command tried: /w/Applet1.html";
}

void TestAppletCommands::browser()
{
    QFETCH(QString, browser);
    QFETCH(QString, page);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ProgramStart start = browserStart(browser, page);
    QCOMPARE(start.program, browser);
    QCOMPARE(start.arguments, arguments);
    QCOMPARE(browserNotStartedMessage(start), message);
}

void TestAppletCommands::twins_data()
{
    // The kit is stored as an int and cast back to AppletKit in the test.
    QTest::addColumn<int>("kit");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("initialPage");
    QTest::addColumn<bool>("reportsCancelledSave");
    QTest::addColumn<QString>("kitDirectory");
    // MSDK starts with a prompt text in the page box (two blanks in "open  an", ending in "\r\n")
    // and does not report a cancelled save.
    QTest::newRow("MSDK") << int(AppletKit::Msdk) << "Appletize"
                          << "<Enter your code or open  an existing file>\r\n"
                          << false << "/msdk/";
    // JSDK starts with an empty page box and reports a cancelled save.
    QTest::newRow("JSDK") << int(AppletKit::Jsdk) << "AppletizeJSDK"
                          << "" << true << "/jsdk/";
}

void TestAppletCommands::twins()
{
    QFETCH(int, kit);
    QFETCH(QString, objectName);
    QFETCH(QString, initialPage);
    QFETCH(bool, reportsCancelledSave);
    QFETCH(QString, kitDirectory);
    const AppletizeStyle style = appletizeStyle(AppletKit(kit));
    // Each kit's style names its own tool, found here through that tool's dialog name.
    QCOMPARE(toolEntry(style.tool).dialogName, objectName);
    QCOMPARE(style.initialPage, initialPage);
    QCOMPARE(style.reportsCancelledSave, reportsCancelledSave);
    KitSettings settings;
    // The two kit paths differ, so the comparison shows which one appletKitDirectory picks.
    settings.MSDKPath = QStringLiteral("/msdk/");
    settings.JSDKPath = QStringLiteral("/jsdk/");
    QCOMPARE(appletKitDirectory(AppletKit(kit), settings), kitDirectory);
    // Both messages are the same for either kit and are checked in each row.
    QCOMPARE(appletviewerNotFoundMessage(), QStringLiteral("53---File Not Found!"));
    QCOMPARE(pageNotSavedMessage(), QStringLiteral("File Was Not Saved"));
}

// A core application without a GUI is enough, since these tests make no widgets.
QTEST_GUILESS_MAIN(TestAppletCommands)
#include "tst_appletcommands.moc"
