// SPDX-License-Identifier: MIT
// Corvane installed as a Linux user gets it: `cmake --install` into a prefix
// (and with DESTDIR) gives the programs in libexec/corvane with links from
// bin, and the desktop files, each accepted by its own validator. The
// installed IDE, run by a second, unprivileged user from a read-only install
// tree, compiles a source with the real JDK through its windows, shows the
// output in Results, and writes nothing under the prefix: no registration,
// no run files beside the programs.
#include "platform/desktop/privatedisplay.h"
#include "platform/desktop/x11windows.h"
#include "testfiles.h"
#include "testwait.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::readBytes;
using testing::writeBytes;

namespace {

// Four times the shared wait. It bounds each cmake install, each tool run and every QTRY wait on
// the IDE's windows, which all take longer than an ordinary wait.
constexpr int Long = 4 * testing::WaitMs;

// The outcome of one finished child process: whether it succeeded, and what it printed.
struct Run
{
    // True only when the program started, ended within the timeout, did not crash and returned 0.
    bool ok = false;
    QString output;
};

// Runs program to its end; ok when it ended with status 0. The output is both
// streams, for the failure message.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = Long)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Merging stderr into stdout keeps the two streams in the order they were written, so one read
    // gives the whole story for a failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Run r;
    // waitForFinished is false both on timeout and when the program never started, so either case
    // leaves ok false without a separate check.
    r.ok =
        p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.output = QString::fromUtf8(p.readAll());
    // A program that could not start prints nothing. In that case QProcess's error text, such as a
    // missing program, stands in so the failure message is never blank.
    if (r.output.isEmpty() && !r.ok)
        r.output = p.errorString();
    return r;
}

QString buildDir()
{
    // Empty when the variable is unset; initTestCase stops the whole test in that case.
    return qEnvironmentVariable("CORVANE_BUILD_DIR");
}

// Installs the build into prefix, under destdir when one is given.
Run install(const QString &prefix, const QString &destdir = {})
{
    // DESTDIR goes only into the cmake child's environment. cmake --install puts it in front of
    // every installed path, so prefix /usr with stage lands under stage/usr.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!destdir.isEmpty())
        env.insert(QStringLiteral("DESTDIR"), destdir);
    return run(QStringLiteral("cmake"),
               {QStringLiteral("--install"), buildDir(), QStringLiteral("--prefix"), prefix}, env);
}

// Every entry under dir with what a write would change.
QMap<QString, QString> treeState(const QString &dir)
{
    QMap<QString, QString> state;
    // Hidden and System make dotfiles and special files count as well. NoDotAndDotDot keeps "."
    // and ".." out of the map.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st
        {
        };
        // lstat records a link itself rather than its target. An entry that vanishes between
        // listing and lstat is simply left out.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // The value is octal mode, size, mtime seconds.nanoseconds and inode, for example "100755
        // 4096 1700000000.5 123". Writing a file in place changes mtime or size, replacing it
        // changes the inode, and a chmod changes the mode.
        state.insert(path, QStringLiteral("%1 %2 %3.%4 %5")
                               .arg(st.st_mode, 0, 8)
                               .arg(qlonglong(st.st_size))
                               .arg(qlonglong(st.st_mtim.tv_sec))
                               .arg(qlonglong(st.st_mtim.tv_nsec))
                               .arg(qlonglong(st.st_ino)));
    }
    return state;
}

// The value of key in a file of "key=value" lines.
QString valueOf(const QString &file, const QString &key)
{
    // The first line that begins with key followed by "=" wins. For example,
    // "Exec=/usr/bin/quorlit" with key Exec gives "/usr/bin/quorlit".
    const QStringList lines = QString::fromUtf8(readBytes(file)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    // A missing key yields "<no Exec>" rather than an empty string, so a failing QCOMPARE names
    // the absent key.
    return QStringLiteral("<no %1>").arg(key);
}

// The text of the CLIPBOARD selection, asked for as any X client asks,
// with CurrentTime (a toolkit's own request carries the last time its
// connection saw, which an owner may rightly refuse as too old).
QString clipboardText()
{
    // This is a connection of its own to DISPLAY, apart from Qt's, and it is closed before
    // returning.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    // The 1x1 window is never mapped. It only serves as the requestor that the selection owner
    // writes the text onto.
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "CORVANE_TEST_CLIPBOARD", False);
    // This asks the CLIPBOARD owner to convert to UTF8_STRING into the property on the window. The
    // answer comes back as a SelectionNotify event.
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    // Flushing sends the request to the server now, before polling for the reply.
    XFlush(display);
    QString text;
    QElapsedTimer clock;
    clock.start();
    // The loop polls for up to 5 s. XCheckTypedWindowEvent never blocks, so each miss sleeps 20 ms
    // in qWait, which also keeps this process's event loop running.
    while (!clock.hasExpired(5000)) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            QTest::qWait(20);
            continue;
        }
        // A property of None means the owner refused, or nobody owns CLIPBOARD; the result is then
        // empty text.
        if (event.xselection.property == None)
            break;
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        // The length is counted in 32-bit units, so 1 << 24 allows up to 64 MiB. Delete=True
        // removes the property after reading. With format 8, items is the byte count.
        if (XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            data) {
            text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(items));
            XFree(data);
        }
        // The first SelectionNotify ends the wait whether or not data came. A timeout also returns
        // empty text.
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

QString findTool(const char *name)
{
    // Empty when no executable of that name is on PATH.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

class tst_Install : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_prefix;    // installed with --prefix, and run from
    QString m_stage;     // DESTDIR of an install with the prefix /usr
    // install_manifest.txt only lists the last install run from the build directory. initTestCase
    // therefore reads it right after the m_prefix install, before any later install overwrites it.
    QStringList m_files; // install_manifest.txt of the install into m_prefix

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void installedFilesNameThePrefix_data();
    void installedFilesNameThePrefix();
    void iconSizes();
    void validators_data();
    void validators();
    // QtTest runs slots in declaration order. This test makes m_prefix read-only, so the ones
    // after it must undo that.
    void secondUserCompilesFromReadOnlyTree();
    // Runs after the read-only test, so it first gives the owner back write access before removing
    // the files.
    void uninstallTakesEverything();
    // Runs last. Its own install rewrites install_manifest.txt for a different prefix, which
    // m_files, read in initTestCase, never sees.
    void readmeUninstallTakesEverythingAndNothingElse();
};

void tst_Install::initTestCase()
{
    QVERIFY2(!buildDir().isEmpty(), "CORVANE_BUILD_DIR names the build to install");
    QVERIFY(m_root.isValid());
    // Another user must reach the install tree and the working files.
    QVERIFY(QFile::setPermissions(
        m_root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                           QFileDevice::ExeOther));
    // Neither directory exists yet; cmake --install creates them.
    m_prefix = m_root.filePath(QStringLiteral("prefix"));
    m_stage = m_root.filePath(QStringLiteral("stage"));

    // The staged install runs first, so the manifest left in the build directory is that of the
    // install into m_prefix.
    const Run staged = install(QStringLiteral("/usr"), m_stage);
    QVERIFY2(staged.ok, qPrintable(staged.output));
    const Run installed = install(m_prefix);
    QVERIFY2(installed.ok, qPrintable(installed.output));
    // One absolute path per line. SkipEmptyParts drops the empty piece after the final newline.
    m_files = QString::fromUtf8(readBytes(buildDir() + QStringLiteral("/install_manifest.txt")))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!m_files.isEmpty());
}

// Each installed entry, in both installs: a program, a link (and where it
// points) or a file.
void tst_Install::layout_data()
{
    // kind is "program", "file", or "-> " followed by the exact relative text the link must hold.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    const QList<std::pair<const char *, const char *>> entries = {
        {"libexec/corvane/corvane", "program"},
        {"libexec/corvane/quorlit", "program"},
        {"libexec/corvane/mulvane", "program"},
        {"libexec/corvane/tarnwell", "program"},
        {"bin/corvane", "-> ../libexec/corvane/corvane"},
        {"bin/quorlit", "-> ../libexec/corvane/quorlit"},
        {"share/applications/Tolvex.desktop", "file"},
        {"share/applications/TolvexProject.desktop", "file"},
        {"share/icons/hicolor/scalable/apps/corvane.svg", "file"},
        {"share/icons/hicolor/48x48/apps/corvane.png", "file"},
        {"share/metainfo/org.corvane.Corvane.metainfo.xml", "file"},
        {"share/mime/packages/corvane-vjp.xml", "file"},
        {"share/dbus-1/services/Quorlib.Quorlit.service", "file"},
        {"share/man/man1/corvane.1.gz", "file"},
        {"share/man/man1/quorlit.1.gz", "file"},
        {"share/doc/corvane/copyright", "file"},
        {"share/doc/corvane/changelog.gz", "file"},
    };
    // Each entry gives two rows, such as "prefix: bin/corvane" and "DESTDIR: bin/corvane", one for
    // each install tree.
    for (const auto &[path, kind] : entries) {
        QTest::addRow("prefix: %s", path) << "prefix" << QString::fromLatin1(path) << kind;
        QTest::addRow("DESTDIR: %s", path) << "stage" << QString::fromLatin1(path) << kind;
    }
}

void tst_Install::layout()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, kind);
    // The DESTDIR tree holds the /usr prefix inside it, so bin/corvane is looked for at
    // m_stage/usr/bin/corvane.
    const QString top =
        root == QLatin1String("prefix") ? m_prefix : m_stage + QStringLiteral("/usr");
    const QFileInfo entry(top + QLatin1Char('/') + path);
    if (kind.startsWith(QLatin1String("-> "))) {
        QVERIFY2(entry.isSymLink(), qPrintable(entry.filePath()));
        // One byte is kept back and the buffer starts zeroed, because readlink does not terminate
        // what it writes.
        char target[4096] = {};
        const ssize_t n =
            ::readlink(QFile::encodeName(entry.filePath()).constData(), target, sizeof target - 1);
        // readlink returns -1 on failure, which gives an empty array so the comparison fails
        // visibly. mid(3) strips "-> ", leaving for example "../libexec/corvane/corvane".
        QCOMPARE(QByteArray(target, n > 0 ? int(n) : 0), kind.mid(3).toUtf8());
        QVERIFY(entry.isExecutable()); // the link resolves
        return;
    }
    // QFileInfo::isFile follows links, so isSymLink is also checked to reject a link that points
    // at a file.
    QVERIFY2(entry.isFile() && !entry.isSymLink(), qPrintable(entry.filePath()));
    QVERIFY(entry.size() > 0);
    // Programs must carry the execute bit, and data files must not.
    QCOMPARE(entry.isExecutable(), kind == QLatin1String("program"));
    // The program must be a binary beginning with the ELF magic, not a script.
    if (kind == QLatin1String("program"))
        QVERIFY(readBytes(entry.filePath())
                    .startsWith("\x7f"
                                "ELF"));
}

// The files that start programs name the prefix they were installed under.
void tst_Install::installedFilesNameThePrefix_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("installedAs");
    QTest::newRow("prefix") << "prefix" << m_prefix;
    // For the staged install the expected text is plain /usr. DESTDIR must not leak into what the
    // installed files say.
    QTest::newRow("DESTDIR, prefix /usr") << "stage"
                                          << "/usr";
}

void tst_Install::installedFilesNameThePrefix()
{
    QFETCH(QString, root);
    QFETCH(QString, installedAs);
    const QString top =
        root == QLatin1String("prefix") ? m_prefix : m_stage + QStringLiteral("/usr");
    const QString share = top + QStringLiteral("/share");
    // valueOf finds the Exec line; for the prefix install that is m_prefix/bin/quorlit.
    QCOMPARE(valueOf(share + QStringLiteral("/dbus-1/services/Quorlib.Quorlit.service"),
                     QStringLiteral("Exec")),
             installedAs + QStringLiteral("/bin/quorlit"));
    // The whole file is compared byte for byte, so no other key or line may appear.
    QCOMPARE(readBytes(share + QStringLiteral("/dbus-1/services/Quorlib.Quorlit.service")),
             QByteArray("[D-BUS Service]\nName=Quorlib.Quorlit\nExec=") + installedAs.toUtf8() +
                 "/bin/quorlit\n");
    // %f is the desktop entry field code for one file argument. The project entry puts /p before
    // it.
    QCOMPARE(
        valueOf(share + QStringLiteral("/applications/Tolvex.desktop"), QStringLiteral("Exec")),
        installedAs + QStringLiteral("/bin/corvane %f"));
    QCOMPARE(valueOf(share + QStringLiteral("/applications/TolvexProject.desktop"),
                     QStringLiteral("Exec")),
             installedAs + QStringLiteral("/bin/corvane /p %f"));
    // The manual page says where the activation file of this install is.
    const Run page = run(QStringLiteral("gzip"),
                         {QStringLiteral("-dc"), share + QStringLiteral("/man/man1/quorlit.1.gz")});
    QVERIFY2(page.ok, qPrintable(page.output));
    QVERIFY(page.output.contains(installedAs + QStringLiteral("/share/dbus-1/services/")));
}

// Only the prefix install is checked. Each size must load, be exactly square at that size and have
// an alpha channel.
void tst_Install::iconSizes()
{
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString png =
            m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/corvane.png").arg(size);
        const QImage image(png);
        QVERIFY2(!image.isNull(), qPrintable(png));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
    }
}

void tst_Install::validators_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    const QString share = m_prefix + QStringLiteral("/share/");
    QTest::newRow("desktop entry")
        << "desktop-file-validate"
        << QStringList{share + QStringLiteral("applications/Tolvex.desktop")};
    QTest::newRow("project desktop entry")
        << "desktop-file-validate"
        << QStringList{share + QStringLiteral("applications/TolvexProject.desktop")};
    QTest::newRow("AppStream metadata")
        << "appstreamcli"
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       share + QStringLiteral("metainfo/org.corvane.Corvane.metainfo.xml")};
    // The pages come from the staged tree. sh -c gets "sh" as $0 and the page path as $1, and the
    // quoted "$1" keeps that path one word.
    for (const char *page : {"corvane", "quorlit"}) {
        // man's own warnings about the page, its formatted text thrown away.
        QTest::addRow("manual page %s(1)", page)
            << "man"
            << QStringList{
                   QStringLiteral("-c"),
                   QStringLiteral("man --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" >/dev/null"),
                   QStringLiteral("sh"),
                   m_stage +
                       QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(QLatin1String(page))};
    }
    // No arguments here: validators builds its own database directory for this row.
    QTest::newRow("MIME package") << "update-mime-database" << QStringList{};
}

void tst_Install::validators()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    // For man, only the presence of man is checked here; /bin/sh runs the script below.
    const QString program = findTool(tool.toLatin1().constData());
    QVERIFY2(
        !program.isEmpty(),
        qPrintable(tool + QStringLiteral(" is not installed: sh scripts/deps.sh installs it")));

    if (tool == QLatin1String("update-mime-database")) {
        // The database built from the installed package knows *.vjp.
        QTemporaryDir mime;
        QVERIFY(mime.isValid());
        // update-mime-database reads the package files from packages/ inside the directory it is
        // given.
        QVERIFY(QDir().mkpath(mime.filePath(QStringLiteral("packages"))));
        QVERIFY(QFile::copy(m_prefix + QStringLiteral("/share/mime/packages/corvane-vjp.xml"),
                            mime.filePath(QStringLiteral("packages/corvane-vjp.xml"))));
        const Run built = run(program, {mime.path()});
        QVERIFY2(built.ok, qPrintable(built.output));
        QVERIFY(QFileInfo::exists(mime.filePath(QStringLiteral("application/x-vjp.xml"))));
        // globs2 lines take the form weight:type:glob, so this matches whatever weight was
        // written.
        QVERIFY(readBytes(mime.filePath(QStringLiteral("globs2")))
                    .contains(":application/x-vjp:*.vjp"));
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed locale and page width make man's messages and line breaking independent of the
    // machine running the test.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    const Run checked =
        run(tool == QLatin1String("man") ? QStringLiteral("/bin/sh") : program, arguments, env);
    QVERIFY2(checked.ok, qPrintable(checked.output));
    // These two tools report problems on output even with status 0, so their output must also be
    // empty. For appstreamcli, only the status counts.
    if (tool == QLatin1String("desktop-file-validate") || tool == QLatin1String("man"))
        QVERIFY2(checked.output.trimmed().isEmpty(), qPrintable(checked.output));
}

void tst_Install::secondUserCompilesFromReadOnlyTree()
{
    // Switching to another uid with setpriv and chowning the tree both need root.
    if (::geteuid() != 0)
        QSKIP("Running the installed IDE as a second user needs root (CI runs as root).");
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        QSKIP("There is no unprivileged user \"nobody\" to run the IDE as.");
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const QString javac = findTool("javac");
    if (javac.isEmpty())
        QSKIP("No JDK (javac) is installed.");
    // Unlike javac, a missing tool here fails the test instead of skipping it.
    for (const char *tool : {"xterm", "xdotool", "setpriv", "dbus-run-session"})
        QVERIFY2(!findTool(tool).isEmpty(), tool);
    QVERIFY2(corvane::desktop::displayAvailable(), "no X display");

    // The user's own world: home, XDG directories, the settings that turn on
    // the JDK menu (its tools found on the PATH), and the source.
    const QString user = m_root.filePath(QStringLiteral("user"));
    const QString work = user + QStringLiteral("/work");
    const QString runtime = user + QStringLiteral("/runtime");
    for (const QString &dir :
         QStringList{user + QStringLiteral("/home"), user + QStringLiteral("/data"),
                     user + QStringLiteral("/cache"), work, runtime})
        QVERIFY(QDir().mkpath(dir));
    QVERIFY(
        writeBytes(user + QStringLiteral("/config/20211796/settings.ini"),
                   "[MSDKSel]\nMSDKSel=False\n[JSDKSel]\nJSDKSel=True\n[JSDKPath]\nJSDKPath=\n"));
    QVERIFY(writeBytes(work + QStringLiteral("/Hello.java"),
                       "public class Hello {\n"
                       "    public static void main(String[] args) {\n"
                       "        System.out.println(\"Hello\");\n"
                       "    }\n"
                       "}\n"));
    // The tree is written as root first and then handed to nobody, so the IDE can write its
    // settings, class file and run files.
    QVERIFY(run(QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(uid).arg(gid), user})
                .ok);
    // The runtime directory must be owner-only, as session services expect of XDG_RUNTIME_DIR.
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    // Write bits are removed from every entry, so the tree is read-only for the second user.
    QVERIFY(
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), m_prefix}).ok);
    // The snapshot is taken after the chmod, so the mode change itself does not count as a write.
    const QMap<QString, QString> before = treeState(m_prefix);

    // The list becomes the IDE's entire environment through env -i. Nothing of root's environment
    // reaches it beyond DISPLAY and the sanitizer options.
    QStringList env = {
        QStringLiteral("HOME=") + user + QStringLiteral("/home"),
        QStringLiteral("XDG_CONFIG_HOME=") + user + QStringLiteral("/config"),
        QStringLiteral("XDG_DATA_HOME=") + user + QStringLiteral("/data"),
        QStringLiteral("XDG_CACHE_HOME=") + user + QStringLiteral("/cache"),
        QStringLiteral("XDG_RUNTIME_DIR=") + runtime,
        // The session bus finds the installed activation file here.
        QStringLiteral("XDG_DATA_DIRS=") + m_prefix +
            QStringLiteral("/share:/usr/local/share:/usr/share"),
        QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY"),
        QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
        QStringLiteral("LANG=C.UTF-8"),
    };
    // A sanitized build keeps its sanitizer settings under the second user.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            env << QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
    }
    QProcess ide;
    ide.setWorkingDirectory(work);
    // The IDE's own output appears in the test log.
    ide.setProcessChannelMode(QProcess::ForwardedChannels);
    // The chain is: setpriv drops to nobody with no extra groups, env -i clears the environment,
    // dbus-run-session starts a private session bus, and the IDE is started through its bin link
    // with the source as argument.
    ide.start(QStringLiteral("setpriv"),
              QStringList{QStringLiteral("--reuid=%1").arg(uid),
                          QStringLiteral("--regid=%1").arg(gid), QStringLiteral("--clear-groups"),
                          QStringLiteral("--"), QStringLiteral("env"), QStringLiteral("-i")} +
                  env +
                  QStringList{QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                              m_prefix + QStringLiteral("/bin/corvane"),
                              work + QStringLiteral("/Hello.java")});
    QVERIFY(ide.waitForStarted());
    // Stays 0 until the main window is found, so the guard only signals a process whose pid is
    // known.
    qint64 idePid = 0;
    // On any exit from the test, the guard sends SIGTERM to the IDE, waits 30 s, then kills the
    // dbus-run-session process and waits again.
    const auto stopIde = qScopeGuard([&] {
        if (idePid > 0)
            ::kill(pid_t(idePid), SIGTERM);
        if (!ide.waitForFinished(30000))
            ide.kill();
        ide.waitForFinished(10000);
    });

    namespace desktop = corvane::desktop;
    desktop::WindowId main = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (main = desktop::findWindowByTitle(QStringLiteral("Corvane - Untitled Project"))) != 0,
        Long);
    // The pid comes from the window, so it is the IDE's own, not that of the dbus-run-session
    // process QProcess started.
    idePid = desktop::windowProcessId(main);
    QVERIFY(idePid > 0);

    // Shown windows of the IDE, menus included.
    const auto shownWindows = [&] {
        // xdotool prints one window id per line. No match prints nothing, which counts as 0
        // whatever the status.
        const Run found = run(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--pid"), QString::number(idePid)});
        return found.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    };
    const auto keys = [](const QString &sequence) {
        // --clearmodifiers keeps any modifier still held from changing the keys sent.
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), sequence})
            .ok;
    };
    // Run > JSDK > Compile Class, with the keyboard, each menu waited for.
    QTRY_VERIFY_WITH_TIMEOUT(desktop::activateWindow(main), Long);
    // Keys go to the focused window, so focus must be on the main window before typing.
    QTRY_COMPARE_WITH_TIMEOUT(desktop::focusedWindow(), main, Long);
    const int shown = shownWindows();
    // Opening the Run menu shows one more window. Right opens the JSDK submenu, which shows a
    // second.
    QVERIFY(keys(QStringLiteral("alt+r")));
    QTRY_VERIFY_WITH_TIMEOUT(shownWindows() > shown, Long);
    QVERIFY(keys(QStringLiteral("Right")));
    QTRY_VERIFY_WITH_TIMEOUT(shownWindows() > shown + 1, Long);
    // Return activates the submenu's highlighted first entry.
    QVERIFY(keys(QStringLiteral("Return")));
    desktop::WindowId dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = desktop::findWindowByTitle(QStringLiteral("JavaJVC -   Compile"))) != 0, Long);
    QTRY_VERIFY_WITH_TIMEOUT(shownWindows() == shown + 1, Long); // the dialog, not the menus
    // "Compile" sits at the dialog's bottom left.
    QVERIFY(run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                 QString::number(dialog), QStringLiteral("62"), QStringLiteral("286"),
                 QStringLiteral("click"), QStringLiteral("1")})
                .ok);

    // The class file appears beside the source in the IDE's working directory once compilation
    // ends.
    const QString classFile = work + QStringLiteral("/Hello.class");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(classFile), Long);
    desktop::WindowId results = 0;
    QTRY_VERIFY_WITH_TIMEOUT((results = desktop::findWindowByTitle(QStringLiteral("Results"))) != 0,
                             Long);

    // The output went to the user's own run directory, not beside the programs.
    const QString runDir = runtime + QStringLiteral("/corvane/") + QString::number(idePid);
    // Temp holds the compiler output and Temp.status its exit status, here 0.
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(runDir + QStringLiteral("/Temp")).contains("[wrote"), Long);
    QCOMPARE(readBytes(runDir + QStringLiteral("/Temp.status")), QByteArray("0\n"));
    struct stat st
    {
    };
    // The run directory must belong to the second user and be owner-only.
    QCOMPARE(::stat(QFile::encodeName(runDir).constData(), &st), 0);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_mode & 0777, 0700u);

    // Results shows that output: its text, copied as a user copies it.
    QTRY_VERIFY_WITH_TIMEOUT(desktop::activateWindow(results), Long);
    // A click into the text gives it the keyboard.
    QVERIFY(run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                 QString::number(results), QStringLiteral("200"), QStringLiteral("120"),
                 QStringLiteral("click"), QStringLiteral("1")})
                .ok);
    QString copied;
    // Keys and clipboard read are retried together until the copy shows the line, since focus and
    // clipboard ownership can lag behind the keys.
    QTRY_VERIFY_WITH_TIMEOUT(
        keys(QStringLiteral("ctrl+a")) && keys(QStringLiteral("ctrl+c")) &&
            (copied = clipboardText()).contains(QLatin1String("[wrote Hello.class]")),
        Long);
    QVERIFY(copied.contains(QLatin1String("[parsing started")));
    QVERIFY2(copied.contains(QLatin1String("exit status 0")), qPrintable(copied));

    // The IDE ends as a user ends it, and takes its run directory with it.
    QVERIFY(desktop::closeWindow(results));
    QVERIFY(desktop::closeWindow(main));
    // dbus-run-session ends once the IDE it started has ended.
    QVERIFY(ide.waitForFinished(Long));
    // Reset so the guard does not signal a pid that the system may have reused. The guard still
    // waits on the process.
    idePid = 0;
    QVERIFY(!QFileInfo::exists(runDir));

    // Nothing was written under the prefix, and the user needed no
    // registration of the server or the file types.
    QCOMPARE(treeState(m_prefix), before);
    // No per-user D-Bus service file, desktop entry or MIME association was needed.
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/data/dbus-1")));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/data/applications")));
    QVERIFY(!QFileInfo::exists(user + QStringLiteral("/config/mimeapps.list")));
}

// The README's uninstall command, as written there but for sudo, on an
// install whose prefix holds a blank: it took "<root>/un" and a relative
// "installed/..." for two names, removed a file of the user's and left the
// install in place.
void tst_Install::readmeUninstallTakesEverythingAndNothingElse()
{
    // CORVANE_SOURCE_DIR names the source tree holding the README.
    QString readme = QString::fromUtf8(
        readBytes(qEnvironmentVariable("CORVANE_SOURCE_DIR") + QStringLiteral("/README.md")));
    // Joining lines lets the regex match a command that the README wraps across lines.
    readme.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Captures the text between "sudo " and the closing backquote, ending in
    // build/install_manifest.txt. sudo itself is left out.
    const QRegularExpression quoted(QStringLiteral("`sudo ([^`]*build/install_manifest\\.txt)`"));
    const QRegularExpressionMatch match = quoted.match(readme);
    QVERIFY2(match.hasMatch(), "the README names no uninstall command");
    // simplified collapses the blank runs left where lines were joined.
    QString command = match.captured(1).simplified();

    // The blank in the prefix is what splits an unquoted path into "<root>/un" and
    // "installed/...".
    const QString prefix = m_root.filePath(QStringLiteral("un installed"));
    const Run installed = install(prefix);
    QVERIFY2(installed.ok, qPrintable(installed.output));
    const QString manifest = buildDir() + QStringLiteral("/install_manifest.txt");
    const QStringList files =
        QString::fromUtf8(readBytes(manifest)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!files.isEmpty());
    // The new install rewrote the manifest, so every line must now be under the blank-holding
    // prefix.
    for (const QString &file : files)
        QVERIFY2(file.startsWith(prefix + QLatin1Char('/')), qPrintable(file));
    // Named like the first word of the split path, beside the prefix.
    const QString bystander = m_root.filePath(QStringLiteral("un"));
    QVERIFY(writeBytes(bystander, "the user's own file\n"));

    // The relative manifest path becomes the absolute one in single quotes, so sh reads it as one
    // word.
    command.replace(QStringLiteral("build/install_manifest.txt"),
                    QLatin1Char('\'') + manifest + QLatin1Char('\''));
    QProcess sh;
    // Relative words in the command resolve in m_root, where the bystander lies.
    sh.setWorkingDirectory(m_root.path());
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    QVERIFY(sh.waitForFinished(Long));
    QVERIFY2(sh.exitCode() == 0, qPrintable(command + u'\n' + QString::fromUtf8(sh.readAll())));

    // The bystander file must survive the uninstall.
    QVERIFY(QFileInfo::exists(bystander));
    // Only files are counted; empty directories may stay behind.
    QDirIterator left(prefix, QDir::Files | QDir::System | QDir::Hidden,
                      QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
}

void tst_Install::uninstallTakesEverything()
{
    QVERIFY(
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_prefix}).ok);
    // m_files lists the m_prefix install as read in initTestCase. QFile::remove fails on a missing
    // file, so every entry must still exist.
    for (const QString &file : std::as_const(m_files))
        QVERIFY2(QFile::remove(file), qPrintable(file));
    // Any file left under the prefix is one the manifest did not list.
    QDirIterator left(m_prefix, QDir::Files | QDir::System | QDir::Hidden,
                      QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
}

int main(int argc, char *argv[])
{
    // The IDE runs as another user on this test's own display, which takes
    // clients of every local user.
    PrivateDisplay display;
    QApplication app(argc, argv);
    tst_Install test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_install.moc"
