// SPDX-License-Identifier: MIT
// Without a reachable X display every window function fails quietly.

#include "platform/desktop/x11windows.h"
#include "scopedenv.h"

#include <QDir>
#include <QTest>
#include <memory>

using namespace corvane::desktop;

// Each window function runs with DISPLAY unset, empty, naming a display nobody serves, or
// malformed. Each must return its failure value and not crash.
class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void everyFunctionFails_data();
    void everyFunctionFails();
};

void TestNoDisplay::everyFunctionFails_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("display");

    // A display number with no server socket.
    int free = 900;
    // Starts at 900 and takes the first number with no socket in /tmp/.X11-unix. For example, :900
    // is used if X900 is absent, so no local server answers.
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free)))
        ++free;
    QTest::newRow("DISPLAY not set") << false << QByteArray();
    // Set but empty is a separate row from unset.
    QTest::newRow("DISPLAY empty") << true << QByteArray();
    QTest::newRow("no server behind DISPLAY") << true << ":" + QByteArray::number(free);
    QTest::newRow("DISPLAY not a display name") << true << QByteArray("not a display");
}

void TestNoDisplay::everyFunctionFails()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, display);
    // The two ScopedEnv constructors cover the set and unset rows. The unique_ptr keeps either one
    // alive until the function returns.
    const auto env = set ? std::make_unique<testing::ScopedEnv>("DISPLAY", display)
                         : std::make_unique<testing::ScopedEnv>("DISPLAY");

    QVERIFY(!displayAvailable());
    QVERIFY(!windowManagerRunning());
    // The failure values are window id 0, empty strings and lists, process id 0, and false.
    QCOMPARE(findWindowByTitle(QStringLiteral("x")), WindowId(0));
    QCOMPARE(findWindowByClassAndTitle(QStringLiteral("XTerm"), QStringLiteral("x")), WindowId(0));
    QVERIFY(findWindowsByTitle(QStringLiteral("x")).isEmpty());
    QCOMPARE(windowTitle(0x200001), QString());
    QCOMPARE(windowProcessId(0x200001), qint64(0));
    QCOMPARE(focusedWindow(), WindowId(0));
    QVERIFY(!activateWindow(0x200001));
    QVERIFY(!activateProcessWindow(QCoreApplication::applicationPid()));
    QVERIFY(!closeWindow(0x200001));
    QVERIFY(!sendText(QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_desktop_nodisplay.moc"
