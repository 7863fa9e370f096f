// SPDX-License-Identifier: MIT
// Document logic without windows: the slot table, the text form of files,
// the check before opening, the search and the stored recent-file list.
#include "editor/core/documenttable.h"
#include "editor/core/opencheck.h"
#include "editor/core/recentfiles.h"
#include "editor/core/search.h"
#include "editor/core/textform.h"
#include "platform/settingsstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <thread>

using namespace corvane;

class TestEditorCore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void slotsAreReusedLowestFirst()
    {
        DocumentTable t;
        t.reset();
        QCOMPARE(t.AllocateSlot(), 2);
        QCOMPARE(t.AllocateSlot(), 3);
        t.state(2).Changed = true;
        t.release(2);
        QVERIFY(!t.inUse(2));
        QCOMPARE(t.AllocateSlot(), 2);
        QVERIFY(!t.state(2).Changed); // a reused slot starts unchanged
        QCOMPARE(t.AllocateSlot(), 4);
        QCOMPARE(t.size(), 4);
        for (int s = 1; s <= 4; ++s)
            t.release(s);
        QVERIFY(!t.AnyDocumentOpen());
        QCOMPARE(t.size(), 4); // never shrinks
        QCOMPARE(t.AllocateSlot(), 1);
        QVERIFY(t.AnyDocumentOpen());
    }

    void textForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("crlf with final") << QByteArray("a\r\nb\r\n") << "a\nb\n"
                                         << true << true << QByteArray("a\r\nb\r\n");
        QTest::newRow("crlf without final")
            << QByteArray("a\r\nb") << "a\nb" << true << true << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb\n") << "a\nb\n"
                            << true << false << QByteArray("a\nb\n");
        QTest::newRow("lf without final")
            << QByteArray("a\nb") << "a\nb" << true << false << QByteArray("a\nb\n");
        QTest::newRow("no line end")
            << QByteArray("abc") << "abc" << true << true << QByteArray("abc\r\n");
        QTest::newRow("empty") << QByteArray() << "" << true << true << QByteArray("\r\n");
        QTest::newRow("utf8") << QByteArray("gr\xc3\xbc\xc3\x9f\n")
                              << QString::fromUtf8("gr\xc3\xbc\xc3\x9f\n") << true << false
                              << QByteArray("gr\xc3\xbc\xc3\x9f\n");
        QTest::newRow("latin1") << QByteArray("caf\xe9\r\n") << QString::fromLatin1("caf\xe9\n")
                                << false << true << QByteArray("caf\xe9\r\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\x80\x01\n", 5)
                                << QString::fromLatin1(QByteArray("\x00\xff\x80\x01\n", 5)) << false
                                << false << QByteArray("\x00\xff\x80\x01\n", 5);
        QTest::newRow("nbsp latin1") << QByteArray("a\xa0"
                                                   "b\n")
                                     << QString::fromLatin1("a\xa0"
                                                            "b\n")
                                     << false << false
                                     << QByteArray("a\xa0"
                                                   "b\n");
        // A byte order mark is text of the file: it is shown and saved back.
        QTest::newRow("utf8 with byte order mark")
            << QByteArray("\xef\xbb\xbfx\r\n") << QStringLiteral("\ufeffx\n") << true << true
            << QByteArray("\xef\xbb\xbfx\r\n");
    }
    void textForm()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, saved);
        const DecodedText d = decodeText(file);
        QCOMPARE(d.text, text);
        QCOMPARE(d.form.utf8, utf8);
        QCOMPARE(d.form.lineEnd == LineEnd::CrLf, crlf);
        const QByteArray once = encodeTextForSave(d.text, d.form);
        QCOMPARE(once, saved);
        // Saving what was loaded again changes no byte.
        QCOMPARE(encodeTextForSave(decodeText(once).text, decodeText(once).form), once);
    }

    void latin1TextWithNewCharactersIsWrittenAsUtf8()
    {
        TextForm form{false, LineEnd::Lf};
        QCOMPARE(encodeTextForSave(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), form),
                 QByteArray("caf\xc3\xa9 \xe2\x82\xac\n"));
    }

    void heldCharactersComeBack_data()
    {
        QTest::addColumn<QString>("text");
        const QChar pua(0xe000);
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b\n");
        QTest::newRow("lone carriage return") << QStringLiteral("a\rb\n\r");
        QTest::newRow("frame noncharacters") << QStringLiteral("\ufdd0x\ufdd1\n");
        QTest::newRow("all four") << QStringLiteral("\r\u2029\ufdd0\ufdd1");
        QTest::newRow("private use already there")
            << QString(pua) + QStringLiteral("\u2029") + QChar(0xe001) + QStringLiteral("\r");
        QTest::newRow("nothing to hold") << QStringLiteral("plain\ntext\u2028");
    }
    void heldCharactersComeBack()
    {
        QFETCH(QString, text);
        HeldCharacters held;
        const QString inEditor = held.hold(text);
        QCOMPARE(inEditor.size(), text.size()); // positions stay the same
        for (QChar c : {QChar(u'\r'), QChar(0x2029), QChar(0xfdd0), QChar(0xfdd1)})
            QVERIFY(!inEditor.contains(c));
        // Line ends and the text's own private-use characters are not touched.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n') ||
                (text.at(i) >= QChar(0xe000) && text.at(i) <= QChar(0xf8ff)))
                QCOMPARE(inEditor.at(i), text.at(i));
        }
        QCOMPARE(held.release(inEditor), text);
    }

    void releaseLeavesTypedPrivateUseAlone()
    {
        // A document without held characters maps nothing back.
        HeldCharacters held;
        QCOMPARE(held.hold(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
        const QString typed = QStringLiteral("x") + QChar(0xe000);
        QCOMPARE(held.release(typed), typed);
    }

    void fileToOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("says");
        QTest::newRow("small") << "file0" << int(OpenRefusal::None) << "";
        QTest::newRow("at the limit") << "file65000" << int(OpenRefusal::None) << "";
        QTest::newRow("one byte over") << "file65001" << int(OpenRefusal::TooLarge)
                                       << "it is 65,001 bytes long, and the limit is 65,000 bytes.";
        QTest::newRow("missing") << "missing" << int(OpenRefusal::Missing) << "no such file";
        QTest::newRow("empty name") << "" << int(OpenRefusal::Missing) << "no such file";
        QTest::newRow("directory")
            << "dir" << int(OpenRefusal::NotARegularFile) << "not a regular file";
        QTest::newRow("fifo") << "fifo" << int(OpenRefusal::NotARegularFile)
                              << "not a regular file";
        QTest::newRow("device") << "/dev/zero" << int(OpenRefusal::NotARegularFile)
                                << "not a regular file";
        QTest::newRow("link to a file") << "link" << int(OpenRefusal::None) << "";
    }
    void fileToOpen()
    {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        QFETCH(QString, says);
        QString path = kind;
        if (kind.startsWith(QLatin1String("file"))) {
            path = m_dir.filePath(kind);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(kind.mid(4).toInt(), 'x'));
        } else if (kind == QLatin1String("missing")) {
            path = m_dir.filePath(QStringLiteral("no-such.java"));
        } else if (kind == QLatin1String("dir")) {
            path = m_dir.path();
        } else if (kind == QLatin1String("fifo")) {
            path = m_dir.filePath(QStringLiteral("pipe"));
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ||
                    QFile::exists(path));
        } else if (kind == QLatin1String("link")) {
            const QString target = m_dir.filePath(QStringLiteral("target.java"));
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            path = m_dir.filePath(QStringLiteral("link.java"));
            QVERIFY(QFile::link(target, path) || QFile::exists(path));
        }
        const OpenCheck check = checkFileToOpen(path);
        QCOMPARE(int(check.refusal), refusal);
        if (!says.isEmpty()) {
            const QString text = openRefusalText(path, check);
            QVERIFY2(text.startsWith(QStringLiteral("Cannot open %1: ").arg(path)),
                     qPrintable(text));
            QVERIFY2(text.contains(says), qPrintable(text));
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("matchCase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<qsizetype>("lastStart");
        QTest::addColumn<qsizetype>("caret");
        QTest::addColumn<qsizetype>("found");
        QTest::newRow("fresh down at start")
            << "abc abc"
            << "abc" << 0 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(0);
        QTest::newRow("continued down")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(0) << qsizetype(0) << qsizetype(4);
        QTest::newRow("continued past last")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(4) << qsizetype(4) << qsizetype(-1);
        QTest::newRow("caret moved: no skip")
            << "abc abc"
            << "abc" << 0 << 1 << false << qsizetype(0) << qsizetype(4) << qsizetype(4);
        QTest::newRow("ignore case")
            << "xx hello"
            << "HELLO" << 0 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(3);
        QTest::newRow("match case")
            << "xx hello"
            << "HELLO" << 1 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(-1);
        QTest::newRow("up at start")
            << "abc abc"
            << "abc" << 0 << 0 << true << qsizetype(-1) << qsizetype(0) << qsizetype(-1);
        QTest::newRow("up from end")
            << "abc abc"
            << "abc" << 0 << 0 << true << qsizetype(-1) << qsizetype(7) << qsizetype(4);
        QTest::newRow("up skips match before caret")
            << "xa"
            << "a" << 0 << 0 << true << qsizetype(-1) << qsizetype(2) << qsizetype(-1);
        QTest::newRow("up continued")
            << "abc abc"
            << "abc" << 0 << 0 << false << qsizetype(4) << qsizetype(4) << qsizetype(0);
        QTest::newRow("beyond 16 bits")
            << QString(70000, QLatin1Char('x')) + "needle"
            << "needle" << 0 << 1 << true << qsizetype(-1) << qsizetype(0) << qsizetype(70000);
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, matchCase);
        QFETCH(int, direction);
        QFETCH(bool, fresh);
        QFETCH(qsizetype, lastStart);
        QFETCH(qsizetype, caret);
        QFETCH(qsizetype, found);
        SearchState s;
        s.FindText = needle;
        s.FindMatchCase = matchCase;
        s.FindDirection = direction;
        s.FindFresh = fresh;
        s.LastFindStart = lastStart;
        QCOMPARE(runSearch(s, text, caret), found);
        QCOMPARE(s.LastFindStart, found >= 0 ? found : caret);
        QVERIFY(!s.FindFresh);
    }

    void recentListKeepsTenNewestFirst()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("recent.ini")));
        QVERIFY(recentfiles::entriesToShow(store).isEmpty());
        for (int i = 1; i <= 11; ++i)
            recentfiles::PushRecentFile(store, QStringLiteral("/w/f%1.java").arg(i));
        const QStringList shown = recentfiles::entriesToShow(store);
        QCOMPARE(shown.size(), 10);
        QCOMPARE(shown.first(), QStringLiteral("/w/f11.java"));
        QCOMPARE(shown.last(), QStringLiteral("/w/f2.java"));
        QVERIFY(!shown.contains(QStringLiteral("/w/f1.java")));
    }

    // Two instances pushing at the same time, each with its own store on the
    // same file: every push is read, shifted and written under one lock, so
    // no entry overwrites another that was pushed in between.
    void recentPushesOfTwoInstancesAllSurvive()
    {
        constexpr int Rounds = 15;
        constexpr int PushesEach = recentfiles::MaxEntries / 2;
        for (int round = 0; round < Rounds; ++round) {
            const QString file = m_dir.filePath(QStringLiteral("race%1.ini").arg(round));
            QStringList pushed;
            std::vector<std::thread> instances;
            for (int who = 0; who < 2; ++who) {
                QStringList own;
                for (int n = 0; n < PushesEach; ++n)
                    own << QStringLiteral("/w/i%1/f%2.java").arg(who).arg(n);
                pushed += own;
                instances.emplace_back([file, own] {
                    SettingsStore store(file);
                    for (const QString &path : own)
                        recentfiles::PushRecentFile(store, path);
                });
            }
            for (std::thread &t : instances)
                t.join();
            QStringList shown = recentfiles::entriesToShow(SettingsStore(file));
            shown.sort();
            pushed.sort();
            QCOMPARE(shown, pushed);
        }
    }
};

QTEST_GUILESS_MAIN(TestEditorCore)
#include "tst_editorcore.moc"
