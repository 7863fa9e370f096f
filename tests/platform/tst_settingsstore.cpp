// SPDX-License-Identifier: MIT
#include "filestampclock.h"
#include "platform/fsfixtures.h"
#include "platform/settingsstore.h"
#include "platform/textdecode.h"
#include "scopedenv.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <cstdio>
#include <unistd.h>

using corvane::SettingsStore;
using Entries = QList<std::pair<QString, QString>>;

using testing::readBytes;
using testing::writeBytes;

namespace {

// The test program doubles as the helper processes below, started with
// these first arguments.
const char WriterArg[] = "--write-keys";
const char LockHolderArg[] = "--hold-lock";
const char IncrementArg[] = "--increment";
// Four helper processes run at once in both multi-process tests, so concurrentProcessesLoseNothing
// expects 4 × 40 = 160 keys in the Shared section.
constexpr int Writers = 4;
constexpr int KeysPerWriter = 40;

// Each name differs by writer and index, so no two processes ever save the same Shared key. For
// example, writer 2 with n 7 gives "w2_k7". Every one of the 160 keys therefore has to survive on
// its own.
QString sharedKey(int writer, int n)
{
    return QStringLiteral("w%1_k%2").arg(writer).arg(n);
}

// Each pass makes two separate saves: one into the Shared section that every helper writes, and
// one into this helper's own WriterN section as kN=vN. The result of save is not checked and 0 is
// always returned, so the parent's exit-code check only catches a crash.
int runWriter(const QString &path, int writer, int count)
{
    SettingsStore store(path);
    for (int n = 0; n < count; ++n) {
        store.save(QStringLiteral("Shared"), sharedKey(writer, n), QString::number(n));
        store.save(QStringLiteral("Writer%1").arg(writer), QStringLiteral("k%1").arg(n),
                   QStringLiteral("v%1").arg(n));
    }
    return 0;
}

// Adds one to a shared counter, count times, each a read-modify-write.
int runIncrements(const QString &path, int count)
{
    SettingsStore store(path);
    // An Address is a (section, key) pair; the lambda below reads its two halves through first and
    // second.
    const SettingsStore::Address counter{QStringLiteral("Count"), QStringLiteral("n")};
    for (int n = 0; n < count; ++n) {
        // update is given the addresses to read and a function that maps their current values to
        // the values to write. current holds one string per address in the same order, so first()
        // is the counter. A key that is not there yet reads as an empty string, and toInt() of
        // that is 0, so the first pass writes "1".
        const QString error = store.update({counter}, [&counter](const QStringList &current) {
            const QString next = QString::number(current.first().toInt() + 1);
            return QList<SettingsStore::Value>{{counter.first, counter.second, next}};
        });
        // A non-empty string from update is an error message. Exiting with 1 makes runTogether's
        // exit-code comparison fail.
        if (!error.isEmpty())
            return 1;
    }
    return 0;
}

// Takes the store's lock and keeps it until killed.
int holdLock(const QString &path)
{
    // The lock file is named after the settings path plus ".lock".
    // lockOfCrashedInstanceIsTakenOver checks for that same name after the kill.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock())
        return 1;
    // The parent waits for this word before killing. The flush is needed because stdout into a
    // pipe is buffered, and without it waitForReadyRead in the parent would time out.
    std::puts("locked");
    std::fflush(stdout);
    // Never returns and never unlocks, so a kill leaves the lock file behind exactly as a crashed
    // instance would.
    for (;;)
        pause();
}

// True when `lines` appear in `text` in the same order, each as a whole line.
bool keepsLinesInOrder(const QByteArray &text, const QList<QByteArray> &lines)
{
    // at always points just past the last match, so each wanted line must be found after the
    // previous one, with other lines allowed in between. Example: for text "a\nx\nb\n" (pieces a,
    // x, b, "") and lines {a, b}, a matches at 0, b at 2, and the result is true. For {b, a}, b
    // matches at 2 and the search for a runs off the end, so the result is false. Lines are
    // compared byte for byte, so a trailing '\r' must still be there.
    const QList<QByteArray> all = text.split('\n');
    qsizetype at = 0;
    for (const QByteArray &line : lines) {
        while (at < all.size() && all[at] != line)
            ++at;
        if (at == all.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

// init runs before every test function and before every data row, so each row starts with an empty
// directory of its own.
class tst_SettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void megabyteValue();
    void creationOrder();
    void severalValuesAtOnce();
    void overwriteKeepsPlace();
    void sameValueLeavesFileAlone();
    void handEditedFile_data();
    void handEditedFile();
    void overwriteRewritesOnlyThatLine();
    void missingDirectoryIsCreated();
    void unusablePath_data();
    void unusablePath();
    void defaultFilePath_data();
    void defaultFilePath();
    void concurrentProcessesLoseNothing();
    void lockOfCrashedInstanceIsTakenOver();
    void updatesOfProcessesDoNotInterleave();
    void nonRegularFileIsNeitherReadNorReplaced_data();
    void nonRegularFileIsNeitherReadNorReplaced();
    void fullDiskKeepsSettings_data();
    void fullDiskKeepsSettings();
    void bytesThatAreNotUtf8MoveWithTheirValue_data();
    void bytesThatAreNotUtf8MoveWithTheirValue();
    void readsSeeChangesThatKeepSizeAndTime_data();
    void readsSeeChangesThatKeepSizeAndTime();

private:
    // Replacing the pointer deletes the previous QTemporaryDir, which removes that directory and
    // whatever the last row left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Without an argument this is the file the store under test uses; other names give
    // neighbouring paths in the same directory.
    QString path(const QString &name = QStringLiteral("settings.ini")) const
    {
        return m_dir->filePath(name);
    }
};

void tst_SettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_SettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("hello");
    QTest::newRow("empty") << QString();
    QTest::newRow("equals") << QStringLiteral("a=b=c");
    QTest::newRow("only equals") << QStringLiteral("=");
    QTest::newRow("header-like") << QStringLiteral("[Section]");
    QTest::newRow("closing bracket") << QStringLiteral("]");
    QTest::newRow("semicolon comment") << QStringLiteral("; not a comment");
    QTest::newRow("hash comment") << QStringLiteral("# not a comment");
    QTest::newRow("backslashes") << QStringLiteral("C:\\dir\\sub\\");
    QTest::newRow("escape-like text") << QStringLiteral("\\n \\x41 \\u0042 \\0 \\s \\q");
    QTest::newRow("trailing backslash") << QStringLiteral("end\\");
    QTest::newRow("newline") << QStringLiteral("line1\nline2\n");
    QTest::newRow("crlf") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("lone cr") << QStringLiteral("a\rb");
    QTest::newRow("blanks around") << QStringLiteral("  padded  ");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("tabs") << QStringLiteral("\tx\ty\t");
    QTest::newRow("non-ascii") << QStringLiteral("Grüße, 日本語, \U0001F600");
    QTest::newRow("nul") << QString::fromUtf16(u"a\0b\0", 4);
    QTest::newRow("controls") << QStringLiteral("\x01\x1b[0m\x7f");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFx");
    // Mixes blanks at both ends with every character the file format gives a meaning to, all in
    // one value.
    QTest::newRow("everything") << QStringLiteral(" [a]=b;c#d\\e\nf\rg\th ");
}

// Each text as a value, as a key and as a section name, read back by a
// fresh store; every line of the file stays one line.
void tst_SettingsStore::roundTrip()
{
    QFETCH(QString, text);
    const QString section = QStringLiteral("S");
    {
        SettingsStore store(path());
        store.save(section, QStringLiteral("value"), text);
        // Appending "/key" keeps the key non-empty even for the empty row, and puts a slash inside
        // a key name.
        store.save(section, text + QStringLiteral("/key"), QStringLiteral("v1"));
        // The text is also used as a section name, so brackets and newlines must survive inside a
        // header line as well.
        store.save(text, QStringLiteral("k"), QStringLiteral("v2"));
    }
    SettingsStore store(path());
    QCOMPARE(store.read(section, QStringLiteral("value")), text);
    QCOMPARE(store.read(section, text + QStringLiteral("/key")), QStringLiteral("v1"));
    QCOMPARE(store.read(text, QStringLiteral("k")), QStringLiteral("v2"));
    QCOMPARE(store.readSection(section),
             (Entries{{QStringLiteral("value"), text},
                      {text + QStringLiteral("/key"), QStringLiteral("v1")}}));
    QCOMPARE(store.readSection(text), (Entries{{QStringLiteral("k"), QStringLiteral("v2")}}));

    const QByteArray file = readBytes(path());
    // The count stays 6 even for the rows that contain '\n', which holds only if newlines inside
    // names and values are written encoded rather than raw.
    QCOMPARE(file.count('\n'), 6); // [S], two keys, blank, [text], one key
    // Carriage returns and NULs in the text must likewise be written in encoded form, never as the
    // raw bytes.
    QVERIFY(!file.contains('\r'));
    QVERIFY(!file.contains('\0'));
}

void tst_SettingsStore::megabyteValue()
{
    // The piece is 15 characters, each needing some form of encoding. The loop stops at the first
    // size ≥ 1048576: 69905 pieces give 1048575, so 69906 pieces give 1048590 characters.
    QString big;
    const QString piece = QStringLiteral("abc=[;#]\\\n\r\t\u00e9\u65e5 ");
    while (big.size() < 1024 * 1024)
        big += piece;
    // Each line uses its own temporary store, so the second save must parse the megabyte value
    // back out of the file and write it again unchanged.
    SettingsStore(path()).save(QStringLiteral("Big"), QStringLiteral("value"), big);
    SettingsStore(path()).save(QStringLiteral("Big"), QStringLiteral("after"), QStringLiteral("1"));
    SettingsStore store(path());
    QCOMPARE(store.read(QStringLiteral("Big"), QStringLiteral("value")), big);
    QCOMPARE(store.read(QStringLiteral("Big"), QStringLiteral("after")), QStringLiteral("1"));
}

void tst_SettingsStore::creationOrder()
{
    SettingsStore store(path());
    store.save(QStringLiteral("B"), QStringLiteral("k2"), QStringLiteral("1"));
    store.save(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("2"));
    store.save(QStringLiteral("B"), QStringLiteral("k10"), QStringLiteral("3"));
    store.save(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("4"));
    store.save(QStringLiteral("B"), QStringLiteral("k1"), QStringLiteral("5"));

    // Keys come back in the order they were first saved, not sorted: k2, k10, k1.
    QCOMPARE(store.readSection(QStringLiteral("B")),
             (Entries{{QStringLiteral("k2"), QStringLiteral("1")},
                      {QStringLiteral("k10"), QStringLiteral("3")},
                      {QStringLiteral("k1"), QStringLiteral("5")}}));
    QCOMPARE(store.readSection(QStringLiteral("A")),
             (Entries{{QStringLiteral("z"), QStringLiteral("2")},
                      {QStringLiteral("a"), QStringLiteral("4")}}));
    // A section that was never written reads as an empty list rather than an error.
    QCOMPARE(store.readSection(QStringLiteral("C")), Entries());
    const QByteArray file = readBytes(path());
    QVERIFY(file.indexOf("[B]") >= 0);
    // Sections are placed in the file in the order they were first created, so B, saved first,
    // comes before A.
    QVERIFY(file.indexOf("[B]") < file.indexOf("[A]"));
}

void tst_SettingsStore::severalValuesAtOnce()
{
    SettingsStore store(path());
    store.save(QStringLiteral("A"), QStringLiteral("old"), QStringLiteral("0"));
    // One call saves four values in two sections, one of them replacing the earlier A/old.
    store.saveAll({{QStringLiteral("B"), QStringLiteral("k2"), QStringLiteral("1")},
                   {QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("2")},
                   {QStringLiteral("B"), QStringLiteral("k1"), QStringLiteral("3")},
                   {QStringLiteral("A"), QStringLiteral("old"), QStringLiteral("4")}});
    // New keys are created in the order given; an existing one keeps its place.
    QCOMPARE(store.readSection(QStringLiteral("B")),
             (Entries{{QStringLiteral("k2"), QStringLiteral("1")},
                      {QStringLiteral("k1"), QStringLiteral("3")}}));
    QCOMPARE(store.readSection(QStringLiteral("A")),
             (Entries{{QStringLiteral("old"), QStringLiteral("4")},
                      {QStringLiteral("new"), QStringLiteral("2")}}));
    // readAll answers in the order of the addresses it is given; the missing C/missing gives an
    // empty string in its slot.
    QCOMPARE(store.readAll({{QStringLiteral("B"), QStringLiteral("k1")},
                            {QStringLiteral("C"), QStringLiteral("missing")},
                            {QStringLiteral("A"), QStringLiteral("new")}}),
             (QStringList{QStringLiteral("3"), QStringLiteral(""), QStringLiteral("2")}));
}

void tst_SettingsStore::overwriteKeepsPlace()
{
    SettingsStore store(path());
    for (int n = 1; n <= 5; ++n)
        store.save(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile%1").arg(n),
                   QStringLiteral("/old/%1").arg(n));
    store.save(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile1"),
               QStringLiteral("/new"));
    // Saving an empty value keeps the key in its slot with empty text; it does not remove the key,
    // as the count of 5 below shows.
    store.save(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile3"), QString());

    const Entries entries = store.readSection(QStringLiteral("RecentFiles"));
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0], std::pair(QStringLiteral("RecentFile1"), QStringLiteral("/new")));
    QCOMPARE(entries[2], std::pair(QStringLiteral("RecentFile3"), QString()));
    QCOMPARE(entries[4], std::pair(QStringLiteral("RecentFile5"), QStringLiteral("/old/5")));
}

void tst_SettingsStore::sameValueLeavesFileAlone()
{
    SettingsStore store(path());
    store.save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), QStringLiteral("800"));
    // The modification time is pushed three years back so that any rewrite by the second save
    // would clearly show up as a newer time.
    const QDateTime old = QDateTime::currentDateTimeUtc().addYears(-3);
    {
        QFile file(path());
        // setFileTime works only on an open file, hence the open before it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    store.save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), QStringLiteral("800"));
    // Compared in whole seconds because toSecsSinceEpoch drops the milliseconds on both sides.
    QCOMPARE(QFileInfo(path()).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

void tst_SettingsStore::handEditedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blanks around =") << QByteArray("[A]\n  key  =  value  \n") << "A"
                                     << "key"
                                     << "value";
    QTest::newRow("crlf lines") << QByteArray("[A]\r\nkey=value\r\n") << "A"
                                << "key"
                                << "value";
    QTest::newRow("no final newline") << QByteArray("[A]\nkey=value") << "A"
                                      << "key"
                                      << "value";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nkey=value\n") << "A"
                                     << "key"
                                     << "value";
    // A line starting with ';' or '#' is a comment, so ";key" is not a key and reads as empty.
    QTest::newRow("comment is no key") << QByteArray("[A]\n;key=x\n#key=y\n") << "A"
                                       << ";key"
                                       << "";
    QTest::newRow("comment skipped") << QByteArray("[A]\n;key=x\nkey=y\n") << "A"
                                     << "key"
                                     << "y";
    // A key above the first header belongs to no section, so even the empty section name does not
    // find it.
    QTest::newRow("key before any section") << QByteArray("key=x\n[A]\nother=1\n") << ""
                                            << "key"
                                            << "";
    QTest::newRow("line without =") << QByteArray("[A]\ngarbage line\nkey=1\n") << "A"
                                    << "key"
                                    << "1";
    QTest::newRow("invalid utf-8 line") << QByteArray("[A]\n\xff\xfe\x80\nkey=1\n") << "A"
                                        << "key"
                                        << "1";
    // "[B" has no closing bracket, so it is not a header. A's key still reads 1, and the next row
    // shows that no section B exists.
    QTest::newRow("damaged header hides its keys") << QByteArray("[A]\nkey=1\n[B\nkey=2\n") << "A"
                                                   << "key"
                                                   << "1";
    QTest::newRow("damaged header is no section") << QByteArray("[A]\nkey=1\n[B\nkey=2\n") << "B"
                                                  << "key"
                                                  << "";
    QTest::newRow("section given twice") << QByteArray("[A]\nk=1\n[B]\nx=1\n[A]\nkey=2\n") << "A"
                                         << "key"
                                         << "2";
    // When a key appears twice in one section, the first occurrence wins.
    QTest::newRow("first of twin keys") << QByteArray("[A]\nkey=1\nkey=2\n") << "A"
                                        << "key"
                                        << "1";
    // Escapes the reader does not know, such as "\q", or cannot complete, such as "\x4", are kept
    // as written, backslash included.
    QTest::newRow("unknown escape kept") << QByteArray("[A]\nkey=a\\qb\\x4\n") << "A"
                                         << "key"
                                         << "a\\qb\\x4";
    QTest::newRow("escapes decoded") << QByteArray("[A]\nkey=\\x41\\u00e9\\s\\\\\n") << "A"
                                     << "key"
                                     << "A\u00e9 \\";
    // Blanks inside the brackets of a header are trimmed, so "[ A ]" is section A.
    QTest::newRow("blank section name") << QByteArray("[ A ]\nkey=1\n") << "A"
                                        << "key"
                                        << "1";
}

// A hand-edited or damaged file: readable keys read, other lines are
// skipped, and the next save writes every line of it back.
void tst_SettingsStore::handEditedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY(writeBytes(path(), content));

    SettingsStore store(path());
    QCOMPARE(store.read(section, key), expected);

    // Two saves follow: one adds a new section, and one adds a key to A, the section that the
    // hand-edited lines sit in.
    store.save(QStringLiteral("New"), QStringLiteral("n"), QStringLiteral("1"));
    store.save(QStringLiteral("A"), QStringLiteral("added"), QStringLiteral("2"));
    QCOMPARE(store.read(section, key), expected);
    QCOMPARE(store.read(QStringLiteral("New"), QStringLiteral("n")), QStringLiteral("1"));
    QCOMPARE(store.read(QStringLiteral("A"), QStringLiteral("added")), QStringLiteral("2"));

    QList<QByteArray> lines = content.split('\n');
    // A final newline leaves an empty piece after it, which is not a line of content. Without a
    // final newline, the last piece is real text and must still appear as a whole line.
    if (content.endsWith('\n'))
        lines.removeLast();
    // The message shows the whole rewritten file when the check fails.
    QVERIFY2(keepsLinesInOrder(readBytes(path()), lines), readBytes(path()).constData());
}

void tst_SettingsStore::overwriteRewritesOnlyThatLine()
{
    QVERIFY(
        writeBytes(path(), "; kit paths\n[A]\n# note\n  key  =  old  \nother = 1\n\n[B]\nx=\n"));
    SettingsStore(path()).save(QStringLiteral("A"), QStringLiteral("key"), QStringLiteral("new"));
    // Only the changed line is rewritten, and then in its plain form "key=new" without the
    // original padding.
    QCOMPARE(readBytes(path()),
             QByteArray("; kit paths\n[A]\n# note\nkey=new\nother = 1\n\n[B]\nx=\n"));
}

void tst_SettingsStore::missingDirectoryIsCreated()
{
    // Three directory levels below the temporary directory do not exist yet.
    const QString file = m_dir->filePath(QStringLiteral("a/b/c/settings.ini"));
    SettingsStore store(file);
    // Reading before any file exists just gives an empty string.
    QCOMPARE(store.read(QStringLiteral("S"), QStringLiteral("k")), QString());
    store.save(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(SettingsStore(file).read(QStringLiteral("S"), QStringLiteral("k")),
             QStringLiteral("v"));
}

void tst_SettingsStore::unusablePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("parent is a regular file") << "parent-file";
    QTest::newRow("directory in place of the file") << "directory";
    QTest::newRow("empty path") << "empty";
    // The owner's permission bits do not keep root from reading a file, so this row is only added
    // for other users.
    if (geteuid() != 0)
        QTest::newRow("file without read permission") << "unreadable";
}

// Reads are empty and saves fail quietly; a file that is there but cannot
// be read is not replaced.
void tst_SettingsStore::unusablePath()
{
    QFETCH(QString, kind);
    QString file;
    QByteArray before;
    if (kind == QLatin1String("parent-file")) {
        // "plain" is a regular file, so nothing can be created below it.
        QVERIFY(writeBytes(path(QStringLiteral("plain")), "[S]\nk=v\n"));
        file = path(QStringLiteral("plain/settings.ini"));
    } else if (kind == QLatin1String("directory")) {
        file = path();
        // mkpath makes the settings path itself a directory.
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QLatin1String("unreadable")) {
        file = path();
        before = "[S]\nk=v\n";
        QVERIFY(writeBytes(file, before));
        // Write-only for the owner: the file exists but cannot be read.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    }

    SettingsStore store(file);
    store.save(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));
    // Even after the save, every kind reads as empty. For the unreadable file this holds although
    // the file does contain k=v.
    QCOMPARE(store.read(QStringLiteral("S"), QStringLiteral("k")), QString());
    QCOMPARE(store.readSection(QStringLiteral("S")), Entries());
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(file).isDir());
    if (kind == QLatin1String("unreadable")) {
        // Read permission is restored so the test can compare the bytes with what was written
        // before.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(readBytes(file), before);
    }
}

void tst_SettingsStore::defaultFilePath_data()
{
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QString>("expectedUnderRoot");
    QTest::newRow("set") << QByteArray("/cfg") << "/cfg/20211796/settings.ini";
    QTest::newRow("unset") << QByteArray() << "/home/.config/20211796/settings.ini";
    QTest::newRow("relative is ignored")
        << QByteArray("cfg") << "/home/.config/20211796/settings.ini";
}

void tst_SettingsStore::defaultFilePath()
{
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, expectedUnderRoot);
    const QString root = m_dir->path();
    // HOME is pointed inside the temporary directory, so any path derived from it lands there and
    // not in the real home.
    const testing::ScopedEnv home("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    // The two ScopedEnv constructors differ, and the object must live until the end of the test. A
    // unique_ptr gives both branches of the conditional one type. An absolute value gets the
    // temporary root put in front, so "/cfg" becomes <root>/cfg. The relative "cfg" is passed as
    // is and, by the expected path, falls back to HOME/.config.
    const auto config = xdgConfigHome.isEmpty()
                            ? std::make_unique<testing::ScopedEnv>("XDG_CONFIG_HOME")
                            : std::make_unique<testing::ScopedEnv>(
                                  "XDG_CONFIG_HOME", xdgConfigHome.startsWith('/')
                                                         ? QFile::encodeName(root) + xdgConfigHome
                                                         : xdgConfigHome);

    QCOMPARE(SettingsStore::defaultFilePath(), root + expectedUnderRoot);
    // A default-constructed store must use the same path that defaultFilePath() reports.
    SettingsStore store;
    QCOMPARE(store.filePath(), root + expectedUnderRoot);
    store.save(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    // The first save creates the missing directories under the fake home.
    QVERIFY(QFileInfo::exists(root + expectedUnderRoot));
}

// Runs this test program once per argument list, all at the same time, and
// checks that each ended well.
static void runTogether(const QList<QStringList> &runs)
{
    // Every process is started before any is waited on, so they all run at the same time.
    // ForwardedChannels sends their output to this program's own output. A failed QVERIFY here
    // returns from this helper only, which is why callers check currentTestFailed() afterwards.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : runs) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(process->waitForStarted());
        processes.push_back(std::move(process));
    }
    for (auto &process : processes) {
        // Each process gets up to 120000 ms, two minutes. If a check fails, the QProcess
        // destructors kill the processes still running.
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
}

// Several instances saving at the same time keep each other's keys.
void tst_SettingsStore::concurrentProcessesLoseNothing()
{
    const QString file = path();
    QList<QStringList> runs;
    for (int w = 0; w < Writers; ++w)
        runs << QStringList{QLatin1String(WriterArg), file, QString::number(w),
                            QString::number(KeysPerWriter)};
    runTogether(runs);
    if (QTest::currentTestFailed())
        return;

    SettingsStore store(file);
    const Entries shared = store.readSection(QStringLiteral("Shared"));
    QCOMPARE(shared.size(), Writers * KeysPerWriter);
    for (int w = 0; w < Writers; ++w) {
        const Entries own = store.readSection(QStringLiteral("Writer%1").arg(w));
        // Each helper saves its own section's keys one after another, so they must come back as k0
        // to k39 in that order.
        QCOMPARE(own.size(), KeysPerWriter);
        for (int n = 0; n < KeysPerWriter; ++n) {
            // The Shared section is checked by key rather than by position, since the interleaving
            // of the processes decides its order.
            QCOMPARE(store.read(QStringLiteral("Shared"), sharedKey(w, n)), QString::number(n));
            QCOMPARE(own[n], std::pair(QStringLiteral("k%1").arg(n), QStringLiteral("v%1").arg(n)));
        }
    }
}

void tst_SettingsStore::lockOfCrashedInstanceIsTakenOver()
{
    const QString file = path();
    SettingsStore store(file);
    store.save(QStringLiteral("S"), QStringLiteral("before"), QStringLiteral("1"));

    QProcess holder;
    // The holder is a second copy of this program that takes the store's lock and reports it on
    // stdout.
    holder.start(QCoreApplication::applicationFilePath(), {QLatin1String(LockHolderArg), file});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
    // kill gives the helper no chance to clean up, so the lock file is left behind, as the next
    // check confirms.
    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(file + QStringLiteral(".lock")));

    // This save must get past the lock left by the dead process, and it must keep the value saved
    // before the lock was taken.
    store.save(QStringLiteral("S"), QStringLiteral("after"), QStringLiteral("2"));
    QCOMPARE(store.read(QStringLiteral("S"), QStringLiteral("before")), QStringLiteral("1"));
    QCOMPARE(store.read(QStringLiteral("S"), QStringLiteral("after")), QStringLiteral("2"));
}

// Each update reads and writes under the one lock, so no increment is lost.
void tst_SettingsStore::updatesOfProcessesDoNotInterleave()
{
    const QString file = path();
    constexpr int Increments = 30;
    QList<QStringList> runs;
    for (int w = 0; w < Writers; ++w)
        runs << QStringList{QLatin1String(IncrementArg), file, QString::number(Increments)};
    runTogether(runs);
    if (QTest::currentTestFailed())
        return;
    // Four processes × 30 increments = 120. Any read-modify-write that overlapped another would
    // leave the count below that.
    QCOMPARE(SettingsStore(file).read(QStringLiteral("Count"), QStringLiteral("n")),
             QString::number(Writers * Increments));
}

void tst_SettingsStore::nonRegularFileIsNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

// A FIFO or a device as the settings file used to hang the start, or grow
// memory until the program was killed.
void tst_SettingsStore::nonRegularFileIsNeitherReadNorReplaced()
{
    QFETCH(QString, kind);
    const QString file = path();
    if (kind == QLatin1String("fifo"))
        QVERIFY(testing::makeFifo(file));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));

    SettingsStore store(file);
    QString error;
    {
        // The three calls that could block or keep reading all run while the guard exists. The
        // error is copied out so that the checks after it run outside that scope.
        testing::HangGuard guard;
        QCOMPARE(store.read(QStringLiteral("S_Top"), QStringLiteral("S_Top")), QString());
        QCOMPARE(store.readSection(QStringLiteral("RecentFiles")), Entries());
        error = store.save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), QStringLiteral("1"));
    }
    // The save reports the kind of file instead of writing.
    QVERIFY2(error.contains(QLatin1String("Not a regular file")), qPrintable(error));
    // The path keeps its kind afterwards: the FIFO is still a FIFO, and the link still points to
    // /dev/zero rather than being replaced by a regular file.
    if (kind == QLatin1String("fifo"))
        QVERIFY(testing::isFifo(file));
    else
        QCOMPARE(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
}

void tst_SettingsStore::fullDiskKeepsSettings_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("100 bytes") << 100;
    QTest::newRow("10 KB") << 10 * 1024;
    QTest::newRow("100 KB") << 100 * 1024;
}

// A full disk used to leave an empty settings file: every setting lost.
void tst_SettingsStore::fullDiskKeepsSettings()
{
    QFETCH(int, size);
    testing::FullDisk disk;
    if (!disk.isMounted())
        QSKIP("mounting a small tmpfs is refused here (needs root)");
    const QString file = disk.filePath(QStringLiteral("settings.ini"));
    SettingsStore store(file);
    // An empty string from save means success; the first value must be written while there is
    // still room.
    QCOMPARE(store.save(QStringLiteral("S_Top"), QStringLiteral("S_Top"), QStringLiteral("795")),
             QString());
    const QByteArray before = readBytes(file);
    QVERIFY(!before.isEmpty());
    // One block left: room for the lock file, none for the new text.
    QVERIFY(disk.fill(1));

    // The new value is size characters of 'b', so each row needs far more than the one block left.
    const QString error =
        store.save(QStringLiteral("Browser"), QStringLiteral("Browser"), QString(size, u'b'));
    // The error names both the system's reason and the file it was writing.
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
    QVERIFY2(error.contains(file), qPrintable(error));
    // The file keeps its earlier bytes, and the earlier value still reads back through the same
    // store.
    QCOMPARE(readBytes(file), before);
    QCOMPARE(store.read(QStringLiteral("S_Top"), QStringLiteral("S_Top")), QStringLiteral("795"));
}

void tst_SettingsStore::bytesThatAreNotUtf8MoveWithTheirValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row puts bytes into the value that do not decode as UTF-8.
    QTest::newRow("Latin-1 letter") << QByteArray("/home/u/caf\xe9.java");
    QTest::newRow("byte 0xff") << QByteArray("/tmp/\xff\xfe.java");
    QTest::newRow("cut UTF-8 sequence") << QByteArray("/tmp/euro\xe2\x82.java");
    QTest::newRow("overlong slash") << QByteArray("/tmp/\xc0\xaf.java");
    QTest::newRow("lone continuation beside UTF-8") << QByteArray("/tmp/\xc3\xa9\xa9.java");
    QTest::newRow("encoded surrogate") << QByteArray("/tmp/\xed\xa0\x80.java");
}

// A recent-file entry written by another program with a name that is not
// UTF-8 used to come back as U+FFFD after the next shift of the list.
void tst_SettingsStore::bytesThatAreNotUtf8MoveWithTheirValue()
{
    QFETCH(QByteArray, bytes);
    // The file is written as raw bytes, as another program might write it.
    QVERIFY(writeBytes(path(), "[RecentFiles]\nRecentFile1=" + bytes + "\n"));

    SettingsStore store(path());
    const SettingsStore::Address first{QStringLiteral("RecentFiles"),
                                       QStringLiteral("RecentFile1")};
    // The value comes back as a QString that keeps the original bytes; the two checks confirm it
    // is marked that way and still yields a file name.
    const QString entry = store.read(first.first, first.second);
    QVERIFY(corvane::holdsKeptBytes(entry));
    QVERIFY(!corvane::fileNameOfKeptBytes(entry).isEmpty());
    // The lambda moves the current RecentFile1 value, unchanged, into RecentFile2, and puts a new
    // path in RecentFile1.
    const QString error = store.update({first}, [](const QStringList &current) {
        return QList<SettingsStore::Value>{
            {QStringLiteral("RecentFiles"), QStringLiteral("RecentFile2"), current.first()},
            {QStringLiteral("RecentFiles"), QStringLiteral("RecentFile1"),
             QStringLiteral("/n.java")}};
    });
    QCOMPARE(error, QString());
    // The moved value is written back as exactly the original bytes, and the new key RecentFile2
    // goes after RecentFile1.
    QCOMPARE(readBytes(path()), "[RecentFiles]\nRecentFile1=/n.java\nRecentFile2=" + bytes + "\n");
    // A fresh store reading the moved entry gets the same QString the first read gave.
    QCOMPARE(
        SettingsStore(path()).read(QStringLiteral("RecentFiles"), QStringLiteral("RecentFile2")),
        entry);
}

void tst_SettingsStore::readsSeeChangesThatKeepSizeAndTime_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written in place") << true;
    QTest::newRow("replaced by rename") << false;
}

// The store reads its file again only when it changed: a change that keeps
// the size and puts the time back must still be read.
void tst_SettingsStore::readsSeeChangesThatKeepSizeAndTime()
{
    QFETCH(bool, inPlace);
    QVERIFY(writeBytes(path(), "[S_Top]\nS_Top=795\n"));
    SettingsStore store(path());
    // This first read fills whatever the store keeps from the file, which the later reads must not
    // reuse.
    QCOMPARE(store.read(QStringLiteral("S_Top"), QStringLiteral("S_Top")), QStringLiteral("795"));
    // Waits until the file system's clock has moved past the file's change time, so the rewrite
    // below gets a later change time even though its modification time is put back.
    QVERIFY(testing::waitForFileClockPast(m_dir->path(), testing::changedNsOf(path())));

    if (inPlace) {
        // "795" becomes "796": the size stays the same and the modification time is kept.
        QVERIFY(testing::rewriteKeepingTime(path(), "[S_Top]\nS_Top=796\n"));
    } else {
        const QString other = path(QStringLiteral("other.ini"));
        QVERIFY(writeBytes(other, "[S_Top]\nS_Top=796\n"));
        // The replacement gets the modification time of the old file before the rename puts it in
        // place under the same name.
        QVERIFY(testing::setModifiedNs(other, testing::modifiedNsOf(path())));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path()).constData()) == 0);
    }
    QCOMPARE(store.read(QStringLiteral("S_Top"), QStringLiteral("S_Top")), QStringLiteral("796"));
    // readAll must see the new value just as read does.
    QCOMPARE(store.readAll({{QStringLiteral("S_Top"), QStringLiteral("S_Top")}}),
             QStringList{QStringLiteral("796")});
}

int main(int argc, char **argv)
{
    // The helper modes are chosen by their exact argument counts before any QCoreApplication
    // exists: five arguments for a writer, four for increments, three for the lock holder. atoi
    // gives 0 for text that is not a number. Any other command line runs the test class.
    if (argc == 5 && qstrcmp(argv[1], WriterArg) == 0)
        return runWriter(QFile::decodeName(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc == 4 && qstrcmp(argv[1], IncrementArg) == 0)
        return runIncrements(QFile::decodeName(argv[2]), atoi(argv[3]));
    if (argc == 3 && qstrcmp(argv[1], LockHolderArg) == 0)
        return holdLock(QFile::decodeName(argv[2]));
    QCoreApplication app(argc, argv);
    tst_SettingsStore test;
    // Records this source file's location so that QtTest can find test data relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
