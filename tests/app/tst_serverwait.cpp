// SPDX-License-Identifier: MIT
// The IDE waits for the text utility server without freezing: while the
// directory picker is open, or a stopped server keeps a call waiting, the
// main window still repaints, but no click and no close request reaches it
// until the call has returned. The server runs as a real process on this
// test's private bus; the IDE's windows are real windows on an X display.
#include "idefixture.h"
#include "testwait.h"

#include "app/mainwindow.h"
#include "platform/desktop/x11windows.h"
#include "platform/quorlitclient/quorlitclient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace corvane;

namespace {

const QString Service = QStringLiteral("Quorlib.Quorlit");

bool onXDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && QGuiApplication::platformName() == u"xcb";
}

// Counts what reaches the main window and its children, and whether a call
// to the server was running at the time. An expose of the window (another
// window moved off it) puts its picture back on the screen; a paint redraws
// a widget that asked for it.
class EventWatch : public QObject
{
public:
    explicit EventWatch(QWidget *main) : m_main(main), m_window(main->windowHandle())
    {
        qApp->installEventFilter(this);
    }
    ~EventWatch() override { qApp->removeEventFilter(this); }

    std::atomic<bool> inCall{false};
    std::atomic<int> paintsInCall{0};
    std::atomic<int> exposesInCall{0};
    int pressesInCall = 0;
    int pressesAfter = 0;
    int closesInCall = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && inCall)
            ++exposesInCall;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !m_main || (w != m_main && !m_main->isAncestorOf(w)))
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            if (inCall)
                ++paintsInCall;
            break;
        case QEvent::MouseButtonPress:
            ++(inCall ? pressesInCall : pressesAfter);
            break;
        case QEvent::Close:
            if (inCall)
                ++closesInCall;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_main;
    QPointer<QWindow> m_window;
};

// Waits in a helper thread, looking again every few milliseconds.
bool waitFor(const std::function<bool()> &condition, int deadlineMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

bool xdotool(const QString &arguments)
{
    return std::system(qPrintable(QStringLiteral("xdotool ") + arguments)) == 0;
}

} // namespace

class tst_ServerWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void mainWindowRepaintsWhilePickerIsOpen();
    void stoppedServerIsGivenUpWithinItsLimit();

private:
    testing::IdeFixture m_ide;
};

void tst_ServerWait::initTestCase()
{
    if (!onXDisplay())
        QSKIP("needs an X display");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QProcess reg;
    reg.start(qEnvironmentVariable("CORVANE_APP_DIR") + QStringLiteral("/quorlit"),
              {QStringLiteral("--register")});
    QVERIFY(reg.waitForFinished(30000));
    QCOMPARE(reg.exitCode(), 0);
}

void tst_ServerWait::cleanup()
{
    m_ide.stop();
}

void tst_ServerWait::mainWindowRepaintsWhilePickerIsOpen()
{
    QVERIFY(m_ide.start());
    MainWindow &main = m_ide.main();
    const QString caption = QStringLiteral("Pick While Painting");
    const QString start = m_ide.dir.path();
    const desktop::WindowId mainWindowId = desktop::WindowId(main.winId());
    const QRect area(main.mdiArea()->mapToGlobal(QPoint(0, 0)), main.mdiArea()->size());
    EventWatch watch(&main);

    std::atomic<bool> pickerSeen{false};
    std::atomic<bool> repainted{false};
    std::atomic<bool> clicked{false};
    std::atomic<bool> closeSent{false};
    std::atomic<bool> pickerClosed{false};
    std::thread user([&] {
        desktop::WindowId picker = 0;
        waitFor([&] { return (picker = desktop::findWindowByTitle(caption)) != 0; });
        pickerSeen = picker != 0;
        if (!picker)
            return;
        const QString id = QString::number(picker);
        // Moving the picker off the main window lays bare what it covered.
        const auto uncover = [&] {
            const int before = watch.exposesInCall;
            return xdotool(QStringLiteral("windowmove %1 %2 %3")
                               .arg(id)
                               .arg(area.left() + 20)
                               .arg(area.top() + 20)) &&
                   xdotool(QStringLiteral("windowmove %1 900 700").arg(id)) &&
                   waitFor([&] { return watch.exposesInCall > before; });
        };
        repainted = uncover();
        // And a widget that asks to be drawn again is drawn.
        QMetaObject::invokeMethod(
            &main, [&main] { main.update(); }, Qt::QueuedConnection);
        repainted = repainted && waitFor([&] { return watch.paintsInCall > 0; });
        clicked = xdotool(QStringLiteral("mousemove %1 %2 click 1")
                              .arg(area.center().x())
                              .arg(area.center().y()));
        closeSent = desktop::closeWindow(mainWindowId);
        // The click and the close request came before this repaint: by now
        // the IDE has had them in hand.
        repainted = repainted && uncover();
        pickerClosed = desktop::closeWindow(picker);
    });

    watch.inCall = true;
    const ServerResult picked = QuorlitClient::instance().PathBrowser(start, caption);
    watch.inCall = false;
    user.join();

    QVERIFY(pickerSeen);
    QVERIFY(pickerClosed);
    QCOMPARE(picked.error, 0);
    QCOMPARE(picked.value, start);
    QVERIFY2(repainted, "the main window did not repaint while the picker was open");
    QVERIFY(watch.exposesInCall > 0);
    QVERIFY(watch.paintsInCall > 0);
    QVERIFY(clicked);
    QVERIFY(closeSent);
    QCOMPARE(watch.pressesInCall, 0);
    QCOMPARE(watch.closesInCall, 0);
    QVERIFY(main.isVisible());
    // Held back, not lost: both arrive once the call has returned.
    QTRY_VERIFY_WITH_TIMEOUT(watch.pressesAfter > 0, testing::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!main.isVisible(), testing::WaitMs);
}

// A stopped server used to hold the IDE for minutes without a repaint.
void tst_ServerWait::stoppedServerIsGivenUpWithinItsLimit()
{
    QVERIFY(m_ide.start());
    MainWindow &main = m_ide.main();
    QuorlitClient &server = QuorlitClient::instance();
    QCOMPARE(server.FindFileName(QStringLiteral("/a/b")).value, QStringLiteral("b"));
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(Service);
    QVERIFY(pid.isValid() && pid.value() > 0);
    QCOMPARE(::kill(pid_t(pid.value()), SIGSTOP), 0);
    auto resume = qScopeGuard([&] { ::kill(pid_t(pid.value()), SIGCONT); });

    EventWatch watch(&main);
    std::atomic<bool> repainted{false};
    std::thread painter([&] {
        // Something asks the main window to repaint while the call waits.
        waitFor([&] { return watch.inCall.load(); });
        QMetaObject::invokeMethod(
            &main, [&main] { main.update(); }, Qt::QueuedConnection);
        repainted = waitFor([&] { return watch.paintsInCall > 0; });
    });
    QElapsedTimer clock;
    clock.start();
    watch.inCall = true;
    const ServerResult silent = server.FindFilePath(QStringLiteral("/a/b"));
    watch.inCall = false;
    const qint64 waited = clock.elapsed();
    painter.join();
    qInfo("a stopped server was given up after %lld ms", waited);

    QCOMPARE(silent.error, 462);
    QVERIFY2(
        silent.message.contains(QStringLiteral("did not answer FindFilePath within 5 seconds")),
        qPrintable(silent.message));
    QVERIFY2(waited >= QuorlitClient::BaseTimeLimitMs * 9 / 10,
             qPrintable(QString::number(waited)));
    // A few seconds, far from the minutes it used to take; generous for a
    // loaded machine.
    QVERIFY2(waited < QuorlitClient::BaseTimeLimitMs + 20000, qPrintable(QString::number(waited)));
    QVERIFY2(repainted, "the main window did not repaint while the call waited");

    resume.dismiss();
    QCOMPARE(::kill(pid_t(pid.value()), SIGCONT), 0);
    QCOMPARE(server.FindFileName(QStringLiteral("/a/back")).value, QStringLiteral("back"));
}

QTEST_MAIN(tst_ServerWait)
#include "tst_serverwait.moc"
