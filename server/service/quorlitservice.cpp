// SPDX-License-Identifier: MIT
#include "quorlitservice.h"

#include "activationfile.h"
#include "buslimit.h"
#include "conversions.h"
#include "directorypicker.h"
#include "names.h"
#include "progresswindow.h"
#include "quorlitadaptor.h"
#include "runtimeerror.h"
#include "textfile.h"
#include "transfer.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QWidget>

#include <algorithm>
#include <new>

namespace quorlit {

namespace {

// A server that was started but never called ends after this long.
constexpr int UncalledLifetimeMs = 5000;

// The text a variant argument holds. Numbers and truth values read as text,
// as the callers' automation strings would give them; anything else is a
// type mismatch.
QString textOf(const QDBusVariant &argument)
{
    const QVariant value = argument.variant();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::UChar:
        // A byte is a number like the rest; QVariant would make it a character.
        return QString::number(value.value<uchar>());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        throw RunTimeError(TypeMismatch);
    }
}

// A bus string cannot hold U+0000 (it would be cut short there) and a
// message has a size limit: such a result is an error, never a shorter text.
void requireTransferable(const QString &text)
{
    if (text.contains(QChar(u'\0')))
        throw RunTimeError(InvalidArgument, QStringLiteral("the text holds a NUL character"));
    if (text.size() > maxTransferBytes() / 3)
        requireTransferableSize(utf8Size(text));
}

bool anyWindowOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *w) { return w->isVisible(); });
}

} // namespace

QuorlitService::QuorlitService(const QDBusConnection &connection, bool windowsShown)
    : m_connection(connection), m_windowsShown(windowsShown)
{
    new QuorlitAdaptor(this);
    // One call or answer of many megabytes must not leave the server deaf.
    corvane::allowLargeMessages(m_connection);

    m_callers.setConnection(m_connection);
    m_callers.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_callers, &QDBusServiceWatcher::serviceUnregistered, this,
            &QuorlitService::callerLeft);

    // An activated server does not notice by itself that its bus has ended.
    m_connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                         QStringLiteral("org.freedesktop.DBus.Local"),
                         QStringLiteral("Disconnected"), qApp, SLOT(quit()));

    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(UncalledLifetimeMs);
    connect(&m_idleTimer, &QTimer::timeout, this, &QuorlitService::quitWhenIdle);
    m_idleTimer.start();
}

bool QuorlitService::publish()
{
    if (!m_connection.isConnected())
        return false;
    if (!m_connection.registerObject(QLatin1String(ObjectPath), this,
                                     QDBusConnection::ExportAdaptors))
        return false;
    return m_connection.registerService(QLatin1String(BusName));
}

void QuorlitService::serve(ReplyKind kind, std::function<QString()> job,
                           std::function<DirectoryPickerWindow *()> openWindow)
{
    setDelayedReply(true);
    Call call{message(), kind, std::move(job), std::move(openWindow)};
    // A window for a caller that has already gone would wait on no one.
    if (!watchCaller(call.message.service()) && call.openWindow)
        return;
    if (m_busy) {
        m_pending.push_back(std::move(call));
        return;
    }
    m_busy = true;
    run(call);
    while (!m_pending.empty()) {
        Call next = std::move(m_pending.front());
        m_pending.pop_front();
        run(next);
    }
    m_busy = false;
    quitWhenIdle();
}

void QuorlitService::run(const Call &call)
{
    if (call.openWindow)
        openPicker(call);
    else
        sendReply(call.message, call.kind, call.job);
}

void QuorlitService::sendReply(const QDBusMessage &message, ReplyKind kind,
                               const std::function<QString()> &job)
{
    QDBusMessage reply;
    try {
        const QString result = job();
        switch (kind) {
        case ReplyKind::String:
            requireTransferable(result);
            reply = message.createReply(result);
            break;
        case ReplyKind::Variant:
            requireTransferable(result);
            reply = message.createReply(QVariant::fromValue(QDBusVariant(result)));
            break;
        case ReplyKind::None:
            reply = message.createReply();
            break;
        }
    } catch (const RunTimeError &error) {
        reply = message.createErrorReply(QLatin1String(ErrorName), error.message());
    } catch (const std::bad_alloc &) {
        reply =
            message.createErrorReply(QLatin1String(ErrorName), RunTimeError(OutOfMemory).message());
    }
    if (!m_connection.send(reply)) {
        m_connection.send(message.createErrorReply(QLatin1String(ErrorName),
                                                   RunTimeError(OutOfStringSpace).message()));
    }
}

void QuorlitService::openPicker(const Call &call)
{
    DirectoryPickerWindow *window = nullptr;
    try {
        window = call.openWindow();
    } catch (const RunTimeError &error) {
        m_connection.send(call.message.createErrorReply(QLatin1String(ErrorName), error.message()));
        return;
    }
    // The answer goes out when the user is done; until then the server
    // goes on serving everyone else.
    m_pickers.append({call.message, window});
    connect(window, &DirectoryPickerWindow::finished, this,
            [this, window] { pickerFinished(window); });
}

void QuorlitService::pickerFinished(DirectoryPickerWindow *window)
{
    const auto open = std::find_if(m_pickers.begin(), m_pickers.end(),
                                   [window](const OpenPicker &p) { return p.window == window; });
    if (open == m_pickers.end())
        return;
    const QDBusMessage message = open->message;
    m_pickers.erase(open);
    const QString chosen = window->chosenDirectory();
    sendReply(message, ReplyKind::String, [&chosen] { return chosen; });
    window->deleteLater();
    // Once the window has gone: an open window keeps the server alive.
    QTimer::singleShot(0, this, &QuorlitService::quitWhenIdle);
}

bool QuorlitService::watchCaller(const QString &caller)
{
    if (caller.isEmpty() || m_callers.watchedServices().contains(caller))
        return true;
    m_callers.addWatchedService(caller);
    // The caller may have left before the watch began.
    if (!m_connection.interface()->isServiceRegistered(caller).value()) {
        m_callers.removeWatchedService(caller);
        return false;
    }
    return true;
}

void QuorlitService::callerLeft(const QString &caller)
{
    m_callers.removeWatchedService(caller);
    // A picker waits for a user of the caller that has gone: it is closed
    // (or never opened), and its answer goes nowhere.
    std::erase_if(m_pending, [&](const Call &call) {
        return call.openWindow && call.message.service() == caller;
    });
    const QList<OpenPicker> pickers = m_pickers;
    for (const OpenPicker &picker : pickers) {
        if (picker.window && picker.message.service() == caller)
            picker.window->close();
    }
    quitWhenIdle();
}

void QuorlitService::quitWhenIdle()
{
    if (m_busy || !m_pending.empty() || !m_pickers.isEmpty())
        return;
    if (m_nameReleased) {
        // Calls the bus handed over before the name went have been served;
        // no others can reach this process.
        QCoreApplication::quit();
        return;
    }
    if (!m_callers.watchedServices().isEmpty() || anyWindowOpen())
        return;
    // Give up the name first: calls that the bus handed over before that are
    // still served (they are already queued as events), later ones start a
    // new server.
    m_connection.unregisterService(QLatin1String(BusName));
    m_nameReleased = true;
    QTimer::singleShot(0, this, &QuorlitService::quitWhenIdle);
}

QString QuorlitService::BrwsrRelPath(const QString &PathNext, const QString &curpath)
{
    serve(ReplyKind::String, [=] { return quorlit::BrwsrRelPath(PathNext, curpath); });
    return {};
}

QDBusVariant QuorlitService::RmvHtml(const QDBusVariant &WithHTML)
{
    serve(ReplyKind::Variant, [=] {
        const QString text = textOf(WithHTML);
        requireTransferableSize(RmvHtmlSize(text));
        return convertShowingProgress(Conversion::RmvHtml, text);
    });
    return {};
}

QDBusVariant QuorlitService::CTextUnxToDos(const QDBusVariant &UnxText)
{
    serve(ReplyKind::Variant, [=] {
        const QString text = textOf(UnxText);
        requireTransferableSize(CTextUnxToDosSize(text));
        return convertShowingProgress(Conversion::CTextUnxToDos, text);
    });
    return {};
}

QDBusVariant QuorlitService::CLAddtoBbgn(const QDBusVariant &curText, const QDBusVariant &addText)
{
    serve(ReplyKind::Variant, [=] {
        const QString text = textOf(curText);
        const QString add = textOf(addText);
        requireTransferableSize(CLAddtoBbgnSize(text, add));
        return convertShowingProgress(Conversion::CLAddtoBbgn, text, add);
    });
    return {};
}

QString QuorlitService::CharSearch(const QString &Character, const QString &InString)
{
    serve(ReplyKind::String, [=] { return quorlit::CharSearch(Character, InString); });
    return {};
}

QString QuorlitService::FindFileName(const QString &PathandFile)
{
    serve(ReplyKind::String, [=] { return quorlit::FindFileName(PathandFile); });
    return {};
}

QString QuorlitService::ChangeFileExt(const QString &FileNme, const QString &NewExt)
{
    serve(ReplyKind::String, [=] { return quorlit::ChangeFileExt(FileNme, NewExt); });
    return {};
}

QString QuorlitService::FindFilePath(const QString &PathandFile)
{
    serve(ReplyKind::String, [=] { return quorlit::FindFilePath(PathandFile); });
    return {};
}

QString QuorlitService::Relativity(const QString &currentPath, const QString &NextPath)
{
    serve(ReplyKind::String, [=] { return quorlit::Relativity(currentPath, NextPath); });
    return {};
}

QString QuorlitService::PathBrowser(const QString &currentdir, const QString &caption)
{
    serve(ReplyKind::String, {}, [=, this] {
        if (!m_windowsShown)
            throw RunTimeError(InvalidArgument,
                               QStringLiteral("no display to show the directory picker on"));
        return openPathBrowser(currentdir, caption);
    });
    return {};
}

void QuorlitService::TextFileSaver(const QString &PathAFile, const QDBusVariant &DataToSave)
{
    serve(ReplyKind::None, [=] {
        quorlit::TextFileSaver(PathAFile, textOf(DataToSave));
        return QString();
    });
}

void QuorlitService::TextFileSaveAppend(const QString &PathAFile, const QDBusVariant &DataToSave)
{
    serve(ReplyKind::None, [=] {
        quorlit::TextFileSaveAppend(PathAFile, textOf(DataToSave));
        return QString();
    });
}

QDBusVariant QuorlitService::TextFileOpener(const QString &PathAFile)
{
    serve(ReplyKind::Variant, [=] { return quorlit::TextFileOpener(PathAFile); });
    return {};
}

QString QuorlitService::FindFileExt(const QString &PathandFile)
{
    serve(ReplyKind::String, [=] { return quorlit::FindFileExt(PathandFile); });
    return {};
}

} // namespace quorlit
