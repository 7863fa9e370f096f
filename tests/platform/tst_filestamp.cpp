// SPDX-License-Identifier: MIT
// The file stamp tells a changed file from an unchanged one, also when the
// other program kept the size and put the modification time back.
#include "filestampclock.h"
#include "platform/filestamp.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

using corvane::FileStamp;
using corvane::fileStamp;
using testing::readBytes;
using testing::writeBytes;

// Each row makes one kind of change after the first stamp, then compares the two stamps.
class tst_FileStamp : public QObject
{
    Q_OBJECT

private slots:
    void changesAreSeen_data();
    void changesAreSeen();
    void missingFile();
};

// "seen" tells whether the stamp must differ. A plain read must not count as a change.
void tst_FileStamp::changesAreSeen_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("seen");
    QTest::newRow("read only") << "read" << false;
    QTest::newRow("same size, time put back") << "in place" << true;
    QTest::newRow("replaced by rename, same size and time") << "rename" << true;
    QTest::newRow("longer") << "append" << true;
}

void tst_FileStamp::changesAreSeen()
{
    QFETCH(QString, change);
    QFETCH(bool, seen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("A.java"));
    QVERIFY(writeBytes(path, "class A {}\n"));
    const FileStamp before = fileStamp(path);
    QVERIFY(before.exists);
    // A change within the same tick of the file system's clock could not
    // show in any time stamp.
    QVERIFY(testing::waitForFileClockPast(dir.path(), before.changedNs));

    if (change == QLatin1String("read")) {
        QCOMPARE(readBytes(path), QByteArray("class A {}\n"));
    } else if (change == QLatin1String("in place")) {
        // The new text has the same length as the old, and the modification time is restored, so
        // neither size nor time can show this change.
        QVERIFY(testing::rewriteKeepingTime(path, "class B {}\n"));
    } else if (change == QLatin1String("rename")) {
        const QString other = dir.filePath(QStringLiteral("B.java"));
        QVERIFY(writeBytes(other, "class B {}\n"));
        // The replacing file gets the old size and modification time, but it is another file put
        // in place by rename, and its stamp must still differ.
        QVERIFY(testing::setModifiedNs(other, before.modifiedNs));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path).constData()) == 0);
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.write("//") == 2);
    }
    const FileStamp after = fileStamp(path);
    // For every change except append, size and time are first confirmed equal, so any difference
    // must come from another field of the stamp.
    if (change != QLatin1String("append")) {
        QCOMPARE(after.size, before.size);
        QCOMPARE(after.modifiedNs, before.modifiedNs);
    }
    QCOMPARE(after != before, seen);
}

void tst_FileStamp::missingFile()
{
    QTemporaryDir dir;
    // A missing file gives exists false.
    const FileStamp none = fileStamp(dir.filePath(QStringLiteral("none")));
    QVERIFY(!none.exists);
    // Stamps of two different missing files compare equal, and an empty path gives that same
    // stamp.
    QCOMPARE(none, fileStamp(dir.filePath(QStringLiteral("other"))));
    QCOMPARE(fileStamp(QString()), none);
}

QTEST_GUILESS_MAIN(tst_FileStamp)
#include "tst_filestamp.moc"
