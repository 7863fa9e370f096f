// SPDX-License-Identifier: MIT
// A private folder: made with every missing folder above it, closed to
// others, and refused plainly where it cannot be made or written.
#include "platform/privatedir.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;

namespace {

// Returns the permission bits together with the setuid, setgid and sticky bits, or -1 when stat
// fails, so that any comparison with a mode then fails.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class TestPrivateDir : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the state of the folder before the call: missing, or present with the given
    // octal mode.
    void makesOrTightens_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("missing, with its parents") << "missing";
        QTest::newRow("open to everyone") << "0777";
        QTest::newRow("readable by others") << "0755";
        QTest::newRow("already private") << "0700";
    }
    void makesOrTightens()
    {
        QFETCH(QString, before);
        QTemporaryDir base;
        // Three levels deep, so the "missing" row also has to create two parents.
        const QString dir = base.filePath(QStringLiteral("a/b/c"));
        if (before != QLatin1String("missing")) {
            QVERIFY(QDir().mkpath(dir));
            // The row's text is parsed as octal, so "0755" gives mode 0755.
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), mode_t(before.toInt(nullptr, 8))) ==
                    0);
        }
        // An empty string means success; any failure comes back as message text.
        QCOMPARE(makePrivateDirectory(dir), QString());
        QVERIFY(QFileInfo(dir).isDir());
        QCOMPARE(modeOf(dir), 0700);
        if (before == QLatin1String("missing")) {
            // Parents that the call created are closed to group and others as well (mode & 077 is
            // 0). Parents that already existed are not checked.
            QCOMPARE(modeOf(base.filePath(QStringLiteral("a"))) & 077, 0);
            QCOMPARE(modeOf(base.filePath(QStringLiteral("a/b"))) & 077, 0);
        }
        // A second call on a folder that is already private still succeeds.
        QCOMPARE(makePrivateDirectory(dir), QString()); // a second time changes nothing
    }

    // Each row says how the path is spoiled and gives a piece of text the message must contain.
    void refusesWhatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("a file above it") << "file-above"
                                         << "could not be created: Not a directory";
        QTest::newRow("a file in its place") << "file"
                                             << "is not a folder";
        QTest::newRow("empty path") << "empty"
                                    << "No folder was given";
        QTest::newRow("read-only") << "read-only"
                                   << "cannot be written";
    }
    void refusesWhatCannotBeUsed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir base;
        QString dir = base.filePath(QStringLiteral("private"));
        // Set only when the read-only mount succeeded; it decides whether an unmount is needed.
        bool mounted = false;
        if (kind == QLatin1String("file-above")) {
            QVERIFY(testing::writeBytes(base.filePath(QStringLiteral("plain")), "x"));
            dir = base.filePath(QStringLiteral("plain/private"));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(testing::writeBytes(dir, "x"));
        } else if (kind == QLatin1String("empty")) {
            dir.clear();
        } else if (kind == QLatin1String("read-only")) {
            QVERIFY(QDir().mkpath(dir));
            // A folder of one's own can always be opened up again: only a
            // read-only file system stays unwritable (mounting needs root).
            mounted = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_RDONLY,
                              "mode=0700") == 0;
            // Mounting is refused without root, and then this row is skipped.
            if (!mounted)
                QSKIP("no read-only file system can be mounted here");
        }
        const QString said = makePrivateDirectory(dir);
        // The mount is removed right after the call, before any check can end the function, so
        // that QTemporaryDir can delete the folder; MNT_DETACH lets it go even while busy.
        if (mounted)
            ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
        QVERIFY2(said.contains(error), qPrintable(said));
        // The message names the folder exactly once, in its cleaned form; an empty path has
        // nothing to name.
        if (!dir.isEmpty())
            QCOMPARE(said.count(QDir::cleanPath(dir)), 1);
    }
};

QTEST_GUILESS_MAIN(TestPrivateDir)
#include "tst_privatedir.moc"
