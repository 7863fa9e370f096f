// SPDX-License-Identifier: MIT
// Where the run files go: a directory only this user can enter, in the
// runtime directory when that is usable, else in the cache directory, with
// one directory of its own for each running program. Nothing is ever written
// into a directory of another user.
#include "platform/associations.h"
#include "platform/paths.h"
#include "scopedenv.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using corvane::PrivateDirectory;

namespace {

// The result of lstat on a path; ok stays false when lstat fails.
struct Mode
{
    bool ok = false;
    mode_t permissions = 0;
    uid_t owner = 0;
    // Taken from lstat, so a symbolic link to a directory counts as no directory.
    bool realDirectory = false;
};

Mode modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Only the low twelve mode bits are kept: permissions plus setuid, setgid and sticky.
    return {true, mode_t(st.st_mode & 07777), st.st_uid, S_ISDIR(st.st_mode)};
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The uid of an ordinary account other than ours, for directories of another
// user (only root can hand a directory to someone else).
std::optional<uid_t> otherUser()
{
    // Only root can hand a directory to another user, so without root there is no other user and
    // the rows that need one are left out.
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd *pw = ::getpwnam("nobody");
    // A system without a "nobody" account also gives no other user.
    return pw ? std::optional<uid_t>(pw->pw_uid) : std::nullopt;
}

} // namespace

class tst_RunDirectory : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void existingDirectoryIsMadePrivate();
    void noPlaceAtAll();
    void instanceDirectoriesAreSwept();
    void instanceDirectoryLivesAsLongAsTheProgram();
    void installedCopyIsRecognised_data();
    void installedCopyIsRecognised();
};

// What the runtime directory is like, and where the run files go then:
// "runtime" or "cache".
void tst_RunDirectory::choice_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("usable") << "usable"
                            << "runtime";
    QTest::newRow("unset") << "unset"
                           << "cache";
    QTest::newRow("relative") << "relative"
                              << "cache";
    QTest::newRow("missing") << "missing"
                             << "cache";
    QTest::newRow("not a directory") << "file"
                                     << "cache";
    QTest::newRow("writable by others") << "world-writable"
                                        << "cache";
    QTest::newRow("corvane is a link elsewhere") << "corvane-link"
                                                 << "cache";
    QTest::newRow("corvane is a file") << "corvane-file"
                                       << "cache";
    // These rows exist only when otherUser() has a value, so choice() can dereference it without a
    // check.
    if (otherUser()) {
        QTest::newRow("owned by another user") << "other-owner"
                                               << "cache";
        QTest::newRow("corvane owned by another user") << "corvane-other-owner"
                                                       << "cache";
    } else {
        qInfo("Not root: the cases of another user's directories are left out.");
    }
}

void tst_RunDirectory::choice()
{
    QFETCH(QString, runtime);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString runtimeDir = root.filePath(QStringLiteral("runtime"));
    const QString cacheHome = root.filePath(QStringLiteral("cache/home"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // The absolute runtime path; the "unset" and "relative" rows replace it.
    QString given = runtimeDir;

    // Every row except "file" and "missing" starts from a private runtime directory, so each row
    // differs from "usable" in one thing only.
    if (runtime != QLatin1String("file") && runtime != QLatin1String("missing")) {
        QVERIFY(QDir().mkpath(runtimeDir));
        QVERIFY(setMode(runtimeDir, 0700));
    }
    if (runtime == QLatin1String("unset")) {
        given.clear();
    } else if (runtime == QLatin1String("relative")) {
        given = QStringLiteral("runtime");
    } else if (runtime == QLatin1String("file")) {
        QVERIFY(testing::writeBytes(runtimeDir, "not a directory\n"));
    } else if (runtime == QLatin1String("world-writable")) {
        QVERIFY(setMode(runtimeDir, 0777));
    } else if (runtime == QLatin1String("corvane-link")) {
        // The link points to a real directory elsewhere, and that directory must stay empty
        // afterwards.
        QVERIFY(QFile::link(elsewhere, runtimeDir + QStringLiteral("/corvane")));
    } else if (runtime == QLatin1String("corvane-file")) {
        QVERIFY(testing::writeBytes(runtimeDir + QStringLiteral("/corvane"), "x"));
    } else if (runtime == QLatin1String("other-owner")) {
        QCOMPARE(::chown(QFile::encodeName(runtimeDir).constData(), *otherUser(), -1), 0);
    } else if (runtime == QLatin1String("corvane-other-owner")) {
        const QString theirs = runtimeDir + QStringLiteral("/corvane");
        QVERIFY(QDir().mkpath(theirs));
        // The other user's directory is open to reading by others, and it must keep this mode.
        QVERIFY(setMode(theirs, 0755));
        QCOMPARE(::chown(QFile::encodeName(theirs).constData(), *otherUser(), -1), 0);
    }

    // In every row the result is the chosen base with "/corvane" appended.
    const PrivateDirectory chosen = corvane::chooseRunDirectory(given, cacheHome);
    QVERIFY2(chosen.ok(), qPrintable(chosen.error));
    const QString expectedPath = (expected == QLatin1String("runtime") ? runtimeDir : cacheHome) +
                                 QStringLiteral("/corvane");
    QCOMPARE(chosen.path, expectedPath);
    // Whichever base is chosen, the result is a real directory, not a link, with mode 0700 and
    // owned by the effective user.
    const Mode mode = modeOf(chosen.path);
    QVERIFY(mode.ok && mode.realDirectory);
    QCOMPARE(mode.permissions, mode_t(0700));
    QCOMPARE(mode.owner, ::geteuid());

    // What was passed over was left as it was.
    QVERIFY(QDir(elsewhere).isEmpty());
    // The other user's directory keeps its mode and nothing is written into it.
    if (runtime == QLatin1String("corvane-other-owner")) {
        QCOMPARE(modeOf(runtimeDir + QStringLiteral("/corvane")).permissions, mode_t(0755));
        QVERIFY(QDir(runtimeDir + QStringLiteral("/corvane")).isEmpty());
    }
    // Nothing is made in a runtime directory that belongs to another user.
    if (runtime == QLatin1String("other-owner"))
        QVERIFY(QDir(runtimeDir).isEmpty());
}

void tst_RunDirectory::existingDirectoryIsMadePrivate()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString own = root.filePath(QStringLiteral("corvane"));
    QVERIFY(QDir().mkpath(own));
    QVERIFY(setMode(own, 0755));
    QVERIFY(testing::writeBytes(own + QStringLiteral("/kept"), "x"));

    // The same root serves as both runtime and cache directory. The existing directory is kept
    // with its content and only tightened from 0755 to 0700.
    const PrivateDirectory chosen = corvane::chooseRunDirectory(root.path(), root.path());
    QVERIFY2(chosen.ok(), qPrintable(chosen.error));
    QCOMPARE(chosen.path, own);
    QCOMPARE(modeOf(own).permissions, mode_t(0700));
    QVERIFY(QFileInfo::exists(own + QStringLiteral("/kept")));
}

void tst_RunDirectory::noPlaceAtAll()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The cache "directory" is a file: nothing can be made below it.
    const QString cacheHome = root.filePath(QStringLiteral("cache"));
    QVERIFY(testing::writeBytes(cacheHome, "x"));

    // An unset runtime directory leaves only the cache. Since the cache path is a file, the result
    // is an error that names that path, and the file itself stays untouched.
    const PrivateDirectory chosen = corvane::chooseRunDirectory(QString(), cacheHome);
    QVERIFY(!chosen.ok());
    QVERIFY2(chosen.error.contains(cacheHome), qPrintable(chosen.error));
    QCOMPARE(testing::readBytes(cacheHome), QByteArray("x"));
}

void tst_RunDirectory::instanceDirectoriesAreSwept()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = root.filePath(QStringLiteral("corvane"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    // No process has this id (it is above any pid_max).
    const QString ended = base + QStringLiteral("/2147483646");
    // A directory with a live process id's name must be kept.
    const QString running = base + QStringLiteral("/1"); // init never ends
    const QString notOurs = base + QStringLiteral("/notes");
    // "outside" lies beside the base, not below it, and serves as the target of the link.
    for (const QString &dir : {ended, running, notOurs, outside})
        QVERIFY(testing::writeBytes(dir + QStringLiteral("/Temp"), "output\n"));
    // A link with a process id's name is never followed.
    QVERIFY(QFile::link(outside, base + QStringLiteral("/2147483645")));

    // Makes base/4242 with mode 0700 and sweeps its siblings: a process-id name with no live
    // process is removed, while a live id, a name that is not a number, and a link's target are
    // all kept.
    const PrivateDirectory made = corvane::makeInstanceDirectory(base, 4242);
    QVERIFY2(made.ok(), qPrintable(made.error));
    QCOMPARE(made.path, base + QStringLiteral("/4242"));
    QCOMPARE(modeOf(made.path).permissions, mode_t(0700));
    QVERIFY(!QFileInfo::exists(ended));
    QVERIFY(QFileInfo::exists(running + QStringLiteral("/Temp")));
    QVERIFY(QFileInfo::exists(notOurs + QStringLiteral("/Temp")));
    QCOMPARE(testing::readBytes(outside + QStringLiteral("/Temp")), QByteArray("output\n"));
}

// Two programs running at once each get a directory of their own, and each
// takes its directory away when it ends.
void tst_RunDirectory::instanceDirectoryLivesAsLongAsTheProgram()
{
    // Runs this same test binary again with the argument that main() hands to holdRunDirectory.
    const auto start = [](QProcess &p) {
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-run-directory")});
    };
    QProcess first;
    QProcess second;
    start(first);
    start(second);
    // On a 30-second timeout the path is empty, and the comparisons that follow fail.
    const auto pathOf = [](QProcess &p) {
        // The child prints its directory, then waits for a line on its input.
        if (!p.waitForReadyRead(30000))
            return QString();
        return QString::fromUtf8(p.readLine()).trimmed();
    };
    const QString one = pathOf(first);
    const QString two = pathOf(second);
    // The children inherit this process's environment, so their base is taken from the same
    // XDG_RUNTIME_DIR.
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/corvane");
    QCOMPARE(QFileInfo(one).absolutePath(), base);
    QCOMPARE(QFileInfo(two).absolutePath(), base);
    QVERIFY(one != two);
    QCOMPARE(modeOf(one).permissions, mode_t(0700));
    QVERIFY(QFileInfo::exists(one + QStringLiteral("/Temp")));
    QVERIFY(QFileInfo::exists(two + QStringLiteral("/Temp")));

    // The newline makes the child's fgets return, so it exits with code 0. Its directory must be
    // gone at that point, while the second child's directory is still there.
    first.write("\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(one));
    QVERIFY(QFileInfo::exists(two + QStringLiteral("/Temp")));
    second.write("\n");
    second.closeWriteChannel();
    QVERIFY(second.waitForFinished(30000));
    QVERIFY(!QFileInfo::exists(two));
}

// An application directory inside an install tree (share/ beside libexec/
// holding the desktop entry) is an installed copy: it is known to the
// desktop through that tree and registers nothing for the user.
void tst_RunDirectory::installedCopyIsRecognised_data()
{
    // Whether the desktop entry sits under share/applications beside libexec/.
    QTest::addColumn<bool>("desktopEntryInstalled");
    QTest::newRow("install tree") << true;
    QTest::newRow("build directory") << false;
}

void tst_RunDirectory::installedCopyIsRecognised()
{
    QFETCH(bool, desktopEntryInstalled);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    // The application directory is prefix/libexec/corvane, and the share directory looked for is
    // prefix/share.
    const QString appDir = prefix.filePath(QStringLiteral("libexec/corvane"));
    QVERIFY(QDir().mkpath(appDir));
    const QString share = prefix.filePath(QStringLiteral("share"));
    if (desktopEntryInstalled) {
        QVERIFY(testing::writeBytes(share + QStringLiteral("/applications/Tolvex.desktop"),
                                    "[Desktop Entry]\n"));
    }
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The home variables point into a fresh directory and are restored when the function returns.
    const testing::ScopedEnv data("XDG_DATA_HOME",
                                  QFile::encodeName(home.filePath(QStringLiteral("data"))));
    const testing::ScopedEnv config("XDG_CONFIG_HOME",
                                    QFile::encodeName(home.filePath(QStringLiteral("config"))));

    // The share directory is returned only when it holds the desktop entry; otherwise the result
    // is empty.
    QCOMPARE(corvane::installedDataDirectory(appDir), desktopEntryInstalled ? share : QString());
    corvane::writeFileAssociations(appDir);
    const QString userEntry = home.filePath(QStringLiteral("data/applications/Tolvex.desktop"));
    // An installed copy writes neither the user's desktop entry nor mimeapps.list; a build
    // directory writes both.
    QCOMPARE(QFileInfo::exists(userEntry), !desktopEntryInstalled);
    QCOMPARE(QFileInfo::exists(home.filePath(QStringLiteral("config/mimeapps.list"))),
             !desktopEntryInstalled);
}

namespace {

// The child of instanceDirectoryLivesAsLongAsTheProgram.
int holdRunDirectory(int argc, char *argv[])
{
    // Exit codes: 1 when the directory or its Temp file cannot be made, 2 when stdin closes
    // without a line, and 0 once a line arrives.
    QCoreApplication app(argc, argv);
    const PrivateDirectory dir = corvane::instanceRunDirectory();
    if (!dir.ok() || !testing::writeBytes(dir.path + QStringLiteral("/Temp"), "output\n"))
        return 1;
    std::printf("%s\n", QFile::encodeName(dir.path).constData());
    // stdout to a pipe is fully buffered, and the parent waits for this line before it goes on, so
    // it is flushed at once.
    std::fflush(stdout);
    // The parent sends only "\n", which fits easily into this buffer.
    char line[8];
    return std::fgets(line, sizeof line, stdin) ? 0 : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // The child argument is checked before any QCoreApplication exists, so one binary serves both
    // as the test and as its child.
    if (argc > 1 && qstrcmp(argv[1], "--hold-run-directory") == 0)
        return holdRunDirectory(argc, argv);
    QCoreApplication app(argc, argv);
    tst_RunDirectory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundirectory.moc"
