// SPDX-License-Identifier: MIT
#include "platform/associations.h"
#include "platform/fsfixtures.h"
#include "scopedenv.h"
#include "testfiles.h"
#include "testwait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using corvane::writeFileAssociations;

using testing::readBytes;
using testing::writeBytes;

namespace {

// The value of `key` in the [Desktop Entry] group, as written.
QByteArray desktopValue(const QByteArray &entry, const QByteArray &key)
{
    // Each line that starts with '[' is a group header and sets inGroup afresh, so a key in any
    // later group is not matched. A line must start with the key followed directly by '=', so
    // "Name" does not match "NameX=…", and neither does "Name = …". For "Exec=/x %f" and key
    // "Exec", mid(5) gives "/x %f". Only the first match in the group is returned.
    bool inGroup = false;
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.startsWith(QByteArray(key + '=')))
            return line.mid(key.size() + 1);
    }
    // A missing key or a missing [Desktop Entry] group gives an empty array, so a QCOMPARE against
    // the expected value fails instead of passing by accident.
    return QByteArray();
}

// Every file under `dir` with its modification time.
QMap<QString, QDateTime> filesWithTimes(const QString &dir)
{
    // The map is keyed by path, so comparing two maps checks both the set of files and each file's
    // time.
    QMap<QString, QDateTime> files;
    // Hidden is needed so that dot-files are counted too, and Subdirectories walks both the config
    // and the data trees.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QFileInfo(path).lastModified());
    }
    return files;
}

// Moves the modification time to a fixed instant in the past, so that a rewrite on a later run
// shows as a new time even when it falls within the same second as the first run.
// QFileDevice::setFileTime only works on an open file, so the file is opened first; a failure in
// either step gives false.
bool setOldTime(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                            QFileDevice::FileModificationTime);
}

// The whole mimeapps.list expected when the file had no default group: the java type first, then
// the project type, each naming one desktop file with no trailing ';'.
const QByteArray DefaultsOnly = "[Default Applications]\n"
                                "text/x-java=Tolvex.desktop\n"
                                "application/x-vjp=TolvexProject.desktop\n";

} // namespace

// Each test function gets a fresh temporary home: init points XDG_CONFIG_HOME and XDG_DATA_HOME
// into a new directory, and cleanup restores both variables.
class tst_Associations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshDirectories();
    void mimeAppsKeepsOtherLines_data();
    void mimeAppsKeepsOtherLines();
    void secondRunWritesNothing();
    void movedProgramIsRewritten();
    void execQuoting_data();
    void execQuoting();
    void noProgramDirectoryWritesNothing();
    void failuresAreIgnored();
    void mimeDatabaseLearnsProjectFiles();
    void openWithListsCorvane();
    void specialFilesAreLeftAlone_data();
    void specialFilesAreLeftAlone();

private:
    // Paths below the temporary directory's config/ tree, which is where XDG_CONFIG_HOME points;
    // data() does the same for XDG_DATA_HOME.
    QString config(const QString &name) const
    {
        return m_dir->filePath(QStringLiteral("config/") + name);
    }
    QString data(const QString &name) const
    {
        return m_dir->filePath(QStringLiteral("data/") + name);
    }
    // Path of the single MIME package under data/mime/packages, or empty when there is none or
    // more than one.
    QString mimePackagePath() const;

    // The previous tree is destroyed, and so removed, when the next init replaces this pointer or
    // when the test object ends.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testing::ScopedEnv> m_config;
    std::unique_ptr<testing::ScopedEnv> m_data;
};

void tst_Associations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Not created: the first start finds no directories.
    m_config = std::make_unique<testing::ScopedEnv>(
        "XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    m_data = std::make_unique<testing::ScopedEnv>(
        "XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
}

void tst_Associations::cleanup()
{
    // Restores the caller's environment after every test function, so the variables never point
    // into a tree that is about to be replaced.
    m_config.reset();
    m_data.reset();
}

QString tst_Associations::mimePackagePath() const
{
    // The package is found by listing *.xml rather than by name, so the test does not depend on
    // the file name.
    const QStringList packages =
        QDir(data(QStringLiteral("mime/packages"))).entryList({QStringLiteral("*.xml")});
    // An empty result fails the isEmpty check in freshDirectories.
    return packages.size() == 1 ? data(QStringLiteral("mime/packages/")) + packages.first()
                                : QString();
}

void tst_Associations::freshDirectories()
{
    // Neither config/ nor data/ exists yet, so every file is new and the MIME types must be
    // reported as changed.
    const corvane::AssociationResult result = writeFileAssociations(QStringLiteral("/opt/cv/bin"));
    QVERIFY(result.mimeTypesChanged);

    const QByteArray java = readBytes(data(QStringLiteral("applications/Tolvex.desktop")));
    QCOMPARE(desktopValue(java, "Type"), QByteArray("Application"));
    QCOMPARE(desktopValue(java, "Name"), QByteArray("Corvane"));
    // Exec is the given application directory with the program's name appended, followed by %f, so
    // the entry receives a single file.
    QCOMPARE(desktopValue(java, "Exec"), QByteArray("/opt/cv/bin/corvane %f"));
    QCOMPARE(desktopValue(java, "MimeType"), QByteArray("text/x-java;"));

    const QByteArray project =
        readBytes(data(QStringLiteral("applications/TolvexProject.desktop")));
    QCOMPARE(desktopValue(project, "Type"), QByteArray("Application"));
    QCOMPARE(desktopValue(project, "Name"), QByteArray("CorvaneProject"));
    // The project entry differs from the java one only by the "/p" argument before %f.
    QCOMPARE(desktopValue(project, "Exec"), QByteArray("/opt/cv/bin/corvane /p %f"));
    QCOMPARE(desktopValue(project, "MimeType"), QByteArray("application/x-vjp;"));

    const QString package = mimePackagePath();
    QVERIFY(!package.isEmpty());
    const QByteArray xml = readBytes(package);
    QVERIFY(xml.contains("<mime-type type=\"application/x-vjp\">"));
    QVERIFY(xml.contains("<glob pattern=\"*.vjp\"/>"));

    // When there was no mimeapps.list before, the file holds exactly the default group and nothing
    // more.
    QCOMPARE(readBytes(config(QStringLiteral("mimeapps.list"))), DefaultsOnly);
}

// "before" is written to mimeapps.list first, and "after" is its exact expected content. Other
// groups, comments and other keys stay where they are, and an existing java or project key is
// replaced in place. A missing key is added at the end of the default group, before the blank line
// that separates it from the next group.
void tst_Associations::mimeAppsKeepsOtherLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("another program had .java")
        << QByteArray("# user's choices\n"
                      "[Added Associations]\n"
                      "text/x-java=other.desktop;\n"
                      "\n"
                      "[Default Applications]\n"
                      "text/html=firefox.desktop\n"
                      "text/x-java=other.desktop\n"
                      "image/png=gimp.desktop;\n"
                      "\n"
                      "[Removed Associations]\n"
                      "text/x-java=old.desktop;\n")
        << QByteArray("# user's choices\n"
                      "[Added Associations]\n"
                      "text/x-java=other.desktop;\n"
                      "\n"
                      "[Default Applications]\n"
                      "text/html=firefox.desktop\n"
                      "text/x-java=Tolvex.desktop\n"
                      "image/png=gimp.desktop;\n"
                      "application/x-vjp=TolvexProject.desktop\n"
                      "\n"
                      "[Removed Associations]\n"
                      "text/x-java=old.desktop;\n");
    // Blanks around '=' still identify the key, and the line is rewritten without them. Both keys
    // are replaced where they stand, so here the project key comes before the java key, unlike in
    // DefaultsOnly.
    QTest::newRow("both set before, with blanks")
        << QByteArray("[Default Applications]\n"
                      "application/x-vjp = old.desktop\n"
                      "text/x-java=old.desktop;other.desktop;\n")
        << QByteArray("[Default Applications]\n"
                      "application/x-vjp=TolvexProject.desktop\n"
                      "text/x-java=Tolvex.desktop\n");
    // Without a default group, one is appended after a blank line.
    QTest::newRow("no default group")
        << QByteArray("[Added Associations]\ntext/plain=kate.desktop;\n")
        << QByteArray("[Added Associations]\ntext/plain=kate.desktop;\n\n") + DefaultsOnly;
    // A header that directly follows the empty default group ends it, so both keys go right after
    // "[Default Applications]".
    QTest::newRow("empty default group")
        << QByteArray("[Default Applications]\n[Added Associations]\nx/y=z.desktop\n")
        << QByteArray("[Default Applications]\n"
                      "text/x-java=Tolvex.desktop\n"
                      "application/x-vjp=TolvexProject.desktop\n"
                      "[Added Associations]\nx/y=z.desktop\n");
    // A newline is added to the last line before the new keys are appended.
    QTest::newRow("no final newline")
        << QByteArray("[Default Applications]\ntext/html=firefox.desktop")
        << QByteArray("[Default Applications]\ntext/html=firefox.desktop\n"
                      "text/x-java=Tolvex.desktop\n"
                      "application/x-vjp=TolvexProject.desktop\n");
    // "text/x-java-source" only shares a prefix, and "#text/x-java" is a comment, so neither is
    // replaced. As the expected text shows, the new keys come after the last key line and before
    // the trailing comment.
    QTest::newRow("similar keys untouched")
        << QByteArray("[Default Applications]\n"
                      "text/x-java-source=kate.desktop\n"
                      "#text/x-java=commented.desktop\n")
        << QByteArray("[Default Applications]\n"
                      "text/x-java-source=kate.desktop\n"
                      "text/x-java=Tolvex.desktop\n"
                      "application/x-vjp=TolvexProject.desktop\n"
                      "#text/x-java=commented.desktop\n");
    QTest::newRow("empty file") << QByteArray("") << DefaultsOnly;
}

void tst_Associations::mimeAppsKeepsOtherLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // Only mimeapps.list is compared here, so the application directory could be any absolute
    // path.
    QVERIFY(writeBytes(config(QStringLiteral("mimeapps.list")), before));
    writeFileAssociations(QStringLiteral("/opt/cv"));
    QCOMPARE(readBytes(config(QStringLiteral("mimeapps.list"))), after);
}

void tst_Associations::secondRunWritesNothing()
{
    QVERIFY(writeBytes(config(QStringLiteral("mimeapps.list")),
                       "[Default Applications]\ntext/html=firefox.desktop\n"));
    QVERIFY(writeFileAssociations(QStringLiteral("/opt/cv")).mimeTypesChanged);
    QMap<QString, QDateTime> files = filesWithTimes(m_dir->path());
    // Four files: the two desktop entries, the MIME package and mimeapps.list.
    QCOMPARE(files.size(), 4);
    // Every file is set back to the old time, so a rewrite on the second run shows even within the
    // same second. The map then keeps the time as it was actually stored, which may be less
    // precise than the one requested.
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY(setOldTime(it.key()));
        it.value() = QFileInfo(it.key()).lastModified();
    }

    // The same application directory a second time must report no change and must leave both the
    // set of files and every time as they were.
    const corvane::AssociationResult again = writeFileAssociations(QStringLiteral("/opt/cv"));
    QVERIFY(!again.mimeTypesChanged && !again.desktopEntriesChanged);
    QCOMPARE(filesWithTimes(m_dir->path()), files);
}

void tst_Associations::movedProgramIsRewritten()
{
    QVERIFY(writeFileAssociations(QStringLiteral("/old/place")).desktopEntriesChanged);
    const corvane::AssociationResult moved = writeFileAssociations(QStringLiteral("/new/place"));
    // The MIME package does not depend on the program's place, so a move changes only the desktop
    // entries.
    QVERIFY(!moved.mimeTypesChanged);
    QVERIFY(moved.desktopEntriesChanged);
    QCOMPARE(desktopValue(readBytes(data(QStringLiteral("applications/Tolvex.desktop"))), "Exec"),
             QByteArray("/new/place/corvane %f"));
    QCOMPARE(
        desktopValue(readBytes(data(QStringLiteral("applications/TolvexProject.desktop"))), "Exec"),
        QByteArray("/new/place/corvane /p %f"));
}

// Each expected value is the raw text of the Exec line. A path with a blank or a reserved
// character is put in double quotes. Inside the quotes '"', '`', '$' and '\' get a backslash, and
// since the file format escapes every backslash once more, each shows as two. For example,
// "/opt/a$HOME" becomes the file text "/opt/a\\$HOME/corvane" in quotes. '%' is doubled even
// without quotes. A newline is written as \n, and non-ASCII UTF-8 is kept as it is without quotes.
// A trailing slash or the root directory gives no double slash.
void tst_Associations::execQuoting_data()
{
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QByteArray>("exec");
    QTest::newRow("plain") << "/opt/cv" << QByteArray("/opt/cv/corvane %f");
    QTest::newRow("root") << "/" << QByteArray("/corvane %f");
    QTest::newRow("trailing slash") << "/opt/cv/" << QByteArray("/opt/cv/corvane %f");
    QTest::newRow("blank") << "/home/me/my apps" << QByteArray("\"/home/me/my apps/corvane\" %f");
    QTest::newRow("percent") << "/opt/100%" << QByteArray("/opt/100%%/corvane %f");
    QTest::newRow("dollar") << "/opt/a$HOME" << QByteArray("\"/opt/a\\\\$HOME/corvane\" %f");
    QTest::newRow("double quote") << "/opt/\"x\""
                                  << QByteArray("\"/opt/\\\\\"x\\\\\"/corvane\" %f");
    QTest::newRow("backtick") << "/opt/`id`" << QByteArray("\"/opt/\\\\`id\\\\`/corvane\" %f");
    QTest::newRow("backslash") << "/opt/a\\b" << QByteArray("\"/opt/a\\\\\\\\b/corvane\" %f");
    QTest::newRow("single quote and semicolon")
        << "/opt/it's;x" << QByteArray("\"/opt/it's;x/corvane\" %f");
    QTest::newRow("newline") << "/opt/a\nb" << QByteArray("\"/opt/a\\nb/corvane\" %f");
    QTest::newRow("non-ascii") << "/opt/Grüße" << QByteArray("/opt/Grüße/corvane %f");
}

void tst_Associations::execQuoting()
{
    QFETCH(QString, appDir);
    QFETCH(QByteArray, exec);
    writeFileAssociations(appDir);
    QCOMPARE(desktopValue(readBytes(data(QStringLiteral("applications/Tolvex.desktop"))), "Exec"),
             exec);
    // The expected project command is derived by inserting "/p": only the final " %f" matches, so
    // in the "percent" row "100%%/" stays as it is.
    exec.replace(" %f", " /p %f");
    QCOMPARE(
        desktopValue(readBytes(data(QStringLiteral("applications/TolvexProject.desktop"))), "Exec"),
        exec);
}

// Commands pointing at no program must not take .java files away from the
// program the user has.
void tst_Associations::noProgramDirectoryWritesNothing()
{
    QVERIFY(writeBytes(config(QStringLiteral("mimeapps.list")),
                       "[Default Applications]\ntext/x-java=other.desktop\n"));
    // An empty and a relative directory are both refused: no change is reported, mimeapps.list
    // keeps the other program's default byte for byte, and the data directory is not even created.
    for (const QString &appDir : {QString(), QStringLiteral("relative/dir")})
        QVERIFY(!writeFileAssociations(appDir).mimeTypesChanged);
    QCOMPARE(readBytes(config(QStringLiteral("mimeapps.list"))),
             QByteArray("[Default Applications]\ntext/x-java=other.desktop\n"));
    // data(QString()) is the data directory's own path with a trailing slash.
    QVERIFY(!QFileInfo::exists(data(QString())));
}

void tst_Associations::failuresAreIgnored()
{
    // The data directory cannot be made (a file is in its way) and
    // mimeapps.list is a directory: nothing of that is touched, the rest is
    // written.
    QVERIFY(writeBytes(data(QString()).chopped(1), "in the way"));
    // A directory where mimeapps.list should be, so that file cannot be written.
    QVERIFY(QDir().mkpath(config(QStringLiteral("mimeapps.list"))));
    // With the package path blocked by the file, no MIME change can be reported.
    QVERIFY(!writeFileAssociations(QStringLiteral("/opt/cv")).mimeTypesChanged);
    // chopped(1) drops the trailing slash left by data(QString()), which gives the data
    // directory's path; here a plain file stands there and its content must be unchanged.
    QCOMPARE(readBytes(data(QString()).chopped(1)), QByteArray("in the way"));
    QVERIFY(QFileInfo(config(QStringLiteral("mimeapps.list"))).isDir());
}

void tst_Associations::mimeDatabaseLearnsProjectFiles()
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QSKIP("update-mime-database is not installed");
    QVERIFY(writeFileAssociations(QStringLiteral("/opt/cv")).mimeTypesChanged);
    // The tool runs detached, so globs2 appears some time later; QTRY polls it for up to twice the
    // shared wait time.
    corvane::updateMimeDatabaseDetached();
    const QString globs = data(QStringLiteral("mime/globs2"));
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(globs).contains("application/x-vjp:*.vjp"),
                             2 * testing::WaitMs);
}

// "Open With" lists are made from the desktop database: Corvane is in it
// for both types, also when another program is the default.
void tst_Associations::openWithListsCorvane()
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        QSKIP("update-desktop-database is not installed");
    QVERIFY(writeFileAssociations(QStringLiteral("/opt/cv")).desktopEntriesChanged);
    // The cache is likewise written in the background and polled for.
    corvane::updateDesktopDatabaseDetached();
    const QString cache = data(QStringLiteral("applications/mimeinfo.cache"));
    QTRY_VERIFY_WITH_TIMEOUT(readBytes(cache).contains("application/x-vjp=TolvexProject.desktop;"),
                             2 * testing::WaitMs);
    // The java line is checked only after the wait for the project line has succeeded.
    QVERIFY(readBytes(cache).contains("text/x-java=Tolvex.desktop;"));
}

void tst_Associations::specialFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("file");
    // A row with fifo true makes a FIFO at the path, and one with fifo false a symbolic link to
    // /dev/zero; the MIME package is tried as a FIFO only.
    QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
    const QString mimeApps = QStringLiteral("config/mimeapps.list");
    const QString desktop = QStringLiteral("data/applications/Tolvex.desktop");
    QTest::newRow("mimeapps.list FIFO") << mimeApps << true;
    QTest::newRow("mimeapps.list /dev/zero") << mimeApps << false;
    QTest::newRow("desktop file FIFO") << desktop << true;
    QTest::newRow("desktop file /dev/zero") << desktop << false;
    QTest::newRow("MIME package FIFO")
        << QStringLiteral("data/mime/packages/corvane-vjp.xml") << true;
}

// Reading such a file used to block the start or fill memory; now it is
// skipped and the other files are still written.
void tst_Associations::specialFilesAreLeftAlone()
{
    QFETCH(QString, file);
    QFETCH(bool, fifo);
    const QString path = m_dir->filePath(file);
    // The home tree is not created by init, so the special file's parent directories are made
    // here.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (fifo)
        QVERIFY(testing::makeFifo(path));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    {
        // If opening or reading the special file blocks, SIGALRM ends the process after 30
        // seconds; the inner scope clears the alarm before the checks that follow.
        testing::HangGuard guard;
        writeFileAssociations(QStringLiteral("/opt/cv"));
    }
    // The special file is left as it was: still a FIFO, or still a link to /dev/zero.
    if (fifo)
        QVERIFY(testing::isFifo(path));
    else
        QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/zero"));
    // No row replaces the project entry, so the rest of the files must still have been written.
    QCOMPARE(
        desktopValue(readBytes(data(QStringLiteral("applications/TolvexProject.desktop"))), "Exec"),
        QByteArray("/opt/cv/corvane /p %f"));
}

QTEST_GUILESS_MAIN(tst_Associations)
#include "tst_associations.moc"
