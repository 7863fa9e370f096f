// SPDX-License-Identifier: MIT
// The two applet page dialogs as windows: the page named and loaded from the
// document, Open HTML and Save HTML through the text utility server, the
// applet viewer and the browser started as stand-ins that record their
// arguments, and names that must run nothing.
#include "hostilenames.h"
#include "toolstest.h"

#include "tools/appletpagedialogs.h"
#include "tools/core/kitsettings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace toolstest;
using testing::textOf;

namespace {

// Every wait in this file is bounded by the shared testing timeout, so a recorder file that never
// appears or a message that never comes fails the row instead of hanging it.
constexpr int Deadline = testing::WaitMs;

// Selects which of the two dialog classes a row exercises; data columns store it as int, which is
// why rows add int(Msdk) or a plain twin.
enum Twin
{
    Msdk,
    Jsdk
};

// Builds the Msdk dialog for Msdk and the Jdk dialog for any other value, both on the shared
// kitSettings(), and shows it before returning so geometry and hover checks see a laid-out window;
// the caller owns it and it closes when the test scope ends.
std::unique_ptr<AppletPageDialog> openDialog(int twin, const QString &title)
{
    std::unique_ptr<AppletPageDialog> dialog;
    if (twin == Msdk)
        dialog = std::make_unique<MsdkAppletPageDialog>(title, kitSettings());
    else
        dialog = std::make_unique<JdkAppletPageDialog>(title, kitSettings());
    dialog->show();
    return dialog;
}

// Finds the page editor by its object name; gives null when the dialog has no such child, which is
// why several tests QVERIFY the result first.
QPlainTextEdit *pageBox(QWidget *dialog)
{
    return dialog->findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
}

// Presses the named button synchronously, so any modal it opens is answered inside this call; a
// missing button records a failure naming it instead of dereferencing null.
void click(QWidget *dialog, const QString &name)
{
    if (auto *button = dialog->findChild<QPushButton *>(name))
        button->click();
    else
        QTest::qFail(qPrintable(QStringLiteral("no button %1").arg(name)), __FILE__, __LINE__);
}

// A stand-in program that writes its working directory and then each of its
// arguments on a line of its own into record, all at once.
bool writeRecorder(const QString &path, const QString &record)
{
    // Wraps the record path in single quotes for sh and turns each ' inside into '\'' (close,
    // escaped quote, reopen), so any path becomes one literal word; for example /tmp/a'b becomes
    // '/tmp/a'\''b'.
    const QByteArray quoted = "'" + QFile::encodeName(record).replace("'", "'\\''") + "'";
    // The script writes pwd and then each argument to out.part and renames it to out only when
    // done, so recorded(), which waits for the file to exist, never reads a half-written list.
    return testing::writeScript(path, "out=" + quoted +
                                          "\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                          "done; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
}

// The lines a recorder wrote, once it has written them.
QStringList recorded(const QString &record)
{
    // On timeout it returns a single marker line, so the caller's QCOMPARE fails showing that
    // marker rather than an empty list that might look plausible.
    if (!QTest::qWaitFor([&] { return QFile::exists(record); }, Deadline))
        return {QStringLiteral("<nothing recorded>")};
    QString text = QString::fromUtf8(testing::readBytes(record));
    // Drops the final newline so split() yields no empty last element; "dir\nx.html\n" becomes
    // ["dir", "x.html"].
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// A directory nobody may write into, also root: a read-only file system
// when we are root, else a directory without write permission.
class ReadOnlyDir
{
public:
    // Creates the directory first. As root, a permission bit would not stop writes, so a read-only
    // tmpfs is mounted over it; otherwise write permission is removed with mode 0555. m_ready is
    // false when the chosen step fails, and the caller then skips the row.
    explicit ReadOnlyDir(const QString &path) : m_path(path)
    {
        QDir().mkpath(path);
        const QByteArray native = QFile::encodeName(path);
        if (::geteuid() == 0)
            m_mounted = m_ready =
                ::mount("tmpfs", native.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        else
            m_ready = ::chmod(native.constData(), 0555) == 0;
    }
    // Undoes whichever step the constructor took: a lazy MNT_DETACH unmount, which succeeds even
    // while the mount is still in use, or restoring 0755 so the temporary directory can be
    // deleted. It runs when failedSave returns, before cleanup() removes the tree.
    ~ReadOnlyDir()
    {
        const QByteArray native = QFile::encodeName(m_path);
        if (m_mounted)
            ::umount2(native.constData(), MNT_DETACH);
        else
            ::chmod(native.constData(), 0755);
    }
    // Copying is disabled because each copy's destructor would unmount or chmod the same path
    // again.
    ReadOnlyDir(const ReadOnlyDir &) = delete;
    ReadOnlyDir &operator=(const ReadOnlyDir &) = delete;
    bool isReady() const { return m_ready; }

private:
    QString m_path;
    // Tells the destructor which of the two undo steps applies.
    bool m_mounted = false;
    bool m_ready = false;
};

} // namespace

// Each test slot, and each of its data rows, runs against a fresh temporary directory that is also
// the current directory, with the kit settings reset around it; the *_data slots supply the rows
// that QFETCH reads.
class TestAppletize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnDocument_data();
    void opensOnDocument();
    void controlsAndHelp_data();
    void controlsAndHelp();
    void savesPageAsShown_data();
    void savesPageAsShown();
    void savesUnderNewName_data();
    void savesUnderNewName();
    void failedSave_data();
    void failedSave();
    void opensAnotherPage_data();
    void opensAnotherPage();
    void reopensTheShownPage_data();
    void reopensTheShownPage();
    void startsViewerAndBrowser_data();
    void startsViewerAndBrowser();
    void hostileNamesRunNothing_data();
    void hostileNamesRunNothing();
    void appletviewerNotFound_data();
    void appletviewerNotFound();
    void browserNotStarted_data();
    void browserNotStarted();
    void exitSavesNothing_data();
    void exitSavesNothing();

private:
    // Joins the test directory and a relative name with '/' without normalising, so names may
    // contain subdirectories and spaces.
    QString path(const QString &name) const { return m_root->path() + QLatin1Char('/') + name; }
    // A source file below the test directory, written so that it exists.
    QString document(const QString &name) const
    {
        // Writes a small CRLF Java source so the dialog opens on a document that exists; if the
        // write fails, the returned marker path makes later field comparisons fail visibly.
        const QString p = path(name);
        return testing::writeBytes(p, "class A {}\r\n") ? p : QStringLiteral("<not written>");
    }

    // Recreated in init() and reset in cleanup(), so no row sees files left by another.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestAppletize::initTestCase()
{
    // Runs once before all slots; a failure here makes QtTest skip every test function.
    QVERIFY(registerServer());
}

void TestAppletize::init()
{
    // Clears the kit settings that rows change (MSDKPath, JSDKPath, Browser), so a row never
    // inherits another row's values.
    resetKit();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The editor keeps the current directory at the document's.
    QDir::setCurrent(m_root->path());
}

void TestAppletize::cleanup()
{
    // Leaves the temporary directory before it is deleted, so the process is not left in a removed
    // directory and removal is not blocked by it being current.
    QDir::setCurrent(QDir::rootPath());
    m_root.reset();
    resetKit();
}

void TestAppletize::opensOnDocument_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QString>("document"); // below the test directory; "Untitled..." as it is
    QTest::addColumn<QByteArray>("page");  // the page file before; null: none
    // file is the expected File field; pathDerived says whether the Path field holds the test
    // directory with a trailing slash or stays empty.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("pathDerived");
    QTest::addColumn<QString>("shown"); // the box's text, line ends as '\n'
    // pageText is what the dialog reports through pageText(), with CR LF line ends, as opposed to
    // the box's '\n'.
    QTest::addColumn<QString>("pageText");

    // Every case runs for both dialogs; the row prefix is also the objectName the dialog is
    // expected to carry.
    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        // Returns QTestData& so the caller can chain the column values onto the new row.
        auto row = [kit](const char *what) -> QTestData & {
            return QTest::addRow("%s: %s", kit, what);
        };
        // A null page means no page file is written beforehand, so the dialog must create it empty
        // and show nothing.
        row("new page is created empty")
            << twin << "Applet1.java" << QByteArray() << "Applet1.html" << true << ""
            << "";
        row("LF page shows with CR LF")
            << twin << "Applet1.java"
            << QByteArray("<applet code=\"Applet1.class\" width=200 height=100>\n"
                          "<param name=\"a\" value=\"b c\">\n</applet>\n")
            << "Applet1.html" << true
            << "<applet code=\"Applet1.class\" width=200 height=100>\n"
               "<param name=\"a\" value=\"b c\">\n</applet>\n"
            << "<applet code=\"Applet1.class\" width=200 height=100>\r\n"
               "<param name=\"a\" value=\"b c\">\r\n</applet>\r\n";
        row("CR LF page unchanged") << twin << "Applet1.java" << QByteArray("a\r\nb\r\n")
                                    << "Applet1.html" << true << "a\nb\n"
                                    << "a\r\nb\r\n";
        // A lone CR and a lone LF both count as line breaks, and no line end is added after the
        // last line: "a\rb\nc" gives "a\r\nb\r\nc".
        row("lone CR and LF") << twin << "Applet1.java" << QByteArray("a\rb\nc") << "Applet1.html"
                              << true << "a\nb\nc"
                              << "a\r\nb\r\nc";
        // The expected text maps each byte that is not valid UTF-8 to the code point of the same
        // value (0xE9 to U+00E9, 0xFF to U+00FF), so such bytes are kept rather than replaced.
        row("bytes that are not UTF-8 are kept")
            << twin << "Applet1.java" << QByteArray("caf\xe9 <b>\xff</b>\n") << "Applet1.html"
            << true << QStringLiteral("caf\u00e9 <b>\u00ff</b>\n")
            << QStringLiteral("caf\u00e9 <b>\u00ff</b>\r\n");
        // The page is named by replacing the document's extension with .html, so a .htm document
        // is not taken as the page itself.
        row("Index.htm names Index.html")
            << twin << "Index.htm" << QByteArray("<p>") << "Index.html" << true << "<p>"
            << "<p>";
        // An untitled name has no directory to derive, so .html is appended to it as it stands
        // ("Untitled:1.html") and the Path field stays empty.
        row("untitled: Path not derived")
            << twin << "Untitled:1" << QByteArray() << "Untitled:1.html" << false << ""
            << "";
    }
}

void TestAppletize::opensOnDocument()
{
    QFETCH(int, twin);
    QFETCH(QString, document);
    QFETCH(QByteArray, page);
    QFETCH(QString, file);
    QFETCH(bool, pathDerived);
    QFETCH(QString, shown);
    QFETCH(QString, pageText);

    // Untitled rows pass the title unchanged and write no source; every other row passes a full
    // path to a source that exists.
    const bool untitled = document.startsWith(QLatin1String("Untitled"));
    const QString title = untitled ? document : path(document);
    if (!untitled)
        QVERIFY(testing::writeBytes(title, "class A {}\r\n"));
    if (!page.isNull())
        QVERIFY(testing::writeBytes(path(file), page));

    auto dialog = openDialog(twin, title);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Appletize"));
    QCOMPARE(dialog->objectName(), QLatin1String(twin == Msdk ? "Appletize" : "AppletizeJSDK"));
    // The fields as these rows expect them: Text1(0) the page name, Text1(1) its directory with a
    // trailing slash, Text3 the title passed in, and Text4(0) the document path, which is empty
    // for an untitled document.
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), file);
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(1)")),
             pathDerived ? m_root->path() + QLatin1Char('/') : QString());
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text3")), title);
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text4(0)")), untitled ? QString() : title);
    QVERIFY(pageBox(dialog.get()));
    QCOMPARE(pageBox(dialog.get())->toPlainText(), shown);
    // The box holds '\n' line ends while pageText() reports CR LF, as the LF row shows.
    QCOMPARE(dialog->pageText(), pageText);
    // Loading leaves the page as it was, and creates a missing one empty
    // (an untitled document's in the current directory).
    QVERIFY(QFileInfo::exists(path(file)));
    // Loading writes nothing back: an existing page keeps its exact bytes (LF or non-UTF-8
    // included), and a missing one now exists with zero bytes.
    QCOMPARE(testing::readBytes(path(file)), page.isNull() ? QByteArray("") : page);
}

void TestAppletize::controlsAndHelp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("accessible"); // the name a screen reader gives it
    // An empty caption is not compared, an empty accessible name is not checked, and only the
    // labels' null help means hovering must leave the help label untouched.
    QTest::newRow("File field") << "Text1(0)"
                                << ""
                                << "Current file to view."
                                << "File";
    QTest::newRow("Path field") << "Text1(1)"
                                << ""
                                << "File Path toapplet HTML code."
                                << "Path";
    QTest::newRow("page box") << "Text2"
                              << ""
                              << "Applet HTML Tags. Include the applet class and parameters "
                                 "between these tags. Press F1 for more help."
                              << "HTML Code";
    QTest::newRow("Open HTML") << "Command1"
                               << "Open HTML"
                               << "Open a html document."
                               << "Open HTML";
    QTest::newRow("Save HTML") << "Command4"
                               << "Save HTML"
                               << "Save the current html code."
                               << "Save HTML";
    QTest::newRow("Appletviewer") << "Command2"
                                  << "Appletviewer"
                                  << "View the applet with the applet viewer."
                                  << "Appletviewer";
    QTest::newRow("Browser") << "Command3"
                             << "Browser"
                             << "View the applet with your web browser."
                             << "Browser";
    QTest::newRow("Exit") << "Command5"
                          << "Exit"
                          << "Exit without saving changes."
                          << "Exit";
    // QString() here is null, unlike the "" captions, and help.isNull() is what marks a control
    // that sets no help text.
    QTest::newRow("label File") << "Label2"
                                << "File" << QString() << "";
    QTest::newRow("label Path") << "Label3"
                                << "Path" << QString() << "";
    QTest::newRow("label HTML Code") << "Label1"
                                     << "HTML Code" << QString() << "";
}

void TestAppletize::controlsAndHelp()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, help);
    QFETCH(QString, accessible);
    // Each row is checked on both dialogs inside one loop instead of through a twin column.
    for (int twin : {Msdk, Jsdk}) {
        auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
        CHILD_OR_FAIL(control, QWidget, dialog.get(), name);
        // Every control in the dialog must carry an object name.
        QCOMPARE(namelessControls(dialog.get()), QStringList());
        if (!accessible.isEmpty())
            QCOMPARE(accessibleNameOf(dialog.get(), name), accessible);
        CHILD_OR_FAIL(label, QLabel, dialog.get(), QStringLiteral("Label4"));
        QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(name));
        if (!caption.isEmpty())
            QCOMPARE(textOf(dialog.get(), name), caption);
        // Seeding the help label with "before" tells a hover that sets no text apart from one that
        // sets empty text.
        label->setText(QStringLiteral("before"));
        // For a scroll area such as the page box, mouse events reach the viewport rather than the
        // frame, so the hover goes there.
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        hover(area ? area->viewport() : control);
        // A label carries no help text and leaves the help label alone.
        QCOMPARE(label->text(), help.isNull() ? QStringLiteral("before") : help);
        // The background's own help text is empty.
        hover(dialog.get(), QPoint(dialog->width() - 2, dialog->height() - 2));
        QCOMPARE(label->text(), QString());
    }
}

void TestAppletize::savesPageAsShown_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("saved");

    // Lines of 60 bytes are added until the page holds at least 1 MiB: 17,477 lines, 1,048,620
    // bytes before the last newline is dropped.
    QByteArray big;
    while (big.size() < 1024 * 1024)
        big += "<param name=\"p\" value=\"0123456789012345678901234567890123\">\n";
    // With no line end after the last line, the save must add exactly one CR LF at the end.
    big.chop(1);
    QByteArray bigSaved = big;
    // The expected file turns each LF into CR LF and then adds the one final CR LF.
    bigSaved.replace("\n", "\r\n");
    bigSaved += "\r\n";

    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        QTest::addRow("%s: LF lines", kit) << twin << QByteArray("<applet>\n<param>\n</applet>")
                                           << QByteArray("<applet>\r\n<param>\r\n</applet>\r\n");
        // Bytes 0xE9 and 0xA0 must come back unchanged; only the line ends differ.
        QTest::addRow("%s: not UTF-8", kit)
            << twin << QByteArray("caf\xe9\n\xa0z") << QByteArray("caf\xe9\r\n\xa0z\r\n");
        QTest::addRow("%s: 1 MB", kit) << twin << big << bigSaved;
    }
}

// Saving the loaded page over itself stores what the box shows, with CR LF,
// and one line end after the text.
void TestAppletize::savesPageAsShown()
{
    QFETCH(int, twin);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, saved);
    const QString pagePath = path(QStringLiteral("Applet1.html"));
    // The page is written in the row's own form, so the check below shows that the save rewrote it
    // from the box.
    QVERIFY(testing::writeBytes(pagePath, page));

    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    testing::ModalGuard guard;
    // Queues the answers for the modals Save HTML opens: the existing page path, and Yes when
    // asked whether to save over it.
    testing::answerModals({testing::saveOver(pagePath, QMessageBox::Yes)});
    click(dialog.get(), QStringLiteral("Command4"));
    QCOMPARE(testing::readBytes(pagePath), saved);
    // Saving under the same name leaves the File field as it was.
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), QStringLiteral("Applet1.html"));
}

void TestAppletize::savesUnderNewName_data()
{
    QTest::addColumn<int>("twin");
    QTest::newRow("Appletize") << int(Msdk);
    QTest::newRow("AppletizeJSDK") << int(Jsdk);
}

// The text saved is the box's as it stands; the fields then name the file
// as chosen, and the box is not reloaded.
void TestAppletize::savesUnderNewName()
{
    QFETCH(int, twin);
    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    QPlainTextEdit *box = pageBox(dialog.get());
    QVERIFY(box);
    // LF text typed straight into the box, not loaded from any file.
    box->setPlainText(QStringLiteral("<applet code=\"A.class\">\n</applet>"));
    // A subdirectory with a space and a .htm name, to check that neither changes on saving.
    const QString chosen = path(QStringLiteral("sub dir/Other.htm"));
    QVERIFY(QDir().mkpath(QFileInfo(chosen).absolutePath()));

    // Message boxes are answered Ok and the file dialog with chosen; texts collects the modals'
    // texts in order.
    testing::ModalRecorder recorder(QMessageBox::Ok, testing::fileDialog(chosen));
    click(dialog.get(), QStringLiteral("Command4"));
    // Only the file dialog appeared, so no message followed a successful save.
    QCOMPARE(recorder.texts, QStringList{QStringLiteral("CD1")});
    QCOMPARE(testing::readBytes(chosen), QByteArray("<applet code=\"A.class\">\r\n</applet>\r\n"));
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), QStringLiteral("Other.htm"));
    // The Path field becomes the chosen file's directory with a trailing slash.
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(1)")), path(QStringLiteral("sub dir/")));
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text3")), chosen);
    QCOMPARE(box->toPlainText(), QStringLiteral("<applet code=\"A.class\">\n</applet>"));
    // Unlike Open HTML, saving keeps a .htm name as chosen and never writes a .html beside it.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("sub dir/Other.html"))));
}

void TestAppletize::failedSave_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("shown");
    // A failed save shows the file dialog and then the "File Was Not Saved" message.
    const QStringList notSaved{QStringLiteral("CD1"), QStringLiteral("File Was Not Saved")};
    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        QTest::addRow("%s: read-only directory", kit) << twin << "read-only" << notSaved;
        QTest::addRow("%s: not a regular file", kit) << twin << "fifo" << notSaved;
        // On cancel, the Msdk dialog shows only the file dialog while the Jdk one also reports
        // that nothing was saved.
        QTest::addRow("%s: cancelled", kit)
            << twin << "cancel" << (twin == Msdk ? QStringList{QStringLiteral("CD1")} : notSaved);
    }
}

// A save that fails says so and changes nothing else: no file, the same
// fields and the same text.
void TestAppletize::failedSave()
{
    QFETCH(int, twin);
    QFETCH(QString, how);
    QFETCH(QStringList, shown);

    const QString pagePath = path(QStringLiteral("Applet1.html"));
    QVERIFY(testing::writeBytes(pagePath, "<applet>\n"));
    // Created only for the read-only row and kept until the function returns, so the directory
    // stays read-only through every check.
    std::unique_ptr<ReadOnlyDir> readOnly;
    QString chosen;
    if (how == QLatin1String("read-only")) {
        readOnly = std::make_unique<ReadOnlyDir>(path(QStringLiteral("ro")));
        if (!readOnly->isReady())
            QSKIP("cannot make a read-only directory here");
        chosen = path(QStringLiteral("ro/Saved.html"));
    } else if (how == QLatin1String("fifo")) {
        chosen = path(QStringLiteral("pipe.html"));
        // mkfifo makes a named pipe at the chosen name, so the save target exists but is not a
        // regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0644), 0);
    }

    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    // An edit made after loading, so the checks below can show that a failed save keeps it.
    pageBox(dialog.get())->setPlainText(QStringLiteral("<applet>\nchanged"));
    // The five fields are snapshotted before and after, so any field the failed save touched shows
    // up as a difference.
    const QStringList names{QStringLiteral("Text1(0)"), QStringLiteral("Text1(1)"),
                            QStringLiteral("Text3"), QStringLiteral("Text4(0)"),
                            QStringLiteral("Text4(1)")};
    QStringList before;
    for (const QString &name : names)
        before << textOf(dialog.get(), name);

    {
        // Saving over the pipe asks first: Yes. The recorder waits in its own
        // answer while the file dialog asks, so the question is answered apart.
        testing::ModalRecorder recorder(QMessageBox::Ok, [&](QWidget *w) {
            if (how == QLatin1String("fifo"))
                testing::answerModals({testing::questionBox(QMessageBox::Yes)});
            // fileDialog(chosen) builds a handler that is then applied to the file dialog; the
            // cancel row leaves chosen empty, which answers it with cancel.
            testing::fileDialog(chosen)(w);
        });
        click(dialog.get(), QStringLiteral("Command4"));
        // Polled up to Deadline, since the failure message can come after the nested answers have
        // run.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.texts, shown, Deadline);
    }
    QStringList after;
    for (const QString &name : names)
        after << textOf(dialog.get(), name);
    QCOMPARE(after, before);
    // The edited text survives the failed save, reported with CR LF.
    QCOMPARE(dialog->pageText(), QStringLiteral("<applet>\r\nchanged"));
    // The loaded page keeps its original bytes whichever way the save failed.
    QCOMPARE(testing::readBytes(pagePath), QByteArray("<applet>\n"));
    if (how == QLatin1String("read-only"))
        QVERIFY(!QFileInfo::exists(chosen));
}

void TestAppletize::opensAnotherPage_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QString>("chosen");  // below the test directory; empty: cancel
    QTest::addColumn<QByteArray>("page"); // the .html page of that name; null: none
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("pageText");
    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        // Choosing a .htm file loads the .html of the same stem beside it, with CR LF reported.
        QTest::addRow("%s: Index.htm loads Index.html", kit)
            << twin << "other/Index.htm" << QByteArray("<html>\n</html>") << "Index.html"
            << "other/"
            << "<html>\r\n</html>";
        QTest::addRow("%s: missing .html is created empty", kit)
            << twin << "other/Index.htm" << QByteArray() << "Index.html"
            << "other/"
            << "";
        QTest::addRow("%s: a page itself", kit)
            << twin << "other dir/Page.html" << QByteArray("<p>\n") << "Page.html"
            << "other dir/"
            << "<p>\r\n";
        // Cancelling keeps the original page; an empty directory gives path(""), the test
        // directory with a trailing slash.
        QTest::addRow("%s: cancelled", kit) << twin << "" << QByteArray() << "Applet1.html"
                                            << ""
                                            << "<applet>\r\n";
        // A name typed in that does not exist yet: the page is made, empty,
        // in the directory it was named in.
        QTest::addRow("%s: new page named", kit)
            << twin << "new dir/Fresh.html" << QByteArray() << "Fresh.html"
            << "new dir/"
            << "";
        // A new .htm name creates Fresh.html only; Fresh.htm must not appear.
        QTest::addRow("%s: new name of another kind", kit)
            << twin << "new dir/Fresh.htm" << QByteArray() << "Fresh.html"
            << "new dir/"
            << "";
    }
}

void TestAppletize::opensAnotherPage()
{
    QFETCH(int, twin);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, page);
    QFETCH(QString, file);
    QFETCH(QString, directory);
    QFETCH(QString, pageText);
    // The page the dialog first loads, which a cancelled open must keep showing.
    QVERIFY(testing::writeBytes(path(QStringLiteral("Applet1.html")), "<applet>\n"));
    QString pagePath;
    // New-name rows are recognised by "Fresh" in the chosen name; for them nothing exists before
    // opening.
    const bool newName = chosen.contains(QLatin1String("Fresh"));
    if (!chosen.isEmpty()) {
        // The expected page path is built from the expected directory and file, not from the
        // chosen name.
        pagePath = path(directory + file);
        QVERIFY(QDir().mkpath(QFileInfo(path(chosen)).path()));
        // When the chosen file is not the page itself, it gets its own content, so loading the
        // wrong file would show in pageText().
        if (path(chosen) != pagePath && !newName)
            QVERIFY(testing::writeBytes(path(chosen), "<not this one>\n"));
        if (!page.isNull())
            QVERIFY(testing::writeBytes(pagePath, page));
    }

    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    const QString sourceBefore = textOf(dialog.get(), QStringLiteral("Text3"));
    testing::ModalRecorder recorder(
        QMessageBox::Ok, testing::fileDialog(chosen.isEmpty() ? QString() : path(chosen)));
    click(dialog.get(), QStringLiteral("Command1"));
    QCOMPARE(recorder.texts, QStringList{QStringLiteral("CD1")});
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), file);
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(1)")), path(directory));
    // Text3 takes the chosen name itself (Index.htm, not Index.html), or keeps its old value on
    // cancel.
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text3")),
             chosen.isEmpty() ? sourceBefore : path(chosen));
    QCOMPARE(dialog->pageText(), pageText);
    if (!chosen.isEmpty()) {
        QVERIFY(QFileInfo::exists(pagePath));
        if (newName) {
            // Only the page is made, never the other name.
            QCOMPARE(testing::readBytes(pagePath), QByteArray(""));
            // Fresh.html exists because it is the page; Fresh.htm must not exist because only the
            // page is made.
            QCOMPARE(QFileInfo::exists(path(chosen)), path(chosen) == pagePath);
        } else {
            // Opening reads without writing: the page keeps its bytes and any other chosen file
            // keeps its own.
            QCOMPARE(testing::readBytes(path(chosen)),
                     path(chosen) == pagePath ? page : QByteArray("<not this one>\n"));
        }
    }
}

void TestAppletize::reopensTheShownPage_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QString>("how"); // how the page came to be shown: "opened" or "saved"
    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        QTest::addRow("%s: opened", kit) << twin << "opened";
        QTest::addRow("%s: saved", kit) << twin << "saved";
    }
}

// Open HTML on the page already shown reads it again: the text typed into
// the box since gives way to the file's.
void TestAppletize::reopensTheShownPage()
{
    QFETCH(int, twin);
    QFETCH(QString, how);
    const QString page = path(QStringLiteral("pages/Page.html"));
    // The saved route's LF text written with CR LF and one final line end gives exactly these
    // bytes, so both routes end with the same file.
    const QString onDisk = QStringLiteral("<applet code=\"A.class\">\r\n</applet>\r\n");
    QVERIFY(testing::writeBytes(page, onDisk.toUtf8()));
    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    QPlainTextEdit *box = pageBox(dialog.get());
    QVERIFY(box);
    if (how == QLatin1String("opened")) {
        testing::ModalRecorder recorder(QMessageBox::Ok, testing::fileDialog(page));
        click(dialog.get(), QStringLiteral("Command1"));
        QCOMPARE(recorder.texts, QStringList{QStringLiteral("CD1")});
        QCOMPARE(dialog->pageText(), onDisk);
    } else {
        box->setPlainText(QStringLiteral("<applet code=\"A.class\">\n</applet>"));
        testing::ModalGuard guard;
        testing::answerModals({testing::saveOver(page, QMessageBox::Yes)});
        click(dialog.get(), QStringLiteral("Command4"));
    }
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text3")), page);
    QCOMPARE(testing::readBytes(page), onDisk.toUtf8());
    // Snapshot taken to show that reopening writes nothing.
    const QByteArray stored = testing::readBytes(page);

    // Typing at the end stands for an unsaved edit; pageText() must include it before the reopen.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("typed, not saved"));
    QVERIFY(dialog->pageText().contains(QStringLiteral("typed, not saved")));
    testing::ModalRecorder recorder(QMessageBox::Ok, testing::fileDialog(page));
    click(dialog.get(), QStringLiteral("Command1"));
    QCOMPARE(recorder.texts, QStringList{QStringLiteral("CD1")});
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text3")), page);
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), QStringLiteral("Page.html"));
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(1)")), path(QStringLiteral("pages/")));
    // After reopening, the typed text is gone and the page shows exactly the file's contents.
    QCOMPARE(dialog->pageText(), onDisk);
    QCOMPARE(testing::readBytes(page), stored);
}

void TestAppletize::startsViewerAndBrowser_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<bool>("fromAnotherDirectory");
    for (int twin : {Msdk, Jsdk}) {
        const char *kit = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        QTest::addRow("%s: document's page", kit) << twin << false;
        QTest::addRow("%s: page opened from another directory", kit) << twin << true;
    }
}

// The applet viewer of the dialog's own kit gets the page without its
// directory, in the current directory; the browser gets its full path.
void TestAppletize::startsViewerAndBrowser()
{
    QFETCH(int, twin);
    QFETCH(bool, fromAnotherDirectory);
    const QString viewerRecord = path(QStringLiteral("viewer.args"));
    const QString browserRecord = path(QStringLiteral("browser.args"));
    // The recorder is installed as appletviewer in kit/, the directory the active dialog's kit
    // setting points at.
    QVERIFY(writeRecorder(path(QStringLiteral("kit/appletviewer")), viewerRecord));
    QVERIFY(writeRecorder(path(QStringLiteral("browser")), browserRecord));
    // The other kit's directory has no applet viewer.
    QVERIFY(QDir().mkpath(path(QStringLiteral("otherkit"))));
    const QString kitDir = path(QStringLiteral("kit/"));
    const QString otherKit = path(QStringLiteral("otherkit/"));
    // Only the row's own kit points at kit/; the other points at an empty directory, so a viewer
    // started from the wrong kit records nothing.
    kitSettings().MSDKPath = twin == Msdk ? kitDir : otherKit;
    kitSettings().JSDKPath = twin == Jsdk ? kitDir : otherKit;
    kitSettings().Browser = path(QStringLiteral("browser"));

    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    QString page = path(QStringLiteral("Applet1.html"));
    if (fromAnotherDirectory) {
        page = path(QStringLiteral("away/Away.html"));
        QVERIFY(testing::writeBytes(page, "<p>\n"));
        // Open HTML is answered with a page in away/, so the Path field then differs from the
        // current directory.
        testing::answerModals({testing::fileDialog(page)});
        click(dialog.get(), QStringLiteral("Command1"));
        QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(1)")), path(QStringLiteral("away/")));
    }

    testing::ModalGuard guard;
    click(dialog.get(), QStringLiteral("Command2"));
    // The viewer runs in the test directory, the current one, and gets only the file name, even
    // for a page opened from away/.
    QCOMPARE(recorded(viewerRecord), (QStringList{m_root->path(), QFileInfo(page).fileName()}));
    click(dialog.get(), QStringLiteral("Command3"));
    // The browser also runs in the current directory but gets the page's full path.
    QCOMPARE(recorded(browserRecord), (QStringList{m_root->path(), page}));
}

void TestAppletize::hostileNamesRunNothing_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("viewerArgument");
    // Each entry gives a row label and a file stem that contains characters a shell or a command
    // line could act on.
    for (const auto &[row, name] : testing::hostileNames()) {
        // A name like an option reaches appletviewer as a path.
        const QString page = name + QStringLiteral(".html");
        // A stem starting with '-' is expected with "./" in front, so the viewer receives it as a
        // path rather than an option.
        QTest::addRow("%s", row) << name
                                 << (name.startsWith(u'-') ? QStringLiteral("./") + page : page);
    }
    // A leading '@' is expected with the same "./" prefix.
    QTest::newRow("leading at") << "@pwned"
                                << "./@pwned.html";
}

// Each name reaches the stand-ins as one argument and runs nothing.
void TestAppletize::hostileNamesRunNothing()
{
    QFETCH(QString, stem);
    QFETCH(QString, viewerArgument);
    const QString viewerRecord = path(QStringLiteral("viewer.args"));
    const QString browserRecord = path(QStringLiteral("browser.args"));
    // The recorder and browser paths contain spaces, so they work only if passed as single
    // arguments.
    QVERIFY(writeRecorder(path(QStringLiteral("kit dir/appletviewer")), viewerRecord));
    QVERIFY(writeRecorder(path(QStringLiteral("the browser")), browserRecord));
    kitSettings().JSDKPath = path(QStringLiteral("kit dir/"));
    kitSettings().Browser = path(QStringLiteral("the browser"));
    // The document's directory contains ';' and $(touch pwned), so any shell evaluation of it
    // would create a file starting with pwned.
    const QString document =
        path(QStringLiteral("src;$(touch pwned)/") + stem + QStringLiteral(".java"));
    QVERIFY(testing::writeBytes(document, "class A {}\n"));
    // The current directory is set to the document's directory, so the recorders' pwd line must
    // equal it.
    QDir::setCurrent(QFileInfo(document).absolutePath());

    // Only the Jdk dialog is used, matching the one kit path set above.
    auto dialog = openDialog(Jsdk, document);
    QCOMPARE(textOf(dialog.get(), QStringLiteral("Text1(0)")), stem + QStringLiteral(".html"));
    testing::ModalGuard guard;
    click(dialog.get(), QStringLiteral("Command2"));
    QCOMPARE(recorded(viewerRecord),
             (QStringList{QFileInfo(document).absolutePath(), viewerArgument}));
    click(dialog.get(), QStringLiteral("Command3"));
    QCOMPARE(recorded(browserRecord),
             (QStringList{QFileInfo(document).absolutePath(), QFileInfo(document).absolutePath() +
                                                                  QStringLiteral("/") + stem +
                                                                  QStringLiteral(".html")}));
    // Neither the test directory nor the document's directory may contain a file starting with
    // pwned afterwards.
    for (const QString &dir : {m_root->path(), QFileInfo(document).absolutePath()})
        QVERIFY2(QDir(dir).entryList({QStringLiteral("pwned*")}, QDir::Files).isEmpty(),
                 qPrintable(dir));
}

void TestAppletize::appletviewerNotFound_data()
{
    QTest::addColumn<int>("twin");
    QTest::addColumn<QString>("kit"); // how the kit directory is wrong
    for (int twin : {Msdk, Jsdk}) {
        const char *name = twin == Msdk ? "Appletize" : "AppletizeJSDK";
        QTest::addRow("%s: missing kit directory", name) << twin << "missing";
        QTest::addRow("%s: no appletviewer in it", name) << twin << "empty";
        QTest::addRow("%s: appletviewer not executable", name) << twin << "not executable";
    }
}

void TestAppletize::appletviewerNotFound()
{
    QFETCH(int, twin);
    QFETCH(QString, kit);
    const QString kitDir = path(QStringLiteral("kit/"));
    // The missing row creates no directory at all; the others create it.
    if (kit != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(kitDir));
    // writeBytes gives the file no execute permission, unlike the recorders, which are written as
    // scripts.
    if (kit == QLatin1String("not executable"))
        QVERIFY(testing::writeBytes(kitDir + QStringLiteral("appletviewer"), "#!/bin/sh\n"));
    (twin == Msdk ? kitSettings().MSDKPath : kitSettings().JSDKPath) = kitDir;

    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    QString text;
    // The message box is answered Ok and its text copied into text.
    testing::answerModals({testing::messageBox(QMessageBox::Ok, &text)});
    click(dialog.get(), QStringLiteral("Command2"));
    // The kit's own words first, then why.
    QTRY_VERIFY_WITH_TIMEOUT(text.startsWith(QStringLiteral("53---File Not Found!\n\n")), Deadline);
    // The explanation names the full path where appletviewer was looked for in kit/.
    QVERIFY2(text.contains(QStringLiteral("has no appletviewer: ") + kitDir +
                           QStringLiteral("appletviewer is not an executable file")),
             qPrintable(text));
    // The note about the JDK appears for the Jdk dialog and for no other.
    QCOMPARE(text.contains(QStringLiteral("The JDK dropped appletviewer in version 11")),
             twin == Jsdk);
    // The error leaves the dialog open.
    QVERIFY(dialog->isVisible());
}

void TestAppletize::browserNotStarted_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("message");
    // In each expected message, PAGE is replaced below by the full path of Applet1.html.
    QTest::newRow("no browser set")
        << ""
        << "The browser could not be started: no browser is set in the Java environment.\n"
           "Command tried: PAGE";
    QTest::newRow("browser that does not exist")
        << "/nonexistent/browser"
        << "The browser could not be started.\nCommand tried: /nonexistent/browser PAGE";
}

void TestAppletize::browserNotStarted()
{
    QFETCH(QString, browser);
    QFETCH(QString, message);
    // Set once, outside the loop, so both dialogs see the same browser setting.
    kitSettings().Browser = browser;
    for (int twin : {Msdk, Jsdk}) {
        auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
        QString text;
        // Answered anew for each dialog, since each click opens its own message box.
        testing::answerModals({testing::messageBox(QMessageBox::Ok, &text)});
        click(dialog.get(), QStringLiteral("Command3"));
        QTRY_COMPARE_WITH_TIMEOUT(
            text,
            QString(message).replace(QLatin1String("PAGE"), path(QStringLiteral("Applet1.html"))),
            Deadline);
    }
}

void TestAppletize::exitSavesNothing_data()
{
    QTest::addColumn<int>("twin");
    QTest::newRow("Appletize") << int(Msdk);
    QTest::newRow("AppletizeJSDK") << int(Jsdk);
}

void TestAppletize::exitSavesNothing()
{
    QFETCH(int, twin);
    QVERIFY(testing::writeBytes(path(QStringLiteral("Applet1.html")), "<applet>\n"));
    auto dialog = openDialog(twin, document(QStringLiteral("Applet1.java")));
    // An unsaved edit that Exit must discard.
    pageBox(dialog.get())->setPlainText(QStringLiteral("changed"));
    click(dialog.get(), QStringLiteral("Command5"));
    QVERIFY(!dialog->isVisible());
    // Exit closes the dialog as rejected, not accepted.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // The page keeps its original bytes.
    QCOMPARE(testing::readBytes(path(QStringLiteral("Applet1.html"))), QByteArray("<applet>\n"));
}

// Creates the application and runs the slots in declaration order, feeding each test from its
// _data slot.
QTEST_MAIN(TestAppletize)
#include "tst_appletize.moc"
