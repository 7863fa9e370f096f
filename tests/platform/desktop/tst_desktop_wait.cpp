// SPDX-License-Identifier: MIT
// Waiting on a condition: the answer, the deadline, and events handled while
// waiting.

#include "platform/desktop/wait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace corvane::desktop;

class TestWait : public QObject
{
    Q_OBJECT

private slots:
    void waitFor_data();
    void waitFor();
    void conditionLookedAtRepeatedly();
    void wakeUpCutsThePauseShort_data();
    void wakeUpCutsThePauseShort();
    void processEventsFor();
};

void TestWait::waitFor_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("trueAfterMs"); // -1: never; 0: already before the wait
    QTest::addColumn<bool>("result");

    QTest::newRow("true already") << 10000 << 0 << true;
    QTest::newRow("true already, no time") << 0 << 0 << true;
    QTest::newRow("made true by a timer event") << 10000 << 30 << true;
    QTest::newRow("no limit, made true by a timer event") << -1 << 30 << true;
    QTest::newRow("never true") << 150 << -1 << false;
    QTest::newRow("no time, true later") << 0 << 30 << false;
}

void TestWait::waitFor()
{
    QFETCH(int, timeoutMs);
    QFETCH(int, trueAfterMs);
    QFETCH(bool, result);

    bool flag = trueAfterMs == 0;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&] { flag = true; });
    if (trueAfterMs > 0)
        timer.start(trueAfterMs);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(corvane::desktop::waitFor([&] { return flag; }, timeoutMs), result);
    if (!result)
        QVERIFY(clock.elapsed() >= timeoutMs); // gave up at the deadline, not before
    else if (trueAfterMs == 0)
        QVERIFY(clock.elapsed() < 5000); // did not sit out the deadline
}

void TestWait::conditionLookedAtRepeatedly()
{
    int looks = 0;
    QVERIFY(corvane::desktop::waitFor([&] { return ++looks == 3; }, 10000));
    QCOMPARE(looks, 3);
}

void TestWait::wakeUpCutsThePauseShort_data()
{
    QTest::addColumn<bool>("whileLooking"); // woken by the condition itself, before the pause
    QTest::newRow("woken during the pause") << false;
    QTest::newRow("woken while the condition is looked at") << true;
}

void TestWait::wakeUpCutsThePauseShort()
{
    QFETCH(bool, whileLooking);
    // Pauses as long as the deadline: only a wake brings the second look early.
    constexpr int LongMs = 60000;
    WakeUp wakeUp;
    int looks = 0;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&wakeUp] { wakeUp.wake(); });
    QElapsedTimer clock;
    clock.start();
    const bool held = corvane::desktop::waitFor(
        [&] {
            if (++looks == 1) {
                if (whileLooking)
                    wakeUp.wake();
                else
                    timer.start(20);
            }
            return looks == 2;
        },
        LongMs, LongMs, &wakeUp);
    QVERIFY(held);
    QCOMPARE(looks, 2);
    QVERIFY(clock.elapsed() < LongMs / 2);
}

void TestWait::processEventsFor()
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    corvane::desktop::processEventsFor(60);
    QVERIFY(ran);
    QVERIFY(clock.elapsed() >= 60);
}

QTEST_GUILESS_MAIN(TestWait)
#include "tst_desktop_wait.moc"
