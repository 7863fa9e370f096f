#include "platform/savefile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using corvane::saveToFile;

using testing::readBytes;
using testing::writeBytes;

namespace {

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
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isActive() const { return m_active; }

private:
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

private:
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
    if (!old.isNull())
        QVERIFY(writeBytes(path, old));
    QCOMPARE(saveToFile(path, bytes), QString());
    QCOMPARE(readBytes(path), bytes);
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
    QCOMPARE(modeOf(path), mode);
}

void tst_SaveFile::writesThroughSymlink()
{
    const QString target = m_dir->filePath(QStringLiteral("target.txt"));
    const QString link = m_dir->filePath(QStringLiteral("link.txt"));
    QVERIFY(writeBytes(target, "old"));
    QVERIFY(QFile::link(target, link));
    QCOMPARE(saveToFile(link, "new"), QString());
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
    if (!path.isEmpty())
        QVERIFY2(error.contains(path), qPrintable(error));
    if (kind == QLatin1String("parent-file"))
        QCOMPARE(readBytes(m_dir->filePath(QStringLiteral("plain"))), QByteArray("keep"));
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(tst_SaveFile)
#include "tst_savefile.moc"
