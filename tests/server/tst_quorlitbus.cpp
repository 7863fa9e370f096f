// SPDX-License-Identifier: MIT
// The server as a separate process on this test's private session bus:
// activation from the registered file, the interface as clients see it,
// errors, lifetime, and the IDE's client class in probe processes.

#include "platform/desktop/x11windows.h"
#include "quorlitclient.h"
#include "testwait.h"

#include <QtDBus>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include <QScopeGuard>

// Runs the server under the session bus that this test was started with. m_appDir comes from
// CORVANE_APP_DIR, m_serviceFile is the path that `quorlit --register` prints, and m_files holds
// the files the server reads and writes. Several tests first wait until no server owns the name,
// so that they meet a server started for them alone.
class tst_QuorlitBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test function.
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
    void otherCallsAreAnsweredWhilePickerIsOpen();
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

// The bus name, object path and interface that every raw call addresses. The interface name is not
// the same as the service name.
const QString Service = QStringLiteral("Quorlib.Quorlit");
const QString Path = QStringLiteral("/Quorlit");
const QString Interface = QStringLiteral("Quorlib._Quorlit");
const QString RawName = QStringLiteral("raw caller");
// The time the tests allow for a server to appear, end, or close a window.
constexpr int ServerDeadlineMs = testing::WaitMs;

// A connection of this test that counts as a caller of the server until it
// is disconnected again (in cleanup).
QDBusConnection raw()
{
    // connectToBus returns the existing connection when one with this name is already open. So all
    // raw calls share one connection, and one caller identity, until cleanup disconnects it.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, RawName);
}

QDBusMessage rawCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Interface, method);
    message.setArguments(arguments);
    // The 60 s timeout leaves room for the multi-megabyte rows.
    return raw().call(message, QDBus::Block, 60000);
}

QVariant variant(const QVariant &value)
{
    // Wrapping in QDBusVariant sends the argument with D-Bus type v, which the methods with a
    // variant parameter expect.
    return QVariant::fromValue(QDBusVariant(value));
}

// A reply's first argument is either a variant (signature v) or a plain string (signature s), and
// both are read as text. A reply with no arguments gives an empty string.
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
    // When the name has no owner, the daemon answers with an error, so the reply is invalid and 0
    // is returned.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(Service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

bool serverRunning()
{
    // An invalid reply converts to false.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(Service).value();
}

// Gone, or a zombie that its parent has not reaped yet.
bool processGone(qint64 pid)
{
    // /proc/<pid>/stat reads "pid (comm) state …". The last ')' is searched for because the
    // command name may itself contain ')' or spaces. The state letter sits two characters after
    // it. For "812 (quorlit) Z 1 …", close+2 is the 'Z'. If the file cannot be opened, the process
    // no longer exists.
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
    // QT_QPA_PLATFORM counts as xcb when it is unset.
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")).startsWith(u"xcb");
}

// error starts at -1, so an Answer built from no reply at all cannot be mistaken for success (0).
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
    // QUORLIT_PROBE is a macro that expands to the probe program's path. The probe's standard
    // error is forwarded to the test's own, so that only JSON lines arrive on the channel that is
    // read.
    explicit Probe(const QString &program = QStringLiteral(QUORLIT_PROBE))
    {
        m_process.setProgram(program);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_started = m_process.waitForStarted(10000);
    }
    // Asks the probe to quit so its client leaves the bus in an orderly way. A probe that has not
    // ended within 10 s is killed and waited for again, so no probe outlives its test.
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
        // The trailing newline ends the request for the probe's getline.
        m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        m_process.waitForBytesWritten(10000);
    }
    // This does not block; it checks only for a complete line already received.
    bool answered() { return m_process.canReadLine(); }
    // Waits until a complete line is there or the deadline passes, since one ready-read may
    // deliver only part of a line. remainingTime is clamped to at least 1 ms because 0 or -1 would
    // not wait for the intended time. On timeout, readLine gives nothing and the result is an
    // empty object.
    QJsonObject receive(int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }
    void startCall(const QString &method, const QStringList &args)
    {
        send({{QStringLiteral("call"), method},
              {QStringLiteral("args"), QJsonArray::fromStringList(args)}});
    }
    // An empty object, from timeout or bad JSON, gives the default Answer with error -1.
    Answer answer(int timeoutMs = 60000)
    {
        const QJsonObject reply = receive(timeoutMs);
        if (reply.isEmpty())
            return {};
        return {reply.value(QStringLiteral("value")).toString(),
                reply.value(QStringLiteral("error")).toInt(),
                reply.value(QStringLiteral("message")).toString()};
    }
    // Blocks until this call's answer arrives. startCall followed later by answer() leaves the
    // call pending while the test does other work.
    Answer call(const QString &method, const QStringList &args)
    {
        startCall(method, args);
        return answer();
    }
    QString busName()
    {
        send({{QStringLiteral("name"), true}});
        return receive().value(QStringLiteral("name")).toString();
    }
    qint64 serverPid()
    {
        send({{QStringLiteral("pid"), true}});
        // JSON numbers are doubles, so the pid is read as one and then converted.
        return qint64(receive().value(QStringLiteral("pid")).toDouble());
    }
    void quit()
    {
        // The probe leaves its loop without answering, so only its exit is waited for.
        send({{QStringLiteral("quit"), true}});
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

// Hidden entries are included so that any stray file the server leaves behind shows up in a
// comparison.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A fixed marker for an unreadable file makes comparisons with expected contents fail visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// Registers the server once for all tests. Every later activation depends on the service file
// written here.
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
    reg.start(m_appDir + QStringLiteral("/quorlit"), {QStringLiteral("--register")});
    QVERIFY(reg.waitForFinished(30000));
    QCOMPARE(reg.exitCode(), 0);
    // The register command prints the service file's path. trimmed() drops the trailing newline.
    m_serviceFile = QString::fromLocal8Bit(reg.readAllStandardOutput()).trimmed();
}

void tst_QuorlitBus::cleanup()
{
    // Once the raw connection is gone, this test no longer counts as a caller of the server.
    QDBusConnection::disconnectFromBus(RawName);
}

void tst_QuorlitBus::registrationNamesTheServer()
{
    // The service file is placed under XDG_DATA_HOME in dbus-1/services.
    QCOMPARE(m_serviceFile, qEnvironmentVariable("XDG_DATA_HOME") +
                                QStringLiteral("/dbus-1/services/Quorlib.Quorlit.service"));
    // The Exec line names the canonical path, with symlinks resolved.
    const QString server = QFileInfo(m_appDir + QStringLiteral("/quorlit")).canonicalFilePath();
    QCOMPARE(QString::fromUtf8(bytesOf(m_serviceFile)),
             QStringLiteral("[D-BUS Service]\nName=Quorlib.Quorlit\nExec=") + server +
                 QStringLiteral("\n"));
}

void tst_QuorlitBus::introspectionShowsInterfaceAndIdentifiers()
{
    // Calling Introspect on the name also activates the server if it is not yet running.
    const QDBusMessage reply = raw().call(QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    // Gathers each method of Interface as "Name(direction type name;…". Annotations are collected
    // only before the first method, so only the interface's own annotations (the three
    // identifiers) are kept. Elements of other interfaces are skipped through inInterface.
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    bool inInterface = false;
    QStringList methods;
    QMap<QString, QString> annotations;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // Leaving an interface element resets the flag, so elements after it are not taken as
            // part of Interface.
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

    // The order is the order in which introspection lists the methods. TextFileSaver and
    // TextFileSaveAppend have no out argument.
    const QStringList expected = {
        QStringLiteral("BrwsrRelPath(in s PathNext;in s curpath;out s result;"),
        QStringLiteral("RmvHtml(in v WithHTML;out v result;"),
        QStringLiteral("CTextUnxToDos(in v UnxText;out v result;"),
        QStringLiteral("CLAddtoBbgn(in v curText;in v addText;out v result;"),
        QStringLiteral("CharSearch(in s Character;in s InString;out s result;"),
        QStringLiteral("FindFileName(in s PathandFile;out s result;"),
        QStringLiteral("ChangeFileExt(in s FileNme;in s NewExt;out s result;"),
        QStringLiteral("FindFilePath(in s PathandFile;out s result;"),
        QStringLiteral("Relativity(in s currentPath;in s NextPath;out s result;"),
        QStringLiteral("PathBrowser(in s currentdir;in s caption;out s result;"),
        QStringLiteral("TextFileSaver(in s PathAFile;in v DataToSave;"),
        QStringLiteral("TextFileSaveAppend(in s PathAFile;in v DataToSave;"),
        QStringLiteral("TextFileOpener(in s PathAFile;out v result;"),
        QStringLiteral("FindFileExt(in s PathandFile;out s result;"),
    };
    QCOMPARE(methods, expected);

    // Matches uppercase hexadecimal identifiers in braces, for example {0123ABCD-…}.
    const QRegularExpression uuid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QStringList ids = {annotations.value(QStringLiteral("Quorlib.LibraryId")),
                             annotations.value(QStringLiteral("Quorlib.ClassId")),
                             annotations.value(QStringLiteral("Quorlib.InterfaceId"))};
    for (const QString &id : ids)
        QVERIFY2(uuid.match(id).hasMatch(), qPrintable(id));
    // Puts the three identifiers into a set; a size of 3 proves they all differ.
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 3);
    // The interface identifier must equal the one compiled into the client class.
    QCOMPARE(ids[2], QString::fromLatin1(corvane::QuorlitClient::InterfaceId));
}

// Rows give the method, its arguments as sent, the reply signature (s or v), and the reply's text.
// The variant rows check that a number or a byte sent in a variant comes back as its decimal text.
void tst_QuorlitBus::methodsAnswerThroughTheBus_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("expected");

    QTest::newRow("FindFileName") << QStringLiteral("FindFileName")
                                  << QVariantList{QStringLiteral("/java/Hello.java")}
                                  << QStringLiteral("s") << "Hello.java";
    QTest::newRow("FindFilePath") << QStringLiteral("FindFilePath")
                                  << QVariantList{QStringLiteral("/java/Hello.java")}
                                  << QStringLiteral("s") << "/java/";
    QTest::newRow("FindFileExt") << QStringLiteral("FindFileExt")
                                 << QVariantList{QStringLiteral("/my.dir/readme")}
                                 << QStringLiteral("s") << "dir/readme";
    QTest::newRow("ChangeFileExt")
        << QStringLiteral("ChangeFileExt")
        << QVariantList{QStringLiteral("/java/Hello.java"), QStringLiteral("class")}
        << QStringLiteral("s") << "/java/Hello.class";
    QTest::newRow("BrwsrRelPath") << QStringLiteral("BrwsrRelPath")
                                  << QVariantList{QStringLiteral("C:/a/b/x.html"),
                                                  QStringLiteral("C:/a/c")}
                                  << "s"
                                  << "../b/x.html";
    QTest::newRow("CharSearch") << QStringLiteral("CharSearch")
                                << QVariantList{QStringLiteral("a"), QStringLiteral("banana")}
                                << QStringLiteral("s") << "";
    QTest::newRow("Relativity") << QStringLiteral("Relativity")
                                << QVariantList{QStringLiteral("/a"), QStringLiteral("/b")}
                                << QStringLiteral("s") << "";
    QTest::newRow("RmvHtml") << QStringLiteral("RmvHtml")
                             << QVariantList{variant(QStringLiteral("a<b>c</b>d"))}
                             << QStringLiteral("v") << "acd";
    QTest::newRow("CTextUnxToDos")
        << QStringLiteral("CTextUnxToDos") << QVariantList{variant(QStringLiteral("a\nb\rc\r\n"))}
        << QStringLiteral("v") << "a\r\nb\r\nc\r\n";
    QTest::newRow("CLAddtoBbgn") << QStringLiteral("CLAddtoBbgn")
                                 << QVariantList{variant(QStringLiteral("l1\r\nl2")),
                                                 variant(QStringLiteral("xy"))}
                                 << QStringLiteral("v") << "l1\r\nxyl2";
    QTest::newRow("number in a variant") << "RmvHtml" << QVariantList{variant(42)} << "v"
                                         << "42";
    QTest::newRow("byte in a variant")
        << "RmvHtml" << QVariantList{variant(QVariant::fromValue(uchar(200)))} << "v"
        << "200";
    QTest::newRow("zero byte in a variant")
        << "CTextUnxToDos" << QVariantList{variant(QVariant::fromValue(uchar(0)))} << "v"
        << "0";
    // 500 000 × "x\n" is one million characters in and 1.5 million out.
    const QString big = QStringLiteral("x\n").repeated(500000);
    QTest::newRow("1 MB conversion") << "CTextUnxToDos" << QVariantList{variant(big)} << "v"
                                     << QStringLiteral("x\r\n").repeated(500000);
    // A path with a 40 000-character directory name, checked the same way as a short one.
    const QString longPath = u'/' + QString(40000, u'd') + QStringLiteral("/f.txt");
    QTest::newRow("long name") << "FindFileName" << QVariantList{longPath} << "s"
                               << "f.txt";
}

void tst_QuorlitBus::methodsAnswerThroughTheBus()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, signature);
    QFETCH(QString, expected);

    // Comparing the signature checks that string methods answer with s and variant methods with v.
    const QDBusMessage reply = rawCall(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.signature(), signature);
    QCOMPARE(textOf(reply), expected);
}

void tst_QuorlitBus::fileMethodsThroughTheBus()
{
    // The server saves "abc" as "abc\r\n". Saving twice shows that a save replaces the contents.
    // It also shows that the reply carries no arguments, so its signature is empty.
    const QString file = m_files.filePath(QStringLiteral("bus.txt"));
    QCOMPARE(
        rawCall(QStringLiteral("TextFileSaver"), {file, variant(QStringLiteral("abc"))}).type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(rawCall(QStringLiteral("TextFileSaver"), {file, variant(QStringLiteral("abc"))})
                 .signature(),
             QString());
    QCOMPARE(bytesOf(file), QByteArray("abc\r\n"));
    QCOMPARE(
        rawCall(QStringLiteral("TextFileSaveAppend"), {file, variant(QStringLiteral("d"))}).type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(bytesOf(file), QByteArray("abc\r\nd\r\n"));

    QDBusMessage opened = rawCall(QStringLiteral("TextFileOpener"), {file});
    QCOMPARE(opened.signature(), QStringLiteral("v"));
    QCOMPARE(textOf(opened), QStringLiteral("abc\r\nd\r\n"));

    // A Latin-1 file travels as text and comes back in its own form.
    const QString latin = m_files.filePath(QStringLiteral("latin.txt"));
    QFile out(latin);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A byte that is é in Latin-1 but is not valid UTF-8. It must come back as é and be written
    // back as the same single byte.
    out.write("caf\xe9\r\n");
    out.close();
    opened = rawCall(QStringLiteral("TextFileOpener"), {latin});
    QCOMPARE(textOf(opened), QStringLiteral("caf\u00e9\r\n"));
    rawCall(QStringLiteral("TextFileSaver"), {latin, variant(textOf(opened))});
    QCOMPARE(bytesOf(latin), QByteArray("caf\xe9\r\n"));

    // 16 characters × 65 536 lines = 1 048 576 = 1 << 20. The file size shows that nothing is
    // added to text already ending in a newline, and reading it back returns the same text.
    const QString big = QStringLiteral("0123456789abcde\n").repeated(65536);
    const QString bigFile = m_files.filePath(QStringLiteral("big.txt"));
    QCOMPARE(rawCall(QStringLiteral("TextFileSaver"), {bigFile, variant(big)}).type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(QFileInfo(bigFile).size(), 1 << 20);
    QCOMPARE(textOf(rawCall(QStringLiteral("TextFileOpener"), {bigFile})), big);

    const QString missing = m_files.filePath(QStringLiteral("missing.txt"));
    // A missing file is answered with empty text, not an error, and the file exists afterwards.
    opened = rawCall(QStringLiteral("TextFileOpener"), {missing});
    QCOMPARE(opened.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(textOf(opened), QString());
    QVERIFY(QFileInfo::exists(missing));
}

void tst_QuorlitBus::badInputGetsErrorNumbersAndServerGoesOn()
{
    // Builds the failing inputs: a directory where a file is expected, a file in a directory that
    // does not exist, and a 12-byte file with a zero byte in the middle.
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("dir")));
    const QString nulFile = m_files.filePath(QStringLiteral("nul.txt"));
    {
        QFile out(nulFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("before\0after", 12));
    }
    const QString dir = m_files.filePath(QStringLiteral("dir"));
    const QString nowhere = m_files.filePath(QStringLiteral("nodir/f.txt"));

    // prefix is the error number followed by ": ", which is how the server's error messages begin.
    const struct
    {
        const char *method;
        QVariantList arguments;
        const char *prefix;
    } cases[] = {
        {"FindFileName", {QStringLiteral("")}, "5: "},
        {"FindFilePath", {QStringLiteral("")}, "5: "},
        {"FindFileExt", {QStringLiteral("")}, "5: "},
        {"ChangeFileExt", {QStringLiteral(""), QStringLiteral("class")}, "5: "},
        {"BrwsrRelPath", {QStringLiteral("a/b"), QStringLiteral("a/b/c")}, "5: "},
        {"RmvHtml", {variant(QStringList{QStringLiteral("a"), QStringLiteral("b")})}, "13: "},
        {"TextFileOpener", {dir}, "75: "},
        {"TextFileOpener", {nowhere}, "76: "},
        {"TextFileOpener", {nulFile}, "5: "},
        {"TextFileSaver", {dir, variant(QStringLiteral("x"))}, "75: "},
        {"TextFileSaver", {nowhere, variant(QStringLiteral("x"))}, "76: "},
        {"TextFileSaveAppend", {dir, variant(QStringLiteral("x"))}, "75: "},
        {"TextFileSaveAppend", {nowhere, variant(QStringLiteral("x"))}, "76: "},
        {"TextFileSaveAppend", {QStringLiteral(""), variant(QStringLiteral("x"))}, "75: "},
    };

    // One server for the whole test: the one of earlier tests has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    // Any call starts the server. Its answer is ignored; only the pid is needed, to show below
    // that no restart happened.
    rawCall(QStringLiteral("CharSearch"), {QStringLiteral(""), QStringLiteral("")});
    const qint64 pidBefore = serverPid();
    QVERIFY(pidBefore > 0);
    const QStringList filesBefore = entries(m_files.path());
    // Every case must come back as an error message with the server's own error name, not as a
    // reply or a timeout.
    for (const auto &c : cases) {
        const QDBusMessage reply = rawCall(QString::fromLatin1(c.method), c.arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("Quorlib.Quorlit.Error"));
        QVERIFY2(reply.errorMessage().startsWith(QLatin1String(c.prefix)),
                 qPrintable(QString::fromLatin1(c.method) + QStringLiteral(": ") +
                            reply.errorMessage()));
    }
    // The failed calls leave the directory as it was: nothing created, the directory still empty,
    // and the zero-byte file unchanged.
    QCOMPARE(entries(m_files.path()), filesBefore);
    QVERIFY(entries(dir).isEmpty());
    QCOMPARE(bytesOf(nulFile), QByteArray("before\0after", 12));

    // The same server goes on serving.
    QCOMPARE(textOf(rawCall(QStringLiteral("FindFileName"), {QStringLiteral("/a/b")})),
             QStringLiteral("b"));
    // The same pid shows that the errors did not end or restart the server.
    QCOMPARE(serverPid(), pidBefore);
}

void tst_QuorlitBus::errorNumbersArriveAtClientClass()
{
    // The probe runs the IDE's client class, which turns bus errors into error numbers and
    // messages.
    Probe probe;
    QVERIFY(probe.started());

    Answer a = probe.call(QStringLiteral("FindFileName"), {QStringLiteral("")});
    QCOMPARE(a.error, 5);
    QVERIFY2(a.message.startsWith(QStringLiteral("5: ")), qPrintable(a.message));
    QCOMPARE(a.value, QString());

    a = probe.call(QStringLiteral("TextFileOpener"),
                   {m_files.filePath(QStringLiteral("nodir/x.txt"))});
    QCOMPARE(a.error, 76);

    // A NUL character cannot travel on the bus: refused, nothing written.
    const QString nulTarget = m_files.filePath(QStringLiteral("client-nul.txt"));
    // u"a\0b" with length 3 keeps the zero character inside the string.
    a = probe.call(QStringLiteral("TextFileSaver"), {nulTarget, QString::fromUtf16(u"a\0b", 3)});
    QCOMPARE(a.error, 5);
    QVERIFY(!QFileInfo::exists(nulTarget));

    a = probe.call(QStringLiteral("FindFilePath"), {QStringLiteral("/java/Hello.java")});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("/java/"));

    const QString target = m_files.filePath(QStringLiteral("client.txt"));
    a = probe.call(QStringLiteral("TextFileSaver"), {target, QStringLiteral("abc")});
    QCOMPARE(a.error, 0);
    QCOMPARE(probe.call(QStringLiteral("TextFileOpener"), {target}).value,
             QStringLiteral("abc\r\n"));
    QCOMPARE(probe.call(QStringLiteral("CTextUnxToDos"), {QStringLiteral("a\nb")}).value,
             QStringLiteral("a\r\nb"));
}

void tst_QuorlitBus::twoClientsShareOneServerThatEndsAfterTheLast()
{
    // The raw connection is dropped first, so that the two probes are the server's only callers.
    QDBusConnection::disconnectFromBus(RawName);
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    Probe first;
    Probe second;
    QVERIFY(first.started() && second.started());
    QCOMPARE(first.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/one")}).value,
             QStringLiteral("one"));
    QCOMPARE(second.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/two")}).value,
             QStringLiteral("two"));
    // Both probes see the same pid, so both are talking to one server.
    const qint64 server = first.serverPid();
    QVERIFY(server > 0);
    QCOMPARE(second.serverPid(), server);

    // After one caller leaves, the server goes on for the other under the same pid.
    first.quit();
    QCOMPARE(second.call(QStringLiteral("FindFileExt"), {QStringLiteral("x.java")}).value,
             QStringLiteral("java"));
    QCOMPARE(second.serverPid(), server);

    second.quit();
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    // processGone also accepts a zombie, since the server's parent may not have reaped it yet.
    QTRY_VERIFY_WITH_TIMEOUT(processGone(server), ServerDeadlineMs);
}

void tst_QuorlitBus::killedServerIsReplacedAtNextCall()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/b")}).error, 0);
    const qint64 server = probe.serverPid();
    QVERIFY(server > 0);

    // SIGKILL gives the server no chance to reply. The bus releases the name when the process
    // dies.
    QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(server), ServerDeadlineMs);
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    // The next call must start a new server through activation and succeed, with no error reaching
    // the caller.
    const Answer a = probe.call(QStringLiteral("ChangeFileExt"),
                                {QStringLiteral("/a/b.java"), QStringLiteral("class")});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("/a/b.class"));
    const qint64 replacement = probe.serverPid();
    QVERIFY(replacement > 0);
    QVERIFY(replacement != server);
}

// With the service file removed, activation cannot start the server. The probe is copied into a
// fresh directory, next to a symlink to the real server, so the client finds the server beside its
// own program and registers it.
void tst_QuorlitBus::clientRegistersServerWhenUnregistered()
{
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    QVERIFY(QFile::remove(m_serviceFile));

    // A copy of the client program in an application directory of its own,
    // beside the server it is to register.
    QTemporaryDir appDir;
    QVERIFY(QFile::copy(QStringLiteral(QUORLIT_PROBE),
                        appDir.filePath(QStringLiteral("quorlitprobe"))));
    // Read and execute for the owner make the copied probe runnable.
    QVERIFY(QFile::setPermissions(appDir.filePath(QStringLiteral("quorlitprobe")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::link(m_appDir + QStringLiteral("/quorlit"),
                        appDir.filePath(QStringLiteral("quorlit"))));

    Probe probe(appDir.filePath(QStringLiteral("quorlitprobe")));
    QVERIFY(probe.started());
    const Answer a = probe.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/registered")});
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value, QStringLiteral("registered"));
    // The service file must name the canonical path of the real server, not the path of the
    // symlink.
    const QString server = QFileInfo(m_appDir + QStringLiteral("/quorlit")).canonicalFilePath();
    QVERIFY(QString::fromUtf8(bytesOf(m_serviceFile))
                .contains(QStringLiteral("Exec=") + server + QStringLiteral("\n")));
}

// One client's picker used to hold every other client's calls until the
// user had finished with it.
void tst_QuorlitBus::otherCallsAreAnsweredWhilePickerIsOpen()
{
    if (!serverWindowsOnDisplay())
        QSKIP("needs the server's windows on an X display");
    // The "/./" in the starting path is kept as given. It is also the expected answer when the
    // picker is closed without a choice, at the end of the test.
    const QString start = m_files.path() + QStringLiteral("/./");
    const QString caption = QStringLiteral("Pick Probe");
    const QString secondCaption = QStringLiteral("Pick Probe Too");
    // The picker and the other calls must meet the same server.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);

    Probe picker;
    Probe other;
    QVERIFY(picker.started() && other.started());
    picker.startCall(QStringLiteral("PathBrowser"), {start, caption});
    // The picker window is found by its caption, which shows that PathBrowser has opened it.
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) != 0, ServerDeadlineMs);

    // Answered while the picker waits for its user: a held call would run
    // into the time limit of the call.
    QDBusMessage now =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("FindFileName"));
    now.setArguments({QStringLiteral("/answered/at/once.txt")});
    // The short 10 s timeout makes the check fail if the call waits behind the open picker.
    const QDBusMessage reply = raw().call(now, QDBus::Block, 10000);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(textOf(reply), QStringLiteral("once.txt"));
    const Answer ext = other.call(QStringLiteral("FindFileExt"), {QStringLiteral("/a/b.java")});
    QCOMPARE(ext.error, 0);
    QCOMPARE(ext.value, QStringLiteral("java"));
    const QString saved = m_files.filePath(QStringLiteral("while-picking.txt"));
    QCOMPARE(other.call(QStringLiteral("TextFileSaver"), {saved, QStringLiteral("abc")}).error, 0);
    QCOMPARE(bytesOf(saved), QByteArray("abc\r\n"));

    // A second client's picker opens beside the first, and each answers its
    // own caller.
    other.startCall(QStringLiteral("PathBrowser"), {m_files.path(), secondCaption});
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(secondCaption) != 0,
                             ServerDeadlineMs);
    // Closing the second picker answers its own caller with the directory it started in.
    QVERIFY(corvane::desktop::closeWindow(corvane::desktop::findWindowByTitle(secondCaption)));
    const Answer second = other.answer();
    QCOMPARE(second.error, 0);
    QCOMPARE(second.value, m_files.path());
    QVERIFY(corvane::desktop::findWindowByTitle(caption) != 0);
    // The first picker is still open and its caller has no answer, so closing one picker did not
    // answer the other.
    QVERIFY(!picker.answered());

    QVERIFY(corvane::desktop::closeWindow(corvane::desktop::findWindowByTitle(caption)));
    const Answer picked = picker.answer();
    QCOMPARE(picked.error, 0);
    QCOMPARE(picked.value, start);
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
    QCOMPARE(other.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/first")}).value,
             QStringLiteral("first"));
    const qint64 server = other.serverPid();
    QVERIFY(server > 0);

    // The call stays pending; the test goes on once the window appears.
    picker.startCall(QStringLiteral("PathBrowser"), {m_files.path(), caption});
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) != 0, ServerDeadlineMs);

    // Killing the caller takes it off the bus while its picker is open.
    picker.kill();
    // The picker goes with its caller; the server goes on for the other.
    QTRY_VERIFY_WITH_TIMEOUT(corvane::desktop::findWindowByTitle(caption) == 0, ServerDeadlineMs);
    // The other caller is still served by the same pid, so closing the picker did not end the
    // server.
    QCOMPARE(other.call(QStringLiteral("FindFilePath"), {QStringLiteral("/a/b")}).value,
             QStringLiteral("/a/"));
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
    // U+20AC takes three bytes in UTF-8, so 40 million of them make about 120 MB.
    QTest::newRow("RmvHtml of 40 M three-byte characters")
        << "RmvHtml" << QVariantList{variant(QString(40'000'000, QChar(0x20ac)))};
    // No arguments marks the file row; the file is created in the test function, where the
    // temporary directory is known.
    QTest::newRow("TextFileOpener of a 200 MB file") << "TextFileOpener" << QVariantList{};
}

void tst_QuorlitBus::resultTooLargeToSendIsRefused()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    if (arguments.isEmpty()) {
        const QString big = m_files.filePath(QStringLiteral("huge.txt"));
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize sets the size without writing data, so 200 MiB of zero bytes appear at little
        // cost.
        QVERIFY(file.resize(200LL * 1024 * 1024));
        arguments = {big};
    }

    // One server for the whole row: the one of the row before has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!serverRunning(), ServerDeadlineMs);
    // Starts a fresh server and records its pid, as in the error test.
    rawCall(QStringLiteral("CharSearch"), {QStringLiteral(""), QStringLiteral("")});
    const qint64 server = serverPid();
    QVERIFY(server > 0);

    const QDBusMessage reply = rawCall(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // Error 14 is how the server refuses an answer too large to send.
    QVERIFY2(reply.errorMessage().startsWith(QStringLiteral("14: ")),
             qPrintable(reply.errorMessage()));
    // The server goes on answering.
    QCOMPARE(textOf(rawCall(QStringLiteral("FindFileName"), {QStringLiteral("/a/after")})),
             QStringLiteral("after"));
    QCOMPARE(serverPid(), server);
}

void tst_QuorlitBus::hugeCallLeavesServerAndClientHearing()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/b")}).error, 0);
    const qint64 server = probe.serverPid();

    // Over the 63 MB after which a bus connection used to stop reading.
    const QString huge = QStringLiteral("abcdefghi<").repeated(7'000'000);
    probe.startCall(QStringLiteral("RmvHtml"), {huge});
    // 240 s leaves room for moving this much data in each direction.
    const Answer a = probe.answer(240000);
    QCOMPARE(a.error, 0);
    QCOMPARE(a.value.size(), qsizetype(9));

    // Digits alone come back at their full length of 70 million characters.
    const QString text = QStringLiteral("0123456789").repeated(7'000'000);
    probe.startCall(QStringLiteral("RmvHtml"), {text});
    const Answer b = probe.answer(240000);
    QCOMPARE(b.error, 0);
    QCOMPARE(b.value.size(), text.size());

    // Both ends still hear small calls.
    const Answer after = probe.call(QStringLiteral("FindFileExt"), {QStringLiteral("x.java")});
    QCOMPARE(after.error, 0);
    QCOMPARE(after.value, QStringLiteral("java"));
    // The raw connection also still gets answers, and the probe's server has the same pid as
    // before.
    QCOMPARE(textOf(rawCall(QStringLiteral("FindFileName"), {QStringLiteral("/a/raw")})),
             QStringLiteral("raw"));
    QCOMPARE(probe.serverPid(), server);
}

void tst_QuorlitBus::clientGivesUpOnSilentServer()
{
    Probe probe;
    QVERIFY(probe.started());
    QCOMPARE(probe.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/b")}).error, 0);
    const qint64 server = probe.serverPid();
    QVERIFY(server > 0);
    // Sets the probe's base time limit to 1500 ms. The echoed value confirms that it was applied
    // before the server is stopped.
    probe.send({{QStringLiteral("limit"), 1500}});
    QCOMPARE(probe.receive().value(QStringLiteral("limit")).toInt(), 1500);

    // A stopped server keeps its name and answers nothing.
    QCOMPARE(::kill(pid_t(server), SIGSTOP), 0);
    // If a check fails before the explicit resume, the guard sends SIGCONT. This keeps a stopped
    // server from holding the name for the tests that follow.
    auto resume = qScopeGuard([server] { ::kill(pid_t(server), SIGCONT); });
    const Answer silent = probe.call(QStringLiteral("FindFilePath"), {QStringLiteral("/a/b")});
    // Error 462 is the client's own timeout. The message gives the method and the limit in
    // seconds, here 1500 ms as 1.5.
    QCOMPARE(silent.error, 462);
    QVERIFY2(silent.message.startsWith(QStringLiteral(
                 "462: The text utility server did not answer FindFilePath within 1.5 seconds")),
             qPrintable(silent.message));
    QCOMPARE(silent.value, QString());

    // Texts get longer in proportion: a million characters, two seconds
    // more, also for a file of a million bytes to read.
    const QString big = m_files.filePath(QStringLiteral("million.txt"));
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(1'000'000));
    file.close();
    // Each call carries a million characters, or names a file of a million bytes. The limit
    // becomes 1.5 + 2 = 3.5 seconds.
    const QList<std::pair<QString, QStringList>> textCalls{
        {QStringLiteral("CTextUnxToDos"), {QString(1'000'000, u'x')}},
        {QStringLiteral("TextFileOpener"), {big}},
    };
    for (const auto &[method, args] : textCalls) {
        const Answer text = probe.call(method, args);
        QCOMPARE(text.error, 462);
        QVERIFY2(text.message.contains(
                     QStringLiteral("did not answer %1 within 3.5 seconds").arg(method)),
                 qPrintable(text.message));
    }

    // The guard is dismissed so that the resume happens here, with its result checked, and only
    // once.
    resume.dismiss();
    QCOMPARE(::kill(pid_t(server), SIGCONT), 0);
    // After SIGCONT the same server answers again.
    const Answer back = probe.call(QStringLiteral("FindFileName"), {QStringLiteral("/a/back")});
    QCOMPARE(back.error, 0);
    QCOMPARE(back.value, QStringLiteral("back"));
}

// The test runs with QCoreApplication only; the server's windows belong to its own process.
QTEST_GUILESS_MAIN(tst_QuorlitBus)
#include "tst_quorlitbus.moc"
