// SPDX-License-Identifier: MIT
// The project file format and the project list's matching rule.
#include "platform/fsfixtures.h"
#include "project/core/pathmatch.h"
#include "project/core/projectfile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;

// Checks the entry matching rule in the project list against literal rows, then the project file's
// parsing, byte-exact saving and failure handling in a temporary directory.
class TestProjectCore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The rows define the rule. It is a whole-string match that ignores case. In the entry, ? is
    // one character, * is any run including an empty one, # is one digit, and [..] is a set that
    // takes ! and ranges. Characters in the path are always literal.
    void matching_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << "/w/A.java"
                               << "/w/A.java" << true;
        QTest::newRow("case differs") << "/w/a.JAVA"
                                      << "/W/A.java" << true;
        QTest::newRow("prefix only") << "/w/A"
                                     << "/w/A.java" << false;
        QTest::newRow("longer entry") << "/w/A.java.bak"
                                      << "/w/A.java" << false;
        QTest::newRow("question mark") << "/w/?.java"
                                       << "/w/A.java" << true;
        QTest::newRow("star") << "/w/*.java"
                              << "/w/Hello.java" << true;
        QTest::newRow("star empty run") << "/w/*Hello.java"
                                        << "/w/Hello.java" << true;
        // The first * takes "x". The second * must then give up characters until the final b lines
        // up, taking "xxa" before b matches.
        QTest::newRow("star backtracks") << "*a*b"
                                         << "xaxxab" << true;
        QTest::newRow("hash digit") << "/w/f#.java"
                                    << "/w/f7.java" << true;
        QTest::newRow("hash not letter") << "/w/f#.java"
                                         << "/w/fx.java" << false;
        // The path's '#' is not a digit, so the entry's # fails on it.
        QTest::newRow("hash in path is literal only to hash") << "/w/#.java"
                                                              << "/w/#.java" << false;
        QTest::newRow("set") << "/w/[ab].java"
                             << "/w/b.java" << true;
        QTest::newRow("set miss") << "/w/[ab].java"
                                  << "/w/c.java" << false;
        QTest::newRow("negated set") << "/w/[!ab].java"
                                     << "/w/c.java" << true;
        QTest::newRow("range") << "/w/[a-c].java"
                               << "/w/b.java" << true;
        // The entry's [x] matches only the single character x, so the bracketed text in the path
        // cannot match it.
        QTest::newRow("bracket in path literal") << "/w/[x].java"
                                                 << "/w/[x].java" << false;
        // A [ with no closing ] is read as a literal character.
        QTest::newRow("unclosed bracket literal") << "/w/[x.java"
                                                  << "/w/[x.java" << true;
        QTest::newRow("blank and quote") << "/w/a b'\".java"
                                         << "/W/A B'\".java" << true;
        // An empty entry matches only an empty path.
        QTest::newRow("empty entry") << ""
                                     << "/w/a" << false;
        QTest::newRow("empty both") << ""
                                    << "" << true;
    }
    void matching()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(bool, matches);
        QCOMPARE(entryMatchesPath(entry, path), matches);
    }

    // There is no b in the path, so the result is false. A matcher that retried every split for
    // each of the 5000 stars could not finish this in reasonable time.
    void longPatternsStayFast()
    {
        const QString entry = QString(5000, QLatin1Char('*')) + QStringLiteral("b");
        QVERIFY(!entryMatchesPath(entry, QString(5000, QLatin1Char('a'))));
    }

    void firstMatchingEntryCounts()
    {
        const QStringList list{QStringLiteral("/w/x.java"), QStringLiteral("/w/*.java"),
                               QStringLiteral("/w/A.java")};
        QCOMPARE(findMatchingEntry(list, QStringLiteral("/w/a.java")), 1);
        QCOMPARE(findMatchingEntry(list, QStringLiteral("/v/a.java")), -1);
    }

    // The rows accept CR LF, bare CR and bare LF line ends. They drop lines under three
    // characters, keep blanks inside a line, strip a UTF-8 byte order mark, and read bytes that
    // are not UTF-8 as Latin-1.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("crlf with short lines")
            << QByteArray("/a/A.java\r\n\r\nab\r\n/b/B.java\r\n")
            << QStringList{QStringLiteral("/a/A.java"), QStringLiteral("/b/B.java")};
        QTest::newRow("cr only") << QByteArray("/a/A.java\r/b/B.java\r")
                                 << QStringList{QStringLiteral("/a/A.java"),
                                                QStringLiteral("/b/B.java")};
        QTest::newRow("lf only") << QByteArray("/a/A.java\n/b/B.java\n")
                                 << QStringList{QStringLiteral("/a/A.java"),
                                                QStringLiteral("/b/B.java")};
        QTest::newRow("no final line end")
            << QByteArray("/a/A.java") << QStringList{QStringLiteral("/a/A.java")};
        // Three is the shortest line kept: "abc" (3) stays and "ab" (2) is dropped.
        QTest::newRow("three characters kept")
            << QByteArray("abc\r\nab\r\n") << QStringList{QStringLiteral("abc")};
        QTest::newRow("blanks kept")
            << QByteArray("  /a b  \r\n") << QStringList{QStringLiteral("  /a b  ")};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("byte order mark")
            << QByteArray("\xef\xbb\xbf/a/A.java\r\n") << QStringList{QStringLiteral("/a/A.java")};
        QTest::newRow("latin1 name") << QByteArray("/a/caf\xe9.java\r\n")
                                     << QStringList{QString::fromLatin1("/a/caf\xe9.java")};
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QCOMPARE(parseProjectFile(bytes), entries);
    }

    void savingWritesBackTheBytesRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8 line") << QByteArray("/tmp/x/caf\xc3\xa9/A.java\r\n");
        QTest::newRow("Latin-1 line") << QByteArray("/tmp/x/caf\xe9/A.java\r\n");
        // The two bytes start a multibyte sequence that is never finished, so the line is not
        // valid UTF-8.
        QTest::newRow("cut UTF-8 sequence") << QByteArray("/tmp/euro\xe2\x82.java\r\n");
        QTest::newRow("mixed file") << QByteArray("/u/caf\xc3\xa9.java\r\n"
                                                  "/l/caf\xe9.java\r\n"
                                                  "/l/\x80\x9f\xff.java\r\n"
                                                  "/p/A.java\r\n");
        QTest::newRow("CR LF, plain names") << QByteArray("/a/A.java\r\n/b/B.java\r\n");
    }
    // Each line goes back in the form it was read in: a Latin-1 name written
    // as UTF-8 would name another file.
    void savingWritesBackTheBytesRead()
    {
        QFETCH(QByteArray, bytes);
        // The check runs first in memory and then through an actual file, with the same bytes
        // expected both times.
        QCOMPARE(serializeProjectEntries(parseProjectEntries(bytes)), bytes);

        const QString path = m_dir.filePath(QStringLiteral("roundtrip.vjp"));
        QVERIFY(testing::writeBytes(path, bytes));
        QList<ProjectEntry> entries;
        QVERIFY(readProjectFile(path, &entries));
        // A name added since is the program's own text: UTF-8.
        entries.append(ProjectEntry{QStringLiteral("/n/\u00e9.java")});
        // An empty string means success; on failure the string holds the error text.
        QCOMPARE(writeProjectFile(path, entries), QString());
        // The old lines stay byte for byte, and the added entry follows in UTF-8 with CR LF.
        QCOMPARE(testing::readBytes(path), bytes + "/n/\xc3\xa9.java\r\n");
    }

    // Every line, including the last, ends in CR LF.
    void writeThenReadGivesTheSameList()
    {
        const QString path = m_dir.filePath(QStringLiteral("two.vjp"));
        const QStringList list{QStringLiteral("/a/A.java"), QStringLiteral("/b/B.java")};
        QCOMPARE(writeProjectFile(path, list), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("/a/A.java\r\n/b/B.java\r\n"));
        QStringList back;
        QVERIFY(readProjectFile(path, &back));
        QCOMPARE(back, list);
    }

    // Reading a missing name succeeds: it creates an empty file and clears the stale list.
    void readingAMissingFileCreatesIt()
    {
        const QString path = m_dir.filePath(QStringLiteral("new.vjp"));
        QStringList list{QStringLiteral("stale")};
        QVERIFY(readProjectFile(path, &list));
        QVERIFY(list.isEmpty());
        QVERIFY(QFile::exists(path));
    }

    void unreadableProjectsFailCleanly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing directory") << m_dir.filePath(QStringLiteral("nodir/x.vjp"));
        QTest::newRow("a directory") << m_dir.path();
        QTest::newRow("empty name") << QString();
    }
    // A failed read still clears the list, so no stale entries are left behind.
    void unreadableProjectsFailCleanly()
    {
        QFETCH(QString, path);
        QStringList list{QStringLiteral("stale")};
        QString error;
        QVERIFY(!readProjectFile(path, &list, &error));
        QVERIFY(list.isEmpty());
        // A read that fails must not create the missing parent directory.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nodir"))));
    }

    void largeAndNulFiles()
    {
        QByteArray big;
        for (int i = 0; i < 10000; ++i)
            big += "/w/file" + QByteArray::number(i) + ".java\r\n";
        // All 10000 lines are kept, so no line limit applies at this size.
        QCOMPARE(parseProjectFile(big).size(), 10000);
        // The explicit length of 11 is needed because a plain C string would stop at the NUL.
        // "/a\0b.java" keeps the NUL as one of its 9 characters.
        const QStringList withNul = parseProjectFile(QByteArray("/a\0b.java\r\n", 11));
        QCOMPARE(withNul.size(), 1);
        QCOMPARE(withNul.first().size(), 9);
    }

    void specialFilesGiveAnEmptyProject_data()
    {
        QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
        QTest::newRow("FIFO") << true;
        QTest::newRow("/dev/zero") << false;
    }
    // Such a project named on the command line used to hang the start.
    void specialFilesGiveAnEmptyProject()
    {
        QFETCH(bool, fifo);
        const QString path =
            m_dir.filePath(fifo ? QStringLiteral("fifo.vjp") : QStringLiteral("zero.vjp"));
        // The else branch makes a symbolic link, so a read that follows links meets the endless
        // device.
        QVERIFY(fifo ? testing::makeFifo(path) : QFile::link(QStringLiteral("/dev/zero"), path));
        QStringList list{QStringLiteral("stale")};
        QString error;
        bool read = true;
        {
            testing::HangGuard guard;
            read = readProjectFile(path, &list, &error);
        }
        QVERIFY(!read);
        QVERIFY(list.isEmpty());
        // Both cases are refused with this exact text, and the list is left empty.
        QCOMPARE(error, QStringLiteral("Not a regular file"));
        // The FIFO must still be a FIFO afterwards, so the failed read did not replace it with a
        // regular file.
        QCOMPARE(testing::isFifo(path), fifo);
    }

    void fullDiskKeepsOldProject_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("100 bytes") << 100;
        QTest::newRow("10 KB") << 10 * 1024;
        QTest::newRow("100 KB") << 100 * 1024;
    }
    void fullDiskKeepsOldProject()
    {
        QFETCH(int, size);
        testing::FullDisk disk;
        // FullDisk needs a mounted small filesystem and skips when it cannot get one.
        if (!disk.isMounted())
            QSKIP("mounting a small tmpfs is refused here (needs root)");
        const QString path = disk.filePath(QStringLiteral("demo.vjp"));
        QCOMPARE(writeProjectFile(path, {QStringLiteral("/w/Old.java")}), QString());
        QVERIFY(disk.fill());
        QStringList entries;
        // Each entry "/w/src/FileN.java\r\n" takes 19 bytes while N is one digit. For 100 bytes
        // the list stops at 6 entries, because 5 × 19 = 95 is still under 100.
        while (serializeProjectFile(entries).size() < size)
            entries << QStringLiteral("/w/src/File%1.java").arg(entries.size());
        const QString error = writeProjectFile(path, entries);
        // The error must name the out-of-space condition and not be swallowed.
        QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
        // The old project has to survive byte for byte, so the write may not cut the old file down
        // before the new bytes fit.
        QCOMPARE(testing::readBytes(path), QByteArray("/w/Old.java\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestProjectCore)
#include "tst_projectcore.moc"
