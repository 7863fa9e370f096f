// SPDX-License-Identifier: MIT
// The server's file methods on real files, byte for byte.

#include "runtimeerror.h"
#include "servertests.h"
#include "textfile.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorlit;

// Test object that drives TextFileSaver, TextFileSaveAppend and TextFileOpener against real files
// in a fresh temporary directory. Its checks compare raw bytes on disk, not decoded text.
class tst_QuorlitTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void saverWritesTextAndOneLineEnd_data();
    void saverWritesTextAndOneLineEnd();
    void saveReplacesAndAppendAdds();
    void openerReturnsWholeFile_data();
    void openerReturnsWholeFile();
    void loadAndSaveKeepEveryByte_data();
    void loadAndSaveKeepEveryByte();
    void appendKeepsTheFileForm();
    void openerCreatesMissingFileEmpty();
    void newFileGetsUsualPermissions();
    void saveThroughSymlinkKeepsLink();
    void failures_data();
    void failures();
    void unreadableFileFails();
    void failedSaveLeavesOldFile();
    void failedAppendTakesBackItsPart();
    void fullDiskFailsAndKeepsOldBytes_data();
    void fullDiskFailsAndKeepsOldBytes();
    void appendBeyondLatin1MakesWholeFileUtf8_data();
    void appendBeyondLatin1MakesWholeFileUtf8();
    void fileTooLargeToSendIsRefusedUnread();

private:
    // Gives the absolute path of `name` inside the current test's temporary directory.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes);
    QByteArray read(const QString &name) const;

    // Replaced in every init(), so each test function starts with an empty directory. The
    // QTemporaryDir it replaces removes the previous one when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

} // namespace

// Runs before each test function and each data row, so files left by one row never affect the
// next.
void tst_QuorlitTextFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the fixture bytes directly with QFile, so the code under test only ever sees input it did
// not write itself. A QVERIFY failure here returns only from this helper, but QtTest has already
// recorded it.
void tst_QuorlitTextFile::write(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never passes as matching an empty expectation.
QByteArray tst_QuorlitTextFile::read(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return "(unreadable)";
    return file.readAll();
}

// Rows show that the saver writes the text as UTF-8 and appends CR LF unless the text already ends
// in CR LF or LF. A lone trailing CR still gets a CR LF after it.
void tst_QuorlitTextFile::saverWritesTextAndOneLineEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("letters") << "abc" << QByteArray("abc\r\n");
    QTest::newRow("empty") << "" << QByteArray("\r\n");
    QTest::newRow("ends with CR LF") << "abc\r\n" << QByteArray("abc\r\n");
    QTest::newRow("ends with LF") << "a\nb\n" << QByteArray("a\nb\n");
    QTest::newRow("ends with CR") << "abc\r" << QByteArray("abc\r\r\n");
    QTest::newRow("accent as UTF-8") << "caf\u00e9" << QByteArray("caf\xc3\xa9\r\n");
    QTest::newRow("euro as UTF-8") << "\u20ac" << QByteArray("\xe2\x82\xac\r\n");
    // The explicit length of 3 keeps the NUL in the QString, and the expected array has an
    // explicit length of 5 so the NUL is compared too.
    QTest::newRow("NUL kept") << QString::fromUtf16(u"a\0b", 3) << QByteArray("a\0b\r\n", 5);
}

void tst_QuorlitTextFile::saverWritesTextAndOneLineEnd()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TextFileSaver(path(QStringLiteral("f.txt")), text);
    QCOMPARE(read(QStringLiteral("f.txt")), bytes);
}

// Saving the same text twice must replace the file rather than add to it, while each append adds
// its text plus a line end.
void tst_QuorlitTextFile::saveReplacesAndAppendAdds()
{
    const QString file = path(QStringLiteral("f.txt"));
    TextFileSaver(file, QStringLiteral("abc"));
    TextFileSaver(file, QStringLiteral("abc"));
    QCOMPARE(read(QStringLiteral("f.txt")), QByteArray("abc\r\n"));
    TextFileSaveAppend(file, QStringLiteral("d"));
    QCOMPARE(read(QStringLiteral("f.txt")), QByteArray("abc\r\nd\r\n"));
    // Appending always adds its line end, also after one.
    TextFileSaveAppend(file, QStringLiteral("e\r\n"));
    QCOMPARE(read(QStringLiteral("f.txt")), QByteArray("abc\r\nd\r\ne\r\n\r\n"));
    // Appending to a file that does not exist creates it, with the same CR LF ending.
    TextFileSaveAppend(path(QStringLiteral("new.txt")), QStringLiteral("x"));
    QCOMPARE(read(QStringLiteral("new.txt")), QByteArray("x\r\n"));
}

// Rows show that the opener returns the file's characters unchanged, line ends included. Valid
// UTF-8 is decoded as UTF-8, and anything else is taken byte for byte as Latin-1.
void tst_QuorlitTextFile::openerReturnsWholeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("line ends kept") << QByteArray("a\r\nb\nc\r\r\n") << "a\r\nb\nc\r\r\n";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << "caf\u00e9 \u20ac";
    QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\n") << "caf\u00e9\r\n";
    // These bytes are not valid UTF-8, so every byte becomes one character of the same value,
    // including the lone lead byte before '('.
    QTest::newRow("invalid UTF-8 byte by byte")
        << QByteArray("\xff\xfe\xc3(") << "\u00ff\u00fe\u00c3(";
    // The byte order mark is kept as a U+FEFF character at the front of the text rather than
    // stripped.
    QTest::newRow("byte order mark kept")
        << QByteArray("\xef\xbb\xbfhi") << QChar(0xfeff) + QString(QStringLiteral("hi"));
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("empty") << QByteArray() << "";
    // The 14-byte line repeated 75000 times gives 1,050,000 bytes, enough to check that a whole
    // file above one megabyte is returned.
    const QByteArray big = QByteArray("line of text\r\n").repeated(75000);
    QTest::newRow("1 MB") << big << QString::fromLatin1(big);
}

void tst_QuorlitTextFile::openerReturnsWholeFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    write(QStringLiteral("f.txt"), bytes);
    QCOMPARE(TextFileOpener(path(QStringLiteral("f.txt"))), text);
}

// Every row ends in a line end, so the saver adds none and a load followed by a save must
// reproduce the bytes exactly. This includes Latin-1 files, which must stay Latin-1 and not be
// re-encoded as UTF-8.
void tst_QuorlitTextFile::loadAndSaveKeepEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("CR LF") << QByteArray("class A {}\r\n");
    QTest::newRow("LF") << QByteArray("class A {}\n");
    QTest::newRow("UTF-8 within Latin-1 range") << QByteArray("caf\xc3\xa9\n");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9 na\xefve\r\n");
    QTest::newRow("Latin-1 that looks half UTF-8") << QByteArray("\xc3\xa9 \xe9\n");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfx\n");
    // All 256 byte values in order, followed by LF, so no byte value can be changed by the round
    // trip.
    QTest::newRow("every byte") << [] {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        all.append('\n');
        return all;
    }();
}

void tst_QuorlitTextFile::loadAndSaveKeepEveryByte()
{
    QFETCH(QByteArray, bytes);
    write(QStringLiteral("f.txt"), bytes);
    const QString file = path(QStringLiteral("f.txt"));
    TextFileSaver(file, TextFileOpener(file));
    QCOMPARE(read(QStringLiteral("f.txt")), bytes);
    // Saving what was loaded again and again does not grow the file.
    TextFileSaver(file, TextFileOpener(file));
    QCOMPARE(read(QStringLiteral("f.txt")), bytes);
}

// Appending must use the encoding the file already has: Latin-1 text gets Latin-1 bytes, and UTF-8
// text gets UTF-8 bytes.
void tst_QuorlitTextFile::appendKeepsTheFileForm()
{
    write(QStringLiteral("latin.txt"), "caf\xe9\r\n");
    TextFileSaveAppend(path(QStringLiteral("latin.txt")), QStringLiteral("\u00e9t\u00e9"));
    QCOMPARE(read(QStringLiteral("latin.txt")), QByteArray("caf\xe9\r\n\xe9t\xe9\r\n"));

    write(QStringLiteral("utf8.txt"), "caf\xc3\xa9\r\n");
    TextFileSaveAppend(path(QStringLiteral("utf8.txt")), QStringLiteral("\u00e9"));
    QCOMPARE(read(QStringLiteral("utf8.txt")), QByteArray("caf\xc3\xa9\r\n\xc3\xa9\r\n"));

    // A character beyond Latin-1 can only be written as UTF-8.
    write(QStringLiteral("latin2.txt"), "\xe9\n");
    // This is a full save, not an append, so the old Latin-1 content is replaced and the euro sign
    // forces UTF-8.
    TextFileSaver(path(QStringLiteral("latin2.txt")), QStringLiteral("\u20ac"));
    QCOMPARE(read(QStringLiteral("latin2.txt")), QByteArray("\xe2\x82\xac\r\n"));
}

// Opening a missing file returns empty text and leaves an empty file behind.
void tst_QuorlitTextFile::openerCreatesMissingFileEmpty()
{
    const QString file = path(QStringLiteral("missing.txt"));
    QCOMPARE(TextFileOpener(file), QString());
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(QFileInfo(file).size(), 0);
}

// The umask is fixed at 022 so the expected mode is predictable. It is restored before any
// comparison, because a failing QCOMPARE returns at once and would otherwise leave the process
// umask changed.
void tst_QuorlitTextFile::newFileGetsUsualPermissions()
{
    const mode_t old = ::umask(022);
    TextFileSaver(path(QStringLiteral("saved.txt")), QStringLiteral("x"));
    TextFileSaveAppend(path(QStringLiteral("appended.txt")), QStringLiteral("x"));
    TextFileOpener(path(QStringLiteral("opened.txt")));
    ::umask(old);
    const auto usual = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther;
    // Only the nine owner, group and other rwx bits are compared. Qt's extra "user" permission
    // flags are masked off.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &name : {QStringLiteral("saved.txt"), QStringLiteral("appended.txt"),
                                QStringLiteral("opened.txt")})
        QCOMPARE(QFileInfo(path(name)).permissions() & mask, usual);
}

// Saving through a symbolic link must write into the target and keep the link as a link, not
// replace it with a regular file.
void tst_QuorlitTextFile::saveThroughSymlinkKeepsLink()
{
    write(QStringLiteral("target.txt"), "old\n");
    QVERIFY(QFile::link(path(QStringLiteral("target.txt")), path(QStringLiteral("link.txt"))));
    TextFileSaver(path(QStringLiteral("link.txt")), QStringLiteral("new"));
    QVERIFY(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    QCOMPARE(read(QStringLiteral("target.txt")), QByteArray("new\r\n"));
}

// Builds 15 rows, the 5 bad paths below for each of the 3 methods, with the error code each must
// raise.
void tst_QuorlitTextFile::failures_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("error");

    const struct
    {
        const char *row;
        const char *path;
        int error;
    } paths[] = {
        {"directory", "dir", PathFileAccessError},
        {"missing directory", "nodir/f.txt", PathNotFound},
        {"file as directory", "plain.txt/f.txt", PathNotFound},
        {"FIFO", "fifo", PathFileAccessError},
        {"empty path", "", PathFileAccessError},
    };
    for (const char *method : {"TextFileSaver", "TextFileSaveAppend", "TextFileOpener"}) {
        for (const auto &p : paths)
            QTest::addRow("%s %s", method, p.row) << method << p.path << p.error;
    }
}

// The fixtures are made here, not in the data function, because init() gives every row a fresh
// directory.
void tst_QuorlitTextFile::failures()
{
    QFETCH(QString, method);
    QFETCH(QString, relativePath);
    QFETCH(int, error);

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dir")));
    write(QStringLiteral("plain.txt"), "plain\n");
    // The FIFO is created with mkfifo, since Qt cannot make one. It stands for a path that exists
    // but is not a regular file.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    // QDir::System is needed for the listing to include the FIFO, so the snapshot covers every
    // entry the call could add or remove.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System);

    // The "empty path" row passes a null QString rather than the directory path with nothing
    // appended.
    const QString file = relativePath.isEmpty() ? QString() : path(relativePath);
    const QString text = QStringLiteral("text");
    const int got = errorOf([&] {
        if (method == u"TextFileSaver")
            TextFileSaver(file, text);
        else if (method == u"TextFileSaveAppend")
            TextFileSaveAppend(file, text);
        else
            TextFileOpener(file);
    });
    QCOMPARE(got, error);

    // Nothing appeared, nothing changed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System), before);
    QVERIFY(QDir(path(QStringLiteral("dir"))).isEmpty());
    QCOMPARE(read(QStringLiteral("plain.txt")), QByteArray("plain\n"));
}

// Covers a file without read permission and a directory without write permission. Root bypasses
// both, so the test is skipped there.
void tst_QuorlitTextFile::unreadableFileFails()
{
    if (::geteuid() == 0)
        QSKIP("root reads and writes every file");
    write(QStringLiteral("secret.txt"), "secret\n");
    // Clearing every permission bit makes the file unreadable and unwritable to its owner.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("secret.txt")), QFileDevice::Permissions()));
    QCOMPARE(errorOf([&] { TextFileOpener(path(QStringLiteral("secret.txt"))); }),
             int(PathFileAccessError));
    QCOMPARE(errorOf([&] {
                 TextFileSaveAppend(path(QStringLiteral("secret.txt")), QStringLiteral("x"));
             }),
             int(PathFileAccessError));

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
    // Read and execute only: the directory can be listed and entered, but no file can be created
    // in it.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QCOMPARE(
        errorOf([&] { TextFileSaver(path(QStringLiteral("locked/f.txt")), QStringLiteral("x")); }),
        int(PathFileAccessError));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("locked/f.txt"))));
}

namespace {

// Limits the size of files that this process may write, for one scope.
class FileSizeLimit
{
public:
    // Lowers the soft limit on the size of files this process may write, keeping the hard limit.
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error instead of
    // killing the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores both the old limit and the old handler even when setting the limit failed, since
    // both were saved before any change.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    // Tests must check this flag, because without it a failed setrlimit would let the large write
    // succeed and the test would prove nothing.
    bool m_active = false;
};

} // namespace

// Uses a 4096-byte size limit so the 100000-character save fails partway. After the failure, the
// file must still hold its old bytes and no leftover file may remain, hidden files included.
void tst_QuorlitTextFile::failedSaveLeavesOldFile()
{
    write(QStringLiteral("f.txt"), "old\r\n");
    const QString big(100000, u'x');
    int got = 0;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        got = errorOf([&] { TextFileSaver(path(QStringLiteral("f.txt")), big); });
    }
    // Either code is accepted here, and the printed number shows which code came instead when
    // neither does.
    QVERIFY2(got == DeviceIoError || got == DiskFull, qPrintable(QString::number(got)));
    QCOMPARE(read(QStringLiteral("f.txt")), QByteArray("old\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("f.txt")});
}

// The append writes past the 4096-byte limit and fails, and the bytes it managed to add must be
// cut off again so the file is back to "old\r\n".
void tst_QuorlitTextFile::failedAppendTakesBackItsPart()
{
    write(QStringLiteral("f.txt"), "old\r\n");
    const QString big(100000, u'x');
    int got = 0;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        got = errorOf([&] { TextFileSaveAppend(path(QStringLiteral("f.txt")), big); });
    }
    QVERIFY2(got == DeviceIoError || got == DiskFull, qPrintable(QString::number(got)));
    QCOMPARE(read(QStringLiteral("f.txt")), QByteArray("old\r\n"));
}

namespace {

// A small tmpfs of its own, mounted for one test.
class SmallFileSystem
{
public:
    // Mounts a 64 KB tmpfs over `dir`. This needs privileges, so a failure is recorded with its
    // errno text, which is taken at once before another call can change errno.
    explicit SmallFileSystem(const QString &dir) : m_dir(QFile::encodeName(dir))
    {
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    // MNT_DETACH unmounts lazily, so teardown does not fail if something still holds the mount
    // open.
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QByteArray m_dir;
    bool m_mounted = false;
    QString m_error;
};

// Writes `path` until the file system has no room left; true when it got full.
bool fillUp(const QString &path)
{
    // Unbuffered so each 4096-byte block reaches the file system at once, and the short write that
    // shows it is full is seen in this loop.
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    // 1024 blocks make 4 MB, far more than the 64 KB file system holds. Running out of the loop
    // therefore means it never got full, and the function reports false.
    for (int i = 0; i < 1024; ++i) {
        if (filler.write(block) != block.size())
            return true;
    }
    return false;
}

} // namespace

// Saves of 100 bytes, 10 KB and 100 KB, plus two appends, all attempted on a full file system.
void tst_QuorlitTextFile::fullDiskFailsAndKeepsOldBytes_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("text");

    for (const qsizetype size : {100, 10 * 1024, 100 * 1024}) {
        QTest::addRow("TextFileSaver %lld bytes", qlonglong(size))
            << "TextFileSaver" << QByteArray("old\r\n") << QString(size, u'x');
    }
    // A smaller addition would fit in the page that the file already holds.
    QTest::newRow("TextFileSaveAppend 10 KB")
        << "TextFileSaveAppend" << QByteArray("old\r\n") << QString(10 * 1024, u'x');
    // Appending the euro sign to a Latin-1 file rewrites the whole file as UTF-8, so even a
    // three-byte addition needs new space.
    QTest::newRow("append that makes a Latin-1 file UTF-8")
        << "TextFileSaveAppend" << QByteArray("caf\xe9\r\n") << "\u20ac";
}

// Fills the small file system completely, then expects DiskFull exactly. The old file must keep
// its bytes and only the two known files may remain.
void tst_QuorlitTextFile::fullDiskFailsAndKeepsOldBytes()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, old);
    QFETCH(QString, text);

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("small")));
    // The mount covers the "small" directory for the rest of this function and is undone when `fs`
    // goes out of scope.
    SmallFileSystem fs(path(QStringLiteral("small")));
    if (!fs.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs to fill up (needs root): ") +
                         fs.error()));
    // The fixture is written before filling up, so it already holds its space when the disk runs
    // full.
    write(QStringLiteral("small/f.txt"), old);
    QVERIFY2(fillUp(path(QStringLiteral("small/filler"))), "the small file system did not fill up");

    const int got = errorOf([&] {
        if (method == u"TextFileSaver")
            TextFileSaver(path(QStringLiteral("small/f.txt")), text);
        else
            TextFileSaveAppend(path(QStringLiteral("small/f.txt")), text);
    });
    QCOMPARE(got, int(DiskFull));
    QCOMPARE(read(QStringLiteral("small/f.txt")), old);
    QCOMPARE(QDir(path(QStringLiteral("small"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("f.txt"), QStringLiteral("filler")}));
}

// Rows show that an append needing a character beyond Latin-1 converts the existing Latin-1
// content to UTF-8 before adding the new line. Content that is already UTF-8, or that stays within
// Latin-1, is kept as it is.
void tst_QuorlitTextFile::appendBeyondLatin1MakesWholeFileUtf8_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray euro = "\xe2\x82\xac\r\n";
    QTest::newRow("small Latin-1 file")
        << QByteArray("caf\xe9\r\n") << "\u20ac" << QByteArray("caf\xc3\xa9\r\n") + euro;

    // 20000 lines of 12 bytes give 240,000 bytes, so the single Latin-1 byte sits far from one end
    // of the file or the other.
    const QByteArray filler = QByteArray("plain line\r\n").repeated(20000);
    QTest::newRow("Latin-1 only near the start of a large file")
        << QByteArray("\xe9\r\n") + filler << "\u20ac"
        << QByteArray("\xc3\xa9\r\n") + filler + euro;
    QTest::newRow("Latin-1 only near the end of a large file")
        << filler + QByteArray("\xe9\r\n") << "\u20ac"
        << filler + QByteArray("\xc3\xa9\r\n") + euro;

    // Euro signs three bytes wide: every 64 KB boundary of the file falls
    // inside one of them, which must not count as a broken sequence.
    const QByteArray euros = QByteArray("\xe2\x82\xac").repeated(100000);
    QTest::newRow("UTF-8 cut by the ends that are looked at")
        << euros << "\u20ac\u00e9" << euros + "\xe2\x82\xac\xc3\xa9\r\n";
    // The leading "x" moves every three-byte sequence one byte along, so the cuts at the same
    // offsets fall at other places inside the sequences.
    const QByteArray shifted = "x" + euros;
    QTest::newRow("UTF-8 cut elsewhere") << shifted << "\u00e9" << shifted + "\xc3\xa9\r\n";
    QTest::newRow("Latin-1 text stays Latin-1")
        << QByteArray("caf\xe9\r\n") << "\u00e9" << QByteArray("caf\xe9\r\n\xe9\r\n");
}

// Checks the bytes on disk, then checks that reading the file back gives the old content as
// decodeText decodes it, plus the appended line and its CR LF.
void tst_QuorlitTextFile::appendBeyondLatin1MakesWholeFileUtf8()
{
    QFETCH(QByteArray, old);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    write(QStringLiteral("f.txt"), old);
    TextFileSaveAppend(path(QStringLiteral("f.txt")), text);
    QCOMPARE(read(QStringLiteral("f.txt")), expected);
    QCOMPARE(TextFileOpener(path(QStringLiteral("f.txt"))),
             decodeText(old) + text + QStringLiteral("\r\n"));
}

// Resizing an empty file to 200 MB (209,715,200 bytes) gives a large size without writing data.
// The opener must refuse it with OutOfStringSpace from the size alone.
void tst_QuorlitTextFile::fileTooLargeToSendIsRefusedUnread()
{
    // Sparse: the size is there without the bytes.
    QFile big(path(QStringLiteral("big.txt")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(200LL * 1024 * 1024));
    big.close();
    QCOMPARE(errorOf([&] { TextFileOpener(path(QStringLiteral("big.txt"))); }),
             int(OutOfStringSpace));
}

// No QApplication is created, so these file tests must run without a GUI.
QTEST_APPLESS_MAIN(tst_QuorlitTextFile)
#include "tst_quorlittextfile.moc"
