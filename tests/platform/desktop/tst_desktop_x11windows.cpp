// SPDX-License-Identifier: MIT
// Other programs' windows on a real X display: real xterm processes and plain
// X windows, every case once without and once with a window manager.

#include "platform/desktop/process.h"
#include "platform/desktop/wait.h"
#include "platform/desktop/x11windows.h"
#include "testwait.h"

#include "privatedisplay.h"
#include "xfixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <csignal>

using namespace corvane::desktop;

namespace {

constexpr int timeoutMs = testing::WaitMs;

enum CloseTarget
{
    NoWindow,
    DestroyedWindow,
    WithoutDeleteProtocol,
    WithDeleteProtocol
};
enum PidCase
{
    ZeroPid,
    NegativePid,
    ProcessWithoutWindow,
    EndedProcess
};

QString uniqueTitle(const QString &stem)
{
    static int counter = 0;
    return QStringLiteral("%1 %2-%3")
        .arg(stem)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// xterm running a shell that first creates shellReady.
QStringList terminalArguments(const QString &title, const QString &shellReady)
{
    return {QStringLiteral("-T"),
            title,
            QStringLiteral("-e"),
            QStringLiteral("/bin/sh"),
            QStringLiteral("-c"),
            QStringLiteral("touch \"$0\" && exec /bin/sh"),
            shellReady};
}

} // namespace

class TestX11Windows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void findByTitle_data();
    void findByTitle();
    void findByClassAndTitle_data();
    void findByClassAndTitle();
    void titleProperties_data();
    void titleProperties();
    void sameTitleTwice();
    void processIdAndTitle();
    void titleChangeByTyping();
    void closeEndsTerminal();
    void closeRequest_data();
    void closeRequest();
    void activateProcessWindows();
    void activateWithoutWindow_data();
    void activateWithoutWindow();
    void minimisedStart();
    void typeIntoLineEdit_data();
    void typeIntoLineEdit();
    void untypableTextTypesNothing_data();
    void untypableTextTypesNothing();
    void keepOnTop_data();
    void keepOnTop();
    void keepOnTopOnlyForTopLevels();

private:
    struct Terminal
    {
        qint64 pid = 0;
        WindowId window = 0;
    };
    // Starts `xterm -T title -e /bin/sh` and waits for its window.
    Terminal startTerminal(const QString &title, WindowStyle style = WindowStyle::NormalFocus);
    qint64 startTracked(const QString &program, const QStringList &arguments);
    bool setWindowManager(bool running);
    // Waits until the window manager has taken the window in (no-op without one).
    bool waitManaged(WindowId window);
    bool focusLineEdit(QLineEdit &edit);

    XFixture m_x;
    QProcess m_wm;
    QTemporaryDir m_scratch;
    QString m_wmReady = m_scratch.filePath(QStringLiteral("window-manager-ready"));
    QList<qint64> m_started;
    QList<unsigned long> m_rawWindows;
};

void TestX11Windows::initTestCase_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    QTest::newRow("openbox") << true;
}

void TestX11Windows::initTestCase()
{
    QVERIFY2(m_x.isOpen(), "no X display");
    QVERIFY(displayAvailable());
    QVERIFY2(!findProgram(QStringLiteral("xterm")).isEmpty(), "xterm is not installed");
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.setStandardErrorFile(QProcess::nullDevice());
}

void TestX11Windows::init()
{
    QFETCH_GLOBAL(bool, windowManager);
    QVERIFY2(setWindowManager(windowManager), "window manager did not start or stop");
}

void TestX11Windows::cleanup()
{
    for (const unsigned long window : std::as_const(m_rawWindows))
        m_x.destroyWindow(window);
    m_rawWindows.clear();
    for (const qint64 pid : std::as_const(m_started))
        ::kill(pid_t(pid), SIGKILL);
    for (const qint64 pid : std::as_const(m_started))
        QVERIFY(waitFor([pid] { return !processAlive(pid); }, timeoutMs));
    m_started.clear();
}

void TestX11Windows::cleanupTestCase()
{
    setWindowManager(false);
}

bool TestX11Windows::setWindowManager(bool running)
{
    if (running && m_wm.state() == QProcess::NotRunning) {
        // Openbox announces itself before it is ready to manage windows; it
        // runs the --startup command once it is.
        QFile::remove(m_wmReady);
        m_wm.start(QStringLiteral("openbox"),
                   {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                    QStringLiteral("touch '%1'").arg(m_wmReady)});
        if (!m_wm.waitForStarted(timeoutMs) ||
            !waitFor([this] { return QFile::exists(m_wmReady); }, timeoutMs)) {
            return false;
        }
    } else if (!running && m_wm.state() != QProcess::NotRunning) {
        m_wm.terminate();
        if (!m_wm.waitForFinished(timeoutMs))
            return false;
    }
    return waitFor([running] { return windowManagerRunning() == running; }, timeoutMs);
}

qint64 TestX11Windows::startTracked(const QString &program, const QStringList &arguments)
{
    const qint64 pid = startProgram(program, arguments, WindowStyle::NormalFocus);
    if (pid > 0)
        m_started.append(pid);
    return pid;
}

TestX11Windows::Terminal TestX11Windows::startTerminal(const QString &title, WindowStyle style)
{
    static int count = 0;
    const QString shellReady = m_scratch.filePath(QStringLiteral("shell-ready-%1").arg(++count));
    Terminal t;
    t.pid = startProgram(QStringLiteral("xterm"), terminalArguments(title, shellReady), style);
    if (t.pid <= 0)
        return t;
    m_started.append(t.pid);
    // Ready once it has a title, has told its process id, is on screen (a
    // minimised one under a window manager is not), and its shell runs: keys
    // typed while the terminal still sets itself up may be dropped.
    const bool mayBeHidden = style == WindowStyle::MinimizedFocus && windowManagerRunning();
    const bool ready = waitFor(
        [&] {
            t.window = findWindowByTitle(title);
            return t.window && windowProcessId(t.window) == t.pid &&
                   (mayBeHidden || m_x.isViewable(t.window)) && QFile::exists(shellReady);
        },
        timeoutMs);
    if (!ready)
        t.window = 0;
    return t;
}

bool TestX11Windows::waitManaged(WindowId window)
{
    if (!windowManagerRunning())
        return true;
    return waitFor([&] { return m_x.clientList().contains(window); }, timeoutMs);
}

bool TestX11Windows::focusLineEdit(QLineEdit &edit)
{
    edit.setWindowTitle(uniqueTitle(QStringLiteral("Typing")));
    edit.resize(400, 40);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit, timeoutMs) || !waitManaged(edit.winId()))
        return false;
    if (!activateWindow(edit.winId()))
        return false;
    return waitFor([&] { return edit.hasFocus() && edit.isActiveWindow(); }, timeoutMs);
}

// Finding --------------------------------------------------------------------

void TestX11Windows::findByTitle_data()
{
    QTest::addColumn<int>("chop");
    QTest::addColumn<QString>("append");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("found");

    QTest::newRow("exact title") << 0 << QString() << false << true;
    QTest::newRow("one character short") << 1 << QString() << false << false;
    QTest::newRow("first half") << 6 << QString() << false << false;
    QTest::newRow("one character more") << 0 << QStringLiteral("x") << false << false;
    QTest::newRow("trailing blank") << 0 << QStringLiteral(" ") << false << false;
    QTest::newRow("other letter case") << 0 << QString() << true << false;
}

void TestX11Windows::findByTitle()
{
    QFETCH(int, chop);
    QFETCH(QString, append);
    QFETCH(bool, upper);
    QFETCH(bool, found);

    const QString title = uniqueTitle(QStringLiteral("Finder"));
    const Terminal t = startTerminal(title);
    QVERIFY(t.pid > 0);
    QVERIFY(t.window != 0);

    QString query = title.chopped(chop) + append;
    if (upper)
        query = query.toUpper();
    QCOMPARE(findWindowByTitle(query), found ? t.window : WindowId(0));
    QCOMPARE(findWindowsByTitle(query).size(), found ? 1 : 0);
}

void TestX11Windows::findByClassAndTitle_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<bool>("wholeTitle");
    QTest::addColumn<bool>("found");

    QTest::newRow("class name") << QStringLiteral("XTerm") << true << true;
    QTest::newRow("instance name") << QStringLiteral("xterm") << true << true;
    QTest::newRow("any class") << QString() << true << true;
    QTest::newRow("other class") << QStringLiteral("Konsole") << true << false;
    QTest::newRow("class in other case") << QStringLiteral("XTERM") << true << false;
    QTest::newRow("class prefix") << QStringLiteral("XTer") << true << false;
    QTest::newRow("right class, title prefix") << QStringLiteral("XTerm") << false << false;
}

void TestX11Windows::findByClassAndTitle()
{
    QFETCH(QString, windowClass);
    QFETCH(bool, wholeTitle);
    QFETCH(bool, found);

    const QString title = uniqueTitle(QStringLiteral("Classy"));
    const Terminal t = startTerminal(title);
    QVERIFY(t.window != 0);
    const QString query = wholeTitle ? title : title.chopped(1);
    QCOMPARE(findWindowByClassAndTitle(windowClass, query), found ? t.window : WindowId(0));
}

void TestX11Windows::titleProperties_data()
{
    QTest::addColumn<bool>("hasNetName");
    QTest::addColumn<QByteArray>("netName");
    QTest::addColumn<bool>("hasWmName");
    QTest::addColumn<QByteArray>("wmName");
    QTest::addColumn<QByteArray>("wmNameType");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("title");

    // "@" stands for a text unique to the run.
    QTest::newRow("UTF-8 name") << true << QByteArray("Grüße ✓ @") << false << QByteArray()
                                << QByteArray() << QStringLiteral("Grüße ✓ @") << true
                                << QStringLiteral("Grüße ✓ @");
    QTest::newRow("only WM_NAME, Latin-1")
        << false << QByteArray() << true << QByteArray("Caf\xe9 @") << QByteArray("STRING")
        << QStringLiteral("Café @") << true << QStringLiteral("Café @");
    QTest::newRow("only WM_NAME, UTF-8")
        << false << QByteArray() << true << QByteArray("Ω @") << QByteArray("UTF8_STRING")
        << QStringLiteral("Ω @") << true << QStringLiteral("Ω @");
    QTest::newRow("only WM_NAME, compound text")
        << false << QByteArray() << true << QByteArray("Plain @") << QByteArray("COMPOUND_TEXT")
        << QStringLiteral("Plain @") << true << QStringLiteral("Plain @");
    QTest::newRow("UTF-8 name wins over WM_NAME")
        << true << QByteArray("New @") << true << QByteArray("Old @") << QByteArray("STRING")
        << QStringLiteral("New @") << true << QStringLiteral("New @");
    QTest::newRow("WM_NAME hidden by UTF-8 name")
        << true << QByteArray("New @") << true << QByteArray("Old @") << QByteArray("STRING")
        << QStringLiteral("Old @") << false << QStringLiteral("New @");
    QTest::newRow("no name, empty query") << false << QByteArray() << false << QByteArray()
                                          << QByteArray() << QString() << false << QString();
    QTest::newRow("empty name, empty query") << true << QByteArray() << false << QByteArray()
                                             << QByteArray() << QString() << false << QString();
}

void TestX11Windows::titleProperties()
{
    QFETCH(bool, hasNetName);
    QFETCH(QByteArray, netName);
    QFETCH(bool, hasWmName);
    QFETCH(QByteArray, wmName);
    QFETCH(QByteArray, wmNameType);
    QFETCH(QString, query);
    QFETCH(bool, found);
    QFETCH(QString, title);

    const QString unique = uniqueTitle(QStringLiteral("raw"));
    XFixture::Names names;
    if (hasNetName)
        names.netWmName = netName.replace('@', unique.toUtf8());
    if (hasWmName) {
        names.wmName = wmName.replace('@', unique.toLatin1());
        names.wmNameType = wmNameType;
    }
    const WindowId window = m_x.createWindow(names);
    m_rawWindows.append(window);
    QVERIFY(waitManaged(window));

    query.replace(QLatin1Char('@'), unique);
    title.replace(QLatin1Char('@'), unique);
    QCOMPARE(findWindowByTitle(query), found ? window : WindowId(0));
    QCOMPARE(windowTitle(window), title);
}

void TestX11Windows::sameTitleTwice()
{
    const QString title = uniqueTitle(QStringLiteral("Twin"));
    const Terminal first = startTerminal(title);
    QVERIFY(first.window != 0);
    const qint64 secondPid =
        startProgram(QStringLiteral("xterm"),
                     {QStringLiteral("-T"), title, QStringLiteral("-e"), QStringLiteral("/bin/sh")},
                     WindowStyle::NormalFocus);
    QVERIFY(secondPid > 0);
    m_started.append(secondPid);
    QList<qint64> expected{first.pid, secondPid};
    std::sort(expected.begin(), expected.end());
    // Both windows, each telling its own process (the second may still be coming up).
    const auto pidsOfTitle = [&] {
        QList<qint64> pids;
        for (const WindowId window : findWindowsByTitle(title))
            pids.append(windowProcessId(window));
        std::sort(pids.begin(), pids.end());
        return pids;
    };
    QTRY_COMPARE_WITH_TIMEOUT(pidsOfTitle(), expected, timeoutMs);

    const QList<WindowId> both = findWindowsByTitle(title);
    QCOMPARE(both.size(), 2);
    QVERIFY(both.contains(first.window));
    const WindowId second = both.at(both.at(0) == first.window ? 1 : 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_x.isViewable(second), timeoutMs);

    // The one found is the topmost: the one brought to the front last.
    for (const WindowId front : {first.window, second, first.window}) {
        QVERIFY(activateWindow(front));
        QTRY_COMPARE_WITH_TIMEOUT(findWindowByTitle(title), front, timeoutMs);
        QCOMPARE(findWindowsByTitle(title).constFirst(), front);
    }
}

void TestX11Windows::processIdAndTitle()
{
    const QString title = uniqueTitle(QStringLiteral("Owner"));
    const Terminal t = startTerminal(title);
    QVERIFY(t.window != 0);
    QCOMPARE(windowProcessId(t.window), t.pid);
    QCOMPARE(windowTitle(t.window), title);

    QCOMPARE(windowProcessId(0), qint64(0));
    QCOMPARE(windowTitle(0), QString());

    // A window that declares no process.
    XFixture::Names names;
    names.netWmName = uniqueTitle(QStringLiteral("Anonymous")).toUtf8();
    const WindowId raw = m_x.createWindow(names);
    m_rawWindows.append(raw);
    QCOMPARE(windowProcessId(raw), qint64(0));
}

// Typing into a terminal, closing, activating --------------------------------------

void TestX11Windows::titleChangeByTyping()
{
    const QString title = uniqueTitle(QStringLiteral("Typist"));
    const Terminal t = startTerminal(title);
    QVERIFY(t.window != 0);
    QVERIFY(activateProcessWindow(t.pid));
    QCOMPARE(focusedWindow(), t.window);

    const QString finished = QStringLiteral("Finished - ") + title;
    QVERIFY(sendText(QStringLiteral("printf '\\033]0;%1\\007'\n").arg(finished)));
    QTRY_COMPARE_WITH_TIMEOUT(findWindowByTitle(finished), t.window, timeoutMs);
    QCOMPARE(findWindowByTitle(title), WindowId(0));
    QCOMPARE(findWindowByClassAndTitle(QStringLiteral("XTerm"), finished), t.window);
}

void TestX11Windows::closeEndsTerminal()
{
    const QString title = uniqueTitle(QStringLiteral("Closer"));
    const Terminal t = startTerminal(title);
    QVERIFY(t.window != 0);
    QVERIFY(processAlive(t.pid));

    QVERIFY(closeWindow(t.window));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(t.pid), timeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(findWindowByTitle(title), WindowId(0), timeoutMs);
    // The window is gone now: asking again fails instead of doing harm.
    QVERIFY(!closeWindow(t.window));
}

void TestX11Windows::closeRequest_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("window id 0") << int(NoWindow) << false;
    QTest::newRow("window that no longer exists") << int(DestroyedWindow) << false;
    QTest::newRow("window that does not take the request") << int(WithoutDeleteProtocol) << false;
    QTest::newRow("window that takes the request") << int(WithDeleteProtocol) << true;
}

void TestX11Windows::closeRequest()
{
    QFETCH(int, kind);
    QFETCH(bool, accepted);

    WindowId window = 0;
    if (kind != NoWindow) {
        XFixture::Names names;
        names.netWmName = uniqueTitle(QStringLiteral("Plain")).toUtf8();
        names.takesDelete = kind == WithDeleteProtocol;
        window = m_x.createWindow(names);
        if (kind == DestroyedWindow)
            m_x.destroyWindow(window);
        else
            m_rawWindows.append(window);
    }
    QCOMPARE(closeWindow(window), accepted);
    if (kind == WithoutDeleteProtocol || kind == WithDeleteProtocol) {
        QCOMPARE(m_x.takeDeleteRequest(window), accepted);
        QVERIFY(m_x.windowExists(window)); // a request, never a forced end
    }
}

void TestX11Windows::activateProcessWindows()
{
    const Terminal a = startTerminal(uniqueTitle(QStringLiteral("Front A")));
    const Terminal b = startTerminal(uniqueTitle(QStringLiteral("Front B")));
    QVERIFY(a.window != 0);
    QVERIFY(b.window != 0);

    for (const Terminal &t : {a, b, a}) {
        QVERIFY(activateProcessWindow(t.pid));
        QCOMPARE(focusedWindow(), t.window);
    }
    QVERIFY(activateWindow(b.window));
    QCOMPARE(focusedWindow(), b.window);
}

void TestX11Windows::activateWithoutWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pid 0") << int(ZeroPid);
    QTest::newRow("negative pid") << int(NegativePid);
    QTest::newRow("process without a window") << int(ProcessWithoutWindow);
    QTest::newRow("ended process") << int(EndedProcess);
}

void TestX11Windows::activateWithoutWindow()
{
    QFETCH(int, kind);
    qint64 pid = kind == ZeroPid ? 0 : -1;
    if (kind == ProcessWithoutWindow || kind == EndedProcess) {
        pid = startTracked(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(pid > 0);
        if (kind == EndedProcess) {
            ::kill(pid_t(pid), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), timeoutMs);
        }
    }
    QVERIFY(!activateProcessWindow(pid));
    QVERIFY(!activateWindow(0));
}

void TestX11Windows::minimisedStart()
{
    QFETCH_GLOBAL(bool, windowManager);
    const QString title = uniqueTitle(QStringLiteral("Iconic"));
    const Terminal t = startTerminal(title, WindowStyle::MinimizedFocus);
    QVERIFY(t.window != 0);
    if (windowManager) {
        constexpr long iconicState = 3;
        QTRY_COMPARE_WITH_TIMEOUT(m_x.wmState(t.window), iconicState, timeoutMs);
    }
    // Bringing it to the front restores it and gives it the focus.
    QVERIFY(activateProcessWindow(t.pid));
    QCOMPARE(focusedWindow(), t.window);
    if (windowManager) {
        constexpr long normalState = 1;
        QTRY_COMPARE_WITH_TIMEOUT(m_x.wmState(t.window), normalState, timeoutMs);
    }
}

// Typing into our own widget ---------------------------------------------------

void TestX11Windows::typeIntoLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("returns");

    QTest::newRow("letters and digits")
        << QStringLiteral("abcXYZ0189") << QStringLiteral("abcXYZ0189") << 0;
    const QString symbols =
        QStringLiteral("Hi, you! #1 (a+b)*c ~\"q\" <x> {y} |z| _^?@$%&'`;:=[]\\/-.");
    QTest::newRow("shifted and plain symbols") << symbols << symbols << 0;
    QTest::newRow("Latin-1 letters")
        << QStringLiteral("äöüß ñ É") << QStringLiteral("äöüß ñ É") << 0;
    QTest::newRow("beyond Latin-1") << QStringLiteral("€ ✓ Ω ł") << QStringLiteral("€ ✓ Ω ł") << 0;
    QTest::newRow("line ends, CR LF as one")
        << QStringLiteral("a\r\nb\nc\rd") << QStringLiteral("abcd") << 3;
    QTest::newRow("backspace") << QStringLiteral("abc\bd") << QStringLiteral("abd") << 0;
    QTest::newRow("control letter") << QStringLiteral("abc\x01z") << QStringLiteral("z") << 0;
}

void TestX11Windows::typeIntoLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, returns);

    QLineEdit edit;
    QSignalSpy returnSpy(&edit, &QLineEdit::returnPressed);
    QVERIFY(focusLineEdit(edit));
    QVERIFY(sendText(text));
    QTRY_COMPARE_WITH_TIMEOUT(edit.text(), expected, timeoutMs);
    QCOMPARE(returnSpy.count(), returns);
}

void TestX11Windows::untypableTextTypesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("control character without a key") << QStringLiteral("ab\x1c");
    QTest::newRow("C1 control character") << QStringLiteral("ab\u0085");
    QTest::newRow("NUL") << QString::fromLatin1("ab\0", 3);
    // More distinct characters without a key than there are keycodes at all.
    QString many = QStringLiteral("ab");
    for (char16_t c = 0x4e00; c < 0x4e00 + 300; ++c)
        many += QChar(c);
    QTest::newRow("more characters without a key than spare keys") << many;
}

void TestX11Windows::untypableTextTypesNothing()
{
    QFETCH(QString, text);
    QLineEdit edit;
    QVERIFY(focusLineEdit(edit));
    QVERIFY(!sendText(text));
    // What is typed afterwards arrives alone: nothing of the refused text came first.
    QVERIFY(sendText(QStringLiteral("z")));
    QTRY_COMPARE_WITH_TIMEOUT(edit.text(), QStringLiteral("z"), timeoutMs);
}

// Keep on top --------------------------------------------------------------------

void TestX11Windows::keepOnTop_data()
{
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("shown window") << true;
    QTest::newRow("window not shown yet") << false;
}

void TestX11Windows::keepOnTop()
{
    QFETCH_GLOBAL(bool, windowManager);
    QFETCH(bool, shownFirst);

    QWidget other;
    other.setWindowTitle(uniqueTitle(QStringLiteral("Other")));
    other.setGeometry(600, 500, 200, 120);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other, timeoutMs));
    QVERIFY(waitManaged(other.winId()));

    QWidget window;
    window.setWindowTitle(uniqueTitle(QStringLiteral("Floating")));
    window.setGeometry(200, 150, 320, 240);
    if (shownFirst) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, timeoutMs));
        QVERIFY(waitManaged(window.winId()));
    }
    QVERIFY(activateWindow(other.winId()));
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), timeoutMs);

    if (!shownFirst) {
        QVERIFY(setKeepOnTop(&window, true));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, timeoutMs));
        if (windowManager) {
            QTRY_VERIFY_WITH_TIMEOUT(m_x.hasNetWmState(window.winId(), "_NET_WM_STATE_ABOVE"),
                                     timeoutMs);
        }
        return;
    }

    const QWindow *native = window.windowHandle();
    const WindowId id = window.winId();
    const QRect before = m_x.rootGeometry(id);
    QVERIFY(before.isValid());

    for (const bool onTop : {true, true, false, false}) {
        QVERIFY(setKeepOnTop(&window, onTop));
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        if (windowManager) {
            QTRY_COMPARE_WITH_TIMEOUT(m_x.hasNetWmState(id, "_NET_WM_STATE_ABOVE"), onTop,
                                      timeoutMs);
        }
        // The same native window, in the same place, and the focus stayed put.
        QCOMPARE(window.windowHandle(), native);
        QCOMPARE(window.winId(), id);
        QVERIFY(window.isVisible());
        QCOMPARE(m_x.rootGeometry(id), before);
        QCOMPARE(focusedWindow(), other.winId());
    }
}

void TestX11Windows::keepOnTopOnlyForTopLevels()
{
    QVERIFY(!setKeepOnTop(nullptr, true));
    QWidget parent;
    QWidget child(&parent);
    QVERIFY(!setKeepOnTop(&child, true));
    QVERIFY(!child.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

int main(int argc, char **argv)
{
    // Before the application connects: this test's own display.
    PrivateDisplay display;
    if (!display.started())
        qWarning("private X server: %s; using DISPLAY as it is", qPrintable(display.error()));
    QApplication app(argc, argv);
    TestX11Windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_x11windows.moc"
