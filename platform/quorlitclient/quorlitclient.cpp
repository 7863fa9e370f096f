// SPDX-License-Identifier: MIT
#include "quorlitclient.h"

#include "buslimit.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>

namespace corvane {

const char QuorlitClient::InterfaceId[] = "{8F4F51A7-ED83-4F41-9EEE-2B9AAECF96A9}";

namespace {

const QString Service = QStringLiteral("Quorlib.Quorlit");
const QString Path = QStringLiteral("/Quorlit");
const QString Interface = QStringLiteral("Quorlib._Quorlit");
// The error name that the client gives a call that ran out of time.
const QString TimedOutError = QStringLiteral("Quorlib.Quorlit.Client.TimedOut");

enum ClientError : int
{
    InvalidArgument = 5,
    OutOfStringSpace = 14,
    CannotStartServer = 429,
    InterfaceNotSupported = 430,
    AutomationError = 440,
    ServerUnavailable = 462,
};

ServerResult failure(int error, const QString &text)
{
    ServerResult result;
    result.error = error;
    result.message = QString::number(error) + QStringLiteral(": ") + text;
    return result;
}

// The bus name of an error reply that a fresh registration may cure.
bool wantsRegistration(const QString &errorName)
{
    return errorName == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
           errorName == u"org.freedesktop.DBus.Error.Spawn.ExecFailed" ||
           errorName == u"org.freedesktop.DBus.Error.Spawn.FileInvalid";
}

// A failed reply turned into its error number: the server's own errors
// carry it at the start of their message.
ServerResult failureOf(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    const QString text = reply.errorMessage();
    if (name == u"Quorlib.Quorlit.Error") {
        bool numbered = false;
        const int number = text.section(u':', 0, 0).toInt(&numbered);
        if (numbered && number > 0) {
            ServerResult result;
            result.error = number;
            result.message = text;
            return result;
        }
    }
    if (wantsRegistration(name) || name.startsWith(u"org.freedesktop.DBus.Error.Spawn."))
        return failure(CannotStartServer, QStringLiteral("cannot start the server: ") + text);
    if (name == TimedOutError)
        return failure(ServerUnavailable, text);
    if (name == u"org.freedesktop.DBus.Error.NoReply" ||
        name == u"org.freedesktop.DBus.Error.Disconnected" ||
        name == u"org.freedesktop.DBus.Error.NoServer")
        return failure(ServerUnavailable, QStringLiteral("the server is unavailable: ") + text);
    if (name == u"org.freedesktop.DBus.Error.UnknownObject" ||
        name == u"org.freedesktop.DBus.Error.UnknownInterface" ||
        name == u"org.freedesktop.DBus.Error.UnknownMethod")
        return failure(InterfaceNotSupported,
                       QStringLiteral("the server does not offer the interface: ") + text);
    return failure(AutomationError, name + QStringLiteral(": ") + text);
}

// Holds back the window system's close requests (a title bar's close box)
// while it lives, and passes them on, in order, when it goes: input events
// are held back by the wait's event loop itself, but a close request is not
// input to Qt.
class CloseRequestHold : public QObject
{
public:
    CloseRequestHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~CloseRequestHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject> &target : std::as_const(m_held)) {
            if (target)
                QMetaObject::invokeMethod(target, "close", Qt::QueuedConnection);
        }
    }
    CloseRequestHold(const CloseRequestHold &) = delete;
    CloseRequestHold &operator=(const CloseRequestHold &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        if (!m_held.contains(watched))
            m_held.append(watched);
        event->ignore();
        return true;
    }

private:
    QList<QPointer<QObject>> m_held;
};

// Waits for the answer to a call the way the IDE waits for the directory
// picker: the IDE keeps painting (and the bus keeps delivering), but no
// input, no close request and no timer runs until the answer is there.
QDBusMessage waitForAnswer(const QDBusPendingCall &pending)
{
    if (!pending.isFinished() && QCoreApplication::instance()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!watcher.isFinished()) {
            const CloseRequestHold hold;
            loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        }
    }
    QDBusPendingCall answered = pending;
    answered.waitForFinished();
    return answered.reply();
}

// `timeLimitMs` < 0: no practical limit.
QDBusMessage send(const QDBusMessage &message, int timeLimitMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                        QStringLiteral("no session bus"));
    const int limit = timeLimitMs < 0 ? INT_MAX : timeLimitMs;
    QElapsedTimer clock;
    clock.start();
    QDBusMessage reply = waitForAnswer(bus.asyncCall(message, limit));
    // A server that is gone answers at once; one that hangs lets the limit
    // run out. Only the second is a time-out.
    const QString name = reply.errorName();
    const bool silent = name == u"org.freedesktop.DBus.Error.NoReply" ||
                        name == u"org.freedesktop.DBus.Error.Timeout" ||
                        name == u"org.freedesktop.DBus.Error.TimedOut";
    if (reply.type() == QDBusMessage::ErrorMessage && silent && timeLimitMs >= 0 &&
        clock.elapsed() >= limit - limit / 20)
        return message.createErrorReply(
            TimedOutError, QStringLiteral("The text utility server did not answer %1 within %2 "
                                          "seconds.")
                               .arg(message.member(), QString::number(limit / 1000.0)));
    return reply;
}

// A call to the bus daemon itself, which answers at once.
QDBusMessage askDaemon(const QString &method, const QVariantList &arguments, int timeLimitMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    return send(message, timeLimitMs);
}

// The UTF-8 size of `text`, or more for a text that is small beside the
// limit: with at most two texts a call, only a large one is worth encoding to
// measure it.
qsizetype utf8SizeBound(const QString &text)
{
    if (text.size() <= MaxBusTextBytes / 6)
        return text.size() * 3;
    return text.toUtf8().size();
}

// The interface identifier that the introspection data of /Quorlit gives.
QString interfaceIdIn(const QString &xml)
{
    QXmlStreamReader reader(xml);
    bool inInterface = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"interface")
            inInterface = reader.attributes().value(QLatin1String("name")) == Interface;
        else if (reader.isEndElement() && reader.name() == u"interface")
            inInterface = false;
        else if (inInterface && reader.isStartElement() && reader.name() == u"annotation" &&
                 reader.attributes().value(QLatin1String("name")) == u"Quorlib.InterfaceId")
            return reader.attributes().value(QLatin1String("value")).toString();
    }
    return {};
}

} // namespace

QuorlitClient &QuorlitClient::instance()
{
    static QuorlitClient client;
    return client;
}

QuorlitClient::QuorlitClient()
{
    // An answer of many megabytes must not leave the IDE's bus deaf.
    allowLargeMessages(QDBusConnection::sessionBus());
}

void QuorlitClient::setBaseTimeLimit(int ms)
{
    m_baseTimeLimitMs = ms;
}

int QuorlitClient::timeLimitMs(qsizetype characters) const
{
    const qint64 limit =
        qint64(m_baseTimeLimitMs) + qint64(characters) * PerMillionCharsMs / 1000000;
    return int(std::min<qint64>(limit, INT_MAX / 2));
}

bool QuorlitClient::registerServer()
{
    if (m_registrationTried)
        return false;
    m_registrationTried = true;
    const QString appDir =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    QProcess process;
    process.setProgram(appDir + QStringLiteral("/quorlit"));
    process.setArguments({QStringLiteral("--register")});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool QuorlitClient::startServer(ServerResult &result)
{
    const QDBusMessage owned = askDaemon(QStringLiteral("NameHasOwner"), {Service}, timeLimitMs(0));
    if (owned.type() == QDBusMessage::ErrorMessage) {
        result = failureOf(owned);
        return false;
    }
    if (owned.arguments().value(0).toBool())
        return true;
    // Starting takes longer than a call: it is given a limit of its own.
    const QVariantList arguments{Service, 0u};
    QDBusMessage started =
        askDaemon(QStringLiteral("StartServiceByName"), arguments, ServerStartLimitMs);
    if (started.type() == QDBusMessage::ErrorMessage && wantsRegistration(started.errorName()) &&
        registerServer())
        started = askDaemon(QStringLiteral("StartServiceByName"), arguments, ServerStartLimitMs);
    if (started.type() == QDBusMessage::ErrorMessage) {
        result = failureOf(started);
        if (result.error == ServerUnavailable)
            result = failure(CannotStartServer,
                             QStringLiteral("cannot start the server: ") + started.errorMessage());
        return false;
    }
    return true;
}

bool QuorlitClient::bind(ServerResult &result)
{
    if (!startServer(result))
        return false;
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    const QDBusMessage reply = send(introspect, timeLimitMs(0));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        result = failureOf(reply);
        return false;
    }
    const QString id = interfaceIdIn(reply.arguments().value(0).toString());
    if (id.compare(QLatin1String(InterfaceId), Qt::CaseInsensitive) != 0) {
        result =
            failure(InterfaceNotSupported, QStringLiteral("the server offers interface %1, not %2")
                                               .arg(id.isEmpty() ? QStringLiteral("(none)") : id,
                                                    QLatin1String(InterfaceId)));
        return false;
    }
    m_bound = true;
    return true;
}

ServerResult QuorlitClient::call(const char *method, const QVariantList &arguments, Reply kind,
                                 Limit limitKind)
{
    qsizetype characters = 0;
    qsizetype bytes = 0;
    for (const QVariant &argument : arguments) {
        const QString text = argument.metaType() == QMetaType::fromType<QDBusVariant>()
                                 ? argument.value<QDBusVariant>().variant().toString()
                                 : argument.toString();
        if (text.contains(QChar(u'\0')))
            return failure(InvalidArgument,
                           QStringLiteral("invalid argument: a text holds a NUL character"));
        characters += text.size();
        bytes += utf8SizeBound(text);
    }
    // Refused here: the bus would not carry it.
    if (bytes > MaxBusTextBytes)
        return failure(OutOfStringSpace,
                       QStringLiteral("out of string space: the text is too large to send"));

    ServerResult result;
    // A server that died since the last call is started again here, with
    // the time a start needs, so the call's own limit is all the call's.
    if (!(m_bound ? startServer(result) : bind(result)))
        return result;

    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, Path, Interface, QLatin1String(method));
    message.setArguments(arguments);
    int limit = -1;
    switch (limitKind) {
    case Limit::Name:
        limit = timeLimitMs(0);
        break;
    case Limit::Text:
        limit = timeLimitMs(characters);
        break;
    case Limit::FileText:
        // The file is read on this machine: its size is what will come back.
        limit = timeLimitMs(characters + QFileInfo(arguments.value(0).toString()).size());
        break;
    case Limit::None:
        break;
    }
    QDBusMessage reply = send(message, limit);
    if (reply.type() == QDBusMessage::ErrorMessage && wantsRegistration(reply.errorName()) &&
        registerServer())
        reply = send(message, limit);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return failureOf(reply);

    const QVariant value = reply.arguments().value(0);
    switch (kind) {
    case Reply::Text:
        result.value = value.toString();
        break;
    case Reply::Variant:
        result.value = value.value<QDBusVariant>().variant().toString();
        break;
    case Reply::None:
        break;
    }
    return result;
}

namespace {

QVariant variant(const QString &text)
{
    return QVariant::fromValue(QDBusVariant(text));
}

} // namespace

ServerResult QuorlitClient::FindFileName(const QString &PathandFile)
{
    return call("FindFileName", {PathandFile}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::FindFilePath(const QString &PathandFile)
{
    return call("FindFilePath", {PathandFile}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::FindFileExt(const QString &PathandFile)
{
    return call("FindFileExt", {PathandFile}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::ChangeFileExt(const QString &FileNme, const QString &NewExt)
{
    return call("ChangeFileExt", {FileNme, NewExt}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::BrwsrRelPath(const QString &PathNext, const QString &curpath)
{
    return call("BrwsrRelPath", {PathNext, curpath}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::CharSearch(const QString &Character, const QString &InString)
{
    return call("CharSearch", {Character, InString}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::Relativity(const QString &currentPath, const QString &NextPath)
{
    return call("Relativity", {currentPath, NextPath}, Reply::Text, Limit::Name);
}

ServerResult QuorlitClient::TextFileSaver(const QString &PathAFile, const QString &DataToSave)
{
    return call("TextFileSaver", {PathAFile, variant(DataToSave)}, Reply::None, Limit::Text);
}

ServerResult QuorlitClient::TextFileSaveAppend(const QString &PathAFile, const QString &DataToSave)
{
    return call("TextFileSaveAppend", {PathAFile, variant(DataToSave)}, Reply::None, Limit::Text);
}

ServerResult QuorlitClient::TextFileOpener(const QString &PathAFile)
{
    return call("TextFileOpener", {PathAFile}, Reply::Variant, Limit::FileText);
}

ServerResult QuorlitClient::RmvHtml(const QString &WithHTML)
{
    return call("RmvHtml", {variant(WithHTML)}, Reply::Variant, Limit::Text);
}

ServerResult QuorlitClient::CTextUnxToDos(const QString &UnxText)
{
    return call("CTextUnxToDos", {variant(UnxText)}, Reply::Variant, Limit::Text);
}

ServerResult QuorlitClient::CLAddtoBbgn(const QString &curText, const QString &addText)
{
    return call("CLAddtoBbgn", {variant(curText), variant(addText)}, Reply::Variant, Limit::Text);
}

ServerResult QuorlitClient::PathBrowser(const QString &currentdir, const QString &caption)
{
    return call("PathBrowser", {currentdir, caption}, Reply::Text, Limit::None);
}

} // namespace corvane
