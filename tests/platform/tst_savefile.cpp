// SPDX-License-Identifier: MIT
#include "platform/fsfixtures.h"
#include "platform/savefile.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using corvane::ReadResult;
using corvane::readWholeFile;
using corvane::saveToFile;

using testing::readBytes;
using testing::writeBytes;

namespace {

// The test program doubles as a helper that saves as a second, unprivileged
// user: --save-as-nobody PATH CONTENT prints what saveToFile returned.
const char SaveAsNobodyArg[] = "--save-as-nobody";
// The uid the --save-as-nobody helper drops to, and the owner the tests give files to so that the
// saving user does not own them; the number is used directly, without looking up an account.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// The result of ::stat is not checked, so a path that cannot be stat'ed yields an all-zero struct:
// inode 0, size 0 and file type 0 rather than an error.
struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// True only when chown succeeded; giving a file to another uid needs root, which is why its
// callers skip unless the effective uid is 0.
bool setOwner(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Gives the inode a second name; with two links the save has to write in place, so tests use this
// to reach that path and then check that both names still share one inode.
bool hardLink(const QString &existing, const QString &newName)
{
    return ::link(QFile::encodeName(existing).constData(),
                  QFile::encodeName(newName).constData()) == 0;
}

// Files and directories under dir, hidden ones included.
QStringList entriesOf(const QString &dir)
{
    // Sorted by name, so it can be compared with a fixed expected list; a folder that does not
    // exist yields an empty list, so an empty expectation also holds when the save never created
    // the folder.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads XDG_CACHE_HOME at each call, so it follows the environment in force when a test checks
// that no safety copy was left behind.
QString safetyCopyDir()
{
    return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/20211796");
}

// Supplementary groups and the gid are dropped before the uid, because once the uid is
// unprivileged the process may no longer change its groups. Exit code 2 marks a failed drop; after
// any save the code is 0 and the save's outcome goes only to stdout, empty when it succeeded.
int saveAsNobody(const QString &path, const QByteArray &content)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)
        return 2;
    std::fputs(saveToFile(path, content).toUtf8().constData(), stdout);
    return 0;
}

// Keeps the permission, setuid, setgid and sticky bits and returns -1 when stat fails, so a
// missing file never equals a mode such as 0640.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// Makes writes beyond `bytes` fail with EFBIG for as long as it lives: a
// failing disk that even root cannot write past.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first, because a write past RLIMIT_FSIZE otherwise raises that signal and
    // ends the process; with it ignored the write just fails with EFBIG. Only the soft limit is
    // lowered and the hard limit is kept, so the destructor may raise it again; m_active is false
    // when setrlimit refuses.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit is lifted before the old handler comes back, so no write can cross the limit while
    // SIGXFSZ still has its earlier action.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Tests check this before relying on the limit, since a refused setrlimit would let the save
    // succeed.
    bool isActive() const { return m_active; }

private:
    // Both soft and hard limit as they were before the constructor, restored whole by the
    // destructor.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class tst_SaveFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesContent_data();
    void writesContent();
    void keepsPermissions_data();
    void keepsPermissions();
    void writesThroughSymlink();
    void failedWriteKeepsOldFile();
    void unusablePath_data();
    void unusablePath();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void keepsOwnerAndGroup_data();
    void keepsOwnerAndGroup();
    void hardLinksStayJoined();
    void asSecondUser_data();
    void asSecondUser();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void refusesTargetsThatAreNotRegularFiles_data();
    void refusesTargetsThatAreNotRegularFiles();

private:
    // Replaced in init, which destroys the previous QTemporaryDir and with it that test's folder,
    // so no file of one test reaches the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SaveFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_SaveFile::writesContent_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("bytes");
    // A null old means no file is made before the save; "empty content" uses a null QByteArray as
    // the new bytes, which writesContent does not test for null.
    QTest::newRow("new file") << QByteArray() << QByteArray("line\r\n");
    QTest::newRow("longer replaces shorter") << QByteArray("ab") << QByteArray("abcdef\r\n");
    QTest::newRow("shorter replaces longer") << QByteArray(100000, 'x') << QByteArray("y");
    QTest::newRow("empty content") << QByteArray("old") << QByteArray();
    QTest::newRow("binary bytes") << QByteArray("old") << QByteArray("\0\xff\r\n\x80", 5);
}

void tst_SaveFile::writesContent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(QStringLiteral("file.txt"));
    // isNull, not isEmpty, tells "no file yet" from a file with empty content.
    if (!old.isNull())
        QVERIFY(writeBytes(path, old));
    QCOMPARE(saveToFile(path, bytes), QString());
    QCOMPARE(readBytes(path), bytes);
    // Listing hidden files too shows that no temporary or copy file stayed beside the target.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("file.txt")});
}

void tst_SaveFile::keepsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0755") << 0755;
}

void tst_SaveFile::keepsPermissions()
{
    QFETCH(int, mode);
    const QString path = m_dir->filePath(QStringLiteral("script.sh"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(setMode(path, mode));
    QCOMPARE(saveToFile(path, "new"), QString());
    QCOMPARE(readBytes(path), QByteArray("new"));
    // modeOf keeps all twelve mode bits, so the save must neither lose permissions nor add special
    // bits.
    QCOMPARE(modeOf(path), mode);
}

void tst_SaveFile::writesThroughSymlink()
{
    const QString target = m_dir->filePath(QStringLiteral("target.txt"));
    const QString link = m_dir->filePath(QStringLiteral("link.txt"));
    QVERIFY(writeBytes(target, "old"));
    QVERIFY(QFile::link(target, link));
    QCOMPARE(saveToFile(link, "new"), QString());
    // The link must still be a symlink: the save wrote to target instead of putting a regular file
    // in the link's place.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("new"));
}

void tst_SaveFile::failedWriteKeepsOldFile()
{
    const QString path = m_dir->filePath(QStringLiteral("doc.java"));
    const QByteArray old = "class A {}\r\n";
    QVERIFY(writeBytes(path, old));
    QVERIFY(setMode(path, 0640));
    QString error;
    {
        // 4096 bytes is far below the 256 KB written, so the save fails partway; the limit applies
        // only inside this block, after the old file was written and before the checks read files.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        error = saveToFile(path, QByteArray(256 * 1024, 'x'));
    }
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(modeOf(path), 0640);
    // No half-written temporary file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("doc.java")});
}

void tst_SaveFile::unusablePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("parent is a regular file") << "parent-file";
    QTest::newRow("path is a directory") << "directory";
    QTest::newRow("missing directory") << "missing-dir";
    QTest::newRow("empty path") << "empty";
}

void tst_SaveFile::unusablePath()
{
    QFETCH(QString, kind);
    // Stays empty for the "empty" row, as no branch below matches it.
    QString path;
    if (kind == QLatin1String("parent-file")) {
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("plain")), "keep"));
        path = m_dir->filePath(QStringLiteral("plain/file.txt"));
    } else if (kind == QLatin1String("directory")) {
        path = m_dir->filePath(QStringLiteral("dir"));
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("missing-dir")) {
        path = m_dir->filePath(QStringLiteral("nowhere/file.txt"));
    }
    const QString error = saveToFile(path, "content");
    QVERIFY(!error.isEmpty());
    // An empty path is contained in any text, so the name check is only made for a real path.
    if (!path.isEmpty())
        QVERIFY2(error.contains(path), qPrintable(error));
    if (kind == QLatin1String("parent-file"))
        QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("plain"))), QByteArray("keep"));
    // The refused save must leave the directory a directory.
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(path).isDir());
}

void tst_SaveFile::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("linked");
    QTest::newRow("100 bytes") << 100 << false;
    QTest::newRow("10 KB") << 10 * 1024 << false;
    QTest::newRow("100 KB") << 100 * 1024 << false;
    // A second link makes the save write in place; 100 bytes would fit in
    // the block the old text already has.
    QTest::newRow("10 KB in place") << 10 * 1024 << true;
    QTest::newRow("100 KB in place") << 100 * 1024 << true;
}

// Small saves used to stay in a buffer that was flushed only while the
// replace was committed, and a failing flush was not noticed.
void tst_SaveFile::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, linked);
    // After fill the disk has no room left, so the save's writes fail, which the error is checked
    // for as "No space left on device".
    testing::FullDisk disk;
    if (!disk.isMounted())
        QSKIP("mounting a small tmpfs is refused here (needs root)");
    const QString path = disk.filePath(QStringLiteral("doc.java"));
    const QString link = disk.filePath(QStringLiteral("link.java"));
    const QByteArray old = "class A {}\r\n";
    QVERIFY(writeBytes(path, old));
    QVERIFY(setMode(path, 0640));
    if (linked)
        QVERIFY(hardLink(path, link));
    QVERIFY(disk.fill());

    const QString error = saveToFile(path, QByteArray(size, 'x'));
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
    // The path must be named exactly once in the message, not repeated by nested reasons.
    QCOMPARE(error.count(path), 1);
    QCOMPARE(readBytes(path), old);
    QCOMPARE(modeOf(path), 0640);
    // Exactly the filler and the target (and the link) may be on the disk, so no temporary file or
    // copy stayed there after the failure.
    QStringList expected{testing::FullDisk::fillerName(), QStringLiteral("doc.java")};
    if (linked) {
        QCOMPARE(readBytes(link), old);
        // Same inode for both names: the failed in-place save did not split the link.
        QCOMPARE(statOf(link).st_ino, statOf(path).st_ino);
        expected << QStringLiteral("link.java");
    }
    QCOMPARE(entriesOf(disk.path()), expected);
    // No safety copy may remain in the cache folder, or the folder does not exist.
    QCOMPARE(entriesOf(safetyCopyDir()), QStringList());
}
void tst_SaveFile::keepsOwnerAndGroup_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    // The second row keeps the effective uid, root here because of the skip below, and changes
    // only the group.
    QTest::newRow("another owner") << uint(Nobody) << uint(NoGroup);
    QTest::newRow("another group") << uint(::geteuid()) << uint(NoGroup);
}

// Root can give the new file back to its owner, so the replace keeps it.
void tst_SaveFile::keepsOwnerAndGroup()
{
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString path = m_dir->filePath(QStringLiteral("shared.java"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(setOwner(path, uid, gid));
    QVERIFY(setMode(path, 0640));
    QCOMPARE(saveToFile(path, "new"), QString());
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(uint(statOf(path).st_uid), uid);
    QCOMPARE(uint(statOf(path).st_gid), gid);
    QCOMPARE(modeOf(path), 0640);
}

void tst_SaveFile::hardLinksStayJoined()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    const QString other = m_dir->filePath(QStringLiteral("b.java"));
    QVERIFY(writeBytes(path, QByteArray(5000, 'o')));
    // An uncommon mode, so keeping it cannot happen by chance through a default umask.
    QVERIFY(setMode(path, 0604));
    QVERIFY(hardLink(path, other));
    const ino_t inode = statOf(path).st_ino;

    // 5000 bytes become 7, so the file must shrink in place, and then 20000, so it grows past its
    // first size; both saves go to the same inode.
    for (const QByteArray &bytes : {QByteArray("shorter"), QByteArray(20000, 'l')}) {
        QCOMPARE(saveToFile(path, bytes), QString());
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(readBytes(other), bytes);
        // An unchanged inode on both names shows the text was written into the file rather than a
        // new file being renamed over the path, which would split the names.
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(statOf(other).st_ino, inode);
        QCOMPARE(modeOf(path), 0604);
    }
    // The safety copy is gone once the save succeeded.
    QCOMPARE(entriesOf(m_dir->path()),
             QStringList({QStringLiteral("a.java"), QStringLiteral("b.java")}));
    QCOMPARE(entriesOf(safetyCopyDir()), QStringList());
}

void tst_SaveFile::asSecondUser_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("errorPart"); // empty: the save succeeds
    // Nobody owns the file but cannot create files in the root-owned 0755 folder, so the save has
    // to write in place; rows with exists false leave owner and mode unused.
    QTest::newRow("own file in a read-only folder") << "ro" << true << uint(Nobody) << 0644 << "";
    QTest::newRow("new file in a read-only folder")
        << "ro" << false << 0u << 0 << "the folder %1 is not writable";
    // A root-owned 0666 file is writable by nobody, who cannot give a new file back to root, so
    // this save also writes in place.
    QTest::newRow("another owner's writable file") << "open" << true << 0u << 0666 << "";
    // A root-owned 0644 file in that folder is neither writable nor replaceable, so the system's
    // refusal text comes back.
    QTest::newRow("another owner's read-only file")
        << "ro" << true << 0u << 0644 << "Permission denied";
}

// An unprivileged user cannot create files in a folder it may not write,
// nor give a file to another owner: such files are written in place.
void tst_SaveFile::asSecondUser()
{
    QFETCH(QString, folder);
    QFETCH(bool, exists);
    QFETCH(uint, owner);
    QFETCH(int, mode);
    QFETCH(QString, errorPart);
    if (::geteuid() != 0)
        QSKIP("acting as a second user needs root");

    // Under /tmp, so the second user can reach it.
    QTemporaryDir base(QStringLiteral("/tmp/corvane-users-XXXXXX"));
    QVERIFY(base.isValid());
    const QString dir = base.filePath(folder);
    const QString cache = base.filePath(QStringLiteral("cache"));
    // The second user's own data folder, for the records of its saves.
    const QString data = base.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(dir) && QDir().mkpath(cache) && QDir().mkpath(data));
    // QTemporaryDir makes its folder private to its owner; 0755 lets the second user enter it.
    QVERIFY(setMode(base.path(), 0755));
    // The "ro" folder is root-owned with 0755, so the second user may enter it but not create
    // files there; "open" allows both.
    QVERIFY(setMode(dir, folder == QLatin1String("ro") ? 0755 : 0777));
    // Cache and data are world-writable so that the helper, running as nobody, can make its own
    // folders inside them.
    QVERIFY(setMode(cache, 0777));
    QVERIFY(setMode(data, 0777));
    const QString path = dir + QStringLiteral("/doc.java");
    ino_t inode = 0;
    if (exists) {
        QVERIFY(writeBytes(path, "old text"));
        // A root-owned file keeps group 0; a file given to nobody gets NoGroup.
        QVERIFY(setOwner(path, owner, owner == 0 ? 0 : NoGroup));
        QVERIFY(setMode(path, mode));
        // Kept to show afterwards that the save reused the same inode.
        inode = statOf(path).st_ino;
    }

    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the helper's cache and data folders into base, so its safety copies and records land
    // where the end of the test looks for leftovers.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QLatin1String(SaveAsNobodyArg), path, QStringLiteral("new text")});
    QVERIFY(helper.waitForFinished(60000));
    // Exit code 0 means the helper did drop to the second user; the save's own result is only in
    // its output.
    QCOMPARE(helper.exitCode(), 0);
    const QString error = QString::fromUtf8(helper.readAllStandardOutput());

    if (errorPart.isEmpty()) {
        QCOMPARE(error, QString());
        QCOMPARE(readBytes(path), QByteArray("new text"));
        // Same inode, owner and mode: the file was written in place, not replaced by one the
        // second user would own.
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(uint(statOf(path).st_uid), owner);
        QCOMPARE(modeOf(path), mode);
    } else {
        // A "%1" in the expected text is filled with the folder, as in the row for a new file in a
        // read-only folder.
        const QString part =
            errorPart.contains(QLatin1String("%1")) ? errorPart.arg(dir) : errorPart;
        QVERIFY2(error.contains(part), qPrintable(error));
        QCOMPARE(error.count(path), 1);
        QCOMPARE(readBytes(path), exists ? QByteArray("old text") : QByteArray());
        QCOMPARE(QFileInfo::exists(path), exists);
    }
    // The folder holds the target or nothing at all: no temporary or copy file was left, whatever
    // the outcome.
    QCOMPARE(entriesOf(dir), exists ? QStringList{QStringLiteral("doc.java")} : QStringList());
    // Neither the helper's safety-copy folder nor its record folder may hold anything after it
    // finished.
    QCOMPARE(entriesOf(cache + QStringLiteral("/20211796")), QStringList());
    QCOMPARE(entriesOf(data + QStringLiteral("/20211796/interrupted-saves")), QStringList());
}

void tst_SaveFile::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<ReadResult>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Failed and missing reads are expected to leave the output buffer as it was, which this
    // marker shows.
    const QByteArray untouched = "untouched";
    QTest::newRow("regular file") << "file" << qint64(-1) << ReadResult::Ok << QByteArray("content")
                                  << "";
    QTest::newRow("empty file") << "empty" << qint64(-1) << ReadResult::Ok << QByteArray() << "";
    // 7 is the length of "content", so a file of exactly maxSize bytes is read, while 6 fails with
    // a size reason; -1 is passed in every row not about size.
    QTest::newRow("exactly the limit")
        << "file" << qint64(7) << ReadResult::Ok << QByteArray("content") << "";
    QTest::newRow("over the limit")
        << "file" << qint64(6) << ReadResult::Failed << untouched << "Larger than 6 bytes";
    QTest::newRow("missing") << "missing" << qint64(-1) << ReadResult::Missing << untouched << "";
    // A path below a regular file counts as missing, not as a failure.
    QTest::newRow("below a regular file")
        << "below-file" << qint64(-1) << ReadResult::Missing << untouched << "";
    // A FIFO with no writer would make a plain open for reading wait; the expected result is a
    // quick refusal.
    QTest::newRow("FIFO without writer")
        << "fifo" << qint64(-1) << ReadResult::Failed << untouched << "Not a regular file";
    QTest::newRow("/dev/zero") << "zero" << qint64(-1) << ReadResult::Failed << untouched
                               << "Not a regular file";
    QTest::newRow("link to /dev/zero")
        << "zero-link" << qint64(-1) << ReadResult::Failed << untouched << "Not a regular file";
    QTest::newRow("directory") << "dir" << qint64(-1) << ReadResult::Failed << untouched
                               << "Not a regular file";
}

// FIFOs and devices used to block the reader, or fill memory until abort.
void tst_SaveFile::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(qint64, maxSize);
    QFETCH(ReadResult, result);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString path = m_dir->filePath(QStringLiteral("input"));
    if (kind == QLatin1String("file"))
        QVERIFY(writeBytes(path, "content"));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeBytes(path, QByteArray()));
    else if (kind == QLatin1String("below-file"))
        QVERIFY(writeBytes(std::exchange(path, path + QStringLiteral("/inside")), "x"));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(testing::makeFifo(path));
    else if (kind == QLatin1String("zero"))
        path = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("zero-link"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("dir"))
        QVERIFY(QDir().mkpath(path));

    // Both outputs are preset, so the checks tell whether readWholeFile wrote them; why must stay
    // "unset" in rows with no reason.
    QByteArray read = "untouched";
    QString why = QStringLiteral("unset");
    ReadResult got;
    {
        // Lives only around the one call that could block on a FIFO or a device.
        testing::HangGuard guard;
        got = readWholeFile(path, &read, &why, maxSize);
    }
    QCOMPARE(got, result);
    QCOMPARE(read, bytes);
    QCOMPARE(why, reason.isEmpty() ? QStringLiteral("unset") : reason);
}

void tst_SaveFile::refusesTargetsThatAreNotRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the save goes ahead
    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file";
    QTest::newRow("link to a FIFO") << "fifo-link"
                                    << "it is not a regular file";
    QTest::newRow("null device") << "device"
                                 << "it is not a regular file";
    // A directory is refused with the system's own text rather than the not-a-regular-file reason.
    QTest::newRow("directory") << "dir"
                               << "Is a directory";
    // An empty reason lets the save go ahead: regular files, links to them and missing paths are
    // written.
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a regular file") << "file-link"
                                            << "";
    QTest::newRow("missing") << "missing"
                             << "";
}

// A FIFO or a device used to be replaced by an empty regular file.
void tst_SaveFile::refusesTargetsThatAreNotRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(QStringLiteral("Project1.vjp"));
    const QString node = m_dir->filePath(QStringLiteral("node"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(testing::makeFifo(path));
    } else if (kind == QLatin1String("fifo-link")) {
        QVERIFY(testing::makeFifo(node));
        QVERIFY(QFile::link(node, path));
    } else if (kind == QLatin1String("device")) {
        // A null device of our own: a failing save must not touch /dev/null.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("file")) {
        QVERIFY(writeBytes(path, "old"));
    } else if (kind == QLatin1String("file-link")) {
        QVERIFY(writeBytes(node, "old"));
        QVERIFY(QFile::link(node, path));
    }
    // Taken before the save, so a refused save is seen to add or remove no entry at all.
    const QStringList before = entriesOf(m_dir->path());
    // File type before the save; for a missing path this is 0.
    const mode_t type = statOf(path).st_mode & S_IFMT;

    QString error;
    {
        testing::HangGuard guard;
        // saveTargetRefusal is asked before the save, since for accepted kinds the save then
        // changes the file; its answer must match whether a refusal is expected.
        QCOMPARE(corvane::saveTargetRefusal(path).isEmpty(), reason.isEmpty());
        error = saveToFile(path, "a.java\r\n");
    }
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
        QCOMPARE(readBytes(path), QByteArray("a.java\r\n"));
        // Returns early because the checks below are about refused targets; a missing path has now
        // been created by the save.
        return;
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(error.count(path), 1);
    // The save returns the refusal text unchanged.
    QCOMPARE(corvane::saveTargetRefusal(path), error);
    // The FIFO, device or directory still has its own file type and was not replaced by a regular
    // file.
    QCOMPARE(statOf(path).st_mode & S_IFMT, type);
    QCOMPARE(entriesOf(m_dir->path()), before);
}

int main(int argc, char **argv)
{
    // The helper mode is checked before QCoreApplication and the test runner start, so a second
    // process only saves and prints; any other arguments go to QTest.
    if (argc == 4 && qstrcmp(argv[1], SaveAsNobodyArg) == 0)
        return saveAsNobody(QFile::decodeName(argv[2]), QByteArray(argv[3]));
    QCoreApplication app(argc, argv);
    tst_SaveFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savefile.moc"
