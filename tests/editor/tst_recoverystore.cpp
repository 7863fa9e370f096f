// SPDX-License-Identifier: MIT
// Recovery copies across instances: each running IDE keeps its own copies
// under its lock; only those of instances that are gone (a real process
// killed with SIGKILL) are offered, and each is offered to one start at a
// time. The writer keeps one copy per changed document on a worker thread
// and removes it when the document needs none; a folder that cannot be used
// and a full disk are said once and lose no earlier copy.
#include "editor/core/recoverystore.h"
#include "editor/core/recoverywriter.h"
#include "platform/fsfixtures.h"
#include "testfiles.h"
#include "testwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using testing::readBytes;
using testing::writeBytes;

namespace {

const char HoldCopyArg[] = "--hold-copy";
constexpr int Deadline = testing::WaitMs;

int modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool setModifiedTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A document as a window would give it.
struct Document
{
    QString title = QStringLiteral("/src/Hello.java");
    QString text = QStringLiteral("class Hello {}\n");
    FileStamp stamp; // as the document read its file
    int taken = 0;   // how often the writer asked for it

    RecoveryWriter::Source source()
    {
        return [this] {
            ++taken;
            RecoveryCopy copy;
            copy.title = title;
            copy.form = TextForm{true, LineEnd::Lf};
            copy.stamp = stamp;
            copy.text = text;
            return RecoveryWriter::Snapshot{copy, {}};
        };
    }
};

// A copy of an instance that is gone: its id, no lock left.
QString writeDeadCopy(const QString &dir, const QString &instance, int n, const QString &text,
                      const QString &title = QStringLiteral("Untitled"))
{
    RecoveryCopy copy;
    copy.title = title;
    copy.filePathName = recoveryFilePathName(title);
    copy.text = text;
    copy.written = QDateTime::currentDateTimeUtc().addSecs(-n);
    const QString path = dir + QStringLiteral("/%1-%2.recovery").arg(instance).arg(n);
    return writeBytes(path, encodeRecoveryCopy(copy)) ? path : QString();
}

// Stands in for an IDE that holds a changed document: writes its copy,
// says so, and runs until it is killed.
int holdCopy(const QString &dir, const QString &title, const QString &text)
{
    RecoveryStore store(dir);
    Document doc;
    doc.title = title;
    doc.text = text;
    doc.stamp = fileStamp(title);
    RecoveryWriter writer(&store, doc.source());
    QObject::connect(&writer, &RecoveryWriter::copyWritten, [&store] {
        std::printf("written %s\n", qPrintable(store.instanceId()));
        std::fflush(stdout);
    });
    writer.changed();
    writer.flush();
    return QCoreApplication::exec();
}

// A second instance: this test program holding a copy in dir.
class HeldCopy
{
public:
    HeldCopy(const QString &dir, const QString &title, const QString &text)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QLatin1String(HoldCopyArg), dir, title, text});
    }
    ~HeldCopy()
    {
        m_process.kill();
        m_process.waitForFinished(Deadline);
    }
    // Waits until the copy is on disk; its instance id, or empty.
    QString waitForCopy()
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < Deadline &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        return out.startsWith("written ") ? QString::fromLatin1(out.mid(8).trimmed()) : QString();
    }
    // SIGKILL: nothing of the program runs after it.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(Deadline) && m_process.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess m_process;
};

// A folder nobody can write in, even root: a read-only tmpfs where mounting
// is allowed, otherwise a folder without write permission.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder()
    {
        m_path = m_base.filePath(QStringLiteral("ro"));
        QDir().mkpath(m_path);
        const QByteArray name = QFile::encodeName(m_path);
        m_mounted =
            ::mount("tmpfs", name.constData(), "tmpfs", MS_RDONLY, "size=64k,mode=0700") == 0;
        if (!m_mounted)
            ::chmod(name.constData(), 0500);
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        ::chmod(QFile::encodeName(m_path).constData(), 0700);
    }
    QString path() const { return m_path; }
    // Root writes in any folder it may not write in, unless it is mounted read-only.
    bool works() const { return m_mounted || ::geteuid() != 0; }

private:
    QTemporaryDir m_base;
    QString m_path;
    bool m_mounted = false;
};

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir; // the recovery folder of the test, not made yet

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_dir = m_tmp->filePath(QStringLiteral("state/corvane/recovery"));
    }

    void directoryFollowsXdgStateHome()
    {
        QCOMPARE(recoveryDirectory(),
                 qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + u"/.local/state"_s) +
                     QStringLiteral("/corvane/recovery"));
    }

    // Typing only restarts a timer; the text is taken once, when the copy is
    // written, and the copy holds the document as it then was.
    void writesOneCopyPerPause()
    {
        RecoveryStore store(m_dir);
        Document doc;
        RecoveryWriter writer(&store, doc.source());
        writer.setDelays(100, 60000);
        QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
        for (int i = 0; i < 1000; ++i)
            writer.changed();
        QCOMPARE(doc.taken, 0);
        doc.text = QStringLiteral("class Hello { int typed; }\n");
        QVERIFY(written.wait(Deadline));
        QCOMPARE(doc.taken, 1);

        const RecoveryRead read = readRecoveryCopy(writer.copyPath());
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.copy.text, doc.text);
        QCOMPARE(read.copy.title, doc.title);
        QCOMPARE(read.copy.filePathName, QByteArray("/src/Hello.java"));
        QVERIFY(qAbs(read.copy.written.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        QCOMPARE(QFileInfo(writer.copyPath()).absolutePath(), m_dir);
        QCOMPARE(modeOf(writer.copyPath()), 0600);
        for (QString dir = m_dir; dir != m_tmp->path(); dir = QFileInfo(dir).absolutePath())
            QCOMPARE(modeOf(dir), 0700);
        QVERIFY(QFileInfo::exists(m_dir + u'/' + store.instanceId() + u".lock"_s));
        QVERIFY(!writer.isPending());
    }

    // Work on the text that can wait is done on the worker thread, on the
    // text of the snapshot it came with.
    void finishesTheTextOnTheWorker()
    {
        RecoveryStore store(m_dir);
        QThread *finishedOn = nullptr;
        RecoveryWriter writer(&store, [&finishedOn] {
            RecoveryCopy copy;
            copy.title = QStringLiteral("Untitled");
            copy.text = QStringLiteral("a\u2029b");
            return RecoveryWriter::Snapshot{copy, [&finishedOn](QString text) {
                                                finishedOn = QThread::currentThread();
                                                return text.replace(QChar::ParagraphSeparator,
                                                                    u'\n');
                                            }};
        });
        QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
        writer.changed();
        writer.flush();
        QVERIFY(written.wait(Deadline));
        QVERIFY(finishedOn && finishedOn != QThread::currentThread());
        QCOMPARE(readRecoveryCopy(writer.copyPath()).copy.text, QStringLiteral("a\nb"));
    }

    // Typing that never pauses still gets a copy, once the longest delay
    // has passed.
    void writesWhileTypingGoesOn()
    {
        RecoveryStore store(m_dir);
        Document doc;
        RecoveryWriter writer(&store, doc.source());
        writer.setDelays(60000, 200);
        QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
        QTimer typing;
        int keys = 0;
        connect(&typing, &QTimer::timeout, &writer, [&] {
            doc.text += QLatin1Char('x');
            ++keys;
            writer.changed();
        });
        typing.start(10);
        QVERIFY(written.wait(Deadline));
        typing.stop();
        QVERIFY(keys > 0);
        QVERIFY(readRecoveryCopy(writer.copyPath()).copy.text.startsWith(QStringLiteral("class")));
    }

    // Saved, closed with No, or discarded: no copy is left, whether it was
    // on disk, still to be written, or only waiting for the pause.
    void dropCopyLeavesNone_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("taken");
        QTest::newRow("copy on disk") << "written" << 1;
        QTest::newRow("write still queued") << "queued" << 1;
        QTest::newRow("change waiting for the pause") << "waiting" << 0;
    }
    void dropCopyLeavesNone()
    {
        QFETCH(QString, when);
        QFETCH(int, taken);
        Document doc;
        QString copy;
        {
            RecoveryStore store(m_dir);
            RecoveryWriter writer(&store, doc.source());
            writer.setDelays(60000, 60000);
            copy = writer.copyPath();
            QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
            QSignalSpy removed(&writer, &RecoveryWriter::copyRemoved);
            writer.changed();
            if (when != QLatin1String("waiting"))
                writer.flush();
            if (when == QLatin1String("written")) {
                QVERIFY(written.wait(Deadline));
                QVERIFY(QFileInfo::exists(copy));
            }
            writer.dropCopy();
            QVERIFY(!writer.isPending());
            writer.flush(); // nothing is waiting any more
            if (when == QLatin1String("written")) {
                QVERIFY(removed.wait(Deadline));
                QVERIFY(!QFileInfo::exists(copy));
            }
            // The store goes only after everything asked of it is done.
        }
        QCOMPARE(doc.taken, taken);
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(filesIn(m_dir), QStringList()); // the lock went with the store
    }

    // A copy that was not dropped stays when the IDE ends: the document was
    // not known to be safe. It is then a copy of an instance that is gone.
    void copiesOutliveTheirInstance()
    {
        Document doc;
        QString id;
        {
            RecoveryStore store(m_dir);
            id = store.instanceId();
            RecoveryWriter writer(&store, doc.source());
            QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
            writer.changed();
            writer.flush();
            QVERIFY(written.wait(Deadline));
        }
        QCOMPARE(filesIn(m_dir), QStringList{id + u"-1.recovery"_s});
        RecoveryStore next(m_dir);
        RecoveryListing listing = next.listRecoverable();
        QCOMPARE(listing.entries().size(), 1);
        QCOMPARE(RecoveryListing::recover(listing.entries().first()).copy.text, doc.text);
    }

    // Two running IDEs with the same file each keep their own copy, and
    // neither takes the other's for a crashed instance's.
    void runningInstancesKeepTheirCopies()
    {
        RecoveryStore first(m_dir);
        RecoveryStore second(m_dir);
        QVERIFY(first.instanceId() != second.instanceId());
        Document a, b;
        b.text = QStringLiteral("class Hello { int other; }\n");
        RecoveryWriter wa(&first, a.source());
        RecoveryWriter wb(&second, b.source());
        QSignalSpy writtenA(&wa, &RecoveryWriter::copyWritten);
        QSignalSpy writtenB(&wb, &RecoveryWriter::copyWritten);
        for (RecoveryWriter *w : {&wa, &wb}) {
            w->changed();
            w->flush();
        }
        QVERIFY(writtenA.count() == 1 || writtenA.wait(Deadline));
        QVERIFY(writtenB.count() == 1 || writtenB.wait(Deadline));
        QVERIFY(wa.copyPath() != wb.copyPath());
        QCOMPARE(readRecoveryCopy(wa.copyPath()).copy.text, a.text);
        QCOMPARE(readRecoveryCopy(wb.copyPath()).copy.text, b.text);

        // However long an instance has been running.
        for (const RecoveryStore *store : {&first, &second}) {
            const QString lock = m_dir + u'/' + store->instanceId() + u".lock"_s;
            QVERIFY(setModifiedTime(lock, QDateTime::currentDateTimeUtc().addDays(-2)));
        }
        RecoveryListing fromFirst = first.listRecoverable();
        QVERIFY(fromFirst.entries().isEmpty());
        RecoveryListing fromThird = listRecoverable(m_dir, QString());
        QVERIFY(fromThird.entries().isEmpty());
        QVERIFY(QFileInfo::exists(wa.copyPath()) && QFileInfo::exists(wb.copyPath()));
    }

    // The real thing: another process writes its copy and is killed. Until
    // then its copy is not offered; afterwards it is, to one start at a
    // time, and Later, Recover and Discard do what they say.
    void offersTheCopiesOfAKilledInstance()
    {
        const QString title = m_tmp->filePath(QStringLiteral("Hello.java"));
        QVERIFY(writeBytes(title, "class Hello {}\r\n"));
        const QString typed = QStringLiteral("class Hello {\n    int typed;\n}\n");
        HeldCopy other(m_dir, title, typed);
        const QString id = other.waitForCopy();
        QVERIFY(!id.isEmpty());

        RecoveryStore store(m_dir);
        QVERIFY(store.listRecoverable().entries().isEmpty()); // still running
        QVERIFY(other.kill());

        {
            RecoveryListing listing = store.listRecoverable();
            QCOMPARE(listing.entries().size(), 1);
            const RecoveryEntry &entry = listing.entries().first();
            QVERIFY2(entry.readable(), qPrintable(entry.problem));
            QCOMPARE(entry.copy.filePath(), title);
            QCOMPARE(entry.original, OriginalState::Unchanged);
            QVERIFY(entry.copyPath.contains(id));
            // Claimed: a start meanwhile does not offer it again.
            QVERIFY(listRecoverable(m_dir, QString()).entries().isEmpty());
            const RecoveryRead read = RecoveryListing::recover(entry);
            QVERIFY2(read.ok(), qPrintable(read.error));
            QCOMPARE(read.copy.text, typed);
            QCOMPARE(read.copy.title, title);
            listing.later();
        }
        // Later: kept for the next start.
        RecoveryListing next = listRecoverable(m_dir, QString());
        QCOMPARE(next.entries().size(), 1);
        QCOMPARE(next.discardAll(), QString());
        next.later();
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(m_dir), QStringList{store.instanceId() + u".lock"_s},
                                  Deadline);
    }

    // A recovered document takes the old copy over: no later start offers it
    // again, and it goes when the document needs no copy.
    void recoveredDocumentTakesTheCopyOver()
    {
        QVERIFY(QDir().mkpath(m_dir));
        const QString old = writeDeadCopy(m_dir, QStringLiteral("0123456789abcdef"), 1,
                                          QStringLiteral("typed before the crash\n"));
        RecoveryStore store(m_dir);
        RecoveryListing listing = store.listRecoverable();
        QCOMPARE(listing.entries().size(), 1);
        const RecoveryRead read = RecoveryListing::recover(listing.entries().first());
        QVERIFY(read.ok());

        Document doc;
        doc.text = read.copy.text;
        RecoveryWriter writer(&store, doc.source());
        QSignalSpy removed(&writer, &RecoveryWriter::copyRemoved);
        QVERIFY(writer.adoptCopy(listing.entries().first().copyPath));
        QVERIFY(!writer.adoptCopy(old)); // taken already
        listing.later();
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(readRecoveryCopy(writer.copyPath()).copy.text, doc.text);
        QVERIFY(listRecoverable(m_dir, QString()).entries().isEmpty());

        writer.dropCopy();
        QVERIFY(removed.wait(Deadline));
        QCOMPARE(filesIn(m_dir), QStringList{store.instanceId() + u".lock"_s});
    }

    // The claim lock (written through to the disk) is taken only when the
    // folder holds something of another instance or of no instance: the
    // usual start, with nothing left behind, writes nothing.
    void claimOnlyWhenOthersLeftFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<int>("entries");
        const QString own = QStringLiteral("00000000000000aa");
        const QString other = QStringLiteral("00000000000000bb");
        QTest::newRow("empty") << QStringList() << false << 0;
        QTest::newRow("own lock and copy")
            << QStringList{own + u".lock"_s, own + u"-1.recovery"_s} << false << 0;
        QTest::newRow("a claim left behind") << QStringList{u"claim.lock"_s} << false << 0;
        QTest::newRow("an ended instance's copy")
            << QStringList{own + u".lock"_s, other + u"-1.recovery"_s} << true << 1;
        QTest::newRow("a foreign file") << QStringList{u"notes.txt"_s} << true << 1;
    }
    void claimOnlyWhenOthersLeftFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, claimed);
        QFETCH(int, entries);
        QVERIFY(QDir().mkpath(m_dir));
        for (const QString &name : std::as_const(files)) {
            if (name.endsWith(u".recovery"_s))
                QVERIFY(!writeDeadCopy(m_dir, name.left(16), 1, u"text\n"_s).isEmpty());
            else
                QVERIFY(writeBytes(m_dir + u'/' + name, QByteArray()));
        }
        // The kernel queues the event as the file is made, so it can be
        // read the moment the listing returns.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(m_dir).constData(), IN_OPEN) >= 0);
        RecoveryListing listing = listRecoverable(m_dir, QStringLiteral("00000000000000aa"));
        QCOMPARE(listing.entries().size(), entries);
        QCOMPARE(listing.problem(), QString());
        bool claimSeen = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len && QByteArray(event->name) == "claim.lock")
                    claimSeen = true;
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        QCOMPARE(claimSeen, claimed);
    }

    // Every file of the folder is listed, but only whole copies as text; the
    // leftover of a cut-short write goes; a file that is no instance's copy
    // is never removed. An empty lock hides nothing; locks without copies go
    // once they are older than a starting instance's.
    void damagedAndForeignFiles()
    {
        QVERIFY(QDir().mkpath(m_dir));
        const QString id = QStringLiteral("00000000000000aa");
        const QString original = m_tmp->filePath(QStringLiteral("Gone.java"));
        const QString good = writeDeadCopy(m_dir, id, 1, QStringLiteral("good\n"), original);
        const QString cut = writeDeadCopy(m_dir, id, 2, QStringLiteral("cut short\n"));
        QVERIFY(writeBytes(cut, readBytes(cut).left(70)));
        const QString flipped = writeDeadCopy(m_dir, id, 3, QStringLiteral("flipped\n"));
        QByteArray bytes = readBytes(flipped);
        bytes[bytes.indexOf("flipped")] = 'F';
        QVERIFY(writeBytes(flipped, bytes));
        const QString empty = m_dir + u'/' + id + u"-4.recovery"_s;
        QVERIFY(writeBytes(empty, QByteArray()));
        const QString leftover = m_dir + u'/' + id + u"-1.recovery.Xy12Ab"_s;
        QVERIFY(writeBytes(leftover, "half a copy"));
        // Locks cut short by a power cut say nothing of their owner.
        QVERIFY(writeBytes(m_dir + u'/' + id + u".lock"_s, QByteArray()));
        QVERIFY(writeBytes(m_dir + u"/claim.lock"_s, QByteArray()));
        // Locks without copies: one an ended instance left, one just made.
        const QString oldLock = m_dir + u"/00000000000000bb.lock"_s;
        const QString newLock = m_dir + u"/00000000000000cc.lock"_s;
        QVERIFY(writeBytes(oldLock, QByteArray()) && writeBytes(newLock, QByteArray()));
        QVERIFY(setModifiedTime(oldLock, QDateTime::currentDateTimeUtc().addDays(-2)));
        const QString notes = m_dir + QStringLiteral("/notes.txt");
        QVERIFY(writeBytes(notes, "mine"));

        RecoveryListing listing = listRecoverable(m_dir, QString());
        QCOMPARE(listing.problem(), QString());
        QStringList seen;
        for (const RecoveryEntry &e : listing.entries())
            seen << QFileInfo(e.copyPath).fileName() + u": "_s +
                        (e.readable() ? QStringLiteral("ok") : e.problem) +
                        (e.foreign ? u" (foreign)"_s : QString());
        QCOMPARE(seen, (QStringList{
                           id + u"-1.recovery: ok"_s,
                           // The checksum is looked at when the text is read.
                           id + u"-3.recovery: ok"_s,
                           id + u"-2.recovery: truncated"_s,
                           id + u"-4.recovery: not a recovery copy"_s,
                           u"notes.txt: not a recovery copy (foreign)"_s,
                       }));
        QCOMPARE(listing.entries().at(0).original, OriginalState::Missing);
        QVERIFY(!QFileInfo::exists(leftover));

        const RecoveryRead damaged = RecoveryListing::recover(listing.entries().at(1));
        QVERIFY2(damaged.error.contains(u"checksum"_s), qPrintable(damaged.error));
        QVERIFY(damaged.copy.text.isEmpty());
        QVERIFY(!RecoveryListing::recover(listing.entries().at(3)).ok());

        QCOMPARE(listing.discardAll(), QString());
        listing.later();
        QCOMPARE(filesIn(m_dir), (QStringList{u"00000000000000cc.lock"_s, u"notes.txt"_s}));
        QCOMPARE(readBytes(notes), QByteArray("mine"));
    }

    // A folder that cannot be made or written is said once, however many
    // documents try; the first copy written again ends the silence.
    void unusableFolderIsSaidOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cannot be created") << "blocked";
        QTest::newRow("read-only") << "read-only";
    }
    void unusableFolderIsSaidOnce()
    {
        QFETCH(QString, kind);
        ReadOnlyFolder readOnly;
        QString dir;
        const QString blocker = m_tmp->filePath(QStringLiteral("state"));
        if (kind == QLatin1String("blocked")) {
            QVERIFY(writeBytes(blocker, "a file where the folder should be"));
            dir = m_dir;
        } else {
            if (!readOnly.works())
                QSKIP("no read-only folder can be made here");
            dir = readOnly.path() + QStringLiteral("/recovery");
        }
        RecoveryStore store(dir);
        QSignalSpy problems(&store, &RecoveryStore::problem);
        Document a, b;
        RecoveryWriter wa(&store, a.source());
        RecoveryWriter wb(&store, b.source());
        QSignalSpy failedA(&wa, &RecoveryWriter::copyFailed);
        QSignalSpy failedB(&wb, &RecoveryWriter::copyFailed);
        for (int round = 0; round < 2; ++round) {
            for (RecoveryWriter *w : {&wa, &wb}) {
                w->changed();
                w->flush();
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(failedA.count() + failedB.count(), 4, Deadline);
        QCOMPARE(problems.count(), 1);
        const QString message = problems.first().first().toString();
        QVERIFY2(message.startsWith(u"Recovery copies cannot be written. "_s), qPrintable(message));
        QVERIFY2(message.contains(kind == QLatin1String("blocked")
                                      ? QStringLiteral("Not a directory")
                                      : QStringLiteral("Read-only")) ||
                     message.contains(QStringLiteral("Permission denied")),
                 qPrintable(message));

        if (kind == QLatin1String("blocked")) {
            QVERIFY(QFile::remove(blocker));
            QSignalSpy written(&wa, &RecoveryWriter::copyWritten);
            wa.changed();
            wa.flush();
            QVERIFY(written.wait(Deadline));
            // A folder where the second document's copy goes fails its write.
            QVERIFY(QDir().mkpath(wb.copyPath()));
            wb.changed();
            wb.flush();
            QTRY_COMPARE_WITH_TIMEOUT(problems.count(), 2, Deadline);
        }
    }

    // A full disk fails the write and keeps the copy before it whole.
    void fullDiskKeepsTheEarlierCopy()
    {
        testing::FullDisk disk;
        if (!disk.isMounted())
            QSKIP("mounting a small tmpfs is refused here (needs root)");
        RecoveryStore store(disk.filePath(QStringLiteral("recovery")));
        QSignalSpy problems(&store, &RecoveryStore::problem);
        Document doc;
        RecoveryWriter writer(&store, doc.source());
        QSignalSpy written(&writer, &RecoveryWriter::copyWritten);
        QSignalSpy failed(&writer, &RecoveryWriter::copyFailed);
        writer.changed();
        writer.flush();
        QVERIFY(written.wait(Deadline));
        QVERIFY(disk.fill());

        const QString before = doc.text;
        doc.text = QString(200000, QLatin1Char('y'));
        writer.changed();
        writer.flush();
        QVERIFY(failed.wait(Deadline));
        QVERIFY2(failed.first().first().toString().contains(u"No space left on device"_s),
                 qPrintable(failed.first().first().toString()));
        QCOMPARE(problems.count(), 1);
        const RecoveryRead read = readRecoveryCopy(writer.copyPath());
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.copy.text, before);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], HoldCopyArg) == 0)
        return holdCopy(QFile::decodeName(argv[2]), QString::fromUtf8(argv[3]),
                        QString::fromUtf8(argv[4]));
    TestRecoveryStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverystore.moc"
