// SPDX-License-Identifier: MIT
// The README's start script on a machine without a display: it brings up a
// virtual display, a window manager and a session bus for the IDE, and ends
// every one of them (and the runtime directory it made) when the IDE ends,
// also when the user presses Ctrl-C. The text utility server comes up on the
// same display, also when the login has a session bus of its own.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

// The processes that belong to the display :n: its server, and everything
// started with DISPLAY=:n (window manager, session bus, the bus's servers,
// the IDE).
QStringList processesOfDisplay(const QString &display)
{
    QStringList found;
    const QByteArray env = "DISPLAY=" + display.toLatin1();
    const QByteArray server = "Xvfb\0" + display.toLatin1();
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        bool numeric = false;
        it.fileName().toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile environ(dir + QStringLiteral("/environ"));
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        QByteArray e, c;
        if (environ.open(QIODevice::ReadOnly))
            e = environ.readAll();
        if (cmdline.open(QIODevice::ReadOnly))
            c = cmdline.readAll();
        if (c.isEmpty())
            continue; // a zombie or a kernel thread
        const bool byEnv = e.split('\0').contains(env);
        const bool byCmd = c.contains(QByteArray(server + '\0')) || c.endsWith(server);
        if (byEnv || byCmd)
            found << it.fileName() + QLatin1Char(' ') +
                         QString::fromLocal8Bit(c).replace(QChar(0), QChar(u' '));
    }
    return found;
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(ms))
            return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TestStartScript : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;

    // The script as a user starts it from a plain terminal: no display, no
    // session bus (unless `keepBus`: a login's own bus, as over ssh), no
    // runtime directory.
    void startScript(QProcess &p, bool endWhenIdle, bool keepBus = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        if (!keepBus)
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), m_tmp.path());
        if (endWhenIdle)
            env.insert(QStringLiteral("CORVANE_STARTUP_PROBE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        // A process group of its own, as a terminal's foreground job has.
        p.start(QStringLiteral("setsid"),
                {QStringLiteral("sh"),
                 qEnvironmentVariable("CORVANE_SOURCE_DIR") + QStringLiteral("/scripts/start.sh"),
                 qEnvironmentVariable("CORVANE_APP_DIR")});
    }

    static QString displayOf(QProcess &p)
    {
        const QRegularExpression re(QStringLiteral("virtual display (:\\d+)"));
        const auto m = re.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1) : QString();
    }

    void checkNothingRemains(const QString &display)
    {
        QStringList left;
        const bool gone = waitUntil(
            [&] {
                left = processesOfDisplay(display);
                return left.isEmpty();
            },
            10000);
        QVERIFY2(gone, qPrintable(left.join(QLatin1Char('\n'))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1)));
        // The private runtime directory is gone with the rest.
        QCOMPARE(QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("setsid")).isEmpty())
            QSKIP("needs Xvfb and setsid");
    }

    void endsWhatItStartedWhenTheIdeEnds()
    {
        QProcess p;
        startScript(p, true);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0, err.constData());
        const QString display = displayOf(p);
        QVERIFY(!display.isEmpty());
        // Nothing for the user to ignore on the way.
        QVERIFY2(err.isEmpty(), err.constData());
        checkNothingRemains(display);
    }

    // The display the script started, once the IDE runs on it; empty when it
    // never came up.
    static QString waitForIde(QProcess &p)
    {
        QString display;
        const bool up = waitUntil(
            [&] {
                if (display.isEmpty())
                    display = displayOf(p);
                if (display.isEmpty())
                    return false;
                return !ideOn(display).isEmpty();
            },
            60000);
        return up ? display : QString();
    }

    // The process id of the corvane running on `display`, or empty.
    static QString ideOn(const QString &display)
    {
        const QStringList procs = processesOfDisplay(display);
        for (const QString &s : procs) {
            if (s.contains(QStringLiteral("/corvane")))
                return s.section(u' ', 0, 0);
        }
        return {};
    }

    void endsWhatItStartedOnCtrlC()
    {
        QProcess p;
        startScript(p, false);
        QVERIFY(p.waitForStarted());
        const QString display = waitForIde(p);
        QVERIFY(!display.isEmpty());
        // Ctrl-C in a terminal: SIGINT to the whole foreground group.
        QCOMPARE(::kill(-pid_t(p.processId()), SIGINT), 0);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        checkNothingRemains(display);
    }

    // A login's bus knows nothing of the display the script starts: the text
    // utility server it activated showed its picker on no display (or on
    // another one), and the IDE's Browse buttons did nothing.
    void serverRunsOnTheVirtualDisplay()
    {
        QVERIFY(!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty());
        QProcess p;
        startScript(p, false, true);
        QVERIFY(p.waitForStarted());
        // Whatever fails below, the script ends what it started.
        const auto interrupt = qScopeGuard([&p] {
            if (p.state() != QProcess::NotRunning) {
                ::kill(-pid_t(p.processId()), SIGINT);
                p.waitForFinished(30000);
            }
        });
        const QString display = waitForIde(p);
        QVERIFY(!display.isEmpty());

        // A call on the IDE's own bus starts the server that the IDE gets.
        QString address;
        QFile environ(QStringLiteral("/proc/") + ideOn(display) + QStringLiteral("/environ"));
        QVERIFY(environ.open(QIODevice::ReadOnly));
        const QList<QByteArray> vars = environ.readAll().split('\0');
        for (const QByteArray &v : vars) {
            if (v.startsWith("DBUS_SESSION_BUS_ADDRESS="))
                address = QString::fromLocal8Bit(v.mid(v.indexOf('=') + 1));
        }
        QVERIFY(!address.isEmpty());
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("ide-bus"));
            QVERIFY(bus.isConnected());
            const QDBusMessage reply =
                bus.call(QDBusMessage::createMethodCall(
                             QStringLiteral("Quorlib.Quorlit"), QStringLiteral("/Quorlit"),
                             QStringLiteral("Quorlib._Quorlit"), QStringLiteral("FindFileName"))
                         << QStringLiteral("/a/b"));
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QStringList procs;
            const bool onDisplay = waitUntil(
                [&] {
                    procs = processesOfDisplay(display);
                    return std::any_of(procs.cbegin(), procs.cend(), [](const QString &s) {
                        return s.contains(QStringLiteral("/quorlit"));
                    });
                },
                10000);
            QVERIFY2(onDisplay, qPrintable(procs.join(QLatin1Char('\n'))));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("ide-bus"));

        QCOMPARE(::kill(-pid_t(p.processId()), SIGINT), 0);
        QVERIFY(p.waitForFinished(30000));
        checkNothingRemains(display);
    }
};

QTEST_GUILESS_MAIN(TestStartScript)
#include "tst_startscript.moc"
