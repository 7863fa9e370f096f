// SPDX-License-Identifier: MIT
// The recovery file: what it keeps of a document, byte for byte; a damaged,
// cut-short or foreign file is told apart and never gives text; how the
// document's own file is now, from the stamp the copy holds.
#include "editor/core/recoverycopy.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace corvane;
using testing::readBytes;
using testing::writeBytes;

// Registers OriginalState with Qt's meta-type system so it can serve as a QTest data column and be
// fetched with QFETCH in originalFileNow.
Q_DECLARE_METATYPE(corvane::OriginalState)

namespace {

// Builds a copy with every field set, saved-file path, UTF-8 with CR LF, a present stamp and a
// written time, so each test starts from a complete header and overrides only the fields it
// varies.
RecoveryCopy sampleCopy()
{
    RecoveryCopy copy;
    copy.title = QStringLiteral("/home/ann/src/Hello.java");
    copy.filePathName = "/home/ann/src/Hello.java";
    copy.form = TextForm{true, LineEnd::CrLf};
    copy.stamp = FileStamp{true, 1234, 1700000000123456789};
    copy.written = QDateTime::fromMSecsSinceEpoch(1700000001234, Qt::UTC);
    copy.text = QStringLiteral("class Hello {\n    // typed since the save\n}\n");
    return copy;
}

// The file without its last line, and that line's checksum made anew: a
// copy as a program would write it with the header edited.
QByteArray unsealed(const QByteArray &bytes)
{
    // Cuts at the last "\nsha1=" rather than the first, so text that itself holds such a line (as
    // in the "text like a header" row) stays in the body; the newline before the checksum line
    // goes too, and sealed adds it back.
    return bytes.left(bytes.lastIndexOf("\nsha1="));
}

QByteArray sealed(const QByteArray &body)
{
    // The checksum is the hex SHA-1 of every byte before the newline that starts the checksum
    // line, so a header edited and resealed here fails only for the reason its row names, not for
    // a checksum mismatch.
    return body + "\nsha1=" + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() +
           '\n';
}

// The copy's bytes with one header line replaced (or removed, for an empty
// replacement), checksum made anew.
QByteArray withHeaderLine(const QByteArray &bytes, const QByteArray &key,
                          const QByteArray &replacement)
{
    // Works on the body alone so the old checksum line is never carried into the result.
    QByteArray body = unsealed(bytes);
    // Searching for a newline before "key=" matches the key only at the start of a line, never
    // inside a value; the +1 skips that newline so the replacement begins at the line's first
    // byte.
    const qsizetype start = body.indexOf(QByteArray('\n' + key + '=')) + 1;
    // The +1 takes in the line's own newline, which is why a non-empty replacement gets one
    // appended and an empty one removes the whole line.
    const qsizetype end = body.indexOf('\n', start) + 1;
    body.replace(start, end - start, replacement.isEmpty() ? QByteArray() : replacement + '\n');
    return sealed(body);
}

// Sets only the modification time, to the nanosecond; returns false when the call fails, for
// example when no file is at the path.
bool setModifiedNs(const QString &path, qint64 ns)
{
    // UTIME_OMIT leaves the access time as it is. The nanoseconds are split into seconds and
    // remainder: 1600000000500000000 gives 1600000000 s and 500000000 ns.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// One temporary directory is shared by all slots; keepsTheDocument and damagedFilesGiveNoText each
// use one fixed file name in it for every row.
class TestRecoveryCopy : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void keepsTheDocument_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QString>("text");
        // The file column holds the name as bytes, while the title is text; an untitled row has an
        // empty byte name.
        QTest::newRow("saved file, CR LF") << "/src/Hello.java" << QByteArray("/src/Hello.java")
                                           << true << true << "class Hello {}\n";
        QTest::newRow("untitled") << "Untitled:3" << QByteArray() << true << true
                                  << QString::fromUtf8("gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80\n");
        QTest::newRow("Latin-1 file, LF") << "/src/Alt.java" << QByteArray("/src/Alt.java") << false
                                          << false << QString::fromLatin1("caf\xe9\n");
        // A name made of other bytes is kept as it was, though no text names it.
        QTest::newRow("name not UTF-8")
            << QString::fromUtf8("/src/\xef\xbf\xbd.java") << QByteArray("/src/\xff\xfe.java")
            << true << true << "x\n";
        // Blanks, a percent sign followed by digits, an equals sign and a newline in the name must
        // all survive the header's line and key=value form.
        QTest::newRow("name with blanks, % and =")
            << "/my src/a%41=b\n.java" << QByteArray("/my src/a%41=b\n.java") << true << false
            << "x";
        // Characters the editor holds as stand-ins, and lines like a header.
        QTest::newRow("text like a header")
            << "Untitled" << QByteArray() << true << true
            << QStringLiteral("a\rb\u2029c\ufdd0\n\nsha1=00\ntext-bytes=1\n");
        // An empty text must still give a whole, valid copy.
        QTest::newRow("empty text") << "Untitled" << QByteArray() << true << true << "";
        // 1024 × 1024 characters, for a text far larger than the header.
        QTest::newRow("1 MB") << "/src/Big.java" << QByteArray("/src/Big.java") << true << true
                              << QString(1024 * 1024, QLatin1Char('x'));
    }
    void keepsTheDocument()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, file);
        QFETCH(bool, utf8);
        QFETCH(bool, crlf);
        QFETCH(QString, text);
        RecoveryCopy copy = sampleCopy();
        copy.title = title;
        copy.filePathName = file;
        copy.form = TextForm{utf8, crlf ? LineEnd::CrLf : LineEnd::Lf};
        copy.text = text;
        // Both reads below use the bytes of this one encoding, written to disk.
        const QByteArray bytes = encodeRecoveryCopy(copy);

        const QString path = m_dir.filePath(QStringLiteral("copy"));
        QVERIFY(writeBytes(path, bytes));
        // readRecoveryCopy reads and checks the whole copy; readRecoveryHeader reads only the
        // header, so the two must agree on every header field.
        const RecoveryRead whole = readRecoveryCopy(path);
        const RecoveryRead header = readRecoveryHeader(path);
        QVERIFY2(whole.ok(), qPrintable(whole.error));
        QVERIFY2(header.ok(), qPrintable(header.error));
        // Each header field must come back the same from either read.
        for (const RecoveryCopy &back : {whole.copy, header.copy}) {
            QCOMPARE(back.title, title);
            QCOMPARE(back.filePathName, file);
            QCOMPARE(back.form.utf8, utf8);
            QCOMPARE(back.form.lineEnd == LineEnd::CrLf, crlf);
            QCOMPARE(back.stamp, copy.stamp);
            QCOMPARE(back.written, copy.written);
        }
        QCOMPARE(whole.copy.text, text);
        // The header read never fills in the text, even when the copy is whole.
        QVERIFY(header.copy.text.isEmpty());
        // Exact only when the name bytes survive a UTF-8 round trip; for the row whose bytes are
        // not valid UTF-8 the round trip changes them, so false is expected.
        QCOMPARE(whole.copy.filePathIsExact(), QString::fromUtf8(file).toUtf8() == file);
        // A copy with no file name is shown as "Untitled"; otherwise the bytes are decoded with
        // the platform's file-name encoding.
        QCOMPARE(whole.copy.displayName(),
                 file.isEmpty() ? QStringLiteral("Untitled") : QFile::decodeName(file));
    }

    // Nothing but a whole, undamaged copy gives text; the listing's quick
    // look at the header already tells every file that is cut short, grown
    // or not a copy at all.
    void damagedFilesGiveNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("seenInHeader");
        const QByteArray good = encodeRecoveryCopy(sampleCopy());
        // Offset of the text in the good copy, used to cut inside it and to change one of its
        // bytes.
        const qsizetype textAt = good.indexOf("class Hello");
        QByteArray textChanged = good;
        // textAt + 2 is the 'a' of "class", so the text reads "clAss" at the same length; only the
        // checksum can notice.
        textChanged[textAt + 2] = 'A';
        QByteArray titleChanged = good;
        // Replaces the 'H' of the first "Hello.java", which lies in the header; the size stays the
        // same, so again only the checksum tells.
        titleChanged[good.indexOf("Hello.java")] = 'J';

        QTest::newRow("empty file") << QByteArray() << "not a recovery copy" << true;
        QTest::newRow("a source file")
            << QByteArray("class A {}\n") << "not a recovery copy" << true;
        // The first line alone is enough to be recognised as a copy, so this row is reported as
        // cut short, not as foreign.
        QTest::newRow("first line alone")
            << good.left(good.indexOf('\n') + 1) << "truncated" << true;
        QTest::newRow("cut in the header") << good.left(60) << "truncated" << true;
        QTest::newRow("cut in the text") << good.left(textAt + 5) << "truncated" << true;
        // Drops the last three bytes, two hex digits and the final newline.
        QTest::newRow("cut in the checksum") << good.left(good.size() - 3) << "truncated" << true;
        // The header gives the text's length, so extra bytes at the end make the file longer than
        // the header says.
        QTest::newRow("bytes appended") << good + "more"
                                        << "longer than its header says" << true;
        // Rows with seenInHeader false expect the header read to succeed: it does not check the
        // checksum, only what the header and the file's size show.
        QTest::newRow("text byte changed") << textChanged << "checksum does not match" << false;
        QTest::newRow("title byte changed") << titleChanged << "checksum does not match" << false;
        QTest::newRow("checksum line replaced")
            << unsealed(good) + "\nsha1=" + QByteArray(40, '0') + '\n'
            << "checksum does not match" << false;
        // A version number above the one this reader knows is reported as coming from a newer
        // version.
        QTest::newRow("newer version")
            << withHeaderLine(good, "version", "version=2") << "newer version of Corvane" << true;
        // A missing required line makes the header incomplete, while a line that is present but
        // malformed makes it unreadable.
        QTest::newRow("no written time")
            << withHeaderLine(good, "written", QByteArray()) << "header is incomplete" << true;
        QTest::newRow("no title") << withHeaderLine(good, "title", QByteArray())
                                  << "header is incomplete" << true;
        QTest::newRow("length not a number") << withHeaderLine(good, "text-bytes", "text-bytes=x")
                                             << "header cannot be read" << true;
        QTest::newRow("line without =")
            << withHeaderLine(good, "utf8", "utf8") << "header cannot be read" << true;
        QTest::newRow("unknown line end")
            << withHeaderLine(good, "line-end", "line-end=cr") << "header cannot be read" << true;
    }
    void damagedFilesGiveNoText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(bool, seenInHeader);
        const QString path = m_dir.filePath(QStringLiteral("damaged"));
        QVERIFY(writeBytes(path, bytes));

        const RecoveryRead whole = readRecoveryCopy(path);
        // Errors are matched by substring, so the message may say more than the phrase given here.
        QVERIFY2(whole.error.contains(error), qPrintable(whole.error));
        // A failed read must leave the text empty.
        QVERIFY(whole.copy.text.isEmpty());
        const RecoveryRead header = readRecoveryHeader(path);
        // Rows the header read should already catch must give the same error there; the others
        // must pass the header read.
        if (seenInHeader)
            QVERIFY2(header.error.contains(error), qPrintable(header.error));
        else
            QVERIFY2(header.ok(), qPrintable(header.error));
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        // "gone" creates nothing, so the path never exists.
        QTest::newRow("gone") << "gone"
                              << "no longer there";
        QTest::newRow("a folder") << "folder"
                                  << "not a recovery copy";
        // Under POSIX, opening a FIFO for reading with no writer blocks, so this row checks that
        // both reads return this error rather than waiting.
        QTest::newRow("a FIFO without a writer") << "fifo"
                                                 << "not a recovery copy";
    }
    void unreadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString path = m_dir.filePath(QStringLiteral("odd-") + kind);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // The header read and the whole read must both give the expected error.
        for (const RecoveryRead &read : {readRecoveryHeader(path), readRecoveryCopy(path)})
            QVERIFY2(read.error.contains(error), qPrintable(read.error));
    }

    void filePathOfTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        const QString cwd = QDir::currentPath();
        // "Untitled" and "Untitled:N" name no file, so the expected name is empty, and encodeName
        // of an empty string is empty bytes.
        QTest::newRow("first window") << "Untitled"
                                      << "";
        QTest::newRow("new window") << "Untitled:12"
                                    << "";
        // Absolute titles are cleaned of "..", so "/src/x/../Hello.java" becomes
        // "/src/Hello.java".
        QTest::newRow("absolute") << "/src/x/../Hello.java"
                                  << "/src/Hello.java";
        // Made absolute while the working directory is the one it was named in.
        QTest::newRow("file called Untitled")
            << "Untitled.java" << QString(cwd + QStringLiteral("/Untitled.java"));
        // Relative titles are joined to the current directory at the time of the call.
        QTest::newRow("relative") << "src/A.java" << QString(cwd + QStringLiteral("/src/A.java"));
    }
    void filePathOfTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        QCOMPARE(recoveryFilePathName(title), QFile::encodeName(file));
    }

    // A stamp field the copy holds is compared; one it does not hold (a copy
    // written before the field was known) never counts as a change, and a
    // field written by a later version is skipped.
    void originalFileNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArrayList>("dropFields");
        QTest::addColumn<QByteArray>("extraLine");
        QTest::addColumn<OriginalState>("state");
        const QByteArrayList none;
        QTest::newRow("untouched") << "" << none << QByteArray() << OriginalState::Unchanged;
        QTest::newRow("rewritten")
            << "rewrite" << none << QByteArray() << OriginalState::ChangedOnDisk;
        QTest::newRow("same size, new time")
            << "touch" << none << QByteArray() << OriginalState::ChangedOnDisk;
        QTest::newRow("copy without the time, new time")
            << "touch" << QByteArrayList{"stamp.modified-ns"} << QByteArray()
            << OriginalState::Unchanged;
        QTest::newRow("copy without the time, rewritten")
            << "rewrite" << QByteArrayList{"stamp.modified-ns"} << QByteArray()
            << OriginalState::ChangedOnDisk;
        QTest::newRow("copy without any stamp, rewritten")
            << "rewrite" << QByteArrayList{"stamp.exists", "stamp.size", "stamp.modified-ns"}
            << QByteArray() << OriginalState::Unchanged;
        QTest::newRow("field of a later version")
            << "" << none << QByteArray("stamp.generation=x7") << OriginalState::Unchanged;
        QTest::newRow("deleted") << "delete" << none << QByteArray() << OriginalState::Missing;
        QTest::newRow("moved") << "move" << none << QByteArray() << OriginalState::Missing;
        QTest::newRow("now a folder")
            << "folder" << none << QByteArray() << OriginalState::NowAFolder;
        QTest::newRow("now a FIFO") << "fifo" << none << QByteArray() << OriginalState::NotAFile;
        QTest::newRow("made since")
            << "made" << none << QByteArray() << OriginalState::ChangedOnDisk;
        QTest::newRow("untitled") << "untitled" << none << QByteArray() << OriginalState::Untitled;
        QTest::newRow("name not UTF-8")
            << "bytes" << none << QByteArray() << OriginalState::NameNotUtf8;
    }
    void originalFileNow()
    {
        QFETCH(QString, change);
        QFETCH(QByteArrayList, dropFields);
        QFETCH(QByteArray, extraLine);
        QFETCH(OriginalState, state);
        // Each row gets its own directory, so a folder or FIFO left by one row never meets the
        // next.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Hello.java"));
        // In the "made" row no file exists when the stamp is taken; one is written only
        // afterwards.
        if (change != QLatin1String("made"))
            QVERIFY(writeBytes(path, "class Hello {}\r\n"));
        // A fixed start time lets "touch" move it by exactly 0.5 s at the same size; the call
        // fails when no file exists, which only "made" allows.
        QVERIFY(setModifiedNs(path, 1600000000000000000) || change == QLatin1String("made"));

        RecoveryCopy copy = sampleCopy();
        // Untitled copies have no name; the "bytes" row names a file in the same directory whose
        // name byte is not valid UTF-8.
        copy.filePathName = change == QLatin1String("untitled") ? QByteArray()
                            : change == QLatin1String("bytes")
                                ? QFile::encodeName(dir.path()) + "/\xff.java"
                                : QFile::encodeName(path);
        copy.stamp = fileStamp(path);
        QByteArray bytes = encodeRecoveryCopy(copy);
        // Removing stamp lines and resealing copies a copy written before those fields were known.
        for (const QByteArray &field : dropFields)
            bytes = withHeaderLine(bytes, field, QByteArray());
        // The title line is replaced by the extra line followed by "title=x", so the unknown field
        // sits among the known ones and the title stays present.
        if (!extraLine.isEmpty())
            bytes = withHeaderLine(bytes, "title", extraLine + "\ntitle=x");
        // Decoding from memory gives the copy that originalState compares; the disk is changed
        // only after this.
        const RecoveryRead read = decodeRecoveryCopy(bytes);
        QVERIFY2(read.ok(), qPrintable(read.error));

        // The new content is longer, so its size differs from the stamp's.
        if (change == QLatin1String("rewrite"))
            QVERIFY(writeBytes(path, "class Hello { int typedElsewhere; }\r\n"));
        else if (change == QLatin1String("touch"))
            QVERIFY(setModifiedNs(path, 1600000000500000000));
        else if (change == QLatin1String("delete"))
            QVERIFY(QFile::remove(path));
        else if (change == QLatin1String("move"))
            QVERIFY(QFile::rename(path, path + QStringLiteral(".old")));
        else if (change == QLatin1String("folder"))
            QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        else if (change == QLatin1String("fifo"))
            QVERIFY(QFile::remove(path) &&
                    ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (change == QLatin1String("made"))
            QVERIFY(writeBytes(path, "class Hello {}\r\n"));

        // originalState compares the copy's stamp with the file found at its path now.
        QCOMPARE(originalState(read.copy), state);
        const QString said = describeOriginalState(state);
        // Only the two states that need no warning, Unchanged and Untitled, are described by an
        // empty string.
        QCOMPARE(said.isEmpty(),
                 state == OriginalState::Unchanged || state == OriginalState::Untitled);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestRecoveryCopy)
#include "tst_recoverycopy.moc"
