// SPDX-License-Identifier: MIT
// The server as a separate process on this test's private session bus:
// activation from the registered file, the interface as clients see it,
// errors, lifetime, and the IDE's client class in probe processes.

#include "platform/desktop/x11windows.h"
#include "quorlitclient.h"

#include <QtDBus>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include <QScopeGuard>

class tst_QuorlitBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void registrationNamesTheServer();
    void introspectionShowsInterfaceAndIdentifiers();
    void methodsAnswerThroughTheBus_data();
    void methodsAnswerThroughTheBus();
    void fileMethodsThroughTheBus();
    void badInputGetsErrorNumbersAndServerGoesOn();
    void errorNumbersArriveAtClientClass();
    void twoClientsShareOneServerThatEndsAfterTheLast();
    void killedServerIsReplacedAtNextCall();
    void clientRegistersServerWhenUnregistered();
    void callsWaitWhilePickerIsOpen();
    void pickerOfDepartedCallerIsClosed();
    void resultTooLargeToSendIsRefused_data();
    void resultTooLargeToSendIsRefused();
    void hugeCallLeavesServerAndClientHearing();
    void clientGivesUpOnSilentServer();

private:
    QString m_appDir;
    QString m_serviceFile;
    QTemporaryDir m_files;
};

namespace {

const QString Service = QStringLiteral("Quorlib.Quorlit");
const QString Path = QStringLiteral("/Quorlit");
const QString Interface = QStringLiteral("Quorlib._Quorlit");
const QString RawName = QStringLiteral("raw caller");
constexpr int ServerDeadlineMs = 15000;

// A connection of this test that counts as a caller of the server until it
// is disconnected again (in cleanup).
QDBusConnection raw()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, RawName);
}

QDBusMessage rawCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(arguments);
    return raw().call(message, QDBus::Block, 60000);
}

QVariant variant(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

QString textOf(const QDBusMessage &reply)
{
    const QVariant value = reply.arguments().value(0);
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant().toString();
    return value.toString();
}

// The server's process, from the daemon (0 when the name has no owner).
qint64 serverPid()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(Service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

bool serverRunning()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(Service).value();
}

// Gone, or a zombie that its parent has not reaped yet.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// The activated server shows its windows where this test can find them.
bool serverWindowsOnDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(u"xcb");
}

struct Answer
{
    QString value;
    int error = -1;
    QString message;
};

// A client process that uses corvane::QuorlitClient.
class Probe
{
public:
    explicit Probe(const QString &program = QStringLiteral(QUORLIT_PROBE))
    {
        m_process.setProgram(program);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_started = m_process.waitForStarted(10000);
    }
    ~Probe()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("{\"quit\":true}\n");
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }

    void send(const QJsonObject &request)
    {
        m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        m_process.waitForBytesWritten(10000);
    }
    bool answered() { return m_process.canReadLine(); }
    QJsonObject receive(int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }
    void startCall(const QString &method, const QStringList &args)
    {
        send({{"call", method}, {"args", QJsonArray::fromStringList(args)}});
    }
    Answer answer(int timeoutMs = 60000)
    {
        const QJsonObject reply = receive(timeoutMs);
        if (reply.isEmpty())
            return {};
        return {reply.value("value").toString(), reply.value("error").toInt(),
                reply.value("message").toString()};
    }
    Answer call(const QString &method, const QStringList &args)
    {
        startCall(method, args);
        return answer();
    }
    QString busName()
    {
        send({{"name", true}});
        return receive().value("name").toString();
    }
    qint64 serverPid()
    {
        send({{"pid", true}});
        return qint64(receive().value("pid").toDouble());
    }
    void quit()
    {
        send({{"quit", true}});
        m_process.waitForFinished(10000);
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    bool m_started = false;
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

void tst_QuorlitBus::initTestCase()
{
    m_appDir = qEnvironmentVariable("CORVANE_APP_DIR");
    QVERIFY2(!m_appDir.isEmpty(), "CORVANE_APP_DIR names the application directory");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(m_files.isValid());
    // Holding the display open keeps the X server from resetting whenever
    // the servers that come and go were its only clients.
    if (serverWindowsOnDisplay())
        QVERIFY(corvane::desktop::displayAvailable());

    QProcess reg;
    reg.start(m_appDir + "/quorlit", {"--register"});
    QVERIFY(reg.waitForFinished(30000));
    QCOMPARE(reg.exitCode(), 0);
    m_serviceFile = QString::fromLocal8Bit(reg.readAllStandardOutput()).trimmed();
}

void tst_QuorlitBus::cleanup()
{
    QDBusConnection::disconnectFromBus(RawName);
}

void tst_QuorlitBus::registrationNamesTheServer()
{
    QCOMPARE(m_serviceFile,
             qEnvironmentVariable("XDG_DATA_HOME") + "/dbus-1/services/Quorlib.Quorlit.service");
    const QString server = QFileInfo(m_appDir + "/quorlit").canonicalFilePath();
    QCOMPARE(QString::fromUtf8(bytesOf(m_serviceFile)),
             "[D-BUS Service]\nName=Quorlib.Quorlit\nExec=" + server + "\n");
}

void tst_QuorlitBus::introspectionShowsInterfaceAndIdentifiers()
{
    const QDBusMessage reply = raw().call(QDBusMessage::createMethodCall(
        Service, Path, "org.freedesktop.DBus.Introspectable", "Introspect"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    QXmlStreamReader xml(reply.arguments().value(0).toString());
    bool inInterface = false;
    QStringList methods;
    QMap<QString, QString> annotations;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"interface")
                inInterface = false;
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"interface")
            inInterface = a.value(QLatin1String("name")) == Interface;
        else if (!inInterface)
            continue;
        else if (xml.name() == u"method")
            methods.append(a.value(QLatin1String("name")).toString() + u'(');
        else if (xml.name() == u"arg")
            methods.last() += a.value(QLatin1String("direction")).toString() + u' ' +
                              a.value(QLatin1String("type")).toString() + u' ' +
                              a.value(QLatin1String("name")).toString() + u';';
        else if (xml.name() == u"annotation" && methods.isEmpty())
            annotations.insert(a.value(QLatin1String("name")).toString(),
                               a.value(QLatin1String("value")).toString());
    }

    const QStringList expected = {
        "BrwsrRelPath(in s PathNext;in s curpath;out s result;",
        "RmvHtml(in v WithHTML;out v result;",
        "CTextUnxToDos(in v UnxText;out v result;",
        "CLAddtoBbgn(in v curText;in v addText;out v result;",
        "CharSearch(in s Character;in s InString;out s result;",
        "FindFileName(in s PathandFile;out s result;",
        "ChangeFileExt(in s FileNme;in s NewExt;out s result;",
        "FindFilePath(in s PathandFile;out s result;",
        "Relativity(in s currentPath;in s NextPath;out s result;",
        "PathBrowser(in s currentdir;in s caption;out s result;",
        "TextFileSaver(in s PathAFile;in v DataToSave;",
        "TextFileSaveAppend(in s PathAFile;in v DataToSave;",
        "TextFileOpener(in s PathAFile;out v result;",
        "FindFileExt(in s PathandFile;out s result;",
    };
    QCOMPARE(methods, expected);

    const QRegularExpression uuid(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QStringList ids = {annotations.value("Quorlib.LibraryId"),
                             annotations.value("Quorlib.ClassId"),
                             annotations.value("Quorlib.InterfaceId")};
    for (const QString &id : ids)
        QVERIFY2(uuid.match(id).hasMatch(), qPrintable(id));
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 3);
    QCOMPARE(ids[2], QString::fromLatin1(corvane::QuorlitClient::InterfaceId));
}

void tst_QuorlitBus::methodsAnswerThroughTheBus_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("expected");

    QTest::newRow("FindFileName") << "FindFileName" << QVariantList{"/java/Hello.java"} << "s"
                                  << "Hello.java";
    QTest::newRow("FindFilePath") << "FindFilePath" << QVariantList{"/java/Hello.java"} << "s"
                                  << "/java/";
    QTest::newRow("FindFileExt") << "FindFileExt" << QVariantList{"/my.dir/readme"} << "s"
                                 << "dir/readme";
    QTest::newRow("ChangeFileExt")
        << "ChangeFileExt" << QVariantList{"/java/Hello.java", "class"} << "s"
        << "/java/Hello.class";
    QTest::newRow("BrwsrRelPath") << "BrwsrRelPath" << QVariantList{"C:/a/b/x.html", "C:/a/c"}
                                  << "s"
                                  << "../b/x.html";
    QTest::newRow("CharSearch") << "CharSearch" << QVariantList{"a", "banana"} << "s"
                                << "";
    QTest::newRow("Relativity") << "Relativity" << QVariantList{"/a", "/b"} << "s"
                                << "";
    QTest::newRow("RmvHtml") << "RmvHtml" << QVariantList{variant("a<b>c</b>d")} << "v"
                             << "acd";
    QTest::newRow("CTextUnxToDos") << "CTextUnxToDos" << QVariantList{variant("a\nb\rc\r\n")} << "v"
                                   << "a\r\nb\r\nc\r\n";
    QTest::newRow("CLAddtoBbgn") << "CLAddtoBbgn"
                                 << QVariantList{variant("l1\r\nl2"), variant("xy")} << "v"
                                 << "l1\r\nxyl2";
    QTest::newRow("number in a variant") << "RmvHtml" << QVariantList{variant(42)} << "v"
                                         << "42";
    const QString big = QStringLiteral("x\n").repeated(500000);
    QTest::newRow("1 MB conversion") << "CTextUnxToDos" << QVariantList{variant(big)} << "v"
                                     << QStringLiteral("x\r\n").repeated(500000);
    const QString longPath = u'/' + QString(40000, u'd') + "/f.txt";
    QTest::newRow("long name") << "FindFileName" << QVariantList{longPath} << "s"
                               << "f.txt";
}

void tst_QuorlitBus::methodsAnswerThroughTheBus()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, signature);
    QFETCH(QString, expected);

    const QDBusMessage reply = rawCall(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.signature(), signature);
    QCOMPARE(textOf(reply), expected);
}

void tst_QuorlitBus::fileMethodsThroughTheBus()
{
    const QString file = m_files.filePath("bus.txt");
    QCOMPARE(rawCall("TextFileSaver", {file, variant("abc")}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rawCall("TextFileSaver", {file, variant("abc")}).signature(), QString());
    QCOMPARE(bytesOf(file), QByteArray("abc\r\n"));
    QCOMPARE(rawCall("TextFileSaveAppend", {file, variant("d")}).type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(bytesOf(file), QByteArray("abc\r\nd\r\n"));

    QDBusMessage opened = rawCall("TextFileOpener", {file});
    QCOMPARE(opened.signature(), QStringLiteral("v"));
    QCOMPARE(textOf(opened), QStringLiteral("abc\r\nd\r\n"));

    // A Latin-1 file travels as text and comes back in its own form.
    const QString latin = m_files.filePath("latin.txt");
    QFile out(latin);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("caf\xe9\r\n");
    out.close();
    opened = rawCall("TextFileOpener", {latin});
    QCOMPARE(textOf(opened), QStringLiteral("caf\u00e9\r\n"));
    rawCall("TextFileSaver", {latin, variant(textOf(opened))});
    QCOMPARE(bytesOf(latin), QByteArray("caf\xe9\r\n"));

    const QString big = QStringLiteral("0123456789abcde\n").repeated(65536);
    const QString bigFile = m_files.filePath("big.txt");
    QCOMPARE(rawCall("TextFileSaver", {bigFile, variant(big)}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(QFileInfo(bigFile).size(), 1 << 20);
    QCOMPARE(textOf(rawCall("TextFileOpener", {bigFile})), big);

    const QString missing = m_files.filePath("missing.txt");
    opened = rawCall("TextFileOpener", {missing});
    QCOMPARE(opened.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(textOf(opened), QString());
    QVERIFY(QFileInfo::exists(missing));
}

void tst_QuorlitBus::badInputGetsErrorNumbersAndServerGoesOn()
{
    QVERIFY(QDir(m_files.path()).mkpath("dir"));
    const QString nulFile = m_files.filePath("nul.txt");
    {
        QFile out(nulFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("before\0after", 12));
    }
    const QString dir = m_files.filePath("dir");
    const QString nowhere = m_files.filePath("nodir/f.txt");

    const struct
    {
        const char *method;
        QVariantList arguments;
        const char *prefix;
    } cases[] = {
        {"FindFileName", {""}, "5: "},
        {"FindFilePath", {""}, "5: "},
        {"FindFileExt", {""}, "5: "},
        {"ChangeFileExt", {"", "class"}, "5: "},
        {"BrwsrRelPath", {"a/b", "a/b/c"}, "5: "},
        {"RmvHtml", {variant(QStringList{"a", "b"})}, "13: "},
        {"TextFileOpener", {dir}, "75: "},
        {"TextFileOpener", {nowhere}, "76: "},
        {"TextFileOpener", {nulFile}, "5: "},
        {"TextFileSaver", {dir, variant("x")}, "75: "},
        {"TextFileSaver", {nowhere, variant("x")}, "76: "},
        {"TextFileSaveAppend", {dir, variant("x")}, "75: "},
        {"TextFileSaveAppend", {nowhere, variant("x")}, "76: "},
        {"TextFileSaveAppend", {"", variant("x")}, "75: "},
    };

    // One server for the whole test: the one of earlier tests has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    rawCall("CharSearch", {"", ""});
    const qint64 pidBefore = serverPid();
    QVERIFY(pidBefore > 0);
    const QStringList filesBefore = entries(m_files.path());
    for (const auto &c : cases) {
        const QDBusMessage reply = rawCall(c.method, c.arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("Quorlib.Quorlit.Error"));
        QVERIFY2(reply.errorMessage().startsWith(QLatin1String(c.prefix)),
                 qPrintable(QString(c.method) + ": " + reply.errorMessage()));
    }
    QCOMPARE(entries(m_files.path()), filesBefore);
    QVERIFY(entries(dir).isEmpty());
    QCOMPARE(bytesOf(nulFile), QByteArray("before\0after", 12));

    // The same server goes on serving.
    QCOMPARE(textOf(rawCall("FindFileName", {"/a/b"})), QStringLiteral("b"));
    QCOMPARE(serverPid(), pidBefore);
}

void tst_QuorlitBus::errorNumbersArriveAtClientClass()
{
    Probe probe;
    QVERIFY(probe.started());

    Answer a = probe.call("FindFileName", {""});
    QCOMPARE(a.error, 5);
    QVERIFY2(a.message.startsWith("5: "), qPrintable(a.message));
    QCOMPARE(a.value, QString());

    a = probe.call("TextFileOpener", {m_files.filePath("nodir/x.txt")});
    QCOMPARE(a.error, 76);

    // A NUL character cannot travel on the bus: refused, nothing written.
    const QString nulTarget = m_files.filePath("client-nul.txt");
    a = probe.call("TextFileSaver", {nulTarget, QString::fromUtf16(u"a\0b", 3)});
    QCOMPARE(a.error, 5);
    QVERIFY(!QFileInfo::exists(nulTarget));

    a = probe.call("FindFilePath", {"/java/Hello.java"});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("/java/"));

    const QString target = m_files.filePath("client.txt");
    a = probe.call("TextFileSaver", {target, "abc"});
    QCOMPARE(a.error, 0);
    QCOMPARE(probe.call("TextFileOpener", {target}).value, QStringLiteral("abc\r\n"));
    QCOMPARE(probe.call("CTextUnxToDos", {"a\nb"}).value, QStringLiteral("a\r\nb"));
}

void tst_QuorlitBus::twoClientsShareOneServerThatEndsAfterTheLast()
{
    QDBusConnection::disconnectFromBus(RawName);
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    Probe first;
    Probe second;
    QVERIFY(first.started() && second.started());
    QCOMPARE(first.call("FindFileName", {"/a/one"}).value, QStringLiteral("one"));
    QCOMPARE(second.call("FindFileName", {"/a/two"}).value, QStringLiteral("two"));
    const qint64 server = first.serverPid();
    QVERIFY(server > 0);
    QCOMPARE(second.serverPid(), server);

    first.quit();
    QCOMPARE(second.call("FindFileExt", {"x.java"}).value, QStringLiteral("java"));
    QCOMPARE(second.serverPid(), server);

    second.quit();
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(server), ServerDeadlineMs);
}

void tst_QuorlitBus::killedServerIsReplacedAtNextCall()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call("FindFileName", {"/a/b"}).error, 0);
    const qint64 server = probe.serverPid();
    QVERIFY(server > 0);

    QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(server), ServerDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    const Answer a = probe.call("ChangeFileExt", {"/a/b.java", "class"});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("/a/b.class"));
    const qint64 replacement = probe.serverPid();
    QVERIFY(replacement > 0);
    QVERIFY(replacement != server);
}

void tst_QuorlitBus::clientRegistersServerWhenUnregistered()
{
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    QVERIFY(QFile::remove(m_serviceFile));

    // A copy of the client program in an application directory of its own,
    // beside the server it is to register.
    QTemporaryDir appDir;
    QVERIFY(QFile::copy(QStringLiteral(QUORLIT_PROBE), appDir.filePath("quorlitprobe")));
    QVERIFY(QFile::setPermissions(appDir.filePath("quorlitprobe"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::link(m_appDir + "/quorlit", appDir.filePath("quorlit")));

    Probe probe(appDir.filePath("quorlitprobe"));
    QVERIFY(probe.started());
    const Answer a = probe.call("FindFileName", {"/a/registered"});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("registered"));
    const QString server = QFileInfo(m_appDir + "/quorlit").canonicalFilePath();
    QVERIFY(QString::fromUtf8(bytesOf(m_serviceFile)).contains("Exec=" + server + "\n"));
}

void tst_QuorlitBus::callsWaitWhilePickerIsOpen()
{
    if (!serverWindowsOnDisplay())
        QSKIP("needs the server's windows on an X display");
    const QString start = m_files.path() + "/./";
    const QString caption = QStringLiteral("Pick Probe");
    // The picker and the held call must meet the same server.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    Probe picker;
    QVERIFY(picker.started());
    picker.startCall("PathBrowser", {start, caption});
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) != 0, ServerDeadlineMs);

    // A call that arrives while the picker waits is held until it returns.
    QDBusMessage later = QDBusMessage::createMethodCall(Service, Path, Interface, "FindFileName");
    later.setArguments({"/held/until/after.txt"});
    QDBusPendingCall held = raw().asyncCall(later, 60000);
    // Same connection, so the server has taken the held call before this.
    const QDBusMessage introspected = raw().call(QDBusMessage::createMethodCall(
        Service, Path, "org.freedesktop.DBus.Introspectable", "Introspect"));
    QCOMPARE(introspected.type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    QVERIFY(!held.isFinished());
    QVERIFY(!picker.answered());

    QVERIFY(corvane::desktop::closeWindow(corvane::desktop::findWindowByTitle(caption)));
    const Answer picked = picker.answer();
    QCOMPARE(picked.error, 0);
    QCOMPARE(picked.value, start);

    held.waitForFinished();
    QVERIFY(!held.isError());
    QCOMPARE(textOf(held.reply()), QStringLiteral("after.txt"));
}

void tst_QuorlitBus::pickerOfDepartedCallerIsClosed()
{
    if (!serverWindowsOnDisplay())
        QSKIP("needs the server's windows on an X display");
    QDBusConnection::disconnectFromBus(RawName);
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    const QString caption = QStringLiteral("Pick And Leave");

    Probe picker;
    Probe other;
    QVERIFY(picker.started() && other.started());
    QCOMPARE(other.call("FindFileName", {"/a/first"}).value, QStringLiteral("first"));
    const qint64 server = other.serverPid();
    QVERIFY(server > 0);

    picker.startCall("PathBrowser", {m_files.path(), caption});
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) != 0, ServerDeadlineMs);
    // Held behind the picker while its caller lives.
    other.startCall("FindFileExt", {"/a/held.java"});
    QVERIFY(!other.answered());

    picker.kill();
    // The picker goes with its caller, and the held call is served.
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) == 0, ServerDeadlineMs);
    const Answer held = other.answer(ServerDeadlineMs);
    QCOMPARE(held.error, 0);
    QCOMPARE(held.value, QStringLiteral("java"));
    QCOMPARE(other.call("FindFilePath", {"/a/b"}).value, QStringLiteral("/a/"));
    QCOMPARE(other.serverPid(), server);

    other.quit();
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(server), ServerDeadlineMs);
}

void tst_QuorlitBus::resultTooLargeToSendIsRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");

    // Each answer would be larger than one bus message can carry.
    QTest::newRow("CTextUnxToDos doubling 70 MB")
        << "CTextUnxToDos" << QVariantList{variant(QString(70'000'000, u'\n'))};
    QTest::newRow("CLAddtoBbgn growing 2 MB by 100 MB")
        << "CLAddtoBbgn"
        << QVariantList{variant(QStringLiteral("\r\n").repeated(1'000'000)),
                        variant(QString(100, u'x'))};
    QTest::newRow("RmvHtml of 40 M three-byte characters")
        << "RmvHtml" << QVariantList{variant(QString(40'000'000, QChar(0x20ac)))};
    QTest::newRow("TextFileOpener of a 200 MB file") << "TextFileOpener" << QVariantList{};
}

void tst_QuorlitBus::resultTooLargeToSendIsRefused()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    if (arguments.isEmpty()) {
        const QString big = m_files.filePath("huge.txt");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(200LL * 1024 * 1024));
        arguments = {big};
    }

    // One server for the whole row: the one of the row before has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    rawCall("CharSearch", {"", ""});
    const qint64 server = serverPid();
    QVERIFY(server > 0);

    const QDBusMessage reply = rawCall(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QVERIFY2(reply.errorMessage().startsWith("14: "), qPrintable(reply.errorMessage()));
    // The server goes on answering.
    QCOMPARE(textOf(rawCall("FindFileName", {"/a/after"})), QStringLiteral("after"));
    QCOMPARE(serverPid(), server);
}

void tst_QuorlitBus::hugeCallLeavesServerAndClientHearing()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call("FindFileName", {"/a/b"}).error, 0);
    const qint64 server = probe.serverPid();

    // Over the 63 MB after which a bus connection used to stop reading.
    const QString huge = QStringLiteral("abcdefghi<").repeated(7'000'000);
    probe.startCall("RmvHtml", {huge});
    const Answer a = probe.answer(240000);
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value.size(), qsizetype(9));

    const QString text = QStringLiteral("0123456789").repeated(7'000'000);
    probe.startCall("RmvHtml", {text});
    const Answer b = probe.answer(240000);
    QCOMPARE(b.error, 0);
    QCOMPARE(b.value.size(), text.size());

    // Both ends still hear small calls.
    const Answer after = probe.call("FindFileExt", {"x.java"});
    QCOMPARE(after.error, 0);
    QCOMPARE(after.value, QStringLiteral("java"));
    QCOMPARE(textOf(rawCall("FindFileName", {"/a/raw"})), QStringLiteral("raw"));
    QCOMPARE(probe.serverPid(), server);
}

void tst_QuorlitBus::clientGivesUpOnSilentServer()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call("FindFileName", {"/a/b"}).error, 0);
    const qint64 server = probe.serverPid();
    QVERIFY(server > 0);
    probe.send({{"limit", 1500}});
    QCOMPARE(probe.receive().value("limit").toInt(), 1500);

    // A stopped server keeps its name and answers nothing.
    QCOMPARE(::kill(pid_t(server), SIGSTOP), 0);
    auto resume = qScopeGuard([server] { ::kill(pid_t(server), SIGCONT); });
    const Answer silent = probe.call("FindFilePath", {"/a/b"});
    QCOMPARE(silent.error, 462);
    QVERIFY2(silent.message.startsWith(
                 "462: The text utility server did not answer FindFilePath within 1.5 seconds"),
             qPrintable(silent.message));
    QCOMPARE(silent.value, QString());

    resume.dismiss();
    QCOMPARE(::kill(pid_t(server), SIGCONT), 0);
    const Answer back = probe.call("FindFileName", {"/a/back"});
    QCOMPARE(back.error, 0);
    QCOMPARE(back.value, QStringLiteral("back"));
}

QTEST_GUILESS_MAIN(tst_QuorlitBus)
#include "tst_quorlitbus.moc"
