// SPDX-License-Identifier: MIT
#include "platform/fsfixtures.h"
#include "platform/paths.h"
#include "scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using corvane::AppDirShort;
using corvane::ShortPath;

// Each test function builds its expectations from the tree that initTestCase creates once under
// m_dir, or from the process environment.
class tst_ShortPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shortPath_data();
    void shortPath();
    void appDirShort();
    void xdgDirs_data();
    void xdgDirs();

private:
    // Holds every fixture this test creates. QTemporaryDir removes the tree when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Filled once in initTestCase and read afterwards by shortPath_data, so it must be set before
    // any data function runs.
    QString m_longDir;
};

void tst_ShortPath::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The blank in the name lets the "existing file" row check that a space survives unchanged.
    QFile file(m_dir.filePath(QStringLiteral("Hello World.java")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Well past the 256 characters an old limit would cut at.
    m_longDir = m_dir.path();
    // Each pass adds 29 characters, so a 20-character temporary path stops after 14 passes at 426
    // characters.
    while (m_longDir.size() < 400)
        m_longDir += QStringLiteral("/a-rather-long-directory-name");
    // mkpath creates every missing level in one call; a single mkdir would fail on this nested
    // path.
    QVERIFY(QDir().mkpath(m_longDir));
    // Named, never opened: a FIFO without a writer would block an open.
    QVERIFY(testing::makeFifo(m_dir.filePath(QStringLiteral("pipe"))));
    // Opening for writing creates the file empty, and the QFile closes it when it goes out of
    // scope.
    QFile longFile(m_longDir + QStringLiteral("/Main.java"));
    QVERIFY(longFile.open(QIODevice::WriteOnly));
}

// Each row pairs a path with whether it exists on disk, and the expected result follows from that
// flag alone.
void tst_ShortPath::shortPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    const QString dir = m_dir.path();
    QTest::newRow("existing file") << dir + QStringLiteral("/Hello World.java") << true;
    QTest::newRow("existing directory") << dir << true;
    // The expected value is the input itself, so the trailing slash has to be kept and not
    // stripped.
    QTest::newRow("directory with trailing slash") << dir + QStringLiteral("/") << true;
    QTest::newRow("root") << QStringLiteral("/") << true;
    QTest::newRow("missing file") << dir + QStringLiteral("/Missing.java") << false;
    QTest::newRow("missing directory") << dir + QStringLiteral("/no/such/dir") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("long directory") << m_longDir << true;
    QTest::newRow("long file") << m_longDir + QStringLiteral("/Main.java") << true;
    QTest::newRow("long missing file") << m_longDir + QStringLiteral("/Other.java") << false;
    // The FIFO and the device are not regular files, yet both rows still expect the path back.
    QTest::newRow("FIFO") << dir + QStringLiteral("/pipe") << true;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << true;
}

void tst_ShortPath::shortPath()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    testing::HangGuard guard;
    // An existing path comes back exactly as given, not in a changed form; anything else gives an
    // empty string.
    QCOMPARE(ShortPath(path), exists ? path : QString());
}

void tst_ShortPath::appDirShort()
{
    const QString dir = AppDirShort();
    QVERIFY(!dir.isEmpty());
    QVERIFY(!dir.endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(dir).isDir());
    // canonicalPath resolves symbolic links, so AppDirShort has to give the resolved directory of
    // the executable.
    QCOMPARE(dir, QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

// The one value is set on all three XDG variables. "HOME" is a placeholder that xdgDirs replaces
// with the fixed home directory.
void tst_ShortPath::xdgDirs_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expectedConfig");
    QTest::addColumn<QString>("expectedData");
    QTest::addColumn<QString>("expectedState");
    QTest::newRow("set") << QByteArray("/x/y") << "/x/y"
                         << "/x/y"
                         << "/x/y";
    QTest::newRow("unset") << QByteArray() << "HOME/.config"
                           << "HOME/.local/share"
                           << "HOME/.local/state";
    // A relative value counts the same as an unset one, as the XDG base directory rules require,
    // so the HOME-based defaults apply.
    QTest::newRow("relative") << QByteArray("x/y") << "HOME/.config"
                              << "HOME/.local/share"
                              << "HOME/.local/state";
}

void tst_ShortPath::xdgDirs()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expectedConfig);
    QFETCH(QString, expectedData);
    QFETCH(QString, expectedState);
    // HOME is fixed to a known value so the defaults in the unset and relative rows can be
    // compared exactly.
    const testing::ScopedEnv home("HOME", "/home/someone");
    const auto scoped = [&](const char *name) {
        // An empty value selects the one-argument ScopedEnv form, which is what the "unset" row
        // depends on.
        return value.isEmpty() ? std::make_unique<testing::ScopedEnv>(name)
                               : std::make_unique<testing::ScopedEnv>(name, value);
    };
    const auto config = scoped("XDG_CONFIG_HOME");
    const auto data = scoped("XDG_DATA_HOME");
    const auto state = scoped("XDG_STATE_HOME");
    // Rows that contain no "HOME", such as "set", pass through this replacement unchanged.
    for (QString *expected : {&expectedConfig, &expectedData, &expectedState})
        expected->replace(QStringLiteral("HOME"), QStringLiteral("/home/someone"));
    QCOMPARE(corvane::xdgConfigHome(), expectedConfig);
    QCOMPARE(corvane::xdgDataHome(), expectedData);
    QCOMPARE(corvane::xdgStateHome(), expectedState);
}

QTEST_GUILESS_MAIN(tst_ShortPath)
#include "tst_shortpath.moc"
