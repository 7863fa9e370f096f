// SPDX-License-Identifier: MIT
// Saves written in place that are cut off: the safety copy and its record are
// on the disk before the file is touched, a save killed in the middle leaves
// both, and only putting the copy back or discarding it removes them.
#include "platform/safetycopy.h"
#include "platform/savefile.h"
#include "scopedenv.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using testing::readBytes;
using testing::writeBytes;

namespace {

// The test program doubles as a process that saves a file once and is
// killed in the middle: --save PATH SIZE writes SIZE bytes of 'n' lines.
const char SaveArg[] = "--save";

QByteArray newText(qint64 size)
{
    QByteArray line(63, 'n');
    line += '\n';
    QByteArray out = line.repeated(size / line.size() + 1);
    out.truncate(size);
    return out;
}

QByteArray oldText()
{
    return QByteArray("old line\n").repeated(100000); // 900 KB
}

int runSave(const QString &path, qint64 size)
{
    const QString error = saveToFile(path, newText(size));
    return error.isEmpty() ? 0 : 1;
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

bool hardLink(const QString &existing, const QString &newName)
{
    return ::link(QFile::encodeName(existing).constData(),
                  QFile::encodeName(newName).constData()) == 0;
}

QStringList recordFiles()
{
    return QDir(interruptedSavesDirectory()).entryList({QStringLiteral("*.record")}, QDir::Files);
}

QStringList hiddenCopiesIn(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral(".*.copy-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class tst_SafetyCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedInPlaceSaveLeavesCompleteCopy();
    void finishedSaveLeavesNothing();
    void saveWithoutRecordPlaceTouchesNothing();
    void runningSaveIsNotOffered();
    void savesOfAFileUnderAnyOfItsNames();
    void stateOfTheFile_data();
    void stateOfTheFile();
    void discardKeepsTheFile();
    void foreignCopyIsNotPutBack_data();
    void foreignCopyIsNotPutBack();
    void recordWithoutCopyIsDropped();

private:
    // An interrupted save of target planted as a cut-off save leaves it: a
    // copy holding old beside it and a record that names it.
    InterruptedSave plant(const QString &target, const QByteArray &old, const QByteArray &written);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SafetyCopy::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_SafetyCopy::cleanup()
{
    QDir(interruptedSavesDirectory()).removeRecursively();
}

InterruptedSave tst_SafetyCopy::plant(const QString &target, const QByteArray &old,
                                      const QByteArray &written)
{
    const QString copy = QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                         QFileInfo(target).fileName() + QStringLiteral(".copy-planted");
    if (!writeBytes(copy, old))
        return {};
    const struct stat st = statOf(target);
    {
        SafetyCopyRecord record;
        if (!record
                 .create(QFileInfo(target).absoluteFilePath(), copy, quint64(st.st_dev),
                         quint64(st.st_ino), old.size(), written)
                 .isEmpty())
            return {};
        // Goes out of scope without remove(): the save never finished.
    }
    const QList<InterruptedSave> saves = interruptedSavesOf(target);
    return saves.size() == 1 ? saves.first() : InterruptedSave();
}

// kill -9 of a process in the middle of an in-place save of a hard-linked
// file used to leave both names with a cut file and a copy nobody knew of.
void tst_SafetyCopy::killedInPlaceSaveLeavesCompleteCopy()
{
    const QString path = m_dir->filePath(QStringLiteral("Big.java"));
    const QString other = m_dir->filePath(QStringLiteral("Other.java"));
    const qint64 size = 32 * 1024 * 1024;
    const QByteArray old = oldText();
    const QByteArray written = newText(size);
    int interrupted = 0;
    int cut = 0;
    int round = 0;

    for (; round < 12 && (interrupted < 3 || cut < 1); ++round) {
        QVERIFY(writeBytes(path, old));
        QFile::remove(other);
        QVERIFY(hardLink(path, other));
        const ino_t inode = statOf(path).st_ino;

        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(SaveArg), path, QString::number(size)});
        QVERIFY(saver.waitForStarted(30000));
        // Killed once the save is under way: in even rounds as soon as its
        // record is there, in odd ones once the file has grown past its
        // old size, so the kill lands while the new text is written.
        const QDeadlineTimer deadline(60000);
        bool underWay = false;
        while (!underWay && saver.state() == QProcess::Running && !deadline.hasExpired()) {
            underWay =
                round % 2 == 0 ? !recordFiles().isEmpty() : statOf(path).st_size > old.size();
            if (!underWay)
                saver.waitForFinished(1);
        }
        QVERIFY2(underWay || saver.state() != QProcess::Running, "the save never began");
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(30000));

        const QByteArray now = readBytes(path);
        QCOMPARE(readBytes(other), now);
        QCOMPARE(statOf(path).st_ino, inode);
        const QList<InterruptedSave> saves = interruptedSaves();
        if (saves.isEmpty()) {
            // Killed before the file was touched, or after the save ended.
            QVERIFY2(now == old || now == written, "a cut file without a safety copy");
            QVERIFY(hiddenCopiesIn(m_dir->path()).size() <= 1);
            for (const QString &stray : hiddenCopiesIn(m_dir->path()))
                QFile::remove(m_dir->filePath(stray));
            continue;
        }
        ++interrupted;
        QCOMPARE(saves.size(), 1);
        const InterruptedSave &save = saves.first();
        QCOMPARE(save.target, QFileInfo(path).canonicalFilePath());
        QCOMPARE(save.oldSize, qint64(old.size()));
        QCOMPARE(save.newSize, size);
        // The copy is whole, whatever moment the kill came.
        QCOMPARE(readBytes(save.copy), old);
        QCOMPARE(interruptedSavesOf(other).size(), 1);
        const InterruptedFileState state = stateOf(save);
        if (now == written)
            QCOMPARE(state, InterruptedFileState::HoldsNewText);
        else if (now == old)
            QCOMPARE(state, InterruptedFileState::HoldsOldText);
        else
            QCOMPARE(state, InterruptedFileState::Cut);
        if (state == InterruptedFileState::Cut)
            ++cut;

        QCOMPARE(putBackSafetyCopy(save), QString());
        QCOMPARE(readBytes(path), old);
        QCOMPARE(readBytes(other), old);
        QCOMPARE(statOf(path).st_ino, inode);
        QVERIFY(!QFileInfo::exists(save.copy));
        QCOMPARE(recordFiles(), QStringList());
        QCOMPARE(hiddenCopiesIn(m_dir->path()), QStringList());
    }
    qInfo("%d kills: %d inside a save, %d of them with the file cut", round, interrupted, cut);
    QVERIFY2(interrupted > 0, "no kill landed inside a save");
}

void tst_SafetyCopy::finishedSaveLeavesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(hardLink(path, m_dir->filePath(QStringLiteral("b.java"))));
    QCOMPARE(saveToFile(path, "new"), QString());
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(recordFiles(), QStringList());
    QCOMPARE(hiddenCopiesIn(m_dir->path()), QStringList());
    QCOMPARE(interruptedSaves().size(), 0);
}

// Without a place for the record the copy could not be found again after a
// crash: the save is refused before the file is touched.
void tst_SafetyCopy::saveWithoutRecordPlaceTouchesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(hardLink(path, m_dir->filePath(QStringLiteral("b.java"))));
    const QString blocker = m_dir->filePath(QStringLiteral("not-a-folder"));
    QVERIFY(writeBytes(blocker, "x"));
    const testing::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(blocker));

    const QString error = saveToFile(path, "new");
    QVERIFY2(error.contains(QLatin1String("no record of its safety copy")), qPrintable(error));
    QCOMPARE(error.count(path), 1);
    QCOMPARE(readBytes(path), QByteArray("old"));
    QCOMPARE(hiddenCopiesIn(m_dir->path()), QStringList());
}

// A save that runs now (its record is locked) is no interrupted save.
void tst_SafetyCopy::runningSaveIsNotOffered()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    const QString copy = m_dir->filePath(QStringLiteral(".a.java.copy-running"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(writeBytes(copy, "old"));
    const struct stat st = statOf(path);
    auto record = std::make_unique<SafetyCopyRecord>();
    QCOMPARE(record->create(path, copy, quint64(st.st_dev), quint64(st.st_ino), 3, "new"),
             QString());
    QCOMPARE(recordFiles().size(), 1);
    QCOMPARE(interruptedSaves().size(), 0);
    InterruptedSave running;
    running.record = interruptedSavesDirectory() + u'/' + recordFiles().value(0);
    running.target = path;
    running.copy = copy;
    QVERIFY(!discardSafetyCopy(running).isEmpty());
    QVERIFY(QFileInfo::exists(copy));

    record.reset(); // the process that saved is gone
    const QList<InterruptedSave> saves = interruptedSaves();
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().target, path);
    QCOMPARE(saves.first().copy, copy);
    QCOMPARE(saves.first().oldSize, qint64(3));
    QCOMPARE(saves.first().newSize, qint64(3));
    QCOMPARE(saves.first().inode, quint64(st.st_ino));
}

void tst_SafetyCopy::savesOfAFileUnderAnyOfItsNames()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    const QString link = m_dir->filePath(QStringLiteral("b.java"));
    const QString stranger = m_dir->filePath(QStringLiteral("c.java"));
    QVERIFY(writeBytes(path, "cut"));
    QVERIFY(hardLink(path, link));
    QVERIFY(writeBytes(stranger, "cut"));
    QVERIFY(!plant(path, "old", "new").record.isEmpty());

    QCOMPARE(interruptedSavesOf(path).size(), 1);
    QCOMPARE(interruptedSavesOf(link).size(), 1);
    QCOMPARE(interruptedSavesOf(stranger).size(), 0);
    QCOMPARE(interruptedSavesOf(m_dir->filePath(QStringLiteral("missing.java"))).size(), 0);

    // Another file renamed over the name is not the file that was cut.
    QVERIFY(QFile::remove(link));
    QVERIFY(::rename(QFile::encodeName(stranger).constData(),
                     QFile::encodeName(path).constData()) == 0);
    QCOMPARE(interruptedSavesOf(path).size(), 0);
    QCOMPARE(interruptedSaves().size(), 1);
}

void tst_SafetyCopy::stateOfTheFile_data()
{
    QTest::addColumn<QByteArray>("now"); // "-": the file is gone
    QTest::addColumn<InterruptedFileState>("state");
    QTest::newRow("cut short") << QByteArray("new te") << InterruptedFileState::Cut;
    QTest::newRow("new text over the old")
        << QByteArray("new textld text") << InterruptedFileState::Cut;
    QTest::newRow("old text") << QByteArray("the old text") << InterruptedFileState::HoldsOldText;
    QTest::newRow("new text") << QByteArray("new text") << InterruptedFileState::HoldsNewText;
    QTest::newRow("gone") << QByteArray("-") << InterruptedFileState::Missing;
}

void tst_SafetyCopy::stateOfTheFile()
{
    QFETCH(QByteArray, now);
    QFETCH(InterruptedFileState, state);
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    QVERIFY(writeBytes(path, "x"));
    const InterruptedSave save = plant(path, "the old text", "new text");
    QVERIFY(!save.record.isEmpty());
    if (now == "-")
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(writeBytes(path, now));
    QCOMPARE(stateOf(save), state);
}

void tst_SafetyCopy::discardKeepsTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    QVERIFY(writeBytes(path, "new te"));
    const InterruptedSave save = plant(path, "old text", "new text");
    QVERIFY(!save.record.isEmpty());
    QCOMPARE(discardSafetyCopy(save), QString());
    QCOMPARE(readBytes(path), QByteArray("new te"));
    QVERIFY(!QFileInfo::exists(save.copy));
    QCOMPARE(recordFiles(), QStringList());
    QCOMPARE(interruptedSaves().size(), 0);
}

void tst_SafetyCopy::foreignCopyIsNotPutBack_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another size") << "size";
    QTest::newRow("a link to another file") << "link";
}

// What lies under the copy's name now is not what the save left there: it
// is not written into the file, and nothing is removed.
void tst_SafetyCopy::foreignCopyIsNotPutBack()
{
    QFETCH(QString, change);
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    const QString secret = m_dir->filePath(QStringLiteral("secret"));
    QVERIFY(writeBytes(path, "cut"));
    QVERIFY(writeBytes(secret, "12345678"));
    const InterruptedSave save = plant(path, "old text", "new text");
    QVERIFY(!save.record.isEmpty());
    QVERIFY(QFile::remove(save.copy));
    if (change == QLatin1String("size"))
        QVERIFY(writeBytes(save.copy, "other"));
    else
        QVERIFY(QFile::link(secret, save.copy));

    const QString error = putBackSafetyCopy(save);
    QVERIFY2(error.contains(save.copy), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("cut"));
    QCOMPARE(recordFiles().size(), 1);
}

void tst_SafetyCopy::recordWithoutCopyIsDropped()
{
    const QString path = m_dir->filePath(QStringLiteral("a.java"));
    QVERIFY(writeBytes(path, "cut"));
    const InterruptedSave save = plant(path, "old", "new");
    QVERIFY(!save.record.isEmpty());
    QVERIFY(QFile::remove(save.copy));
    QCOMPARE(interruptedSaves().size(), 0);
    QCOMPARE(recordFiles(), QStringList());
    QCOMPARE(readBytes(path), QByteArray("cut"));
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], SaveArg) == 0)
        return runSave(QFile::decodeName(argv[2]), QByteArray(argv[3]).toLongLong());
    QCoreApplication app(argc, argv);
    tst_SafetyCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safetycopy.moc"
